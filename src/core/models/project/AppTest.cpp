/*
 * Makes, stores and hashes app tests. A test begins either in made, with a new id and the clock's
 * time, or in decode, which fills a missing date from the clock too; the clock is passed in, so a
 * caller can fix the time.
 */
#include "core/models/project/AppTest.h"

#include "core/values/JsonWriter.h"

#include <algorithm>

namespace kv {

bool AppTest::hasExpectation() const
{
    // No steps at all gives false, as any_of does on an empty list.
    return std::any_of(steps.begin(), steps.end(),
                       [](const TestStep& step) { return isExpectation(step.kind); });
}

AppTest AppTest::made(const QString& sentence, bool spoken, QList<TestStep> steps, QStringList unclear,
                      const Clock& clock)
{
    // The values follow the declaration order of the struct's members, so reordering the fields
    // means reordering them here.
    return AppTest{QUuid::createUuid(), sentence, clock.now(), spoken, std::move(steps), std::move(unclear)};
}

AppTest AppTest::decode(JsonReader& reader, const Clock& clock)
{
    AppTest test;
    test.id = reader.uuidOrNew(u"id");
    test.sentence = reader.string(u"sentence");
    test.date = reader.optDate(u"date").value_or(clock.now());
    test.spoken = reader.boolean(u"spoken", false);
    test.steps = reader.objectList(u"steps", TestStep::decode);
    test.unclear = reader.stringList(u"unclear");
    return test;
}

AppTest AppTest::decode(JsonReader& reader)
{
    // For callers that can pass only a reader; the system clock stands in.
    return decode(reader, *Clock::system());
}

QJsonObject AppTest::encode() const
{
    JsonWriter writer;
    writer.set(u"id", id);
    writer.set(u"sentence", sentence);
    writer.set(u"date", date);
    writer.set(u"spoken", spoken);
    writer.setList(u"steps", steps, [](const TestStep& step) { return step.encode(); });
    writer.set(u"unclear", unclear);
    return writer.take();
}

size_t qHash(const AppTest& test, size_t seed)
{
    return qHashMulti(seed, test.id, test.sentence, test.date, test.spoken, test.steps, test.unclear);
}

} // namespace kv
