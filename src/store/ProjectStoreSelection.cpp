// What is selected and which screen is shown.
#include "store/ProjectStore.h"

namespace kv {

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
        for (const auto& screen : m_project->screens)
            if (screen->scrollForm == object) {
                chosen = screen;
                break;
            }
        if (!chosen) return clear();
    }
    setSelectedObjectID(chosen->id);
    setSelectionIDs({chosen->id});
    if (m_selectedTrigger && !chosen->offeredTriggers().contains(*m_selectedTrigger))
        setSelectedTrigger(std::nullopt);
}

bool ProjectStore::isSelected(const KelvasterObject& object) const
{
    return m_selectionIDs.contains(object.id) || m_selectedObjectID == object.id;
}

void ProjectStore::toggleSelection(const KelvasterObjectPtr& object)
{
    if (!object) return;
    if (m_selectionIDs.contains(object->id) && m_selectionIDs.size() > 1) {
        auto ids = m_selectionIDs;
        ids.remove(object->id);
        const bool wasPrimary = m_selectedObjectID == object->id;
        setSelectionIDs(ids);
        if (wasPrimary) setSelectedObjectID(*ids.begin());
        return;
    }
    auto ids = m_selectionIDs;
    ids.insert(object->id);
    setSelectionIDs(ids);
    setSelectedObjectID(object->id);
}

void ProjectStore::makeCurrent(const KScreen& screen)
{
    setCurrentScreenID(screen.id);
    if (m_selectedObjectID && !screen.object(*m_selectedObjectID)) setSelectedObjectID(screen.id);
}

void ProjectStore::showScreen(const KScreenPtr& screen)
{
    if (screen) makeCurrent(*screen);
}

void ProjectStore::selectObjectByID(const KelvasterObjectPtr& object, const KScreenPtr& screen)
{
    if (screen) makeCurrent(*screen);
    select(object);
    setIsFinding(false);
}

void ProjectStore::followJump(const QString& screenName, const std::optional<QString>& objectName)
{
    KScreenPtr screen;
    for (const auto& s : m_project->screens)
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
    if (!m_selectedObjectID) return nullptr;
    return m_project->object(*m_selectedObjectID);
}

QList<KelvasterObjectPtr> ProjectStore::selectedObjects() const
{
    auto screen = currentScreen();
    if (!screen) return {};
    QList<KelvasterObjectPtr> fields;
    for (const auto& field : screen->scrollForm->fields)
        if (m_selectionIDs.contains(field->id)) fields.append(field);
    if (!fields.isEmpty()) return fields;
    if (auto single = selectedObject()) return {single};
    return {};
}

KScreenPtr ProjectStore::selectedObjectScreen() const
{
    if (!m_selectedObjectID) return nullptr;
    return m_project->screenContaining(*m_selectedObjectID);
}

} // namespace kv
