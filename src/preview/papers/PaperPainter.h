#pragma once

// Lays a paper out on A4 pages over a list of rows and draws the pages as one PDF document.
// Every row gets its own run of pages, numbered from 1; all runs go into one document. A paper
// that lists the rows of its own table is instead one run with the printed rows as its list.
//
// Layout works in PDF points on a 595 × 842 page with the origin at the bottom-left corner and y
// growing upwards, and produces pages of pieces whose sizes and colours are decided; drawing
// paints them together with the head band, the foot band, the stamp and the fold marks.
// Everything here is a plain function of its arguments, runs on the caller's thread and keeps
// nothing between calls. Drawing needs a QGuiApplication (fonts); without one no PDF is made.

#include "core/models/papers/KelvasterPaper.h"
#include "preview/papers/PaperSource.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>
#include <variant>

namespace kv {

namespace PaperPainter {

inline constexpr double pageWidth = 595;
inline constexpr double pageHeight = 842;
// A repetition takes part with at most this many rows.
inline constexpr qsizetype rowLimit = 20000;

// The sizes and colours a paper is painted in, all lengths in points.
struct Style
{
    PaperLook look = PaperLook::modern;
    double margin = 56;
    double body = 9.5;
    double heading = 17;
    double small = 6.84;
    double gap = 9;
    double leading = 13.49;
    QColor accent;
    bool serif = false;

    // The text width between the margins.
    double textWidth() const { return pageWidth - 2 * margin; }
};

// One drawable thing on a page.
struct Piece
{
    // A single line in the box from x to x + width whose top is at y; cut with "…" when wider.
    struct Text
    {
        QString text;
        double x = 0;
        double y = 0;
        double size = 0;
        bool bold = false;
        QColor colour;
        double width = 0;
        bool trailing = false;
    };
    // A horizontal line at y.
    struct Rule
    {
        double y = 0;
        double from = 0;
        double to = 0;
        double thickness = 0;
        QColor colour;
    };
    struct Fill
    {
        QRectF rect; // x, y of the bottom-left corner, width, height
        QColor colour;
    };
    struct Picture
    {
        QImage image;
        QRectF rect;
        bool smooth = true; // codes stay crisp; photographs are interpolated
    };
    // A grey box standing for a picture that cannot be made, captioned with the text.
    struct Missing
    {
        QString text;
        QRectF rect;
    };
    // "Page n of N", right-aligned in a 200-point box starting at x.
    struct PageNumber
    {
        double x = 0;
        double y = 0;
        double size = 0;
        QColor colour;
    };

