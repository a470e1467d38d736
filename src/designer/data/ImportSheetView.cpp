/*
 * Shows the tables read from a file before they are imported, and lets the user tick, rename and
 * retype them. The dialog keeps these choices itself, keyed by the file's own candidate names,
 * beside the pending import it was given; the list, the preview model and the head band read from
 * there. A click or an edit changes that state and then runs refresh(), which brings the widgets
 * into line. Import merges the choices into a copy of the pending import and hands it to the
 * store, whose answer may come at once or later. Closing the dialog stops a copy still running.
 */
#include "designer/data/ImportSheetView.h"

#include "preview/WorkProgress.h"
#include "storage/KeychainItem.h"

#include "import/TableImportJob.h"

#include "core/values/CellText.h"
#include "designer/data/BandedTable.h"
#include "designer/data/RowSourcePanel.h"
#include "designer/data/TableListColumn.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kv {

namespace {

// The items of a column head's type menu: every column type, by its title and symbol.
QList<InspectorMenu::Item> importTypeItems()
{
    QList<InspectorMenu::Item> items;
    // The key is the type's raw text, which the head's menu callback turns back into a type with
    // enumFromRaw.
    for (const auto& row : EnumTable<ColumnType>::rows)
        items.append({staticText(row.raw), title(row.value), symbol(row.value), {}});
    return items;
}

// A column as wide as its type menu needs for the longest type's title, "Number (integer)" with its
// symbol, and the cell's insets; 142 at least.
int importSheetColumnWidth()
{
    // Measured once, on the first call, by giving a probe menu each title in turn. It makes a
    // widget, so the application must already exist. A widest hint of 150 gives 162 with the
    // insets; one of 120 gives 132 and so 142.
    static const int width = [] {
        InspectorMenu probe(importTypeItems(), u"—"_qs, [](const QString&) {});
        int widest = 0;
        for (const auto& item : probe.items()) {
            probe.setSelection(item.key);
            widest = std::max(widest, probe.sizeHint().width());
        }
        // The left and right margins makeHead() gives each head's layout; the two must change
        // together.
        constexpr int cellInsets = 6 + 6;
        return std::max(142, widest + cellInsets);
    }();
    return width;
}
// Space kept for the check box, used both to place the text in paint() and to tell a click on the
// box from one on the text in editorEvent().
constexpr int importSheetCheckWidth = 22;

void importSheetFill(QWidget* widget, Theme::Colour colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    // Plain widgets fill themselves with the Window colour and item views with Base, so both are
    // set and one helper serves the two.
    palette.setColor(QPalette::Window, Theme::colour(colour, widget));
    palette.setColor(QPalette::Base, Theme::colour(colour, widget));
    widget->setPalette(palette);
}

// A candidate's row: its check box, its table name over its counts, on the field colour when shown.
class ImportCandidateDelegate final : public QStyledItemDelegate
{
public:
    ImportCandidateDelegate(ImportSheetView& sheet, QObject* parent) : QStyledItemDelegate(parent), m_sheet(sheet) {}

