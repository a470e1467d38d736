#pragma once

// The modules editor: the list of the project's modules beside the shown module's detail — its
// symbol, name and description, schedule, inputs, own variables and its steps — with zoom and tidy
// for the flow. Which module is shown is the store's editing module.

#include "core/models/project/KelvaModule.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorCommitField;
class InspectorTextField;
class ModuleInputsStrip;
class ModuleScheduleRow;
class ModuleVariablesEditor;
class ProjectStore;
class PropertyFields;
class SymbolField;
class WireBoardView;
class WireInspectorView;

class ModuleSheetView final : public QWidget
{
    Q_OBJECT
public:
    // The least size of the sheet and its window: it fits a laptop's screen at twice the scale.
    static constexpr QSize moduleSheetLeastSize{760, 500};

    ModuleSheetView(std::function<void()> dismiss, ProjectStore& store, double zoom, QWidget* parent = nullptr);

    // The module shown: the editing module, else the first; none without modules.
    KelvaModulePtr currentModule() const;
    // "3 steps · 1 in · used 2×".
    static QString subtitle(const KelvaModule& module, const ProjectStore& store);
    // How many flows call the module from their own top-level steps.
    static qint64 useCount(const QUuid& moduleID, const ProjectStore& store);
    static QString zoomLabel(double zoom);

    double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void tidy();
    void close();
    void addModule();
    void removeShownModule();

    QLabel* zoomText() const { return m_zoomLabel; }
    QList<QWidget*> moduleRows() const { return m_rows; }
    ChromeButton* addButton() const { return m_add; }
    ChromeButton* removeButton() const { return m_remove; }
    // What the last removal left behind, said under the list; hidden until a removal says something.
    QLabel* removalNote() const { return m_removalNote; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* detail() const { return m_detail; }
    SymbolField* iconField() const { return m_icon; }
    InspectorCommitField* nameField() const { return m_name; }
    InspectorTextField* summaryField() const { return m_summary; }
    ChromeButton* inputButton() const { return m_input; }
    ModuleScheduleRow* scheduleRow() const { return m_schedule; }
    ModuleInputsStrip* inputsStrip() const { return m_inputs; }
    ModuleVariablesEditor* variablesEditor() const { return m_variables; }
    WireBoardView* board() const { return m_board; }
    WireInspectorView* flowInspector() const { return m_flowInspector; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // After a revision: only the values shown when its change wrote properties of modules, their
    // inputs or schedules and no more (a field being typed into keeps its focus; the board is not
    // laid out again); else everything.
    void refreshAfterRevision();
    void refreshValues(const KelvaModule& module);
    void refreshList();
    void refreshDetail();
    void buildDetail(const KelvaModulePtr& module);

    std::function<void()> m_dismiss;
    ProjectStore& m_store;
    double m_zoom = 1.0;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_removalNote = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QWidget* m_listBox = nullptr;
    QList<QWidget*> m_rows;
    QList<QUuid> m_rowIDs;
    ChromeButton* m_add = nullptr;
    ChromeButton* m_remove = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_detailColumn = nullptr;
    QWidget* m_detail = nullptr;
    std::weak_ptr<KelvaModule> m_detailModule; // an undo brings new module objects with the same ids
    bool m_valuesOnly = false; // the change announced last wrote only properties of modules
    SymbolField* m_icon = nullptr;
    InspectorCommitField* m_name = nullptr;
    std::shared_ptr<PropertyFields> m_fields; // the fields made from the module's rows
    InspectorTextField* m_summary = nullptr;
    ChromeButton* m_input = nullptr;
    ModuleScheduleRow* m_schedule = nullptr;
    ModuleInputsStrip* m_inputs = nullptr;
    ModuleVariablesEditor* m_variables = nullptr;
    WireBoardView* m_board = nullptr;
    WireInspectorView* m_flowInspector = nullptr;
};

} // namespace kv
