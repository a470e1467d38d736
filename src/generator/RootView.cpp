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

QString screenCall(const SwiftGenerator& analysis, const KScreen& screen)
{
    return analysis.screenBaseOf(screen) + u"Screen()"_qs;
}

} // namespace

KScreenPtr tabScreen(const KelvasterProject& project, const KTabItem& item)
{
    if (auto linked = project.screen(item.linkedScreenID)) return linked;
    return project.screens.isEmpty() ? nullptr : project.screens.first();
}

KScreenPtr tabHolder(const KelvasterProject& project)
{
    KScreenPtr holder;
    for (const auto& screen : project.screens)
        if (screen->showTabBar && screen->tabBar && !screen->tabBar->items.isEmpty()) {
            holder = screen;
            break;
        }
    if (!holder) return nullptr;
    // The app starts under the tab bar only where the preview does: at the screen that holds it or
    // at one of its tabs. A tab bar further in (on a screen of an area behind a hub, on a screen
    // opened later) never takes the place of the screen the app starts at.
    KScreenPtr start = project.screen(project.startScreenID);
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    if (!start || start->id == holder->id) return holder;
    const bool startsOnATab = std::ranges::any_of(holder->tabBar->items, [&](const auto& item) {
        return item->linkedScreenID && *item->linkedScreenID == start->id;
    });
    return startsOnATab ? holder : nullptr;
}

QStringList rootView(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.line(u"/// Holds the navigation stack, the tab bar, the sheet and the alert."_qs);
    code.open(u"struct RootView: View {"_qs);
    code.line(u"@Environment(AppModel.self) private var model"_qs);
    if (usesAppObject(analysis)) code.line(u"@Environment(\\.colorScheme) private var colourScheme"_qs);
    if (appHandlersHaveSteps(project)) {
        code.line(u"@Environment(\\.scenePhase) private var appPhase"_qs);
        code.explain(u"What the phone last said, so one event is one event."_qs,
                     u"iOS reports the orientation on every wobble, including face-up and face-down, and the "
                     u"battery level several times a minute. Keeping the last answer here turns that stream "
                     u"into one call per real change."_qs);
        // Each only where its event has steps to run.
        const auto runs = [&project](ActionTrigger trigger) {
            const EventHandlerPtr handler = project.app->handler(trigger);
            return handler && !handler->steps.isEmpty();
        };
        if (runs(ActionTrigger::turned)) code.line(u"@State private var wasSideways = false"_qs);
        if (runs(ActionTrigger::batteryLow)) code.line(u"@State private var wasLowBattery = false"_qs);
    }
    if (project.appSettings.requiresUnlock) {
        code.line(u"@Environment(\\.scenePhase) private var scenePhase"_qs);
        code.line(u"@State private var isLocked = true"_qs);
    }
    if (analysis.usesAreas) {
        code.explain(u"The namespace the dive animation runs in."_qs,
                     u"The tile that is pressed and the cover it becomes live in different parts of the view "
                     u"tree, and one shared namespace is what lets them be the same rectangle."_qs);
        code.line(u"@Namespace private var areaNamespace"_qs);
    }
    // The body is written in several properties, each a part of the chain of modifiers, so that the
    // type checker works through short ones rather than one long one: the navigation, the sheet and
    // the alerts over it, the rest of what is presented, the phone's pickers, and the body with the
    // app's own events.
    Code navigation;
    navigation.addLines(rootNavigationView(analysis));
    Code alerting;
    alerting.line(u"navigation"_qs);
    alerting.depth = 1;
    alerting.addLines(rootAlerts());
    Code presented;
    presented.line(u"alerting"_qs);
    presented.depth = 1;
    presented.addLines(rootPresentation(analysis));
    Code picking;
    if (analysis.usesSystemAccess) {
        picking.line(u"presented"_qs);
        picking.depth = 1;
        picking.addLines(pickerModifiers());
    }
    // Many of the app's own events are heard in two halves, the first in a property of its own.
    const QStringList events = appEventModifiers(analysis);
    qsizetype half = events.size();
    if (events.size() > 12)
        for (qsizetype i = events.size() / 2; i < events.size(); ++i)
            if ((events.at(i).startsWith(u'.') || events.at(i).startsWith(u"//"_qs)) && !events.at(i - 1).startsWith(u"//"_qs)) {
                half = i;
                break;
            }
    const QString below = analysis.usesSystemAccess ? u"picking"_qs : u"presented"_qs;
    Code listening;
    Code body;
    if (half < events.size()) {
        listening.line(below);
        listening.depth = 1;
        listening.addLines(events.mid(0, half));
        body.line(u"listening"_qs);
        body.depth = 1;
        body.addLines(events.mid(half));
    } else {
        body.line(below);
        body.depth = 1;
        body.addLines(events);
    }
    QList<std::pair<QString, QStringList>> parts{{u"var body: some View"_qs, body.lines}};
    if (half < events.size()) parts.append({u"@ViewBuilder private var listening: some View"_qs, listening.lines});
    if (analysis.usesSystemAccess) parts.append({u"@ViewBuilder private var picking: some View"_qs, picking.lines});
    parts.append({u"@ViewBuilder private var presented: some View"_qs, presented.lines});
    parts.append({u"@ViewBuilder private var alerting: some View"_qs, alerting.lines});
    parts.append({u"@ViewBuilder private var navigation: some View"_qs, navigation.lines});
    for (const auto& [declaration, lines] : parts)
        viewProperty(code, declaration, lines);
    code.close(u"}"_qs);
    return code.lines;
}

