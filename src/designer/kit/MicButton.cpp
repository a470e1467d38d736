/*
 * Paints a round button whose look depends on a single flag, and runs dictation requests for any
 * receiver. setListening() stores the flag and the symbol name and asks for a repaint;
 * paintEvent() reads both. listen() touches no button state, so whoever starts a dictation must
 * also call setListening() before and after it.
 */
#include "designer/kit/MicButton.h"

#include "designer/kit/FocusRing.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include "preview/DeviceIntelligence.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>

namespace kv {

MicButton::MicButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(24, 24);
    setCursor(Qt::ArrowCursor);
    // Sets the symbol property before the first paint, which reads the glyph's name from it.
    setListening(false);
}

MicButton::Dictation MicButton::designerDictation()
{
    return [](const QString& language, std::function<void(bool, QString)> answer) {
        DeviceIntelligence::forDesigner()->dictate(language, [answer](IntelligenceResult result) {
            // Any kind other than an answer is passed on as not heard, with the result's text as
            // the message.
            answer(result.kind == IntelligenceResult::Kind::answer, result.text);
        });
    };
}

void MicButton::listen(const Dictation& dictation, QObject* receiver, std::function<void(bool, QString)> take)
{
    // Only the language part is kept: "de_CH" gives "de". The "C" locale names no language, so it
    // falls back to "en".
    QString language = QLocale().name().section(u'_', 0, 0);
    if (language.isEmpty() || language == u"C"_qs) language = u"en"_qs;
    dictation(language, [receiver = QPointer<QObject>(receiver), take](bool heard, QString text) {
        if (!receiver) return;
        // The receiver is also the call's context, so Qt drops the queued call if the receiver is
        // destroyed before its event loop reaches it.
        QMetaObject::invokeMethod(receiver.data(), [take, heard, text] { take(heard, text); }, Qt::QueuedConnection);
    });
}

void MicButton::setListening(bool listening)
{
    m_listening = listening;
    setProperty("systemImage", listening ? u"waveform"_qs : u"mic.fill"_qs);
    update();
}

void MicButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = Theme::accent();
    disc.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_listening ? QColor(0xFF, 0x3B, 0x30) : disc);
    painter.drawEllipse(QRectF(rect()));
    painter.setPen(m_listening ? QColor(Qt::white) : Theme::accent());
    QFont font = Theme::font(Theme::Font::body);
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, Symbol::glyph(property("systemImage").toString()));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_listening ? QColor(Qt::white) : Theme::accent(), 2));
        // The 2-pixel pen is centred on its line, so moving in by 1 keeps the whole ring inside
        // the 24-pixel button.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace kv

namespace kv {

void MicButton::keyPressEvent(QKeyEvent* event)
{
    if (!FocusRing::clickOnReturn(*this, *event)) QAbstractButton::keyPressEvent(event);
}

} // namespace kv
