#include "designer/boards/DocumentBoardView.h"
#include "designer/boards/DocumentPage.h"
#include "designer/kit/PdfWheelZoom.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPdfWriter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QMutex>
#include <QSet>

#include "support/ComesToRest.h"
#include "support/Eventually.h"
#include "support/NeedlePdf.h"
#include "support/PipeRelease.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt's hooks for tools that follow every QObject made and destroyed: [3] is called with each one
// made, [4] with each one destroyed.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace kv::test {
namespace {

QString pageBody(const QString& page)
{
    const QString& head = DocumentPage::head();
    const QString& tail = DocumentPage::tail();
    if (!page.startsWith(head) || !page.endsWith(tail)) return u"<bad frame>"_qs;
    return page.mid(head.size(), page.size() - head.size() - tail.size());
}

TEST(DocumentPage, HeadIsTheFixedText)
{
    EXPECT_EQ(DocumentPage::head().size(), 543);
    EXPECT_EQ(DocumentPage::head().count(u'\n'), 3);
    EXPECT_EQ(DocumentPage::fromMarkdown({}), DocumentPage::head() + u"</body></html>"_qs);
}

TEST(DocumentPage, MarkdownLinesBecomeElements)
{
    const std::pair<const char*, const char*> cases[] = {
        {"# One\n## Two\n### Three", "<h1>One</h1><h2>Two</h2><h3>Three</h3>"},
        {"   - indented\n* star", "<ul><li>indented</li><li>star</li></ul>"},
        {"- a\n\n- b", "<ul><li>a</li></ul><ul><li>b</li></ul>"},
        {"- a\r\n- b", "<ul><li>a</li></ul><ul><li>b</li></ul>"},
        {"#### four", "<p>#### four</p>"},
        {"#word", "<p>#word</p>"},
        {"- ", "<p>-</p>"},
        {"- # not a heading", "<ul><li># not a heading</li></ul>"},
        {"*", "<p>*</p>"},
        {"**bold** and *it* and `x<y`", "<p><b>bold</b> and <i>it</i> and <code>x&lt;y</code></p>"},
        {"[site](https://a.b/?x=1&y=2)", "<p><a href=\"https://a.b/?x=1&amp;y=2\">site</a></p>"},
        {"text\n- item", "<p>text</p><ul><li>item</li></ul>"},
    };
    for (const auto& [markdown, body] : cases)
        EXPECT_EQ(pageBody(DocumentPage::fromMarkdown(QString::fromUtf8(markdown))), QString::fromUtf8(body)) << markdown;
}

TEST(DocumentPage, PlainTextIsEscapedAndKeptAsWritten)
{
    EXPECT_EQ(pageBody(DocumentPage::fromPlainText(u"a < b && \"c\"\n  d"_qs)),
              u"<pre>a &lt; b &amp;&amp; \"c\"\n  d</pre>"_qs);
    EXPECT_EQ(DocumentPage::escaped(u"<&>"_qs), u"&lt;&amp;&gt;"_qs);
}

QString writeDocumentFixture(const QString& folder, int pages)
{
    return writeNeedlePdf(folder, pages, u"fixture.pdf"_qs);
}

struct DocumentCalls
{
    QList<qint64> opened, pages;
    QStringList links, finds;
};

DocumentBoardView::Inputs documentInputs(DocumentCalls& calls, const QString& path, KDocument::Kind kind)
{
    DocumentBoardView::Inputs inputs;
    if (!path.isEmpty()) inputs.url = QUrl::fromLocalFile(path);
    inputs.kind = kind;
    inputs.onOpened = [&calls](qint64 n) { calls.opened << n; };
    inputs.onPageChanged = [&calls](qint64 n) { calls.pages << n; };
    inputs.onLink = [&calls](QString link) { calls.links << link; };
    inputs.onFind = [&calls](QString text) { calls.finds << text; };
    return inputs;
}

// Every QObject made while one of these lives, followed through Qt's hooks for such tools, so that
// a test can tell which of them are still alive afterwards.
class MadeObjects
{
public:
    MadeObjects()
    {
        const QMutexLocker lock(&s_lock);
        s_objects.clear();
        m_add = qtHookData[3];
        m_remove = qtHookData[4];
        qtHookData[3] = reinterpret_cast<quintptr>(&made);
        qtHookData[4] = reinterpret_cast<quintptr>(&gone);
    }
    ~MadeObjects()
    {
        qtHookData[3] = m_add;
        qtHookData[4] = m_remove;
        const QMutexLocker lock(&s_lock);
        s_objects.clear();
    }
    // The threads made meanwhile that have ended but are still there.
    qsizetype endedThreads() const
    {
        const QMutexLocker lock(&s_lock);
        return std::ranges::count_if(s_objects, [](QObject* object) {
            const auto* thread = qobject_cast<QThread*>(object);
            return thread && thread->isFinished();
        });
    }

private:
    // Objects are made and deleted on the renderer's thread too: the hooks take turns at the set.
    static void made(QObject* object)
    {
        const QMutexLocker lock(&s_lock);
        s_objects.insert(object);
    }
    static void gone(QObject* object)
    {
        const QMutexLocker lock(&s_lock);
        s_objects.remove(object);
    }
    static inline QMutex s_lock;
    static inline QSet<QObject*> s_objects;
    quintptr m_add = 0;
    quintptr m_remove = 0;
};

// A board shown and let go again, as each showing of its screen does, leaves no thread behind: the
// view's renderer used to end its thread but keep the thread's object, one more for every showing.
TEST(DocumentBoardView, ABoardLetGoLeavesNoThreadBehind)
{
    QTemporaryDir folder;
    const QString path = writeDocumentFixture(folder.path(), 2);
    const MadeObjects made;
    for (int i = 0; i < 3; ++i) {
        DocumentCalls calls;
        DocumentBoardView board;
        board.setInputs(documentInputs(calls, path, KDocument::Kind::pdf));
        board.resize(300, 400);
        board.show();
        ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{2}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(made.endedThreads(), 0);
}

TEST(DocumentBoardView, PdfReportsPagesAndFindsText)
{
    QTemporaryDir folder;
    const QString path = writeDocumentFixture(folder.path(), 3);
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, path, KDocument::Kind::pdf);
    inputs.isLive = true;
    board.setInputs(inputs);
    board.resize(300, 400);
    board.show();
    EXPECT_EQ(board.pageCount(), 3);
    EXPECT_EQ(board.pageText(), u"1 / 3"_qs);
    EXPECT_TRUE(calls.opened.isEmpty()) << "reported on the next turn, not during the update";
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{3}));
    EXPECT_TRUE(board.notice().isEmpty());

    // The page asked for is shown without being reported back; the reader's own move is reported.
    inputs.page = 2;
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return board.currentPage(); }, 2));
    ASSERT_TRUE(test::eventuallyEq([&] { return board.pdfView()->pageNavigator()->currentPage(); }, 1));
    EXPECT_EQ(board.pageText(), u"2 / 3"_qs);
    board.readerMovedTo(1);
    EXPECT_TRUE(calls.pages.isEmpty());
    board.readerMovedTo(2);
    EXPECT_EQ(calls.pages, QList<qint64>{3});
    EXPECT_EQ(board.pageText(), u"3 / 3"_qs);
    inputs.page = 9;
    board.setInputs(inputs);
    EXPECT_EQ(board.currentPage(), 3) << "a page past the last is ignored";
    EXPECT_EQ(calls.opened.size(), 1) << "the same file is not loaded again";

    QTest::keyClicks(board.findField(), u"NEEDLE"_qs);
    ASSERT_TRUE(test::eventuallyEq([&] { return board.foundCount(); }, 1));
    QTest::keyClick(board.findField(), Qt::Key_Return);
    EXPECT_EQ(calls.finds, QStringList{u"NEEDLE"_qs});
    QTest::keyClicks(board.findField(), u"zz"_qs);
    // The search goes on page by page on a timer: asking for each page's results finishes it now.
    auto* search = board.findChild<QPdfSearchModel*>();
    ASSERT_TRUE(search);
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(search->resultsOnPage(page).isEmpty()) << page;
    EXPECT_EQ(board.foundCount(), 0);
}

