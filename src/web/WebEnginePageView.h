#pragma once

// The document board's web pages through Qt WebEngine. Only the web module (kelvaster-web.so, which
// the designer program opens with the first web page) and this library's tests build it: the program's
// maker asks the module for each view, and the board then loads web addresses in a real web view.
//
// The view the engine draws into is a window of its own that is never put on the screen (the engine
// draws nothing for a hidden view); the board's widget paints that view's picture and hands it the
// pointer, so the page is painted into the phone like every other board. Chromium draws in software
// (no GPU is asked for), so pages show offscreen and under Xvfb as on a desktop; its sandbox is
// switched off when the program runs as root, where Chromium refuses to start with it. The memory
// of the engine's process that draws the page is watched while a page is shown: a page that takes
// more than a page may hold (an endless or enormous page) is taken down.

#include "designer/boards/WebPageView.h"

#include <QImage>
#include <QPointer>

class QPainter;
class QTimer;
class QWebEngineView;

namespace kv {

class WebEnginePageView final : public WebPageView
{
    Q_OBJECT
public:
    // Sets what the engine reads at its start (software drawing, the sandbox under root) unless the
    // person set it.
    static void prepareEngine();
    // Prepares the engine and installs the maker of these views for the document board (for a
    // program that links this library; the web module leaves the program's own maker in place).
    static void install();

    // The most memory the engine's process drawing a page may hold before the page is taken down.
    static constexpr qint64 largestPageMemory = qint64(512) * 1024 * 1024;
    // Another bound in place of that one (for tests); zero or less gives it back.
    static void setPageMemoryLimit(qint64 bytes);

    explicit WebEnginePageView(QWidget* parent = nullptr);
    ~WebEnginePageView() override;

    void load(const QUrl& url) override;
    QUrl url() const override;
    QWebEngineView* engineView() const { return m_view; }
    // How many times larger than the board the page is drawn, so that a board zoomed in on the
    // phone shows a sharp page (1 until the board is first painted larger than it is).
    double renderScale() const { return m_renderScale; }
    static double renderScaleFor(const QPainter& painter, double viewRatio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forward(QEvent* event);
    // Whether the widget the engine draws into is a new one.
    bool watchSurface();
    QWidget* surface() const;
    void makePage();
    void watchMemory();
    void applyRenderScale(double scale);

    QWebEngineView* m_view = nullptr;
    // The engine view's picture, painted anew each time this widget is painted.
    QImage m_frame;
    // The address the page was last asked to load (empty for a new page).
    QUrl m_asked;
    QPointer<QWidget> m_watched;
    QTimer* m_memoryWatch = nullptr;
    qint64 m_pageProcess = 0;
    bool m_painting = false;
    bool m_changePending = false;
    double m_renderScale = 1.0;
};

} // namespace kv
