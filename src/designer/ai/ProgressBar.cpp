/*
 * Draws a thin bar driven by two animations: one glides the fill to a new share, the other swings
 * a segment from end to end. setProgress chooses between them, each animation writes its current
 * number into a member and asks for a repaint, and fillRect turns that member into the rectangle
 * paintEvent draws.
 */
#include "designer/ai/ProgressBar.h"

#include "designer/ai/DesignLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace kv {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_glide = new QVariantAnimation(this);
    m_glide->setDuration(400);
    m_glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shownValue = v.toDouble();
        update();
    });
    m_sweeper = new QVariantAnimation(this);
    m_sweeper->setDuration(1100);
    m_sweeper->setEasingCurve(QEasingCurve::InOutSine);
    m_sweeper->setStartValue(0.0);
    m_sweeper->setEndValue(1.0);
    // Each leg reverses the last one, for ever.
    connect(m_sweeper, &QVariantAnimation::finished, this, [this] {
        // The direction is flipped before the restart because start() begins at the end it names:
        // 0 going forward, 1 going backward.
        m_sweeper->setDirection(m_sweeper->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                      : QAbstractAnimation::Forward);
        if (m_indeterminate) m_sweeper->start();
    });
    connect(m_sweeper, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_sweep = v.toDouble();
        update();
    });
}

void ProgressBar::setProgress(double value, bool indeterminate)
{
    const bool wasIndeterminate = m_indeterminate;
    m_indeterminate = indeterminate;
    if (indeterminate) {
        m_value = value;
        // While hidden only the mode is noted; showEvent starts the sweep.
        if (isVisible()) startSweep();
    } else if (wasIndeterminate || !isVisible()) {
        m_glide->stop();
        m_value = m_shownValue = value;
    } else if (value != m_value) {
        m_glide->stop();
        // Starts from what is drawn, not from the last target: a new value of 0.8 arriving as the
        // fill passes 0.3 carries on from 0.3.
        m_glide->setStartValue(m_shownValue);
        m_glide->setEndValue(value);
        m_value = value;
        m_glide->start();
    }
    if (!indeterminate) m_sweeper->stop();
    update();
}

void ProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_indeterminate) startSweep();
}

void ProgressBar::startSweep()
{
    m_slide = true;
    if (m_sweeper->state() != QAbstractAnimation::Running) m_sweeper->start();
}

QRectF ProgressBar::fillRect() const
{
    const double w = width();
    // At a width of 200 the segment is 50 wide and its left edge runs from 0 to 150.
    if (m_indeterminate) return {m_sweep * w * 0.75, 0, w / 4, double(height())};
    // At least as wide as the bar is high, so a share of 0 still shows a dot.
    return {0, 0, std::max(w * m_shownValue, 6.0), double(height())};
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    p.setBrush(DesignLook::field(this));
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setBrush(m_indeterminate ? DesignLook::withAlpha(Theme::accent(), 0.7) : Theme::accent());
    p.drawRoundedRect(fillRect(), radius, radius);
}

} // namespace kv