// A page fitted to the board's width is shorter when a scroll bar narrows it: at some sizes the
// bar was shown, the page fitted, the bar hidden, the page grew and the bar came back, for good. A
// board of one page and one of three, in a reader's and a viewer's mode, dragged through its sizes,
// comes to rest at each.
TEST(DocumentBoardView, APageFittedToItsWidthComesToRestAtEverySize)
{
    QTemporaryDir folder;
    for (const int pages : {1, 3})
        for (const bool reads : {false, true}) {
            DocumentCalls calls;
            DocumentBoardView board;
            auto inputs = documentInputs(calls, writeNeedlePdf(folder.path(), pages, QString::number(pages) + u".pdf"_qs),
                                         KDocument::Kind::pdf);
            inputs.reads = reads;
            board.setInputs(inputs);
            board.resize(300, 400);
            board.show();
            ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{pages}));
            for (const int height : {260, 420})
                for (int width = 160; width <= 520; width += 9)
                    ASSERT_TRUE(test::comesToRestAt(board, {width, height}))
                        << pages << " pages, " << (reads ? "read" : "viewed");
        }
}

TEST(DocumentBoardView, OpensAtThePageAskedFor)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeDocumentFixture(folder.path(), 3), KDocument::Kind::pdf);
    inputs.page = 3;
    board.setInputs(inputs);
    board.resize(300, 400);
    board.show();
    ASSERT_TRUE(test::eventuallyEq([&] { return board.pdfView()->pageNavigator()->currentPage(); }, 2));
    EXPECT_EQ(board.pageText(), u"3 / 3"_qs);
    ASSERT_TRUE(test::settled());
    EXPECT_TRUE(calls.pages.isEmpty()) << "the page asked for is not reported back";
}

TEST(DocumentBoardView, QueryDrivesTheFieldAndDesignDisablesIt)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeDocumentFixture(folder.path(), 2), KDocument::Kind::pdf);
    board.setInputs(inputs);
    EXPECT_FALSE(board.findField()->isEnabled());
    QTest::keyClick(board.findField(), Qt::Key_Return);
    EXPECT_TRUE(calls.finds.isEmpty());
    inputs.query = u"needle"_qs;
    board.setInputs(inputs);
    EXPECT_EQ(board.searchText(), u"needle"_qs);
    ASSERT_TRUE(test::eventuallyEq([&] { return board.foundCount(); }, 1));
}

TEST(DocumentBoardView, BadFilesSaySoOnTheBoard)
{
    QTemporaryDir folder;
    const QString broken = folder.path() + u"/broken.pdf"_qs;
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nthis is not really a pdf at all\n");
    file.close();
    DocumentCalls calls;
    DocumentBoardView board;
    board.setInputs(documentInputs(calls, broken, KDocument::Kind::pdf));
    EXPECT_EQ(board.notice(), u"This PDF is damaged and cannot be shown."_qs);
    EXPECT_EQ(board.pageText(), QString());
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{0}));

    board.setInputs(documentInputs(calls, {}, KDocument::Kind::pdf));
    EXPECT_EQ(board.notice(), u"No document"_qs);
    board.setInputs(documentInputs(calls, folder.path() + u"/none.png"_qs, KDocument::Kind::image));
    EXPECT_EQ(board.notice(), u"Picture not found"_qs);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(calls.opened.size(), 1) << "a missing picture reports nothing";
    if (!DocumentBoardView::canConvertOffice()) {
        board.setInputs(documentInputs(calls, folder.path() + u"/plan.docx"_qs, KDocument::Kind::office));
        EXPECT_EQ(board.notice(), u"plan.docx\nOffice documents are shown by converting them with LibreOffice, "
                                  u"which is not installed on this computer."_qs);
    }
}

