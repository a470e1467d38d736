/*
 * Checks how action steps and the handlers that hold them are read from JSON, written back, copied
 * and searched. JSON text goes through parse and JsonReader::decode, which gives either a shared
 * object or an error whose path points at the offending key; the tests then look at fields, or
 * encode the object and compare the JSON. Each test builds its own objects, though NoteDateLine
 * leaves the TZ environment variable set for the rest of the process.
 */
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;

namespace {

using kv::test::parse;

std::expected<ActionRulePtr, JsonError> readStep(const char* text)
{
    return JsonReader::decode(parse(text), ActionRule::decode);
}

std::expected<EventHandlerPtr, JsonError> readHandler(const char* text)
{
    return JsonReader::decode(parse(text), EventHandler::decode);
}

QStringList keysOf(const QJsonObject& o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

} // namespace

TEST(StepModel, StepWithOnlyAVerbTakesTheStartingValues)
{
    auto step = readStep(R"({"verb":"ShowAlert"})");
    ASSERT_TRUE(step.has_value());
    const ActionRule& s = **step;
    EXPECT_FALSE(s.id.isNull());
    EXPECT_EQ(s.verb, ActionVerb::showAlert);
    EXPECT_EQ(s.stringValue, QString());
    EXPECT_TRUE(s.boolValue);
    EXPECT_EQ(s.numberValue, 0);
    EXPECT_FALSE(s.confirms);
    EXPECT_TRUE(s.thenSteps.isEmpty() && s.elseSteps.isEmpty() && s.arguments.isEmpty());
    EXPECT_FALSE(s.targetObjectID || s.sourceObjectID || s.targetTable || s.condition || s.valueRef ||
                 s.position || s.columnName || s.resultColumn || s.targetPreference || s.place || s.areaID ||
                 s.option || s.paperName || s.moduleID);
}

TEST(StepModel, NewStepWritesExactlyTheNineKeys)
{
    const QJsonObject json = ActionRule(ActionVerb::goBack).encode();
    EXPECT_EQ(keysOf(json), (QStringList{"arguments", "boolValue", "confirms", "elseSteps", "id",
                                         "numberValue", "stringValue", "thenSteps", "verb"}));
    EXPECT_EQ(json.value(u"verb").toString(), u"GoBack"_qs);
    // QUuid writes lower case by default, so encode has to raise it. The id is random, hence the
    // comparison with its own upper-case form.
    EXPECT_EQ(json.value(u"id").toString(), json.value(u"id").toString().toUpper());
}

TEST(StepModel, FailuresOfStepsFailTheirHandler)
{
    struct Case
    {
        const char* json;
        const char* path;
    };
    // A path runs from the handler's root with a list index and key for each level, as in
    // steps[0].thenSteps[0].boolValue for a text where a flag belongs. A missing key is reported
    // where it should stand, and names match by case, so Goback is refused although GoBack is a
    // verb.
    const Case cases[] = {
        {R"({"trigger":"Tapped","steps":[{"stringValue":"x"}]})", "steps[0].verb"},
        {R"({"trigger":"Tapped","steps":[{"verb":"Goback"}]})", "steps[0].verb"},
        {R"({"trigger":"Tapped","steps":[{"verb":"Branch","thenSteps":[{"verb":"GoBack","boolValue":"yes"}]}]})",
         "steps[0].thenSteps[0].boolValue"},
        {R"({"trigger":"Tapped","steps":[{"verb":"Branch","condition":{"test":"IsEmpty"}}]})",
         "steps[0].condition.value"},
        {R"({"trigger":"Tapped","steps":[{"verb":"SetText","valueRef":{"variableName":"v"}}]})",
         "steps[0].valueRef.property"},
        {R"({"trigger":"Tapped","notes":[{"id":"5F0C2C1E-8D5B-4F0E-9A59-2B3C4D5E6F70","text":"t","date":"2026-03-05T09:07:00Z","result":"r"}]})",
         "notes[0].spoken"},
        {R"({"steps":[]})", "trigger"},
        {R"({"trigger":"Selectd"})", "trigger"},
    };
    for (const auto& c : cases) {
        auto handler = readHandler(c.json);
        // Stops here on success, because calling error() on an expected that holds a value is
        // undefined.
        ASSERT_FALSE(handler.has_value()) << c.json;
        EXPECT_EQ(handler.error().path, QString::fromUtf8(c.path)) << c.json;
    }
}

TEST(StepModel, FlagsAndOptionalKeysRoundTrip)
{
    auto step = ActionRule::make(ActionVerb::setEnabled);
    // False is the telling value: the flag starts as true, so a dropped key would come back as
    // true, as the last line of this test shows.
    step->boolValue = false;
    step->targetTable = u"Orders"_qs;
    step->valueRef = ValueRef::parameter(u"amount"_qs);
    step->position = WirePosition{10.5, -3};
    step->arguments.insert(u"name"_qs, ModuleArgument{u"Ann"_qs, std::nullopt});
    step->condition =
        std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isEmpty, QString());
    const QJsonObject json = step->encode();
    EXPECT_FALSE(json.value(u"boolValue").toBool(true));
    // The condition was made without an id, so its JSON has no id key, while its empty value is
    // still written.
    EXPECT_EQ(json.value(u"condition").toObject(),
              (QJsonObject{{u"test"_qs, u"IsEmpty"_qs}, {u"value"_qs, QString()}}));