    // Tall enough for the name over the counts in the fonts of this desktop, 40 at the least.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const int lines = QFontMetrics(Theme::font(Theme::Font::body)).height() +
                          QFontMetrics(Theme::font(Theme::Font::smallCode)).height();
        // Besides the two lines of text: 2 between them, 10 for the insets of 5 above and below,
        // and 2 for the 1 left free at top and bottom. Fonts 17 and 14 high give 45; 12 and 10
        // give 36, raised to 40.
        return {190, std::max(40, lines + 2 + 10 + 2)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* widget = option.widget;
        const QRectF box = QRectF(option.rect).adjusted(0, 1, 0, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.data(ImportCandidateModel::ShownRole).toBool()) {
            QPainterPath path;
            path.addRoundedRect(box, 5, 5);
            painter->fillPath(path, Theme::colour(Theme::Colour::field, widget));
        }
        const bool ticked = index.data(ImportCandidateModel::TickedRole).toBool();
        // These insets are counted in sizeHint(), and the 7 at the left again in editorEvent(); a
        // change here has to be made there too.
        const QRectF inner = box.adjusted(7, 5, -7, -5);
        painter->setFont(Theme::font(Theme::Font::body));
        painter->setPen(ticked ? Theme::accent() : Theme::colour(Theme::Colour::inkSecondary, widget));
        painter->drawText(QRectF(inner.left(), inner.top(), 15, inner.height()), Qt::AlignCenter,
                          Symbol::glyph(ticked ? u"checkmark.square.fill"_qs : u"square"_qs));
        // The name is drawn at the top of this rectangle and the counts at its bottom, so the
        // row's height alone keeps them apart.
        const QRectF text = inner.adjusted(importSheetCheckWidth, 0, 0, 0);
        painter->setPen(Theme::colour(Theme::Colour::ink, widget));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                            int(text.width())));
        painter->setFont(Theme::font(Theme::Font::smallCode));
        painter->setPen(Theme::colour(Theme::Colour::inkSecondary, widget));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          painter->fontMetrics().elidedText(index.data(ImportCandidateModel::LineRole).toString(),
                                                            Qt::ElideRight, int(text.width())));
        painter->restore();
    }

    // Turns a click into a tick or a change of the shown candidate. It acts on the release, so
    // that one click counts once, and leaves other events to the view by returning false.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto& candidates = m_sheet.pending().reading.candidates;
        if (index.row() < 0 || index.row() >= candidates.size()) return false;
        const QString name = candidates[index.row()].name;
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        // The box's zone runs from the row's edge over the inset of 7 and the check width of 22.
        // In a row starting at 0, a click at 28 ticks and one at 29 only shows the candidate.
        if (x < option.rect.left() + 7 + importSheetCheckWidth)
            m_sheet.tick(name);
        else
            m_sheet.showCandidate(name);
        return true;
    }

private:
    ImportSheetView& m_sheet;
};

// Draws a preview cell as one elided line. The ink comes from the model's ForegroundRole when it
// gives one, else the normal ink. The inset of 6 at the left is that of the column heads, so
// values line up under their names.
class ImportPreviewDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setFont(Theme::font(Theme::Font::smallCode));
        const QVariant ink = index.data(Qt::ForegroundRole);
        painter->setPen(ink.isValid() ? ink.value<QColor>() : Theme::colour(Theme::Colour::ink, option.widget));
        const QRect text = option.rect.adjusted(6, 3, -6, -3);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

// --- Candidate list

ImportCandidateModel::ImportCandidateModel(ImportSheetView& sheet, QObject* parent)
    : QAbstractListModel(parent), m_sheet(sheet)
{
}

int ImportCandidateModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of its rows, which has no children.
    return parent.isValid() ? 0 : int(m_sheet.pending().reading.candidates.size());
}

QVariant ImportCandidateModel::data(const QModelIndex& index, int role) const
{
    const auto& candidates = m_sheet.pending().reading.candidates;
    if (!index.isValid() || index.row() >= candidates.size()) return {};
    const auto& candidate = candidates[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet.displayName(candidate);
    case LineRole:
    case Qt::ToolTipRole: {
        // The line is cut to the list's width; its tooltip holds it whole.
        QString line = TableListModel::countsText(candidate.columns.size(), candidate.total);
        if (!candidate.note.isEmpty()) line += u" · "_qs + candidate.note;
        return line;
    }
    case TickedRole:
        // Ticks are kept under the file's name for the table, not the name typed for it, so
        // renaming leaves them as they are.
        return m_sheet.chosen().contains(candidate.name);
    case ShownRole: {
        const auto* shown = m_sheet.shownCandidate();
        return shown && shown->name == candidate.name;
    }
    default:
        return {};
    }
}

