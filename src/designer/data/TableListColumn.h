#pragma once

// The data sheet's list of tables: one row per table with its column and row counts, a click that
// shows a table, and under the list the buttons that add a table, import a file and delete the shown
// table.

#include <QAbstractListModel>
#include <QFont>
#include <QFontMetrics>
#include <QRectF>
#include <QWidget>

#include <optional>

class QListView;

namespace kv {

class ChromeButton;
class DataSheetView;

class TableListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { CountsRole = Qt::UserRole + 1, SelectedRole };

    explicit TableListModel(DataSheetView& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Rows follow the project's tables again, in place when their number did not change.
    void refresh();
    // "2 columns · 1 rows", "4 columns · 1,000,000 rows": the counts grouped as the locale groups them;
    // "12 columns · rows not counted" for rows that live elsewhere and were never counted.
    static QString countsText(qsizetype columns, std::optional<qint64> rows);
    // The font of the counts under a table's name, and the box the name and the counts are written
    // in, for a row's rectangle.
    static QFont countsFont();
    static QRectF textBox(const QRect& row);
    // The counts as the row writes them in its room: whole, or with "cols" for "columns" where the
    // whole text is too wide.
    static QString fittedCounts(const QString& counts, const QFontMetrics& metrics, int room);

private:
    DataSheetView& m_sheet;
    int m_rows = 0;
};

class TableListColumn final : public QWidget
{
    Q_OBJECT
public:
    explicit TableListColumn(DataSheetView& sheet, QWidget* parent = nullptr);

    static constexpr int usualWidth = 190;
    static constexpr int leastWidth = 160;
    QSize sizeHint() const override { return {usualWidth, QWidget::sizeHint().height()}; }

    void refresh();
    QListView* list() const { return m_list; }
    TableListModel* model() const { return m_model; }
    ChromeButton* addButton() const { return m_add; }
    ChromeButton* importButton() const { return m_import; }
    ChromeButton* deleteButton() const { return m_delete; }
    // Shows the table of the row, as a click on it does.
    void clickRow(int row);
    void deleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void markShownTable();

    DataSheetView& m_sheet;
    TableListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    ChromeButton* m_add = nullptr;
    ChromeButton* m_import = nullptr;
    ChromeButton* m_delete = nullptr;
};

} // namespace kv
