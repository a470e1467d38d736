#pragma once

#include "core/values/JsonReader.h"

namespace kv {

// A sentence a person said or typed about a handler, and what came of it.
struct HandlerNote
{
    QUuid id;
    QString text;
    QDateTime date;
    bool spoken = false;
    QString result;

    // "5 Mar 2026, 09:07 (typed)": British English date and 24-hour time, then how it was given.
    QString dateLine() const;

    static HandlerNote decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const HandlerNote&) const = default;
};

size_t qHash(const HandlerNote& note, size_t seed = 0);

} // namespace kv
