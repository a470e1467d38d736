#pragma once

// The remote control's command words: one table (RemoteCommands.cpp) names every word the folder
// understands, the function that carries it out and whether it runs long: each row points at the
// command's body. The bodies live in the files of their families; as members of a class nested in
// RemoteControl they read its argument readers, lookups and views unqualified. Only the remote folder
// includes this header.

#include "remote/RemoteControl.h"

#include <QStringView>

#include <span>

namespace kv {

struct RemoteControl::Commands
{
    // A command that needs no open project.
    using Free = QJsonObject (*)(RemoteControl& remote, const QJsonObject& command);
    // A command that answers at once, against the front project window's store.
    using Quick = QJsonObject (*)(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    // A long-running command: awaited before it answers, so the windows go on meanwhile.
    using Awaited = QCoro::Task<QJsonObject> (*)(RemoteControl& remote, QJsonObject command,
                                                 ProjectStore* store);

    struct Command
    {
        QStringView word;
        Free free = nullptr;
        Quick quick = nullptr;
        Awaited awaited = nullptr;
        // With both handlers: the key whose true value makes the command long-running; the quick
        // handler runs otherwise.
        QStringView awaitedWhen = {};
        // Whether an awaited run counts as a command taken (a quick run always does).
        bool countsAwaited = true;

        bool runsLong(const QJsonObject& command) const;
    };

    // Every command, one entry per word, in the order the reference lists their families.
    static std::span<const Command> table();
    // The entry of a lower-case word; none for a word of no command.
    static const Command* find(const QString& word);

    // --- Opening a window
    static QJsonObject window(RemoteControl& remote, const QJsonObject& command);

    // --- History and files
    static QJsonObject undo(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject redo(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject dirty(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject save(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject reload(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- Reading and selecting
    static QJsonObject state(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject screens(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject objects(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject inspect(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject select(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject screen(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- Objects, screens and folders
    static QJsonObject add(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject deleteObject(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject move(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject rename(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject set(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject duplicate(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject copy(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject paste(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject removeScreen(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject duplicateScreen(RemoteControl& remote, const QJsonObject& command,
                                       ProjectStore& store);
    static QJsonObject folder(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- The designer's windows and state
    static QJsonObject ping(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject tab(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject sheet(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject sidebar(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject navigator(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject areas(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject modules(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject openModules(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject dataSheet(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject reloadSample(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject importParts(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject designState(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- Examples, starters and the windows of the desktop
    static QJsonObject vidozo(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject addressBook(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject starter(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject activate(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject alert(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- Steps, flows and the project's parts
    // A step at the end of the flow, into a holder's list, or (replacing) as the flow's only step.
    static QJsonObject addStep(const QJsonObject& command, ProjectStore& store, bool replaces);
    static QJsonObject action(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject step(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject condition(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject wire(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject table(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject module(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject variable(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    // How a screen fits every phone size.
    static QJsonObject sizes(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject readout(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject flow(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    // Photographs one of the designer's windows, or the booted simulator's screen.
    static QJsonObject screenshot(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    // Writes the Xcode project folder into "to", else into the Downloads folder.
    static QJsonObject exportProject(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- The wiring board
    static QJsonObject board(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject makeModule(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject extract(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- The preview: commands that start a play and answer at once
    static QJsonObject runtime(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject back(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject dismissAlert(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject data(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject device(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject tap(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject type(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject toggle(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- The preview: commands that await their play
    static QCoro::Task<QJsonObject> mode(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> area(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> appEvent(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> walk(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> tryFlow(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> fetch(RemoteControl& remote, QJsonObject command, ProjectStore* store);

    // --- Phones and app tests
    static QJsonObject tests(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject removeTest(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject devices(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject reports(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject live(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);
    static QJsonObject liveState(RemoteControl& remote, const QJsonObject& command, ProjectStore& store);

    // --- Long-running commands: sentences, imports, papers, tests, builds and scripts
    static QCoro::Task<QJsonObject> say(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> importTables(RemoteControl& remote, QJsonObject command,
                                                 ProjectStore* store);
    // Answers a question about the running app from its trace and state, and logs both.
    static QCoro::Task<QJsonObject> ask(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    // A photographed paper form read into a built app, adopted as the open project on request.
    static QCoro::Task<QJsonObject> paper(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> trySheet(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> papers(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> addTest(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    // Exports as "export" does, then builds the exported project for the simulator and answers
    // how that went.
    static QCoro::Task<QJsonObject> buildCheck(RemoteControl& remote, QJsonObject command,
                                               ProjectStore* store);
    // Puts the project on the simulator or phone the command names and answers once it runs.
    static QCoro::Task<QJsonObject> run(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> design(RemoteControl& remote, QJsonObject command, ProjectStore* store);
    // Runs the commands in order, each awaited; stops at the first failure unless told not to.
    static QCoro::Task<QJsonObject> script(RemoteControl& remote, QJsonObject command, ProjectStore* store);
};

} // namespace kv
