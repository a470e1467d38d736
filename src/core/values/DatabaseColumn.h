#pragma once

// One typed column of a table. Cells refer to it by position, controls and steps by name.

#include "core/values/ColumnType.h"
#include "core/values/JsonReader.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace kv {

struct DatabaseColumn
{
    using ColumnType = kv::ColumnType;

    QUuid id = QUuid::createUuid();
    QString name;
    ColumnType type = ColumnType::text;
    QString pointsAt; // the table whose rows the values point at; empty for none
    qint64 scale = 2; // decimal places of decimal and amount values

    bool operator==(const DatabaseColumn&) const = default;

    static DatabaseColumn decode(JsonReader& reader);
    QJsonObject encode() const;
};

size_t qHash(const DatabaseColumn& column, size_t seed = 0);

} // namespace kv
