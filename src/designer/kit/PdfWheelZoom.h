#pragma once

// Ctrl and the wheel zoom a PDF view in and out, starting from the scale the pages show at, as a
// PDF viewer on the desk does; the wheel alone still scrolls. Only wheel events are read: a
// touchpad's pinch zooms here only where the system sends it as Ctrl and the wheel.

class QPdfView;

namespace kv::PdfWheelZoom {

// The view zooms by Ctrl and the wheel from now on.
void install(QPdfView* view);

// The scale the view shows its pages at, whatever its zoom mode: 1 is a point of the page to a
// point of the screen.
double shownFactor(const QPdfView& view);

// How far one notch of the wheel zooms, and the bounds of the zoom.
inline constexpr double notch = 1.2;
inline constexpr double least = 0.25;
inline constexpr double most = 8.0;

} // namespace kv::PdfWheelZoom
