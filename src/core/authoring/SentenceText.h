#pragma once

// What every reader of a sentence does first with the words a person wrote, the step sentences'
// reader and the test sentences' alike: takes each quoted text whole, cuts the rest into clauses,
// splits it into words, finds the names of things among them, and compares what was written with
// what a step's own sentence says.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace kv::SentenceText {

// ---- Quoted texts -------------------------------------------------------------------------------
// Where a part of a text stands: from its first character to past its last. A quoted text's span
// runs from its opening quote to past its closing one.
struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Span&) const = default;
};

// Where the quoted texts of the text stand, in order, an empty one ("") included. Quotes are taken
// whole: “…”, „…“, «…», ‘…’ and "…" (and '…' opened before a word), a quote inside a quote
// ("Say "hello" to Rex", „Sag „Hallo“ zu Rex“) and apostrophes inside words (Rock'n'Roll)
// included. A straight quote opens where a blank or the start is before it and a character after
// it, and closes where a character is before it and a blank, a sign or the end after it; a text
// whose quotes do not balance runs to the last quote that can close it.
QList<Span> quotedSpans(QStringView text);

// The text inside the first quoted passage, as written (empty for ""); none without one.
std::optional<QString> firstQuote(QStringView text);

// The text with every quoted passage blanked out, quotes and all, each character a space: what
// the person said about the app, not the texts they quote from it, at the places they wrote it.
QString withoutQuotes(QStringView text);

// The text with each span (in order, none overlapping) standing in as a mark of its own (U+0001,
// the span's number, U+0001); `written` gets each span's text as it stands.
QString marked(QStringView text, const QList<Span>& spans, QStringList& written);

// The text with each mark put back as the text of that number, as it is.
QString unmarked(QStringView text, const QStringList& texts);

// A sentence with each quoted text standing in as a mark of its own (U+0001, the text's number,
// U+0001), so that no comma, "then" or name inside a quote is read as part of the sentence.
struct Masked
{
    QString text;
    QStringList quotes;
};

// The quotes are those of `quotedSpans`. Outside them the text is tidied as a step sentence is
// read: runs of blanks become one space, a typographic apostrophe a straight one, and blanks and
// full stops at the ends go.
Masked mask(const QString& sentence);

// The text with each mark put back as its quoted text between straight double quotes.
QString unmask(QStringView text, const QStringList& quotes);

// The quoted text, when the span (blanks aside) is exactly one mark.
std::optional<QString> onlyQuote(QStringView span, const QStringList& quotes);

// ---- Clauses ------------------------------------------------------------------------------------
// The length of a leading "When tapped:" ("Wenn getippt:", "On save:"), 0 when there is none.
qsizetype triggerLength(QStringView sentence);

// Whether the text holds a separator of clauses: a comma (not before "that"/"dass"), a semicolon,
// a full stop before a blank, "and", "then", "afterwards" and their German words.
bool holdsSeparator(const QString& text);

// One clause: the pieces between separators that make it, in order. The first is the clause's
// own; each further one joined it, a piece of one or two particle words ("wieder aus", "on") or
// one the reader said belongs to the clause before.
struct Clause
{
    QList<Span> pieces;
    qsizetype start() const { return pieces.first().start; }
    qsizetype end() const { return pieces.last().end; }
};

// Whether a piece of a sentence joins the clause before it, besides the particle words: the
// piece and the clause so far, as they stand in the text.
using JoinsBefore = std::function<bool(QStringView piece, QStringView clause)>;

// The clauses of a text whose quoted texts (and whatever else must stay whole) are marks, cut at
// its separators; a piece without words is left out, and the separators stand between the clauses.
QList<Clause> clauses(QStringView text, const JoinsBefore& joinsBefore = {});

// ---- Comparing and naming -----------------------------------------------------------------------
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
