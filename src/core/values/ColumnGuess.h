#pragma once

// The type a column's sample values suggest, for rows that arrive as plain text (imported
// files, pasted rows). The guess is strict: every rule needs all non-empty values to agree.

#include "core/values/ColumnType.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace kv {

struct ColumnGuess
{
    ColumnType type = ColumnType::text;
    int scale = 2;                 // decimal places of decimal and amount; 0 for integer; 2 otherwise
    std::optional<QChar> grouping; // the thousands separator the values use ("." or ",")
    int unreadable = 0;            // values that do not read as the type

    bool operator==(const ColumnGuess&) const = default;

    // The column's type from its name (a hint for money) and its values.
    static ColumnGuess guess(const QString& columnName, const QStringList& values);

    // A local date and time ("2024-05-01 10:30", "01.05.2024 10:30", …) in the stored timestamp
    // form "yyyy-MM-ddTHH:mm:ss.SSSZ" (UTC); none for a text that names its offset or reads in
    // none of the accepted patterns.
    static std::optional<QString> timestampText(const QString& text,
                                                const QTimeZone& zone = QTimeZone::systemTimeZone());

    // The number rules of the guess.
    static std::optional<ColumnGuess> guessNumber(const QString& columnName, const QStringList& values);
    static std::optional<QChar> guessGrouping(const QStringList& values);
    static bool looksNumeric(QStringView value);
    static QString stripCurrency(QString value);
};

} // namespace kv
