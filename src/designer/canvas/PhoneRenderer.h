#pragma once

// The whole phone as the canvas shows it: the device frame around the shown screen and, in
// preview, the cover of an entered area, a modal screen over it and the confirmation and alert
// cards of the designed app.

#include "designer/canvas/ScreenRenderer.h"

namespace kv {

class ProjectStore;

class PhoneRenderer
{
public:
    struct Result
    {
        KScreenPtr screen; // the screen shown; none for a project without screens
        QRectF glass;      // where the glass lies, in the painter's coordinates
        FormLayout form;   // the form of the shown screen, in the glass's coordinates
    };

    // The screen the phone shows: the current screen in design, the runtime's in preview.
    static KScreenPtr shownScreen(const ProjectStore& store);
    // Draws the phone with its frame at `frame`, recording clickable places in `hits`.
    static Result paint(QPainter& painter, ProjectStore& store, const QRectF& frame,
                        const ScreenRenderer::Options& options, QList<CanvasHit>* hits, bool dark = false);
    // The confirmation or alert card over the glass.
    static void paintCards(PhonePainter& painter, const QRectF& glass);
};

} // namespace kv
