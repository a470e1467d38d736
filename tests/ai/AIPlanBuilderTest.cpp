/*
 * Plans written as JSON are built into projects, and the tests check the objects made, the links
 * between them and the notes on what was changed or left out. Small helpers read the JSON, find a
 * control by name and write handlers out as short lines, so that expectations compare names
 * instead of ids. Two tests take the built project further, through the export checks, the preview
 * runtime and the Swift generator. The first test compares the notes word for word and in order,
 * which fixes both their wording and the sequence in which the builder reports.
 */
#include "ai/AIPlanBuilder.h"
#include "support/Fixtures.h"

#include "analysis/ExportProblem.h"
#include "generator/SwiftEmitters.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/TaskResult.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "support/QStringPrinting.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::AIDesigner;

namespace {

// JSON that cannot be read is reported with the coding path where reading stopped. The test then
// goes on with an empty Plan, so further failures in the same test may merely follow from that
// one.
Plan planFrom(const QByteArray& json)
{
    auto read = readPlan(json);
    EXPECT_TRUE(read.has_value()) << (read ? "" : qPrintable(read.error().codingPath));
    return read.value_or(Plan{});
}

// Keeps the order of the list, so comparing the result also checks the order in which things were
// placed.
template <class T> QStringList names(const QList<std::shared_ptr<T>>& objects)
{
    QStringList out;
    for (const auto& object : objects)
        out.append(object->name);
    return out;
}

// A handler's steps as short lines: the verb, then the names of the objects and screens it points at.
QStringList steps(const KelvasterObject& owner, ActionTrigger trigger, const KelvasterProject& project)
{
    QStringList lines;
    const auto handler = owner.handler(trigger);
    // A missing handler and a handler without steps look the same in the result, so tests that
    // mean "no handler" look at handlers directly.
    if (!handler) return lines;
    // Tries the id as a screen, then as an area, then as an object. The id must be set and must
    // belong to something in the project, because the last lookup is dereferenced straight away.
    const auto nameOf = [&](const std::optional<QUuid>& id) {
        if (const auto screen = project.screen(id)) return screen->name;
        // The extra word tells an area from a control of the same name: the first test has both a
        // button and an area called Office.
        if (const auto area = project.area(id)) return u"area "_qs + area->name;
        return project.object(*id)->name;
    };
    for (const auto& step : handler->steps) {
        // The parts come in a fixed order: target, source, area, table, option. A FilterList step
        // with JobList as target, Search as source and Jobs as table reads "FilterList JobList
        // from Search table Jobs". Other settings, such as the text of a SetText step, do not
        // show.
        QString line = rawText(step->verb);
        if (step->targetObjectID) line += u' ' + nameOf(step->targetObjectID);
        if (step->sourceObjectID) line += u" from "_qs + nameOf(step->sourceObjectID);
        if (step->areaID) line += u' ' + nameOf(step->areaID);
        if (step->targetTable) line += u" table "_qs + *step->targetTable;
        if (step->option) line += u" option "_qs + *step->option;
        lines.append(line);
    }
    return lines;
}

// Searches only the form's fields; bar buttons have to be reached through the navigation bar. The
// first match wins. Without a match the result is null, and most callers dereference it at once,
// so a misspelt name crashes the test instead of failing it.
KelvasterObjectPtr field(const KScreen& screen, const QString& name)
{
    for (const auto& each : screen.scrollForm->fields)
        if (each->name == name) return each;
    return nullptr;
}

} // namespace

