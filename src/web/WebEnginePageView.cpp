#include "web/WebEnginePageView.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace kv {

namespace {

// A page on the board: it shows no dialog of its own (a script's alert, confirm or prompt, a file
// chooser), goes only to web addresses, and lets the board decide about every link the person
// follows; other navigations to web addresses go ahead.
class BoardWebPage final : public QWebEnginePage
{
public:
    BoardWebPage(WebEnginePageView& owner, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), m_owner(owner)
    {
        QWebEngineSettings* said = settings();
        said->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        said->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        said->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        said->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        said->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        said->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        said->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        said->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        said->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        said->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        said->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        said->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    }

    static bool isWebAddress(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return scheme == u"http"_qs || scheme == u"https"_qs;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // A link, a redirect or a script never leads the board to a file of this computer or to
        // another scheme: only web addresses are shown.
        if (!isWebAddress(url) && url != QUrl(u"about:blank"_qs)) return false;
        if (type != NavigationTypeLinkClicked || !url.isValid() || !m_owner.decideLink)
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        return m_owner.decideLink(url);
    }
    // A page's script cannot hold the designer in a dialog: its alerts are not shown, its questions
    // are answered no.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    WebEnginePageView& m_owner;
};

// The profile of the board's pages: kept in memory only (no cookies, cache or storage written into
// the person's folders), with a small cache.
QWebEngineProfile* boardProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(qApp); // without a storage name: off the record
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setHttpCacheMaximumSize(16 * 1024 * 1024);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setSpellCheckEnabled(false);
    }
    return profile;
}

qint64& pageMemoryLimit()
{
    static qint64 limit = WebEnginePageView::largestPageMemory;
    return limit;
}

// The resident memory of a process, zero when it cannot be read (the process has gone).
qint64 residentMemory(qint64 pid)
{
    if (pid <= 0) return 0;
    QFile statm(u"/proc/"_qs + QString::number(pid) + u"/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readLine(256).split(' ').value(1).toLongLong() * qint64(::sysconf(_SC_PAGESIZE));
}

void setUnlessSet(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

QLoggingCategory::CategoryFilter otherLogFilter = nullptr;

// As it starts, the engine writes an account of the OpenGL context it shares with the program, read
// from the program's shared context without asking whether there is one. The designer makes none (the
// engine draws in software, and a shared context would load the system's OpenGL renderer for nothing),
// so that account would end the program: it is left unwritten whatever the logging rules say.
void withoutEngineContextAccount(QLoggingCategory* category)
{
    if (otherLogFilter) otherLogFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0 && !QOpenGLContext::globalShareContext()) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

} // namespace

void WebEnginePageView::prepareEngine()
{
    // Read by the engine when the first page is made.
    setUnlessSet("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The engine's widget draws through Qt Quick. With a graphics card's drawing (OpenGL under X11 or
    // Wayland) that widget shows its picture only on the screen and paints nothing into the board's
    // picture, which stayed white; drawn in software, the picture is painted like any widget's.
    setUnlessSet("QT_QUICK_BACKEND", "software");
    // Under X11 the engine asks the windowing system's OpenGL integration what it offers, which loads
    // the system's OpenGL renderer (Mesa with LLVM, some 60 MB) although nothing draws with it. Nothing
    // of the designer draws through Qt's OpenGL (the 3D board has a context of its own), so the
    // integration is left unloaded; it is read when first asked for, which is here.
    setUnlessSet("QT_XCB_GL_INTEGRATION", "none");
    if (::geteuid() == 0) setUnlessSet("QTWEBENGINE_DISABLE_SANDBOX", "1");
    static const bool filtered = [] {
        otherLogFilter = QLoggingCategory::installFilter(withoutEngineContextAccount);
        return true;
    }();
    Q_UNUSED(filtered);
}

void WebEnginePageView::setPageMemoryLimit(qint64 bytes)
{
    pageMemoryLimit() = bytes > 0 ? bytes : largestPageMemory;
}

void WebEnginePageView::install()
{
    prepareEngine();
    WebPageView::setMaker([](QWidget* parent) { return new WebEnginePageView(parent); });
}

WebEnginePageView::WebEnginePageView(QWidget* parent) : WebPageView(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_view = new QWebEngineView;
    makePage();
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->resize(size().expandedTo(QSize(1, 1)));
    m_view->show();
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        watchSurface();
        if (ok) emit finished();
        emit changed();
    });
    // A page that never finishes loading still draws: the widget it draws into is watched as soon
    // as the engine makes it, and what it drew before then is painted.
    connect(m_view, &QWebEngineView::loadProgress, this, [this] {
        if (!watchSurface()) return;
        update();
        emit changed();
    });
    watchSurface();
    // Read a few times a second while a web page is shown, so a page that grows fast is taken down
    // before it passes the bound by much.
    m_memoryWatch = new QTimer(this);
    m_memoryWatch->setInterval(250);
    connect(m_memoryWatch, &QTimer::timeout, this, &WebEnginePageView::watchMemory);
}

