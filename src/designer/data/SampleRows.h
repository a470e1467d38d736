#pragma once

// A table's sample rows in its grid: one row per sample row, one cell per column edited as the
// column's type asks (text, numbers, a date, a time, a yes/no switch, an image or file name, an
// identifier with a button that makes a fresh one), and a button at the end of each row that deletes
// it. The model reads the rows the view asks for from the table value the sheet last drew, so only
// what is on screen is ever made into cells; every edit is a table write through the store.

#include "core/values/DatabaseTable.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;

namespace kv {

class BandedTable;
class ColumnBand;
class ProjectStore;

class SampleRowsModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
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

private:
    ProjectStore& m_store;
    SampleRowsModel& m_model;
};

class SampleGrid final : public QWidget
{
    Q_OBJECT
public:
    SampleGrid(ProjectStore& store, QWidget* parent = nullptr);

    void setTable(const DatabaseTable& table);
    BandedTable* view() const { return m_view; }
    SampleRowsModel* model() const { return m_model; }
    ColumnBand* band() const { return m_band; }
    QLabel* note() const { return m_note; }
    // The rectangle of a cell in the view's viewport.
    QRect cellRect(int row, int column) const;

private:
    ProjectStore& m_store;
    BandedTable* m_view = nullptr;
    SampleRowsModel* m_model = nullptr;
    ColumnBand* m_band = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace kv
