/*
 * Measures and paints the buttons of the step picker in five styles that share one class. The
 * constructor sets the size policy by style; layouts then ask sizeHint and heightForWidth, and
 * paintEvent draws into the space they give. Text is measured with the same fonts, paddings and
 * badge sizes that paint it, so a number changed on one side must be changed on the other, or
 * words are cut off or leave gaps. The setters store what is painted and ask for a repaint or a
 * new layout.
 */
#include "designer/steps/StepPickerRow.h"

#include "designer/kit/FocusRing.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/WrappedLines.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace kv {

namespace {

constexpr int pickerRowPadding = 8;

// Measuring and painting both get their fonts here. In the rows, titles use 12 points, details 11
// and notes 10; a tile uses 11 for its title and 10 for its detail.
QFont pickerRowFont(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QColor pickerCardColour(const QWidget* widget)
{
    QColor card = Theme::colour(Theme::Colour::field, widget);
    card.setAlphaF(0.7);
    return card;
}

} // namespace

void paintFamilyBadge(QPainter& painter, const QRectF& square, ActionVerbGroup group)
{
    const auto& row = enumRow(group);
    const double side = square.width();
    // The badge changes pen, brush and font; save and restore give the caller its own settings
    // back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The table's colour is written without the "#" that QColor needs before hex digits.
    painter.setBrush(QColor(u'#' + staticText(row.colour)));
    painter.drawRoundedRect(square, 0.28 * side, 0.28 * side);
    QFont font;
    // The symbol is half the badge high, so a side of 26 gives 13 pixels. The floor of 1 is there
    // because QFont doesn't accept a pixel size of zero.
    font.setPixelSize(std::max(1, int(0.5 * side)));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, Symbol::glyph(staticText(row.symbol)));
    painter.restore();
}

StepPickerRow::StepPickerRow(Style style, ActionVerbGroup group, const QString& title, const QString& detail,
                             QWidget* parent)
    : QAbstractButton(parent), m_style(style), m_group(group), m_detail(detail)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // Tab can reach a row, but a click doesn't give it the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    // The tooltip holds the whole detail, which a tile may shorten and a header or module row
    // doesn't paint.
    setToolTip(detail.isEmpty() ? title : title + u'\n' + detail);
    setSizePolicy(style == Style::tile ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // These two styles wrap their text, so the fixed height set above is replaced by one that
    // follows from the width.
    if (style == Style::offer || style == Style::verb) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

void StepPickerRow::setNote(const QString& note)
{
    m_note = note;
    update();
}

// Only the painted count and chevron change, not the size of the row, so a repaint is enough.
void StepPickerRow::setFamilyState(int count, bool open)
{
    m_count = count;
    m_open = open;
    update();
}

void StepPickerRow::setIndent(int indent)
{
    m_indent = indent;
    // The indent takes width from the text, so wrapped lines may need another height and the
    // layout has to ask again.
    updateGeometry();
}

// sizeHint and heightForWidth also write 26, 22 and 20 out as plain numbers, so a new size here
// must be carried over there.
int StepPickerRow::badgeSize() const
{
    switch (m_style) {
    case Style::offer:
        return 22;
    case Style::tile:
        return 26;
    default:
        return 20;
    }
}

// The text column of an offer row, as paintEvent lays it out. For a width of 300 without indent it
// starts at 8 + 22 + 8 = 38 and is 300 - 38 - 8 = 254 wide. The height stays 0 because
// heightForWidth needs only the width.
QRect StepPickerRow::textArea(int width) const
{
    const int left = m_indent + pickerRowPadding + badgeSize() + 8;
    return QRect(left, pickerRowPadding, std::max(10, width - left - pickerRowPadding), 0);
}

QRect StepPickerRow::tileTitleBox() const
{
    return QRect(4, 8 + badgeSize() + 4, width() - 8, tileTitleLines * QFontMetrics(pickerRowFont(11)).height());
}

QSize StepPickerRow::sizeHint() const
{
    switch (m_style) {
    case Style::tile:
        return {104, 8 + 26 + 4 + tileTitleLines * QFontMetrics(pickerRowFont(11)).height() + 4
                         + QFontMetrics(pickerRowFont(10)).height() + 8};
    case Style::offer:
        return {300, heightForWidth(300)};
    case Style::verb:
        return {300, heightForWidth(300)};
    default:
        return {300, 4 + std::max(20, QFontMetrics(pickerRowFont(12)).height()) + 4};
    }
}

QSize StepPickerRow::minimumSizeHint() const
{
    const auto hint = sizeHint();
    return {m_style == Style::tile ? 104 : 80, hint.height()};
}

int StepPickerRow::heightForWidth(int width) const
{
    if (m_style == Style::verb) {
        // The title on its line, the explanation on as many as it needs (measured as it is painted).
        int right = width;
        // The note's capsule is 10 wider than its text and keeps 8 clear of the words, as in
        // paintEvent. At width 300, a note 60 wide leaves 222, and the badge and its gap of 28
        // leave 194 for the text.
        if (!m_note.isEmpty()) right -= QFontMetrics(pickerRowFont(10)).horizontalAdvance(m_note) + 10 + 8;
        const int textWidth = std::max(10, right - (m_indent + badgeSize() + 8));
        const int why = m_detail.isEmpty() ? 0
                                           : QFontMetrics(pickerRowFont(11))
                                                 .boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_detail)
                                                 .height();
        // One detail line is counted even when there is no detail, as paintEvent does when it
        // centres the block.
        return 3 + QFontMetrics(pickerRowFont(12)).height() + std::max(why, QFontMetrics(pickerRowFont(11)).height()) + 3;
    }
    // No endless recursion: the styles that get here have a sizeHint that doesn't call
    // heightForWidth.
    if (m_style != Style::offer) return sizeHint().height();
    const QRect area = textArea(width);
    const int title =
        QFontMetrics(pickerRowFont(12)).boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, text()).height();
    const int why = m_detail.isEmpty() ? 0 : 1 + QFontMetrics(pickerRowFont(11)).boundingRect(
                                                      QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, m_detail)
                                                      .height();
    // The text may be shorter than the badge, so 22 is the least: an offer row is at least 8 + 22
    // + 8 = 38 high.
    return pickerRowPadding + std::max(22, title + why) + pickerRowPadding;
}

