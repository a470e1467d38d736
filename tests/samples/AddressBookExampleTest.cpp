/*
 * Builds the address book sample, whole or by single tables and screens, and checks its contents,
 * its wiring and its way to disk and back. The day is passed in, so the expected dates hold
 * whenever the tests run. For the wiring, screens are built one by one, a field is taken out, and
 * the handlers and steps that remain are counted. Whole projects are compared through their
 * structure text, their IDs and their encoded objects. The disk tests use temporary folders, where
 * saving must come before loading and the first opening before the second.
 */
#include "samples/AddressBookExample.h"
#include "samples/ProjectStructureSupport.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "storage/ProjectIO.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
namespace AB = kv::AddressBookExample;

namespace {

// Twelve days back stays in June and twelve days ahead falls in July, so the sample's dates cross
// the end of a month.
const QDate june20(2026, 6, 20);

// Lists the verbs in the order the steps run. Only the list given is walked, so steps held inside
// another step do not appear.
QStringList verbs(const QList<ActionRulePtr>& steps)
{
    QStringList out;
    for (const auto& s : steps)
        out << rawText(s->verb);
    return out;
}

// A missing object and a missing handler both give an empty list, so a comparison fails with a
// readable difference instead of a crash.
QStringList verbsOf(const KelvasterObjectPtr& o, ActionTrigger trigger)
{
    auto h = o ? o->handler(trigger) : nullptr;
    return h ? verbs(h->steps) : QStringList{};
}

// Removes every field of that name from the form; a name that no field has leaves the form as it
// was.
void removeField(KScreen& s, const QString& name)
{
    s.scrollForm->fields.removeIf([&](const KelvasterObjectPtr& f) { return f->name == name; });
}

// Counts handlers, not steps: a button whose tap runs five steps adds one.
int handlerCount(const KScreen& s)
{
    int n = 0;
    for (const auto& o : s.allObjects())
        n += int(o->handlers.size());
    return n;
}

} // namespace

// Compares the whole build with a recorded text, so any change to the sample's structure shows up
// here and needs the record renewed along with it.
TEST(AddressBookExample, StructureMatchesTheRecord)
{
    const auto project = AB::build(june20);
    const QString actual = test::projectStructure(*project);
    EXPECT_EQ(test::goldenRecord(u"addressbook-structure.txt"_qs, actual).toStdString(),
              actual.toStdString());
}

TEST(AddressBookExample, ProjectFields)
{
    const auto p = AB::build(june20);
    EXPECT_EQ(p->name, u"Address Book"_qs);
    EXPECT_TRUE(p->bundleIdentifier.endsWith(u".addressbook"_qs));
    EXPECT_EQ(p->screens.size(), 7);
    // The start screen is held by ID and has to be the first in the list, so putting another
    // screen in front means setting the ID again.
    EXPECT_EQ(p->startScreenID, p->screens.first()->id);
    EXPECT_TRUE(p->modules.isEmpty() && p->variables.isEmpty() && p->preferences.isEmpty() &&
                p->areas.isEmpty() && p->papers.isEmpty() && p->tests.isEmpty() &&
                p->screenFolders.isEmpty());
    ASSERT_EQ(p->capabilities.size(), 2);
    for (const auto& c : p->capabilities)
        EXPECT_TRUE(c.usageDescription.isEmpty());
    const auto& s = p->appSettings;
    EXPECT_TRUE(s.displayName.isEmpty());
    EXPECT_TRUE(s.supportsPortrait);
    EXPECT_FALSE(s.supportsLandscape);
    EXPECT_EQ(s.animation, ScreenAnimation::none);
    EXPECT_EQ(s.intelligenceFallback, IntelligenceFallback::simple);
    EXPECT_EQ(p->supportedDeviceSizes,
              (QList<DeviceSize>{DeviceSize::iPhone13, DeviceSize::iPhone16, DeviceSize::iPhone16Pro,
                                 DeviceSize::iPhone16ProMax}));
    // The app object is part of the project but must not be shown.
    EXPECT_FALSE(p->app->isVisible);

    // Each tab screen has a bar and items of its own; the other screens have none.
    QSet<KelvasterObject*> seen;
    // Collects the addresses of the bars and their items; a screen without a bar must also have
    // its showTabBar flag off.
    for (const auto& screen : p->screens) {
        if (!screen->tabBar) {
            EXPECT_FALSE(screen->showTabBar) << screen->name.toStdString();
            continue;
        }
        EXPECT_TRUE(screen->showTabBar);
        seen << screen->tabBar.get();
        for (const auto& item : screen->tabBar->items)
            seen << item.get();
    }
    // A set keeps each address once, so a bar or item shared between two screens would bring the
    // number below 12.
    EXPECT_EQ(seen.size(), 12);
}

