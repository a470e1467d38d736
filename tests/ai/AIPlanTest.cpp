/*
 * Reads plan JSON into a Plan, checks what each kind of value turns into, and writes plans back
 * out. Readable text goes through read, or through field when a single field is enough, while
 * tests of unreadable text call readPlan and look at the DecodingError. Between them they separate
 * strict keys, where a wrong type stops the whole reading, from loose ones, where a value is
 * converted or dropped. The last tests cover encode and planTextForModel, including a plan that is
 * written and read again.
 */
#include "ai/AIPlan.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;
using namespace kv::AIDesigner;

namespace {

// Meant for text that has to be readable. If it is not, the failure message shows the path and the
// explanation, and a default Plan is returned so that the test can carry on.
Plan read(const char* json)
{
    auto plan = readPlan(QByteArray(json));
    EXPECT_TRUE(plan.has_value()) << (plan ? ""
                                           : qPrintable(plan.error().codingPath + u' ' +
                                                        plan.error().explanation));
    return plan.value_or(Plan{});
}

// The first field of the first screen of a plan that has only that field.
Plan::Field field(const QByteArray& fieldJson)
{
    // value(0) gives a default element when a list is empty, so a plan that could not be read ends
    // in failed comparisons and not in an index out of range.
    return read(QByteArray(R"({"screens":[{"fields":[)" + fieldJson + "]}]}").constData())
        .screens.value(0)
        .fields.value(0);
}

} // namespace

TEST(AIPlanTest, AnEmptyObjectIsAPlanOfDefaults)
{
    // No key at the top level is required, so an empty object already makes a plan.
    const Plan plan = read("{}");
    EXPECT_EQ(plan.name, u"My App"_qs);
    EXPECT_EQ(plan.summary, QString());
    EXPECT_TRUE(plan.tables.isEmpty());
    EXPECT_TRUE(plan.screens.isEmpty());
    EXPECT_TRUE(plan.areas.isEmpty());
    EXPECT_TRUE(plan.capabilities.isEmpty());
    EXPECT_TRUE(plan.variables.isEmpty());
    EXPECT_TRUE(plan.questions.isEmpty());
    // Keys are matched with their letter case: "Name" is not the name.
    EXPECT_EQ(read(R"({"Name":"Shop"})").name, u"My App"_qs);
    // An empty name is a name.
    EXPECT_EQ(read(R"({"name":""})").name, QString());
}

