/*
 * Builds small zip archives in memory, damages chosen bytes, and compares what the reader returns
 * with an exact text or error sentence. Most cases run through one helper that lists the members
 * and extracts the first, so contents and failures come back as the same kind of string. Damage is
 * done at fixed offsets from a directory record's signature or from the archive's end, so those
 * offsets depend on the zip layout and on archives without a trailing comment. Listing, the search
 * for the end record and the bounded number reads have tests of their own.
 */
#include "import/ZipReader.h"
#include "import/ImportSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::makeZip;
using kv::test::ZipMember;

namespace {

// The outcome of extracting the first member: its bytes or the failure's sentence.
QString extractFirst(const QByteArray& zip)
{
    // Listing and extracting fail separately, and either error becomes the result. An empty list
    // gets its own marker, because it is a success and must not look like a member with no bytes.
    const auto entries = ZipReader::entries(zip);
    if (!entries) return entries.error().sentence();
    if (entries->isEmpty()) return u"(no members)"_qs;
    const auto bytes = ZipReader::extract(entries->first(), zip);
    return bytes ? QString::fromUtf8(*bytes) : bytes.error().sentence();
}

// Overwrites as many bytes as the replacement has, so the length and all later offsets stay put.
// The parameter is a copy, which lets one archive serve several cases.
QByteArray patched(QByteArray bytes, qsizetype at, QByteArray with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

QByteArray le32(quint32 v)
{
    // Lowest byte first, as zip stores numbers: 5000 is 0x1388 and becomes 88 13 00 00. The length
    // is passed below because the array has no terminator and may hold zeros.
    const char bytes[] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    return QByteArray(bytes, 4);
}

// 27 characters repeated 20 times give 540 bytes, so the declared sizes that are off by five below
// are 545 and 535.
const QByteArray text = QByteArray("hello hello hello workbook ").repeated(20);

} // namespace

TEST(ZipReader, ExtractsMembersOrSaysWhatIsWrong)
{
    const QByteArray stored = makeZip({{"a.txt", "plain bytes", 0}});
    const qsizetype directory = stored.indexOf(QByteArray("PK\x01\x02", 4));
    // With its compressed size also damaged, this archive has two things wrong. The expected
    // sentence fixes the order of checks: the member's bounds come before its method.
    const QByteArray refused = makeZip({{"a.txt", "x", 14}});
    const qsizetype refusedDirectory = refused.indexOf(QByteArray("PK\x01\x02", 4));
    struct Case
    {
        const char* label;
        QByteArray zip;
        QString expected;
    };
    // Members are written as name, bytes, method, encrypted, declared size, checksum and
    // ready-made compressed stream, with {} leaving a value to the writer. In a directory record,
    // offset 20 holds the compressed size and 42 the local header's position. The 22-byte end
    // record keeps the directory's position six bytes before its end.
    const Case cases[] = {
        {"deflated", makeZip({{"a.txt", text}}), QString::fromUtf8(text)},
        {"stored", stored, "plain bytes"},
        {"too short", "PK\x05\x06", "That file is not a zip archive."},
        {"no end record", QByteArray(100, 'x'), "That file is not a zip archive."},
        {"encrypted even when stored", makeZip({{"a.txt", "x", 0, true}}),
         "That workbook is password-protected."},
        {"method 14", makeZip({{"a.txt", "x", 14}}),
         "This zip uses compression method 14, which is not read here."},
        {"method 12", makeZip({{"a.txt", "x", 12}}),
         "This zip uses compression method 12, which is not read here."},
        {"local header without signature", patched(stored, 0, "XXXX"),
         "The zip is damaged: a member header."},
        {"local header past the end", patched(stored, directory + 42, le32(1u << 30)),
         "The zip is damaged: a member header."},
        {"compressed size past the end", patched(stored, directory + 20, le32(5000)),
         "The zip is damaged: a member's bytes."},
        {"compressed size past the end, refused method", patched(refused, refusedDirectory + 20, le32(5000)),
         "The zip is damaged: a member's bytes."},
        {"not deflate", makeZip({{"a.txt", text, 8, false, {}, {}, QByteArray(40, '\xff')}}),
         "The zip is damaged: a member would not inflate."},
        {"declared size zero gives nothing", makeZip({{"a.txt", text, 8, false, 0u}}), ""},
        {"declared size larger than the stream",
         makeZip({{"a.txt", text, 8, false, quint32(text.size() + 5)}}),
         "The zip is damaged: a member would not inflate."},
        {"declared size smaller than the stream",
         makeZip({{"a.txt", text, 8, false, quint32(text.size() - 5)}}),
         "The zip is damaged: a member would not inflate."},
        {"stream cut before its end block",
         makeZip({{"a.txt", text, 8, false, {}, {}, test::deflateRaw(text).chopped(3)}}),
         "The zip is damaged: a member would not inflate."},
        {"wrong checksum", makeZip({{"a.txt", text, 8, false, {}, 1234u}}),
         "The zip is damaged: a member's checksum."},
        {"wrong checksum stored", makeZip({{"a.txt", "x", 0, false, {}, 1234u}}),
         "The zip is damaged: a member's checksum."},
        {"claims 4 GiB", makeZip({{"a.txt", text, 8, false, 0xFFFFFFFFu}}),
         "A member of the zip is too large: it would unpack to more than 256 MB."},
        {"claims more than 1000 times its bytes", makeZip({{"a.txt", "abc", 8, false, 200000u}}),
         "The zip is damaged: a member's size."},
        {"directory offset past the end", patched(stored, stored.size() - 6, le32(1u << 30)), "(no members)"},
        {"directory offset at bytes without a record", patched(stored, stored.size() - 6, le32(0)),
         "(no members)"},
    };
    // EXPECT lets the remaining cases run after a failure, and the label tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(extractFirst(c.zip), c.expected) << c.label;
}

TEST(ZipReader, ListsTheDirectory)
{
    // Two members share a name on purpose: both must be listed, and extracting the second must
    // give its own bytes, "2", not the first one's.
    QByteArray zip = makeZip({{"same", "1", 0}, {"same", "2", 8}, {"x", "3", 0}});
    const auto entries = ZipReader::entries(zip);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3);
    EXPECT_EQ(entries->at(0).name, "same");
    EXPECT_EQ(entries->at(1).name, "same");
    EXPECT_EQ(entries->at(1).method, 8);
    EXPECT_EQ(ZipReader::extract(entries->at(1), zip).value(), "2");

