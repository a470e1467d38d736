#pragma once

// Reads a formula text into its tree by recursive descent over the text's characters (extended
// grapheme clusters, as a person sees them).

#include "core/models/project/Formula.h"

#include <QList>
#include <QStringView>

#include <expected>

namespace kv {

class FormulaParser
{
public:
    // The tree of a text that is not empty, or the first error.
    static std::expected<Formula::Node, Formula::ParseError> parse(const QString& text);

    // The text split into characters as a person sees them.
    static QList<QStringView> characters(QStringView text);

    // Classification by a character's first code point.
    static char32_t firstCodePoint(QStringView character);
    static bool isWhiteSpace(QStringView character);
    static bool isNumeric(QStringView character);
    static bool isLetter(QStringView character);
};

} // namespace kv