// A one-page PDF locked with the user password "secret" (AES-256), made for this test with qpdf.
QByteArray lockedDocumentFixture()
{
    return QByteArray::fromBase64(
    "JVBERi0xLjcKJb/3ov4KMSAwIG9iago8PCAvRXh0ZW5zaW9ucyA8PCAvQURCRSA8PCAvQmFzZVZlcnNpb24gLzEuNyAvRXh0ZW5z"
    "aW9uTGV2ZWwgOCA+PiA+PiAvUGFnZXMgMiAwIFIgL1R5cGUgL0NhdGFsb2cgPj4KZW5kb2JqCjIgMCBvYmoKPDwgL0NvdW50IDEg"
    "L0tpZHMgWyAzIDAgUiBdIC9UeXBlIC9QYWdlcyA+PgplbmRvYmoKMyAwIG9iago8PCAvQ29udGVudHMgNCAwIFIgL01lZGlhQm94"
    "IFsgMCAwIDIwMCAyMDAgXSAvUGFyZW50IDIgMCBSIC9SZXNvdXJjZXMgPDwgL0ZvbnQgPDwgL0YxIDUgMCBSID4+ID4+IC9UeXBl"
    "IC9QYWdlID4+CmVuZG9iago0IDAgb2JqCjw8IC9MZW5ndGggODAgL0ZpbHRlciAvRmxhdGVEZWNvZGUgPj4Kc3RyZWFtCkOXejyb"
    "HEvDw7v5NHs9SbF55MktVNgQkyIk1YMq5a8CjbiikZJfgHWLSYwjs19mDR6GJRSW/JMHpTPaS8gh5IW8KTl31TewC6ottH7hLuu/"
    "ZW5kc3RyZWFtCmVuZG9iago1IDAgb2JqCjw8IC9CYXNlRm9udCAvSGVsdmV0aWNhIC9TdWJ0eXBlIC9UeXBlMSAvVHlwZSAvRm9u"
    "dCA+PgplbmRvYmoKNiAwIG9iago8PCAvQ0YgPDwgL1N0ZENGIDw8IC9BdXRoRXZlbnQgL0RvY09wZW4gL0NGTSAvQUVTVjMgL0xl"
    "bmd0aCAzMiA+PiA+PiAvRmlsdGVyIC9TdGFuZGFyZCAvTGVuZ3RoIDI1NiAvTyA8MGEyNTgzMjYxNTUyYzQ4ODJmMjE1NTZhYzcy"
    "YzIzMzQ2ZjJjM2IyOTczN2Q2MzNlMjllMzIyNDkwYmViMjhmZTEwZGJkMGQ3OTMwNzU5NGZhM2QxMTZhYWQ2MmMwY2Q3PiAvT0Ug"
    "PGNjNDAxMmY0OWVkYzNiZWQ5YmM4YWU0MTIyNzE2MTBlNjA4OGJmNzIxZGI2NDM0MGMyNDJmNGM3YTM4NzgxZDI+IC9QIC00IC9Q"
    "ZXJtcyA8NjFlM2UxNTQ4NWViZDQyNjdjZjQyMzRmODA3ZDVmMWM+IC9SIDYgL1N0bUYgL1N0ZENGIC9TdHJGIC9TdGRDRiAvVSA8"
    "OTViMzczZGU4OTYyNjExZTI5Yzc5YWY3NzJlZmU0MjRhMjlmMzVmZjYwMWI1NTZkMmEyM2RiODljNjdlN2Q4ZmE4YWMxOGYwMzZk"
    "OGUzM2JkNGE4ZmY4YzM0ZDZlZmFhPiAvVUUgPGViOTM3NTk3NjMwMGNlYjYzMTYzY2M2NjU3M2U5OGI4NDEwMDUxMDEyZTQ0NWQ5"
    "OTliNTFmNmQ0NWQzOTM3Zjc+IC9WIDUgPj4KZW5kb2JqCnhyZWYKMCA3CjAwMDAwMDAwMDAgNjU1MzUgZiAKMDAwMDAwMDAxNSAw"
    "MDAwMCBuIAowMDAwMDAwMTMwIDAwMDAwIG4gCjAwMDAwMDAxODkgMDAwMDAgbiAKMDAwMDAwMDMxNyAwMDAwMCBuIAowMDAwMDAw"
    "NDY3IDAwMDAwIG4gCjAwMDAwMDA1MzcgMDAwMDAgbiAKdHJhaWxlciA8PCAvUm9vdCAxIDAgUiAvU2l6ZSA3IC9JRCBbPDZiMDY5"
    "MmYzZTNhNmI2NmQzMzE0YmUzMDUzYWI0MjAwPjw2YjA2OTJmM2UzYTZiNjZkMzMxNGJlMzA1M2FiNDIwMD5dIC9FbmNyeXB0IDYg"
    "MCBSID4+CnN0YXJ0eHJlZgoxMDg0CiUlRU9GCg==");
}

TEST(DocumentBoardView, APasswordProtectedPdfSaysSo)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/locked.pdf"_qs;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lockedDocumentFixture());
    file.close();
    DocumentCalls calls;
    DocumentBoardView board;
    board.setInputs(documentInputs(calls, path, KDocument::Kind::pdf));
    EXPECT_EQ(board.notice(), u"This PDF is protected by a password and cannot be shown."_qs);
    EXPECT_EQ(board.pageCount(), 0);
    EXPECT_EQ(board.pageText(), QString());
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{0}));
}

