/*
 * Draws the camera stage and answers the pointer from one set of geometry: stageRect,
 * recogniseRect, shutterRect, highlightRect and chipRects are worked out afresh from m_in,
 * m_revealed and the widget's size, both for paintBoard and for targetAt, so a drawn thing and its
 * hit area agree. stagedDetections filters the samples by the owner's inputs, and m_revealed
 * counts how many of that list, from its front, are shown. recogniseNext raises the count and puts
 * a spring into m_entering, which the frame timer follows until it rests. A click is a press and a
 * release on the same target, and reaches the owner through the callbacks in m_in.
 */
#include "designer/boards/CameraStageView.h"

#include "core/models/rich/CanvasShape.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Components run from 0 to 1; the casts match the float parameters of Qt 6's fromRgbF.
QColor cameraStageRgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// `bold` wins over `weight`. Pixel sizes are whole numbers in Qt, so a fraction is rounded, halves
// upwards.
QFont cameraStageFont(double pixels, bool bold = false, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(int(std::lround(pixels)));
    font.setWeight(bold ? QFont::Bold : weight);
    return font;
}

// The 6.5 asked for by the business card becomes 7 here.
QFont cameraStageMono(double pixels)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

// Added after each chip in chipRects; the last chip's right edge, from which wheelEvent finds the
// row's end, does not include it.
constexpr double cameraStageChipGap = 8;
// The room kept between a label and the stage's edge, and between two labels.
constexpr double cameraStageLabelMargin = 4;

// statusRect measures with this font and paintBoard draws with it; the two must stay the same or
// the text no longer fits its capsule.
QFont cameraStageStatusFont()
{
    return cameraStageFont(11, false, QFont::Medium);
}

// Shared by labels(), which measures and elides, and by paintBoard, which draws the result.
QFont cameraStageLabelFont()
{
    return cameraStageFont(12, false, QFont::DemiBold);
}

// Empty below 2, and both callers then leave out the count and the gap before it; 3 gives "×3".
QString cameraStageCountText(const CameraCapture& capture)
{
    return capture.count >= 2 ? QStringLiteral("×") + QString::number(capture.count) : QString();
}
} // namespace

CameraStageView::CameraStageView(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background for this widget, so paintBoard has to fill its whole
    // rectangle before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(16);
    connect(m_frameTimer, &QTimer::timeout, this, [this] {
        // The tick that finds the springs at rest still goes on to repaint and report, so the last
        // picture shows the frames at their exact final size.
        if (!isAnimating()) {
            m_frameTimer->stop();
            m_entering.clear();
        }
        update();
        emit changed();
    });
}

// A position without a spring stands already and reads 1. With a damping fraction below 1 the
// value may pass 1 slightly on its way; paintBoard transforms a frame only while it is below 1, so
// that does not show.
double CameraStageView::shownHighlight(int position) const
{
    const auto it = m_entering.constFind(position);
    return it == m_entering.constEnd() ? 1.0 : it->value(m_clock());
}

// The clock is read once, so the springs are judged at the same moment. Without springs the answer
// is false.
bool CameraStageView::isAnimating() const
{
    const double now = m_clock();
    for (const BoardSpring& spring : m_entering)
        if (!spring.isSettled(now)) return true;
    return false;
}

// Springs started on the old clock mean nothing on the new one, so they are dropped and their
// frames stand at once. The clock is called without a check and must hold a function.
void CameraStageView::setAnimationClock(BoardSpring::Clock clock)
{
    m_clock = std::move(clock);
    m_entering.clear();
}

void CameraStageView::setInputs(CameraStageInputs inputs)
{
    // Compared before the move below replaces m_in. chipRects measures again by itself only when
    // the number of captures differs, so a changed label among equally many captures needs this
    // clearing.
    if (inputs.captures != m_in.captures) m_chipWidths.clear();
    m_in = std::move(inputs);
    // Only the first call sets the count: in design the staged finds are shown at once, in preview
    // they wait for Recognise. Later inputs leave m_revealed as it is, so a stricter filter can
    // make the list shorter than the count; with 4 revealed and 3 staged, readers take the smaller
    // number.
    if (!m_shown) {
        m_shown = true;
        if (!m_in.isLive) m_revealed = int(stagedDetections().size());
    }
    update();
}

