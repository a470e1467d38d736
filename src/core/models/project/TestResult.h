#pragma once

// The outcome of one run of an app test. The latest one of each test is kept with the test when the
// project is saved, so that it is still there when the project is opened again.

#include "core/values/EnumTable.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>

namespace kv {

class JsonReader;

struct TestResult
{
    enum class Verdict { passed, failed, unproven };

    Verdict verdict = Verdict::unproven;
    // The step at which the run failed; none when no step failed.
    std::optional<QUuid> failedStepID;
    // Why, addressed to the person.
    QString reason;
    // What the run did, line by line.
    QStringList trail;

    // The verdict of a test without any expectation: it proves nothing.
    static TestResult checksNothing();

    static TestResult decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const TestResult&) const = default;
};

size_t qHash(const TestResult& result, size_t seed = 0);

template <> struct EnumTable<TestResult::Verdict>
{
    using V = TestResult::Verdict;
    static constexpr auto rows = std::to_array<EnumRow<V>>({
        {V::passed, u"passed"},
        {V::failed, u"failed"},
        {V::unproven, u"unproven"},
    });
};
static_assert(tableIsInDeclarationOrder<TestResult::Verdict>());

} // namespace kv