void WebEnginePageView::makePage()
{
    // The page before, a child of the view, goes with it.
    auto* page = new BoardWebPage(*this, boardProfile(), m_view);
    page->setZoomFactor(m_renderScale);
    m_view->setPage(page);
    m_asked.clear();
    // The process is known from the page's news: asking the page for it again and again while its
    // process is busy held up the next page.
    m_pageProcess = 0;
    connect(page, &QWebEnginePage::renderProcessPidChanged, this,
            [this](qint64 pid) { m_pageProcess = pid; });
}

void WebEnginePageView::watchMemory()
{
    // A process that was running before the page came (the engine keeps one ready) gives no news.
    if (m_pageProcess <= 0) m_pageProcess = m_view->page()->renderProcessPid();
    if (residentMemory(m_pageProcess) <= pageMemoryLimit()) return;
    // Stopping the page would leave what its process already holds, and a page kept aside (the
    // view's child) would keep its process reading and growing: the page goes, and its process with
    // it; the next page is drawn by a process of its own.
    m_memoryWatch->stop();
    const QUrl shown = m_view->url();
    QWebEnginePage* before = m_view->page();
    makePage();
    watchSurface();
    delete before;
    update();
    emit tooLarge(shown);
    emit changed();
}

bool WebEnginePageView::watchSurface()
{
    // The engine makes the widget it draws into with its first page.
    QWidget* drawn = surface();
    if (drawn == m_watched) return false;
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = drawn;
    drawn->installEventFilter(this);
    return true;
}

WebEnginePageView::~WebEnginePageView()
{
    delete m_view;
}

void WebEnginePageView::load(const QUrl& url)
{
    // The board shows only web addresses; anything else leaves the page empty.
    const bool web = BoardWebPage::isWebAddress(url);
    // A page shown before may hold its process (a script that never ends): the next address gets a
    // page of its own, and the page before goes with its process, so it cannot hold the next one up.
    // The page's own address changes only once the engine has taken in the answer, which a busy
    // machine puts off while the script may already be running: the address it was asked for counts
    // as well.
    const QUrl shown = m_view->url();
    const bool used = BoardWebPage::isWebAddress(shown) || BoardWebPage::isWebAddress(m_asked);
    if (used && (shown != url || m_asked != url)) {
        QWebEnginePage* before = m_view->page();
        makePage();
        watchSurface();
        delete before;
    }
    m_asked = web ? url : QUrl(u"about:blank"_qs);
    m_view->load(m_asked);
    if (web)
        m_memoryWatch->start();
    else
        m_memoryWatch->stop();
}

QUrl WebEnginePageView::url() const
{
    return m_view->url();
}

QWidget* WebEnginePageView::surface() const
{
    // The engine draws into the view's focus proxy and takes the pointer there.
    return m_view->focusProxy() ? m_view->focusProxy() : m_view;
}

