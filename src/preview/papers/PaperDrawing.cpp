// The painter's entry points and its second stage: every page of every run drawn into one PDF
// document with its stamp, fold marks, head band, foot band and pieces.

#include "preview/papers/PaperPainter.h"

#include "preview/papers/PdfCanvas.h"
#include "preview/papers/PdfText.h"

#include <algorithm>

namespace kv {

namespace PaperPainter {

namespace {

// What drawing on the pages needs, held by reference, so it must not outlive the canvas, paper and
// style given to it. y grows upwards from the foot of the page: going down a line means
// subtracting.
struct Drawing
{
    PdfCanvas& canvas;
    const KelvasterPaper& paper;
    const Style& style;

    QFont font(bool bold, double size) const { return PdfText::paperFace(style.serif, bold, size); }

    // A single line cut to the width; right-aligned lines end at x + width.
    void line(const QString& text, bool bold, double size, const QColor& colour, double x, double baseline,
              double width, bool trailing = false) const
    {
        if (text.isEmpty()) return;
        const QFont face = font(bold, size);
        // The cut comes before the placing, because a right-aligned line starts at a point worked
        // out from the width of what is really shown.
        const QString shown = PdfText::truncated(face, text, width);
        const double left = trailing ? x + width - PdfText::width(face, shown) : x;
        canvas.text(shown, face, colour, left, baseline);
    }

    void stamp() const
    {
        // The text is cut to 440 points, twice the 220 by which it is set off to the left. The
        // alpha of 0.12 keeps it faint behind the content.
        const QFont face = font(true, 64);
        canvas.turnedText(PdfText::truncated(face, paper.stamp, 440), face,
                          QColor::fromRgbF(0.85f, 0.2f, 0.2f, 0.12f), {pageWidth / 2, pageHeight / 2}, 30,
                          {-220, -64});
    }

    void foldMarks() const
    {
        const QColor colour = grey(0.75);
        // The two marks lie 105 and 210 millimetres below the upper edge, converted to points: 105
        // / 25.4 * 72 is about 297.6.
        for (const double y : {pageHeight - 105 / 25.4 * 72, pageHeight - 210 / 25.4 * 72})
            canvas.line({0, y}, {12, y}, 0.4, colour);
        canvas.line({0, pageHeight / 2}, {16, pageHeight / 2}, 0.4, colour);
    }

    void head() const
    {
        const Style& s = style;
        const double top = pageHeight - s.margin;
        const double W = s.textWidth();
        line(paper.head.name, true, 1.25 * s.body, grey(0.1), s.margin, top - 1.25 * s.body, 0.55 * W);
        line(paper.head.line, false, s.small, grey(0.5), s.margin, top - 1.5 * s.body - s.small, 0.55 * W);
        // The limit of five lines and the step of 1.4 are the ones headHeight reserves room with;
        // changing them here alone would let the contacts run into the blocks.
        for (qsizetype i = 0; i < std::min<qsizetype>(paper.head.contact.size(), 5); ++i)
            line(paper.head.contact[i], false, s.small, grey(0.5), s.margin,
                 top - s.small - double(i) * 1.4 * s.small, W, true);
        // With a bar, headHeight is the text's height plus 8 plus the gap. Adding the gap back
        // puts the bar's lower edge 8 points below the text and one gap above the first block.
        if (hasHeadBar(paper.look))
            canvas.fill(QRectF(s.margin, top - headHeight(paper, s) + s.gap, W, 2.5), s.accent);
    }

