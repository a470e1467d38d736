#pragma once

// A table's sample rows in its grid: one row per sample row, one cell per column edited as the
// column's type asks (text, numbers, a date, a time, a yes/no switch, an image or file name, an
// identifier with a button that makes a fresh one), and a button at the end of each row that deletes
// it. The model reads the rows the view asks for from the table value the sheet last drew, so only
// what is on screen is ever made into cells; every edit is a table write through the store. A table
// whose rows are kept in a data file of the project shows that file's rows instead, paged from it
// (DataFileRows.h).

#include "core/values/DatabaseTable.h"
#include "designer/data/DataFileRows.h"
#include "storage/BulkRows.h"

#include <QAbstractTableModel>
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
    // A cell as the grid's one line shows it in the column: numbers as they are typed, a day as
    // "9 Oct 2025", a yes/no as its check box alone, lines side by side; an empty cell empty.
    static QString shownText(const DatabaseColumn& column, const QString& text);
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
