#pragma once

// Where a window may stand on a screen: inside the screen's available area (the screen less its
// panels and docks), never larger than it, so that title bar, menus and edges stay in reach.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace kv::WindowPlacement {

// The content size a window may take on an available area, given the frame the window manager
// puts around it: the wanted size, cut down to what fits.
QSize fittingSize(QSize wanted, QMargins frame, const QRect& available);

// The frame geometry moved (and, when larger, shrunk) so that it lies wholly inside the available
// area; a frame that already lies inside stays where it is.
QRect keptInside(QRect frame, const QRect& available);

// The margins of the frame the window manager puts around a window: its frame geometry less its
// geometry; none before the window is framed.
QMargins frameMargins(const QRect& frameGeometry, const QRect& geometry);

// A window's geometry (without its frame) cut to what fits and moved so that the window with its
// frame lies wholly inside the available area, as a window placed at a remembered place is.
QRect placedInside(QRect geometry, QMargins frame, const QRect& available);

// Where a new window's frame opens: centred on the available area when no other window of its
// kind is open, else a step down and to the right of the furthest of them, so that it never
// covers another exactly, made smaller where the step would take it past the area's edge; inside
// the available area either way.
QRect openingFrame(QRect frame, const QList<QRect>& others, const QRect& available);
inline constexpr int cascadeStep = 32;

} // namespace kv::WindowPlacement
