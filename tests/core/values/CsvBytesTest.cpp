#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

using namespace kv;

namespace {

// Lines that test every rule of the cell split: quotes opened after blanks, doubled quotes, text
// after a closing quote, quotes inside unquoted text, quotes never closed, Unicode spaces around
// cells, non-ASCII text and empty cells.
const char* const awkwardLines[] = {
    "",
    ",",
    "a,b,",
    " a , b ,c",
    "\"x, y\",z",
    "\"say \"\"hi\"\"\",2",
    "  \"ab\"  ,c",
    "\"ab\"  x ,c",
    "5\" |,d",
    "\"unclosed, a, b",
    "a,\"unclosed",
    "\xC2\xA0x\xC2\xA0,\xE3\x80\x80y\xE2\x80\xAF,\xE1\x9A\x80",
    "\"\" \"x\",y",
    "\"a\" \"b\",c",
    "Zürich,Köln,\"Genève, GE\"",
    "\xC3\xA9,\t\ttab\t,\t",
    "a\"b,c\"",
    " \"q\" ",
    "\"\"",
    "\"\"\"\"",
    "\"\xE2\x80\x83\",\"  \"",
    "x;y;\"a;b\";\"\"",
    "tab\there\t\"quoted\ttab\"\t",
    "\"a\"\"\",\"\"\"b\"",
    ",,,",
    "\"multi\nline\",next",
    "  ",
    "\xE2\x80\x82\"lead\"",
    // Cells longer than a vector block, and plain cells ending in blanks of every width.
    "a long plain cell of many bytes,\"and a long quoted one, with a comma\",x y z \t",
    "x\xE2\x80\x83,y\xC2\xA0 ,\"q\"x,\"\",end\xE3\x80\x80",
    "12345678901234567\"890,a,\"12345678901234567\"\"8\"",
};

const QChar delimiters[] = {u',', u';', u'\t', noDelimiter};

} // namespace

TEST(CsvBytes, SplitsLinesAsTheTextSplitDoes)
{
    CsvBytes::LineCells cells;
    for (const char* line : awkwardLines) {
        const QByteArray bytes(line);
        for (QChar delimiter : delimiters) {
            const QStringList careful = splitCSVLine(QString::fromUtf8(bytes), delimiter);
            cells.split(bytes, CsvBytes::delimiterByte(delimiter));
            EXPECT_EQ(cells.texts(), careful) << line << " / " << int(delimiter.unicode());
            // Stopping at a wanted cell gives that cell as the whole split does.
            for (qsizetype wanted = 0; wanted < careful.size(); ++wanted) {
                cells.split(bytes, CsvBytes::delimiterByte(delimiter), wanted);
                ASSERT_GT(cells.size(), wanted) << line;
                EXPECT_EQ(cells.text(wanted), careful[wanted]) << line << " cell " << wanted;
            }
            EXPECT_EQ(CsvBytes::endsInsideQuotes(bytes, CsvBytes::delimiterByte(delimiter)),
                      endsInsideQuotes(QString::fromUtf8(bytes), delimiter))
                << line << " / " << int(delimiter.unicode());
        }
    }
}

TEST(CsvBytes, CountsLineBreaksAsTheLineCutterDoes)
{
    // The count of breaks plus an unfinished last line is the number of lines the text cuts into,
    // empty ones included; every split of the bytes into pieces counts alike.
    // Every kind of break at every place of a block that the scan takes at once, a CR LF pair
    // across the blocks' edges too, among letters whose last bytes look like breaks (é, è, Å).
    QByteArray mixed;
    const QByteArray pieces[] = {"ab\r\n", "c\n",         "d\r", "\xC3\xA9", "e\v", "\xE2\x80\xA8",
                                 "f\f",     "\xC2\x85\n", "\n",  "\xC3\xA8", "\r",  "\xC3\x85"};
    for (int i = 0; i < 400; ++i)
        mixed += pieces[i % std::size(pieces)] + QByteArray(i % 7, 'x');
    const QByteArray texts[] = {
        mixed,
        mixed.sliced(1),
        QByteArray(200, 'x') + "\r\n",
        "",
        "a\nb\n",
        "a\r\nb\r\n\r\nc",
        "a\rb\r",
        "a\vb\fc",
        "a\xC2\x85"
        "b\xE2\x80\xA8"
        "c\xE2\x80\xA9",
        "\xC3\xA9\xC2\xA9\xE2\x80\xA8\n",
        "no break at all \xC3\xA9",
        "\r",
        "\n\n\n",
    };
    for (const QByteArray& text : texts) {
        const qint64 expected = physicalLines(QString::fromUtf8(text)).size();
        for (qsizetype piece : {1, 2, 3, 17, 63, 64, 65, 1000, 100000}) {
            CsvBytes::BreakCounter counter;
            for (qsizetype at = 0; at < text.size(); at += piece)
                counter.add(text.constData() + at, std::min(piece, text.size() - at));
            const qint64 lines = counter.breaks + (text.isEmpty() || counter.endedLine ? 0 : 1);
            EXPECT_EQ(lines, expected) << text.toStdString() << " in pieces of " << piece;
        }
    }
}

