#pragma once

// The condition of one step ("Only if", or a branch's question) below its gaps: two buttons while
// the step has none, else the subject, column, test and value one under another. It edits through
// its gaps view, so every change is one store command on the step as the project holds it then.

#include <QWidget>

class QLabel;

namespace kv {

class ActionRule;
class ChromeButton;
class InspectorMenu;
class InspectorTextField;
class StepGapsView;

class ConditionEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit ConditionEditor(StepGapsView& view, QWidget* parent = nullptr);

    // Shows the step's condition, its lists taken afresh from the project.
    void refresh(const ActionRule& step);

    QWidget* buttons() const { return m_buttons; }
    QWidget* stack() const { return m_stack; }
    ChromeButton* onlyIfButton() const { return m_onlyIf; }
    ChromeButton* askFirstButton() const { return m_askFirst; }
    QLabel* header() const { return m_header; }
    ChromeButton* removeButton() const { return m_remove; }
    InspectorMenu* subjectMenu() const { return m_subject; }
    InspectorMenu* columnMenu() const { return m_column; }
    InspectorMenu* testMenu() const { return m_test; }
    InspectorTextField* valueField() const { return m_value; }

private:
    StepGapsView& m_view;
    QWidget* m_buttons = nullptr;
    QWidget* m_stack = nullptr;
    ChromeButton* m_onlyIf = nullptr;
    ChromeButton* m_askFirst = nullptr;
    QLabel* m_header = nullptr;
    ChromeButton* m_remove = nullptr;
    InspectorMenu* m_subject = nullptr;
    InspectorMenu* m_column = nullptr;
    InspectorMenu* m_test = nullptr;
    InspectorTextField* m_value = nullptr;
};

} // namespace kv
