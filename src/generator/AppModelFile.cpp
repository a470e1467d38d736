#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KListBox.h"

namespace kv::swiftgen {

namespace {

// The tab chosen at the start: the tab of the start screen, else the first tab; without a tab
// bar, the first screen that asks for one, else the first screen.
QString initialTab(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (const KScreenPtr holder = tabHolder(project)) {
        const std::optional<QUuid>& start = project.startScreenID;
        QString first;
        for (const auto& item : holder->tabBar->items) {
            const KScreenPtr shown = tabScreen(project, *item);
            if (first.isEmpty()) first = analysis.route(*shown);
            if (start && shown->id == *start) return analysis.route(*shown);
        }
        return first;
    }
    KScreenPtr tabbed = project.screens.first();
    for (const auto& screen : project.screens)
        if (screen->showTabBar) {
            tabbed = screen;
            break;
        }
    return analysis.route(*tabbed);
}

// Calls of the handlers the tab bar on show has for a tab chosen, by the screen that shows it.
void tabBarHandlers(const SwiftGenerator& analysis, const KScreen& holder, Code& code)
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
    if (cases.isEmpty()) return;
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
}

} // namespace

QStringList navigationMembers(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const KScreenPtr holder = tabHolder(project);
    // The app's own stack: the hub's when the app has areas.
    const QString own = analysis.usesAreas ? u"hubPath"_qs : u"path"_qs;
    Code code;
    if (analysis.usesAreas) {
        code.line({});
        code.explain(
            u"Which area the app is inside, or nil at the hub."_qs,
            u"One value, not two. Which tab is lit, the colour of the chrome and the gesture back out "
            u"all follow from this one value, so they can never disagree."_qs,
            u"Setting it directly skips the animation. Go through enter and leaveArea."_qs);
        code.line(u"@Tracked private(set) var currentArea: AppArea? = nil"_qs);
        code.line(u"/// The tab chosen inside the open area."_qs);
        code.line(u"@Tracked var areaTab: Route? = nil"_qs);
        code.line(u"/// The screens pushed on the hub's stack; they wait there while an area is open."_qs);
        code.line(u"@Tracked var hubPath: [Route] = []"_qs);
        code.line(u"/// The screens pushed on the open area's tab."_qs);
        code.line(u"@Tracked var areaPath: [Route] = []"_qs);
        code.line(u"/// The screens pushed on the stack on show: the open area's, else the hub's. A"_qs);
        code.line(u"/// screen opened inside an area is pushed there, above the area's tab."_qs);
        code.open(u"var path: [Route] {"_qs);
        code.line(u"get { currentArea == nil ? hubPath : areaPath }"_qs);
        code.line(u"set { if currentArea == nil { hubPath = newValue } else { areaPath = newValue } }"_qs);
        code.close(u"}"_qs);
        code.line({});
        code.line(u"/// Goes into the area: its first tab comes up alone."_qs);
        code.open(u"func enter(_ area: AppArea) {"_qs);
        code.line(u"areaTab = area.tabs.first?.route"_qs);
        code.line(u"areaPath = []"_qs);
        code.line(u"modal = nil"_qs);
        code.line(u"withAnimation(AreaMotion.dive) { currentArea = area }"_qs);
        code.close(u"}"_qs);
        code.line({});
        code.line(u"/// Back to the hub, as it was left."_qs);
        code.open(u"func leaveArea() {"_qs);
        code.line(u"guard currentArea != nil else { return }"_qs);
        code.line(u"areaPath = []"_qs);
        code.line(u"modal = nil"_qs);
        code.line(u"withAnimation(AreaMotion.dive) { currentArea = nil }"_qs);
        code.close(u"}"_qs);
        code.line({});
        code.line(u"/// The stack of one of the open area's tabs: what is pushed on it while it is"_qs);
        code.line(u"/// the tab chosen, nothing while another is."_qs);
        code.open(u"func areaStack(of tab: Route) -> Binding<[Route]> {"_qs);
        code.line(u"Binding(get: { self.areaTab == tab ? self.areaPath : [] },"_qs);
        code.line(u"        set: { if self.areaTab == tab { self.areaPath = $0 } })"_qs);
        code.close(u"}"_qs);
    }
    if (holder) {
        code.line({});
        code.line(u"/// The stack of one tab: what is pushed on it while it is the tab chosen,"_qs);
        code.line(u"/// nothing while another is, so a tab comes up again at its own screen."_qs);
        code.open(u"func stack(of tab: Route) -> Binding<[Route]> {"_qs);
        code.line(u"Binding(get: { self.selectedTab == tab ? self."_qs + own + u" : [] },"_qs);
        code.line(u"        set: { if self.selectedTab == tab { self."_qs + own + u" = $0 } })"_qs);
        code.close(u"}"_qs);
        code.line({});
        code.line(u"/// A tab the person chose: the tab bar on show hears of it first, then the"_qs);
        code.line(u"/// tab's screen comes up alone. The screen on show stays when it is the tab's."_qs);
        code.open(u"func chooseTab(_ tab: Route) async {"_qs);
        code.line(u"let shown = "_qs + own + u".last ?? selectedTab"_qs);
        tabBarHandlers(analysis, *holder, code);
        code.line(u"guard tab != shown else { return }"_qs);
        code.line(u"selectedTab = tab"_qs);
        code.line(own + u" = []"_qs);
        code.line(u"modal = nil"_qs);
        code.close(u"}"_qs);
    }
    return code.lines;
}

