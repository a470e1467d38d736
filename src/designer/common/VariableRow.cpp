/*
 * Shows one variable as a line of editing widgets and passes what the person changes to the store,
 * leaving its own copy as it is. The copy in m_variable is replaced through setVariable(), and
 * refresh() then writes it into the widgets. The constructor builds either the full or the compact
 * arrangement, and the members belonging to the other one stay null, so refresh() branches on the
 * same m_compact flag. Whether a compact row is open is the row's own state and never reaches the
 * store.
 */
#include "core/models/project/KelvasterProject.h"
#include "designer/common/VariableRow.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kv {

namespace {

QLabel* variableRowCaption(const QString& text, QWidget* parent)
{
    auto* label = Theme::label(text, Theme::trackedFont(0.5), Theme::colour(Theme::Colour::inkTertiary, parent),
                               parent);
    return label;
}

} // namespace

// Types without an example of their own break out of the switch to the shared "empty". The text is
// a hint shown in a blank field, not a value that gets stored: a blank decimal shows 0.00 while
// its start value stays blank.
QString VariableRow::placeholder(ColumnType type)
{
    switch (type) {
    case ColumnType::integer: return u"0"_qs;
    case ColumnType::decimal:
    case ColumnType::amount: return u"0.00"_qs;
    case ColumnType::date: return u"2026-09-09"_qs;
    case ColumnType::time: return u"09:30:00"_qs;
    case ColumnType::timestamp: return u"2026-09-09T09:30:00.000Z"_qs;
    case ColumnType::boolean: return u"no"_qs;
    case ColumnType::text:
    case ColumnType::image:
    case ColumnType::file:
    case ColumnType::uuid: break;
    }
    return u"empty"_qs;
}

bool VariableRow::hasPlaces(ColumnType type)
{
    return type == ColumnType::decimal || type == ColumnType::amount;
}

