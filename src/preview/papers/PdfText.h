#pragma once

// Fonts and text measuring for the PDF pages of papers. Sizes are in PDF points and measured as
// the PDF draws them: fonts are made for a device of `PdfText::unitsPerPoint` units per point,
// so that fractional sizes such as 9.5 or 6.84 points are kept instead of being rounded to whole
// pixels. Needs a QGuiApplication.

#include <QFont>
#include <QPaintDevice>
#include <QString>

namespace kv {

namespace PdfText {

// Device units per PDF point of every page painted through PdfCanvas.
inline constexpr double unitsPerPoint = 100;

// Whether fonts can be made at all (a QGuiApplication exists).
bool available();

// A device of the pages' resolution, for measuring and laying out text as the PDF draws it.
const QPaintDevice* measuringDevice();

// A face by its PostScript name ("Helvetica", "Helvetica-Bold", "Times-Roman", "Times-Bold"),
// resolved by fontconfig to an installed face with the same metrics.
QFont face(const QString& postScriptName, double size);
// The paper faces: Times for serif looks, Helvetica for the others.
QFont paperFace(bool serif, bool bold, double size);
// The desktop's user-interface font at the size, or Helvetica when there is none.
QFont systemFace(double size);

// The typographic width of a single line, in points.
double width(const QFont& font, const QString& text);
// The line cut at its end with "…" so that it fits the width; the line itself when it fits.
QString truncated(const QFont& font, const QString& text, double width);

} // namespace PdfText

} // namespace kv
