// What an exported app works out without a screen, run and set beside the preview. The files of an
// export that need Foundation alone (Calc, ColumnValue, PickerText, BulkRows, the data loading of
// Database, Variables, Settings) are built, with a driver of this test's own, into one program by
// the Swift compiler; the program answers a table of inputs, one JSON line each, and every answer
// must equal what the preview's own function gives for the same input: numbers and amounts, dates
// and times, yes-words, canonical column values, rows of data files, formulas.

#include "GeneratorSupport.h"

#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"
#include "support/ExportCheck.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/Formula.h"
#include "core/values/CellText.h"
#include "core/values/DecimalText.h"
#include "core/values/RichCells.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/TaskResult.h"
#include "storage/BulkRows.h"
#include "storage/TableDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace kv;
using namespace kv::generatortest;
using kv::test::buildSwiftProgram;
using kv::test::runSwiftProgram;
using kv::test::swiftCompilerAbsence;
using kv::test::swiftCompilerFound;
using kv::test::SwiftProgram;
using kv::test::SwiftProgramRun;

namespace {

// The formulas the program evaluates, each a function of its own; the names stand for fields.
const QStringList formulas{
    u"price * qty"_qs,
    u"price * qty * 1.19"_qs,
    u"round(price * 1.19, 2)"_qs,
    u"round(price)"_qs,
    u"round(price, qty)"_qs,
    u"price / qty"_qs,
    u"-price + qty - 0.5"_qs,
    u"(price + qty) * 2 / 3"_qs,
    u"sum(Orders, Amount) + price"_qs,
    u"price * price"_qs,
};

// A design that brings every file the program is built from: a calculation (Calc), a typed field
// (ColumnValue), a date picker (PickerText), a data file (BulkRows), a JSON file (the decoding of
// Database), settings and variables.
struct Design
{
    // Members are initialised in the order they stand here: the screen first, then the controls
    // placed on it, then the project that takes the finished screen. Moving app above home, or a
    // control above home, would use the screen before it exists. The constructor body then adds
    // what the initialisers leave out: types, handlers, tables, preferences and variables.
    KScreenPtr home = screen(u"Home"_qs);
    std::shared_ptr<KTextField> total = place<KTextField>(home, u"Total"_qs);
    std::shared_ptr<KDatePicker> when = place<KDatePicker>(home, u"When"_qs, u"When"_qs);
    std::shared_ptr<KButton> go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    // Sorted by a tap on a heading; "Town" names no column and stands for the one at its position.
    std::shared_ptr<KListBox> stock = place<KListBox>(home, u"Stock List"_qs, u"Stock"_qs);
    KelvasterProjectPtr app = project(u"Runner"_qs, {home});

    Design()
    {
        total->type = ColumnType::amount;
        handle(*go, ActionTrigger::tapped, {step(ActionVerb::calculate, [&](ActionRule& r) {
                   r.targetObjectID = total->id;
                   r.stringValue = u"Total * 2"_qs;
               })});
        DatabaseTable items = table(u"Items"_qs, {u"Name"_qs, u"City"_qs, u"Amount"_qs}, TableSource::Kind::file);
        items.columns[2].type = ColumnType::amount;
        items.source.fileName = u"items.csv"_qs;
        DatabaseTable people =
            table(u"People"_qs, {u"Name"_qs, u"City"_qs, u"Age"_qs, u"Active"_qs}, TableSource::Kind::file);
        people.source.fileName = u"people.json"_qs;
        // The path carries a space on both sides while the payloads in
        // JsonRecordsBecomeThePreviewsRows keep their records under data, items. The preview's
        // reader and the exported decoder must therefore treat the padding alike.
        people.source.recordsPath = u" data.items "_qs;
        // City is read from a nested field, the city inside address, and the other three columns
        // have no entry in the map. One payload also spells "address.city" as a single flat key,
        // which both sides have to take the same way.
        people.source.fieldMap = {{u"City"_qs, u"address.city"_qs}};
        DatabaseTable stockTable = table(u"Stock"_qs, {u"Name"_qs, u"City"_qs, u"Amount"_qs});
        stockTable.columns[2].type = ColumnType::amount;
        // These two rows come back in the expected answer of the "Database.start" case, so a
        // change here has to be made there too. The second row holds a letter outside ASCII, which
        // has to survive the starting rows file.
        stockTable.sampleRows = {{u"Bolt"_qs, u"Bonn"_qs, u"1.50"_qs}, {u"Nut"_qs, u"Köln"_qs, u"0.20"_qs}};
        // Enough tables for the database to keep them in holders, each read through a property of
        // its own; one more of them starts with rows.
        DatabaseTable bins = table(u"Bins"_qs, {u"Label"_qs});
        bins.sampleRows = {{u"A1"_qs}, {u"B2"_qs}};
        // The positions matter: driverText and the tests take People as table 1 and Stock as table
        // 2. A new table belongs at the end, or those indexes have to move with it.
        app->schema.tables = {items, people, stockTable, bins, table(u"Crates"_qs, {u"Label"_qs}),
                              table(u"Pallets"_qs, {u"Label"_qs}), table(u"Shelves"_qs, {u"Label"_qs})};
        // The headings stand in another order than the columns. A tap on heading 0 is a tap on
        // Amount, which is column 2, and not on Name, which is column 0, so a sort that took the
        // heading's position for the column's would show up in the heading test.
        stock->columnHeadings = {u"Amount"_qs, u"Name"_qs, u"Town"_qs};

        // Sound keeps the kind and default an AppPreference starts with, and Count and Size are
        // given no default value. The settings test thus also compares what both sides start with
        // where the design says nothing.
        AppPreference sound;
        sound.name = u"Sound"_qs;
        AppPreference town;
        town.name = u"HomeTown"_qs;
        town.kind = AppPreference::Kind::text;
        town.defaultValue = u"Bonn"_qs;
        AppPreference count;
        count.name = u"Count"_qs;
        count.kind = AppPreference::Kind::number;
        AppPreference size;
        size.name = u"Size"_qs;
        size.kind = AppPreference::Kind::choice;
        size.options = {u"S"_qs, u"M"_qs, u"L"_qs};
        app->preferences = {sound, town, count, size};

        // The scale counts decimal places and is 2 unless given; among the variables below only
        // Rate passes its own, 3.
        const auto variable = [](const QString& name, ColumnType type, const QString& start, qint64 scale = 2) {
            ProjectVariable made;
            made.name = name;
            made.type = type;
            made.startValue = start;
            made.scale = scale;
            return made;
        };
        // The start values are written as a person might type them: spaces around a text, a
        // decimal comma, a currency sign with a thousands point, a German yes-word, a dotted date,
        // a twelve-hour time. Rate starts from an empty text and Odd from a word that is no
        // number, so the test also covers a start value that does not fit its type.
        app->variables = {variable(u"Note"_qs, ColumnType::text, u" hello "_qs),
                          variable(u"Pieces"_qs, ColumnType::integer, u"12,7"_qs),
                          variable(u"Price"_qs, ColumnType::amount, u"€ 1.240,5"_qs),
                          variable(u"Rate"_qs, ColumnType::decimal, QString(), 3),
                          variable(u"Done"_qs, ColumnType::boolean, u"Ja"_qs),
                          variable(u"Due"_qs, ColumnType::date, u"14.03.2026"_qs),
                          variable(u"Alarm"_qs, ColumnType::time, u"9:30 pm"_qs),
                          variable(u"Odd"_qs, ColumnType::integer, u"many"_qs)};
    }
};

// The driver: reads one JSON array a line (the function, then its arguments, all texts) and
// answers one JSON array a line holding the answer, a text or null.
const QString driverHead = uR"swift(import Foundation

func number(_ value: Double) -> String { String(format: "%.17g", value) }
func json(_ value: Any) -> String {
    String(data: try! JSONSerialization.data(withJSONObject: value, options: [.withoutEscapingSlashes]),
           encoding: .utf8)!
}
func fitted(_ cells: [String], _ count: Int) -> [String] {
    Array((cells + [String](repeating: "", count: max(0, count - cells.count))).prefix(count))
}
func texts(_ text: String) -> [String] {
    (try? JSONSerialization.jsonObject(with: Data(text.utf8))) as? [String] ?? []
}
func moment(_ text: String) -> Date {
    let formatter = ISO8601DateFormatter()
    return formatter.date(from: text)!
}

@MainActor
func answer(_ a: [String]) -> String? {
    switch a[0] {
    case "Calc.number": return number(Calc.number(a[1]))
    case "Calc.text": return Calc.text(Double(a[1])!)
    case "Calc.decimalText": return Calc.decimalText(Double(a[1])!, places: Int(a[2])!)
    case "Calc.platformBool": return Calc.platformBool(a[1]) ? "yes" : "no"
    case "Calc.wholeNumber": return Calc.wholeNumber(a[1]).map(number)
    case "yesWord": return isYes(a[1]) ? "yes" : "no"
    case "Settings.isOn": return Settings.isOn(a[1]) ? "yes" : "no"
    case "ColumnValue.isTrue": return ColumnValue.isTrue(a[1]) ? "yes" : "no"
    case "ColumnValue.number": return ColumnValue.number(a[1]).map(number)
    case "ColumnValue.canonical": return ColumnValue.canonical(a[1], as: a[2], scale: Int(a[3])!)
    case "ColumnValue.show": return ColumnValue.show(a[1], as: a[2], scale: Int(a[3])!)
    case "ColumnValue.editable": return ColumnValue.editable(a[1], as: a[2], scale: Int(a[3])!)
    case "ColumnValue.store": return ColumnValue.store(a[1], as: a[2], scale: Int(a[3])!)
    case "PickerText":
        let start = moment(a[2])
        switch a[1] {
        case "date": return PickerText.day(PickerText.date(from: a[3], or: start))
        case "time": return PickerText.time(PickerText.time(from: a[3], or: start))
        default: return PickerText.dayAndTime(PickerText.dayAndTime(from: a[3], or: start))
        }
    case "BulkRows.number": return number(BulkRows.number(a[1]))
    case "BulkRows.split": return json(fitted(BulkRows.split(a[1], Character(a[2])), Int(a[3])!))
    case "BulkRows.page":
        let columns = texts(a[2])
        let page = BulkRows.page(of: URL(fileURLWithPath: a[1]), columns: columns, delimiter: Character(a[3]))
        return json([[String(page.total)]] + page.rows.map { fitted($0, columns.count) })
    case "BulkRows.sorted":
        let columns = texts(a[2])
        let page = BulkRows.sorted(of: URL(fileURLWithPath: a[1]), columns: columns, at: Int(a[3])!,
                                   numeric: a[4] == "yes", ascending: a[5] == "yes", limit: Int(a[6])!)
        return json([[String(page.total)]] + page.rows.map { fitted($0, columns.count) })
    case "BulkRows.matching":
        let columns = texts(a[2])
        return json(BulkRows.matching(of: URL(fileURLWithPath: a[1]), columns: columns, at: Int(a[3])!,
                                      value: a[4]).map { fitted($0, columns.count) })
    case "BulkRows.containing":
        let columns = texts(a[2])
        return json(BulkRows.containing(of: URL(fileURLWithPath: a[1]), columns: columns, at: Int(a[3])!,
                                        needle: a[4]).map { fitted($0, columns.count) })
)swift"_qs;

// Closes the switch that driverHead leaves open, so each case that depends on the design has to be
// added between the two. The loop prints one line for each line read, an unreadable one included,
// because the test pairs answers with calls by position. An answer of nil is printed as a JSON
// null. The loop runs on the main thread, and assumeIsolated lets it call answer, which is bound
// to the main actor, without awaiting.
const QString driverTail = uR"swift(    default: return "no such function: " + a[0]
    }
}

