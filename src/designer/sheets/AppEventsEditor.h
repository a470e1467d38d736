#pragma once

// The Events tab of the app sheet: the screen the app starts with, the app's own events with
// their steps told in plain words (a click opens the event's flow on the wiring board), and the
// facts about the phone a step's condition can ask, with their values while the app plays.

#include "core/models/behaviour/ActionTrigger.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kv {

class InspectorMenu;
class KelvasterProject;
class PreviewRuntime;
class ProjectStore;

class AppEventsEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit AppEventsEditor(ProjectStore& store, QWidget* parent = nullptr);

    // What an event is for, shown while it has no steps; empty for any other trigger.
    static QString explanation(ActionTrigger trigger);
    // "Launched then opens A, then B on top of it." or the sentence for none.
    static QString startCaption(const ProjectStore& store);
    // The event's steps told in plain words, joined with ", ".
    static QString summary(const KelvasterProject& project, ActionTrigger trigger);

    struct EventRow
    {
        ActionTrigger trigger;
        QWidget* row = nullptr;
        QLabel* dot = nullptr;
        QLabel* title = nullptr;
        QLabel* tag = nullptr;
        QLabel* summary = nullptr;
    };
    struct FactRow
    {
        QString name;
        QLabel* label = nullptr;
        QLabel* condition = nullptr;
        QLabel* value = nullptr;
    };
    InspectorMenu* startMenu() const { return m_start; }
    QLabel* caption() const { return m_caption; }
    const QList<EventRow>& eventRows() const { return m_events; }
    const QList<FactRow>& factRows() const { return m_facts; }
    // A click on an event's row: selects the app and the event and asks for the event's board.
    void openEvent(ActionTrigger trigger);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshFacts();
    void followRuntime();

    ProjectStore& m_store;
    InspectorMenu* m_start = nullptr;
    QStringList m_screenIDs; // each screen's id and name: the menu is made again when they change
    QLabel* m_caption = nullptr;
    QList<EventRow> m_events;
    QList<FactRow> m_facts;
    QPointer<PreviewRuntime> m_runtime;
};

} // namespace kv
