// What a person saves into a table the app reads from one of its data files is there however the
// table is read again. The file never takes a change, so the preview and the exported app both do
// the person's changes again on every reading of it: a reload, a search, a related list and a sort
// of the whole file. The exported Database (with its file reader, the files of an export that need
// Foundation alone) is built with a driver of this test's own and run beside the preview, as
// ExportRunsTest runs it; both play the same steps on the same file and must show the same rows.

#include "GeneratorSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/Eventually.h"
#include "support/ExportCheck.h"
#include "support/TaskResult.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// More rows than the preview and the app hold of a table, so that searches and sorts read the
// file; every row's amount is its number modulo 500.
constexpr int ordersFileRows = 25000;

QByteArray ordersFile()
{
    QByteArray text = "Number,State,Amount\n";
    for (int i = 0; i < ordersFileRows; ++i)
        text += 'N' + QByteArray::number(i) + (i % 10 == 0 ? ",Open," : ",Paid,") +
                QByteArray::number(i % 500) + '\n';
    return text;
}

// A list of the orders, the form a new order is typed into, and a button for each thing the person
// does: each saving, deleting or reading the table again as a generated new-record screen does, or
// searching, narrowing to related rows or sorting the list, as a search field or a detail screen does
// (the export writes a reading of the file only for a table that a step reads it so).
struct OrdersApp
{
    KScreenPtr home = screen(u"Home"_qs);
    std::shared_ptr<KListBox> list = place<KListBox>(home, u"OrderList"_qs, u"Orders"_qs);
    std::shared_ptr<KTextField> number =
        place<KTextField>(home, u"OrderNumber"_qs, QString(), u"Number"_qs);
    std::shared_ptr<KTextField> state = place<KTextField>(home, u"OrderState"_qs, QString(), u"State"_qs);
    std::shared_ptr<KTextField> amount =
        place<KTextField>(home, u"OrderAmount"_qs, QString(), u"Amount"_qs);
    std::shared_ptr<KButton> load = place<KButton>(home, u"Load"_qs, u"Load"_qs);
    std::shared_ptr<KButton> save = place<KButton>(home, u"Save"_qs, u"Save"_qs);
    std::shared_ptr<KButton> remove = place<KButton>(home, u"Remove"_qs, u"Remove"_qs);
    std::shared_ptr<KButton> search = place<KButton>(home, u"Search"_qs, u"Search"_qs);
    std::shared_ptr<KButton> related = place<KButton>(home, u"Related"_qs, u"Related"_qs);
    std::shared_ptr<KButton> sort = place<KButton>(home, u"Sort"_qs, u"Sort"_qs);
    KelvasterProjectPtr app = project(u"Orders"_qs, {home});

    OrdersApp()
    {
        list->columnHeadings = {u"Number"_qs, u"State"_qs, u"Amount"_qs};
        DatabaseTable orders =
            table(u"Orders"_qs, {u"Number"_qs, u"State"_qs, u"Amount"_qs}, TableSource::Kind::file);
        orders.columns[2].type = ColumnType::decimal;
        orders.source.fileName = u"orders.csv"_qs;
        app->schema.tables = {orders};
        const auto reload = [&] {
            return step(ActionVerb::loadRecords, [&](ActionRule& r) {
                r.targetObjectID = list->id;
                r.targetTable = u"Orders"_qs;
            });
        };
        handle(*load, ActionTrigger::tapped, {reload()});
        handle(*save, ActionTrigger::tapped,
               {step(ActionVerb::saveRecord, [](ActionRule& r) { r.targetTable = u"Orders"_qs; }), reload()});
        handle(*remove, ActionTrigger::tapped, {step(ActionVerb::deleteRecord, [&](ActionRule& r) {
                                                    r.targetObjectID = list->id;
                                                    r.targetTable = u"Orders"_qs;
                                                }),
                                                reload()});
        const auto onTheList = [&](ActionVerb verb) {
            return step(verb, [&](ActionRule& r) {
                r.targetObjectID = list->id;
                r.targetTable = u"Orders"_qs;
                r.columnName = u"State"_qs;
                r.stringValue = u"Open"_qs;
                r.numberValue = 2;
            });
        };
        handle(*search, ActionTrigger::tapped, {onTheList(ActionVerb::filterList)});
        handle(*related, ActionTrigger::tapped, {onTheList(ActionVerb::loadRelated)});
        handle(*sort, ActionTrigger::tapped, {onTheList(ActionVerb::sortList)});
    }
};

