#pragma once

// Where a person decides what a project window holds: a project folder they have, the one they
// had open last, a design made with AI, a new project from a starter, or a built-in example. In
// a window that has no project yet the choice goes to the window's own store; in a window with a
// project every choice opens a new project window.

#include "designer/ProjectSessions.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kv {

class InspectorTextField;

class NewProjectSheet final : public QWidget
{
    Q_OBJECT
public:
    // What the sheet asks of its window: open a project window for a launch waiting under an id,
    // or open the single window of an identifier ("ai-design").
    struct Windows
    {
        std::function<void(QUuid)> openProjectWindow;
        std::function<void(QString)> openWindow;
    };

    NewProjectSheet(ProjectStore& store, Windows windows,
                    ProjectSessions& sessions = ProjectSessions::shared(), QWidget* parent = nullptr);

    // The name a starter gets: the name field without blanks at either end, "My App" when empty.
    static QString chosenName(const QString& typed);
    // The recent card's title and detail for a project folder, with the home folder written "~"
    // where the folder's path begins with it.
    static QString recentTitle(const QString& folder);
    static QString recentDetail(const QString& folder, const QString& home);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    // Applies a choice (a card's click).
    void launch(const ProjectSessions::Launch& launch);
    void open();
    void cancel();
    void designWithAI();
    // The cards by title, in the order shown.
    QStringList cardTitles() const;
    QAbstractButton* card(const QString& title) const;

private:
    QWidget* makeCard(const QString& symbol, bool isProminent, const QString& title, const QString& detail,
                      std::function<void()> action);
    void closeSheet();

    ProjectStore& m_store;
    Windows m_windows;
    ProjectSessions& m_sessions;
    QString m_name = u"My App"_qs;
    InspectorTextField* m_nameField = nullptr;
};

} // namespace kv
