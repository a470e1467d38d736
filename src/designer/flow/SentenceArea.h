#pragma once

// The flow sheet's sentence area: the person says in one sentence what should happen on the flow's
// event. "Make nodes" (or Return) hands the sentence to the sentence reader; the steps it read are
// appended to the end of the flow, a note of what was said is left on the flow's handler, and every
// part that stayed unclear gets an orange line of its own. While two or more nodes are selected the
// row offers to make them a module.

#include "ai/SentenceParser.h"
#include "core/models/behaviour/ActionTrigger.h"
#include "designer/kit/MicButton.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class WireSheetView;

class SentenceArea final : public QWidget
{
    Q_OBJECT
public:
    // Reads a sentence about the object's event into steps and the parts left unclear; fails with a
    // sentence for the person.
    using Reader = std::function<QCoro::Task<std::expected<SentenceParser::Reading, QString>>(
        QString sentence, KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen,
        std::shared_ptr<KelvasterProject> project)>;
    using Dictation = MicButton::Dictation;

    SentenceArea(WireSheetView& sheet, QWidget* parent = nullptr);

    // The rule-based reader; this system has no on-device model to ask about the unclear parts.
    static Reader rulesReader();
    void setReader(Reader reader) { m_reader = std::move(reader); }
    void setDictation(Dictation dictation) { m_dictation = std::move(dictation); }

    // The example sentence for the sheet's object, by its exact class.
    static QString placeholderFor(const KelvasterObject& object);
    // "1 node", "3 nodes", or "no nodes".
    static QString resultText(qsizetype steps);
    static QString unclearText(const QString& part);

    // The hand-over of the sentence typed (Return or "Make nodes").
    void makeNodes();
    // The microphone button.
    void dictate();

    bool isThinking() const { return m_thinking; }
    bool isListening() const { return m_listening; }
    const std::optional<QString>& problem() const { return m_problem; }
    const QStringList& unclear() const { return m_unclear; }

    QAbstractButton* micButton() const;
    QLineEdit* field() const { return m_field; }
    ChromeButton* moduleButton() const { return m_module; }
    ChromeButton* makeNodesButton() const { return m_make; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* problemLabel() const { return m_problemLabel; }
    QStringList unclearLines() const;

    // Follows the sheet: its object's example, the module button, the states.
    void refresh();

private:
    QCoro::Task<> readSentence(QString sentence, KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen,
                               bool spoken);
    void takeDictation(bool heard, const QString& text, const KelvasterObjectPtr& object, const KScreenPtr& screen);
    void startHandOver(const KelvasterObjectPtr& object, const KScreenPtr& screen);
    void refreshStates();

    WireSheetView& m_sheet;
    Reader m_reader;
    Dictation m_dictation;
    bool m_thinking = false;
    bool m_listening = false;
    std::optional<QString> m_problem;
    QStringList m_unclear;

    MicButton* m_mic = nullptr;
    QLineEdit* m_field = nullptr;
    ChromeButton* m_module = nullptr;
    ChromeButton* m_make = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_problemLabel = nullptr;
    QVBoxLayout* m_unclearLines = nullptr;
};

} // namespace kv
