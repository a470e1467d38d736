/*
 * Reads, writes, hashes and reshapes a table with its sample rows. decode and encode share the
 * same five keys, so a field added to one belongs in the other. fitRow is what brings a row to the
 * table's width; decode keeps each row at the length it finds.
 */
#include "core/models/DatabaseTable.h"

#include "core/models/JsonWriter.h"

#include <QHash>

namespace kv {

QStringList DatabaseTable::columnNames() const
{
    QStringList out;
    out.reserve(columns.size());
    for (const DatabaseColumn& c : columns)
        out.append(c.name);
    return out;
}

QStringList DatabaseTable::fitRow(const QStringList& row) const
{
    // With 3 columns, a row of 5 cells loses its last 2 and a row of 1 gains 2 empty ones.
    const qsizetype width = std::max<qsizetype>(columns.size(), 1);
    QStringList out = row.mid(0, width);
    while (out.size() < width)
        out.append(QString());
    return out;
}

DatabaseTable DatabaseTable::decode(JsonReader& reader)
{
    DatabaseTable out;
    out.id = reader.uuidOrNew(u"id");
    out.name = reader.requiredString(u"name");
    out.columns = reader.objectList(u"columns", DatabaseColumn::decode);
    out.source = reader.optObject(u"source", TableSource::decode).value_or(TableSource{});
    const QJsonValue rows = reader.object().value(u"sampleRows");
    // A missing or null list means no sample rows. Any other wrong shape goes to reader.fail, and
    // the table comes back with the rows read up to there, so a returned table is no sign of
    // success.
    if (!rows.isUndefined() && !rows.isNull()) {
        if (!rows.isArray()) {
            reader.fail(JsonError::Kind::wrongType, u"sampleRows", QStringLiteral("a list"));
            return out;
        }
        const QJsonArray array = rows.toArray();
        out.sampleRows.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString at = QStringLiteral("sampleRows[") + QString::number(i) + u']';
            if (!array.at(i).isArray()) {
                reader.fail(JsonError::Kind::wrongType, at, QStringLiteral("a list"));
                return out;
            }
            const QJsonArray cells = array.at(i).toArray();
            QStringList row;
            row.reserve(cells.size());
            for (qsizetype j = 0; j < cells.size(); ++j) {
                // Numbers are refused, not converted: a 7 in the first cell of the third row is
                // reported at sampleRows[2][0].
                if (!cells.at(j).isString()) {
                    reader.fail(JsonError::Kind::wrongType, at + u'[' + QString::number(j) + u']',
                                QStringLiteral("a text"));
                    return out;
                }
                row.append(cells.at(j).toString());
            }
            out.sampleRows.append(std::move(row));
        }
    }
    return out;
}

QJsonObject DatabaseTable::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.setList(u"columns", columns, [](const DatabaseColumn& c) { return c.encode(); });
    w.set(u"source", source.encode());
    w.setList(u"sampleRows", sampleRows,
              [](const QStringList& row) { return QJsonArray::fromStringList(row); });
    return w.take();
}

size_t qHash(const DatabaseTable& table, size_t seed)
{
    seed = qHashMulti(seed, table.id, table.name, table.source);
    for (const DatabaseColumn& c : table.columns)
        seed = qHash(c, seed);
    // Row boundaries don't enter the hash: one row "a", "b" hashes like two rows "a" and "b", and
    // operator== tells them apart.
    for (const QStringList& row : table.sampleRows)
        for (const QString& cell : row)
            seed = qHashMulti(seed, cell);
    return seed;
}

} // namespace kv