    auto back = JsonReader::decode(json, ActionRule::decode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)->encode(), json);
    EXPECT_FALSE((*back)->boolValue);
    EXPECT_TRUE(readStep(R"({"verb":"SetEnabled"})").value()->boolValue);
}

TEST(StepModel, HandlerIdentityAndNotes)
{
    const char* json = R"({"trigger":"Tapped"})";
    EXPECT_NE(readHandler(json).value()->id, readHandler(json).value()->id);
    EventHandler handler(ActionTrigger::tapped);
    EXPECT_FALSE(handler.encode().contains(u"notes"));
    handler.notes.append(HandlerNote{QUuid::createUuid(), u"Save it"_qs,
                                     QDateTime(QDate(2026, 3, 5), QTime(9, 7), QTimeZone::utc()), false,
                                     u"1 step"_qs});
    EXPECT_EQ(handler.encode().value(u"notes").toArray().size(), 1);
    auto back = JsonReader::decode(handler.encode(), EventHandler::decode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)->notes, handler.notes);
}

TEST(StepModel, NoteDateLine)
{
    // Set before dateLine runs, so that a conversion to local time leaves 09:07 as it is on a
    // machine in another zone.
    qputenv("TZ", "UTC");
    HandlerNote typed{QUuid::createUuid(), QString(),
                      QDateTime(QDate(2026, 3, 5), QTime(9, 7), QTimeZone::utc()), false, QString()};
    EXPECT_EQ(typed.dateLine(), u"5 Mar 2026, 09:07 (typed)"_qs);
    typed.spoken = true;
    EXPECT_EQ(typed.dateLine(), u"5 Mar 2026, 09:07 (spoken)"_qs);
}

TEST(StepModel, DeepCopyRenewsEveryIdAndCopiesTheCondition)
{
    // Builds a tree with steps two levels down on the then side and one on the else side, so a
    // copy that renews ids at the top level alone would fail.
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->condition =
        std::make_shared<ActionCondition>(QUuid::createUuid(), ActionCondition::Test::isGreater, u"100"_qs);
    branch->paperName = u"Invoice"_qs;
    branch->position = WirePosition{4, 5};
    auto inner = ActionRule::make(ActionVerb::showAlert);
    inner->thenSteps.append(ActionRule::make(ActionVerb::goBack));
    branch->thenSteps.append(inner);
    branch->elseSteps.append(ActionRule::make(ActionVerb::goBack));

    auto copy = branch->copy();
    EXPECT_NE(copy->id, branch->id);
    // Pointers are compared here: the copy needs its own condition, or an edit to one step would
    // change the other.
    EXPECT_NE(copy->condition, branch->condition);
    EXPECT_EQ(copy->condition->encode(), branch->condition->encode());
    EXPECT_NE(copy->thenSteps[0]->id, inner->id);
    EXPECT_NE(copy->thenSteps[0]->thenSteps[0]->id, inner->thenSteps[0]->id);
    EXPECT_NE(copy->elseSteps[0]->id, branch->elseSteps[0]->id);

    // Apart from the ids, the two trees are the same.
    auto withoutIds = [](QJsonObject o) {
        QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Compact);
        // The pattern matches the key id alone, with 36 upper-case hex digits or dashes. Keys such
        // as targetObjectID keep their values, so a wrong reference would still show.
        static const QRegularExpression ids(u"\"id\":\"[0-9A-F-]{36}\""_qs);
        return QString::fromUtf8(text).replace(ids, u"\"id\":\"\""_qs);
    };
    EXPECT_EQ(withoutIds(copy->encode()), withoutIds(branch->encode()));
    // The search descends from branch through inner and gives back the shared step itself, not a
    // copy; an unknown id gives null.
    EXPECT_EQ(findStep({branch}, inner->thenSteps[0]->id), inner->thenSteps[0]);
    EXPECT_EQ(findStep({branch}, QUuid::createUuid()), nullptr);
}