// A find's `position` elsewhere in this class is its index in this filtered list, not among the
// samples, so it can shift when the inputs change. The confidence bound is inclusive: 0.5 passes a
// minimum of 0.5.
QList<CameraDetection> CameraStageView::stagedDetections() const
{
    QList<CameraDetection> staged;
    for (const CameraDetection& find : CameraDetection::samples())
        if (m_in.looksFor.contains(CameraDetection::detector(find.kind)) && find.confidence >= m_in.minimumConfidence)
            staged.append(find);
    return staged;
}

// Value and shown kind must both match; the first matching capture is taken. The result is a copy
// and outlives a change of the inputs.
std::optional<CameraCapture> CameraStageView::captureOf(const CameraDetection& find) const
{
    const QString kind = find.shownKind();
    for (const CameraCapture& c : m_in.captures)
        if (c.value == find.value && c.kind == kind) return c;
    return std::nullopt;
}

// Whether the camera is on and live is not checked here: recogniseRect gives no button otherwise,
// so the pointer cannot get this far.
void CameraStageView::recogniseNext()
{
    const auto staged = stagedDetections();
    if (m_revealed >= staged.size()) return;
    const CameraDetection find = staged[m_revealed];
    // The owner is told before the count goes up, so if it calls back into the view from here it
    // still finds the old count.
    if (m_in.onRecognized) m_in.onRecognized(find);
    BoardSpring entering(0.0);
    entering.setTarget(1.0, m_clock());
    // The old count is the index of the new frame, so the spring is inserted before the increment:
    // with 2 shown, the key is 2 and the count becomes 3.
    m_entering.insert(m_revealed, entering);
    ++m_revealed;
    // A running timer is left alone, since start() would begin its interval again.
    if (!m_frameTimer->isActive()) m_frameTimer->start();
    update();
}

void CameraStageView::takePhoto()
{
    // The shutter is drawn and can be hit in design and with the camera off too, so the refusal
    // has to be here.
    if (!m_in.isLive || !m_in.isOn) return;
    m_flash = true;
    update();
    if (m_in.onPhoto) m_in.onPhoto();
    // With `this` as context the call is dropped if the view goes away first.
    QTimer::singleShot(300, this, [this] {
        m_flash = false;
        update();
        emit changed();
    });
}

// From top to bottom: 8 of gap, 7 of padding, the text, 7 of padding, 8 of gap. A text 15 high
// gives a row of 45 and chips of 29; chipRects uses the same parts and has to change with them.
double CameraStageView::chipRowHeight() const
{
    if (m_in.captures.isEmpty()) return 0;
    return 8 + 7 + QFontMetricsF(cameraStageFont(12)).height() + 7 + 8;
}

// Starts at the origin, which is why paintBoard moves the painter to its rectangle's corner first.
// A widget lower than the chip row gets a stage of height 0, not a negative one.
QRectF CameraStageView::stageRect() const
{
    return QRectF(0, 0, width(), std::max(0.0, height() - chipRowHeight()));
}

// No value means the button is neither drawn, nor hit, nor avoided by labels: camera off, design,
// or nothing left to reveal. The text has 10 of padding at each side and 4 above and below.
std::optional<QRectF> CameraStageView::recogniseRect() const
{
    if (!m_in.isOn || !m_in.isLive || m_revealed >= stagedDetections().size()) return std::nullopt;
    const QFont font = cameraStageFont(12, false, QFont::DemiBold);
    const double w = QFontMetricsF(font).horizontalAdvance(tr("Recognise")) + 20;
    const double h = QFontMetricsF(font).height() + 8;
    const QRectF stage = stageRect();
    return QRectF(stage.right() - 8 - w, stage.top() + 8, w, h);
}

QRectF CameraStageView::shutterRect() const
{
    const QRectF stage = stageRect();
    return QRectF(stage.center().x() - 27, stage.bottom() - 10 - 54, 54, 54);
}

QRectF CameraStageView::statusRect() const
{
    const QFontMetricsF sm(cameraStageStatusFont());
    const QRectF stage = stageRect();
    return QRectF(stage.left() + 8, stage.top() + 8, sm.horizontalAdvance(statusText()) + 16, sm.height() + 6);
}

