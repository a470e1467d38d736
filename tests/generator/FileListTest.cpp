// Which source files an exported app consists of, in which order and under which paths.

#include "GeneratorSupport.h"
#include "WholeDesignSupport.h"

#include "generator/Templates.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"
#include "core/models/rich/MapOptions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Builds small projects in memory, runs SwiftGenerator over them and checks the files that come
// out: their paths, order, contents and the designs that bring a given file in. Control goes from
// a project through the analysis to swiftgen::files or swiftgen::fileList, and the result is held
// against fixed paths, fixed text lines or what a single emitter returns for the same analysis.
// Some tests skip the project and call the template splicing and filling functions directly with
// hand-made values. The tests share no state, since each makes its own projects. A project has to
// be complete before its SwiftGenerator is made, and a changed project gets a new one.
QStringList pathsFor(const KelvasterProject& project)
{
    // The analysis is a temporary that lives to the end of this statement, so it is still there
    // while files and pathsOf run.
    return pathsOf(swiftgen::files(SwiftGenerator(project)));
}

} // namespace

TEST(FileList, OneScreenGivesEightFiles)
{
    // The name has a space and small letters on purpose: "my shop" has to become the type name
    // MyShop, which gives the entry file MyShopApp.swift.
    const auto shop = project(u"my shop"_qs, {screen(u"Home"_qs)});
    const SwiftGenerator analysis(*shop);
    // One analysis feeds both the list and the emitters called below, so a difference in contents
    // can't come from two different analyses.
    const swiftgen::FileList list = swiftgen::fileList(analysis);
    const auto& files = list.files;
    // The whole list is compared, so an extra file, a lost one or two in swapped places fails
    // here. The positions used in the content checks below rest on this order.
    EXPECT_EQ(pathsOf(files), (QStringList{u"MyShopApp.swift"_qs, u"Routes.swift"_qs, u"AppModel.swift"_qs,
                                           u"Tracked.swift"_qs, u"Database.swift"_qs, u"Screens/HomeScreen.swift"_qs,
                                           u"Screens/HomeState.swift"_qs, u"FormPage.swift"_qs}));
    EXPECT_EQ(files.at(0).contents, swiftgen::appFile(analysis));
    EXPECT_EQ(files.at(1).contents, swiftgen::routesFile(analysis));
    EXPECT_EQ(files.at(2).contents, swiftgen::appModelFile(analysis));
    // Tracked.swift and FormPage.swift are expected to match their stored templates character for
    // character, with nothing put in for the project.
    EXPECT_EQ(files.at(3).contents, Templates::text(u"Tracked.swift"_qs));
    EXPECT_EQ(files.at(4).contents, swiftgen::databaseFile(analysis));
    // The expected text is made with compiledSteps, so the list has to make its screens with the
    // same options for the two to agree.
    EXPECT_EQ(files.at(5).contents,
              swiftgen::screenFile(analysis, *shop->screens.first(), swiftgen::compiledSteps(analysis)));
    EXPECT_EQ(files.at(6).contents,
              swiftgen::screenStateFile(analysis, *shop->screens.first(), swiftgen::compiledSteps(analysis)));
    EXPECT_EQ(files.at(7).contents, Templates::text(u"FormPage.swift"_qs));
    // The views are the entry with its root view, the screen's view and the page its form stands on;
    // the rest runs without them.
    EXPECT_EQ(list.views, (QStringList{u"MyShopApp.swift"_qs, u"Screens/HomeScreen.swift"_qs, u"FormPage.swift"_qs}));
}

