#pragma once

// The sheet in which a person decides what becomes of a file read for import: which of the tables
// found in it to take, under which names, and with which column types; then the import, followed in
// the footer while its rows are copied, or Cancel. Until the import, nothing in the project changes;
// the choices live in the sheet.

#include "core/values/ColumnType.h"
#include "store/PendingImport.h"
#include "store/ProjectStore.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QDialog>
#include <QMap>
#include <QSet>

#include <functional>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QHBoxLayout;

namespace kv {

class BandedTable;
class ChromeButton;
class ElidedLabel;
class ImportHeadBand;
class ImportSheetView;
class InspectorMenu;
class InspectorTextField;

class ImportCandidateModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { LineRole = Qt::UserRole + 1, TickedRole, ShownRole };
    explicit ImportCandidateModel(ImportSheetView& sheet, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void refresh();

private:
    ImportSheetView& m_sheet;
};

class ImportPreviewModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportPreviewModel(ImportSheetView& sheet, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void refresh();

private:
    ImportSheetView& m_sheet;
    int m_rows = 0;
    int m_columns = 0;
    // Each shown row's cells as the preview shows them under the columns' types, made when the
    // candidate or a type changes rather than at every paint.
    QList<QStringList> m_shown;
};

// The band of column heads over the preview: a name over a type menu per column, 130 points wide.
// Heads are made only for the columns in sight and handed on to others as the preview scrolls, so
// a wide table costs what the band shows, not what it holds.
class ImportHeadBand final : public QWidget
{
    Q_OBJECT
public:
    explicit ImportHeadBand(ImportSheetView& sheet, QWidget* parent = nullptr);
    // Lays the heads out again for the shown candidate's columns.
    void refresh();
    QList<InspectorMenu*> menus() const;
    // The column a head's menu stands for; -1 for a head out of use.
    qint64 columnOf(const InspectorMenu* menu) const;
    QSize sizeHint() const override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Head
    {
        QWidget* cell = nullptr;
        ElidedLabel* name = nullptr;
        InspectorMenu* menu = nullptr;
        qint64 column = -1;
    };
    Head& makeHead();
    void place();

    ImportSheetView& m_sheet;
    QList<Head> m_heads;
    qint64 m_columns = 0;
    int m_height = 0;
};

class ImportSheetView final : public QDialog
{
    Q_OBJECT
public:
    ImportSheetView(ProjectStore& store, ProjectStore::PendingImport pending,
                    std::function<void(const QStringList&)> onFinished, QWidget* parent = nullptr);

    static constexpr int previewRows = 12;

    const ProjectStore::PendingImport& pending() const { return m_pending; }
    const QSet<QString>& chosen() const { return m_chosen; }
    const QMap<QString, QString>& names() const { return m_names; }
    const QString& showing() const { return m_showing; }
    const QMap<QString, ColumnType>& overrides() const { return m_overrides; }

    // "Orders#3".
    static QString overrideKey(const QString& candidate, qint64 column);
    const TableImport::Candidate* shownCandidate() const;
    QString displayName(const TableImport::Candidate& candidate) const;
    ColumnType effectiveType(const TableImport::Candidate& candidate, qint64 position) const;
    QString sizeLine(const TableImport::Candidate& candidate) const;
    // The footer's words while no work runs.
    QString footerText() const;

    // What the person does, as the sheet's controls do it.
    void showCandidate(const QString& candidate);
    void tick(const QString& candidate);
    void tickAllOrNone();
    void rename(const QString& text);
    void overrideType(qint64 column, ColumnType type);
    // The pending import handed to the store: the choices, names and type overrides written in.
    ProjectStore::PendingImport decided() const;
    void startImport();
    void cancel();

    QListView* candidateList() const { return m_list; }
    QPushButton* allButton() const { return m_all; }
    InspectorTextField* nameField() const { return m_nameField; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* noteLabel() const { return m_note; }
    BandedTable* preview() const { return m_preview; }
    ImportPreviewModel* previewModel() const { return m_previewModel; }
    // The type menus of the column heads in sight, left to right; heads are made only for those.
    QList<InspectorMenu*> typeMenus() const;
    ImportHeadBand* heads() const { return m_heads; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* headerTitle() const { return m_fileTitle; }
    QLabel* headerNote() const { return m_kindNote; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* footerLabel() const { return m_footer; }
    ChromeButton* cancelButton() const { return m_cancel; }
    ChromeButton* importButton() const { return m_import; }

protected:
    void done(int result) override;

private:
    void refresh();
    void refreshFooter();

    ProjectStore& m_store;
    ProjectStore::PendingImport m_pending;
    std::function<void(const QStringList&)> m_onFinished;
    QSet<QString> m_chosen;
    QMap<QString, QString> m_names;
    QString m_showing;
    QMap<QString, ColumnType> m_overrides;
    bool m_finished = false;
    QString m_refusal; // why the store took nothing when Import was last pressed, until the choices change
    bool m_copying = false; // the copy this sheet started is under way
    bool m_stopped = false; // the sheet closed while it was

    QLabel* m_fileTitle = nullptr;
    QLabel* m_kindNote = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_listColumn = nullptr;
    QListView* m_list = nullptr;
    ImportCandidateModel* m_listModel = nullptr;
    QPushButton* m_all = nullptr;
    QWidget* m_detail = nullptr;
    InspectorTextField* m_nameField = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_note = nullptr; // the shown candidate's note, whole
    BandedTable* m_preview = nullptr;
    ImportPreviewModel* m_previewModel = nullptr;
    ImportHeadBand* m_heads = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_footer = nullptr;
    ChromeButton* m_cancel = nullptr;
    ChromeButton* m_import = nullptr;
};

} // namespace kv