MainActor.assumeIsolated {
    while let line = readLine() {
        let call = texts(line)
        print(json([call.isEmpty ? "unreadable line" : (answer(call) as Any? ?? NSNull())]))
    }
}
)swift"_qs;

// Case labels and dictionary keys in the driver are written with the exporter's own literal
// writer, so they follow the same quoting as the exported code.
QString swiftText(const QString& text)
{
    return SwiftGenerator::literal(text);
}

// The driver's functions that depend on the design: the yes-word test the handlers write, the
// decoding of the JSON table, the settings and variables as they start, and the formulas, written as
// the exporter writes them with each name a field's text and each sum a list's cells.
QString driverText(const Design& design, const SwiftGenerator& analysis)
{
    // The program is put together in order: the head with its open switch, one case after another,
    // then the tail. The one change made inside the head is the replacement further down that puts
    // SavedTwin in front of answer.
    QString text = driverHead;
    const DatabaseTable& people = design.app->schema.tables.at(1);
    // Each decoded record is turned back into a plain array of texts in column order, which is the
    // form rowsJson gives the preview's rows.
    QStringList cells;
    for (const QString& column : people.columnNames())
        cells << u"$0."_qs + analysis.columnProperty(people.name, column);
    text += u"    case \"Database.decode\":\n        return json(Database.decode"_qs + SwiftGenerator::upperCamel(people.name) +
            u"(Data(a[1].utf8)).map { ["_qs + cells.join(u", "_qs) + u"] })\n"_qs;
    // The rows of the stock list, tapped on the headings at the positions given, as the screen's
    // state sorts them.
    const DatabaseTable& stock = design.app->schema.tables.at(2);
    // Two lists in the same column order: fill sets a row's properties from cells, so column 2
    // yields an assignment from cells[2], and read turns a row back into an array. The
    // "Database.start" case uses read again.
    QStringList fill, read;
    for (qsizetype c = 0; c < stock.columns.size(); ++c) {
        const QString property = analysis.columnProperty(stock.name, stock.columns.at(c).name);
        fill << u"made."_qs + property + u" = cells["_qs + QString::number(c) + u']';
        read << u"$0."_qs + property;
    }
    const QString list = analysis.objectName(*design.stock);
    // The case builds the screen's state, gives it the rows in a[1] and then taps the headings in
    // a[2] one after another on that same state. The state keeps its sort order between taps,
    // which is what lets "0" followed by "0" differ from a single "0".
    text += u"    case \"Stock.tap\":\n        var state = "_qs + analysis.screenBaseOf(*design.home) +
            u"State()\n        state."_qs + list + u" = ((try? JSONSerialization.jsonObject(with: Data(a[1].utf8))) as? [[String]] ?? []).map { cells in\n"_qs +
            u"            var made = "_qs + analysis.rowType(stock.name) + u"()\n            "_qs + fill.join(u"\n            "_qs) +
            u"\n            return made\n        }\n        for position in texts(a[2]) { state."_qs + list +
            u"Sort(heading: Int(position)!) }\n        return json(state."_qs + list + u".map { ["_qs + read.join(u", "_qs) +
            u"] })\n"_qs;
    // The stock table saves itself. Its copy in Documents/ is read and written beside a twin of the
    // row whose coding the compiler writes, which is what every saved copy holds: "Rows.write" says
    // whether both write the same text, "Rows.read" gives the rows read back where both agree. The
    // keys are written sorted: unsorted, an object's keys come in the order of a dictionary, which
    // differs from one encoding to the next even for the compiler's own coding.
    const QString rowType = analysis.rowType(stock.name);
    // Four pieces of Swift source are gathered in one pass over the columns: the twin's field
    // declarations, the assignments to the exported row, the arguments of the twin's initialiser
    // and the list that reads either of them back. They have to keep the same column order, as the
    // initialiser's arguments must follow the order of the fields.
    QStringList twinFields, made, twin, readOut;
    for (const auto& column : stock.columns) {
        const QString property = analysis.columnProperty(stock.name, column.name);
        twinFields << u"    var "_qs + property + u": String\n"_qs;
        // The index is the number of entries so far, worked out before the new one is appended, so
        // the first column takes cells[0] and the third cells[2]. The twin's arguments below are
        // numbered the same way.
        made << u"made."_qs + property + u" = cells["_qs + QString::number(made.size()) + u']';
        twin << property + u": cells["_qs + QString::number(twin.size()) + u']';
        readOut << u"$0."_qs + property;
    }
    // SavedTwin has to stand outside answer, so it is put in front of it by matching these two
    // lines of driverHead exactly. If their wording or line break changes there, nothing is
    // replaced and the program does not compile for want of the type.
    text.replace(u"@MainActor\nfunc answer("_qs, u"struct SavedTwin: Codable {\n    var id: UUID\n"_qs +
                                                     twinFields.join(QString()) + u"}\n\n@MainActor\nfunc answer("_qs);
    // Both rows get the same id and the same cells, so any difference lies in the coding alone.
    // The answer is "same" or both texts side by side, which makes a failure readable. The id is
    // unwrapped by force: a call with a text that is no UUID would end the program.
    text += u"    case \"Rows.write\":\n        let id = UUID(uuidString: a[1])!\n        let cells = texts(a[2])\n"
            u"        var made = "_qs + rowType + u"()\n        made.id = id\n        "_qs + made.join(u"\n        "_qs) +
            u"\n        let twin = SavedTwin(id: id, "_qs + twin.join(u", "_qs) +
            u")\n        let encoder = JSONEncoder()\n        encoder.outputFormatting = .sortedKeys\n"
            u"        let ours = String(decoding: try! encoder.encode([made]), as: UTF8.self)\n"
            u"        let theirs = String(decoding: try! encoder.encode([twin]), as: UTF8.self)\n"
            u"        return ours == theirs ? \"same\" : ours + \" against \" + theirs\n"_qs;
    // A refusal is a nil from try?, and two nils count as equal, so a copy refused by both codings
    // is answered with null. A copy only one of them accepts gives the sentence about reading
    // otherwise, and rows both read alike are answered as JSON with the id in front of the cells.
    text += u"    case \"Rows.read\":\n        let saved = Data(a[1].utf8)\n"
            u"        let ours = (try? JSONDecoder().decode(["_qs + rowType + u"].self, from: saved))"
            u".map { $0.map { [$0.id.uuidString, "_qs + readOut.join(u", "_qs) + u"] } }\n"
            u"        let theirs = (try? JSONDecoder().decode([SavedTwin].self, from: saved))"
            u".map { $0.map { [$0.id.uuidString, "_qs + readOut.join(u", "_qs) + u"] } }\n"
            u"        if ours != theirs { return \"read otherwise than the compiler's own coding reads it\" }\n"
            u"        return ours.map(json)\n"_qs;
    QStringList settings;
    for (const AppPreference& preference : design.app->preferences)
        settings << u"made."_qs + SwiftGenerator::lowerCamel(preference.name);
    // The database as the app starts it, read from the file of starting rows beside the program:
    // the stock's and the bins' rows.
    const QString stockRows = analysis.tableProperty(stock.name);
    const QString binRows = analysis.tableProperty(u"Bins"_qs);
    // The answer holds two tables in one array, the stock's rows with three cells each and then
    // the bins' rows with one.
    text += u"    case \"Database.start\":\n        let database = Database()\n        return json([database."_qs + stockRows +
            u".map { ["_qs + read.join(u", "_qs) + u"] }, database."_qs + binRows + u".map { [$0."_qs +
            analysis.columnProperty(u"Bins"_qs, u"Label"_qs) + u"] }])\n"_qs;
    // A row edited and another appended through the database's own property of a table kept in a
    // holder: whether the table's storage stayed where it was, which it does only when the change
    // was made in place rather than on a copy of the whole table.
    text += u"    case \"Database.inPlace\":\n        let database = Database()\n"
            u"        database."_qs + stockRows + u" = (0..<1000).map { _ in "_qs + rowType + u"() }\n"
            u"        database."_qs + stockRows + u".reserveCapacity(4000)\n"
            u"        let before = database."_qs + stockRows + u".withUnsafeBufferPointer { Int(bitPattern: $0.baseAddress) }\n"
            u"        database."_qs + stockRows + u"[10]."_qs + analysis.columnProperty(stock.name, u"Name"_qs) + u" = \"edited\"\n"
            u"        database."_qs + stockRows + u".append("_qs + rowType + u"())\n"
            u"        let after = database."_qs + stockRows + u".withUnsafeBufferPointer { Int(bitPattern: $0.baseAddress) }\n"
            u"        return before == after ? \"in place\" : \"copied\"\n"_qs;
    // The values are listed in the order of the design's preferences, and the variables further
    // down in the order of its variables. The test walks the same lists, so only the values are
    // compared and no names are sent.
    text += u"    case \"Settings\":\n        let made = Settings()\n        return json(["_qs + settings.join(u", "_qs) +
            u"])\n"_qs;
    QStringList variables;
    for (const ProjectVariable& variable : design.app->variables)
        variables << u"made."_qs + SwiftGenerator::lowerCamel(variable.name);
    text += u"    case \"Variables\":\n        let made = Variables()\n        return json(["_qs +
            variables.join(u", "_qs) + u"])\n"_qs;
    // Each formula becomes a case labelled with its own text, so the test can call it by sending
    // the formula as the function's name. A formula added to the list needs no change here.
    for (qsizetype i = 0; i < formulas.size(); ++i) {
        const Formula formula(formulas.at(i));
        // The sentence is returned in place of the whole program. It is no Swift, so the build
        // fails on it instead of producing a program that lacks one formula.
        if (!formula.root) return u"the formula does not read: "_qs + formulas.at(i);
        const QString code = Formula::code(
            *formula.root,
            [](const QString& name) { return u"Calc.number(names["_qs + swiftText(name) + u"] ?? \"\")"_qs; },
            [](const QString& list, const QString& column) {
                return u"(sums["_qs + swiftText(list + u'.' + column) +
                       u"] ?? []).reduce(0.0) { $0 + Calc.number($1) }"_qs;
            });
        // All inputs of a formula arrive in a[1] as one JSON object with the parts "names" and
        // "sums". A part that is absent or of another shape counts as empty.
        text += u"    case "_qs + swiftText(formulas.at(i)) +
                u":\n        let values = (try? JSONSerialization.jsonObject(with: Data(a[1].utf8))) as? [String: Any] ?? [:]\n"
                u"        let names = values[\"names\"] as? [String: String] ?? [:]\n"
                u"        let sums = values[\"sums\"] as? [String: [String]] ?? [:]\n"
                u"        return Calc.text("_qs +
                code + u")\n"_qs;
    }
    text += driverTail;
    // The exporter writes the yes-word test as an expression over a variable's name. Wrapping it
    // in a function gives the "yesWord" case in the head something to call; Swift lets answer use
    // a function declared further down the file.
    text += u"\nfunc isYes(_ text: String) -> Bool {\n    "_qs + swiftgen::yesWordTest(u"text"_qs) + u"\n}\n"_qs;
    return text;
}

