#pragma once

// The program's one language service: the on-device model's tasks with their instructions, the
// translation broker first for translations, sentiment, language detection, likeness, dictation
// and speech. On Linux the model, dictation and translation are unavailable and say so; language
// detection is a real detector; speech goes through the system's text-to-speech voices.

#include "preview/Intelligence.h"
#include "preview/OnDeviceModel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>


namespace kv {

class TranslationBroker;

class DeviceIntelligence final : public Intelligence
{
public:
    // What is read aloud; the system's voices on Linux.
    class Voice
    {
    public:
        virtual ~Voice() = default;
        virtual void say(const QString& text, const QString& language) = 0;
    };

    DeviceIntelligence(std::shared_ptr<OnDeviceModel> model, TranslationBroker& broker,
                       std::shared_ptr<Voice> voice);
    ~DeviceIntelligence() override;

    // The one service of the process: no model, the shared broker and the system's voices. It
    // never listens: dictation is staged on the phone.
    static const std::shared_ptr<DeviceIntelligence>& shared();
    // The same service for the designer's own windows and their plays, which may listen through
    // the computer's dictation; it speaks with the same voices.
    static const std::shared_ptr<DeviceIntelligence>& forDesigner();

    bool allowsDictation = false;

    // The file the language detector is opened from, read once, with the first text whose language
    // is asked for. A test names a file that is not there before anything asks.
    static QByteArray& languageDetectorFile();

    // ---- Intelligence --------------------------------------------------------------------------
    std::optional<QString> modelUnavailableReason() const override;
    QCoro::Task<IntelligenceResult> translate(QString text, QString language) override;
    QCoro::Task<IntelligenceResult> summarize(QString text, SummaryLength length) override;
    QCoro::Task<IntelligenceResult> rewrite(QString text, RewriteTone tone) override;
    QCoro::Task<IntelligenceResult> ask(QString question, QString context, AnswerShape shape) override;
    QCoro::Task<IntelligenceResult> extract(QString text, QStringList keys) override;
    QCoro::Task<IntelligenceResult> classify(QString text, QStringList options) override;
    QString sentimentScoreText(const QString& text) const override;
    std::optional<QString> dominantLanguage(const QString& text) const override;
    std::optional<QString> languageDetectionUnavailableReason() const override;
    QList<qsizetype> rank(const QString& query, const QStringList& candidates) const override;
    void dictate(QString language, std::function<void(IntelligenceResult)> completion) override;
    void speak(const QString& text, const QString& language) override;

    // One answer of the model under the instructions, trimmed; none when it cannot answer.
    QCoro::Task<std::optional<QString>> respond(QString prompt, QString instructions);

private:
    QString unavailableMessage() const;

    std::shared_ptr<OnDeviceModel> m_model;
    TranslationBroker& m_broker;
    std::shared_ptr<Voice> m_voice;
};

// The system's text-to-speech with a queue of its own: a new text waits for the one being spoken.
class SystemVoice final : public QObject, public DeviceIntelligence::Voice
{
public:
    SystemVoice();
    ~SystemVoice() override;
    void say(const QString& text, const QString& language) override;

private:
    void sayNext();
    // Qt's text to speech, made in the speech module (opened with the first text spoken).
    std::unique_ptr<QObject> m_speech;
    QList<std::pair<QString, QString>> m_waiting;
    bool m_speaking = false;
};

} // namespace kv
