/*
 * Tests the store's commands on paper sheets: selecting, naming, renaming, removing, duplicating
 * and adding them, editing their blocks, and printing them to PDF. All but one of the tests start
 * from Papers, a project with two sheets and with steps that name the first. Steps refer to a
 * sheet by its name and not by its id, so a command that renames or drops a sheet has to reach
 * into the steps as well. The printing tests point TMPDIR at a folder of their own, where the
 * files can be found and vanish with the test.
 */
#include "store/StoreSupport.h"

#include "core/models/papers/PaperBlockList.h"
#include "platform/AppDataFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// The sheet gets no table, so a test that needs rows or columns sets tableName itself.
KelvasterPaperPtr paper(const QString& name, QList<PaperBlockPtr> blocks = {})
{
    return std::make_shared<KelvasterPaper>(name, QString(), PaperLook::ledger, std::move(blocks));
}

PaperBlockPtr block(PaperBlockKind kind)
{
    return std::make_shared<PaperBlock>(kind);
}

// The verb decides whether the name counts: a makeDocument step follows its sheet through a rename
// or removal, while one with another verb keeps the paperName it was given.
ActionRulePtr prints(const QString& name, ActionVerb verb = ActionVerb::makeDocument)
{
    auto step = ActionRule::make(verb);
    step->paperName = name;
    return step;
}

// Records the files handed to the desktop to open.
class OpeningDesktop final : public DesktopOpener
{
public:
    QStringList opened;
    // Both calls return this; false plays a desktop on which nothing opened the file. The path is
    // recorded either way.
    bool answers = true;
    bool reveal(const QString&, const Unanswered&) override { return answers; }
    bool open(const QString& path, const Unanswered&) override
    {
        opened.append(path);
        return answers;
    }
};

struct Papers
{
    KelvasterPaperPtr invoice = paper(u"Invoice"_qs);
    KelvasterPaperPtr letter = paper(u"Letter"_qs);
    // All four steps name Invoice but differ in place or verb: straight in a screen's handler,
    // inside a branch, with another verb, and in the app's own handler.
    ActionRulePtr top = prints(u"Invoice"_qs);
    ActionRulePtr nested = prints(u"Invoice"_qs);
    ActionRulePtr other = prints(u"Invoice"_qs, ActionVerb::showAlert);
    ActionRulePtr inApp = prints(u"Invoice"_qs);
    // Has to stay last: members are initialised in the order they stand, and make() reads the
    // sheets and steps above while f is being built.
    StoreFixture f;

    Papers() : f(make()) {}
    KelvasterProjectPtr make()
    {
        auto project = ProjectStore::untitledProject();
        project->papers = {invoice, letter};
        auto branch = ActionRule::make(ActionVerb::branch);
        // One level down, so only a walk that goes into thenSteps reaches this step.
        branch->thenSteps = {nested};
        project->screens.first()->setHandler(
            EventHandler::make(ActionTrigger::opening, {top, branch, other}));
        project->app->setHandler(EventHandler::make(ActionTrigger::launched, {inApp}));
        return project;
    }
};

} // namespace

TEST(PaperCommandsTest, TheCurrentPaperAndFreeNames)
{
    Papers p;
    auto& store = *p.f.store;
    EXPECT_EQ(store.currentPaper(), p.invoice);
    store.setCurrentPaperID(QUuid::createUuid());
    EXPECT_EQ(store.currentPaper(), p.invoice) << "an id no paper has shows the first";
    // Selecting moves the revision by one but is no change to the project, so there is nothing to
    // save afterwards.
    const qint64 revision = store.revision();
    store.selectPaper(p.letter);
    EXPECT_EQ(store.currentPaper(), p.letter);
    EXPECT_EQ(store.revision(), revision + 1);
    EXPECT_FALSE(store.hasUnsavedChanges());

    EXPECT_EQ(store.freePaperName(u"Report"_qs), u"Report"_qs);
    store.project()->papers.append(paper(u"Report"_qs));
    // The lower-case "report 2" does not stand in the way of "Report 2": the search for a free
    // name minds upper and lower case. It starts counting at 2.
    store.project()->papers.append(paper(u"report 2"_qs));
    EXPECT_EQ(store.freePaperName(u"Report"_qs), u"Report 2"_qs);
    EXPECT_EQ(store.lookForNewPaper(), PaperLook::ledger);
}

