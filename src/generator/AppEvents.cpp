/*
 * Works out which app-wide events and app facts a project uses, and writes the SwiftUI modifiers
 * that pass those events to the model's handler methods. Searches through the project's steps and
 * documents tell whether a fact such as dark or online is read. From that, and from the handlers
 * that have steps, appEventModifiers builds the lines appFile sets into the root view. appFile and
 * appModelFile put some of the same questions for their templates, so a changed answer here
 * changes several generated files together.
 */
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KDocument.h"
#include "core/models/project/ProjectWalk.h"

namespace kv::swiftgen {

namespace {

// The app's handler for a trigger, when it has something to do.
EventHandlerPtr activeHandler(const KelvasterProject& project, ActionTrigger trigger)
{
    if (!project.app) return nullptr;
    EventHandlerPtr handler = project.app->handler(trigger);
    // A handler without steps counts as none, so an event that would run nothing gets no modifier.
    return handler && !handler->steps.isEmpty() ? handler : nullptr;
}

QString methodName(const SwiftGenerator& analysis, ActionTrigger trigger)
{
    // Asked here only after activeHandler has found steps, which needs project.app; the second
    // branch avoids dereferencing a null app.
    const KelvasterProject& project = analysis.project;
    return project.app ? analysis.handlerMethod(*project.app, trigger)
                       : SwiftGenerator::lowerCamel(QString()) + SwiftGenerator::upperCamel(rawText(trigger));
}

} // namespace

bool stepMentionsApp(const ActionRule& step, const QUuid& appID)
{
    if (step.condition && step.condition->subjectObjectID == appID) return true;
    if (step.valueRef && step.valueRef->objectID == appID) return true;
    // Both branches recurse through stepsMentionApp, so a nested mention is found too; an empty
    // branch answers false.
    return stepsMentionApp(step.thenSteps, appID) || stepsMentionApp(step.elseSteps, appID);
}

bool stepsMentionApp(const QList<ActionRulePtr>& steps, const QUuid& appID)
{
    return std::ranges::any_of(steps,
                               [&appID](const ActionRulePtr& step) { return stepMentionsApp(*step, appID); });
}

// A fact can be read by a step, through its condition, its value or a module argument, or by a
// document bound to the app's column with no step at all. Both are searched.
bool readsAppFact(const KelvasterProject& project, KApp::Fact fact)
{
    if (!project.app) return false;
    const QUuid appID = project.app->id;
    const QString raw = rawText(fact);
    // The generator matches a fact's column without regard to case, so this does too.
    const auto names = [&raw](const QString& column) { return column.compare(raw, Qt::CaseInsensitive) == 0; };
    const auto takes = [&](const std::optional<ValueRef>& ref) {
        return ref && ref->objectID == appID && ref->property == ValueRef::Property::cell && ref->column &&
               names(*ref->column);
    };
    bool asked = false;
    forEachStep(project, [&](const ActionRule& step, const StepContext&) {
        if (step.condition && step.condition->subjectObjectID == appID && step.condition->column &&
            names(*step.condition->column))
            asked = true;
        if (takes(step.valueRef)) asked = true;
        for (const ModuleArgument& argument : step.arguments)
            if (takes(argument.valueRef)) asked = true;
    });
    if (asked) return true;
    return std::ranges::any_of(allObjects(project), [&](const KelvasterObjectPtr& object) {
        if (object->kind() != ObjectKind::document) return false;
        const auto& document = static_cast<const KDocument&>(*object);
        return document.source == KDocument::Source::column && document.sourceObjectID == appID &&
               names(document.column);
    });
}

// Broader than readsAppFact: an app handler with steps is enough, whatever those steps do, and so
// is a module or screen step that mentions the app's id.
bool usesAppObject(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (!project.app) return false;
    if (std::ranges::any_of(std::as_const(project.app->handlers),
                            [](const auto& handler) { return !handler->steps.isEmpty(); }))
        return true;
    const QUuid& appID = project.app->id;
    for (const auto& module : project.modules)
        if (stepsMentionApp(module->steps, appID)) return true;
    return walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&,
                                                   const EventHandlerPtr& handler) {
        return stepsMentionApp(handler->steps, appID);
    });
}

// appFile hands this answer to App.swift as its colourScheme part, and appEventModifiers writes by
// it too, so the two agree.
bool watchesColourScheme(const SwiftGenerator& analysis)
{
    return readsAppFact(analysis.project, KApp::Fact::dark) ||
           activeHandler(analysis.project, ActionTrigger::appearanceChanged) != nullptr;
}

