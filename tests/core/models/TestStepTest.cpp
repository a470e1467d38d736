/*
 * Checks app tests and their steps: the English sentence a step reads as, which kinds count as
 * expectations, the strict JSON of both, and the result for a test that checks nothing. The step
 * helper builds table rows with a new id each time, and FixedClock supplies the date so that
 * encoded tests can be compared byte for byte. A TestStep is checked alone first, then inside an
 * AppTest, whose decoding passes on a step's failure together with its path.
 */
#include "core/models/project/TestStep.h"
#include "core/models/project/AppTest.h"
#include "core/models/project/TestResult.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

// Count stays unset unless given, which is different from 0: a tap on Customers with no count
// reads "Tap Customers", with 0 it reads "Tap row 0 of Customers".
TestStep step(TestStep::Kind kind, QString target, QString text = {},
              std::optional<qint64> count = std::nullopt)
{
    return TestStep{QUuid::createUuid(), kind, std::move(target), std::move(text), count};
}

using kv::test::parse;

} // namespace

TEST(TestStep, Sentences)
{
    using K = TestStep::Kind;
    // Several rows pin a rule. Only the exact text off turns a toggle off; Off and an empty text
    // turn it on. A count wins over the text in selectRow, so Boiler with 2 gives row 2. An unset
    // row count reads as 0, and 1 alone takes the singular. A single space is a text, so the alert
    // sentence quotes it, while an empty text drops the mentioning part. Every kind has at least
    // one row here.
    const struct
    {
        TestStep step;
        const char* sentence;
    } cases[] = {
        {step(K::open, "Customers"), "Open Customers"},
        {step(K::tap, "Customers", {}, 3), "Tap row 3 of Customers"},
        {step(K::tap, "Customers"), "Tap Customers"},
        {step(K::tap, "Customers", {}, 0), "Tap row 0 of Customers"},
        {step(K::type, "Name", "Anna \"Ann\" Roth"), "Type “Anna \"Ann\" Roth” into Name"},
        {step(K::pick, "Status", "Open"), "Pick “Open” in Status"},
        {step(K::toggle, "Paid", "off"), "Turn Paid off"},
        {step(K::toggle, "Paid", "Off"), "Turn Paid on"},
        {step(K::toggle, "Paid", ""), "Turn Paid on"},
        {step(K::selectRow, "Jobs", "Boiler"), "Select the row of Jobs holding “Boiler”"},
        {step(K::selectRow, "Jobs", "Boiler", 2), "Select row 2 of Jobs"},
        {step(K::back, {}), "Go back"},
        {step(K::dismiss, {}), "Close the sheet"},
        {step(K::confirm, {}), "Answer yes"},
        {step(K::expectText, "Total", "12.50"), "Expect Total to contain “12.50”"},
        {step(K::expectWholeText, "Total", "12.50"), "Expect Total to read “12.50”"},
        {step(K::tapArea, "AreaGrid1", "Bookings"), "Tap the tile “Bookings” of AreaGrid1"},
        {step(K::putAway, {}), "Put the app away"},
        {step(K::bringBack, {}), "Bring the app back"},
        {step(K::expectNotice, {}), "Expect a notice"},
        {step(K::expectNotice, {}, "Reminder set"), "Expect a notice mentioning “Reminder set”"},
        {step(K::expectScreenText, {}, "Welcome"), "Expect the screen to show “Welcome”"},
        {step(K::expectScreenText, "Home", "Welcome"), "Expect the screen Home to show “Welcome”"},
        {step(K::expectRowContains, "Jobs", "Boiler"), "Expect Jobs to have a row with “Boiler”"},
        {step(K::expectRowMissing, "Jobs", "Boiler"), "Expect no row with “Boiler” in Jobs"},
        {step(K::expectRowCount, "Jobs", {}, 1), "Expect Jobs to have 1 row"},
        {step(K::expectRowCount, "Jobs", {}, 0), "Expect Jobs to have 0 rows"},
        {step(K::expectRowCount, "Jobs"), "Expect Jobs to have 0 rows"},
        {step(K::expectRowCount, "Jobs", {}, 2), "Expect Jobs to have 2 rows"},
        {step(K::expectScreen, "Invoice"), "Expect to be on Invoice"},
        {step(K::expectAlert, {}), "Expect an alert"},
        {step(K::expectAlert, {}, " "), "Expect an alert mentioning “ ”"},
        {step(K::expectAlert, {}, "fill in"), "Expect an alert mentioning “fill in”"},
        {step(K::expectNoAlert, {}), "Expect no alert"},
        {step(K::expectVisible, "Save"), "Expect Save to be visible"},
        {step(K::expectHidden, "Save"), "Expect Save to be hidden"},
        {step(K::expectEnabled, "Save"), "Expect Save to be enabled"},
        {step(K::expectDisabled, "Save"), "Expect Save to be disabled"},
        {step(K::expectTableCount, "Orders", {}, 1), "Expect the table Orders to hold 1 row"},
        {step(K::expectTableCount, "Orders", {}, 5), "Expect the table Orders to hold 5 rows"},
        {step(K::expectTableContains, "Orders", "A-17"), "Expect the table Orders to hold a row with “A-17”"},
        {step(K::expectEmpty, "Notes"), "Expect Notes to be empty"},
    };
    // The curly quotes take several bytes each in UTF-8, so the expected text is decoded as UTF-8
    // before comparing.
    for (const auto& c : cases)
        EXPECT_EQ(c.step.sentence(), QString::fromUtf8(c.sentence));
}

