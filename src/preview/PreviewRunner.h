#pragma once

// The walk over a step list of the playing app: the budget, conditions, the control-flow verbs
// (if … otherwise, depending on a value, for each row, calling a module) and the hand-over of every
// other step to the performer. A list that never suspends runs to its end in one go; a stop anywhere
// stops every list around it.

#include "preview/PreviewRuntime.h"

namespace kv {

class PreviewRunner
{
public:
    // One list run: its steps, on whose behalf, where, and how deeply nested.
    struct Frame
    {
        QList<ActionRulePtr> steps;
        KelvasterObjectPtr owner;
        std::shared_ptr<KScreen> screen;
        std::shared_ptr<KelvasterProject> project;
        std::optional<qint64> eventValue;
        EventFacts facts;
        qint64 depth = 0;
        quint64 play = 0;
    };

    static constexpr QStringView circleNotice = u"Modules are calling each other in a circle \u2014 stopped.";
    static constexpr QStringView everyRowOption = u"Every row in the table";
    // A row walk longer than this shows a progress and gives way to other work every so many rows.
    static constexpr qint64 rowsPerPause = 200;

    static QCoro::Task<bool> run(std::shared_ptr<PreviewRuntime> runtime, Frame frame);

private:
    static Frame nested(const Frame& frame, QList<ActionRulePtr> steps);
    static QCoro::Task<bool> choose(std::shared_ptr<PreviewRuntime> runtime, Frame frame, ActionRulePtr step);
    static QCoro::Task<bool> forEachRow(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                        ActionRulePtr step);
    static QCoro::Task<bool> callModule(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                        ActionRulePtr step);
    static QCoro::Task<bool> perform(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                     ActionRulePtr step);
    static void recordResult(PreviewRuntime& runtime, const ActionRule& step,
                             const KelvasterProject& project);
};

} // namespace kv