TEST(AIPlanBuilderTest, APlanBecomesAProjectWithScreensTablesHandlersAndNotes)
{
    const auto result =
        AIPlanBuilder::build(planFrom(test::readFile(kv::test::fixtures(u"/ai/job-book-plan.json"))));
    const KelvasterProject& project = *result.project;

    EXPECT_EQ(project.name, u"Job Book 2"_qs);
    // The identifier ends in the name in lower case without its spaces: "Job Book 2" gives
    // jobbook2.
    EXPECT_EQ(project.bundleIdentifier, u"com.example.jobbook2"_qs);
    EXPECT_EQ(project.appSettings.version, u"1.0"_qs);

    // Tables: column types from their words, unknown words as text, rows as the plan gave them.
    ASSERT_EQ(project.schema.tables.size(), 2);
    const DatabaseTable& jobs = project.schema.tables[0];
    EXPECT_EQ(jobs.columnNames(), (QStringList{u"Title"_qs, u"Due"_qs, u"Price"_qs, u"Mood"_qs}));
    QList<ColumnType> types;
    for (const auto& column : jobs.columns) {
        types.append(column.type);
        // The scale is 2 for every column, the text and date ones included, not just for the
        // amount.
        EXPECT_EQ(column.scale, 2);
    }
    EXPECT_EQ(types,
              (QList<ColumnType>{ColumnType::text, ColumnType::date, ColumnType::amount, ColumnType::text}));
    // Five cells in a table of four columns: rows are not trimmed to the table's width.
    EXPECT_EQ(jobs.sampleRows[1].size(), 5);
    EXPECT_EQ(jobs.source, TableSource());

    QList<AppCapability::Kind> kinds;
    for (const auto& capability : project.capabilities) {
        kinds.append(capability.kind);
        EXPECT_TRUE(capability.usageDescription.isEmpty());
    }
    // Camera stands here once although the notes below also show it as ignored. The repeat is what
    // was dropped, not the capability.
    EXPECT_EQ(kinds,
              (QList<AppCapability::Kind>{AppCapability::Kind::camera, AppCapability::Kind::location}));

    // Screens with their bars and forms.
    ASSERT_EQ(names(project.screens), (QStringList{u"Screen1"_qs, u"Detail"_qs, u"New"_qs}));
    const KScreen& home = *project.screens[0];
    const KScreen& detail = *project.screens[1];
    const KScreen& add = *project.screens[2];
    EXPECT_EQ(home.title, u"Jobs"_qs);
    // Parts of a screen are named after it. Screen1 lends only its 1, giving NavigationBar1,
    // ScrollForm1 and TabItem1, while Detail and New lend their whole name, as in
    // NavigationBarDetail and TabItemNew.
    EXPECT_EQ(home.navigationBar->name, u"NavigationBar1"_qs);
    EXPECT_EQ(home.navigationBar->title, u"Jobs"_qs);
    EXPECT_EQ(home.scrollForm->name, u"ScrollForm1"_qs);
    EXPECT_EQ(names(home.scrollForm->fields), (QStringList{u"Search"_qs, u"JobList"_qs, u"Office"_qs}));
    EXPECT_EQ(names(home.navigationBar->leftButtons), QStringList{u"Add"_qs});
    EXPECT_EQ(names(home.navigationBar->rightButtons), QStringList{u"Help"_qs});
    EXPECT_EQ(home.navigationBar->leftButtons[0]->icon, u"plus"_qs);
    // The pointer casts in this test are unchecked, so each one relies on the plan giving that
    // field the matching kind.
    EXPECT_TRUE(std::static_pointer_cast<KTextField>(field(home, u"Search"_qs))->isSearch);
    const auto office = std::static_pointer_cast<KButton>(field(home, u"Office"_qs));
    EXPECT_EQ(office->caption, u"To the office"_qs);
    EXPECT_EQ(office->style, ButtonStyle::tinted);
    EXPECT_EQ(detail.navigationBar->name, u"NavigationBarDetail"_qs);
    // The start screen carries the hub, because the plan has areas but no areas control.
    EXPECT_EQ(project.startScreenID, detail.id);
    // The added hub goes ahead of the fields the plan gave the screen.
    EXPECT_EQ(names(detail.scrollForm->fields),
              (QStringList{u"AreasHub"_qs, u"TitleLabel"_qs, u"Where"_qs, u"Locate"_qs}));
    const auto hub = std::static_pointer_cast<KAreaGrid>(detail.scrollForm->fields[0]);
    // The hub lists no area ids even though the project has two areas.
    EXPECT_TRUE(hub->areaIDs.isEmpty());
    EXPECT_EQ(hub->columns, 2);
    EXPECT_EQ(std::static_pointer_cast<KLabel>(field(detail, u"TitleLabel"_qs))->style,
              KLabel::Style::heading);
    EXPECT_TRUE(std::static_pointer_cast<KTextField>(field(add, u"TitleField"_qs))->isRequired);

    // One tab bar, shared by the two screens that asked for a tab.
    ASSERT_TRUE(home.tabBar);
    EXPECT_EQ(home.tabBar, add.tabBar);
    EXPECT_TRUE(home.showTabBar);
    EXPECT_FALSE(detail.tabBar);
    EXPECT_FALSE(detail.showTabBar);
    EXPECT_EQ(home.tabBar->name, u"TabBar1"_qs);
    ASSERT_EQ(names(home.tabBar->items), (QStringList{u"TabItem1"_qs, u"TabItemNew"_qs}));
    EXPECT_EQ(home.tabBar->items[0]->caption, u"Jobs"_qs);
    EXPECT_EQ(home.tabBar->items[0]->icon, u"hammer"_qs);
    EXPECT_EQ(home.tabBar->items[0]->linkedScreenID, home.id);
    EXPECT_EQ(home.tabBar->items[1]->icon, u"square"_qs);
    EXPECT_EQ(home.tabBar->items[1]->linkedScreenID, add.id);

    // Areas: tabs to screens that exist, a badge only for a table that exists, tints in turn.
    ASSERT_EQ(names(project.areas), (QStringList{u"Office"_qs, u"Field"_qs}));
    const AppArea& officeArea = *project.areas[0];
    // The plan asked for a second tab showing Nowhere, which was dropped with a note. The Empty
    // area lost its tabs the same way and, with none left, was itself left out of the list above.
    ASSERT_EQ(officeArea.tabs.size(), 1);
    EXPECT_EQ(officeArea.tabs[0].caption, u"Jobs"_qs);
    EXPECT_EQ(officeArea.tabs[0].screenID, home.id);
    EXPECT_EQ(officeArea.badgeTable, u"Jobs"_qs);
    // The expected tints come from nextTint instead of fixed colours: the first area gets the tint
    // for an empty list, the second the one that follows the first area's tint.
    EXPECT_EQ(officeArea.tint, AppArea::nextTint({}));
    EXPECT_EQ(project.areas[1]->badgeTable, QString());
    EXPECT_EQ(project.areas[1]->tint, AppArea::nextTint({officeArea.tint}));
    EXPECT_EQ(project.areas[1]->tabs[0].icon, u"square"_qs);

    // Variables.
    ASSERT_EQ(project.variables.size(), 3);
    EXPECT_EQ(project.variables[0].type, ColumnType::amount);
    EXPECT_TRUE(project.variables[0].isRemembered);
    // A variable tied to a screen is not remembered, whatever the plan asked. The next one names a
    // screen that does not exist, so it falls back to the whole app and may stay remembered. Both
    // changes appear in the notes.
    EXPECT_EQ(project.variables[1].scope, ProjectVariable::Scope::screen(detail.id));
    EXPECT_FALSE(project.variables[1].isRemembered);
    EXPECT_EQ(project.variables[2].scope, ProjectVariable::Scope::app());
    EXPECT_TRUE(project.variables[2].isRemembered);

    // Handlers: rows of lists are selected, everything else is tapped.
    const auto jobList = field(home, u"JobList"_qs);
    // For FillFormFromRow the list is the target and the screen to fill is the source, which is
    // why the line reads "JobList from Detail".
    EXPECT_EQ(steps(*jobList, ActionTrigger::rowSelected, project),
              (QStringList{u"FillFormFromRow JobList from Detail"_qs, u"OpenScreen Detail"_qs}));
    // The list has its row handler and nothing else, so the steps were not hung on a tap as well.
    EXPECT_EQ(jobList->handlers.size(), 1);
    EXPECT_EQ(steps(*office, ActionTrigger::tapped, project),
              (QStringList{u"OpenArea area Office"_qs, u"FilterList JobList from Search table Jobs"_qs}));
    EXPECT_EQ(steps(*home.navigationBar->leftButtons[0], ActionTrigger::tapped, project),
              QStringList{u"PresentModal New"_qs});
    EXPECT_TRUE(home.navigationBar->rightButtons[0]->handlers.isEmpty());
    EXPECT_EQ(steps(*field(detail, u"Locate"_qs), ActionTrigger::tapped, project),
              QStringList{u"UseLocation Where option Address"_qs});
    EXPECT_EQ(steps(*field(add, u"Save"_qs), ActionTrigger::tapped, project),
              (QStringList{u"SaveRecord table Jobs"_qs, u"DismissModal"_qs}));
    EXPECT_EQ(steps(*add.navigationBar->leftButtons[0], ActionTrigger::tapped, project),
              QStringList{u"DismissModal"_qs});
    // A field whose steps all give nothing gets no handler.
    EXPECT_TRUE(field(add, u"Elsewhere"_qs)->handlers.isEmpty());

    // The closing part of the note on an ignored capability. A repeated capability gets the same
    // words as an unknown one, so camera is "ignored" here although it is in the list.
    const QString kinds8 = u"Photos, Contacts, Calendar, Camera, Microphone, Location, Notifications, NFC"_qs;
    // The order follows the build: capabilities, controls, areas, the hub, variables and last the
    // steps. Steps come after the rest because they may point at screens and controls that stand
    // later in the plan. Moving a stage changes this list even when the project stays the same.
    EXPECT_EQ(
        result.notes,
        (QStringList{
            u"Ignored the capability \"camera\": there are only "_qs + kinds8 + u'.',
            u"Ignored the capability \"Bluetooth\": there are only "_qs + kinds8 + u'.',
            u"Left out \"Broken\": there is no control called list box."_qs,
            u"The Office area asked for a tab showing \"Nowhere\", which is not one of its screens."_qs,
            u"The Empty area asked for a tab showing \"Gone\", which is not one of its screens."_qs,
            u"Left out the Empty area: none of its tabs named a screen that exists, so there was nowhere to go."_qs,
            u"Added a hub to Detail: the plan described areas but no Areas control, and areas nothing can "
            u"reach "
            u"are dead weight."_qs,
            u"Picked belongs to a screen, so it is not kept between runs \u2014 a remembered per-screen "
            u"value is "
            u"an app value with extra steps."_qs,
            u"Lost was meant to live on Nowhere, which the plan does not have, so it belongs to the whole app."_qs,
            u"Skipped an Open Area step: there is no area called \"Shop\"."_qs,
            u"Left out PickPhoto: the plan did not declare the Photos capability, and iOS refuses the access "
            u"without it."_qs,
            u"Left out a step: there is no verb called StartTimer."_qs,
            u"A step pointed at \"Nobody\", which the plan never made."_qs,
            u"A step pointed at a screen called \"Nowhere\", which the plan never made."_qs,
        }));
}

