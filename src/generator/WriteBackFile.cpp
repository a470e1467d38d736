/*
 * Generates the Swift that sends changed rows back to where a table's data came from.
 * writeBackTables picks the tables that have a destination, and writeBackFile turns each into a
 * Wire entry and an extension of its row type, then fills the WriteBack.swift template with them.
 * writeBackCall gives the single Swift call for one change to one row. That call reads the
 * writeBackRecord property the extension declares, so the two texts must keep the same name.
 */
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

namespace kv::swiftgen {

namespace {

bool goesTo(const QList<DatabaseTable>& tables, WriteBack::Destination destination)
{
    return std::ranges::any_of(tables, [destination](const DatabaseTable& table) {
        return table.source.writeBack.to == destination;
    });
}

QString dictionary(const QMap<QString, QString>& map)
{
    const QStringList entries = dictionaryEntries(map);
    // Swift writes an empty dictionary as [:], since [] is an array literal; one entry a to b
    // gives ["a": "b"].
    return u'[' + (entries.isEmpty() ? u":"_qs : entries.join(u", "_qs)) + u']';
}

} // namespace

// QMap walks its keys in order and holds each once, so equal maps give the same text and the Swift
// literal gets no duplicate key, which would trap at run time.
QStringList dictionaryEntries(const QMap<QString, QString>& map)
{
    QStringList entries;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        entries.append(SwiftGenerator::literal(entry.key()) + u": "_qs +
                       SwiftGenerator::literal(entry.value()));
    return entries;
}

QList<DatabaseTable> writeBackTables(const SwiftGenerator& analysis)
{
    QList<DatabaseTable> result;
    for (const auto& table : analysis.project.schema.tables)
        if (table.source.writeBack.to != WriteBack::Destination::none) result.append(table);
    return result;
}

std::optional<QString> writeBackCall(const SwiftGenerator& analysis, WriteBack::Change change,
                                     const QString& tableName, const QString& record)
{
    const auto table = analysis.project.schema.table(tableName);
    // A table with a write-back problem gets no call, though writeBackTables still lists it.
    if (!table || table->source.writeBack.to == WriteBack::Destination::none || table->writeBackProblem())
        return std::nullopt;
    // Indexed by the value of WriteBack::Change, so the order here must follow the enum, and a new
    // change needs its text here too.
    static const QString changes[] = {u"added"_qs, u"changed"_qs, u"deleted"_qs};
    // For value 0, record row and table Orders: WriteBack.send(.added, row: row.writeBackRecord,
    // table: "Orders").
    return u"WriteBack.send(."_qs + changes[int(change)] + u", row: "_qs + record +
           u".writeBackRecord, table: "_qs + SwiftGenerator::literal(tableName) + u')';
}

QString writeBackFile(const SwiftGenerator& analysis)
{
    const QList<DatabaseTable> tables = writeBackTables(analysis);
    QStringList wires;
    for (const auto& table : tables) {
        const TableSource& source = table.source;
        const WriteBack& back = source.writeBack;
        // Without an address of its own, a table writes back to the URL it is read from.
        const QString address = back.address.isEmpty() ? source.url : back.address;
        wires.append(SwiftGenerator::literal(table.name) + u": Wire(to: "_qs +
                     SwiftGenerator::literal(rawText(back.to)) + u", keyColumn: "_qs +
                     SwiftGenerator::literal(back.keyColumn) + u", address: "_qs +
                     SwiftGenerator::literal(address) + u", tokenName: "_qs +
                     SwiftGenerator::literal(back.tokenName) + u", changedColumn: "_qs +
                     SwiftGenerator::literal(back.changedColumn) + u", recordType: "_qs +
                     SwiftGenerator::literal(source.recordType) + u", headers: "_qs +
                     dictionary(source.headers) + u", fieldMap: "_qs + dictionary(source.fieldMap) + u"),"_qs);
    }
    // Each table's rows as the other side sees them, by column name.
    Code records;
    for (const auto& table : tables) {
        records.line({});
        records.open(u"extension "_qs + analysis.rowType(table.name) + u" {"_qs);
        // The dictionary holds texts only, so each column's property goes in as it stands and must
        // be a String in Swift.
        records.open(u"var writeBackRecord: [String: String] {"_qs);
        QStringList entries;
        for (const auto& column : table.columnNames())
            entries.append(SwiftGenerator::literal(column) + u": "_qs +
                           analysis.columnProperty(table.name, column));
        records.line(u'[' + (entries.isEmpty() ? u":"_qs : entries.join(u", "_qs)) + u']');
        records.close(u"}"_qs);
        records.close(u"}"_qs);
    }
    const auto text = filledTemplate(
        u"WriteBack.swift"_qs,
        {.blocks = {{u"wires"_qs, wires}, {u"rowRecords"_qs, records.lines}},
         .parts = {{u"calendar"_qs, goesTo(tables, WriteBack::Destination::calendar)},
                   {u"cloud"_qs, goesTo(tables, WriteBack::Destination::cloud)}}});
    // A template the C++ does not fill as it names its places gives no file, so the export is
    // refused as missing a template rather than written with a hole.
    return text.value_or(QString());
}

} // namespace kv::swiftgen
