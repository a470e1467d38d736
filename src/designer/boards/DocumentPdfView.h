#pragma once

// The pages of a PDF on a document board. Qt 6.4's PDF view paints no search highlights, and
// renders each page at the pixel ratio of its own widget, which is then scaled to whatever the view
// is painted onto: a board painted into a phone zoomed to 150% showed its pages blown up and
// blurred. This view paints its pages itself, laid out as the view lays them out (the current page
// alone, or all pages one under the other while reading, inside the document margins, centred,
// fitted to the width or at the zoom factor): each page in sight is rendered at the pixels it takes
// where it is painted (zoom and pixel ratio included), through the view's own renderer, only when
// it comes into sight, and kept until another size is wanted. The places the search model found are
// filled over the pages.

#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPdfView>
#include <QSet>
#include <QSize>

#include <optional>

class QPdfPageRenderer;
class QPdfSearchModel;

namespace kv {

class DocumentPdfView final : public QPdfView
{
public:
    DocumentPdfView(QPdfSearchModel* search, QWidget* parent);
    // The renderer's thread goes with the view. This Qt's renderer ends its thread when it goes but
    // never deletes it: every board made and let go again (each time its screen was shown) left a
    // thread object behind for the rest of the session. Rendering on the view's own thread from
    // here on ends that thread and deletes it.
    ~DocumentPdfView() override;

    // How many pages hold pictures now.
    qsizetype pagesKept() const { return m_pictures.size(); }
    QRectF pageRect(int page) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The pages laid out as the view lays them out: the current page alone, or all pages one under
    // the other while reading, inside the document margins, fitted to the width or at the zoom
    // factor; each page's size and top worked out once per layout, not per page asked for.
    struct Pages
    {
        int first = 0, last = 0, width = 0, spacing = 0;
        PageMode mode = PageMode::SinglePage;
        ZoomMode zoom = ZoomMode::Custom;
        double factor = 1, resolution = 1;
        QMargins margins;
        QList<QSize> sizes;
        QList<int> tops;
        int widest = 0;
        bool sameAs(const Pages& other) const
        {
            return first == other.first && last == other.last && width == other.width && spacing == other.spacing &&
                   mode == other.mode && zoom == other.zoom && factor == other.factor &&
                   resolution == other.resolution && margins == other.margins;
        }
    };
    struct Asked
    {
        int page = 0;
        QSize size;
    };

    // How many device pixels one pixel of the view takes where it is painted now: the pixel ratio
    // and any zoom of the painter it is painted with.
    static double devicePixelsPerPixel(const QPainter& painter);
    void paintPages(QPainter& painter);
    bool isAsked(int page, QSize size) const;
    void arrived(int page, QSize size, const QImage& image, quint64 request);
    void forgetPages();
    const Pages* laidOut() const;
    QRectF placeOf(const Pages& pages, int page) const;

    static constexpr qsizetype keptPages = 20;

    QPdfSearchModel* m_search;
    mutable std::optional<Pages> m_pages;
    QPdfPageRenderer* m_renderer = nullptr;
    bool m_ownRenderer = false;
    // The pictures kept of each page, the pages in the order their pictures arrived, the requests
    // under way and the pages in sight when the view was last painted.
    QHash<int, QList<QImage>> m_pictures;
    QList<int> m_recent;
    QHash<quint64, Asked> m_requests;
    QSet<int> m_inSight;
};

} // namespace kv
