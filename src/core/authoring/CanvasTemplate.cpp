/*
 * Makes four ready pictures for a canvas as lists of records, each record one shape with its cells
 * keyed by column name. One function picks the builder for a template; the other two call it
 * afresh, one to find which columns the picture needs and one to lay its records out as cells
 * under given column names. Callers would normally ask for the columns first and then pass them
 * back for the cells. Positions are units of a 1000 by 1000 board, and the order of the records
 * matters because later shapes lie over earlier ones.
 */
#include "core/authoring/CanvasTemplate.h"

namespace kv::CanvasTemplates {

namespace {

using Record = CanvasShape::Record;

// Builds a record from column/value pairs, leaving out empty values.
Record record(std::initializer_list<std::pair<const char16_t*, QString>> cells)
{
    Record r;
    // An empty value must leave no key behind, because columns() takes a key's presence as a sign
    // that the column is needed. The site plan's "Site office" box, for one, has an empty badge
    // and so gets no Badge cell.
    for (const auto& [key, value] : cells)
        if (!value.isEmpty()) r.insert(QString::fromUtf16(key), value);
    return r;
}

// Cells are text, so computed positions pass through here.
QString n(int value)
{
    return QString::number(value);
}

// The floor and the door come first so that the tables and chairs lie on top of them. Neither can
// be tapped or dragged, which leaves the tables as the shapes that react to a finger.
QList<Record> roomRows()
{
    QList<Record> out = {
        record({{u"Kind", u"rect"_qs},
                {u"X", u"20"_qs},
                {u"Y", u"20"_qs},
                {u"W", u"960"_qs},
                {u"H", u"960"_qs},
                {u"Fill", u"F5F0E6"_qs},
                {u"Stroke", u"8A7A66"_qs},
                {u"Width", u"6"_qs},
                {u"Radius", u"8"_qs},
                {u"Tag", u"Floor"_qs},
                {u"Tappable", u"no"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"rect"_qs},
                {u"X", u"430"_qs},
                {u"Y", u"12"_qs},
                {u"W", u"140"_qs},
                {u"H", u"16"_qs},
                {u"Fill", u"8A7A66"_qs},
                {u"Width", u"0"_qs},
                {u"Radius", u"8"_qs},
                {u"Tag", u"Door"_qs},
                {u"Tappable", u"no"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"text"_qs},
                {u"X", u"500"_qs},
                {u"Y", u"60"_qs},
                {u"Fill", u"5A4A3A"_qs},
                {u"Text", u"Dining room"_qs},
                {u"Size", u"28"_qs},
                {u"Weight", u"semibold"_qs},
                {u"Tag", u"Title"_qs},
                {u"Tappable", u"no"_qs}}),
    };
    // Two rows of three tables, 300 apart across and 380 apart down.
    const std::array<std::pair<int, int>, 6> centres = {
        {{200, 260}, {500, 260}, {800, 260}, {200, 640}, {500, 640}, {800, 640}}};
    // Offsets of a table's four chairs, from table centre to chair centre: left, right, above,
    // below. A chair's radius is 32 and a table's is 80, so at 110 the chair's inner edge is at
    // 78, tucked 2 units under the table.
    const std::array<std::pair<int, int>, 4> seats = {{{-110, 0}, {110, 0}, {0, -110}, {0, 110}}};
    for (int t = 0; t < 6; ++t) {
        const auto [cx, cy] = centres[t];
        const QString name = u"T"_qs + n(t + 1);
        // Chairs go in before their table so that the table covers their inner edges. Taking off
        // 32, half of the 64 width, turns a centre into a top left corner: the left chair of T1 is
        // at X 200 - 110 - 32 = 58 and Y 260 - 32 = 228. All four chairs of a table share one tag,
        // so the tag tells the table and not the chair.
        for (const auto& [dx, dy] : seats)
            out.append(record({{u"Kind", u"ellipse"_qs},
                               {u"X", n(cx + dx - 32)},
                               {u"Y", n(cy + dy - 32)},
                               {u"W", u"64"_qs},
                               {u"H", u"64"_qs},
                               {u"Fill", u"C9B79C"_qs},
                               {u"Tag", name + u" chair"_qs},
                               {u"Tappable", u"no"_qs},
                               {u"Draggable", u"no"_qs}}));
        // Half of 160 is taken off here, which puts T1 at X 120 and Y 180. Tag and text are the
        // same name, so a tap reports what the table shows.
        out.append(record({{u"Kind", u"ellipse"_qs},
                           {u"X", n(cx - 80)},
                           {u"Y", n(cy - 80)},
                           {u"W", u"160"_qs},
                           {u"H", u"160"_qs},
                           {u"Fill", u"34C759"_qs},
                           {u"Text", name},
                           {u"Size", u"22"_qs},
                           {u"Weight", u"semibold"_qs},
                           {u"Tag", name},
                           {u"Tappable", u"yes"_qs},
                           {u"Draggable", u"yes"_qs}}));
    }
    return out;
}

// All columns and headings are added before the first card, so a card stays on top of whichever
// column it is dragged over.
QList<Record> kanbanRows()
{
    struct Column
    {
        QString name;
        int x;
    };
    // Left edges are 330 apart and the columns 300 wide, which leaves gaps of 30. The last one
    // ends at 980, the same margin of 20 as on the left.
    const std::array<Column, 3> columns = {{{u"To do"_qs, 20}, {u"Doing"_qs, 350}, {u"Done"_qs, 680}}};
    QList<Record> out;
    for (const Column& c : columns) {
        out.append(record({{u"Kind", u"rect"_qs},
                           {u"X", n(c.x)},
                           {u"Y", u"20"_qs},
                           {u"W", u"300"_qs},
                           {u"H", u"960"_qs},
                           {u"Fill", u"F2F2F7"_qs},
                           {u"Stroke", u"D1D1D6"_qs},
                           {u"Width", u"2"_qs},
                           {u"Radius", u"18"_qs},
                           {u"Tag", u"Column "_qs + c.name},
                           {u"Tappable", u"no"_qs},
                           {u"Draggable", u"no"_qs}}));
        // Adding 150, half the column's width, places the heading at the column's middle: 20 + 150
        // = 170 for "To do".
        out.append(record({{u"Kind", u"text"_qs},
                           {u"X", n(c.x + 150)},
                           {u"Y", u"60"_qs},
                           {u"Text", c.name},
                           {u"Size", u"24"_qs},
                           {u"Weight", u"semibold"_qs},
                           {u"Fill", u"3A3A3C"_qs},
                           {u"Tag", u"Heading "_qs + c.name},
                           {u"Tappable", u"no"_qs}}));
    }
    struct Card
    {
        QString text;
        // An index into the columns above, not a position. It is used without a check, so it has
        // to be 0, 1 or 2.
        int column;
        int y;
        QString fill;
    };
    // Y values in one column need to differ by more than the card height of 110. The two cards
    // under "To do" start at 120 and 260, so the first ends at 230 and 30 units stay free.
    const std::array<Card, 4> cards = {{{u"Order 4711"_qs, 0, 120, u"0A84FF"_qs},
                                        {u"Call back Ms Quellby"_qs, 0, 260, u"FF9F0A"_qs},
                                        {u"Quote for Vandrell"_qs, 1, 120, u"5E5CE6"_qs},
                                        {u"Invoice 2026-041"_qs, 2, 120, u"34C759"_qs}}};
    // A card is 260 wide and set in by 20, which leaves 20 on both sides of its column: in "Doing"
    // it runs from 370 to 630, inside 350 to 650.
    for (const Card& card : cards)
        out.append(record({{u"Kind", u"rect"_qs},
                           {u"X", n(columns[card.column].x + 20)},
                           {u"Y", n(card.y)},
                           {u"W", u"260"_qs},
                           {u"H", u"110"_qs},
                           {u"Fill", card.fill},
                           {u"Width", u"0"_qs},
                           {u"Radius", u"14"_qs},
                           {u"Text", card.text},
                           {u"Size", u"18"_qs},
                           {u"Weight", u"medium"_qs},
                           {u"Tag", card.text},
                           {u"Tappable", u"yes"_qs},
                           {u"Draggable", u"yes"_qs}}));
    return out;
}

// The sheet comes first, as it would cover the title and the rule otherwise. The rule is a line,
// so it gives its end as X2 and Y2 where the sheet gives W and H. Nothing here can be tapped.
QList<Record> whiteboardRows()
{
    return {
        record({{u"Kind", u"rect"_qs},
                {u"X", u"20"_qs},
                {u"Y", u"20"_qs},
                {u"W", u"960"_qs},
                {u"H", u"960"_qs},
                {u"Fill", u"FFFFFF"_qs},
                {u"Stroke", u"D1D1D6"_qs},
                {u"Width", u"4"_qs},
                {u"Radius", u"20"_qs},
                {u"Tag", u"Board"_qs},
                {u"Tappable", u"no"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"text"_qs},
                {u"X", u"500"_qs},
                {u"Y", u"70"_qs},
                {u"Fill", u"8E8E93"_qs},
                {u"Text", u"Sketch here"_qs},
                {u"Size", u"26"_qs},
                {u"Weight", u"semibold"_qs},
                {u"Tag", u"Title"_qs},
                {u"Tappable", u"no"_qs}}),
        record({{u"Kind", u"line"_qs},
                {u"X", u"60"_qs},
                {u"Y", u"120"_qs},
                {u"X2", u"940"_qs},
                {u"Y2", u"120"_qs},
                {u"Stroke", u"E5E5EA"_qs},
                {u"Width", u"2"_qs},
                {u"Tag", u"Rule"_qs},
                {u"Tappable", u"no"_qs}}),
    };
}

// Ground, road, building and crane come first and the movable boxes last, so a box dragged across
// the site stays visible. The crane's arrow starts at the mast's upper end, 700 and 140, and runs
// left to 420; moving the mast means moving both. The arrow's record has no Tappable or Draggable
// cell, unlike the boxes, so the shape model decides both for it.
QList<Record> sitePlanRows()
{
    QList<Record> out = {
        record({{u"Kind", u"rect"_qs},
                {u"X", u"20"_qs},
                {u"Y", u"20"_qs},
                {u"W", u"960"_qs},
                {u"H", u"960"_qs},
                {u"Fill", u"E8F1E4"_qs},
                {u"Stroke", u"6E8B5E"_qs},
                {u"Width", u"6"_qs},
                {u"Radius", u"8"_qs},
                {u"Tag", u"Plot"_qs},
                {u"Tappable", u"no"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"rect"_qs},
                {u"X", u"20"_qs},
                {u"Y", u"780"_qs},
                {u"W", u"960"_qs},
                {u"H", u"120"_qs},
                {u"Fill", u"9E9E9E"_qs},
                {u"Width", u"0"_qs},
                {u"Radius", u"8"_qs},
                {u"Tag", u"Access road"_qs},
                {u"Tappable", u"no"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"rect"_qs},
                {u"X", u"200"_qs},
                {u"Y", u"200"_qs},
                {u"W", u"420"_qs},
                {u"H", u"340"_qs},
                {u"Fill", u"B0B0B5"_qs},
                {u"Stroke", u"5C5C61"_qs},
                {u"Width", u"4"_qs},
                {u"Radius", u"8"_qs},
                {u"Text", u"Building A"_qs},
                {u"Size", u"20"_qs},
                {u"Weight", u"semibold"_qs},
                {u"Tag", u"Building"_qs},
                {u"Tappable", u"yes"_qs},
                {u"Draggable", u"no"_qs}}),
        record({{u"Kind", u"line"_qs},
                {u"X", u"700"_qs},
                {u"Y", u"140"_qs},
                {u"X2", u"700"_qs},
                {u"Y2", u"620"_qs},
                {u"Stroke", u"FF9F0A"_qs},
                {u"Width", u"14"_qs},
                {u"Tag", u"Crane mast"_qs},
                {u"Tappable", u"no"_qs}}),
        record({{u"Kind", u"arrow"_qs},
                {u"X", u"700"_qs},
                {u"Y", u"140"_qs},
                {u"X2", u"420"_qs},
                {u"Y2", u"140"_qs},
                {u"Stroke", u"FF9F0A"_qs},
                {u"Width", u"10"_qs},
                {u"Tag", u"Crane"_qs}}),
    };
    struct Box
    {
        int x, y;
        QString fill, text, badge;
    };
    // Placed clear of the fixed shapes: "Materials" ends at Y 710 and "Waste" at 770, both above
    // the road that starts at 780.
    const std::array<Box, 3> boxes = {{{60, 580, u"FFD60A"_qs, u"Materials"_qs, u"3"_qs},
                                       {760, 640, u"FF453A"_qs, u"Waste"_qs, u"1"_qs},
                                       {760, 60, u"0A84FF"_qs, u"Site office"_qs, QString()}}};
    for (const Box& b : boxes)
        out.append(record({{u"Kind", u"rect"_qs},
                           {u"X", n(b.x)},
                           {u"Y", n(b.y)},
                           {u"W", u"200"_qs},
                           {u"H", u"130"_qs},
                           {u"Fill", b.fill},
                           {u"Width", u"0"_qs},
                           {u"Radius", u"12"_qs},
                           {u"Text", b.text},
                           {u"Size", u"20"_qs},
                           {u"Weight", u"semibold"_qs},
                           {u"Tag", b.text},
                           {u"Opacity", u"0.85"_qs},
                           {u"Badge", b.badge},
                           {u"Tappable", u"yes"_qs},
                           {u"Draggable", u"yes"_qs}}));
    return out;
}

} // namespace

QList<Record> rows(CanvasTemplate which)
{
    // There is no default case, so a compiler can point out a template added to the enum but not
    // here. The empty list below is for a value outside the enum.
    switch (which) {
    case CanvasTemplate::room:
        return roomRows();
    case CanvasTemplate::kanban:
        return kanbanRows();
    case CanvasTemplate::whiteboard:
        return whiteboardRows();
    case CanvasTemplate::sitePlan:
        return sitePlanRows();
    }
    return {};
}

QStringList columns(CanvasTemplate which)
{
    const QStringList& standard = CanvasShape::standardColumns();
    const QList<Record> records = rows(which);
    // A board to draw on keeps a finger's strokes as points, though none of its rows is drawn yet.
    const bool drawnOn = which == CanvasTemplate::whiteboard;
    // The first twelve are taken whether or not a row fills them, so this relies on the order of
    // the standard columns. Moving a column across that boundary changes which tables get it.
    QStringList out = standard.mid(0, 12);
    // Walks the standard list and not the records, which keeps the standard order and names each
    // column once. One row holding the key is enough. The key has to match in case here, so
    // records must spell their keys exactly as the standard columns do.
    for (qsizetype i = 12; i < standard.size(); ++i)
        if ((drawnOn && standard[i] == u"Points"_qs) ||
            std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.contains(standard[i]); }))
            out.append(standard[i]);
    return out;
}

// Each row gets exactly one cell per given name, so rows and columns always line up. A name the
// record lacks gives an empty cell, and a record's key with no matching name is dropped.
QList<QStringList> sampleRows(const QStringList& columnNames, CanvasTemplate which)
{
    QList<QStringList> out;
    for (const Record& r : rows(which)) {
        QStringList cells;
        for (const QString& name : columnNames) {
            QString value;
            // Compares key by key because a direct lookup would heed case. A table column called
            // "fill" still receives the value kept under "Fill".
            for (auto it = r.constBegin(); it != r.constEnd(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                    value = it.value();
                    break;
                }
            cells.append(value);
        }
        out.append(cells);
    }
    return out;
}

} // namespace kv::CanvasTemplates
