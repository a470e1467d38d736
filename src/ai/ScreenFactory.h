#pragma once

// Three screens around one table: a list of its rows, the detail of one row and a form for a new
// row, with the handlers that lead from one to the next. Only objects are made: nothing is added
// to a project and no name is made unique.

#include "core/models/objects/KScreen.h"
#include "core/values/DatabaseTable.h"

#include <optional>

namespace kv::ScreenFactory {

struct Result
{
    QList<KScreenPtr> screens; // the list, detail and new-record screens, in this order
    KScreenPtr list;
};

// `singular` names one record ("Order"); none derives it from the table's name.
Result make(const DatabaseTable& table, const std::optional<QString>& singular = std::nullopt);

// One control for a column: a date picker, an image, a switch or a text field by the column's type.
KelvasterObjectPtr control(const QString& columnName, const DatabaseTable& table, const QString& suffix,
                           bool isRequired);

// "customer orders" → "CustomerOrders", "e-mail" → "EMail", "---" → "Item".
QString identifier(const QString& text);

// "Companies" → "Company", "Orders" → "Order", "Address" and "Status" stay.
QString singular(const QString& tableName);
// "Company" → "Companies", "Box" → "Boxes", "Orders" stays: the export's own plural.
QString plural(const QString& singular);

} // namespace kv::ScreenFactory