TEST(AIPlanBuilderTest, APlanWithoutScreensKeepsItsTablesAndCapabilitiesOnly)
{
    const auto result = AIPlanBuilder::build(planFrom(R"({"name":" ", "tables":[{"name":"Jobs"}],
        "capabilities":["NFC","nfc"], "areas":[{"name":"A","tabs":[{"screen":"X"}]}],
        "variables":[{"name":"V"}]})"));
    const KelvasterProject& project = *result.project;
    // A name made only of blanks counts as no name. The default takes its place, and the
    // identifier is then derived from that default.
    EXPECT_EQ(project.name, u"My App"_qs);
    EXPECT_EQ(project.bundleIdentifier, u"com.example.myapp"_qs);
    EXPECT_EQ(project.schema.tableNames(), QStringList{u"Jobs"_qs});
    // Capability words are compared without regard to case, so nfc repeats NFC and is dropped with
    // a note.
    ASSERT_EQ(project.capabilities.size(), 1);
    EXPECT_EQ(project.capabilities[0].kind, AppCapability::Kind::nfc);
    EXPECT_TRUE(project.screens.isEmpty());
    EXPECT_FALSE(project.startScreenID.has_value());
    EXPECT_TRUE(project.areas.isEmpty());
    EXPECT_TRUE(project.variables.isEmpty());
    // Exactly two notes: the area and the variable disappear without a note of their own, and the
    // one about missing screens covers them.
    ASSERT_EQ(result.notes.size(), 2);
    EXPECT_TRUE(result.notes[0].startsWith(u"Ignored the capability \"nfc\""_qs));
    EXPECT_EQ(result.notes[1], u"The plan had no screens, so there was nothing to build."_qs);
}

