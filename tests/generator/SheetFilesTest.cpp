// The files with which the exported app prints the designed papers.

#include "GeneratorSupport.h"

#include "generator/export/ProjectExporter.h"
#include "generator/export/SheetFiles.h"

#include "core/models/papers/KelvasterPaper.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

struct SheetShop
{
    KScreenPtr home = screen(u"Home"_qs);
    KelvasterProjectPtr app = project(u"Shop"_qs, {home});

    SheetShop()
    {
        auto orders = table(u"Orders"_qs, {u"Customer"_qs, u"Paid"_qs, u"Total"_qs});
        orders.columns[1].type = ColumnType::boolean;
        orders.columns[2].type = ColumnType::amount;
        app->schema.tables = {orders, table(u"Lines"_qs, {u"Item"_qs}), table(u"Notes"_qs, {u"Text"_qs}),
                              table(u"Empty"_qs, {})};
    }

    KelvasterPaperPtr paper(const QString& name, const QString& tableName, QList<PaperBlockPtr> blocks = {})
    {
        auto made = std::make_shared<KelvasterPaper>(name, tableName, PaperLook::modern, std::move(blocks));
        app->papers.append(made);
        return made;
    }

    QStringList sheetData() const { return linesOf(swiftgen::sheetDataFile(SwiftGenerator(*app))); }
};

PaperBlockPtr block(const QString& tableName, QList<PaperBlockPtr> children = {})
{
    auto made = std::make_shared<PaperBlock>(PaperBlockKind::paragraph);
    made->table = tableName;
    made->children = std::move(children);
    return made;
}

} // namespace

TEST(SheetFiles, PapersWithoutTablesGiveNoRecordsAndAnEmptySwitch)
{
    SheetShop shop;
    shop.paper(u"Letter"_qs, {});
    const QStringList lines = shop.sheetData();
    EXPECT_FALSE(lines.join(u'\n').contains(u"static func record("_qs));
    EXPECT_TRUE(holdsRun(
        lines, {u"        switch table {"_qs, u"            default: return []"_qs, u"        }"_qs}));
    EXPECT_TRUE(holdsRun(lines, {u"        switch \"\\(table).\\(column)\" {"_qs,
                                 u"            default: return nil"_qs, u"        }"_qs}));
}

TEST(SheetFiles, TablesOfPapersAndNestedBlocksInSchemaOrder)
{
    SheetShop shop;
    // A nested block names Lines, and an empty block table is no table at all.
    shop.paper(u"Invoice"_qs, u"Orders"_qs, {block({}, {block(u"Lines"_qs)})});
    shop.paper(u"Empty"_qs, u"Empty"_qs);
    SwiftGenerator analysis(*shop.app);
    QStringList names;
    for (const auto& table : swiftgen::sheetTables(analysis))
        names.append(table.name);
    EXPECT_EQ(names, (QStringList{u"Orders"_qs, u"Lines"_qs, u"Empty"_qs}));

    const QStringList lines = shop.sheetData();
    EXPECT_TRUE(
        holdsRun(lines, {u"    /// One row as column-name to text."_qs,
                         u"    static func record(_ row: Order) -> [String: String] {"_qs, u"        ["_qs,
                         u"            \"Customer\": row.customer,"_qs, u"            \"Paid\": row.paid,"_qs,
                         u"            \"Total\": row.total,"_qs, u"        ]"_qs, u"    }"_qs}));
    EXPECT_TRUE(holdsRun(lines, {u"    static func record(_ row: Empty) -> [String: String] {"_qs,
                                 u"        [:]"_qs, u"    }"_qs}));
    EXPECT_TRUE(holdsRun(
        lines, {u"            case \"Lines\":"_qs,
                u"                all = database.lines.prefix(DataLimits.rowsHeld).map(record)"_qs}));
    EXPECT_FALSE(lines.join(u'\n').contains(u"Notes"_qs)) << "a table no paper names";
    // Only the typed columns get a case.
    EXPECT_TRUE(holdsRun(lines, {u"            case \"Orders.Paid\": return .boolean"_qs,
                                 u"            case \"Orders.Total\": return .amount"_qs,
                                 u"            default: return nil"_qs}));
}

TEST(SheetFiles, EveryPaperOnceAsSortedJsonInProjectOrder)
{
    SheetShop shop;
    const auto invoice = shop.paper(u"Invoice"_qs, u"Orders"_qs);
    invoice->stamp = u"Paid \"in full\""_qs;
    const auto report = shop.paper(u"Report"_qs, u"Lines"_qs);
    shop.paper(u"Invoice"_qs, u"Notes"_qs);
    const QStringList lines = linesOf(swiftgen::sheetsFile(SwiftGenerator(*shop.app)));

    const auto json = [](const KelvasterPaper& paper) {
        return QString::fromUtf8(QJsonDocument(paper.encode()).toJson(QJsonDocument::Compact));
    };
    EXPECT_TRUE(json(*invoice).startsWith(u"{\"accent\":"_qs)) << "keys sorted";
    const QStringList entries = {
        u"            \"Invoice\": "_qs + SwiftGenerator::literal(json(*invoice)) + u","_qs,
        u"            \"Report\": "_qs + SwiftGenerator::literal(json(*report)) + u","_qs};
    EXPECT_TRUE(holdsRun(lines, QStringList{u"    private static let json: [String: String] = ["_qs} +
                                    entries + QStringList{u"    ]"_qs}))
        << "a second paper of one name would stop the app at its first print";
    EXPECT_EQ(lines.mid(0, 8),
              (QStringList{u"//"_qs, u"//  Sheets.swift"_qs,
                           u"//  The sheets this app prints, exactly as they were designed."_qs, u"//"_qs,
                           u""_qs, u"import Foundation"_qs, u""_qs, u"enum Sheets {"_qs}));
    EXPECT_TRUE(lines.at(8).startsWith(u"    /// Name to JSON."_qs));
}

