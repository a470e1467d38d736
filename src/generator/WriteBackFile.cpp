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
    return u'[' + (entries.isEmpty() ? u":"_qs : entries.join(u", "_qs)) + u']';
}

void wrappedComment(Code& code, const QString& text)
{
    for (const QString& line : Code::wrap(text, u"// "_qs, u"// "_qs))
        code.line(line);
}

void calendarLines(Code& code)
{
    code.open(
        u"private static func calendar(_ change: Change, row: [String: String], wire: Wire, identifier: String) {"_qs);
    code.line(
        u"func cell(_ name: String) -> String { row.first { $0.key.caseInsensitiveCompare(name) == .orderedSame }?.value ?? \"\" }"_qs);
    code.line(u"let store = EKEventStore()"_qs);
    code.open(u"store.requestFullAccessToEvents { granted, _ in"_qs);
    code.line(u"guard granted else { return }"_qs);
    code.line(u"let existing = identifier.isEmpty ? nil : store.event(withIdentifier: identifier)"_qs);
    code.line(u"guard identifier.isEmpty || existing != nil else { return }"_qs);
    wrappedComment(code,
                   u"Somebody else got there first: the stamp the row carries is what the event looked like "
                   u"when it was loaded."_qs);
    code.line(u"let seen = wire.changedColumn.isEmpty ? \"\" : cell(wire.changedColumn)"_qs);
    code.line(u"if let existing, !seen.isEmpty, let then = CalendarDates.moment(stamp: seen),"_qs);
    code.line(u"   let now = existing.lastModifiedDate, now.timeIntervalSince(then) > 1 { return }"_qs);
    code.open(u"do {"_qs);
    code.open(u"if change == .deleted {"_qs);
    code.line(u"if let existing { try store.remove(existing, span: .thisEvent) }"_qs);
    code.line(u"return"_qs);
    code.close(u"}"_qs);
    code.line(u"let event = existing ?? EKEvent(eventStore: store)"_qs);
    code.line(u"event.calendar = event.calendar ?? store.defaultCalendarForNewEvents"_qs);
    code.line(u"event.title = cell(\"title\")"_qs);
    code.line(u"event.location = cell(\"location\").isEmpty ? nil : cell(\"location\")"_qs);
    code.line(
        u"guard let start = CalendarDates.moment(day: cell(\"date\"), time: cell(\"time\")) else { return }"_qs);
    code.line(u"event.startDate = start"_qs);
    code.line(u"event.isAllDay = cell(\"time\").isEmpty"_qs);
    code.line(u"event.endDate = CalendarDates.moment(day: cell(\"date\"), time: cell(\"end\"))"_qs);
    code.line(u"    ?? start.addingTimeInterval(cell(\"time\").isEmpty ? 86_400 : 3_600)"_qs);
    code.line(u"try store.save(event, span: .thisEvent, commit: true)"_qs);
    code.close(u"} catch { }"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.line({});

    code.open(u"enum CalendarDates {"_qs);
    code.line(
        u"static func moment(stamp: String) -> Date? { formatter(\"yyyy-MM-dd'T'HH:mm:ss.SSS'Z'\").date(from: stamp) }"_qs);
    code.open(u"static func moment(day: String, time: String) -> Date? {"_qs);
    code.line(u"guard let date = formatter(\"yyyy-MM-dd\").date(from: day) else { return nil }"_qs);
    code.line(u"guard !time.isEmpty else { return date }"_qs);
    code.line(u"let parts = time.split(separator: \":\").compactMap { Int($0) }"_qs);
    code.line(u"guard parts.count >= 2 else { return date }"_qs);
    code.line(
        u"return Calendar(identifier: .gregorian).date(bySettingHour: parts[0], minute: parts[1], second: 0, of: date)"_qs);
    code.close(u"}"_qs);
    code.open(u"private static func formatter(_ format: String) -> DateFormatter {"_qs);
    code.line(u"let formatter = DateFormatter()"_qs);
    code.line(u"formatter.locale = Locale(identifier: \"en_US_POSIX\")"_qs);
    code.line(u"formatter.timeZone = TimeZone(secondsFromGMT: 0)"_qs);
    code.line(u"formatter.dateFormat = format"_qs);
    code.line(u"return formatter"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.line({});
}

void credentialLines(Code& code)
{
    wrappedComment(
        code, u"A credential is a name in the project and a value in the Keychain — never in a file that "
              u"travels with the app."_qs);
    code.open(u"enum Credential {"_qs);
    code.open(u"static func value(named account: String) -> String? {"_qs);
    code.line(u"guard !account.isEmpty else { return nil }"_qs);
    code.open(u"let query: [String: Any] = ["_qs);
    code.line(u"kSecClass as String: kSecClassGenericPassword,"_qs);
    code.line(u"kSecAttrAccount as String: account,"_qs);
    code.line(u"kSecReturnData as String: true,"_qs);
    code.line(u"kSecMatchLimit as String: kSecMatchLimitOne"_qs);
    code.close(u"]"_qs);
    code.line(u"var item: CFTypeRef?"_qs);
    code.line(u"guard SecItemCopyMatching(query as CFDictionary, &item) == errSecSuccess,"_qs);
    code.line(u"      let data = item as? Data else { return nil }"_qs);
    code.line(u"return String(data: data, encoding: .utf8)"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
}

} // namespace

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
    if (!table || table->source.writeBack.to == WriteBack::Destination::none || table->writeBackProblem())
        return std::nullopt;
    static const QString changes[] = {u"added"_qs, u"changed"_qs, u"deleted"_qs};
    return u"WriteBack.send(."_qs + changes[int(change)] + u", row: "_qs + record +
           u".writeBackRecord, table: "_qs + SwiftGenerator::literal(tableName) + u')';
}

QString writeBackFile(const SwiftGenerator& analysis)
{
    const QList<DatabaseTable> tables = writeBackTables(analysis);
    const bool toCalendar = goesTo(tables, WriteBack::Destination::calendar);
    const bool toCloud = goesTo(tables, WriteBack::Destination::cloud);
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  WriteBack.swift"_qs);
    code.line(u"//  Generated by Kelvaster Zoruri. Yours to change from here on."_qs);
    code.line(u"//"_qs);
    code.explain(
        u"A table that came from somewhere is written back to that somewhere."_qs,
        u"The design says \"save this record\"; where it goes is the table's own business, so no step "
        u"has to say it twice."_qs,
        std::nullopt,
        u"A separate \"send to server\" step would let somebody save and forget to send, which is a bug "
        u"nothing on the screen explains."_qs);
    code.line({});
    code.line(u"import Foundation"_qs);
    code.line(u"import Security"_qs);
    if (toCalendar) code.line(u"import EventKit"_qs);
    code.line({});

    code.open(u"enum WriteBack {"_qs);
    code.line(u"enum Change { case added, changed, deleted }"_qs);
    code.line({});
    code.open(u"struct Wire {"_qs);
    code.line(u"var to: String"_qs);
    code.line(u"var keyColumn: String"_qs);
    code.line(u"var address: String"_qs);
    code.line(u"var tokenName: String"_qs);
    code.line(u"var changedColumn: String"_qs);
    code.line(u"/// Cloud only: what the rows are stored as, empty for the table's own name."_qs);
    code.line(u"var recordType: String"_qs);
    code.line(u"var headers: [String: String]"_qs);
    code.line(u"var fieldMap: [String: String]"_qs);
    code.close(u"}"_qs);
    code.line({});

    code.open(u"static let wires: [String: Wire] = ["_qs);
    for (const auto& table : tables) {
        const TableSource& source = table.source;
        const WriteBack& back = source.writeBack;
        const QString address = back.address.isEmpty() ? source.url : back.address;
        code.line(SwiftGenerator::literal(table.name) + u": Wire(to: "_qs +
                  SwiftGenerator::literal(rawText(back.to)) + u", keyColumn: "_qs +
                  SwiftGenerator::literal(back.keyColumn) + u", address: "_qs +
                  SwiftGenerator::literal(address) + u", tokenName: "_qs +
                  SwiftGenerator::literal(back.tokenName) + u", changedColumn: "_qs +
                  SwiftGenerator::literal(back.changedColumn) + u", recordType: "_qs +
                  SwiftGenerator::literal(source.recordType) + u", headers: "_qs +
                  dictionary(source.headers) + u", fieldMap: "_qs + dictionary(source.fieldMap) + u"),"_qs);
    }
    code.close(u"]"_qs);
    code.line({});

    code.explain(
        u"What the other side says no to is put back on the caller's side by the notice; the app keeps "
        u"the change it made locally only when the send succeeded."_qs,
        u"A screen showing a row the server does not have, with nothing to say so, is the worst of the "
        u"three outcomes."_qs);
    code.open(u"static func send(_ change: Change, row: [String: String], table: String) {"_qs);
    code.line(u"guard let wire = wires[table] else { return }"_qs);
    code.line(
        u"let key = row.first { $0.key.caseInsensitiveCompare(wire.keyColumn) == .orderedSame }?.value ?? \"\""_qs);
    if (toCalendar) {
        code.open(u"if wire.to == \"Calendar\" {"_qs);
        code.line(u"calendar(change, row: row, wire: wire, identifier: key)"_qs);
        code.line(u"return"_qs);
        code.close(u"}"_qs);
    }
    if (toCloud) {
        code.open(u"if wire.to == \"Cloud\" {"_qs);
        code.line(u"let recordType = wire.recordType.isEmpty ? table : wire.recordType"_qs);
        code.open(u"Task { @MainActor in"_qs);
        code.open(u"if change == .deleted {"_qs);
        code.line(u"_ = await CloudStore.shared.delete(recordType: recordType, key: key)"_qs);
        code.close(u"} else {"_qs);
        code.indent();
        code.line(u"_ = await CloudStore.shared.save(row, recordType: recordType, key: key)"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        code.line(u"return"_qs);
        code.close(u"}"_qs);
    }
    code.line(u"guard !wire.address.isEmpty, change == .added || !key.isEmpty else { return }"_qs);
    code.line(u"var text = wire.address"_qs);
    code.open(u"if change != .added {"_qs);
    code.line(u"let escaped = key.addingPercentEncoding(withAllowedCharacters: .urlPathAllowed) ?? key"_qs);
    code.line(
        u"text = wire.address.hasSuffix(\"/\") ? wire.address + escaped : wire.address + \"/\" + escaped"_qs);
    code.close(u"}"_qs);
    code.line(u"guard let url = URL(string: text) else { return }"_qs);
    code.line(u"var request = URLRequest(url: url)"_qs);
    code.line(
        u"request.httpMethod = change == .added ? \"POST\" : (change == .deleted ? \"DELETE\" : \"PUT\")"_qs);
    code.line(u"for (name, value) in wire.headers { request.setValue(value, forHTTPHeaderField: name) }"_qs);
    code.open(u"if let token = Credential.value(named: wire.tokenName), !token.isEmpty {"_qs);
    code.line(u"request.setValue(\"Bearer \\(token)\", forHTTPHeaderField: \"Authorization\")"_qs);
    code.close(u"}"_qs);
    code.open(u"if change != .deleted {"_qs);
    code.line(u"request.setValue(\"application/json\", forHTTPHeaderField: \"Content-Type\")"_qs);
    code.line(u"var payload: [String: String] = [:]"_qs);
    code.line(u"for (column, value) in row { payload[wire.fieldMap[column] ?? column] = value }"_qs);
    code.line(u"request.httpBody = try? JSONSerialization.data(withJSONObject: payload)"_qs);
    code.close(u"}"_qs);
    code.line(u"URLSession.shared.dataTask(with: request).resume()"_qs);
    code.close(u"}"_qs);
    code.line({});
    if (toCalendar) calendarLines(code);
    credentialLines(code);
    code.close(u"}"_qs);

    code.line({});
    code.explain(
        u"A row as the other side sees it: column name to value."_qs,
        u"The wire is named columns, not Swift properties — the same reason `ganttRecord` exists."_qs);
    for (const auto& table : tables) {
        code.line({});
        code.open(u"extension "_qs + analysis.rowType(table.name) + u" {"_qs);
        code.open(u"var writeBackRecord: [String: String] {"_qs);
        QStringList entries;
        for (const auto& column : table.columnNames())
            entries.append(SwiftGenerator::literal(column) + u": "_qs +
                           analysis.columnProperty(table.name, column));
        code.line(u'[' + (entries.isEmpty() ? u":"_qs : entries.join(u", "_qs)) + u']');
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    }
    return code.text();
}

} // namespace kv::swiftgen