TEST(TestStep, KindsAndExpectations)
{
    QStringList expectations, actions;
    // Walks the kinds in the order allCases gives and splits them into two lists. Twelve actions
    // and 17 expectations make 29 kinds, so a new kind breaks this test until it is counted on one
    // side.
    for (auto kind : allCases<TestStep::Kind>())
        (isExpectation(kind) ? expectations : actions) << rawText(kind);
    EXPECT_EQ(actions, QStringList({"open", "tap", "type", "pick", "toggle", "selectRow", "back", "dismiss",
                                    "confirm", "tapArea", "putAway", "bringBack"}));
    EXPECT_EQ(expectations.size(), 17);
    EXPECT_EQ(expectations.first(), u"expectText"_qs);
    EXPECT_EQ(expectations.last(), u"expectScreenText"_qs);
}

TEST(TestStep, JsonIsStrict)
{
    const TestStep tap{
        QUuid("{0A1B2C3D-0000-4000-8000-00000000000B}"), TestStep::Kind::tap, "Customers", {}, std::nullopt};
    // An unset count writes no key, but an empty text is still written. Keys come out in
    // alphabetical order because QJsonObject keeps them sorted.
    EXPECT_EQ(
        QJsonDocument(tap.encode()).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","target":"Customers","text":""})"));
    TestStep counted = tap;
    counted.count = 3;
    EXPECT_EQ(counted.encode().value(u"count").toInteger(), 3);
    EXPECT_EQ(JsonReader::decode(counted.encode(), TestStep::decode), counted);

    // The first four texts each lack one required key: id, kind, target, text. The next two show
    // that kind matches exactly, by case and without spaces, and the last that count must be a
    // whole number.
    const char* refused[] = {
        R"({"kind":"tap","target":"A","text":""})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","target":"A","text":""})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","text":""})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","target":"A"})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"Tap","target":"A","text":""})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"select Row","target":"A","text":""})",
        R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","target":"A","text":"","count":1.5})",
    };
    for (const char* json : refused)
        EXPECT_FALSE(JsonReader::decode(parse(json), TestStep::decode).has_value()) << json;

    // A part of a text, as one designer wrote it for "contains", reads as the step that asks for a
    // part: expectText, which every test saved before "shows" meant the whole text asks for too.
    const auto legacy = JsonReader::decode(
        parse(R"({"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"expectTextContains","target":"Total","text":"EUR"})"),
        TestStep::decode);
    ASSERT_TRUE(legacy.has_value());
    EXPECT_EQ(legacy->kind, TestStep::Kind::expectText);
    // Encoding writes the current name, so the older one disappears once a step is read and saved
    // again.
    EXPECT_EQ(legacy->encode().value(u"kind").toString(), u"expectText"_qs);
}

