#pragma once

// What the canvas keeps of its own while it shows the phone: how far each list box, photo grid
// and calendar entry list is scrolled inside its control, and the pull being made over a list
// box. None of it belongs to the project; it starts at zero for every control.

#include <QHash>
#include <QUuid>

#include <memory>
#include <optional>

namespace kv {

class LiveBoards;

struct CanvasViewState
{
    QHash<QUuid, double> scrolled; // points the content of a control is scrolled up
    QHash<QUuid, double> pulled;   // the vertical translation of the drag over a list box
    // The live boards of the map, 3D model and camera controls shown now.
    std::shared_ptr<LiveBoards> boards;
    // The text field an editor is open over in preview: its text is the editor's to draw.
    std::optional<QUuid> typing;

    double scrollOf(const QUuid& control) const { return scrolled.value(control, 0); }
    double pullOf(const QUuid& control) const { return pulled.value(control, 0); }
};

} // namespace kv
