#pragma once

// The plain language rules that need no model: fields read from a text by data detectors and word
// lists, an option picked by the words a text contains, and candidates ordered by shared words.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::LanguageRules {

// Phone numbers, links (e-mail links by their address), dates (as day keys) and postal addresses
// found in the text, in text order, each given to the first key whose words ask for its kind.
QHash<QString, QString> extractByRules(const QString& text, const QStringList& keys);

// The one option the text names (by containment, letter case ignored); empty for none or several.
QString classifyByWords(const QString& text, const QStringList& options);

// Candidate indexes, most words shared with the query first; ties keep their order.
QList<qsizetype> orderBySharedWords(const QString& query, const QStringList& candidates);

} // namespace kv::LanguageRules
