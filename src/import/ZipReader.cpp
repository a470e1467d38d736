/*
 * Finds a zip's central directory by searching backwards for the end record, lists its members,
 * and unpacks one member either whole or in pieces. A caller takes an Entry from entries and
 * passes it back with the same bytes, since the entry holds offsets into them and no data. Offsets
 * and sizes read from the archive are checked against its length before anything is sliced, and
 * size claims are checked before an output buffer is allocated for them. No state is kept between
 * calls, and problems come back as a Failure value.
 */
#include "import/ZipReader.h"

#include <zlib.h>

namespace kv::ZipReader {

namespace {

// The signatures are compared as little-endian numbers, so this one matches the bytes 50 4B 05 06
// in the archive.
constexpr quint32 endSignature = 0x06054B50;
constexpr quint32 directorySignature = 0x02014B50;
constexpr quint32 localSignature = 0x04034B50;
// These sizes cover only the fixed part of each record; names, extra fields and comments follow it
// with lengths of their own.
constexpr quint64 endRecordSize = 22;
constexpr quint64 directoryRecordSize = 46;
constexpr quint64 localHeaderSize = 30;
constexpr quint64 longestComment = 65536;

// Inflates in a single call into a buffer of exactly the declared size, so that size must already
// have been checked by the caller: it is allocated before any data is read.
std::expected<QByteArray, Failure> inflateMember(QByteArrayView data, quint64 size)
{
    const Failure wouldNotInflate = Failure::damaged(u"a member would not inflate"_qs);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits select raw DEFLATE, because zip members carry no zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::unexpected(wouldNotInflate);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    const quint64 written = stream.total_out;
    inflateEnd(&stream);
    // A stream that stops short, runs on past the declared size or never reaches its end block is
    // not the member the directory describes.
    if (result != Z_STREAM_END || written != size) return std::unexpected(wouldNotInflate);
    return out;
}

} // namespace

QString Failure::sentence() const
{
    switch (kind) {
    case Kind::unsupported:
        return u"This zip uses %1, which is not read here."_qs.arg(text);
    case Kind::damaged:
        return u"The zip is damaged: %1."_qs.arg(text);
    case Kind::notAZip:
        return u"That file is not a zip archive."_qs;
    case Kind::encrypted:
        return u"That workbook is password-protected."_qs;
    case Kind::tooLarge:
        return u"A member of the zip is too large: it would unpack to more than %1 MB."_qs.arg(maxMemberSize /
                                                                                               (1024 * 1024));
    }
    return {};
}

// The offset is compared first so that the unsigned subtraction cannot wrap. A 0 may be a real
// value or a read past the end, so callers that must tell them apart check the range themselves.
// Bytes 34 12 give 0x1234.
quint16 uint16(QByteArrayView bytes, quint64 offset)
{
    if (offset > quint64(bytes.size()) || quint64(bytes.size()) - offset < 2) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return quint16(p[0] | (p[1] << 8));
}

quint32 uint32(QByteArrayView bytes, quint64 offset)
{
    if (offset > quint64(bytes.size()) || quint64(bytes.size()) - offset < 4) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

std::optional<quint64> directoryOffset(QByteArrayView bytes)
{
    const quint64 length = quint64(bytes.size());
    if (length < endRecordSize) return std::nullopt;
    const quint64 start = length - endRecordSize;
    // The end record may be followed by a comment, which bounds how far back it can start. For
    // 100000 bytes the search runs from 99978 down to 34442, both included.
    const quint64 stop =
        length > endRecordSize + longestComment ? length - endRecordSize - longestComment : 0;
    // The decrement happens after the test, so the body sees start first and stop last, and a stop
    // of 0 ends the loop without an endless unsigned countdown.
    for (quint64 position = start + 1; position-- > stop;)
        if (uint32(bytes, position) == endSignature) return uint32(bytes, position + 16);
    return std::nullopt;
}

// Walks the directory records until one lacks the signature or too few bytes remain. An archive
// with an end record but no directory records gives an empty list, not a failure.
std::expected<QList<Entry>, Failure> entries(QByteArrayView bytes)
{
    const auto offset = directoryOffset(bytes);
    if (!offset) return std::unexpected(Failure::notAZip());
    const quint64 length = quint64(bytes.size());
    QList<Entry> list;
    quint64 position = *offset;
    while (position <= length && length - position >= directoryRecordSize) {
        if (uint32(bytes, position) != directorySignature) break;
        Entry entry;
        // Bit 0 of the flags marks encryption. Such a member is still listed; the refusal comes
        // when it is extracted.
        entry.isEncrypted = (uint16(bytes, position + 8) & 1) != 0;
        entry.method = uint16(bytes, position + 10);
        entry.crc32 = uint32(bytes, position + 16);
        entry.compressedSize = uint32(bytes, position + 20);
        entry.uncompressedSize = uint32(bytes, position + 24);
        const quint64 nameLength = uint16(bytes, position + 28);
        const quint64 extraLength = uint16(bytes, position + 30);
        const quint64 commentLength = uint16(bytes, position + 32);
        entry.localHeaderOffset = uint32(bytes, position + 42);
        const quint64 nameStart = position + directoryRecordSize;
        // The loop condition guarantees that nameStart is within the bytes, so the subtraction
        // cannot wrap and the slice below stays in range.
        if (nameLength > length - nameStart) return std::unexpected(Failure::damaged(u"a member name"_qs));
        entry.name = QString::fromUtf8(bytes.sliced(qsizetype(nameStart), qsizetype(nameLength)));
        list.append(std::move(entry));
        // A record at 100 with an 8-byte name and a 4-byte extra field puts the next at 158. The
        // sum may pass the end, which is why the loop compares position with length before
        // subtracting.
        position = nameStart + nameLength + extraLength + commentLength;
    }
    return list;
}

namespace {

// Where a member's data lies, once its header and sizes have been checked.
std::expected<QByteArrayView, Failure> memberData(const Entry& entry, QByteArrayView bytes)
{
    if (entry.isEncrypted) return std::unexpected(Failure::encrypted());
    const quint64 length = quint64(bytes.size());
    const quint64 header = entry.localHeaderOffset;
    if (header > length || length - header < localHeaderSize || uint32(bytes, header) != localSignature)
        return std::unexpected(Failure::damaged(u"a member header"_qs));
    // The lengths come from the local header, whose extra field may differ from the directory's
    // copy. A header at 0 with an 8-byte name and 4 extra bytes puts the data at 42.
    const quint64 start = header + localHeaderSize + uint16(bytes, header + 26) + uint16(bytes, header + 28);
    if (start > length || entry.compressedSize > length - start)
        return std::unexpected(Failure::damaged(u"a member's bytes"_qs));
    const QByteArrayView data = bytes.sliced(qsizetype(start), qsizetype(entry.compressedSize));
    switch (entry.method) {
    case 8:
        // The absolute limit is tested before the ratio, so a claim that breaks both is reported
        // as too large, not as damaged.
        if (entry.uncompressedSize > maxMemberSize) return std::unexpected(Failure::tooLarge());
        // With 200 compressed bytes the claim may reach 200000. Counting an empty input as 1 byte
        // still allows a claim of up to 1000.
        if (entry.uncompressedSize != 0 &&
            entry.uncompressedSize > maxInflateRatio * std::max<quint64>(entry.compressedSize, 1))
            return std::unexpected(Failure::damaged(u"a member's size"_qs));
        break;
    case 0:
        if (entry.compressedSize > maxMemberSize) return std::unexpected(Failure::tooLarge());
        break;
    default:
        return std::unexpected(Failure::unsupported(u"compression method %1"_qs.arg(entry.method)));
    }
    return data;
}

} // namespace

std::expected<void, Failure> extractInPieces(const Entry& entry, QByteArrayView bytes,
                                             const std::function<bool(QByteArrayView)>& each)
{
    const auto data = memberData(entry, bytes);
    if (!data) return std::unexpected(data.error());
    const Failure checksum = Failure::damaged(u"a member's checksum"_qs);
    constexpr qsizetype pieceSize = 256 * 1024;
    if (entry.method == 0) {
        uLong crc = ::crc32(0L, Z_NULL, 0);
        // A stored member of 600 KB goes out as 256, 256 and 88 KB, each a view straight into the
        // archive's bytes.
        for (qsizetype at = 0; at < data->size(); at += pieceSize) {
            const QByteArrayView piece = data->sliced(at, std::min(pieceSize, data->size() - at));
            crc = ::crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), uInt(piece.size()));
            // Stopping early returns success before the checksum is compared, so only a full run
            // vouches for the content.
            if (!each(piece)) return {};
        }
        if (quint32(crc) != entry.crc32) return std::unexpected(checksum);
        return {};
    }
    if (entry.uncompressedSize == 0) return {};
    const Failure wouldNotInflate = Failure::damaged(u"a member would not inflate"_qs);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::unexpected(wouldNotInflate);
    // Ends the stream on every way out of the loop below, including a stop asked for by the
    // callback.
    struct End
    {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data->data()));
    stream.avail_in = uInt(data->size());
    // One buffer serves all pieces, so the callback must copy what it wants to keep after it
    // returns.
    QByteArray out(pieceSize, Qt::Uninitialized);
    uLong crc = ::crc32(0L, Z_NULL, 0);
    quint64 written = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        // Never more than the directory declares; once that much is out, one byte more of room
        // only lets the stream reach its end, and any byte written there is one too many.
        const quint64 left = entry.uncompressedSize - written;
        // A member of 300000 bytes gets room for 262144, then 37856, then 1 if the stream has not
        // reported its end by then.
        const quint64 room = left == 0 ? 1 : std::min<quint64>(quint64(pieceSize), left);
        stream.avail_out = uInt(room);
        result = inflate(&stream, Z_NO_FLUSH);
        const quint64 got = room - stream.avail_out;
        if (result != Z_OK && result != Z_STREAM_END) return std::unexpected(wouldNotInflate);
        // Only possible when nothing was left and the spare byte got filled; checking here keeps
        // that byte from the callback.
        if (got > left) return std::unexpected(wouldNotInflate);
        written += got;
        if (got > 0) {
            crc = ::crc32(crc, reinterpret_cast<const Bytef*>(out.constData()), uInt(got));
            if (!each(QByteArrayView(out.constData(), qsizetype(got)))) return {};
        }
        if (result == Z_STREAM_END) break;
        // Out of input before the stream's end: not the member the directory describes.
        if (got == 0 && stream.avail_in == 0) return std::unexpected(wouldNotInflate);
    }
    // Catches a stream that ends properly but too soon, such as 900 bytes where 1000 were
    // declared.
    if (written != entry.uncompressedSize) return std::unexpected(wouldNotInflate);
    if (quint32(crc) != entry.crc32) return std::unexpected(checksum);
    return {};
}

