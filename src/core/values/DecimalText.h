#pragma once

// Numbers in cell texts: lenient reading of what people type ("1.234,56", "€ 12", "12 345")
// and exact fixed-point texts for decimal and amount cells. All of it in the C locale.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

#include <optional>

namespace kv {

// The most decimal places a column or a variable keeps.
inline constexpr qint64 largestScale = 6;

// A column's scale as it is used: 0 to largestScale decimal places.
qint64 clampedScale(qint64 scale);
// A number of places as a person gives it (a field's number, a remote's value) as a scale: its whole
// part, clamped as clampedScale clamps; none for a value that is not finite.
std::optional<qint64> scaleOfPlaces(double places);

// Reads a number from loose text: keeps digits and ",.-+", takes the later of "," and "." as
// the decimal separator and drops the other separators. None when nothing reads.
std::optional<double> parseNumber(QStringView text);

// The value rounded half away from zero, in base ten, to the whole number. None for a value
// that is not finite or does not fit 64 bits.
std::optional<qint64> roundedInteger(double value);

// The value as a whole count of units of 10^-scale, rounded half away from zero in base ten
// (its shortest decimal text taken as exact). None when it is not finite or does not fit.
std::optional<qint64> scaledUnits(qint64 scale, double value);

// Such a count as a fixed-point text: "-" for negatives, "." and exactly the clamped scale of
// decimals (none at scale 0).
QString scaledUnitsText(qint64 units, qint64 scale);

// The value rounded to the places and written as scaledUnitsText does; none when it does not fit.
std::optional<QString> decimalText(double value, qint64 places);

// A number read from loose text as parseNumber reads it ("1.234,56", "€ 12", "-0.005"), and also
// in exponent form ("1e15"), written in fixed point with at least `places` decimals (at most 6 of
// them asked) and with every further decimal the text carries: no digit is rounded away and none
// goes through a double. None when the text does not read as one number or would need more than
// 40 digits.
std::optional<QString> exactDecimalText(QStringView text, qint64 places);
// The same for ASCII bytes, appended to `out`; false when they do not read (out unchanged).
bool exactDecimalText(QByteArrayView ascii, qint64 places, std::string& out);
// The same over code points, appended to `out`; false (and `out` as it was) when unreadable.
bool exactDecimalText(std::u32string_view points, qint64 places, std::string& out);

} // namespace kv
