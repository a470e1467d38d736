#include "designer/boards/DocumentBoardView.h"

#include "designer/boards/DocumentPage.h"
#include "designer/boards/WebPageView.h"
#include "designer/kit/PdfPages.h"
#include "designer/kit/PdfWheelZoom.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "platform/RegularFile.h"

#include <QDesktopServices>
#include <QFutureWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kv {

// A picture fitted into the board with its aspect ratio kept, zoomed by a pinch (or Ctrl+wheel)
// about its centre, on a nearly black ground.
class DocumentPictureView final : public QWidget
{
public:
    using QWidget::QWidget;
    QImage picture;
    double zoom = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(0.85 * 255)));
        if (picture.isNull()) return;
        QSizeF size = picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        size *= zoom;
        QRectF box(QPointF(0, 0), size);
        box.moveCenter(QRectF(rect()).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, picture);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        zoom = 1;
        update();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
        zoom = std::clamp(std::pow(1.25, event->angleDelta().y() / 120.0), 1.0, 6.0);
        update();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::BeginNativeGesture) m_pinch = 1;
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // Each pinch starts again from 1.
                m_pinch *= 1 + gesture->value();
                zoom = std::clamp(m_pinch, 1.0, 6.0);
                update();
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    double m_pinch = 1;
};

// Qt 6.4's PDF view paints no search highlights, and renders each page at the pixel ratio of its own
// widget, which is then scaled to whatever the view is painted onto: a board painted into a phone
// zoomed to 150% showed its pages blown up and blurred. This view paints its pages itself, laid out
// as the view lays them out (the current page alone, or all pages one under the other while reading,
// inside the document margins, centred, fitted to the width or at the zoom factor): each page in
// sight is rendered at the pixels it takes where it is painted (zoom and pixel ratio included),
// through the view's own renderer, only when it comes into sight, and kept until another size is
// wanted. The places the search model found are filled over the pages.
class DocumentPdfView final : public QPdfView
{
public:
    // How many pages hold pictures now.
    qsizetype pagesKept() const { return m_pictures.size(); }

    DocumentPdfView(QPdfSearchModel* search, QWidget* parent) : QPdfView(parent), m_search(search)
    {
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

    // The renderer's thread goes with the view. This Qt's renderer ends its thread when it goes but
    // never deletes it: every board made and let go again (each time its screen was shown) left a
    // thread object behind for the rest of the session. Rendering on the view's own thread from
    // here on ends that thread and deletes it.
    ~DocumentPdfView() override { m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded); }

    QRectF pageRect(int page) const
    {
        const Pages* pages = laidOut();
        if (!pages || page < pages->first || page >= pages->first + pages->sizes.size()) return {};
        return placeOf(*pages, page);
    }

protected:
    void paintEvent(QPaintEvent* event) override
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
            const double scale = page.width() / points.width();
            for (const QRectF& place : found.rectangles())
                painter.fillRect(QRectF(page.topLeft() + place.topLeft() * scale, place.size() * scale),
                                 DocumentBoardView::highlight());
        }
    }