// One input and the preview's answer to it; none where the preview has no value.
struct ProgramRow
{
    // The function's name comes first and its arguments follow, as the driver reads them from
    // a[0], a[1] and so on. All are texts, numbers included.
    QStringList call;
    std::optional<QString> preview;
};

// Seventeen significant digits are enough to tell any two doubles apart, and the driver's number
// function uses the same format. Equal texts therefore mean equal values: 0.1 + 0.2 is written
// 0.30000000000000004 and is not taken for 0.3.
QString numberText(double value)
{
    return QString::asprintf("%.17g", value);
}

// For readers that may find no number at all. An empty optional stays empty and so equals the null
// the driver prints for nil; otherwise the value goes to the plain overload above.
std::optional<QString> numberText(std::optional<double> value)
{
    return value ? std::optional(numberText(*value)) : std::nullopt;
}

// JSON answers are compared as text, so both sides must write them alike: compact, without spaces,
// and with slashes left as they are, for which the driver sets withoutEscapingSlashes.
QString compactJson(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A total is put in front as a row with one cell, as the driver does it. Two rows with a total of
// 2 give [["2"],["Ann","Bonn","12.50"],["Bob","Kiel","3"]]. Without a total the array holds the
// rows alone, which is the form of the matching, containing and decoding answers.
QString rowsJson(const QList<QStringList>& rows, std::optional<qint64> total = std::nullopt)
{
    QJsonArray array;
    if (total) array.append(QJsonArray{QString::number(*total)});
    for (const QStringList& row : rows) array.append(QJsonArray::fromStringList(row));
    return compactJson(array);
}

// The quotation marks keep an empty text apart from no value in a failure message.
QString printed(const std::optional<QString>& answer)
{
    return answer ? u"“"_qs + *answer + u"”"_qs : u"no value"_qs;
}

// Each test gathers pairs of a call and the preview's answer and hands them to expectSame, which
// sends all the calls through one run of the program and compares by position. The build is shared
// by every test of this class and of classes derived from it.
class ExportRuns : public ::testing::Test
{
protected:
    // The program, built once for the whole test program.
    struct Built
    {
        // The folder lasts as long as the static that holds it, until the test program ends,
        // because QTemporaryDir deletes its directory when destroyed. Tests may therefore put
        // further files there, but have to remember that the others share it.
        QTemporaryDir folder;
        QString program;
        // Empty means that the program can be used; SetUp refuses to run a test otherwise.
        QStringList faults;
    };
    static const Built& built()
    {
        // A static inside the function is initialised on the first call only, so the slow Swift
        // build happens once and not at all when every test is skipped. A failed build is kept as
        // well: later tests report the same faults without trying again.
        static const Built made = [] {
            Built out;
            // This design serves the build alone. Tests that need one construct their own, and it
            // matches because the constructor takes no input; a test that changes its copy does
            // not change the program.
            const Design design;
            const SwiftGenerator analysis(*design.app);
            const QList<GeneratedFile> files = swiftgen::files(analysis);
            const auto write = [&out](const QString& name, const QString& contents) {
                QFile file(out.folder.path() + u'/' + name);
                if (!file.open(QIODevice::WriteOnly)) out.faults << u"cannot write "_qs + name;
                file.write(contents.toUtf8());
            };
            // Going through the names one by one records a missing file under its own name.
            // Without that, its absence would appear only as unknown types in the compiler's
            // messages.
            for (const QString& name : {u"Calc.swift"_qs, u"ColumnValue.swift"_qs, u"PickerText.swift"_qs,
                                        u"BulkRows.swift"_qs, u"Database.swift"_qs, u"Variables.swift"_qs,
                                        u"Settings.swift"_qs, u"Tracked.swift"_qs}) {
                const QString contents = contentsOf(files, name);
                if (contents.isEmpty()) out.faults << u"the export holds no "_qs + name;
                write(name, contents);
            }
            if (contentsOf(files, u"ListOrder.swift"_qs).isEmpty()) out.faults << u"the export holds no ListOrder.swift"_qs;
            write(u"ListOrder.swift"_qs, contentsOf(files, u"ListOrder.swift"_qs));
            write(u"RowsList.swift"_qs, contentsOf(files, u"RowsList.swift"_qs));
            write(u"ListSorting.swift"_qs, contentsOf(files, u"ListSorting.swift"_qs));
            // The home screen's state, with the list's sorting and height, needs Foundation alone.
            write(u"HomeState.swift"_qs, u"import Foundation\n\n"_qs + swiftgen::screenState(analysis, *design.home).join(u'\n'));
            // The name main.swift is required: when several Swift files are compiled together,
            // statements outside a function are allowed only in the file of that name, and the
            // driver's reading loop is such a statement.
            write(u"main.swift"_qs, driverText(design, analysis));
            // Stops before the compiler runs, so a missing file is not buried under the errors
            // that follow from it.
            if (!out.faults.isEmpty()) return out;
            const SwiftProgram program = buildSwiftProgram(out.folder.path(), u"Runner"_qs);
            out.faults << program.faults;
            out.program = program.path;
            return out;
        }();
        return made;
    }

    void SetUp() override
    {
        // Comes before the first use of built, so a machine without a Swift compiler skips the
        // tests and attempts no build. The assertion after it is fatal, and a failure in SetUp
        // keeps the test body from running without a program.
        if (!swiftCompilerFound()) GTEST_SKIP() << swiftCompilerAbsence().toStdString();
        ASSERT_TRUE(built().faults.isEmpty()) << built().faults.join(u'\n').toStdString();
    }

    // The program's answers to the calls, in order.
    static QList<std::optional<QString>> answers(const QList<QStringList>& calls)
    {
        // The driver reads line by line, so a call must not contain a raw line break. Compact JSON
        // gives that: a break inside a cell is written as an escape, and the one added here is the
        // only real one.
        QByteArray input;
        for (const QStringList& call : calls)
            input += QJsonDocument(QJsonArray::fromStringList(call)).toJson(QJsonDocument::Compact) + '\n';
        // Each run gets a new folder that is deleted when this function returns, so nothing one
        // run leaves in it reaches the next.
        const QTemporaryDir home;
        const SwiftProgramRun run = runSwiftProgram(built().program, input, home.path());
        QList<std::optional<QString>> out;
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts)) {
            const QJsonValue value = QJsonDocument::fromJson(line.toUtf8()).array().at(0);
            // Every real answer is a text, even rows, which arrive as JSON inside a text. Anything
            // else is the null printed for nil and becomes an empty optional, in the same form as
            // ProgramRow's preview.
            out << (value.isString() ? std::optional(value.toString()) : std::nullopt);
        }
        // The driver unwraps several arguments by force, so a bad one ends the program early and
        // leaves fewer answers than calls. This check reports that; it is not fatal, so the
        // answers that did arrive are still compared.
        EXPECT_EQ(out.size(), calls.size()) << run.output.toStdString();
        return out;
    }

    // Every row's export answer equals the preview's; each difference names the input and both.
    static void expectSame(const QList<ProgramRow>& rows)
    {
        QList<QStringList> calls;
        for (const ProgramRow& row : rows) calls << row.call;
        const auto got = answers(calls);
        // Stops at the shorter list, since a missing answer has already been reported by answers.
        // The failures are not fatal, so one run shows every input on which the two sides differ.
        for (qsizetype i = 0; i < std::min(got.size(), rows.size()); ++i)
            if (got.at(i) != rows.at(i).preview)
                ADD_FAILURE() << rows.at(i).call.join(u" | "_qs).toStdString() << ": the export gives "
                              << printed(got.at(i)).toStdString() << ", the preview "
                              << printed(rows.at(i).preview).toStdString();
    }

};

