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
};

} // namespace kv