TEST(PaperCommandsTest, RenamingKeepsThePrintingStepsInStep)
{
    Papers p;
    auto& store = *p.f.store;
    // Only the makeDocument steps are listed, the screen's before the app's. The branch gives its
    // inner step but is not listed itself, and the alert is left out.
    EXPECT_EQ(store.allSteps(), (QList<ActionRulePtr>{p.top, p.nested, p.inApp}));
    // Trimmed, this is the name the sheet has already, which counts as no rename.
    EXPECT_FALSE(store.renamePaper(p.invoice, u"  Invoice \n"_qs));
    // The clash is looked for after trimming: " Letter" becomes Letter, which the other sheet
    // bears, and the message quotes the trimmed form.
    EXPECT_FALSE(store.renamePaper(p.invoice, u" Letter"_qs));
    EXPECT_EQ(store.statusMessage(), u"There is already a sheet called Letter."_qs);
    EXPECT_EQ(p.invoice->name, u"Invoice"_qs);

    EXPECT_TRUE(store.renamePaper(p.invoice, u"\tBill "_qs));
    EXPECT_EQ(p.invoice->name, u"Bill"_qs);
    for (const auto& step : {p.top, p.nested, p.inApp})
        EXPECT_EQ(step->paperName, u"Bill"_qs);
    EXPECT_EQ(p.other->paperName, u"Invoice"_qs) << "only make-a-PDF steps print";
}

TEST(PaperCommandsTest, RemovingUnhooksItsStepsAndMovesTheCurrentPaper)
{
    Papers p;
    auto& store = *p.f.store;
    // The sheet about to go is made the current one first, so that the current id has to move on
    // to the one left.
    store.setCurrentPaperID(p.invoice->id);
    store.removePaper(p.invoice);
    // The three are top, nested and inApp. The alert names Invoice too, but is neither counted nor
    // emptied.
    EXPECT_EQ(store.statusMessage(), u"Removed Invoice — 3 steps no longer print anything."_qs);
    // An unhooked step holds no name at all, which is not the same as an empty one.
    EXPECT_EQ(p.top->paperName, std::nullopt);
    EXPECT_EQ(p.other->paperName, u"Invoice"_qs);
    EXPECT_EQ(store.currentPaperID(), p.letter->id);

    // The first removal emptied this step, so it is hooked to Letter by hand to get a count of
    // one.
    p.top->paperName = u"Letter"_qs;
    store.removePaper(p.letter);
    EXPECT_EQ(store.statusMessage(), u"Removed Letter — 1 step no longer print anything."_qs);
    EXPECT_EQ(store.currentPaperID(), std::nullopt);
    // The sheet is put back with no step naming it any more, so the message loses its second half.
    store.project()->papers.append(p.letter);
    store.removePaper(p.letter);
    EXPECT_EQ(store.statusMessage(), u"Removed Letter"_qs);
}

TEST(PaperCommandsTest, DuplicatingCopiesDeeplyWithNewIds)
{
    Papers p;
    auto& store = *p.f.store;
    // The nested row matters: a copy that shared its children with the original would pass the
    // checks on the outer blocks and fail on this one.
    auto repeat = block(PaperBlockKind::repeatRows);
    repeat->children = {block(PaperBlockKind::tableRow)};
    p.invoice->blocks = {block(PaperBlockKind::heading), repeat};
    store.duplicatePaper(p.invoice);
    const auto copy = store.project()->papers.last();
    EXPECT_EQ(copy->name, u"Invoice 2"_qs);
    EXPECT_NE(copy->id, p.invoice->id);
    ASSERT_EQ(copy->blocks.size(), 2);
    EXPECT_NE(copy->blocks[1], repeat);
    EXPECT_NE(copy->blocks[1]->id, repeat->id);
    EXPECT_NE(copy->blocks[1]->children.first()->id, repeat->children.first()->id);
    EXPECT_EQ(store.currentPaperID(), copy->id);
    // Steps find their sheet by name, so those naming Invoice stay with the original and do not
    // follow the copy.
    EXPECT_EQ(p.top->paperName, u"Invoice"_qs);
}