// The list mixes notations on purpose: point and comma in either role, spaces and apostrophes
// between thousands, currency signs on either side of the minus, the typographic minus and an
// Arabic-Indic digit. No results are written down, because the preview's own reading is the
// expected one; an input can be added without working out its value.
const QStringList numberInputs{
    u"12"_qs,        u"-12.5"_qs,     u"1.240,50"_qs, u"1,240.50"_qs, u"14,5"_qs,     u"1,234"_qs,
    u"€ 3"_qs,       u"$-3.50"_qs,    u"12 345,6"_qs, u""_qs,         u"abc"_qs,      u"+7"_qs,
    u"1e3"_qs,       u"0,005"_qs,     u".5"_qs,       u"5."_qs,       u"1.2.3"_qs,    u"12-3"_qs,
    u"−5"_qs,        u"٣"_qs,         u"--4"_qs,      u" 42 "_qs,     u"3 kg"_qs,     u"CHF 1'234.50"_qs,
};

TEST_F(ExportRuns, NumbersAreReadAsThePreviewReadsThem)
{
    // Three exported readers get each text. Calc.number and BulkRows.number give a number for any
    // input, while ColumnValue.number and Calc.wholeNumber may give none, so for them the test
    // also compares which texts count as no number.
    QList<ProgramRow> rows;
    for (const QString& text : numberInputs) {
        rows << ProgramRow{{u"Calc.number"_qs, text}, numberText(Formula::readNumber(text))};
        rows << ProgramRow{{u"ColumnValue.number"_qs, text}, numberText(parseNumber(text))};
        // A big table is sorted by the number its cells read as.
        rows << ProgramRow{{u"BulkRows.number"_qs, text}, numberText(Formula::readNumber(text))};
    }
    for (const QString& text : {u"12"_qs, u" 12"_qs, u"12 "_qs, u"-3.5"_qs, u"1e3"_qs, u"0x1A"_qs, u"12abc"_qs,
                                u""_qs, u"1,5"_qs, u"inf"_qs, u"+4"_qs})
        rows << ProgramRow{{u"Calc.wholeNumber"_qs, text}, numberText(RichCells::wholeNumber(text))};
    for (const QString& text : {u"yes"_qs, u"Yes"_qs, u"true"_qs, u"t"_qs, u"0"_qs, u"007"_qs, u"-1"_qs, u"+0"_qs,
                                u"no"_qs, u""_qs, u"  y"_qs, u"0.5"_qs, u"ja"_qs, u"\u2713"_qs})
        rows << ProgramRow{{u"Calc.platformBool"_qs, text}, RichCells::platformBool(text) ? u"yes"_qs : u"no"_qs};
    expectSame(rows);
}

TEST_F(ExportRuns, ResultsAreWrittenAsThePreviewWritesThem)
{
    // The number of places is worked out here, not in the driver: a whole-number column sends 0
    // whatever its scale, so 2.5 as an integer with scale 2 is called with 0 places. The preview's
    // function gets the type and the scale and has to come to the same text.
    QList<ProgramRow> rows;
    // The values sit where rounding and notation are delicate. 2.5 and 0.125 are exact halves in
    // binary, whereas 1.005 and 2.675 are stored slightly below what they say. -0.004 can round to
    // a negative zero, and 1e15 to 1e17 pass the range in which a double holds every whole number.
    for (double value : {3.0, -3.0, 2.5, 1.005, -1.005, 0.125, 2.675, -0.004, 0.0049999, 1e15, 1e16, 1e17, 123456789.125,
                         1.0 / 3.0, 0.1 + 0.2})
        rows << ProgramRow{{u"Calc.text"_qs, numberText(value)}, Formula::numberText(value)};
    // A result added up into a number column: written with the column's places, none for whole
    // numbers.
    for (const auto& [value, type, scale] : std::initializer_list<std::tuple<double, ColumnType, qint64>>{
             {1.005, ColumnType::amount, 2}, {2.5, ColumnType::integer, 2}, {-2.5, ColumnType::integer, 0},
             {2.495, ColumnType::integer, 0}, {0.125, ColumnType::decimal, 2}, {1234.5678, ColumnType::decimal, 3},
             {2.675, ColumnType::decimal, 3}, {-0.001, ColumnType::amount, 2}, {7.0, ColumnType::decimal, 6},
             {1e17, ColumnType::amount, 2}, {1.0049, ColumnType::decimal, 3}})
        rows << ProgramRow{{u"Calc.decimalText"_qs, numberText(value),
                     QString::number(type == ColumnType::integer ? 0 : scale)},
                    Formula::numberText(value, type, scale)};
    expectSame(rows);
}

