/*
 * Builds the property rows of a table and of a column, as lists of labels, rules and lambdas that
 * take the table or column to work on as an argument. Helpers make a basic row for a text, a map,
 * an enumeration or a column name, and the two make functions then adjust hints, choices and
 * writes before appending it. A write first turns the given value into the stored type and returns
 * an error text if that fails, so a refused value leaves the table as it was. The finished lists
 * are built on first use and shared from then on.
 */
#include "core/authoring/TableProperties.h"
#include "core/authoring/RowBuilders.h"
#include "core/values/CellText.h"
#include "core/values/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

using Written = std::expected<void, QString>;

// A text of the table's source or its write-back, stored as typed.
template <class Member> TableProperty sourceText(QString key, QString label, Member member)
{
    return rowkit::memberRow<DatabaseTable>(std::move(key), std::move(label), PropertyField::text, member,
                                          &rowkit::propertyText);
}

// Row over one of the source's text maps, picked by member pointer. A write replaces the whole map
// instead of merging into it, so a name missing from the new list is gone afterwards. Both
// conversions, value to list and list to map, must succeed before the member is assigned.
TableProperty mapRow(QString key, QString label, QMap<QString, QString> TableSource::*member)
{
    TableProperty row{std::move(key), std::move(label), PropertyField::textList};
    row.read = [member](const DatabaseTable& table) -> PropertyValue {
        return TableProperties::mapValue(table.source.*member);
    };
    row.write = [member](KelvasterProject&, DatabaseTable& table, const PropertyValue& value) -> Written {
        const auto list = rowkit::propertyList(value);
        if (!list) return std::unexpected(list.error());
        const auto map = TableProperties::mapFrom(*list);
        if (!map) return std::unexpected(map.error());
        table.source.*member = *map;
        return {};
    };
    return row;
}

// A column of the table by name, or the empty name of none; a name no column bears is refused.
TableProperty columnNameRow(QString key, QString label, QString none, QString WriteBack::*member)
{
    // Starts as a text row so that reading comes ready made; the field kind, the choices and the
    // write are then replaced.
    TableProperty row = sourceText(std::move(key), std::move(label),
                                   [member](auto& table) -> auto& { return table.source.writeBack.*member; });
    row.field = PropertyField::choice;
    // The choices are computed from the table at each call, because the row is built once while
    // columns come and go.
    row.choicesIn = [none](const KelvasterProject&, const DatabaseTable& table) {
        QList<PropertyChoice> choices{{QString(), none, {}}};
        for (const DatabaseColumn& column : table.columns)
            choices.append({column.name, column.name, {}});
        return choices;
    };
    row.write = [member](KelvasterProject&, DatabaseTable& table, const PropertyValue& value) -> Written {
        const auto name = rowkit::propertyText(value);
        if (!name) return std::unexpected(name.error());
        // The empty name skips the lookup, which is how a choice is cleared. With columns "id" and
        // "title", "title" and "" are stored, while "titel" is refused and the earlier name stays.
        if (!name->isEmpty() && !table.columnNames().contains(*name))
            return std::unexpected(u"The table "_qs + table.name + u" has no column called "_qs + *name + u"."_qs);
        table.source.writeBack.*member = *name;
        return {};
    };
    return row;
}

// Offered while the table's rows come from that kind of source.
std::function<bool(const DatabaseTable&)> whileSource(TableSource::Kind kind)
{
    // The kind is captured by value, since the returned function lives on in the row long after
    // this call has ended.
    return [kind](const DatabaseTable& table) { return table.source.kind == kind; };
}

// Offered while the table's changes go to one of the destinations.
std::function<bool(const DatabaseTable&)> whileChangesGo(QList<WriteBack::Destination> destinations)
{
    return [destinations](const DatabaseTable& table) { return destinations.contains(table.source.writeBack.to); };
}

// The row of a property a script sets with the remote control's `table` command, under its key or
// the name given.
TableProperty setByScripts(TableProperty row, QString name = {})
{
    row.remote = PropertyRemote::set;
    if (!name.isEmpty()) row.remoteNames = {std::move(name)};
    return row;
}

