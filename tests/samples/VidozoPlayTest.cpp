/*
 * Builds the example app, saves and loads it, and plays it in the preview without a window. The
 * first tests compare a project with its reloaded copy or with a second build. The others open the
 * example from a temporary samples folder, start a runtime on it under a fixed clock, and act as a
 * person would: open a screen, type, tap, then read what the controls show and what was saved.
 * Opened has to exist before Playing and outlive it, because the runtime is given the folder that
 * Opened owns.
 */
#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/values/DecimalText.h"
#include "platform/Clock.h"
#include "preview/AppTestRunner.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewScheduler.h"
#include "preview/PreviewStepPerformer.h"
#include "storage/ProjectIO.h"

#include "ProjectStructureSupport.h"
#include "VidozoBuilderSupport.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// The small example as the samples folder keeps it: saved, given its data files and read back.
struct Opened
{
    // Declared first because the folder below is worked out from it, and members are set up in
    // this order. Its destructor deletes the samples folder with all data files.
    QTemporaryDir root;
    QString folder = root.filePath(u"Samples/Vidozo.kelvaster"_qs);
    KelvasterProjectPtr project;

    // A constructor cannot end the test, so a failure is recorded and project stays null. The
    // tests therefore assert project before they make a Playing, which dereferences it.
    Opened()
    {
        auto opened = VidozoExample::openOrBuildIn(root.filePath(u"Samples"_qs), true, {}, {});
        EXPECT_TRUE(opened) << opened.error().toStdString();
        if (opened) project = *opened;
    }
};

// One play of the opened example on a fixed day.
struct Playing
{
    // Shared with the runtime and also read by the tests. The expected texts 2026-03-04 and
    // 2026-03-04 08:15:00 come from this value, so changing it means changing them.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(8, 15), QTimeZone::utc()));
    std::shared_ptr<PreviewRuntime> runtime;
    KelvasterProjectPtr project;

    // Starts the project on its start screen, once the runtime knows the project folder. The
    // project has to be non-null and to have a start screen. The project pointer is shared, so two
    // plays of the same Opened work on the same project, each with its own runtime, clock and
    // defaults.
    Playing(const Opened& opened) : project(opened.project)
    {
        runtime = PreviewRuntime::make(
            {PreviewStepPerformer::make(), std::make_shared<MemoryPreviewDefaults>(), clock, {}, {}});
        runtime->setProjectURL(opened.folder);
        finish(runtime->start(project, *project->startScreenID));
    }

    // Finds the screen by name and opens it in the runtime. An unknown name is recorded as a
    // failure and returns null, so callers assert the result before they use it.
    KScreenPtr open(const QString& name)
    {
        const auto screen = screenNamed(*project, name);
        EXPECT_TRUE(screen) << name.toStdString();
        if (screen) finish(runtime->openScreen(screen->id, project));
        return screen;
    }
    // For a control that is not on the screen the text is "no " and its name, so the comparison in
    // the test fails with a message that says which one is missing.
    QString shown(const KScreen& screen, const QString& control) const
    {
        const auto object = screen.object(control);
        return object ? AppTestRunner::shownText(*runtime, *object) : u"no "_qs + control;
    }
    // A missing control and one that shows no rows both give an empty list. Tests that go on to
    // use the rows check first that there are some.
    QList<QStringList> rows(const KScreen& screen, const QString& control) const
    {
        const auto object = screen.object(control);
        return object ? AppTestRunner::shownRows(*runtime, *object).value_or(QList<QStringList>{})
                      : QList<QStringList>{};
    }
    // Runs the steps bound to this trigger of the control. The screen must not be null, so it is
    // called after the screen has been asserted.
    void fire(ActionTrigger trigger, const KScreenPtr& screen, const QString& control)
    {
        finish(runtime->fire(trigger, screen->object(control), screen));
    }
    // Puts the text into the control without firing a trigger; a test that needs the reaction to
    // typing fires textChanged itself. The assert ends this helper and not the calling test.
    void type(const KScreen& screen, const QString& control, const QString& text)
    {
        const auto object = screen.object(control);
        ASSERT_TRUE(object) << control.toStdString();
        runtime->storeTextValue(text, object->id);
    }
    // Gives the position of a column in the rows of a table, or -1 when the name is unknown. The
    // table itself must be in the schema, as it is dereferenced unchecked.
    qsizetype column(const QString& table, const QString& name) const
    {
        return project->schema.table(table)->columnNames().indexOf(name);
    }
};

} // namespace