TEST(CsvBytes, FindsFoldedNeedlesAsTheTextSearchDoes)
{
    struct Case
    {
        QByteArray haystack;
        const char* needle;
    };
    const Case cases[] = {
        {"Customer 0012345,Berlin", "customer 00123"},
        {"CUSTOMER 0012345", "customer 00123"},
        {"customer 0012 345", "customer 00123"},
        {"a long line with the needle at its very end: BERG", "berg"},
        {"berg at the start of a line longer than sixteen bytes", "berg"},
        {"ber", "berg"},
        {"Nürnberg", "berg"},
        {"@@@``", "`"},
        {"[\\]^_", "{"},
        {"x", ""},
    };
    for (const auto& c : cases) {
        const bool careful = QString::fromUtf8(c.haystack).toLower().contains(QString::fromUtf8(c.needle));
        EXPECT_EQ(CsvBytes::containsFolded(c.haystack, c.needle), careful) << c.haystack.toStdString();
    }
    EXPECT_TRUE(CsvBytes::equalsFolded("BeRLin", "berlin"));
    EXPECT_FALSE(CsvBytes::equalsFolded("Berlin ", "berlin"));
}

TEST(CsvBytes, FindsTheFirstPlaceWhereverItLiesInTheVectorBlocks)
{
    // Every place in a line longer than two of the widest vector blocks, so that each place is met
    // at the start, inside and at the end of a block, and in the tail tried byte by byte.
    const qsizetype length = 90;
    for (qsizetype at = 0; at < length; ++at) {
        for (const char b : {'\n', '\v', '\f', '\r', char(0x85), char(0xA8), char(0xA9)}) {
            QByteArray line(length, 'x');
            line[at] = b;
            for (qsizetype from : {qsizetype(0), std::min(at, qsizetype(5))})
                EXPECT_EQ(CsvBytes::findBreakByte(line.constData(), from, line.size()), at)
                    << "byte " << int(uchar(b)) << " at " << at << " from " << from;
        }
        const QByteArray plain(length, 'x');
        EXPECT_EQ(CsvBytes::findBreakByte(plain.constData(), at, plain.size()), length);

        QByteArray delimited = plain;
        delimited[at] = ',';
        if (at >= 40) delimited[at - 40] = ',';
        const auto counted = CsvBytes::countByte(delimited, ',');
        EXPECT_EQ(counted.count, at >= 40 ? 2 : 1) << at;
        EXPECT_EQ(counted.last, at) << at;

        QByteArray haystack(length, 'e');
        if (at + 4 <= length) {
            haystack.replace(at, 4, "BeRg");
            if (at + 14 <= length) haystack.replace(at + 10, 4, "berg");
            EXPECT_EQ(CsvBytes::findFolded(haystack, "berg"), at) << at;
        } else {
            haystack.replace(at, length - at, QByteArray("BeRg").left(length - at));
            EXPECT_EQ(CsvBytes::findFolded(haystack, "berg"), -1) << at;
        }
    }
}

TEST(CsvBytes, KnowsUtf8)
{
    EXPECT_TRUE(CsvBytes::isValidUtf8(QByteArray("plain ascii text that runs past sixteen bytes")));
    EXPECT_TRUE(CsvBytes::isValidUtf8(QByteArray("J\xC3\xB6rg,K\xC3\xB6ln \xF0\x9F\x98\x80")));
    EXPECT_FALSE(CsvBytes::isValidUtf8(QByteArray("J\xF6rg,K\xF6ln")));
    EXPECT_FALSE(CsvBytes::isValidUtf8(QByteArray("cut \xC3")));
    EXPECT_FALSE(CsvBytes::isValidUtf8(QByteArray("\xED\xA0\x80 surrogate")));
    EXPECT_FALSE(CsvBytes::isValidUtf8(QByteArray("\xC0\x80 overlong")));
}

TEST(CsvBytes, PassesOverPlainLinesAsTheLineByLineTestWould)
{
    // Random text of the bytes that matter (quotes, delimiters, blanks, every kind of break, a
    // letter whose last byte is also the last byte of a break) against the line-by-line answer,
    // with a comma, a tab, a space or no delimiter at all.
    const QByteArray pieces[] = {"a",    "\"",   ",",        " ",  "\t",       "\n",  "\r\n",         "\r",
                                 "\v",   "\f",   "\xC3\xA9", "\"", "\xC2\x85", "xyz", "\xE2\x80\xA8", "\"",
                                 "\xA9", "\xC2", "\"\n"};
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        const int delimiter = std::array<int, 4>{',', '\t', ' ', -1}[round % 4];
        QByteArray text;
        const int count = int(random() % 120);
        for (int k = 0; k < count; ++k)
            text += pieces[random() % std::size(pieces)];

        // The starts of lines, and whether the cheap test flags each line, as a line source cuts them.
        QList<qsizetype> starts{0};
        QList<bool> flagged;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto b = uchar(text[i]);
            qsizetype breakStart = -1;
            if (b >= 0x0A && b <= 0x0D)
                breakStart = i;
            else if (b == 0x85 && i - 1 >= start && uchar(text[i - 1]) == 0xC2)
                breakStart = i - 1;
            else if ((b == 0xA8 || b == 0xA9) && i - 2 >= start && uchar(text[i - 1]) == 0x80 &&
                     uchar(text[i - 2]) == 0xE2)
                breakStart = i - 2;
            if (breakStart < 0) continue;
            flagged.append(CsvBytes::mayEndInsideQuotes(text.mid(start, breakStart - start), delimiter));
            start = i + 1;
            starts.append(start);
        }
        for (qsizetype from = 0; from < starts.size(); from += 3)
            for (qsizetype target = starts[from]; target <= text.size(); ++target) {
                const qsizetype holding =
                    std::upper_bound(starts.begin(), starts.end(), target) - starts.begin() - 1;
                qsizetype expected = starts[holding];
                for (qsizetype line = from; line < holding; ++line)
                    if (flagged[line]) {
                        expected = starts[line];
                        break;
                    }
                ASSERT_EQ(
                    CsvBytes::passPlainLines(text.constData(), starts[from], target, text.size(), delimiter),
                    expected)
                    << text.toStdString() << " from " << starts[from] << " target " << target << " delimiter "
                    << delimiter;
            }
    }
}
