// The painter's first stage: the style a paper is painted in, the cursor with its page-break
// rule, the start of a run and the layout of every block kind.

#include "preview/papers/PaperPainter.h"

#include "core/authoring/PaperProperties.h"

namespace kv {

namespace PaperPainter {

namespace {

// Sizes in points at normal density; style scales them for the paper's density.
struct LookBase
{
    double margin;
    double body;
    double heading;
};

LookBase lookBase(PaperLook look)
{
    switch (look) {
    case PaperLook::modern:
    case PaperLook::classic:
        return {56, 9.5, 17};
    case PaperLook::ledger:
        return {46, 8.5, 17};
    case PaperLook::workshop:
        return {56, 10, 20};
    case PaperLook::historic:
        return {76, 9.5, 17};
    }
    // Serves a value outside the enum with the same sizes as the modern look.
    return {56, 9.5, 17};
}

int hexDigit(QChar c)
{
    // The result is 0 to 15, or -1 for another character, which is what ends the digit loop in
    // hexColour.
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// x and y are the upper left corner of the line, not its baseline; drawing goes down by the font
// size itself.
Piece::Text textPiece(QString text, double x, double y, double size, double width)
{
    Piece::Text piece;
    piece.text = std::move(text);
    piece.x = x;
    piece.y = y;
    piece.size = size;
    piece.colour = grey(0.1);
    piece.width = width;
    return piece;
}

// The level is a grey from 0, black, to 1, white.
Piece::Rule rule(double y, double from, double to, double thickness, double level)
{
    return {y, from, to, thickness, grey(level)};
}

std::optional<QImage> blockPicture(const PaperBlock& block, const Scope& scope, const PaperSource& source,
                                   double width)
{
    switch (block.source) {
    case PaperImageSource::file:
        return assetImage(block.imageName, source, width);
    // No picture is made for a symbol, so the image block falls back to its captioned box.
    case PaperImageSource::symbol:
        return std::nullopt;
    case PaperImageSource::cell: {
        // Here imageName names a value to look up in the scope, and that value is the file name of
        // the picture. A missing value leaves the block without one.
        const ChipValue chip = chipValue(block.imageName, scope, source);
        if (!chip.value) return std::nullopt;
        return assetImage(*chip.value, source, width);
    }
    case PaperImageSource::qr:
        return codeImage(u"CIQRCodeGenerator"_qs, plainText(block.text, scope, source), width);
    case PaperImageSource::barcode:
        return codeImage(u"CICode128BarcodeGenerator"_qs, plainText(block.text, scope, source), width);
    }
    return std::nullopt;
}

// Lays out one block from the cursor downwards. The kinds that draw follow one order: ensureRoom,
// then place, then lowering cursor.y. Room must be asked for first, since a page break moves the
// cursor, and a y read before it would belong to the page just left. The last gap may carry the
// cursor below the bottom; the next request for room then breaks the page.
void layoutBlock(const PaperBlock& block, Cursor& cursor, Scope& scope, const KelvasterPaper& paper,
                 const PaperSource& source, const Style& s)
{
    const double W = s.textWidth();
    const double right = pageWidth - s.margin;
    switch (block.kind) {
    case PaperBlockKind::address: {
        // Room is asked for all the lines at once, so an address that fits on a page is not split.
        // An empty one still asks for a single line but lowers the cursor just by the gap.
        const qsizetype n = std::max<qsizetype>(block.lines.size(), 1);
        ensureRoom(cursor, double(n) * s.leading + s.gap);
        for (const auto& line : block.lines) {
            place(cursor, {textPiece(runsText(line, scope, source), s.margin, cursor.y, s.body, 0.6 * W)});
            cursor.y -= s.leading;
        }
        cursor.y -= s.gap;
        return;
    }
    case PaperBlockKind::heading: {
        ensureRoom(cursor, s.heading + s.gap);
        Piece::Text piece = textPiece(runsText(block.text, scope, source), s.margin, cursor.y, s.heading, W);
        piece.bold = true;
        piece.colour = s.accent;
        place(cursor, {piece});
        cursor.y -= s.heading + s.gap;
        return;
    }
    case PaperBlockKind::paragraph: {
        // Room is asked for line by line, so a long paragraph goes on over the page break.
        for (const QString& line : wrap(runsText(block.text, scope, source), W, s.body, s.serif)) {
            ensureRoom(cursor, s.leading);
            place(cursor, {textPiece(line, s.margin, cursor.y, s.body, W)});
            cursor.y -= s.leading;
        }
        cursor.y -= 0.6 * s.gap;
        return;
    }
    case PaperBlockKind::valueLine: {
        ensureRoom(cursor, s.leading);
        Piece::Text label = textPiece(block.label, s.margin, cursor.y, s.body, 0.5 * W);
        label.colour = grey(0.45);
        place(cursor, {label});
        // The value shares the label's y and is right-aligned over the full width, so the cursor
        // goes down once for both.
        Piece::Text value = textPiece(runsText(block.value, scope, source), s.margin, cursor.y, s.body, W);
        value.trailing = true;
        place(cursor, {value});
        cursor.y -= s.leading;
        return;
    }
    case PaperBlockKind::repeatRows: {
        const QString key = plainText(block.keyValue, scope, source);
        // The key is worked out in the current scope, which lets a nested repetition filter by the
        // row around it. A source without a rows function yields no rows.
        QList<PaperSource::Row> rows =
            source.rows ? source.rows(block.table, block.keyColumn, key) : QList<PaperSource::Row>();
        if (rows.size() > rowLimit) rows.resize(rowLimit);
        if (block.drawsAsTable()) {
            layoutTable(block, *block.children.front(), rows, cursor, source, s);
            return;
        }
        for (const PaperSource::Row& row : rows) {
            // The row is on the scope just while its children are laid out. Leaving it there would
            // let later blocks read values of a row that is done.
            scope.append({block.table, row});
            layout(block.children, cursor, scope, paper, source, s);
            scope.removeLast();
        }
        return;
    }
    case PaperBlockKind::tableRow:
        // Draws nothing when it is reached as a block of its own.
        return;
    case PaperBlockKind::sum: {
        const QString tally = tallyText(block, scope, source, paper);
        const double size = block.isEmphasised ? s.body * 1.25 : s.body;
        ensureRoom(cursor, size + s.gap);
        // An emphasised sum moves down to make space for the rule above it. With a gap of 9 the
        // text starts 8.1 below the cursor and the rule lies 3.15 below it. The room asked for
        // still covers this, since 0.9 of a gap is less than the whole gap in the request.
        const double lineY = block.isEmphasised ? cursor.y - 0.9 * s.gap : cursor.y;
        if (block.isEmphasised) place(cursor, {rule(lineY + 0.55 * s.gap, right - 190, right, 1, 0.1)});
        Piece::Text label = textPiece(block.label, right - 190, lineY, size, 120);
        label.bold = block.isEmphasised;
        place(cursor, {label});
        Piece::Text value = textPiece(tally, s.margin, lineY, size, W);
        value.bold = block.isEmphasised;
        value.trailing = true;
        place(cursor, {value});
        cursor.y = lineY - (size + s.gap);
        return;
    }
    case PaperBlockKind::tax: {
        const auto lines = taxLines(block, scope, source, paper);
        // The lines stay together: a net line alone at the foot of a page reads as a wrong total.
        // Only a block taller than a whole page is left to break line by line.
        const double blockHeight = double(lines.size() - 1) * s.body + 0.9 * s.gap + 1.25 * s.body;
        // Three lines at a body of 9.5 and a gap of 9 need 2 * 9.5 + 8.1 + 11.875 = 38.975 points.
        // Once that room is granted, the requests inside the loop find it and do not break the
        // page.
        if (blockHeight <= cursor.top - cursor.bottom) ensureRoom(cursor, blockHeight);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool last = i == lines.size() - 1;
            const double size = last ? s.body * 1.25 : s.body;
            ensureRoom(cursor, size);
            if (last) {
                // The space for the rule is taken after the request for room, so the rule and the
                // total stay on the same page.
                cursor.y -= 0.9 * s.gap;
                place(cursor, {rule(cursor.y + 0.55 * s.gap, right - 190, right, 1, 0.1)});
            }
            Piece::Text label = textPiece(lines[i].first, right - 190, cursor.y, size, 130);
            label.bold = last;
            label.colour = grey(last ? 0.1 : 0.45);
            place(cursor, {label});
            Piece::Text value = textPiece(lines[i].second, s.margin, cursor.y, size, W);
            value.bold = last;
            value.trailing = true;
            place(cursor, {value});
            cursor.y -= size;
            if (last) cursor.y -= s.gap;
        }
        cursor.y -= 0.5 * s.gap;
        return;
    }
    case PaperBlockKind::image: {
        // The share of the line the block's row holds the width to, as the exported painter does.
        static const PaperBlockProperty& widthRow = *PropertyTable::find(PaperBlockProperties::rows(), u"imageWidth");
        const double share = PropertyTable::heldInside(widthRow, block.imageWidth);
        const double w = W * share;
        // The box has a fixed shape whatever the picture's own is: 200 points wide means 124 high.
        // A missing picture takes the same room, so the blocks below do not move.
        const double h = 0.62 * w;
        ensureRoom(cursor, h + s.gap);
        const QRectF box(s.margin, cursor.y - h, w, h);
        if (std::optional<QImage> picture = blockPicture(block, scope, source, w)) {
            const bool isCode =
                block.source == PaperImageSource::qr || block.source == PaperImageSource::barcode;
            // Codes are drawn without smoothing, which would blur the edges between their modules;
            // photographs are smoothed.
            place(cursor, {Piece::Picture{std::move(*picture), box, !isCode}});
        } else {
            QString caption = block.imageName.isEmpty() ? rawText(block.source) : block.imageName;
            // A QR code that cannot be drawn says why in its place.
            if (block.source == PaperImageSource::qr)
                if (const auto why = qrCodesUnavailableReason()) caption = *why;
            place(cursor, {Piece::Missing{caption, box}});
        }
        cursor.y -= h + s.gap;
        return;
    }
    case PaperBlockKind::spacer: {
        // The height follows the density: 20 points become 22.8 on an airy paper and 17.6 on a
        // tight one. The rule, if there is one, runs through the middle.
        const double h = block.height * densityFactor(paper.density);
        ensureRoom(cursor, h);
        if (block.hasRule) place(cursor, {rule(cursor.y - h / 2, s.margin, right, 0.5, 0.75)});
        cursor.y -= h;
        return;
    }
    case PaperBlockKind::pageBreak:
        // Unlike ensureRoom, this does not look at whether the page is still fresh: two breaks in
        // a row leave an empty page between them.
        newPage(cursor);
        return;
    }
}

} // namespace

QColor grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level), 1.0f);
}