private:
    // How many device pixels one pixel of the view takes where it is painted now: the pixel ratio
    // and any zoom of the painter it is painted with.
    static double devicePixelsPerPixel(const QPainter& painter)
    {
        const QTransform& device = painter.deviceTransform();
        const double scale = std::hypot(device.m11(), device.m12());
        return scale > 0 ? scale : 1.0;
    }

    void paintPages(QPainter& painter)
    {
        const Pages* pages = laidOut();
        if (!pages) return;
        const double scale = devicePixelsPerPixel(painter);
        const QRectF shown(QPointF(0, 0), QSizeF(viewport()->size()));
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
            if (wanted.isEmpty() || isAsked(page, wanted)) continue;
            // The renderer takes no request (answers 0) while the document is not ready.
            if (const quint64 request = m_renderer->requestPage(page, wanted))
                m_requests.insert(request, Asked{page, wanted});
        }
        painter.restore();
    }

    bool isAsked(int page, QSize size) const
    {
        return std::any_of(m_requests.cbegin(), m_requests.cend(),
                           [&](const Asked& asked) { return asked.page == page && asked.size == size; });
    }

    void arrived(int page, QSize size, const QImage& image, quint64 request)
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
            m_pictures.remove(m_recent.takeAt(i));
        }
        viewport()->update();
    }

    void forgetPages()
    {
        m_pages.reset();
        m_pictures.clear();
        m_recent.clear();
        m_requests.clear();
        viewport()->update();
    }

    static constexpr qsizetype keptPages = 20;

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

    const Pages* laidOut() const
    {
        const QPdfDocument* pdf = document();
        if (!pdf || pdf->status() != QPdfDocument::Status::Ready || pdf->pageCount() <= 0) return nullptr;
        Pages key;
        key.mode = pageMode();
        const bool single = key.mode == PageMode::SinglePage;
        key.first = single ? pageNavigator()->currentPage() : 0;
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
            if (size.width() <= 0) return size;
            return size * PdfWheelZoom::fittedToWidth(size.width(), key.width, key.margins);
        };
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

    QRectF placeOf(const Pages& pages, int page) const
    {
        const QSize size = pages.sizes[page - pages.first];
        const int x = (std::max(pages.widest, viewport()->width()) - size.width()) / 2;
        return QRectF(QPointF(x - horizontalScrollBar()->value(), pages.tops[page - pages.first] - verticalScrollBar()->value()),
                      size);
    }

    QPdfSearchModel* m_search;
    mutable std::optional<Pages> m_pages;
    QPdfPageRenderer* m_renderer = nullptr;
    bool m_ownRenderer = false;
    // The pictures kept of each page, the pages in the order their pictures arrived, the requests
    // under way and the pages in sight when the view was last painted.
    struct Asked
    {
        int page = 0;
        QSize size;
    };
    QHash<int, QList<QImage>> m_pictures;
    QList<int> m_recent;
    QHash<quint64, Asked> m_requests;
    QSet<int> m_inSight;
};

// What a worker read of a local file shown as text: its first bytes, up to the bound, and its size.
struct DocumentRead
{
    QByteArray head;
    qint64 size = 0;
    // Why nothing was read; empty when the head was read.
    QString failure;
    bool missing = false;
};

namespace {

// Files shown as text are shown up to this many bytes.
constexpr qint64 documentBoardTextLimit = 1024 * 1024;
// Pictures and pages a shown page names are read up to this many bytes.
constexpr qint64 documentBoardResourceLimit = 32 * 1024 * 1024;

DocumentRead documentBoardRead(const QString& path, qint64 limit)
{
    DocumentRead read;
    QFile file(path);
    if (const auto opened = RegularFile::open(file); !opened) {
        read.missing = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
        read.failure = opened.error();
        return read;
    }
    read.size = file.size();
    read.head = file.read(limit);
    return read;
}

// A file is shown as text when its first bytes hold no NUL and decode as UTF-8 with at most one
// letter in sixteen replaced: anything else is a file of another kind, whatever its name says.
bool documentBoardLooksLikeText(const QByteArray& head, const QString& decoded)
{
    if (head.contains('\0')) return false;
    return decoded.count(QChar::ReplacementCharacter) * 16 <= decoded.size();
}

// The sentence under a text shown only up to the bound.
QString documentBoardCutSentence(const QString& name, qint64 size)
{
    const QLocale locale = QLocale::system();
    return u"Only the first "_qs + locale.formattedDataSize(documentBoardTextLimit, 0, QLocale::DataSizeSIFormat) +
           u" of "_qs + name + u" is shown (the file is "_qs +
           locale.formattedDataSize(size, 1, QLocale::DataSizeSIFormat) + u")."_qs;
}

// The board's text view: pictures and pages a shown page names are read only from regular files
// beside it (in its folder or below), and only up to a bound, so a page cannot make the window wait
// on a pipe or a device, nor read the rest of the computer.
class DocumentTextBrowser final : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    // The folder whose files the shown page may name; empty: none.
    void setResourceFolder(QString folder) { m_folder = std::move(folder); }