// A project of many screens has its screens' files made on several threads: each screen's view and
// state files are its own, in the screens' order, and the same as when each is made alone.
TEST(FileList, ManyScreensGiveEachItsOwnFileInOrder)
{
    QList<KScreenPtr> screens;
    // 96 screens with two files each make 192 files under Screens/. The index goes into the
    // screen's and the list's names, so no two screens of the design are alike.
    for (int i = 0; i < 96; ++i) {
        const auto made = screen(u"Screen%1"_qs.arg(i));
        place<KListBox>(made, u"List%1"_qs.arg(i), u"Orders"_qs);
        handle(*made, ActionTrigger::appears, {step(ActionVerb::putTheTimeIn)});
        screens.append(made);
    }
    const auto shop = project(u"Shop"_qs, screens);
    // The lists above already name Orders, and the table itself is added here. That is early
    // enough because the analysis is made on the next line.
    shop->schema.tables = {table(u"Orders"_qs, {u"Name"_qs})};
    const SwiftGenerator analysis(*shop);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const swiftgen::ScreenOptions options = swiftgen::compiledSteps(analysis);
    // Counts the screen files met so far and is also the position from which the loop works out
    // whose file comes next.
    qsizetype found = 0;
    for (const GeneratedFile& file : files) {
        // Files outside Screens/ are passed over without raising the count, otherwise the pairing
        // of files and screens below would slip.
        if (!file.path.startsWith(u"Screens/"_qs)) continue;
        // Two files belong to a screen, so half the count is its index: files 0 and 1 go with
        // screen 0, files 2 and 3 with screen 1. The count must be read here before the next line
        // raises it.
        const KScreen& own = *screens.at(found / 2);
        // An even count is a view and an odd one a state file, judged by the value before the
        // increment. At 5 the screen is number 2, 5 % 2 is 1, so its state file is expected, and
        // the count moves on to 6.
        const bool state = found++ % 2 == 1;
        // The base name is asked of the analysis instead of being built from the screen's name,
        // because the two can differ: a screen named HomeScreen has the base Home.
        const QString base = u"Screens/"_qs + analysis.screenBaseOf(own);
        EXPECT_EQ(file.path, base + (state ? u"State.swift"_qs : u"Screen.swift"_qs));
        EXPECT_EQ(file.contents, state ? swiftgen::screenStateFile(analysis, own, options)
                                       : swiftgen::screenFile(analysis, own, options))
            << file.path.toStdString();
    }
    // The loop compares just what it finds, so a list with no screen files would pass without this
    // check. It also catches a file too few at the end.
    EXPECT_EQ(found, 2 * screens.size());
}

// One design is given enough features to bring in all the entries named below, and their order is
// then checked in a single comparison.
TEST(FileList, EntriesComeInTheirFixedOrder)
{
    // The name already ends in Screen, and the expected path is Screens/HomeScreen.swift with
    // HomeState.swift beside it: the ending isn't doubled and doesn't reach the state file's name.
    const auto home = screen(u"HomeScreen"_qs);
    const auto orders = screen(u"Orders"_qs);
    const auto list = place<KListBox>(orders, u"Orders"_qs, u"Orders"_qs);
    // The two steps point to their subjects in different ways: the document step by the paper's
    // name, which must match the paper added below, and the sort step by the ID of the list placed
    // above.
    handle(*home, ActionTrigger::tapped,
           {step(ActionVerb::makeDocument, [](ActionRule& s) { s.paperName = u"Invoice"_qs; }),
            step(ActionVerb::sortList, [&](ActionRule& s) { s.targetObjectID = list->id; })});
    handle(*orders, ActionTrigger::appears, {step(ActionVerb::putTheTimeIn)});
    const auto shop = project(u"Shop"_qs, {home, orders});
    shop->modules = {KelvaModule::make(u"Tidy"_qs)};
    shop->papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern)};
    ProjectVariable count;
    count.name = u"Count"_qs;
    shop->variables = {count};
    AppPreference sound;
    sound.name = u"Sound"_qs;
    shop->preferences = {sound};
    auto orderTable = table(u"Orders"_qs, {u"Name"_qs}, TableSource::Kind::file);
    // The ending is in capitals, and BulkRows.swift is still expected among the files.
    orderTable.source.fileName = u"orders.CSV"_qs;
    orderTable.source.writeBack.to = WriteBack::Destination::web;
    orderTable.sampleRows = {{u"First"_qs}};
    // The schema gets a copy of the table, so its source, write-back and sample row have to be set
    // before this line. A later change to orderTable would not reach the project.
    shop->schema.tables = {orderTable};
    // The launch handler holds a step because a handler without steps brings no AppEvents.swift,
    // as a case in the next test shows.
    handle(*shop->app, ActionTrigger::launched, {step(ActionVerb::showAlert)});

    const QStringList paths = pathsFor(*shop);
    const QStringList ordered = {u"ShopApp.swift"_qs,
                                 u"Routes.swift"_qs,
                                 u"AppModel.swift"_qs,
                                 u"Tracked.swift"_qs,
                                 u"Database.swift"_qs,
                                 u"StartingRows.json"_qs,
                                 u"Screens/HomeScreen.swift"_qs,
                                 u"Screens/HomeState.swift"_qs,
                                 u"Screens/OrdersScreen.swift"_qs,
                                 u"Screens/OrdersState.swift"_qs,
                                 u"Modules.swift"_qs,
                                 u"Variables.swift"_qs,
                                 u"Settings.swift"_qs,
                                 u"WriteBack.swift"_qs,
                                 u"Sheet.swift"_qs,
                                 u"SheetPainter.swift"_qs,
                                 u"SheetBridge.swift"_qs,
                                 u"Sheets.swift"_qs,
                                 u"SheetData.swift"_qs,
                                 u"WorkNote.swift"_qs,
                                 u"Clock.swift"_qs,
                                 u"AppEvents.swift"_qs,
                                 u"BulkRows.swift"_qs};
    // Keeps the paths named above in the order the generator gave them and drops others, such as
    // FormPage.swift. A new kind of file can therefore join the list without breaking this test.
    QStringList seen;
    for (const auto& path : paths)
        if (ordered.contains(path)) seen.append(path);
    // A path that is absent, written twice or out of place makes the two lists differ. If
    // Clock.swift came before WorkNote.swift, seen would hold them swapped.
    EXPECT_EQ(seen, ordered);
}

