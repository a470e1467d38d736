/*
 * Lays out two alternative blocks, a row of buttons and a stack of fields, and shows one of them
 * depending on whether the step has a condition. The widgets are made once in the constructor;
 * refresh() refills them from the step it is given. Edits don't touch that step: the handlers send
 * a property name and a value to the gaps view's write(), and the outcome shows at the next
 * refresh(). The view is held by reference and must outlive the editor.
 */
#include "designer/steps/ConditionEditor.h"

#include "core/authoring/ConditionRules.h"
#include "core/authoring/GapRules.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/steps/StepGapsView.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

namespace {

using ConditionTest = ActionCondition::Test;

// Items and selection both take their key from here, so they match, and the picked key goes to
// write() unchanged.
QString conditionTestKey(ConditionTest test)
{
    return rawText(test);
}

} // namespace

ConditionEditor::ConditionEditor(StepGapsView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(m_buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    // The condition's first field takes the keyboard from the button that gave it, which goes; the
    // condition's x gives it back to the button.
    m_onlyIf = new ChromeButton(u"Only if\u2026"_qs, u"arrow.triangle.branch"_qs, false, [this] {
        // Read before the write, since a refresh that hides this button also takes the focus from
        // it. The focus moves only when write() returns true.
        const bool hadKeyboard = m_onlyIf->hasFocus();
        if (m_view.write(u"condition"_qs, true) && hadKeyboard) m_subject->setFocus(Qt::OtherFocusReason);
    });
    m_askFirst = new ChromeButton(u"Ask first\u2026"_qs, u"questionmark.circle"_qs, false, [this] {
        // The new value is the opposite of what the step holds at the press, not of what the title
        // says; with no step nothing is written.
        if (const ActionRulePtr step = m_view.step()) m_view.write(u"confirms"_qs, !step->confirms);
    });
    buttonRow->addWidget(m_onlyIf);
    buttonRow->addWidget(m_askFirst);
    buttonRow->addStretch(1);

    m_stack = new QWidget(this);
    auto* stack = new QVBoxLayout(m_stack);
    stack->setContentsMargins(0, 2, 0, 0);
    stack->setSpacing(3);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(6);
    QFont tracked = Theme::font(Theme::Font::tag);
    tracked.setWeight(QFont::Medium);
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_header = new QLabel(m_stack);
    m_header->setFont(tracked);
    Theme::setInk(m_header, Theme::colour(Theme::Colour::inkTertiary, this));
    m_remove = new ChromeButton(QString(), u"xmark"_qs, false, [this] {
        const bool hadKeyboard = m_remove->hasFocus();
        if (m_view.write(u"condition"_qs, false) && hadKeyboard) m_onlyIf->setFocus(Qt::OtherFocusReason);
    });
    m_remove->setToolTip(u"No condition"_qs);
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    headerRow->addWidget(m_remove);
    stack->addLayout(headerRow);

    // The rows look the condition up again: one removed meanwhile is left alone.
    m_subject = new InspectorMenu({}, u"Choose one"_qs,
                                  [this](const QString& key) { m_view.write(u"condition.subject"_qs, key); });
    m_column = new InspectorMenu({}, u"\u2014"_qs,
                                 [this](const QString& choice) { m_view.write(u"condition.column"_qs, choice); });
    m_test = new InspectorMenu({}, u"\u2014"_qs,
                               [this](const QString& key) { m_view.write(u"condition.test"_qs, key); });
    m_value = new InspectorTextField(QString(), false, m_stack);
    connect(m_value, &InspectorTextField::textEdited, this,
            [this](const QString& text) { m_view.write(u"condition.value"_qs, text); });
    // The menus are made without a parent; adding them to the stack's layout makes them children
    // of m_stack.
    for (QWidget* field : std::initializer_list<QWidget*>{m_subject, m_column, m_test, m_value}) {
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        stack->addWidget(field);
    }

    outer->addWidget(m_buttons);
    outer->addWidget(m_stack);
}

// A step with a condition needs a store that holds a project, as the lists are built from it.
void ConditionEditor::refresh(const ActionRule& step)
{
    const ActionConditionPtr condition = step.condition;
    m_buttons->setVisible(!condition);
    m_stack->setVisible(bool(condition));
    m_askFirst->setTitle(step.confirms ? u"Asks first \u2713"_qs : u"Ask first\u2026"_qs);
    // The hidden fields keep their former contents; the call that shows them again also refills
    // them.
    if (!condition) return;

    const KelvasterProject& project = *m_view.store().project();
    m_header->setText(ConditionRules::header(step.verb));
    // A branch can't do without its question, so it gets no x.
    m_remove->setVisible(step.verb != ActionVerb::branch);

    QList<InspectorMenu::Item> subjects;
    for (const ConditionSubject& subject :
         ConditionRules::subjects(project, m_view.stepScreen(), GapRules::ownerModule(m_view.owner())))
        subjects.append({subject.key, subject.title, subject.symbol, subject.leadingSymbol});
    m_subject->setItems(subjects, u"Choose one"_qs);
    // The stored condition is turned back into a key of the same form as the items' keys, which is
    // how the chosen row is found.
    m_subject->setSelection(ConditionRules::subjectKey(*condition));

    // No list at all hides the menu; an empty list still shows it, with the "its text" row alone.
    const std::optional<QStringList> columns = ConditionRules::columns(project, *condition);
    m_column->setVisible(columns.has_value());
    if (columns) {
        // The empty key stands for no column: an unset column selects "its text", while a column
        // "price" selects the row of that name.
        QList<InspectorMenu::Item> items{{QString(), u"its text"_qs, {}, {}}};
        for (const QString& column : *columns) items.append({column, column, {}, {}});
        m_column->setItems(items, u"\u2014"_qs);
        m_column->setSelection(condition->column.value_or(QString()));
    }

    QList<InspectorMenu::Item> tests;
    for (const ConditionTest test : ConditionRules::offeredTests(*condition))
        tests.append({conditionTestKey(test), ConditionRules::testTitle(test), {}, {}});
    m_test->setItems(tests, u"\u2014"_qs);
    m_test->setSelection(conditionTestKey(condition->test));

    // A test without a value only hides the field. The stored text is still put into it, so it is
    // current when another test shows it again.
    m_value->setVisible(ActionCondition::needsValue(condition->test));
    m_value->setText(condition->value);
}

} // namespace kv
