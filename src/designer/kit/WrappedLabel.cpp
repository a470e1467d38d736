#include "designer/kit/WrappedLabel.h"

namespace kv {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::Measured WrappedLabel::measuredNow() const
{
    return {text(), font(), textFormat(), alignment(), contentsMargins(), margin(), indent()};
}

int WrappedLabel::heightForWidth(int width) const
{
    Measured now = measuredNow();
    if (!(now == m_measured)) {
        m_measured = std::move(now);
        m_heights.clear();
    }
    if (const auto found = m_heights.constFind(width); found != m_heights.cend()) return *found;
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

} // namespace kv