TEST(AIPlanTest, AWellFormedPlanReadsEveryRecord)
{
    // The side is "left" and start is true, both the opposite of their defaults, so a key that was
    // skipped would be noticed.
    const Plan plan = read(R"({
      "name": "Job Book", "summary": "Jobs and customers.",
      "tables": [{"name": "Jobs", "columns": [{"name": "Title"}, {"name": "Due", "type": "date"}],
                  "rows": [["Fix roof", "2026-03-01"], []]}],
      "screens": [{"name": "Home", "title": "Jobs", "start": true, "tab": "Jobs", "tabIcon": "hammer",
                   "fields": [{"kind": "ListBox", "name": "JobList", "table": "Jobs", "columns": ["Title"],
                               "fills": true, "steps": [{"verb": "OpenScreen", "screen": "Detail"}]}],
                   "barButtons": [{"name": "Add", "caption": "Add", "icon": "plus", "side": "left",
                                   "steps": [{"verb": "PresentModal", "screen": "New"}]}]}],
      "areas": [{"name": "Office", "subtitle": "Paperwork", "symbol": "tray", "badgeTable": "Jobs",
                 "tabs": [{"caption": "Jobs", "icon": "list.bullet", "screen": "Home"}]}],
      "capabilities": ["Camera", "Location"],
      "variables": [{"name": "Total", "type": "amount", "screen": "Home", "remember": true, "startValue": "0"}],
      "questions": [{"question": "Do you bill by the hour?", "options": ["Yes", "No"]}]
    })");

    EXPECT_EQ(plan.name, u"Job Book"_qs);
    EXPECT_EQ(plan.summary, u"Jobs and customers."_qs);
    ASSERT_EQ(plan.tables.size(), 1);
    EXPECT_EQ(plan.tables[0].name, u"Jobs"_qs);
    // Title has no type and takes "Text", while the type of Due stays "date" in the plan's own
    // spelling.
    EXPECT_EQ(plan.tables[0].columns,
              (QList<Plan::Table::Column>{{u"Title"_qs, u"Text"_qs}, {u"Due"_qs, u"date"_qs}}));
    // Rows are not padded to the number of columns: the second row stays empty although the table
    // has two.
    EXPECT_EQ(plan.tables[0].rows, (QList<QStringList>{{u"Fix roof"_qs, u"2026-03-01"_qs}, {}}));

    ASSERT_EQ(plan.screens.size(), 1);
    const Plan::Screen& home = plan.screens[0];
    EXPECT_EQ(home.name, u"Home"_qs);
    EXPECT_EQ(home.title, u"Jobs"_qs);
    EXPECT_TRUE(home.start);
    EXPECT_EQ(home.tab, u"Jobs"_qs);
    EXPECT_EQ(home.tabIcon, u"hammer"_qs);
    ASSERT_EQ(home.fields.size(), 1);
    EXPECT_EQ(home.fields[0].kind, u"ListBox"_qs);
    EXPECT_EQ(home.fields[0].columns, QStringList{u"Title"_qs});
    EXPECT_EQ(home.fields[0].fills, true);
    // The steps are optional, so their presence is settled before the arrow is used on them.
    ASSERT_TRUE(home.fields[0].steps.has_value());
    EXPECT_EQ(home.fields[0].steps->value(0).verb, u"OpenScreen"_qs);
    EXPECT_EQ(home.fields[0].steps->value(0).screen, u"Detail"_qs);
    ASSERT_EQ(home.barButtons.size(), 1);
    EXPECT_EQ(home.barButtons[0].side, u"left"_qs);
    EXPECT_EQ(home.barButtons[0].icon, u"plus"_qs);

    ASSERT_EQ(plan.areas.size(), 1);
    EXPECT_EQ(plan.areas[0].badgeTable, u"Jobs"_qs);
    EXPECT_EQ(plan.areas[0].tabs, (QList<Plan::Area::Tab>{{u"Jobs"_qs, u"list.bullet"_qs, u"Home"_qs}}));
    EXPECT_EQ(plan.capabilities, (QStringList{u"Camera"_qs, u"Location"_qs}));
    // The values stand in member order: name, type, screen, remember, start value.
    EXPECT_EQ(plan.variables,
              (QList<Plan::Variable>{{u"Total"_qs, u"amount"_qs, u"Home"_qs, true, u"0"_qs}}));
    EXPECT_EQ(plan.questions,
              (QList<Plan::Question>{{u"Do you bill by the hour?"_qs, {u"Yes"_qs, u"No"_qs}}}));
}

TEST(AIPlanTest, MissingKeysOfRecordsTakeTheirDefaults)
{
    // Almost every record is an empty object, so the values checked below are the defaults of
    // single keys.
    const Plan plan = read(R"({"tables":[{"columns":[{}]}], "screens":[{"barButtons":[{}, {"steps":[]}]}],
                               "areas":[{"tabs":[{}]}], "questions":[{}]})");
    EXPECT_EQ(plan.tables[0].name, u"Table"_qs);
    EXPECT_EQ(plan.tables[0].columns[0], (Plan::Table::Column{u"Column"_qs, u"Text"_qs}));
    EXPECT_EQ(plan.screens[0].name, u"Screen1"_qs);
    // The title has no default text of its own but follows the name, which is itself a default
    // here.
    EXPECT_EQ(plan.screens[0].title, u"Screen1"_qs);
    EXPECT_FALSE(plan.screens[0].start);
    EXPECT_EQ(plan.screens[0].barButtons[0].name, u"BarButton1"_qs);
    EXPECT_EQ(plan.screens[0].barButtons[0].side, u"right"_qs);
    // A missing steps key and an empty list stay apart: the first button has no list at all, the
    // second has one without entries.
    EXPECT_FALSE(plan.screens[0].barButtons[0].steps.has_value());
    EXPECT_EQ(plan.screens[0].barButtons[1].steps, QList<Plan::Step>());
    EXPECT_EQ(plan.areas[0].name, u"Area"_qs);
    EXPECT_EQ(plan.areas[0].symbol, u"square.grid.2x2"_qs);
    EXPECT_EQ(plan.areas[0].tabs[0], (Plan::Area::Tab{u"Tab"_qs, u"square"_qs, QString()}));
    EXPECT_EQ(plan.questions[0], Plan::Question{});

    // A screen without a title takes its name as read; an empty title stays empty.
    EXPECT_EQ(read(R"({"screens":[{"name":"Orders"}]})").screens[0].title, u"Orders"_qs);
    // Only a missing title takes the name. An empty one was given by the plan and is kept.
    EXPECT_EQ(read(R"({"screens":[{"name":"Orders","title":""}]})").screens[0].title, QString());
    // Null counts as missing.
    EXPECT_EQ(read(R"({"name":null,"screens":[{"name":null,"fields":null}]})").screens[0].name,
              u"Screen1"_qs);
}

