#include "designer/data/TableListColumn.h"

#include "core/values/TextRules.h"
#include "core/values/TableRowTotal.h"
#include "designer/data/DataSheetView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "storage/KeychainItem.h"
#include "store/ProjectStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kv {

namespace {

constexpr int tableListRowHeight = 40;

// Tall enough for the name over the counts, each a line of its font, inside the row's padding
// (the fonts of this system can be taller than the row's usual height allows).
int tableListFittedRowHeight()
{
    const int lines = QFontMetrics(Theme::font(Theme::Font::body)).height() +
                      QFontMetrics(TableListModel::countsFont()).height();
    return std::max(tableListRowHeight, lines + 12);
}

// A table's row: its symbol, its name over the counts, on the field colour when it is the one shown.
class TableListDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {176, tableListFittedRowHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* widget = option.widget;
        const bool selected = index.data(TableListModel::SelectedRole).toBool();
        const QRectF box = QRectF(option.rect).adjusted(0, 1, 0, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            QPainterPath path;
            path.addRoundedRect(box, 5, 5);
            painter->fillPath(path, Theme::colour(Theme::Colour::field, widget));
        }
        QFont symbolFont = Theme::font(Theme::Font::tag);
        symbolFont.setWeight(QFont::Normal);
        painter->setFont(symbolFont);
        painter->setPen(selected ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, widget));
        const QRectF inner = box.adjusted(7, 5, -7, -5);
        const QRectF symbolBox(inner.left(), inner.top(), 14, inner.height());
        painter->drawText(symbolBox, Qt::AlignCenter, Symbol::glyph(u"tablecells"_qs));
        const QRectF textBox = TableListModel::textBox(option.rect);
        painter->setFont(Theme::font(Theme::Font::body));
        painter->setPen(Theme::colour(Theme::Colour::ink, widget));
        const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                               Qt::ElideRight, int(textBox.width()));
        painter->drawText(textBox, Qt::AlignLeft | Qt::AlignTop, name);
        painter->setFont(TableListModel::countsFont());
        painter->setPen(Theme::colour(Theme::Colour::inkTertiary, widget));
        painter->drawText(textBox, Qt::AlignLeft | Qt::AlignBottom,
                          TableListModel::fittedCounts(index.data(TableListModel::CountsRole).toString(),
                                                       painter->fontMetrics(), int(textBox.width())));
        painter->restore();
        // The row the keyboard is on, while the list has it.
        if (option.state & QStyle::State_HasFocus) FocusRing::paint(*painter, box, 5);
    }
};

} // namespace

TableListModel::TableListModel(DataSheetView& sheet, QObject* parent) : QAbstractListModel(parent), m_sheet(sheet) {}

int TableListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QString TableListModel::countsText(qsizetype columns, std::optional<qint64> rows)
{
    return countedNoun(columns, u"column", u"columns") + u" · "_qs +
           (rows ? countedNoun(*rows, u"row", u"rows") : u"rows not counted"_qs);
}

QFont TableListModel::countsFont()
{
    // Proportional: the counts of a table with a few thousand rows fit the column's width.
    QFont font = Theme::font(Theme::Font::tag);
    font.setWeight(QFont::Normal);
    return font;
}

QString TableListModel::fittedCounts(const QString& counts, const QFontMetrics& metrics, int room)
{
    // Whole where it fits; else with "cols" for "columns"; then a large number of rows in
    // thousands ("200k rows"); cut with "…" only past that.
    if (metrics.horizontalAdvance(counts) <= room) return counts;
    QString shorter = counts;
    shorter.replace(u" columns · "_qs, u" cols · "_qs);
    shorter.replace(u" column · "_qs, u" col · "_qs);
    if (metrics.horizontalAdvance(shorter) <= room) return shorter;
    static const QRegularExpression rows(u"· ([0-9][0-9.,\u00a0\u202f ]*) rows$"_qs);
    if (const auto found = rows.match(shorter); found.hasMatch()) {
        QString digits = found.captured(1);
        digits.remove(QRegularExpression(u"[^0-9]"_qs));
        const qint64 count = digits.toLongLong();
        if (count >= 10000) {
            const QString compact = count >= 1000000 ? QString::number(double(count) / 1e6, 'g', 3) + u"M"_qs
                                                     : QString::number((count + 500) / 1000) + u"k"_qs;
            shorter.replace(found.capturedStart(1), found.capturedLength(1), compact);
        }
    }
    if (metrics.horizontalAdvance(shorter) <= room) return shorter;
    return metrics.elidedText(shorter, Qt::ElideRight, room);
}

QRectF TableListModel::textBox(const QRect& row)
{
    // Right of the table's symbol, inside the row's padding.
    return QRectF(row).adjusted(0, 1, 0, -1).adjusted(7 + 21, 5, -7, -5);
}