// Checks the date arithmetic on its own, since the rows of the photo and meeting tables are dated
// with it.
TEST(AddressBookExample, DayTexts)
{
    struct Case
    {
        QDate today;
        qint64 days;
        const char* expected;
    };
    // The leap days show that whole days are counted, not years: 365 days after 29 February 2024
    // is 28 February 2025, and 366 days before 29 February 2028 is 28 February 2027.
    const Case cases[] = {
        {june20, -12, "2026-06-08"},
        {june20, 12, "2026-07-02"},
        {june20, 0, "2026-06-20"},
        {QDate(2024, 2, 29), 365, "2025-02-28"},
        {QDate(2028, 2, 29), -366, "2027-02-28"},
        {QDate(2026, 12, 31), 1, "2027-01-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AB::dayText(c.days, c.today).toStdString(), c.expected) << c.today.toString().toStdString();
    // One minute before midnight UTC. Read in a zone further east, the day would already be 2
    // March and the result 1 March instead of 28 February.
    const FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(23, 59), QTimeZone::utc()));
    EXPECT_EQ(AB::dayText(-1, clock), u"2026-02-28"_qs);
    // No start day: still a real day.
    EXPECT_TRUE(QDate::fromString(AB::dayText(5, QDate()), u"yyyy-MM-dd"_qs).isValid());
}

// The first photo and the last meeting mark the far ends, twelve days back and twelve days ahead,
// and the second meeting is today's.
TEST(AddressBookExample, RowsAreDatedFromToday)
{
    // Besides the usual day, a leap day and a year's end: twelve days after 31 December 2027 is 12
    // January 2028.
    for (const QDate today : {june20, QDate(2024, 2, 29), QDate(2027, 12, 31)}) {
        const auto photos = AB::photosTable(today);
        const auto meetings = AB::meetingsTable(today);
        EXPECT_EQ(photos.sampleRows.first().at(3), AB::dayText(-12, today));
        EXPECT_EQ(meetings.sampleRows.last().at(0), AB::dayText(12, today));
        EXPECT_EQ(meetings.sampleRows.at(1).at(0), today.toString(u"yyyy-MM-dd"_qs));
        // Strictly earlier: a photo dated today would fail.
        for (const auto& row : photos.sampleRows)
            EXPECT_LT(QDate::fromString(row.at(3), u"yyyy-MM-dd"_qs), today);
        for (const auto& row : meetings.sampleRows) {
            const QDate day = QDate::fromString(row.at(0), u"yyyy-MM-dd"_qs);
            ASSERT_TRUE(day.isValid());
            // Both ends count. For 20 June the meetings may lie from 18 June to 2 July.
            EXPECT_TRUE(day >= today.addDays(-2) && day <= today.addDays(12));
        }
    }
    // A written-out date, because the comparisons above use dayText on both sides and would not
    // notice an error in it.
    EXPECT_EQ(AB::photosTable(june20).sampleRows.first().at(3), u"2026-06-08"_qs);
}

// The tables are joined by the contact's name as text, so renaming a contact in one table alone
// breaks the match with the photos and meetings.
TEST(AddressBookExample, ContactsAcrossTables)
{
    const auto contacts = AB::contactsTable();
    const auto photos = AB::photosTable(june20);
    const auto meetings = AB::meetingsTable(june20);
    ASSERT_EQ(contacts.sampleRows.size(), 8);
    // Digits, a point and exactly five decimals; a minus sign would not match.
    static const QRegularExpression coordinate(u"^\\d+\\.\\d{5}$"_qs,
                                               QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> names;
    for (qsizetype i = 0; i < contacts.sampleRows.size(); ++i) {
        const QStringList& row = contacts.sampleRows.at(i);
        ASSERT_EQ(row.size(), contacts.columns.size());
        const QString name = row.at(0);
        names << name;
        EXPECT_EQ(name.count(u' '), 1);
        // Everything after the first space of the name has to open the second column.
        EXPECT_TRUE(row.at(1).startsWith(name.section(u' ', 1))) << row.at(1).toStdString();
        EXPECT_TRUE(coordinate.match(row.at(5)).hasMatch() && coordinate.match(row.at(6)).hasMatch());
        const bool nonAscii =
            std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 127; });
        // Exactly the third and seventh names hold a character beyond ASCII, which keeps such text
        // in the sample's path through saving and display.
        EXPECT_EQ(nonAscii, i == 2 || i == 6) << name.toStdString();
        const bool hasPhoto =
            std::ranges::any_of(photos.sampleRows, [&](const QStringList& r) { return r.at(0) == name; });
        const bool hasMeeting =
            std::ranges::any_of(meetings.sampleRows, [&](const QStringList& r) { return r.at(3) == name; });
        // Rows 0 to 4 have photos and rows 0 to 5 have meetings. That leaves row 5 with meetings
        // only and rows 6 and 7 with neither, so the empty lists can be seen too.
        EXPECT_EQ(hasPhoto, i < 5) << name.toStdString();
        EXPECT_EQ(hasMeeting, i < 6) << name.toStdString();
    }
    // Two contacts with one name would share their photos and meetings.
    EXPECT_EQ(names.size(), 8);
    // The trailing zeros belong to the text; a plain number would come out as 48.141.
    EXPECT_EQ(contacts.sampleRows.at(2).at(5), u"48.14100"_qs);
}

