/*
 * Builds the editable heads that stand over a table's columns, one cell to a column, with a button
 * at the end that removes the last column. A table comes in through the band's setTable, which
 * hands it on to the cells, and each cell keeps its own copy to read from. Edits go the other way,
 * straight to the store and not into these copies, so the heads show a change once setTable is
 * called with the changed table. The cells share one fixed width, wide enough for the longest
 * column type in its menu.
 */
#include "designer/data/ColumnEditor.h"

#include "analysis/UsageSite.h"
#include "core/authoring/TableProperties.h"
#include "designer/data/DataSheetView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kv {

namespace {

// The cell's margins around its type menu, and the menu's own around its label and chevron.
constexpr int columnEditorCellMargins = 4 + 4;
constexpr int columnEditorMenuMargins = 7 + 23;

} // namespace

// Measured on the first call and kept for the rest of the run, so a later font change doesn't
// alter it. With a widest choice of 150 the width is 150 + 30 + 8 + 1 = 189; with one of 100 the
// sum is 139 and the floor of 158 holds.
int dataColumnWidth()
{
    static const int width = [] {
        const QFontMetrics body(Theme::font(Theme::Font::body));
        int widest = 0;
        for (const auto& choice : PropertyTable::row(ColumnProperties::rows(), u"type").choices)
            widest = std::max(widest, body.horizontalAdvance(Symbol::glyph(choice.symbol) + u"  "_qs + choice.title));
        return std::max(158, widest + columnEditorMenuMargins + columnEditorCellMargins + 1);
    }();
    return width;
}

// The property fields read through m_at at the time they ask, and get null while its index lies
// outside m_table's columns. What they write goes to the store under the table's and the column's
// ids, so it doesn't depend on the column's place.
ColumnCell::ColumnCell(ProjectStore& store, QUuid columnID, QWidget* parent)
    : QWidget(parent), m_store(store), m_columnID(columnID),
      m_fields(PropertyFields::over<TableColumn>(
                   ColumnProperties::rows(), [this] { return m_store.project().get(); },
                   [this]() -> const TableColumn* { return m_at.index < m_table.columns.size() ? &m_at : nullptr; }),
               [this](const QString& key, const PropertyValue& value) {
                   m_store.setColumnProperty(m_table.id, m_columnID, key, value);
               },
               this)
{
    setFixedWidth(dataColumnWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(3);
    // Unlike the properties, a rename finds its column by the old name and the table's name, both
    // taken from the copy the last setColumn left.
    m_name = new InspectorCommitField(QString(), [this](const QString& text) {
        if (m_index < m_table.columns.size())
            m_store.renameColumn(m_table.columns[m_index].name, text, m_table.name);
    });
    column->addWidget(m_name);
    m_usage = new UsageLine(store, this);
    column->addWidget(m_usage, 0, Qt::AlignHCenter);
    // Every property of the column as its row has it: a choice as its menu, anything else on a
    // line of its own with its label, shown while the row is offered.
    for (const ColumnProperty& row : ColumnProperties::rows()) {
        QWidget* line = nullptr;
        QWidget* field = nullptr;
        if (row.field == PropertyField::choice) {
            line = field = m_fields.menu(row.key);
        } else {
            field = row.field == PropertyField::number || row.field == PropertyField::wholeNumber
                        ? m_fields.number(row.key)
                        : m_fields.field(row.key);
            // A property with no field gets no line, and so no entry in either map.
            if (!field) continue;
            line = new QWidget(this);
            auto* places = new QHBoxLayout(line);
            places->setContentsMargins(0, 0, 0, 0);
            places->setSpacing(4);
            places->addStretch(1);
            places->addWidget(Theme::label(row.label, Theme::Font::note, Theme::Colour::inkTertiary, line));
            field->setParent(line);
            if (qobject_cast<InspectorNumberField*>(field)) field->setFixedWidth(44);
            places->addWidget(field);
            places->addStretch(1);
        }
        column->addWidget(line);
        m_lines.insert(row.key, line);
        m_fieldsByKey.insert(row.key, field);
    }
    column->addStretch(1);
}

// The index must be within the table's columns: it is used here unchecked. m_at points at the
// cell's own m_table, not at the argument, so it stays good after the call, and it is set before
// the fields are shown because they read through it.
void ColumnCell::setColumn(const DatabaseTable& table, qsizetype index)
{
    m_table = table;
    m_index = index;
    m_at = TableColumn{&m_table, index};
    const auto& column = table.columns[index];
    m_name->setValue(column.name);
    // A long name shows from its start while nobody types in it.
    if (!m_name->edit()->hasFocus()) m_name->edit()->setCursorPosition(0);
    m_usage->setSites(table.name + u'.' + column.name,
                      UsageSite::usesOfColumn(*m_store.project(), column.name, table.name));
    m_fields.show();
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        it.value()->setVisible(m_fields.offered(it.key()));
}

ColumnBand::ColumnBand(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(palette);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 1);
    m_row->setSpacing(0);
    m_remove = new ChromeButton(QString(), u"minus"_qs, false,
                                [this] { m_store.updateTable(withoutLastColumn(m_table)); });
    m_remove->setObjectName(u"removeColumn"_qs);
    m_row->addSpacing(6);
    m_row->addWidget(m_remove, 0, Qt::AlignVCenter);
    m_row->addSpacing(6);
    m_row->addStretch(1);
}

// Cells are made anew only when the column ids or their order differ, so a rename or a changed
// property keeps the widgets, and with them the keyboard focus. Going from columns a, b, c to a, b
// deletes all three cells and makes two.
void ColumnBand::setTable(const DatabaseTable& table)
{
    m_table = table;
    QList<QUuid> ids;
    for (const auto& column : table.columns)
        ids << column.id;
    QList<QUuid> shown;
    for (auto* cell : std::as_const(m_cells))
        shown << cell->columnID();
    if (ids != shown) {
        for (auto* cell : std::as_const(m_cells))
            delete cell;
        m_cells.clear();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            auto* cell = new ColumnCell(m_store, ids[i], this);
            // Inserted at its column's position, which keeps the remove button and the stretch
            // behind the cells.
            m_row->insertWidget(int(i), cell);
            m_cells << cell;
        }
    }
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setColumn(table, i);
    updateGeometry();
    adjustSize();
}

void ColumnBand::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Drawn in the one-pixel bottom margin the row layout leaves free, so no cell covers it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::colour(Theme::Colour::hairline, this));
}

// Works on its own copy, so the caller's table is untouched. The column goes first, so that the
// sample rows are fitted to the columns that remain; with no columns there is nothing to remove.
DatabaseTable ColumnBand::withoutLastColumn(DatabaseTable table)
{
    if (!table.columns.isEmpty()) table.columns.removeLast();
    for (auto& row : table.sampleRows)
        row = table.fitRow(row);
    return table;
}

} // namespace kv
