#pragma once

// The data sheet: the project's tables listed on the left, the chosen table on the right as its
// header row (name, uses, building screens, pasting, new columns and rows), where its rows come from
// and go back to, and the grid of its columns and sample rows. Every change goes through the store;
// the sheet redraws in place after each change mark, wherever in the designer it was made.

#include "analysis/UsageSite.h"
#include "core/values/DatabaseTable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace kv {

class ChromeButton;
class CredentialStore;
class ImportSheetView;
class InspectorCommitField;
class NoTablesView;
class PasteCsvSheet;
class ProjectStore;
class RowSourcePanel;
class SampleGrid;
class TableListColumn;

// Where something is used: "used nowhere", or a plain button "used 3×" whose help lists the places
// and whose click opens them as a menu under it, each place on a screen a link that shows it.
class UsageLine final : public QWidget
{
    Q_OBJECT
public:
    UsageLine(ProjectStore& store, QWidget* parent = nullptr);

    void setSites(const QString& displayName, const QList<UsageSite>& sites);
    // The words shown: "used nowhere" or "used n×".
    QString text() const;
    QString helpText() const;
    QPushButton* button() const { return m_button; }
    // The places, as the click shows them; null before the first click.
    QMenu* sitesMenu() const { return m_menu; }

private:
    void showSites();

    ProjectStore& m_store;
    QLabel* m_nowhere = nullptr;
    QPushButton* m_button = nullptr;
    QString m_displayName;
    QList<UsageSite> m_sites;
    QMenu* m_menu = nullptr;
};

class DataSheetView final : public QWidget
{
    Q_OBJECT
public:
    DataSheetView(ProjectStore& store, std::function<void()> dismiss = {},
                  std::shared_ptr<CredentialStore> keychain = {}, QWidget* parent = nullptr);
    ~DataSheetView() override;

    ProjectStore& store() const { return m_store; }
    const std::optional<QUuid>& selectedTableID() const { return m_selectedTableID; }
    void setSelectedTableID(std::optional<QUuid> id);
    // Shows the table the window was last asked for ("Edit Data" beside a control's table).
    void showAskedTable();
    // The table shown: the one selected, else the first; none without tables.
    std::optional<DatabaseTable> selectedTable() const;
    bool isDropTarget() const { return m_isDropTarget; }
    const QString& csvText() const { return m_csvText; }
    void setCsvText(const QString& text) { m_csvText = text; }
    bool isPastingCSV() const { return m_isPastingCSV; }
    void setPastingCSV(bool pasting);
    const QString& tokenValue() const { return m_tokenValue; }
    void setTokenValue(const QString& value) { m_tokenValue = value; }
    const std::shared_ptr<CredentialStore>& keychain() const { return m_keychain; }

    // The selection after an import: the first table of the project named in the list.
    void importFinished(const QStringList& names);
    // A drop of addresses: the one handed to the import, none when the drop is refused.
    static std::optional<QString> pickDroppedFile(const QStringList& addresses);
    bool dropFiles(const QStringList& addresses);

    // The header row's actions, as its buttons run them.
    void addColumn();
    void addRow();
    void buildScreens();
    void openPasteCSV();

    TableListColumn* tableList() const { return m_list; }
    InspectorCommitField* nameField() const { return m_nameField; }
    UsageLine* usageLine() const { return m_usage; }
    RowSourcePanel* sourcePanel() const { return m_source; }
    SampleGrid* grid() const { return m_grid; }
    NoTablesView* noTablesView() const { return m_noTables; }
    PasteCsvSheet* pasteSheet() const;
    ImportSheetView* importSheet() const;
    // Shown while a file is read for import, with its progress and Cancel.
    QWidget* readingBar() const { return m_reading; }
    QLabel* readingLabel() const { return m_readingLabel; }
    ChromeButton* readingCancel() const { return m_readingCancel; }
    QWidget* page() const { return m_page; }

    QSize minimumSizeHint() const override { return {820, 520}; }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitHeader();
    void setDropTarget(bool target);
    void pendingImportChanged();
    QWidget* makeHeaderBar();
    QWidget* makeHeaderRow();
    QWidget* makeReadingBar();
    void refreshReading();
    void orderTabs();
    void nameNewColumn();

    ProjectStore& m_store;
    std::function<void()> m_dismiss;
    std::shared_ptr<CredentialStore> m_keychain;
    std::optional<QUuid> m_selectedTableID;
    bool m_isDropTarget = false;
    QString m_csvText;
    bool m_isPastingCSV = false;
    QString m_tokenValue;
    bool m_shown = false;

    ChromeButton* m_close = nullptr;
    TableListColumn* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_page = nullptr;
    NoTablesView* m_noTables = nullptr;
    InspectorCommitField* m_nameField = nullptr;
    UsageLine* m_usage = nullptr;
    ChromeButton* m_buildButton = nullptr;
    ChromeButton* m_pasteButton = nullptr;
    QWidget* m_header = nullptr;
    RowSourcePanel* m_source = nullptr;
    SampleGrid* m_grid = nullptr;
    QWidget* m_dropOutline = nullptr;
    QWidget* m_reading = nullptr;
    QProgressBar* m_readingProgress = nullptr;
    QLabel* m_readingLabel = nullptr;
    ChromeButton* m_readingCancel = nullptr;
    QPointer<PasteCsvSheet> m_pasteSheet;
    QPointer<ImportSheetView> m_importSheet;
    std::optional<QUuid> m_nameFieldTable;
};

} // namespace kv
