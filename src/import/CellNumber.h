#pragma once

// Numbers as the import readers write and read them: always in the C locale, whatever the
// person's locale says.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kv::CellNumber {

// A whole number below 10^15 in magnitude as a decimal integer ("3" for 3.0, "0" for -0.0); any
// other number as the shortest text that reads back to the same double ("123456.7", "1e+20", "inf").
QString text(double value);

// Whether rounding half away from zero leaves the value unchanged.
bool isWhole(double value);

// A text that is a number as a whole: no white space before it, nothing after it ("12", "-3.5",
// "1e3", ".5", "inf"; not " 12" or "12 kg").
std::optional<double> read(QStringView text);

// A decimal integer: an optional "+" or "-" and digits only, within 64 bits.
// One code unit of a text, UTF-16 or bytes alike, for the readers that take both.
inline char16_t codeUnit(QStringView text, qsizetype i)
{
    return text[i].unicode();
}
inline char16_t codeUnit(QByteArrayView text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}

std::optional<qint64> readInteger(QStringView text);
std::optional<qint64> readInteger(QByteArrayView text);

} // namespace kv::CellNumber
