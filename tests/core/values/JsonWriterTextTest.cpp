// The writer of text gives the bytes QJsonDocument writes for the same object built as QJson
// values, which stands as the independent answer here.
#include "core/values/IndentedJson.h"
#include "core/values/JsonWriter.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

using namespace kv;

namespace {

// QJsonObject keeps its keys sorted, so this answer does not depend on the order in which a test
// lists or sets them. Indented output ends with a line break, which the comparison has to allow
// for.
QByteArray qtText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray writtenText(JsonWriter& w)
{
    // takeText() ends at the closing brace, while QJsonDocument's indented text has a line break
    // after it. Adding it here lets the tests compare whole byte arrays.
    return w.takeText() + '\n';
}

// Builds a text from raw UTF-16 units, so that lone surrogate halves and a zero unit reach the
// writer unchanged. The length is passed explicitly because a zero unit would otherwise end the
// text, and QString copies the units, so the list need not outlive the call.
QString fromUnits(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

TEST(JsonWriterText, TextsAreEscapedAsQtWritesThem)
{
    const QList<QString> texts = {
        QString(),
        u"plain"_qs,
        u"quote \" backslash \\ slash / end"_qs,
        u"\b\f\n\r\t"_qs,
        fromUnits({0x0, 0x1, 0x1f, 0x7f, 0x80}),
        u"é ß € 中文 ﬀ"_qs,
        fromUnits({0xd83d, 0xde00, u'x'}),           // a pair: one character
        fromUnits({0xd83d}),                         // a lone high half at the end
        fromUnits({0xd83d, u'a'}),                   // a high half before another character
        fromUnits({0xde00, u'b'}),                   // a lone low half
        fromUnits({0xdbff, 0xdfff, 0xfffd, 0xffff}), // the last pair and the last units
        fromUnits({0xd800, 0xd800, 0xdc00}),         // a lone half before a pair
    };
    for (const QString& text : texts) {
        JsonWriter w = JsonWriter::text(0);
        w.set(u"t", text);
        // A failure prints the number of UTF-16 units instead of the text, since several of these
        // texts hold control characters or broken pairs.
        EXPECT_EQ(writtenText(w), qtText(QJsonObject{{u"t"_qs, text}})) << text.toStdU16String().size();
    }

    // Random texts over the units that matter: ASCII, controls, two- and three-byte characters and
    // both halves of surrogate pairs, in every order.
    const char16_t pool[] = {u'a', u'"', u'\\', u'/', 0x1, 0x1f, 0x7f, 0xe9, 0x7ff, 0x800, 0xfeff, 0xd800, 0xdbff, 0xdc00, 0xdfff};
    // The fixed seed gives the same texts on every run, so the round number printed by a failure
    // is enough to find its text again.
    QRandomGenerator random(71);
    for (int round = 0; round < 300; ++round) {
        QString text;
        // bounded(12) gives 0 to 11, so empty texts come up too. The length is drawn once, and i
        // then counts down to zero.
        for (int i = random.bounded(12); i > 0; --i)
            text.append(QChar(pool[random.bounded(int(std::size(pool)))]));
        JsonWriter w = JsonWriter::text(0);
        w.set(u"t", text);
        ASSERT_EQ(writtenText(w), qtText(QJsonObject{{u"t"_qs, text}})) << round;
    }
}

TEST(JsonWriterText, NumbersAreWrittenAsQtWritesThem)
{
    const double two53 = 9007199254740992.0;
    // Beside plain fractions these are the edges of the format: both zeros, the smallest and
    // largest magnitudes, and whole numbers around 2^53, where doubles begin to lie 2 apart, so
    // two53 + 2 is the next one up. JSON has no NaN or infinity, and Qt writes null for them.
    const QList<double> doubles = {0.0,     -0.0,         1.0,       -1.0,       0.1,       -2.5,
                                   1e-7,    123456.789,   1e15,      1e20,       -1e21,     1.5e300,
                                   5e-324,  two53,        -two53,    two53 + 2,  -two53 - 2, 1e16,
                                   3.0e18,  1.0 / 3.0,    2.0 / 3.0, 4.35,       100.0,     1e-300,
                                   std::numeric_limits<double>::max(),           std::nan(""),
                                   std::numeric_limits<double>::infinity(),      -std::numeric_limits<double>::infinity()};
    for (double d : doubles) {
        JsonWriter w = JsonWriter::text(0);
        w.set(u"n", d);
        EXPECT_EQ(writtenText(w), qtText(QJsonObject{{u"n"_qs, d}})) << d;
    }
    // 9007199254740993 is 2^53 + 1, which no double holds: an integer passed through a double on
    // its way to the text would come out ending in 992. The two limits test the same at full
    // width.
    const QList<qint64> integers = {0, 7, -7, 2147483647, -2147483648LL, 9007199254740993LL,
                                    std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (qint64 i : integers) {
        JsonWriter w = JsonWriter::text(0);
        w.set(u"n", i);
        EXPECT_EQ(writtenText(w), qtText(QJsonObject{{u"n"_qs, i}})) << i;
        // The same number inside a QJson value given to the writer.
        JsonWriter v = JsonWriter::text(0);
        // A whole number and a fraction stand side by side here: for 7 the list is 7 and 0.875.
        // The integer has to stay exact inside the array as well.
        v.set(u"n", QJsonValue(QJsonArray{i, double(i) / 8}));
        EXPECT_EQ(writtenText(v), qtText(QJsonObject{{u"n"_qs, QJsonArray{i, double(i) / 8}}})) << i;
    }
}

TEST(JsonWriterText, NestingListsAndKeysComeOutAsQtWritesThem)
{
    // The id is given in small letters and braces but expected below in capitals without braces,
    // both as a single value and in a list.
    const QUuid id = QUuid::fromString(u"{5a4f1c2e-0b3d-4e6f-8a9b-0c1d2e3f4a5b}");
    JsonWriter w = JsonWriter::text(0);
    w.set(u"zeta", true);
    w.set(u"alpha", u"first"_qs);
    w.set(u"id", id);
    w.set(u"names", QStringList{u"a"_qs, u"b\n"_qs});
    w.set(u"noNames", QStringList());
    // The empty row in the middle has to stay as an empty array, so that the rows after it keep
    // their places.
    w.set(u"rows", QList<QStringList>{{u"1"_qs, u"x"_qs}, {}, {u"y"_qs}});
    w.set(u"noRows", QList<QStringList>());
    w.set(u"ids", QList<QUuid>{id});
    w.set(u"map", QMap<QString, QString>{{u"b"_qs, u"2"_qs}, {u"a"_qs, u"1"_qs}});
    w.set(u"emptyObject", QJsonObject());
    w.set(u"emptyArray", QJsonArray());
    w.set(u"deep", QJsonObject{{u"k"_qs, QJsonArray{QJsonObject{}, QJsonArray{}, QJsonArray{1, u"s"_qs}, false,
                                                     QJsonValue::Null}}});
    w.set(u"alpha", u"again"_qs); // the last value of a key stands
    w.set(u"Upper", 1);           // capitals sort before small letters
    w.set(u"\u00e9t\u00e9", 2);   // and other characters after them
    // The keys are set as b, a, inner, none, so the child must be sorted by itself, apart from its
    // parent. The object left empty by its function still has to appear under its key.
    w.setObject(u"child", [](JsonWriter& c) {
        c.set(u"b", 1);
        c.set(u"a", QStringList{u"x"_qs});
        c.setObject(u"inner", [](JsonWriter& i) { i.set(u"x", 0.5); });
        c.setObject(u"none", [](JsonWriter&) {});
    });
    const QList<int> counts = {1, 2};
    // The function runs once for each element with a writer of its own, so counts 1 and 2 give two
    // objects. The empty list inside each one checks the indentation of an empty array at depth.
    w.setObjectList(u"children", counts, [](JsonWriter& c, int n) {
        c.set(u"n", n);
        c.setObjectList(u"empty", QList<int>(), [](JsonWriter&, int) {});
    });
    w.setObjectList(u"noChildren", QList<int>(), [](JsonWriter&, int) {});
    // Values kept as they were follow the written ones.
    const QJsonArray kept{u"kept"_qs, QJsonObject{{u"x"_qs, 1}}};
    // The kept values are a text and an object, so what follows the written objects need not be an
    // object itself. With no elements, as in the next call, the kept values make up the whole
    // list.
    w.setObjectList(u"mixed", counts, [](JsonWriter& c, int n) { c.set(u"n", n); }, kept);
    w.setObjectList(u"keptOnly", QList<int>(), [](JsonWriter&, int) {}, kept);
    // Here the function returns a finished QJson value for each element instead of filling a
    // writer.
    w.setList(u"encoded", counts, [](int n) { return QJsonObject{{u"m"_qs, n}}; });

    // The order of the entries here does not matter, as QJsonObject sorts them. alpha appears
    // once, with the value set last.
    const QJsonObject expected{
        {u"zeta"_qs, true},
        {u"alpha"_qs, u"again"_qs},
        {u"id"_qs, u"5A4F1C2E-0B3D-4E6F-8A9B-0C1D2E3F4A5B"_qs},
        {u"names"_qs, QJsonArray{u"a"_qs, u"b\n"_qs}},
        {u"noNames"_qs, QJsonArray()},
        {u"rows"_qs, QJsonArray{QJsonArray{u"1"_qs, u"x"_qs}, QJsonArray(), QJsonArray{u"y"_qs}}},
        {u"noRows"_qs, QJsonArray()},
        {u"ids"_qs, QJsonArray{u"5A4F1C2E-0B3D-4E6F-8A9B-0C1D2E3F4A5B"_qs}},
        {u"map"_qs, QJsonObject{{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}}},
        {u"emptyObject"_qs, QJsonObject()},
        {u"emptyArray"_qs, QJsonArray()},
        {u"deep"_qs, QJsonObject{{u"k"_qs, QJsonArray{QJsonObject{}, QJsonArray{}, QJsonArray{1, u"s"_qs}, false,
                                                       QJsonValue::Null}}}},
        {u"Upper"_qs, 1},
        {u"\u00e9t\u00e9"_qs, 2},
        {u"child"_qs, QJsonObject{{u"b"_qs, 1},
                                  {u"a"_qs, QJsonArray{u"x"_qs}},
                                  {u"inner"_qs, QJsonObject{{u"x"_qs, 0.5}}},
                                  {u"none"_qs, QJsonObject()}}},
        {u"children"_qs, QJsonArray{QJsonObject{{u"n"_qs, 1}, {u"empty"_qs, QJsonArray()}},
                                    QJsonObject{{u"n"_qs, 2}, {u"empty"_qs, QJsonArray()}}}},
        {u"noChildren"_qs, QJsonArray()},
        {u"mixed"_qs, QJsonArray{QJsonObject{{u"n"_qs, 1}}, QJsonObject{{u"n"_qs, 2}}, u"kept"_qs,
                                 QJsonObject{{u"x"_qs, 1}}}},
        {u"keptOnly"_qs, QJsonArray{u"kept"_qs, QJsonObject{{u"x"_qs, 1}}}},
        {u"encoded"_qs, QJsonArray{QJsonObject{{u"m"_qs, 1}}, QJsonObject{{u"m"_qs, 2}}}},
    };
    EXPECT_EQ(writtenText(w), qtText(expected));

    // An empty object, and a writer deeper in a document.
    JsonWriter empty = JsonWriter::text(0);
    EXPECT_EQ(writtenText(empty), qtText(QJsonObject()));
    // At depth 1 the members are indented by eight blanks and the closing brace by four, as for a
    // value inside an outermost object. The opening brace gets no indentation because it follows
    // its key on the same line, and no line break comes after the end.
    JsonWriter deeper = JsonWriter::text(1);
    deeper.set(u"l", QStringList{u"v"_qs});
    EXPECT_EQ(u"x: "_qs.toUtf8() + deeper.takeText(), "x: {\n        \"l\": [\n            \"v\"\n        ]\n    }");
}

// The same writing calls give the object as QJson values, which QJsonDocument writes as the text.
TEST(JsonWriterText, ObjectWriterGivesTheSameDocument)
{
    // One function fills both kinds of writer, so any difference comes from the writers and not
    // from the calls. The keys come as b, a, c and include a negative zero and an empty row, where
    // the two could part.
    const auto write = [](JsonWriter& w) {
        w.set(u"b", QList<QStringList>{{u"1"_qs}, {}});
        w.setObject(u"a", [](JsonWriter& c) { c.set(u"x", -0.0); });
        w.setObjectList(u"c", QList<int>{3}, [](JsonWriter& c, int n) { c.set(u"n", n); });
    };
    // A writer made without text(0) collects QJson values and hands them over through take(),
    // where the other gives bytes through takeText().
    JsonWriter object;
    write(object);
    JsonWriter text = JsonWriter::text(0);
    write(text);
    EXPECT_EQ(writtenText(text), qtText(object.take()));
}

} // namespace
