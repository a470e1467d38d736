#include "core/models/project/TestResult.h"

namespace kv {

TestResult TestResult::checksNothing()
{
    return TestResult{Verdict::unproven,
                      std::nullopt,
                      u"The test checks nothing — say what has to be true at the end."_qs,
                      {}};
}

size_t qHash(const TestResult& result, size_t seed)
{
    return qHashMulti(seed, rawText(result.verdict), result.failedStepID.has_value(),
                      result.failedStepID.value_or(QUuid()), result.reason, result.trail);
}

} // namespace kv
