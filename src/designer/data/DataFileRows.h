#pragma once

// The rows of a table kept in a data file of the project, as the data sheet's grid shows them in
// place of its sample rows: paged from the file, never loaded whole, read-only.

#include "core/values/DatabaseTable.h"
#include "storage/BulkRows.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

namespace QCoro {
template <typename T> class Task;
}

namespace kv {

// The rows of a table kept in a data file, as the grid shows them: the file is indexed (the place of
// every row in it) off the window's thread, the first rows at once so the grid is never empty while
// it waits, and the rows on screen are read a page at a time by seeking to them. Only a few pages
// are held, so a table of a million rows opens at once and scrolls without being loaded. The rows
// are read-only here: they change in the file, and the grid shows the file as it is.
class DataFileRowsModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr qint64 pageRows = 128;
    static constexpr qsizetype keptPages = 16;
    // Rows indexed before the view first draws; the rest follow from the background.
    static constexpr qint64 firstRows = 256;

    explicit DataFileRowsModel(QObject* parent = nullptr);
    ~DataFileRowsModel() override;

    // Shows the file's rows for the table. The same table over the same unchanged file keeps the
    // rows shown and the place scrolled to.
    void setSource(const DatabaseTable& table, const QString& path);
    void clear();
    const QString& path() const { return m_path; }
    // Whether every row of the file is indexed (the row count is the file's).
    bool isWhole() const { return m_whole; }
    // Why the file could not be read; empty when it could.
    const QString& problem() const { return m_problem; }
    qsizetype pagesHeld() const { return m_pages.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Rows are numbered from 1 down the side, as the file counts them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell as the file holds it; empty for a row or column out of reach.
    QString cell(qint64 row, int column) const;
    // The rows (counted from 0) of the file's places, in order; places the index does not hold
    // are left out.
    QList<qint64> rowsAt(const std::vector<BulkRows::Hits::Place>& places) const;
    const DatabaseTable& table() const { return m_table; }
    // What the grid says where a person tries to edit one of the file's rows.
    static QString readOnlySentence(const DatabaseTable& table);

signals:
    // Every row of the file is indexed.
    void whole();

private:
    static QCoro::Task<void> indexWhole(QPointer<DataFileRowsModel> self, QString path, DatabaseTable table,
                                        quint64 generation);
    void takeWhole(BulkRows::Hits hits, quint64 generation, QString problem);
    const QStringList* row(qint64 number) const;

    DatabaseTable m_table;
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    BulkRows::Hits m_hits;
    bool m_whole = false;
    quint64 m_generation = 0; // a newer source makes an index still being built worthless
    QString m_problem;
    mutable QHash<qint64, QList<QStringList>> m_pages;
    mutable QList<qint64> m_pageOrder; // least recently read first
};

// A cell of a data file's rows: the grid's font and row height, one line cut short with an ellipsis.
class DataFileCellDelegate final : public QStyledItemDelegate
{
public:
    DataFileCellDelegate(int rowHeight, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_rowHeight;
};

} // namespace kv
