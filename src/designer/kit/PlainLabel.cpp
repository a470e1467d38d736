#include "designer/kit/PlainLabel.h"

#include <QStyle>

namespace kv {

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) {}

bool PlainLabel::measuresOnce() const
{
    // An empty label is measured as a picture or as one blank character, however it was emptied.
    if (wordWrap() || text().isEmpty() || buddy() || frameWidth() != 0 || indent() > 0) return false;
    const Qt::TextFormat format = textFormat();
    if (format == Qt::RichText || format == Qt::MarkdownText) return false;
    if (format == Qt::AutoText && Qt::mightBeRichText(text())) return false;
    // Selectable text is laid out as a document.
    return !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

QSize PlainLabel::measuredSize() const
{
    Measured now{LabelLook::of(*this), {}};
    if (m_measured && m_measured->look == now.look) return m_measured->size;
    // The bounds the label asks for its preferred width: text that does not wrap has them at any width.
    const LabelLook& look = now.look;
    const QString& words = look.text;
    const Qt::LayoutDirection direction = words.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, look.alignment) & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int extra = 2 * look.margin;
    const int marginsWidth = look.margins.left() + look.margins.right();
    const int width = (minimumWidth() > 0 ? minimumWidth() : 2000) - (extra + marginsWidth);
    const QRect bounds = QFontMetrics(look.font).boundingRect(0, 0, width, 2000, flags, words);
    now.size = QSize(bounds.width() + extra + marginsWidth, bounds.height() + extra + look.margins.top() + look.margins.bottom())
                   .expandedTo(look.minimum);
    m_measured = std::move(now);
    return m_measured->size;
}

QSize PlainLabel::minimumSizeHint() const
{
    ensurePolished();
    return measuresOnce() ? measuredSize() : QLabel::minimumSizeHint();
}

QSize PlainLabel::sizeHint() const
{
    ensurePolished();
    return measuresOnce() ? measuredSize() : QLabel::sizeHint();
}

} // namespace kv