VariableRow::VariableRow(ProjectStore& store, const ProjectVariable& variable, bool compact, QWidget* parent)
    : QWidget(parent), m_store(store), m_variable(variable), m_compact(compact)
{
    setObjectName(u"variableRow"_qs);
    // The handlers below capture the id and not the variable, because the row outlives changes to
    // the variable's name, type and values. This also means a row must be given the same variable
    // for its whole life.
    const QUuid id = variable.id;

    m_type = new QToolButton(this);
    m_type->setObjectName(u"typeMenu"_qs);
    m_type->setAutoRaise(true);
    m_type->setPopupMode(QToolButton::InstantPopup);
    m_type->setFixedSize(32, 20);
    m_type->setStyleSheet(u"QToolButton { color: #3D8BFF; background: rgba(61,139,255,26); border: none; "
                          u"border-radius: 5px; } QToolButton::menu-indicator { image: none; }"_qs);
    auto* types = new QMenu(m_type);
    for (const ColumnType type : allCases<ColumnType>()) {
        auto* action = types->addAction(Symbol::glyph(symbol(type)) + u"  "_qs + title(type));
        action->setData(int(type));
        // The type is captured by value, so each action keeps the one it was made for after the
        // loop has moved on.
        connect(action, &QAction::triggered, this, [this, id, type] { m_store.setVariableType(id, type); });
    }
    m_type->setMenu(types);

    // The variable is looked up in the project at the moment of the commit, so the rename starts
    // from its current state and not from the row's copy. If it is no longer there, nothing
    // happens. The return ends the loop straight after the rename, so it does not go on over a
    // list the store may have changed.
    m_name = new InspectorCommitField(variable.name, [this](const QString& text) {
        for (const auto& current : m_store.project()->variables)
            if (current.id == m_variable.id) {
                // A refused name is explained under the field it was typed into.
                const auto refusal = m_store.renameVariable(current, text);
                // An accepted name gives no refusal, which empties the note and hides it again.
                m_nameNote->setText(refusal.value_or(QString()));
                m_nameNote->setVisible(refusal.has_value());
                return;
            }
    }, this);
    m_nameNote = new QLabel(this);
    m_nameNote->setObjectName(u"nameRefusal"_qs);
    m_nameNote->setWordWrap(true);
    m_nameNote->setFont(Theme::font(Theme::Font::note));
    Theme::setInk(m_nameNote, QColor(Qt::red));
    m_nameNote->hide();
    // QLineEdit emits textEdited for typing but not for setText(), so the refusal goes once the
    // person starts to correct the name.
    connect(m_name->edit(), &QLineEdit::textEdited, m_nameNote, &QLabel::hide);
    // Under the name field, why a name was refused.
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    nameColumn->addWidget(m_nameNote);

    m_start = new InspectorTextField(QString(), false, this);
    m_start->setObjectName(u"startValue"_qs);
    // Unlike the name, the start value is handed over with every edit, without waiting for a
    // commit.
    connect(m_start, &InspectorTextField::textEdited, this,
            [this, id](const QString& text) { m_store.setVariableStartValue(id, text); });

    m_places = new InspectorNumberField([this, id](double number) {
        // A number beyond whole numbers, or none at all, is not handed on.
        if (!std::isfinite(number) || std::abs(number) > 1e15) return;
        m_store.setVariableScale(id, number);
    }, this);
    m_places->setObjectName(u"places"_qs);
    m_places->setFixedWidth(60);

    m_delete = new ChromeButton(QString(), u"trash"_qs, false, [this, id] { m_store.removeVariable(id); }, this);
    m_delete->setObjectName(u"deleteVariable"_qs);

    if (!compact) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(8);
        line->addWidget(m_type);
        // The name goes in above the refusal note already in this column. In the compact
        // arrangement the name sits on the top line and the column holds the note alone.
        nameColumn->insertWidget(0, m_name);
        line->addLayout(nameColumn, 1);
        m_start->setFixedWidth(150);
        line->addWidget(m_start);
        // The column is 140 wide whether or not the type has places, so the columns after it line
        // up from row to row.
        auto* placesColumn = new QWidget(this);
        placesColumn->setFixedWidth(140);
        auto* placesLine = new QHBoxLayout(placesColumn);
        placesLine->setContentsMargins(0, 0, 0, 0);
        placesLine->setSpacing(0);
        m_placesBlock = new QWidget(placesColumn);
        auto* block = new QHBoxLayout(m_placesBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(6);
        block->addWidget(Theme::label(u"Places"_qs, Theme::Font::note, Theme::Colour::inkTertiary, m_placesBlock));
        block->addWidget(m_places);
        placesLine->addWidget(m_placesBlock);
        // Takes the place of the places block for types without decimals; refresh() shows exactly
        // one of the two.
        m_placesFiller = new QWidget(placesColumn);
        m_placesFiller->setFixedHeight(1);
        placesLine->addWidget(m_placesFiller);
        placesLine->addStretch(1);
        line->addWidget(placesColumn);

        auto* keepColumn = new QWidget(this);
        keepColumn->setFixedWidth(74);
        auto* keepLine = new QHBoxLayout(keepColumn);
        keepLine->setContentsMargins(0, 0, 0, 0);
        m_keep = new QToolButton(keepColumn);
        m_keep->setObjectName(u"keepSwitch"_qs);
        m_keep->setAutoRaise(true);
        m_keep->setStyleSheet(u"QToolButton { border: none; }"_qs);
        connect(m_keep, &QToolButton::clicked, this, [this, id] { m_store.toggleVariableRemembered(id); });
        keepLine->addWidget(m_keep);
        keepLine->addStretch(1);
        line->addWidget(keepColumn);
        line->addWidget(m_delete);
    } else {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 4, 0, 4);
        stack->setSpacing(3);
        auto* nameLine = new QHBoxLayout;
        nameLine->setSpacing(7);
        m_disclosure = new QToolButton(this);
        m_disclosure->setObjectName(u"disclosure"_qs);
        m_disclosure->setAutoRaise(true);
        m_disclosure->setFixedSize(14, 14);
        m_disclosure->setStyleSheet(u"QToolButton { border: none; }"_qs);
        connect(m_disclosure, &QToolButton::clicked, this, &VariableRow::toggleOpen);
        nameLine->addWidget(m_disclosure);
        nameLine->addWidget(m_type);
        nameLine->addWidget(m_name, 1);
        nameLine->addWidget(m_delete);
        stack->addLayout(nameLine);
        // Holds just the refusal note here, so it runs below the whole name line.
        stack->addLayout(nameColumn);

        // Wraps a field made earlier together with its caption and returns the wrapper, so that
        // refresh() can show or hide both with one call.
        const auto labelledLine = [this](const QString& caption, QWidget* field) {
            auto* lineWidget = new QWidget(this);
            auto* lineLayout = new QHBoxLayout(lineWidget);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(7);
            lineLayout->addSpacing(50);
            auto* column = new QVBoxLayout;
            column->setSpacing(2);
            column->addWidget(variableRowCaption(caption, lineWidget));
            field->setParent(lineWidget);
            column->addWidget(field);
            lineLayout->addLayout(column, 1);
            return lineWidget;
        };
        m_startBlock = labelledLine(u"STARTS AT"_qs, m_start);
        stack->addWidget(m_startBlock);
        m_placesBlock = labelledLine(u"PLACES"_qs, m_places);
        stack->addWidget(m_placesBlock);
    }
    // Must come last: refresh() uses the widgets of the chosen arrangement without checking them
    // for null.
    refresh();
}

