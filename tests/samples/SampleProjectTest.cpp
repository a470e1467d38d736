/*
 * Checks the built-in contacts sample: its structure against a stored text, its ids, its dates and
 * its way through saving and loading. Each test builds its own project or tables for a day passed
 * in, so no result depends on the date of the test run. Structure is compared as text through the
 * helpers in ProjectStructureSupport, while ids and encoded parts are compared directly where the
 * text would hide a difference. Sizes are asserted before lists are indexed side by side, so a
 * shorter list ends the test instead of being read past its end.
 */
#include "samples/SampleProject.h"
#include "samples/ProjectStructureSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KTabBar.h"
#include "storage/ProjectIO.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

using namespace kv;

namespace {

// Fixed because the sample's date cells are counted from this day; another day would change the
// rows in the stored record.
const QDate buildDay(2026, 12, 13);

// The result refers into the project, so the project must outlive it. An unknown name throws,
// which the test framework reports as a failure of the running test.
const DatabaseTable& tableNamed(const KelvasterProject& p, const QString& name)
{
    for (const auto& table : p.schema.tables)
        if (table.name == name) return table;
    throw std::runtime_error("no table");
}

} // namespace

// Both sides are turned into standard strings so that a mismatch is printed as readable text. The
// actual text is passed along because goldenRecord writes it first when asked to renew the record.
TEST(SampleProject, StructureMatchesTheGoldenRecord)
{
    const QString actual = test::projectStructure(*SampleProject::build(buildDay));
    EXPECT_EQ(test::goldenRecord(u"contacts-structure.txt"_qs, actual).toStdString(), actual.toStdString());
}

// Equal text shows the same content; disjoint id sets show that no id is a constant shared by all
// builds. The lower bound of 300 keeps the disjointness from passing on a nearly empty set, and
// the null id is checked because it would mark something that never received one.
TEST(SampleProject, TwoBuildsShareContentButNoId)
{
    const auto first = SampleProject::build(buildDay);
    const auto second = SampleProject::build(buildDay);
    EXPECT_EQ(test::projectStructure(*first), test::projectStructure(*second));
    const QSet<QUuid> firstIds = test::allIds(*first);
    EXPECT_GT(firstIds.size(), 300);
    EXPECT_FALSE(firstIds.contains(QUuid()));
    EXPECT_FALSE(firstIds.intersects(test::allIds(*second)));
}

