#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "generator/steps/StepEmitters.h"

namespace kv::swiftgen {

namespace {

QString rememberedKey(const ProjectVariable& variable)
{
    return SwiftGenerator::literal(u"kelvaster.variable."_qs + variable.name);
}

// The assignments that put variables back to their starting texts.
void resetLines(const SwiftGenerator& analysis, Code& code, const QList<ProjectVariable>& variables)
{
    code.indent();
    for (const auto& variable : variables)
        code.line(analysis.variableProperty(variable) + u" = "_qs +
                  SwiftGenerator::literal(variable.initialValue()));
    code.close(u"}"_qs);
}

} // namespace

QString variablesFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  Variables.swift"_qs);
    code.line(u"//  Named places the app keeps a value while it runs."_qs);
    code.line(u"//"_qs);
    code.line(u"//  Not settings — a setting is the person's choice and lives on a"_qs);
    code.line(u"//  settings screen. A variable is the app talking to itself: a screen's"_qs);
    code.line(u"//  own variables start over when it is left, a module's own ones when"_qs);
    code.line(u"//  the module starts, and only the variables marked as to be"_qs);
    code.line(u"//  remembered outlive the run."_qs);
    code.line(u"//"_qs);
    code.line({});
    // Nothing of the screens is used: Foundation keeps the remembered values and Observation brings
    // the macro, so the file also builds and runs where there is no SwiftUI.
    code.line(u"import Foundation"_qs);
    code.line(u"import Observation"_qs);
    code.line({});
    code.line(u"@Observable"_qs);
    code.open(u"final class Variables {"_qs);
    bool anyRemembered = false;
    for (const auto& variable : project.variables) {
        const QString head = u"var "_qs + analysis.variableProperty(variable) + u": String = "_qs +
                             SwiftGenerator::literal(variable.initialValue());
        if (!variable.isRemembered) {
            code.line(head);
            continue;
        }
        anyRemembered = true;
        code.open(head + u" {"_qs);
        code.line(u"didSet { UserDefaults.standard.set("_qs + analysis.variableProperty(variable) +
                  u", forKey: "_qs + rememberedKey(variable) + u") }"_qs);
        code.close(u"}"_qs);
    }
    if (anyRemembered) {
        code.line({});
        code.open(u"init() {"_qs);
        for (const auto& variable : project.variables)
            if (variable.isRemembered)
                code.line(u"if let kept = UserDefaults.standard.string(forKey: "_qs +
                          rememberedKey(variable) + u") { "_qs + analysis.variableProperty(variable) +
                          u" = kept }"_qs);
        code.close(u"}"_qs);
    }
    for (const auto& module : project.modules) {
        const QList<ProjectVariable> own = ProjectVariable::inModule(module->id, project.variables);
        if (own.isEmpty()) continue;
        code.line({});
        code.line(u"/// "_qs + module->name + u" is starting."_qs);
        code.line(u"func "_qs + analysis.moduleStart(*module) + u"() {"_qs);
        resetLines(analysis, code, own);
    }
    for (const auto& screen : project.screens) {
        QList<ProjectVariable> own;
        for (const auto& variable : project.variables)
            if (variable.scope == ProjectVariable::Scope::screen(screen->id)) own.append(variable);
        if (own.isEmpty()) continue;
        code.line({});
        code.line(u"/// "_qs + screen->name + u" has been left."_qs);
        code.line(u"func "_qs + analysis.clearFunction(*screen) + u"() {"_qs);
        resetLines(analysis, code, own);
    }
    code.close(u"}"_qs);
    code.line({});
    return code.text();
}

QString settingsFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  Settings.swift"_qs);
    code.line(u"//  What the person using the app can change. Kept on the device,"_qs);
    code.line(u"//  because a setting that forgets itself is not a setting."_qs);
    code.line(u"//"_qs);
    code.line({});
    code.line(u"import Foundation"_qs);
    code.line(u"import Observation"_qs);
    code.line({});
    code.line(u"@MainActor"_qs);
    code.line(u"@Observable"_qs);
    code.open(u"final class Settings {"_qs);
    for (qsizetype i = 0; i < project.preferences.size(); ++i) {
        const AppPreference& preference = project.preferences.at(i);
        const QString name = analysis.preferenceNames.value(i, SwiftGenerator::lowerCamel(preference.name));
        const QString key = SwiftGenerator::literal(preference.name);
        code.line(u"/// "_qs + (preference.title.isEmpty() ? preference.name : preference.title));
        code.open(u"var "_qs + name + u": String = Settings.read("_qs + key + u", or: "_qs +
                  SwiftGenerator::literal(preference.startValue()) + u") {"_qs);
        code.line(u"didSet { Settings.write("_qs + key + u", "_qs + name + u") }"_qs);
        code.close(u"}"_qs);
    }
    code.line({});
    code.line(u"private static let prefix = "_qs +
              SwiftGenerator::literal(u"kelvaster."_qs + project.bundleIdentifier + u'.'));
    code.open(u"static func read(_ name: String, or fallback: String) -> String {"_qs);
    code.line(u"UserDefaults.standard.string(forKey: prefix + name) ?? fallback"_qs);
    code.close(u"}"_qs);
    code.open(u"static func write(_ name: String, _ value: String) {"_qs);
    code.line(u"UserDefaults.standard.set(value, forKey: prefix + name)"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// Reads \"yes\", \"true\", \"1\" and friends as true, as a switch takes them."_qs);
    code.open(u"static func isOn(_ raw: String) -> Bool {"_qs);
    code.line(yesWordTest(u"raw"_qs));
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    return code.text();
}

} // namespace kv::swiftgen