TEST(DocumentBoardView, ACutOffPdfSaysItIsDamaged)
{
    QTemporaryDir folder;
    QFile whole(writeDocumentFixture(folder.path(), 3));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    const QString cut = folder.path() + u"/cut.pdf"_qs;
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(bytes.size() / 10));
    file.close();
    DocumentCalls calls;
    DocumentBoardView board;
    board.setInputs(documentInputs(calls, cut, KDocument::Kind::pdf));
    EXPECT_EQ(board.notice(), u"This PDF is damaged and cannot be shown."_qs);
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{0}));
}

// A PDF of many pages written directly: every page shows the same short text, 100 points above its
// bottom edge. Pages of varied height run from 280 to 520 points tall in a cycle of five.
QString writeLongDocumentFixture(const QString& folder, int pages, bool variedHeights = false)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray& body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const QByteArray text = "BT /F1 18 Tf 20 100 Td (A long report) Tj ET";
    QByteArray kids;
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(5 + page) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    object("<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int page = 0; page < pages; ++page)
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 " +
               QByteArray::number(variedHeights ? 280 + page % 5 * 60 : 280) +
               "] /Contents 3 0 R /Resources << /Font << /F1 4 0 R >> >> >>");
    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype at : offsets)
        out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    const QString path = folder + u"/long.pdf"_qs;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(out);
    return path;
}

TEST(DocumentBoardView, AFiveHundredPagePdfOpensAtOnceAndRendersOnlyWhatIsInSight)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeLongDocumentFixture(folder.path(), 500), KDocument::Kind::pdf);
    inputs.reads = true;
    board.resize(300, 400);
    board.setInputs(inputs);
    EXPECT_EQ(board.pageCount(), 500) << "the page count is known as soon as the file is open";
    EXPECT_EQ(board.pageText(), u"1 / 500"_qs);
    EXPECT_EQ(board.renderedPageCount(), 0) << "opening renders no page";
    // Pages rendered on the window's thread arrive in the order they were asked for, so once the
    // event loop has settled every page the view asked for has arrived.
    auto* renderer = board.pdfView()->findChild<QPdfPageRenderer*>();
    ASSERT_TRUE(renderer);
    renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    const auto rendered = [&] { return board.renderedPageCount(); };
    board.show();
    ASSERT_TRUE(test::eventuallyThat(rendered, [](qint64 n) { return n > 0; }));
    ASSERT_TRUE(test::settled());
    EXPECT_LE(board.renderedPageCount(), 4) << "only the pages in sight are rendered";
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{500}));

    // Going to page 400 renders that page, not the ones before it.
    const qint64 before = board.renderedPageCount();
    inputs.page = 400;
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return board.pageText(); }, u"400 / 500"_qs));
    ASSERT_TRUE(test::eventuallyThat(rendered, [before](qint64 n) { return n > before; }));
    ASSERT_TRUE(test::settled());
    EXPECT_LE(board.renderedPageCount(), before + 4);
}

// Paging through a long PDF keeps the pictures of the pages in sight and of at most twenty others:
// what was read long ago is let go, so the memory a board holds does not grow with the pages read.
TEST(DocumentBoardView, PagingThroughALongPdfKeepsTheNewestPagesOnly)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeLongDocumentFixture(folder.path(), 120), KDocument::Kind::pdf);
    inputs.reads = true;
    board.resize(300, 400);
    board.setInputs(inputs);
    auto* renderer = board.pdfView()->findChild<QPdfPageRenderer*>();
    ASSERT_TRUE(renderer);
    renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    board.show();
    const auto rendered = [&] { return board.renderedPageCount(); };
    ASSERT_TRUE(test::eventuallyThat(rendered, [](qint64 n) { return n > 0; }));
    for (int page = 2; page <= 80; page += 2) {
        const qint64 before = board.renderedPageCount();
        inputs.page = page;
        board.setInputs(inputs);
        ASSERT_TRUE(test::eventuallyThat(rendered, [before](qint64 n) { return n > before; })) << page;
        ASSERT_TRUE(test::settled());
    }
    EXPECT_GE(board.renderedPageCount(), 40) << "forty pages were rendered on the way";
    EXPECT_GT(board.keptPdfPageCount(), 0);
    EXPECT_LE(board.keptPdfPageCount(), 20 + 4) << "twenty pages besides the few in sight";
}

