/*
 * Turns Ctrl and the wheel into zoom through an event filter on the view's viewport. Each turn
 * starts from the scale shown now, which shownFactor() works out for the fitting modes from page
 * sizes, screen resolution and margins, so the first notch does not jump.
 */
#include "designer/kit/PdfWheelZoom.h"

#include <QEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kv::PdfWheelZoom {

namespace {

// A child of the view it filters for, so the view owns it and m_view stays valid for its whole
// life.
class Filter final : public QObject
{
public:
    explicit Filter(QPdfView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        // False lets the event go on to the view, which scrolls; the true returns below consume
        // it.
        if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
        const int delta = wheel->angleDelta().y();
        if (delta == 0 || !m_view->document() || m_view->document()->pageCount() == 0) return true;
        // Steps multiply: a delta of 120 zooms by 1.2, and -240 by 1 / 1.44. The factor is worked
        // out before the mode changes, because in Custom mode shownFactor() returns the stored
        // factor instead of the fitted one.
        const double factor = std::clamp(shownFactor(*m_view) * std::pow(notch, delta / 120.0), least, most);
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(factor);
        return true;
    }

private:
    QPdfView* m_view;
};

} // namespace

void install(QPdfView* view)
{
    view->viewport()->installEventFilter(new Filter(view));
}

double shownFactor(const QPdfView& view)
{
    if (view.zoomMode() == QPdfView::ZoomMode::Custom || !view.document()) return view.zoomFactor();
    // The view lays pages out at the screen's points per page point, fitted into the room
    // inside its margins.
    const double resolution = pixelsPerPoint(view);
    QSizeF widest;
    for (int page = 0; page < view.document()->pageCount(); ++page)
        widest = widest.expandedTo(view.document()->pagePointSize(page) * resolution);
    // Without pages the size is still empty, and dividing by it below would give no usable scale.
    if (widest.isEmpty()) return view.zoomFactor();
    const QMargins margins = view.documentMargins();
    const double height = view.viewport()->height() - margins.top() - margins.bottom();
    const double toWidth = fittedToWidth(widest.width(), view.viewport()->width(), margins);
    if (view.zoomMode() == QPdfView::ZoomMode::FitToWidth) return toWidth;
    return std::min(toWidth, height / widest.height());
}

double pixelsPerPoint(const QWidget& view)
{
    const QScreen* screen = view.screen();
    // At 96 dots per inch a page point takes 96 / 72 = 1.33 pixels.
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
}

double fittedToWidth(double pageWidth, int viewportWidth, const QMargins& margins)
{
    // A viewport of 812 with margins of 6 on both sides shows an 800-pixel page at 1.0.
    return double(viewportWidth - margins.left() - margins.right()) / pageWidth;
}

} // namespace kv::PdfWheelZoom
