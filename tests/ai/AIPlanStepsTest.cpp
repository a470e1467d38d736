/*
 * Converts single plan steps into action rules and checks both the rule and the notes left behind.
 * MadeSteps holds a fixed set of named controls, one screen and the declared capabilities, which
 * the conversion needs to resolve names. Its convert reads a step from JSON, runs
 * AIPlanBuilder::steps on it and writes the rule as one line of text, so a table of cases can
 * compare whole steps at a glance. The remaining tests cover refused capabilities, new ids, the
 * lookup of words and the table behind a control.
 */
#include "ai/AIPlanBuilder.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KTextField.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;
using namespace kv::AIDesigner;
using namespace kv::AIPlanBuilder;

namespace {

// A few controls and a screen, as a build would have made them.
struct MadeSteps
{
    // Keyed by name, since plan steps refer to controls and screens by name and not by id.
    ObjectsByName objects;
    ScreensByName screens;
    // With these two declared, UseLocation and ScheduleReminder go through, while PickContact and
    // AddToCalendar are refused. It is a plain member so that a test can clear it.
    CapabilityKinds declared{AppCapability::Kind::location, AppCapability::Kind::notifications};

    MadeSteps()
    {
        // JobList and Grid carry the tables Jobs and Photos, which FilterList and LoadRelated pick
        // up from them. ZoomMap accepts Map but not JobList, so both a fitting and an unfitting
        // target are at hand.
        const QList<KelvasterObjectPtr> controls{
            std::make_shared<KListBox>(u"JobList"_qs, u"Jobs"_qs),
            std::make_shared<KPhotoGrid>(u"Grid"_qs, u"Photos"_qs),
            std::make_shared<KTextField>(u"Search"_qs),
            std::make_shared<KLabel>(u"Answer"_qs, QString()),
            std::make_shared<KMap>(u"Map"_qs),
            std::make_shared<KDatePicker>(u"When"_qs, QString()),
        };
        for (const auto& control : controls)
            objects.insert(control->name, control);
        screens.insert(u"Detail"_qs, KScreen::make(u"Detail"_qs, u"Detail"_qs));
    }

    // Rules hold ids, which are turned back into names here so that expected lines can be written
    // by hand. Screens are searched as well, because the target of OpenScreen is a screen. An id
    // found in neither gives "?", which then shows up as a mismatch in the compared line.
    QString nameOf(const QUuid& id) const
    {
        for (const auto& object : objects)
            if (object->id == id) return object->name;
        for (const auto& screen : screens)
            if (screen->id == id) return screen->name;
        return u"?"_qs;
    }

    // The step of a plan step written as one line: its verb and every field that is not at its default.
    QString convert(const char* stepJson, QStringList& notes) const
    {
        // The step hangs on a bar button, so no field and no control of its own has to be
        // described around it.
        const auto plan =
            readPlan(QByteArray(R"({"screens":[{"barButtons":[{"steps":[)") + stepJson + "]}]}]}");
        EXPECT_TRUE(plan.has_value()) << stepJson;
        const auto rule =
            AIPlanBuilder::steps(plan->screens[0].barButtons[0].steps->at(0), objects, screens, declared, notes);
        // An empty line stands for a step that was left out. It cannot be confused with a made
        // step, whose line starts with its verb.
        if (!rule) return QString();
        QString line = rawText(rule->verb);
        if (rule->targetObjectID) line += u" target="_qs + nameOf(*rule->targetObjectID);
        if (rule->sourceObjectID) line += u" source="_qs + nameOf(*rule->sourceObjectID);
        if (rule->targetTable) line += u" table="_qs + *rule->targetTable;
        if (!rule->stringValue.isEmpty()) line += u" text="_qs + rule->stringValue;
        // On is the default, so only the off state is written: SetEnabled with "on":false ends in
        // "off", while SetVisible without the key shows nothing.
        if (!rule->boolValue) line += u" off"_qs;
        if (rule->valueRef) line += u" ref="_qs + nameOf(*rule->valueRef->objectID);
        if (rule->option) line += u" option="_qs + *rule->option;
        if (rule->columnName) line += u" column="_qs + *rule->columnName;
        if (rule->resultColumn) line += u" result="_qs + *rule->resultColumn;
        // An onlyIf name becomes the test isNotEmpty on that control. The test is checked here, so
        // the line needs to show only the control's name.
        if (rule->condition) {
            EXPECT_EQ(rule->condition->test, ActionCondition::Test::isNotEmpty) << stepJson;
            line += u" onlyIf="_qs + nameOf(*rule->condition->subjectObjectID);
        }
        // These members do not appear in the line, so a step that filled one of them would
        // otherwise go unnoticed.
        EXPECT_FALSE(rule->areaID || rule->place || rule->moduleID || rule->confirms) << stepJson;
        return line;
    }
};

// The note for a missing control; missing screens have a wording of their own. A step that gives
// no name at all is reported under the name "nothing".
QString pointedAt(const QString& name)
{
    return u"A step pointed at \"%1\", which the plan never made."_qs.arg(name);
}

} // namespace

