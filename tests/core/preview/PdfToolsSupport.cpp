/*
 * Reads PDFs and images back by running command line tools: qpdf, the poppler programs and
 * zbarimg. The functions that take PDF bytes write them to a file in a temporary directory of
 * their own, pass the path to runTool, and turn the tool's output into text, numbers, words or an
 * image. runTool waits for the tool, and the directory is deleted when the function returns, so
 * results are read before that. The tools must be installed and found on the path.
 */
#include "core/preview/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kv::test {

namespace {

// The file is closed, and its content flushed, when this function returns, so the tool started
// next sees all the bytes. The path is returned even if the file could not be opened; the tool
// then reports the failure.
QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Finds the line "key: value" in pdfinfo's output and returns the trimmed value, or a null string
// when no line fits. The colon is part of the match, so a key cannot match a longer one that
// begins the same way.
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
    // A program that is missing or cannot be started ends here, with the reason in err and no
    // output.
    if (!process.waitForStarted(30000)) {
        run.err = "could not start " + program.toUtf8();
        return run;
    }
    // Closing the input lets a tool that reads from it see the end at once instead of waiting for
    // more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // The exit code has no meaning after a crash, so a crash is reported as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ToolRun qpdfCheck(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return runTool(QStringLiteral("qpdf"),
                   {QStringLiteral("--check"), written(dir, QStringLiteral("p.pdf"), pdf)});
}

QString pdfInfo(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return QString::fromUtf8(
        runTool(QStringLiteral("pdfinfo"), {written(dir, QStringLiteral("p.pdf"), pdf)}).out);
}

// If pdfinfo prints nothing usable the value is empty and toInt gives 0, so a broken PDF shows up
// as having no pages.
int pdfPageCount(const QByteArray& pdf)
{
    return infoValue(pdf, QStringLiteral("Pages")).toInt();
}

QString pdfPageSize(const QByteArray& pdf)
{
    return infoValue(pdf, QStringLiteral("Page size"));
}

QString pdfFonts(const QByteArray& pdf)
{
    QTemporaryDir dir;
    return QString::fromUtf8(
        runTool(QStringLiteral("pdffonts"), {written(dir, QStringLiteral("p.pdf"), pdf)}).out);
}

QString pdfText(const QByteArray& pdf, std::optional<int> page)
{
    QTemporaryDir dir;
    QStringList arguments{QStringLiteral("-layout")};
    // The same number as first and last page limits the output to that page; without a page the
    // whole document is read.
    if (page)
        arguments << QStringLiteral("-f") << QString::number(*page) << QStringLiteral("-l")
                  << QString::number(*page);
    // The dash as output name makes pdftotext write to standard output, where runTool collects it.
    arguments << written(dir, QStringLiteral("p.pdf"), pdf) << QStringLiteral("-");
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), arguments).out);
}

QStringList pdfPageTexts(const QByteArray& pdf)
{
    QStringList pages = pdfText(pdf).split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that one piece is dropped, and a blank last page is still counted.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QByteArray& pdf)
{
    static const QRegularExpression pageTag(QStringLiteral("<page "),
                                            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression wordTag(
        QStringLiteral(
            "<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>"),
        QRegularExpression::UseUnicodePropertiesOption);
    QTemporaryDir dir;
    const QString html = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), written(dir, QStringLiteral("p.pdf"), pdf), QStringLiteral("-")})
            .out);
    QList<PdfWord> words;
    int page = 0;
    for (const QString& line : html.split(u'\n')) {
        // The page tag comes before the words of its page, so the counter is already right when
        // they are read, and the first page is 1.
        if (pageTag.match(line).hasMatch()) ++page;
        const QRegularExpressionMatch m = wordTag.match(line);
        if (!m.hasMatch()) continue;
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.append({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage renderPage(const QByteArray& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString input = written(dir, QStringLiteral("p.pdf"), pdf);
    const QString stem = dir.filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds no page number to the name, so the picture is at the stem
    // plus ".png". If nothing was written, the image returned is null.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), input, stem});
    return QImage(stem + QStringLiteral(".png"));
}

QStringList decodeCodes(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codes.png"));
    image.save(path, "PNG");
    const ToolRun run = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
    // zbarimg prints one line for each code, with the kind of code and a colon before the content.
    // The empty piece after the last line break is skipped, so an image without codes gives an
    // empty list.
    QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}

} // namespace kv::test