// appFile may cut a list of more than 12 lines in two, at a line that starts with a dot or a
// comment. A modifier must therefore start at the margin, and inner lines must stay indented, or
// the cut could fall inside a closure.
QStringList appEventModifiers(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const auto has = [&project](ActionTrigger trigger) { return activeHandler(project, trigger) != nullptr; };
    // onChange and onReceive take synchronous closures, so the awaited method needs a Task around
    // it; the closure of .task does not.
    const auto call = [&analysis](ActionTrigger trigger, const QString& argument = u"()"_qs) {
        return u"Task { @MainActor in await model."_qs + methodName(analysis, trigger) + argument + u" }"_qs;
    };

    Code code;
    if (has(ActionTrigger::launched)) {
        code.line(u"// Once, before anything else the app does."_qs);
        code.line(u".task { await model."_qs + methodName(analysis, ActionTrigger::launched) + u"() }"_qs);
    }
    if (has(ActionTrigger::putAway) || has(ActionTrigger::cameBack) || has(ActionTrigger::ended)) {
        code.line(u"// iOS reports the end of an app only sometimes; Put Away always"_qs);
        code.line(u"// arrives, and early. See app-ereignisse.html."_qs);
        code.open(u".onChange(of: appPhase) { _, phase in"_qs);
        code.open(u"switch phase {"_qs);
        if (has(ActionTrigger::putAway)) code.line(u"case .background: "_qs + call(ActionTrigger::putAway));
        if (has(ActionTrigger::cameBack)) code.line(u"case .active: "_qs + call(ActionTrigger::cameBack));
        // A Swift switch must be exhaustive, and .inactive has no case here, nor has a phase
        // without a handler.
        code.line(u"default: break"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    if (has(ActionTrigger::ended))
        code.line(
            u".onReceive(NotificationCenter.default.publisher(for: UIApplication.willTerminateNotification)) "
            u"{ _ in "_qs +
            call(ActionTrigger::ended) + u" }"_qs);
    if (has(ActionTrigger::turned)) {
        code.line(u".onReceive(NotificationCenter.default.publisher(for: "
                  u"UIDevice.orientationDidChangeNotification)) "
                  u"{ _ in"_qs);
        code.line(u"    let sideways = UIDevice.current.orientation.isLandscape"_qs);
        // The notification also comes for turns that keep the answer: from portrait to upside
        // down, sideways stays false and nothing runs. The new answer is stored before the Task
        // starts, so the next notification compares with it.
        code.line(u"    if sideways != wasSideways { wasSideways = sideways; "_qs +
                  call(ActionTrigger::turned, u"(sideways)"_qs) + u" }"_qs);
        code.line(u"}"_qs);
    }
    if (watchesColourScheme(analysis)) {
        // The app model keeps the scheme only for a step that asks whether the app is dark.
        const bool dark = readsAppFact(project, KApp::Fact::dark);
        // onChange does not report the value the view starts with, so the model gets its first
        // answer here.
        if (dark) code.line(u".onAppear { model.colourSchemeIsDark = colourScheme == .dark }"_qs);
        code.open(u".onChange(of: colourScheme) { _, scheme in"_qs);
        // The closure is never the call alone: a closure of one expression would have its type
        // inferred among the overloads of onChange, which the type checker takes long over.
        if (dark)
            code.line(u"model.colourSchemeIsDark = scheme == .dark"_qs);
        else
            code.line(u"let dark = scheme == .dark"_qs);
        // When the model keeps the scheme, it was set on the line above, so the handler's steps
        // read the new value. Otherwise this handler is the only reason to watch the scheme, and
        // it gets the local dark.
        if (has(ActionTrigger::appearanceChanged))
            code.line(call(ActionTrigger::appearanceChanged, dark ? u"(scheme == .dark)"_qs : u"(dark)"_qs));
        code.close(u"}"_qs);
    }
    if (has(ActionTrigger::networkChanged))
        code.line(u".onReceive(AppReachability.shared.changes) { online in "_qs +
                  call(ActionTrigger::networkChanged, u"(online)"_qs) + u" }"_qs);
    if (has(ActionTrigger::batteryLow)) {
        const QString low = call(ActionTrigger::batteryLow);
        code.line(u"// Under 20 %, or low power mode came on."_qs);
        code.line(u".onReceive(NotificationCenter.default.publisher(for: "
                  u"UIDevice.batteryLevelDidChangeNotification)) "
                  u"{ _ in"_qs);
        // An unknown level is -1 and passes neither test. A level of 0.20 runs the handler and
        // sets the flag, 0.22 changes nothing, 0.20 again is held back by the flag, and only a
        // level over 0.25 clears it.
        code.line(u"    let level = UIDevice.current.batteryLevel"_qs);
        code.line(u"    if level >= 0, level <= 0.2, !wasLowBattery { wasLowBattery = true; "_qs + low +
                  u" }"_qs);
        code.line(u"    if level > 0.25 { wasLowBattery = false }"_qs);
        code.line(u"}"_qs);
        code.line(
            u".onReceive(NotificationCenter.default.publisher(for: .NSProcessInfoPowerStateDidChange)) { _ in"_qs);
        // Low power mode shares the flag with the level, so switching it on after the level has
        // reached 0.20 does not run the handler again.
        code.line(
            u"    if ProcessInfo.processInfo.isLowPowerModeEnabled, !wasLowBattery { wasLowBattery = true; "_qs +
            low + u" }"_qs);
        code.line(u"}"_qs);
    }
    if (has(ActionTrigger::memoryLow))
        code.line(u".onReceive(NotificationCenter.default.publisher(for: "
                  u"UIApplication.didReceiveMemoryWarningNotification)) { _ in "_qs +
                  call(ActionTrigger::memoryLow) + u" }"_qs);
    return code.lines;
}

QString appEventsFile(const SwiftGenerator& analysis)
{
    // The project's name stands in a comment: nothing of it may end the comment.
    const KelvasterProject& project = analysis.project;
    // What the phone is asked of its network: whether it is online for a step that reads it, its
    // changes for the app's handler of them.
    const auto text = filledTemplate(
        u"AppEvents.swift"_qs,
        {.values = {{u"projectName"_qs, Code::commentText(project.name)}},
         .parts = {{u"online"_qs, readsAppFact(project, KApp::Fact::online)},
                   {u"networkChanges"_qs, activeHandler(project, ActionTrigger::networkChanged) != nullptr}}});
    // An unfilled template gives an empty string, as in appFile.
    return text.value_or(QString());
}

} // namespace kv::swiftgen
