/*
 * Plays whole steps in a preview runtime: loading a table from a local test server, reading a
 * picker's options from a data file, fetching a text, and letting timers and scheduled modules
 * run. Each test builds its project first, starts it on a screen, then performs steps or ticks the
 * scheduler by hand and reads the outcome from the runtime. Time comes from a clock the test sets
 * itself, and remembered runs live in a defaults store that two runtimes can share. The last test
 * covers the wording of progress counts.
 */
#include "PerformerSupport.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvaModule.h"
#include "preview/PreviewScheduler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

TEST(Fetching, AWebTableFillsOnePageAndSaysWhatStaysBehind)
{
    QJsonArray records;
    for (int i = 0; i < 2500; ++i)
        records.append(QJsonObject{{u"name"_qs, u"Item "_qs + QString::number(i)}, {u"price"_qs, i}});
    // A single reply is enough, because the second load further down must not reach the server.
    Loopback server({{200, QJsonDocument(records).toJson(QJsonDocument::Compact)}});
    Performing p;
    auto items = table(u"Items"_qs, {column(u"name"_qs), column(u"price"_qs), column(u"note"_qs)});
    items.source.kind = TableSource::Kind::web;
    items.source.url = server.url(u"/items"_qs);
    p.project->schema.tables.append(items);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Items"_qs);
    // Four headings over three columns: the last heading has no column behind it, and "note" is
    // missing from the records, so both cells come out empty.
    list->columnHeadings = {u"Name"_qs, u"Price"_qs, u"Note"_qs, u"More"_qs};
    p.screen->scrollForm->append(list);
    p.start(p.screen);

    auto load = ActionRule::make(ActionVerb::loadRecords);
    load->targetObjectID = list->id;
    load->targetTable = u"Items"_qs;
    EXPECT_TRUE(p.perform(load));
    // It names its table: the notice stays up over the next screens, a form among them.
    EXPECT_EQ(p.runtime->notice(), u"Items: Showing 1,000 of 2,500 \u2014 the rest stays on disk."_qs);
    // The database keeps one page of 1000 records, while the total remembers all 2500.
    EXPECT_EQ(p.runtime->database().value(u"Items"_qs).size(), 1000);
    EXPECT_EQ(p.runtime->rowTotals().value(u"Items"_qs), 2500);
    EXPECT_EQ(p.runtime->rows(*list).at(2), (QStringList{u"Item 2"_qs, u"2"_qs, QString(), QString()}));
    EXPECT_FALSE(p.runtime->loading().contains(u"Items"_qs));

    // With the pretended failure the step still counts as performed, but the notice changes and
    // the server's request count stays at 1.
    p.runtime->setSituation(DataSituation::failingNetwork);
    EXPECT_TRUE(p.perform(load));
    EXPECT_EQ(p.runtime->notice(), u"Items: no network (pretending)"_qs);
    EXPECT_EQ(server.requests.size(), 1);
}