// Applies the same checks as memberData, then builds the whole member in memory and compares its
// checksum before returning any of it.
std::expected<QByteArray, Failure> extract(const Entry& entry, QByteArrayView bytes)
{
    if (entry.isEncrypted) return std::unexpected(Failure::encrypted());
    const quint64 length = quint64(bytes.size());
    const quint64 header = entry.localHeaderOffset;
    if (header > length || length - header < localHeaderSize || uint32(bytes, header) != localSignature)
        return std::unexpected(Failure::damaged(u"a member header"_qs));
    const quint64 start = header + localHeaderSize + uint16(bytes, header + 26) + uint16(bytes, header + 28);
    if (start > length || entry.compressedSize > length - start)
        return std::unexpected(Failure::damaged(u"a member's bytes"_qs));
    const QByteArrayView data = bytes.sliced(qsizetype(start), qsizetype(entry.compressedSize));

    QByteArray out;
    switch (entry.method) {
    case 8:
        if (entry.uncompressedSize == 0) return QByteArray();
        if (entry.uncompressedSize > maxMemberSize) return std::unexpected(Failure::tooLarge());
        if (entry.uncompressedSize > maxInflateRatio * std::max<quint64>(entry.compressedSize, 1))
            return std::unexpected(Failure::damaged(u"a member's size"_qs));
        if (auto inflated = inflateMember(data, entry.uncompressedSize))
            out = std::move(*inflated);
        else
            return std::unexpected(inflated.error());
        break;
    case 0:
        if (entry.compressedSize > maxMemberSize) return std::unexpected(Failure::tooLarge());
        // Copies the bytes, so the result does not depend on the archive staying in memory.
        out = data.toByteArray();
        break;
    default:
        return std::unexpected(Failure::unsupported(u"compression method %1"_qs.arg(entry.method)));
    }
    const auto crc =
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()));
    if (quint32(crc) != entry.crc32) return std::unexpected(Failure::damaged(u"a member's checksum"_qs));
    return out;
}

} // namespace kv::ZipReader