// Asks one yes-or-no question per case: does this design bring in this one file? Several cases
// come in pairs that differ in a single condition, such as a web table with one sample row and a
// table with none.
TEST(FileList, ConditionsOfSingleEntries)
{
    struct Case
    {
        // Printed when the case fails, which is the way to tell the cases apart, as several of
        // them share a path.
        const char* what;
        // Changes the project or its one screen after the two have been joined. It must change the
        // screen it is handed, because that is the one the project holds.
        std::function<void(KelvasterProject&, const KScreenPtr&)> setup;
        QString path;
        bool expected;
    };
    // Makes a one-column table with the given number of sample rows. The cases hold this helper by
    // reference, so it has to live as long as they do.
    const auto rows = [](qsizetype count) {
        auto big = table(u"Log"_qs, {u"Line"_qs});
        for (qsizetype i = 0; i < count; ++i)
            big.sampleRows.append({u"x"_qs});
        return big;
    };
    const Case cases[] = {
        {"2000 sample rows", [&](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {rows(2000)}; },
         u"BulkRows.swift"_qs, false},
        // The rows of the design travel as starting rows, however many; the big-table reader is for
        // data files.
        {"2001 sample rows", [&](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {rows(2001)}; },
         u"BulkRows.swift"_qs, false},
        {"20000 sample rows", [&](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {rows(20000)}; },
         u"StartingRows.json"_qs, true},
        {"one sample row of a web table",
         [](KelvasterProject& p, const KScreenPtr&) {
             // A web table gets its starting rows from the design as well: a single sample row is
             // enough, whatever the source.
             auto web = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::web);
             web.sampleRows = {{u"x"_qs}};
             p.schema.tables = {web};
         },
         u"StartingRows.json"_qs, true},
        {"a table without rows",
         [](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {table(u"Log"_qs, {u"Line"_qs})}; },
         u"StartingRows.json"_qs, false},
        // A table of any data file is read through the reader, which keeps the person's changes.
        {"a .TSV file",
         [](KelvasterProject& p, const KScreenPtr&) {
             // The file's name has its ending in capitals, so the condition must hold for log.TSV
             // too.
             auto file = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::file);
             file.source.fileName = u"log.TSV"_qs;
             p.schema.tables = {file};
         },
         u"BulkRows.swift"_qs, true},
        {"a JSON file",
         [](KelvasterProject& p, const KScreenPtr&) {
             auto file = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::file);
             file.source.fileName = u"log.json"_qs;
             p.schema.tables = {file};
         },
         u"BulkRows.swift"_qs, true},
        {"a web table", [](KelvasterProject& p, const KScreenPtr&) {
             // This table has an address but no data file, and the reader is tied to data files,
             // so BulkRows.swift stays out.
             auto web = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::web);
             web.source.url = u"https://example.com/log"_qs;
             p.schema.tables = {web};
         },
         u"BulkRows.swift"_qs, false},
        {"a module that never runs",
         [](KelvasterProject& p, const KScreenPtr&) { p.modules = {KelvaModule::make(u"Tidy"_qs)}; },
         u"Clock.swift"_qs, false},
        {"a daily module",
         [](KelvasterProject& p, const KScreenPtr&) {
             auto daily = KelvaModule::make(u"Tidy"_qs);
             // The schedule is the one difference from the case above: the same module without it
             // leaves Clock.swift out, and with it the file is written.
             daily->schedule = ModuleSchedule::daily(6, 0);
             p.modules = {daily};
         },
         u"Clock.swift"_qs, true},
        {"a timer", [](KelvasterProject&, const KScreenPtr& s) { place<KTimer>(s, u"Timer"_qs); },
         u"Clock.swift"_qs, true},
        {"an app handler without steps",
         [](KelvasterProject& p, const KScreenPtr&) { handle(*p.app, ActionTrigger::launched, {}); },
         u"AppEvents.swift"_qs, false},
        {"a table that does not write back",
         [](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {table(u"Log"_qs, {u"Line"_qs})}; },
         u"WriteBack.swift"_qs, false},
        {"no modules", [](KelvasterProject&, const KScreenPtr&) {}, u"Modules.swift"_qs, false},
    };
    for (const auto& c : cases) {
        // The screen and project are made anew for every case, so nothing one setup adds can bring
        // in a file for the next.
        const auto home = screen(u"Home"_qs);
        const auto shop = project(u"Shop"_qs, {home});
        c.setup(*shop, home);
        EXPECT_EQ(pathsFor(*shop).contains(c.path), c.expected) << c.what;
    }
}