void ImportCandidateModel::refresh()
{
    // The rows stay the same while the sheet is open and only their looks change, so a change
    // signal is enough; unlike a reset it leaves the list's scroll position alone. An empty list
    // has no first and last index to name.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

// --- Preview

ImportPreviewModel::ImportPreviewModel(ImportSheetView& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet)
{
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

namespace {

// A cell as the preview shows it. An amount is shown as its number: the currency is the app's
// setting, not the file's, and a sign the file never wrote would read as the file's own.
QString previewText(ColumnType type, const QString& cell, qint64 scale)
{
    return displayText(type == ColumnType::amount ? ColumnType::decimal : type, cell, scale, QString());
}

// The cell at the row and position as the preview shows it under the column's type.
QString shownCell(const ImportSheetView& sheet, const TableImport::Candidate& candidate, qsizetype row,
                  qint64 position)
{
    // There is no bounds check here: ImportPreviewModel::refresh() passes rows and positions that
    // lie within the preview.
    const QString& text = candidate.preview[row][position];
    // A formula saved without its result comes in empty: the cell says why, where a dash would
    // read as a value the file left out.
    if (text.isEmpty()) return candidate.formulaCells.contains(QPoint(int(position), int(row))) ? u"no result"_qs : u"—"_qs;
    // A row may hold more cells than there are columns. Such a cell has no guess, so it takes a
    // scale of 2, and effectiveType() gives it the text type.
    const qint64 scale = position < candidate.columns.size() ? candidate.columns[position].guess.scale : 2;
    const ColumnType type = sheet.effectiveType(candidate, position);
    if (position < candidate.columns.size() && type != candidate.columns[position].guess.type &&
        row < candidate.previewAsRead.size()) {
        // Another type than the guess: the cell as the import will make it under that type, from
        // the cell as the file gave it (a guessed decimal's padding goes with the guess).
        const auto& read = candidate.previewAsRead[row];
        // The scale for showing the cell is taken from this retyped guess, not from the file's
        // first guess, so that cell and scale belong to the same type.
        const auto guess = TableImport::retyped(candidate.columns[position].guess, type);
        // The row as read may be shorter than the preview's row; a position beyond its end counts
        // as an empty cell.
        const QString cell =
            TableImport::conformCell(position < read.size() ? read[position] : QString(), guess);
        // Conforming can leave nothing of a cell under the chosen type; it then shows the dash of
        // an empty one.
        if (cell.isEmpty()) return u"—"_qs;
        return previewText(type, cell, guess.scale);
    }
    // Reached when the type is still the guessed one, when the position lies beyond the columns,
    // or when the row has no as-read copy: the preview's own text is shown.
    return previewText(type, text, scale);
}

} // namespace

// Makes the text of each preview cell once, so that data() only looks it up while the table
// paints. A change of the shown candidate or of a type therefore shows only after this has run. It
// is a full reset because the number of rows and columns may change with the candidate.
void ImportPreviewModel::refresh()
{
    beginResetModel();
    m_rows = 0;
    m_columns = 0;
    m_shown.clear();
    if (const auto* candidate = m_sheet.shownCandidate()) {
        m_rows = int(std::min<qsizetype>(candidate->preview.size(), ImportSheetView::previewRows));
        m_columns = int(candidate->columns.size());
        m_shown.reserve(m_rows);
        for (int r = 0; r < m_rows; ++r) {
            const qsizetype width = candidate->preview[r].size();
            // The widest row decides when it is wider than the column list: 3 columns and a row of
            // 5 cells give 5. A row of 2 leaves the 3, and data() returns nothing for the cell it
            // lacks.
            m_columns = std::max(m_columns, int(width));
            QStringList cells;
            cells.reserve(width);
            for (qsizetype c = 0; c < width; ++c)
                cells.append(shownCell(m_sheet, *candidate, r, c));
            m_shown.append(cells);
        }
    }
    endResetModel();
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    const auto* candidate = m_sheet.shownCandidate();
    if (!candidate || !index.isValid() || index.row() >= candidate->preview.size()) return {};
    const auto& row = candidate->preview[index.row()];
    const QString text = index.column() < row.size() ? row[index.column()] : QString();
    // Emptiness is judged by the preview's text, not by the shown one, since an empty cell is
    // shown as a dash or as "no result" and would count as filled.
    if (role == Qt::ForegroundRole)
        return text.isEmpty() ? QVariant(Theme::colour(Theme::Colour::inkSecondary, false)) : QVariant();
    if (role != Qt::DisplayRole || index.column() >= row.size() || index.row() >= m_shown.size()) return {};
    return m_shown[index.row()][index.column()];
}

// --- Column heads

ImportHeadBand::ImportHeadBand(ImportSheetView& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    // One head made at once gives the band its height.
    makeHead().cell->hide();
}

// Adds one head, a name over a type menu, to the pool that place() hands out to the columns in
// sight. The returned reference holds until the next head is added, as the list may then move its
// elements.
ImportHeadBand::Head& ImportHeadBand::makeHead()
{
    Head head;
    head.cell = new QWidget(this);
    head.cell->setFixedWidth(importSheetColumnWidth());
    auto* stack = new QVBoxLayout(head.cell);
    stack->setContentsMargins(6, 4, 6, 4);
    stack->setSpacing(2);
    // A long column name is shortened to its column's width, whole in its tooltip.
    head.name = new ElidedLabel(QString(), Theme::font(Theme::Font::body), Theme::colour(Theme::Colour::ink, head.cell),
                                head.cell);
    stack->addWidget(head.name);
    const qsizetype index = m_heads.size();
    // The callback keeps the head's index, not its column or a reference: heads are given other
    // columns as the preview scrolls, and the list may move them when it grows. The column is
    // looked up at the moment of the choice.
    head.menu = new InspectorMenu(importTypeItems(), u"—"_qs, [this, index](const QString& raw) {
        const qint64 column = m_heads[index].column;
        // Raw text that names no type is ignored, and so is a head that stands for no column,
        // marked by -1.
        if (const auto type = enumFromRaw<ColumnType>(raw); type && column >= 0) m_sheet.overrideType(column, *type);
    });
    stack->addWidget(head.menu);
    // The height only grows. Heads made before a taller one get the new height when place() next
    // sets their geometry.
    m_height = std::max(m_height, head.cell->sizeHint().height());
    head.cell->resize(importSheetColumnWidth(), m_height);
    m_heads.append(head);
    return m_heads.last();
}

void ImportHeadBand::refresh()
{
    const auto* candidate = m_sheet.shownCandidate();
    const qint64 columns = candidate ? candidate->columns.size() : 0;
    if (columns != m_columns) {
        m_columns = columns;
        // The size hint follows from the column count, so the layout has to be told. Placing below
        // runs in either case, since names and types may differ with the same count.
        updateGeometry();
    }
    place();
}

QSize ImportHeadBand::sizeHint() const
{
    // The product is worked out in 64 bits and then cut to the largest size a widget may have. At
    // 142 a column, 10 columns give 1420, while 200,000 would give 28,400,000 and are held at
    // QWIDGETSIZE_MAX.
    return {int(std::min<qint64>(m_columns * importSheetColumnWidth(), QWIDGETSIZE_MAX)), m_height};
}

void ImportHeadBand::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    place();
}

void ImportHeadBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Gives a head to each column in sight and hides the spare ones, so a table with thousands of
// columns needs only as many widgets as fit the viewport. A move or resize of the band may bring
// other columns into sight and runs this again.
void ImportHeadBand::place()
{
    // The part of the band in sight: from the preview's sideways scroll, as wide as its viewport.
    int left = 0;
    int width = 760;
    if (auto* table = qobject_cast<QAbstractScrollArea*>(parentWidget())) {
        left = table->horizontalScrollBar()->value();
        width = table->viewport()->width();
    }
    const auto* candidate = m_sheet.shownCandidate();
    const qint64 first = std::min<qint64>(left / importSheetColumnWidth(), m_columns);
    // One past the last column in sight. With a width of 142, a scroll of 300 and a viewport of
    // 550, first is 2 and this is 850 / 142 + 1 = 6, so columns 2 to 5 get heads, also where the
    // outer ones are cut by the edge.
    const qint64 last = std::min<qint64>((left + width) / importSheetColumnWidth() + 1, m_columns);
    // The pool grows to the largest number needed so far and does not shrink; the loop below hides
    // what is left over.
    while (m_heads.size() < last - first)
        makeHead();
    for (qsizetype i = 0; i < m_heads.size(); ++i) {
        Head& head = m_heads[i];
        const qint64 column = first + i;
        if (!candidate || column >= last) {
            // Marks the head as unused, which the menu's callback, menus() and columnOf() go by.
            head.column = -1;
            head.cell->hide();
            continue;
        }
        head.column = column;
        const auto& shown = candidate->columns[column];
        if (head.name->text() != shown.name) head.name->setFullText(shown.name);
        head.menu->setSelection(rawText(m_sheet.effectiveType(*candidate, column)));
        // The position is counted from the band's own left edge, not from the scrolled one: column
        // 3 at a width of 142 stands at 426 however far the preview is scrolled.
        head.cell->setGeometry(int(column * importSheetColumnWidth()), 0, importSheetColumnWidth(), m_height);
        head.cell->show();
    }
}

// Gives the menus from left to right, for the columns that have a head at present. A column
// scrolled out of sight has no menu here.
QList<InspectorMenu*> ImportHeadBand::menus() const
{
    QList<std::pair<qint64, InspectorMenu*>> inUse;
    for (const auto& head : m_heads)
        if (head.column >= 0) inUse.append({head.column, head.menu});
    std::sort(inUse.begin(), inUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<InspectorMenu*> menus;
    for (const auto& [column, menu] : inUse)
        menus.append(menu);
    return menus;
}

// The answer holds until heads are next placed. A menu the band does not know and one whose head
// is unused both give -1.
qint64 ImportHeadBand::columnOf(const InspectorMenu* menu) const
{
    for (const auto& head : m_heads)
        if (head.menu == menu) return head.column;
    return -1;
}

// --- The sheet

ImportSheetView::ImportSheetView(ProjectStore& store, ProjectStore::PendingImport pending,
                                 std::function<void(const QStringList&)> onFinished, QWidget* parent)
    : QDialog(parent), m_store(store), m_pending(std::move(pending)), m_onFinished(std::move(onFinished))
{
    setWindowTitle(u"Import "_qs + m_pending.reading.fileName);
    setWindowModality(Qt::WindowModal);
    setFixedSize(760, 520);
    Theme::paintAsWindow(this);
    // Ticks and names are worked on as copies. m_pending keeps what it came with, and decided()
    // puts the two together when Import is pressed.
    m_chosen = m_pending.chosen;
    m_names = m_pending.names;
    const auto& candidates = m_pending.reading.candidates;
    // Holds the file's name for the candidate, as m_chosen and the keys of m_names do, so a rename
    // does not lose the shown table.
    m_showing = candidates.isEmpty() ? QString() : candidates.first().name;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QWidget(this);
    header->setFixedHeight(52);
    importSheetFill(header, Theme::Colour::panel);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 0, 14, 0);
    headerRow->setSpacing(9);
    QFont symbolFont = Theme::font(Theme::Font::body);
    symbolFont.setPointSizeF(15);
    headerRow->addWidget(Theme::label(Symbol::glyph(staticText(enumRow(m_pending.reading.kind).symbol)), symbolFont, Theme::accent(), header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_fileTitle = Theme::label(m_pending.reading.fileName, Theme::Font::title, Theme::Colour::ink, header);
    m_kindNote = Theme::label(staticText(enumRow(m_pending.reading.kind).title) + u" · "_qs + m_pending.reading.note, Theme::Font::note,
                              Theme::Colour::inkSecondary, header);
    titles->addWidget(m_fileTitle);
    titles->addWidget(m_kindNote);
    headerRow->addLayout(titles, 1);
    column->addWidget(header);
    column->addWidget(new Hairline(this));

    // Body.
    auto* body = new QWidget(this);
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    m_empty = Theme::label(u"Nothing in this file could be read as a table."_qs, Theme::Font::body,
                           Theme::Colour::inkSecondary, body);
    m_empty->setAlignment(Qt::AlignCenter);
    bodyRow->addWidget(m_empty, 1);

    m_listColumn = new QWidget(body);
    m_listColumn->setFixedWidth(210);
    importSheetFill(m_listColumn, Theme::Colour::panel);
    auto* list = new QVBoxLayout(m_listColumn);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto* take = new QWidget(m_listColumn);
    take->setFixedHeight(26);
    auto* takeRow = new QHBoxLayout(take);
    takeRow->setContentsMargins(10, 0, 10, 0);
    auto* takeTitle = RowSourcePanel::sectionTitle(u"TAKE"_qs, take);
    Theme::setInk(takeTitle, Theme::colour(Theme::Colour::inkSecondary, take));
    takeRow->addWidget(takeTitle);
    takeRow->addStretch(1);
    m_all = new QPushButton(take);
    m_all->setFlat(true);
    m_all->setFont(Theme::font(Theme::Font::note));
    m_all->setStyleSheet(u"QPushButton { border: none; padding: 0; color: #3D8BFF; }"_qs);
    connect(m_all, &QPushButton::clicked, this, [this] { tickAllOrNone(); });
    takeRow->addWidget(m_all);
    list->addWidget(take);
    // Model and delegate keep no data of their own but read the sheet's, so a change shows after
    // refresh() has told the model of it.
    m_listModel = new ImportCandidateModel(*this, this);
    m_list = new QListView(m_listColumn);
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new ImportCandidateDelegate(*this, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(1);
    m_list->setContentsMargins(6, 0, 6, 8);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // This keeps editors from opening; mouse releases still reach the delegate's editorEvent(),
    // which does the ticking.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    importSheetFill(m_list, Theme::Colour::panel);
    list->addWidget(m_list, 1);
    bodyRow->addWidget(m_listColumn);

    m_detail = new QWidget(body);
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    auto* bar = new QWidget(m_detail);
    bar->setFixedHeight(38);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 0, 12, 0);
    barRow->setSpacing(8);
    auto* nameTitle = RowSourcePanel::sectionTitle(u"NAME"_qs, bar);
    Theme::setInk(nameTitle, Theme::colour(Theme::Colour::inkSecondary, bar));
    barRow->addWidget(nameTitle);
    m_nameField = new InspectorTextField(QString(), false, bar);
    m_nameField->setFixedWidth(200);
    connect(m_nameField, &InspectorTextField::textEdited, this, [this](const QString& text) { rename(text); });
    barRow->addWidget(m_nameField);
    m_size = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, bar);
    barRow->addWidget(m_size);
    barRow->addStretch(1);
    detail->addWidget(bar);
    m_note = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, m_detail);
    m_note->setObjectName(u"candidateNote"_qs);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(12, 0, 12, 6);
    m_note->hide();
    detail->addWidget(m_note);
    m_preview = new BandedTable(m_detail);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewModel = new ImportPreviewModel(*this, this);
    m_preview->setModel(m_previewModel);
    m_preview->setItemDelegate(new ImportPreviewDelegate(m_preview));
    m_preview->verticalHeader()->setDefaultSectionSize(22);
    // The same width as the heads in the band, so that each stands above its own column.
    m_preview->horizontalHeader()->setDefaultSectionSize(importSheetColumnWidth());
    m_heads = new ImportHeadBand(*this);
    m_preview->setBand(m_heads);
    detail->addWidget(m_preview, 1);
    bodyRow->addWidget(m_detail, 1);
    column->addWidget(body, 1);

    // Footer.
    column->addWidget(new Hairline(this));
    auto* footer = new QWidget(this);
    footer->setFixedHeight(44);
    importSheetFill(footer, Theme::Colour::panel);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->setSpacing(8);
    m_progress = new QProgressBar(footer);
    m_progress->setFixedWidth(180);
    m_progress->setTextVisible(false);
    // refreshFooter() sets the value in thousandths of the work done, whatever the work's total
    // is.
    m_progress->setRange(0, 1000);
    footerRow->addWidget(m_progress);
    m_footer = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, footer);
    footerRow->addWidget(m_footer);
    footerRow->addStretch(1);
    m_cancel = new ChromeButton(u"Cancel"_qs, std::nullopt, false, [this] { cancel(); });
    m_import = new ChromeButton(u"Import"_qs, u"square.and.arrow.down"_qs, true, [this] { startImport(); });
    footerRow->addWidget(m_cancel);
    footerRow->addWidget(m_import);
    column->addWidget(footer);

    const bool none = candidates.isEmpty();
    m_empty->setVisible(none);
    // With a single candidate there is nothing to pick from, so the list stays away and the tick
    // remains as the pending import brought it.
    m_listColumn->setVisible(candidates.size() >= 2);
    m_detail->setVisible(!none);
    connect(&m_store, &ProjectStore::workChanged, this, [this] { refreshFooter(); });
    // Comes last, as it writes to widgets made all through the constructor.
    refresh();
}