TEST(VidozoPlay, SavedAndReopenedWithNothingLost)
{
    const auto built = VidozoExample::build(true);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Vidozo.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*built, folder).has_value());
    const auto loaded = ProjectIO::load(folder);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    // Loading can succeed and still leave notes, so an empty list is asked for separately, and the
    // notes are printed if there are any.
    EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();
    const auto& back = *loaded->project;
    // Compares the two projects as text, so that a failure shows where they part.
    EXPECT_EQ(projectStructure(back).toStdString(), projectStructure(*built).toStdString());
    ASSERT_EQ(back.screens.size(), 75);
    EXPECT_EQ(back.modules.size(), 1);
    EXPECT_EQ(back.variables.size(), 1);
}

TEST(VidozoPlay, ReopenedAndSavedAgainWritesTheSameBytes)
{
    // Every kind of step, handler and object the example holds, read back and written again.
    QTemporaryDir dir;
    const QString first = dir.filePath(u"First.kelvaster"_qs);
    const QString second = dir.filePath(u"Second.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*VidozoExample::build(true), first).has_value());
    const auto loaded = ProjectIO::load(first);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    ASSERT_TRUE(ProjectIO::save(*loaded->project, second).has_value());
    // Gives the paths relative to the folder, so that the lists of two different folders can be
    // equal. Hidden files and subfolders are included.
    const auto filesOf = [](const QString& folder) {
        QStringList files;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files.append(QDir(folder).relativeFilePath(it.next()));
        // QDirIterator promises no order, so the lists are sorted before they are compared.
        files.sort();
        return files;
    };
    const QStringList files = filesOf(first);
    // Makes sure that the comparison covers action files at all; without them the test could pass
    // without having looked at a single one.
    EXPECT_FALSE(files.filter(u".action.json"_qs).isEmpty());
    ASSERT_EQ(files, filesOf(second));
    for (const QString& file : files) {
        QFile a(QDir(first).filePath(file));
        QFile b(QDir(second).filePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        // EXPECT_TRUE on the comparison keeps the contents of both files out of the failure
        // message, which names the file instead.
        EXPECT_TRUE(a.readAll() == b.readAll()) << file.toStdString();
    }
}

TEST(VidozoPlay, TwoBuildsShareContentButNoId)
{
    const auto first = VidozoExample::build(true);
    const auto second = VidozoExample::build(true);
    EXPECT_EQ(projectStructure(*first).toStdString(), projectStructure(*second).toStdString());
    // The set drops duplicates, so its size counts different ids. The null id is ruled out next,
    // as it would stand for an object that was never given one.
    const QSet<QUuid> firstIds = allIds(*first);
    EXPECT_GT(firstIds.size(), 1500);
    EXPECT_FALSE(firstIds.contains(QUuid()));
    EXPECT_FALSE(firstIds.intersects(allIds(*second)));
}

TEST(VidozoPlay, ScreensWorkInThePreview)
{
    Opened opened;
    ASSERT_TRUE(opened.project);
    Playing play(opened);

    // The pump: a tapped part names itself and its stock.
    const auto parts = play.open(u"ScreenParts"_qs);
    ASSERT_TRUE(parts);
    const auto partRows = opened.project->schema.table(u"Parts"_qs)->sampleRows;
    ASSERT_FALSE(partRows.isEmpty());
    // Changes a copy of the selections and hands it back, so that other selections stay. The value
    // 0 is the first row, and it must be in place before rowSelected is fired, because the steps
    // show the part that is selected.
    auto selected = play.runtime->selectedRows();
    selected.insert(parts->object(u"ModelPump"_qs)->id, 0);
    play.runtime->setSelectedRows(selected);
    play.fire(ActionTrigger::rowSelected, parts, u"ModelPump"_qs);
    EXPECT_EQ(play.shown(*parts, u"LabelAssemblyPicked"_qs), partRows.first().first());
    EXPECT_TRUE(play.shown(*parts, u"LabelPartStock"_qs).endsWith(u" in stock"_qs));

    // The letters: the customers are loaded and those who agreed are counted.
    const auto recipients = play.open(u"ScreenRecipients"_qs);
    ASSERT_TRUE(recipients);
    const auto customers = play.rows(*recipients, u"ListBoxRecipients"_qs);
    EXPECT_FALSE(customers.isEmpty());
    const auto consent =
        opened.project->schema.table(u"Customers"_qs)->columnNames().indexOf(u"Marketing Consent"_qs);
    // With -1 as the column each cell would read as empty, and the count below would be 0 for the
    // wrong reason.
    ASSERT_GE(consent, 0);
    qsizetype agreed = 0;
    for (const auto& row : customers)
        agreed += row.value(consent) == u"yes"_qs ? 1 : 0;
    // Keeps the next comparison from passing with 0 on both sides.
    EXPECT_GT(agreed, 0);
    EXPECT_EQ(play.shown(*recipients, u"LabelRecipientsCount"_qs), QString::number(agreed));

    // The clock: opening shows the day; a stamp fills the stamping fields and saves them.
    const auto stamp = play.open(u"ScreenStamp"_qs);
    ASSERT_TRUE(stamp);
    // The day is there before any tap, so it is the opening of the screen that fills it.
    EXPECT_EQ(play.shown(*stamp, u"TextFieldStampingDay"_qs), u"2026-03-04"_qs);
    play.fire(ActionTrigger::tapped, stamp, u"ButtonStampIn"_qs);
    EXPECT_EQ(play.shown(*stamp, u"TextFieldStampingKind"_qs), u"Clock in"_qs);
    EXPECT_EQ(play.shown(*stamp, u"TextFieldStampingAt"_qs), u"2026-03-04 08:15:00"_qs);
    // The row is made from the form: each stamping field fills the column its caption names.
    EXPECT_EQ(play.runtime->alertMessage(), u"Saved 1 record to Stampings."_qs);
    const auto saved = play.runtime->database().value(u"Stampings"_qs);
    // Exactly one record shows that the tap saved once.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().value(u"Kind"_qs), u"Clock in"_qs);
    EXPECT_EQ(saved.first().value(u"At"_qs), u"2026-03-04 08:15:00"_qs);
    EXPECT_EQ(saved.first().value(u"Day"_qs), u"2026-03-04"_qs);
}

TEST(VidozoPlay, TheNightlyTallyGoesThroughEverybody)
{
    Opened opened;
    ASSERT_TRUE(opened.project);
    Playing play(opened);
    // The screen is looked up and not opened, since the module has to do its work without anyone
    // going there.
    const auto balances = screenNamed(*play.project, u"ScreenBalances"_qs);
    ASSERT_TRUE(balances);
    // Never run before, the module is due and runs on its own, on the balances screen.
    PreviewScheduler::runDueModules(play.runtime, play.project, play.clock->now());
    EXPECT_EQ(play.runtime->notice(), u"TallyTheBalances ran on its own."_qs);
    // The run goes on after runDueModules has returned and there is no task to wait for here, so
    // the test asks again and again, for at most a minute.
    EXPECT_TRUE(test::eventuallyEq([&] { return play.runtime->variableValues().value(u"PeopleCounted"_qs); },
                                   u"1"_qs, std::chrono::minutes(1)));
    // The counter alone does not show that the steps have ended. The fields are read once no step
    // is running, or they could still hold values from the middle of the tally.
    EXPECT_TRUE(test::eventually([&] { return !play.runtime->runningStep(); }, std::chrono::minutes(1)));

    // The working fields hold the last of the people the list was loaded with, and the time of the
    // tally.
    const auto people = play.rows(*balances, u"ListBoxBalancePeople"_qs);
    // Two people match the count of 2 that the small data set has for Employees. With just one,
    // the last person would also be the first, and the checks below would say less.
    ASSERT_EQ(people.size(), 2);
    const auto columns = play.project->schema.table(u"Employees"_qs)->columnNames();
    EXPECT_EQ(play.shown(*balances, u"TextFieldBalanceEmployee"_qs),
              people.last().value(columns.indexOf(u"Number"_qs)));
    EXPECT_EQ(play.shown(*balances, u"TextFieldBalanceName"_qs),
              people.last().value(columns.indexOf(u"Name"_qs)));
    EXPECT_EQ(play.shown(*balances, u"TextFieldBalanceUpdated"_qs), u"2026-03-04 08:15:00"_qs);
    EXPECT_FALSE(play.rows(*balances, u"ListBoxBalances"_qs).isEmpty());
}

// A customer made on the phone is in the list after the save's own reload of the table from its
// data file, is found by the search, and is there again when the list is opened anew.
TEST(VidozoPlay, ANewCustomerIsKeptThroughTheReloadAndFound)
{
    Opened opened;
    ASSERT_TRUE(opened.project);
    Playing play(opened);
    const auto list = play.open(u"ScreenCustomers"_qs);
    ASSERT_TRUE(list);
    // Kept to compare with the list after the save: the new customer must add one row, without
    // losing or doubling the others.
    const auto before = play.rows(*list, u"ListBoxCustomers"_qs);
    ASSERT_FALSE(before.isEmpty());
    const auto form = screenNamed(*play.project, u"ScreenNewCustomer"_qs);
    ASSERT_TRUE(form);
    // The tap on the list's button comes before the typing, as in real use, so whatever it does to
    // the form is done before the fields are filled.
    play.fire(ActionTrigger::tapped, list, u"BarButtonAddCustomer"_qs);
    play.type(*form, u"TextFieldNewCustomerNumber"_qs, u"K-90001"_qs);
    play.type(*form, u"TextFieldNewCustomerName"_qs, u"Quokka Werkstatt"_qs);
    play.fire(ActionTrigger::tapped, form, u"ButtonSaveCustomer"_qs);
    EXPECT_EQ(play.runtime->alertMessage(), u"Saved 1 record to Customers."_qs);

    const qsizetype number = play.column(u"Customers"_qs, u"Number"_qs);
    const qsizetype name = play.column(u"Customers"_qs, u"Name"_qs);
    const auto numbers = [&](const QList<QStringList>& rows) {
        QStringList out;
        for (const QStringList& row : rows) out << row.value(number);
        return out;
    };
    const auto after = play.rows(*list, u"ListBoxCustomers"_qs);
    // One row more rules out a reload that drops the new customer as well as one that shows it
    // twice.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(numbers(after).contains(u"K-90001"_qs));

    // The search is typed in lower case while the name begins with a capital, so the match has to
    // ignore case.
    play.type(*list, u"TextFieldSearchCustomer"_qs, u"quokka"_qs);
    play.fire(ActionTrigger::textChanged, list, u"TextFieldSearchCustomer"_qs);
    const auto found = play.rows(*list, u"ListBoxCustomers"_qs);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().value(name), u"Quokka Werkstatt"_qs);

    // The search has to be emptied and its trigger fired before the list is opened anew, so that
    // the last check looks at the full list and not at what the search left over.
    play.type(*list, u"TextFieldSearchCustomer"_qs, QString());
    play.fire(ActionTrigger::textChanged, list, u"TextFieldSearchCustomer"_qs);
    play.open(u"ScreenCustomers"_qs);
    EXPECT_TRUE(numbers(play.rows(*list, u"ListBoxCustomers"_qs)).contains(u"K-90001"_qs));
}

// On a launch that goes straight to the clock (no list of the people opened, no nightly tally run),
// the picker offers every employee's number, as the list of the people shows them; a stamp is saved
// with the employee picked, and today's list shows it at once.
TEST(VidozoPlay, AStampCarriesThePickedEmployeeIntoTodaysList)
{
    Opened opened;
    ASSERT_TRUE(opened.project);
    Playing play(opened);
    const auto stamp = play.open(u"ScreenStamp"_qs);
    ASSERT_TRUE(stamp);
    const auto picker = std::dynamic_pointer_cast<KPicker>(stamp->object(u"PickerStampEmployee"_qs));
    ASSERT_TRUE(picker);
    const QStringList people = play.runtime->pickerOptions(*picker);
    // The test picks index 1, so there must be at least two entries.
    ASSERT_GE(people.size(), 2);
    // A second play reads the list of the people, so that opening that screen cannot load anything
    // into the first one. The picker's options were taken before this.
    Playing listed(opened);
    const auto everybody = listed.open(u"ScreenEmployees"_qs);
    ASSERT_TRUE(everybody);
    QStringList numbers;
    for (const QStringList& row : listed.rows(*everybody, u"ListBoxEmployees"_qs))
        numbers << row.value(listed.column(u"Employees"_qs, u"Number"_qs));
    // The picker leaves out empty and repeated texts, so the numbers from the list go through the
    // same function before the two are compared.
    EXPECT_EQ(people, KPicker::distinctNonEmptyTexts(numbers));
    // Picks the second entry and not the first, so that a stamp which merely fell back on the
    // first employee would not pass.
    play.runtime->setIndexValues({{picker->id, 1}});
    play.fire(ActionTrigger::tapped, stamp, u"ButtonStampIn"_qs);

    const auto saved = play.runtime->database().value(u"Stampings"_qs);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().value(u"Employee"_qs), people.at(1));
    const auto today = play.rows(*stamp, u"ListBoxTodaysStampings"_qs);
    const qsizetype employee = play.column(u"Stampings"_qs, u"Employee"_qs);
    const qsizetype kind = play.column(u"Stampings"_qs, u"Kind"_qs);
    // One row means that the new stamp is listed once, and without opening the screen again.
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today.first().value(employee), people.at(1));
    EXPECT_EQ(today.first().value(kind), u"Clock in"_qs);
}

