/*
 * Builds a one-column PDF in memory by running down the page with a single y position that shrinks
 * as content is placed. Each part first asks for room, which may start a page, then draws at
 * offsets below the current y and lowers it for the next part. The Maker holds that position and
 * the page count, and the part loop changes the same position through a reference. Notes are
 * broken into lines first, so they can continue across pages line by line.
 */
#include "preview/papers/PaperMaker.h"

#include "preview/papers/PdfCanvas.h"
#include "preview/papers/PdfText.h"

#include <QTextLayout>

namespace kv {

namespace PaperMaker {

namespace {

constexpr double kTextWidth = pageWidth - 2 * margin; // 483
constexpr double kTop = pageHeight - margin;          // 786
constexpr double kBottomLimit = margin + 24;          // 80
// Lies below kBottomLimit, so the closing line stays clear of the flowing content.
constexpr double kClosingBaseline = margin - 14 - 8;  // 34

enum class Spacing { tracked, none, standard };

// The grey level runs from 0, black, to 1, white.
struct TextStyle
{
    double size;
    double grey;
    Spacing spacing;
};

constexpr TextStyle kTitle{20, 0, Spacing::tracked};
constexpr TextStyle kSubtitle{9, 0.45, Spacing::none};
constexpr TextStyle kHeading{12, 0, Spacing::tracked};
constexpr TextStyle kLabel{10, 0.4, Spacing::none};
constexpr TextStyle kValue{11, 0, Spacing::none};
constexpr TextStyle kTableHeader{9, 0.35, Spacing::tracked};
constexpr TextStyle kCell{10, 0, Spacing::none};
// Keeps standard spacing because wrapped() measures with the unmodified system face; another
// spacing here would draw lines at widths other than those they were broken for.
constexpr TextStyle kNote{9, 0.45, Spacing::standard};
constexpr TextStyle kClosing{8, 0.55, Spacing::none};

QFont fontOf(const TextStyle& style)
{
    QFont font = PdfText::systemFace(style.size);
    switch (style.spacing) {
    case Spacing::tracked:
        // Qt takes absolute spacing in pixels of a 96 dpi screen and scales them to the device.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3 * 96 / 72);
        break;
    case Spacing::none:
        // No extra spacing, and the face's own pair kerning off as well.
        font.setKerning(false);
        break;
    case Spacing::standard:
        break;
    }
    return font;
}

QColor colourOf(const TextStyle& style)
{
    return QColor::fromRgbF(float(style.grey), float(style.grey), float(style.grey), 1.0f);
}

class Maker
{
public:
    explicit Maker(PdfCanvas& canvas) : m_canvas(canvas) {}

    void newPage(const QString& title, const QString& subtitle)
    {
        m_canvas.beginPage();
        ++m_pages;
        m_y = kTop;
        // The title block appears on the first page only: content starts at 713 there and at 786
        // on later pages.
        if (m_pages > 1) return;
        draw(title, kTitle, margin, 766);
        draw(subtitle, kSubtitle, margin, 747);
        rule(731, 0.6);
        m_y = 713;
    }

    // Starts a page when the next h points would reach below the bottom limit.
    void room(double h, const QString& title, const QString& subtitle)
    {
        if (m_y - h < kBottomLimit) newPage(title, subtitle);
    }

    void rule(double y, double level)
    {
        m_canvas.line({margin, y}, {pageWidth - margin, y}, 0.5,
                      QColor::fromRgbF(float(level), float(level), float(level), 1.0f));
    }

    // Without a width the text is drawn whole; with one it is cut to fit, and an empty result from
    // the cut leaves the full text in place.
    void draw(const QString& text, const TextStyle& style, double x, double baseline,
              std::optional<double> width = std::nullopt)
    {
        const QFont font = fontOf(style);
        QString line = text;
        if (width) {
            const QString cut = PdfText::truncated(font, text, *width);
            if (!cut.isEmpty()) line = cut;
        }
        m_canvas.text(line, font, colourOf(style), x, baseline);
    }

