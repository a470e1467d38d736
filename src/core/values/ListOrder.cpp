#include "core/values/ListOrder.h"

#include "core/values/JsonWriter.h"

namespace kv {

ListOrder ListOrder::decode(JsonReader& r)
{
    ListOrder order;
    order.column = r.requiredInteger(u"column");
    order.ascending = r.requiredBool(u"ascending");
    return order;
}

QJsonObject ListOrder::encode() const
{
    JsonWriter w;
    w.set(u"column", column);
    w.set(u"ascending", ascending);
    return w.take();
}

} // namespace kv