// Gives "Sales#2" for position 2 of Sales. The number is what follows the last '#', so a name that
// itself holds a '#' cannot be taken for another table's column. The name is the file's, so type
// choices outlast a rename.
QString ImportSheetView::overrideKey(const QString& candidate, qint64 column)
{
    return candidate + u'#' + QString::number(column);
}

// Falls back to the first candidate when the remembered name matches none, so the result is null
// only for a reading without candidates. Where two share a name, the first is found.
const TableImport::Candidate* ImportSheetView::shownCandidate() const
{
    const auto& candidates = m_pending.reading.candidates;
    for (const auto& candidate : candidates)
        if (candidate.name == m_showing) return &candidate;
    return candidates.isEmpty() ? nullptr : &candidates.first();
}

QString ImportSheetView::displayName(const TableImport::Candidate& candidate) const
{
    const auto found = m_names.find(candidate.name);
    return found != m_names.end() ? *found : candidate.name;
}

ColumnType ImportSheetView::effectiveType(const TableImport::Candidate& candidate, qint64 position) const
{
    // A preview row may reach beyond the columns; its extra cells are treated as text.
    if (position < 0 || position >= candidate.columns.size()) return ColumnType::text;
    const auto found = m_overrides.find(overrideKey(candidate.name, position));
    return found != m_overrides.end() ? *found : candidate.columns[position].guess.type;
}