TEST_F(ExportRuns, YesWordsAreTheSame)
{
    QStringList words;
    // The words come from the preview's own list, so a yes-word added there is tried on the export
    // without a change here. The ones below add other capitals, surrounding blanks and words that
    // mean no or nothing.
    for (const QStringView word : RichCells::truthyWords()) words << word.toString();
    words << u"YES"_qs << u" Ja "_qs << u"yes\n"_qs << u"\tTrue"_qs << u"WAHR"_qs << u"X"_qs << u"no"_qs << u"nein"_qs
          << u"2"_qs << u"yess"_qs << u""_qs << u"oui"_qs << u"—"_qs;
    QList<ProgramRow> rows;
    for (const QString& word : words) {
        const QString yes = RichCells::isTruthyCell(word) ? u"yes"_qs : u"no"_qs;
        rows << ProgramRow{{u"yesWord"_qs, word}, yes};
        rows << ProgramRow{{u"Settings.isOn"_qs, word}, yes};
        // The preview's answer is taken from what a yes/no column displays: a check mark counts as
        // yes and anything else as no. A change of that mark would have to be followed here.
        rows << ProgramRow{{u"ColumnValue.isTrue"_qs, word},
                    displayText(ColumnType::boolean, word, 0, {}) == u"\u2713"_qs ? u"yes"_qs : u"no"_qs};
    }
    expectSame(rows);
}

TEST_F(ExportRuns, ColumnValuesAreStoredShownAndEditedAsInThePreview)
{
    // Each entry gives a type, its decimal places and the inputs. Every list holds forms a person
    // might type beside some that do not fit: 2026-02-30 and 31.04.2026 have the shape of a date
    // but name no day, and 25:00 has the shape of a time but names no hour. 14/03/2026 and
    // 03/14/2026 can each be read in one way only, as there is no month 14.
    const QList<std::tuple<ColumnType, qint64, QStringList>> typed{
        {ColumnType::integer, 0, {u"12"_qs, u"12.5"_qs, u"-12.5"_qs, u"1.234"_qs, u"1,234"_qs, u"€ 3"_qs, u"abc"_qs,
                                  u""_qs, u"2.4999"_qs}},
        {ColumnType::decimal, 2, {u"1,5"_qs, u"1.240,50"_qs, u"0.005"_qs, u"1.005"_qs, u"-0.005"_qs, u"12"_qs, u"abc"_qs,
                                  u"1240.5"_qs}},
        {ColumnType::decimal, 3, {u"2,0005"_qs, u"-1.5"_qs}},
        {ColumnType::amount, 2, {u"€ 1.240,50"_qs, u"$ -3.5"_qs, u"-€3"_qs, u"12,345.678"_qs, u"0,1"_qs,
                                 u"100000000000000000"_qs}},
        {ColumnType::amount, 0, {u"2.5"_qs, u"-2.5"_qs}},
        {ColumnType::boolean, 0, {u"Yes"_qs, u"ja"_qs, u"X"_qs, u"\u2713"_qs, u"—"_qs, u"-"_qs, u"off"_qs, u"Nein"_qs,
                                  u"maybe"_qs, u"WAHR"_qs}},
        {ColumnType::date, 0, {u"2026-03-14"_qs, u"14.03.2026"_qs, u"4.3.2026"_qs, u"14/03/2026"_qs, u"03/14/2026"_qs,
                               u"2026/03/14"_qs, u"14 Mar 2026"_qs, u"4 mar 2026"_qs, u"2026-02-30"_qs,
                               u"2026-03-14 09:30"_qs, u"2026-03-14T09:30:00Z"_qs, u"March 14"_qs, u"31.04.2026"_qs,
                               u" 2026-03-14 "_qs}},
        {ColumnType::time, 0, {u"9:30"_qs, u"09:30:15"_qs, u"14.30"_qs, u"0930"_qs, u"093015"_qs, u"9:30 pm"_qs,
                               u"12:05 am"_qs, u"25:00"_qs, u"9:30 Uhr"_qs, u"noon"_qs}},
        {ColumnType::timestamp, 0, {u"2026-03-14T09:30:00.250Z"_qs, u"2026-03-14T09:30:00Z"_qs, u"2026-03-14T09:30:00"_qs,
                                    u"2026-03-14 09:30:15"_qs, u"2026-03-14 09:30"_qs, u"14.03.2026 09:30"_qs,
                                    u"14 Mar 2026, 09:30"_qs, u"2026-03-14"_qs, u"soon"_qs}},
        {ColumnType::uuid, 0, {u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_qs, u"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"_qs,
                               u"not-a-uuid"_qs}},
        {ColumnType::text, 0, {u" keep  spaces "_qs}},
    };
    QList<ProgramRow> rows;
    for (const auto& [type, scale, inputs] : typed) {
        const QString word = rawText(type);
        const QString places = QString::number(scale);
        for (const QString& input : inputs) {
            // Empty where the input does not fit the type. That is itself an expected answer for
            // canonical, while store falls back to the text as typed: if "abc" has no canonical
            // form as a whole number, store has to return "abc".
            const auto stored = canonicalText(type, input, scale);
            rows << ProgramRow{{u"ColumnValue.canonical"_qs, input, word, places}, stored};
            rows << ProgramRow{{u"ColumnValue.store"_qs, input, word, places}, stored.value_or(input)};
            // The driver's call passes no currency, so the one named here has to be the currency
            // the exported code shows for this design.
            rows << ProgramRow{{u"ColumnValue.show"_qs, input, word, places}, displayText(type, input, scale, u"EUR")};
            rows << ProgramRow{{u"ColumnValue.editable"_qs, input, word, places}, editText(type, input, scale)};
        }
    }
    expectSame(rows);
}

TEST_F(ExportRuns, DatePickersTakeTextsAsInThePreview)
{
    // Both sides start from the same moment in UTC. It is what a picker falls back on: the driver
    // hands it over as the value to use when a text cannot be read in the picker's mode, as with
    // "soon" for a date.
    const QString start = u"2026-01-01T10:15:00Z"_qs;
    const QList<std::pair<KDatePicker::Mode, QStringList>> cases{
        {KDatePicker::Mode::date, {u"2026-03-14"_qs, u"2026-02-30"_qs, u"14.03.2026"_qs, u"2026-03-14 09:30"_qs, u"soon"_qs,
                                   u""_qs, u" 2026-03-14"_qs}},
        {KDatePicker::Mode::time, {u"9:30"_qs, u"0930"_qs, u"25:00"_qs, u"9:30 pm"_qs, u"23:59"_qs, u"9"_qs, u""_qs}},
        {KDatePicker::Mode::dateAndTime, {u"2026-03-14 09:30"_qs, u"2026-03-14"_qs, u"2026-03-14 25:00"_qs,
                                          u"09:30"_qs, u"2026-13-01 09:30"_qs}},
    };
    QList<ProgramRow> rows;
    for (const auto& [mode, texts] : cases)
        for (const QString& text : texts) {
            // A new picker for each text, so that one which is not accepted leaves the start
            // moment and not the value of the text before it.
            KDatePicker picker(u"When"_qs, QString(), QDateTime::fromString(start, Qt::ISODate), mode);
            picker.setValueText(text);
            rows << ProgramRow{{u"PickerText"_qs, picker.modeWord() == u"dayAndTime"_qs ? u"dayAndTime"_qs : picker.modeWord(),
                         start, text},
                        picker.valueText()};
        }
    expectSame(rows);
}

// A data file as the preview reads it: its rows fitted to the table's columns, and the total.
class DataFiles : public ExportRuns
{
protected:
    QTemporaryDir files;
    // Each file gets a number of its own because the program reads the files only at the end, when
    // expectSame sends all calls together. With a single name, every call would find the contents
    // of the last case.
    int count = 0;

    QString file(const QByteArray& contents)
    {
        const QString path = files.path() + u"/data"_qs + QString::number(++count) + u".csv"_qs;
        // The stream is closed as the function returns, so the contents are on disk before the
        // preview or the program opens the path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return path;
    }
};

