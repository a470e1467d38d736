/*
 * Makes the fixed result for a test without expectations and carries results to and from JSON and
 * into hashes. The decoder and encoder must agree on the four keys, or saved results no longer
 * read back.
 */
#include "core/models/project/TestResult.h"

#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"

namespace kv {

TestResult TestResult::checksNothing()
{
    return TestResult{Verdict::unproven,
                      std::nullopt,
                      u"The test checks nothing — say what has to be true at the end."_qs,
                      {}};
}

TestResult TestResult::decode(JsonReader& reader)
{
    TestResult result;
    result.verdict = reader.requiredEnum(u"verdict", Verdict::unproven);
    result.failedStepID = reader.optUuid(u"failedStepID");
    result.reason = reader.string(u"reason");
    result.trail = reader.stringList(u"trail");
    return result;
}

QJsonObject TestResult::encode() const
{
    JsonWriter writer;
    writer.set(u"verdict", verdict);
    // The key is left out when no step failed, which decode reads as an optional id.
    if (failedStepID) writer.set(u"failedStepID", *failedStepID);
    writer.set(u"reason", reason);
    writer.set(u"trail", trail);
    return writer.take();
}

size_t qHash(const TestResult& result, size_t seed)
{
    // Presence is hashed beside the id because value_or turns a missing id into a null one, and
    // equality tells the two apart.
    return qHashMulti(seed, rawText(result.verdict), result.failedStepID.has_value(),
                      result.failedStepID.value_or(QUuid()), result.reason, result.trail);
}

} // namespace kv