TEST(SampleProject, DayOffsetsCrossMonthYearAndLeapDays)
{
    struct Case
    {
        QDate today;
        qint64 days;
        const char* expected;
    };
    // The first case has 6 days left in December and 6 more in January, giving 2027-01-06. One day
    // after 28 February is the 29th in 2028, a leap year, but 1 March in 2027.
    const Case cases[] = {
        {{2026, 12, 25}, 12, "2027-01-06"}, {{2028, 2, 28}, 1, "2028-02-29"},
        {{2027, 2, 28}, 1, "2027-03-01"},   {{2035, 3, 1}, -1, "2035-02-28"},
        {{2026, 1, 3}, -4, "2025-12-30"},   {{2032, 2, 29}, 7, "2032-03-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleProject::dayFromToday(c.days, c.today).toStdString(), c.expected)
            << c.today.toString().toStdString();

    // A shifted 29 February names no day: it never becomes "today", and never a row's date.
    const QDate noDay = QDate::fromString(u"2035-02-29"_qs, Qt::ISODate);
    // Makes sure the date really is invalid, since 2035 has no 29 February; with a valid date the
    // checks below would test nothing special.
    ASSERT_FALSE(noDay.isValid());
    const QString fallback = SampleProject::dayFromToday(0, noDay);
    EXPECT_TRUE(QDate::fromString(fallback, Qt::ISODate).isValid()) << fallback.toStdString();
    for (const auto& table : SampleProject::tables(noDay)) {
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            // Only date columns are parsed; each of their cells must hold a real ISO date even
            // though the tables were built from an invalid day.
            if (table.columns[c].type != ColumnType::date) continue;
            for (const auto& row : table.sampleRows) {
                EXPECT_TRUE(QDate::fromString(row[c], Qt::ISODate).isValid()) << row[c].toStdString();
            }
        }
    }
}

// Builds the same tables for two days and compares them cell by cell. From 2026-12-25 to
// 2027-03-02 it is 6 days to the end of December, 31 in January, 28 in February and 2 in March, 67
// in all, and each date cell must move by exactly that much. Other cells must not change at all.
TEST(SampleProject, RowsKeepTheirDistanceFromTheDayOfBuilding)
{
    const auto early = SampleProject::tables({2026, 12, 25});
    const auto late = SampleProject::tables({2027, 3, 2});
    ASSERT_EQ(early.size(), late.size());
    for (qsizetype t = 0; t < early.size(); ++t) {
        ASSERT_EQ(early[t].sampleRows.size(), late[t].sampleRows.size());
        for (qsizetype c = 0; c < early[t].columns.size(); ++c) {
            const bool dated = early[t].columns[c].type == ColumnType::date;
            for (qsizetype r = 0; r < early[t].sampleRows.size(); ++r) {
                const QString a = early[t].sampleRows[r][c], b = late[t].sampleRows[r][c];
                if (dated) {
                    // An empty or unreadable date cell fails too, because daysTo gives 0 when
                    // either date is invalid.
                    EXPECT_EQ(QDate::fromString(a, Qt::ISODate).daysTo(QDate::fromString(b, Qt::ISODate)),
                              67);
                } else {
                    EXPECT_EQ(a, b);
                }
            }
        }
    }
}

// Goes from coarse to fine: the structure text first, then the encoded screens, handlers, modules
// and schema, which also carry what the text leaves out. Objects are found again by id, so a
// changed id fails here as well.
TEST(SampleProject, SavedAndOpenedWithNothingLost)
{
    const auto built = SampleProject::build(buildDay);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Contacts.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*built, folder).has_value());
    const auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message.toStdString();
    const KelvasterProject& back = *loaded->project;
    EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();

    EXPECT_EQ(test::projectStructure(back).toStdString(), test::projectStructure(*built).toStdString());
    ASSERT_EQ(back.screens.size(), built->screens.size());
    for (qsizetype s = 0; s < built->screens.size(); ++s) {
        const auto& original = built->screens[s];
        EXPECT_EQ(back.screens[s]->encode(), original->encode()) << original->name.toStdString();
        for (const auto& object : original->allObjects()) {
            const auto reread = back.screens[s]->object(object->id);
            ASSERT_TRUE(reread) << object->name.toStdString();
            ASSERT_EQ(reread->handlers.size(), object->handlers.size()) << object->name.toStdString();
            // Handlers are paired by position and compared by trigger and steps, not by id, since
            // reading the folder gives them new ids.
            for (qsizetype h = 0; h < object->handlers.size(); ++h) {
                EXPECT_EQ(reread->handlers[h]->trigger, object->handlers[h]->trigger);
                EXPECT_EQ(ActionRule::encodeList(reread->handlers[h]->steps),
                          ActionRule::encodeList(object->handlers[h]->steps))
                    << object->name.toStdString();
            }
        }
    }
    ASSERT_EQ(back.modules.size(), built->modules.size());
    for (qsizetype m = 0; m < built->modules.size(); ++m)
        EXPECT_EQ(back.modules[m]->encode(), built->modules[m]->encode());
    EXPECT_EQ(back.schema.encode(), built->schema.encode());
    EXPECT_EQ(back.preferences, built->preferences);
    EXPECT_EQ(back.capabilities, built->capabilities);
    EXPECT_EQ(back.appSettings, built->appSettings);
    EXPECT_EQ(back.startScreenID, built->startScreenID);
}

TEST(SampleProject, ProjectFactsAndPlaceholderTexts)
{
    const auto p = SampleProject::build(buildDay);
    EXPECT_TRUE(p->app->handlers.isEmpty());
    EXPECT_TRUE(p->areas.isEmpty() && p->variables.isEmpty() && p->papers.isEmpty() && p->tests.isEmpty());
    EXPECT_EQ(p->appSettings.animation, ScreenAnimation::slide);
    EXPECT_TRUE(p->appSettings.displayName.isEmpty());
    EXPECT_EQ(p->startScreenID, p->screens.first()->id);
    EXPECT_EQ(p->screens.last()->name, u"ScreenSettings"_qs);

    const auto about = p->screens.last()->object(u"ButtonAbout"_qs)->handlers.first()->steps.first();
    // The two sizes differ because one counts UTF-8 bytes and the other UTF-16 units. A single
    // three-byte character such as an ellipsis, or two two-byte ones, would make up the 2 extra
    // bytes, so text with a mangled character is caught.
    EXPECT_EQ(about->stringValue.toUtf8().size(), 30);
    EXPECT_EQ(about->stringValue.size(), 28);

    const auto& leads = tableNamed(*p, u"Leads"_qs);
    EXPECT_EQ(leads.source.url, u"https://jsonplaceholder.typicode.com/users"_qs);
    EXPECT_EQ(leads.source.fieldMap.value(u"Company"_qs), u"company.name"_qs);
    EXPECT_EQ(leads.source.writeBack.to, WriteBack::Destination::none);

    // Every person and company is distinct and the same name everywhere.
    const auto& contacts = tableNamed(*p, u"Contacts"_qs);
    QSet<QString> people;
    for (const auto& row : contacts.sampleRows)
        people << row[0];
    EXPECT_EQ(people.size(), 6);
    for (const auto& name : {u"Tasks"_qs, u"Appointments"_qs, u"Notes"_qs})
        for (const auto& row : tableNamed(*p, name).sampleRows) {
            // Tasks name the person in their third column, the other two tables in their first.
            const QString person = name == u"Tasks"_qs ? row[2] : row[0];
            EXPECT_TRUE(people.contains(person)) << person.toStdString();
        }
}
