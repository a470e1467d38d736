// A repetition whose only child is a table row, printed as a table: headings, a rule, one line
// per row, and a carry-over of the running total whenever the table runs onto a new page.

#include "preview/papers/PaperPainter.h"

#include "core/models/project/Formula.h"
#include "core/values/CellText.h"

namespace kv {

namespace PaperPainter {

namespace {

struct Cell
{
    double x;
    double width;
};

Piece::Text cellPiece(const QString& text, const Cell& cell, double y, double size, double level,
                      bool trailing)
{
    Piece::Text piece;
    piece.text = text;
    piece.x = cell.x;
    piece.y = y;
    piece.size = size;
    piece.colour = grey(level);
    piece.width = cell.width;
    piece.trailing = trailing;
    return piece;
}

} // namespace

void layoutTable(const PaperBlock& block, const PaperBlock& tableRow, const QList<PaperSource::Row>& rows,
                 Cursor& cursor, const PaperSource& source, const Style& s)
{
    const QList<PaperColumn>& columns = tableRow.columns;
    if (columns.isEmpty()) return;
    const double W = s.textWidth();
    const double right = pageWidth - s.margin;

    double widthSum = 0;
    for (const PaperColumn& column : columns)
        widthSum += column.width;
    widthSum = std::max(widthSum, 0.0001);
    const double inset = std::max(0.5 * s.body, 3.0) / 2;
    QList<Cell> cells;
    std::optional<qsizetype> summed;
    double x = s.margin;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const double width = columns[i].width / widthSum * W;
        const double left = i == 0 ? 0 : inset;
        const double rightInset = i == columns.size() - 1 ? 0 : inset;
        cells.append({x + left, std::max(width - left - rightInset, 1.0)});
        x += width;
        if (columns[i].isTrailing) summed = i;
    }

    const auto header = [&] {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            Piece::Text piece =
                cellPiece(columns[i].heading, cells[i], cursor.y, s.small, 0.45, columns[i].isTrailing);
            piece.bold = true;
            place(cursor, {piece});
        }
        cursor.y -= 3 + s.small;
        place(cursor, {Piece::Rule{cursor.y + 2, s.margin, right, 0.7, grey(0.55)}});
        cursor.y -= 3;
    };
    double total = 0;
    const auto carried = [&] {
        Piece::Text label =
            cellPiece(u"Carried forward"_qs, {s.margin, 0.5 * W}, cursor.y, s.body, 0.35, false);
        label.bold = true;
        place(cursor, {label});
        Piece::Text amount =
            cellPiece(amountText(source, total), {s.margin, W}, cursor.y, s.body, 0.35, true);
        amount.bold = true;
        place(cursor, {amount});
    };

    // The header and the first rows start on the same page.
    ensureRoom(cursor, 3 * s.leading);
    header();
    // Ledger bands lie behind the rows: each goes in among the page's pieces before any cell of the
    // table on that page, so no row drawn earlier is covered by the band of the next.
    qsizetype bandsAt = cursor.pages.last().pieces.size();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PaperSource::Row& row = rows[i];
        if (cursor.bottom > cursor.y - s.leading) {
            carried();
            newPage(cursor);
            header();
            carried();
            cursor.y -= s.leading;
            bandsAt = cursor.pages.last().pieces.size();
        }
        if (s.look == PaperLook::ledger && i % 2 == 1) {
            // The row's letters stand between 1.2 and 0.25 sizes below its top; the band is one
            // leading high around their middle.
            const double middle = cursor.y - 0.725 * s.body;
            cursor.pages.last().pieces.insert(
                bandsAt++,
                {Piece::Fill{QRectF(s.margin, middle - 0.5 * s.leading, W, s.leading), grey(0.95)}});
        }
        for (qsizetype c = 0; c < columns.size(); ++c) {
            QString text = row.value(columns[c].column);
            if (source.type)
                if (const std::optional<ColumnType> type = source.type(block.table, columns[c].column))
                    text = displayText(*type, text, 2, source.currency);
            place(cursor, {cellPiece(text, cells[c], cursor.y, s.body, 0.1, columns[c].isTrailing)});
        }
        if (summed) total += Formula::readNumber(row.value(columns[*summed].column));
        cursor.y -= s.leading;
        if (s.look == PaperLook::modern || s.look == PaperLook::classic || s.look == PaperLook::workshop)
            place(cursor, {Piece::Rule{cursor.y + 0.18 * s.leading, s.margin, right, 0.4, grey(0.85)}});
    }
    cursor.y -= 0.5 * s.gap;
}

} // namespace PaperPainter

} // namespace kv
