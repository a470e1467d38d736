/*
 * Adds to ElidedLabel a small minimum width, so a row may squeeze it, and a flag that tells
 * InspectorRowFit to count the full text width when it decides whether the label goes above.
 */
#include "designer/inspector/FittedLabel.h"

#include "designer/kit/Theme.h"

namespace kv {

FittedLabel::FittedLabel(const QString& text, Qt::TextElideMode mode, bool wantsWholeText, QWidget* parent)
    : ElidedLabel(text, parent), m_wantsWholeText(wantsWholeText)
{
    setElideMode(mode);
}

FittedLabel* FittedLabel::fileName(const QString& file, QWidget* parent)
{
    auto* name = new FittedLabel(file, Qt::ElideMiddle, true, parent);
    name->setFont(Theme::font(Theme::Font::note));
    Theme::setInk(name, Theme::colour(Theme::Colour::ink, parent));
    return name;
}

QSize FittedLabel::minimumSizeHint() const
{
    // A letter or two and the ellipsis.
    return {fontMetrics().horizontalAdvance(u"W…W"_qs), QLabel::minimumSizeHint().height()};
}

} // namespace kv