TEST(SheetFiles, CopiedFilesComeFromTheDesignersResources)
{
    SheetShop shop;
    shop.paper(u"Invoice"_qs, u"Orders"_qs);
    const SwiftGenerator analysis(*shop.app);
    const auto only = [](const QString& carried, const QByteArray& bytes) {
        return [carried, bytes](const QString& fileName) -> std::optional<QByteArray> {
            if (fileName == carried) return bytes;
            return std::nullopt;
        };
    };
    auto files =
        swiftgen::sheetFiles(analysis, only(u"KelvasterPaperTwin.txt"_qs, "struct KelvasterPaper {}\n"));
    EXPECT_EQ(pathsOf(files),
              (QStringList{u"Sheet.swift"_qs, u"SheetPainter.swift"_qs, u"SheetBridge.swift"_qs,
                           u"Sheets.swift"_qs, u"SheetData.swift"_qs}));
    EXPECT_EQ(files.at(0).contents,
              u"// Copied unchanged from Core/Models/KelvasterPaper in Kelvaster Zoruri.\n"
              u"// Do not edit here: edit it there and export again.\n\n"
              u"struct KelvasterPaper {}\n"_qs);
    EXPECT_EQ(files.at(1).contents, u"#error(\"PaperPainterTwin.txt is missing from the app bundle.\")\n"_qs);
    EXPECT_TRUE(files.at(2).contents.startsWith(
        u"//  What the copied sheet model and painter expect to find here.\n"_qs));

    files = swiftgen::sheetFiles(analysis, only(u"PaperPainterTwin.txt"_qs, "enum PaperPainter \xff\n"));
    EXPECT_EQ(files.at(1).contents, u"#error(\"PaperPainterTwin.txt is missing from the app bundle.\")\n"_qs)
        << "a resource that is not UTF-8 counts as missing";
}

TEST(SheetFiles, AnAppThatPrintsCarriesTheSheetsAndWhatTheyCall)
{
    SheetShop shop;
    shop.paper(u"Invoice"_qs, u"Orders"_qs);
    handle(*shop.home, ActionTrigger::tapped,
           {step(ActionVerb::makeDocument, [](ActionRule& s) { s.paperName = u"Invoice"_qs; })});
    {
        const SwiftGenerator analysis(*shop.app);
        const auto files = swiftgen::files(analysis);
        const QStringList paths = pathsOf(files);
        EXPECT_TRUE(paths.contains(u"SheetData.swift"_qs));
        EXPECT_TRUE(paths.contains(u"ColumnValue.swift"_qs)) << "the bridge extends ColumnValue";
        EXPECT_FALSE(paths.contains(u"BulkRows.swift"_qs));
        EXPECT_TRUE(
            holdsRun(linesOf(contentsOf(files, u"SheetData.swift"_qs)),
                     {u"enum DataLimits {"_qs, u"    /// The most rows of one table printed at once."_qs,
                      u"    static let rowsHeld = 20000"_qs, u"}"_qs}));
    }
    // With the big-table support file the limit is declared there, and only there.
    shop.app->schema.tables[0].source.kind = TableSource::Kind::file;
    shop.app->schema.tables[0].source.fileName = u"orders.csv"_qs;
    const SwiftGenerator analysis(*shop.app);
    const auto files = swiftgen::files(analysis);
    EXPECT_TRUE(pathsOf(files).contains(u"BulkRows.swift"_qs));
    EXPECT_FALSE(contentsOf(files, u"SheetData.swift"_qs).contains(u"enum DataLimits"_qs));
}

TEST(SheetFiles, ABlocksNumberEndsAndStartsAreWrittenFromItsRowsAndNamedByTheCopiedFiles)
{
    SheetShop shop;
    shop.paper(u"Invoice"_qs, u"Orders"_qs);
    const SwiftGenerator analysis(*shop.app);
    EXPECT_TRUE(holdsRun(linesOf(swiftgen::sheetsFile(analysis)),
                         {u"enum PaperHints {"_qs, u"    static let imageWidthLeast: Double = 0.05"_qs,
                          u"    static let imageWidthMost: Double = 1"_qs,
                          u"    static let imageWidthStart: Double = 0.25"_qs,
                          u"    static let heightStart: Double = 10"_qs, u"}"_qs}));
    // What the copied files never read is not written.
    EXPECT_FALSE(swiftgen::sheetsFile(analysis).contains(u"heightLeast"_qs));

    // The copied model and painter hold a block as the designer does, by those names and no number.
    const auto files = swiftgen::sheetFiles(analysis);
    const auto contents = [&](const QString& path) {
        for (const GeneratedFile& file : files)
            if (file.path == path) return file.contents;
        return QString();
    };
    const QString model = contents(u"Sheet.swift"_qs);
    const QString painter = contents(u"SheetPainter.swift"_qs);
    EXPECT_TRUE(model.contains(u"var imageWidth: Double = PaperHints.imageWidthStart\n"_qs));
    EXPECT_TRUE(model.contains(u"c.read(PaperHints.imageWidthStart, forKey: .imageWidth)\n"_qs));
    EXPECT_TRUE(model.contains(u"var height: Double = PaperHints.heightStart\n"_qs));
    EXPECT_TRUE(painter.contains(u"max(block.imageWidth, PaperHints.imageWidthLeast) : PaperHints.imageWidthMost"_qs));
    for (const QString& number : {u"0.05"_qs, u"0.25"_qs})
        EXPECT_FALSE(model.contains(number) || painter.contains(number)) << number.toStdString();
}