TEST(PaperCommandsTest, AddingPlacingMovingAndRemovingBlocks)
{
    Papers p;
    auto& store = *p.f.store;
    // Seven columns, two more than a new table row takes, so that the cut at five shows.
    DatabaseTable orders =
        makeTable(u"Orders"_qs, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs});
    // An amount column is set trailing in a new row, hence the true expected for B. Column A, left
    // as it was made, gets false.
    orders.columns[1].type = ColumnType::amount;
    store.project()->schema.tables = {orders};
    p.invoice->tableName = u"Orders"_qs;

    // The third argument is the block to place the new one by. Null puts it into the sheet's own
    // list, a repetition takes it in as a child, and a block inside a repetition gets it as the
    // next sibling, as row gets heading below.
    const auto repeat = store.addBlock(PaperBlockKind::repeatRows, p.invoice, nullptr);
    const auto row = store.addBlock(PaperBlockKind::tableRow, p.invoice, repeat);
    EXPECT_EQ(repeat->children, QList<PaperBlockPtr>{row}) << "inside the repetition";
    EXPECT_EQ(row->table, u"Orders"_qs);
    ASSERT_EQ(row->columns.size(), 5);
    EXPECT_EQ(row->columns[0], (PaperColumn{u"A"_qs, u"A"_qs, 0.3, false}));
    EXPECT_EQ(row->columns[1], (PaperColumn{u"B"_qs, u"B"_qs, 0.16, true}));
    const auto second = store.addBlock(PaperBlockKind::repeatRows, p.invoice, repeat);
    EXPECT_EQ(p.invoice->blocks, (QList<PaperBlockPtr>{repeat, second})) << "a repetition goes after it";
    const auto heading = store.addBlock(PaperBlockKind::heading, p.invoice, row);
    EXPECT_EQ(repeat->children, (QList<PaperBlockPtr>{row, heading}));
    // Letter has no table to take columns from, so the row comes out without any.
    EXPECT_TRUE(store.addBlock(PaperBlockKind::tableRow, p.letter, nullptr)->columns.isEmpty());

    // A block moves among its siblings only: repeat is the first and second the last, so neither
    // can go further. heading is found inside repeat although the search starts from the sheet's
    // own list.
    EXPECT_FALSE(moveBlock(repeat->id, -1, p.invoice->blocks));
    EXPECT_FALSE(moveBlock(second->id, 1, p.invoice->blocks));
    EXPECT_TRUE(moveBlock(heading->id, -1, p.invoice->blocks));
    EXPECT_EQ(repeat->children, (QList<PaperBlockPtr>{heading, row}));
    removeBlock(row->id, p.invoice->blocks);
    EXPECT_EQ(repeat->children, QList<PaperBlockPtr>{heading});
}