double densityFactor(PaperDensity density)
{
    switch (density) {
    case PaperDensity::tight:
        return 0.88;
    case PaperDensity::normal:
        return 1.0;
    case PaperDensity::airy:
        return 1.14;
    }
    return 1.0;
}

Style style(const KelvasterPaper& paper)
{
    const LookBase base = lookBase(paper.look);
    const double f = densityFactor(paper.density);
    Style s;
    s.look = paper.look;
    // The margin follows the density half as far as the type does: at 1.14 a margin of 56 becomes
    // 59.92, while a body of 9.5 becomes 10.83.
    s.margin = base.margin * (0.5 + 0.5 * f);
    s.body = base.body * f;
    s.heading = base.heading * f;
    // Small type stops shrinking at 6 points: a ledger paper set tight would otherwise get 0.72 *
    // 7.48, about 5.4.
    s.small = std::max(0.72 * s.body, 6.0);
    s.gap = 9 * f;
    s.leading = 1.42 * s.body;
    s.accent = usesAccent(paper.look) ? hexColour(paper.accent) : grey(0.1);
    s.serif = isSerif(paper.look);
    return s;
}

QColor hexColour(const QString& text)
{
    QStringView rest(text);
    if (rest.startsWith(u'#')) rest = rest.mid(1);
    // Six characters are required after the "#", so a short form such as "#abc" gives the dark
    // grey.
    if (rest.size() != 6) return grey(0.1);
    // Read the way a number scanner reads hex: white space, an optional 0x, then the longest
    // run of hex digits.
    qsizetype at = 0;
    while (at < rest.size() && rest[at].isSpace())
        ++at;
    // The prefix is skipped just when a hex digit follows it. "0x12AB" reads as 12AB, while
    // "0xZZZZ" reads as the single digit 0 and gives black.
    if (rest.mid(at).startsWith(u"0x", Qt::CaseInsensitive) && at + 2 < rest.size() &&
        hexDigit(rest[at + 2]) >= 0)
        at += 2;
    // Six digits at most fill 24 bits, so the value cannot overflow. Reading stops at the first
    // other character: "12345G" gives 0x012345, that is red 1, green 0x23 and blue 0x45.
    quint32 value = 0;
    qsizetype digits = 0;
    for (; at < rest.size() && hexDigit(rest[at]) >= 0; ++at, ++digits)
        value = value * 16 + quint32(hexDigit(rest[at]));
    if (digits == 0) return grey(0.1);
    return QColor::fromRgbF(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
                            float(value & 0xFF) / 255.0f, 1.0f);
}

