#pragma once

// A moment read from the text of a step, relative to a reference moment (now): a number of minutes
// from then, a date with or without a time in fixed numeric forms, or a time of day, which means the
// next time the clock shows it. Anything else is no date.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace kv {

// Dates and times of day are read in the zone (the system's by default).
std::optional<QDateTime> dateFromStepText(const QString& text, const QDateTime& reference,
                                          const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace kv