// The emitter takes no project, so these limits are the same for all exported apps. The numbers
// are written out here, and changing a limit in the generator means changing it in this test.
TEST(FileList, BulkRowsCarriesItsLimits)
{
    const QString text = swiftgen::bulkRowsFile();
    const QStringList lines = linesOf(text);
    EXPECT_TRUE(text.startsWith(u"//\n//  BulkRows.swift\n//  Generated by Kelvaster Zoruri.\n"_qs));
    EXPECT_TRUE(holdsRun(lines, {u"    static let rowsHeld = 20000"_qs,
                                 u"    /// How many more arrive when the list asks for another page."_qs,
                                 u"    static let pageSize = 200"_qs}));
    EXPECT_TRUE(lines.contains(u"enum BulkRows {"_qs));
    // The text of the expression is matched, not its value: the same size written as 262144 would
    // fail.
    EXPECT_TRUE(lines.contains(u"    private static let chunkSize = 256 * 1024"_qs));
}

// Checks each template from both sides: a plain design must not carry it, and the smallest design
// that calls for it must carry it once with the right text.
TEST(FileList, TemplatesAreWrittenWhenTheDesignNeedsThem)
{
    struct Case
    {
        QString path;
        std::function<void(KelvasterProject&, const KScreenPtr&)> setup;
        QString opening; // the text the written file begins with
    };
    const auto onTap = [](ActionVerb verb) {
        // The verb is captured by value because the setup runs long after onTap has returned, when
        // a reference to its parameter would be dead.
        return [verb](KelvasterProject&, const KScreenPtr& s) {
            handle(*s, ActionTrigger::tapped, {step(verb)});
        };
    };
    // All the openings contain the file's own name, so another template's text written under the
    // right path would be noticed.
    const Case cases[] = {
        {u"RowGroup.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KListBox>(s, u"List"_qs)->groupByColumn = 0; },
         u"//\n//  RowGroup.swift\n//  Rows gathered under a heading, for lists that show groups.\n"_qs},
        {u"ListOrder.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KListBox>(s, u"List"_qs); },
         u"//\n//  ListOrder.swift\n//  How a list is sorted by a tap on one of its column headings.\n"_qs},
        {u"ColumnValue.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) {
             // The type is what matters here: the field is given a date column type, so its value
             // is more than plain text.
             place<KTextArea>(s, u"Notes"_qs)->type = ColumnType::date;
         },
         u"//\n//  ColumnValue.swift\n//  How a value is shown when its column is more than plain text.\n"_qs},
        {u"PickerText.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KDatePicker>(s, u"Day"_qs, u"Day"_qs); },
         u"//\n//  PickerText.swift\n"_qs},
        {u"CalendarBoard.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KCalendar>(s, u"Diary"_qs); },
         u"//\n//  CalendarBoard.swift\n//  A month, a week or a day, with the entries of the chosen day below.\n"_qs},
        {u"CanvasBoard.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KCanvas>(s, u"Board"_qs); },
         u"//\n//  CanvasBoard.swift\n//\n//  A table drawn as shapes on a 1000 × 1000 board. Every row is one\n"_qs},
        {u"GanttBoard.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KGantt>(s, u"Plan"_qs); },
         u"//\n//  GanttBoard.swift\n//\n//  A table drawn as a Gantt chart: every row with a start and an end is\n"_qs},
        {u"CameraBoard.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KCamera>(s, u"Camera"_qs); },
         u"//\n//  CameraBoard.swift\n//  Generated by Kelvaster Zoruri.\n//\n//  A viewfinder that fills a table."_qs},
        {u"LocationBoard.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KMap>(s, u"Where"_qs); },
         u"//\n//  LocationBoard.swift\n//  Generated by Kelvaster Zoruri.\n//\n//  The map, the pins,"_qs},
        {u"SystemBridge.swift"_qs, onTap(ActionVerb::pickContact),
         u"//\n//  SystemBridge.swift\n//  The parts of the app that touch the phone itself — the address book\n"_qs},
        {u"Calc.swift"_qs, onTap(ActionVerb::calculate),
         u"//\n//  Calc.swift\n//  Reading and writing the numbers a Calculate step works with.\n"_qs},
        {u"Paper.swift"_qs, onTap(ActionVerb::makeDocument),
         u"//\n//  Paper.swift\n//  What is on a screen, on A4.\n"_qs},
        {u"Reminders.swift"_qs, onTap(ActionVerb::scheduleReminder),
         u"//\n//  Reminders.swift\n//  Generated by Kelvaster Zoruri.\n//\n//  Local notifications: a "
         u"message at a time, "
         u"asked for once, ringing\n"_qs},
        {u"TagReader.swift"_qs, onTap(ActionVerb::readTag),
         u"//\n//  TagReader.swift\n//  Generated by Kelvaster Zoruri.\n//\n//  NFC: the system's own reader sheet"_qs},
        {u"AppLock.swift"_qs,
         [](KelvasterProject& p, const KScreenPtr&) { p.appSettings.requiresUnlock = true; },
         u"//\n//  AppLock.swift\n//  Generated by Kelvaster Zoruri.\n//\n//  Face ID, Touch ID or the "
         u"passcode before the "
         u"app shows anything —\n"_qs},
        {u"Feedback.swift"_qs, onTap(ActionVerb::playHaptic),
         u"//\n//  Feedback.swift\n//  The iOS share sheet and a short success buzz.\n"_qs},
        {u"ChartValue.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KChart>(s, u"Chart"_qs); },
         u"//\n//  ChartValue.swift\n"_qs},
        {u"ListImage.swift"_qs,
         [](KelvasterProject&, const KScreenPtr& s) { place<KCamera>(s, u"Camera"_qs); },
         u"//\n//  ListImage.swift\n"_qs},
        {u"AreaHub.swift"_qs,
         [](KelvasterProject& p, const KScreenPtr& s) {
             // The setup changes both sides of the design: the grid goes on the screen and the
             // area it can show goes into the project.
             place<KAreaGrid>(s, u"Hub"_qs);
             p.areas = {AppArea::fresh(u"Sales"_qs, {})};
         },
         u"//\n//  AreaHub.swift\n//  Generated by Kelvaster Zoruri.\n"_qs},
        {u"WorkNote.swift"_qs,
         [](KelvasterProject& p, const KScreenPtr& s) {
             // The list is kept because the sort step below refers to it by ID. Its table name,
             // Log, must match the file table added next.
             const auto list = place<KListBox>(s, u"List"_qs, u"Log"_qs);
             auto file = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::file);
             file.source.fileName = u"log.json"_qs;
             p.schema.tables = {file};
             handle(*s, ActionTrigger::tapped,
                    {step(ActionVerb::sortList, [&](ActionRule& r) { r.targetObjectID = list->id; })});
         },
         u"//  WorkNote.swift — generated by Kelvaster Zoruri.\n//\n//  How far along a piece of work is, said out loud."_qs},
    };
    for (const auto& c : cases) {
        const auto bare = project(u"Shop"_qs, {screen(u"Home"_qs)});
        // Shows that the plain design lacks the file, so that finding it further down can be put
        // down to the setup alone.
        EXPECT_FALSE(pathsFor(*bare).contains(c.path)) << c.path.toStdString();
        const auto home = screen(u"Home"_qs);
        const auto shop = project(u"Shop"_qs, {home});
        c.setup(*shop, home);
        const auto files = swiftgen::files(SwiftGenerator(*shop));
        // Counted instead of looked up, because a file that several parts of a design ask for must
        // still be written a single time.
        EXPECT_EQ(pathsOf(files).count(c.path), 1) << c.path.toStdString();
        EXPECT_TRUE(contentsOf(files, c.path).startsWith(c.opening)) << c.path.toStdString();
    }
}

