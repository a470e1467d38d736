#pragma once

// Ctrl and the wheel zoom a PDF view in and out, starting from the scale the pages show at, as a
// PDF viewer on the desk does; the wheel alone still scrolls. Only wheel events are read: a
// touchpad's pinch zooms here only where the system sends it as Ctrl and the wheel.

#include <QMargins>

class QPdfView;
class QWidget;

namespace kv::PdfWheelZoom {

// The view zooms by Ctrl and the wheel from now on.
void install(QPdfView* view);

// The scale the view shows its pages at, whatever its zoom mode: 1 is a point of the page to a
// point of the screen.
double shownFactor(const QPdfView& view);

// The pixels a PDF page point takes on the widget's screen at a zoom of 1, as the PDF view lays
// its pages out.
double pixelsPerPoint(const QWidget& view);

// The scale that fits a page `pageWidth` pixels wide into a viewport `viewportWidth` wide inside
// the document's margins, as the view's fit to width does.
double fittedToWidth(double pageWidth, int viewportWidth, const QMargins& margins);

// How far one notch of the wheel zooms, and the bounds of the zoom.
inline constexpr double notch = 1.2;
inline constexpr double least = 0.25;
inline constexpr double most = 8.0;

} // namespace kv::PdfWheelZoom
