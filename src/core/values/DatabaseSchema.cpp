/*
 * Finds tables by name, makes free table names and carries the schema to and from JSON. Lookups
 * compare names exactly, whereas freeTableName ignores case. Decoding fills unreadTables beside
 * tables, and encoding hands both to the writer, so code that copies tables alone drops the other
 * list.
 */
#include "core/values/DatabaseSchema.h"

#include "core/values/JsonWriter.h"

namespace kv {

std::optional<DatabaseTable> DatabaseSchema::table(const std::optional<QString>& name) const
{
    if (!name) return std::nullopt;
    for (const DatabaseTable& t : tables)
        if (t.name == *name) return t;
    return std::nullopt;
}

// The pointer leads into `tables` and holds only until that list changes.
DatabaseTable* DatabaseSchema::tableNamed(const std::optional<QString>& name)
{
    if (!name) return nullptr;
    for (DatabaseTable& t : tables)
        if (t.name == *name) return &t;
    return nullptr;
}

QStringList DatabaseSchema::tableNames() const
{
    QStringList out;
    out.reserve(tables.size());
    for (const DatabaseTable& t : tables)
        out.append(t.name);
    return out;
}

QString DatabaseSchema::newTableName() const
{
    // Counting starts past the number of tables: with three, Table4 is tried first, then Table5 if
    // that is taken.
    for (qsizetype n = tables.size() + 1;; ++n) {
        const QString candidate = u"Table"_qs + QString::number(n);
        if (!std::ranges::any_of(tables, [&](const DatabaseTable& t) { return t.name == candidate; }))
            return candidate;
    }
}

QString DatabaseSchema::uniqueTableName(const QString& wanted) const
{
    return freeTableName(wanted, tables);
}

QString DatabaseSchema::freeTableName(const QString& base, const QList<DatabaseTable>& tables)
{
    const auto taken = [&](const QString& candidate) {
        return std::ranges::any_of(tables, [&](const DatabaseTable& t) {
            return t.name.compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    if (!taken(base)) return base;
    // The first suffix is 2: Orders becomes Orders2 when a table named orders exists. The list is
    // finite, so a free number is always reached.
    for (qsizetype n = 2;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken(candidate)) return candidate;
    }
}

DatabaseSchema DatabaseSchema::decode(JsonReader& reader)
{
    DatabaseSchema out;
    out.tables = reader.objectListKeeping(u"tables", DatabaseTable::decode, out.unreadTables);
    return out;
}

QJsonObject DatabaseSchema::encode() const
{
    JsonWriter w;
    encodeFields(w);
    return w.take();
}

void DatabaseSchema::encodeFields(JsonWriter& w) const
{
    w.setObjectList(u"tables", tables, [](JsonWriter& tw, const DatabaseTable& t) { t.encodeFields(tw); },
                    JsonReader::Unread::appendedTo({}, unreadTables));
}

} // namespace kv
