#pragma once

#include <QString>

namespace kv {

// Why a JSON record could not be read, with the key path that failed ("fields[3].minimum").
struct JsonError
{
    enum class Kind { notJson, missingKey, wrongType, badValue };

    Kind kind = Kind::badValue;
    QString path;
    QString detail; // for wrongType: what was expected ("a text"); for badValue: the reason

    // The sentence shown to the person.
    QString sentence() const;

    bool operator==(const JsonError&) const = default;
};

} // namespace kv
