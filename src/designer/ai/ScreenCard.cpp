/*
 * Paints one plan screen as a small card and works out the height it needs. A ScreenCardValue
 * holds what is shown; shownRows and hasNoteLine decide from it which lines appear, and the height
 * methods, lines() and paintEvent all build on those two, so text, size and picture agree. The
 * layout reads the height through sizeHint, so a changed value must announce new geometry as well
 * as a repaint. The arrival animation touches only opacity and scale, never the size.
 */
#include "designer/ai/ScreenCard.h"

#include "ai/DesignWindowTexts.h"
#include "designer/ai/DesignLook.h"
#include "designer/kit/Symbol.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace kv {

namespace {

// Both fieldListHeight and paintEvent lay out rows with these numbers, which keeps the tab strip
// right below the list.
constexpr int screenCardRowGap = 4;
constexpr int screenCardPadding = 10;
constexpr int screenCardMinimumList = 78;

} // namespace

ScreenCardValue ScreenCardValue::fromPlanScreen(const AIDesigner::Plan::Screen& screen)
{
    ScreenCardValue card;
    card.title = screen.title;
    card.isStart = screen.start;
    card.tab = screen.tab;
    // The card's fields are the kinds, not the names, so two fields of one kind give two equal
    // rows. The forming flag stays false, as a planned screen is complete.
    for (const auto& field : screen.fields) card.fields << field.kind;
    card.buttons = screen.barButtons.size();
    return card;
}

ScreenCard::ScreenCard(ScreenCardValue value, QWidget* parent) : QWidget(parent), m_value(std::move(value))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(m_value.title);
}

void ScreenCard::setValue(ScreenCardValue value)
{
    if (value == m_value) return;
    m_value = std::move(value);
    setToolTip(m_value.title);
    // The fixed vertical policy ties the card's height to sizeHint, and another field count or a
    // tab can change it, so the layout has to ask again.
    updateGeometry();
    update();
}

void ScreenCard::enter()
{
    if (!m_arrivalMotion) {
        m_arrivalMotion = DesignLook::paneMotion(this);
        connect(m_arrivalMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_arrival = v.toDouble();
            update();
        });
    }
    // The one animation is reused, so entering again midway starts over. The arrival is set to 0
    // before the start so that no frame shows the card at full size first.
    m_arrivalMotion->stop();
    m_arrival = 0;
    m_arrivalMotion->start();
}

qsizetype ScreenCard::shownRows() const
{
    return m_value.isForming ? 0 : std::min<qsizetype>(m_value.fields.size(), 6);
}

bool ScreenCard::hasNoteLine() const
{
    // One extra line stands under the rows when there are no fields or more than six: 9 fields
    // give six rows and a note, 6 fields give six rows and none.
    return !m_value.isForming && (m_value.fields.isEmpty() || m_value.fields.size() > 6);
}

// Follows the conditions of paintEvent, but gives symbols by name rather than as glyphs and leaves
// texts unshortened.
QStringList ScreenCard::lines() const
{
    QStringList result;
    if (m_value.isStart) result << u"star.fill"_qs;
    result << m_value.title;
    if (m_value.buttons >= 1) result << u"plus.circle"_qs;
    for (qsizetype i = 0; i < shownRows(); ++i)
        result << DesignWindowTexts::kindSymbol(m_value.fields[i]) + u' ' + m_value.fields[i];
    if (hasNoteLine())
        result << (m_value.fields.isEmpty() ? u"empty"_qs : DesignWindowTexts::moreFieldsLine(m_value.fields.size()));
    if (m_value.tab) result << u"square.grid.2x2 "_qs + *m_value.tab;
    return result;
}

int ScreenCard::headerHeight() const
{
    return QFontMetrics(DesignLook::font(12, QFont::Medium)).height() + 14;
}

int ScreenCard::tabHeight() const
{
    return m_value.tab ? QFontMetrics(DesignLook::mono(10)).height() + 10 : 0;
}

int ScreenCard::fieldListHeight() const
{
    int content = 0;
    if (m_value.isForming) {
        // Three bars 8 high with two gaps of 4 make 32; with the padding that is 52, so a forming
        // card gets the minimum of 78.
        content = 3 * 8 + 2 * screenCardRowGap;
    } else {
        const int rowHeight = std::max(QFontMetrics(DesignLook::mono(10)).height(), 10);
        const qsizetype lines = shownRows() + (hasNoteLine() ? 1 : 0);
        // Gaps stand only between lines. With rows 13 high, 9 fields make 7 lines: 91 plus 24 for
        // the gaps, and 135 with the padding.
        content = int(lines) * rowHeight + int(std::max<qsizetype>(lines - 1, 0)) * screenCardRowGap;
    }
    return std::max(content + 2 * screenCardPadding, screenCardMinimumList);
}

QSize ScreenCard::sizeHint() const
{
    return {170, headerHeight() + fieldListHeight() + tabHeight()};
}

void ScreenCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    if (m_arrival < 1) {
        // Moving the centre to the origin and back makes the scale work about the middle of the
        // card instead of its top left corner.
        const QPointF centre = QRectF(rect()).center();
        p.translate(centre);
        p.scale(scale(), scale());
        p.translate(-centre);
    }
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 10, 10);
    p.save();
    // The clip rounds the corners of the plain rectangles filled below: background, header band
    // and tab strip.
    p.setClipPath(shape);
    p.fillRect(rect(), DesignLook::card(this));

    // Header band.
    const int header = headerHeight();
    p.fillRect(QRect(0, 0, width(), header), DesignLook::field(this));
    int x = screenCardPadding;
    if (m_value.isStart) {
        p.setFont(DesignLook::font(8));
        p.setPen(Theme::accent());
        const QString star = Symbol::glyph(u"star.fill"_qs);
        p.drawText(QRect(x, 0, 12, header), Qt::AlignVCenter | Qt::AlignLeft, star);
        x += QFontMetrics(p.font()).horizontalAdvance(star) + 4;
    }
    // The title gets what lies between x and right, which the star and the plus mark each narrow
    // by their own width and a gap of 4. On a very narrow card that room could turn negative,
    // hence the bound at 0.
    int right = width() - screenCardPadding;
    if (m_value.buttons >= 1) {
        p.setFont(DesignLook::font(9));
        p.setPen(DesignLook::muted(this));
        const QString plus = Symbol::glyph(u"plus.circle"_qs);
        const int w = QFontMetrics(p.font()).horizontalAdvance(plus);
        p.drawText(QRect(right - w, 0, w, header), Qt::AlignVCenter | Qt::AlignRight, plus);
        right -= w + 4;
    }
    p.setFont(DesignLook::font(12, QFont::Medium));
    p.setPen(DesignLook::ink(this));
    const QFontMetrics titleMetrics(p.font());
    p.drawText(QRect(x, 0, std::max(right - x, 0), header), Qt::AlignVCenter | Qt::AlignLeft,
               titleMetrics.elidedText(m_value.title, Qt::ElideRight, std::max(right - x, 0)));

    // Field list.
    int y = header + screenCardPadding;
    if (m_value.isForming) {
        p.setPen(Qt::NoPen);
        p.setBrush(DesignLook::field(this));
        for (const int w : formingBarWidths()) {
            p.drawRoundedRect(QRectF(screenCardPadding, y, w, 8), 3, 3);
            y += 8 + screenCardRowGap;
        }
    } else {
        const QFont mono = DesignLook::mono(10);
        // Must match the row height in fieldListHeight, or the rows would run into the tab strip
        // or leave a gap above it.
        const int rowHeight = std::max(QFontMetrics(mono).height(), 10);
        for (qsizetype i = 0; i < shownRows(); ++i) {
            p.setFont(DesignLook::font(8));
            p.setPen(Theme::accent());
            p.drawText(QRect(screenCardPadding, y, 10, rowHeight), Qt::AlignCenter,
                       Symbol::glyph(DesignWindowTexts::kindSymbol(m_value.fields[i])));
            p.setFont(mono);
            p.setPen(DesignLook::caption(this));
            const int textX = screenCardPadding + 15;
            const int textWidth = std::max(width() - textX - screenCardPadding, 0);
            p.drawText(QRect(textX, y, textWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(mono).elidedText(m_value.fields[i], Qt::ElideRight, textWidth));
            y += rowHeight + screenCardRowGap;
        }
        if (hasNoteLine()) {
            p.setFont(mono);
            p.setPen(DesignLook::muted(this));
            p.drawText(QRect(screenCardPadding, y, width() - 2 * screenCardPadding, rowHeight),
                       Qt::AlignVCenter | Qt::AlignLeft,
                       m_value.fields.isEmpty() ? u"empty"_qs : DesignWindowTexts::moreFieldsLine(m_value.fields.size()));
        }
    }

    // Tab strip.
    if (m_value.tab) {
        // Placed by the computed list height, not by where the last row ended, since a short list
        // is padded up to the minimum.
        const int top = header + fieldListHeight();
        p.fillRect(QRect(0, top, width(), tabHeight()), DesignLook::field(this));
        p.setPen(DesignLook::muted(this));
        p.setFont(DesignLook::font(8));
        const QString grid = Symbol::glyph(u"square.grid.2x2"_qs);
        p.drawText(QRect(screenCardPadding, top, 12, tabHeight()), Qt::AlignVCenter | Qt::AlignLeft, grid);
        p.setFont(DesignLook::mono(10));
        const int textX = screenCardPadding + QFontMetrics(DesignLook::font(8)).horizontalAdvance(grid) + 4;
        p.drawText(QRect(textX, top, std::max(width() - textX - screenCardPadding, 0), tabHeight()),
                   Qt::AlignVCenter | Qt::AlignLeft, *m_value.tab);
    }
    // Drops the clip along with the pen, brush and font of the content; opacity and scale were set
    // before the save and still hold for the outline.
    p.restore();

    // Outline: only its inner half shows inside the clip.
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_value.isStart ? DesignLook::withAlpha(Theme::accent(), 0.5) : DesignLook::stroke(this), 1));
    p.drawPath(shape);
}

} // namespace kv