QStringList rootNavigationView(const SwiftGenerator& analysis)
{
    Code code;
    if (!analysis.usesAreas) {
        code.addLines(rootNavigation(analysis));
    } else {
        // Asked once: each modifier's condition is one comparison fewer for the type checker.
        code.line(u"let atHub: Bool = model.currentArea == nil"_qs);
        code.open(u"ZStack {"_qs);
        code.addLines(rootNavigation(analysis));
        code.line(u"    .opacity(atHub ? 1 : 0)"_qs);
        code.line(u"    .scaleEffect(atHub ? 1 : 0.93)"_qs);
        code.line(u"    .blur(radius: atHub ? 0 : 12)"_qs);
        code.line(u"    .allowsHitTesting(atHub)"_qs);
        code.line({});
        code.open(u"if let area = model.currentArea {"_qs);
        code.line(u"// The tile, grown to fill the screen. Same rectangle, same"_qs);
        code.line(u"// id as on the hub, so the press and the cover are one motion."_qs);
        code.line(u"AreaCover(area: area)"_qs);
        code.line(u"    .matchedGeometryEffect(id: area.id, in: areaNamespace, isSource: true)"_qs);
        code.line(u"    .ignoresSafeArea()"_qs);
        code.line({});
        code.line(u"areaView(area, model: model)"_qs);
        code.indent();
        code.line(u".transition(.asymmetric("_qs);
        code.line(u"    insertion: .scale(scale: 1.04).combined(with: .opacity),"_qs);
        code.line(u"    removal: .scale(scale: 0.97).combined(with: .opacity)))"_qs);
        code.line(u"// A beat behind the cover, so the colour reads before the"_qs);
        code.line(u"// content does; at the same moment the two land as one"_qs);
        code.line(u"// flash instead of a dive."_qs);
        code.line(u".transaction { $0.animation = AreaMotion.dive.delay(0.09) }"_qs);
        code.open(u".safeAreaInset(edge: .top) {"_qs);
        code.open(u"HStack {"_qs);
        code.line(u"AreaExitButton(area: area) { model.leaveArea() }"_qs);
        code.line(u"Spacer(minLength: 0)"_qs);
        code.close(u"}"_qs);
        code.line(u".padding(.horizontal, 16)"_qs);
        code.line(u".padding(.bottom, 6)"_qs);
        code.close(u"}"_qs);
        code.outdent();
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.line(u".environment(\\.areaNamespace, areaNamespace)"_qs);
    }
    return code.lines;
}

