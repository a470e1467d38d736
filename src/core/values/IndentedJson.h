#pragma once

// The text of JSON values written straight to bytes, the same bytes QJsonDocument writes for an
// indented document: four spaces a level, `"key": value`, texts in UTF-8 with only quotes,
// backslashes, control characters and lone surrogates escaped, numbers that are whole below 2^53
// written as integers and others in their shortest form.

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>

namespace kv::IndentedJson {

// `depth` levels of indent.
void appendIndent(QByteArray& out, int depth);
// A text, quoted and escaped.
void appendString(QByteArray& out, QStringView text);
void appendNumber(QByteArray& out, double value);
void appendInteger(QByteArray& out, qint64 value);
// A value as it stands in an indented document whose closing bracket of it stands at `depth`.
void appendValue(QByteArray& out, const QJsonValue& value, int depth);

} // namespace kv::IndentedJson
