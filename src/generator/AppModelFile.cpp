#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KListBox.h"

namespace kv::swiftgen {

namespace {

// The tab chosen at the start: the tab of the start screen, else the first tab of the tab bar the
// app's tab view shows.
QString initialTab(const SwiftGenerator& analysis, const KScreen& holder)
{
    const KelvasterProject& project = analysis.project;
    const std::optional<QUuid>& start = project.startScreenID;
    QString first;
    for (const auto& item : holder.tabBar->items) {
        const KScreenPtr shown = tabScreen(project, *item);
        if (first.isEmpty()) first = analysis.route(*shown);
        if (start && shown->id == *start) return analysis.route(*shown);
    }
    return first;
}

// Calls of the handlers the tab bar on show has for a tab chosen, by the screen that shows it.
QStringList tabBarHandlers(const SwiftGenerator& analysis, const KScreen& holder)
{
    const KelvasterProject& project = analysis.project;
    QStringList routes;
    for (const auto& item : holder.tabBar->items)
        routes.append((routes.isEmpty() ? u"Route."_qs : u"."_qs) + analysis.route(*tabScreen(project, *item)));
    QList<std::pair<QString, QStringList>> cases;
    for (const auto& screen : project.screens) {
        if (!screen->showTabBar || !screen->tabBar) continue;
        // The model's own method of an object's tab-selected handler, when it has steps.
        const auto call = [&analysis](const KelvasterObject& object) -> std::optional<QString> {
            const EventHandlerPtr handler = object.handler(ActionTrigger::tabSelected);
            if (!handler || handler->steps.isEmpty()) return std::nullopt;
            return u"await "_qs + analysis.handlerMethod(object, ActionTrigger::tabSelected) + u"()"_qs;
        };
        QStringList calls;
        if (const auto bar = call(*screen->tabBar)) calls.append(*bar);
        QStringList items;
        for (qsizetype i = 0; i < screen->tabBar->items.size(); ++i)
            if (const auto item = call(*screen->tabBar->items.at(i)))
                items.append(u"case "_qs + QString::number(i) + u": "_qs + *item);
        if (!items.isEmpty()) {
            calls.append(u"switch index {"_qs);
            calls.append(items);
            calls.append(u"default: break"_qs);
            calls.append(u"}"_qs);
        }
        if (!calls.isEmpty()) cases.append({analysis.route(*screen), calls});
    }
    if (cases.isEmpty()) return {};
    Code code;
    code.line(u"let index = ["_qs + routes.join(u", "_qs) + u"].firstIndex(of: tab) ?? -1"_qs);
    code.line(u"switch shown {"_qs);
    for (const auto& [route, calls] : cases) {
        code.open(u"case ."_qs + route + u':');
        // The item's cases stand one level into their switch.
        for (const QString& call : calls)
            code.line(call.startsWith(u"case "_qs) || call == u"default: break" ? u"    "_qs + call : call);
        code.outdent();
    }
    code.line(u"default: break"_qs);
    code.line(u"}"_qs);
    return code.lines;
}

// The lists bound to a table, each shown its table as the model starts.
QStringList listAssignments(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    QStringList assignments;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            if (!list.boundTable || !project.schema.table(*list.boundTable)) continue;
            assignments.append(analysis.route(*screen) + u'.' + analysis.objectName(list) +
                               u" = database."_qs + analysis.tableProperty(*list.boundTable));
        }
    return assignments;
}

// The screen a stack starts from, on show while nothing is pushed on it. Written as statements in
// the template: a chain of ?? over a ternary costs the type checker a quarter of a second.
QString stackStart(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (tabHolder(project)) return u"selectedTab"_qs;
    KScreenPtr start = project.screen(project.startScreenID);
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    return u"Route."_qs + (start ? analysis.route(*start) : QString());
}

} // namespace

QString appModelFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const KScreenPtr holder = tabHolder(project);
    QStringList screenStates;
    for (const auto& screen : project.screens)
        screenStates.append(u"@Tracked var "_qs + analysis.route(*screen) + u" = "_qs +
                            analysis.screenBaseOf(*screen) + u"State()"_qs);
    // Many lists are shown their tables by a dozen in a method of their own, so that the compiler
    // checks the initialiser quickly.
    const QStringList assignments = listAssignments(analysis);
    const QStringList& starts = analysis.listStarts;
    const bool apart =
        !assignments.isEmpty() && starts.size() * SwiftGenerator::listsPerStart >= assignments.size();
    QStringList listStarts = assignments;
    Code methods;
    if (apart) {
        listStarts.clear();
        for (qsizetype i = 0; i < starts.size(); ++i) {
            listStarts.append(starts.at(i) + u"()"_qs);
            methods.line({});
            methods.open(u"private func "_qs + starts.at(i) + u"() {"_qs);
            methods.addLines(
                assignments.mid(i * SwiftGenerator::listsPerStart, SwiftGenerator::listsPerStart));
            methods.close(u"}"_qs);
        }
    }
    const bool screenName = !project.screens.isEmpty() && readsAppFact(project, KApp::Fact::screen);
    QStringList screenNames;
    if (screenName)
        for (const auto& screen : project.screens)
            screenNames.append(u"case ."_qs + analysis.route(*screen) + u": return "_qs +
                               SwiftGenerator::literal(screen->name));
    const bool clock = clockCondition(analysis);
    const auto text = filledTemplate(
        u"AppModel.swift"_qs,
        {.values = {{u"stackStart"_qs, stackStart(analysis)},
                    {u"initialTab"_qs, holder ? initialTab(analysis, *holder) : QString()},
                    // The app's own stack: the hub's when the app has areas.
                    {u"ownPath"_qs, analysis.usesAreas ? u"hubPath"_qs : u"path"_qs}},
         .blocks = {{u"tabBarHandlers"_qs, holder ? tabBarHandlers(analysis, *holder) : QStringList()},
                    {u"screenStates"_qs, screenStates},
                    {u"screenNames"_qs, screenNames},
                    {u"listStarts"_qs, listStarts},
                    {u"listStartMethods"_qs, methods.lines},
                    {u"clockTicked"_qs, clock ? clockTicked(analysis) : QStringList()}},
         .parts = {{u"systemAccess"_qs, analysis.usesSystemAccess},
                   {u"readsDark"_qs, readsAppFact(project, KApp::Fact::dark)},
                   {u"screenName"_qs, screenName},
                   {u"areas"_qs, analysis.usesAreas},
                   {u"preferences"_qs, !project.preferences.isEmpty()},
                   {u"variables"_qs, !project.variables.isEmpty()},
                   {u"progress"_qs, analysis.usesProgress},
                   {u"tabBar"_qs, holder != nullptr},
                   {u"listsStart"_qs, !assignments.isEmpty()},
                   {u"clock"_qs, clock}}});
    // A template the C++ does not fill as it names its places gives no file, so the export is
    // refused as missing a template rather than written with a hole.
    return text.value_or(QString());
}

} // namespace kv::swiftgen