bool WebEnginePageView::eventFilter(QObject* watched, QEvent* event)
{
    // A new frame of the page (not the one this widget's own painting asked for) is news for the
    // host that paints the board; the news is given once per turn of the event loop.
    if (watched == m_watched && event->type() == QEvent::Paint && !m_painting && !m_changePending) {
        m_changePending = true;
        QTimer::singleShot(0, this, [this] {
            m_changePending = false;
            update();
            emit changed();
        });
    }
    return WebPageView::eventFilter(watched, event);
}

double WebEnginePageView::renderScaleFor(const QPainter& painter, double viewRatio)
{
    // How many of the picture's pixels one point of the board takes where it is painted (the
    // phone's zoom and the screen's pixel ratio), beyond what the view's own pixel ratio gives. A
    // board painted smaller than it is keeps the page as laid out; one painted larger gets a page
    // drawn at that size rather than a picture blown up.
    const QTransform device = painter.deviceTransform();
    const double painted = std::hypot(device.m11(), device.m12());
    const double ratio = viewRatio > 0 ? viewRatio : 1.0;
    if (!(painted > 0)) return 1.0;
    return std::clamp(painted / ratio, 1.0, 4.0);
}

void WebEnginePageView::applyRenderScale(double scale)
{
    if (std::abs(scale - m_renderScale) < 0.01) return;
    m_renderScale = scale;
    // The page is laid out as wide as the board, in points, and drawn that many times larger.
    m_view->page()->setZoomFactor(scale);
    m_view->resize((QSizeF(size()) * scale).toSize().expandedTo(QSize(1, 1)));
}

void WebEnginePageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    applyRenderScale(renderScaleFor(painter, m_view->devicePixelRatioF()));
    // The engine's view is a window of its own, so it is painted into a picture of its own first
    // (kept from one painting to the next). Painted straight into this widget's painter while the
    // phone is painted (the board rendered into the canvas, clipped to its rounded corners), the view
    // took that clip at another place and showed a slice of the page, or nothing but white.
    const qreal ratio = m_view->devicePixelRatioF();
    const QSize pixels = (QSizeF(m_view->size()) * ratio).toSize();
    if (m_frame.size() != pixels) m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(ratio);
    m_frame.fill(Qt::white);
    m_painting = true;
    QPainter framePainter(&m_frame);
    m_view->render(&framePainter, QPoint(), QRegion(), QWidget::DrawChildren);
    framePainter.end();
    m_painting = false;
    painter.drawImage(rect(), m_frame);
}

void WebEnginePageView::resizeEvent(QResizeEvent* event)
{
    WebPageView::resizeEvent(event);
    m_view->resize((QSizeF(size()) * m_renderScale).toSize().expandedTo(QSize(1, 1)));
}

void WebEnginePageView::forward(QEvent* event)
{
    watchSurface();
    QWidget* target = surface();
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = wheel->position() * m_renderScale;
        QWheelEvent copy(at, target->mapToGlobal(at), wheel->pixelDelta(),
                         wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                         wheel->inverted());
        QApplication::sendEvent(target, &copy);
        return;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position() * m_renderScale;
    QMouseEvent copy(mouse->type(), at, target->mapToGlobal(at), mouse->button(), mouse->buttons(),
                     mouse->modifiers());
    QApplication::sendEvent(target, &copy);
}

void WebEnginePageView::mousePressEvent(QMouseEvent* event)
{
    forward(event);
}

void WebEnginePageView::mouseReleaseEvent(QMouseEvent* event)
{
    forward(event);
}

void WebEnginePageView::mouseMoveEvent(QMouseEvent* event)
{
    forward(event);
}

void WebEnginePageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    forward(event);
}

void WebEnginePageView::wheelEvent(QWheelEvent* event)
{
    forward(event);
}

} // namespace kv