    QVariant loadResource(int type, const QUrl& name) override
    {
        // A data address carries its own bytes, which the document reads.
        if (name.scheme().compare(u"data"_qs, Qt::CaseInsensitive) == 0) return {};
        // A refusal is an empty value, never none: for none the document reads the file itself,
        // whatever it is, to its end.
        const QVariant refused = QVariant(QByteArray());
        const QUrl absolute = document()->baseUrl().resolved(name);
        if (m_folder.isEmpty() || !absolute.isLocalFile()) return refused;
        const QString path = absolute.toLocalFile();
        if (!PathSafety::staysInside(m_folder, path)) return refused;
        DocumentRead read = documentBoardRead(path, documentBoardResourceLimit);
        if (!read.failure.isEmpty() || read.size > documentBoardResourceLimit) return refused;
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(read.head);
        return read.head;
    }

private:
    QString m_folder;
};

} // namespace

// A file the board has no view for: its type's icon from the desktop's icon theme, its name, its
// kind and its size.
class DocumentFileCard final : public QWidget
{
public:
    explicit DocumentFileCard(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF7));
        palette.setColor(QPalette::WindowText, QColor(0x8A, 0x8A, 0x8E));
        setPalette(palette);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        column->addStretch(1);
        const auto label = [&](const QString& name, int pixels, bool strong) {
            auto* made = new QLabel(this);
            made->setObjectName(name);
            made->setAlignment(Qt::AlignCenter);
            made->setWordWrap(true);
            QFont font = made->font();
            font.setPixelSize(pixels);
            font.setBold(strong);
            made->setFont(font);
            column->addWidget(made);
            return made;
        };
        icon = label(u"fileIcon"_qs, 13, false);
        column->addSpacing(4);
        name = label(u"fileName"_qs, 14, true);
        QPalette ink = name->palette();
        ink.setColor(QPalette::WindowText, QColor(0x1C, 0x1C, 0x1E));
        name->setPalette(ink);
        kind = label(u"fileKind"_qs, 12, false);
        size = label(u"fileSize"_qs, 12, false);
        column->addStretch(1);
    }

    void describe(const QString& fileName, const QMimeType& type, qint64 bytes)
    {
        QIcon themed = QIcon::fromTheme(type.iconName());
        if (themed.isNull()) themed = QIcon::fromTheme(type.genericIconName());
        if (themed.isNull()) themed = style()->standardIcon(QStyle::SP_FileIcon);
        icon->setPixmap(themed.pixmap(iconSize));
        name->setText(fileName);
        kind->setText(type.comment().isEmpty() ? type.name() : type.comment());
        size->setText(QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat));
    }

    static constexpr int iconSize = 64;
    QLabel* icon;
    QLabel* name;
    QLabel* kind;
    QLabel* size;
};

