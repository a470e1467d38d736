/*
 * Draws a row of titled segments and turns clicks and arrow keys into writes through the caller's
 * binding. No selection is stored: painting and key steps ask selected(), which reads the binding
 * afresh. Measuring, hit testing and painting share one geometry, built from titleWidth and
 * padding, so a click lands on the segment that is drawn there.
 */
#include "designer/kit/SegmentedPicker.h"

#include "designer/kit/Theme.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kv {

SegmentedPicker::SegmentedPicker(QStringList titles, std::function<std::optional<qsizetype>()> read,
                                 std::function<void(qsizetype)> write, QWidget* parent)
    : QWidget(parent), m_titles(std::move(titles)), m_read(std::move(read)), m_write(std::move(write))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

std::optional<qsizetype> SegmentedPicker::selected() const
{
    const auto index = m_read ? m_read() : std::nullopt;
    // An index outside the titles counts as no selection, so callers can use the result to index
    // m_titles.
    if (index && *index >= 0 && *index < m_titles.size()) return index;
    return std::nullopt;
}

int SegmentedPicker::titleWidth(qsizetype index) const
{
    // Measured in the wider of the two fonts, so choosing a segment does not move the others; each
    // title once per font, however often the layouts and the paints ask.
    struct Measured
    {
        QString font;
        QHash<QString, int> widths;
    };
    // One cache serves every picker, keyed by title alone; that holds only while the font is the
    // same, so a changed font key empties it.
    static Measured measured;
    const QFont font = Theme::font(Theme::Font::strong);
    if (const QString key = font.key(); measured.font != key) measured = {key, {}};
    const QString& title = m_titles[index];
    auto found = measured.widths.constFind(title);
    if (found == measured.widths.cend())
        found = measured.widths.insert(title, QFontMetrics(font).horizontalAdvance(title));
    return *found;
}

namespace {
constexpr int idealPadding = 20;
constexpr int leastPadding = 8;
} // namespace

int SegmentedPicker::widthAt(int padding) const
{
    // 2 px at each end and 2 px between neighbours: three segments need 4 + 2 * 2 = 8 px besides
    // titles and padding. The max keeps an empty picker from counting a gap of -1.
    int width = 4 + 2 * int(std::max<qsizetype>(m_titles.size() - 1, 0));
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        width += titleWidth(i) + padding;
    return width;
}

int SegmentedPicker::padding() const
{
    if (m_titles.isEmpty()) return idealPadding;
    // What the titles and gaps leave over is shared equally, rounded down. With three titles, 50
    // spare pixels give 16 each and 2 stay unused at the right; 100 would give 33, cut to 20.
    const int spare = width() - widthAt(0);
    return std::clamp(spare / int(m_titles.size()), leastPadding, idealPadding);
}

QRect SegmentedPicker::segmentRect(qsizetype index) const
{
    const int height = QFontMetrics(Theme::font(Theme::Font::strong)).height() + 6;
    const int pad = padding();
    // Starts after the left margin and steps over each earlier segment and its 2 px gap; these
    // numbers must match those in widthAt, or the last segment would miss the right edge.
    int x = 2;
    for (qsizetype i = 0; i < index; ++i)
        x += titleWidth(i) + pad + 2;
    return {x, 2, titleWidth(index) + pad, height};
}

QSize SegmentedPicker::sizeHint() const
{
    // The segment height from segmentRect plus its 2 px margins above and below.
    const int height = QFontMetrics(Theme::font(Theme::Font::strong)).height() + 6 + 4;
    return {widthAt(idealPadding), height};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    return {widthAt(leastPadding), sizeHint().height()};
}

QList<PaintedText> SegmentedPicker::paintedTexts() const
{
    QList<PaintedText> texts;
    const auto chosen = selected();
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        texts.append({m_titles[i], m_titles[i],
                      Theme::font(chosen == i ? Theme::Font::strong : Theme::Font::body), 1,
                      QRectF(segmentRect(i)), toolTip()});
    return texts;
}

void SegmentedPicker::choose(qsizetype index)
{
    if (index < 0 || index >= m_titles.size()) return;
    if (m_write) m_write(index);
    // The repaint reads the binding again, so the highlight shows what the caller accepted, not
    // the index asked for.
    update();
}

void SegmentedPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // A release in a gap or margin hits no segment and changes nothing.
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        if (segmentRect(i).contains(event->position().toPoint())) return choose(i);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
    // With nothing chosen the step starts just outside the row: Right goes from -1 to the first
    // segment, Left from the count to the last. At either end the clamp keeps the index, so the
    // keys do not wrap round.
    const qsizetype from = selected().value_or(step > 0 ? -1 : m_titles.size());
    choose(std::clamp<qsizetype>(from + step, 0, m_titles.size() - 1));
    event->accept();
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(track, Theme::colour(Theme::Colour::field, this));
    painter.setPen(QPen(hasFocus() ? Theme::accent() : Theme::colour(Theme::Colour::hairline, this),
                        hasFocus() ? 2 : 1));
    painter.drawPath(track);

    const auto chosen = selected();
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        const QRect segment = segmentRect(i);
        const bool isChosen = chosen == i;
        if (isChosen) {
            QPainterPath fill;
            fill.addRoundedRect(QRectF(segment), 5, 5);
            painter.fillPath(fill, Theme::accent());
        }
        painter.setFont(Theme::font(isChosen ? Theme::Font::strong : Theme::Font::body));
        painter.setPen(isChosen ? QColor(Qt::white) : Theme::colour(Theme::Colour::inkSecondary, this));
        painter.drawText(segment, Qt::AlignCenter, m_titles[i]);
    }
}

} // namespace kv