// "web" is "Web", "cloud kit" "Cloud Kit": each word's first letter upper case, the rest lower.
QString capitalisedWords(const QString& text)
{
    // Lower-casing first removes capitals inside a word, so "cLOUD kIT" also ends as "Cloud Kit".
    // Only white space starts a new word, and it is kept as it stands.
    QString result = text.toLower();
    bool startOfWord = true;
    for (auto& c : result) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return result;
}

// The rows are appended as copies, so a row has to be complete before its append; a later change
// to the local variable would not reach the list. Anything that depends on a particular table must
// be a lambda such as hintIn or choicesIn, as no table exists yet when this runs.
QList<TableProperty> makeTableRows()
{
    QList<TableProperty> rows;
    auto kind = setByScripts(rowkit::enumRow<DatabaseTable, TableSource::Kind>(
        u"kind"_qs, u"Source"_qs, [](auto& table) -> auto& { return table.source.kind; }));
    // A script's kind is read in any capitals ("web" is Web); one that names no kind keeps it.
    kind.writeAsGiven = [](KelvasterProject&, DatabaseTable& table, const PropertyValue& value) -> Written {
        // This is kept beside the write that enumRow supplies. A value that is no text is an
        // error, but a text that names no kind still reports success with the table unchanged.
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        if (const auto chosen = enumFromRaw<TableSource::Kind>(capitalisedWords(*text))) table.source.kind = *chosen;
        return {};
    };
    rows.append(kind);
    // Scripts call this row "file", while its key stays "fileName".
    auto file = setByScripts(
        sourceText(u"fileName"_qs, u"File"_qs, [](auto& table) -> auto& { return table.source.fileName; }),
        u"file"_qs);
    file.hint = u"contacts.csv"_qs;
    file.help = u"CSV or JSON, stored in the project's data folder."_qs;
    file.offeredAlone = whileSource(TableSource::Kind::file);
    rows.append(file);
    auto url = setByScripts(sourceText(u"url"_qs, u"URL"_qs, [](auto& table) -> auto& { return table.source.url; }));
    url.hint = u"https://docs.example.com/contacts.json"_qs;
    url.offeredAlone = whileSource(TableSource::Kind::web);
    rows.append(url);
    TableProperty method = sourceText(u"method"_qs, u"Method"_qs, [](auto& table) -> auto& { return table.source.method; });
    method.field = PropertyField::choice;
    method.choices = {{u"GET"_qs, u"GET"_qs, {}}, {u"POST"_qs, u"POST"_qs, {}}};
    // A script's method is stored as it wrote it; the window offers the two.
    method.writeAsGiven = method.write;
    // The plain text write has to be copied to writeAsGiven before this line replaces it; in the
    // other order a script's "PUT" would go through the choice write too. choiceWrite is handed
    // the row itself, so the choices are filled in beforehand.
    method.write = rowkit::choiceWrite<DatabaseTable>(method, [](auto& table) -> auto& { return table.source.method; });
    method.offeredAlone = whileSource(TableSource::Kind::web);
    rows.append(setByScripts(method));
    auto records = setByScripts(sourceText(u"recordsPath"_qs, u"Records at"_qs,
                                           [](auto& table) -> auto& { return table.source.recordsPath; }));
    records.hint = u"results.items — leave empty for a plain array"_qs;
    records.offeredAlone = whileSource(TableSource::Kind::web);
    rows.append(records);
    auto headers = setByScripts(mapRow(u"headers"_qs, u"Header"_qs, &TableSource::headers));
    headers.hint = u"Authorization: Bearer …"_qs;
    headers.help = u"Columns map to keys of the same name."_qs;
    headers.offeredAlone = whileSource(TableSource::Kind::web);
    rows.append(headers);
    // A script's alone: no window edits it.
    auto fieldMap = setByScripts(mapRow(u"fieldMap"_qs, u"Field map"_qs, &TableSource::fieldMap));
    fieldMap.offeredAlone = [](const DatabaseTable&) { return false; };
    rows.append(fieldMap);
    // This row and the ones after it do not pass through setByScripts, so their remote setting
    // stays at its default.
    auto recordType = sourceText(u"recordType"_qs, u"Record type"_qs,
                                 [](auto& table) -> auto& { return table.source.recordType; });
    // Without one of its own, the record type is the table's name.
    recordType.hintIn = [](const KelvasterProject&, const DatabaseTable& table) { return table.name; };
    recordType.help = u"What CloudKit's schema is keyed by — renaming the table here does not move what is already "
                      u"up there."_qs;
    recordType.offeredAlone = whileSource(TableSource::Kind::cloud);
    rows.append(recordType);
    // The key column of the source is stored apart from the write-back's key column further down,
    // though both rows carry the same label. Setting one leaves the other alone.
    auto known = sourceText(u"keyColumn"_qs, u"Known by"_qs, [](auto& table) -> auto& { return table.source.keyColumn; });
    known.field = PropertyField::choice;
    known.choicesIn = [](const KelvasterProject&, const DatabaseTable& table) {
        QList<PropertyChoice> choices{{QString(), u"Pick a column"_qs, {}}};
        for (const DatabaseColumn& column : table.columns)
            choices.append({column.name, column.name, {}});
        return choices;
    };
    known.help = u"The column iCloud knows a row by. Without one a row can be written and never changed again."_qs;
    known.offeredAlone = whileSource(TableSource::Kind::cloud);
    rows.append(known);

    auto to = rowkit::enumRow<DatabaseTable, WriteBack::Destination>(
        u"writeBack.to"_qs, u"Changes go"_qs, [](auto& table) -> auto& { return table.source.writeBack.to; });
    // The entries give a title and a symbol but not the case they belong to, so their order
    // matters.
    to.choices = rowkit::enumChoices<WriteBack::Destination>({{u"Nowhere"_qs, u"tray"_qs},
                                                              {u"The web address"_qs, u"arrow.up.circle"_qs},
                                                              {u"The phone's calendar"_qs, u"calendar.badge.clock"_qs},
                                                              {u"iCloud"_qs, u"icloud.and.arrow.up"_qs}});
    rows.append(to);
    auto writeBackKey = columnNameRow(u"writeBack.keyColumn"_qs, u"Known by"_qs, u"— pick a column —"_qs,
                                      &WriteBack::keyColumn);
    writeBackKey.helpIn = [](const KelvasterProject&, const DatabaseTable& table) {
        return table.source.writeBack.to == WriteBack::Destination::calendar
                   ? u"The column holding the event's own identifier, which Load Calendar writes."_qs
                   : u"The column the server knows a row by."_qs;
    };
    using Destination = WriteBack::Destination;
    // All three destinations must find an existing row again to change or delete it, so the key is
    // offered for each of them.
    writeBackKey.offeredAlone = whileChangesGo({Destination::web, Destination::calendar, Destination::cloud});
    rows.append(writeBackKey);
    auto address = sourceText(u"writeBack.address"_qs, u"Address"_qs,
                              [](auto& table) -> auto& { return table.source.writeBack.address; });
    // An empty address is the source's own URL, where there is one.
    address.hintIn = [](const KelvasterProject&, const DatabaseTable& table) {
        return table.source.url.isEmpty() ? u"https://docs.example.com/contacts"_qs : u"same as the URL above"_qs;
    };
    address.help = u"New rows are posted here; a change or a delete goes to …/<key>."_qs;
    address.offeredAlone = whileChangesGo({Destination::web});
    rows.append(address);
    auto token = sourceText(u"writeBack.tokenName"_qs, u"Credential"_qs,
                            [](auto& table) -> auto& { return table.source.writeBack.tokenName; });
    // What is stored in the table is the credential's name, not its value.
    token.hint = u"a name — the value lives in the Keychain"_qs;
    token.help = u"Sent as Authorization: Bearer …"_qs;
    token.offeredAlone = whileChangesGo({Destination::web});
    rows.append(token);
    auto changed = columnNameRow(u"writeBack.changedColumn"_qs, u"Changed at"_qs, u"— don't check —"_qs,
                                 &WriteBack::changedColumn);
    changed.help = u"When the event was last changed on the phone. Without it, the last writer wins in silence."_qs;
    // Picking the empty choice stores an empty column name, which stands for not checking.
    changed.offeredAlone = whileChangesGo({Destination::calendar, Destination::cloud});
    rows.append(changed);
    return rows;
}

