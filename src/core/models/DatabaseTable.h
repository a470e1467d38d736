#pragma once

// A table of the designed app: typed columns, where its rows come from, and the sample rows
// the designer shows and edits (each a list of cell texts in column order).

#include "core/models/DatabaseColumn.h"
#include "core/models/JsonReader.h"
#include "core/models/TableSource.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace kv {

struct DatabaseTable
{
    QUuid id = QUuid::createUuid();
    QString name;
    QList<DatabaseColumn> columns;
    TableSource source;
    QList<QStringList> sampleRows;

    bool operator==(const DatabaseTable&) const = default;

    QStringList columnNames() const;

    // The row cut or padded with empty texts to the table's width (one cell without columns).
    QStringList fitRow(const QStringList& row) const;

    static DatabaseTable decode(JsonReader& reader);
    QJsonObject encode() const;
};

size_t qHash(const DatabaseTable& table, size_t seed = 0);

} // namespace kv