// Places labels greedily in the finds' order: each takes the nearest free place to its first
// choice, and later ones must keep clear of it. The result depends on the stage size, the texts
// and the controls, so it is worked out anew on each call.
QList<CameraStageView::ShownLabel> CameraStageView::labels() const
{
    QList<ShownLabel> placed;
    if (!m_in.isOn || m_in.highlight != KCamera::Highlight::labels) return placed;
    const QRectF stage = stageRect();
    const QFontMetricsF m(cameraStageLabelFont());
    const double height = m.height() + 8;
    const double widest = stage.width() - 2 * cameraStageLabelMargin;
    // Padding takes 16 of the width, so at 16 or less no text would fit.
    if (widest <= 16 || stage.height() < height + 2 * cameraStageLabelMargin) return placed;
    std::vector<QRectF> controls = {statusRect(), shutterRect()};
    if (const auto button = recogniseRect()) controls.push_back(*button);
    const auto staged = stagedDetections();
    for (int i = 0; i < std::min<qsizetype>(m_revealed, staged.size()); ++i) {
        const CameraDetection& find = staged[i];
        // Dereferenced without a check because the loop has the same bound that highlightRect
        // tests.
        const QRectF box = *highlightRect(i);
        CameraCapture made;
        made.kind = find.shownKind();
        made.value = find.value;
        made.confidence = find.confidence;
        ShownLabel label;
        label.position = i;
        label.text = CameraCapture::label(made);
        double width = m.horizontalAdvance(label.text) + 16;
        // On a stage 200 wide `widest` is 192 and the text gets 176. The capsule is then measured
        // again, as the elided text may be narrower than allowed.
        if (width > widest) {
            label.text = m.elidedText(label.text, Qt::ElideRight, widest - 16);
            width = std::min(widest, m.horizontalAdvance(label.text) + 16);
        }
        // The label's first place is at its frame's top-left corner, lifted 26 points. It may
        // move, but never further from its frame than that lift leaves between them: to the same
        // place under the frame, across the frame's edge or inside it, or sideways (left under the
        // stage's right edge) as long as it still reaches over the frame.
        const double lift = 26;
        // For a frame from 100 to 160 and a label 24 high, `above` is 74 and the label ends at 98;
        // `below` is 162. Both leave 2 between label and frame.
        const double above = box.top() - lift, below = box.bottom() + lift - height;
        // The 1 in this line and the next keeps at least one pixel of the label over the frame's
        // width. On a stage 300 wide, a label 90 wide for a frame from 250 to 290 may start from
        // 161 to 206, and is moved from 250 to 206.
        const double leftmost = std::max(stage.left() + cameraStageLabelMargin, box.left() - width + 1);
        const double rightmost = std::min(stage.right() - cameraStageLabelMargin - width, box.right() - 1);
        const double lowest = stage.bottom() - cameraStageLabelMargin - height;
        const double highest = stage.top() + cameraStageLabelMargin;
        // Must come before the clamp, whose result is undefined when its lower bound exceeds the
        // upper. It also skips frames too far outside the stage for a label that touches them.
        if (leftmost > rightmost || std::max(above, highest) > std::min(below, lowest)) continue;
        const double left = std::clamp(box.left(), leftmost, rightmost);
        // The candidate alone is grown, by 2 on each side, so it keeps at least 2 from whatever it
        // is tested against.
        const auto isFree = [&](const QRectF& r, bool offControls) {
            const QRectF room = r.adjusted(-cameraStageLabelMargin / 2, -cameraStageLabelMargin / 2,
                                           cameraStageLabelMargin / 2, cameraStageLabelMargin / 2);
            return std::none_of(placed.begin(), placed.end(),
                                [&](const ShownLabel& other) { return other.rect.intersects(room); }) &&
                   (!offControls || std::none_of(controls.begin(), controls.end(),
                                                 [&](const QRectF& control) { return control.intersects(room); }));
        };
        // Above the frame, then under it, each first at the frame's left and then slid sideways;
        // then across the frame's edge or inside it, as near to above or under as is free.
        std::vector<double> tops;
        // Candidate rows between the two first places, one pixel apart and sorted by distance to
        // the nearer of them. The stable sort lets the upper row win a tie: with 74 and 162, row
        // 75 comes before 161.
        for (double top = std::ceil(above); top < below; top += 1) tops.push_back(top);
        const auto distance = [&](double top) { return std::min(std::abs(top - above), std::abs(top - below)); };
        std::stable_sort(tops.begin(), tops.end(), [&](double a, double b) { return distance(a) < distance(b); });
        tops.insert(tops.begin(), {above, below});
        std::vector<double> lefts;
        // Sideways steps are 2 pixels, nearest to `left` first; `left` itself goes in front
        // because the steps may miss it.
        for (double x = std::ceil(leftmost); x <= rightmost; x += 2) lefts.push_back(x);
        std::stable_sort(lefts.begin(), lefts.end(),
                         [&](double a, double b) { return std::abs(a - left) < std::abs(b - left); });
        lefts.insert(lefts.begin(), left);
        const auto firstFree = [&](bool offControls) -> std::optional<QRectF> {
            for (std::size_t t = 0; t < tops.size(); ++t) {
                // A row sticking out of the stage is passed over. A frame whose top is at 10 has
                // `above` at -16, so its label goes on to the place under it.
                if (tops[t] < highest || tops[t] > lowest) continue;
                // The two first places try every sideways shift before the frame's edge is crossed.
                for (const double x : lefts) {
                    const QRectF r(x, tops[t], width, height);
                    if (isFree(r, offControls)) return r;
                }
            }
            return std::nullopt;
        };
        // Off the status text and the buttons too where there is room for that.
        std::optional<QRectF> chosen = firstFree(true);
        // The second search may cover the status text or a button, but still not another label.
        if (!chosen) chosen = firstFree(false);
        if (!chosen) continue;
        label.rect = *chosen;
        placed.append(label);
    }
    return placed;
}

