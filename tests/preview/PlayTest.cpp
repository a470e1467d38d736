/*
 * Checks how a preview runtime plays a project: what a start opens and loads, how taps and system
 * events run handlers, and what survives a restart. A test builds screens, fields and tables on a
 * Play, starts it, fires events and then compares the runtime's state with the steps that reached
 * the performer. That performer normally just records steps, so verbs such as deleteRecord change
 * no data here. Tasks are driven to their end with finish before the state is read, except where a
 * restart has to overtake a waiting run.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Recorded lines read "verb:text", so cutting at the first colon leaves the text, including colons
// of its own. "DeleteSelectedRow: " gives a single space.
QStringList labels(const QStringList& performed)
{
    QStringList out;
    for (const QString& line : performed)
        out.append(line.section(u':', 1));
    return out;
}

// The handlers are attached in a different order from the one expected, so the result shows the
// runtime's order: opening, then the screen's appears, then the fields in form order, and the
// app's launched last.
TEST(Play, StartOpensTheScreenBeforeLaunching)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs);
    auto button = std::make_shared<KButton>(u"Save"_qs, u"Save"_qs);
    auto document = std::make_shared<KDocument>(u"Doc"_qs);
    for (const auto& field : QList<KelvasterObjectPtr>{list, button, document})
        home->scrollForm->append(field);
    on(*home, ActionTrigger::appears, {u"home appears"_qs});
    on(*home, ActionTrigger::opening, {u"home opening"_qs});
    on(*list, ActionTrigger::appears, {u"list appears"_qs});
    on(*button, ActionTrigger::appears, {u"button appears"_qs});
    on(*document, ActionTrigger::appears, {u"document appears"_qs});
    on(*p.project->app, ActionTrigger::launched, {u"launched"_qs});

    p.start(home);
    // "button appears" is absent although the button has such a handler: a start runs appears for
    // the list and the document but not for a button.
    EXPECT_EQ(labels(p.performer->performed),
              (QStringList{u"home opening"_qs, u"home appears"_qs, u"list appears"_qs, u"document appears"_qs,
                           u"launched"_qs}));
    EXPECT_EQ(p.runtime->navigationStack(), QList<QUuid>{home->id});
    EXPECT_EQ(p.runtime->trace().first().id, 1);
    EXPECT_EQ(p.runtime->trace().first().owner, u"Home");

    // A budget of 0 set before the start plays no step of it.
    p.performer->performed.clear();
    // The performer belongs to the test and is not emptied by a start, hence the clear above. The
    // empty trace also shows that the records of the first play are gone.
    p.runtime->setStepBudget(0);
    p.start(home);
    EXPECT_TRUE(p.performer->performed.isEmpty());
    EXPECT_TRUE(p.runtime->trace().isEmpty());
}

// Runs the same three sample rows through each situation. The slow and failing network leave the
// tables as designed; empty, one and many change the number of rows.
TEST(Play, DataSituationsShapeTheTables)
{
    struct Case
    {
        DataSituation situation;
        qint64 rows;
        QString firstName;
        QString lastName;
    };
    // For many, the samples repeat in turn with a running number: row 500 has index 499, and 499 %
    // 3 = 1 picks Bob.
    const Case cases[] = {
        {DataSituation::designed, 3, u"Ann"_qs, u"Cem"_qs},
        {DataSituation::empty, 0, {}, {}},
        {DataSituation::one, 1, u"Ann"_qs, u"Ann"_qs},
        {DataSituation::many, 500, u"1. Ann"_qs, u"500. Bob"_qs},
        {DataSituation::slowNetwork, 3, u"Ann"_qs, u"Cem"_qs},
        {DataSituation::failingNetwork, 3, u"Ann"_qs, u"Cem"_qs},
    };
    for (const auto& c : cases) {
        Play p;
        auto home = p.addScreen(u"Home"_qs);
        DatabaseTable people =
            table(u"People"_qs, {column(u"Name"_qs)}, {{u"Ann"_qs}, {u"Bob"_qs}, {u"Cem"_qs}});
        // Larger than the sample, so the reported total can be told apart from the rows held: it
        // is 7 for 0, 1 or 3 rows, and 500 for many.
        people.source.knownRowCount = 7;
        p.project->schema.tables.append(people);
        p.runtime->setSituation(c.situation);
        p.start(home);
        const QList<Record> rows = p.runtime->database().value(u"People"_qs);
        const char* name = qPrintable(rawText(c.situation));
        ASSERT_EQ(rows.size(), c.rows) << name;
        EXPECT_EQ(p.runtime->rowTotals().value(u"People"_qs), std::max<qint64>(c.rows, 7)) << name;
        // An empty table must still have an entry; value() alone could not show this, as it
        // returns an empty list for a missing key too.
        EXPECT_TRUE(p.runtime->database().contains(u"People"_qs)) << name;
        // first() and last() need at least one row.
        if (c.rows == 0) continue;
        EXPECT_EQ(rows.first().value(u"Name"_qs), c.firstName) << name;
        EXPECT_EQ(rows.last().value(u"Name"_qs), c.lastName) << name;
    }
}

// Covers the row limit and tables whose shape does not fit: more rows than are held, two columns
// of one name, rows that are too long or empty, and a list bound to a table that does not exist.
TEST(Play, StartHoldsTwentyThousandRowsAndFillsTheLists)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    QList<QStringList> many;
    for (int i = 0; i < 30000; ++i)
        many.append({QString::number(i)});
    p.project->schema.tables.append(table(u"Big"_qs, {column(u"N"_qs)}, many));
    // Both columns are called "Text". In the first row "a" is overwritten by "b" in the record,
    // and "c" has no column.
    p.project->schema.tables.append(
        table(u"Notes"_qs, {column(u"Text"_qs), column(u"Text"_qs)}, {{u"a"_qs, u"b"_qs, u"c"_qs}, {}}));
    p.project->schema.tables.append(table(u"Blank"_qs, {column(u"Name"_qs), column(u"Note"_qs)}));
    auto wide = std::make_shared<KListBox>(u"Wide"_qs, u"Notes"_qs);
    wide->columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    auto bare = std::make_shared<KListBox>(u"Bare"_qs, u"Notes"_qs);
    bare->columnHeadings = {};
    auto lost = std::make_shared<KListBox>(u"Lost"_qs, u"Nowhere"_qs);
    auto pins = std::make_shared<KMap>(u"Pins"_qs);
    pins->pins = {{u"Here"_qs, QString(), u"48.1"_qs, u"11.5"_qs}};
    for (const auto& field : QList<KelvasterObjectPtr>{pins, wide, bare, lost})
        home->scrollForm->append(field);
    p.start(home);

    // 20000 of the 30000 rows are held, while both totals still give the full number.
    EXPECT_EQ(p.runtime->database().value(u"Big"_qs).size(), 20000);
    EXPECT_EQ(p.runtime->rowTotals().value(u"Big"_qs), 30000);
    EXPECT_EQ(p.runtime->tableRowCount(u"Big"_qs), 30000);
    // Cells past the last column are dropped, from the records and the lists alike (a list's row
    // is filled out to its headings), the later of two equal names wins.
    EXPECT_EQ(p.runtime->database().value(u"Notes"_qs).first(), (Record{{u"Text"_qs, u"b"_qs}}));
    EXPECT_EQ(p.runtime->listRows().value(wide->id),
              (QList<QStringList>{{u"a"_qs, u"b"_qs, QString()}, {QString(), QString(), QString()}}));
    // Without headings a row is not filled out to a width: the first keeps its two cells, and the
    // empty row becomes one empty cell.
    EXPECT_EQ(p.runtime->listRows().value(bare->id), (QList<QStringList>{{u"a"_qs, u"b"_qs}, {QString()}}));
    // A list whose table is unknown gets no entry at all, not an empty one.
    EXPECT_FALSE(p.runtime->listRows().contains(lost->id));
    // A map has no table here; its pins serve as its rows unchanged.
    EXPECT_EQ(p.runtime->listRows().value(pins->id), pins->pins);

    p.runtime->setSituation(DataSituation::many);
    p.start(home);
    // "Blank" has no sample rows to repeat, so values are made from the column names, and the
    // running number goes on the first column.
    const Record first = p.runtime->database().value(u"Blank"_qs).first();
    EXPECT_EQ(first, (Record{{u"Name"_qs, u"1. Name value"_qs}, {u"Note"_qs, u"Note value"_qs}}));
}

// Restarts while a confirmation is open. The question and the steps behind it must go, whereas app
// facts and the step budget stay.
TEST(Play, ARestartClearsThePlayButKeepsWhatLasts)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto button = std::make_shared<KButton>(u"Delete"_qs, u"Delete"_qs);
    home->scrollForm->append(button);
    auto asking = step(QString(), ActionVerb::deleteRecord);
    asking->confirms = true;
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {asking}));
    p.start(home);
    const qint64 revision = p.runtime->visibleRevision();

    finish(p.runtime->fire(ActionTrigger::tapped, button, home));
    ASSERT_TRUE(p.runtime->pendingConfirmation());
    p.runtime->setAppFact(u"Battery"_qs, u"20"_qs);
    p.runtime->setStepBudget(5);
    p.start(home);
    EXPECT_FALSE(p.runtime->pendingConfirmation());
    // The revision was read before the tap, so the tap, the fact, the budget and the restart
    // together have moved it by exactly one.
    EXPECT_EQ(p.runtime->visibleRevision(), revision + 1);
    EXPECT_EQ(p.runtime->appFacts().value(u"Battery"_qs), u"20");
    EXPECT_EQ(p.runtime->stepBudget(), 5);
    // Confirming with nothing pending does nothing; the deletion that was asked about before the
    // restart must not run now.
    finish(p.runtime->confirm());
    EXPECT_TRUE(p.performer->performed.isEmpty());
}

// A step that confirms holds back its whole run, not just itself, and a newer question replaces
// the one before it.
TEST(Play, Confirmations)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto first = std::make_shared<KButton>(u"First"_qs, u"First"_qs);
    auto second = std::make_shared<KButton>(u"Second"_qs, u"Second"_qs);
    home->scrollForm->append(first);
    home->scrollForm->append(second);
    auto saving = step(QString(), ActionVerb::saveRecord);
    saving->confirms = true;
    first->setHandler(EventHandler::make(ActionTrigger::tapped, {step(u"a"_qs), step(u"b"_qs), saving}));
    // A single space counts as a message and is shown as it is; the default question is used for
    // the saving step, whose text is empty.
    auto spaced = step(u" "_qs, ActionVerb::deleteSelectedRow);
    spaced->confirms = true;
    second->setHandler(EventHandler::make(ActionTrigger::tapped, {spaced}));
    p.start(home);

    struct Case
    {
        std::shared_ptr<KButton> button;
        QString message;
        QString title;
        bool destructive;
    };
    const Case cases[] = {{first, u"Are you sure?"_qs, u"Continue"_qs, false},
                          {second, u" "_qs, u"Delete"_qs, true}};
    for (const auto& c : cases) {
        finish(p.runtime->fire(ActionTrigger::tapped, c.button, home));
        ASSERT_TRUE(p.runtime->pendingConfirmation());
        EXPECT_EQ(p.runtime->pendingConfirmation()->message, c.message);
        EXPECT_EQ(p.runtime->pendingConfirmation()->confirmTitle, c.title);
        EXPECT_EQ(p.runtime->pendingConfirmation()->isDestructive, c.destructive);
    }
    // Steps "a" and "b" come before the confirming step, yet they have not run either: the
    // question is asked before the first step.
    EXPECT_TRUE(p.performer->performed.isEmpty());
    finish(p.runtime->confirm());
    // Just the second button's step runs, because its question replaced that of the first button.
    EXPECT_EQ(p.performer->performed, QStringList{u"DeleteSelectedRow: "_qs});
    EXPECT_FALSE(p.runtime->pendingConfirmation());

    p.performer->performed.clear();
    finish(p.runtime->fire(ActionTrigger::tapped, first, home));
    finish(p.runtime->confirm());
    EXPECT_EQ(labels(p.performer->performed), (QStringList{u"a"_qs, u"b"_qs, QString()}));
    // The first confirm used up the question, so a second one repeats nothing and the count stays
    // at 3.
    finish(p.runtime->confirm());
    EXPECT_EQ(p.performer->performed.size(), 3);
}

// A tap that runs no step, because the button is disabled or its handler is empty, must leave the
// notice alone. A tap that does run clears it.
TEST(Play, TapsOnDisabledAndEmptyHandlers)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto button = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    auto empty = std::make_shared<KButton>(u"Empty"_qs, u"Empty"_qs);
    home->scrollForm->append(button);
    home->scrollForm->append(empty);
    on(*button, ActionTrigger::tapped, {u"go"_qs});
    // Appended directly to the list, so that the button holds two handlers for one trigger; the
    // last part of the test shows that the first one alone runs.
    button->handlers.append(EventHandler::make(ActionTrigger::tapped, {step(u"second handler"_qs)}));
    empty->setHandler(EventHandler::make(ActionTrigger::tapped));
    p.start(home);

    p.runtime->setNotice(u"kept"_qs);
    p.runtime->setEnabledOverrides({{button->id, false}});
    finish(p.runtime->fire(ActionTrigger::tapped, button, home));
    finish(p.runtime->fire(ActionTrigger::tapped, empty, home));
    EXPECT_TRUE(p.performer->performed.isEmpty());
    EXPECT_EQ(p.runtime->notice(), u"kept");

    p.runtime->setEnabledOverrides({});
    finish(p.runtime->fire(ActionTrigger::tapped, button, home));
    EXPECT_EQ(labels(p.performer->performed), QStringList{u"go"_qs});
    EXPECT_FALSE(p.runtime->notice());
}

// Headings are matched to table columns by name, not by position: the list shows Price before
// Name, the table has them the other way round, and the cells of a row stay in table order.
TEST(Play, HeadingTapsSortTheList)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    p.project->schema.tables.append(table(u"Items"_qs,
                                          {column(u"Name"_qs), column(u"Price"_qs, ColumnType::decimal)},
                                          {{u"banana"_qs, u"10"_qs},
                                           {u"Cherry"_qs, QString()},
                                           {u"Apple"_qs, u"2"_qs},
                                           {u"item 10"_qs, u"100"_qs},
                                           {u"item 2"_qs, u"x"_qs}}));
    auto list = std::make_shared<KListBox>(u"Items"_qs, u"Items"_qs);
    list->columnHeadings = {u"Price"_qs, u"Name"_qs};
    home->scrollForm->append(list);
    p.start(home);
    // Reads the rows afresh at each call, so it shows the order after the latest tap. It hides the
    // helper function of the same name from here on.
    const auto column = [&](qsizetype at) {
        QStringList cells;
        for (const QStringList& row : p.runtime->listRows().value(list->id))
            cells.append(row.at(at));
        return cells;
    };

    finish(p.runtime->fire(ActionTrigger::headerTapped, list, home, 1));
    // Heading 1 is Name, which is cell 0. Case is ignored ("banana" before "Cherry") and digits
    // compare as numbers, so "item 2" precedes "item 10".
    EXPECT_EQ(column(0), (QStringList{u"Apple"_qs, u"banana"_qs, u"Cherry"_qs, u"item 2"_qs, u"item 10"_qs}));
    finish(p.runtime->fire(ActionTrigger::headerTapped, list, home, 0));
    // Prices compare as numbers, so 2, 10, 100. The blank and the "x" are no numbers and follow
    // after them.
    EXPECT_EQ(column(1), (QStringList{u"2"_qs, u"10"_qs, u"100"_qs, QString(), u"x"_qs}));
    finish(p.runtime->fire(ActionTrigger::headerTapped, list, home, 0));
    // A second tap on the same heading reverses the numbers but leaves the blank and the "x" at
    // the end.
    EXPECT_EQ(column(1), (QStringList{u"100"_qs, u"10"_qs, u"2"_qs, QString(), u"x"_qs}));
    // The stored index is that of the table column (Price is 1), not of the tapped heading 0;
    // false stands for descending.
    EXPECT_EQ(p.runtime->listOrder().value(list->id), (ListOrder{1, false}));

    list->sortsOnHeaderTap = false;
    finish(p.runtime->fire(ActionTrigger::headerTapped, list, home, 1));
    EXPECT_EQ(p.runtime->listOrder().value(list->id), (ListOrder{1, false}));
}

// The handlers are attached after the start and still run, so the runtime looks them up when the
// event comes.
TEST(Play, SystemEventsSetTheirFactsAndRunTheAppHandler)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    p.start(home);
    EXPECT_EQ(p.runtime->appFacts(), (QHash<QString, QString>{{u"Dark"_qs, u"no"_qs},
                                                              {u"Sideways"_qs, u"no"_qs},
                                                              {u"Online"_qs, u"yes"_qs},
                                                              {u"Battery"_qs, u"100"_qs}}));
    on(*p.project->app, ActionTrigger::turned, {u"turned"_qs});
    on(*p.project->app, ActionTrigger::batteryLow, {u"low"_qs});

    EXPECT_TRUE(finish(p.runtime->systemEvent(ActionTrigger::turned, true)));
    EXPECT_EQ(p.runtime->appFacts().value(u"Sideways"_qs), u"yes");
    EXPECT_EQ(p.performer->requests.last().facts, (EventFacts{{u"event:Sideways"_qs, u"yes"_qs}}));
    EXPECT_EQ(p.performer->requests.last().screen, home);

    EXPECT_TRUE(finish(p.runtime->systemEvent(ActionTrigger::batteryLow, std::nullopt, 20)));
    EXPECT_EQ(p.runtime->cellValue(*p.project->app, u"battery"_qs), u"20");
    // The battery level reaches the app's facts but is not handed to the handler as an event fact,
    // unlike the yes/no of turned.
    EXPECT_TRUE(p.performer->requests.last().facts.isEmpty());

    // The app has no handler for this event, so the result is false, but the fact changes all the
    // same.
    EXPECT_FALSE(finish(p.runtime->systemEvent(ActionTrigger::networkChanged, false)));
    EXPECT_EQ(p.runtime->appFacts().value(u"Online"_qs), u"no");
    // App cells are found whatever the case of their name; an unknown one such as "Volume" gives
    // an empty string.
    EXPECT_EQ(p.runtime->cellValue(*p.project->app, u"sCREEN"_qs), u"Home");
    EXPECT_EQ(p.runtime->cellValue(*p.project->app, u"Volume"_qs), QString());
}

// The one table of triggers says which events turn a yes/no fact: each of them turns its fact in
// the play and hands the new value to the app's handler; no other event turns one.
TEST(Play, EveryFactEventTurnsItsFactAndNoOtherDoes)
{
    for (const auto& row : EnumTable<ActionTrigger>::rows) {
        Play p;
        auto home = p.addScreen(u"Home"_qs);
        p.start(home);
        // Set after the start, so the start records no request for it, not even when the trigger
        // is launched.
        on(*p.project->app, row.value, {u"ran"_qs});
        const auto before = p.runtime->appFacts();
        const QString fact = turnedFact(row.value);
        // Takes the opposite of the present value so that a change is visible: Online starts as
        // "yes" and is sent false, Dark starts as "no" and is sent true.
        const bool flag = before.value(fact) != u"yes"_qs;
        finish(p.runtime->systemEvent(row.value, flag));
        const QString what = rawText(row.value);
        if (!turnsFact(row.value)) {
            EXPECT_EQ(p.runtime->appFacts(), before) << what.toStdString();
            continue;
        }
        const QString turned = flag ? u"yes"_qs : u"no"_qs;
        ASSERT_TRUE(before.contains(fact)) << what.toStdString();
        EXPECT_EQ(p.runtime->appFacts().value(fact), turned) << what.toStdString();
        ASSERT_FALSE(p.performer->requests.isEmpty()) << what.toStdString();
        EXPECT_EQ(p.performer->requests.last().facts, (EventFacts{{u"event:"_qs + fact, turned}})) << what.toStdString();
    }
}

// Holds every step labelled "wait" on the event loop before carrying it out.
class WaitingPerformer final : public StepPerformer
{
public:
    // The request is taken by value, so the coroutine keeps its own copy across the pause. The
    // step is noted after the pause, not when it is handed over.
    QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime>, StepRequest request) override
    {
        if (request.step->stringValue == u"wait") {
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await pause;
        }
        performed.append(request.step->stringValue);
        co_return true;
    }
    QStringList performed;
};

// Restarts the play while a tap's first step is still waiting, to show that the old run cannot
// reach into the new play.
TEST(Play, ARunOfAnEarlierPlayStopsAfterARestart)
{
    auto waiting = std::make_shared<WaitingPerformer>();
    Play p({waiting});
    auto home = p.addScreen(u"Home"_qs);
    auto button = std::make_shared<KButton>(u"Go"_qs, u"Go"_qs);
    home->scrollForm->append(button);
    on(*button, ActionTrigger::tapped, {u"wait"_qs, u"late"_qs});
    p.start(home);

    // The task is kept rather than finished: the run stops at "wait", which lets the restart come
    // in between.
    auto tapped = p.runtime->fire(ActionTrigger::tapped, button, home);
    p.start(home);
    finish(std::move(tapped));
    // The performer finishes the step it already had, but the runner does not go on to "late".
    EXPECT_EQ(waiting->performed, QStringList{u"wait"_qs});
    // The old run must leave neither a record nor a running step in the new play.
    EXPECT_TRUE(p.runtime->trace().isEmpty());
    EXPECT_FALSE(p.runtime->runningStep());
}

} // namespace