TEST(AIPlanBuilderTest, TheLastScreenOfANameIsTheOneThatNamesReach)
{
    // Two screens are called Home, and each has a control called Go, a button on the first and a
    // label on the second. Tabs, areas, variables and steps that use these names must all end at
    // the later one.
    const auto result = AIPlanBuilder::build(planFrom(R"({"screens":[
        {"name":"Home","title":"First","tab":"A","fields":[{"kind":"Button","name":"Go",
          "steps":[{"verb":"OpenScreen","screen":"Home"}, {"verb":"SetText","target":"Go","text":"Hi"}]}]},
        {"name":"Home","title":"Second","tab":"B","fields":[{"kind":"Label","name":"Go"}]},
        {"name":"Other","start":true}],
      "areas":[{"name":"Main","tabs":[{"screen":"Home"}]}, {"name":"Hubbed"}],
      "variables":[{"name":"V","screen":"Home"}]})"));
    const KelvasterProject& project = *result.project;
    ASSERT_EQ(project.screens.size(), 3);
    const KScreen& first = *project.screens[0];
    const KScreen& second = *project.screens[1];
    EXPECT_EQ(project.startScreenID, project.screens[2]->id);
    // Both screens are made; the tab items both lead to the second, which alone carries the bar.
    ASSERT_TRUE(second.tabBar);
    EXPECT_FALSE(first.tabBar);
    ASSERT_EQ(second.tabBar->items.size(), 2);
    // The item made for the first Home keeps that screen's caption, A, even though its link leads
    // to the second.
    EXPECT_EQ(second.tabBar->items[0]->caption, u"A"_qs);
    EXPECT_EQ(second.tabBar->items[0]->linkedScreenID, second.id);
    EXPECT_EQ(second.tabBar->items[1]->linkedScreenID, second.id);
    EXPECT_EQ(project.areas[0]->tabs[0].screenID, second.id);
    EXPECT_EQ(project.variables[0].scope, ProjectVariable::Scope::screen(second.id));
    EXPECT_EQ(steps(*first.scrollForm->fields[0], ActionTrigger::tapped, project),
              (QStringList{u"OpenScreen Home"_qs, u"SetText Go"_qs}));
    // The lines compared above read the same whichever Home or Go is meant, so only the ids can
    // tell them apart. OpenScreen keeps the id of its screen in targetObjectID, the field that
    // holds a control's id for SetText.
    const auto& goSteps = first.scrollForm->fields[0]->handler(ActionTrigger::tapped)->steps;
    EXPECT_EQ(goSteps[0]->targetObjectID, second.id);
    // Controls too: the step reaches the label made last under the button's name.
    EXPECT_EQ(goSteps[1]->targetObjectID, second.scrollForm->fields[0]->id);
    // The hub goes to the start screen.
    EXPECT_EQ(names(project.screens[2]->scrollForm->fields), QStringList{u"AreasHub"_qs});
}

