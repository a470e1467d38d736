/*
 * Builds a zip archive in memory and returns its bytes. One pass over the members appends each
 * local header, name and content to the output and gathers the matching directory entries in a
 * second buffer, which follows the last member together with the end record. Checksum and sizes
 * are worked out from the member unless it overrides them, so a test can spoil one field and leave
 * the others consistent. Contradictory values are written as given.
 */
#pragma once

// A tiny zip writer for the import tests, benchmarks and fuzz targets: stored or DEFLATE members,
// with ways to write damaged archives (wrong sizes, checksums, methods, encryption flags).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <zlib.h>

namespace kv::test {

struct ZipMember
{
    QString name;
    QByteArray data;
    int method = 8; // 0 stored, 8 DEFLATE, anything else is written stored but labelled so
    bool encrypted = false;
    // Written to the member's local header as well, so both places agree on the wrong value.
    std::optional<quint32> declaredSize; // overrides the uncompressed size in the directory
    std::optional<quint32> crc;          // overrides the checksum in the directory
    // Checksum and uncompressed size still come from `data`. Empty but not null counts as set and
    // writes no bytes.
    QByteArray rawData;                  // when set, written as the member's bytes as they are
};

namespace zipwriter {

inline void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Low half first: 0x04034B50 comes out as the bytes 50 4B 03 04.
inline void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline quint32 crcOf(const QByteArray& data)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

} // namespace zipwriter

inline QByteArray deflateRaw(const QByteArray& data)
{
    z_stream stream{};
    // Negative window bits leave out the zlib header and trailer, since a zip member holds the
    // bare DEFLATE stream.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single Z_FINISH call below can end the stream; the buffer is
    // then cut to the bytes produced.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

inline QByteArray makeZip(const QList<ZipMember>& members, const QByteArray& comment = {})
{
    QByteArray out;
    QByteArray directory;
    for (const auto& member : members) {
        const QByteArray name = member.name.toUtf8();
        const QByteArray stored = !member.rawData.isNull()
                                      ? member.rawData
                                      : (member.method == 8 ? deflateRaw(member.data) : member.data);
        const quint32 crc = member.crc.value_or(zipwriter::crcOf(member.data));
        const quint32 size = member.declaredSize.value_or(quint32(member.data.size()));
        // Taken before the local header is appended, because the directory entry must point at
        // that header's first byte.
        const quint32 offset = quint32(out.size());
        // Sets only the flag; the content itself is not encrypted.
        const quint32 flags = member.encrypted ? 1 : 0;

        zipwriter::put32(out, 0x04034B50);
        zipwriter::put16(out, 20);
        zipwriter::put16(out, flags);
        zipwriter::put16(out, quint32(member.method));
        zipwriter::put32(out, 0); // time and date
        zipwriter::put32(out, crc);
        // The length really written, whatever `declaredSize` claims.
        zipwriter::put32(out, quint32(stored.size()));
        zipwriter::put32(out, size);
        zipwriter::put16(out, quint32(name.size()));
        zipwriter::put16(out, 0);
        out.append(name);
        out.append(stored);

        zipwriter::put32(directory, 0x02014B50);
        zipwriter::put16(directory, 20);
        zipwriter::put16(directory, 20);
        zipwriter::put16(directory, flags);
        zipwriter::put16(directory, quint32(member.method));
        zipwriter::put32(directory, 0);
        zipwriter::put32(directory, crc);
        zipwriter::put32(directory, quint32(stored.size()));
        zipwriter::put32(directory, size);
        zipwriter::put16(directory, quint32(name.size()));
        zipwriter::put16(directory, 0);
        zipwriter::put16(directory, 0);
        zipwriter::put16(directory, 0);
        zipwriter::put16(directory, 0);
        zipwriter::put32(directory, 0);
        zipwriter::put32(directory, offset);
        directory.append(name);
    }
    // Must be read before the directory is appended, while the output's size is still where the
    // directory starts.
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    zipwriter::put32(out, 0x06054B50);
    zipwriter::put16(out, 0);
    zipwriter::put16(out, 0);
    zipwriter::put16(out, quint32(members.size()));
    zipwriter::put16(out, quint32(members.size()));
    zipwriter::put32(out, quint32(directory.size()));
    zipwriter::put32(out, directoryOffset);
    zipwriter::put16(out, quint32(comment.size()));
    out.append(comment);
    return out;
}

} // namespace kv::test