QString ImportSheetView::sizeLine(const TableImport::Candidate& candidate) const
{
    // A total equal to the limit is still kept in the project. Above it the line names the file
    // after the typed name, so it changes with each rename.
    if (candidate.total <= TableImport::keptWhole) return groupedCount(candidate.total) + u" rows — kept in the project"_qs;
    return groupedCount(candidate.total) + u" rows — kept beside the project as "_qs + displayName(candidate) +
           u".csv"_qs;
}

QString ImportSheetView::footerText() const
{
    if (m_chosen.isEmpty()) return u"Nothing ticked."_qs;
    const auto count = m_chosen.size();
    return QString::number(count) + (count == 1 ? u" table"_qs : u" tables"_qs) +
           u" · types are guessed from the values and can be changed above."_qs;
}

void ImportSheetView::showCandidate(const QString& candidate)
{
    // A refusal belongs to the last press of Import; turning to a candidate brings the usual
    // footer back. Ticking clears it too, as tick() ends here.
    m_refusal.clear();
    m_showing = candidate;
    refresh();
}

void ImportSheetView::tick(const QString& candidate)
{
    if (m_chosen.contains(candidate))
        m_chosen.remove(candidate);
    else
        m_chosen.insert(candidate);
    // Ticking or unticking a table also turns the preview to it, so the user sees what was just
    // taken or left out. This call does the refresh as well.
    showCandidate(candidate);
}

