#pragma once

// Reading STL part files, binary (80-byte header, little-endian triangle count, 50 bytes per
// triangle) and text ("vertex" lines), into a centred mesh in the file's own units.

#include "core/models/rich/ModelMesh.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>

namespace kv {

class STLReader
{
public:
    // Text files beyond this size are refused before they are read: at some 250 bytes per
    // triangle they could not fit a board's budget anyway.
    static constexpr qint64 maxTextBytes = 128LL * 1024 * 1024;

    // Why a file gave no mesh; `triangles` is the count the file holds when it is known, and
    // `detail` the file system's own words when the file could not be read.
    struct Failure
    {
        enum class Reason { unreadable, noTriangles, overBudget, tooLarge };
        Reason reason = Reason::unreadable;
        QString fileName;
        qint64 triangles = 0;
        qint64 allowance = 0;
        QString detail;
        bool operator==(const Failure&) const = default;

        // The whole sentence for the person.
        QString description() const;
    };

    // The bytes of a file, binary when their length matches the triangle count at byte 80.
    static ModelMesh read(QByteArrayView bytes);
    static ModelMesh textMesh(QByteArrayView bytes);
    // The triangle count of bytes that form a binary file, judged from the first 84 bytes and
    // the whole length.
    static std::optional<quint32> binaryTriangleCount(QByteArrayView head, qint64 totalSize);

    // Reads a file, refusing it before reading its body when its binary header already holds
    // more than `allowance` triangles or a text file is larger than maxTextBytes. A mesh read
    // with more triangles than the allowance is refused as well.
    static std::expected<ModelMesh, Failure> readFile(const QString& path, qint64 allowance);
};

} // namespace kv
