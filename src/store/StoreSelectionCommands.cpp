// What is selected and which screen is shown.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

namespace kv {

// Keeps the selection as a primary id plus a set of ids, beside the id of the current screen, and
// changes them as objects are picked or screens shown. Navigation runs makeCurrent first and
// select after it, so a jump ends with its target chosen on the right screen. The reading methods
// look the ids up in the project on each call instead of holding pointers.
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
        for (const auto& screen : self().project()->screens)
            if (screen->scrollForm == object) {
                chosen = screen;
                break;
            }
        if (!chosen) return clear();
    }
    self().setSelectedObjectID(chosen->id);
    self().setSelectionIDs({chosen->id});
    // The chosen trigger outlives a change of selection only while the new object offers it too.
    if (self().selectedTrigger() && !chosen->offeredTriggers().contains(*self().selectedTrigger()))
        self().setSelectedTrigger(std::nullopt);
}

bool StoreSelectionCommands::isSelected(const KelvasterObject& object) const
{
    return self().selectionIDs().contains(object.id) || self().selectedObjectID() == object.id;
}

void StoreSelectionCommands::toggleSelection(const KelvasterObjectPtr& object)
{
    if (!object) return;
    // The last selected object cannot be toggled off: with {A}, toggling A falls through to the
    // insert below and leaves {A}, while {A, B} becomes {B}.
    if (self().selectionIDs().contains(object->id) && self().selectionIDs().size() > 1) {
        auto ids = self().selectionIDs();
        ids.remove(object->id);
        const bool wasPrimary = self().selectedObjectID() == object->id;
        self().setSelectionIDs(ids);
        // More than one id was present before the removal, so begin is valid here.
        if (wasPrimary) self().setSelectedObjectID(*ids.begin());
        return;
    }
    auto ids = self().selectionIDs();
    ids.insert(object->id);
    self().setSelectionIDs(ids);
    self().setSelectedObjectID(object->id);
}

void StoreSelectionCommands::makeCurrent(const KScreen& screen)
{
    self().setCurrentScreenID(screen.id);
    // A primary selection not found on the new screen falls back to the screen itself; with none,
    // none is made.
    if (self().selectedObjectID() && !screen.object(*self().selectedObjectID())) self().setSelectedObjectID(screen.id);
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
    for (const auto& s : self().project()->screens)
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
    if (!self().selectedObjectID()) return nullptr;
    return self().project()->object(*self().selectedObjectID());
}

// Selected fields come back in form order, not in the order they were picked; without one, the
// primary object is the answer, for instance the screen itself.
QList<KelvasterObjectPtr> StoreSelectionCommands::selectedObjects() const
{
    auto screen = self().currentScreen();
    if (!screen) return {};
    QList<KelvasterObjectPtr> fields;
    for (const auto& field : screen->scrollForm->fields)
        if (self().selectionIDs().contains(field->id)) fields.append(field);
    if (!fields.isEmpty()) return fields;
    if (auto single = self().selectedObject()) return {single};
    return {};
}

KScreenPtr StoreSelectionCommands::selectedObjectScreen() const
{
    if (!self().selectedObjectID()) return nullptr;
    return self().project()->screenContaining(*self().selectedObjectID());
}

} // namespace kv
