#pragma once

// The live boards of the drawing canvas, the Gantt chart and the document on the canvas. Like the
// map, 3D model and camera boards (RichBoardControls), each control keeps one board while the same
// screen stays shown in the same mode; the board is handed the control's values at every drawing
// (the sample rows while designing, the runtime's rows in preview), painted into the phone and
// given the pointer. In preview its callbacks lead to the preview runtime; while designing a click
// selects the control and nothing reaches the runtime.

#include "designer/canvas/PhonePainter.h"

#include <QUrl>

#include <optional>

namespace kv {

class KCanvas;
class KDocument;
class KGantt;
class ProjectStore;

namespace TableBoardControls {
void paintShapes(PhonePainter& p, const std::shared_ptr<KCanvas>& canvas, const QRectF& box);
void paintGantt(PhonePainter& p, const std::shared_ptr<KGantt>& gantt, const QRectF& box);
void paintDocument(PhonePainter& p, const std::shared_ptr<KDocument>& document, const QRectF& box);
// Where a document's address leads: a web or file address as written, a name among the project's
// assets as that file; none when it leads nowhere.
std::optional<QUrl> documentUrl(const QString& address, const ProjectStore* store);
} // namespace TableBoardControls

} // namespace kv
