// A list of commands run one after another from one command file, each awaited before the next
// starts, answered once with every step's answer.

#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <QCoro/QCoroTimer>
#include <QLocale>

namespace kv {

namespace {

// The most steps one script takes: a script is one command file, and its answer holds an answer
// for every step.
constexpr qsizetype longestScript = 1000;

} // namespace

QCoro::Task<QJsonObject> RemoteControl::Commands::script(RemoteControl& remote, QJsonObject command,
                                                         ProjectStore*)
{
    const QJsonValue commands = command.value(u"commands"_qs);
    const QJsonArray steps = commands.toArray();
    if (!commands.isArray() ||
        std::any_of(steps.begin(), steps.end(), [](const QJsonValue& step) { return !step.isObject(); }))
        co_return errorAnswer(u"script needs a commands array"_qs);
    if (steps.size() > longestScript)
        co_return errorAnswer(u"A script may hold at most %1 commands, and this one holds %2. Split it into "
                              "several command files."_qs.arg(QLocale().toString(longestScript),
                                                              QLocale().toString(steps.size())));
    const bool stopsOnError = flag(command, u"stopOnError"_qs).value_or(true);

    QPointer<RemoteControl> self(&remote);
    QJsonArray answers;
    for (const QJsonValue& step : steps) {
        // Each step is a turn of the event loop of its own, as separate command files are: what a
        // step leaves to be deleted later is deleted before the next, and the window stays live.
        if (!answers.isEmpty()) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self) co_return errorAnswer(u"The remote control has stopped"_qs);
        const QJsonObject answer = co_await remote.runAsync(step.toObject());
        if (!self) co_return errorAnswer(u"The remote control has stopped"_qs);
        answers.append(answer);
        if (answer.value(u"ok"_qs) == QJsonValue(true) || !stopsOnError) continue;
        // The failed step's error goes on as it was, whatever JSON it is.
        const QJsonValue error = answer.contains(u"error"_qs) ? answer.value(u"error"_qs) : u"step failed"_qs;
        co_return QJsonObject{{u"ok"_qs, false}, {u"error"_qs, error}, {u"result"_qs, answers}};
    }
    co_return okAnswer(answers);
}

} // namespace kv