    void foot(qsizetype page, qsizetype pages) const
    {
        const Style& s = style;
        // This puts the dividing line at margin + 5.4 * small, just under the margin + 5.5 * small
        // where footHeight makes the blocks end.
        const double f = s.margin + 4.4 * s.small;
        const double W = s.textWidth();
        canvas.line({s.margin, f + s.small}, {pageWidth - s.margin, f + s.small}, 0.5, grey(0.8));
        const qsizetype count = std::min<qsizetype>(paper.foot.columns.size(), 3);
        // The columns share 78 percent of the line, 26 percent each when there are three, which
        // leaves the right end to the page number. The 6 points taken off below keep neighbouring
        // columns apart.
        const double c = count > 0 ? 0.78 * W / double(count) : 0;
        for (qsizetype i = 0; i < count; ++i) {
            const QStringList& column = paper.foot.columns[i];
            double y = f;
            for (qsizetype l = 0; l < std::min<qsizetype>(column.size(), 4); ++l) {
                line(column[l], false, s.small, grey(0.5), s.margin + double(i) * c, y - s.small, c - 6);
                y -= 1.35 * s.small;
            }
        }
        if (paper.foot.showsPageNumber)
            line(pageNumberText(page, pages), false, s.small, grey(0.5), s.margin, f - s.small, W, true);
    }

    void piece(const Piece& piece, qsizetype page, qsizetype pages) const
    {
        // A new kind of piece without a branch here compiles and draws nothing, while topOf
        // expects it to have a rect unless it is listed there.
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, Piece::Text>) {
                    QString text = p.text;
                    // The longer words go first, since "@Page" is the beginning of "@Pages": in
                    // the other order, "@Pages" on page 2 would come out as "2s". The same holds
                    // for "@Seiten" and "@Seite".
                    text.replace(u"@Pages"_qs, QString::number(pages));
                    text.replace(u"@Page"_qs, QString::number(page));
                    text.replace(u"@Seiten"_qs, QString::number(pages));
                    text.replace(u"@Seite"_qs, QString::number(page));
                    // A text piece's y is the upper edge of its line; the baseline lies one font
                    // size below it.
                    line(text, p.bold, p.size, p.colour, p.x, p.y - p.size, p.width, p.trailing);
                } else if constexpr (std::is_same_v<T, Piece::Rule>) {
                    canvas.line({p.from, p.y}, {p.to, p.y}, p.thickness, p.colour);
                } else if constexpr (std::is_same_v<T, Piece::Fill>) {
                    canvas.fill(p.rect, p.colour);
                } else if constexpr (std::is_same_v<T, Piece::Picture>) {
                    canvas.image(p.image, p.rect, p.smooth);
                } else if constexpr (std::is_same_v<T, Piece::Missing>) {
                    canvas.fill(p.rect, grey(0.93));
                    line(p.text, false, style.small, grey(0.5), p.rect.left() + 4,
                         p.rect.center().y() + 4 - style.small, p.rect.width() - 8);
                } else if constexpr (std::is_same_v<T, Piece::PageNumber>) {
                    // The number is right-aligned in a box 200 points wide, so it ends at p.x +
                    // 200.
                    line(pageNumberText(page, pages), false, p.size, p.colour, p.x, p.y - p.size, 200, true);
                }
            },
            piece.value);
    }
};

// The highest y a piece reaches; a piece whose top lies below a page's clip limit is not drawn.
double topOf(const Piece& piece)
{
    return std::visit(
        [](const auto& p) -> double {
            using T = std::decay_t<decltype(p)>;
            // Texts, rules and page numbers store their upper y directly. A rect's y is its lower
            // edge because y grows upwards, so its height has to be added.
            if constexpr (std::is_same_v<T, Piece::Text> || std::is_same_v<T, Piece::Rule> ||
                          std::is_same_v<T, Piece::PageNumber>)
                return p.y;
            else
                return p.rect.y() + p.rect.height();
        },
        piece.value);
}

} // namespace

QString pageNumberText(qsizetype page, qsizetype pages)
{
    return u"Page "_qs + QString::number(page) + u" of "_qs + QString::number(pages);
}

Run layoutRun(const KelvasterPaper& paper, const Style& style, const PaperSource::Row& row,
              const PaperSource& source)
{
    // Each run starts with a cursor and scope of its own, so neither its pages nor its position
    // carry over to the next row's run.
    auto [cursor, scope] = startRun(paper, style, row);
    layout(paper.blocks, cursor, scope, paper, source, style);
    return cursor.pages;
}