QStringList rootNavigation(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const KScreenPtr holder = tabHolder(project);
    Code code;
    if (holder) {
        // Choosing a tab goes through the model, which tells the tab bar and brings the tab's
        // screen up alone; each tab has a stack of its own.
        code.open(u"TabView(selection: Binding(get: { model.selectedTab },"_qs);
        code.line(u"                       set: { tab in Task { @MainActor in await model.chooseTab(tab) } })) {"_qs);
        for (const auto& item : holder->tabBar->items) {
            const KScreenPtr shown = tabScreen(project, *item);
            const QString route = analysis.route(*shown);
            code.open(u"NavigationStack(path: model.stack(of: ."_qs + route + u")) {"_qs);
            code.line(screenCall(analysis, *shown));
            code.line(u"    .navigationDestination(for: Route.self) { screenView(for: $0) }"_qs);
            code.close(u"}"_qs);
            code.line(u".tabItem { Label("_qs + SwiftGenerator::literal(item->caption) +
                      u", systemImage: "_qs + SwiftGenerator::literal(item->icon) + u") }"_qs);
            code.line(u".tag(Route."_qs + route + u")"_qs);
        }
        code.close(u"}"_qs);
        return code.lines;
    }

    KScreenPtr start = project.screen(project.startScreenID);
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    // With areas the hub's stack keeps its screens while an area is open.
    code.open(analysis.usesAreas ? u"NavigationStack(path: $model.hubPath) {"_qs : u"NavigationStack(path: $model.path) {"_qs);
    if (start) code.line(screenCall(analysis, *start));
    code.line(u"    .navigationDestination(for: Route.self) { screenView(for: $0) }"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

QStringList rootAlerts()
{
    Code code;
    code.open(u".sheet(item: $model.modal) { (route: Route) in"_qs);
    code.open(u"NavigationStack {"_qs);
    code.line(u"screenView(for: route)"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);

    // The closures' types are written out, and the go-ahead button's role is the confirmation's
    // own: a comparison of an optional inside the button's arguments cost the type checker more
    // than all the rest of the alert.
    code.open(u".alert(model.confirmation?.message ?? \"\", isPresented: Binding<Bool>("_qs);
    code.line(u"    get: { () -> Bool in model.confirmation != nil },"_qs);
    code.line(u"    set: { (shown: Bool) in if !shown { model.confirmation = nil } })) {"_qs);
    code.line(u"Button(\"Cancel\", role: ButtonRole.cancel) { model.confirmation = nil }"_qs);
    code.open(u"Button(model.confirmation?.title ?? \"Continue\", role: model.confirmation?.role) {"_qs);
    code.line(u"let pending = model.confirmation"_qs);
    code.line(u"model.confirmation = nil"_qs);
    code.line(u"Task { @MainActor in await pending?.run() }"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);

    // The button only closes the alert: the binding takes it away, once, and the next one waiting
    // comes up.
    code.open(u".alert(\"\", isPresented: Binding<Bool>(get: { () -> Bool in model.alert != nil },"_qs);
    code.line(u"                                  set: { (shown: Bool) in if !shown { model.alert = nil } })) {"_qs);
    code.line(u"Button(\"OK\") {}"_qs);
    code.close(u"} message: {"_qs);
    code.line(u"    Text(model.alert ?? \"\")"_qs);
    code.line(u"}"_qs);
    return code.lines;
}

QStringList rootPresentation(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    Code code;
    code.open(u".overlay(alignment: .bottom) {"_qs);
    code.open(u"if let notice = model.notice {"_qs);
    code.line(u"Text(notice)"_qs);
    for (const auto* modifier :
         {u"    .font(.footnote)", u"    .padding(.horizontal, 14)", u"    .padding(.vertical, 9)",
          u"    .background(.thinMaterial, in: Capsule())", u"    .padding(.bottom, 80)",
          u"    .onTapGesture { model.notice = nil }", u"    .transition(.opacity)"})
        code.line(QString::fromUtf16(modifier));
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.line(u".animation(.easeInOut, value: model.notice)"_qs);

    if (analysis.usesProgress) {
        code.open(u".overlay(alignment: .bottom) {"_qs);
        code.open(u"if let work = model.progress {"_qs);
        code.open(u"VStack(spacing: 6) {"_qs);
        code.line(u"Text(work.caption).font(.footnote)"_qs);
        code.open(u"if let fraction = work.fraction {"_qs);
        code.line(u"ProgressView(value: fraction).frame(width: 220)"_qs);
        code.close(u"} else {"_qs);
        code.indent();
        code.line(u"ProgressView().frame(width: 220)"_qs);
        code.close(u"}"_qs);
        code.open(u"if !work.count.isEmpty {"_qs);
        code.line(u"Text(work.count).font(.caption2).foregroundStyle(.secondary)"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        for (const auto* modifier :
             {u"    .padding(.horizontal, 18)", u"    .padding(.vertical, 12)",
              u"    .background(.thinMaterial, in: RoundedRectangle(cornerRadius: 14, style: .continuous))",
              u"    .padding(.bottom, 80)", u"    .transition(.opacity)"})
            code.line(QString::fromUtf16(modifier));
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.line(u".animation(.easeInOut, value: model.progress)"_qs);
    }

    if (analysis.usesIntelligence) {
        code.line(u"// Carries the Translation framework's session for the Translate steps."_qs);
        code.line(u".background(TranslationHost())"_qs);
    }
    if (clockCondition(analysis)) code.line(u".background(ClockHost(model: model))"_qs);
    if (project.appSettings.requiresUnlock) {
        code.line(
            u"// The lock the design asked for: from the first frame, and again after the background."_qs);
        code.open(u".overlay {"_qs);
        code.line(u"if isLocked { AppLockView(appName: "_qs +
                  SwiftGenerator::literal(project.appSettings.shownName(project.name)) +
                  u", isLocked: $isLocked) }"_qs);
        code.close(u"}"_qs);
        code.line(
            u".onChange(of: scenePhase) { _, phase in if phase == .background { isLocked = true } }"_qs);
    }
    return code.lines;
}

QStringList pickerModifiers()
{
    Code code;
    code.line(
        u".photosPicker(isPresented: $model.showPhotoPicker, selection: $model.pickedPhotoItem, matching: .images)"_qs);
    code.open(u".onChange(of: model.pickedPhotoItem) { _, item in"_qs);
    code.line(u"guard let item else { return }"_qs);
    code.open(u"Task {"_qs);
    code.line(u"if let data = try? await item.loadTransferable(type: Data.self) {"_qs);
    code.line(u"    model.photoHandler?(data)"_qs);
    code.line(u"}"_qs);
    code.line(u"model.pickedPhotoItem = nil"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.open(u".sheet(isPresented: $model.showContactPicker) {"_qs);
    code.line(u"ContactPickerView { model.contactHandler?($0) }"_qs);
    code.line(u"    .ignoresSafeArea()"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