// Holds the same columns as the design's Items table, with the delimiter left open so that the
// tests can read files separated by semicolons or tabs too.
DatabaseTable itemsTable(const QString& delimiter = u","_qs)
{
    DatabaseTable items = table(u"Items"_qs, {u"Name"_qs, u"City"_qs, u"Amount"_qs}, TableSource::Kind::file);
    items.columns[2].type = ColumnType::amount;
    items.source.fileName = u"items.csv"_qs;
    items.source.delimiter = delimiter;
    return items;
}

// The driver is told the columns with each call instead of taking them from the built design. The
// names and their order have to match itemsTable, or the two sides would fit rows to different
// columns.
const QString itemColumns = u"[\"Name\",\"City\",\"Amount\"]"_qs;

TEST_F(DataFiles, RowsAreReadAsThePreviewReadsThem)
{
    // The cases cover quoting, line endings, blank lines, a heading line that is absent or in
    // other capitals, and rows that are too short or too long. A row "Ann" fits three columns as
    // "Ann", "", "". The byte order mark is split from "Ann" and "Bob" in the source because A and
    // B are hexadecimal digits and would otherwise be taken into the escape before them.
    const QList<std::pair<QByteArray, QString>> contents{
        {"Name,City,Amount\nAnn,Bonn,12.50\nBob,Kiel,3\n", u","_qs},
        {"Name,City,Amount\n\"Smith, Ann\",Bonn,\"1,5\"\n", u","_qs},
        {"Name,City,Amount\n\"Say \"\"hi\"\"\",Ulm,1\n", u","_qs},
        {"Name,City,Amount\n\"Line one\nLine two\",Ulm,3\nBob,Kiel,4\n", u","_qs},
        {"\xEF\xBB\xBFName,City,Amount\nAnn,Bonn,1\n", u","_qs},
        // A cell's own U+FEFF at the start of a row stays; only the file's mark goes.
        {"Name,City,Amount\n\xEF\xBB\xBF" "Ann,Bonn,1\n\xEF\xBB\xBF\xEF\xBB\xBF" "Bob,Kiel,2\n", u","_qs},
        {"Name,City,Amount\r\nAnn,Bonn,1\r\nBob,Kiel,2\r\n", u","_qs},
        {"Name;City;Amount\nAnn;Bonn;1,5\n", u";"_qs},
        {"Name\tCity\tAmount\nAnn\tBonn\t2\n", u"\t"_qs},
        {"Name,City,Amount\n\nAnn,Bonn,1\n\n\nBob,Kiel,2", u","_qs},
        {"Ann,Bonn,1\nBob,Kiel,2\n", u","_qs},
        {"name,CITY,amount\nAnn,Bonn,1\n", u","_qs},
        {"Name,City,Amount\nAnn\nBob,Kiel,2,extra\n", u","_qs},
        {"Name,City,Amount\n Ann , Bonn ,  1 \n\" Cy \",Ulm,2\n", u","_qs},
        {"Name,City,Amount\nAnn,Bonn,1\rBob,Kiel,2\r", u","_qs},
        {"Name,City,Amount\nJosé,Zürich,3\nÅsa,Malmö,4\n", u","_qs},
        {"Name,City,Amount\n\"Open,Bonn,1\nBob,Kiel,2\n", u","_qs},
        {"Name,City,Amount\nTV 5\" screen,Ulm,3\nBob,Kiel,2\n", u","_qs},
        {"Name,City,Amount\n\"Two\r\nlines\",Ulm,3\n\"\",\"Kiel\",\"\"\n", u","_qs},
    };
    QList<ProgramRow> rows;
    for (const auto& [bytes, delimiter] : contents) {
        const QString path = file(bytes);
        // Starts at the first row with a limit of 100, which is more than any of these files
        // holds, so the whole file is compared.
        const auto page = BulkRows::read(path, itemsTable(delimiter), 0, 100);
        rows << ProgramRow{{u"BulkRows.page"_qs, path, itemColumns, delimiter},
                    page ? std::optional(rowsJson(page->rows, page->total)) : std::nullopt};
    }
    expectSame(rows);
}

TEST_F(DataFiles, SortedMatchingAndContainingRowsAreThePreviews)
{
    // The eight rows make the orders differ: "Item 10" and "item 2" tell counting order from
    // letter order, a word with an umlaut stands beside plain ones, and the amounts use several
    // notations with one empty and one unreadable. Bonn appears in three spellings for the
    // searches below.
    const QString path = file("Name,City,Amount\nItem 10,Bonn,10\nitem 2,Kiel,9\nÄpfel,Ulm,\"1.240,50\"\n"
                              "apple,bonn,€ 3\nZed,Köln,\nYak,Berlin,abc\nBee,Bonn,\"2,5\"\nCow,BONN,-1\n");
    const DatabaseTable items = itemsTable();
    QList<ProgramRow> rows;
    for (const auto& [column, descending, limit] : std::initializer_list<std::tuple<int, bool, int>>{
             {2, false, 100}, {2, true, 100}, {0, false, 100}, {0, true, 100}, {1, false, 3}, {2, false, 2}}) {
        // The limits 3 and 2 are below the eight rows in the file, so those two rounds also
        // compare which rows are kept and what is given as the total.
        const auto page = BulkRows::topRows(path, items, items.columnNames().at(column), descending, limit);
        // The preview asks whether the order is descending and the exported function whether it is
        // ascending, hence the reversed words. Column 2 is an amount and is sent as numeric;
        // columns 0 and 1 are sorted as text.
        rows << ProgramRow{{u"BulkRows.sorted"_qs, path, itemColumns, QString::number(column),
                     isNumeric(items.columns.at(column).type) ? u"yes"_qs : u"no"_qs, descending ? u"no"_qs : u"yes"_qs,
                     QString::number(limit)},
                    page ? std::optional(rowsJson(page->rows, page->total)) : std::nullopt};
    }
    for (const QString& value : {u"bonn"_qs, u"KÖLN"_qs, u"Ulm"_qs, u"Bon"_qs}) {
        // The preview names the column and the program gets its position, 1 for City. The exported
        // call takes no limit, so the preview's 100 has to stay above the number of rows in the
        // file. The value "Bon" is only a part of "Bonn" and tells matching from containing.
        const auto found = BulkRows::matching(path, items, u"City"_qs, value, 100);
        rows << ProgramRow{{u"BulkRows.matching"_qs, path, itemColumns, u"1"_qs, value},
                    found ? std::optional(rowsJson(*found)) : std::nullopt};
    }
    for (const QString& needle : {u"ON"_qs, u"öl"_qs, u"Ö"_qs, u"item"_qs, u"1"_qs}) {
        // "item" and "1" are looked for in Name, position 0, and the other needles in City,
        // position 1. The same condition is written twice, once for the name and once for the
        // position, and both have to be changed together.
        const auto found = BulkRows::containing(path, items, needle == u"item" || needle == u"1" ? u"Name"_qs : u"City"_qs,
                                                needle, 100);
        rows << ProgramRow{{u"BulkRows.containing"_qs, path, itemColumns,
                     needle == u"item" || needle == u"1" ? u"0"_qs : u"1"_qs, needle},
                    found ? std::optional(rowsJson(*found)) : std::nullopt};
    }
    expectSame(rows);
}

TEST_F(ExportRuns, LinesSplitIntoTheCellsThePreviewReads)
{
    // The preview reads whole files here, so each line is written out as a file with one row and
    // read back, while the program splits the line itself.
    QList<ProgramRow> rows;
    for (const auto& [line, delimiter] : std::initializer_list<std::pair<QString, QString>>{
             {u"a,b,c"_qs, u","_qs},
             {u"\"a,b\",c"_qs, u","_qs},
             {u"\"say \"\"hi\"\"\",x"_qs, u","_qs},
             {u" a , b "_qs, u","_qs},
             {u"a,,c,"_qs, u","_qs},
             {u"a;\"b;c\";d"_qs, u";"_qs},
             {u"x \"y\" z,w"_qs, u","_qs},
             {u"\"a\" b,c"_qs, u","_qs}}) {
        // One file name is enough for all rounds: the preview reads it before the next round
        // overwrites it, and the program is sent the line and not the path.
        const QString path = QDir(built().folder.path()).filePath(u"line.csv"_qs);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(line.toUtf8() + '\n');
        // Closed by hand because the stream is still in scope when the preview reads the file
        // below; unwritten contents would be missing.
        out.close();
        DatabaseTable one = table(u"One"_qs, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, TableSource::Kind::file);
        one.source.delimiter = delimiter;
        const auto page = BulkRows::read(path, one, 0, 1);
        // The preview's answer is a list of rows and the program's a single row, so the outer
        // brackets are cut off: [["a","b","c",""]] becomes ["a","b","c",""]. The fourth, empty
        // cell comes from the table's four columns, to which the driver fits its cells as well.
        rows << ProgramRow{{u"BulkRows.split"_qs, line, delimiter, u"4"_qs},
                    page && page->rows.size() == 1 ? std::optional(rowsJson(page->rows).mid(1).chopped(1))
                                                   : std::nullopt};
    }
    expectSame(rows);
}