// "Biggest first" puts the invoice with the largest gross at the top, and every one after it is
// no larger than the one before.
TEST(VidozoPlay, BiggestFirstListsTheLargestInvoiceFirst)
{
    Opened opened;
    ASSERT_TRUE(opened.project);
    Playing play(opened);
    const auto list = play.open(u"ScreenInvoices"_qs);
    ASSERT_TRUE(list);
    play.fire(ActionTrigger::tapped, list, u"ButtonBiggestInvoices"_qs);
    const auto rows = play.rows(*list, u"ListBoxInvoices"_qs);
    ASSERT_GT(rows.size(), 2);
    const qsizetype gross = play.column(u"Invoices"_qs, u"Gross"_qs);
    QList<double> amounts;
    for (const QStringList& row : rows) {
        // The amounts are compared as numbers, because as text 900.00 would rank above 1000.00. A
        // cell that cannot be read stops the test before the value is taken out.
        const auto amount = parseNumber(row.value(gross));
        ASSERT_TRUE(amount) << row.value(gross).toStdString();
        amounts << *amount;
    }
    // With greater the check fails as soon as a later amount is larger than the one before it;
    // equal neighbours are allowed.
    EXPECT_TRUE(std::ranges::is_sorted(amounts, std::greater<>())) << rows.first().value(gross).toStdString()
                                                                   << " comes first";
    EXPECT_EQ(amounts.first(), std::ranges::max(amounts));
}
