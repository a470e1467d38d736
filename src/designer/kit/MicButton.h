#pragma once

// The round microphone button beside a sentence field: "mic.fill" on a faint accent disc, "waveform"
// on red while it listens.

#include <QAbstractButton>

#include <functional>

namespace kv {

class MicButton final : public QAbstractButton
{
public:
    // What dictation hears: the heard text, or a failure message (the bool says which: true heard).
    using Dictation = std::function<void(const QString& language, std::function<void(bool heard, QString text)>)>;

    explicit MicButton(QWidget* parent = nullptr);

    // The designer's own dictation: the shared language service, which answers with its reason
    // where it does not listen.
    static Dictation designerDictation();
    // Asks the dictation in the person's language (English when the locale names none) and hands
    // its answer to `take` on the receiver's thread, after a hop also when it came at once; nothing
    // when the receiver is gone by then.
    static void listen(const Dictation& dictation, QObject* receiver, std::function<void(bool heard, QString text)> take);

    void setListening(bool listening);
    bool isListening() const { return m_listening; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_listening = false;
};

} // namespace kv
