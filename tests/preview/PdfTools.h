#pragma once

// Reading PDFs back with the command-line tools of Debian's qpdf, poppler-utils and zbar-tools
// packages, the way a person's viewer would see them.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::test {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a tool with its arguments (no shell) and waits for it.
ToolRun runTool(const QString& program, const QStringList& arguments);

// "qpdf --check": the exit code and the report (0 when the file is sound).
ToolRun qpdfCheck(const QByteArray& pdf);

// The "Key: value" lines of pdfinfo.
QString pdfInfo(const QByteArray& pdf);
int pdfPageCount(const QByteArray& pdf);
QString pdfPageSize(const QByteArray& pdf); // as pdfinfo writes it: "595 x 842 pts (A4)"
QString pdfFonts(const QByteArray& pdf);

// "pdftotext -layout" of all pages or of one page (from 1).
QString pdfText(const QByteArray& pdf, std::optional<int> page = std::nullopt);
// The text of every page, in order (pages are separated by form feeds).
QStringList pdfPageTexts(const QByteArray& pdf);

// A word with its box on its page, in points from the page's top-left corner.
struct PdfWord
{
    int page = 0; // from 1
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
QList<PdfWord> pdfWords(const QByteArray& pdf);

// One page rendered by pdftoppm at the resolution given.
QImage renderPage(const QByteArray& pdf, int page, int dpi);

// What zbarimg decodes in the picture, as "TYPE:text" lines.
QStringList decodeCodes(const QImage& image);

} // namespace kv::test