// A picker whose options are a column of a table kept in a data file has them whenever its screen
// shows, though no step anywhere reads the table: read as the screen comes up, before its opening
// steps (which see the first option), and read again at its next showing.
TEST(Fetching, APickerOverADataFileHasItsOptionsWheneverItsScreenShows)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(u"data"_qs);
    // Replaces the whole file, header line included. A failed ASSERT_TRUE leaves only this lambda,
    // not the test.
    const auto writeStaff = [&](const QByteArray& lines) {
        QFile file(folder.filePath(u"data/staff.csv"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Number,Name\n" + lines);
    };
    // "E1" appears twice and one row has no number; the options leave out both the repeat and the
    // empty value.
    writeStaff("E1,Ann\nE2,Bob\nE1,Ann again\n,Nobody\n");
    Performing p;
    auto staff = table(u"Staff"_qs, {column(u"Number"_qs), column(u"Name"_qs)});
    staff.source.kind = TableSource::Kind::file;
    staff.source.fileName = u"staff.csv"_qs;
    p.project->schema.tables.append(staff);
    const auto clock = p.addScreen(u"Clock"_qs);
    auto who = std::make_shared<KPicker>(u"Who"_qs, QStringList(), u"Who"_qs);
    who->optionsTable = u"Staff"_qs;
    who->optionsColumn = u"Number"_qs;
    auto first = std::make_shared<KLabel>(u"First"_qs, QString());
    clock->scrollForm->append(who);
    clock->scrollForm->append(first);
    auto copy = ActionRule::make(ActionVerb::setText);
    copy->targetObjectID = first->id;
    // The step takes its text from the picker when it runs, so the label shows what the picker
    // held at that moment.
    copy->valueRef = ValueRef{};
    copy->valueRef->objectID = who->id;
    clock->setHandler(EventHandler::make(ActionTrigger::opening, {copy}));
    // The data file is looked up under this folder, which therefore has to be known before a
    // screen is opened.
    p.runtime->setProjectURL(folder.path());
    p.start(p.screen);
    EXPECT_TRUE(p.runtime->pickerOptions(*who).isEmpty()) << "nothing has shown the clock yet";

    finish(p.runtime->openScreen(clock->id, p.project));
    EXPECT_EQ(p.runtime->pickerOptions(*who), (QStringList{u"E1"_qs, u"E2"_qs}));
    // "E1" in the label proves that the file was read before the opening steps ran.
    EXPECT_EQ(p.runtime->currentValueText(*first), u"E1"_qs);

    writeStaff("E1,Ann\nE2,Bob\nE3,Cem\n");
    // Going back to the first screen makes the next opening a new showing, and that reads the
    // changed file with "E3".
    finish(p.runtime->openScreen(p.screen->id, p.project));
    finish(p.runtime->openScreen(clock->id, p.project));
    EXPECT_EQ(p.runtime->pickerOptions(*who), (QStringList{u"E1"_qs, u"E2"_qs, u"E3"_qs}));
}

TEST(Fetching, ATextFromTheWebGoesIntoTheTarget)
{
    // The first reply is valid UTF-8, the second is not and leaves an empty text instead of broken
    // characters.
    Loopback server({{200, "caf\xc3\xa9"}, {200, "\xff\xfe"}});
    Performing p;
    auto field = p.addField(u"Answer"_qs, QString());
    p.start(p.screen);
    for (const QString& expected : {u"caf\u00E9"_qs, QString()}) {
        auto fetch = step(server.url(u"/text"_qs), ActionVerb::fetchURL);
        fetch->targetObjectID = field->id;
        // A known text is put in first so that a change can be seen, even when the expected result
        // is empty.
        p.runtime->storeTextValue(u"before"_qs, field->id);
        EXPECT_TRUE(p.perform(fetch));
        // The step may be done before the reply has reached the field, so the test waits for the
        // text to change.
        EXPECT_TRUE(waitUntil([&] { return p.runtime->textValue(*field) != u"before"; }));
        EXPECT_EQ(p.runtime->textValue(*field), expected);
    }
    // A file address is not fetched: the step still counts as performed, the server sees no third
    // request, and the field stays empty.
    auto local = step(u"file:///etc/passwd"_qs, ActionVerb::fetchURL);
    local->targetObjectID = field->id;
    EXPECT_TRUE(p.perform(local));
    settle();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(p.runtime->textValue(*field), QString());
}

TEST(PreviewClock, TimersTickOnTheScreenOnShow)
{
    struct Case
    {
        double interval;
        int seconds;
        int ticks;
    };
    // An interval of 5 fires at seconds 5, 10 and 15. Zero and infinity never fire.
    const Case cases[] = {
        {5, 15, 3},
        {0.25, 3, 3}, // below one second: every second, as the exported app does
        {0, 4, 0},
        {std::numeric_limits<double>::infinity(), 2, 0},
    };
    for (const Case& c : cases) {
        Performing p;
        auto timer = std::make_shared<KTimer>(u"Clock"_qs, c.interval);
        auto count = ActionRule::make(ActionVerb::setVariable);
        // For a variable step, columnName carries the name of the variable.
        count->columnName = u"ticks"_qs;
        count->stringValue = u"x"_qs;
        timer->setHandler(EventHandler::make(ActionTrigger::ticks, {count}));
        p.screen->scrollForm->append(timer);
        p.start(p.screen);
        // One call to tick stands for one second, so no real time has to pass.
        for (int i = 0; i < c.seconds; ++i)
            finish(PreviewScheduler::tick(p.runtime, p.project));
        // Each run stores the same "x", so the value cannot tell how often the timer fired; the
        // trace can.
        qsizetype fired = 0;
        for (const StepTrace& entry : p.runtime->trace())
            if (entry.verb == u"SetVariable") ++fired;
        EXPECT_EQ(fired, c.ticks) << c.interval;
        // The elapsed seconds go on counting even for intervals that never fire.
        EXPECT_EQ(p.runtime->timerElapsed().value(timer->id), c.seconds);
    }
}

TEST(PreviewClock, ScheduledModulesRunOnTheirOwnAndAreRemembered)
{
    Performing p;
    auto hourly = KelvaModule::make(u"Tidy up"_qs);
    hourly->schedule = ModuleSchedule{ModuleSchedule::Kind::everyHour, 0, 0};
    auto mark = ActionRule::make(ActionVerb::setVariable);
    mark->columnName = u"tidied"_qs;
    mark->stringValue = u"yes"_qs;
    auto told = ActionRule::make(ActionVerb::showAlert);
    told->stringValue = u"Saved 1 record to Balances."_qs;
    hourly->steps = {mark, told};
    p.project->modules.append(hourly);
    p.start(p.screen);

    // No earlier run is remembered, so the hourly module is due at the first tick.
    finish(PreviewScheduler::tick(p.runtime, p.project));
    settle();
    EXPECT_EQ(p.runtime->notice(), u"Tidy up ran on its own."_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"tidied"_qs), u"yes"_qs);
    // Its alert greets a person who tapped nothing: it says which module raised it.
    EXPECT_EQ(p.runtime->alertMessage(), u"Tidy up, on its schedule: Saved 1 record to Balances."_qs);
    // The key is made of the app's identifier and the module's name; the run is remembered under
    // it.
    const QString key = PreviewScheduler::scheduleKey(u"com.example.test"_qs, u"Tidy up"_qs);
    EXPECT_EQ(key, u"kelvaster.com.example.test.kelvaster.schedule.Tidy up"_qs);
    EXPECT_TRUE(p.defaults->text(key).has_value());

    // Not due again within the hour, also for a fresh runtime that reads the remembered run.
    p.runtime->setVariableValues({});
    p.clock->set(p.clock->now().addSecs(1800));
    Performing later;
    later.defaults = p.defaults;
    // The fresh runtime shares the defaults and the clock with the first, so it knows of a run it
    // did not make itself.
    auto fresh = PreviewRuntime::make(PreviewRuntime::Services{later.steps, p.defaults, p.clock, {}, {}});
    finish(fresh->start(p.project, p.screen->id));
    finish(PreviewScheduler::tick(fresh, p.project));
    settle();
    EXPECT_FALSE(fresh->variableValues().contains(u"tidied"_qs));
    // Two steps of 1800 seconds make a full hour since the run, and the module is due again.
    p.clock->set(p.clock->now().addSecs(1800));
    finish(PreviewScheduler::tick(fresh, p.project));
    settle();
    EXPECT_EQ(fresh->variableValues().value(u"tidied"_qs), u"yes"_qs);
}

TEST(WorkProgress, CountText)
{
    struct Case
    {
        qint64 done;
        qint64 total;
        QString text;
    };
    // Without a total only the count is shown, and nothing at all for zero. A finished count drops
    // the "of" part, thousands are grouped, and a negative count is shown as it is.
    const Case cases[] = {
        {0, 0, QString()},      {1200, 0, u"1,200"_qs}, {5, 5, u"5"_qs},
        {5, 12, u"5 of 12"_qs}, {-1, 3, u"-1 of 3"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkProgress::countText(c.done, c.total), c.text);
}