std::optional<QRectF> CameraStageView::highlightRect(int position) const
{
    const auto staged = stagedDetections();
    if (position < 0 || position >= std::min<qsizetype>(m_revealed, staged.size())) return std::nullopt;
    const CameraDetection& f = staged[position];
    const QRectF stage = stageRect();
    const QRectF frame(stage.left() + f.x * stage.width(), stage.top() + f.y * stage.height(), f.w * stage.width(),
                       f.h * stage.height());
    // A small frame grows about its middle, so a find of 10 × 40 can be hit over 24 × 40.
    const double w = std::max(frame.width(), 24.0), h = std::max(frame.height(), 24.0);
    return QRectF(frame.center().x() - w / 2, frame.center().y() - h / 2, w, h);
}

// Returns chips scrolled out of sight as well, in the order of the captures; paintBoard pairs the
// two lists by index and wheelEvent needs the last chip.
QList<std::pair<qint64, QRectF>> CameraStageView::chipRects() const
{
    QList<std::pair<qint64, QRectF>> chips;
    if (m_in.captures.isEmpty()) return chips;
    const QFont caption = cameraStageFont(12), caption2 = cameraStageFont(11);
    const double h = 7 + QFontMetricsF(caption).height() + 7;
    double x = -m_chipScroll;
    const double y = stageRect().bottom() + 8;
    // Each chip's width is measured once for the captures shown.
    if (m_chipWidths.size() != m_in.captures.size()) {
        const QFontMetricsF metrics(caption), metrics2(caption2);
        m_chipWidths.clear();
        for (const CameraCapture& c : m_in.captures) {
            // Padding 10, dot 8, gap 6, label, padding 10. paintBoard draws the label 24 from the
            // chip's left, the sum of the first three.
            double w = 10 + 8 + 6 + metrics.horizontalAdvance(CameraCapture::label(c)) + 10;
            if (const QString count = cameraStageCountText(c); !count.isEmpty()) w += 6 + metrics2.horizontalAdvance(count);
            m_chipWidths.append(w);
        }
    }
    chips.reserve(m_in.captures.size());
    for (qsizetype i = 0; i < m_in.captures.size(); ++i) {
        const double w = m_chipWidths[i];
        chips.append({m_in.captures[i].index, QRectF(x, y, w, h)});
        x += w + cameraStageChipGap;
    }
    return chips;
}

QString CameraStageView::statusText() const
{
    return m_in.isOn ? tr("Staged — no camera here") : QString();
}

double CameraStageView::lineWidth(const CameraDetection& find) const
{
    const auto capture = captureOf(find);
    // An empty selection equals no index, so the frame stays at 2.5.
    return capture && m_in.selected == capture->index ? 4 : 2.5;
}

