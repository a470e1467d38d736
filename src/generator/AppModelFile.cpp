#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include "core/models/objects/KListBox.h"

namespace kv::swiftgen {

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
    code.line(u"@Observable"_qs);
    code.open(u"final class AppModel {"_qs);
    code.line(u"let database = Database()"_qs);

    if (usesAppObject(analysis)) {
        KScreenPtr start = project.screen(project.startScreenID);
        if (!start && !project.screens.isEmpty()) start = project.screens.first();
        code.explain(u"What the app is, for a condition to ask."_qs,
                     u"\"Only if the app is dark\" has to be answered when the step runs, and a model cannot "
                     u"read the environment; the root view keeps this copy up to date."_qs);
        code.line(u"var colourSchemeIsDark = false"_qs);
        code.open(u"var currentScreenName: String {"_qs);
        code.line(u"(modal ?? path.last ?? ."_qs + (start ? SwiftGenerator::routeCase(*start) : QString()) +
                  u").rawValue"_qs);
        code.close(u"}"_qs);
    }
    if (!project.preferences.isEmpty()) code.line(u"let preferences = Settings()"_qs);
    if (!project.variables.isEmpty()) code.line(u"let variables = Variables()"_qs);

    code.line({});
    code.line(u"// Where the user is"_qs);
    code.line(u"var path: [Route] = []"_qs);
    code.line(u"var modal: Route?"_qs);
    code.line(u"var alert: String?"_qs);
    code.line(u"var notice: String?"_qs);
    if (analysis.usesProgress) {
        code.line({});
        code.line(u"/// Work that takes long enough to be worth a bar — the disk sort, and"_qs);
        code.line(u"/// nothing else today. A caption and a count, drawn at the bottom of"_qs);
        code.line(u"/// the app; nil when nothing is running."_qs);
        code.line(u"var progress: WorkNote?"_qs);
    }
    code.line(u"/// A flow waiting for a yes."_qs);
    code.line(u"var confirmation: Confirmation?"_qs);
    if (analysis.usesSystemAccess) {
        code.line({});
        code.line(u"// The phone's own features, presented by RootView"_qs);
        code.line(u"var showPhotoPicker = false"_qs);
        code.line(u"var pickedPhotoItem: PhotosPickerItem?"_qs);
        code.line(u"var photoHandler: ((Data) -> Void)?"_qs);
        code.line(u"var showContactPicker = false"_qs);
        code.line(u"var contactHandler: (([String: String]) -> Void)?"_qs);
    }
    if (!project.screens.isEmpty()) {
        KScreenPtr tabbed = project.screens.first();
        for (const auto& screen : project.screens)
            if (screen->showTabBar) {
                tabbed = screen;
                break;
            }
        code.line(u"var selectedTab: Route = ."_qs + SwiftGenerator::routeCase(*tabbed));
    }
    if (analysis.usesAreas) {
        code.line({});
        code.explain(
            u"Which area the app is inside, or nil at the hub."_qs,
            u"One value, not two. Which tab is lit, the colour of the chrome and the gesture back out "
            u"all follow from this one value, so they can never disagree."_qs,
            u"Setting it directly skips the animation. Go through enter and leaveArea."_qs);
        code.line(u"private(set) var currentArea: AppArea?"_qs);
        code.line({});
        code.open(u"func enter(_ area: AppArea) {"_qs);
        code.line(u"guard area != currentArea else { return }"_qs);
        code.line(u"withAnimation(AreaMotion.dive) { currentArea = area }"_qs);
        code.close(u"}"_qs);
        code.line({});
        code.open(u"func leaveArea() {"_qs);
        code.line(u"guard currentArea != nil else { return }"_qs);
        code.line(u"withAnimation(AreaMotion.dive) { currentArea = nil }"_qs);
        code.close(u"}"_qs);
    }

    code.line({});
    code.line(u"// What each screen is showing"_qs);
    for (const auto& screen : project.screens)
        code.line(u"var "_qs + SwiftGenerator::routeCase(*screen) + u" = "_qs + screenTypeBase(*screen) +
                  u"State()"_qs);

    QStringList assignments;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields) {
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            if (!list.boundTable || !project.schema.table(*list.boundTable)) continue;
            assignments.append(SwiftGenerator::routeCase(*screen) + u'.' +
                               SwiftGenerator::lowerCamel(list.name) + u" = database."_qs +
                               analysis.tableProperty(*list.boundTable));
        }
    if (!assignments.isEmpty()) {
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
