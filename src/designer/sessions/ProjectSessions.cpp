/*
 * Keeps the stores, window order, front window and waiting launches in step, and signals each
 * change after it is made. A launch is queued under a fresh id and taken out once with that id; a
 * window then registers its store and later closes under its own id. Stores are held as plain
 * pointers that are neither owned nor watched, so close has to be called before a store is
 * destroyed.
 */
#include "designer/sessions/ProjectSessions.h"

namespace kv {

ProjectSessions& ProjectSessions::shared()
{
    static auto* sessions = new ProjectSessions;
    return *sessions;
}

// The front id may name a window without a store, in which case the last ordered store is used.
ProjectStore* ProjectSessions::front() const
{
    if (m_frontID)
        if (auto* store = m_stores.value(*m_frontID)) return store;
    const auto ordered = storesInWindowOrder();
    return ordered.isEmpty() ? nullptr : ordered.last();
}

QList<ProjectStore*> ProjectSessions::storesInWindowOrder() const
{
    QList<ProjectStore*> result;
    for (const auto& id : m_order)
        if (auto* store = m_stores.value(id)) result << store;
    return result;
}

void ProjectSessions::Launch::Project::takeInto(ProjectStore& store) const
{
    const auto before = store.project();
    store.useDesign(project);
    // An unchanged project means the design was not taken in, so the log is left alone.
    if (store.project() == before) return;
    // Taking the project in starts the console afresh with the line that says so; what the reading
    // found is told just below it, as though it had been told first.
    QList<ActivityLog::Entry> entries = store.log().entries();
    const qsizetype at = entries.isEmpty() ? 0 : 1;
    // Each note goes in at the same index, so notes a and b after a first line s end as s, b, a.
    for (const ActivityLog::Entry& note : notes)
        entries.insert(at, note);
    store.log().setEntries(std::move(entries));
}

QUuid ProjectSessions::enqueue(Launch launch)
{
    const QUuid id = QUuid::createUuid();
    m_pending.insert(id, std::move(launch));
    emit pendingChanged();
    return id;
}

std::optional<ProjectSessions::Launch> ProjectSessions::takeLaunch(const QUuid& id)
{
    const auto found = m_pending.constFind(id);
    if (found == m_pending.constEnd()) return std::nullopt;
    // Copied before removal, which invalidates the iterator.
    Launch launch = *found;
    removeLaunch(id);
    return launch;
}

void ProjectSessions::removeLaunch(const QUuid& id)
{
    m_pending.remove(id);
    emit pendingChanged();
}

void ProjectSessions::registerStore(ProjectStore* store, const QUuid& windowID)
{
    m_stores.insert(windowID, store);
    emit storesChanged();
    // Registering a known window again replaces its store but keeps its place in the order.
    if (!m_order.contains(windowID)) {
        m_order.append(windowID);
        emit orderChanged();
    }
    setFrontID(windowID);
}

void ProjectSessions::setFrontID(std::optional<QUuid> id)
{
    const bool differs = id != m_frontID;
    m_frontID = id;
    if (differs) emit frontIDChanged();
}

void ProjectSessions::close(const QUuid& windowID)
{
    if (m_stores.remove(windowID) > 0) emit storesChanged();
    if (m_order.removeAll(windowID) > 0) emit orderChanged();
    // With order A, B, C, closing the front window C brings B to the front; closing A leaves C
    // there.
    if (m_frontID == windowID)
        setFrontID(m_order.isEmpty() ? std::nullopt : std::optional<QUuid>(m_order.last()));
}

} // namespace kv