    std::variant<Text, Rule, Fill, Picture, Missing, PageNumber> value;
};

struct Page
{
    QList<Piece> pieces; // in the order they were placed, which is the order they are drawn
    // Set when a block taller than a whole page was placed here: what reaches below this y is
    // clipped away instead of being drawn over the foot or off the page.
    std::optional<double> clipBelow;
};

// The layout state of one row's run of pages.
struct Cursor
{
    QList<Page> pages; // never empty; pieces go on the last page
    double y = 0;      // the top of the next line
    double top = 0;    // y of the first line on a fresh page
    double bottom = 0; // the lowest y content may reach
};

using Run = QList<Page>;
using Scope = QList<PaperScopeRow>; // innermost last

// The answer of chipValue.
struct ChipValue
{
    std::optional<QString> value;
    std::optional<QString> table; // the table of the row in scope that held it
    QString column;               // the name it was found under
};

// --- Styles and page layout
Style style(const KelvasterPaper& paper);
QColor hexColour(const QString& text);
QColor grey(double level);
double densityFactor(PaperDensity density);
double headHeight(const KelvasterPaper& paper, const Style& style);
double footHeight(const KelvasterPaper& paper, const Style& style);

// A cursor on one empty page and the scope holding the printed row.
std::pair<Cursor, Scope> startRun(const KelvasterPaper& paper, const Style& style,
                                  const PaperSource::Row& row);
void layout(const QList<PaperBlockPtr>& blocks, Cursor& cursor, Scope& scope, const KelvasterPaper& paper,
            const PaperSource& source, const Style& style);
void newPage(Cursor& cursor);
// Starts a new page when the next `need` points do not fit above the bottom limit, except on a
// page nothing has used yet: a block taller than a page is placed there and clipped.
void ensureRoom(Cursor& cursor, double need);
void place(Cursor& cursor, Piece piece);

// A QR code ("CIQRCodeGenerator") or Code 128 barcode ("CICode128BarcodeGenerator") of the
// text, scaled up to about `width` pixels; none for an empty text, an unknown filter or a text the
// code cannot hold.
std::optional<QImage> codeImage(const QString& filter, const QString& text, double width);
// Why QR codes cannot be drawn in this process (libqrencode cannot be opened), said for the person
// where the code would be; none when they can. Opens the library on the first call.
std::optional<QString> qrCodesUnavailableReason();
// The file libqrencode is opened from, read once, with the first QR code. A test names a file that
// is not there before anything draws one.
QByteArray& qrEncodeLibraryFile();
// Pixels a picture is read with per point of the box it fills: 300 dots an inch.
inline constexpr double kPrintDotsPerPoint = 300.0 / 72.0;
// What a picture may take while it is read, in megabytes: a 100-megapixel PNG, decoded whole.
inline constexpr int kPictureAllocationMegabytes = 512;

// A PNG or JPEG picture from the source's assets folder, read no larger than a box `width` points
// wide needs in print (aspect kept); none when it is not there or does not decode.
std::optional<QImage> assetImage(const QString& fileName, const PaperSource& source, double width);

// --- Tables with carry-over
void layoutTable(const PaperBlock& block, const PaperBlock& tableRow, const QList<PaperSource::Row>& rows,
                 Cursor& cursor, const PaperSource& source, const Style& style);

// --- Values, texts and tallies
std::optional<QString> placeholderText(const QString& name, const Clock& clock);
ChipValue chipValue(const QString& name, const Scope& scope, const PaperSource& source);
// Cell values shown by their column's type.
QString runsText(const QList<PaperRun>& runs, const Scope& scope, const PaperSource& source);
// Cell values as stored.
QString plainText(const QList<PaperRun>& runs, const Scope& scope, const PaperSource& source);
// Breaks a text into lines no wider than `width` in the regular face at `size`, measured with the
// face's own metrics. Only a single word wider than the width makes a wider line.
QStringList wrap(const QString& text, double width, double size, bool serif);
QString amountText(const PaperSource& source, double value);
QString tallyText(const PaperBlock& block, const Scope& scope, const PaperSource& source,
                  const KelvasterPaper& paper);
// (label, value) lines: the net line, one per rate in ascending order, the total last. Every line
// is rounded as it is printed and the total is the sum of the printed values.
QList<std::pair<QString, QString>> taxLines(const PaperBlock& block, const Scope& scope,
                                            const PaperSource& source, const KelvasterPaper& paper);

// --- Drawing and PDF output
// Whether the paper lists the rows of its own table: a repetition over that table without a key
// (a report or a list). Such a paper is one run over the printed rows, not a copy per row.
bool listsItsRows(const KelvasterPaper& paper);
// The runs of pages the rows give: one per row, or the single run of a paper that lists its rows,
// whose lists and tallies over its own table then read the printed rows.
QList<Run> layoutRuns(const KelvasterPaper& paper, const Style& style, const QList<PaperSource::Row>& rows,
                      const PaperSource& source);
// The PDF of the paper over the rows; none for no rows or when no PDF can be made.
std::optional<QByteArray> pdf(const KelvasterPaper& paper, const QList<PaperSource::Row>& rows,
                              const PaperSource& source);
// The run of pages of one row.
Run layoutRun(const KelvasterPaper& paper, const Style& style, const PaperSource::Row& row,
              const PaperSource& source);
qsizetype pageCount(const KelvasterPaper& paper, const PaperSource::Row& row, const PaperSource& source);
// The pages of the first run: the first row's copy, or the whole list of a paper that lists its rows.
qsizetype pageCount(const KelvasterPaper& paper, const QList<PaperSource::Row>& rows, const PaperSource& source);
std::optional<QByteArray> pdfData(const QList<Run>& runs, const KelvasterPaper& paper, const Style& style);
// "Page n of N".
QString pageNumberText(qsizetype page, qsizetype pages);

} // namespace PaperPainter

} // namespace kv