// A board painted into a phone zoomed to 150%, or onto a screen of a higher pixel ratio, renders its
// PDF page at the pixels the page takes there, so that it stays sharp; painted again at a size it
// has already rendered, it renders nothing more.
TEST(DocumentBoardView, APdfPageIsRenderedAtThePixelsItTakesWhereThePhoneIsPainted)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    board.resize(300, 400);
    board.setInputs(documentInputs(calls, writeDocumentFixture(folder.path(), 1), KDocument::Kind::pdf));
    auto* renderer = board.pdfView()->findChild<QPdfPageRenderer*>();
    ASSERT_TRUE(renderer);
    renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    QList<QSize> rendered;
    QObject::connect(renderer, &QPdfPageRenderer::pageRendered, &board,
                     [&](int, QSize size) { rendered << size; });
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    const auto paint = [&](double zoom, double ratio) {
        QImage picture((QSizeF(board.size()) * zoom * ratio).toSize(), QImage::Format_ARGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.scale(zoom, zoom);
        board.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    };
    // The board lays itself out when it is first painted, as the phone paints it, never shown.
    paint(0.5, 1.0);
    ASSERT_TRUE(test::eventuallyThat([&] { return rendered; }, [](const QList<QSize>& sizes) { return !sizes.isEmpty(); }));
    struct Case
    {
        double zoom, ratio;
    };
    const Case cases[] = {{1.0, 1.0}, {1.5, 1.0}, {1.0, 2.0}, {1.5, 2.0}, {2.0, 1.25}};
    for (const Case& painted : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << painted.zoom << ", pixel ratio " << painted.ratio);
        // The page is fitted to the width of the view inside its margins.
        const QPdfView& view = *board.pdfView();
        const int width = view.viewport()->width() - view.documentMargins().left() - view.documentMargins().right();
        ASSERT_GT(width, 100);
        const QSizeF points = board.pdfView()->document()->pagePointSize(0);
        const int pixels = qRound(width * painted.zoom * painted.ratio);
        rendered.clear();
        paint(painted.zoom, painted.ratio);
        ASSERT_TRUE(test::eventuallyThat([&] { return rendered; }, [](const QList<QSize>& sizes) { return !sizes.isEmpty(); }));
        ASSERT_TRUE(test::settled());
        ASSERT_EQ(rendered.size(), 1);
        EXPECT_EQ(rendered[0].width(), pixels);
        EXPECT_NEAR(rendered[0].height(), pixels * points.height() / points.width(), 2);

        rendered.clear();
        paint(painted.zoom, painted.ratio);
        ASSERT_TRUE(test::settled());
        EXPECT_TRUE(rendered.isEmpty()) << "the page was rendered again at the size it has";
    }
}

TEST(DocumentBoardView, MarkdownPagesAndTheirLinks)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/notes.md"_qs;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Notes\nSee [the plan](plan.md).\n");
    file.close();
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, path, KDocument::Kind::markdown);
    inputs.links = KDocument::LinkBehaviour::app;
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    EXPECT_TRUE(board.browser()->toPlainText().startsWith(u"Notes"_qs));
    emit board.browser()->anchorClicked(QUrl(u"plan.md"_qs));
    EXPECT_EQ(calls.links, QStringList{QUrl::fromLocalFile(folder.path() + u"/plan.md"_qs).toString()});
    EXPECT_EQ(board.pageText(), QString()) << "no footer outside PDFs";
}

// The board's own view of the PDF: how many pixels look like the search's yellow, where they lie,
// and how many dark pixels of the text lie among them.
struct Highlighted
{
    int yellow = 0;
    QRect box;
    int darkInside = 0;
};

Highlighted highlighted(const DocumentBoardView& board)
{
    const QImage picture = board.pdfView()->viewport()->grab().toImage();
    Highlighted found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() > 150 && colour.blue() < 130) {
                ++found.yellow;
                found.box |= QRect(x, y, 1, 1);
            }
        }
    for (int y = found.box.top(); found.yellow > 0 && y <= found.box.bottom(); ++y)
        for (int x = found.box.left(); x <= found.box.right(); ++x)
            if (picture.pixelColor(x, y).lightness() < 110) ++found.darkInside;
    return found;
}

// Qt's PDF view marks nothing itself: the board fills the places found over the word on the page.
TEST(DocumentBoardView, PlacesFoundAreFilledInYellowOverTheWord)
{
    QTemporaryDir folder;
    const QString path = writeDocumentFixture(folder.path(), 3);
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, path, KDocument::Kind::pdf);
    board.setInputs(inputs);
    board.resize(300, 420);
    board.show();
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{3}));
    EXPECT_EQ(highlighted(board).yellow, 0);

    inputs.query = u"NEEDLE"_qs;
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return board.foundCount(); }, 1));
    ASSERT_TRUE(test::eventuallyEq([&] { return board.pdfView()->pageNavigator()->currentPage(); }, 1));
    ASSERT_TRUE(test::eventually([&] {
        const Highlighted now = highlighted(board);
        return now.yellow > 60 && now.darkInside > 10;
    })) << "the yellow lies over the word's letters";
    const QRect box = highlighted(board).box;
    EXPECT_GT(box.width(), 2 * box.height()) << "one word across, one line high";
    EXPECT_LT(box.width(), board.pdfView()->viewport()->width() / 2);
    // The word "Page 2" above it is not marked.
    EXPECT_GT(box.top(), 40);

    inputs.query = u"haystack"_qs;
    board.setInputs(inputs);
    EXPECT_TRUE(test::eventuallyEq([&] { return highlighted(board).yellow; }, 0));
}

// Each band of rows holding yellow clear of the top and bottom edges, with the dark pixels of letters
// found among its yellow columns.
QList<std::pair<QRect, int>> highlightBands(const QImage& picture)
{
    QList<std::pair<QRect, int>> bands;
    bool open = false;
    for (int y = 0; y < picture.height(); ++y) {
        QRect row;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() > 150 && colour.blue() < 130) row |= QRect(x, y, 1, 1);
        }
        if (row.isEmpty()) {
            open = false;
            continue;
        }
        if (!open) bands.append({QRect(), 0});
        open = true;
        bands.last().first |= row;
    }
    // A band cut by the top or bottom edge shows only part of its word.
    bands.removeIf([&](const auto& band) { return band.first.top() == 0 || band.first.bottom() == picture.height() - 1; });
    for (auto& [box, dark] : bands)
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (picture.pixelColor(x, y).lightness() < 110) ++dark;
    return bands;
}