// The target here is a TableColumn, not a bare column, because writing the type has to reach the
// rows of the whole table. Its table pointer must be set and its index must lie within the
// columns.
QList<ColumnProperty> makeColumnRows()
{
    QList<ColumnProperty> rows;
    ColumnProperty type{u"type"_qs, u"Type"_qs, PropertyField::choice};
    type.choices = rowkit::columnTypeChoices();
    type.read = [](const TableColumn& at) -> PropertyValue { return rawText(at.column().type); };
    // A new type spells the sample cells as that type does, where they read as it.
    type.write = [](KelvasterProject&, TableColumn& at, const PropertyValue& value) -> Written {
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        const auto chosen = enumFromRaw<ColumnType>(*text);
        if (!chosen) return std::unexpected(rowkit::notAChoice(*text));
        DatabaseTable& table = *at.table;
        // The type changes before the loop, so that fitRow works on a table that already has the
        // new one.
        at.column().type = *chosen;
        for (auto& row : table.sampleRows) {
            row = table.fitRow(row);
            // The cell is read from the fitted row. One that does not read as the new type is left
            // as fitRow returned it, so changing the type is not refused over unsuitable samples.
            if (const auto stored = canonicalText(*chosen, row[at.index], at.column().scale)) row[at.index] = *stored;
        }
        return {};
    };
    rows.append(type);

    ColumnProperty scale{u"scale"_qs, u"Places"_qs, PropertyField::wholeNumber};
    scale.help = u"Decimal places of a decimal or an amount."_qs;
    scale.minimum = 0;
    scale.maximum = double(largestScale);
    // Only decimals and amounts have places.
    scale.offeredAlone = [](const TableColumn& at) {
        return at.column().type == ColumnType::decimal || at.column().type == ColumnType::amount;
    };
    scale.read = [](const TableColumn& at) -> PropertyValue { return double(at.column().scale); };
    // Both limits are copied into the lambda, so they must be set above before they are
    // dereferenced here.
    scale.write = [min = *scale.minimum, max = *scale.maximum](KelvasterProject&, TableColumn& at,
                                                                const PropertyValue& value) -> Written {
        const auto number = rowkit::propertyNumber(value);
        if (!number) return std::unexpected(number.error());
        // An out-of-range number is brought to the nearest limit, not refused, and a fraction is
        // cut off: 2.9 gives 2 and -3 gives 0.
        at.column().scale = qint64(std::clamp(std::trunc(*number), min, max));
        return {};
    };
    rows.append(scale);
    return rows;
}

} // namespace