TEST(AIPlanTest, TrimmedTextsLoseBlanksAtTheirEndsAndCountAsMissingWhenBlank)
{
    // A caption of nothing but blanks is treated as if the key were absent, not as an empty text.
    EXPECT_FALSE(field(R"({"caption":"   "})").caption.has_value());
    // In this ordinary literal the doubled backslash leaves a JSON escape, so the reader meets a
    // real tab.
    EXPECT_EQ(field("{\"caption\":\" Name\\t\"}").caption, u"Name"_qs);
    // Trimming takes blanks and tabs but stops at a line break, which stays part of the caption.
    EXPECT_EQ(field(R"({"caption":"Name\n"})").caption, u"Name\n"_qs);
    // The no-break space U+00A0 and the thin space U+2009 count as blanks too.
    EXPECT_EQ(field("{\"caption\":\"\\u00a0Name\\u2009\"}").caption, u"Name"_qs);
    // Plain texts stay as written.
    EXPECT_EQ(field(R"({"name":" Job "})").name, u" Job "_qs);
    // A blank area symbol takes the default.
    EXPECT_EQ(read(R"({"areas":[{"symbol":" "}]})").areas[0].symbol, u"square.grid.2x2"_qs);
}

TEST(AIPlanTest, LooseTextListsTakeSingleValuesNumbersAndBooleans)
{
    struct Case
    {
        const char* json;
        // Absent for a missing or null key, and an empty list for a key that is there but yields
        // no text.
        std::optional<QStringList> options;
    };
    // A lone text becomes one entry and is not split at commas, so "Red, Green" stays whole.
    // Inside a list every element keeps its place: null turns into an empty text, true into "yes",
    // and 2.5 into its digits. An empty text or an object standing alone gives an empty list.
    const Case cases[] = {
        {R"({"options":"Red, Green"})", QStringList{u"Red, Green"_qs}},
        {R"({"options":""})", QStringList{}},
        {R"({})", std::nullopt},
        {R"({"options":null})", std::nullopt},
        {R"({"options":[1, true, null, 2.5, "Blue"]})",
         QStringList{u"1"_qs, u"yes"_qs, QString(), u"2.5"_qs, u"Blue"_qs}},
        {R"({"options":7})", QStringList{u"7"_qs}},
        {R"({"options":false})", QStringList{u"no"_qs}},
        {R"({"options":{"a":1}})", QStringList{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.json).options, c.options) << c.json;

    // Capabilities follow the same loose rule, so one text without brackets makes a list of one.
    EXPECT_EQ(read(R"({"capabilities":"Camera"})").capabilities, QStringList{u"Camera"_qs});
}

TEST(AIPlanTest, CellsAreLooseTexts)
{
    // A single row holds all the cases, and the cells are checked by position. 9007199254740993 is
    // 2 to the power of 53 plus 1, which a double would round to 9007199254740992, so the digits
    // show whether the number took a detour through one.
    const Plan plan = read(R"({"tables":[{"rows":[[1, 2.0, 2.5, true, false, null, {"a":1}, 0.1, -3,
                                                   9007199254740993, 123456789012345678901234567890, -0.0, 1e21]]}]})");
    const QStringList cells = plan.tables[0].rows[0];
    // 2.0 loses its empty fraction. Null and the object give empty texts instead of vanishing, so
    // the cells after them stay under their columns.
    EXPECT_EQ(cells.mid(0, 9), (QStringList{u"1"_qs, u"2"_qs, u"2.5"_qs, u"yes"_qs, u"no"_qs, QString(),
                                            QString(), u"0.1"_qs, u"-3"_qs}));
    // A whole number beyond what a double holds exactly keeps its digits.
    EXPECT_EQ(cells[9], u"9007199254740993"_qs);
    // One beyond 64 bits still reads, as digits.
    EXPECT_TRUE(cells[10].startsWith(u"1234567890123456"_qs)) << qPrintable(cells[10]);
    // Thirty digits, as many as in the plan, so the number is written out without an exponent.
    // Only the first sixteen are compared, because a double carries no more than about that many.
    EXPECT_EQ(cells[10].size(), 30);
    // Negative zero loses its sign.
    EXPECT_EQ(cells[11], u"0"_qs);
    // 1e21 is written in full, as a 1 with 21 zeros.
    EXPECT_EQ(cells[12], u"1000000000000000000000"_qs);
}

