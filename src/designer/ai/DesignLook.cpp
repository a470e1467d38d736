/*
 * Helpers that the parts of the design window are built from: labels in a given font and colour,
 * filled backgrounds, the shared motion, and the emptying of a layout. The label helpers build on
 * Theme::label and add how the text is read and wrapped.
 */
#include "designer/ai/DesignLook.h"

#include "designer/kit/Symbol.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace kv::DesignLook {

QVariantAnimation* paneMotion(QObject* parent)
{
    // The parent owns the motion, which is returned at rest: the caller connects it and starts it.
    auto* motion = new QVariantAnimation(parent);
    motion->setDuration(250);
    motion->setEasingCurve(QEasingCurve::InOutQuad);
    motion->setStartValue(0.0);
    motion->setEndValue(1.0);
    return motion;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // Nested layouts are emptied before their item is deleted: for a nested layout the item is
        // the layout itself, and deleting it would leave its widgets on screen.
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

void Fill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The colour is asked for at every paint, whereas fill() below stores one colour in the
    // palette.
    p.setBrush(m_colour(this));
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

void fill(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* wrapping(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    QLabel* label = Theme::label(text, font, colour, parent);
    label->setWordWrap(true);
    // Plain text keeps markup characters in the text visible instead of having them read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QLabel* line(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    QLabel* label = Theme::label(text, font, colour, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent)
{
    QLabel* label = Theme::label(Symbol::glyph(name), font(size), colour, parent);
    label->setProperty("systemImage", name);
    return label;
}

} // namespace kv::DesignLook
