#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kv {

// The Swift files the exported app carries, stored whole in the designer's resources: written out
// unchanged, or filled where the design decides (swiftgen::filledTemplate), so that the Swift that
// does not vary is read as Swift, not typed line by line in C++.
struct Templates
{
    // The stored text of a template by its file name; empty for a name that is not stored.
    static QString text(const QString& fileName);
    // The stored bytes of a resource by its file name, unread; none for a name that is not stored.
    static std::optional<QByteArray> bytes(const QString& fileName);
};

} // namespace kv