// Takes one field out of the detail screen before the other screens are built from it, then checks
// that they drop just the steps that need that field and keep the rest.
TEST(AddressBookExample, MissingObjectsLeaveOutWhatNeedsThem)
{
    struct Case
    {
        const char16_t* removed;
        QStringList openSteps;
        // The numbers of steps behind the save buttons of the photo and meeting sheets, followed
        // by the handlers on the detail screen once it is wired.
        qsizetype photoSave;
        qsizetype meetingSave;
        int detailHandlers;
    };
    const QStringList all{u"FillFormFromRow"_qs, u"LoadRelated"_qs, u"LoadRelated"_qs, u"OpenScreen"_qs};
    const QStringList fillOpen{u"FillFormFromRow"_qs, u"OpenScreen"_qs};
    const QStringList one{u"FillFormFromRow"_qs, u"LoadRelated"_qs, u"OpenScreen"_qs};
    // Without the photo grid, one LoadRelated goes and saving a photo has 4 steps instead of 5.
    // Without the name label, both LoadRelated steps go. Without the label, the map or the save
    // button, the detail screen gets no handlers at all.
    const Case cases[] = {
        {u"", all, 5, 5, 6},
        {u"LabelContactName", fillOpen, 5, 5, 0},
        {u"PhotoGridContact", one, 4, 5, 6},
        {u"ListBoxContactMeetings", one, 5, 4, 6},
        {u"MapContact", all, 5, 5, 0},
        {u"ButtonContactSave", all, 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.removed).toStdString());
        auto detail = AB::contactDetailScreen();
        EXPECT_EQ(detail->scrollForm->fields.size(), 17);
        EXPECT_EQ(handlerCount(*detail), 0);
        // Must come before the builders below, which look at the detail screen's fields when they
        // choose their steps.
        removeField(*detail, QString::fromUtf16(c.removed));
        auto photo = AB::newPhotoScreen(*detail);
        auto meeting = AB::newMeetingScreen(*detail);
        auto list = AB::contactsScreen(*detail, *AB::newContactScreen());
        auto map = AB::mapScreen(*detail);
        const auto listBox = AB::fieldNamed(*list, u"ListBoxContacts"_qs);
        const auto mapAll = AB::fieldNamed(*map, u"MapAll"_qs);
        EXPECT_EQ(verbsOf(listBox, ActionTrigger::rowSelected), c.openSteps);
        EXPECT_EQ(verbsOf(mapAll, ActionTrigger::rowSelected), c.openSteps);
        // The list and the map hold step objects of their own.
        EXPECT_NE(listBox->handlers.first()->steps.first()->id, mapAll->handlers.first()->steps.first()->id);
        EXPECT_EQ(verbsOf(AB::fieldNamed(*photo, u"ButtonNewPhotoSave"_qs), ActionTrigger::tapped).size(),
                  c.photoSave);
        EXPECT_EQ(verbsOf(AB::fieldNamed(*meeting, u"ButtonNewMeetingSave"_qs), ActionTrigger::tapped).size(),
                  c.meetingSave);
        // The detail screen is wired last, because it needs the two sheets; until then it has no
        // handlers.
        AB::wireContactDetail(*detail, *photo, *meeting);
        EXPECT_EQ(handlerCount(*detail), c.detailHandlers);
    }
}

