#include "platform/WindowPlacement.h"

#include <algorithm>

namespace kv::WindowPlacement {

QSize fittingSize(QSize wanted, QMargins frame, const QRect& available)
{
    const QSize room(std::max(0, available.width() - frame.left() - frame.right()),
                     std::max(0, available.height() - frame.top() - frame.bottom()));
    return wanted.boundedTo(room);
}

QRect keptInside(QRect frame, const QRect& available)
{
    if (available.isEmpty()) return frame;
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    return frame;
}

QRect openingFrame(QRect frame, const QList<QRect>& others, const QRect& available)
{
    if (others.isEmpty()) {
        frame.moveCenter(available.center());
        return keptInside(frame, available);
    }
    const auto furthest = std::ranges::max_element(others, {}, [](const QRect& other) {
        return other.left() + other.top();
    });
    const QPoint step(cascadeStep, cascadeStep);
    frame.moveTopLeft(furthest->topLeft() + step);
    if (available.contains(frame)) return frame;
    // A window too large to step anywhere whole (as large as a laptop's screen) steps all the same,
    // from the area's top left, made smaller by its steps: one step, or more where a window already
    // stands there, so that it never covers another exactly.
    if (frame.width() > available.width() - cascadeStep || frame.height() > available.height() - cascadeStep) {
        constexpr int mostSteps = 4;
        int steps = 1;
        while (steps < mostSteps && std::ranges::any_of(others, [&](const QRect& other) {
                   return other.topLeft() == available.topLeft() + steps * step;
               }))
            ++steps;
        frame.moveTopLeft(available.topLeft() + steps * step);
        frame.setRight(std::min(frame.right(), available.right()));
        frame.setBottom(std::min(frame.bottom(), available.bottom()));
        return keptInside(frame, available);
    }
    // Pushed back onto the one it steps from at the area's edge: start again at its top left.
    frame.moveTopLeft(available.topLeft() + step);
    return keptInside(frame, available);
}

QMargins frameMargins(const QRect& frameGeometry, const QRect& geometry)
{
    return {geometry.left() - frameGeometry.left(), geometry.top() - frameGeometry.top(),
            frameGeometry.right() - geometry.right(), frameGeometry.bottom() - geometry.bottom()};
}

QRect placedInside(QRect geometry, QMargins frame, const QRect& available)
{
    if (available.isEmpty()) return geometry;
    geometry.setSize(fittingSize(geometry.size(), frame, available));
    const QRect placed = keptInside(geometry.marginsAdded(frame), available);
    geometry.moveTopLeft(placed.topLeft() + QPoint(frame.left(), frame.top()));
    return geometry;
}

} // namespace kv::WindowPlacement