    double& y() { return m_y; }

private:
    PdfCanvas& m_canvas;
    int m_pages = 0;
    double m_y = kTop;
};

// True for an empty paragraph too.
bool isBlank(QStringView paragraph)
{
    for (const QChar c : paragraph)
        if (!c.isSpace()) return false;
    return true;
}

} // namespace

// Empty text gives one blank line, since the split still yields one empty paragraph. Only CR LF
// pairs are turned into plain line breaks.
QStringList wrapped(const QString& text, double width, double size)
{
    QString normalised = text;
    normalised.replace(u"\r\n"_qs, u"\n"_qs);
    const QFont font = PdfText::systemFace(size);
    QStringList lines;
    for (const QString& paragraph : normalised.split(u'\n')) {
        if (isBlank(paragraph)) {
            lines.append(QString());
            continue;
        }
        // Lines are laid out on a device of the PDF's resolution, as they are drawn.
        QTextLayout layout(paragraph, font, PdfText::measuringDevice());
        QTextOption option;
        // A word wider than the line is split inside the word instead of running past the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // Setting the width is what fills the line, so its start and length can be read only
            // afterwards. The width is converted from points to the measuring device's units.
            line.setLineWidth(width * PdfText::unitsPerPoint);
            if (line.textLength() < 1) break;
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

std::optional<QByteArray> makePDF(const QString& title, const QString& subtitle, const QList<Part>& parts)
{
    PdfCanvas canvas;
    if (!canvas.begin()) return std::nullopt;
    Maker maker(canvas);
    // A reference, so a page started inside room() moves this y as well.
    double& y = maker.y();
    maker.newPage(title, subtitle);

    for (const Part& part : parts) {
        switch (part.kind) {
        case Part::Kind::heading: {
            maker.room(34, title, subtitle);
            // Copied after room(), which may have reset y to the top of a new page.
            const double y0 = y;
            maker.draw(part.text, kHeading, margin, y0 - 22);
            maker.rule(y0 - 34, 0.8);
            y = y0 - 44;
            break;
        }
        case Part::Kind::field: {
            // A field at y = 100 still fits, as 100 - 20 is exactly 80; it leaves y at 78, so the
            // next part that asks for room starts a page.
            maker.room(20, title, subtitle);
            const double y0 = y;
            maker.draw(part.text, kLabel, margin, y0 - 10);
            maker.draw(part.value.isEmpty() ? u"\u2014"_qs : part.value, kValue, 226, y0 - 11);
            y = y0 - 22;
            break;
        }
        case Part::Kind::table: {
            const qsizetype n = part.columns.size();
            if (n == 0) break;
            maker.room(40, title, subtitle);
            const double y0 = y;
            // Three columns are 161 points each, with text cut at 155 to leave a gap of 6.
            const double w = kTextWidth / double(n);
            for (qsizetype i = 0; i < n; ++i)
                maker.draw(part.columns[i], kTableHeader, margin + double(i) * w, y0 - 9, w - 6);
            maker.rule(y0 - 14, 0.8);
            y = y0 - 26;
            for (const QStringList& row : part.rows) {
                // Rows break one at a time, and the column headings are not repeated on the new
                // page.
                maker.room(18, title, subtitle);
                // A short row leaves its last columns empty; cells beyond the headings are
                // dropped.
                for (qsizetype i = 0; i < n && i < row.size(); ++i)
                    maker.draw(row[i], kCell, margin + double(i) * w, y - 10, w - 6);
                y -= 15;
            }
            y -= 4;
            break;
        }
        case Part::Kind::note: {
            y -= 6;
            for (const QString& line : wrapped(part.text, kTextWidth, kNote.size)) {
                maker.room(14, title, subtitle);
                // A blank line draws nothing but still takes its 13 points, keeping the gap
                // between paragraphs.
                if (!isBlank(line)) maker.draw(line, kNote, margin, y - 9);
                y -= 13;
            }
            y -= 4;
            break;
        }
        }
    }

    // Drawn once after the loop, so it lands on the last page only.
    maker.draw(subtitle, kClosing, margin, kClosingBaseline);
    return canvas.finish();
}

} // namespace PaperMaker

} // namespace kv
