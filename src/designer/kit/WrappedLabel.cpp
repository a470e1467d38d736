/*
 * Answers a wrapping label's size questions from one shaped text layout that is broken into lines
 * again for each width. heightForWidth(), sizeHint() and minimumSizeHint() each call refresh()
 * first, since the tests and measuring steps after it read the snapshot in m_measured rather than
 * the label. breaksItself() and measuresItself() then decide between sizeForWidth() and QLabel's
 * own answer. Heights are kept by width and the two hints as a pair, until the snapshot changes.
 */
#include "designer/kit/WrappedLabel.h"

#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace kv {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::~WrappedLabel() = default;

WrappedLabel::Measured WrappedLabel::measuredNow() const
{
    return {LabelLook::of(*this), textFormat(), indent(), maximumSize().width()};
}

void WrappedLabel::refresh() const
{
    Measured now = measuredNow();
    if (now == m_measured) return;
    m_measured = std::move(now);
    m_heights.clear();
    m_layout.reset();
    m_hints.reset();
}

bool WrappedLabel::measuresItself() const
{
    if (!breaksItself()) return false;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), m_measured.look.alignment);
    // Centring is masked off, so centred text passes as left-aligned text does; AlignRight or
    // AlignJustify leaves a bit set and sends the hints to QLabel.
    const Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask & ~(Qt::AlignHCenter | Qt::AlignAbsolute);
    return horizontal == Qt::Alignment() || horizontal == Qt::AlignLeft;
}

bool WrappedLabel::breaksItself() const
{
    const QString& words = m_measured.look.text;
    if (words.isEmpty() || m_measured.format == Qt::RichText || m_measured.format == Qt::MarkdownText)
        return false;
    if (m_measured.format == Qt::AutoText && Qt::mightBeRichText(words)) return false;
    if (frameWidth() != 0 || buddy() || m_measured.indent > 0) return false;
    // A label whose text can be selected lays it out as a document.
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) return false;
    // Line breaks, tabs and the marks of several variants are turned into other characters first.
    for (const QChar c : words)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c)) return false;
    // Lines break alike at either side; the widths of lines set against the right edge are rounded
    // from there, so only the height is taken from these lines when they are.
    const Qt::Alignment vertical = m_measured.look.alignment & Qt::AlignVertical_Mask & ~Qt::AlignVCenter;
    return (vertical == Qt::Alignment() || vertical == Qt::AlignTop) && layoutDirection() == Qt::LeftToRight;
}

QSize WrappedLabel::textSize(int width) const
{
    if (!m_layout) {
        // Laid out once; each width only breaks the shaped text into lines again.
        m_layout = std::make_unique<QTextLayout>(m_measured.look.text, m_measured.look.font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
    }
    m_layout->clearLayout();
    const qreal leading = QFontMetricsF(m_measured.look.font).leading();
    const qreal lineWidth = std::max<qreal>(0, width);
    qreal height = -leading;
    qreal widest = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    return QRectF(0, 0, widest, height).toAlignedRect().size();
}

QSize WrappedLabel::sizeForWidth(int width) const
{
    // A minimum width also replaces the -1 of a preferred size, so the search for a shape below is
    // then skipped.
    if (minimumWidth() > 0) width = std::max(width, minimumWidth());
    const QMargins& margins = m_measured.look.margins;
    const int extra = 2 * m_measured.look.margin;
    const int marginsWidth = margins.left() + margins.right();
    const QFontMetrics metrics(m_measured.look.font);
    const bool tryWidth = width < 0;
    if (tryWidth) width = std::min(metrics.averageCharWidth() * 80, m_measured.maximumWidth);
    width -= extra + marginsWidth;
    // A short text is tried narrower. With no margins and an average character of 7, the first
    // width is 560; under four lines and wider than 280 it is wrapped at 280, and if that is under
    // two lines and wider than 140, at 140.
    QSize bounds = textSize(width);
    if (tryWidth && bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2)
        bounds = textSize(width / 2);
    if (tryWidth && bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4)
        bounds = textSize(width / 4);
    const QSize contents(bounds.width() + extra + marginsWidth,
                         bounds.height() + extra + margins.top() + margins.bottom());
    return contents.expandedTo(m_measured.look.minimum);
}

int WrappedLabel::heightForWidth(int width) const
{
    refresh();
    // QLabel's answers are kept here too, so they are also asked for once per width.
    if (const auto found = m_heights.constFind(width); found != m_heights.cend()) return *found;
    const int height = breaksItself() ? sizeForWidth(width).height() : QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

QSize WrappedLabel::minimumSizeHint() const
{
    ensurePolished();
    refresh();
    if (!measuresItself()) return QLabel::minimumSizeHint();
    if (!m_hints) {
        const QSize preferred = sizeForWidth(-1);
        // The height of one line, the width of the widest word.
        QSize least(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
        least.setHeight(std::min(least.height(), preferred.height()));
        m_hints = {preferred, least};
    }
    return m_hints->second;
}

QSize WrappedLabel::sizeHint() const
{
    // Polishing can change the font, so it comes before refresh() takes its snapshot.
    ensurePolished();
    refresh();
    if (!measuresItself()) return QLabel::sizeHint();
    // Called for its effect: it fills m_hints, whose first size is the preferred one.
    minimumSizeHint();
    return m_hints->first;
}

} // namespace kv