namespace TableProperties {

// The list is built on the first call, and later calls return the same one, so references to its
// rows stay valid while the program runs.
const QList<TableProperty>& rows()
{
    static const QList<TableProperty> table = makeTableRows();
    return table;
}

// QMap iterates in key order, so the list is sorted by name whatever the order of entry: b=2 and
// a=1 give "a", "1", "b", "2".
QStringList mapValue(const QMap<QString, QString>& map)
{
    QStringList value;
    value.reserve(map.size() * 2);
    for (auto it = map.begin(); it != map.end(); ++it)
        value << it.key() << it.value();
    return value;
}

std::expected<QMap<QString, QString>, QString> mapFrom(const QStringList& value)
{
    // The even length is what keeps value[i + 1] in range below. An empty list passes and gives an
    // empty map.
    if (value.size() % 2 != 0) return std::unexpected(u"A map is given in pairs: a name, then its value."_qs);
    QMap<QString, QString> map;
    // When a name occurs twice, the later value wins: "a", "1", "a", "2" gives a=2.
    for (qsizetype i = 0; i < value.size(); i += 2)
        map.insert(value[i], value[i + 1]);
    return map;
}

} // namespace TableProperties

namespace ColumnProperties {

const QList<ColumnProperty>& rows()
{
    static const QList<ColumnProperty> table = makeColumnRows();
    return table;
}

} // namespace ColumnProperties

} // namespace kv