TEST(AIPlanBuilderTest, OneTabMakesNoTabBarAndAnAreasControlMakesNoHub)
{
    // Hub is accepted as a kind of areas control, whatever the control is called. Its presence is
    // enough to keep the builder from adding another, and the only note is the one about the
    // single tab.
    const auto result = AIPlanBuilder::build(planFrom(R"({"screens":[
        {"name":"Home","tab":"Home","fields":[{"kind":"Hub","name":"Areas"}]}, {"name":"Two"}],
      "areas":[{"name":"Main","tabs":[{"screen":"Two"}]}]})"));
    EXPECT_FALSE(result.project->screens[0]->tabBar);
    EXPECT_FALSE(result.project->screens[0]->showTabBar);
    EXPECT_EQ(names(result.project->screens[0]->scrollForm->fields), QStringList{u"Areas"_qs});
    EXPECT_EQ(result.notes,
              QStringList{u"Only one screen asked for a tab, so no tab bar was made \u2014 a bar with "
                          u"one tab is furniture."_qs});
}

TEST(AIPlanBuilderTest, AWellFormedPlanBuildsAProjectThatExports)
{
    // Arranged so that the builder has nothing to report. Location is declared because UseLocation
    // needs it, two screens ask for a tab so that a bar is made, and there are no areas that would
    // call for a hub. The steps on List point at Person and NewPerson, which come later in the
    // plan, so forward references are covered too.
    const auto result = AIPlanBuilder::build(planFrom(R"({"name":"Customers",
      "tables":[{"name":"Customers","columns":[{"name":"Name"},{"name":"Town"},{"name":"Since","type":"date"}],
                 "rows":[["Ada","Bath","2024-01-02"]]}],
      "capabilities":["Location"],
      "screens":[
        {"name":"List","title":"Customers","start":true,"tab":"Customers","tabIcon":"person.2",
         "fields":[{"kind":"TextField","name":"Find","placeholder":"Search","style":"search"},
                   {"kind":"ListBox","name":"People","table":"Customers","columns":["Name","Town"],
                    "steps":[{"verb":"FillFormFromRow","list":"People","screen":"Person"},
                             {"verb":"OpenScreen","screen":"Person"}]},
                   {"kind":"Button","name":"Filter","caption":"Filter",
                    "steps":[{"verb":"FilterList","list":"People","target":"Find"}]}],
         "barButtons":[{"name":"Add","caption":"Add","icon":"plus",
                        "steps":[{"verb":"PresentModal","screen":"NewPerson"}]}]},
        {"name":"Person","title":"Customer",
         "fields":[{"kind":"TextField","name":"Name","caption":"Name"},
                   {"kind":"TextField","name":"Town","caption":"Town"},
                   {"kind":"Label","name":"Here","text":""},
                   {"kind":"Button","name":"WhereAmI","caption":"Where am I?",
                    "steps":[{"verb":"UseLocation","target":"Here","column":"Address"}]}]},
        {"name":"NewPerson","title":"New customer",
         "fields":[{"kind":"TextField","name":"NewName","caption":"Name","required":true},
                   {"kind":"Button","name":"Save","caption":"Save",
                    "steps":[{"verb":"SaveRecord","table":"Customers"},{"verb":"DismissModal"}]}],
         "barButtons":[{"name":"Cancel","caption":"Cancel","side":"left","steps":[{"verb":"DismissModal"}]}]},
        {"name":"About","title":"About","tab":"About","fields":[{"kind":"Label","name":"Hello","text":"Hello"}]}],
      "variables":[{"name":"Visits","type":"integer","startValue":"0","remember":true}]})"));
    // A note means that something in the plan was changed or left out, so an empty list shows it
    // was taken as written.
    EXPECT_TRUE(result.notes.isEmpty()) << qPrintable(result.notes.join(u'\n'));
    const SwiftGenerator analysis(*result.project);
    // The texts are gathered first so that a failure prints all the problems at once.
    QStringList problems;
    for (const auto& problem : exportProblems(*result.project, analysis))
        problems.append(problem.text());
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(u'\n'));
}

