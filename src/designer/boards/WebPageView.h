#pragma once

// A web page on the document board, drawn by a web engine that the program plugs in. The designer
// library links no web engine itself, so the test programs and tools built on it never load one
// (the designer program does: it installs the maker at start); while no maker is installed, the
// board says where a web page is instead of fetching it.

#include <QUrl>
#include <QWidget>

#include <functional>

namespace kv {

class WebPageView : public QWidget
{
    Q_OBJECT
public:
    using Maker = std::function<WebPageView*(QWidget* parent)>;

    using QWidget::QWidget;

    // Installs the maker of web page views for the whole program; none takes it away again.
    static void setMaker(Maker maker);
    // A new web page view, or null when no maker is installed.
    static WebPageView* make(QWidget* parent);
    // Whether a maker is installed.
    static bool canMake();

    // Decides about a link the person follows on the page (the absolute address): true lets the
    // page follow it. Every other navigation goes ahead.
    std::function<bool(const QUrl& link)> decideLink;

    virtual void load(const QUrl& url) = 0;
    // The address of the page shown now.
    virtual QUrl url() const = 0;

signals:
    // A page finished loading and is shown (also after a followed link); a page that failed to load
    // reports nothing.
    void finished();
    // The page's picture changed, for a host that paints the view into a picture of its own.
    void changed();
    // The page at that address took more memory than a board's page may hold: it was taken down and
    // the view is empty.
    void tooLarge(const QUrl& url);
};

} // namespace kv
