#pragma once

// Finding a verb in the step picker from what a person types, in English or German.

#include "core/models/behaviour/ActionVerb.h"

#include <QString>
#include <QStringList>

namespace kv {

// The verb's title lower-cased, then its own search words in their order.
QStringList searchWords(ActionVerb verb);

// Whether the picker shows the verb for the typed query: an empty query (after trimming spaces
// and tabs) shows every verb; otherwise a search word or the verb's raw text must contain it.
// Letter case and accents do not count, so "ZURÜCK" and "zuruck" both find Go Back.
bool matches(ActionVerb verb, const QString& query);

} // namespace kv