QString answerJson(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

QJsonArray ordersJson(const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows) array.append(QJsonArray::fromStringList(row.mid(0, 3)));
    return array;
}

// How many rows, and the first and the last two: enough to tell a lost or a kept record apart.
QJsonArray ordersDigest(const QList<QStringList>& rows)
{
    QList<QStringList> picked;
    if (!rows.isEmpty()) picked << rows.first();
    if (rows.size() > 1) picked << rows.at(rows.size() - 2);
    if (!rows.isEmpty()) picked << rows.last();
    QJsonArray out{QJsonArray{QString::number(rows.size())}};
    for (const auto& row : ordersJson(picked)) out.append(row);
    return out;
}

// The driver: one JSON array a line (the call, then its texts), one JSON array a line back.
QString ordersDriver(const SwiftGenerator& analysis)
{
    const QString rows = analysis.tableProperty(u"Orders"_qs);
    const QString suffix = analysis.tableSuffix(u"Orders"_qs);
    const QString row = analysis.rowType(u"Orders"_qs);
    QString text = uR"swift(import Foundation

func json(_ value: Any) -> String {
    String(data: try! JSONSerialization.data(withJSONObject: [value], options: [.withoutEscapingSlashes]),
           encoding: .utf8)!
}
func texts(_ text: String) -> [String] {
    (try? JSONSerialization.jsonObject(with: Data(text.utf8))) as? [String] ?? []
}

var database = Database()

func cells(_ rows: [ROW]) -> [[String]] { rows.map(Database.cellsSUFFIX) }
func digest(_ rows: [ROW]) -> [Any] {
    var picked: [ROW] = []
    if let first = rows.first { picked.append(first) }
    if rows.count > 1 { picked.append(rows[rows.count - 2]) }
    if let last = rows.last { picked.append(last) }
    return [[String(rows.count)]] + cells(picked)
}

@MainActor
func answer(_ a: [String]) async -> Any {
    switch a.first ?? "" {
    case "load":
        await database.loadSUFFIX()
        return digest(database.ROWS)
    case "save":
        // As Save Record writes it, and the reload after it.
        database.ROWS.append(ROW(values: Array(a.dropFirst())))
        await database.loadSUFFIX()
        return digest(database.ROWS)
    case "removeFirst":
        // As Delete Record writes it for the first row of the list, and the reload after it.
        let picked = database.ROWS[0]
        database.ROWS.removeAll { $0.id == picked.id }
        await database.loadSUFFIX()
        return digest(database.ROWS)
    case "search":
        return cells(database.searchingSUFFIX(a[1], a[2]))
    case "related":
        return cells(database.relatedSUFFIX(a[1], a[2]))
    case "sorted":
        let ascending = a[2] == "up"
        let sorted = Database.sortedSUFFIX(a[1], ascending: ascending)
        return Array(cells(database.keptSUFFIX(sorted.rows, sortedBy: a[1], ascending: ascending)).prefix(3))
    case "relaunch":
        Database.saveChanged()
        database = Database()
        return "relaunched"
    default:
        return "no such call"
    }
}

while let line = readLine() {
    print(json(await answer(texts(line))))
}
)swift"_qs;
    text.replace(u"ROWS"_qs, rows);
    text.replace(u"SUFFIX"_qs, suffix);
    text.replace(u"ROW"_qs, row);
    return text;
}

