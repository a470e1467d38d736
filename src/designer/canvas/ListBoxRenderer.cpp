/*
 * Works out how tall a list control is and paints it: a heading row, group headers, 44-point rows
 * and, beneath the box, a line telling how many rows are shown out of how many. Layout and
 * painting take their rows and count line from the same functions, so the height reserved and the
 * height painted agree. Rows are fetched first, the count line follows from them, and the box gets
 * what that line leaves. Painting also registers the places a pointer can hit and the part that
 * scrolls. The code here keeps no state of its own between calls.
 */
#include "designer/canvas/ListBoxRenderer.h"

#include "core/models/objects/KListBox.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/CellText.h"
#include "designer/canvas/ControlValues.h"
#include "preview/PreviewRuntime.h"
#include "storage/KeychainItem.h"
#include "store/ProjectStore.h"

namespace kv {

namespace {

using W = PhonePainter::Weight;

std::optional<DatabaseTable> tableOf(const KListBox& list, const CanvasContext& context)
{
    if (!context.store || !list.boundTable) return std::nullopt;
    return context.store->project()->schema.table(list.boundTable);
}

bool isGrouped(const KListBox& list)
{
    return list.groupByColumn.has_value();
}

double headerHeight(const KListBox& list)
{
    return list.showsHeader ? 30 : 0;
}

double designedHeight(const KListBox& list)
{
    return KListBox::rowAreaHeight(list.showsHeader, isGrouped(list), list.height);
}

// The designed height is a minimum, and up to 200 rows the content may grow past it. With a
// designed height of 400, 10 rows in 3 groups need 440 + 78 = 518 and get it, while 3 ungrouped
// rows need 132 and get 400. From 201 rows on the result is 400 whatever they need.
double contentHeight(const KListBox& list, qsizetype rows, qsizetype groups)
{
    const double designed = designedHeight(list);
    const double grouped = isGrouped(list) ? 26.0 * groups : 0;
    const double full = rows * 44.0 + grouped;
    return rows <= 200 && full >= designed ? full : designed;
}

} // namespace

// In the preview the runtime's rows win. Without a runtime, or in design mode, the bound table's
// sample rows stand in, and the list's own rows serve when there is no table or it has no samples.
QList<QStringList> ListBoxRenderer::allRows(const KListBox& list, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->rows(list);
    const auto table = tableOf(list, context);
    if (!table || table->sampleRows.isEmpty()) return list.rows;
    QList<QStringList> rows;
    const qsizetype headings = list.columnHeadings.size();
    // Each row is taken by value, so the padding leaves the table's samples as they are. With 3
    // headings a row of one cell gains two empty ones; a longer row keeps its extra cells, which
    // the column indexes may still point at.
    for (QStringList row : table->sampleRows) {
        while (row.size() < headings)
            row.append(QString());
        if (row.isEmpty()) row.append(QString());
        rows.append(row);
    }
    return rows;
}

qint64 ListBoxRenderer::totalRowCount(const KListBox& list, const QList<QStringList>& all,
                                      const CanvasContext& context)
{
    qint64 known = 0;
    if (context.isPreview() && list.boundTable) {
        // What the list shows and what stays in the source: a row the play saved or deleted is
        // in the list or gone from it, never counted as one the list leaves out.
        if (const auto* runtime = context.runtime())
            known = runtime->rowsInAll(list.id, *list.boundTable, all.size());
    } else if (const auto table = tableOf(list, context)) {
        known = table->source.knownRowCount;
    }
    // The total is never below the rows in hand. A known count of 120 with 50 rows gives 120; an
    // unbound list has a known count of 0 and gives 50, so no count line appears.
    return std::max<qint64>(known, all.size());
}

// An empty result means that no row is left out, and callers then reserve no space for the line.
QString ListBoxRenderer::countLine(const KListBox& list, const CanvasContext& context)
{
    const auto all = allRows(list, context);
    const qint64 shown = all.size();
    const qint64 total = totalRowCount(list, all, context);
    if (shown >= total) return {};
    return groupedCount(shown) + u" of "_qs + groupedCount(total);
}

double ListBoxRenderer::listHeight(const KListBox& list, const CanvasContext& context)
{
    if (list.fillsHeight) return headerHeight(list) + designedHeight(list);
    const auto rows = allRows(list, context);
    // Past 200 rows the list keeps its designed height whatever its groups.
    const qsizetype groups = rows.size() <= 200 ? list.rowGroups(rows).size() : 0;
    return headerHeight(list) + contentHeight(list, rows.size(), groups);
}

// The 3-point gap and the font size used here are repeated in paint, which takes the same amount
// off the bottom of its rectangle. Change both together, or the box no longer gets the height
// worked out for it.
double ListBoxRenderer::height(const KListBox& list, const CanvasContext& context)
{
    const QString count = countLine(list, context);
    const double line = count.isEmpty() ? 0 : 3 + PhonePainter::lineHeight(PhonePainter::font(11, W::medium));
    return listHeight(list, context) + line;
}

void ListBoxRenderer::paint(PhonePainter& p, const std::shared_ptr<KListBox>& list, const QRectF& rect)
{
    const auto& context = p.context();
    const auto table = tableOf(*list, context);
    // Points into the local optional above, so it must not outlive this call; null means that no
    // table was found.
    const DatabaseTable* tablePtr = table ? &*table : nullptr;
    const auto rows = allRows(*list, context);
    const QString count = countLine(*list, context);
    const double countHeight =
        count.isEmpty() ? 0 : 3 + PhonePainter::lineHeight(PhonePainter::font(11, W::medium));
    const QRectF box(rect.left(), rect.top(), rect.width(), std::max(0.0, rect.height() - countHeight));

    // At least one column, so that a list without headings still draws its first cell.
    const qsizetype columns = std::max<qsizetype>(list->columnHeadings.size(), 1);
    const auto fractions = list->columnFractions();
    const auto types = list->columnTypes(tablePtr);
    const auto scales = list->columnScales(tablePtr);
    const auto indexes = list->columnIndexes(tablePtr);
    // Column i runs from lefts[i] to lefts[i + 1], which is why one more edge than there are
    // columns is stored. At width 300, fractions 0.5, 0.25 and 0.25 give 0, 150, 225 and 300 from
    // the box's left. The last edge is the box's own, whatever the fractions add up to.
    QList<double> lefts;
    double x = box.left();
    for (qsizetype i = 0; i < columns; ++i) {
        lefts.append(x);
        x += box.width() * (i < fractions.size() ? fractions[i] : 1.0);
    }
    lefts.append(box.right());
    const auto cellRect = [&](qsizetype i, double top, double height) {
        return QRectF(lefts[i] + 12, top, std::max(lefts[i + 1] - lefts[i] - 24, 20.0), height);
    };

    QPainter& painter = p.painter();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(box, phone::grouped());
    double y = box.top();
    std::optional<ListOrder> order;
    if (const auto* runtime = context.runtime(); runtime && runtime->listOrder().contains(list->id))
        order = runtime->listOrder().value(list->id);
    if (list->showsHeader) {
        painter.fillRect(QRectF(box.left(), y, box.width(), 30), phone::withAlpha(phone::fill(), 0.6));
        painter.fillRect(QRectF(box.left(), y + 29, box.width(), 1), phone::separator());
        const QFont font = PhonePainter::font(13, W::medium);
        for (qsizetype i = 0; i < list->columnHeadings.size(); ++i) {
            const QRectF cell = cellRect(i, y, 30);
            QString heading = list->columnHeadings[i];
            p.text(cell, heading, font, phone::grey());
            // The order names a column of the source, not a position on show, so the position is
            // mapped before the two are compared.
            const qint64 column = i < indexes.size() ? indexes[i] : i;
            if (order && order->column == column) {
                // The arrow follows the text by 3 points but starts no later than 8 points before
                // the cell's end: in a cell 76 wide, a 40-point heading puts it at 43 and a
                // 90-point one at 68.
                const double after = std::min(PhonePainter::textWidth(heading, font) + 3, cell.width() - 8);
                p.symbol(QRectF(cell.left() + after, y, 10, 30),
                         order->ascending ? u"chevron.up"_qs : u"chevron.down"_qs, 8, phone::grey(),
                         W::semibold, Qt::AlignLeft | Qt::AlignVCenter);
            }
            if (p.isPreview())
                p.hit({.rect = QRectF(lefts[i], y, lefts[i + 1] - lefts[i], 30),
                       .action = CanvasHit::Action::listHeading,
                       .object = list,
                       .index = i});
        }
        y += 30;
    }
    const auto selected = ControlValues::selectedRow(*list, context);
    const QFont cellFont = PhonePainter::font(15);
    const QString currency = ControlValues::currency(context);
    // The scrolling part: the rows, each group under its header, which stays pinned at the top of
    // the part while its rows scroll beneath it.
    const QRectF part(box.left(), y, box.width(), std::max(0.0, box.bottom() - y));
    // A grouped list is laid out whole; an ungrouped one, which may hold thousands of rows, only
    // from the first row in sight.
    QList<KListBox::RowGroup> groups;
    double content = rows.isEmpty() ? 20 + PhonePainter::lineHeight(cellFont) + 20 : 0;
    if (isGrouped(*list)) {
        groups = list->rowGroups(rows);
        for (const auto& group : groups)
            content += 26 + 44.0 * group.rows.size();
    } else {
        content += 44.0 * rows.size();
    }
    const double scrolled = p.scrollingPart(part, list, content, true);
    y = part.top() - scrolled;
    if (!isGrouped(*list) && !rows.isEmpty()) {
        // Scrolled by 100 in a part 200 high, rows 2 to 6 are laid out, and y moves down by 88 so
        // that row 2 starts 12 points above the part's top.
        const qsizetype first = std::clamp<qsizetype>(qsizetype(scrolled / 44), 0, rows.size() - 1);
        const qsizetype last = std::clamp<qsizetype>(qsizetype((scrolled + part.height()) / 44), first,
                                                     rows.size() - 1);
        KListBox::RowGroup inSight;
        // Each row keeps its index in the whole list, which the selection and the hits rely on.
        for (qsizetype i = first; i <= last; ++i)
            inSight.rows.append(KListBox::GroupedRow{i, rows.at(i)});
        groups = {inSight};
        y += 44.0 * first;
    }
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    // Hits are narrowed along with the painting, so a row half scrolled away does not answer over
    // the heading row. The outer clip is put back after the loop.
    const auto outerHitClip = p.narrowHitClip(part);
    for (const auto& group : groups) {
        if (y > part.bottom()) break;
        const double groupTop = y;
        if (isGrouped(*list)) y += 26;
        for (const auto& row : group.rows) {
            // The row's texts, picture and separator are placed from the top of its own line.
            const double top = y;
            const QRectF line(box.left(), top, box.width(), 44);
            y += 44;
            // This test comes after y has advanced, so skipped rows still take up their height.
            if (line.bottom() < part.top()) continue;
            if (line.top() > part.bottom()) break;
            painter.fillRect(line,
                             selected == row.index ? phone::withAlpha(phone::tint(), 0.12) : phone::white());
            for (qsizetype i = 0; i < columns; ++i) {
                const qint64 source = i < indexes.size() ? indexes[i] : i;
                const QString value =
                    source >= 0 && source < row.values.size() ? row.values[source] : QString();
                const ColumnType type = i < types.size() ? types[i] : ColumnType::text;
                const qint64 scale = i < scales.size() ? scales[i] : 2;
                const QRectF cell = cellRect(i, top, 44);
                if (type == ColumnType::image) {
                    const QRectF thumb(cell.left(), top + 7, 30, 30);
                    p.roundedRect(thumb, 6, phone::fill());
                    p.symbol(thumb.adjusted(3, 3, -3, -3), value.isEmpty() ? u"photo"_qs : value, 18,
                             phone::tint());
                    continue;
                }
                p.text(cell, displayText(type, value, scale, currency), cellFont,
                       i == 0 ? phone::ink() : phone::grey(),
                       (isNumeric(type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            }
            painter.fillRect(QRectF(box.left() + 12, top + 43, box.width() - 12, 1),
                             phone::withAlpha(phone::separator(), 0.5));
            p.hit({.rect = line, .action = CanvasHit::Action::listRow, .object = list, .index = row.index});
        }
        // Computed from the row count, not from y, because the loop above may stop before the
        // group's last row.
        const double groupBottom = groupTop + (isGrouped(*list) ? 26 : 0) + 44.0 * group.rows.size();
        if (isGrouped(*list) && groupBottom > part.top()) {
            // The header stays at the part's top until its group runs out, then is pushed up by
            // the group's end. With the part's top at 0, a group ending at 58 has its header at 0;
            // once it ends at 20, the header stands at -6.
            const double top = std::min(std::max(groupTop, part.top()), groupBottom - 26);
            painter.fillRect(QRectF(box.left(), top, box.width(), 26), phone::withAlpha(phone::fill(), 0.35));
            ColumnType type = ColumnType::text;
            if (tablePtr && *list->groupByColumn >= 0 && *list->groupByColumn < tablePtr->columns.size())
                type = tablePtr->columns[*list->groupByColumn].type;
            QString title = displayText(type, group.title, 2, QString());
            if (title.isEmpty()) title = u"—"_qs;
            p.text(QRectF(box.left() + 12, top, box.width() - 24, 26), title,
                   PhonePainter::font(13, W::medium), phone::grey());
        }
        y = groupBottom;
    }
    if (rows.isEmpty())
        p.text(QRectF(box.left(), y + 20, box.width(), PhonePainter::lineHeight(cellFont)), u"No rows"_qs,
               cellFont, phone::grey(), Qt::AlignCenter);
    p.setHitClip(outerHitClip);
    painter.restore();
    painter.restore();
    // The outline is drawn after both restores, so the rounded clip does not shave it, and the
    // half-point inset keeps the 1-point line inside the box.
    painter.setPen(QPen(phone::withAlpha(phone::separator(), 0.6), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (!count.isEmpty())
        p.text(QRectF(rect.left(), box.bottom() + 3, rect.width(), countHeight - 3), count,
               PhonePainter::font(11, W::medium), phone::grey(), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace kv
