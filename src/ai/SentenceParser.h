#pragma once

// The reader of sentences a person says about what should happen or what a test should do: the
// splitting of a sentence into clauses and the quoted text of a clause, which the step and the
// test sentence readers share.

#include <QString>
#include <QStringList>

#include <optional>

namespace kv::SentenceParser {

// The clauses of the sentence, in order: a leading "When tapped:" is dropped, quoted texts are
// never split and come back in straight double quotes, and a piece of one or two particle words
// ("wieder aus", "on") joins the clause before it.
QStringList clauses(const QString& sentence);
// The clause with each quoted-text placeholder put back between straight double quotes, trimmed.
QString restoreQuotes(const QString& clause, const QStringList& quoted);
// The text inside the first quoted passage of the clause, as written.
std::optional<QString> quotedText(const QString& clause);

} // namespace kv::SentenceParser