TEST(AIPlanTest, LooseFlagsTakeYesWordsAndDropOtherTypes)
{
    struct Case
    {
        const char* value;
        std::optional<bool> flag;
    };
    // Text is true for yes words in any letter case and false otherwise. It is not trimmed, so "
    // yes" is false. A number, a list or null is no flag at all: the number 1 is dropped, while
    // the text "1" is true.
    const Case cases[] = {
        {"true", true},           {"false", false}, {R"("Ja")", true},   {R"("TRUE")", true},
        {R"("x")", true},         {R"("1")", true}, {R"("yes")", true},  {R"("no")", false},
        {R"(" yes")", false},     {R"("")", false}, {"1", std::nullopt}, {"null", std::nullopt},
        {"[true]", std::nullopt},
    };
    for (const Case& c : cases) {
        // The field's flag keeps three states, with absent standing for a dropped value.
        EXPECT_EQ(field(QByteArray(R"({"required":)") + c.value + "}").required, c.flag) << c.value;
        const Plan plan = read((QByteArray(R"({"screens":[{"start":)") + c.value + "}]}").constData());
        // A screen's start flag has no absent state, so a dropped value reads as false.
        EXPECT_EQ(plan.screens[0].start, c.flag.value_or(false)) << c.value;
    }
    EXPECT_FALSE(field("{}").required.has_value());
}

TEST(AIPlanTest, LooseNumbersTakeOnlyJsonNumbers)
{
    // Nothing is converted here, unlike in loose text lists. The text "3" and the value true are
    // dropped without making the plan unreadable.
    EXPECT_EQ(field(R"({"minimum":3})").minimum, 3.0);
    EXPECT_EQ(field(R"({"maximum":2.5})").maximum, 2.5);
    EXPECT_FALSE(field(R"({"minimum":"3"})").minimum.has_value());
    EXPECT_FALSE(field(R"({"height":true})").height.has_value());
}

TEST(AIPlanTest, AStepsVerbMayStandUnderStepOrAction)
{
    // Blank texts are passed over until one of the three keys gives a verb, which is then trimmed,
    // as ShowAlert shows. Once verb has given one, the 5 under action does no harm. A step without
    // any of the keys stays in the list with an empty verb.
    const Plan plan = read(R"({"screens":[{"barButtons":[{"steps":[
        {"step":"GoBack"},
        {"verb":"  ","action":"OpenScreen"},
        {"verb":"SaveRecord","action":5},
        {"step":"", "action":" ShowAlert "},
        {}
    ]}]}]})");
    QStringList verbs;
    for (const auto& step : *plan.screens[0].barButtons[0].steps)
        verbs.append(step.verb);
    EXPECT_EQ(verbs,
              (QStringList{u"GoBack"_qs, u"OpenScreen"_qs, u"SaveRecord"_qs, u"ShowAlert"_qs, QString()}));
}

