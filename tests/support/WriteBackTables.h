#pragma once

// The "Orders" table (ID, Name, City, Stamp) with a write-back, for the tests of write-back rules
// and of the requests made from them.

#include "core/values/DatabaseTable.h"
#include "core/values/WriteBack.h"

namespace kv::test {

inline DatabaseTable ordersTable(WriteBack writeBack, const QString& url = {},
                                 TableSource::Kind kind = TableSource::Kind::web)
{
    DatabaseTable t;
    t.name = u"Orders"_qs;
    for (const char16_t* name : {u"ID", u"Name", u"City", u"Stamp"}) {
        DatabaseColumn c;
        c.name = QString::fromUtf16(name);
        t.columns.append(c);
    }
    t.source.kind = kind;
    t.source.url = url;
    t.source.writeBack = std::move(writeBack);
    return t;
}

inline WriteBack writeBackTo(WriteBack::Destination destination, const QString& key,
                             const QString& address = {}, const QString& changed = {})
{
    WriteBack w;
    w.to = destination;
    w.keyColumn = key;
    w.address = address;
    w.changedColumn = changed;
    return w;
}

} // namespace kv::test