bool listsItsRows(const KelvasterPaper& paper)
{
    if (paper.tableName.isEmpty()) return false;
    const auto blocks = flattenBlocks(paper.blocks);
    // A block with a key column asks for a filtered part of the table, so it does not make the
    // paper a list of the printed rows.
    return std::ranges::any_of(blocks, [&](const PaperBlockPtr& block) {
        return block->kind == PaperBlockKind::repeatRows && block->table == paper.tableName &&
               block->keyColumn.isEmpty();
    });
}

QList<Run> layoutRuns(const KelvasterPaper& paper, const Style& style, const QList<PaperSource::Row>& rows,
                      const PaperSource& source)
{
    QList<Run> runs;
    if (rows.isEmpty()) return runs;
    if (listsItsRows(paper)) {
        // The list is the printed rows: a copy per row would repeat the whole list on each, every
        // copy numbered "Page 1 of 1".
        PaperSource printed = source;
        // The closure holds its own copies of the rows and of the source's function. Requests for
        // other tables, or for filtered rows of this one, still reach the original source, and the
        // caller's source stays as it was.
        printed.rows = [rows, table = paper.tableName, inner = source.rows](
                           const QString& asked, const QString& keyColumn, const QString& keyValue) {
            if (asked == table && keyColumn.isEmpty()) return rows;
            return inner ? inner(asked, keyColumn, keyValue) : QList<PaperSource::Row>();
        };
        // The first row still serves as the current row for the blocks outside the list.
        runs.append(layoutRun(paper, style, rows.first(), printed));
        return runs;
    }
    runs.reserve(rows.size());
    for (const PaperSource::Row& row : rows)
        runs.append(layoutRun(paper, style, row, source));
    return runs;
}

std::optional<QByteArray> pdf(const KelvasterPaper& paper, const QList<PaperSource::Row>& rows,
                              const PaperSource& source)
{
    if (rows.isEmpty()) return std::nullopt;
    const Style s = style(paper);
    return pdfData(layoutRuns(paper, s, rows, source), paper, s);
}

qsizetype pageCount(const KelvasterPaper& paper, const PaperSource::Row& row, const PaperSource& source)
{
    return layoutRun(paper, style(paper), row, source).size();
}

qsizetype pageCount(const KelvasterPaper& paper, const QList<PaperSource::Row>& rows, const PaperSource& source)
{
    // The result is the length of one copy, not the sum over the rows. An ordinary paper therefore
    // needs just its first row laid out, while a listing paper needs them all, because they share
    // one run.
    const QList<Run> runs = layoutRuns(paper, style(paper), rows.mid(0, listsItsRows(paper) ? rows.size() : 1), source);
    return runs.isEmpty() ? 0 : runs.first().size();
}

std::optional<QByteArray> pdfData(const QList<Run>& runs, const KelvasterPaper& paper, const Style& style)
{
    PdfCanvas canvas;
    if (!canvas.begin()) return std::nullopt;
    const Drawing drawing{canvas, paper, style};
    for (const Run& run : runs) {
        // Page numbers and totals count within the run, so the next row's copy begins at page 1
        // again.
        for (qsizetype n = 0; n < run.size(); ++n) {
            const Page& page = run[n];
            canvas.beginPage();
            // The stamp comes first so that the bands and pieces are painted over it.
            if (!paper.stamp.isEmpty()) drawing.stamp();
            if (paper.showsMarks) drawing.foldMarks();
            if (paper.head.isOn) drawing.head();
            if (paper.foot.isOn) drawing.foot(n + 1, run.size());
            // The limit is set after the bands, since the foot band lies below it and would be cut
            // away. It is lifted after the pieces so that it does not reach into the next page.
            canvas.clipBelow(page.clipBelow);
            // With a limit of 100, a piece whose top is at 100 is left out whole, and one reaching
            // from 90 to 130 is drawn down to the limit.
            for (const Piece& piece : page.pieces)
                if (!page.clipBelow || topOf(piece) > *page.clipBelow)
                    drawing.piece(piece, n + 1, run.size());
            canvas.clipBelow(std::nullopt);
        }
    }
    return canvas.finish();
}

} // namespace PaperPainter

} // namespace kv
