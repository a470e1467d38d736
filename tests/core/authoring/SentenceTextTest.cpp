/*
 * Checks how sentences are taken apart before they are read as steps. Quoted texts are found first
 * and can be swapped for numbered marks, so that commas and words inside them do not cut the
 * sentence; the marked text is then split into clauses. The tests also put the quotes back and
 * compare the result with what went in.
 */
#include "core/authoring/SentenceText.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A span includes both quote marks and its end lies one past the closing one. Taking two off the
// length leaves the inner text, so a span of just two marks gives an empty text and not a missing
// one.
QStringList quotedTexts(const QString& text)
{
    QStringList texts;
    for (const SentenceText::Span& span : SentenceText::quotedSpans(text))
        texts.append(text.mid(span.start + 1, span.end - span.start - 2));
    return texts;
}

} // namespace

// The one reader of quoted texts both sentence readers use: every kind of quote, quotes inside
// quotes, apostrophes inside words and quotes that do not balance.
TEST(SentenceTextTest, ReadsQuotedTextsWhole)
{
    struct Case
    {
        QString text;
        QStringList quoted;
    };
    // With marks that do not balance, the outermost pair counts: three straight quotes in the “Say
    // "hi" now” row give one text with a quote left inside it.
    const Case cases[] = {
        {u"no quotes here"_qs, {}},
        {u"Zeige „Hallo“ und „Welt“"_qs, {u"Hallo"_qs, u"Welt"_qs}},
        {u"say “Hi”, «Salut» and ‘Hey’"_qs, {u"Hi"_qs, u"Salut"_qs, u"Hey"_qs}},
        {u"say 'Hi There'"_qs, {u"Hi There"_qs}},
        {u"empty \"\" quote"_qs, {u""_qs}},
        {u"shows \"Say \"hello\" to Rex\""_qs, {u"Say \"hello\" to Rex"_qs}},
        {u"zeigt „Sag „Hallo“ zu Rex“"_qs, {u"Sag „Hallo“ zu Rex"_qs}},
        {u"show “Say \"hello\" to Rex”, then go back"_qs, {u"Say \"hello\" to Rex"_qs}},
        {u"\"Rock'n'Roll Club, then \"more\"\""_qs, {u"Rock'n'Roll Club, then \"more\""_qs}},
        {u"shows 'Rock'n'Swing'"_qs, {u"Rock'n'Swing"_qs}},
        {u"say ‘Ann’s’ now"_qs, {u"Ann’s"_qs}},
        {u"Ann's car and Jones' dog"_qs, {}},
        {u"a 12\" screen"_qs, {}},
        {u"show \"Say \"hi\" now"_qs, {u"Say \"hi"_qs}},
        {u"„offen“"_qs, {u"offen"_qs}},
        {u"shows “Hallo\" and 'Hello’"_qs, {u"Hallo"_qs, u"Hello"_qs}},
        {u"shows “Hallo and more"_qs, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedTexts(c.text), c.quoted) << c.text.toStdString();
}

TEST(SentenceTextTest, QuotesStandInAsMarksAndComeBack)
{
    const QString sentence = u"Zeige  „Gespeichert, danke“ und  sag ’s.  "_qs;
    const SentenceText::Masked masked = SentenceText::mask(sentence);
    // The 0 between the two control characters is the index into quotes. Outside the quote, double
    // blanks shrink, the curly apostrophe becomes straight and the final full stop goes.
    EXPECT_EQ(masked.text, u"Zeige \u00010\u0001 und sag 's"_qs) << "tidied outside the quote";
    EXPECT_EQ(masked.quotes, QStringList{u"Gespeichert, danke"_qs});
    // unmask writes straight quotes whatever the sentence had; marked and unmarked below keep the
    // original ones and its spacing.
    EXPECT_EQ(SentenceText::unmask(masked.text, masked.quotes), u"Zeige \"Gespeichert, danke\" und sag 's"_qs);

    QStringList written;
    const QString marked = SentenceText::marked(sentence, SentenceText::quotedSpans(sentence), written);
    EXPECT_EQ(written, QStringList{u"„Gespeichert, danke“"_qs});
    EXPECT_EQ(SentenceText::unmarked(marked, written), sentence) << "put back as written";

    // An empty quote is an answer of its own, distinct from no quote at all.
    EXPECT_EQ(SentenceText::firstQuote(u"Name ist „“"_qs), u""_qs);
    EXPECT_EQ(SentenceText::firstQuote(u"Name ist leer"_qs), std::nullopt);
    // Blanks of equal length replace the quote, so positions after it stay valid.
    const QString quoted = u"'Rock'n'Roll'"_qs;
    EXPECT_EQ(SentenceText::withoutQuotes(u"tap "_qs + quoted + u" now"_qs),
              u"tap "_qs + QString(quoted.size(), u' ') + u" now"_qs);
}

// The clauses of a marked text: the separators cut it, particle words join the clause before, and
// a reader may say what else does.
TEST(SentenceTextTest, CutsClauses)
{
    const auto texts = [](const QString& text, const SentenceText::JoinsBefore& joins = {}) {
        QStringList out;
        for (const SentenceText::Clause& clause : SentenceText::clauses(text, joins))
            out.append(text.mid(clause.start(), clause.end() - clause.start()));
        return out;
    };
    EXPECT_EQ(texts(u"Turn it on and off, then save"_qs), (QStringList{u"Turn it on and off"_qs, u"save"_qs}));
    EXPECT_EQ(texts(u"save \u00010\u0001 and then go back; ; danach weiter"_qs),
              (QStringList{u"save \u00010\u0001"_qs, u"go back"_qs, u"weiter"_qs}));
    EXPECT_EQ(texts(u"Rechne, dass es stimmt. Dann speichern"_qs),
              (QStringList{u"Rechne, dass es stimmt"_qs, u"speichern"_qs}));
    const auto onlyIf = [](QStringView piece, QStringView) { return piece.startsWith(u"only if"_qs); };
    EXPECT_EQ(texts(u"save, only if Name is empty"_qs, onlyIf), QStringList{u"save, only if Name is empty"_qs});

    // The 13 counts “When tapped:” and the blank after it.
    EXPECT_EQ(SentenceText::triggerLength(u"When tapped: save"_qs), 13);
    EXPECT_EQ(SentenceText::triggerLength(u"Show the time: now"_qs), 0);
    EXPECT_TRUE(SentenceText::holdsSeparator(u"Rates and ceilings"_qs));
    EXPECT_FALSE(SentenceText::holdsSeparator(u"Anderson"_qs));
}
