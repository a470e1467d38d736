#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kv {

// The fixed Swift files the exported app carries, stored whole in the designer's resources and
// written out unchanged (or split where the file list splices in one value).
struct Templates
{
    // The stored text of a template by its file name; empty for a name that is not stored.
    static QString text(const QString& fileName);
    // The stored bytes of a resource by its file name, unread; none for a name that is not stored.
    static std::optional<QByteArray> bytes(const QString& fileName);
};

} // namespace kv