// A sheet that lacks its contact field cannot be given the contact, so its add button stays
// without a handler while the other sheet's button and the remaining handlers are attached.
TEST(AddressBookExample, SheetWithoutContactFieldLeavesOnlyItsAddButtonUnwired)
{
    struct Case
    {
        bool photoField;
        bool meetingField;
        bool addPhotoWired;
        bool addMeetingWired;
    };
    for (const Case c : {Case{false, true, false, true}, Case{true, false, true, false}}) {
        auto detail = AB::contactDetailScreen();
        auto photo = AB::newPhotoScreen(*detail);
        auto meeting = AB::newMeetingScreen(*detail);
        if (!c.photoField) removeField(*photo, u"TextFieldNewPhotoContact"_qs);
        if (!c.meetingField) removeField(*meeting, u"TextFieldNewMeetingContact"_qs);
        AB::wireContactDetail(*detail, *photo, *meeting);
        // One less than the six handlers of a fully wired screen.
        EXPECT_EQ(handlerCount(*detail), 5);
        EXPECT_EQ(!AB::fieldNamed(*detail, u"ButtonContactAddPhoto"_qs)->handlers.isEmpty(), c.addPhotoWired);
        EXPECT_EQ(!AB::fieldNamed(*detail, u"ButtonContactAddMeeting"_qs)->handlers.isEmpty(),
                  c.addMeetingWired);
    }
}

// Two builds for one day must look the same and still have separate IDs, so that two copies of the
// sample never refer to each other's objects.
TEST(AddressBookExample, TwoBuildsShareNoID)
{
    const auto a = AB::build(june20);
    const auto b = AB::build(june20);
    EXPECT_EQ(test::projectStructure(*a), test::projectStructure(*b));
    // Guards the next check: two empty sets would also share nothing.
    EXPECT_GT(test::allIds(*a).size(), 150);
    EXPECT_TRUE(!test::allIds(*a).intersects(test::allIds(*b)));
    const auto later = AB::build(june20.addDays(1));
    // Goes through tables 1 and 2, whose rows must all change when the day moves by one; a date
    // fixed in the text would stay equal.
    for (int t = 1; t < 3; ++t)
        for (qsizetype r = 0; r < a->schema.tables.at(t).sampleRows.size(); ++r)
            EXPECT_NE(a->schema.tables.at(t).sampleRows.at(r), later->schema.tables.at(t).sampleRows.at(r));
}

TEST(AddressBookExample, SavedAndOpenedWithNothingLost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto built = AB::build(june20);
    const QString folder = dir.filePath(u"AddressBook.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*built, folder).has_value());
    const auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    const auto& back = *loaded->project;
    // Loading can succeed and still leave notes, so success alone does not show that everything
    // was read.
    EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();
    EXPECT_EQ(test::projectStructure(back), test::projectStructure(*built));
    EXPECT_EQ(test::allIds(back, false), test::allIds(*built, false));
    EXPECT_EQ(back.schema.tables, built->schema.tables);
    EXPECT_EQ(back.appSettings, built->appSettings);
    EXPECT_EQ(back.capabilities, built->capabilities);
    EXPECT_EQ(back.supportedDeviceSizes, built->supportedDeviceSizes);
    EXPECT_EQ(back.bundleIdentifier, built->bundleIdentifier);
    // Goes through the screens and objects by position, so a changed order fails as well as a
    // changed value.
    for (qsizetype i = 0; i < built->screens.size(); ++i) {
        const auto mine = built->screens.at(i)->allObjects();
        const auto theirs = back.screens.at(i)->allObjects();
        ASSERT_EQ(mine.size(), theirs.size());
        // Compares the encoded form, which covers the objects' stored properties and shows the
        // differing JSON when one is lost.
        for (qsizetype j = 0; j < mine.size(); ++j)
            EXPECT_EQ(QJsonDocument(mine.at(j)->encode()).toJson().toStdString(),
                      QJsonDocument(theirs.at(j)->encode()).toJson().toStdString());
    }
}

// Opens the same path twice: the first time the project is built and written, the second time it
// is read from the folder.
TEST(AddressBookExample, GoesThroughTheSamplesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"AddressBook.kelvaster"_qs);
    const SamplesOnDisk disk{QDateTime()};
    // Set to the day that build is given below, so that both projects are dated alike.
    auto clock = std::make_shared<FixedClock>(QDateTime(june20, QTime(9, 0), QTimeZone::utc()));
    const auto first = AB::openSaved(folder, disk, clock);
    ASSERT_TRUE(first.project);
    EXPECT_TRUE(first.built);
    EXPECT_TRUE(QFile::exists(folder + u"/project.json"_qs));
    const auto second = AB::openSaved(folder, disk, clock);
    EXPECT_FALSE(second.built);
    EXPECT_EQ(test::projectStructure(*second.project), test::projectStructure(*AB::build(june20)));
    EXPECT_EQ(second.project->schema.tables, first.project->schema.tables);
}