DocumentBoardView::DocumentBoardView(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A page reached through a link of the document leads back to the one it was reached from.
    m_back = new QPushButton(u"‹ Back"_qs, this);
    m_back->setObjectName(u"documentBack"_qs);
    m_back->setFlat(true);
    m_back->setStyleSheet(
        u"QPushButton { color: #007AFF; text-align: left; padding: 6px 10px; border: none; }"_qs);
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &DocumentBoardView::goBack);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    m_stack = new QStackedWidget(this);
    m_notice = new QLabel(m_stack);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setMargin(12);
    m_notice->setStyleSheet(u"QLabel { background: rgba(142,142,147,31); color: #8A8A8E; font-size: 13px; }"_qs);
    m_pdf = new QPdfDocument(this);
    m_search = new QPdfSearchModel(this);
    m_search->setDocument(m_pdf);
    m_pdfView = new DocumentPdfView(m_search, m_stack);
    m_pdfView->setDocument(m_pdf);
    PdfPages::fitToWidth(*m_pdfView);
    // Ctrl and the wheel zoom the pages, as they do a paper's Try.
    PdfWheelZoom::install(m_pdfView);
    // The places found are drawn over the pages as they come and go.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_search, signal, m_pdfView->viewport(), qOverload<>(&QWidget::update));
    connect(m_search, &QAbstractItemModel::modelReset, m_pdfView->viewport(), qOverload<>(&QWidget::update));
    connect(m_search, &QAbstractItemModel::rowsInserted, this, [this] {
        // The view goes to the first place found.
        emit changed();
        if (m_search->rowCount({}) > 0 && !m_lastQuery.isEmpty()) {
            const QPdfLink first = m_search->resultAtIndex(0);
            if (first.isValid() && first.page() + 1 != m_currentPage)
                m_pdfView->pageNavigator()->jump(first.page(), first.location(), 0);
        }
    });
    connect(m_pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) { readerMovedTo(page); });
    // The view renders its pages through a renderer of its own; a page that arrives is news for a
    // host that paints the board itself.
    if (auto* renderer = m_pdfView->findChild<QPdfPageRenderer*>())
        connect(renderer, &QPdfPageRenderer::pageRendered, this, [this] {
            ++m_renderedPages;
            emit changed();
        });
    connect(m_search, &QAbstractItemModel::modelReset, this, &DocumentBoardView::changed);
    m_browser = new DocumentTextBrowser(m_stack);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &DocumentBoardView::followLink);
    m_picture = new DocumentPictureView(m_stack);
    m_fileCard = new DocumentFileCard(m_stack);
    m_stack->addWidget(m_notice);
    m_stack->addWidget(m_pdfView);
    m_stack->addWidget(m_browser);
    m_stack->addWidget(m_picture);
    m_stack->addWidget(m_fileCard);
    column->addWidget(m_stack, 1);

    m_footer = new QWidget(this);
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(4, 6, 4, 0);
    row->setSpacing(10);
    m_findBox = new QWidget(m_footer);
    auto* findRow = new QHBoxLayout(m_findBox);
    findRow->setContentsMargins(8, 5, 8, 5);
    findRow->setSpacing(4);
    auto* glass = new QLabel(u"⌕"_qs, m_findBox);
    glass->setStyleSheet(u"color: #8A8A8E;"_qs);
    m_find = new QLineEdit(m_findBox);
    m_find->setPlaceholderText(u"Find"_qs);
    m_find->setFrame(false);
    m_findBox->setStyleSheet(u"QWidget { background: rgba(142,142,147,31); border-radius: 12px; }"_qs);
    findRow->addWidget(glass);
    findRow->addWidget(m_find, 1);
    connect(m_find, &QLineEdit::textEdited, this, [this] { search(); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        if (m_inputs.isLive && m_inputs.onFind) m_inputs.onFind(m_find->text());
    });
    m_pageLabel = new QLabel(m_footer);
    m_pageLabel->setStyleSheet(u"color: #8A8A8E;"_qs);
    row->addWidget(m_findBox, 1);
    row->addStretch(0);
    row->addWidget(m_pageLabel);
    column->addWidget(m_footer);
    showNotice(u"No document"_qs);
    refreshFooter();
}

DocumentBoardView::~DocumentBoardView()
{
    if (!m_convertFolder.isEmpty()) QDir(m_convertFolder).removeRecursively();
}

void DocumentBoardView::setInputs(Inputs inputs)
{
    const QString previousQuery = m_inputs.query;
    m_inputs = std::move(inputs);
    if (m_loadedOnce && m_inputs.query != previousQuery) m_find->setText(m_inputs.query);
    m_find->setEnabled(m_inputs.isLive);
    m_pdfView->setPageMode(m_inputs.reads ? QPdfView::PageMode::MultiPage : QPdfView::PageMode::SinglePage);
    if (!m_loadedOnce || m_loadedUrl != m_inputs.url) load();
    m_loadedOnce = true;
    if (m_inputs.kind == KDocument::Kind::pdf || m_inputs.kind == KDocument::Kind::office) {
        goToPage();
        search();
    }
    refreshFooter();
}

