#pragma once

// Reading a sentence about testing the app into test steps by fixed word lists: what the tester
// does first, then what must be true. A clause no rule reads is handed back as it was written.

#include "core/models/project/TestStep.h"
#include "preview/TestSentenceParser.h"

#include <QList>
#include <QSet>

namespace kv::TestSentenceParser {

struct Reading
{
    QList<TestStep> steps;
    QStringList unclear;
};

struct TypeTarget
{
    QString value;
    QString fieldWords;
};

struct SaveForm
{
    KScreenPtr screen;
    KelvasterObjectPtr field;
    KelvasterObjectPtr button;
};

// One clause of a test sentence and what stood between it and the clause before: the separator as
// written (", ", " and "), empty for the first.
struct ClausePiece
{
    QString text;
    QString before;
    bool operator==(const ClausePiece&) const = default;
};

// The clauses of a sentence, cut where the step sentences are cut (commas, semicolons, full stops,
// "and", "then" and their German words) but never inside a quoted text or inside a name or text of
// the design that holds such a separator ("Rates and ceilings for 2026", "Save, then close").
QList<ClausePiece> clausePieces(const QString& sentence, const KelvasterProject& project);
// The first quoted text of the clause (quotes as `SentenceText::quotedSpans` reads them), everything
// inside its outer quotes kept; an empty one ("") is none.
std::optional<QString> quotedValue(const QString& clause);

// A sentence read whole. A clause that expects a text it does not quote takes the clauses after it
// that read as nothing of their own back into that text, with the separators between them, so
// "the heading shows Rates and ceilings for 2026" and "Total shows € 1,234.50" keep every word.
Reading parse(const QString& sentence, const KelvasterProject& project);
// None when no rule reads the clause. The screen is where the test stands; a rule may move it.
std::optional<QList<TestStep>> parseClause(const QString& clause, KScreenPtr& screen,
                                           const KelvasterProject& project);

// ---- Taking a clause apart ----------------------------------------------------------------------
// The trimmed rest after the first word (in list order) that leaves something.
std::optional<QString> textAfter(const QString& text, const QStringList& words);
// The text without surrounding punctuation and quote marks, and without filler words at its ends.
QString cleanValue(const QString& text);
// A text a clause expects, as the person wrote it: only the punctuation that ends the sentence and
// the quote marks around it go; every word stays, articles and "and" included. After a verb such
// as "is" ("Name is now Anna") the adverbs next to the verb go too.
QString expectedValue(const QString& text, bool afterIs);
// A fragment of the lowercased clause, as the clause writes it.
QString restoreCapitalisation(const QString& fragment, const QString& clause);
// The number of rows or the row a clause speaks of, in digits or words.
std::optional<qint64> rowNumber(const QString& clauseText);
bool beginsWith(const QString& word, QStringView piece);
// What is typed and the words that name the field, in a clause such as "type Anna into Name".
std::optional<TypeTarget> typeTarget(const QString& clause, const std::optional<QString>& quoted);
QString firstWordOutside(const QString& text, const QSet<QString>& words);
// The option a choosing clause names, before the first stop word, without its lead words.
std::optional<QString> choiceText(const QString& text, const QStringList& stopWords,
                                  const QStringList& leadWords);
// The text an expectation says a list or table shows.
std::optional<QString> expectedShownText(const QString& text, const QString& subjectWords);

// ---- Whole small flows ----------------------------------------------------------------------------
std::optional<QList<TestStep>> refusedSave(const QString& clauseText, KScreenPtr& screen,
                                           const KelvasterProject& project);
// `head`: the clause text before the words that say what is shown, where a flow's own words stand.
std::optional<QList<TestStep>> afterSaving(const QString& clause, const QString& clauseText, const QString& head,
                                           const std::optional<QString>& quoted, KScreenPtr& screen,
                                           const KelvasterProject& project);
std::optional<QList<TestStep>> search(const QString& clause, const QString& clauseText, const QString& head,
                                      const std::optional<QString>& quoted, KScreenPtr& screen,
                                      const KelvasterProject& project);
// The first screen with a text field and a button that saves a record.
std::optional<SaveForm> saveForm(const KelvasterProject& project);

// The first occurrence of any of the words: its position and the word, or none.
std::optional<std::pair<qsizetype, QString>> earliest(const QString& text, const QStringList& words);

// A step with a new id.
TestStep makeStep(TestStep::Kind kind, const QString& target = {}, const QString& text = {},
                  std::optional<qint64> count = std::nullopt);

} // namespace kv::TestSentenceParser
