#pragma once

// The one registry of open project windows: each window's store under the window's id, the order
// in which the windows registered, the window in front, and the launches waiting for windows that
// have not started yet. Menu commands, the quit guard and every side window find their project
// through it.

#include "designer/sessions/ProjectStarter.h"
#include "store/ProjectStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <variant>

namespace kv {

class ProjectSessions final : public QObject
{
    Q_OBJECT
public:
    // What a new project window does first.
    struct Launch
    {
        struct Starter
        {
            ProjectStarter starter;
            QString name;
            // A window that starts as nothing but the starter (New Empty Window) holds nothing to
            // save until it is edited: no Unsaved mark, no question on closing it. (No member
            // initialiser: the launch's variant must stay default-constructible inside its class;
            // a starter given by its two first fields has it false.)
            bool untouchedIsSaved;
            bool operator==(const Starter&) const = default;
        };
        struct Project
        {
            KelvasterProjectPtr project;
            // Told in the console of the window that takes the project (what reading a paper found).
            QList<ActivityLog::Entry> notes;
            bool operator==(const Project&) const = default;
            // The store's console takes the notes, then the store the design.
            void takeInto(ProjectStore& store) const;
        };
        struct Showing
        {
            ProjectStore::ActiveSheet sheet;
            bool operator==(const Showing&) const = default;
        };
        struct Example
        {
            bool operator==(const Example&) const = default;
        };
        struct Vidozo
        {
            bool operator==(const Vidozo&) const = default;
        };
        struct Recent
        {
            bool operator==(const Recent&) const = default;
        };
        struct AddressBook
        {
            bool operator==(const AddressBook&) const = default;
        };
        struct OpenFile
        {
            bool operator==(const OpenFile&) const = default;
        };
        // The project saved in this folder, as a window restored at relaunch shows it again.
        struct Folder
        {
            QString path;
            bool operator==(const Folder&) const = default;
        };

        std::variant<Starter, Project, Showing, Example, Vidozo, Recent, AddressBook, OpenFile, Folder> value;
        bool operator==(const Launch&) const = default;
    };

    static ProjectSessions& shared();
    explicit ProjectSessions(QObject* parent = nullptr) : QObject(parent) {}

    const QHash<QUuid, ProjectStore*>& stores() const { return m_stores; }
    const QList<QUuid>& order() const { return m_order; }
    const std::optional<QUuid>& frontID() const { return m_frontID; }
    const QHash<QUuid, Launch>& pending() const { return m_pending; }

    // The store of the front window, else the last registered one that is still open.
    ProjectStore* front() const;
    // The registered stores in the order their windows registered.
    QList<ProjectStore*> storesInWindowOrder() const;

    QUuid enqueue(Launch launch);
    std::optional<Launch> takeLaunch(const QUuid& id);
    void removeLaunch(const QUuid& id);
    void registerStore(ProjectStore* store, const QUuid& windowID);
    void setFrontID(std::optional<QUuid> id);
    void close(const QUuid& windowID);

signals:
    void storesChanged();
    void orderChanged();
    void frontIDChanged();
    void pendingChanged();

private:
    QHash<QUuid, ProjectStore*> m_stores;
    QList<QUuid> m_order;
    std::optional<QUuid> m_frontID;
    QHash<QUuid, Launch> m_pending;
};

} // namespace kv
