#include "designer/kit/StatusPill.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

namespace {

struct KindRow
{
    StatusPill::Kind kind;
    const char16_t* symbol;
};

constexpr KindRow kindRows[] = {
    {StatusPill::Kind::success, u"checkmark.circle.fill"},
    {StatusPill::Kind::undo, u"arrow.uturn.backward"},
    {StatusPill::Kind::redo, u"arrow.uturn.forward"},
    {StatusPill::Kind::progress, u"info.circle"},
    {StatusPill::Kind::warning, u"exclamationmark.triangle.fill"},
};

QString symbolOf(StatusPill::Kind kind)
{
    for (const auto& row : kindRows)
        if (row.kind == kind) return QString::fromUtf16(row.symbol);
    return {};
}

} // namespace

QString StatusPill::systemImage() const
{
    if (!m_message) return {};
    return symbolOf(m_kind);
}

int StatusPill::shownFor(const QString& text)
{
    // A moment to notice the message, then every letter at a slow reader's pace: a sentence that
    // names a folder is read to its end, the folder's name letter by letter.
    constexpr qint64 noticing = 1500;
    constexpr qint64 perLetter = 60;
    return int(std::clamp<qint64>(noticing + perLetter * text.size(), showsFor, 12000));
}

void StatusPill::setMessage(const std::optional<QString>& message, Kind kind)
{
    if (message == m_message && (!message || kind == m_kind)) return;
    const bool sameText = message == m_message;
    m_message = message;
    m_kind = kind;
    if (!message) {
        m_timer->stop();
        hide();
        return;
    }
    m_symbol->setText(Symbol::glyph(systemImage()));
    Theme::setInk(m_symbol, kind == Kind::success ? Theme::success()
                            : kind == Kind::warning ? Theme::accent()
                                                    : Theme::colour(Theme::Colour::inkSecondary, this));
    m_text->setText(*message);
    m_text->setWordWrap(false);
    Theme::setInk(m_text, Theme::colour(Theme::Colour::ink, this));
    adjustSize();
    QWidget::show();
    raise();
    // The same words told as another kind keep their time.
    if (sameText) return;
    // A new text starts its own wait; the previous text's wait is abandoned.
    m_timer->start(shownFor(*message), [this] {
        if (m_clear) m_clear();
    });
}

void StatusPill::fitWidth(int room)
{
    // Its own width where that fits; else the room, the text wrapped into more lines.
    m_text->setWordWrap(false);
    adjustSize();
    if (room <= 0 || width() <= room) return;
    m_text->setWordWrap(true);
    const int width = room;
    resize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height());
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
