#pragma once

// The project's tables, in the order the designer lists them.

#include "core/values/DatabaseTable.h"
#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

struct DatabaseSchema
{
    QList<DatabaseTable> tables;
    // Tables of the file that could not be read, each as it was written and why: never shown or
    // changed, and written back after the others, so a save keeps every table it was given.
    QList<JsonReader::Unread> unreadTables;

    // The first table whose name equals the given one exactly; none for none or no match.
    std::optional<DatabaseTable> table(const std::optional<QString>& name) const;
    // The same table, to change in place.
    DatabaseTable* tableNamed(const std::optional<QString>& name);

    QStringList tableNames() const;

    // "Table" and the first number from the table count + 1 up that no table has.
    QString newTableName() const;

    // The wanted name, or it followed by 2, 3, ... so that no table has it, ignoring letter case.
    QString uniqueTableName(const QString& wanted) const;
    // The same rule over any list of tables (an import that has not made its schema yet).
    static QString freeTableName(const QString& base, const QList<DatabaseTable>& tables);

    // A table that cannot be read goes into `unreadTables` and fails nothing else.
    static DatabaseSchema decode(JsonReader& reader);
    QJsonObject encode() const;
    void encodeFields(JsonWriter& writer) const;
};

} // namespace kv
