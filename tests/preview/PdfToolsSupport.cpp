/*
 * Lets tests inspect a PDF held in memory by handing it to external programs and parsing what they
 * print. The bytes are written to a file in a temporary directory, runTool starts the program on
 * that file, and the captured output becomes text, numbers, word boxes or a picture. The directory
 * is removed when the calling function returns, so results have to be read into memory before
 * that. Nothing is cached: page count and page size each run pdfinfo anew.
 */
#include "preview/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kv::test {

namespace {

QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// The colon is part of the match, so "Pages" finds "Pages: 3" and returns "3", while "Page size"
// stays a key of its own. A key that pdfinfo did not print gives an empty string, which
// pdfPageCount turns into 0.
QString infoValue(const QByteArray& pdf, const QString& key)
{
    for (const QString& line : pdfInfo(pdf).split(u'\n'))
        if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
    return QString();
}

} // namespace

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(30000)) {
        run.err = "could not start " + program.toUtf8();
        return run;
    }
    // Closes the tool's standard input, so a tool that reads from it sees the end of the input
    // instead of waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A crashed tool gets -1, the same code as one that could not be started; the text in err
    // tells the two apart.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ToolRun qpdfCheck(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return runTool(u"qpdf"_qs, {u"--check"_qs, written(dir, u"p.pdf"_qs, pdf)});
}

QString pdfInfo(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return QString::fromUtf8(runTool(u"pdfinfo"_qs, {written(dir, u"p.pdf"_qs, pdf)}).out);
}

int pdfPageCount(const QByteArray& pdf)
{
    return infoValue(pdf, u"Pages"_qs).toInt();
}

QString pdfPageSize(const QByteArray& pdf)
{
    return infoValue(pdf, u"Page size"_qs);
}

QString pdfFonts(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return QString::fromUtf8(runTool(u"pdffonts"_qs, {written(dir, u"p.pdf"_qs, pdf)}).out);
}

QString pdfText(const QByteArray& pdf, std::optional<int> page)
{
    QTemporaryDir dir;
    QStringList arguments{u"-layout"_qs};
    // The same number as first and last page limits the output to that page.
    if (page) arguments << u"-f"_qs << QString::number(*page) << u"-l"_qs << QString::number(*page);
    arguments << written(dir, u"p.pdf"_qs, pdf) << u"-"_qs;
    return QString::fromUtf8(runTool(u"pdftotext"_qs, arguments).out);
}

QStringList pdfPageTexts(const QByteArray& pdf)
{
    QStringList pages = pdfText(pdf).split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // one. One piece at most is removed: "A\f\f" still counts as two pages, the second blank.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QByteArray& pdf)
{
    static const QRegularExpression pageTag(u"<page "_qs, QRegularExpression::UseUnicodePropertiesOption);
    // Captures 1 to 4 are the box and 5 is the text. One match is taken per line, which relies on
    // pdftotext writing each word on a line of its own.
    static const QRegularExpression wordTag(
        uR"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re"_qs,
        QRegularExpression::UseUnicodePropertiesOption);
    QTemporaryDir dir;
    const QString html = QString::fromUtf8(
        runTool(u"pdftotext"_qs, {u"-bbox"_qs, written(dir, u"p.pdf"_qs, pdf), u"-"_qs}).out);
    QList<PdfWord> words;
    int page = 0;
    for (const QString& line : html.split(u'\n')) {
        // Counting starts at 0 and goes up at each opening page tag, before the words that follow
        // it, so words of the first page get 1.
        if (pageTag.match(line).hasMatch()) ++page;
        const QRegularExpressionMatch m = wordTag.match(line);
        if (!m.hasMatch()) continue;
        QString text = m.captured(5);
        text.replace(u"&amp;"_qs, u"&"_qs)
            .replace(u"&lt;"_qs, u"<"_qs)
            .replace(u"&gt;"_qs, u">"_qs)
            .replace(u"&quot;"_qs, u"\""_qs);
        words.append({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage renderPage(const QByteArray& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString input = written(dir, u"p.pdf"_qs, pdf);
    const QString stem = dir.filePath(u"page"_qs);
    // With -singlefile pdftoppm adds no page number to the name, so the picture is found at the
    // stem plus ".png" whatever the page.
    runTool(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, QString::number(dpi), u"-f"_qs, QString::number(page),
                             u"-l"_qs, QString::number(page), u"-singlefile"_qs, input, stem});
    // The constructor loads the picture into memory, so it outlives the directory. If pdftoppm
    // wrote no file, the image is null.
    return QImage(stem + u".png"_qs);
}

QStringList decodeCodes(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"codes.png"_qs);
    image.save(path, "PNG");
    const ToolRun run = runTool(u"zbarimg"_qs, {u"--quiet"_qs, path});
    QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}

} // namespace kv::test