// A part that a step can do without is dropped and the step stays: FillFormFromRow keeps its list
// although the screen Gone is noted as missing. A part it needs takes the whole step along: AddRow
// with the list Nope is left out, even though its target JobList exists, because the list key is
// used first. Some steps go without any note, such as SaveRecord without a table, SetVariable
// without a name, and ZoomMap on a list box.
TEST(AIPlanStepsTest, PlanStepsBecomeStepsOrNotes)
{
    struct Case
    {
        // The meaning of a key depends on the verb. The column is a sort column for SortList, a
        // variable's name for SetVariable, a language for Translate and a way of travelling for
        // OpenDirections. Option words are fitted to a set wording, so "how many" becomes "How
        // many". An unknown word gives the verb's default: "bike" ends as Driving, and "no" leaves
        // FollowMe on. Translate turns German into the code de, while Speak keeps the word German.
        const char* step;
        const char16_t* made; // empty: no step
        // The whole list is compared, so an extra note fails a case just as a missing one does,
        // and the order counts. ScheduleReminder shows it: the text "Call back" matches no
        // control, is noted first and kept as literal text, and the unknown target Gone is noted
        // second.
        QStringList notes;
    };
    // The %1 is left open here and filled in by each case.
    const QString noVerb = u"Left out a step: there is no verb called %1."_qs;
    const QString noScreen = u"A step pointed at a screen called \"%1\", which the plan never made."_qs;
    // The parts of an expected line stand in the order in which convert appends them. For
    // FilterList with the list JobList and the target Search, JobList becomes the target, Search
    // becomes both source and ref, and the table Jobs comes from the list box. With the target
    // Nope, source and ref fall away without a note, and the list and its table remain.
    const Case cases[] = {
        // Verb words.
        {R"({"verb":"GoBack"})", u"GoBack", {}},
        {R"({"verb":"OPENSCREEN","screen":"Detail"})", u"OpenScreen target=Detail", {}},
        {R"({"verb":"Open Screen","screen":"Detail"})", u"", {noVerb.arg(u"Open Screen"_qs)}},
        {R"({"verb":"StartTimer"})", u"", {noVerb.arg(u"StartTimer"_qs)}},
        {R"({})", u"", {}},
        // Navigation and records.
        {R"({"verb":"openscreen","screen":"Gone"})", u"", {noScreen.arg(u"Gone"_qs)}},
        {R"({"verb":"GoToTab"})", u"", {noScreen.arg(u"nothing"_qs)}},
        {R"({"verb":"OpenArea","area":"Office"})", u"OpenArea", {}},
        {R"({"verb":"AddRow"})", u"", {pointedAt(u"nothing"_qs)}},
        {R"({"verb":"AddRow","list":"Nope","target":"JobList"})", u"", {pointedAt(u"Nope"_qs)}},
        {R"({"verb":"DeleteSelectedRow","target":"JobList"})", u"DeleteSelectedRow target=JobList", {}},
        {R"({"verb":"SaveRecord"})", u"", {}},
        {R"({"verb":"SaveRecord","table":"Ghosts"})", u"SaveRecord table=Ghosts", {}},
        {R"({"verb":"DeleteRecord","list":"JobList"})", u"DeleteRecord target=JobList", {}},
        {R"({"verb":"LoadRecords","list":"JobList","table":"Old"})",
         u"LoadRecords target=JobList table=Old",
         {}},
        {R"({"verb":"LoadRelated","target":"Grid"})", u"LoadRelated target=Grid table=Photos", {}},
        {R"({"verb":"FillFormFromRow","list":"JobList","screen":"Gone"})",
         u"FillFormFromRow target=JobList",
         {noScreen.arg(u"Gone"_qs)}},
        {R"({"verb":"FilterList","list":"JobList","target":"Search"})",
         u"FilterList target=JobList source=Search table=Jobs ref=Search",
         {}},
        {R"({"verb":"FilterList","list":"JobList","target":"Nope"})",
         u"FilterList target=JobList table=Jobs",
         {}},
        {R"({"verb":"SortList","list":"JobList","column":"Due"})", u"SortList target=JobList column=Due", {}},
        {R"({"verb":"SetVariable","column":"Total","target":"X","text":"0"})",
         u"SetVariable text=0 column=Total",
         {}},
        {R"({"verb":"SetVariable","target":"Count"})", u"SetVariable column=Count", {}},
        {R"({"verb":"SetVariable","text":"1"})", u"", {}},
        {R"({"verb":"Calculate","target":"Answer","text":"A * B"})",
         u"Calculate target=Answer text=A * B",
         {}},
        {R"({"verb":"AddUp","target":"Answer","table":"Jobs","column":"Price","text":"how many"})",
         u"AddUp target=Answer table=Jobs option=How many result=Price",
         {}},
        {R"({"verb":"AddUp","target":"Answer","column":"Average"})",
         u"AddUp target=Answer option=Total result=Average",
         {}},
        {R"({"verb":"MakeDocument","target":"Gone"})", u"", {pointedAt(u"Gone"_qs)}},
        // Control values and messages.
        {R"({"verb":"ShowAlert","text":"Saved"})", u"ShowAlert text=Saved", {}},
        {R"({"verb":"SetText","target":"Answer","text":"Hi"})", u"SetText target=Answer text=Hi", {}},
        {R"({"verb":"SetEnabled","target":"Search","on":false})", u"SetEnabled target=Search off", {}},
        {R"({"verb":"SetVisible","target":"Search"})", u"SetVisible target=Search", {}},
        {R"({"verb":"SetValue","target":"Search","on":"ja"})", u"SetValue target=Search", {}},
        {R"({"verb":"ToggleValue","target":"Search"})", u"ToggleValue target=Search", {}},
        {R"({"verb":"FetchURL","target":"Answer","text":"https://example.com"})",
         u"FetchURL target=Answer text=https://example.com",
         {}},
        {R"({"verb":"PlayHaptic","target":"Gone"})", u"PlayHaptic", {}},
        // Texts: a control's text or the text itself.
        {R"({"verb":"Translate","target":"Answer","text":"Search","column":"German"})",
         u"Translate target=Answer ref=Search option=de",
         {}},
        {R"({"verb":"Translate","target":"Answer","text":"Good morning","column":"fr"})",
         u"Translate target=Answer text=Good morning option=fr",
         {pointedAt(u"Good morning"_qs)}},
        {R"({"verb":"Summarize","target":"Answer","text":"Search","column":"Three points","table":"Jobs"})",
         u"Summarize target=Answer ref=Search option=Three points",
         {}},
        {R"({"verb":"Ask","target":"Answer","text":"Search","table":"Jobs"})",
         u"Ask target=Answer table=Jobs ref=Search",
         {}},
        {R"({"verb":"DetectLanguage","target":"Gone","text":"Nope"})", u"", {pointedAt(u"Gone"_qs)}},
        {R"({"verb":"Speak","text":"Search","column":"German"})", u"Speak ref=Search option=German", {}},
        // Places, reminders and maps.
        {R"({"verb":"LookUpPlace","target":"Answer","text":"48.1, 11.5"})",
         u"LookUpPlace target=Answer text=48.1, 11.5 option=Coordinates",
         {pointedAt(u"48.1, 11.5"_qs)}},
        {R"({"verb":"UseLocation","target":"Answer","column":"latitude"})",
         u"UseLocation target=Answer option=Latitude",
         {}},
        {R"({"verb":"OpenDirections","target":"Search","column":"walking"})",
         u"OpenDirections target=Search option=Walking",
         {pointedAt(u"nothing"_qs)}},
        {R"({"verb":"OpenDirections","list":"JobList","column":"bike"})",
         u"OpenDirections target=JobList option=Driving",
         {}},
        {R"({"verb":"ScheduleReminder","text":"Call back","target":"Gone"})",
         u"ScheduleReminder text=Call back",
         {pointedAt(u"Call back"_qs), pointedAt(u"Gone"_qs)}},
        {R"({"verb":"ScheduleReminder","text":"Search","target":"When"})",
         u"ScheduleReminder target=When ref=Search",
         {}},
        {R"({"verb":"PickContact","screen":"Gone"})",
         u"",
         {u"Left out PickContact: the plan did not declare the Contacts capability, and iOS refuses the "
          u"access "
          u"without it."_qs}},
        {R"({"verb":"AddToCalendar","target":"Gone"})",
         u"",
         {u"Left out AddToCalendar: the plan did not declare the Calendar capability, and iOS refuses the "
          u"access "
          u"without it."_qs}},
        {R"({"verb":"ZoomMap","target":"JobList","column":"region"})", u"", {}},
        {R"({"verb":"ZoomMap","target":"Map","column":"region"})", u"ZoomMap target=Map option=Region", {}},
        {R"({"verb":"ZoomMap","list":"Map"})", u"ZoomMap target=Map option=City", {}},
        {R"({"verb":"RemovePins","target":"Map","column":"Deselect all"})",
         u"RemovePins target=Map option=The selected pin",
         {}},
        {R"({"verb":"RemovePins","target":"Map"})", u"RemovePins target=Map option=All pins", {}},
        {R"({"verb":"FollowMe","target":"Map","column":"OFF"})", u"FollowMe target=Map option=Off", {}},
        {R"({"verb":"FollowMe","target":"Map","column":"no"})", u"FollowMe target=Map option=On", {}},
        // A step that runs only when a field has something in it.
        {R"({"verb":"ShowAlert","text":"Found","onlyIf":"Search"})",
         u"ShowAlert text=Found onlyIf=Search",
         {}},
        {R"({"verb":"ShowAlert","text":"Found","onlyIf":"Gone"})",
         u"ShowAlert text=Found",
         {pointedAt(u"Gone"_qs)}},
        {R"({"verb":"AddRow","list":"Gone","onlyIf":"Nope"})", u"", {pointedAt(u"Gone"_qs)}},
    };
    const MadeSteps made;
    for (const Case& c : cases) {
        // A new list for each case keeps the notes of one out of the comparison of the next;
        // convert itself does not clear it.
        QStringList notes;
        EXPECT_EQ(made.convert(c.step, notes), QString::fromUtf16(c.made)) << c.step;
        EXPECT_EQ(notes, c.notes) << c.step;
    }
}

