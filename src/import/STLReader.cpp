/*
 * Reads STL data into a centred mesh. Bytes whose length fits the triangle count in their header
 * are copied as binary; anything else is searched for vertex lines, and text with less than one
 * whole triangle gives an empty mesh. readFile puts the checks around this: header and size before
 * the body is loaded, the triangle count after it, with each failure carrying what its sentence
 * needs.
 */
#include "import/STLReader.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <bit>
#include <charconv>
#include <cstring>

namespace kv {

namespace {

// Put together byte by byte, so neither the alignment of p nor the machine's byte order matters:
// 01 02 00 00 gives 513.
quint32 littleEndian32(const char* p)
{
    return quint32(uchar(p[0])) | (quint32(uchar(p[1])) << 8) | (quint32(uchar(p[2])) << 16) |
           (quint32(uchar(p[3])) << 24);
}

float floatAt(const char* p)
{
    return std::bit_cast<float>(littleEndian32(p));
}

// Relies on binaryTriangleCount having matched the length to the count; the bounds are not checked
// again here.
ModelMesh binaryMesh(QByteArrayView bytes, quint32 count)
{
    std::vector<float> floats;
    floats.resize(std::size_t(count) * 9);
    const char* data = bytes.data() + 84;
    float* out = floats.data();
    for (quint32 t = 0; t < count; ++t) {
        // Of each 50 bytes, the 12 of the normal and the 2 at the end are skipped, leaving 36 for
        // nine floats. The second triangle's corners start at byte 84 + 50 + 12 = 146.
        const char* corners = data + std::size_t(t) * 50 + 12;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, corners, 36);
        } else {
            for (int i = 0; i < 9; ++i)
                out[i] = floatAt(corners + i * 4);
        }
        out += 9;
    }
    return ModelMesh::centred(std::move(floats));
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

// A word counts only when all of it is a number: "1.5mm" gives 0, not 1.5. The 0 still fills its
// place, so the coordinates after it do not shift.
float wordAsFloat(QStringView word)
{
    QByteArray bytes = word.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // std::from_chars takes a minus sign but no plus.
    if (first != last && *first == '+') ++first;
    float value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return 0;
    return value;
}

} // namespace

std::optional<quint32> STLReader::binaryTriangleCount(QByteArrayView head, qint64 totalSize)
{
    if (head.size() < 84 || totalSize < 84) return std::nullopt;
    const quint32 count = littleEndian32(head.data() + 80);
    // The length has to match exactly, so two triangles need 184 bytes. The product is made in 64
    // bits because a 32-bit one could wrap for a large count.
    if (count == 0 || totalSize != 84 + 50 * qint64(count)) return std::nullopt;
    return count;
}

ModelMesh STLReader::read(QByteArrayView bytes)
{
    if (const auto count = binaryTriangleCount(bytes, bytes.size())) return binaryMesh(bytes, *count);
    return textMesh(bytes);
}

ModelMesh STLReader::textMesh(QByteArrayView bytes)
{
    QString text;
    {
        auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        // Bytes that are not valid UTF-8 are read again as Latin-1, which has a character for
        // every byte, so an odd solid name does not cost the file its vertices.
        if (utf8.hasError()) text = QString::fromLatin1(bytes.data(), bytes.size());
    }
    std::vector<float> floats;
    for (QStringView line : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        // Words split at any white space, so a carriage return before the line feed is no
        // part of the last number.
        QStringView words[4];
        int count = 0;
        qsizetype i = 0;
        while (i < line.size() && count < 4) {
            while (i < line.size() && isSpace(line[i]))
                ++i;
            const qsizetype start = i;
            while (i < line.size() && !isSpace(line[i]))
                ++i;
            if (i > start) words[count++] = line.mid(start, i - start);
        }
        if (count < 4 || words[0].compare(u"vertex", Qt::CaseInsensitive) != 0) continue;
        for (int w = 1; w < 4; ++w)
            floats.push_back(wordAsFloat(words[w]));
    }
    if (floats.size() < 9) return ModelMesh::none();
    // Nine floats make a triangle. A file that breaks off after 20 vertices has 60 floats and
    // keeps 54, which is 6 triangles.
    floats.resize(floats.size() - floats.size() % 9);
    return ModelMesh::centred(std::move(floats));
}

QString STLReader::Failure::description() const
{
    const QLocale locale;
    switch (reason) {
    case Reason::unreadable:
        return u"%1 could not be read: %2"_qs.arg(fileName, detail);
    case Reason::noTriangles:
        return u"%1 holds no triangles that can be read."_qs.arg(fileName);
    case Reason::overBudget:
        return u"%1 holds %2 triangles, more than the %3 this board still has room for."_qs.arg(
            fileName, locale.toString(triangles), locale.toString(allowance));
    case Reason::tooLarge:
        return u"%1 is a text STL file larger than %2 MB, too large to read."_qs.arg(
            fileName, locale.toString(maxTextBytes / (1024 * 1024)));
    }
    return fileName;
}

std::expected<ModelMesh, STLReader::Failure> STLReader::readFile(const QString& path, qint64 allowance)
{
    QFile file(path);
    const QString fileName = QFileInfo(path).fileName();
    const auto failure = [&](Failure::Reason reason, qint64 triangles = 0, QString detail = {}) {
        return std::unexpected(Failure{reason, fileName, triangles, allowance, std::move(detail)});
    };
    if (const auto opened = RegularFile::open(file); !opened)
        return failure(Failure::Reason::unreadable, 0, opened.error() + u'.');
    const qint64 size = file.size();
    // Peeking leaves the position at the start, so that readAll below still gets the header.
    const QByteArray head = file.peek(84);
    if (const auto count = binaryTriangleCount(head, size)) {
        if (qint64(*count) > allowance) return failure(Failure::Reason::overBudget, qint64(*count));
    } else if (size > maxTextBytes) {
        return failure(Failure::Reason::tooLarge);
    }
    // Mapping spares a copy of files that may be tens of megabytes.
    ModelMesh mesh;
    if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        mesh = read(QByteArrayView(mapped, size));
        // The mesh has its own floats by now, so nothing points into the mapping any more.
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.readAll();
        // A short read is a failure here; otherwise a text file cut off midway would pass for a
        // smaller mesh.
        if (bytes.size() != size) return failure(Failure::Reason::unreadable, 0, file.errorString() + u'.');
        mesh = read(bytes);
    }
    if (mesh.isEmpty()) return failure(Failure::Reason::noTriangles);
    // For a text file this is the first moment its triangles are known.
    if (qint64(mesh.triangleCount()) > allowance)
        return failure(Failure::Reason::overBudget, qint64(mesh.triangleCount()));
    return mesh;
}

} // namespace kv