void VariableRow::setVariable(const ProjectVariable& variable)
{
    // The open state is left alone, so a compact row stays open while its variable is edited.
    m_variable = variable;
    refresh();
}

void VariableRow::toggleOpen()
{
    m_isOpen = !m_isOpen;
    refresh();
}

void VariableRow::refresh()
{
    const auto& v = m_variable;
    m_type->setText(Symbol::glyph(symbol(v.type)) + u"\u2009\u2304"_qs);
    m_type->setToolTip(title(v.type));
    m_type->setProperty("systemImage", symbol(v.type));
    m_name->setValue(v.name);
    m_start->setText(v.startValue);
    m_start->edit()->setPlaceholderText(placeholder(v.type));
    m_places->setValue(double(v.scale));
    const bool places = hasPlaces(v.type);
    if (!m_compact) {
        // An amount shows the number field, an integer the filler.
        m_placesBlock->setVisible(places);
        m_placesFiller->setVisible(!places);
        const bool kept = v.isRemembered;
        m_keep->setText(Symbol::glyph(kept ? u"checkmark.square.fill"_qs : u"square"_qs) + u"  "_qs +
                        Symbol::glyph(u"externaldrive.fill"_qs));
        m_keep->setProperty("systemImage", kept ? u"checkmark.square.fill"_qs : u"square"_qs);
        // Works on a copy of the button's palette and changes one colour role, so the other roles
        // keep their values.
        QPalette palette = m_keep->palette();
        QColor ink = kept ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this);
        palette.setColor(QPalette::ButtonText, ink);
        m_keep->setPalette(palette);
        m_keep->setToolTip(kept ? u"Kept on the device between runs."_qs : u"Forgotten when the app stops."_qs);
    } else {
        // A compact row's name is shown whole: its field is at least as wide as the name, with the
        // room of the Return mark beside it.
        m_name->setMinimumWidth(m_name->widthShowing(v.name));
        m_disclosure->setText(Symbol::glyph(m_isOpen ? u"chevron.down"_qs : u"chevron.right"_qs));
        m_disclosure->setToolTip(m_isOpen ? u"Hide what it starts at"_qs : u"Show what it starts at"_qs);
        m_startBlock->setVisible(m_isOpen);
        // Needs both conditions: an open decimal shows start value and places, an open text
        // variable the start value alone, and a closed row neither.
        m_placesBlock->setVisible(m_isOpen && places);
    }
}

} // namespace kv
