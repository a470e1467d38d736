// The long commands that take a sentence: a question about the running app, and a sentence about
// what an object's event should do, which becomes steps of its flow.

#include "ai/SentenceParser.h"
#include "core/authoring/Narration.h"
#include "preview/DeviceIntelligence.h"
#include "preview/RunningAppAnswers.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

QCoro::Task<QJsonObject> RemoteControl::Commands::ask(RemoteControl&, QJsonObject command,
                                                      ProjectStore* store)
{
    const auto question = text(command, u"text"_qs);
    if (!question || question->isEmpty()) co_return errorAnswer(u"ask needs a text"_qs);
    const bool modelAllowed = flag(command, u"rules"_qs) != true;
    QPointer<ProjectStore> alive(store);
    const AppAnswer answer = co_await answerAboutRunningApp(*question, store->runningApp(), modelAllowed,
                                                            DeviceIntelligence::shared());
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    store->log().addAnswer(*question, answer.text);
    co_return okAnswer(QJsonObject{
        {u"answer"_qs, answer.text},
        {u"byRule"_qs, answer.byRule},
        {u"facts"_qs, QJsonArray::fromStringList(runningAppFacts(store->runningApp(), *question))},
    });
}

QJsonObject remote::sayArguments(const QJsonObject& command, ProjectStore& store)
{
    const KelvasterObjectPtr object = objectNamed(command.value(u"name"_qs), store);
    const KScreenPtr screen = object ? store.project()->screenContaining(object->id) : nullptr;
    if (!screen) return errorAnswer(u"Unknown object"_qs);
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *object);
    if (!trigger) return errorAnswer(object->kindName() + u" has no events"_qs);
    const auto sentence = text(command, u"text"_qs);
    if (!sentence || sentence->isEmpty()) return errorAnswer(u"say needs a text"_qs);
    return sayCommand(*sentence, object, *trigger, screen, store);
}

QJsonObject remote::sayCommand(const QString& sentence, const KelvasterObjectPtr& object,
                               ActionTrigger trigger, const KScreenPtr& screen, ProjectStore& store)
{
    // The rules read the sentence; the parts they leave stay unclear, as there is no on-device
    // model here to ask about them.
    const SentenceParser::Reading reading = SentenceParser::parse(sentence, object, screen, *store.project());
    store.insertSteps(reading.steps, StepOwner::handler(object->id, trigger), ProjectStore::StepChain::top(),
                      nullptr);
    QString asked;
    // A step that needs the phone's camera, location, … declares it with the usual sentence.
    if (store.permissionAsk()) {
        const AppCapability::Kind kind = store.permissionAsk()->kind;
        asked = title(kind);
        store.answerPermission(true, defaultUsage(kind));
    }

    const qsizetype cards = reading.steps.size();
    HandlerNote note;
    note.id = QUuid::createUuid();
    note.text = sentence;
    note.date = store.clock()->now();
    note.result = QString::number(cards) + (cards == 1 ? u" card"_qs : u" cards"_qs);
    if (!reading.unclear.isEmpty()) note.result += u"; not understood: "_qs + reading.unclear.join(u", "_qs);
    store.addHandlerNote(note, object, trigger);

    // Each card as its whole sentence, with what it asks first and the condition it runs under, so
    // that the cards say everything the sentence was read as.
    QStringList said;
    const StepSentence sentences(*store.project(), *screen);
    for (const ActionRulePtr& step : reading.steps)
        said.append(sentences.told(*step));
    return okAnswer(QJsonObject{
        {u"cards"_qs, QJsonArray::fromStringList(said)},
        {u"unclear"_qs, QJsonArray::fromStringList(reading.unclear)},
        {u"asked"_qs, asked},
        {u"notes"_qs, QJsonArray()},
    });
}

} // namespace kv
