#pragma once

// The small text rules every layer shares: what counts as a blank and as a line break, trimming
// blanks, and comparing texts "exactly" (under canonical equivalence).

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kv {

// A tab or a space separator of any kind (U+0020, U+00A0, U+2009, ...); line breaks are not blanks.
bool isBlank(QChar c);

// Whether the character breaks a line: line feed, vertical tab, form feed, carriage return, next
// line (U+0085), line separator (U+2028) or paragraph separator (U+2029).
bool isLineBreak(QChar c);

// An ASCII hexadecimal digit (0-9, a-f, A-F); every other character, however it would convert to
// a byte, is not one.
bool isHexDigit(QChar c);

// The text without blanks at either end; line breaks stay.
QStringView trimBlanks(QStringView text);

// The text without any of the characters at either end.
QString trimChars(const QString& text, QStringView chars);

// The text without spaces (U+0020) and tabs at either end; other blanks and line breaks stay.
QString trimSpacesAndTabs(const QString& text);

// The number of characters a reader sees (grapheme clusters): an accented letter written with a
// combining mark, or an emoji of several code points, counts once.
qsizetype characterCount(const QString& text);

// The first `count` characters a reader sees (grapheme clusters); the whole text when it is shorter.
QString leadingCharacters(const QString& text, qsizetype count);

// The text in Unicode normalisation form C.
QString nfc(const QString& text);

// Texts compared "exactly": equal under canonical equivalence.
bool sameText(const QString& a, const QString& b);

// The text with every surrogate that lacks its other half replaced by U+FFFD. Such a code unit is
// no character: UTF-8 cannot hold it, and a JSON reader that checks (the exported app's) refuses
// the whole file around it.
QString withoutLoneSurrogates(const QString& text);
// The text of UTF-8 bytes with every character kept: QString::fromUtf8 drops a U+FEFF at the
// start, which in a cell, a line of a table or a JSON text is the text's own (only a file's very
// first bytes can be its byte-order mark, and the readers of files take that off themselves).
QString utf8Text(QByteArrayView bytes);
bool holdsLoneSurrogate(QStringView text);

// Whether the name, lower-cased, ends with the ending (already lower case) where a word of the
// camel-case name begins: at its start, at an upper-case letter or at a number ("customerName" ends
// in "name", "TextFieldTotal" in "total"; "username" does not end in "name", nor "TextFieldSeparate"
// in "rate").
bool endsWithCamelWord(const QString& name, const QString& ending);

// A name as names are told apart where each must be unique (columns, tables, objects, modules,
// papers, variables): in NFC with letter case folded, so "Café" written with a combining accent and
// "CAFÉ" written composed are one name. The exported code would declare both under one identifier.
QString nameKey(const QString& name);
bool oneName(const QString& a, const QString& b);

// The count and its noun, the noun as one or as many goes with the count: "1 screen", "2 screens",
// "1,000 rows"; the count written as this system's locale writes numbers.
QString countedNoun(qint64 count, QStringView one, QStringView many);

} // namespace kv
