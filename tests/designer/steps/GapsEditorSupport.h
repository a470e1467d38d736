#pragma once

// A store over a shop project whose screen "Orders" holds one control of every kind a step can
// name (each named after its kind, the table-bound ones bound to the table Orders), a button
// "Go" whose tapped handler holds the step being edited, and a second screen "Detail"; the
// project has a paper, an area, a setting and a variable. The step's gaps view stands in a
// window 308 points wide. The clock is fixed: `tick` moves it on so each edit is one undo step.

#include "core/models/behaviour/StepOwner.h"
#include "designer/steps/StepGapsView.h"
#include "store/ProjectStore.h"

#include <memory>

class QWidget;

namespace kv {
class FixedClock;
class InspectorMenu;
} // namespace kv

namespace kv::test {

struct GapsEditorFixture
{
    std::shared_ptr<FixedClock> clock;
    KelvasterProjectPtr project;
    KScreenPtr screen;
    KScreenPtr detail;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<QWidget> window;
    StepGapsView* view = nullptr;
    StepOwner owner;
    QUuid stepID;

    // A fresh step of the verb in the handler of "Go", shown in the view, with a fresh history.
    explicit GapsEditorFixture(ActionVerb verb);
    ~GapsEditorFixture();

    KelvasterObjectPtr named(const QString& name) const;
    ActionRulePtr step() const;
    void tick();
    // Chooses the menu's entry whose title is given, as a person's pick does; false when absent.
    static bool choose(InspectorMenu* menu, const QString& title);
    static QStringList titles(const InspectorMenu* menu);
};

} // namespace kv::test
