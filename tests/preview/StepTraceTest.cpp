/*
 * Checks how a step trace turns into JSON and back, how it compares and hashes, and how the
 * runtime numbers its traces. The first three tests work on plain values built by record and read
 * back by decoded. The last one starts a play and lets the runtime make the traces itself, since
 * numbering depends on when a play starts.
 */
#include "PreviewSupport.h"

#include "preview/StepTrace.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Only stepID varies; the other values are repeated in the literal JSON of the encoding test, so
// change both together.
StepTrace record(std::optional<QUuid> stepID)
{
    return StepTrace{
        7, u"Save"_qs, u"Home"_qs, u"TimeNow"_qs, u"Put the time in Clock"_qs, StepTrace::Outcome::refused,
        2, stepID};
}

std::optional<StepTrace> decoded(const QByteArray& json)
{
    auto result = JsonReader::decodeBytes(json, StepTrace::decode);
    if (!result) return std::nullopt;
    return *result;
}

} // namespace

TEST(StepTrace, EncodesExactlyItsKeys)
{
    const QUuid id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_qs);
    // QJsonObject keeps its keys sorted, so the expected text is in alphabetical and not in field
    // order. The id goes in with small letters and comes out in capitals, without braces.
    EXPECT_EQ(QJsonDocument(record(id).encode()).toJson(QJsonDocument::Compact),
              R"({"depth":2,"id":7,"outcome":"refused","owner":"Save","screen":"Home",)"
              R"("stepID":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","text":"Put the time in Clock",)"
              R"("verb":"TimeNow"})");
    // With no step the key is left out and not written as null, so eight keys become seven.
    const QJsonObject without = record(std::nullopt).encode();
    EXPECT_FALSE(without.contains(u"stepID"));
    EXPECT_EQ(without.size(), 7);

    for (const auto& original : {record(id), record(std::nullopt)}) {
        const auto back = decoded(QJsonDocument(original.encode()).toJson());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, original);
    }
}

TEST(StepTrace, DecodingIsStrictAboutItsKeys)
{
    // The closing brace is left off so that a case can add keys before it ends the object.
    const QByteArray whole =
        R"({"id":3,"owner":"Save","screen":"Home","verb":"SetText","text":"Say hi","outcome":"ran","depth":0)";
    struct Case
    {
        QByteArray json;
        bool decodes;
    };
    // Unknown keys are ignored and small letters in an id are accepted. A missing key, a wrong
    // JSON type, another letter case in the outcome or an unreadable stepID fails the whole
    // decode; a bad stepID does not count as an absent one.
    const Case cases[] = {
        {whole + "}", true},
        {whole + R"(,"extra":[1,2],"stepID":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"})", true},
        {R"({"id":3,"owner":"Save","screen":"Home","verb":"SetText","text":"Say hi","outcome":"ran"})",
         false},
        {R"({"owner":"Save","screen":"Home","verb":"SetText","text":"Say hi","outcome":"ran","depth":0})",
         false},
        {R"({"id":3,"owner":"Save","screen":"Home","verb":"SetText","text":"Say hi","outcome":"Ran","depth":0})",
         false},
        {R"({"id":3,"owner":"Save","screen":"Home","verb":"SetText","text":7,"outcome":"ran","depth":0})",
         false},
        {R"({"id":"3","owner":"Save","screen":"Home","verb":"SetText","text":"x","outcome":"ran","depth":0})",
         false},
        {whole + R"(,"stepID":"not an id"})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.json).has_value(), c.decodes) << c.json.toStdString();
    const auto read = decoded(cases[1].json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stepID, QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_qs));
    EXPECT_EQ(read->text, u"Say hi");
}

TEST(StepTrace, EqualityAndHashing)
{
    const QUuid id = QUuid::createUuid();
    StepTrace other = record(id);
    other.id = 8;
    EXPECT_NE(record(id), other);
    EXPECT_NE(record(id), record(std::nullopt));

    // "é" written as one letter and as e with an accent are the same text.
    StepTrace composed = record(id);
    composed.text = u"Caf\u00e9"_qs;
    StepTrace decomposed = record(id);
    decomposed.text = u"Cafe\u0301"_qs;
    EXPECT_EQ(composed, decomposed);
    // Equal values must hash alike, or a hash container would keep both spellings as separate
    // entries.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_EQ(qHash(record(id)), qHash(record(id)));
    EXPECT_NE(qHash(record(id)), qHash(record(std::nullopt)));

    EXPECT_EQ(enumFromRaw<StepTrace::Outcome>(u"skipped"), StepTrace::Outcome::skipped);
    EXPECT_FALSE(enumFromRaw<StepTrace::Outcome>(u"Ran"));
}

TEST(StepTrace, TheRuntimeNumbersItsRecordsFromEachStart)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    p.start(home);
    const auto now = ActionRule::make(ActionVerb::putTheTimeIn);
    for (int i = 0; i < 3; ++i)
        p.runtime->traceStep(*now, *home, *home, *p.project, StepTrace::Outcome::ran, 1);
    ASSERT_EQ(p.runtime->trace().size(), 3);
    EXPECT_EQ(p.runtime->trace().last().id, 3);
    EXPECT_EQ(p.runtime->trace().last().verb, u"TimeNow");
    EXPECT_EQ(p.runtime->trace().last().stepID, now->id);

    // A new start empties the trace and counts from 1 again, so an id is unique only within one
    // play.
    p.start(home);
    EXPECT_TRUE(p.runtime->trace().isEmpty());
    p.runtime->traceStep(*now, *home, *home, *p.project, StepTrace::Outcome::ran, 0);
    EXPECT_EQ(p.runtime->trace().last().id, 1);
}