QString DocumentBoardView::searchText() const
{
    return m_find->text();
}

qint64 DocumentBoardView::foundCount() const
{
    return m_search->rowCount({});
}

QString DocumentBoardView::notice() const
{
    return m_stack->currentWidget() == m_notice ? m_notice->text() : QString();
}

QString DocumentBoardView::pageText() const
{
    return m_pageLabel->isVisibleTo(this) && m_footer->isVisibleTo(this) ? m_pageLabel->text() : QString();
}

bool DocumentBoardView::canConvertOffice()
{
    return !QStandardPaths::findExecutable(u"soffice"_qs).isEmpty();
}

void DocumentBoardView::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_stack->setCurrentWidget(m_notice);
}

void DocumentBoardView::reportOpened(qint64 pages)
{
    QTimer::singleShot(0, this, [this, pages] {
        emit changed();
        if (m_inputs.onOpened) m_inputs.onOpened(pages);
    });
}

void DocumentBoardView::load()
{
    m_history.clear();
    m_shownPage.reset();
    m_back->hide();
    ++m_loadNumber;
    m_loadedUrl = m_inputs.url;
    m_pageCount = 0;
    m_currentPage = 1;
    m_lastPage = 0;
    m_lastQuery.clear();
    m_search->setSearchString({});
    if (!m_inputs.url) {
        m_pdf->close();
        showNotice(u"No document"_qs);
        return;
    }
    const QUrl url = *m_inputs.url;
    if (url.isLocalFile()) {
        // Only regular files are read: a pipe or a device under a document's name would make the
        // window wait for ever or read without end.
        const QFileInfo file(url.toLocalFile());
        if (file.exists() && !file.isFile()) {
            m_pdf->close();
            showNotice(file.fileName() + u"\nThis cannot be shown: it is not a regular file."_qs);
            return reportOpened(m_inputs.kind == KDocument::Kind::pdf ? 0 : 1);
        }
    }
    switch (m_inputs.kind) {
    case KDocument::Kind::pdf:
        return loadPdf(url.toLocalFile());
    case KDocument::Kind::html:
    case KDocument::Kind::markdown:
    case KDocument::Kind::text:
        return loadPage();
    case KDocument::Kind::image:
        return loadPicture();
    case KDocument::Kind::office:
    case KDocument::Kind::unknown:
        return loadOffice();
    }
}

void DocumentBoardView::loadPdf(const QString& path)
{
    m_pdf->close();
    const QPdfDocument::Error error = path.isEmpty() ? QPdfDocument::Error::FileNotFound : m_pdf->load(path);
    if (error == QPdfDocument::Error::None) {
        m_pageCount = m_pdf->pageCount();
        m_stack->setCurrentWidget(m_pdfView);
        // The view settles on the first page of a new document on its own; the page asked for is
        // shown after that, and what the view reports meanwhile is not the reader's doing.
        m_settling = true;
        QTimer::singleShot(0, this, [this] {
            m_settling = false;
            m_lastPage = 0;
            m_currentPage = 1;
            goToPage();
            refreshFooter();
            emit changed();
        });
    } else {
        m_pageCount = 0;
        showNotice(error == QPdfDocument::Error::IncorrectPassword
                       ? u"This PDF is protected by a password and cannot be shown."_qs
                   : error == QPdfDocument::Error::FileNotFound ? u"The PDF file was not found."_qs
                                                                 : u"This PDF is damaged and cannot be shown."_qs);
    }
    reportOpened(m_pageCount);
}

