#pragma once

#include <QString>

namespace kv {

// The fixed Swift files the exported app carries, stored whole in the designer's resources and
// written out unchanged (or split where the file list splices in one value).
struct Templates
{
    // The stored text of a template by its file name; empty for a name that is not stored.
    static QString text(const QString& fileName);
};

} // namespace kv
