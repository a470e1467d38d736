#include "core/values/JsonTextBounds.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QByteArray jsonTextRepeated(const QByteArray& piece, qsizetype times)
{
    return piece.repeated(times);
}

} // namespace

// Lengths are counted in the letters a text holds however the file writes them (escapes, letters of
// two, three and four bytes); names are bounded more tightly than other texts; a table's cells are
// not bounded here.
TEST(JsonTextBounds, CountsLettersAndKnowsNamesTextsAndCells)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString longName = u"a name in it has 1,001 characters, and a name may have at most 1,000"_qs;
    const QString longText = u"a text in it has 100,001 characters, and a text may have at most 100,000"_qs;
    struct Case
    {
        const char* what;
        QByteArray json;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"a name at the bound", "{\"name\":\"" + jsonTextRepeated("a", 1000) + "\"}", std::nullopt},
        {"a name past it", "{\"name\":\"" + jsonTextRepeated("a", 1001) + "\"}", longName},
        {"escaped letters count once each", "{\"name\":\"" + jsonTextRepeated("\\u00e9", 1000) + "\"}", std::nullopt},
        {"and past the bound", "{\"name\":\"" + jsonTextRepeated("\\u00e9", 1001) + "\"}", longName},
        {"letters of three bytes", "{\"name\":\"" + jsonTextRepeated("\xe2\x82\xac", 1001) + "\"}", longName},
        {"a letter beyond the first plane counts twice", "{\"name\":\"" + jsonTextRepeated("\xf0\x9f\x98\x80", 501) + "\"}",
         u"a name in it has 1,002 characters, and a name may have at most 1,000"_qs},
        {"an escaped quote does not end the text", "{\"name\":\"" + jsonTextRepeated("\\\"", 1001) + "\"}", longName},
        {"a long key is no name", "{\"" + jsonTextRepeated("k", 2000) + "\":1}", std::nullopt},
        {"a label's text at the text bound", "{\"text\":\"" + jsonTextRepeated("t", 100000) + "\"}", std::nullopt},
        {"past it", "[{\"fields\":[{\"text\":\"" + jsonTextRepeated("t", 100001) + "\"}]}]", longText},
        {"the screens listed are names", "{\"screenOrder\":[\"Home\",\"" + jsonTextRepeated("s", 1001) + "\"]}", longName},
        {"a cell of a table's rows is not bounded here",
         "{\"tables\":[{\"name\":\"T\",\"sampleRows\":[[\"" + jsonTextRepeated("c", 200000) + "\"]]}]}", std::nullopt},
        {"the name after the rows is", "{\"sampleRows\":[[\"x\"]],\"name\":\"" + jsonTextRepeated("n", 1001) + "\"}",
         longName},
        {"what is not JSON passes, for the reader to say so", "{\"name\":\"" + jsonTextRepeated("a", 10), std::nullopt},
        {"a long stretch between short texts is no text",
         "{\"name\":\"a\"," + jsonTextRepeated(" ", 2000) + "\"text\":\"b\"}", std::nullopt},
        {"nor is a long list of numbers", "{\"name\":\"a\",\"n\":[" + jsonTextRepeated("1,", 1000) + "1]}", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonTextBounds::oversized(c.json), c.refusal) << c.what;
    // Indented as the project's files are, every bracket, comma and quote is found wherever the
    // blanks before it end: a missed one would leave the name inside the rows, unbounded.
    for (qsizetype blanks = 0; blanks <= 40; ++blanks) {
        const QByteArray gap = "\n" + QByteArray(blanks, ' ');
        const QByteArray rows = "\"sampleRows\":" + gap + "[" + gap + "[\"x\"" + gap + "]" + gap + "]";
        const QByteArray name = "\"name\":" + gap + "\"" + jsonTextRepeated("n", 1001) + "\"";
        const QByteArray json = "{" + gap + rows + gap + "," + gap + name + gap + "}";
        EXPECT_EQ(JsonTextBounds::oversized(json), longName) << blanks << " blanks";
    }
}
