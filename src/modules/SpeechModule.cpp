// The speech module (kelvaster-speech.so): Qt's text to speech is opened with the first text spoken
// (preview/DeviceIntelligence.cpp), not when a program starts.

#include <QLocale>
#include <QTextToSpeech>

#include <functional>

// The system's voice; `whenIdle` is called each time it has finished speaking (or failed to).
extern "C" Q_DECL_EXPORT QObject* kelvaster_speech_make(const std::function<void()>& whenIdle)
{
    auto* speech = new QTextToSpeech;
    QObject::connect(speech, &QTextToSpeech::stateChanged, speech, [whenIdle](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error) whenIdle();
    });
    return speech;
}

// Says `text`, in the voice of `language` ("de-DE") when the system has one.
extern "C" Q_DECL_EXPORT void kelvaster_speech_say(QObject* voice, const QString& text,
                                                   const QString& language)
{
    auto* speech = static_cast<QTextToSpeech*>(voice);
    if (!language.isEmpty()) {
        const QLocale locale(language);
        if (speech->availableLocales().contains(locale)) speech->setLocale(locale);
    }
    speech->say(text);
}
