#include "designer/data/ColumnEditor.h"

#include "analysis/UsageSite.h"
#include "core/values/CellText.h"
#include "core/values/DecimalText.h"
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

QList<InspectorMenu::Item> columnEditorTypeItems()
{
    QList<InspectorMenu::Item> items;
    for (const auto& row : EnumTable<ColumnType>::rows)
        items.append({staticText(row.raw), title(row.value), symbol(row.value), {}});
    return items;
}

// The cell's margins around its type menu, and the menu's own around its label and chevron.
constexpr int columnEditorCellMargins = 4 + 4;
constexpr int columnEditorMenuMargins = 7 + 23;

bool columnEditorHasPlaces(ColumnType type)
{
    return type == ColumnType::decimal || type == ColumnType::amount;
}

} // namespace

int dataColumnWidth()
{
    static const int width = [] {
        const QFontMetrics body(Theme::font(Theme::Font::body));
        int widest = 0;
        for (const auto& item : columnEditorTypeItems())
            widest = std::max(widest, body.horizontalAdvance(Symbol::glyph(item.symbol) + u"  "_qs + item.title));
        return std::max(158, widest + columnEditorMenuMargins + columnEditorCellMargins + 1);
    }();
    return width;
}

ColumnCell::ColumnCell(ProjectStore& store, QUuid columnID, QWidget* parent)
    : QWidget(parent), m_store(store), m_columnID(columnID)
{
    setFixedWidth(dataColumnWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(3);
    m_name = new InspectorCommitField(QString(), [this](const QString& text) {
        if (m_index < m_table.columns.size())
            m_store.renameColumn(m_table.columns[m_index].name, text, m_table.name);
    });
    column->addWidget(m_name);
    m_usage = new UsageLine(store, this);
    column->addWidget(m_usage, 0, Qt::AlignHCenter);
    m_type = new InspectorMenu(columnEditorTypeItems(), u"—"_qs, [this](const QString& key) {
        m_store.setColumnProperty(m_table.id, m_columnID, u"type", key);
    });
    column->addWidget(m_type);
    m_places = new QWidget(this);
    auto* places = new QHBoxLayout(m_places);
    places->setContentsMargins(0, 0, 0, 0);
    places->setSpacing(4);
    places->addStretch(1);
    places->addWidget(Theme::label(u"Places"_qs, Theme::Font::note, Theme::Colour::inkTertiary, m_places));
    m_placesField = new InspectorNumberField(
        [this](double value) { m_store.setColumnProperty(m_table.id, m_columnID, u"scale", value); }, m_places);
    m_placesField->setFixedWidth(44);
    places->addWidget(m_placesField);
    places->addStretch(1);
    column->addWidget(m_places);
    column->addStretch(1);
}

void ColumnCell::setColumn(const DatabaseTable& table, qsizetype index)
{
    m_table = table;
    m_index = index;
    const auto& column = table.columns[index];
    m_name->setValue(column.name);
    // A long name shows from its start while nobody types in it.
    if (!m_name->edit()->hasFocus()) m_name->edit()->setCursorPosition(0);
    m_usage->setSites(table.name + u'.' + column.name,
                      UsageSite::usesOfColumn(*m_store.project(), column.name, table.name));
    m_type->setSelection(rawText(column.type));
    m_places->setVisible(columnEditorHasPlaces(column.type));
    m_placesField->setValue(double(column.scale));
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
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::colour(Theme::Colour::hairline, this));
}

DatabaseTable ColumnBand::withoutLastColumn(DatabaseTable table)
{
    if (!table.columns.isEmpty()) table.columns.removeLast();
    for (auto& row : table.sampleRows)
        row = table.fitRow(row);
    return table;
}

} // namespace kv