TEST_F(ExportRuns, JsonRecordsBecomeThePreviewsRows)
{
    const Design design;
    const DatabaseTable& people = design.app->schema.tables.at(1);
    // The payloads try what a JSON value may be when a cell has to be a text: numbers with and
    // without a fraction, very large and very small ones, null, absent fields, nested objects and
    // lists, keys in other capitals, and a record given as a list. The last one shows whether
    // nested keys and slashes are written alike.
    const QStringList payloads{
        uR"({"data":{"items":[{"Name":"Ann","address":{"city":"Bonn"},"Age":42,"Active":true}]}})"_qs,
        uR"({"data":{"items":[{"Name":"Bob","Age":12.5,"Active":false},{"Name":"Cy","Age":1e20},{"Name":"Di","Age":0.1}]}})"_qs,
        uR"({"data":{"items":[{"Name":"Ed","Age":-3},{"Name":"Flo","Age":3.0},{"Name":"Gus","Age":12345678901234567}]}})"_qs,
        uR"({"data":{"items":[{"Name":null,"Age":"12,50"},{}]}})"_qs,
        uR"({"data":{"items":[{"name":"Hal","AGE":7}]}})"_qs,
        uR"({"data":{"items":[{"Name":{"first":"Ida"},"Age":[1,2]}]}})"_qs,
        uR"({"data":{"items":[["Jo","Ulm","5","yes"]]}})"_qs,
        uR"({"data":{"items":[{"Name":"Kai","address.city":"Jena"}]}})"_qs,
        uR"({"data":{"items":[{"Name":"Lu","Age":0.0001},{"Name":"Mo","Age":0.00001},{"Name":"Ned","Age":123.456}]}})"_qs,
        uR"({"data":{"items":[{"Name":"a/b","Age":[{"b":1,"a":"x/y"}],"Active":"yes"}]}})"_qs,
    };
    QList<ProgramRow> rows;
    for (const QString& payload : payloads) {
        const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
        const auto read = TableDataSource::rowsFromJSON(document.isArray() ? QJsonValue(document.array())
                                                                            : QJsonValue(document.object()),
                                                        people);
        rows << ProgramRow{{u"Database.decode"_qs, payload}, read ? std::optional(rowsJson(*read)) : std::nullopt};
    }
    expectSame(rows);
}

TEST_F(ExportRuns, FormulasComeOutAsInThePreview)
{
    // Each entry gives the price, the quantity and the amounts to be summed. A quantity of 0, or
    // one that is no number, tries the division; an empty list of amounts tries a sum over
    // nothing.
    const QList<std::tuple<QString, QString, QStringList>> values{
        {u"12.50"_qs, u"3"_qs, {u"1"_qs, u"2,5"_qs}},
        {u"1.240,50"_qs, u"2"_qs, {}},
        {u"€ 3"_qs, u"0"_qs, {u"abc"_qs}},
        {u"-2.5"_qs, u"1"_qs, {u"-1"_qs}},
        {u""_qs, u"abc"_qs, {}},
        {u"1.005"_qs, u"2"_qs, {u"0.1"_qs, u"0.2"_qs}},
        {u"1e200"_qs, u"2"_qs, {}},
        {u"0.125"_qs, u"1.5"_qs, {}},
    };
    QList<ProgramRow> rows;
    for (const QString& text : formulas) {
        const Formula formula(text);
        // The expression is dereferenced below, so a formula that cannot be parsed has to end the
        // test here.
        ASSERT_TRUE(formula.root) << text.toStdString();
        for (const auto& [price, qty, amounts] : values) {
            const QHash<QString, QString> names{{u"price"_qs, price}, {u"qty"_qs, qty}};
            // The callbacks mirror those driverText gives to Formula::code: a name is the number
            // its text reads as, and a sum adds the cells from 0. The list and column names are
            // ignored because the only sum among the formulas is the one over Orders and Amount.
            const auto value = Formula::evaluate(
                *formula.root, [&](const QString& name) { return Formula::readNumber(names.value(name)); },
                [&](const QString&, const QString&) -> std::optional<double> {
                    double total = 0;
                    for (const QString& cell : amounts) total += Formula::readNumber(cell);
                    return total;
                });
            // The key "Orders.Amount" has to be spelled as driverText builds it, list and column
            // joined by a point; under another key the program would find no cells and sum to 0.
            QJsonObject given{{u"names"_qs, QJsonObject{{u"price"_qs, price}, {u"qty"_qs, qty}}},
                              {u"sums"_qs, QJsonObject{{u"Orders.Amount"_qs, QJsonArray::fromStringList(amounts)}}}};
            rows << ProgramRow{{text, QString::fromUtf8(QJsonDocument(given).toJson(QJsonDocument::Compact))},
                        Formula::resultText(value)};
        }
    }
    expectSame(rows);
}

TEST_F(ExportRuns, SettingsAndVariablesStartAsInThePreview)
{
    // The driver's "Settings" and "Variables" cases create fresh objects, so the preview's side
    // also starts from a new runtime with a defaults store made for this test alone.
    const Design design;
    PreviewRuntime::Services services;
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    const auto runtime = PreviewRuntime::make(std::move(services));
    // The project reaches the runtime through this call alone, so the variables' start values read
    // below come from it as well as the preferences.
    runtime->loadPreferences(*design.app);
    QStringList settings;
    for (const AppPreference& preference : design.app->preferences)
        settings << runtime->preferenceValues().value(preference.name);
    QStringList variables;
    for (const ProjectVariable& variable : design.app->variables)
        variables << runtime->variableValues().value(variable.name);
    expectSame({ProgramRow{{u"Settings"_qs}, compactJson(QJsonArray::fromStringList(settings))},
                ProgramRow{{u"Variables"_qs}, compactJson(QJsonArray::fromStringList(variables))}});
}

// A tap on a heading of an exported list sorts its rows as a tap on the same heading sorts them in
// the preview: the column under the heading, up on the first tap and down on the second, numbers
// of an amount column by value with the rows without one last, texts as a person reads them, rows
// that tie in the order they had.
// A table that saves itself writes its rows to Documents/ key for key as the compiler's own coding
// of the row writes them, and reads back what that coding wrote: a copy the person saved with an
// earlier export still loads, and one that coding would refuse is refused.
TEST_F(ExportRuns, SavedRowsAreWrittenAndReadAsTheCompilersOwnCoding)
{
    // The keys of a saved row are asked of the exporter and not written out, so the test keeps
    // working when the exporter names its properties differently.
    const Design design;
    const SwiftGenerator analysis(*design.app);
    const DatabaseTable& stock = design.app->schema.tables.at(2);
    QStringList keys;
    for (const QString& column : stock.columnNames()) keys << analysis.columnProperty(stock.name, column);
    // The rows below use the keys by index, 0 to 2, so another number of columns has to stop the
    // test here.
    ASSERT_EQ(keys.size(), 3);
    const QString id = u"7D444840-9DC0-11D1-B245-5FFDCE74FAD2"_qs;
    // Makes a saved copy with a single row. The values are JSON values and not just texts, which
    // allows a wrong type to be put in.
    const auto saved = [&](const QList<std::pair<QString, QJsonValue>>& fields) {
        QJsonObject row;
        for (const auto& [key, value] : fields) row.insert(key, value);
        return compactJson(QJsonArray{row});
    };
    QList<ProgramRow> rows;
    // The second row holds what a hand-written encoder could get wrong: an empty text, quotation
    // marks, a slash, letters outside ASCII and a line break.
    for (const QStringList& cells : {QStringList{u"Bolt"_qs, u"Bern"_qs, u"1,5"_qs},
                                     QStringList{u""_qs, u"\"quoted\" / slash"_qs, u"ü € \n"_qs}})
        rows << ProgramRow{{u"Rows.write"_qs, id, compactJson(QJsonArray::fromStringList(cells))}, u"same"_qs};
    const QList<std::pair<QString, QJsonValue>> whole{
        {u"id"_qs, id}, {keys[0], u"Bolt"_qs}, {keys[1], u"Bern"_qs}, {keys[2], u"2"_qs}};
    // The id is expected as it was given because uuidString writes capitals and the id above is in
    // capitals.
    const QString read = rowsJson({{id, u"Bolt"_qs, u"Bern"_qs, u"2"_qs}});
    rows << ProgramRow{{u"Rows.read"_qs, saved(whole)}, read};
    // A key that the row does not know is passed over, so the same row is expected as without it.
    rows << ProgramRow{{u"Rows.read"_qs, saved(whole + QList<std::pair<QString, QJsonValue>>{{u"later"_qs, u"x"_qs}})},
                       read};
    // A saved table without rows is not a refusal: the expected answer is an empty list and not
    // null.
    rows << ProgramRow{{u"Rows.read"_qs, u"[]"_qs}, u"[]"_qs};
    // A field missing, a number where a text belongs, an id that is no UUID: the copy is refused.
    rows << ProgramRow{{u"Rows.read"_qs, saved(whole.mid(0, 3))}, std::nullopt};
    rows << ProgramRow{{u"Rows.read"_qs, saved({whole[0], whole[1], whole[2], {keys[2], 2}})}, std::nullopt};
    rows << ProgramRow{{u"Rows.read"_qs, saved({{u"id"_qs, u"row 1"_qs}, whole[1], whole[2], whole[3]})}, std::nullopt};
    expectSame(rows);
}

