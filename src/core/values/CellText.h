#pragma once

// The three forms of a typed cell. The stored form is what a cell holds after anybody writes
// it and never depends on the person's locale; the shown form is what the designer, the
// preview and the controls display; the editing form is what a cell editor opens with, and
// what the person then types is stored through the stored form again.

#include "core/values/ColumnType.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kv {

// The words a yes/no cell reads as yes, and (in order) as no.
const QSet<QString>& cellYesWords();
const QStringList& cellNoWords();

// A calendar date in one of the date patterns ("yyyy-MM-dd", "dd.MM.yyyy", …, day before
// month): midnight UTC of that date.
std::optional<QDateTime> parseDate(QStringView text);

// A moment in one of the timestamp patterns (the stored form first), else a plain date.
std::optional<QDateTime> parseTimestamp(QStringView text);

struct TimeParts
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const TimeParts&) const = default;
};

// A time of day: "9:30", "09:30:15", "14.30", "0930", "093015", "9:30 pm".
std::optional<TimeParts> timeParts(QStringView text);

// A three-letter currency code from the app's setting; the locale's own (or "EUR") otherwise.
QString currencyCode(QStringView text);

// A UUID in its 36-character lower-case form.
std::optional<QString> canonicalUUIDText(QStringView text);

// The stored form of a text for the type; none when the text does not fit the type.
std::optional<QString> canonicalText(ColumnType type, QStringView text, qint64 scale);

// The shown form of a cell; the currency text is used by amounts only.
QString displayText(ColumnType type, QStringView text, qint64 scale, QStringView currency);

// The text a cell editor opens with.
QString editText(ColumnType type, QStringView text, qint64 scale);

// What the running app writes into a cell of the type when a step puts a moment there.
QString dateText(ColumnType type, const QDateTime& moment);

} // namespace kv
