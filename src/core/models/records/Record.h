#pragma once

// A table row as the running app holds it: column name to cell text. A column the record does not
// hold reads as the empty text. The preview, the step performer and the generated app's record
// code all read rows in this one shape.

#include <QMap>
#include <QString>

namespace kv {

using Record = QMap<QString, QString>;

// Equal when letter case is ignored: canonically equivalent texts are equal, no locale decides,
// accents count and nothing is trimmed.
bool equalIgnoringCase(const QString& a, const QString& b);

// `text` occurs in `cell` when letter case is ignored; an empty text occurs nowhere.
bool containsIgnoringCase(const QString& cell, const QString& text);

} // namespace kv