void ImportSheetView::tickAllOrNone()
{
    m_refusal.clear();
    const auto& candidates = m_pending.reading.candidates;
    // The same comparison picks the button's word in refresh(), so what it says and what it does
    // agree. With 3 candidates and 2 ticked it reads "All" and adds the third; with 3 ticked it
    // reads "None" and clears them.
    if (m_chosen.size() == candidates.size()) {
        m_chosen.clear();
    } else {
        for (const auto& candidate : candidates)
            m_chosen.insert(candidate.name);
    }
    refresh();
}

void ImportSheetView::rename(const QString& text)
{
    const auto* shown = shownCandidate();
    if (!shown) return;
    // Stored under the file's name, so each further edit replaces the last one instead of adding
    // an entry.
    m_names.insert(shown->name, text);
    refresh();
}

void ImportSheetView::overrideType(qint64 column, ColumnType type)
{
    const auto* shown = shownCandidate();
    if (!shown) return;
    // Picking the guessed type again is stored as well. The preview then shows the cell as before,
    // since shownCell() compares types and not the presence of an override.
    m_overrides.insert(overrideKey(shown->name, column), type);
    refresh();
}

// Builds what the store is to import: the pending import with the ticks, names and types chosen
// here. It works on a copy, so m_pending keeps the file's guesses, and after a refusal the sheet
// can go on and build it anew.
ProjectStore::PendingImport ImportSheetView::decided() const
{
    ProjectStore::PendingImport copy = m_pending;
    copy.chosen = m_chosen;
    copy.names = m_names;
    for (auto& candidate : copy.reading.candidates)
        for (auto& column : candidate.columns) {
            // The key uses the column's id where overrideType() used its position, so an override
            // is found only while the two are the same number.
            const auto found = m_overrides.find(overrideKey(candidate.name, column.id));
            if (found != m_overrides.end()) column.guess = TableImport::retyped(column.guess, *found);
        }
    return copy;
}

