/*
 * Sets a PDF view to fit its width beside a permanent scroll bar.
 */
#include "designer/kit/PdfPages.h"

#include <QPdfView>

namespace kv::PdfPages {

void fitToWidth(QPdfView& view)
{
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

} // namespace kv::PdfPages
