#include "store/PiecedText.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <vector>

using namespace kv;

namespace {

// The bytes with each `from` replaced by `to`, made the plain way: what a pieced text must hold.
QByteArray piecedTextPlainReplaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    return text.replace(from, to);
}

std::vector<qsizetype> piecedTextPlaces(const QByteArray& text, const QByteArray& from)
{
    std::vector<qsizetype> places;
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from, at + from.size()))
        places.push_back(at);
    return places;
}

// Whether every byte of the text is held in one of the arrays: nothing of its own beside them.
bool piecedTextHeldIn(const PiecedText& text, const QList<QByteArray>& arrays)
{
    bool inside = true;
    text.forEachStretch([&](const QByteArray& array, QByteArrayView) {
        inside = inside && std::any_of(arrays.begin(), arrays.end(),
                                       [&](const QByteArray& held) { return held.constData() == array.constData(); });
    });
    return inside;
}

} // namespace

// Replacements at the start, the end, side by side, the whole text, by nothing and by longer
// names, made again and again on the text they made and back: the bytes are always the plain
// replacement's, and the text holds no bytes of its own beside the first text and the names.
TEST(PiecedTextTest, ReplacementsGiveThePlainBytesAndShareTheRest)
{
    struct Case
    {
        const char* what;
        QByteArray text;
        QByteArray from;
        QByteArray to;
    };
    const Case cases[] = {
        {"in the middle", R"({"a":"Orders","b":1})", R"("Orders")", R"("Sales")"},
        {"at both ends", R"("Orders","x","Orders")", R"("Orders")", R"("A far longer name")"},
        {"side by side", R"(["Orders""Orders"])", R"("Orders")", R"("S")"},
        {"the whole text", R"("Orders")", R"("Orders")", R"("Sales")"},
        {"by nothing", R"([1,"Orders",2])", R"("Orders")", ""},
        {"nowhere", R"({"a":1})", R"("Orders")", R"("Sales")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PiecedText first(c.text);
        const auto places = piecedTextPlaces(c.text, c.from);
        const PiecedText once = first.replacedAt(places, c.from.size(), c.to);
        const QByteArray expected = piecedTextPlainReplaced(c.text, c.from, c.to);
        EXPECT_EQ(once.joined(), expected);
        EXPECT_EQ(once.size(), expected.size());
        EXPECT_EQ(once, PiecedText(expected));
        EXPECT_EQ(once == first, expected == c.text);
        EXPECT_TRUE(piecedTextHeldIn(once, {c.text, c.to}));
        QByteArray scratch;
        EXPECT_EQ(once.view(scratch).toByteArray(), expected);

        // Back and forth on the texts made: each round gives the plain bytes again, held in the
        // same arrays. (A text replaced by nothing has no places to go back to.)
        if (c.to.isEmpty()) continue;
        PiecedText now = once;
        QByteArray plain = expected;
        for (int round = 0; round < 3; ++round) {
            const PiecedText back = now.replacedAt(piecedTextPlaces(plain, c.to), c.to.size(), c.from);
            EXPECT_EQ(back.joined(), c.text) << "round " << round;
            EXPECT_TRUE(piecedTextHeldIn(back, {c.text, c.to, c.from})) << "round " << round;
            now = back.replacedAt(piecedTextPlaces(c.text, c.from), c.from.size(), c.to);
            EXPECT_EQ(now.joined(), expected) << "round " << round;
            EXPECT_TRUE(piecedTextHeldIn(now, {c.text, c.to, c.from})) << "round " << round;
        }
    }
}

// Texts with the same bytes held in different pieces are equal, texts that differ in one byte
// anywhere are not; only texts held in the same stretches of the same arrays share.
TEST(PiecedTextTest, EqualityLooksAtTheBytesAndSharingAtTheMemory)
{
    const QByteArray text = R"({"a":"Orders","b":"Orders"})";
    const QByteArray from = R"("Orders")";
    const PiecedText whole(text);
    const PiecedText pieced = whole.replacedAt(piecedTextPlaces(text, from), from.size(), QByteArray(from));
    EXPECT_EQ(pieced, whole);
    EXPECT_FALSE(pieced.sharesWith(whole));
    EXPECT_TRUE(pieced.sharesWith(PiecedText(pieced)));
    EXPECT_TRUE(whole.sharesWith(PiecedText(text)));
    EXPECT_FALSE(whole.sharesWith(PiecedText(QByteArray(text.constData(), text.size()))));
    for (qsizetype at = 0; at < text.size(); ++at) {
        QByteArray other = text;
        other[at] = '#';
        EXPECT_NE(pieced, PiecedText(other)) << at;
    }
    EXPECT_NE(pieced, PiecedText(text.chopped(1)));
    EXPECT_EQ(PiecedText(), PiecedText(QByteArray()));
    EXPECT_TRUE(PiecedText().isEmpty());
}

// A text replaced throughout is held as the text it was made from and the replacement: renamed
// on from the name it was given, it is still the first text with one replacement; renamed back, it
// is the first text itself. Renamed where the replacement did not put its name, it is held in
// pieces. Whatever it is held as, the bytes are the plain replacement's.
TEST(PiecedTextTest, ATextReplacedThroughoutIsTheTextItWasMadeFromAndTheReplacement)
{
    const QByteArray text = R"({"a":"Orders","b":["Orders",1],"c":"Ordersx"})";
    const QByteArray orders = R"("Orders")";
    const QByteArray sales = R"("Sales")";
    const QByteArray clients = R"("A much longer name")";
    PiecedText::Replacements replacements;
    const PiecedText first(text);
    const auto replaced = [&](const PiecedText& from, const QByteArray& plain, const QByteArray& name,
                              const QByteArray& to) {
        return from.replacedThroughout(piecedTextPlaces(plain, name), replacements.of(name, to), replacements);
    };
    const auto arraysOf = [](const PiecedText& made) {
        QSet<const char*> arrays;
        made.forEachArray([&](const QByteArray& array) { arrays.insert(array.constData()); });
        return arrays;
    };

    const QByteArray asSales = piecedTextPlainReplaced(text, orders, sales);
    const PiecedText once = replaced(first, text, orders, sales);
    EXPECT_EQ(once.joined(), asSales);
    EXPECT_EQ(once, PiecedText(asSales));
    EXPECT_TRUE(arraysOf(once).contains(text.constData()));
    EXPECT_EQ(once.formBytes(), replaced(PiecedText(QByteArray(text)), text, orders, sales).formBytes());
    EXPECT_EQ(once.form(), replaced(PiecedText(QByteArray(text)), text, orders, sales).form())
        << "texts replaced alike share the replacement";

    const QByteArray asClients = piecedTextPlainReplaced(text, orders, clients);
    const PiecedText onwards = replaced(once, asSales, sales, clients);
    EXPECT_EQ(onwards.joined(), asClients);
    EXPECT_EQ(onwards.size(), asClients.size());
    EXPECT_TRUE(arraysOf(onwards).contains(text.constData())) << "still the first text and a replacement";
    EXPECT_NE(onwards.form(), once.form());

    const PiecedText back = replaced(onwards, asClients, clients, orders);
    EXPECT_EQ(back.joined(), text);
    EXPECT_TRUE(back.sharesWith(first));
    EXPECT_EQ(back.form(), nullptr);

    // Another name replaced on the renamed text: held in pieces of the texts before.
    const QByteArray other = R"("Ordersx")";
    const PiecedText pieced = replaced(once, asSales, other, sales);
    EXPECT_EQ(pieced.joined(), piecedTextPlainReplaced(asSales, other, sales));
    EXPECT_TRUE(piecedTextHeldIn(pieced, {text, sales}));

    // Nowhere to replace: the same text.
    EXPECT_TRUE(replaced(first, text, R"("Nowhere")", sales).sharesWith(first));
}