void DocumentBoardView::loadPage()
{
    const QUrl url = *m_inputs.url;
    if (url.isLocalFile()) return loadLocalText(url, m_inputs.kind);
    // Without a web engine in this program the board says where the page is.
    if (!m_web && !WebPageView::canMake())
        return showNotice(u"This web page opens in the app on the phone: "_qs + url.toString());
    // The address is loaded once it has stood for a moment, so that typing one stays live.
    showNotice(u"Opening "_qs + url.toString() + u"…"_qs);
    if (!m_webSettle) {
        m_webSettle = new QTimer(this);
        m_webSettle->setSingleShot(true);
        m_webSettle->setInterval(m_webSettleInterval);
        connect(m_webSettle, &QTimer::timeout, this, [this] {
            const bool web = m_inputs.url && !m_inputs.url->isLocalFile() && m_loadedUrl == m_inputs.url &&
                             m_stack->currentWidget() == m_notice;
            if (!web) return;
            if (WebPageView* view = webView()) {
                // Reported as open when the page has loaded; a page that fails reports nothing.
                m_stack->setCurrentWidget(view);
                view->load(*m_inputs.url);
            }
        });
    }
    m_webSettle->start();
}

void DocumentBoardView::setWebSettleInterval(std::chrono::milliseconds interval)
{
    m_webSettleInterval = interval;
    if (m_webSettle) m_webSettle->setInterval(interval); // restarts a waiting address's wait
}

void DocumentBoardView::loadLocalText(const QUrl& url, KDocument::Kind kind)
{
    m_shownPage = url;
    const quint64 number = ++m_loadNumber;
    showNotice(QFileInfo(url.toLocalFile()).fileName() + u"\nOpening…"_qs);
    auto* watcher = new QFutureWatcher<DocumentRead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number, url, kind] {
        watcher->deleteLater();
        if (number == m_loadNumber) showLocalText(url, kind, watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run(longWork(), documentBoardRead, url.toLocalFile(), documentBoardTextLimit));
}

void DocumentBoardView::showLocalText(const QUrl& url, KDocument::Kind kind, const DocumentRead& read)
{
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    m_pageCount = 1;
    m_currentPage = 1;
    if (!read.failure.isEmpty()) {
        showNotice(name + (read.missing ? u"\nThe file was not found."_qs
                                        : u"\nThis cannot be shown: "_qs + read.failure + u"."_qs));
        return reportOpened(1);
    }
    // The decoder keeps a letter cut at the bound to itself instead of showing a replacement mark.
    QStringDecoder decoder = kind == KDocument::Kind::html ? QStringDecoder::decoderForHtml(read.head)
                                                           : QStringDecoder(QStringDecoder::Utf8);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(read.head);
    const QMimeDatabase types;
    // A name says what a file is only while its bytes agree; a file of no known kind is shown as text
    // when its type is text.
    const QMimeType type = kind == KDocument::Kind::unknown ? types.mimeTypeForFileNameAndData(name, read.head)
                                                            : types.mimeTypeForData(read.head);
    const bool isText = documentBoardLooksLikeText(read.head, text) &&
                        (kind != KDocument::Kind::unknown || type.inherits(u"text/plain"_qs));
    if (!isText) {
        m_fileCard->describe(name, type, read.size);
        m_stack->setCurrentWidget(m_fileCard);
        return reportOpened(1);
    }
    QString page = kind == KDocument::Kind::markdown ? DocumentPage::fromMarkdown(text)
                   : kind == KDocument::Kind::html   ? text
                                                     : DocumentPage::fromPlainText(text);
    if (read.size > read.head.size()) {
        const QString sentence = u"<p><i>"_qs + DocumentPage::escaped(documentBoardCutSentence(name, read.size)) +
                                 u"</i></p>"_qs;
        if (page.endsWith(DocumentPage::tail()))
            page.insert(page.size() - DocumentPage::tail().size(), sentence);
        else
            page += sentence;
    }
    m_browser->document()->setBaseUrl(kind == KDocument::Kind::markdown ? url.adjusted(QUrl::RemoveFilename)
                                      : kind == KDocument::Kind::html   ? url
                                                                        : QUrl());
    static_cast<DocumentTextBrowser*>(m_browser)->setResourceFolder(
        kind == KDocument::Kind::markdown || kind == KDocument::Kind::html
            ? QFileInfo(url.toLocalFile()).absolutePath()
            : QString());
    m_browser->setHtml(page);
    m_stack->setCurrentWidget(m_browser);
    reportOpened(1);
}

