/*
 * Keeps a live list of the project's variables that belong to one screen or one module, with one
 * base class whose isModule flag picks the arrangement. The constructor lays out the rows, the add
 * button and the hint, then listens to the store, whose signals lead to refresh(), which reads the
 * variables again through ownVariables(). Edits go from the rows and the button to the store, and
 * the widgets change when the store reports back. m_rows and m_rowIDs run in step, one entry per
 * variable in the same order.
 */
#include "core/models/project/KelvasterProject.h"
#include "designer/common/OwnerVariablesEditors.h"

#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/SheetKit.h"
#include "designer/common/VariableRow.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

OwnerVariablesEditor::OwnerVariablesEditor(ProjectStore& store, ProjectVariable::Scope scope, bool isModule,
                                           QWidget* parent)
    : QWidget(parent), m_store(store), m_scope(scope), m_isModule(isModule)
{
    m_add = new ChromeButton(QString(), u"plus"_qs, false, [this] { m_store.addVariable(m_scope); }, this);
    m_add->setObjectName(u"addVariable"_qs);
    m_rowsBox = new QWidget(this);
    if (isModule) {
        setObjectName(u"moduleVariablesEditor"_qs);
        m_rowsLayout = new QHBoxLayout(m_rowsBox);
        m_rowsLayout->setSpacing(8);
        m_hint = sheets::markupNote(u"Something the module keeps **while it works** — a running total, the row it "
                                    u"is on. It starts afresh on every call, so two callers cannot tread on each "
                                    u"other."_qs,
                                    Theme::Font::note, Theme::Colour::inkTertiary, this);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(m_rowsBox, 0, Qt::AlignTop);
        line->addWidget(m_add, 0, Qt::AlignTop);
        line->addWidget(m_hint, 1, Qt::AlignTop);
        line->addStretch(0);
    } else {
        setObjectName(u"screenVariablesEditor"_qs);
        m_rowsLayout = new QVBoxLayout(m_rowsBox);
        m_rowsLayout->setSpacing(0);
        m_hint = sheets::note(u"A note this screen keeps while somebody is on it — the total so far, the row they "
                              u"came from. It goes back to its starting value when the screen is left, and it is "
                              u"deleted with the screen."_qs,
                              Theme::Font::note, Theme::Colour::inkTertiary, this);
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(m_rowsBox);
        // Made in the screen arrangement alone: for a module m_buttonLine stays null, which
        // refresh() checks before it touches the margin.
        m_buttonLine = new QWidget(this);
        auto* buttonLine = new QHBoxLayout(m_buttonLine);
        buttonLine->setContentsMargins(0, 0, 0, 0);
        buttonLine->setSpacing(5);
        m_add->setParent(m_buttonLine);
        buttonLine->addWidget(m_add);
        buttonLine->addStretch(1);
        stack->addWidget(m_buttonLine);
        stack->addSpacing(5);
        stack->addWidget(m_hint);
    }
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // Comes after both branches because refresh() uses the row layout, the button and the hint
    // without checking them for null.
    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged})
        connect(&m_store, signal, this, &OwnerVariablesEditor::refresh);
    refresh();
}

QList<ProjectVariable> OwnerVariablesEditor::ownVariables() const
{
    QList<ProjectVariable> result;
    for (const auto& variable : m_store.project()->variables)
        if (variable.scope == m_scope) result << variable;
    return result;
}

void OwnerVariablesEditor::refresh()
{
    const auto variables = ownVariables();
    QList<QUuid> ids;
    for (const auto& variable : variables)
        ids << variable.id;
    // The comparison covers order as well as membership. Going from variables A, B to A, B, C
    // builds three new rows, while renaming B leaves the ids equal and keeps both rows, and with
    // them a compact row's open state and the field being typed into.
    if (ids != m_rowIDs) {
        sheets::clearLayout(m_rowsLayout);
        m_rows.clear();
        for (const auto& variable : variables) {
            auto* row = new VariableRow(m_store, variable, true, m_rowsBox);
            m_rows << row;
            // Without AlignTop a module's closed rows would be stretched to the height of an open
            // neighbour.
            m_rowsLayout->addWidget(row, 0, m_isModule ? Qt::AlignTop : Qt::Alignment());
        }
        m_rowIDs = ids;
    } else {
        // Equal id lists mean as many rows as variables, so one index fits both. An owner without
        // variables lands here on the first refresh, with nothing to loop over.
        for (qsizetype i = 0; i < variables.size(); ++i)
            m_rows[i]->setVariable(variables[i]);
    }
    // A module's variables stand side by side, each 210 wide, or as wide as its name needs.
    if (m_isModule)
        for (auto* row : std::as_const(m_rows)) {
            // The row's layout is asked afresh, its name field's new least width among its parts.
            row->layout()->invalidate();
            row->layout()->activate();
            // A least width of 180 gives 210, one of 260 gives 260.
            row->setFixedWidth(std::max(210, row->layout()->totalMinimumSize().width()));
        }
    const bool empty = variables.isEmpty();
    m_rowsBox->setVisible(!empty);
    m_add->setTitle(empty ? u"Add a variable"_qs : u"Add"_qs);
    m_hint->setVisible(empty);
    if (m_buttonLine) m_buttonLine->setContentsMargins(0, empty ? 0 : 4, 0, 0);
}

ScreenVariablesEditor::ScreenVariablesEditor(ProjectStore& store, const QUuid& screenID, QWidget* parent)
    : OwnerVariablesEditor(store, ProjectVariable::Scope::screen(screenID), false, parent)
{
}

ModuleVariablesEditor::ModuleVariablesEditor(ProjectStore& store, const QUuid& moduleID, QWidget* parent)
    : OwnerVariablesEditor(store, ProjectVariable::Scope::module(moduleID), true, parent)
{
}

} // namespace kv
