/*
 * Checks which setters of the preview's runtime announce a change, and how the staged cloud store
 * keys, orders and pages its rows. The runtime tests drive a Play and read back either its state
 * or the counts that an Announcements listener has gathered from the changed signal. The store
 * tests save rows through a table whose source names a key column, then follow the cursor from
 * page to page. Each test builds its own runtime or store, so no state passes from one to the
 * next.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KButton.h"
#include "preview/StagedCloudStore.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

using Field = PreviewRuntime::Field;

// Counts the announcements of each field.
struct Announcements
{
    // A field that was never announced has no entry, and value() then gives 0.
    QHash<Field, int> count;
    explicit Announcements(PreviewRuntime& runtime)
    {
        QObject::connect(&runtime, &PreviewRuntime::changed, [this](Field field) { ++count[field]; });
    }
};

TEST(RuntimeState, AnnouncesByTheRules)
{
    Play p;
    Announcements heard(*p.runtime);
    const QUuid id = QUuid::createUuid();

    // Setting the whole map announces a difference, so empty over empty stays silent; storing a
    // single value announces each time, even the same text twice.
    p.runtime->setTextValues({});
    EXPECT_EQ(heard.count.value(Field::textValues), 0);
    p.runtime->storeTextValue(u"a"_qs, id);
    p.runtime->storeTextValue(u"a"_qs, id);
    EXPECT_EQ(heard.count.value(Field::textValues), 2);
    p.runtime->setTextValues({{id, u"a"_qs}});
    EXPECT_EQ(heard.count.value(Field::textValues), 2);

    // Equal overrides are not announced, yet each call raises the revision: two calls, revision 2.
    p.runtime->setVisibleOverrides({});
    p.runtime->setVisibleOverrides({});
    EXPECT_EQ(heard.count.value(Field::visibleOverrides), 0);
    EXPECT_EQ(heard.count.value(Field::visibleRevision), 2);
    EXPECT_EQ(p.runtime->visibleRevision(), 2);

    // Setting the budget puts the steps spent back to 0, even when the budget itself stays at 3.
    // The four announcements of stepsSpent are 4, 0 (reset), 2 and 0 (reset).
    p.runtime->setStepsSpent(4);
    p.runtime->setStepBudget(3);
    p.runtime->setStepsSpent(2);
    p.runtime->setStepBudget(3);
    EXPECT_EQ(heard.count.value(Field::stepBudget), 1);
    EXPECT_EQ(heard.count.value(Field::stepsSpent), 4);
    EXPECT_EQ(p.runtime->stepsSpent(), 0);
    // With the count already at 0 there is nothing to reset, so the total stays 4.
    p.runtime->setStepBudget(3);
    EXPECT_EQ(heard.count.value(Field::stepsSpent), 4);

    // A location is announced on each call, the same coordinate included.
    p.runtime->setUserLocation(MapCoordinate{1, 2});
    p.runtime->setUserLocation(MapCoordinate{1, 2});
    EXPECT_EQ(heard.count.value(Field::userLocation), 2);

    // Of these calls just the change from nothing to x counts as a notice; the alert belongs to
    // another field.
    p.runtime->setNotice(std::nullopt);
    p.runtime->setNotice(u"x"_qs);
    p.runtime->setNotice(u"x"_qs);
    p.runtime->setMessageField(PreviewRuntime::MessageField::alert, u"y"_qs);
    EXPECT_EQ(heard.count.value(Field::notice), 1);
    EXPECT_EQ(p.runtime->alertMessage(), u"y");
}

TEST(RuntimeState, TheScreenOnShow)
{
    Play p;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_FALSE(p.runtime->currentScreenID());
    p.runtime->setNavigationStack({a, b});
    EXPECT_EQ(p.runtime->currentScreenID(), b);
    // A modal screen goes before the top of the stack, even one that also lies further down in it.
    p.runtime->setModalScreenID(a);
    EXPECT_EQ(p.runtime->currentScreenID(), a);
    EXPECT_TRUE(p.runtime->showsModal());
}

TEST(RuntimeState, TheTraceKeepsTheLast120)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto button = std::make_shared<KButton>(u"Save"_qs, u"Save"_qs);
    p.start(home);
    const auto traced = step(u"Hello"_qs);
    // One more than the trace holds: ids count from 1, so entry 1 falls out and 2 to 121 remain.
    for (int i = 0; i < 121; ++i)
        p.runtime->traceStep(*traced, *button, *home, *p.project, StepTrace::Outcome::skipped, 3);
    ASSERT_EQ(p.runtime->trace().size(), 120);
    EXPECT_EQ(p.runtime->trace().first().id, 2);
    EXPECT_EQ(p.runtime->trace().last().id, 121);
    p.runtime->traceStep(*traced, *button, *home, *p.project, StepTrace::Outcome::ran, 0);
    EXPECT_EQ(p.runtime->trace().first().id, 3);
    const StepTrace& last = p.runtime->trace().last();
    EXPECT_EQ(last.owner, u"Save");
    EXPECT_EQ(last.screen, u"Home");
    EXPECT_EQ(last.verb, u"SetText");
    EXPECT_FALSE(last.text.isEmpty());
    EXPECT_EQ(last.stepID, traced->id);
    // Index 119 is the new entry; 118 is the last one of the loop, whose depth was 3.
    EXPECT_EQ(p.runtime->trace().at(118).depth, 3);
}

TEST(StagedCloudStore, PagesInKeyOrder)
{
    StagedCloudStore store;
    DatabaseTable people = table(u"People"_qs, {column(u"Key"_qs), column(u"Name"_qs)});
    // The heading is written Key: the key column is matched without regard to case.
    people.source.keyColumn = u"key"_qs;

    const auto empty = store.fetch(people, std::nullopt, 1000);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, CloudStoring::Page{});

    // Keys compare as text by character code, so 10 comes before 2, and B before a.
    for (const QString& key : {u"10"_qs, u"2"_qs, u"9"_qs, u"a"_qs, u"B"_qs})
        ASSERT_TRUE(store.save({key, u"n"_qs}, people));
    // Saving under a key already present replaces that row, which is why the total below is 5 and
    // not 6.
    ASSERT_TRUE(store.save({u"2"_qs, u"second"_qs}, people));
    // A cursor that is no number reads as the start. The next cursor is the offset of the first
    // row not yet given, here 4.
    const auto page = store.fetch(people, u"not a number"_qs, 4);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rows,
              (QList<QStringList>{
                  {u"10"_qs, u"n"_qs}, {u"2"_qs, u"second"_qs}, {u"9"_qs, u"n"_qs}, {u"B"_qs, u"n"_qs}}));
    EXPECT_EQ(page->total, 5);
    EXPECT_EQ(page->next, u"4");
    const auto rest = store.fetch(people, u"4"_qs, 4);
    EXPECT_EQ(rest->rows.size(), 1);
    EXPECT_FALSE(rest->next);

    // Removing a key that is not there succeeds and leaves the rows alone.
    ASSERT_TRUE(store.remove(u"nothing"_qs, people));
    ASSERT_TRUE(store.remove(u"10"_qs, people));
    EXPECT_EQ(store.fetch(people, std::nullopt, 10)->total, 4);
}

TEST(StagedCloudStore, PagesOfAThousand)
{
    StagedCloudStore store;
    DatabaseTable numbers = table(u"Numbers"_qs, {column(u"Key"_qs)});
    numbers.source.keyColumn = u"Key"_qs;
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(store.save({QString::asprintf("%04d", i)}, numbers));
    struct Case
    {
        std::optional<QString> cursor;
        qsizetype rows;
        std::optional<QString> next;
    };
    // 2,500 rows come as 1,000, 1,000 and 500; the last page has no next cursor, which ends the
    // walk.
    for (const auto& c : {Case{std::nullopt, 1000, u"1000"_qs}, Case{u"1000"_qs, 1000, u"2000"_qs},
                          Case{u"2000"_qs, 500, std::nullopt}}) {
        const auto page = store.fetch(numbers, c.cursor, 1000);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->rows.size(), c.rows);
        EXPECT_EQ(page->next, c.next);
        EXPECT_EQ(page->total, 2500);
    }
}

TEST(StagedCloudStore, ARowNeedsAKey)
{
    StagedCloudStore store;
    DatabaseTable people = table(u"People"_qs, {column(u"Key"_qs), column(u"Name"_qs)});
    const QString refusal =
        u"People has no key column, so a row could be written and never changed again."_qs;

    // No key column is set yet, and reading is refused just as writing is.
    EXPECT_EQ(store.fetch(people, std::nullopt, 10).error().description(), refusal);
    EXPECT_EQ(store.save({u"1"_qs, u"Ann"_qs}, people).error().description(), refusal);
    people.source.keyColumn = u"Key"_qs;
    EXPECT_EQ(store.save({QString(), u"Ann"_qs}, people).error().description(), refusal);
    EXPECT_EQ(store.save({}, people).error().description(), refusal);
    // A delete names its row by the key: without one it is refused, with or without a key column.
    EXPECT_EQ(store.remove(QString(), people).error().description(), refusal);
    people.source.keyColumn.clear();
    EXPECT_EQ(store.remove(QString(), people).error().description(), refusal);
    people.source.keyColumn = u"Id"_qs;
    // A key column that the table does not have counts as none.
    EXPECT_EQ(store.save({u"1"_qs, u"Ann"_qs}, people).error().description(), refusal);
    EXPECT_TRUE(store.rows().isEmpty());
    EXPECT_EQ(CloudError::notSignedIn().description(), u"Nobody is signed in to iCloud on this device.");
    EXPECT_EQ(CloudError::refused(u"No room."_qs).description(), u"No room.");
}

} // namespace
