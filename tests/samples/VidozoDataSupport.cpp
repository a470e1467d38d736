/*
 * Reads written data files back for the tests, giving empty results for a file that cannot be
 * opened, and supplies a fixed clock.
 */
#include "samples/VidozoDataSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <cmath>

namespace kv::test {

QList<QStringList> readCsv(const QString& path)
{
    QFile file(path);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly)) return rows;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(u'\n');
    // A file ends in a line feed, so the split leaves an empty last piece that is not a row.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines)
        rows.append(line.split(u','));
    return rows;
}

QStringList csvColumn(const QString& path, const QString& title)
{
    const QList<QStringList> rows = readCsv(path);
    QStringList values;
    if (rows.isEmpty()) return values;
    const qsizetype column = rows.first().indexOf(title);
    if (column < 0) return values;
    // value() gives an empty text for a short row, so the list keeps one entry per line.
    for (qsizetype i = 1; i < rows.size(); ++i)
        values.append(rows[i].value(column));
    return values;
}

QByteArray sha256Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

FixedClock mondayClock(int hour, int minute)
{
    return FixedClock(QDateTime(QDate(2026, 3, 16), QTime(hour, minute), QTimeZone::utc()), QTimeZone::utc());
}

qint64 cents(const QString& text)
{
    // Rounding is needed because 0.29 x 100 is 28.999999999999996 as a double.
    return std::llround(text.toDouble() * 100);
}

QDate day(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace kv::test
