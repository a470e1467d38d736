#pragma once

#include <QString>

namespace kv {

// One source file of the exported app: a relative path ("/" between folder and file name) and
// its whole text.
struct GeneratedFile
{
    QString path;
    QString contents;

    bool operator==(const GeneratedFile&) const = default;
};

} // namespace kv
