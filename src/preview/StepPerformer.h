#pragma once

// Carries out one step of any verb the runner does not handle itself. True when the step was
// carried out, false when it was refused (the run then stops). Called on the main thread; the
// performer keeps the runtime alive while it works on a step and may suspend.

#include "preview/StepRequest.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kv {

class PreviewRuntime;

class StepPerformer
{
public:
    virtual ~StepPerformer() = default;
    virtual QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime> runtime, StepRequest request) = 0;
    // Reads the rows of the named table kept outside the project into the play, as a load step
    // reads them, for what a screen shows without a step of its own (a picker's options); reads
    // nothing unless the performer reaches the table's source.
    virtual QCoro::Task<> readTable(std::shared_ptr<PreviewRuntime>, QString) { co_return; }
};

} // namespace kv