WebPageView* DocumentBoardView::webView()
{
    if (m_web) return m_web;
    m_web = WebPageView::make(m_stack);
    if (!m_web) return nullptr;
    m_stack->addWidget(m_web);
    m_web->decideLink = [this](const QUrl& link) {
        switch (m_inputs.links) {
        case KDocument::LinkBehaviour::viewer:
            return true;
        case KDocument::LinkBehaviour::safari:
            m_openInBrowser(link);
            return false;
        case KDocument::LinkBehaviour::app:
            if (m_inputs.onLink) m_inputs.onLink(link.toString());
            return false;
        }
        return true;
    };
    connect(m_web, &WebPageView::finished, this, [this] {
        if (m_stack->currentWidget() != m_web) return;
        m_pageCount = 1;
        m_currentPage = 1;
        reportOpened(1);
    });
    connect(m_web, &WebPageView::tooLarge, this, [this](const QUrl& url) {
        if (m_stack->currentWidget() != m_web) return;
        showNotice(url.toString() + u"\nThis page is too large to be shown on the board."_qs);
    });
    connect(m_web, &WebPageView::changed, this, &DocumentBoardView::changed);
    return m_web;
}

void DocumentBoardView::loadPicture()
{
    QFile file(m_inputs.url->toLocalFile());
    if (!RegularFile::open(file)) return showNotice(u"Picture not found"_qs);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return showNotice(u"Picture not found"_qs);
    m_picture->picture = picture;
    m_picture->zoom = 1;
    m_stack->setCurrentWidget(m_picture);
    reportOpened(1);
}

void DocumentBoardView::loadOffice()
{
    const QString path = m_inputs.url->toLocalFile();
    const QString name = QFileInfo(path).fileName();
    if (m_inputs.kind == KDocument::Kind::unknown) return loadLocalText(*m_inputs.url, KDocument::Kind::unknown);
    if (!canConvertOffice()) {
        showNotice(name + u"\nOffice documents are shown by converting them with LibreOffice, which is not "
                          u"installed on this computer."_qs);
        return reportOpened(1);
    }
    showNotice(name + u"\nConverting…"_qs);
    if (m_convertFolder.isEmpty()) {
        QTemporaryDir folder;
        folder.setAutoRemove(false);
        m_convertFolder = folder.path();
    }
    auto* process = new QProcess(this);
    const QUrl wanted = *m_inputs.url;
    connect(process, &QProcess::finished, this, [this, process, wanted, path](int code) {
        process->deleteLater();
        if (m_loadedUrl != wanted) return;
        const QString pdf = QDir(m_convertFolder).filePath(QFileInfo(path).completeBaseName() + u".pdf"_qs);
        if (code != 0 || !QFileInfo::exists(pdf)) {
            showNotice(QFileInfo(path).fileName() + u"\nLibreOffice could not convert this document."_qs);
            return reportOpened(1);
        }
        loadPdf(pdf);
        goToPage();
        refreshFooter();
    });
    process->start(QStandardPaths::findExecutable(u"soffice"_qs),
                   {u"--headless"_qs, u"--convert-to"_qs, u"pdf"_qs, u"--outdir"_qs, m_convertFolder, path});
}

QWidget* DocumentBoardView::fileCard() const
{
    return m_stack->currentWidget() == m_fileCard ? m_fileCard : nullptr;
}

QColor DocumentBoardView::highlight()
{
    return QColor(0xFF, 0xCC, 0x00, 153); // the system yellow at alpha 0.6
}

