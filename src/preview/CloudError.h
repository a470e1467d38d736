#pragma once

// Why a cloud store could not read or write a table's rows, as a sentence for the person.

#include <QString>

namespace kv {

struct CloudError
{
    enum class Kind { noKeyColumn, refused, notSignedIn };

    Kind kind = Kind::refused;
    QString detail; // the table name, or the refusal's own message

    static CloudError noKeyColumn(QString table) { return {Kind::noKeyColumn, std::move(table)}; }
    static CloudError refused(QString message) { return {Kind::refused, std::move(message)}; }
    static CloudError notSignedIn() { return {Kind::notSignedIn, {}}; }

    QString description() const;

    bool operator==(const CloudError&) const = default;
};

} // namespace kv