TEST(AIPlanStepsTest, ACapabilityTheStepNeedsMustBeDeclared)
{
    MadeSteps made;
    // This takes away location too, so the verb that passes in the table of cases above is refused
    // here.
    made.declared.clear();
    QStringList notes;
    // Left out before the unknown target is looked up, so the target leaves no note.
    EXPECT_EQ(made.convert(R"({"verb":"UseLocation","target":"Gone"})", notes), QString());
    EXPECT_EQ(notes,
              QStringList{u"Left out UseLocation: the plan did not declare the Location capability, and iOS "
                          u"refuses the access without it."_qs});
}

TEST(AIPlanStepsTest, EveryStepIsNew)
{
    const MadeSteps made;
    QStringList notes;
    Plan::Step step;
    step.verb = u"GoBack"_qs;
    // Called directly, because the line that convert returns does not contain the id.
    const auto first = steps(step, made.objects, made.screens, made.declared, notes);
    const auto second = steps(step, made.objects, made.screens, made.declared, notes);
    // Stops here if either step is missing, since both are dereferenced next.
    ASSERT_TRUE(first && second);
    // One plan step converted twice gives two rules with separate ids. The check for null below is
    // still needed, because two ids also differ when just one of them is null.
    EXPECT_NE(first->id, second->id);
    EXPECT_FALSE(first->id.isNull());
}

