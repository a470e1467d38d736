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

// A value's lines with its declaration watched through the Tracked wrapper.
QStringList trackedLines(const HeldValue& value)
{
    QStringList lines = value.lines;
    for (QString& line : lines)
        if (line.startsWith(u"var "_qs)) {
            line.prepend(u"@Tracked "_qs);
            break;
        }
    return lines;
}

// The opening lines of a holder whose values are watched through Tracked: its head and its tracker.
QStringList trackingClass(const QString& type)
{
    return {u"final class "_qs + type + u": Tracking {"_qs, u"    let tracker = ObservationRegistrar()"_qs};
}

} // namespace

QStringList heldValues(Code& code, const QString& type, const SwiftGenerator::Holders& holders,
                       const QList<HeldValue>& values, bool onMainActor)
{
    if (holders.properties.isEmpty()) {
        for (const auto& value : values) code.addLines(value.lines);
        return {};
    }
    for (qsizetype i = 0; i < holders.properties.size(); ++i)
        code.line(u"let "_qs + holders.properties.at(i) + u" = "_qs + holders.types.at(i) + u"()"_qs);
    // The forwarding values stand in an extension: the observation macro visits every member of the
    // class itself, and each visit costs more the longer the class is. The holders are watched
    // through Tracked, which the compiler checks without expanding a macro for each of their values.
    // A change in place (a row appended, one field of a row set) is lent through to the holder by
    // _modify: with get and set alone, each such change copied the whole value out and back.
    Code after;
    after.line({});
    after.open(u"extension "_qs + type + u" {"_qs);
    for (const auto& value : values) {
        const QString held = holders.properties.value(value.holder) + u'.' + value.name;
        after.open(u"var "_qs + value.name + u": "_qs + value.type + u" {"_qs);
        after.line(u"get { "_qs + held + u" }"_qs);
        if (value.afterChange.isEmpty()) {
            after.line(u"set { "_qs + held + u" = newValue }"_qs);
            after.line(u"_modify { yield &"_qs + held + u" }"_qs);
        } else {
            after.open(u"set {"_qs);
            after.line(held + u" = newValue"_qs);
            after.line(value.afterChange);
            after.close(u"}"_qs);
            after.open(u"_modify {"_qs);
            after.line(u"yield &"_qs + held);
            after.line(value.afterChange);
            after.close(u"}"_qs);
        }
        after.close(u"}"_qs);
    }
    after.close(u"}"_qs);
    for (qsizetype i = 0; i < holders.types.size(); ++i) {
        after.line({});
        if (onMainActor) after.line(u"@MainActor"_qs);
        after.addLines(trackingClass(holders.types.at(i)));
        after.indent();
        for (const auto& value : values)
            if (value.holder == i) after.addLines(trackedLines(value));
        after.close(u"}"_qs);
    }
    return after.lines;
}

QString variablesFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    bool anyRemembered = false;
    QList<HeldValue> values;
    for (qsizetype i = 0; i < project.variables.size(); ++i) {
        const ProjectVariable& variable = project.variables.at(i);
        const QString name = analysis.variableProperty(variable);
        const QString head = u"var "_qs + name + u": String = "_qs + SwiftGenerator::literal(variable.initialValue());
        HeldValue value{name, u"String"_qs, {head}, i / SwiftGenerator::membersPerHolder};
        if (variable.isRemembered) {
            anyRemembered = true;
            value.lines = {head + u" {"_qs,
                           u"    didSet { UserDefaults.standard.set("_qs + name + u", forKey: "_qs +
                               rememberedKey(variable) + u") }"_qs,
                           u"}"_qs};
        }
        values.append(value);
    }
    const QStringList holderClasses = heldValues(code, u"Variables"_qs, analysis.variableHolders, values, false);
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
    // Nothing of the screens is used: Foundation keeps the remembered values and Observation brings
    // the macro (and the registrar of the holders, with Tracked.swift), so the file also builds and
    // runs where there is no SwiftUI.
    const auto text = filledTemplate(
        u"Variables.swift"_qs, {.blocks = {{u"members"_qs, code.lines}, {u"holders"_qs, holderClasses}}});
    return text.value_or(QString());
}

QString settingsFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    QList<HeldValue> values;
    for (qsizetype i = 0; i < project.preferences.size(); ++i) {
        const AppPreference& preference = project.preferences.at(i);
        const QString name = analysis.preferenceNames.value(i, SwiftGenerator::lowerCamel(preference.name));
        const QString key = SwiftGenerator::literal(preference.name);
        values.append({name,
                       u"String"_qs,
                       {u"/// "_qs + (preference.title.isEmpty() ? preference.name : preference.title),
                        u"var "_qs + name + u": String = Settings.read("_qs + key + u", or: "_qs +
                            SwiftGenerator::literal(preference.startValue()) + u") {"_qs,
                        u"    didSet { Settings.write("_qs + key + u", "_qs + name + u") }"_qs,
                        u"}"_qs},
                       i / SwiftGenerator::membersPerHolder});
    }
    const QStringList holderClasses = heldValues(code, u"Settings"_qs, analysis.settingHolders, values, true);
    const QString prefix = SwiftGenerator::literal(u"kelvaster."_qs + project.bundleIdentifier + u'.');
    const auto text = filledTemplate(
        u"Settings.swift"_qs,
        {.values = {{u"prefix"_qs, prefix}, {u"isYes"_qs, yesWordTest(u"raw"_qs)}},
         .blocks = {{u"members"_qs, code.lines}, {u"holders"_qs, holderClasses}}});
    return text.value_or(QString());
}

} // namespace kv::swiftgen
