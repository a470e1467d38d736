#pragma once

// Selecting objects and showing screens (the canvas, the navigator, the find panel).
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreSelectionCommands : public StoreCommandFamily<StoreSelectionCommands>
{
public:
    void select(const KelvasterObjectPtr& object);
    bool isSelected(const KelvasterObject& object) const;
    void toggleSelection(const KelvasterObjectPtr& object);
    void selectObjectByID(const KelvasterObjectPtr& object, const KScreenPtr& screen);
    void showScreen(const KScreenPtr& screen);
    void followJump(const QString& screenName, const std::optional<QString>& objectName);

    KelvasterObjectPtr selectedObject() const;
    QList<KelvasterObjectPtr> selectedObjects() const;
    KScreenPtr selectedObjectScreen() const;

private:
    // Makes the screen current and keeps the primary selection on it.
    void makeCurrent(const KScreen& screen);
};

} // namespace kv