QVariant TableListModel::data(const QModelIndex& index, int role) const
{
    const auto& tables = m_sheet.store().project()->schema.tables;
    if (!index.isValid() || index.row() >= tables.size()) return {};
    const auto& table = tables[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return table.name;
    case CountsRole:
        return countsText(table.columns.size(), rowTotal(table));
    case SelectedRole: {
        const auto shown = m_sheet.selectedTable();
        return shown && shown->id == table.id;
    }
    case Qt::ToolTipRole:
        return table.name;
    default:
        return {};
    }
}

void TableListModel::refresh()
{
    const int count = int(m_sheet.store().project()->schema.tables.size());
    if (count != m_rows) {
        beginResetModel();
        m_rows = count;
        endResetModel();
        return;
    }
    if (count > 0) emit dataChanged(index(0), index(count - 1));
}

TableListColumn::TableListColumn(DataSheetView& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    // As wide as its rows ask, and a little narrower where the window is narrower than the sheet
    // beside it and the column together need (a laptop's screen at a large text size): the sheet's
    // buttons and source rows stay whole.
    setMinimumWidth(leastWidth);
    setMaximumWidth(usualWidth);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    palette.setColor(QPalette::Base, Theme::colour(Theme::Colour::panel, this));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_model = new TableListModel(sheet, this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TableListDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(1); // two points between rows
    m_list->setContentsMargins(5, 7, 5, 7);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { clickRow(index.row()); });
    // By keyboard the list is one stop: Up and Down show the table above or below, Home and End the
    // first and the last.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (m_list->hasFocus() && index.isValid()) clickRow(index.row());
    });
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    column->addWidget(new Hairline(this));

    auto* footer = new QWidget(this);
    footer->setFixedHeight(32);
    auto* row = new QHBoxLayout(footer);
    // "Table", "Import" and the trash just fit the column's width: the buttons' own padding keeps
    // them apart, with no spacing between them or around the stretch.
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    m_add = new ChromeButton(u"Table"_qs, u"plus"_qs, false, [this] {
        const auto table = m_sheet.store().addTable();
        m_sheet.setSelectedTableID(table.id);
    });
    m_import = new ChromeButton(u"Import"_qs, u"square.and.arrow.down"_qs, false,
                                [this] {
                                    // Rows whose columns are the selected table's are offered into it.
                                    const auto selected = m_sheet.selectedTable();
                                    m_sheet.store().chooseImportFile(selected ? std::optional(selected->name)
                                                                              : std::nullopt);
                                });
    m_import->setToolTip(u"A CSV, a tab-separated file, JSON, a SQLite database or an Excel workbook — or drop one "
                         "anywhere here."_qs);
    m_delete = new ChromeButton(QString(), u"trash"_qs, false, [this] { deleteSelected(); });
    m_delete->setObjectName(u"deleteTable"_qs);
    row->addWidget(m_add);
    row->addWidget(m_import);
    row->addStretch(1);
    row->addWidget(m_delete);
    column->addWidget(footer);
}

void TableListColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a column narrowed below its usual width, Import shows its symbol alone (its tooltip says
    // what it takes), so that Table, Import and the trash stay whole side by side.
    m_import->setAccessibleName(u"Import"_qs);
    m_import->setTitle(u"Import"_qs);
    const QMargins margins = m_import->parentWidget()->layout()->contentsMargins();
    const int needed = margins.left() + margins.right() + m_add->sizeHint().width() + m_import->sizeHint().width() +
                       m_delete->sizeHint().width();
    if (needed > width()) m_import->setTitle(QString());
}

void TableListColumn::refresh()
{
    m_model->refresh();
    m_delete->setVisible(m_sheet.selectedTable().has_value());
    markShownTable();
}

void TableListColumn::markShownTable()
{
    // The keyboard's row is the table shown, however it came to be shown.
    const auto shown = m_sheet.selectedTable();
    const auto& tables = m_sheet.store().project()->schema.tables;
    for (int row = 0; row < tables.size(); ++row)
        if (shown && tables[row].id == shown->id && m_list->currentIndex().row() != row) {
            const QSignalBlocker quiet(m_list->selectionModel());
            m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
            m_list->viewport()->update();
        }
}

bool TableListColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::FocusIn) markShownTable();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FocusRing::presses(*key)) {
            clickRow(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableListColumn::clickRow(int row)
{
    const auto& tables = m_sheet.store().project()->schema.tables;
    if (row < 0 || row >= tables.size()) return;
    m_sheet.setSelectedTableID(tables[row].id);
}

void TableListColumn::deleteSelected()
{
    const auto table = m_sheet.selectedTable();
    if (!table) return;
    // A table something uses goes only once the person agrees: its lists and steps lose it.
    if (!m_sheet.store().deleteTableAsking(*table)) return;
    const auto& tables = m_sheet.store().project()->schema.tables;
    m_sheet.setSelectedTableID(tables.isEmpty() ? std::nullopt : std::optional<QUuid>(tables.first().id));
}

} // namespace kv