double headHeight(const KelvasterPaper& paper, const Style& s)
{
    if (!paper.head.isOn) return 0;
    const double contacts = double(std::min<qsizetype>(paper.head.contact.size(), 5));
    // The taller side decides. With a body of 9.5 and small type of 6.84, name and line need about
    // 22.8 points and five contact lines about 47.9.
    const double text = std::max(s.body * 1.25 + s.small * 1.6, contacts * s.small * 1.4);
    return text + (hasHeadBar(paper.look) ? 8 : 4) + s.gap;
}

double footHeight(const KelvasterPaper& paper, const Style& s)
{
    // Must stay above the 5.4 * small at which the foot band draws its dividing line, or blocks
    // would touch it.
    return paper.foot.isOn ? s.small * 5.5 : 0;
}

std::pair<Cursor, Scope> startRun(const KelvasterPaper& paper, const Style& s, const PaperSource::Row& row)
{
    Cursor cursor;
    // A run begins with one page, so the functions that use pages.last() find one even before the
    // first block.
    cursor.pages = {Page{}};
    cursor.top = pageHeight - s.margin - headHeight(paper, s);
    cursor.y = cursor.top;
    cursor.bottom = s.margin + footHeight(paper, s);
    // The paper's own row is the outermost one in the scope; repeated rows are added behind it and
    // taken off again.
    return {cursor, Scope{PaperScopeRow{paper.tableName, row}}};
}

