// Which source files an exported app consists of, in which order and under which paths.

#include "GeneratorSupport.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTimer.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Emitters that stand in for the screen and step emitters, so the list's order shows.
swiftgen::LaterEmitters markers()
{
    swiftgen::LaterEmitters later;
    later.screenFile = [](const KScreen& screen) { return u"screen "_qs + screen.name; };
    later.modulesFile = [] { return u"modules"_qs; };
    later.sheetFiles = [] {
        QList<GeneratedFile> sheets;
        for (const auto& name :
             {u"Sheet"_qs, u"SheetPainter"_qs, u"SheetBridge"_qs, u"Sheets"_qs, u"SheetData"_qs})
            sheets.append({name + u".swift"_qs, name});
        return sheets;
    };
    later.modelBoardFile = [] { return u"model board"_qs; };
    later.usesDocuments = [] { return false; };
    return later;
}

QStringList pathsFor(const KelvasterProject& project)
{
    return pathsOf(swiftgen::files(SwiftGenerator(project), markers()));
}

} // namespace

TEST(FileList, OneScreenGivesFourFiles)
{
    const auto shop = project(u"my shop"_qs, {screen(u"Home"_qs)});
    const SwiftGenerator analysis(*shop);
    const auto files = swiftgen::files(analysis, markers());
    EXPECT_EQ(pathsOf(files), (QStringList{u"MyShopApp.swift"_qs, u"AppModel.swift"_qs, u"Database.swift"_qs,
                                           u"Screens/HomeScreen.swift"_qs}));
    EXPECT_EQ(files.at(0).contents, swiftgen::appFile(analysis));
    EXPECT_EQ(files.at(1).contents, swiftgen::appModelFile(analysis));
    EXPECT_EQ(files.at(2).contents, swiftgen::databaseFile(analysis));
    EXPECT_EQ(files.at(3).contents, u"screen Home"_qs);
}

TEST(FileList, EntriesComeInTheirFixedOrder)
{
    const auto home = screen(u"HomeScreen"_qs);
    const auto orders = screen(u"Orders"_qs);
    const auto list = place<KListBox>(orders, u"Orders"_qs, u"Orders"_qs);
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
    orderTable.source.fileName = u"orders.CSV"_qs;
    orderTable.source.writeBack.to = WriteBack::Destination::web;
    shop->schema.tables = {orderTable};
    handle(*shop->app, ActionTrigger::launched, {step(ActionVerb::showAlert)});

    const QStringList paths = pathsFor(*shop);
    const QStringList ordered = {u"ShopApp.swift"_qs,
                                 u"AppModel.swift"_qs,
                                 u"Database.swift"_qs,
                                 u"Screens/HomeScreen.swift"_qs,
                                 u"Screens/OrdersScreen.swift"_qs,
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
    QStringList seen;
    for (const auto& path : paths)
        if (ordered.contains(path)) seen.append(path);
    EXPECT_EQ(seen, ordered);
}

TEST(FileList, ConditionsOfSingleEntries)
{
    struct Case
    {
        const char* what;
        std::function<void(KelvasterProject&, const KScreenPtr&)> setup;
        QString path;
        bool expected;
    };
    const auto rows = [](qsizetype count) {
        auto big = table(u"Log"_qs, {u"Line"_qs});
        for (qsizetype i = 0; i < count; ++i)
            big.sampleRows.append({u"x"_qs});
        return big;
    };
    const Case cases[] = {
        {"2000 sample rows", [&](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {rows(2000)}; },
         u"BulkRows.swift"_qs, false},
        {"2001 sample rows", [&](KelvasterProject& p, const KScreenPtr&) { p.schema.tables = {rows(2001)}; },
         u"BulkRows.swift"_qs, true},
        {"a .TSV file",
         [](KelvasterProject& p, const KScreenPtr&) {
             auto file = table(u"Log"_qs, {u"Line"_qs}, TableSource::Kind::file);
             file.source.fileName = u"log.TSV"_qs;
             p.schema.tables = {file};
         },
         u"BulkRows.swift"_qs, false},
        {"a module that never runs",
         [](KelvasterProject& p, const KScreenPtr&) { p.modules = {KelvaModule::make(u"Tidy"_qs)}; },
         u"Clock.swift"_qs, false},
        {"a daily module",
         [](KelvasterProject& p, const KScreenPtr&) {
             auto daily = KelvaModule::make(u"Tidy"_qs);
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
        const auto home = screen(u"Home"_qs);
        const auto shop = project(u"Shop"_qs, {home});
        c.setup(*shop, home);
        EXPECT_EQ(pathsFor(*shop).contains(c.path), c.expected) << c.what;
    }
}

TEST(FileList, BulkRowsCarriesItsLimits)
{
    const QString text = swiftgen::bulkRowsFile();
    const QStringList lines = linesOf(text);
    EXPECT_TRUE(text.startsWith(u"//\n//  BulkRows.swift\n//  Generated by Kelvaster Zoruri.\n"_qs));
    EXPECT_TRUE(holdsRun(lines, {u"    static let rowsHeld = 20000"_qs,
                                 u"    /// How many more arrive when the list asks for another page."_qs,
                                 u"    static let pageSize = 200"_qs}));
    EXPECT_TRUE(lines.contains(u"enum BulkRows {"_qs));
    EXPECT_TRUE(lines.contains(u"    private static let chunkSize = 256 * 1024"_qs));
}
