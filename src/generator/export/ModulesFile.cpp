// "Modules.swift": every module of the project as one asynchronous method of the app model, so a
// handler, another module or the clock can run it with arguments.

#include "generator/steps/StepEmitters.h"

namespace kv::swiftgen {

QString modulesFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    for (const QString& line : {u"//"_qs, u"//  Modules.swift"_qs, u"//  The reusable flows, one method each."_qs,
                                u"//"_qs, QString(), u"import SwiftUI"_qs, QString()})
        code.line(line);
    code.open(u"extension AppModel {"_qs);
    bool first = true;
    for (const auto& module : project.modules) {
        if (!first) code.line(QString());
        first = false;
        // The steps read and fill the screen the module plays on, as the preview plays them.
        const KScreenPtr screen = analysis.moduleScreen(*module);
        // A summary of several lines stays inside the comment, one "///" line each.
        if (!module->summary.isEmpty())
            for (const QString& line : module->summary.split(u'\n'))
                code.line(u"/// "_qs + QString(line).remove(u'\r'));
        QStringList parameters;
        QStringList inputs;
        static const QStringList types{u"String"_qs, u"Double"_qs, u"Bool"_qs};
        for (const auto& parameter : module->parameters) {
            parameters.append(SwiftGenerator::lowerCamel(parameter->name) + u": "_qs +
                              types.at(qsizetype(parameter->kind)));
            inputs.append(parameter->name);
        }
        const QString method = analysis.moduleNames.value(module->id, SwiftGenerator::lowerCamel(module->name));
        code.open(u"func "_qs + method + u'(' + parameters.join(u", "_qs) + u") async {"_qs);
        if (!ProjectVariable::inModule(module->id, project.variables).isEmpty())
            code.line(u"variables.start"_qs + SwiftGenerator::upperCamel(module->name) + u"()"_qs);
        if (module->steps.isEmpty()) code.line(u"// no steps"_qs);
        if (screen)
            for (const auto& step : module->steps) code.addLines(stepLines(analysis, *step, *screen, inputs).lines);
        code.close(u"}"_qs);
    }
    code.close(u"}"_qs);
    return code.text();
}

} // namespace kv::swiftgen