void ImportSheetView::startImport()
{
    // The conditions under which refreshFooter() enables the button, checked again here for calls
    // that do not come from it.
    if (m_chosen.isEmpty() || m_store.work() || m_pending.reading.candidates.isEmpty()) return;
    // The store's answer may close or destroy the sheet, even before importChosenTables() returns,
    // so both the callback and the code after the call ask this pointer first.
    QPointer<ImportSheetView> self(this);
    // Shared with the callback because it may run long after this method has ended. While false,
    // an empty answer means that the store refused.
    auto returned = std::make_shared<bool>(false);
    // A refusal before any work is said by the store in the project window's status line, behind
    // this sheet: the footer says it too, where Import was pressed.
    std::optional<QString> refused;
    const auto listening = connect(&m_store, &ProjectStore::statusMessageChanged, this, [this, &refused] {
        if (m_store.statusKind() == ProjectStore::StatusKind::warning) refused = m_store.statusMessage();
    });
    m_store.importChosenTables(decided(), [self, returned](QStringList names) {
        // The store answers at once, before any work, only when it refused to start: the sheet stays.
        if (!*returned && names.isEmpty()) return;
        // The sheet may be gone, or closed by the user while the copy ran; in neither case is
        // there anything left to finish.
        if (!self || self->m_stopped) return;
        // Set before accept(), which leads to done(): without it, done() would take the finished
        // import for one still running and cancel it.
        self->m_finished = true;
        self->m_store.setPendingImport(std::nullopt);
        // Clearing the pending import and calling out may each destroy the sheet, so the pointer
        // is asked again before each further step.
        if (self->m_onFinished) self->m_onFinished(names);
        if (self) self->accept();
    });
    *returned = true;
    if (self) {
        // The listener writes to a local variable of this method and must be gone before it
        // returns. If the sheet was destroyed, the connection ended with it, as the sheet is its
        // context.
        disconnect(listening);
        // Three outcomes. Finished at once: neither flag nor text. Work under way: m_copying is
        // set, so that done() knows it has a copy to stop. Neither: the store refused, and its
        // warning, if it gave one, goes to the footer.
        m_copying = !m_finished && m_store.work().has_value();
        m_refusal = !m_finished && !m_copying ? refused.value_or(QString()) : QString();
        refreshFooter();
    }
}