TEST_F(ExportRuns, ATapOnAListsHeadingSortsItAsThePreviewDoes)
{
    // The rows hold ties and gaps for each column: "apple" stands twice under Name, "Bonn" three
    // times under City, and Amount has 3 twice, one empty cell and one that is no number. The ties
    // show whether equal rows keep their order, the gaps where rows without a number go.
    const QList<QStringList> stock{
        {u"item 10"_qs, u"Bonn"_qs, u"12,50"_qs}, {u"Item 2"_qs, u"kiel"_qs, u"3"_qs},
        {u"apple"_qs, u"Ulm"_qs, u""_qs},         {u"Banana"_qs, u"Bonn"_qs, u"100"_qs},
        {u"apple"_qs, u"Köln"_qs, u"€ 7,5"_qs},   {u"Zed"_qs, u"Aachen"_qs, u"abc"_qs},
        {u"Cow"_qs, u"Bonn"_qs, u"3"_qs},
    };
    QJsonArray rowsIn;
    for (const QStringList& row : stock) rowsIn.append(QJsonArray::fromStringList(row));
    // Each entry is a series of taps on one list. "0", "0" turns the direction round, "0", "1",
    // "1", "0" comes back to a heading after another was used, and "0", "2" sorts rows that an
    // earlier tap has already moved.
    const QList<QStringList> taps{{u"0"_qs},      {u"0"_qs, u"0"_qs},         {u"1"_qs},
                                  {u"1"_qs, u"1"_qs}, {u"0"_qs, u"1"_qs, u"1"_qs, u"0"_qs}, {u"2"_qs},
                                  {u"0"_qs, u"2"_qs}, {u"1"_qs, u"2"_qs, u"2"_qs}};
    QList<ProgramRow> rows;
    // If neither side sorted at all, every answer would still agree. This records whether at least
    // one series changed the preview's order.
    bool reordered = false;
    for (const QStringList& tapped : taps) {
        // A new design and runtime for each series, since the order left by one would otherwise be
        // the starting point of the next. The preview takes the rows from the table's sample rows;
        // the program gets the same rows in its call.
        Design design;
        design.app->schema.tables[2].sampleRows = stock;
        PreviewRuntime::Services services;
        services.performer = PreviewStepPerformer::make();
        services.defaults = std::make_shared<MemoryPreviewDefaults>();
        const auto runtime = PreviewRuntime::make(std::move(services));
        kv::test::finish(runtime->start(design.app, design.home->id));
        // Each tap is finished before the next is fired, as the second tap on a heading depends on
        // the order the first one set.
        for (const QString& position : tapped)
            kv::test::finish(runtime->fire(ActionTrigger::headerTapped, design.stock, design.home, position.toLongLong()));
        QList<QStringList> shown;
        // Keeps the three cells of the table's columns, which are all that the driver returns.
        for (const QStringList& row : runtime->rows(*design.stock)) shown << row.mid(0, 3);
        reordered = reordered || shown != stock;
        rows << ProgramRow{{u"Stock.tap"_qs, compactJson(rowsIn), compactJson(QJsonArray::fromStringList(tapped))},
                           rowsJson(shown)};
    }
    EXPECT_TRUE(reordered) << "no tap sorted the preview's list";
    expectSame(rows);
}

} // namespace

// A change in place to a table of the exported database (a field of a row set, a row appended) is
// made on the table where it is kept: the database's property of a table that stands in a holder
// lends it out, as the holder's own does, instead of copying the whole table out and back.
TEST_F(ExportRuns, AnEditThroughTheDatabaseChangesTheTableWhereItIsKept)
{
    // Checked first because the answer below would say nothing about lending out a table if the
    // exporter kept the tables outside holders.
    EXPECT_FALSE(SwiftGenerator(*Design().app).tableHolders.properties.isEmpty()) << "the tables stand in holders";
    // The driver puts in 1000 rows and reserves room for 4000, so the row it appends cannot force
    // the array to grow. A different address afterwards therefore means that the table was copied,
    // not that it ran out of room.
    expectSame({ProgramRow{{u"Database.inPlace"_qs}, u"in place"_qs}});
}

// The file of starting rows the export writes holds whole text, a cell the design holds a broken
// character in included; and an app whose file holds a value its decoder refuses still starts every
// other value and table, and says which table lost what.
TEST_F(ExportRuns, OneBrokenValueInTheStartingRowsEmptiesOnlyItsCellAndIsSaid)
{
    Design design;
    // Changes the name in the second stock row. U+D800 is half of a surrogate pair and no
    // character by itself, so it cannot be written as UTF-8.
    design.app->schema.tables[2].sampleRows[1][0] = u"N"_qs + QChar(0xD800) + u"t"_qs;
    const auto written = swiftgen::startingRowsFile(SwiftGenerator(*design.app));
    ASSERT_TRUE(written);
    // The half is replaced with U+FFFD, the replacement character, and the letters around it stay.
    // The checks after it make sure that it was not written as an escape instead and that the file
    // is still a JSON object.
    EXPECT_TRUE(written->contains(u"N\uFFFDt"_qs)) << written->toStdString();
    EXPECT_FALSE(written->contains(u"\\ud800"_qs, Qt::CaseInsensitive));
    EXPECT_EQ(QJsonDocument::fromJson(written->toUtf8()).isObject(), true);

    // The same file as a project written before held it (the surrogate escaped, which JSON allows
    // and the app refuses, read the way the file is written), and as another hand wrote it (a number
    // where a text belongs, on one line, read the general way).
    const QString folder = QFileInfo(built().program).absolutePath();
    const QString compact = QString::fromUtf8(QJsonDocument::fromJson(written->toUtf8()).toJson(QJsonDocument::Compact));
    struct Case
    {
        const char* what;
        QString text;
    };
    // Both cases damage the same cell. The first keeps the layout the exporter writes and puts the
    // escaped half back inside the quotation marks; the second works on the one-line text and
    // replaces the whole quoted text with a bare 7.
    for (const Case& c : {Case{"an escaped half", QString(*written).replace(u"\"N\uFFFDt\""_qs, u"\"N\\ud800t\""_qs)},
                          Case{"a number", QString(compact).replace(u"\"N\uFFFDt\""_qs, u"7"_qs)}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, *written);
        QFile file(folder + u"/StartingRows.json"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text.toUtf8());
        file.close();
        const QTemporaryDir home;
        // The program is run directly and not through answers, because it prints a message before
        // its answer and answers would count that line as one more.
        const SwiftProgramRun run = runSwiftProgram(built().program, "[\"Database.start\"]\n", home.path());
        // The folder is shared with the other tests, so the file is removed as soon as the program
        // has read it and before any check that could leave the test early.
        QFile::remove(file.fileName());
        EXPECT_EQ(run.failure, QString());
        const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
        // One line for the message and one for the answer. A second message, or none, would mean
        // that more or less than the one damaged value was lost.
        ASSERT_EQ(lines.size(), 2) << run.output.toStdString();
        EXPECT_EQ(lines.at(0), u"StartingRows.json: 1 of the values of stock could not be read; they start empty."_qs);
        // Only the damaged name is empty. The city and amount of its row, the other stock row and
        // both bins keep their values.
        EXPECT_EQ(QJsonDocument::fromJson(lines.at(1).toUtf8()).array().at(0).toString(),
                  uR"([[["Bolt","Bonn","1.50"],["","Köln","0.20"]],[["A1"],["B2"]]])"_qs);
    }
}
