//
//  AppModel.swift
//
// Everything the app knows: what each screen is showing, where the
// user is, and every action a control can start.
//
// Why: One object rather than one per screen, because a step
//   routinely writes across screens: it fills one screen and
//   loads the lists of another before it goes there.
//
// Careful: It is @MainActor. A loader that works in a
//   background task has to hop back to the main actor before
//   it touches anything here.
//

import SwiftUI
import Observation
{{#systemAccess}}
import PhotosUI
{{/systemAccess}}

@MainActor
final class AppModel: Tracking {
    let tracker = ObservationRegistrar()
    // Typed where it is made: worked out of the call, the type checker
    // would first look through every member of a big app's database.
    let database: Database = Database()
{{#readsDark}}
    // What the app is, for a condition to ask.
    //
    // Why: "Only if the app is dark" has to be answered when the step
    //   runs, and a model cannot read the environment; the root view
    //   keeps this copy up to date.
    @Tracked var colourSchemeIsDark = false
{{/readsDark}}
{{#screenName}}
    /// The screen on show, by the name it was designed under, for a step that asks the app which
    /// it is: the sheet, else the top of the stack, else the screen the stack starts from.
    var currentScreenName: String {
        var shown = {{stackStart}}
{{#areas}}
        if currentArea != nil, let areaTab { shown = areaTab }
{{/areas}}
        if let last = path.last { shown = last }
        if let modal { shown = modal }
        switch shown {
        {{screenNames}}
        }
    }
{{/screenName}}
{{#preferences}}
    let preferences = Settings()
{{/preferences}}
{{#variables}}
    let variables = Variables()
{{/variables}}

    // Where the user is
{{^areas}}
    @Tracked var path: [Route] = []
{{/areas}}
    @Tracked var modal: Route? = nil
    /// The alerts raised and not yet seen, first raised first; the first is on show.
    @Tracked var alerts: [String] = []
    /// The alert on show. Setting one lets it wait behind those up already, so two
    /// alerts raised one after the other are both seen; setting nil shows the next.
    var alert: String? {
        get { alerts.first }
        set { if let newValue { alerts.append(newValue) } else if !alerts.isEmpty { alerts.removeFirst() } }
    }
    @Tracked var notice: String? = nil
{{#progress}}

    /// Work that takes long enough to be worth a bar — the disk sort, and
    /// nothing else today. A caption and a count, drawn at the bottom of
    /// the app; nil when nothing is running.
    @Tracked var progress: WorkNote? = nil
{{/progress}}
    /// A flow waiting for a yes.
    @Tracked var confirmation: Confirmation? = nil
{{#systemAccess}}

    // The phone's own features, presented by RootView
    @Tracked var showPhotoPicker = false
    @Tracked var pickedPhotoItem: PhotosPickerItem? = nil
    @Tracked var photoHandler: ((Data) -> Void)? = nil
    @Tracked var showContactPicker = false
    @Tracked var contactHandler: (([String: String]) -> Void)? = nil
{{/systemAccess}}
{{#tabBar}}
    @Tracked var selectedTab: Route = .{{initialTab}}
{{/tabBar}}
{{#areas}}

    // Which area the app is inside, or nil at the hub.
    //
    // Why: One value, not two. Which tab is lit, the colour of the
    //   chrome and the gesture back out all follow from this one
    //   value, so they can never disagree.
    //
    // Careful: Setting it directly skips the animation. Go
    //   through enter and leaveArea.
    @Tracked private(set) var currentArea: AppArea? = nil
    /// The tab chosen inside the open area.
    @Tracked var areaTab: Route? = nil
    /// The screens pushed on the hub's stack; they wait there while an area is open.
    @Tracked var hubPath: [Route] = []
    /// The screens pushed on the open area's tab.
    @Tracked var areaPath: [Route] = []
    /// The screens pushed on the stack on show: the open area's, else the hub's. A
    /// screen opened inside an area is pushed there, above the area's tab.
    var path: [Route] {
        get { currentArea == nil ? hubPath : areaPath }
        set { if currentArea == nil { hubPath = newValue } else { areaPath = newValue } }
    }

    /// Goes into the area: its first tab comes up alone.
    func enter(_ area: AppArea) {
        areaTab = area.tabs.first?.route
        areaPath = []
        modal = nil
        withAnimation(AreaMotion.dive) { currentArea = area }
    }

    /// Back to the hub, as it was left.
    func leaveArea() {
        guard currentArea != nil else { return }
        areaPath = []
        modal = nil
        withAnimation(AreaMotion.dive) { currentArea = nil }
    }

    /// The stack of one of the open area's tabs: what is pushed on it while it is
    /// the tab chosen, nothing while another is.
    func areaStack(of tab: Route) -> Binding<[Route]> {
        Binding(get: { self.areaTab == tab ? self.areaPath : [] },
                set: { if self.areaTab == tab { self.areaPath = $0 } })
    }
{{/areas}}
{{#tabBar}}

    /// The stack of one tab: what is pushed on it while it is the tab chosen,
    /// nothing while another is, so a tab comes up again at its own screen.
    func stack(of tab: Route) -> Binding<[Route]> {
        Binding(get: { self.selectedTab == tab ? self.{{ownPath}} : [] },
                set: { if self.selectedTab == tab { self.{{ownPath}} = $0 } })
    }

    /// A tab the person chose: the tab bar on show hears of it first, then the
    /// tab's screen comes up alone. The screen on show stays when it is the tab's.
    func chooseTab(_ tab: Route) async {
        let shown = {{ownPath}}.last ?? selectedTab
        {{tabBarHandlers}}
        guard tab != shown else { return }
        selectedTab = tab
        {{ownPath}} = []
        modal = nil
    }
{{/tabBar}}

    // What each screen is showing
    {{screenStates}}
{{#listsStart}}

    /// A list bound to a table starts out showing it.
    init() {
        {{listStarts}}
    }
{{/listsStart}}
    {{listStartMethods}}
{{#clock}}

    {{clockTicked}}
{{/clock}}
}