TEST(FileTableChanges, ASavedRecordIsInEveryReadingOfTheFileInThePreviewAndTheExport)
{
    const OrdersApp design;
    const QByteArray file = ordersFile();

    // The preview: the same file in the project's data folder.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"data"_qs));
    {
        QFile data(folder.filePath(u"data/orders.csv"_qs));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(file);
    }
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    const auto runtime = PreviewRuntime::make(std::move(services));
    runtime->setProjectURL(folder.path());
    test::finish(runtime->start(design.app, design.home->id));
    const auto shown = [&] { return runtime->listRows().value(design.list->id); };
    const auto tap = [&](const std::shared_ptr<KButton>& button) {
        test::finish(runtime->fire(ActionTrigger::tapped, button, design.home));
        return shown();
    };
    // A step of its own on the list, as a search field's or a detail screen's handler holds it.
    const auto perform = [&](ActionVerb verb, const QString& column, const QString& value, bool up = true) {
        auto made = std::make_shared<KButton>(u"Once"_qs, u"Once"_qs);
        handle(*made, ActionTrigger::tapped, {step(verb, [&](ActionRule& r) {
                   r.targetObjectID = design.list->id;
                   r.targetTable = u"Orders"_qs;
                   r.columnName = column;
                   r.stringValue = value;
                   r.boolValue = up;
                   r.numberValue = 2;
               })});
        test::finish(runtime->fire(ActionTrigger::tapped, made, design.home));
        return shown();
    };
    const auto sortedBy = [&](bool up) {
        perform(ActionVerb::sortList, QString(), QString(), up);
        EXPECT_TRUE(test::eventually([&] { return runtime->sorting().isEmpty(); }));
        return shown().mid(0, 3);
    };

    QList<std::pair<QStringList, QString>> steps;
    steps.append({{u"load"_qs}, answerJson(ordersDigest(tap(design.load)))});
    runtime->storeTextValue(u"N-new"_qs, design.number->id);
    runtime->storeTextValue(u"Waiting"_qs, design.state->id);
    runtime->storeTextValue(u"999"_qs, design.amount->id);
    steps.append(
        {{u"save"_qs, u"N-new"_qs, u"Waiting"_qs, u"999"_qs}, answerJson(ordersDigest(tap(design.save)))});
    runtime->setSelectedRows({{design.list->id, 0}});
    steps.append({{u"removeFirst"_qs}, answerJson(ordersDigest(tap(design.remove)))});
    for (const auto& [column, value] : std::initializer_list<std::pair<QString, QString>>{
             {u"State"_qs, u"wait"_qs}, {u"Number"_qs, u"N2400"_qs}, {u"Number"_qs, u"new"_qs}})
        steps.append({{u"search"_qs, column, value},
                      answerJson(ordersJson(perform(ActionVerb::filterList, column, value)))});
    for (const auto& [column, value] : std::initializer_list<std::pair<QString, QString>>{
             {u"State"_qs, u"waiting"_qs}, {u"Number"_qs, u"N0"_qs}, {u"Number"_qs, u"N24000"_qs}})
        steps.append({{u"related"_qs, column, value},
                      answerJson(ordersJson(perform(ActionVerb::loadRelated, column, value)))});
    // A narrowed list sorts what it shows; the whole file is sorted from the list showing the table.
    tap(design.load);
    steps.append({{u"sorted"_qs, u"Amount"_qs, u"down"_qs}, answerJson(ordersJson(sortedBy(false)))});
    steps.append({{u"sorted"_qs, u"Amount"_qs, u"up"_qs}, answerJson(ordersJson(sortedBy(true)))});

    // What the preview shows, in words a reader can check against the file.
    const auto answerOf = [&](qsizetype at) { return steps.at(at).second; };
    EXPECT_EQ(answerOf(0),
              uR"([[["20000"],["N0","Open","0"],["N19998","Paid","498"],["N19999","Paid","499"]]])"_qs);
    EXPECT_EQ(answerOf(1),
              uR"([[["20001"],["N0","Open","0"],["N19999","Paid","499"],["N-new","Waiting","999"]]])"_qs);
    EXPECT_EQ(answerOf(2),
              uR"([[["20000"],["N1","Paid","1"],["N19999","Paid","499"],["N-new","Waiting","999"]]])"_qs);
    EXPECT_EQ(answerOf(3), uR"([[["N-new","Waiting","999"]]])"_qs);
    EXPECT_EQ(answerOf(4), uR"([[["N2400","Open","400"],["N24000","Open","0"],["N24001","Paid","1"],)"
                           uR"(["N24002","Paid","2"],["N24003","Paid","3"],["N24004","Paid","4"],)"
                           uR"(["N24005","Paid","5"],["N24006","Paid","6"],["N24007","Paid","7"],)"
                           uR"(["N24008","Paid","8"],["N24009","Paid","9"]]])"_qs);
    EXPECT_EQ(answerOf(5), uR"([[["N-new","Waiting","999"]]])"_qs);
    EXPECT_EQ(answerOf(6), uR"([[["N-new","Waiting","999"]]])"_qs);
    EXPECT_EQ(answerOf(7), uR"([[]])"_qs) << "a deleted row is found again";
    EXPECT_EQ(answerOf(8), uR"([[["N24000","Open","0"]]])"_qs);
    EXPECT_EQ(answerOf(9),
              uR"([[["N-new","Waiting","999"],["N499","Paid","499"],["N999","Paid","499"]]])"_qs);
    EXPECT_EQ(answerOf(10), uR"([[["N500","Open","0"],["N1000","Open","0"],["N1500","Open","0"]]])"_qs);

    // Without a Swift compiler the preview's part stands alone.
    if (!test::swiftCompilerFound()) GTEST_SKIP() << test::swiftCompilerAbsence().toStdString();

    // The export: the Database and its reader, the driver, and the file beside the program, where
    // the app's bundle keeps it.
    QTemporaryDir build;
    const SwiftGenerator analysis(*design.app);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const auto write = [&](const QString& name, const QByteArray& contents) {
        QFile out(build.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
        out.write(contents);
    };
    for (const QString& name : {u"Database.swift"_qs, u"BulkRows.swift"_qs}) {
        ASSERT_FALSE(contentsOf(files, name).isEmpty()) << "the export holds no " << name.toStdString();
        write(name, contentsOf(files, name).toUtf8());
    }
    if (const QString tracked = contentsOf(files, u"Tracked.swift"_qs); !tracked.isEmpty())
        write(u"Tracked.swift"_qs, tracked.toUtf8());
    write(u"main.swift"_qs, ordersDriver(analysis).toUtf8());
    const test::SwiftProgram program = test::buildSwiftProgram(build.path(), u"Orders"_qs);
    ASSERT_TRUE(program.faults.isEmpty()) << program.faults.join(u'\n').toStdString();
    write(u"orders.csv"_qs, file);

    // The export plays the same calls and shows the same rows; then, opened again, it still holds
    // what was saved and deleted.
    QByteArray input;
    for (const auto& [call, preview] : steps)
        input += QJsonDocument(QJsonArray::fromStringList(call)).toJson(QJsonDocument::Compact) + '\n';
    input += "[\"relaunch\"]\n[\"load\"]\n[\"related\",\"State\",\"waiting\"]\n";
    const QTemporaryDir home;
    // The app's Documents folder, which a phone gives every app.
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Documents"_qs));
    const test::SwiftProgramRun run = test::runSwiftProgram(program.path, input, home.path());
    ASSERT_EQ(run.failure, QString());
    const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), steps.size() + 3) << run.output.toStdString();
    for (qsizetype i = 0; i < steps.size(); ++i)
        EXPECT_EQ(lines.at(i), steps.at(i).second) << steps.at(i).first.join(u' ').toStdString();
    EXPECT_EQ(lines.at(steps.size() + 1), answerOf(2))
        << "the saved and deleted rows after the app was opened again";
    EXPECT_EQ(lines.at(steps.size() + 2), answerOf(5));
}

} // namespace
