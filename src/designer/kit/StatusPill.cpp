#include "designer/kit/StatusPill.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kv {

StatusPill::StatusPill(std::function<void()> clear, std::unique_ptr<SingleShotTimer> timer, QWidget* parent)
    : QWidget(parent), m_clear(std::move(clear)),
      m_timer(timer ? std::move(timer) : SingleShotTimer::system())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(7);
    m_symbol = new QLabel(this);
    m_text = new QLabel(this);
    m_text->setObjectName(u"statusText"_qs);
    m_text->setFont(Theme::font(Theme::Font::body));
    row->addWidget(m_symbol);
    row->addWidget(m_text);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 5);
    setGraphicsEffect(shadow);
    hide();
}

bool StatusPill::isSuccess(const QString& message)
{
    return message.startsWith(u"Saved"_qs) || message.startsWith(u"Opened"_qs);
}

QString StatusPill::systemImage() const
{
    if (!m_message) return {};
    return isSuccess(*m_message) ? u"checkmark.circle.fill"_qs : u"exclamationmark.triangle.fill"_qs;
}

void StatusPill::setMessage(const std::optional<QString>& message)
{
    if (message == m_message) return;
    m_message = message;
    if (!message) {
        m_timer->stop();
        hide();
        return;
    }
    m_symbol->setText(Symbol::glyph(systemImage()));
    Theme::setInk(m_symbol, isSuccess(*message) ? Theme::success() : Theme::accent());
    m_text->setText(*message);
    Theme::setInk(m_text, Theme::colour(Theme::Colour::ink, this));
    adjustSize();
    QWidget::show();
    raise();
    // A new text starts its own wait; the previous text's wait is abandoned.
    m_timer->start(showsFor, [this] {
        if (m_clear) m_clear();
    });
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
    painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
    painter.drawPath(shape);
}

} // namespace kv
