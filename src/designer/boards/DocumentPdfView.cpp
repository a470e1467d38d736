/*
 * Paints PDF pages from pictures rendered on request, then fills the search results over them. A
 * paint takes the layout from laidOut(), draws the kept picture of each page in sight and asks the
 * renderer for a size it lacks. The answer reaches arrived(), which stores it and repaints, and
 * that paint finds the picture. When the document or its status changes, forgetPages() drops
 * layout, pictures and open requests together, so that none of them outlives the pages it was made
 * for.
 */
#include "designer/boards/DocumentPdfView.h"

#include "designer/boards/DocumentBoardView.h"
#include "designer/kit/PdfWheelZoom.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kv {

DocumentPdfView::DocumentPdfView(QPdfSearchModel* search, QWidget* parent) : QPdfView(parent), m_search(search)
{
    // QPdfView keeps its renderer as a direct child, found here by type. If there is none, one is
    // made, and it must then be handed each new document by this class.
    m_renderer = findChild<QPdfPageRenderer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_renderer) {
        m_renderer = new QPdfPageRenderer(this);
        m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
        m_ownRenderer = true;
    }
    connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize size, const QImage& image, QPdfDocumentRenderOptions, quint64 request) {
                arrived(page, size, image, request);
            });
    // A document loaded again (same pages, other sizes) lays its pages out anew and renders them
    // again.
    connect(this, &QPdfView::documentChanged, this, [this](QPdfDocument* pdf) {
        forgetPages();
        if (m_ownRenderer) m_renderer->setDocument(pdf);
        if (pdf) connect(pdf, &QPdfDocument::statusChanged, this, [this] { forgetPages(); });
    });
}

DocumentPdfView::~DocumentPdfView()
{
    m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
}

// The page's place in viewport coordinates, with the scroll offset taken off. A page outside the
// layout gives an empty rectangle; paintEvent() relies on that to skip results on other pages
// while a single page is shown.
QRectF DocumentPdfView::pageRect(int page) const
{
    const Pages* pages = laidOut();
    if (!pages || page < pages->first || page >= pages->first + pages->sizes.size()) return {};
    return placeOf(*pages, page);
}

void DocumentPdfView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Dark));
    if (!document()) return;
    paintPages(painter);
    // Each page's place is worked out once per picture, however many places it holds.
    QHash<int, QRectF> pages;
    for (int row = 0, rows = m_search->rowCount({}); row < rows; ++row) {
        const QPdfLink found = m_search->resultAtIndex(row);
        auto known = pages.constFind(found.page());
        if (known == pages.constEnd()) known = pages.insert(found.page(), pageRect(found.page()));
        const QRectF page = *known;
        const QSizeF points = document()->pagePointSize(found.page());
        if (page.isEmpty() || points.width() <= 0) continue;
        // Results are in points from the page's top left corner. A page 612 points wide shown 918
        // pixels wide gives 1.5, so a place 100 points in is filled 150 pixels in.
        const double scale = page.width() / points.width();
        for (const QRectF& place : found.rectangles())
            painter.fillRect(QRectF(page.topLeft() + place.topLeft() * scale, place.size() * scale),
                             DocumentBoardView::highlight());
    }
}

double DocumentPdfView::devicePixelsPerPixel(const QPainter& painter)
{
    const QTransform& device = painter.deviceTransform();
    // The length of the transformed horizontal unit, so a rotated painter gives the same scale: a
    // quarter turn at 1.5 has m11 of 0 and m12 of 1.5.
    const double scale = std::hypot(device.m11(), device.m12());
    return scale > 0 ? scale : 1.0;
}

void DocumentPdfView::paintPages(QPainter& painter)
{
    const Pages* pages = laidOut();
    if (!pages) return;
    const double scale = devicePixelsPerPixel(painter);
    const QRectF shown(QPointF(0, 0), QSizeF(viewport()->size()));
    // Collected for the whole viewport, not just the part being repainted, because arrived()
    // spares these pages when it drops pictures.
    m_inSight.clear();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int page = pages->first; page < pages->first + pages->sizes.size(); ++page) {
        const QRectF place = placeOf(*pages, page);
        // The pages lie one under the other.
        if (place.top() >= shown.bottom()) break;
        if (!place.intersects(shown)) continue;
        m_inSight.insert(page);
        painter.fillRect(place, Qt::white);
        // The size in device pixels: a place of 600 by 800 painted at scale 1.5 wants a picture of
        // 900 by 1200.
        const QSize wanted = (place.size() * scale).toSize();
        const QList<QImage> kept = m_pictures.value(page);
        const auto sharp = std::find_if(kept.begin(), kept.end(),
                                        [&](const QImage& picture) { return picture.size() == wanted; });
        if (sharp != kept.end()) {
            painter.drawImage(place, *sharp);
            continue;
        }
        // A picture of another size stands in until the sharp one arrives.
        if (!kept.isEmpty()) painter.drawImage(place, kept.last());
        // Without the check, each repaint during the wait would ask for the same picture again.
        if (wanted.isEmpty() || isAsked(page, wanted)) continue;
        // The renderer takes no request (answers 0) while the document is not ready.
        if (const quint64 request = m_renderer->requestPage(page, wanted))
            m_requests.insert(request, Asked{page, wanted});
    }
    painter.restore();
}

