#pragma once

// What every reader of a step sentence does first with the words a person wrote: takes each quoted
// text whole, splits the rest into words, finds the names of things among them, and compares what
// was written with what a step's own sentence says.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kv::SentenceText {

// A sentence with each quoted text standing in as a mark of its own (U+0001, the text's number,
// U+0001), so that no comma, "then" or name inside a quote is read as part of the sentence.
struct Masked
{
    QString text;
    QStringList quotes;
};

// Quotes are taken whole: “…”, „…“ and "…" (and '…' opened before a word), a quote inside a quote
// ("Say "hello" to Rex") and apostrophes inside words (Rock'n'Roll) included. A straight quote
// opens where a blank or the start is before it and a character after it, and closes where a
// character is before it and a blank, a sign or the end after it. Outside the quotes the text is
// tidied as a sentence is read: runs of blanks become one space, a typographic apostrophe a
// straight one, and blanks and full stops at the ends go.
Masked mask(const QString& sentence);

// The text with each mark put back as its quoted text between straight double quotes.
QString unmask(QStringView text, const QStringList& quotes);

// The quoted text, when the span (blanks aside) is exactly one mark.
std::optional<QString> onlyQuote(QStringView span, const QStringList& quotes);

// The number of the first mark in the text, when there is one.
std::optional<qsizetype> firstMark(QStringView text);

// The text as two sentences are compared: lower case, every kind of double quote as ", every
// apostrophe as ', runs of blanks as one space, without blanks or a full stop at the ends.
QString comparable(QStringView text);

// The words of a text: runs of letters, digits and underscores, lower-cased.
QStringList words(QStringView text);

// Where the name stands in the words as whole words of its own (the words of "Due date" one after
// the other), letter case ignored; a word may carry one of the endings a sentence gives a noun
// ("Orte" for Ort, "Namen" for Name, "rechnungen" for Rechnung). -1 when it does not.
qsizetype wholeName(const QStringList& sentenceWords, const QString& name);
inline bool namesWhole(const QStringList& sentenceWords, const QString& name)
{
    return wholeName(sentenceWords, name) >= 0;
}

// Whether a name is one a person would not write as an ordinary word: joined words or letters
// and digits ("SaveButton", "DogDetail", "Field_2"). A word of the sentence that is such a name
// is never read as one of the sentence's verbs ("save" in SaveButton).
bool isCompoundName(const QString& name);

// The span without a leading article ("the", "der", "die", "das", "den", "dem").
QStringView withoutArticle(QStringView span);

} // namespace kv::SentenceText
