/*
 * Draws one picture of the phone from back to front: the body, an area's cover, the screen's form,
 * a modal, the cards and last the frame's overlay. paint asks shownScreen which screen to draw,
 * clips what lies on the glass to its rounded shape and returns the screen, glass and form layout,
 * which a caller needs to relate points to what was drawn. Clickable places are recorded in
 * painting order, so those of a card come after those of the screen beneath it. Nothing is kept
 * between calls.
 */
#include "designer/canvas/PhoneRenderer.h"

#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/DeviceFrame.h"
#include "designer/canvas/PhoneGeometry.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QPainterPath>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

// Gives null both for an empty id and for an id that no screen of the project has, so the caller
// can fall back.
KScreenPtr screenWithID(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    for (const auto& screen : project.screens)
        if (screen->id == *id) return screen;
    return nullptr;
}

} // namespace

KScreenPtr PhoneRenderer::shownScreen(const ProjectStore& store)
{
    // A preview without a runtime, or one whose screen is no longer in the project, falls through
    // to the store's current screen.
    if (store.mode() == DesignerMode::preview)
        if (const auto runtime = runtimeOf(store))
            if (auto screen = screenWithID(*store.project(), runtime->currentScreenID())) return screen;
    return store.currentScreen();
}

void PhoneRenderer::paintCards(PhonePainter& p, const QRectF& glass)
{
    const auto* runtime = p.context().runtime();
    if (!runtime || !p.isPreview()) return;
    const auto& confirmation = runtime->pendingConfirmation();
    const auto& alert = runtime->alertMessage();
    if (!confirmation && !alert) return;
    QPainter& painter = p.painter();
    painter.fillRect(glass, QColor(0, 0, 0, qRound(255 * 0.25)));
    const QString title = p.context().store ? p.context().store->project()->name : QString();
    // A pending question wins over an alert when both are set. The early return above leaves at
    // least one of them to read.
    const QString message = confirmation ? confirmation->message : *alert;
    const QFont titleFont = PhonePainter::font(17, W::semibold);
    const QFont messageFont = PhonePainter::font(13);
    // A long title wraps as the phone's alert wraps it, rather than being cut.
    const double titleHeight = PhonePainter::wrappedHeight(270 - 16, title, titleFont);
    const double messageHeight = PhonePainter::wrappedHeight(270 - 32, message, messageFont);
    // The sum follows the drawing below: top margin, title, gap, message, bottom margin, separator
    // line, buttons. A title 20 high and a message 16 high give 18 + 20 + 4 + 16 + 16 + 1 + 44 =
    // 119.
    const double height = 18 + titleHeight + 4 + messageHeight + 16 + 1 + 44;
    const QRectF card(glass.center().x() - 135, glass.center().y() - height / 2, 270, height);
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(card, phone::alertCard());
    double y = card.top() + 18;
    // The insets here must match the widths the heights were measured for (270 - 16 and 270 - 32),
    // or the text would wrap differently from the room kept for it.
    p.wrappedText(QRectF(card.left() + 8, y, card.width() - 16, titleHeight), title, titleFont, phone::ink(),
                  Qt::AlignHCenter | Qt::AlignTop);
    y += titleHeight + 4;
    p.wrappedText(QRectF(card.left() + 16, y, card.width() - 32, messageHeight), message, messageFont,
                  phone::ink(), Qt::AlignHCenter | Qt::AlignTop);
    y += messageHeight + 16;
    painter.fillRect(QRectF(card.left(), y, card.width(), 1), phone::separator());
    y += 1;
    if (confirmation) {
        // The two buttons share the width with a line of 1 point between them: (270 - 1) / 2 =
        // 134.5 each.
        const QRectF cancel(card.left(), y, (card.width() - 1) / 2, 44);
        const QRectF confirm(cancel.right() + 1, y, (card.width() - 1) / 2, 44);
        painter.fillRect(QRectF(cancel.right(), y, 1, 44), phone::separator());
        p.text(cancel, u"Cancel"_qs, PhonePainter::font(17), phone::tint(), Qt::AlignCenter);
        p.text(confirm, confirmation->confirmTitle, PhonePainter::font(17, W::semibold),
               confirmation->isDestructive ? phone::destructive() : phone::tint(), Qt::AlignCenter);
        p.hit({.rect = cancel, .action = Hit::cardCancel});
        p.hit({.rect = confirm, .action = Hit::cardConfirm});
    } else {
        const QRectF ok(card.left(), y, card.width(), 44);
        p.text(ok, u"OK"_qs, PhonePainter::font(17, W::medium), phone::tint(), Qt::AlignCenter);
        p.hit({.rect = ok, .action = Hit::alertOK});
    }
    painter.restore();
}

PhoneRenderer::Result PhoneRenderer::paint(QPainter& painter, ProjectStore& store, const QRectF& frame,
                                           const ScreenRenderer::Options& options, QList<CanvasHit>* hits,
                                           bool dark)
{
    Result result;
    const DeviceSize size = options.size;
    DeviceFrame::paintBody(painter, size, frame, dark);
    result.glass = DeviceFrame::screenRect(size, frame);
    result.screen = shownScreen(store);
    if (result.screen) {
        const CanvasContext context{&store, result.screen, store.revision()};
        PhonePainter p(painter, context, hits);
        p.setDark(dark);
        p.setViewState(options.viewState);
        p.setTextSink(options.texts);
        painter.save();
        QPainterPath glassShape;
        const double radius = PhoneGeometry::screenCornerRadius(size);
        glassShape.addRoundedRect(result.glass, radius, radius);
        painter.setClipPath(glassShape, Qt::IntersectClip);
        if (const auto area = AreaViews::currentArea(context)) AreaViews::paintCover(p, *area, result.glass);
        result.form = ScreenRenderer::paint(p, result.screen, result.glass, options);
        if (options.modal && p.isPreview()) {
            // The modal's layer enters from the bottom edge and leaves by it.
            painter.save();
            painter.translate(0, (1 - options.modalRise) * result.glass.height());
            // The modal's own layout is dropped: result.form stays that of the screen beneath, as
            // the result promises.
            ScreenRenderer::paint(p, options.modal, result.glass, options);
            painter.restore();
        }
        paintCards(p, result.glass);
        painter.restore();
    }
    // Drawn after the glass clip is lifted, and also when there is no screen to show.
    DeviceFrame::paintOverlay(painter, size, frame);
    return result;
}

} // namespace kv
