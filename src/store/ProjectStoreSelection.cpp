// What is selected and which screen is shown.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

namespace kv {

// Replaces the whole selection with one object, setting both the primary id and the id set so that
// the two agree; null empties both.
void ProjectStore::select(const KelvasterObjectPtr& object)
{
    const auto clear = [this] {
        setSelectedObjectID(std::nullopt);
        setSelectionIDs({});
    };
    if (!object) return clear();
    KelvasterObjectPtr chosen = object;
    // A form is never selected itself: its screen stands for it.
    if (object->kind() == ObjectKind::scrollForm) {
        chosen = nullptr;
        for (const auto& screen : d->project->screens)
            if (screen->scrollForm == object) {
                chosen = screen;
                break;
            }
        // A form that no screen of the project holds has nothing to stand for it, so the selection
        // is emptied.
        if (!chosen) return clear();
    }
    setSelectedObjectID(chosen->id);
    setSelectionIDs({chosen->id});
    // The trigger survives a move to an object that offers it too, and is dropped otherwise, so it
    // can't name an event the new object lacks.
    if (d->selection.selectedTrigger && !chosen->offeredTriggers().contains(*d->selection.selectedTrigger))
        setSelectedTrigger(std::nullopt);
}

bool ProjectStore::isSelected(const KelvasterObject& object) const
{
    return d->selection.selectionIDs.contains(object.id) || d->selection.selectedObjectID == object.id;
}

// The last selected object can't be toggled off. With {A, B} and A primary, toggling A leaves {B}
// and makes B primary; toggling B again keeps {B}.
void ProjectStore::toggleSelection(const KelvasterObjectPtr& object)
{
    if (!object) return;
    if (d->selection.selectionIDs.contains(object->id) && d->selection.selectionIDs.size() > 1) {
        auto ids = d->selection.selectionIDs;
        ids.remove(object->id);
        const bool wasPrimary = d->selection.selectedObjectID == object->id;
        setSelectionIDs(ids);
        // The set is never empty here, because removal needs at least two ids. Which of several
        // remaining ids becomes primary is left to the set's order.
        if (wasPrimary) setSelectedObjectID(*ids.begin());
        return;
    }
    auto ids = d->selection.selectionIDs;
    ids.insert(object->id);
    setSelectionIDs(ids);
    setSelectedObjectID(object->id);
}

void ProjectStore::makeCurrent(const KScreen& screen)
{
    setCurrentScreenID(screen.id);
    // A primary object that isn't on the new screen gives way to the screen itself; with nothing
    // selected it stays so.
    if (d->selection.selectedObjectID && !screen.object(*d->selection.selectedObjectID)) setSelectedObjectID(screen.id);
}

void ProjectStore::showScreen(const KScreenPtr& screen)
{
    if (screen) makeCurrent(*screen);
}

void ProjectStore::selectObjectByID(const KelvasterObjectPtr& object, const KScreenPtr& screen)
{
    // The screen comes first: makeCurrent may move the primary selection to the screen, and select
    // then puts the wanted object in its place.
    if (screen) makeCurrent(*screen);
    select(object);
    setIsFinding(false);
}

// The first screen with exactly this name is taken, and an unknown one changes nothing. An unknown
// object name still leaves the screen shown.
void ProjectStore::followJump(const QString& screenName, const std::optional<QString>& objectName)
{
    KScreenPtr screen;
    for (const auto& s : d->project->screens)
        if (s->name == screenName) {
            screen = s;
            break;
        }
    if (!screen) return;
    makeCurrent(*screen);
    if (!objectName) return;
    if (auto object = screen->object(*objectName)) select(object);
}

KelvasterObjectPtr ProjectStore::selectedObject() const
{
    if (!d->selection.selectedObjectID) return nullptr;
    return d->project->object(*d->selection.selectedObjectID);
}

// Fields come in the order of the form, not in the order they were selected. If none of the
// current screen's fields is selected, the primary object stands in, which may be a screen.
QList<KelvasterObjectPtr> ProjectStore::selectedObjects() const
{
    auto screen = currentScreen();
    if (!screen) return {};
    QList<KelvasterObjectPtr> fields;
    for (const auto& field : screen->scrollForm->fields)
        if (d->selection.selectionIDs.contains(field->id)) fields.append(field);
    if (!fields.isEmpty()) return fields;
    if (auto single = selectedObject()) return {single};
    return {};
}

KScreenPtr ProjectStore::selectedObjectScreen() const
{
    if (!d->selection.selectedObjectID) return nullptr;
    return d->project->screenContaining(*d->selection.selectedObjectID);
}

} // namespace kv
