#pragma once

// Reading a zip archive held in memory, as far as a workbook needs it: the member list from the
// central directory and the bytes of one member, stored or DEFLATE-compressed.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

namespace kv::ZipReader {

struct Entry
{
    QString name;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint64 localHeaderOffset = 0;
    int method = 0;
    bool isEncrypted = false;
    quint32 crc32 = 0;

    bool operator==(const Entry&) const = default;
};

struct Failure
{
    enum class Kind { unsupported, damaged, notAZip, encrypted, tooLarge };

    Kind kind = Kind::notAZip;
    QString text; // what is unsupported or damaged

    static Failure unsupported(QString text) { return {Kind::unsupported, std::move(text)}; }
    static Failure damaged(QString text) { return {Kind::damaged, std::move(text)}; }
    static Failure notAZip() { return {Kind::notAZip, {}}; }
    static Failure encrypted() { return {Kind::encrypted, {}}; }
    // A member that would unpack past maxMemberSize.
    static Failure tooLarge() { return {Kind::tooLarge, {}}; }

    QString sentence() const;

    bool operator==(const Failure&) const = default;
};

// A member is refused as too large when it claims more than this, and as damaged when it claims
// more than this ratio of its compressed size: DEFLATE cannot expand beyond about 1032:1, so a
// bigger claim is a lie that would only serve to exhaust memory.
inline constexpr quint64 maxMemberSize = 256ull * 1024 * 1024;
inline constexpr quint64 maxInflateRatio = 1000;

std::expected<QList<Entry>, Failure> entries(QByteArrayView bytes);
std::expected<QByteArray, Failure> extract(const Entry& entry, QByteArrayView bytes);

// The member's bytes handed out a piece at a time, never held whole: `each` answers false to stop
// early (no failure). Fails as extract does; a member that turns out damaged fails after the
// pieces before the damage were handed out.
std::expected<void, Failure> extractInPieces(const Entry& entry, QByteArrayView bytes,
                                             const std::function<bool(QByteArrayView piece)>& each);

// The offset of the central directory named by the end record nearest the end; none without one.
std::optional<quint64> directoryOffset(QByteArrayView bytes);

// Little-endian numbers; 0 when they would run past the end.
quint16 uint16(QByteArrayView bytes, quint64 offset);
quint32 uint32(QByteArrayView bytes, quint64 offset);

} // namespace kv::ZipReader
