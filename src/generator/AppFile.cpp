#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

namespace kv::swiftgen {

namespace {

bool appHandlersHaveSteps(const KelvasterProject& project)
{
    if (!project.app) return false;
    return std::ranges::any_of(project.app->handlers,
                               [](const auto& handler) { return !handler->steps.isEmpty(); });
}

// Whether the app's event has steps to run: the last answer it is told apart by is kept only then.
bool appEventRuns(const KelvasterProject& project, ActionTrigger trigger)
{
    if (!project.app) return false;
    const EventHandlerPtr handler = project.app->handler(trigger);
    return handler && !handler->steps.isEmpty();
}

// The case of a switch over the routes that draws the screen.
QString screenCase(const SwiftGenerator& analysis, const KScreen& screen)
{
    return u"case ."_qs + analysis.route(screen) + u": "_qs + analysis.screenBaseOf(screen) + u"Screen()"_qs;
}

// Lines as another emitter's lines are placed: a comment among them stays a comment.
QStringList placed(const QStringList& lines)
{
    Code code;
    code.addLines(lines);
    return code.lines;
}

} // namespace

QString appFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const auto& groups = analysis.routeViewGroups;
    QStringList routeCases;
    Code routeGroups;
    if (groups.isEmpty()) {
        for (const auto& screen : project.screens) routeCases.append(screenCase(analysis, *screen));
    } else {
        // Many routes are drawn in groups, each a function of its own, so that no one switch the type
        // checker works through grows with the app.
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const auto screens =
                project.screens.mid(g * SwiftGenerator::routesPerGroup, SwiftGenerator::routesPerGroup);
            QStringList cases;
            for (const auto& screen : screens) cases.append(u'.' + analysis.route(*screen));
            routeCases.append(u"case "_qs + cases.join(u", "_qs) + u": "_qs + groups.at(g) +
                              u"(for: route)"_qs);
            routeGroups.line(u"@ViewBuilder"_qs);
            routeGroups.open(u"private func "_qs + groups.at(g) + u"(for route: Route) -> some View {"_qs);
            routeGroups.line(u"switch route {"_qs);
            routeGroups.indent();
            for (const auto& screen : screens) routeGroups.line(screenCase(analysis, *screen));
            routeGroups.line(u"default: EmptyView()"_qs);
            routeGroups.close(u"}"_qs);
            routeGroups.close(u"}"_qs);
            routeGroups.line({});
        }
    }

    // The root view's body is written in several properties, each a part of the chain of modifiers,
    // so that the type checker works through short ones rather than one long one. Many of the app's
    // own events are heard in two halves, the first in a property of its own.
    const QStringList events = placed(appEventModifiers(analysis));
    qsizetype half = events.size();
    if (events.size() > 12)
        for (qsizetype i = events.size() / 2; i < events.size(); ++i)
            if ((events.at(i).startsWith(u'.') || events.at(i).startsWith(u"//"_qs)) &&
                !events.at(i - 1).startsWith(u"//"_qs)) {
                half = i;
                break;
            }
    const bool split = half < events.size();
    const QString below = analysis.usesSystemAccess ? u"picking"_qs : u"presented"_qs;
    const QStringList bodyEvents = split ? events.mid(half) : events;
    const QStringList listeningEvents = split ? events.mid(0, half) : QStringList();
    const QStringList stacks = placed(rootNavigation(analysis));
    const QString appName = SwiftGenerator::literal(project.appSettings.shownName(project.name));
    const bool unlock = project.appSettings.requiresUnlock;
    const auto text = filledTemplate(
        u"App.swift"_qs,
        {.values = {{u"appType"_qs, analysis.appTypeName},
                    {u"bodyOver"_qs, split ? u"listening"_qs : below},
                    {u"listeningOver"_qs, below},
                    {u"appName"_qs, appName}},
         .blocks = {{u"routeCases"_qs, routeCases},
                    {u"routeGroups"_qs, routeGroups.lines},
                    {u"areaCases"_qs, analysis.usesAreas ? areaViewCases(analysis) : QStringList()},
                    {u"areaViews"_qs, analysis.usesAreas ? areaViewFunctions(analysis) : QStringList()},
                    {u"bodyEvents"_qs, bodyEvents},
                    {u"listeningEvents"_qs, listeningEvents},
                    {u"stacks"_qs, stacks}},
         .parts = {{u"systemAccess"_qs, analysis.usesSystemAccess},
                   {u"appObject"_qs, usesAppObject(analysis)},
                   {u"colourScheme"_qs, watchesColourScheme(analysis)},
                   {u"areas"_qs, analysis.usesAreas},
                   {u"appHandlers"_qs, appHandlersHaveSteps(project)},
                   {u"turnedRuns"_qs, appEventRuns(project, ActionTrigger::turned)},
                   {u"batteryLowRuns"_qs, appEventRuns(project, ActionTrigger::batteryLow)},
                   {u"unlock"_qs, unlock},
                   {u"bodyBinds"_qs, bindsModel(bodyEvents)},
                   {u"listening"_qs, split},
                   {u"listeningBinds"_qs, bindsModel(listeningEvents)},
                   {u"presentedBinds"_qs, unlock && bindsModel({appName})},
                   {u"progress"_qs, analysis.usesProgress},
                   {u"intelligence"_qs, analysis.usesIntelligence},
                   {u"clock"_qs, clockCondition(analysis)},
                   {u"navigationBinds"_qs, bindsModel(stacks)}}});
    // A template the C++ does not fill as it names its places gives no file, so the export is
    // refused as missing a template rather than written with a hole.
    return text.value_or(QString());
}

QString routesFile(const SwiftGenerator& analysis)
{
    QStringList routeCases;
    for (const auto& screen : analysis.project.screens)
        routeCases.append(u"case "_qs + analysis.route(*screen));
    const auto text = filledTemplate(
        u"Routes.swift"_qs,
        {.blocks = {{u"routeCases"_qs, routeCases},
                    {u"areaEnum"_qs, analysis.usesAreas ? placed(areaEnumLines(analysis)) : QStringList()}},
         .parts = {{u"areas"_qs, analysis.usesAreas}}});
    return text.value_or(QString());
}

} // namespace kv::swiftgen