// A long document with a place found on every page, its pages of different heights: deep in it the
// yellow still lies over the word on each page in sight, not where a page of another height would
// put it.
TEST(DocumentBoardView, PlacesFoundDeepInALongDocumentLieOnTheirPages)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeLongDocumentFixture(folder.path(), 60, true), KDocument::Kind::pdf);
    inputs.reads = true;
    board.resize(300, 700);
    board.setInputs(inputs);
    auto* renderer = board.pdfView()->findChild<QPdfPageRenderer*>();
    ASSERT_TRUE(renderer);
    renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    board.show();
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{60}));
    inputs.query = u"report"_qs;
    board.setInputs(inputs);
    // (Qt 6.4's search model searches a page every tenth of a second and leaves the last one out.)
    ASSERT_TRUE(test::eventuallyThat([&] { return board.foundCount(); }, [](qint64 n) { return n >= 59; }));
    for (const qint64 page : {51, 27}) {
        SCOPED_TRACE(page);
        inputs.page = page;
        board.setInputs(inputs);
        ASSERT_TRUE(test::eventuallyEq([&] { return board.pdfView()->pageNavigator()->currentPage(); }, int(page - 1)));
        ASSERT_TRUE(test::settled());
        const auto bands = [&] { return highlightBands(board.pdfView()->viewport()->grab().toImage()); };
        ASSERT_TRUE(test::eventually([&] {
            const auto found = bands();
            return !found.isEmpty() &&
                   std::all_of(found.begin(), found.end(), [](const auto& band) { return band.second > 10; });
        })) << "every yellow band lies over letters";
        for (const auto& [box, dark] : bands()) {
            EXPECT_GT(box.width(), box.height()) << "one word across, one line high";
            EXPECT_LT(box.height(), 40);
        }
    }
}

TEST(DocumentBoardView, ALongTextIsShownUpToItsFirstMebibyteWithoutHalfALetter)
{
    QTemporaryDir folder;
    QByteArray longLog(1024 * 1024 - 1, 'a');
    longLog.append("\xC3\xA9 and more"); // an é cut in two by the limit
    QFile file(folder.filePath(u"long.log"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(longLog);
    file.close();
    DocumentCalls calls;
    DocumentBoardView board;
    board.resize(300, 420);
    board.show();
    board.setInputs(documentInputs(calls, file.fileName(), KDocument::Kind::unknown));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    const QString shown = board.browser()->toPlainText();
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(shown.trimmed(), QString(1024 * 1024 - 1, u'a') +
                                   u"\nOnly the first 1 MB of long.log is shown (the file is 1.0 MB)."_qs);
}

// A file of any other kind is previewed: a text file as text, anything else as its type's icon from
// the desktop's icon theme (a plain file icon where the theme has none) with its name, kind and size.
TEST(DocumentBoardView, AFileOfAnyOtherKindIsPreviewed)
{
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    DocumentCalls calls;
    DocumentBoardView board;
    board.resize(300, 420);
    board.show();
    board.setInputs(
        documentInputs(calls, write(u"server.log"_qs, "started <ok> & ready\n"), KDocument::Kind::unknown));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    EXPECT_EQ(board.fileCard(), nullptr);
    EXPECT_TRUE(board.notice().isEmpty());
    EXPECT_EQ(board.browser()->toPlainText().trimmed(), u"started <ok> & ready"_qs);
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));

    // An icon theme of our own whose zip icon is plain red.
    const QString themeName = QIcon::themeName();
    const QStringList themePaths = QIcon::themeSearchPaths();
    QDir(folder.path()).mkpath(u"icons/kvtest/64x64/mimetypes"_qs);
    write(
        u"icons/kvtest/index.theme"_qs,
        "[Icon Theme]\nName=kvtest\nDirectories=64x64/mimetypes\n\n[64x64/mimetypes]\nSize=64\nType=Fixed\n");
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString zipIcon = QMimeDatabase().mimeTypeForName(u"application/zip"_qs).iconName();
    ASSERT_TRUE(red.save(folder.filePath(u"icons/kvtest/64x64/mimetypes/"_qs + zipIcon + u".png"_qs)));
    QIcon::setThemeSearchPaths({folder.filePath(u"icons"_qs)});
    QIcon::setThemeName(u"kvtest"_qs);

    const auto label = [&](const char* name) {
        auto* found =
            board.fileCard() ? board.fileCard()->findChild<QLabel*>(QString::fromUtf8(name)) : nullptr;
        return found ? found->text() : u"(none)"_qs;
    };
    const auto iconCentre = [&] {
        auto* icon = board.fileCard()->findChild<QLabel*>(u"fileIcon"_qs);
        const QImage picture = icon->pixmap().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    QByteArray zip("PK\x03\x04", 4);
    zip.append(QByteArray(2496, '\0'));
    board.setInputs(documentInputs(calls, write(u"archive.zip"_qs, zip), KDocument::Kind::unknown));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1, 1}));
    ASSERT_NE(board.fileCard(), nullptr);
    EXPECT_EQ(label("fileName"), u"archive.zip"_qs);
    EXPECT_EQ(label("fileKind"), QMimeDatabase().mimeTypeForName(u"application/zip"_qs).comment());
    EXPECT_FALSE(label("fileKind").isEmpty());
    EXPECT_EQ(label("fileSize"), u"2.5 kB"_qs);
    EXPECT_EQ(iconCentre(), QColor(Qt::red)) << "the theme's icon for the type";
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1, 1}));

    QByteArray blob(700, '\x01');
    blob[0] = '\x7f';
    board.setInputs(documentInputs(calls, write(u"blob.bin"_qs, blob), KDocument::Kind::unknown));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened.size(); }, qsizetype(3)));
    ASSERT_NE(board.fileCard(), nullptr);
    EXPECT_EQ(label("fileName"), u"blob.bin"_qs);
    EXPECT_EQ(label("fileSize"), u"700 bytes"_qs);
    const QColor fallback = iconCentre();
    EXPECT_TRUE(fallback.isValid()) << "a plain file icon where the theme has none";
    EXPECT_NE(fallback, QColor(Qt::red));

    QIcon::setThemeSearchPaths(themePaths);
    QIcon::setThemeName(themeName);
}

