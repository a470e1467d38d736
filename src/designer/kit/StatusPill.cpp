#include "designer/kit/StatusPill.h"

#include "designer/kit/PlainLabel.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The pill's rounded shape, as it is painted and as it casts its shadow.
QPainterPath pillShape(const QRectF& rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    return shape;
}

// The soft shadow below the pill: black at a quarter strength, blurred over 14 pixels and dropped
// 5 below it, as a drop shadow effect of that blur and offset casts it. Such an effect first paints
// the pill and its labels into a picture of their own and blurs every channel of a picture of the
// pill's size; this one blurs only the pill's shape, once for its size, at half the resolution as
// that effect does, with the same two-sided exponential fall-off, and then paints the pill and its
// labels straight over the shadow.
class PillShadow final : public QGraphicsEffect
{
public:
    static constexpr int blur = 14;   // pixels
    static constexpr int drop = 5;    // points
    static constexpr int strength = 64; // of 255

    using QGraphicsEffect::QGraphicsEffect;

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect.united(rect.translated(0, drop).adjusted(-blur, -blur, blur, blur));
    }

protected:
    void draw(QPainter* painter) override
    {
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        if (m_shadow.isNull() || m_for != source.size() || m_ratio != ratio) {
            m_shadow = shadowOf(source, ratio);
            m_for = source.size();
            m_ratio = ratio;
        }
        if (!m_shadow.isNull()) {
            const QRectF bounds = boundingRectFor(source);
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->setOpacity(painter->opacity() * strength / 255);
            painter->drawImage(QRectF(bounds.topLeft(), QSizeF(m_shadow.size()) * 2 / ratio), m_shadow);
            painter->restore();
        }
        drawSource(painter);
    }

private:
    // The shadow over the bounds of a pill of the source's size, at half the device's resolution.
    QImage shadowOf(const QRectF& source, qreal ratio) const
    {
        const QRectF bounds = boundingRectFor(source);
        const QSize full = (bounds.size() * ratio).toSize();
        const QSize pixels(full.width() / 2, full.height() / 2);
        if (pixels.width() < 1 || pixels.height() < 1) return {};
        // The shape dropped below the pill at the device's resolution, then each square of four
        // pixels made one, as the drop shadow's blur begins.
        QImage shape(full, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter into(&shape);
            into.setRenderHint(QPainter::Antialiasing);
            into.scale(ratio, ratio);
            into.translate(-bounds.topLeft() + QPointF(0, drop));
            const QPainterPath path = pillShape(source);
            into.fillPath(path, Qt::black);
            into.setPen(QPen(Qt::black, 1));
            into.drawPath(path);
        }
        QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* upper = reinterpret_cast<const QRgb*>(shape.constScanLine(2 * y));
            const auto* lower = reinterpret_cast<const QRgb*>(shape.constScanLine(2 * y + 1));
            auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const int top = (qAlpha(upper[2 * x]) + qAlpha(upper[2 * x + 1])) / 2;
                const int bottom = (qAlpha(lower[2 * x]) + qAlpha(lower[2 * x + 1])) / 2;
                row[x] = qRgba(0, 0, 0, (top + bottom) / 2);
            }
        }
        // The fall-off of the blur at half resolution: what is left of a full value after half
        // the blur's pixels is at most two levels of 255.
        const double keep = std::pow(2.0 / 255, 1.0 / (blur / 2.0));
        const auto pass = [&](uchar* first, int count, qsizetype step) {
            // Forward and then back again, carrying on from where the forward pass ended.
            double z = 0;
            for (int i = 0; i < count; ++i) {
                uchar& value = first[i * step];
                z = value + (z - value) * keep;
                value = uchar(z);
            }
            for (int i = count - 2; i >= 0; --i) {
                uchar& value = first[i * step];
                z = value + (z - value) * keep;
                value = uchar(z);
            }
        };
        // The alpha byte of each pixel, rows and then columns.
        uchar* alpha = shadow.bits() + (QSysInfo::ByteOrder == QSysInfo::BigEndian ? 0 : 3);
        const qsizetype line = shadow.bytesPerLine();
        for (int y = 0; y < pixels.height(); ++y)
            pass(alpha + y * line, pixels.width(), 4);
        for (int x = 0; x < pixels.width(); ++x)
            pass(alpha + qsizetype(x) * 4, pixels.height(), line);
        // Still black wherever the blurred shape reaches: its colour channels stay 0 and so fit any
        // alpha. It is laid on at the shadow's strength once it is scaled up.
        return shadow;
    }

    QImage m_shadow;
    QSizeF m_for;
    qreal m_ratio = 0;
};

} // namespace

StatusPill::StatusPill(std::function<void()> clear, std::unique_ptr<SingleShotTimer> timer, QWidget* parent)
    : QWidget(parent), m_clear(std::move(clear)),
      m_timer(timer ? std::move(timer) : SingleShotTimer::system())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(7);
    m_symbol = new QLabel(this);
    m_text = new PlainLabel(this);
    m_text->setObjectName(u"statusText"_qs);
    m_text->setFont(Theme::font(Theme::Font::body));
    row->addWidget(m_symbol);
    row->addWidget(m_text);
    setGraphicsEffect(new PillShadow(this));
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
    const QPainterPath shape = pillShape(rect());
    painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
    painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
    painter.drawPath(shape);
}

} // namespace kv