void DocumentBoardView::goToPage()
{
    const qint64 page = m_inputs.page;
    if (m_settling || m_pageCount == 0 || page <= 0 || page > m_pageCount || page == m_lastPage) return;
    m_lastPage = page;
    m_currentPage = page;
    m_pdfView->pageNavigator()->jump(int(page - 1), {}, 0);
}

void DocumentBoardView::readerMovedTo(int pageIndex)
{
    const qint64 n = pageIndex + 1;
    if (m_settling || m_pageCount == 0 || n == m_lastPage) return;
    m_lastPage = n;
    m_currentPage = n;
    refreshFooter();
    if (m_inputs.onPageChanged) m_inputs.onPageChanged(n);
}

void DocumentBoardView::search()
{
    const QString query = m_inputs.query.isEmpty() ? m_find->text() : m_inputs.query;
    if (query == m_lastQuery) return;
    m_lastQuery = query;
    // QPdfSearchModel ignores case.
    m_search->setSearchString(m_pageCount > 0 ? query : QString());
}

void DocumentBoardView::followLink(const QUrl& link)
{
    const QUrl absolute = m_browser->document()->baseUrl().resolved(link);
    switch (m_inputs.links) {
    case KDocument::LinkBehaviour::viewer:
        if (absolute.isLocalFile()) {
            const QUrl shown = m_browser->document()->baseUrl();
            if (absolute.hasFragment() && absolute.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment))
                return m_browser->scrollToAnchor(absolute.fragment());
            if (m_shownPage) m_history.append(*m_shownPage);
            m_back->setVisible(!m_history.isEmpty());
            // Another file of the document's own folder opens on the board, as text as far as it
            // is one; a link out of that folder is not followed.
            const QString page = absolute.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toLocalFile();
            const QString folder = m_inputs.url && m_inputs.url->isLocalFile()
                                       ? QFileInfo(m_inputs.url->toLocalFile()).absolutePath()
                                       : QString();
            if (folder.isEmpty() || !PathSafety::staysInside(folder, page)) {
                m_shownPage.reset();
                ++m_loadNumber;
                return showNotice(QFileInfo(page).fileName() +
                                  u"\nThis link leads out of the document's folder and is not followed."_qs);
            }
            const KDocument::Kind kind = KDocument::kindForAddress(absolute.toString());
            loadLocalText(QUrl::fromLocalFile(page), KDocument::showsAsText(kind) ? kind : KDocument::Kind::unknown);
        } else if (WebPageView* web = webView()) {
            // A page on the web opens on the board, and reports itself open once it has loaded.
            m_stack->setCurrentWidget(web);
            web->load(absolute);
        } else {
            m_openInBrowser(absolute);
        }
        break;
    case KDocument::LinkBehaviour::safari:
        m_openInBrowser(absolute);
        break;
    case KDocument::LinkBehaviour::app:
        if (m_inputs.onLink) m_inputs.onLink(absolute.toString());
        break;
    }
}

void DocumentBoardView::goBack()
{
    if (m_history.isEmpty()) return;
    const QUrl page = m_history.takeLast();
    m_back->setVisible(!m_history.isEmpty());
    const KDocument::Kind kind = KDocument::kindForAddress(page.toString());
    loadLocalText(page, KDocument::showsAsText(kind) ? kind : KDocument::Kind::unknown);
}

void DocumentBoardView::refreshFooter()
{
    const bool pdf = m_inputs.kind == KDocument::Kind::pdf && m_inputs.url;
    m_footer->setVisible(pdf && (m_inputs.showsSearch || m_inputs.showsPageNumber));
    m_findBox->setVisible(m_inputs.showsSearch);
    const bool pages = m_inputs.showsPageNumber && m_pageCount > 0;
    m_pageLabel->setVisible(pages);
    m_pageLabel->setText(pages ? QString::number(m_currentPage) + u" / "_qs + QString::number(m_pageCount) : QString());
}

qsizetype DocumentBoardView::keptPdfPageCount() const
{
    return static_cast<const DocumentPdfView*>(m_pdfView)->pagesKept();
}

} // namespace kv