TEST(PaperPrintTest, EveryPrintGoesIntoThePrivateFolderOfTriedPapers)
{
    Papers p;
    p.invoice->blocks = {block(PaperBlockKind::heading)};
    auto desktop = std::make_shared<OpeningDesktop>();
    auto services = p.f.services();
    services.desktop = desktop;
    // The desktop comes in with the services when a store is built, so a second store is made over
    // the fixture's project.
    ProjectStore store(p.f.store->project(), std::nullopt, services);
    QTemporaryDir temporary;
    // On Unix, Qt takes its temporary folder from TMPDIR, so the prints land below a folder that
    // is deleted at the end of the test.
    qputenv("TMPDIR", temporary.path().toUtf8());
    const auto first = store.printPaper(p.invoice, false);
    const auto second = store.printPaper(p.invoice, false);
    const auto tried = AppDataFolders::triedPapersFolder();
    // Unset only after the folder was asked for, which depends on it, and before the first ASSERT,
    // since a failing one leaves the test at once and would hand the variable on to later tests.
    qunsetenv("TMPDIR");
    ASSERT_TRUE(first && second && tried);
    EXPECT_TRUE(tried->startsWith(temporary.path()));
    EXPECT_EQ(QFileInfo(*first).path(), *tried);
    EXPECT_EQ(QFileInfo(*second).path(), *tried);
    EXPECT_NE(*first, *second) << "a new file name on every print";
    EXPECT_TRUE(QFileInfo(*first).fileName().startsWith(u"invoice-"_qs));
    EXPECT_TRUE(QFileInfo(*first).fileName().endsWith(u".pdf"_qs));
    // The parent is checked as well, since closing the inner folder alone would still let others
    // list the outer one.
    for (const QString& folder : {*tried, QFileInfo(*tried).path()})
        EXPECT_EQ(QFileInfo(folder).permissions() &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                  0)
            << folder.toStdString();
    EXPECT_TRUE(readFile(*first).startsWith("%PDF"));
    EXPECT_EQ(desktop->opened, (QStringList{*first, *second}));
    EXPECT_EQ(store.statusMessage(), u"Invoice — 1 page(s)."_qs);
    EXPECT_FALSE(store.hasUnsavedChanges());

    // Without a PDF program that answers, the status line says where the file lies.
    desktop->answers = false;
    qputenv("TMPDIR", temporary.path().toUtf8());
    // The print itself still succeeds and gives its path; the unanswered opening shows in the
    // status line only.
    const auto third = store.printPaper(p.invoice, false);
    qunsetenv("TMPDIR");
    ASSERT_TRUE(third);
    EXPECT_EQ(store.statusMessage(), u"Invoice — 1 page(s). No PDF viewer opened it; it is at "_qs + *third + u"."_qs);
}

// A try is no part of the project: a saved project's assets, which the app is exported with, stay
// as they were.
TEST(PaperPrintTest, ASavedProjectsTriesLeaveItsAssetsAloneEveryRowInOneDocument)
{
    auto project = ProjectStore::untitledProject();
    project->schema.tables = {
        makeTable(u"Orders"_qs, {u"Customer"_qs}, {{u"Ann"_qs}, {u"Bob"_qs}, {u"Cid"_qs}})};
    auto invoice = paper(u"Invoice"_qs, {block(PaperBlockKind::heading)});
    invoice->tableName = u"Orders"_qs;
    project->papers = {invoice};
    // Project and prints get separate folders. Both are made before TMPDIR is set, so the
    // project's does not lie inside the other and the check on the path's start can tell them
    // apart.
    QTemporaryDir folder;
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toUtf8());
    StoreFixture f(project, folder.path());
    // With true the sheet is printed for every row, Ann, Bob and Cid, hence the 3 in the message.
    // With false it is printed once, hence 1 page.
    const auto all = f.store->printPaper(invoice, true);
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->startsWith(temporary.path())) << all->toStdString();
    EXPECT_EQ(f.store->statusMessage(), u"Invoice — 3 of them in one document."_qs);
    const auto one = f.store->printPaper(invoice, false);
    ASSERT_TRUE(one);
    EXPECT_NE(*one, *all) << "a new file name on every print";
    EXPECT_EQ(f.store->statusMessage(), u"Invoice — 1 page(s)."_qs);

    // A report lists its table's sample rows (the first 40) in one run, tried as printed over
    // every row: below a tall spacer they take a second page, as one row alone would not.
    QList<QStringList> customers;
    for (int i = 1; i <= 40; ++i)
        customers.append({u"Customer %1"_qs.arg(i)});
    f.store->project()->schema.tables.append(makeTable(u"Customers"_qs, {u"Name"_qs}, customers));
    auto list = block(PaperBlockKind::repeatRows);
    list->table = u"Customers"_qs;
    auto row = block(PaperBlockKind::tableRow);
    row->columns = {{u"Name"_qs, u"Name"_qs, 1, false}};
    list->children = {row};
    auto spacer = block(PaperBlockKind::spacer);
    // Written straight to the field, since setting it as a property would hold it to 60 pt.
    spacer->height = 500;
    auto report = paper(u"Report"_qs, {spacer, list});
    // The sheet and its repetition read the same table, so the rows run on in one list. The serial
    // flag then makes no difference: both turns of the loop expect two pages, not 40 sheets.
    report->tableName = u"Customers"_qs;
    f.store->project()->papers.append(report);
    for (const bool serial : {false, true}) {
        ASSERT_TRUE(f.store->printPaper(report, serial)) << serial;
        EXPECT_EQ(f.store->statusMessage(), u"Report — 2 page(s)."_qs) << serial;
    }
    qunsetenv("TMPDIR");
    // Looked at after the last print, so it covers every one above.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(u"assets"_qs)));
}

