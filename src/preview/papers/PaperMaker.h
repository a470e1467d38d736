#pragma once

// A one-column A4 PDF of what a screen shows: headings, label-and-value fields, tables and notes
// under a title and a subtitle, built in memory. Reads and writes no files and keeps nothing
// between calls. Needs a QGuiApplication (fonts); without one no PDF is made.

#include "preview/PaperMakerPart.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

namespace PaperMaker {

inline constexpr double pageWidth = 595;
inline constexpr double pageHeight = 842;
inline constexpr double margin = 56;

// Headings (a 12-point line with a light rule under it), label-and-value fields side by side,
// tables (a header line, a rule and one line per row, in equal columns) and notes (prose wrapped
// to the text width over as many lines and pages as it needs); the preview makes them of what a
// screen shows.
using Part = PaperMakerPart;

// The bytes of the PDF document; none when the PDF output cannot be set up.
std::optional<QByteArray> makePDF(const QString& title, const QString& subtitle, const QList<Part>& parts);

// A note's text broken into lines that fit the width in the note's face at the size: at line
// breaks, at the width where a paragraph is wider, one blank line for a paragraph of white space.
QStringList wrapped(const QString& text, double width, double size);

} // namespace PaperMaker

} // namespace kv
