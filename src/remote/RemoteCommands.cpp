/*
 * Dispatches a JSON command to a handler by the command's word. One static table gives each word
 * its handlers: free ones need no open project, quick ones answer at once on the front project's
 * store, and awaited ones are coroutines. runAsync() takes the awaited route when the entry calls
 * for it and leaves the rest to run(), which tries a free handler, then requires a store, then
 * tries a quick one. Both find the entry through the same index, built once from the table. A few
 * handler bodies follow at the end, among them those for papers and AI design.
 */
#include "remote/RemoteCommands.h"
#include "remote/RemoteAnswers.h"

#include "ai/AIDesignSession.h"
#include "remote/RemoteDesign.h"
#include "storage/DesignerSettings.h"

#include <QHash>

namespace kv {

namespace {

using RemoteCommandEntry = RemoteControl::Commands::Command;
using RemoteCommandHandlers = RemoteControl::Commands;

// A command that answers at once.
constexpr RemoteCommandEntry quickRemoteCommand(QStringView word, RemoteCommandHandlers::Quick handler)
{
    // The trailing true plays no part in dispatch: a quick entry never runs long, and run() counts
    // it itself.
    return RemoteCommandEntry{word, nullptr, handler, nullptr, {}, true};
}

// A long-running command; `counted` when it counts as a command taken.
constexpr RemoteCommandEntry awaitedRemoteCommand(QStringView word, RemoteCommandHandlers::Awaited handler,
                                                  bool counted)
{
    // Leaving the condition empty makes runsLong() true whatever the command holds. As there is no
    // quick handler, such a word works through runAsync() alone.
    return RemoteCommandEntry{word, nullptr, nullptr, handler, {}, counted};
}

// Each row holds the word, the free, quick and awaited handlers, the condition for awaiting, and
// whether the awaited route counts. A new command needs a row here with a word not yet taken;
// find() and commandWords() both read this table. Two words may share a handler, as "simulators"
// and "devices" do.
const RemoteCommandEntry remoteCommandTable[] = {
    {u"window", &RemoteCommandHandlers::window, nullptr, nullptr, {}, false},

    // History and files
    quickRemoteCommand(u"undo", &RemoteCommandHandlers::undo),
    quickRemoteCommand(u"redo", &RemoteCommandHandlers::redo),
    quickRemoteCommand(u"dirty", &RemoteCommandHandlers::dirty),
    quickRemoteCommand(u"save", &RemoteCommandHandlers::save),
    quickRemoteCommand(u"reload", &RemoteCommandHandlers::reload),

    // Reading and selecting
    quickRemoteCommand(u"state", &RemoteCommandHandlers::state),
    quickRemoteCommand(u"screens", &RemoteCommandHandlers::screens),
    quickRemoteCommand(u"objects", &RemoteCommandHandlers::objects),
    quickRemoteCommand(u"inspect", &RemoteCommandHandlers::inspect),
    quickRemoteCommand(u"select", &RemoteCommandHandlers::select),
    quickRemoteCommand(u"screen", &RemoteCommandHandlers::screen),

    // Objects, screens and folders
    quickRemoteCommand(u"add", &RemoteCommandHandlers::add),
    quickRemoteCommand(u"delete", &RemoteCommandHandlers::deleteObject),
    quickRemoteCommand(u"move", &RemoteCommandHandlers::move),
    quickRemoteCommand(u"rename", &RemoteCommandHandlers::rename),
    quickRemoteCommand(u"set", &RemoteCommandHandlers::set),
    quickRemoteCommand(u"duplicate", &RemoteCommandHandlers::duplicate),
    quickRemoteCommand(u"copy", &RemoteCommandHandlers::copy),
    quickRemoteCommand(u"paste", &RemoteCommandHandlers::paste),
    quickRemoteCommand(u"removescreen", &RemoteCommandHandlers::removeScreen),
    quickRemoteCommand(u"duplicatescreen", &RemoteCommandHandlers::duplicateScreen),
    quickRemoteCommand(u"folder", &RemoteCommandHandlers::folder),

    // The designer's windows and state
    quickRemoteCommand(u"ping", &RemoteCommandHandlers::ping),
    quickRemoteCommand(u"tab", &RemoteCommandHandlers::tab),
    quickRemoteCommand(u"sheet", &RemoteCommandHandlers::sheet),
    quickRemoteCommand(u"sidebar", &RemoteCommandHandlers::sidebar),
    quickRemoteCommand(u"navigator", &RemoteCommandHandlers::navigator),
    quickRemoteCommand(u"areas", &RemoteCommandHandlers::areas),
    quickRemoteCommand(u"modules", &RemoteCommandHandlers::modules),
    quickRemoteCommand(u"openmodules", &RemoteCommandHandlers::openModules),
    quickRemoteCommand(u"datasheet", &RemoteCommandHandlers::dataSheet),
    quickRemoteCommand(u"reloadsample", &RemoteCommandHandlers::reloadSample),
    quickRemoteCommand(u"importparts", &RemoteCommandHandlers::importParts),
    quickRemoteCommand(u"designstate", &RemoteCommandHandlers::designState),

    // Examples, starters and the windows of the desktop
    quickRemoteCommand(u"vidozo", &RemoteCommandHandlers::vidozo),
    quickRemoteCommand(u"addressbook", &RemoteCommandHandlers::addressBook),
    quickRemoteCommand(u"starter", &RemoteCommandHandlers::starter),
    quickRemoteCommand(u"activate", &RemoteCommandHandlers::activate),
    quickRemoteCommand(u"alert", &RemoteCommandHandlers::alert),

    // Steps, flows and the project's parts
    quickRemoteCommand(u"action", &RemoteCommandHandlers::action),
    quickRemoteCommand(u"step", &RemoteCommandHandlers::step),
    quickRemoteCommand(u"condition", &RemoteCommandHandlers::condition),
    quickRemoteCommand(u"wire", &RemoteCommandHandlers::wire),
    quickRemoteCommand(u"table", &RemoteCommandHandlers::table),
    quickRemoteCommand(u"module", &RemoteCommandHandlers::module),
    quickRemoteCommand(u"variable", &RemoteCommandHandlers::variable),
    quickRemoteCommand(u"sizes", &RemoteCommandHandlers::sizes),
    quickRemoteCommand(u"readout", &RemoteCommandHandlers::readout),
    quickRemoteCommand(u"flow", &RemoteCommandHandlers::flow),
    quickRemoteCommand(u"screenshot", &RemoteCommandHandlers::screenshot),
    // Writes the project at once; with "build": true it then builds it, which takes long.
    {u"export", nullptr, &RemoteCommandHandlers::exportProject, &RemoteCommandHandlers::buildCheck, u"build",
     false},

    // The wiring board
    quickRemoteCommand(u"board", &RemoteCommandHandlers::board),
    quickRemoteCommand(u"makemodule", &RemoteCommandHandlers::makeModule),
    quickRemoteCommand(u"extract", &RemoteCommandHandlers::extract),

    // The preview: starting a play and answering at once
    quickRemoteCommand(u"runtime", &RemoteCommandHandlers::runtime),
    quickRemoteCommand(u"back", &RemoteCommandHandlers::back),
    quickRemoteCommand(u"dismissalert", &RemoteCommandHandlers::dismissAlert),
    quickRemoteCommand(u"data", &RemoteCommandHandlers::data),
    quickRemoteCommand(u"device", &RemoteCommandHandlers::device),
    quickRemoteCommand(u"tap", &RemoteCommandHandlers::tap),
    quickRemoteCommand(u"type", &RemoteCommandHandlers::type),
    quickRemoteCommand(u"toggle", &RemoteCommandHandlers::toggle),

    // The preview: awaiting the play before the answer
    awaitedRemoteCommand(u"mode", &RemoteCommandHandlers::mode, true),
    awaitedRemoteCommand(u"area", &RemoteCommandHandlers::area, true),
    awaitedRemoteCommand(u"appevent", &RemoteCommandHandlers::appEvent, true),
    awaitedRemoteCommand(u"walk", &RemoteCommandHandlers::walk, true),
    awaitedRemoteCommand(u"try", &RemoteCommandHandlers::tryFlow, true),
    awaitedRemoteCommand(u"fetch", &RemoteCommandHandlers::fetch, true),

    // Phones and app tests
    quickRemoteCommand(u"tests", &RemoteCommandHandlers::tests),
    quickRemoteCommand(u"removetest", &RemoteCommandHandlers::removeTest),
    quickRemoteCommand(u"simulators", &RemoteCommandHandlers::devices),
    quickRemoteCommand(u"devices", &RemoteCommandHandlers::devices),
    quickRemoteCommand(u"reports", &RemoteCommandHandlers::reports),
    quickRemoteCommand(u"live", &RemoteCommandHandlers::live),
    quickRemoteCommand(u"livestate", &RemoteCommandHandlers::liveState),

    // Sentences, imports, papers, tests, phones and scripts
    awaitedRemoteCommand(u"say", &RemoteCommandHandlers::say, false),
    awaitedRemoteCommand(u"import", &RemoteCommandHandlers::importTables, false),
    awaitedRemoteCommand(u"ask", &RemoteCommandHandlers::ask, false),
    awaitedRemoteCommand(u"paper", &RemoteCommandHandlers::paper, false),
    awaitedRemoteCommand(u"trysheet", &RemoteCommandHandlers::trySheet, false),
    awaitedRemoteCommand(u"sheets", &RemoteCommandHandlers::papers, false),
    awaitedRemoteCommand(u"papers", &RemoteCommandHandlers::papers, false),
    awaitedRemoteCommand(u"addtest", &RemoteCommandHandlers::addTest, false),
    awaitedRemoteCommand(u"run", &RemoteCommandHandlers::run, true),
    awaitedRemoteCommand(u"design", &RemoteCommandHandlers::design, true),
    awaitedRemoteCommand(u"script", &RemoteCommandHandlers::script, true),
};

} // namespace

// Chooses the route for this one call, not for the word as such. "export" has two handlers: with
// "build": true it is awaited, otherwise it goes to run() and its quick handler.
bool RemoteControl::Commands::Command::runsLong(const QJsonObject& command) const
{
    if (!awaited) return false;
    // The condition must be the JSON boolean true; a missing key, the number 1 or the text "true"
    // all mean no.
    return awaitedWhen.isEmpty() || command.value(awaitedWhen.toString()) == QJsonValue(true);
}

// The span views a static array, so entries taken from it stay valid while the program runs.
std::span<const RemoteControl::Commands::Command> RemoteControl::Commands::table()
{
    return remoteCommandTable;
}

// The match is exact and case-sensitive. An unknown word gives null, which run() and runAsync()
// check before they use the entry.
const RemoteControl::Commands::Command* RemoteControl::Commands::find(const QString& word)
{
    // Built on the first call and kept from then on. The values point into the static table and
    // are not owned by the hash.
    static const QHash<QString, const Command*> byWord = [] {
        QHash<QString, const Command*> made;
        for (const Command& command : remoteCommandTable) {
            // Where assertions are compiled in, a repeated word stops the program on the first
            // lookup; elsewhere the later row would replace the earlier one in this index.
            Q_ASSERT_X(!made.contains(command.word.toString()), "RemoteControl::Commands",
                       "a command word is listed twice");
            made.insert(command.word.toString(), &command);
        }
        return made;
    }();
    return byWord.value(word, nullptr);
}

QStringList RemoteControl::commandWords()
{
    QStringList words;
    // Walks the table and not the index, so the words keep the table's order, which a hash would
    // not give.
    for (const Commands::Command& command : Commands::table())
        words.append(command.word.toString());
    return words;
}

// Takes the command by value because a coroutine may suspend: the copy lives in its frame, while a
// reference could outlast the caller's object.
QCoro::Task<QJsonObject> RemoteControl::runAsync(QJsonObject command)
{
    const QString word = commandWord(command);
    const Commands::Command* entry = Commands::find(word);
    if (entry && entry->runsLong(command)) {
        // The host's callback may be unset, which is treated like having no open project.
        ProjectStore* store = m_host.frontStore ? m_host.frontStore() : nullptr;
        if (!store) co_return errorAnswer(u"No project open"_qs);
        // Counted before the handler starts, so a command that then fails has been counted too.
        // Entries with the flag off, such as "say", are not counted on this route.
        if (entry->countsAwaited) count(word);
        // The store goes along as a plain pointer and this object as a reference, so both must
        // live until the handler has finished. The word was read earlier, before the command is
        // moved away.
        co_return co_await entry->awaited(*this, std::move(command), store);
    }
    // Free and quick commands, unknown words and an "export" without a build all end up here.
    co_return run(command);
}

QJsonObject RemoteControl::run(const QJsonObject& command)
{
    const QString word = commandWord(command);
    const Commands::Command* entry = Commands::find(word);
    // Free commands come before the store check, since "window" has to work when no project is
    // open. They return without being counted.
    if (entry && entry->free) return entry->free(*this, command);
    ProjectStore* store = m_host.frontStore ? m_host.frontStore() : nullptr;
    // With no project open, even an unknown word gets this answer and not the one about unknown
    // commands.
    if (!store) return errorAnswer(u"No project open"_qs);
    // Stands after the store check and before the handler is looked at: a command refused for want
    // of a project is not counted, an unknown word is.
    count(word);
    if (entry && entry->quick) return entry->quick(*this, command, *store);
    // Reached by unknown words, and also by words with only an awaited handler, such as "walk",
    // when they are passed straight to run().
    return errorAnswer(u"Unknown command '"_qs + word + u"'"_qs);
}

// --- Commands that answer in this file

QJsonObject RemoteControl::Commands::window(RemoteControl& remote, const QJsonObject&)
{
    // "open" means a front project exists. "opening" says only that the host accepted the request
    // for a window; sending the command again tells whether a project is there by then.
    if (remote.m_host.frontStore && remote.m_host.frontStore()) return okAnswer(u"open"_qs);
    if (remote.m_host.openProjectWindow && remote.m_host.openProjectWindow()) return okAnswer(u"opening"_qs);
    return errorAnswer(u"No New Project menu item"_qs);
}

namespace {

// A session supplied by the host goes before the shared one. The caller gets a reference and does
// not own the session.
AIDesignSession& remoteDesignSession(const RemoteControl::Host& host)
{
    return host.designSession ? *host.designSession : AIDesignSession::shared();
}

// Chosen separately from the session, so a host may replace one and leave the other shared.
DesignerSettings& remoteDesignSettings(const RemoteControl::Host& host)
{
    return host.designSettings ? *host.designSettings : DesignerSettings::shared();
}

} // namespace

QJsonObject RemoteControl::Commands::designState(RemoteControl& remote, const QJsonObject&, ProjectStore&)
{
    // Only whether a key is present is passed on, not the key itself.
    return okAnswer(RemoteDesign::designState(remoteDesignSession(remote.m_host),
                                              remoteDesignSettings(remote.m_host).hasAPIKey()));
}

QCoro::Task<QJsonObject> RemoteControl::Commands::say(RemoteControl&, QJsonObject command,
                                                      ProjectStore* store)
{
    // Nothing is awaited here: sayArguments() returns its answer directly, and the coroutine form
    // is what the table's awaited slot requires.
    co_return sayArguments(command, *store);
}

QCoro::Task<QJsonObject> RemoteControl::Commands::trySheet(RemoteControl&, QJsonObject command,
                                                           ProjectStore* store)
{
    co_return trySheetCommand(command, *store);
}

// Serves both "sheets" and "papers" and ignores the command's fields. A project without papers
// gives an empty array in an ok answer, not an error.
QCoro::Task<QJsonObject> RemoteControl::Commands::papers(RemoteControl&, QJsonObject, ProjectStore* store)
{
    QJsonArray papers;
    for (const auto& paper : store->project()->papers)
        papers.append(paperEntry(*paper, *store));
    co_return okAnswer(papers);
}

QCoro::Task<QJsonObject> RemoteControl::Commands::design(RemoteControl& remote, QJsonObject command,
                                                         ProjectStore* store)
{
    // Waits for the whole design task, so the answer comes only once that has finished. Session
    // and settings are picked from the host when the command starts, in the same way as for
    // designState().
    co_return co_await RemoteDesign::design(std::move(command), store,
                                            {remoteDesignSession(remote.m_host),
                                             remoteDesignSettings(remote.m_host),
                                             remote.m_host.openDesignWindow, nullptr});
}

} // namespace kv