    // A name that is not UTF-8 is listed with the replacement character.
    const QByteArray bad = makeZip({{QString::fromLatin1("ab"), "x", 0}});
    // The name starts 46 bytes into the directory record. 0xFF never occurs in UTF-8, so "ab"
    // should list as the replacement character followed by b.
    const QByteArray broken = patched(bad, bad.indexOf(QByteArray("PK\x01\x02", 4)) + 46, "\xff");
    EXPECT_EQ(ZipReader::entries(broken).value().first().name, QString(QChar(0xFFFD)) + u'b');

    // A name that runs past the end of the bytes.
    QByteArray cut = makeZip({{"abc", "x", 0}});
    const qsizetype directory = cut.indexOf(QByteArray("PK\x01\x02", 4));
    // Offset 28 is the name's length, now 255 where the name has three bytes. The explicit length
    // 2 keeps the zero byte in the literal.
    cut = patched(cut, directory + 28, QByteArray("\xff\x00", 2));
    EXPECT_EQ(ZipReader::entries(cut).error().sentence(), "The zip is damaged: a member name.");
}

TEST(ZipReader, FindsTheEndRecordBehindAComment)
{
    // 65535 is the largest comment its 16-bit length field can state, so the end record lies as
    // far from the end as the format allows.
    const QByteArray longComment(65535, 'c');
    EXPECT_EQ(extractFirst(makeZip({{"a", "body", 0}}, longComment)), "body");
    // A signature inside the comment, nearer the end, is taken for the end record; here it points
    // at nothing, so the list is empty.
    QByteArray comment = QByteArray(40, 'c') + QByteArray("PK\x05\x06", 4) + QByteArray(12, '\0') + le32(3) +
                         QByteArray(2, '\0');
    EXPECT_EQ(extractFirst(makeZip({{"a", "body", 0}}, comment)), "(no members)");
}

TEST(ZipReader, ReadsLittleEndianNumbersWithinBounds)
{
    const QByteArray bytes("\x01\x02\x03\x04", 4);
    EXPECT_EQ(ZipReader::uint16(bytes, 0), 0x0201);
    EXPECT_EQ(ZipReader::uint32(bytes, 0), 0x04030201u);
    // Two bytes from offset 3 would need a fifth byte, so the read gives 0 instead of a partial
    // number.
    EXPECT_EQ(ZipReader::uint16(bytes, 3), 0);
    EXPECT_EQ(ZipReader::uint32(bytes, 1), 0u);
    // Cut to 32 bits, this offset would be 0 and the read would give 0x04030201, so the expected 0
    // also guards the width of the bounds check.
    EXPECT_EQ(ZipReader::uint32(bytes, quint64(1) << 40), 0u);
}
