#pragma once

// What every selected object shows around its class section: the header with its kind, the name,
// visible and enabled rows, and the events that lead to its flows; and the placeholder shown when
// nothing is selected.

#include "core/models/objects/KelvasterObject.h"

#include <QAbstractButton>
#include <QWidget>

namespace kv {

class InspectorCommitField;
class ProjectStore;

namespace ObjectRows {

// Kind symbol, name and kind name.
QWidget* header(const KelvasterObject& object, QWidget* parent);
// The "Name" row: a commit field keyed by the object; an empty or taken name is refused with a
// sentence in the status line and the old name shown again.
InspectorCommitField* nameField(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent);
// "Variables": the screen's own variables and their editor; none for any other object.
QWidget* variablesGroup(ProjectStore& store, const KelvasterObject& object, QWidget* parent);
// "Events": one row per trigger the object offers; none for an object that offers none.
QWidget* eventsGroup(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent);
// The one-line summary of the object's handler for the trigger.
QString triggerSummary(const ProjectStore& store, const KelvasterObject& object, ActionTrigger trigger);
QWidget* emptyState(QWidget* parent);

} // namespace ObjectRows

// One row of the events group: a click opens the flow of the trigger.
class TriggerRow final : public QAbstractButton
{
    Q_OBJECT
public:
    TriggerRow(ProjectStore& store, KelvasterObjectPtr object, ActionTrigger trigger,
               QWidget* parent = nullptr);
    ActionTrigger trigger() const { return m_trigger; }
    QString title() const { return m_title; }
    QString summary() const { return m_summary; }
    bool hasHandler() const { return m_hasHandler; }
    bool isShown() const { return m_isShown; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ActionTrigger m_trigger;
    QString m_title;
    QString m_summary;
    bool m_hasHandler = false;
    bool m_isShown = false;
};

} // namespace kv
