#include "core/values/TableSource.h"

#include "core/values/JsonWriter.h"
#include "core/values/ShownAddress.h"

#include <QHash>

namespace kv {

namespace {

size_t hashMap(const QMap<QString, QString>& map, size_t seed)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return seed;
}

} // namespace

QString TableSource::summary() const
{
    switch (kind) {
    case Kind::local:
        return u"Local"_qs;
    case Kind::file:
        return fileName.isEmpty() ? u"No file chosen"_qs : u"data/"_qs + fileName;
    case Kind::web:
        // Addresses may carry keys and passwords; the summary is shown and logged.
        return url.isEmpty() ? u"No URL yet"_qs : shownAddress(url);
    case Kind::cloud:
        return recordType.isEmpty() ? u"iCloud"_qs : u"iCloud · "_qs + recordType;
    }
    return {};
}

TableSource TableSource::decode(JsonReader& reader)
{
    // What a record leaves out is what a new source starts with, written once on the members.
    TableSource out;
    out.kind = reader.enumeration<Kind>(u"kind", out.kind);
    out.fileName = reader.string(u"fileName");
    out.delimiter = reader.string(u"delimiter");
    out.url = reader.string(u"url");
    out.method = reader.string(u"method", out.method);
    out.headers = reader.stringMap(u"headers");
    out.recordsPath = reader.string(u"recordsPath");
    out.fieldMap = reader.stringMap(u"fieldMap");
    out.lastLoaded = reader.string(u"lastLoaded");
    out.knownRowCount = reader.integer(u"knownRowCount", out.knownRowCount);
    out.writeBack = reader.optObject(u"writeBack", WriteBack::decode).value_or(WriteBack{});
    out.recordType = reader.string(u"recordType");
    out.keyColumn = reader.string(u"keyColumn");
    return out;
}

QJsonObject TableSource::encode() const
{
    JsonWriter w;
    w.set(u"kind", kind);
    w.set(u"fileName", fileName);
    w.set(u"delimiter", delimiter);
    w.set(u"url", url);
    w.set(u"method", method);
    w.set(u"headers", headers);
    w.set(u"recordsPath", recordsPath);
    w.set(u"fieldMap", fieldMap);
    w.set(u"lastLoaded", lastLoaded);
    w.set(u"knownRowCount", knownRowCount);
    w.set(u"writeBack", writeBack.encode());
    w.set(u"recordType", recordType);
    w.set(u"keyColumn", keyColumn);
    return w.take();
}

size_t qHash(const TableSource& s, size_t seed)
{
    seed = qHashMulti(seed, static_cast<int>(s.kind), s.fileName, s.delimiter, s.url, s.method, s.recordsPath,
                      s.recordType, s.keyColumn, s.lastLoaded, s.knownRowCount, s.writeBack);
    seed = hashMap(s.headers, seed);
    return hashMap(s.fieldMap, seed);
}

QDebug operator<<(QDebug debug, const TableSource& source)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TableSource(" << rawText(source.kind) << ", " << source.summary();
    for (auto it = source.headers.begin(); it != source.headers.end(); ++it)
        debug << ", " << it.key() << ": •••";
    debug << ')';
    return debug;
}

} // namespace kv
