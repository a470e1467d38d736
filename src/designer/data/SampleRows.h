#pragma once

// A table's sample rows in its grid: one row per sample row, one cell per column edited as the
// column's type asks (text, numbers, a date, a time, a yes/no switch, an image or file name, an
// identifier with a button that makes a fresh one), and a button at the end of each row that deletes
// it. The model reads the rows the view asks for from the table value the sheet last drew, so only
// what is on screen is ever made into cells; every edit is a table write through the store. A table
// whose rows are kept in a data file of the project shows that file's rows instead, paged from it.

#include "core/values/DatabaseTable.h"
#include "storage/BulkRows.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace QCoro {
template <typename T> class Task;
}

namespace kv {

class BandedTable;
class ColumnBand;
class ProjectStore;

class SampleRowsModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A text of several lines as the grid's one line shows it: "A ⏎ B".
    static QString linesInOne(const QString& text);
    enum Role { StoredRole = Qt::UserRole + 1, TypeRole };

    explicit SampleRowsModel(ProjectStore& store, QObject* parent = nullptr);

    // Takes the table as it is now: in place when its shape did not change.
    void setTable(const DatabaseTable& table);
    const DatabaseTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // One column per table column and a last one for the delete button.
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell as stored; empty for a cell the row does not reach.
    QString cell(int row, int column) const;
    // Writes the text into the cell: the row fitted to the columns first.
    void writeCell(int row, int column, const QString& text);
    // What a typed text is stored as in the column.
    QString storedForm(int column, const QString& typed) const;
    void deleteRow(int row);
    bool isDeleteColumn(int column) const { return column == m_table.columns.size(); }

private:
    ProjectStore& m_store;
    DatabaseTable m_table;
};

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

class SampleCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    SampleCellDelegate(ProjectStore& store, SampleRowsModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The picture of an image cell: the asset of that name, else the symbol it names, else "photo".
    QPixmap thumbnail(const QString& cell) const;
    // Where Tab and Shift+Tab in a cell's editor go (Ctrl with them: out of the rows).
    void setTab(std::function<void(bool forward, bool leave)> tab) { m_tab = std::move(tab); }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    ProjectStore& m_store;
    SampleRowsModel& m_model;
    std::function<void(bool forward, bool leave)> m_tab;
};

class SampleGrid final : public QWidget
{
    Q_OBJECT
public:
    SampleGrid(ProjectStore& store, QWidget* parent = nullptr);

    void setTable(const DatabaseTable& table);
    BandedTable* view() const { return m_view; }
    SampleRowsModel* model() const { return m_model; }
    // Find in the rows of a data file: the text typed, Return goes to the next row holding it in
    // any column (read on a worker, the file never loaded whole); the line says which of how many.
    QLineEdit* findField() const { return m_find; }
    QLabel* foundLine() const { return m_found; }
    // How many rows the file holds, or that they are still being counted.
    QLabel* countLine() const { return m_count; }
    // The row a find went to last; none before one.
    std::optional<qint64> foundRow() const { return m_foundRow; }
    // The rows of a table kept in a data file, shown in place of its sample rows.
    DataFileRowsModel* fileModel() const { return m_fileModel; }
    bool showsDataFile() const;
    ColumnBand* band() const { return m_band; }
    QLabel* note() const { return m_note; }
    // The rectangle of a cell in the view's viewport.
    QRect cellRect(int row, int column) const;
    // The grid's stops of Tab in the order they stand: the find field, each column's head, the
    // button that removes the last column, then the rows.
    QList<QWidget*> tabStops() const;

    // The note a data file's grid shows at a cell the person tries to edit (a double click, F2,
    // Return, typing), that its rows are read from the file; hidden until then.
    QLabel* readOnlyNote() const { return m_readOnly; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Says at the cell that the file's rows are edited in the file, not here.
    void sayReadOnly(const QModelIndex& at);
    ProjectStore& m_store;
    BandedTable* m_view = nullptr;
    SampleRowsModel* m_model = nullptr;
    DataFileRowsModel* m_fileModel = nullptr;
    QStyledItemDelegate* m_sampleDelegate = nullptr;
    QStyledItemDelegate* m_fileDelegate = nullptr;
    ColumnBand* m_band = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_found = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_readOnly = nullptr;
    void showCount();
    // The rows holding the last text found, and the one gone to.
    QString m_foundText;
    QList<qint64> m_foundRows;
    std::optional<qint64> m_foundRow;
    quint64 m_findGeneration = 0;
    // The table shown: another one starts at its first row, not where the last one was scrolled to.
    std::optional<QUuid> m_shownTable;

    void find();
    static QCoro::Task<void> findRows(QPointer<SampleGrid> self, QString path, DatabaseTable table, QString text,
                                      quint64 generation);
    void takeFound(const std::vector<BulkRows::Hits::Place>& places, const QString& text, quint64 generation);
    void goToNextFound();
};

} // namespace kv