QColor CameraStageView::kindColour(const QString& kind) const
{
    return CanvasShape::colorFromText(CameraCapture::colourHex(kind), QColor(0x8E, 0x8E, 0x93))
        .value_or(QColor(0xFF, 0x95, 0x00));
}

// Changes the painter's pen, brush and font without restoring them; paintBoard's save and restore
// around it take care of that.
void CameraStageView::paintScene(QPainter& p, const QRectF& s)
{
    const double W = s.width(), H = s.height();
    // Turns fractions of the stage into a rectangle, so the scene stretches with it. Corner radii,
    // bar widths and font sizes are plain pixels and do not.
    const auto at = [&](double x, double y, double w, double h) {
        return QRectF(s.left() + x * W, s.top() + y * H, w * W, h * H);
    };
    QLinearGradient back(s.topLeft(), s.bottomLeft());
    back.setColorAt(0, cameraStageRgb(0.23, 0.23, 0.26));
    back.setColorAt(1, cameraStageRgb(0.11, 0.11, 0.13));
    p.fillRect(s, back);
    p.setPen(Qt::NoPen);
    p.fillRect(at(0, 0.66, 1, 0.34), cameraStageRgb(0.15, 0.15, 0.17));
    p.setBrush(cameraStageRgb(0.97, 0.95, 0.91));
    p.drawRoundedRect(at(0.06, 0.06, 0.34, 0.3), 4, 4);
    // The QR code: a 9 × 9 pattern on white.
    const QRectF qr = at(0.11, 0.105, 0.22, 0.165);
    p.fillRect(qr, Qt::white);
    // The test comes down to r × (c + 1) not being divisible by 3: rows 0, 3 and 6 stay white, and
    // so do columns 2, 5 and 8.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if ((7 * r + 3 * c + r * c) % 3 != 0)
                p.fillRect(QRectF(qr.left() + c * qr.width() / 9, qr.top() + r * qr.height() / 9, qr.width() / 9,
                                  qr.height() / 9),
                           Qt::black);
    p.fillRect(at(0.05, 0.42, 0.46, 0.4), cameraStageRgb(0.73, 0.54, 0.33));
    p.fillRect(at(0.1, 0.63, 0.34, 0.12), Qt::white);
    const QRectF bars = at(0.12, 0.645, 0.3, 0.075);
    static constexpr double barWidths[] = {1.5, 3, 1, 2};
    double x = 0;
    // Even steps are black and odd ones are gaps, each followed by 1.5 more of gap: bars start at
    // 0, 7.5, 13.5 and 21. The last bar is cut at the label's edge.
    for (int i = 0; x < bars.width(); ++i) {
        const double w = barWidths[i % 4];
        if (i % 2 == 0) p.fillRect(QRectF(bars.left() + x, bars.top(), std::min(w, bars.width() - x), bars.height()), Qt::black);
        x += w + 1.5;
    }
    const QRectF bottle = at(0.63, 0.365, 0.21, 0.38);
    QLinearGradient glass(bottle.topLeft(), bottle.topRight());
    glass.setColorAt(0, cameraStageRgb(0.17, 0.42, 0.69));
    glass.setColorAt(0.5, cameraStageRgb(0.39, 0.7, 0.93));
    glass.setColorAt(1, cameraStageRgb(0.17, 0.32, 0.51));
    p.setBrush(glass);
    p.drawRoundedRect(bottle, 6, 6);
    p.setBrush(cameraStageRgb(0.12, 0.23, 0.37));
    p.drawRoundedRect(at(0.695, 0.28, 0.08, 0.08), 3, 3);
    p.fillRect(at(0.63, 0.52, 0.21, 0.12), cameraStageRgb(0.91, 0.94, 1.0));
    p.setBrush(cameraStageRgb(0.98, 0.98, 0.99));
    p.drawRoundedRect(at(0.48, 0.77, 0.44, 0.2), 3, 3);
    // The business card bears the texts of the three text finds.
    const auto& samples = CameraDetection::samples();
    p.setPen(Qt::black);
    double y = s.top() + 0.79 * H;
    const double left = s.left() + 0.505 * W;
    const QFont name = cameraStageFont(8, true);
    // Relies on the sample list holding at least six finds, with the card's texts at 3, 4 and 5.
    const QList<std::pair<QString, QFont>> lines = {{samples[3].value, name},
                                                    {samples[4].value, cameraStageMono(6.5)},
                                                    {samples[5].value, cameraStageMono(6.5)}};
    for (const auto& [text, font] : lines) {
        p.setFont(font);
        const QFontMetricsF m(font);
        // drawText at a point takes the baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(left, y + m.ascent()), text);
        y += m.height() + 2;
    }
}