void ImportSheetView::cancel()
{
    reject();
}

void ImportSheetView::done(int result)
{
    // However the sheet closes, the store's pending import closes with it, and a copy it started
    // stops: what it wrote is removed and the project stays as it was.
    if (m_copying && !m_finished) {
        // Set before the call, since the store may answer the import's callback during it; the
        // callback then leaves the closing sheet alone.
        m_stopped = true;
        m_store.cancelImport();
    }
    const auto& pending = m_store.pendingImport();
    // The store may hold another pending import by now, so this one is cleared only if the id is
    // still its own. After a finished import the callback has cleared it already.
    if (pending && pending->id == m_pending.id) m_store.setPendingImport(std::nullopt);
    QDialog::done(result);
}

QList<InspectorMenu*> ImportSheetView::typeMenus() const
{
    return m_heads->menus();
}

// Brings the widgets into line with the sheet's state; the methods that change ticks, names, types
// or the shown candidate end here.
void ImportSheetView::refresh()
{
    const auto& candidates = m_pending.reading.candidates;
    m_all->setText(m_chosen.size() == candidates.size() ? u"None"_qs : u"All"_qs);
    m_listModel->refresh();
    if (const auto* candidate = shownCandidate()) {
        const QString name = displayName(*candidate);
        // Written only when it differs: this also runs on each edit of the field itself, when the
        // typed text is already in it.
        if (m_nameField->text() != name) m_nameField->setText(name);
        // The note says what the import leaves out or takes otherwise (a title above the header,
        // formula cells without a result, binary data): the detail carries it whole, wrapped,
        // also where the list's line beside it has room for its beginning alone.
        const bool noted = !candidate->note.isEmpty();
        m_size->setText(sizeLine(*candidate));
        m_note->setText(noted ? candidate->note : QString());
        m_note->setVisible(noted);
    }
    // The order counts: the model's reset gives the table its new columns, the heads are then
    // fitted to them, and the band is placed once its size hint is up to date.
    m_previewModel->refresh();
    m_heads->refresh();
    m_preview->placeBand();
    refreshFooter();
}

// Shows either running work or the state of the choices. It follows the store's workChanged as
// well as refresh(), so work not begun by this sheet appears too and holds Import back until it
// ends.
void ImportSheetView::refreshFooter()
{
    const auto& work = m_store.work();
    m_progress->setVisible(work.has_value());
    if (work) {
        const double fraction =
            work->total < 1 ? 0.0 : std::clamp(double(work->done) / double(work->total), 0.0, 1.0);
        m_progress->setValue(int(fraction * 1000));
        m_footer->setText(work->caption + u" — "_qs + WorkProgress::countText(work->done, work->total));
    } else {
        m_footer->setText(m_refusal.isEmpty() ? footerText() : m_refusal);
    }
    // The failure colour appears only with a refusal and no running work, the one case in which
    // the refusal is the text shown.
    Theme::setInk(m_footer, work || m_refusal.isEmpty() ? Theme::colour(Theme::Colour::inkSecondary, this)
                                                        : Theme::failure());
    m_import->setEnabled(!m_chosen.isEmpty() && !work && !m_pending.reading.candidates.isEmpty());
}

} // namespace kv