TEST(AppTest, Json)
{
    const FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc()));
    // Wraps decode because JsonReader passes just the reader, while AppTest needs a clock for a
    // missing date. The clock is captured by reference and must outlive the lambda.
    const auto reader = [&](JsonReader& r) { return AppTest::decode(r, clock); };
    const auto onlySentence = JsonReader::decode(parse(R"({"sentence":"Add a customer"})"), reader);
    ASSERT_TRUE(onlySentence.has_value());
    EXPECT_EQ(onlySentence->sentence, u"Add a customer"_qs);
    EXPECT_EQ(onlySentence->date, clock.now());
    EXPECT_FALSE(onlySentence->spoken);
    EXPECT_TRUE(onlySentence->steps.isEmpty());
    EXPECT_TRUE(onlySentence->unclear.isEmpty());
    EXPECT_FALSE(onlySentence->id.isNull());
    EXPECT_NE(onlySentence->id, JsonReader::decode(parse(R"({"sentence":"Add a customer"})"), reader)->id);

    const TestStep tap{
        QUuid("{0A1B2C3D-0000-4000-8000-00000000000B}"), TestStep::Kind::tap, "Customers", {}, 3};
    const AppTest test{QUuid("{0A1B2C3D-0000-4000-8000-00000000000C}"),
                       "Tap the third customer",
                       clock.now(),
                       true,
                       {tap},
                       {"quickly"}};
    // Byte equality pins the alphabetical key order, the date in UTC with a Z, and upper-case ids.
    EXPECT_EQ(
        QJsonDocument(test.encode()).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"date":"2026-03-02T09:30:00Z","id":"0A1B2C3D-0000-4000-8000-00000000000C",)"
            R"("sentence":"Tap the third customer","spoken":true,"steps":[{"count":3,)"
            R"("id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","target":"Customers","text":""}],)"
            R"("unclear":["quickly"]})"));
    const auto back = JsonReader::decode(test.encode(), reader);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, test);
    // Equal values must hash alike, or lookups in a QSet or QHash would miss them.
    EXPECT_EQ(qHash(*back), qHash(test));

    const AppTest made = AppTest::made("Tap the third customer", true, {tap}, {"quickly"}, clock);
    EXPECT_EQ(made.date, clock.now());
    EXPECT_NE(made.id, test.id);
    // The steps alone are compared, since made gives the test an id of its own.
    EXPECT_EQ(made.encode().value(u"steps"), test.encode().value(u"steps"));

    // The sentence is missing as well, yet the path reported is that of the text key the step
    // lacks.
    const auto broken = JsonReader::decode(
        parse(R"({"steps":[{"id":"0A1B2C3D-0000-4000-8000-00000000000B","kind":"tap","target":"A"}]})"),
        reader);
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().path, u"steps[0].text"_qs);
}

TEST(AppTest, HasExpectation)
{
    using K = TestStep::Kind;
    // One expectation anywhere in the list is enough; an empty list or one of actions alone has
    // none.
    const struct
    {
        QList<TestStep> steps;
        bool expects;
    } cases[] = {
        {{}, false},
        {{step(K::open, "Jobs"), step(K::tap, "Add"), step(K::back, {})}, false},
        {{step(K::expectNoAlert, {})}, true},
        {{step(K::open, "Jobs"), step(K::expectEmpty, "Notes")}, true},
    };
    // The extra parentheses keep the commas in the braces from being taken as separators of macro
    // arguments.
    for (const auto& c : cases)
        EXPECT_EQ((AppTest{QUuid::createUuid(), {}, {}, false, c.steps, {}}.hasExpectation()), c.expects);
}

TEST(TestResult, ChecksNothing)
{
    const TestResult result = TestResult::checksNothing();
    EXPECT_EQ(result.verdict, TestResult::Verdict::unproven);
    EXPECT_EQ(result.reason, u"The test checks nothing — say what has to be true at the end."_qs);
    // No step failed, so there is no step to point at; the verdict is unproven rather than failed.
    EXPECT_EQ(result.failedStepID, std::nullopt);
    EXPECT_TRUE(result.trail.isEmpty());
    QStringList raws;
    for (auto verdict : allCases<TestResult::Verdict>())
        raws << rawText(verdict);
    EXPECT_EQ(raws, QStringList({"passed", "failed", "unproven"}));
}
