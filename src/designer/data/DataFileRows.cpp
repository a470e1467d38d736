/*
 * Serves the rows of a data file to a grid as a read-only model that holds row positions and a few
 * pages of text instead of the whole file. Setting a source indexes the first rows at once on the
 * calling thread, then a coroutine indexes the file from the start on a worker and hands the
 * result back. Views pull cells through one page cache, which seeks by the indexed places and
 * drops the page read longest ago. A generation number ties each background result to the source
 * it was started for, so a late one is discarded. The delegate at the end gives the cells their
 * size and text style.
 */
#include "designer/data/DataFileRows.h"

#include "core/values/CellText.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/SampleRows.h"
#include "designer/kit/Theme.h"
#include "platform/LongWork.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

bool dataFileIsNumber(ColumnType type)
{
    return type == ColumnType::integer || type == ColumnType::decimal || type == ColumnType::amount;
}

bool dataFileIsYes(const QString& cell)
{
    // Surrounding blanks and letter case do not count: " YES " is looked up as "yes". A word
    // outside the list, and an empty cell with it, shows as unchecked unless the list holds it.
    return cellYesWords().contains(cell.trimmed().toLower());
}

// What the worker hands back: places with an empty problem, or a problem with no places.
struct DataFileIndex
{
    BulkRows::Hits hits;
    QString problem;
};

// Runs on a worker thread, so it works from its arguments alone and touches nothing of the model.
DataFileIndex dataFileIndexWhole(const QString& path, const DatabaseTable& table)
{
    auto hits = BulkRows::rowPlaces(path, table);
    if (!hits) return {{}, hits.error().description()};
    return {std::move(*hits), {}};
}

} // namespace

DataFileRowsModel::DataFileRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

DataFileRowsModel::~DataFileRowsModel() = default;

void DataFileRowsModel::setSource(const DatabaseTable& table, const QString& path)
{
    // Size and time are taken before the file is read. If the file is written to while it is being
    // indexed, the stamps kept are the older ones, and the next call sees a difference and indexes
    // again.
    const QFileInfo info(path);
    const bool sameRows = path == m_path && table.id == m_table.id && table.columns == m_table.columns &&
                          table.source.delimiter == m_table.source.delimiter &&
                          info.size() == m_size && info.lastModified() == m_modified;
    if (sameRows) {
        // The table is still taken over, since parts of it outside the comparison may differ. No
        // reset and no signal follow, and an index still being built stays valid because the
        // generation is unchanged.
        m_table = table;
        return;
    }
    beginResetModel();
    // Raised before the new index starts, so a result for the former source no longer matches when
    // it arrives.
    ++m_generation;
    m_table = table;
    m_path = path;
    m_size = info.size();
    m_modified = info.lastModified();
    m_pages.clear();
    m_pageOrder.clear();
    m_whole = false;
    m_problem.clear();
    // The first rows now, so that the grid shows the top of the file as it opens.
    if (auto first = BulkRows::rowPlaces(path, table, firstRows)) {
        m_hits = std::move(*first);
        // Fewer places than asked for means the end of the file was reached. A file of exactly 256
        // rows is not known to be complete here and goes through the background index, which then
        // adds no rows.
        m_whole = m_hits.size() < firstRows;
    } else {
        m_hits = {};
        // A file that cannot be read counts as whole with no rows, so no background index is
        // started for it. The problem text tells it from an empty file.
        m_whole = true;
        m_problem = first.error().description();
    }
    endResetModel();
    if (!m_whole) {
        QCoro::Task<void> task = indexWhole(QPointer<DataFileRowsModel>(this), path, table, m_generation);
        Q_UNUSED(task);
    } else {
        emit whole();
    }
}

void DataFileRowsModel::clear()
{
    // Already empty: views are spared a reset.
    if (m_path.isEmpty() && m_hits.places.empty()) return;
    beginResetModel();
    ++m_generation;
    m_table = {};
    m_path.clear();
    // No file has this size, so the next source cannot be mistaken for the one cleared.
    m_size = -1;
    m_modified = {};
    m_hits = {};
    m_whole = false;
    m_problem.clear();
    m_pages.clear();
    m_pageOrder.clear();
    endResetModel();
}

// The arguments are held by value because the coroutine outlives the call that started it. The
// model may be deleted while the worker reads, hence the guarded pointer, checked after the wait.
QCoro::Task<void> DataFileRowsModel::indexWhole(QPointer<DataFileRowsModel> self, QString path,
                                                DatabaseTable table, quint64 generation)
{
    const DataFileIndex index = co_await QtConcurrent::run(longWork(), dataFileIndexWhole, path, table);
    if (self) self->takeWhole(index.hits, generation, index.problem);
}

