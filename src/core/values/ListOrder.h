#pragma once

#include "core/values/JsonReader.h"

#include <QJsonObject>

namespace kv {

// The column a list is sorted by and its direction.
struct ListOrder
{
    qint64 column = 0;
    bool ascending = true;

    bool operator==(const ListOrder&) const = default;

    static ListOrder decode(JsonReader& reader);
    QJsonObject encode() const;
};

} // namespace kv
