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
        // Every input is a text whatever its kind, as the preview hands it on: a step reads a
        // number or a yes from it as it reads one from a field.
        for (const auto& parameter : module->parameters) {
            parameters.append(analysis.inputParameter(parameter->name));
            inputs.append(parameter->name);
        }
        // A part of a long list takes the module's inputs, as the module does.
        QStringList handedOn;
        for (const auto& parameter : module->parameters)
            handedOn.append(analysis.inputLabel(parameter->name) + u": "_qs + analysis.inputName(parameter->name));
        const QString partParameter = u'(' + parameters.join(u", "_qs) + u')';
        const QHash<QUuid, QHash<const ActionRule*, QString>> partNames = analysis.moduleStepParts.value(module->id);
        QStringList partMethods;
        const auto linesOn = [&](const KScreen& played) {
            return stepListLines(analysis, module->steps, played, inputs);
        };
        // The steps as the method holds them, its long lists split into parts, whose methods follow it.
        const auto partedOn = [&](const KScreen& played) {
            const auto names = partNames.constFind(played.id);
            if (names == partNames.cend()) return linesOn(played);
            StepParts parts{module->name, partParameter, handedOn.join(u", "_qs), {}, &*names};
            const QStringList lines = stepListLines(analysis, module->steps, played, inputs, &parts);
            partMethods.append(parts.methods);
            return lines;
        };
        // A module several screens call plays on the one that called it, so its method takes that
        // screen (its own screen when the clock runs it) and writes the steps for each screen on
        // which they read or fill something else.
        const bool perCaller = screen && analysis.writtenPerCaller(*module);
        // The screen's parameter: no input takes its name (SwiftScope::inputs).
        const QString caller = u"caller"_qs;
        if (perCaller) parameters.append(u"from "_qs + caller + u": Route = ."_qs + analysis.route(*screen));
        const QString method = analysis.moduleMethod(*module);
        code.open(u"func "_qs + method + u'(' + parameters.join(u", "_qs) + u") async {"_qs);
        if (!ProjectVariable::inModule(module->id, project.variables).isEmpty())
            code.line(u"variables."_qs + analysis.moduleStart(*module) + u"()"_qs);
        if (module->steps.isEmpty()) code.line(u"// no steps"_qs);
        if (screen) {
            const QStringList own = linesOn(*screen);
            QList<std::pair<QString, QStringList>> cases;
            if (perCaller)
                for (const auto& other : analysis.moduleCallerScreens.value(module->id))
                    if (other != screen)
                        if (const QStringList lines = linesOn(*other); lines != own)
                            cases.append({analysis.route(*other), partedOn(*other)});
            if (cases.isEmpty()) {
                code.addLines(partedOn(*screen));
            } else {
                code.line(u"switch "_qs + caller + u" {"_qs);
                const auto branch = [&](const QString& head, const QStringList& lines) {
                    code.open(head);
                    // A case of Swift's switch holds at least one statement.
                    const bool empty = std::ranges::none_of(lines, [](const QString& l) { return !l.trimmed().isEmpty(); });
                    code.addLines(empty ? QStringList{u"break"_qs} : lines);
                    code.outdent();
                };
                for (const auto& [route, lines] : cases) branch(u"case ."_qs + route + u':', lines);
                branch(u"default:"_qs, partedOn(*screen));
                code.line(u"}"_qs);
            }
        }
        code.close(u"}"_qs);
        if (!partMethods.isEmpty()) {
            code.line({});
            partMethods.removeLast(); // the empty line after the last part
            code.addLines(partMethods);
        }
    }
    code.close(u"}"_qs);
    return code.text();
}

} // namespace kv::swiftgen