TEST(PaperCommandsTest, AddingAPaperFillsItForItsTable)
{
    Papers p;
    auto& store = *p.f.store;
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    orders.columns = {DatabaseColumn{QUuid::createUuid(), u"Nr"_qs, ColumnType::text, {}, 0}};
    DatabaseTable items;
    items.name = u"Items"_qs;
    items.columns = {DatabaseColumn{QUuid::createUuid(), u"Order"_qs, ColumnType::text, {}, 0},
                     DatabaseColumn{QUuid::createUuid(), u"Price"_qs, ColumnType::amount, {}, 2}};
    // Only orders is passed to addPaper below; Items has to be found through the project.
    store.project()->schema.tables = {orders, items};

    const auto form = store.addPaper(PaperFactory::Purpose::form, orders);
    EXPECT_EQ(store.project()->papers.last(), form);
    EXPECT_EQ(store.currentPaperID(), form->id);
    EXPECT_EQ(store.statusMessage(), u"Added Form"_qs);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(form->tableName, u"Orders"_qs);
    EXPECT_EQ(form->look, PaperLook::ledger);
    // QJsonDocument writes an object's keys in sorted order, so the whole head can be compared as
    // one string, and a field added to it shows up here.
    EXPECT_EQ(
        QJsonDocument(form->head.encode()).toJson(QJsonDocument::Compact),
        R"({"contact":["Street and number","Post code and town","Telephone","E-mail"],"isOn":true,"line":"What you do","logo":"","name":"Your company"})");
    EXPECT_EQ(form->foot.columns, (QList<QStringList>{{u"Your company"_qs, u"Registered office"_qs},
                                                      {u"Bank"_qs, u"IBAN"_qs},
                                                      {u"Directors"_qs}}));
    EXPECT_TRUE(form->foot.isOn && form->foot.showsPageNumber && form->showsMarks);
    EXPECT_EQ(form->accent, u"3D8BFF"_qs);
    // The form found its line table among the project's tables and totals it.
    ASSERT_EQ(form->blocks.size(), 5);
    EXPECT_EQ(form->blocks[1]->text.first().text, u"Form "_qs);
    EXPECT_EQ(form->blocks[3]->table, u"Items"_qs);
    EXPECT_EQ(form->blocks[4]->kind, PaperBlockKind::sum);

    const auto report = store.addPaper(PaperFactory::Purpose::report, orders);
    EXPECT_EQ(report->blocks.first()->text.first().text, u"Report"_qs);

    // Without a table every kind is a letter; the kind only names it.
    const auto first = store.addPaper(PaperFactory::Purpose::report, std::nullopt);
    // The report added above holds the plain name, so these two are numbered 2 and 3.
    const auto second = store.addPaper(PaperFactory::Purpose::report, std::nullopt);
    EXPECT_EQ(second->name, u"Report 3"_qs);
    EXPECT_EQ(store.statusMessage(), u"Added Report 3"_qs);
    EXPECT_EQ(first->name, u"Report 2"_qs);
    EXPECT_TRUE(first->tableName.isEmpty());
    ASSERT_EQ(first->blocks.size(), 4);
    EXPECT_EQ(first->blocks[0]->kind, PaperBlockKind::address);
    EXPECT_EQ(first->blocks[0]->lines.size(), 4);
    EXPECT_EQ(first->blocks[2]->text.first().text, u"Subject"_qs);
}