void CameraStageView::paintBoard(QPainter& p, const QRectF& rect)
{
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), rect.size()), palette().color(QPalette::Base));
    const QRectF stage = stageRect();
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(stage, 12, 12);
    // Intersecting keeps a clip the caller has set. The inner save ends this clip before the
    // chips, which lie below the stage.
    p.setClipPath(clip, Qt::IntersectClip);
    paintScene(p, stage);

    const auto staged = stagedDetections();
    if (m_in.isOn && m_in.highlight != KCamera::Highlight::none) {
        const QList<ShownLabel> shownLabels = labels();
        for (int i = 0; i < std::min<qsizetype>(m_revealed, staged.size()); ++i) {
            const CameraDetection& find = staged[i];
            const QRectF box = *highlightRect(i);
            const QColor colour = kindColour(find.shownKind());
            // An entering frame fades in and shrinks to its size about its middle.
            const double entered = shownHighlight(i);
            p.save();
            if (entered < 1) {
                p.setOpacity(std::clamp(entered, 0.0, 1.0));
                // Runs from 1.08 at 0 through 1.04 at one half to 1 when entered.
                const double grown = 1.08 - 0.08 * entered;
                p.translate(box.center());
                p.scale(grown, grown);
                p.translate(-box.center());
            }
            const double line = lineWidth(find);
            QColor fill = colour;
            fill.setAlphaF(0.12f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 10, 10);
            p.setPen(QPen(colour, line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            // Half the line is taken off each side so the stroke stays inside the tappable box: a
            // line of 4 insets by 2 and turns the radius from 10 into 8.
            p.drawRoundedRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2), 10 - line / 2, 10 - line / 2);
            // Drawn within its own frame's pass, before the restore, so the label fades and
            // shrinks together with the frame.
            if (m_in.highlight == KCamera::Highlight::labels)
                for (const ShownLabel& label : shownLabels)
                    if (label.position == i) {
                        const QRectF& capsule = label.rect;
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0, 0, 0, 184));
                        p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
                        p.setFont(cameraStageLabelFont());
                        p.setPen(Qt::white);
                        p.drawText(capsule, Qt::AlignCenter, label.text);
                    }
            p.restore();
        }
    }
    if (!m_in.isOn) {
        p.fillRect(stage, QColor(0, 0, 0, 178));
        p.setFont(cameraStageFont(13));
        p.setPen(QColor(255, 255, 255, 204));
        p.drawText(stage, Qt::AlignCenter, tr("Camera off"));
    }

    // The status capsule, Recognise and the shutter.
    const QFont status = cameraStageStatusFont();
    const QString text = statusText();
    const QRectF capsule = statusRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 115));
    p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    p.setFont(status);
    p.setPen(QColor(255, 255, 255, 217));
    p.drawText(capsule, Qt::AlignCenter, text);
    if (const auto button = recogniseRect()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x7A, 0xFF));
        p.drawRoundedRect(*button, 7, 7);
        p.setFont(cameraStageFont(12, false, QFont::DemiBold));
        p.setPen(Qt::white);
        p.drawText(*button, Qt::AlignCenter, tr("Recognise"));
    }
    p.setOpacity(m_in.isOn ? 1 : 0.4);
    const QRectF shutter = shutterRect();
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    // The pen's 4 pixels lie just inside shutterRect; the disc, inset by 5, leaves a ring of 1
    // between them.
    p.drawEllipse(shutter.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(shutter.adjusted(5, 5, -5, -5));
    p.setOpacity(1);
    // Drawn after the controls so it covers them, and before the restore so it keeps the rounded
    // corners. The opacity must be back at 1 by now.
    if (m_flash) p.fillRect(stage, QColor(255, 255, 255, 204));
    p.restore();

    // The chips of the captures.
    const QFont caption = cameraStageFont(12), caption2 = cameraStageFont(11);
    const auto chips = chipRects();
    for (int i = 0; i < chips.size(); ++i) {
        const CameraCapture& c = m_in.captures[i];
        const QRectF chip = chips[i].second;
        // The row runs left to right: chips scrolled off to the left are passed, and the first
        // one beyond the right edge ends the row.
        if (chip.right() < 0) continue;
        if (chip.left() > rect.width()) break;
        p.setPen(Qt::NoPen);
        p.setBrush(m_in.selected == c.index ? QColor(0x00, 0x7A, 0xFF, 46) : QColor(0x8E, 0x8E, 0x93, 38));
        p.drawRoundedRect(chip, 12, 12);
        p.setBrush(kindColour(c.kind));
        p.drawEllipse(QRectF(chip.left() + 10, chip.center().y() - 4, 8, 8));
        p.setFont(caption);
        p.setPen(palette().color(QPalette::Text));
        const QString label = CameraCapture::label(c);
        const double labelWidth = QFontMetricsF(caption).horizontalAdvance(label);
        p.drawText(QRectF(chip.left() + 24, chip.top(), labelWidth + 1, chip.height()), Qt::AlignVCenter, label);
        if (const QString count = cameraStageCountText(c); !count.isEmpty()) {
            p.setFont(caption2);
            p.setPen(QColor(0x8A, 0x8A, 0x8E));
            p.drawText(QRectF(chip.left() + 24 + labelWidth + 6, chip.top(), 40, chip.height()), Qt::AlignVCenter, count);
        }
    }
    p.restore();
}

void CameraStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBoard(painter, rect());
}

// Asks in reverse of the drawing order, controls before frames, so the topmost thing answers. The
// number is the capture's index for a chip, the position for a frame, and 0 otherwise.
std::pair<CameraStageView::Target, qint64> CameraStageView::targetAt(QPointF point) const
{
    if (const auto button = recogniseRect(); button && button->contains(point)) return {Target::recognise, 0};
    QPainterPath shutter;
    // The shutter answers within its circle, not in the corners of its square.
    shutter.addEllipse(shutterRect());
    if (shutter.contains(point)) return {Target::shutter, 0};
    for (const auto& [index, chip] : chipRects())
        if (chip.contains(point)) return {Target::chip, index};
    if (m_in.isOn && m_in.highlight != KCamera::Highlight::none) {
        const auto staged = stagedDetections();
        // The last drawn is on top.
        for (int i = int(std::min<qsizetype>(m_revealed, staged.size())) - 1; i >= 0; --i)
            if (highlightRect(i)->contains(point)) return {Target::highlight, i};
    }
    return {Target::none, 0};
}

void CameraStageView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : std::pair{Target::none, qint64(0)};
}

void CameraStageView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is used up whatever the outcome. The whole pair has to match, so pressing one chip
    // and releasing over another does nothing.
    const auto pressed = std::exchange(m_pressed, {Target::none, 0});
    if (event->button() != Qt::LeftButton || pressed.first == Target::none || targetAt(event->position()) != pressed)
        return;
    switch (pressed.first) {
    case Target::recognise:
        return recogniseNext();
    case Target::shutter:
        return takePhoto();
    case Target::chip:
        if (m_in.isLive && m_in.onTap) m_in.onTap(pressed.second);
        return;
    case Target::highlight: {
        const auto staged = stagedDetections();
        if (!m_in.isLive || pressed.second >= staged.size()) return;
        // A frame reports the index of its capture, as that capture's chip does; a find without a
        // capture reports nothing.
        if (const auto capture = captureOf(staged[pressed.second]); capture && m_in.onTap) m_in.onTap(capture->index);
        return;
    }
    case Target::none:
        return;
    }
}

void CameraStageView::wheelEvent(QWheelEvent* event)
{
    const auto chips = chipRects();
    // Ignoring the event lets a parent scroll when the pointer is over the stage or there is no
    // row.
    if (chips.isEmpty() || event->position().y() < stageRect().bottom()) return event->ignore();
    // Chip places already have the scroll taken off, so it is added back: a last edge at 380,
    // scrolled by 50 in a width of 300, allows 130 at most.
    const double reach = chips.back().second.right() + m_chipScroll - width();
    const double delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
    // A usual wheel step of 120 moves the row by 60. A row that fits has a negative reach, and
    // raising that to 0 keeps the clamp's bounds in order.
    m_chipScroll = std::clamp(m_chipScroll - delta / 2, 0.0, std::max(reach, 0.0));
    update();
    event->accept();
}

} // namespace kv