// A document whose name says one kind but which is a pipe: the board never opens it, comes back at
// once and says why it shows nothing, and stays usable for the next document.
TEST(DocumentBoardView, APipeUnderADocumentsNameIsNeverWaitedOn)
{
    QTemporaryDir folder;
    const QString notes = folder.filePath(u"notes.txt"_qs);
    test::writeFile(notes, "plain notes\n");
    for (const char* name : {"x.txt", "x.html", "x.md", "x.pdf", "x.png", "x.log"}) {
        const QString pipe = folder.filePath(QString::fromUtf8(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << name;
        DocumentCalls calls;
        DocumentBoardView board;
        {
            test::PipeRelease release(pipe, std::chrono::seconds(5));
            board.setInputs(documentInputs(calls, pipe, KDocument::kindForAddress(pipe)));
            ASSERT_FALSE(release.returned()) << name << ": the board waited on the pipe";
        }
        ASSERT_TRUE(test::eventually([&] { return !calls.opened.isEmpty(); })) << name;
        EXPECT_EQ(board.notice(), QString::fromUtf8(name) + u"\nThis cannot be shown: it is not a regular file."_qs);
        board.setInputs(documentInputs(calls, notes, KDocument::Kind::text));
        ASSERT_TRUE(test::eventually([&] { return board.browser()->toPlainText().startsWith(u"plain notes"_qs); }))
            << name;
    }
}

// Files whose names say text but whose bytes do not, or which never end: each is read no further
// than the bound, and what is no text is shown as a file, with its size, never drawn as letters.
TEST(DocumentBoardView, FilesThatLieAboutBeingTextAreReadToABoundAndShownAsFiles)
{
    QTemporaryDir folder;
    const QString sparse = folder.filePath(u"sparse.txt"_qs);
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024)); // holes, read as zeros
    }
    QByteArray invalid(4 * 1000 * 1000, '\0');
    for (qsizetype i = 0; i < invalid.size(); ++i)
        invalid[i] = char(0x80 + i % 0x40); // continuation bytes with no lead: no letter at all
    const QString mixed = folder.filePath(u"mixed.txt"_qs);
    test::writeFile(mixed, invalid);
    struct Case
    {
        QString address, notice, cardName, cardSize;
    };
    const Case cases[] = {
        {u"file:///dev/zero#.txt"_qs, u"zero\nThis cannot be shown: it is not a regular file."_qs, {}, {}},
        {QUrl::fromLocalFile(sparse).toString(), {}, u"sparse.txt"_qs, u"67.1 MB"_qs},
        {QUrl::fromLocalFile(mixed).toString(), {}, u"mixed.txt"_qs, u"4.0 MB"_qs},
    };
    for (const Case& c : cases) {
        DocumentCalls calls;
        DocumentBoardView board;
        board.resize(300, 420);
        board.show();
        DocumentBoardView::Inputs inputs = documentInputs(calls, {}, KDocument::kindForAddress(c.address));
        inputs.url = QUrl(c.address);
        board.setInputs(inputs);
        ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}, std::chrono::seconds(10)))
            << c.address.toStdString();
        EXPECT_EQ(board.notice(), c.notice) << c.address.toStdString();
        auto* card = board.fileCard();
        EXPECT_EQ(card != nullptr, !c.cardName.isEmpty()) << c.address.toStdString();
        if (card) {
            EXPECT_EQ(card->findChild<QLabel*>(u"fileName"_qs)->text(), c.cardName);
            EXPECT_EQ(card->findChild<QLabel*>(u"fileSize"_qs)->text(), c.cardSize);
        }
        board.grab();
    }
}

// A local page names pictures on this computer that are no regular files beside it: a device, a
// pipe, a file above its folder, a link out of it. None is read (the document's own reading of
// what the board leaves unread included); the picture beside it is.
TEST(DocumentBoardView, ALocalPageReadsOnlyRegularFilesBesideIt)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"assets"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + u"/inside.png"_qs));
    ASSERT_TRUE(red.save(root.filePath(u"outside.png"_qs)));
    ASSERT_TRUE(QFile::link(root.filePath(u"outside.png"_qs), folder + u"/away.png"_qs));
    const QString pipe = folder + u"/pipe.png"_qs;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList refused = {u"pipe.png"_qs, u"../outside.png"_qs, u"away.png"_qs, u"/dev/zero"_qs,
                                 u"file:///dev/zero"_qs};
    QByteArray page = "<html><body><img src='inside.png'>";
    for (const QString& name : refused)
        page += "<img src='" + name.toUtf8() + "'>";
    page += "</body></html>";
    const QString path = folder + u"/page.html"_qs;
    test::writeFile(path, page);

    DocumentCalls calls;
    DocumentBoardView board;
    board.resize(300, 420);
    board.show();
    board.setInputs(documentInputs(calls, path, KDocument::Kind::html));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    {
        test::PipeRelease release(pipe, std::chrono::seconds(5));
        board.grab();
        for (const QString& name : refused)
            EXPECT_EQ(board.browser()->document()->resource(QTextDocument::ImageResource, QUrl(name)),
                      QVariant(QByteArray()))
                << name.toStdString();
        ASSERT_FALSE(release.returned()) << "the page waited on the pipe";
    }
    const QVariant inside =
        board.browser()->document()->resource(QTextDocument::ImageResource, QUrl(u"inside.png"_qs));
    // Read, the document makes a picture of it.
    EXPECT_EQ(inside.value<QPixmap>().size(), QSize(4, 4));
}