// The steps a plan gives a control hang on an event the control gives (a search field's typing, a
// Gantt chart's tapped bar, an area hub's tapped area), never on a tap it cannot have; a control
// that gives no event loses its steps with a note. A search field made from a plan filters its list
// as it is typed into, in the preview, and its exported handler is the one the field calls.
TEST(AIPlanBuilderTest, PlanStepsHangOnAnEventTheirControlGives)
{
    QString fields;
    // One control of each kind, named A plus the kind, all with the same ShowAlert step. A single
    // arg call fills all three %1 places, because QString replaces every occurrence of the marker.
    // Each entry ends in a comma, so the list has to be followed by another field, here Find.
    for (const char* kind : {"Label", "TextField", "TextArea", "Button", "ListBox", "Picker", "DatePicker", "Switch",
                             "Chart", "PhotoGrid", "Slider", "ImageView", "Calendar", "Gantt", "Areas"})
        fields += QString::fromLatin1(R"({"kind":"%1","name":"A%1","table":"Jobs","steps":[{"verb":"ShowAlert","text":"%1"}]},)")
                      .arg(QString::fromLatin1(kind));
    const auto result = AIPlanBuilder::build(planFrom((uR"({"name":"Yard",
      "tables":[{"name":"Jobs","columns":[{"name":"Title"},{"name":"Start","type":"date"},{"name":"End","type":"date"}],
                 "rows":[["Roof","2026-01-05","2026-01-09"],["Fence","2026-02-02","2026-02-04"]]}],
      "screens":[{"name":"Home","title":"Home","start":true,"fields":[)"_qs + fields +
                                                       uR"(
        {"kind":"TextField","name":"Find","style":"search","steps":[{"verb":"FilterList","list":"Jobs","target":"Find"}]},
        {"kind":"ListBox","name":"Jobs","table":"Jobs","columns":["Title"]}]}]})"_qs)
                                                          .toUtf8()));
    const KelvasterProject& project = *result.project;
    const KScreen& home = *project.screens.first();
    for (const auto& control : home.scrollForm->fields) {
        SCOPED_TRACE(control->name.toStdString());
        // What to expect is looked up for each kind instead of being written out, so a kind whose
        // triggers change is judged by its new list. The checks after the loop pin down a few
        // kinds by hand.
        const QList<ActionTrigger> offered = KelvasterObject::offeredTriggers(control->kind());
        if (offered.isEmpty()) {
            EXPECT_TRUE(control->handlers.isEmpty());
            EXPECT_TRUE(result.notes.contains(u"Left out the steps of "_qs + control->name +
                                              u": nothing a person does to it starts them."_qs))
                << qPrintable(result.notes.join(u'\n'));
            // Without an event to start them, the steps must be gone and a note must name the
            // control. The remaining checks need at least one offered trigger.
            continue;
        }
        for (const auto& handler : control->handlers) EXPECT_TRUE(offered.contains(handler->trigger)) << rawText(handler->trigger).toStdString();
        // The Jobs list is the one control whose plan has no steps, so a handler count of one is
        // not expected of it.
        if (control->name != u"Jobs"_qs) {
            EXPECT_EQ(control->handlers.size(), 1);
        }
    }
    EXPECT_TRUE(field(home, u"AGantt"_qs)->handler(ActionTrigger::rowSelected));
    EXPECT_TRUE(field(home, u"AAreas"_qs)->handler(ActionTrigger::rowSelected));
    // An ordinary text field runs its steps when editing ends, while Find, whose style is search,
    // runs them on each change of its text.
    EXPECT_TRUE(field(home, u"ATextField"_qs)->handler(ActionTrigger::editingEnded));
    const auto find = field(home, u"Find"_qs);
    // Asserted, since the preview part below fires this very event.
    ASSERT_TRUE(find->handler(ActionTrigger::textChanged));

    // Typed into in the preview, the search field filters the list.
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    // The services are moved into the runtime, so the local variable must not be used after this.
    const auto runtime = PreviewRuntime::make(std::move(services));
    // This is the same project object that home was taken from, so controls found through home are
    // the ones the runtime plays.
    const auto played = result.project;
    const auto screen = played->screens.first();
    test::finish(runtime->start(played, screen->id));
    const auto jobs = std::static_pointer_cast<KListBox>(field(home, u"Jobs"_qs));
    // Both rows are there before anything is typed, which shows that the later count comes from
    // the filter.
    ASSERT_EQ(runtime->rows(*jobs).size(), 2);
    // Setting the text and firing the event are separate calls, and the filter runs from the
    // textChanged handler. Of the titles Roof and Fence only the second contains "fen", and the
    // match ignores case, so one row is left.
    runtime->setTextValue(u"fen"_qs, *find);
    test::finish(runtime->fire(ActionTrigger::textChanged, find, screen));
    ASSERT_EQ(runtime->rows(*jobs).size(), 1);
    EXPECT_EQ(runtime->rows(*jobs).first().first(), u"Fence"_qs);

    // The exported field calls the handler the plan's steps went into.
    const SwiftGenerator analysis(project);
    // Stays empty if no generated file has that ending, in which case the next check fails.
    QString screenFile;
    for (const auto& file : swiftgen::files(analysis))
        if (file.path.endsWith(u"HomeScreen.swift"_qs)) screenFile = file.contents;
    EXPECT_TRUE(screenFile.contains(u"model.findTextChanged()"_qs)) << screenFile.toStdString();
    // The name put together here is findTapped(). The check before it has to come along, because
    // an empty file would pass this one.
    EXPECT_FALSE(screenFile.contains(u"Tapped()"_qs.prepend(u"find"_qs)));
}
