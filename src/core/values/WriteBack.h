#pragma once

// Where a table sends the rows the app adds, changes and deletes: the table's own setting,
// kept inside its source. A step only says that a row changed; this record decides whether
// and how the change travels.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kv {

struct WriteBack
{
    enum class Destination { none, web, calendar, cloud };
    enum class Change { added, changed, deleted };

    Destination to = Destination::none;
    QString keyColumn;
    QString address;
    QString tokenName;
    QString changedColumn;

    bool operator==(const WriteBack&) const = default;

    // The notice for the server's answer; none for success.
    static std::optional<QString> answer(int status, const QString& tableName);

    static WriteBack decode(JsonReader& reader);
    QJsonObject encode() const;
};

size_t qHash(const WriteBack& writeBack, size_t seed = 0);

template <> struct EnumTable<WriteBack::Destination>
{
    static constexpr std::array rows = std::to_array<EnumRow<WriteBack::Destination>>({
        {WriteBack::Destination::none, u"None"},
        {WriteBack::Destination::web, u"Web"},
        {WriteBack::Destination::calendar, u"Calendar"},
        {WriteBack::Destination::cloud, u"Cloud"},
    });
};
static_assert(tableIsInDeclarationOrder<WriteBack::Destination>());

} // namespace kv