void StepPickerRow::keyPressEvent(QKeyEvent* event)
{
    // Keys that the focus helper doesn't take go on to the button, which keeps its own handling,
    // such as Space.
    if (!FocusRing::clickOnPress(*this, *event)) QAbstractButton::keyPressEvent(event);
}

// Paints from back to front: card, hover, focus ring, then the content. Each style's branch
// returns when it is done, so the code after it serves only the styles that are left, and the verb
// row comes last.
void StepPickerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Theme::colour(Theme::Colour::ink, this);
    const QColor muted = Theme::colour(Theme::Colour::inkSecondary, this);
    const QRect whole = rect();
    if (m_style == Style::offer || m_style == Style::tile) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(pickerCardColour(this));
        painter.drawRoundedRect(whole, 8, 8);
    }
    if (isDown() || underMouse()) {
        QColor hover = Theme::colour(Theme::Colour::stroke, this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(whole, 8, 8);
    }
    if (hasFocus()) FocusRing::paint(painter, whole, 8);
    const int badge = badgeSize();
    if (m_style == Style::tile) {
        const QRectF square((width() - badge) / 2.0, 8, badge, badge);
        paintFamilyBadge(painter, square, m_group);
        const QRect titleBox = tileTitleBox();
        painter.setFont(pickerRowFont(11));
        painter.setPen(ink);
        // Whole where the lines hold it; else its last line ends with "…", never cut mid-phrase.
        const QStringList lines = wrappedLines(text(), pickerRowFont(11), titleBox.width(), tileTitleLines);
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, lines.join(u'\n'));
        const QRect whyBox(4, titleBox.bottom() + 4, width() - 8, QFontMetrics(pickerRowFont(10)).height());
        painter.setFont(pickerRowFont(10));
        painter.setPen(muted);
        // The detail has one line on a tile, so it is shortened with an ellipsis to the width of
        // its box.
        painter.drawText(whyBox, Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetrics(pickerRowFont(10)).elidedText(m_detail, Qt::ElideRight, whyBox.width()));
        return;
    }
    const int left = m_indent + (m_style == Style::offer ? pickerRowPadding : 0);
    // An offer row can grow tall, so its badge stays at the top beside the title. The other rows
    // centre it: in a row 28 high, a badge of 20 starts at 4.
    const int top = m_style == Style::offer ? pickerRowPadding : (height() - badge) / 2;
    paintFamilyBadge(painter, QRectF(left, top, badge, badge), m_group);
    int textLeft = left + badge + 8;
    int right = width() - (m_style == Style::offer ? pickerRowPadding : 0);
    if (m_style == Style::familyHeader) {
        painter.setFont(pickerRowFont(10, QFont::DemiBold));
        painter.setPen(muted);
        const QString chevron = Symbol::glyph(m_open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
        painter.drawText(QRect(right - 16, 0, 16, height()), Qt::AlignCenter, chevron);
        painter.setFont(pickerRowFont(12, QFont::Medium));
        painter.setPen(ink);
        // The count is placed by the title's measured width. With no indent the title starts at
        // 28, so a title 50 wide puts the count at 28 + 50 + 8 = 86.
        const int titleWidth = QFontMetrics(painter.font()).horizontalAdvance(text());
        painter.drawText(QRect(textLeft, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        painter.setFont(pickerRowFont(11));
        painter.setPen(muted);
        painter.drawText(QRect(textLeft + titleWidth + 8, 0, 60, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(m_count));
        return;
    }
    if (m_style == Style::module) {
        painter.setFont(pickerRowFont(12));
        painter.setPen(ink);
        painter.drawText(QRect(textLeft, 0, right - textLeft, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        return;
    }
    if (!m_note.isEmpty()) {
        const QFontMetrics noteMetrics(pickerRowFont(10));
        // The extra 10 leaves 5 pixels on each side of the centred note.
        const int noteWidth = noteMetrics.horizontalAdvance(m_note) + 10;
        const QRect capsule(right - noteWidth, (height() - noteMetrics.height() - 2) / 2, noteWidth,
                            noteMetrics.height() + 2);
        QColor orange(0xFF, 0x95, 0x00);
        QColor outline = orange;
        outline.setAlphaF(0.6);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(capsule, capsule.height() / 2.0, capsule.height() / 2.0);
        painter.setFont(pickerRowFont(10));
        painter.setPen(orange);
        painter.drawText(capsule, Qt::AlignCenter, m_note);
        // The words that follow must end 8 pixels before the capsule; heightForWidth takes off the
        // same amount for a verb row.
        right = capsule.left() - 8;
    }
    const QFontMetrics titleMetrics(pickerRowFont(12));
    const QFontMetrics detailMetrics(pickerRowFont(11));
    // The floor of 10 keeps a usable width for wrapping when the row is very narrow.
    const int textWidth = std::max(10, right - textLeft);
    if (m_style == Style::offer) {
        painter.setFont(pickerRowFont(12));
        painter.setPen(ink);
        // The title is measured first because the detail starts 1 pixel below its last wrapped
        // line; heightForWidth counts that pixel too.
        const QRect titleBox = titleMetrics.boundingRect(QRect(textLeft, top, textWidth, 10000), Qt::TextWordWrap, text());
        painter.drawText(QRect(textLeft, top, textWidth, titleBox.height()), Qt::TextWordWrap, text());
        if (!m_detail.isEmpty()) {
            painter.setFont(pickerRowFont(11));
            painter.setPen(muted);
            painter.drawText(QRect(textLeft, top + titleBox.height() + 1, textWidth, 10000), Qt::TextWordWrap, m_detail);
        }
        return;
    }
    // A verb row: the title, and the explanation wrapped under it, whole.
    const QRect why = detailMetrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_detail);
    const int block = titleMetrics.height() + std::max(why.height(), detailMetrics.height());
    const int y = (height() - block) / 2;
    painter.setFont(pickerRowFont(12));
    painter.setPen(ink);
    // The title has a single line here and is shortened with an ellipsis; the detail below wraps
    // instead.
    painter.drawText(QRect(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(pickerRowFont(11));
    painter.setPen(muted);
    painter.drawText(QRect(textLeft, y + titleMetrics.height(), textWidth, why.height() + 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_detail);
}

} // namespace kv