TEST(AIPlanTest, VariablesFallBackKeyByKeyAndNeverStopTheReading)
{
    // A value of the wrong type costs only its own key, which takes its default, and the variable
    // stays. Unlike a loose flag, remember needs a real boolean, so "yes" leaves it false.
    const Plan plan = read(R"({"variables":[{"name":5, "startValue":2, "type":null, "remember":"yes"},
                                             {"name":"Count", "remember":true}],
                               "questions":[{"question":"Why?"}]})");
    EXPECT_EQ(plan.variables, (QList<Plan::Variable>{{QString(), u"text"_qs, QString(), false, QString()},
                                                     {u"Count"_qs, u"text"_qs, QString(), true, QString()}}));

    // When variables is no list, or one entry is no object, the whole list is given up, including
    // the readable entry A. The rest of the plan is still read, as the name Shop shows.
    for (const char* json : {R"({"variables":"Total","name":"Shop"})", R"({"variables":[3],"name":"Shop"})",
                             R"({"variables":[{"name":"A"}, null],"name":"Shop"})"}) {
        // A variable called read would hide the function within its own initialiser, hence the
        // underscore.
        const Plan read_ = read(json);
        EXPECT_TRUE(read_.variables.isEmpty()) << json;
        EXPECT_EQ(read_.name, u"Shop"_qs) << json;
    }
}

TEST(AIPlanTest, AWrongTypeMakesThePlanUnreadableWithItsPathAndType)
{
    using Kind = DecodingError::Kind;
    struct Case
    {
        const char* json;
        Kind kind;
        // Runs from the outside in, with a dot before each key and list positions counted from
        // zero. It is empty when the outermost value itself is wrong.
        const char16_t* path;
        // The type that was wanted, not the one found. An object is called Dictionary.
        const char16_t* type;
    };
    // Null in place of a screen is valueNotFound, while a value of another type is typeMismatch. A
    // blank verb sends the reader on to step, so the list found there is what gets reported.
    // Reading order is that of the Plan and not of the text: questions stands first in its case,
    // yet the error names .summary.
    const Case cases[] = {
        {R"({"name":5})", Kind::typeMismatch, u".name", u"String"},
        {R"({"screens":"Home"})", Kind::typeMismatch, u".screens", u"Array"},
        {R"({"screens":[{}, null]})", Kind::valueNotFound, u".screens[1]", u"Dictionary"},
        {R"({"screens":["Home"]})", Kind::typeMismatch, u".screens[0]", u"Dictionary"},
        {R"({"screens":[{"fields":[{"caption":3}]}]})", Kind::typeMismatch, u".screens[0].fields[0].caption",
         u"String"},
        {R"({"screens":[{},{"fields":[{"steps":[{"verb":7}]}]}]})", Kind::typeMismatch,
         u".screens[1].fields[0].steps[0].verb", u"String"},
        {R"({"screens":[{"barButtons":[{"steps":[{"verb":" ","step":["Go"]}]}]}]})", Kind::typeMismatch,
         u".screens[0].barButtons[0].steps[0].step", u"String"},
        {R"({"tables":[{"rows":["a"]}]})", Kind::typeMismatch, u".tables[0].rows[0]", u"Array"},
        {R"({"tables":[{"rows":{"a":1}}]})", Kind::typeMismatch, u".tables[0].rows", u"Array"},
        {R"({"tables":[{"columns":[{"type":false}]}]})", Kind::typeMismatch, u".tables[0].columns[0].type",
         u"String"},
        {R"({"areas":[{"tabs":[{"screen":{}}]}]})", Kind::typeMismatch, u".areas[0].tabs[0].screen",
         u"String"},
        {R"({"questions":[{"question":true}]})", Kind::typeMismatch, u".questions[0].question", u"String"},
        {R"({"screens":[{"title":1}]})", Kind::typeMismatch, u".screens[0].title", u"String"},
        // The first unreadable value in reading order is the one reported.
        {R"({"questions":5, "summary":[], "name":"A"})", Kind::typeMismatch, u".summary", u"String"},
        {R"([{"name":"A"}])", Kind::typeMismatch, u"", u"Dictionary"},
    };
    for (const Case& c : cases) {
        const auto plan = readPlan(QByteArray(c.json));
        // Ends the test if the plan was read after all, since error() is only there for a failed
        // reading.
        ASSERT_FALSE(plan.has_value()) << c.json;
        EXPECT_EQ(plan.error().kind, c.kind) << c.json;
        EXPECT_EQ(plan.error().codingPath, QString::fromUtf16(c.path)) << c.json;
        EXPECT_EQ(plan.error().expectedType, QString::fromUtf16(c.type)) << c.json;
    }

    const auto number = readPlan(R"({"screens":[{"fields":[{"caption":3}]}]})");
    // The wanted type has the same name as in expectedType, and the value found is described in
    // words.
    EXPECT_EQ(number.error().explanation, u"Expected to decode String but found a number instead."_qs);
}

