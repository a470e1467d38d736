#include "core/values/DatabaseColumn.h"

#include "core/values/JsonWriter.h"

#include <QHash>

namespace kv {

DatabaseColumn DatabaseColumn::decode(JsonReader& reader)
{
    // What a record leaves out is what a new column starts with, written once on the members.
    DatabaseColumn out;
    out.id = reader.uuidOrNew(u"id");
    out.name = reader.requiredString(u"name");
    // Project files written by hand or by older tools use loose words; one the reader does
    // not know still gives a usable column.
    if (auto word = reader.optString(u"type")) out.type = columnTypeFromWord(*word).value_or(out.type);
    out.scale = reader.integer(u"scale", out.scale);
    out.pointsAt = reader.string(u"pointsAt", out.pointsAt);
    return out;
}

QJsonObject DatabaseColumn::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"type", type);
    w.set(u"scale", scale);
    w.set(u"pointsAt", pointsAt);
    return w.take();
}

size_t qHash(const DatabaseColumn& column, size_t seed)
{
    return qHashMulti(seed, column.id, column.name, static_cast<int>(column.type), column.pointsAt,
                      column.scale);
}

} // namespace kv
