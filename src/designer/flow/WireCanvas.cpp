/*
 * Paints the wire board and turns mouse input into calls on WireBoardView. Geometry comes from the
 * board's layout in board points: paintEvent scales the painter by the zoom, and the mouse
 * handlers convert positions back with boardPoint, so drawing and hit testing share the same
 * rectangles. A press is classified when the button goes down, followed while it moves and carried
 * out on release. Summaries, findings, connected ports and the proposed next step are worked out
 * on demand and kept until refreshCards empties them, so it has to run after a change to what they
 * are drawn from.
 */
#include "designer/flow/WireCanvas.h"

#include "core/authoring/FlowGapFinder.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireLook.h"
#include "designer/kit/WrappedLines.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QToolTip>

#include <cmath>

namespace kv {

namespace {

using Slot = WirePort::Slot;

// The curve of every cable: out of its start to the right, into its end from the left, bowing out
// by at least 48 points.
QPainterPath wireCurve(QPointF a, QPointF b)
{
    // Half the horizontal distance, but at least 48: ends 200 apart bow by 100, ends 40 apart by
    // 48.
    const double d = std::max(std::abs(b.x() - a.x()) * 0.5, 48.0);
    QPainterPath path(a);
    path.cubicTo(QPointF(a.x() + d, a.y()), QPointF(b.x() - d, b.y()), b);
    return path;
}

// A cheap box around wireCurve, used to skip cables before any path is built. The curve stays
// within the hull of its control points, which reach d sideways past the ends and share their
// heights, so only the width grows by d. The formula for d has to stay the same as in wireCurve.
QRectF wireCurveBounds(QPointF a, QPointF b, double pen)
{
    const double d = std::max(std::abs(b.x() - a.x()) * 0.5, 48.0);
    return QRectF(a, b).normalized().adjusted(-d - pen, -pen, d + pen, pen);
}

QColor wireFaded(QColor colour, double opacity)
{
    // Multiplies the alpha the colour already has: 0.5 faded by 0.5 gives 0.25.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// The rounded card with its faint shadow, filled and outlined.
void paintWireCardFrame(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& outline,
                        double width)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, 9, 9);
    // The shadow is the same shape moved 2 down, filled first so that the card covers all but its
    // lower edge.
    painter.fillPath(shape.translated(0, 2), QColor(0, 0, 0, 18));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(outline, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

// Draws one line, cut with an ellipsis at the rectangle's width. The font and pen stay set on the
// painter afterwards, so code that draws next has to set its own.
void drawWireText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                  int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font);
    painter.drawText(rect, flags, metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

// A symbol glyph centred on a rounded badge.
void drawWireBadge(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QString& symbol,
                   double size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    painter.setFont(WireLook::font(size, QFont::DemiBold));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, WireLook::glyph(symbol));
}

// A word written beside a container's output. The point is the centre of the text, measured from
// the card's top left corner, and green wins if both flags are set.
struct WireOutputLabel
{
    const char16_t* text;
    QPointF at;
    bool green; // else faint ink, or orange for "no"
    bool orange;
};

QList<WireOutputLabel> wireOutputLabels(ActionVerb verb)
{
    switch (verb) {
    case ActionVerb::forEachRow:
        return {{u"each row", {178, 34}, true, false}, {u"then", {178, 62}, false, false}};
    case ActionVerb::choose:
        return {{u"cases", {178, 34}, true, false}, {u"then", {178, 62}, false, false}};
    case ActionVerb::whenValue:
        return {{u"do", {178, 34}, true, false}};
    case ActionVerb::branch:
        return {{u"yes", {184, 34}, true, false}, {u"no", {184, 62}, false, true}};
    // Other verbs get an empty list, so paintStepCard's label loop draws nothing for them.
    default:
        return {};
    }
}

// The head of an object's or a module's card: its frame, the band with the badge, the name and
// what it is. Leaves the painter saved and clipped to the card, for the rows; the caller restores.
void paintWireCardHead(QPainter& painter, const QRectF& f, const WireLook& look, const QString& symbol,
                       const QString& name, const QString& caption)
{
    paintWireCardFrame(painter, f, look.card, look.hairline, 1);
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(f, 9, 9);
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(QRectF(f.left(), f.top(), f.width(), 32), look.panel);
    drawWireBadge(painter, QRectF(f.left() + 9, f.top() + 7, 18, 18), 5, look.accent, symbol, 10);
    const QFont nameFont = WireLook::font(12, QFont::Normal, true);
    // The name takes its own width up to the card's less 60, and the caption gets what remains. In
    // a card 200 wide, a name of 80 takes 81, so the caption runs from 120 to 191; a very long
    // name stops at 140 and leaves the caption 12.
    const double nameWidth = std::min(QFontMetricsF(nameFont).horizontalAdvance(name) + 1, f.width() - 60);
    drawWireText(painter, QRectF(f.left() + 33, f.top(), nameWidth, 32), name, nameFont, look.accent);
    drawWireText(painter, QRectF(f.left() + 39 + nameWidth, f.top(), f.right() - 9 - (f.left() + 39 + nameWidth), 32),
                 caption, WireLook::font(11), look.faint);
}

} // namespace

// What a press started: decided when the button goes down, carried out on move or release.
struct WireCanvas::Press
{
    // The kind tells which other fields are filled: port for a cable pull, step and node for a
    // step or its remove button, trigger for an event row, cable for a value cable. They are
    // copies, so they stay usable when the board is laid out again during the gesture.
    enum class Kind { background, port, step, removeStep, eventRow, valueCable, startCard, offer, more, nothing };
    Kind kind = Kind::nothing;
    QPointF start; // board point of the press
    WirePort port;
    ActionRulePtr step;
    WireNode node;
    ActionTrigger trigger = ActionTrigger::tapped;
    QString cable;
    bool shift = false;
    // Stays true once set, so a drag brought back to its start still ends as a drag and not as a
    // click.
    bool moved = false;
};

WireCanvas::WireCanvas(WireBoardView& board) : QWidget(nullptr), m_board(board)
{
    setObjectName(u"wireCanvas"_qs);
    // Promises Qt that each paint covers its whole exposed area, which paintEvent keeps by filling
    // that area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive just while a button is held, which is all that
    // mouseMoveEvent needs.
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
}

// Defined here because destroying m_press needs the full definition of Press.
WireCanvas::~WireCanvas() = default;

void WireCanvas::refreshCards()
{
    // Summaries and findings are stored by step id, so an edited step would keep its old text
    // until these are emptied.
    m_summaries.clear();
    m_gaps.clear();
    m_connected.clear();
    m_connectedKnown = false;
    // Drops the answer altogether, so that offer() asks the board again; this differs from a
    // stored answer of "nothing to offer".
    m_offer.reset();
    update();
}

QRectF WireCanvas::removeButtonRect(const WireNode& node)
{
    // Containers keep 30 more points free at the right, where their output labels stand. With the
    // frame's right edge at 300, the button spans 280 to 294 on a plain step and 250 to 264 on a
    // container. Painting, the title's room and hit testing all use this rectangle.
    const double right = node.frame.right() - 8 - (node.step && WireLayout::isContainer(*node.step) ? 30 : 0);
    return QRectF(right - 12, node.frame.top() + 5, 14, 20);
}

QFont WireCanvas::stepTitleFont(const QString& title, double room)
{
    // A long title is written a little smaller rather than cut; only past the least size is it cut.
    int pixels = 12;
    QFont font = WireLook::font(pixels, QFont::Medium);
    // Tries 12, 11, 10 and then 9 pixels. At 9 the loop ends even if the title is still too wide,
    // and drawWireText cuts it.
    while (pixels > 9 && QFontMetricsF(font).horizontalAdvance(title) > room)
        font = WireLook::font(--pixels, QFont::Medium);
    return font;
}

double WireCanvas::stepTitleRoom(const WireNode& node, bool runMark)
{
    // From right of the badge to the remove button, less the run mark's room when one is shown.
    return removeButtonRect(node).left() - 2 - (node.frame.left() + 33) - (runMark ? 17 : 0);
}

QRectF WireCanvas::eventRowRect(const WireNode& node, qsizetype row)
{
    // Rows of 23 lie below the 32 point head, so row 2 starts 78 below the card's top.
    // paintModuleCard lays out its rows with the same two numbers.
    return QRectF(node.frame.left(), node.frame.top() + 32 + 23 * double(row), node.frame.width(), 23);
}

// Both the "What happens?" card and the proposed next step use this 208 by 78 rectangle around
// their centre.
QRectF WireCanvas::startCardRect(QPointF centre)
{
    return QRectF(centre.x() - 104, centre.y() - 39, 208, 78);
}

// The proposal's card without its last 26 points, which moreButtonRect takes; the two parts meet
// without overlapping, so a press falls to one or the other.
QRectF WireCanvas::offerButtonRect(QPointF centre)
{
    const QRectF card = startCardRect(centre);
    return card.adjusted(0, 0, -26, 0);
}

QRectF WireCanvas::moreButtonRect(QPointF centre)
{
    const QRectF card = startCardRect(centre);
    return QRectF(card.right() - 26, card.top(), 26, card.height());
}

QStringList WireCanvas::summaryLines(const QString& text, const QFont& font, double width, int maxLines)
{
    return wrappedLines(text, font, width, maxLines);
}

void WireCanvas::workOutConnected()
{
    // Worked out once for all ports and then reused; refreshCards lowers the flag when cables or
    // ports have changed.
    if (m_connectedKnown) return;
    m_connectedKnown = true;
    const WireLayout& layout = m_board.layout();
    // Cable ends by the whole point around them, so each port looks only at the cables near it.
    QHash<std::pair<qint64, qint64>, QList<qsizetype>> ends;
    // Floor, not a plain cast, so that negative positions get cells of their own: -0.5 falls in
    // cell -1, where a cast would put it in 0 together with 0.5.
    const auto cell = [](QPointF p) { return std::pair<qint64, qint64>(qint64(std::floor(p.x())), qint64(std::floor(p.y()))); };
    for (qsizetype i = 0; i < layout.cables.size(); ++i) {
        ends[cell(layout.cables[i].from)].append(i);
        ends[cell(layout.cables[i].to)].append(i);
    }
    for (const auto& [port, anchor] : layout.ports.entries()) {
        const auto [cx, cy] = cell(anchor);
        bool connected = false;
        // Looks through the port's own cell and its eight neighbours, since an end a fraction away
        // can lie across a cell border: a port at 12.9 and an end at 13.1 are in cells 12 and 13.
        // An end two cells away is not tried, so endsAt must not be given a wider tolerance than
        // this search reaches.
        for (qint64 dx = -1; dx <= 1 && !connected; ++dx)
            for (qint64 dy = -1; dy <= 1 && !connected; ++dy)
                for (const qsizetype i : ends.value({cx + dx, cy + dy}))
                    if (WireCable::endsAt(layout.cables[i], layout.ports, port)) {
                        // The break leaves just the innermost loop; the checks on connected in the
                        // two outer loops end the search.
                        connected = true;
                        break;
                    }
        if (connected) m_connected.insert(port);
    }
}

bool WireCanvas::portConnected(const WirePort& port) const
{
    // Const so that the const painting code can call it, though the first call after a refresh
    // fills the cache.
    const_cast<WireCanvas*>(this)->workOutConnected();
    return m_connected.contains(port);
}

const std::optional<StepOffer>& WireCanvas::offer()
{
    // The outer optional tells whether the board has been asked, the inner one holds its answer,
    // so "no offer" is remembered too and not asked for on each paint. The returned reference is
    // good until refreshCards.
    if (!m_offer) m_offer = m_board.nextOffer();
    return *m_offer;
}

// --- Painting

void WireCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const WireLook look = WireLook::of(this);
    // Filled before the painter is scaled, because the event's rectangle is in widget pixels; this
    // also covers the area beyond the layout.
    painter.fillRect(event->rect(), look.card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double zoom = m_board.zoom();
    painter.scale(zoom, zoom);
    const WireLayout& layout = m_board.layout();
    // The exposed area in board points: at zoom 2, a rectangle at (100, 40) of 200 by 100 becomes
    // (50, 20) of 100 by 50.
    const QRectF exposed(QPointF(event->rect().topLeft()) / zoom, QSizeF(event->rect().size()) / zoom);
    const QRectF clip = exposed.intersected(QRectF(QPointF(0, 0), layout.size)).adjusted(-2, -2, 2, 2);

    // The order is the stacking: grid, cables, cards, ports on the cards' edges, then the add
    // cards. mousePressEvent tests from the top down, so a change here needs the matching change
    // there.
    paintGrid(painter, clip, look);
    paintCables(painter, clip, look);
    for (const auto& node : layout.nodes)
        if (node.frame.adjusted(-4, -4, 4, 6).intersects(clip)) paintCard(painter, node, look);
    paintPorts(painter, clip, look);
    paintAddCards(painter, look);
}

void WireCanvas::paintGrid(QPainter& painter, const QRectF& clip, const WireLook& look) const
{
    const QSizeF size = m_board.layout().size;
    QPolygonF dots;
    // Rounded down to a multiple of 22, so that a partial repaint puts its dots where the full one
    // did: a clip starting at 50 begins at 44. The clip can start at -2, which would round to -22,
    // hence the floor at 0.
    const double firstX = std::max(0.0, std::floor(clip.left() / 22) * 22);
    const double firstY = std::max(0.0, std::floor(clip.top() / 22) * 22);
    for (double y = firstY; y < size.height() && y <= clip.bottom(); y += 22)
        for (double x = firstX; x < size.width() && x <= clip.right(); x += 22)
            dots.append(QPointF(x + 0.8, y + 0.8));
    // With round caps, a point drawn by a pen 1.6 wide becomes a dot of that size; the 0.8 offset
    // keeps the first one wholly inside the board.
    painter.setPen(QPen(look.hairline, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoints(dots);
}

void WireCanvas::paintCables(QPainter& painter, const QRectF& clip, const WireLook& look) const
{
    const WireLayout& layout = m_board.layout();
    const auto& selected = m_board.store().selectedCableID();
    for (const auto& cable : layout.cables) {
        if (!wireCurveBounds(cable.from, cable.to, 4).intersects(clip)) continue;
        const bool isSelected = selected && *selected == cable.id;
        QColor colour;
        double width = 3.5;
        // Selection overrides the colour and width of the cable's kind.
        if (isSelected) {
            colour = look.accent;
            width = 4;
        } else {
            switch (cable.kind) {
            case WireCable::Kind::flow:
                colour = look.faint;
                break;
            case WireCable::Kind::yes:
                colour = look.green;
                break;
            case WireCable::Kind::no:
                colour = look.orange;
                break;
            case WireCable::Kind::value:
                colour = WireLook::valueColour();
                width = 2;
                break;
            }
        }
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wireCurve(cable.from, cable.to));
        if (cable.label && !cable.label->isEmpty()) {
            const QFont font = WireLook::font(11);
            const QFontMetricsF metrics(font);
            const QSizeF text(metrics.horizontalAdvance(*cable.label), metrics.height());
            // The middle between the ends lies on the curve itself, because both control points
            // are pulled by the same amount in opposite directions; the label therefore sits on
            // its cable.
            const QPointF mid((cable.from.x() + cable.to.x()) / 2, (cable.from.y() + cable.to.y()) / 2);
            const QRectF capsule(mid.x() - text.width() / 2 - 5, mid.y() - text.height() / 2 - 1, text.width() + 10,
                                 text.height() + 2);
            painter.setPen(QPen(look.hairline, 1));
            painter.setBrush(look.card);
            painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            painter.setFont(font);
            painter.setPen(look.ink);
            painter.drawText(capsule, Qt::AlignCenter, *cable.label);
        }
    }
    // The cable being pulled is drawn after the others, so it lies over them. It starts at its
    // port's anchor, or at the board's origin if the layout no longer has that port.
    if (const auto& pull = m_board.pulling()) {
        const QPointF a = layout.ports.anchorOr(pull->from, QPointF(0, 0));
        QPen pen(look.accent, 3, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt counts dashes in pen widths, so dividing by the width of 3 gives dashes of 6 points
        // and gaps of 5.
        pen.setDashPattern({6.0 / 3, 5.0 / 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wireCurve(a, pull->to));
    }
}

void WireCanvas::paintCard(QPainter& painter, const WireNode& node, const WireLook& look)
{
    switch (node.kind) {
    case WireNode::Kind::object:
        paintObjectCard(painter, node, look);
        return;
    case WireNode::Kind::module:
        paintModuleCard(painter, node, look);
        return;
    case WireNode::Kind::step:
        paintStepCard(painter, node, look);
        return;
    }
}

void WireCanvas::paintObjectCard(QPainter& painter, const WireNode& node, const WireLook& look) const
{
    const KelvasterObject& object = *node.object;
    paintWireCardHead(painter, node.frame, look, symbolOf(object.kind()), object.name, object.kindName());

    const auto& board = m_board.scope();
    const auto selectedTrigger = m_board.store().selectedTrigger();
    for (qsizetype row = 0; row < node.triggers.size(); ++row) {
        const ActionTrigger trigger = node.triggers[row];
        const auto handler = object.handler(trigger);
        // An event counts as used once its handler has steps; a missing or empty handler leaves
        // its title faint.
        const bool inUse = handler && !handler->steps.isEmpty();
        // The store holds just a trigger, not whose it is, so the row is marked on the board's own
        // object alone; otherwise the same event would light up on other objects' cards.
        const bool selected = selectedTrigger && *selectedTrigger == trigger && board.object &&
                              board.object->id == object.id;
        const QRectF rect = eventRowRect(node, row);
        if (selected) painter.fillRect(rect, wireFaded(look.accent, 0.12));
        drawWireText(painter, rect.adjusted(9, 0, -9, 0), titleForKind(trigger, object.kind()),
                     selected ? WireLook::font(12, QFont::Medium) : WireLook::font(11),
                     selected || inUse ? look.ink : look.faint);
    }
    // Matches the save made in paintWireCardHead; without it the card's clip would stay on for the
    // cards after it.
    painter.restore();
}

void WireCanvas::paintModuleCard(QPainter& painter, const WireNode& node, const WireLook& look) const
{
    const QRectF f = node.frame;
    const KelvaModule& module = *node.module;
    paintWireCardHead(painter, f, look, module.icon, module.name, QApplication::translate("WireBoard", "Module"));
    const QRectF runs(f.left(), f.top() + 32, f.width(), 23);
    painter.fillRect(runs, wireFaded(look.accent, 0.12));
    drawWireText(painter, runs.adjusted(9, 0, -9, 0), QApplication::translate("WireBoard", "Runs"),
                 WireLook::font(12, QFont::Medium), look.ink);
    // "Runs" takes the first row, so parameter i goes to row i + 1: the first parameter starts at
    // 32 + 23 = 55 below the card's top.
    for (qsizetype i = 0; i < module.parameters.size(); ++i) {
        const QRectF row(f.left(), f.top() + 32 + 23 * double(i + 1), f.width(), 23);
        drawWireText(painter, QRectF(row.left() + 9, row.top(), 10, 23), WireLook::glyph(u"arrow.right.to.line"_qs),
                     WireLook::font(8), WireLook::valueColour());
        drawWireText(painter, row.adjusted(24, 0, -9, 0), module.parameters[i]->name, WireLook::font(10, QFont::Normal, true),
                     look.inkSecondary);
    }
    painter.restore();
}

void WireCanvas::paintStepCard(QPainter& painter, const WireNode& node, const WireLook& look)
{
    const ActionRule& step = *node.step;
    const QRectF f = node.frame;
    ProjectStore& store = m_board.store();
    const QColor tint = WireLook::groupTint(groupOf(step.verb));
    const bool walking = store.walkingStepID() && *store.walkingStepID() == step.id;
    const bool selected = store.selectedStepIDs().contains(step.id);
    const bool container = WireLayout::isContainer(step);

    QColor outline = look.hairline;
    double width = 1;
    // The walked step's green outline wins over the selection's accent when both apply.
    if (walking) {
        outline = look.green;
        width = 2;
    } else if (selected) {
        outline = look.accent;
        width = 2;
    }
    paintWireCardFrame(painter, f, walking ? wireFaded(look.accent, 0.08) : look.card, outline, width);

    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(f, 9, 9);
    // Clipped to the rounded shape so that the coloured strip at the left follows the card's
    // corners, and so that text can't run out of the card.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(QRectF(f.left(), f.top(), 4, f.height()), tint);

    const double left = f.left() + 12;
    // The same right edge as in removeButtonRect, with the 30 points for a container's labels; the
    // two must stay in step.
    const double right = f.right() - 8 - (container ? 30 : 0);
    double y = f.top() + 7;
    // The header row: badge, short title, run mark, remove button.
    drawWireBadge(painter, QRectF(left, y, 16, 16), 4, tint, WireLook::groupSymbol(groupOf(step.verb)), 9);
    const QRectF remove = removeButtonRect(node);
    double titleRight = remove.left() - 2;
    // With a run outcome, the mark takes 12 points and a gap of 5 off the title's room; without
    // one, the title reaches to the remove button.
    const auto outcome = store.tryOutcomes().constFind(step.id);
    if (outcome != store.tryOutcomes().cend()) {
        const QRectF mark(titleRight - 12, y, 12, 16);
        drawWireText(painter, mark, WireLook::glyph(WireLook::runSymbol(*outcome)), WireLook::font(9, QFont::Bold),
                     look.runColour(*outcome), Qt::AlignCenter);
        titleRight = mark.left() - 5;
    }
    const QString title = shortTitle(step.verb);
    drawWireText(painter, QRectF(left + 21, y, titleRight - left - 21, 16), title,
                 stepTitleFont(title, titleRight - left - 21), look.ink);
    drawWireText(painter, QRectF(remove.left(), y, remove.width(), 16), WireLook::glyph(u"xmark"_qs),
                 WireLook::font(8, QFont::Bold), look.faint, Qt::AlignCenter);
    y += 16 + 3;

    // The summary, up to two lines (three for a branch).
    auto summary = m_summaries.constFind(step.id);
    // Asked from the board once per step and then kept. The iterator is read before anything else
    // is inserted, as an insertion could make it stale.
    if (summary == m_summaries.cend()) summary = m_summaries.insert(step.id, m_board.stepSummary(node.step));
    const QFont summaryFont = WireLook::font(11);
    const QFontMetricsF metrics(summaryFont);
    const int maxLines = step.verb == ActionVerb::branch ? 3 : 2;
    const QStringList lines = summaryLines(*summary, summaryFont, right - left, maxLines);
    const double summaryHeight = metrics.lineSpacing() * double(lines.size());
    painter.save();
    // Keeps the text within the lines just measured, so tall glyphs don't run into the line below.
    painter.setClipRect(QRectF(left, y, right - left, summaryHeight), Qt::IntersectClip);
    painter.setFont(summaryFont);
    painter.setPen(look.inkSecondary);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(left, y + metrics.lineSpacing() * double(i), right - left, metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignTop, lines[i]);
    painter.restore();
    y += summaryHeight + 3;

    // The finding line, then the walk line inside a called module.
    auto gap = m_gaps.constFind(step.id);
    // A step without a finding is stored as well, as an empty optional, so the finder isn't run
    // again for it on the next paint. The search gets the screen's id when the board has a screen.
    if (gap == m_gaps.cend()) {
        const auto& screen = m_board.scope().screen;
        gap = m_gaps.insert(step.id, FlowGapFinder::gap(step, *store.project(),
                                                        screen ? std::optional<QUuid>(screen->id) : std::nullopt));
    }
    if (*gap) {
        drawWireText(painter, QRectF(left, y, 10, 13), WireLook::glyph(u"exclamationmark.triangle.fill"_qs),
                     WireLook::font(8), look.orange);
        drawWireText(painter, QRectF(left + 13, y, right - left - 13, 13), **gap, WireLook::font(10, QFont::Medium),
                     look.orange);
        // y moves on only when a finding was drawn; otherwise the walk line takes its place
        // directly under the summary.
        y += 13 + 3;
    }
    if (walking && store.walkingInsideModule()) {
        drawWireText(painter, QRectF(left, y, 10, 13), WireLook::glyph(u"figure.walk"_qs), WireLook::font(8), look.green);
        drawWireText(painter, QRectF(left + 13, y, right - left - 13, 13),
                     QApplication::translate("WireBoard", "in it: %1").arg(shortTitle(store.walkingInsideModule()->verb)),
                     WireLook::font(10, QFont::Medium), look.green);
    }

    for (const auto& label : wireOutputLabels(step.verb)) {
        const QFont font = WireLook::font(9, QFont::DemiBold);
        const QString text = QString::fromUtf16(label.text);
        const double w = QFontMetricsF(font).horizontalAdvance(text) + 2;
        // The stored point is the text's centre: "yes" at (184, 34) gets a box from 27 to 41 below
        // the card's top, centred 184 from its left.
        const QRectF box(f.left() + label.at.x() - w / 2, f.top() + label.at.y() - 7, w, 14);
        drawWireText(painter, box, text, font, label.green ? look.green : label.orange ? look.orange : look.faint,
                     Qt::AlignCenter);
    }
    painter.restore();
}

void WireCanvas::paintPorts(QPainter& painter, const QRectF& clip, const WireLook& look) const
{
    for (const auto& [port, anchor] : m_board.layout().ports.entries()) {
        // The 6 points cover the dot's radius of 5 and half its pen, so a port whose centre lies
        // just outside the clip still gets its visible edge painted.
        if (!clip.adjusted(-6, -6, 6, 6).contains(anchor)) continue;
        QColor colour = look.faint;
        if (port.slot == Slot::flowYes) colour = look.green;
        if (port.slot == Slot::flowNo) colour = look.orange;
        const bool square = port.slot == Slot::valueIn || port.slot == Slot::valueOut;
        // Comes after the yes and no colours because value ports take the value colour along with
        // their square shape.
        if (square) colour = WireLook::valueColour();
        painter.setPen(QPen(colour, 1.5));
        // Filled when a cable ends at the port, hollow when none does. The first call after a
        // refresh works this out for all ports.
        painter.setBrush(portConnected(port) ? colour : look.card);
        if (square)
            painter.drawRoundedRect(QRectF(anchor.x() - 4.5, anchor.y() - 4.5, 9, 9), 2, 2);
        else
            painter.drawEllipse(anchor, 5, 5);
    }
}

void WireCanvas::paintAddCards(QPainter& painter, const WireLook& look)
{
    const auto dashedCard = [&](const QRectF& rect) {
        QPainterPath shape;
        shape.addRoundedRect(rect, 9, 9);
        // The card colour goes under the faint tint, which by itself would let the grid show
        // through.
        painter.fillPath(shape, look.card);
        painter.fillPath(shape, wireFaded(look.accent, 0.06));
        QPen pen(wireFaded(look.accent, 0.5), 1.5, Qt::CustomDashLine);
        // In pen widths again: dashes of 5 and gaps of 4 points for a pen 1.5 wide.
        pen.setDashPattern({5.0 / 1.5, 4.0 / 1.5});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    };
    if (const auto spot = m_board.startSpot()) {
        const QRectF card = startCardRect(*spot);
        dashedCard(card);
        const QFont plus = WireLook::font(17);
        const QFont words = WireLook::font(11);
        const double plusH = QFontMetricsF(plus).height();
        const double wordsH = QFontMetricsF(words).height();
        // Centres the plus, a gap of 4 and the words as one block, so the pair stays in the middle
        // whatever the fonts' heights are.
        const double top = card.center().y() - (plusH + 4 + wordsH) / 2;
        drawWireText(painter, QRectF(card.left(), top, card.width(), plusH), WireLook::glyph(u"plus.circle.fill"_qs), plus,
                     look.accent, Qt::AlignCenter);
        drawWireText(painter, QRectF(card.left(), top + plusH + 4, card.width(), wordsH),
                     QApplication::translate("WireBoard", "What happens?"), words, look.accent, Qt::AlignCenter);
    }
    const auto spot = m_board.nextSpot();
    if (!spot) return;
    // Asked for after the spot is known, so a board with no place for a proposal doesn't work one
    // out.
    const auto& proposal = offer();
    if (!proposal) return;
    const QRectF card = startCardRect(spot->centre);
    dashedCard(card);
    const QRectF button = offerButtonRect(spot->centre).adjusted(8, 0, -8, 0);
    const QFont small = WireLook::font(9, QFont::DemiBold);
    const QFont titleFont = WireLook::font(11);
    const QFontMetricsF titleMetrics(titleFont);
    // The 15 points are the symbol's 12 and a gap of 3.
    const double titleWidth = button.width() - 15;
    const QRectF titleBox =
        titleMetrics.boundingRect(QRectF(0, 0, titleWidth, titleMetrics.lineSpacing() * 3), Qt::TextWordWrap, proposal->title);
    // A title that wraps to five lines is given the height of three, and the clip below cuts off
    // the rest; a shorter one keeps its measured height, so the block is centred on what is really
    // shown.
    const double titleHeight = std::min(titleBox.height(), titleMetrics.lineSpacing() * 3);
    const double smallH = QFontMetricsF(small).height();
    const double top = card.center().y() - (smallH + 3 + titleHeight) / 2;
    drawWireText(painter, QRectF(button.left(), top, button.width(), smallH),
                 QApplication::translate("WireBoard", "and then, usually"), small, look.faint);
    drawWireText(painter, QRectF(button.left(), top + smallH + 3, 12, titleMetrics.height()),
                 WireLook::glyph(proposal->symbol), WireLook::font(10), look.accent);
    painter.save();
    painter.setClipRect(QRectF(button.left() + 15, top + smallH + 3, titleWidth, titleHeight), Qt::IntersectClip);
    painter.setFont(titleFont);
    painter.setPen(look.accent);
    painter.drawText(QRectF(button.left() + 15, top + smallH + 3, titleWidth, titleHeight),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, proposal->title);
    painter.restore();
    drawWireText(painter, moreButtonRect(spot->centre), WireLook::glyph(u"ellipsis"_qs), WireLook::font(11, QFont::DemiBold),
                 look.faint, Qt::AlignCenter);
}

// --- Pointer

std::optional<WirePort> WireCanvas::portAt(QPointF point) const
{
    const auto& entries = m_board.layout().ports.entries();
    // The dot drawn last lies on top.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (std::hypot(it->second.x() - point.x(), it->second.y() - point.y()) <= 11) return it->first;
    return std::nullopt;
}

std::optional<QString> WireCanvas::valueCableAt(QPointF point) const
{
    const auto& cables = m_board.layout().cables;
    QPainterPathStroker stroker;
    stroker.setWidth(14);
    stroker.setCapStyle(Qt::RoundCap);
    for (auto it = cables.crbegin(); it != cables.crend(); ++it) {
        // Flow cables are passed over here, so a press on one counts as a press on the background.
        if (it->kind != WireCable::Kind::value) continue;
        // The quick box test spares building a stroke for distant cables. Its margin of 8 has to
        // be at least half the stroker's width of 14, or presses near a cable's edge would be
        // lost.
        if (!wireCurveBounds(it->from, it->to, 8).contains(point)) continue;
        if (stroker.createStroke(wireCurve(it->from, it->to)).contains(point)) return it->id;
    }
    return std::nullopt;
}

void WireCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Starts as Kind::nothing, so the early returns below leave a press that does nothing on
    // release.
    m_press = std::make_unique<Press>();
    Press& press = *m_press;
    const QPointF point = m_board.boardPoint(event->position());
    press.start = point;
    press.shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const WireLayout& layout = m_board.layout();
    if (!QRectF(QPointF(0, 0), layout.size).contains(point)) return; // beyond the scaled canvas

    if (const auto spot = m_board.nextSpot(); spot && offer()) {
        if (moreButtonRect(spot->centre).contains(point)) {
            press.kind = Press::Kind::more;
            return;
        }
        if (offerButtonRect(spot->centre).contains(point)) {
            press.kind = Press::Kind::offer;
            return;
        }
    }
    if (const auto spot = m_board.startSpot(); spot && startCardRect(*spot).contains(point)) {
        press.kind = Press::Kind::startCard;
        return;
    }
    if (const auto port = portAt(point)) {
        // A port that can't start a cable still takes the press; it isn't passed on to the card
        // under it.
        press.kind = WireBoardView::canStartCable(port->slot) ? Press::Kind::port : Press::Kind::nothing;
        press.port = *port;
        return;
    }
    // The node counts just when the point is inside its frame; otherwise the press goes on to the
    // cables and the background.
    if (const WireNode* node = layout.nodeAt(point); node && node->frame.contains(point)) {
        press.node = *node;
        if (node->kind == WireNode::Kind::step) {
            press.step = node->step;
            press.kind = removeButtonRect(*node).contains(point) ? Press::Kind::removeStep : Press::Kind::step;
        } else if (node->kind == WireNode::Kind::object) {
            // A press on the head of an object's card hits no row and stays Kind::nothing, as does
            // one anywhere on a module's card.
            for (qsizetype row = 0; row < node->triggers.size(); ++row)
                if (eventRowRect(*node, row).contains(point)) {
                    press.kind = Press::Kind::eventRow;
                    press.trigger = node->triggers[row];
                }
        }
        return;
    }
    if (const auto cable = valueCableAt(point)) {
        press.kind = Press::Kind::valueCable;
        press.cable = *cable;
        return;
    }
    press.kind = Press::Kind::background;
}

void WireCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press) return;
    Press& press = *m_press;
    const QPointF point = m_board.boardPoint(event->position());
    const QPointF translation = point - press.start;
    const double distance = std::hypot(translation.x(), translation.y());
    // A pull starts after 2 board points and a step drag after 3, so a slightly shaky click stays
    // a click. The distance is in board points: at zoom 2, a step has to move 6 pixels.
    if (press.kind == Press::Kind::port && (press.moved || distance >= 2)) {
        press.moved = true;
        m_board.setPulling(WireBoardView::Pull{press.port, point});
    } else if (press.kind == Press::Kind::step && (press.moved || distance >= 3)) {
        press.moved = true;
        // Passes the whole way from the press and the node as it was then, not the way since the
        // last move, so rounding doesn't add up over a long drag.
        m_board.dragStep(translation, press.step, press.node);
    }
}

void WireCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_press || event->button() != Qt::LeftButton) return;
    // Taken out of the member first, since the calls below can change the board or open a popup;
    // events arriving meanwhile find no press in progress.
    const std::unique_ptr<Press> press = std::move(m_press);
    const QPointF point = m_board.boardPoint(event->position());
    switch (press->kind) {
    case Press::Kind::port:
        if (press->moved) {
            // The pull is ended before it is carried out, so the dashed cable is gone when the
            // board is laid out again or the catalogue opens. A port clicked without a move does
            // nothing.
            m_board.setPulling(std::nullopt);
            m_board.finishPull(press->port, point);
        }
        return;
    case Press::Kind::step:
        if (press->moved)
            m_board.endStepDrag();
        else
            m_board.tapStep(press->step, press->shift);
        return;
    case Press::Kind::removeStep:
        // Removes the step if the button is let go over the cross as well, so a press can be taken
        // back by moving away.
        if (removeButtonRect(press->node).contains(point)) m_board.removeStep(press->step);
        return;
    case Press::Kind::eventRow:
        m_board.selectEvent(press->trigger);
        return;
    case Press::Kind::valueCable:
        // Selecting a value cable also clears the step selection.
        m_board.store().setSelectedCableID(press->cable);
        m_board.store().selectStep(std::nullopt, false);
        return;
    case Press::Kind::startCard:
        m_board.openFromStart();
        return;
    case Press::Kind::offer:
        m_board.takeOffer();
        return;
    case Press::Kind::more:
        m_board.openAfterStep();
        return;
    case Press::Kind::background:
        m_board.backgroundClick();
        return;
    case Press::Kind::nothing:
        return;
    }
}

void WireCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPointF point = m_board.boardPoint(event->position());
    const WireLayout& layout = m_board.layout();
    const bool empty = QRectF(QPointF(0, 0), layout.size).contains(point) && !layout.nodeAt(point) && !portAt(point) &&
                       !valueCableAt(point);
    // Qt sends one more release after a double click. With the press dropped, that release does
    // nothing, and the background click of the first press isn't repeated over the new catalogue.
    m_press.reset();
    if (empty) m_board.openDrop(point, std::nullopt);
}

bool WireCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPointF point = m_board.boardPoint(help->pos());
        if (const auto port = portAt(point)) {
            QToolTip::showText(help->globalPos(), m_board.portHint(*port), this);
            return true;
        }
        // offer() stands last in the condition, so it is asked for just when the pointer is over
        // the button.
        if (const auto spot = m_board.nextSpot(); spot && moreButtonRect(spot->centre).contains(point) && offer()) {
            QToolTip::showText(help->globalPos(), QApplication::translate("WireBoard", "Everything else — the catalog"), this);
            return true;
        }
        // Elsewhere an earlier hint is taken down, and the event is marked ignored but reported as
        // handled, which keeps QWidget's own tooltip handling out of it.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace kv
