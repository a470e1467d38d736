#pragma once

// Opening a file a person or a command names for reading: only a regular file is ever opened, so
// a FIFO, a device or a socket under that name is refused instead of waited on.

#include <QFile>
#include <QString>

#include <expected>

namespace kv::RegularFile {

// Opens `file` (its name already set) read-only when it names a regular file; a link is followed.
// The open itself never blocks, and the type is checked on what was opened, so nothing swapped in
// between is read. Otherwise the file stays closed and the reason comes back, in words that follow
// the file's name ("it is not a regular file", "No such file or directory").
std::expected<void, QString> open(QFile& file);

} // namespace kv::RegularFile