bool DocumentPdfView::isAsked(int page, QSize size) const
{
    return std::any_of(m_requests.cbegin(), m_requests.cend(),
                       [&](const Asked& asked) { return asked.page == page && asked.size == size; });
}

// Takes a rendered picture in. The request is struck off before the image is tested, so a page
// whose rendering gave no image can be asked for again by the next paint.
void DocumentPdfView::arrived(int page, QSize size, const QImage& image, quint64 request)
{
    // Pictures asked for before the document changed are not kept.
    if (!m_requests.remove(request) || image.isNull()) return;
    // Each page keeps its pictures of the last two sizes painted, so that a board painted at two
    // sizes does not render its pages again and again.
    QList<QImage>& kept = m_pictures[page];
    kept.removeIf([&](const QImage& picture) { return picture.size() == size; });
    kept.append(image);
    if (kept.size() > 2) kept.removeFirst();
    m_recent.removeOne(page);
    m_recent.append(page);
    // The pictures of the pages out of sight that were painted longest ago go first.
    for (qsizetype i = 0; m_pictures.size() > keptPages && i < m_recent.size();) {
        if (m_inSight.contains(m_recent[i])) {
            ++i;
            continue;
        }
        // Taking the entry out moves the next page to i, so i stays as it is. When more than
        // keptPages pages are in sight, they all stay and the loop ends with the list.
        m_pictures.remove(m_recent.takeAt(i));
    }
    viewport()->update();
}

void DocumentPdfView::forgetPages()
{
    m_pages.reset();
    m_pictures.clear();
    m_recent.clear();
    // With no request left, isAsked() lets the next paint ask for the same sizes anew.
    m_requests.clear();
    viewport()->update();
}

// Gathers in a key all the view settings the layout depends on and measures the pages only if the
// stored layout differs. Page sizes are not compared, which is why forgetPages() must run when the
// document changes. Null means nothing can be laid out yet. The pointer leads into m_pages and
// holds until the next new layout or forgetPages().
const DocumentPdfView::Pages* DocumentPdfView::laidOut() const
{
    const QPdfDocument* pdf = document();
    if (!pdf || pdf->status() != QPdfDocument::Status::Ready || pdf->pageCount() <= 0) return nullptr;
    Pages key;
    key.mode = pageMode();
    const bool single = key.mode == PageMode::SinglePage;
    key.first = single ? pageNavigator()->currentPage() : 0;
    // The end is exclusive: page 4 alone gives first 4 and last 5.
    key.last = single ? key.first + 1 : pdf->pageCount();
    if (key.first < 0 || key.last > pdf->pageCount()) return nullptr;
    key.width = viewport()->width();
    key.spacing = pageSpacing();
    key.zoom = zoomMode();
    key.factor = zoomFactor();
    key.margins = documentMargins();
    key.resolution = PdfWheelZoom::pixelsPerPoint(*this);
    if (m_pages && m_pages->sameAs(key)) return &*m_pages;
    const auto sizeOf = [&](int index) {
        if (key.zoom != ZoomMode::FitToWidth)
            return QSizeF(pdf->pagePointSize(index) * key.resolution * key.factor).toSize();
        const QSize size = QSizeF(pdf->pagePointSize(index) * key.resolution).toSize();
        // A page without width has nothing to fit and keeps its size.
        if (size.width() <= 0) return size;
        return size * PdfWheelZoom::fittedToWidth(size.width(), key.width, key.margins);
    };
    // Tops add up from the upper margin: with margin 6, spacing 3 and pages 800 high they are 6,
    // 809 and 1612.
    int y = key.margins.top();
    for (int index = key.first; index < key.last; ++index) {
        const QSize size = sizeOf(index);
        key.sizes.append(size);
        key.tops.append(y);
        key.widest = std::max(key.widest, size.width());
        y += size.height() + key.spacing;
    }
    key.widest += key.margins.left() + key.margins.right();
    m_pages = std::move(key);
    return &*m_pages;
}

QRectF DocumentPdfView::placeOf(const Pages& pages, int page) const
{
    const QSize size = pages.sizes[page - pages.first];
    // Centres the page in the wider of content and viewport: a page 500 wide in a viewport of 800,
    // with no wider page, starts at 150.
    const int x = (std::max(pages.widest, viewport()->width()) - size.width()) / 2;
    return QRectF(QPointF(x - horizontalScrollBar()->value(), pages.tops[page - pages.first] - verticalScrollBar()->value()),
                  size);
}

} // namespace kv
