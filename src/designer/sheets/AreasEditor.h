#pragma once

// The Areas tab of the app sheet: the app's areas in a list beside the picked area's name,
// subtitle, symbol, colour, badge and tabs; areas are added, ordered and removed, and tabs linked
// to screens.

#include "core/authoring/PropertyTable.h"
#include "designer/kit/PropertyFields.h"
#include "core/models/project/KelvasterProject.h"

#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorMenu;
class InspectorTextField;
class ProjectStore;
class SymbolField;

class AreasEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit AreasEditor(ProjectStore& store, QWidget* parent = nullptr);

    // The area picked last, else the first; none without areas.
    AppAreaPtr selectedArea() const;
    const std::optional<QUuid>& selection() const { return m_selection; }
    void select(const QUuid& id);
    void addArea();
    void removeArea();
    void moveArea(qsizetype position, qint64 step);
    // "no tabs", "1 tab", "3 tabs".
    static QString tabCount(qsizetype count);

    struct AreaRow
    {
        QWidget* row = nullptr;
        QLabel* tile = nullptr;
        QLabel* name = nullptr;
        QLabel* count = nullptr;
        QMenu* menu = nullptr;
    };
    struct TabRow
    {
        InspectorTextField* caption = nullptr;
        SymbolField* icon = nullptr;
        InspectorMenu* screen = nullptr;
        ChromeButton* remove = nullptr;
    };
    const QList<AreaRow>& areaRows() const { return m_rows; }
    QLabel* emptyState() const { return m_empty; }
    QWidget* content() const { return m_content; }
    ChromeButton* addButton() const { return m_add; }
    ChromeButton* removeButton() const { return m_remove; }
    QLabel* hubWarning() const { return m_warning; }
    InspectorTextField* nameField() const { return m_name; }
    InspectorTextField* subtitleField() const { return m_subtitle; }
    SymbolField* symbolField() const { return m_symbol; }
    const QList<QToolButton*>& swatches() const { return m_swatches; }
    InspectorMenu* badgeMenu() const { return m_badge; }
    const QList<TabRow>& tabRows() const { return m_tabs; }
    ChromeButton* addTabButton() const { return m_addTab; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // After a revision: only the values shown when its change wrote properties of areas or tabs
    // and no more, so that a field being typed into keeps its focus and caret; else everything.
    void refreshAfterRevision();
    void refreshValues(const KelvasterProject& project, const AppArea& area);
    void rebuildList();
    void rebuildDetail(const AppAreaPtr& area);
    // Writes a property of the picked area, or of its tab at the position, through the store.
    void write(QStringView key, const PropertyValue& value);
    void writeTab(qsizetype position, QStringView key, const PropertyValue& value);

    ProjectStore& m_store;
    std::optional<QUuid> m_selection;
    QLabel* m_empty = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QWidget* m_listBox = nullptr;
    QList<AreaRow> m_rows;
    QList<QUuid> m_rowIDs;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_detail = nullptr;
    std::optional<PropertyFields> m_fields;
    QString m_detailSignature;
    bool m_valuesOnly = false; // the change announced last wrote only properties of areas or tabs
    InspectorTextField* m_name = nullptr;
    InspectorTextField* m_subtitle = nullptr;
    SymbolField* m_symbol = nullptr;
    QList<QToolButton*> m_swatches;
    InspectorMenu* m_badge = nullptr;
    QList<TabRow> m_tabs;
    ChromeButton* m_addTab = nullptr;
    ChromeButton* m_add = nullptr;
    ChromeButton* m_remove = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace kv
