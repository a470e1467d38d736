#pragma once

// The flow sheet: one object's event flow, with a header bar (the object, the scope, a one-line
// summary, zoom and edit commands or the walk controls, Close), the sentence area, and the wiring
// board beside the flow inspector. It is made for a store and a flow target and works the rest out
// from the store each time it refreshes: the object (gone when the project no longer holds it), its
// screen, the trigger whose flow it shows and the objects the board lays out.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/StepOwner.h"
#include "designer/kit/ElidedLabel.h"
#include "store/StoreTypes.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class KScreen;
class KelvasterObject;
class ProjectStore;
class SegmentedPicker;
class SentenceArea;
class WireBoardView;
struct WireBoardScope;
class WireInspectorView;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

class WireSheetView final : public QWidget
{
    Q_OBJECT
public:
    WireSheetView(ProjectStore& store, StoreFlowTarget target, QWidget* parent = nullptr);
    ~WireSheetView() override;

    ProjectStore& store() const { return m_store; }
    const StoreFlowTarget& target() const { return m_target; }

    // --- Derived from the store, each worked out afresh
    KelvasterObjectPtr sheetObject() const;
    KScreenPtr sheetScreen() const;
    ActionTrigger flowTrigger() const;
    StepOwner flowOwner() const;
    QList<KelvasterObjectPtr> boardObjects() const;
    // "1 flow, 1 step", "2 flows, 9 steps", or "nothing yet — say it, or pull a cable".
    QString flowSummary() const;
    bool objectIsGone() const;

    // --- The header's commands
    double zoom() const { return m_zoom; }
    // "85%": the zoom times 100, the fraction cut off.
    static QString zoomText(double zoom);
    void zoomOut();
    void zoomIn();
    void removeSelection();
    void tidy();
    void tryFlow();

    // --- The walk
    // The number of steps a walk of the flow visits.
    qint64 walkLength() const;
    void startWalk();
    void stepOn();
    void stepBack();
    void stopWalk();

    // --- The module-naming prompt
    void startModuleNaming();
    QDialog* namingDialog() const { return m_naming; }
    QLineEdit* namingField() const { return m_namingField; }
    QString namingTitle() const;

    // --- Parts, for the window and for tests
    QLabel* goneLabel() const { return m_gone; }
    QWidget* header() const { return m_header; }
    QLabel* objectName() const { return m_name; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    SegmentedPicker* scopePicker() const { return m_scope; }
    QWidget* commandGroup() const { return m_commands; }
    ChromeButton* zoomOutButton() const { return m_zoomOut; }
    ChromeButton* zoomInButton() const { return m_zoomIn; }
    ChromeButton* removeButton() const { return m_remove; }
    ChromeButton* tidyButton() const { return m_tidy; }
    ChromeButton* walkButton() const { return m_walk; }
    ChromeButton* tryButton() const { return m_try; }
    ChromeButton* closeButton() const { return m_close; }
    QWidget* walkControls() const { return m_walkControls; }
    ChromeButton* backToStartButton() const { return m_backToStart; }
    ChromeButton* stepBackButton() const { return m_stepBack; }
    ChromeButton* stepOnButton() const { return m_stepOn; }
    ChromeButton* stopButton() const { return m_stop; }
    QLabel* walkCounter() const { return m_counter; }
    SentenceArea* sentenceArea() const { return m_sentence; }
    WireInspectorView* inspector() const { return m_inspector; }
    WireBoardView* board() const { return m_board; }

    // Refreshes everything in place from the store.
    void refresh();

signals:
    // Close was pressed: the window that hosts the sheet closes.
    void dismissed();
    void zoomChanged(double zoom);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void dropSelectionOfOtherFlows();
    void buildHeader(QVBoxLayout* column);
    QWidget* buildWalkControls(QWidget* parent);
    void refreshHeader();
    // The header's buttons that give up their words where it is narrow, each with its title.
    QList<std::pair<ChromeButton*, QString>> headerTitles() const;
    void showHeaderTitles(bool shown);
    void fitHeader();
    void refreshWalkControls();
    WireBoardScope boardScope() const;
    void setZoom(double zoom);
    void walkTo(qint64 count);

    ProjectStore& m_store;
    StoreFlowTarget m_target;
    double m_zoom = 1.0;
    bool m_built = false;
    bool m_headerCompact = false;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_gone = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_kindSymbol = nullptr;
    ElidedLabel* m_name = nullptr;
    SegmentedPicker* m_scope = nullptr;
    ElidedLabel* m_summary = nullptr;
    QWidget* m_commands = nullptr;
    ChromeButton* m_zoomOut = nullptr;
    QLabel* m_zoomLabel = nullptr;
    ChromeButton* m_zoomIn = nullptr;
    ChromeButton* m_remove = nullptr;
    ChromeButton* m_tidy = nullptr;
    ChromeButton* m_walk = nullptr;
    ChromeButton* m_try = nullptr;
    ChromeButton* m_close = nullptr;
    QWidget* m_walkControls = nullptr;
    ChromeButton* m_backToStart = nullptr;
    ChromeButton* m_stepBack = nullptr;
    QLabel* m_counter = nullptr;
    ChromeButton* m_stepOn = nullptr;
    ChromeButton* m_stop = nullptr;
    SentenceArea* m_sentence = nullptr;
    WireBoardView* m_board = nullptr;
    WireInspectorView* m_inspector = nullptr;
    QDialog* m_naming = nullptr;
    QLineEdit* m_namingField = nullptr;
    QLabel* m_namingTitle = nullptr;
    QWidget* m_permission = nullptr;
};

} // namespace kv