TEST(AIPlanTest, TextThatIsNotJsonIsCorrupted)
{
    // Prose, JSON that breaks off and no text at all share one kind of error. The path is empty
    // because no value was reached.
    for (const char* text : {"Here is your app.", "{\"name\": ", ""}) {
        const auto plan = readPlan(QByteArray(text));
        ASSERT_FALSE(plan.has_value()) << text;
        EXPECT_EQ(plan.error().kind, DecodingError::Kind::dataCorrupted) << text;
        EXPECT_EQ(plan.error().codingPath, QString()) << text;
        // Compares the beginning only, so the message may go on with details.
        EXPECT_TRUE(plan.error().explanation.startsWith(u"The given data was not valid JSON"_qs)) << text;
    }
}

TEST(AIPlanTest, WritingLeavesOutAbsentValuesAndAlwaysWritesTheVerbUnderVerb)
{
    const Plan plan = read(R"({"tables":[{"name":"T","rows":[[1, true]]}],
        "screens":[{"name":"Home","fields":[{"kind":"Button","name":"Go","steps":[{"action":"GoBack"}]}]}],
        "variables":[{"name":"V"}]})");
    const QJsonObject json = plan.encode();

    const QJsonObject fieldJson = json[u"screens"][0][u"fields"][0].toObject();
    // QJsonObject returns its keys sorted, so the comparison does not depend on the order of
    // writing. Optional keys without a value, such as caption, are missing.
    EXPECT_EQ(fieldJson.keys(), (QStringList{u"kind"_qs, u"name"_qs, u"steps"_qs}));
    // The verb came in under action and goes out under verb, so a plan written back has a single
    // form.
    EXPECT_EQ(fieldJson[u"steps"][0].toObject(), (QJsonObject{{u"verb"_qs, u"GoBack"_qs}}));
    // Cells became texts when they were read, so 1 and true are written as "1" and "yes" and not
    // as their first types.
    EXPECT_EQ(json[u"tables"][0][u"rows"].toArray(), (QJsonArray{QJsonArray{u"1"_qs, u"yes"_qs}}));
    // All five keys are written although the plan gave only the name, unlike the optional values
    // of a field.
    EXPECT_EQ(json[u"variables"][0].toObject(), (QJsonObject{{u"name"_qs, u"V"_qs},
                                                             {u"type"_qs, u"text"_qs},
                                                             {u"screen"_qs, QString()},
                                                             {u"remember"_qs, false},
                                                             {u"startValue"_qs, QString()}}));
    // The title is there because reading took it from the name, while tab and tabIcon stay out as
    // they were never set.
    EXPECT_EQ(json[u"screens"][0].toObject().keys(),
              (QStringList{u"barButtons"_qs, u"fields"_qs, u"name"_qs, u"start"_qs, u"title"_qs}));

    // What is written reads back as the same plan.
    EXPECT_EQ(readPlan(QJsonDocument(json).toJson()), plan);
}

TEST(AIPlanTest, ThePlanGoesBackToTheModelCompactWithSortedKeysAndEscapedSlashes)
{
    // Built by hand, so the title has to be set here: taking it from the name is a rule of
    // reading, not of Plan::Screen itself.
    Plan plan;
    plan.name = u"Jobs/Ärger"_qs;
    Plan::Screen screen;
    screen.name = u"Home"_qs;
    screen.title = u"Home"_qs;
    plan.screens.append(screen);
    plan.questions.append({u"Q"_qs, {}});
    // Lists are written even when they are empty, whereas the unset tab and tabIcon are not. Ä
    // goes out as it is, without an escape.
    EXPECT_EQ(planTextForModel(plan),
              u"{\"areas\":[],\"capabilities\":[],\"name\":\"Jobs\\/Ärger\",\"questions\":[{\"options\":[],"
              u"\"question\":\"Q\"}],\"screens\":[{\"barButtons\":[],\"fields\":[],\"name\":\"Home\","
              u"\"start\":false,\"title\":\"Home\"}],\"summary\":\"\",\"tables\":[],\"variables\":[]}"_qs);
}