// A text longer than the bound shows its beginning and says that the rest is not shown.
TEST(DocumentBoardView, TextBeyondTheBoundEndsWithASentence)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"long.txt"_qs);
    QByteArray text;
    for (int line = 0; text.size() < 2 * 1024 * 1024; ++line)
        text += "line " + QByteArray::number(line) + "\n";
    test::writeFile(path, text);
    DocumentCalls calls;
    DocumentBoardView board;
    board.setInputs(documentInputs(calls, path, KDocument::Kind::text));
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{1}));
    const QString shown = board.browser()->toPlainText();
    EXPECT_TRUE(shown.startsWith(u"line 0\nline 1\n"_qs));
    EXPECT_TRUE(shown.endsWith(u"\nOnly the first 1 MB of long.txt is shown (the file is "_qs +
                               QString::number(text.size() / 1e6, 'f', 1) + u" MB)."_qs))
        << shown.right(120).toStdString();
    EXPECT_LT(shown.size(), 1024 * 1024 + 200);
}

// A text file shown, deleted and shown again says that it is gone.
TEST(DocumentBoardView, ATextFileDeletedSaysItIsGone)
{
    QTemporaryDir folder;
    const QString notes = folder.filePath(u"notes.txt"_qs);
    const QString other = folder.filePath(u"other.md"_qs);
    test::writeFile(notes, "first\n");
    test::writeFile(other, "# Other\n");
    DocumentCalls calls;
    DocumentBoardView board;
    board.setInputs(documentInputs(calls, notes, KDocument::Kind::text));
    ASSERT_TRUE(test::eventually([&] { return board.browser()->toPlainText().startsWith(u"first"_qs); }));
    board.setInputs(documentInputs(calls, other, KDocument::Kind::markdown));
    ASSERT_TRUE(test::eventually([&] { return board.browser()->toPlainText().startsWith(u"Other"_qs); }));
    ASSERT_TRUE(QFile::remove(notes));
    for (const KDocument::Kind kind : {KDocument::Kind::text, KDocument::Kind::markdown, KDocument::Kind::html}) {
        board.setInputs(documentInputs(calls, notes, kind));
        ASSERT_TRUE(test::eventuallyEq([&] { return board.notice(); }, u"notes.txt\nThe file was not found."_qs));
        board.setInputs(documentInputs(calls, other, KDocument::Kind::markdown));
    }
}


// Clicks the link whose words are `words` where the page shows them, as a person does.
void clickLinkWords(DocumentBoardView& board, const QString& words)
{
    QTextBrowser* browser = board.browser();
    const QTextCursor found = browser->document()->find(words);
    ASSERT_FALSE(found.isNull()) << words.toStdString();
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

// A link to a page beside the document opens it on the board, and "‹ Back" leads back; a link out
// of the document's folder is not followed, and Back leads back from there too.
TEST(DocumentBoardView, ALinkToAPageBesideItOpensItAndBackLeadsBack)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"assets"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    test::writeFile(folder + u"/first.html"_qs,
                    "<html><body><p>First page</p><p><a href=\"second.html\">Go on</a></p>"
                    "<p><a href=\"../outside.html\">Step out</a></p></body></html>");
    test::writeFile(folder + u"/second.html"_qs, "<html><body><p>Second page</p></body></html>");
    test::writeFile(root.filePath(u"outside.html"_qs), "<html><body><p>Outside</p></body></html>");

    DocumentCalls calls;
    DocumentBoardView board;
    board.resize(320, 480);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    auto inputs = documentInputs(calls, folder + u"/first.html"_qs, KDocument::Kind::html);
    inputs.links = KDocument::LinkBehaviour::viewer;
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventually([&] { return board.browser()->toPlainText().startsWith(u"First page"_qs); }));
    EXPECT_FALSE(board.backButton()->isVisible());

    clickLinkWords(board, u"Go on"_qs);
    ASSERT_TRUE(test::eventually([&] {
        return board.notice().isEmpty() && board.browser()->toPlainText().startsWith(u"Second page"_qs);
    }));
    EXPECT_EQ(board.notice(), QString());
    ASSERT_TRUE(board.backButton()->isVisible());
    EXPECT_EQ(board.backButton()->text(), u"‹ Back"_qs);

    QTest::mouseClick(board.backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] {
        return board.notice().isEmpty() && board.browser()->toPlainText().startsWith(u"First page"_qs);
    }));
    EXPECT_FALSE(board.backButton()->isVisible());

    clickLinkWords(board, u"Step out"_qs);
    EXPECT_EQ(board.notice(), u"outside.html\nThis link leads out of the document's folder and is not followed."_qs);
    ASSERT_TRUE(board.backButton()->isVisible());
    QTest::mouseClick(board.backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] {
        return board.notice().isEmpty() && board.browser()->toPlainText().startsWith(u"First page"_qs);
    }));
    EXPECT_FALSE(board.backButton()->isVisible());
}

} // namespace
// Ctrl and the wheel zoom a board's PDF as they zoom a paper's, from the scale its pages show at;
// the wheel alone scrolls.
TEST(DocumentBoardView, CtrlAndTheWheelZoomThePdfAndTheWheelAloneScrollsIt)
{
    QTemporaryDir folder;
    DocumentCalls calls;
    DocumentBoardView board;
    auto inputs = documentInputs(calls, writeDocumentFixture(folder.path(), 3), KDocument::Kind::pdf);
    inputs.isLive = true;
    board.setInputs(inputs);
    board.resize(300, 400);
    board.show();
    ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{3}));
    QPdfView* view = board.pdfView();
    QWidget* pages = view->viewport();
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at = QRectF(pages->rect()).center();
        QWheelEvent event(at, pages->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages, &event);
        QApplication::processEvents();
    };
    ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    const double fitted = PdfWheelZoom::shownFactor(*view);
    wheel(-1, Qt::NoModifier);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth) << "the wheel alone scrolls";
    wheel(2, Qt::ControlModifier);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_NEAR(view->zoomFactor(), fitted * 1.2 * 1.2, 0.01);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "zoomed in, the page is wider than the board";
}

} // namespace kv::test