TEST(AIPlanStepsTest, LanguageNamesAndVerbWordsAreFoundIgnoringCase)
{
    struct Case
    {
        const char16_t* word;
        const char16_t* code;
    };
    // Names and codes are both accepted: "german" gives de, and "fr" stays fr. A word that is not
    // known comes back unchanged, as Klingon does.
    for (const Case& c : {Case{u"german", u"de"}, Case{u"The Device's Language", u"device"},
                          Case{u"fr", u"fr"}, Case{u"Klingon", u"Klingon"}, Case{u"JAPANESE", u"ja"}})
        EXPECT_EQ(languageCode(QString::fromUtf16(c.word)), QString::fromUtf16(c.code));

    // Gives back the verb in its proper spelling. An unknown word is returned as it came, so the
    // result alone does not tell whether the verb exists.
    EXPECT_EQ(verbName(u"openscreen"_qs), u"OpenScreen"_qs);
    EXPECT_EQ(verbName(u"timenow"_qs), u"TimeNow"_qs);
    EXPECT_EQ(verbName(u"fly"_qs), u"fly"_qs);
}

TEST(AIPlanStepsTest, OnlyListsCalendarsPhotoGridsAndChartsGiveTheirTable)
{
    const MadeSteps made;
    EXPECT_EQ(boundTable(*made.objects.value(u"JobList"_qs)), u"Jobs"_qs);
    EXPECT_EQ(boundTable(*made.objects.value(u"Grid"_qs)), u"Photos"_qs);
    // The map is given Jobs just as the list box is, and still yields no table: the kind of
    // control decides, not whether a table was set.
    EXPECT_FALSE(boundTable(KMap(u"Bound"_qs, u"Jobs"_qs)).has_value());
    EXPECT_FALSE(boundTable(*made.objects.value(u"Search"_qs)).has_value());
}
