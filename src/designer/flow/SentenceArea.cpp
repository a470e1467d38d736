/*
 * Turns one typed or dictated sentence into steps of the sheet's flow. makeNodes and a finished
 * dictation both go through startHandOver, which marks the area as busy and starts the
 * readSentence coroutine; that awaits the replaceable reader and then writes the steps and a note
 * to the store. m_thinking, m_listening, m_problem and m_unclear hold the state, and refreshStates
 * carries it to the widgets, so code that changes one of them has to call it afterwards. The store
 * is still written to if the area is destroyed during the reading; the widgets are then left
 * alone.
 */
#include "designer/flow/SentenceArea.h"
#include "designer/flow/FlowSidePanelParts.h"
#include "designer/flow/FlowSheet.h"

#include "core/authoring/ExampleSentences.h"
#include "core/models/behaviour/HandlerNote.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/MicButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "preview/DeviceIntelligence.h"
#include "store/ProjectStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <typeinfo>

namespace kv {

namespace {

QString trimmedSentence(const QString& text)
{
    return text.trimmed();
}

// Only spaces and tabs count for the button, as the field holds one line.
bool sentenceIsBlank(const QString& text)
{
    // Empty text counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

SentenceArea::Reader SentenceArea::rulesReader()
{
    // The parameters are taken by value because the coroutine keeps its own copies across the
    // wait; references could outlive what they point to.
    return [](QString sentence, KelvasterObjectPtr object, ActionTrigger, KScreenPtr screen,
              std::shared_ptr<KelvasterProject> project)
               -> QCoro::Task<std::expected<SentenceParser::Reading, QString>> {
        // The reading is a task of its own: the hand-over returns before it runs.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return SentenceParser::parse(sentence, object, screen, *project);
    };
}

SentenceArea::SentenceArea(WireSheetView& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_reader(rulesReader())
{
    m_dictation = MicButton::designerDictation();
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_mic = new MicButton(this);
    connect(m_mic, &QAbstractButton::clicked, this, [this] { dictate(); });
    row->addWidget(m_mic);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setFont(FlowLook::systemFont(12));
    m_field->setObjectName(u"sentenceField"_qs);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { makeNodes(); });
    connect(m_field, &QLineEdit::textChanged, this, [this] { refreshStates(); });
    row->addWidget(m_field, 1);
    m_module = new ChromeButton(QString(), u"shippingbox"_qs, false, [this] { m_sheet.startModuleNaming(); }, this);
    row->addWidget(m_module);
    m_make = new ChromeButton(u"Make nodes"_qs, u"sparkles"_qs, false, [this] { makeNodes(); }, this);
    row->addWidget(m_make);
    m_progress = new QProgressBar(this);
    // An empty range makes Qt show a busy indicator instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(16, 16);
    row->addWidget(m_progress);
    column->addLayout(row);
    m_problemLabel = FlowLook::wrapping(QString(), FlowLook::systemFont(11), FlowLook::orange(), this);
    m_problemLabel->setObjectName(u"sentenceProblem"_qs);
    column->addWidget(m_problemLabel);
    m_unclearLines = new QVBoxLayout;
    m_unclearLines->setSpacing(4);
    column->addLayout(m_unclearLines);
    refresh();
}

QAbstractButton* SentenceArea::micButton() const
{
    return m_mic;
}

QString SentenceArea::placeholderFor(const KelvasterObject& object)
{
    using ExampleSentences::Subject;
    // typeid compares the exact class, so an object of a class derived from KMap gets the general
    // example, not the map's.
    const std::type_info& type = typeid(object);
    if (type == typeid(KMap)) return ExampleSentences::sayWhatShouldHappen(Subject::map);
    if (type == typeid(KListBox)) return ExampleSentences::sayWhatShouldHappen(Subject::listBox);
    if (type == typeid(KScreen)) return ExampleSentences::sayWhatShouldHappen(Subject::screen);
    return ExampleSentences::sayWhatShouldHappen(Subject::other);
}

QString SentenceArea::resultText(qsizetype steps)
{
    if (steps == 0) return u"no nodes"_qs;
    return QString::number(steps) + u" node"_qs + (steps == 1 ? u""_qs : u"s"_qs);
}

QString SentenceArea::unclearText(const QString& part)
{
    return u"Not understood: \u201C"_qs + part + u"\u201D \u2014 say it differently, or pull a cable into the open."_qs;
}

QStringList SentenceArea::unclearLines() const
{
    QStringList lines;
    for (int i = 0; i < m_unclearLines->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(m_unclearLines->itemAt(i)->widget())) lines << label->text();
    return lines;
}

void SentenceArea::refresh()
{
    if (const auto object = m_sheet.sheetObject()) m_field->setPlaceholderText(placeholderFor(*object));
    const qsizetype selected = m_sheet.store().selectedStepIDs().size();
    m_module->setVisible(selected >= 2);
    m_module->setTitle(u"Make a module of these "_qs + QString::number(selected));
    refreshStates();
}

void SentenceArea::refreshStates()
{
    m_mic->setListening(m_listening);
    m_make->setVisible(!m_thinking);
    m_make->setEnabled(!sentenceIsBlank(m_field->text()));
    m_progress->setVisible(m_thinking);
    m_problemLabel->setVisible(m_problem.has_value());
    m_problemLabel->setText(m_problem.value_or(QString()));
    // This runs on each change of the typed text, so the orange lines are rebuilt just when their
    // wording differs from what the labels show now.
    if (unclearLines() != [this] {
            QStringList wanted;
            for (const auto& part : m_unclear)
                wanted << unclearText(part);
            return wanted;
        }()) {
        FlowLook::clear(m_unclearLines);
        for (const auto& part : m_unclear)
            m_unclearLines->addWidget(FlowLook::wrapping(unclearText(part), FlowLook::systemFont(11), FlowLook::orange(), this));
    }
}

void SentenceArea::makeNodes()
{
    startHandOver(m_sheet.sheetObject(), m_sheet.sheetScreen());
}

void SentenceArea::startHandOver(const KelvasterObjectPtr& object, const KScreenPtr& screen)
{
    const QString sentence = trimmedSentence(m_field->text());
    // m_thinking lets one reading run at a time; a second request is dropped, not queued.
    if (sentence.isEmpty() || m_thinking || !object || !screen) return;
    // The trigger is read now and passed along, so picking another event during the reading does
    // not send the steps there.
    const ActionTrigger trigger = m_sheet.flowTrigger();
    m_thinking = true;
    m_problem.reset();
    m_unclear.clear();
    refreshStates();
    // The coroutine runs on after this task object is gone; QCoro does not cancel it.
    QCoro::Task<> reading = readSentence(sentence, object, trigger, screen, m_listening);
    Q_UNUSED(reading);
}

QCoro::Task<> SentenceArea::readSentence(QString sentence, KelvasterObjectPtr object, ActionTrigger trigger,
                                         KScreenPtr screen, bool spoken)
{
    // Both the area and the store can be destroyed while the reader is awaited. These pointers
    // then turn null, so they must be tested after the wait before a member is used.
    QPointer<SentenceArea> self(this);
    QPointer<ProjectStore> store(&m_sheet.store());
    const auto answer = co_await m_reader(sentence, object, trigger, screen, store->project());
    if (!store) co_return;
    if (!answer) {
        // After a failure the sentence stays in the field, so the person can change it and try
        // again.
        if (self) {
            m_problem = answer.error();
            m_thinking = false;
            refreshStates();
        }
        co_return;
    }
    if (self) m_unclear = answer->unclear;
    store->insertSteps(answer->steps, StepOwner::handler(object->id, trigger), ProjectStore::StepChain::top(), nullptr);
    // The note is written even if the sentence gave no steps; its result then reads "no nodes".
    HandlerNote note;
    note.id = QUuid::createUuid();
    note.text = sentence;
    note.date = QDateTime::currentDateTimeUtc();
    note.spoken = spoken;
    note.result = resultText(answer->steps.size());
    store->addHandlerNote(note, object, trigger);
    // From here on the code touches the area's own members, while the store's part above is
    // already done.
    if (!self) co_return;
    if (answer->steps.isEmpty() && answer->unclear.isEmpty()) m_problem = u"Nothing in that sentence became a step."_qs;
    m_field->clear();
    m_thinking = false;
    refreshStates();
}

void SentenceArea::dictate()
{
    if (m_listening) return;
    m_listening = true;
    refreshStates();
    // Object and screen are held from the moment listening starts, so the steps go to what was on
    // the sheet then, even if it shows something else when the words arrive.
    const KelvasterObjectPtr object = m_sheet.sheetObject();
    const KScreenPtr screen = m_sheet.sheetScreen();
    MicButton::listen(m_dictation, this,
                      [this, object, screen](bool heard, QString text) { takeDictation(heard, text, object, screen); });
}

// When nothing was heard, the text is the message to show. Otherwise startHandOver has to run
// before m_listening is cleared, because it passes that flag on as the note's spoken mark.
void SentenceArea::takeDictation(bool heard, const QString& text, const KelvasterObjectPtr& object,
                                 const KScreenPtr& screen)
{
    if (heard) {
        m_field->setText(text);
        startHandOver(object, screen);
    } else {
        m_problem = text;
    }
    m_listening = false;
    refreshStates();
}

} // namespace kv
