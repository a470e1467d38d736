/*
 * Reduces what the phone shows to values that can be compared, and works out from two such
 * reductions which rectangle has to be drawn again. take() fills the surroundings first and then,
 * when a screen is shown, adds one entry per field to lists that run in parallel. changedRect()
 * compares the surroundings as a whole and walks those lists by index once the surroundings and
 * the field ids agree.
 */
#include "designer/canvas/StageSnapshot.h"

#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/DeviceFrame.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/canvas/ScreenRenderer.h"
#include "store/ProjectStore.h"

#include <QDir>

#include <algorithm>

namespace kv {

// Written out by hand because the areas compare through holdsTheSameAs() and the schema through
// its tables. A member added to Surroundings has to be added here and filled in take(), or a
// change of it goes unnoticed and the old picture stays.
bool StageSnapshot::Surroundings::operator==(const Surroundings& other) const
{
    return project == other.project && screen == other.screen && preview == other.preview &&
           dark == other.dark && size == other.size && scrollOffset == other.scrollOffset &&
           dropIndex == other.dropIndex && selectedObjectID == other.selectedObjectID &&
           selectionIDs == other.selectionIDs && projectName == other.projectName &&
           appSettings == other.appSettings && schema.tables == other.schema.tables &&
           preferences == other.preferences &&
           std::ranges::equal(areas, other.areas,
                              [](const AppArea& a, const AppArea& b) { return a.holdsTheSameAs(b); }) &&
           screenIDs == other.screenIDs &&
           opener == other.opener && chrome == other.chrome && showNavigationBar == other.showNavigationBar &&
           showTabBar == other.showTabBar && spacing == other.spacing && assets == other.assets &&
           column == other.column;
}

// The store must have a project, as it is dereferenced at once. `shown` may be null: the snapshot
// then ends after the values of the project, with empty field lists.
StageSnapshot StageSnapshot::take(const ProjectStore& store, const KScreenPtr& shown, const QRectF& frame,
                                  double scrollOffset, std::optional<qint64> dropIndex, bool dark)
{
    StageSnapshot snapshot;
    auto& around = snapshot.around;
    const auto& project = *store.project();
    around.project = &project;
    around.screen = shown.get();
    around.preview = store.mode() == DesignerMode::preview;
    around.dark = dark;
    around.size = store.deviceSize();
    around.scrollOffset = scrollOffset;
    around.dropIndex = dropIndex;
    around.selectedObjectID = store.selectedObjectID();
    around.selectionIDs = store.selectionIDs();
    around.projectName = project.name;
    around.appSettings = project.appSettings;
    around.schema = project.schema;
    around.preferences = project.preferences;
    around.areas.reserve(size_t(project.areas.size()));
    for (const auto& area : project.areas)
        around.areas.push_back(*area);
    for (const auto& screen : project.screens)
        around.screenIDs.append(screen->id);
    // Sorted by name, so that two listings of an unchanged folder compare equal.
    if (const auto assets = store.assetsFolder())
        around.assets = QDir(*assets).entryList(QDir::Files, QDir::Name);
    if (!shown) return snapshot;
    if (const auto opener = project.screenOpening(*shown))
        around.opener = opener->id.toString() + opener->navigationBar->title;
    const auto& fields = shown->scrollForm->fields;
    QSet<QUuid> fieldSet;
    for (const auto& field : fields)
        fieldSet.insert(field->id);
    for (const auto& object : shown->allObjects()) {
        // Fields are compared one by one in changedRect(). Encoded here as well, a change in one
        // of them would count as a change of the surroundings and draw the whole phone again.
        if (object.get() == shown.get() || object.get() == shown->scrollForm.get() ||
            fieldSet.contains(object->id))
            continue;
        around.chrome.append(object->encode());
        around.chrome.append(PhonePainter::hasFlow(*object));
    }
    around.showNavigationBar = shown->showNavigationBar;
    around.showTabBar = shown->showTabBar;
    around.spacing = shown->scrollForm->spacing;
    const CanvasContext context{const_cast<ProjectStore*>(&store), shown, store.revision()};
    const QRectF glass = DeviceFrame::screenRect(around.size, frame);
    around.column = ScreenRenderer::formColumn(*shown, glass, context, around.size);
    const FormLayout layout = ScreenRenderer::layoutForm(*shown, around.column, context, scrollOffset);
    for (const auto& field : fields) {
        snapshot.fieldIDs.append(field->id);
        snapshot.fieldCodes.append(field->encode());
        snapshot.fieldFlows.append(PhonePainter::hasFlow(*field));
    }
    // changedRect() reads these with the indexes of fieldIDs, so the layout has to give one
    // rectangle per field, in the form's order.
    snapshot.fieldRects = layout.fields;
    return snapshot;
}

std::optional<QRectF> StageSnapshot::changedRect(const StageSnapshot& before, const StageSnapshot& after)
{
    if (!(before.around == after.around) || before.fieldIDs != after.fieldIDs) return std::nullopt;
    // Only the designer's own drawing is followed this closely; what the runtime shows changes
    // without revisions.
    if (after.around.preview) return std::nullopt;
    // Stays null when no field differs, and so comes back as the empty rectangle.
    QRectF changed;
    const double reach = ScreenRenderer::fieldOverhang;
    for (qsizetype i = 0; i < after.fieldIDs.size(); ++i) {
        if (before.fieldRects[i] == after.fieldRects[i] && before.fieldCodes[i] == after.fieldCodes[i] &&
            before.fieldFlows[i] == after.fieldFlows[i])
            continue;
        // The old place has to be wiped and the new one drawn. If a field at 100 to 140 grows to
        // 160 and pushes the next from 140–180 to 160–200, the union runs from 100 to 200, plus
        // the overhang at both ends.
        changed |= before.fieldRects[i].adjusted(-reach, -reach, reach, reach);
        changed |= after.fieldRects[i].adjusted(-reach, -reach, reach, reach);
    }
    return changed.intersected(after.around.column);
}

} // namespace kv
