#pragma once

// Reading back the example's data files in tests.

#include "platform/Clock.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::test {

// Every line of a data file split at its commas, the header first.
QList<QStringList> readCsv(const QString& path);
// The lines of a data file's one column, header left out.
QStringList csvColumn(const QString& path, const QString& title);
QByteArray sha256Hex(const QString& path);
// A money text of a data file ("12.34") in cents, and an ISO date text as a day.
qint64 cents(const QString& text);
QDate day(const QString& text);
// A Monday, so that the time clock's today is a working day.
FixedClock mondayClock(int hour = 18, int minute = 0);

} // namespace kv::test