// The model board is spliced by its own emitter and written whole.
TEST(FileList, AModelBoardIsWrittenBySplicing)
{
    const auto home = screen(u"Home"_qs);
    place<KModel>(home, u"Machine"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    // fileList is used here because, unlike files, its result also tells which templates were
    // missing.
    const auto carried = swiftgen::fileList(SwiftGenerator(*shop));
    EXPECT_TRUE(carried.missingTemplates.isEmpty());
    EXPECT_EQ(contentsOf(carried.files, u"ModelBoard.swift"_qs), swiftgen::modelBoardFile());
    // Needed beside the comparison above, since two empty texts would be equal as well.
    EXPECT_FALSE(swiftgen::modelBoardFile().isEmpty());
}

// A template is spliced at named points: a point without a value, or a value for a point the
// template lacks, gives no text at all instead of a file with a hole or a part missing.
TEST(FileList, ASplicedTemplateNeedsEveryPointAndNoOther)
{
    // Works on the stored BulkRows.swift template, which has exactly two points, rowsHeld and
    // pageSize. The calls below give it both, one too few and one too many.
    const auto spliced = [](const QList<swiftgen::SplicePoint>& values) {
        return swiftgen::splicedTemplate(u"BulkRows.swift"_qs, values);
    };
    // 7 and 3 differ from the 20000 and 200 of the exported file, so finding them shows that the
    // values given here were used.
    const auto whole = spliced({{u"rowsHeld"_qs, u"7"_qs}, {u"pageSize"_qs, u"3"_qs}});
    // Stops the test when there is no text, because the lines below read through the result.
    ASSERT_TRUE(whole);
    EXPECT_TRUE(
        holdsRun(linesOf(*whole), {u"    static let rowsHeld = 7"_qs,
                                   u"    /// How many more arrive when the list asks for another page."_qs,
                                   u"    static let pageSize = 3"_qs}));
    EXPECT_FALSE(whole->contains(u"{{"_qs));
    EXPECT_FALSE(spliced({{u"rowsHeld"_qs, u"7"_qs}})) << "a point left without a value";
    EXPECT_FALSE(spliced({{u"rowsHeld"_qs, u"7"_qs}, {u"pageSize"_qs, u"3"_qs}, {u"extra"_qs, u"1"_qs}}))
        << "a value for a point the template lacks";
    // A value that looks like a point is written as it is, not spliced again.
    const auto literal = spliced({{u"rowsHeld"_qs, u"{{pageSize}}"_qs}, {u"pageSize"_qs, u"3"_qs}});
    ASSERT_TRUE(literal);
    // pageSize has the value 3 in this call, so replacing the points one after another over the
    // whole text could have turned this line into rowsHeld = 3. The braces have to survive.
    EXPECT_TRUE(linesOf(*literal).contains(u"    static let rowsHeld = {{pageSize}}"_qs));
}

// A template's lines for what varies stand where a point stands alone on its line, each at its
// indentation; a part is kept or left out whole, markers and all, and a left-out part's names are
// still checked, so a name the C++ and the template do not share fails whatever a design keeps.
TEST(FileList, AFilledTemplateIndentsBlocksAndKeepsOrDropsParts)
{
    // Holds one of each kind of place: a value inside a line (own), two blocks at different
    // indentations (calls at eight spaces, states at four), a part kept when its flag is true
    // (tab) and, nested in it, one kept when its flag is false (area).
    const QString stored = u"head\n"
                           u"{{#tab}}\n"
                           u"    tab {{own}}\n"
                           u"        {{calls}}\n"
                           u"{{^area}}\n"
                           u"    no area\n"
                           u"{{/area}}\n"
                           u"{{/tab}}\n"
                           u"    {{states}}\n"
                           u"end\n"_qs;
    // Varies the two flags and the lines of calls. The value own and the block states stay the
    // same in all calls, so differences in the results come from these three arguments.
    const auto filled = [&stored](bool tab, bool area, const QStringList& calls) {
        // own and calls are supplied even when tab is false. Their points stand in a part that is
        // then left out, but its names are checked all the same.
        return swiftgen::filledText(stored,
                                    {.values = {{u"own"_qs, u"path"_qs}},
                                     .blocks = {{u"calls"_qs, calls}, {u"states"_qs, {u"a"_qs, u"b"_qs}}},
                                     .parts = {{u"tab"_qs, tab}, {u"area"_qs, area}}});
    };
    // With area false the inverted part stays and gives "no area". The point of calls stands at
    // eight spaces: "one" gets eight, the empty line gets none, and "    two" keeps its own four
    // and ends up at twelve.
    EXPECT_EQ(filled(true, false, {u"one"_qs, QString(), u"    two"_qs}),
              u"head\n    tab path\n        one\n\n            two\n    no area\n    a\n    b\nend\n"_qs);
    EXPECT_EQ(filled(true, true, {}), u"head\n    tab path\n    a\n    b\nend\n"_qs)
        << "no lines take the point's line away";
    // Leaving out tab takes everything down to its closing marker, including the area part, which
    // its own flag would have kept, and the line given for calls.
    EXPECT_EQ(filled(false, false, {u"one"_qs}), u"head\n    a\n    b\nend\n"_qs);

    // Each entry breaks a rule of templates and must give no text. Where the fault lies in how the
    // markers stand, the fill still names the parts used, so the refusal can't be blamed on an
    // unknown name.
    const struct
    {
        QString stored;
        // Naming something counts even if it brings no text: the block with an empty list of lines
        // is refused because the template has no point for it.
        swiftgen::TemplateFill fill;
        const char* fault;
    } refused[] = {
        {u"{{a}}\n"_qs, {}, "a block point nothing fills"},
        {u"x\n"_qs, {.blocks = {{u"a"_qs, {}}}}, "a block the template lacks"},
        {u"x\n"_qs, {.parts = {{u"a"_qs, true}}}, "a part the template lacks"},
        {u"{{#a}}\nx\n"_qs, {.parts = {{u"a"_qs, true}}}, "a part left open"},
        {u"x\n{{/a}}\n"_qs, {.parts = {{u"a"_qs, true}}}, "a part closed but never opened"},
        {u"{{#a}}\n{{#b}}\n{{/a}}\n{{/b}}\n"_qs, {.parts = {{u"a"_qs, true}, {u"b"_qs, true}}},
         "parts closed out of order"},
        {u"x {{#a}}\n{{/a}}\n"_qs, {.parts = {{u"a"_qs, true}}}, "a marker inside a line"},
        {u"x {{a}}\n"_qs, {.blocks = {{u"a"_qs, {u"1"_qs}}}}, "a block point inside a line"},
        {u"{{#a}}\n{{b}}\n{{/a}}\n"_qs, {.parts = {{u"a"_qs, false}}},
         "a left-out part's point nothing fills"},
        {u"{{#a}}\n{{/a}}\n"_qs, {.values = {{u"b"_qs, u"1"_qs}}, .parts = {{u"a"_qs, false}}},
         "a value the template lacks"},
    };
    for (const auto& c : refused) EXPECT_FALSE(swiftgen::filledText(c.stored, c.fill)) << c.fault;
}

// Every stored template with places is filled for the design that holds one of everything, and
// none is noted missing: a place the C++ leaves unfilled, or a name it fills that the template lacks,
// would give no file, whichever parts of the template the design keeps.
TEST(FileList, EveryTemplateWithPlacesIsFilledForTheWholeDesign)
{
    const WholeDesign whole = wholeDesign();
    const SwiftGenerator analysis(*whole.app);
    const swiftgen::FileList carried = swiftgen::fileList(analysis);
    EXPECT_EQ(carried.missingTemplates, QStringList());
    const QStringList paths = pathsOf(carried.files);
    // Finds {{own}} as well as the part markers {{#tab}}, {{^area}} and {{/tab}}. Names are
    // letters alone, so a template whose points all had digits or underscores in their names would
    // be passed over by the loop below.
    static const QRegularExpression place(uR"(\{\{[#^/]?[A-Za-z]+\}\})"_qs);
    qsizetype filled = 0;
    for (const QString& name : swiftgen::templateNames()) {
        // Templates without points are skipped: nothing has to be filled in them, and this test
        // makes no demand that the design carries them.
        if (!Templates::text(name).contains(place)) continue;
        ++filled;
        // The app's entry is written under the app's own name.
        const QString path = name == u"App.swift" ? analysis.appTypeName + u".swift"_qs : name;
        EXPECT_TRUE(paths.contains(path)) << name.toStdString();
    }
    // If the pattern matched nothing, the loop would check nothing and still pass. The lower bound
    // rules that out.
    EXPECT_GE(filled, 4);
}

// A map's start place that names where the phone is follows the phone in the exported app as it does
// on the designer's board: the location board is written with the designer's own list of those words.
TEST(FileList, TheLocationBoardKnowsTheWordsForMyLocation)
{
    // The words are stored in lower case, which the comparison in the exported code relies on: it
    // lowers the start place before looking it up.
    EXPECT_TRUE(myLocationWords().contains(u"mein standort"_qs));
    EXPECT_TRUE(myLocationWords().contains(u"my location"_qs));
    const auto home = screen(u"Home"_qs);
    // Written with capitals, unlike the stored word, as a person might type it.
    place<KMap>(home, u"Map"_qs)->startPlace = u"Mein Standort"_qs;
    const auto shop = project(u"Shop"_qs, {home});
    const auto carried = swiftgen::fileList(SwiftGenerator(*shop));
    EXPECT_TRUE(carried.missingTemplates.isEmpty());
    const QString board = contentsOf(carried.files, u"LocationBoard.swift"_qs);
    // An empty board would pass the check for leftover braces below, so the test ends here if
    // there is no text.
    ASSERT_FALSE(board.isEmpty());
    EXPECT_FALSE(board.contains(u"{{"_qs));
    // Rebuilds the Swift list as it should stand in the board: each word in quotes, joined by a
    // comma and a space. The words "a" and "b" would give ["a", "b"]. The line must match whole,
    // so the order of the words and the eight spaces in front count too.
    QStringList quoted;
    for (const QString& word : myLocationWords())
        quoted << u'"' + word + u'"';
    EXPECT_TRUE(linesOf(board).contains(u"        if ["_qs + quoted.join(u", "_qs) +
                                        u"].contains(start.lowercased()) {"_qs))
        << "the start place is compared with the words in lower case";
    // A step of places alone, with no map on any screen, carries the board too.
    const auto bare = screen(u"Home"_qs);
    handle(*bare, ActionTrigger::tapped, {step(ActionVerb::centerMap)});
    const auto stepOnly = project(u"Shop"_qs, {bare});
    EXPECT_TRUE(pathsFor(*stepOnly).contains(u"LocationBoard.swift"_qs));
}

TEST(FileList, SplicedValuesComeFromTheProject)
{
    const auto home = screen(u"Home"_qs);
    // An amount is more than plain text, which brings in ColumnValue.swift, the file where the
    // currency is looked for below.
    place<KTextArea>(home, u"Notes"_qs)->type = ColumnType::amount;
    auto shop = project(u"Shop"_qs, {home});
    // Blanks, a tab and small letters surround and make up the code on purpose: the exported
    // constant must read CHF, trimmed and in capitals.
    shop->appSettings.currency = u" \tchf  "_qs;
    shop->appSettings.intelligenceFallback = IntelligenceFallback::stop;
    // The project already holds this screen by pointer, so a handler added to home now is part of
    // the design when the analysis is made.
    handle(*home, ActionTrigger::tapped, {step(ActionVerb::speak)});
    shop->appSettings.cloud.isOn = true;
    shop->schema.tables = {table(u"Stock"_qs, {u"Item"_qs}, TableSource::Kind::cloud)};
    const auto files = swiftgen::files(SwiftGenerator(*shop));
    EXPECT_TRUE(linesOf(contentsOf(files, u"ColumnValue.swift"_qs))
                    .contains(u"    static let currency = \"CHF\""_qs));
    // No container has been set yet, so the identifier expected here is the one used by default.
    EXPECT_TRUE(linesOf(contentsOf(files, u"CloudStore.swift"_qs))
                    .contains(u"    private let database = CKContainer(identifier: "
                              u"\"iCloud.com.example.app\").privateCloudDatabase"_qs));
    const QString intelligence = contentsOf(files, u"Intelligence.swift"_qs);
    EXPECT_TRUE(
        intelligence.startsWith(u"//\n//  Intelligence.swift\n//  Generated by Kelvaster Zoruri.\n"_qs));
    EXPECT_TRUE(linesOf(intelligence).contains(u"    static let fallback: IntelligenceFallback = .stop"_qs));

    // The same project is changed and analysed again. An empty currency must still give a valid
    // constant, an empty Swift string, and not drop the line.
    shop->appSettings.currency.clear();
    // A container that is set replaces the default as it stands. Its quotes must be escaped in the
    // Swift source, so iCloud.shop "main" is written as "iCloud.shop \"main\"". The expected text
    // below has one more layer of backslashes because it is a C++ literal.
    shop->appSettings.cloud.container = u"iCloud.shop \"main\""_qs;
    const auto second = swiftgen::files(SwiftGenerator(*shop));
    EXPECT_TRUE(
        linesOf(contentsOf(second, u"ColumnValue.swift"_qs)).contains(u"    static let currency = \"\""_qs));
    EXPECT_TRUE(linesOf(contentsOf(second, u"CloudStore.swift"_qs))
                    .contains(u"    private let database = CKContainer(identifier: "
                              u"\"iCloud.shop \\\"main\\\"\").privateCloudDatabase"_qs));
}