void DataFileRowsModel::takeWhole(BulkRows::Hits hits, quint64 generation, QString problem)
{
    if (generation != m_generation) return;
    if (!problem.isEmpty()) {
        // The rows from the first index stay on view; the count is final although the rest of the
        // file could not be indexed.
        m_problem = problem;
        m_whole = true;
        emit whole();
        return;
    }
    const qint64 shown = m_hits.size();
    // The size is compared first, as std::equal reads as many places from the new index as the old
    // one holds. Pages already cached stay good in this case: the first 256 places fill pages 0
    // and 1 completely, so neither lacks rows that arrive now.
    const bool samePrefix = hits.size() >= shown && hits.delimiter == m_hits.delimiter &&
                            std::equal(m_hits.places.begin(), m_hits.places.end(), hits.places.begin());
    if (samePrefix) {
        // The rows shown stay where they are; the rest of the file is added below them.
        if (hits.size() > shown) beginInsertRows({}, int(shown), int(hits.size() - 1));
        m_hits = std::move(hits);
        m_whole = true;
        // Asks the member, since the argument has been moved from; the condition is the same as at
        // the start of the insertion, so the two calls stay paired.
        if (m_hits.size() > shown) endInsertRows();
    } else {
        beginResetModel();
        m_hits = std::move(hits);
        m_whole = true;
        // The cached pages were read by the former places and would show rows that no longer match
        // their numbers.
        m_pages.clear();
        m_pageOrder.clear();
        endResetModel();
    }
    emit whole();
}

int DataFileRowsModel::rowCount(const QModelIndex& parent) const
{
    // Qt counts rows in int, so a longer index is cut at the largest int. Children have no rows,
    // as this is a flat table.
    return parent.isValid() ? 0 : int(std::min<qint64>(m_hits.size(), std::numeric_limits<int>::max()));
}

int DataFileRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

// Finds a row by its page, reading the page if it is not held. Row 300 is on page 2 (rows 256 to
// 383), at 44 within it. The pointer leads into the cache and holds only until the next call,
// which may drop that page; null means out of range or not read.
const QStringList* DataFileRowsModel::row(qint64 number) const
{
    if (number < 0 || number >= m_hits.size()) return nullptr;
    const qint64 page = number / pageRows;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        auto rows = BulkRows::hitRows(m_path, m_table, m_hits, page * pageRows, pageRows);
        // The oldest pages go before the new one comes in: removing from the hash may move its
        // entries, so no iterator into it outlives a removal.
        while (m_pageOrder.size() >= keptPages)
            m_pages.remove(m_pageOrder.takeFirst());
        // A file changed under the grid shows empty cells until the next redraw indexes it anew.
        found = m_pages.insert(page, rows ? std::move(*rows) : QList<QStringList>());
        m_pageOrder.append(page);
    } else if (m_pageOrder.last() != page) {
        // A page used again moves to the end of the order, so the front is the one to drop.
        // Repeated reads of the same page, the usual case while drawing, skip this.
        m_pageOrder.removeOne(page);
        m_pageOrder.append(page);
    }
    const qint64 at = number - page * pageRows;
    return at < found->size() ? &(*found)[at] : nullptr;
}

QString DataFileRowsModel::cell(qint64 number, int column) const
{
    // The text is returned by value, so callers keep nothing that points into the page cache.
    const QStringList* cells = row(number);
    return cells && column >= 0 && column < cells->size() ? cells->at(column) : QString();
}

QVariant DataFileRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_table.columns.size()) return {};
    const auto& column = m_table.columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return SampleRowsModel::shownText(column, cell(index.row(), index.column()));
    case Qt::CheckStateRole:
        // An invalid value here keeps the view from drawing a check box in columns of other types.
        if (column.type != ColumnType::boolean) return {};
        return dataFileIsYes(cell(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(dataFileIsNumber(column.type) ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
            return readOnlySentence(m_table);
    default:
        return {};
    }
}

QVariant DataFileRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the row numbers are answered; columns get no heading from this model.
    if (orientation != Qt::Vertical) return {};
    if (role == Qt::DisplayRole) return QLocale().toString(section + 1);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QList<qint64> DataFileRowsModel::rowsAt(const std::vector<BulkRows::Hits::Place>& places) const
{
    // The binary search needs the indexed places in ascending offset. Results follow the order of
    // the places passed in, and a match must have the very same offset, so a place between two
    // rows is left out.
    QList<qint64> rows;
    const auto& indexed = m_hits.places;
    for (const auto& place : places) {
        const auto at = std::lower_bound(indexed.begin(), indexed.end(), place,
                                         [](const auto& a, const auto& b) { return a.offset < b.offset; });
        if (at != indexed.end() && at->offset == place.offset) rows.append(qint64(at - indexed.begin()));
    }
    return rows;
}

Qt::ItemFlags DataFileRowsModel::flags(const QModelIndex& index) const
{
    // Selectable, so that the row a find goes to is marked; never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString DataFileRowsModel::readOnlySentence(const DatabaseTable& table)
{
    return u"Kept in data/"_qs + table.source.fileName + u": these rows are read from the file and change there."_qs;
}

DataFileCellDelegate::DataFileCellDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

QSize DataFileCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The same width as the column heads, so cells stand under them.
    return {dataColumnWidth(), m_rowHeight};
}

void DataFileCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = Theme::font(Theme::Font::body);
    // One line only: with wrapping on, long text would break instead of ending in an ellipsis.
    option->features &= ~QStyleOptionViewItem::WrapText;
    option->textElideMode = Qt::ElideRight;
    option->rect.adjust(4, 0, -4, 0);
}

} // namespace kv
