#pragma once

// The flow inspector: the fixed 340-point column beside the wiring board. A band on top says what
// it is about; below it one of three panels, chosen by the board's selection in the store: the
// several-nodes panel (two or more nodes), the step panel (one step) or the flow narration (none).
// Every widget is made once and refreshed in place on the store's signals, so the step's fill-in
// form keeps its focus while the person types.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/StepOwner.h"
#include "preview/StepTrace.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kv {

class ActionRule;
class ChromeButton;
class KScreen;
class KelvaModule;
class KelvasterObject;
class KelvasterProject;
class ProjectStore;
class StepGapsView;
struct HandlerNote;
using ActionRulePtr = std::shared_ptr<ActionRule>;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvaModulePtr = std::shared_ptr<KelvaModule>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

class WireInspectorView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columnWidth = 340;
    static constexpr int sectionWidth = 308;

    // The flow the inspector tells about: an object's event, or a module.
    struct Flow
    {
        KelvasterObjectPtr object;
        KScreenPtr screen;
        StepOwner owner;
        std::optional<ActionTrigger> trigger;
        KelvaModulePtr module;
    };
    enum class Panel { narration, selection, step };
    enum class Band { none, selection, step, module, event };

    WireInspectorView(ProjectStore& store, Flow flow, QWidget* parent = nullptr);
    ~WireInspectorView() override;

    // Another flow (or the same one after the project was replaced); refreshes.
    void setFlow(Flow flow);
    const Flow& flow() const { return m_flow; }
    // Works out band and panel again from the store and refreshes them in place.
    void refresh();

    Panel panel() const { return m_panel; }
    Band band() const { return m_band; }
    // What the band shows: its badge symbol, title, subtitle and target chip (empty when absent).
    QString badgeSymbol() const;
    QString bandTitle() const;
    QString bandSubtitle() const;
    QString targetChipText() const;
    // The visible texts of the panel on show, top to bottom (captions as shown, upper-cased).
    QStringList panelTexts() const;
    // The step panel's four edit buttons (earlier, later, duplicate, remove) and the several-nodes
    // panel's "Remove these".
    ChromeButton* earlierButton() const { return m_earlier; }
    ChromeButton* laterButton() const { return m_later; }
    ChromeButton* duplicateButton() const { return m_duplicate; }
    ChromeButton* removeButton() const { return m_remove; }
    ChromeButton* removeTheseButton() const { return m_removeThese; }
    StepGapsView* gapsView() const { return m_gaps; }

    // The four kinds of row the panels are made of; each keeps no state.
    static QWidget* factRow(const QString& label, const QString& value, QWidget* parent);
    static QWidget* noteRow(const HandlerNote& note, QWidget* parent);
    static QWidget* branchOutputs(const ActionRule& branch, QWidget* parent);
    static QWidget* outcomeLine(StepTrace::Outcome outcome, QWidget* parent);
    // The words of a branch's way out: its steps' short titles joined by " · ", or the hint.
    static QString branchWayText(const QList<ActionRulePtr>& steps);
    // The icon, words and colour of an outcome line.
    static QString outcomeSymbol(StepTrace::Outcome outcome);
    static QString outcomeWords(StepTrace::Outcome outcome);
    static QColor outcomeColour(StepTrace::Outcome outcome, const QWidget* widget);

    // "What this flow does" for the flow as given.
    QString flowText() const;
    // The step's sentence in the inspector's context; the verb's title when nothing narrates.
    QString stepSentence(const ActionRulePtr& step) const;

private:
    struct Parts;

    void chooseBandAndPanel();
    void refreshBand();
    void refreshNarration();
    void refreshSelection();
    void refreshStep();
    void fillAppNow(QVBoxLayout* into);
    KScreenPtr contextScreen() const;
    void moveStep(int offset);
    void removeStep();

    ProjectStore& m_store;
    Flow m_flow;
    Panel m_panel = Panel::narration;
    Band m_band = Band::none;
    std::optional<QUuid> m_stepID;
    // The step whose panel holds the room its sentence has taken, and that room: setting a value
    // makes the sentence longer or shorter without moving the form below it.
    std::optional<QUuid> m_heldStepID;
    int m_heldSentenceHeight = 0;
    std::unique_ptr<Parts> m_parts;
    QStackedWidget* m_panels = nullptr;
    StepGapsView* m_gaps = nullptr;
    ChromeButton* m_earlier = nullptr;
    ChromeButton* m_later = nullptr;
    ChromeButton* m_duplicate = nullptr;
    ChromeButton* m_remove = nullptr;
    ChromeButton* m_removeThese = nullptr;
};

} // namespace kv