void layout(const QList<PaperBlockPtr>& blocks, Cursor& cursor, Scope& scope, const KelvasterPaper& paper,
            const PaperSource& source, const Style& style)
{
    // layoutBlock calls back into this function for the children of a repetition. Cursor and scope
    // are shared through the whole descent, so the children go on where the block before them
    // ended. Null blocks are skipped.
    for (const PaperBlockPtr& block : blocks)
        if (block) layoutBlock(*block, cursor, scope, paper, source, style);
}

void newPage(Cursor& cursor)
{
    cursor.pages.append(Page{});
    cursor.y = cursor.top;
}

void ensureRoom(Cursor& cursor, double need)
{
    // An exact fit stays on the page. With a bottom of 100 and the cursor at 150, a need of 50
    // stays and a need of 80 starts a new page.
    if (cursor.bottom <= cursor.y - need) return;
    // A fresh page offers all the room there is: breaking again would only leave it empty, page
    // after page. What does not fit is clipped at the bottom limit when drawn.
    if (cursor.y >= cursor.top) {
        cursor.pages.last().clipBelow = cursor.bottom;
        return;
    }
    newPage(cursor);
    // A need larger than a whole page still gets a fresh one, which is then marked for clipping:
    // from a top of 700, a need of 650 would reach 50, below the bottom of 100.
    if (cursor.bottom > cursor.y - need) cursor.pages.last().clipBelow = cursor.bottom;
}

void place(Cursor& cursor, Piece piece)
{
    // Adds to the newest page and leaves cursor.y alone; lowering it is up to the caller. Later
    // pieces are painted over earlier ones.
    cursor.pages.last().pieces.append(std::move(piece));
}

} // namespace PaperPainter

} // namespace kv
