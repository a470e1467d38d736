#pragma once

// The editable properties of a table and of its columns, as the data window edits them: where the
// table's rows come from (local, a file, a web address, iCloud, with what each needs) and where the
// app's changes go, and a column's type and decimal places. Each row says what the windows and the
// remote control need: its label, placeholder, help and choices, when it is offered (a web
// address's rows while the rows come from the web, a column's places for decimals and amounts),
// and whether a script sets it with the `table` command and under which name. The data window makes
// a field of every row it offers and the remote control's `table` command writes the rows a script
// sets, both through the store's setTableProperty and setColumnProperty; writing never marks the
// project changed. The properties of where the changes go are keyed "writeBack.…".
//
// A map of texts (a web source's headers, its field map) travels as a list of texts in pairs: the
// name, then its value.

#include "core/authoring/PropertyTable.h"
#include "core/values/DatabaseTable.h"

namespace kv {

// A column as its rows see it: the table it belongs to and its place there. Changing a column's
// type changes the table's sample cells as well.
struct TableColumn
{
    DatabaseTable* table = nullptr;
    qsizetype index = 0;
    const DatabaseColumn& column() const { return table->columns[index]; }
    DatabaseColumn& column() { return table->columns[index]; }
};

using TableProperty = PropertyRowOf<DatabaseTable>;
using ColumnProperty = PropertyRowOf<TableColumn>;

namespace TableProperties {

// The source's rows and the write-back's ("writeBack.to", "writeBack.keyColumn", …).
const QList<TableProperty>& rows();
// The map as a property value, and back; the sentence that says why a value is no map.
QStringList mapValue(const QMap<QString, QString>& map);
std::expected<QMap<QString, QString>, QString> mapFrom(const QStringList& value);

} // namespace TableProperties

namespace ColumnProperties {

// "type" and "scale".
const QList<ColumnProperty>& rows();

} // namespace ColumnProperties

} // namespace kv
