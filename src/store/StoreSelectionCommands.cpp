// What is selected and which screen is shown.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

namespace kv {

void StoreSelectionCommands::select(const KelvasterObjectPtr& object)
{
    const auto clear = [this] {
        self().setSelectedObjectID(std::nullopt);
        self().setSelectionIDs({});
    };
    if (!object) return clear();
    KelvasterObjectPtr chosen = object;
    // A form is never selected itself: its screen stands for it.
    if (object->kind() == ObjectKind::scrollForm) {
        chosen = nullptr;
        for (const auto& screen : self().d->project->screens)
            if (screen->scrollForm == object) {
                chosen = screen;
                break;
            }
        if (!chosen) return clear();
    }
    self().setSelectedObjectID(chosen->id);
    self().setSelectionIDs({chosen->id});
    if (self().d->selection.selectedTrigger && !chosen->offeredTriggers().contains(*self().d->selection.selectedTrigger))
        self().setSelectedTrigger(std::nullopt);
}

bool StoreSelectionCommands::isSelected(const KelvasterObject& object) const
{
    return self().d->selection.selectionIDs.contains(object.id) || self().d->selection.selectedObjectID == object.id;
}

void StoreSelectionCommands::toggleSelection(const KelvasterObjectPtr& object)
{
    if (!object) return;
    if (self().d->selection.selectionIDs.contains(object->id) && self().d->selection.selectionIDs.size() > 1) {
        auto ids = self().d->selection.selectionIDs;
        ids.remove(object->id);
        const bool wasPrimary = self().d->selection.selectedObjectID == object->id;
        self().setSelectionIDs(ids);
        if (wasPrimary) self().setSelectedObjectID(*ids.begin());
        return;
    }
    auto ids = self().d->selection.selectionIDs;
    ids.insert(object->id);
    self().setSelectionIDs(ids);
    self().setSelectedObjectID(object->id);
}

void ProjectStore::makeCurrent(const KScreen& screen)
{
    setCurrentScreenID(screen.id);
    if (d->selection.selectedObjectID && !screen.object(*d->selection.selectedObjectID)) setSelectedObjectID(screen.id);
}

void StoreSelectionCommands::showScreen(const KScreenPtr& screen)
{
    if (screen) self().makeCurrent(*screen);
}

void StoreSelectionCommands::selectObjectByID(const KelvasterObjectPtr& object, const KScreenPtr& screen)
{
    if (screen) self().makeCurrent(*screen);
    self().select(object);
    self().setIsFinding(false);
}

void StoreSelectionCommands::followJump(const QString& screenName, const std::optional<QString>& objectName)
{
    KScreenPtr screen;
    for (const auto& s : self().d->project->screens)
        if (s->name == screenName) {
            screen = s;
            break;
        }
    if (!screen) return;
    self().makeCurrent(*screen);
    if (!objectName) return;
    if (auto object = screen->object(*objectName)) self().select(object);
}

KelvasterObjectPtr StoreSelectionCommands::selectedObject() const
{
    if (!self().d->selection.selectedObjectID) return nullptr;
    return self().d->project->object(*self().d->selection.selectedObjectID);
}

QList<KelvasterObjectPtr> StoreSelectionCommands::selectedObjects() const
{
    auto screen = self().currentScreen();
    if (!screen) return {};
    QList<KelvasterObjectPtr> fields;
    for (const auto& field : screen->scrollForm->fields)
        if (self().d->selection.selectionIDs.contains(field->id)) fields.append(field);
    if (!fields.isEmpty()) return fields;
    if (auto single = self().selectedObject()) return {single};
    return {};
}

KScreenPtr StoreSelectionCommands::selectedObjectScreen() const
{
    if (!self().d->selection.selectedObjectID) return nullptr;
    return self().d->project->screenContaining(*self().d->selection.selectedObjectID);
}

} // namespace kv
