#pragma once

// The document board: a PDF (Qt's PDF module, pages rendered as they come into sight, the places
// its search finds filled in yellow), a web page (through the program's web engine, WebPageView), a Markdown
// or plain-text file turned into a page, a picture, an office file converted to PDF by LibreOffice where it
// is installed, and any other file as a preview: text files as text, the rest as their type's icon with name,
// kind and size. It keeps only what is on screen: the page count, the current page, the find field's text and
// a picture's zoom.

#include "core/models/objects/KDocument.h"

#include <QColor>
#include <QList>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPdfDocument;
class QPushButton;
class QPdfSearchModel;
class QPdfView;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QMimeType;

namespace kv {

class DocumentPictureView;
class DocumentFileCard;
struct DocumentRead;
class WebPageView;

class DocumentBoardView final : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        std::optional<QUrl> url;
        KDocument::Kind kind = KDocument::Kind::unknown;
        qint64 page = 1;
        QString query;
        bool showsThumbnails = false;
        bool showsSearch = true;
        bool showsPageNumber = true;
        KDocument::LinkBehaviour links = KDocument::LinkBehaviour::viewer;
        bool isLive = false;
        bool reads = false;
        std::function<void(qint64)> onOpened;
        std::function<void(qint64)> onPageChanged;
        std::function<void(QString)> onLink;
        std::function<void(QString)> onFind;
    };

    explicit DocumentBoardView(QWidget* parent = nullptr);
    ~DocumentBoardView() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    qint64 pageCount() const { return m_pageCount; }
    qint64 currentPage() const { return m_currentPage; }
    QString searchText() const;
    // The number of places the PDF search has found so far.
    qint64 foundCount() const;
    // The sentence the board shows instead of a document, empty while it shows one.
    QString notice() const;
    // The footer's page text, empty when it is hidden.
    QString pageText() const;
    QLineEdit* findField() const { return m_find; }
    QPdfView* pdfView() const { return m_pdfView; }
    QTextBrowser* browser() const { return m_browser; }
    // "‹ Back", shown while a page reached through a link can go back to the one before.
    QPushButton* backButton() const { return m_back; }
    // Opens a link in the desktop's browser (links set to `safari`); tests catch it here.
    void setBrowserOpener(std::function<void(const QUrl&)> open) { m_openInBrowser = std::move(open); }
    // The view of a web address (made by the program's web engine); null while none was shown.
    WebPageView* webPage() const { return m_web; }
    // A PDF page the reader moved to (as the view reports it), counted from 0.
    void readerMovedTo(int pageIndex);
    // The preview of a file of an unknown kind that is no text file (its labels are named fileIcon,
    // fileName, fileKind and fileSize); null while the board shows anything else.
    QWidget* fileCard() const;
    // How long a web address must stand before the board loads it: a person typing an address gives
    // a new one with every key, and the first page starts the web engine.
    static constexpr int webSettleMilliseconds = 300;
    // Sets how long an address must stand; an address already waiting waits the new length from now.
    void setWebSettleInterval(std::chrono::milliseconds interval);
    // The fill of a place the PDF search found.
    static QColor highlight();
    // Whether LibreOffice can convert office documents here.
    static bool canConvertOffice();
    // How many PDF pages have been rendered since the board was made: pages are rendered only as
    // they come into sight.
    qint64 renderedPageCount() const { return m_renderedPages; }
    // How many PDF pages hold rendered pictures: the pages in sight and at most twenty others.
    qsizetype keptPdfPageCount() const;

signals:
    // What the board shows changed by itself (a document opened, a page rendered, a place found),
    // for a host that paints the board into a picture of its own.
    void changed();

private:
    void load();
    void loadPdf(const QString& path);
    void loadPage();
    void loadPicture();
    void loadOffice();
    // Reads a local file shown as text (plain text, Markdown, HTML, or a file of no known kind) on a
    // worker, to a bound, and shows it once read; a file whose bytes are no text gets the file card.
    void loadLocalText(const QUrl& url, KDocument::Kind kind);
    void showLocalText(const QUrl& url, KDocument::Kind kind, const DocumentRead& read);
    // The board's web page view, made on first use; null when the program has no web engine.
    WebPageView* webView();
    void showNotice(const QString& text);
    void goToPage();
    void search();
    void followLink(const QUrl& link);
    void goBack();
    void refreshFooter();
    void reportOpened(qint64 pages);

    Inputs m_inputs;
    qint64 m_pageCount = 0;
    qint64 m_currentPage = 1;
    // What was last loaded, so that new inputs never load the same document again.
    std::optional<QUrl> m_loadedUrl;
    bool m_loadedOnce = false;
    QString m_lastQuery;
    qint64 m_lastPage = 0;
    bool m_settling = false;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_notice = nullptr;
    QPdfDocument* m_pdf = nullptr;
    QPdfView* m_pdfView = nullptr;
    QPdfSearchModel* m_search = nullptr;
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_back = nullptr;
    // The local page on show, and the pages followed links came from, the latest last.
    std::optional<QUrl> m_shownPage;
    QList<QUrl> m_history;
    DocumentPictureView* m_picture = nullptr;
    DocumentFileCard* m_fileCard = nullptr;
    WebPageView* m_web = nullptr;
    std::function<void(const QUrl&)> m_openInBrowser = [](const QUrl& link) {
        QDesktopServices::openUrl(link);
    };
    QWidget* m_footer = nullptr;
    QWidget* m_findBox = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_pageLabel = nullptr;
    QString m_convertFolder;
    qint64 m_renderedPages = 0;
    // A web address waits this long for the next one before it is loaded.
    QTimer* m_webSettle = nullptr;
    std::chrono::milliseconds m_webSettleInterval{webSettleMilliseconds};
    // Counts the loads, so that a file read on a worker is shown only when nothing came after it.
    quint64 m_loadNumber = 0;
};

} // namespace kv