QString appModelFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  AppModel.swift"_qs);
    code.line(u"//"_qs);
    code.explain(
        u"Everything the app knows: what each screen is showing, where the user is, and every action "
        u"a control can start."_qs,
        u"One object rather than one per screen, because a step routinely writes across screens: it "
        u"fills one screen and loads the lists of another before it goes there."_qs,
        u"It is @MainActor. A loader that works in a background task has to hop back to the main "
        u"actor before it touches anything here."_qs);
    code.line(u"//"_qs);
    code.line({});
    code.line(u"import SwiftUI"_qs);
    code.line(u"import Observation"_qs);
    if (analysis.usesSystemAccess) code.line(u"import PhotosUI"_qs);
    code.line({});
    code.line(u"@MainActor"_qs);
    code.open(u"final class AppModel: Tracking {"_qs);
    code.line(u"let tracker = ObservationRegistrar()"_qs);
    code.line(u"let database = Database()"_qs);

    if (usesAppObject(analysis)) {
        KScreenPtr start = project.screen(project.startScreenID);
        if (!start && !project.screens.isEmpty()) start = project.screens.first();
        code.explain(u"What the app is, for a condition to ask."_qs,
                     u"\"Only if the app is dark\" has to be answered when the step runs, and a model cannot "
                     u"read the environment; the root view keeps this copy up to date."_qs);
        code.line(u"@Tracked var colourSchemeIsDark = false"_qs);
        // The screen a stack starts from is on show while nothing is pushed on it. Written as
        // statements: a chain of ?? over a ternary costs the type checker a quarter of a second.
        const QString root = tabHolder(project) ? u"selectedTab"_qs
                                                : u"Route."_qs + (start ? analysis.route(*start) : QString());
        code.open(u"var currentScreenName: String {"_qs);
        code.line(u"if let modal { return modal.rawValue }"_qs);
        code.line(u"if let shown = path.last { return shown.rawValue }"_qs);
        if (analysis.usesAreas) code.line(u"if currentArea != nil, let areaTab { return areaTab.rawValue }"_qs);
        code.line(u"return "_qs + root + u".rawValue"_qs);
        code.close(u"}"_qs);
    }
    if (!project.preferences.isEmpty()) code.line(u"let preferences = Settings()"_qs);
    if (!project.variables.isEmpty()) code.line(u"let variables = Variables()"_qs);

    code.line({});
    code.line(u"// Where the user is"_qs);
    // With areas the path on show is the open area's or the hub's (below).
    if (!analysis.usesAreas) code.line(u"@Tracked var path: [Route] = []"_qs);
    code.line(u"@Tracked var modal: Route? = nil"_qs);
    code.line(u"/// The alerts raised and not yet seen, first raised first; the first is on show."_qs);
    code.line(u"@Tracked var alerts: [String] = []"_qs);
    code.line(u"/// The alert on show. Setting one lets it wait behind those up already, so two"_qs);
    code.line(u"/// alerts raised one after the other are both seen; setting nil shows the next."_qs);
    code.open(u"var alert: String? {"_qs);
    code.line(u"get { alerts.first }"_qs);
    code.line(
        u"set { if let newValue { alerts.append(newValue) } else if !alerts.isEmpty { alerts.removeFirst() } }"_qs);
    code.close(u"}"_qs);
    code.line(u"@Tracked var notice: String? = nil"_qs);
    if (analysis.usesProgress) {
        code.line({});
        code.line(u"/// Work that takes long enough to be worth a bar — the disk sort, and"_qs);
        code.line(u"/// nothing else today. A caption and a count, drawn at the bottom of"_qs);
        code.line(u"/// the app; nil when nothing is running."_qs);
        code.line(u"@Tracked var progress: WorkNote? = nil"_qs);
    }
    code.line(u"/// A flow waiting for a yes."_qs);
    code.line(u"@Tracked var confirmation: Confirmation? = nil"_qs);
    if (analysis.usesSystemAccess) {
        code.line({});
        code.line(u"// The phone's own features, presented by RootView"_qs);
        code.line(u"@Tracked var showPhotoPicker = false"_qs);
        code.line(u"@Tracked var pickedPhotoItem: PhotosPickerItem? = nil"_qs);
        code.line(u"@Tracked var photoHandler: ((Data) -> Void)? = nil"_qs);
        code.line(u"@Tracked var showContactPicker = false"_qs);
        code.line(u"@Tracked var contactHandler: (([String: String]) -> Void)? = nil"_qs);
    }
    if (!project.screens.isEmpty()) code.line(u"@Tracked var selectedTab: Route = ."_qs + initialTab(analysis));
    code.addLines(navigationMembers(analysis));

    code.line({});
    code.line(u"// What each screen is showing"_qs);
    for (const auto& screen : project.screens)
        code.line(u"@Tracked var "_qs + analysis.route(*screen) + u" = "_qs + analysis.screenBaseOf(*screen) +
                  u"State()"_qs);

    QStringList assignments;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            if (!list.boundTable || !project.schema.table(*list.boundTable)) continue;
            assignments.append(analysis.route(*screen) + u'.' +
                               analysis.objectName(list) + u" = database."_qs +
                               analysis.tableProperty(*list.boundTable));
        }
    // Many lists are shown their tables by a dozen in a method of their own, so that the compiler
    // checks the initialiser quickly.
    const QStringList& starts = analysis.listStarts;
    if (!assignments.isEmpty() && starts.size() * SwiftGenerator::listsPerStart >= assignments.size()) {
        code.line({});
        code.line(u"/// A list bound to a table starts out showing it."_qs);
        code.open(u"init() {"_qs);
        for (const QString& start : starts) code.line(start + u"()"_qs);
        code.close(u"}"_qs);
        for (qsizetype i = 0; i < starts.size(); ++i) {
            code.line({});
            code.open(u"private func "_qs + starts.at(i) + u"() {"_qs);
            code.addLines(assignments.mid(i * SwiftGenerator::listsPerStart, SwiftGenerator::listsPerStart));
            code.close(u"}"_qs);
        }
    } else if (!assignments.isEmpty()) {
        code.line({});
        code.line(u"/// A list bound to a table starts out showing it."_qs);
        code.open(u"init() {"_qs);
        code.addLines(assignments);
        code.close(u"}"_qs);
    }

    if (clockCondition(analysis)) {
        code.line({});
        code.addLines(clockTicked(analysis));
    }
    code.close(u"}"_qs);
    return code.text();
}

} // namespace kv::swiftgen
