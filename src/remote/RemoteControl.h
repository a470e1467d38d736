#pragma once

// Lets another program drive the designer without a network: it drops JSON command files into
// the remote folder's "in", the designer carries each out against the front project window and
// writes the answer under the same name into "out".

#include "analysis/ExportProblem.h"
#include "core/authoring/NarratedStep.h"
#include "core/models/project/DataSituation.h"
#include "platform/ProcessRunner.h"
#include "store/ProjectStore.h"

#include <QCoro/QCoroTask>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <expected>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace kv {

namespace PaperToApp {
struct Field;
}
class AIDesignSession;
class DesignerSettings;
class KListBox;
class KScreen;
struct FitResult;

class RemoteControl final : public QObject
{
    Q_OBJECT
public:
    // What the remote control needs of the application around it.
    struct Host
    {
        // The store of the front project window; none when no project window is open.
        std::function<ProjectStore*()> frontStore;
        // Opens a new project window as the File menu's New Project does; false (or unset) when
        // the application offers no such item.
        std::function<bool()> openProjectWindow;
        // The title of the application's modal window; none when no modal window is up.
        std::function<std::optional<QString>()> modalTitle;
        // Opens the "Design with AI" window; unset when the application has none.
        std::function<void()> openDesignWindow;
        // The design session the "design" commands drive and the settings it sends with; none: the
        // designer's shared ones.
        AIDesignSession* designSession = nullptr;
        DesignerSettings* designSettings = nullptr;
    };

    struct Options
    {
        QString folder;           // empty: folderURL()
        std::optional<uint> user; // who must own the folders and command files; none: this process's user
    };

    explicit RemoteControl(Host host, Options options = {}, QObject* parent = nullptr);
    ~RemoteControl() override;

    // --- Observable state

    bool isRunning() const { return m_isRunning; }
    qint64 commandCount() const { return m_commandCount; }
    const std::optional<QString>& lastCommand() const { return m_lastCommand; }
    // Why the last start did not start; none after a good start or before any.
    const std::optional<QString>& refusal() const { return m_refusal; }
    const QString& folder() const { return m_folder; }

    // Whether any remote command is inside its handler right now.
    static bool commandRunning();

    // --- The folder protocol

    // "<data folder>/Kelvaster Zoruri/Remote"; makes nothing.
    static QString folderURL();
    static const QString& readmeText();

    // Makes the folders, writes the README and starts the poll; nothing once running. Refuses
    // (and logs why) when a folder is not this user's own or others may write into it.
    void start();
    void readme() const;
    // The largest command file read at all: far above what any command needs. A larger one is
    // answered by its size, unread.
    static constexpr qint64 largestCommandFile = 16 * 1024 * 1024;
    // Command files up to this size are read at once; larger ones on a worker thread, so that the
    // windows go on meanwhile.
    static constexpr qint64 quicklyReadCommandFile = 256 * 1024;

    // Takes every waiting command file once, in name order. Nothing while a large file of an
    // earlier poll is still being read. When files are still being written (a change in the folder
    // was just seen), a file that is not yet a command is left for a later look instead of being
    // answered as unreadable.
    enum class Unreadable { answer, leave };
    void poll(Unreadable unreadable = Unreadable::answer);
    // The name a command file's answer gets: the file's own when it is UTF-8, with any other byte
    // written as "%XX" otherwise, shortened before its ".json" to fit 255 bytes.
    static QString answerName(const QByteArray& fileName);
    void answer(QJsonObject answer, const QString& name) const;
    static QJsonObject okAnswer(const QJsonValue& value);
    static QJsonObject errorAnswer(const QString& text);
    // The answer to a command whose family this version of the designer does not have.
    static QJsonObject notAvailable(const QString& word);

    // --- Commands

    // Every command goes through here: a long-running command is awaited, any other is run.
    QCoro::Task<QJsonObject> runAsync(QJsonObject command);
    // The commands that answer at once; a word of no such command is answered as unknown.
    QJsonObject run(const QJsonObject& command);
    // Every command word, in the order of the command table.
    static QStringList commandWords();
    // The table of command words and the handler of each, declared in the remote folder's own
    // RemoteCommands.h.
    struct Commands;

    // --- Argument readers: a value of another JSON type counts as absent

    static std::optional<QString> text(const QJsonObject& command, const QString& key);
    static std::optional<qint64> integer(const QJsonObject& command, const QString& key);
    static std::optional<double> decimal(const QJsonObject& command, const QString& key);
    static std::optional<bool> flag(const QJsonObject& command, const QString& key);
    static std::optional<QStringList> textList(const QJsonObject& command, const QString& key);
    static QString commandWord(const QJsonObject& command);

    // --- Lookups

    static KelvasterObjectPtr objectNamed(const QJsonValue& value, const ProjectStore& store);
    static std::optional<ActionTrigger> resolveTrigger(const QJsonValue& value,
                                                       const KelvasterObject& object);
    static KScreenPtr screenNamed(const std::optional<QString>& name, const ProjectStore& store);
    static KScreenPtr screenExactlyNamed(const QList<KScreenPtr>& screens, const QString& name);
    static std::optional<ActionVerb> verbNamed(const QString& text);
    static std::optional<ActionCondition::Test> testNamed(const QString& text);
    static std::optional<ProjectVariable> variableNamed(const std::optional<QString>& name,
                                                        const ProjectStore& store);
    static bool situationMatches(DataSituation situation, const QString& text);
    static ActionRulePtr pickHolder(std::optional<qint64> index, const QList<ActionRulePtr>& candidates);
    static void setValueSource(ActionRule& step, const KelvasterObject& source, ValueRef::Property property,
                               const QJsonObject& arguments);
    static void setCondition(ActionRule& step, const std::optional<ProjectVariable>& variable,
                             const KelvasterObjectPtr& subject, ActionCondition::Test test,
                             const QJsonObject& arguments);
    static ModuleParameterPtr moduleInput(const QJsonValue& value);

    // --- Lists for answers

    static QStringList tableSummaries(const QList<DatabaseTable>& tables);
    static QStringList problemLines(const QList<ExportProblem>& problems);
    static QStringList situationNames();
    static QStringList triggerNames(const QList<ActionTrigger>& triggers);
    // The names of the project's screens, in project order.
    static QJsonArray nameList(const KelvasterProject& project);
    static QJsonArray folderList(const QList<std::pair<QString, QList<KScreenPtr>>>& groups);
    static QJsonArray numberedSteps(const QList<NarratedStep>& steps);
    // The titles of a dialog's buttons, as the person reads them.
    static QStringList buttonTitles(const QList<QAbstractButton*>& buttons);
    // The names of tables, or the captions of an area's tabs.
    static QJsonArray titleList(const QList<DatabaseTable>& tables);
    static QJsonArray titleList(const QList<AreaTab>& tabs);
    static QJsonArray paperFields(const QList<PaperToApp::Field>& fields);
    static QStringList areaNames(const QList<AppAreaPtr>& areas);
    static std::optional<AppTest> testWithSentence(const QList<AppTest>& tests, const QString& text);
    // Splits "402x874" or "402 × 874" at every x and ×, dropping empty pieces.
    static QStringList splitSize(const QString& text);

    // --- Name lookups: the first match in list order

    static KScreenPtr screenLooselyNamed(const QList<KScreenPtr>& screens, const QString& name);
    // `lowered` is lower-cased by the caller; an empty text takes the first paper.
    static KelvasterPaperPtr paperNamed(const QList<KelvasterPaperPtr>& papers, const QString& lowered);
    static QList<ActionTrigger> appEvents();
    static std::optional<ActionTrigger> appEventNamed(const QString& text);
    static std::optional<ProjectStore::SidebarTab> sidebarTabNamed(const QString& lowered);
    static std::optional<DataSituation> situationNamed(const QString& text);
    static QStringList candidatesNamed(const QStringList& candidates, const QStringList& requested);
    static QStringList errorLines(const QStringList& lines);

    // --- Views for answers

    static QJsonObject stateView(const ProjectStore& store);
    static QJsonObject screenView(const KScreen& screen, const ProjectStore& store);
    static QJsonObject objectView(const KelvasterObject& object, const ProjectStore& store);
    static QJsonObject propertiesView(const KelvasterObject& object);
    static QJsonArray readout(const KelvasterObject& object, ActionTrigger trigger,
                              const ProjectStore& store);
    static QJsonObject previewView(const ProjectStore& store);
    static QJsonObject listsView(const ProjectStore& store);

    // --- List entries

    static QJsonArray variableList(const ProjectStore& store);
    static QJsonObject variableEntry(const ProjectVariable& variable, const ProjectStore& store);
    static QJsonObject moduleEntry(const KelvaModule& module, const ProjectStore& store);
    static QJsonObject areaEntry(const AppArea& area, const ProjectStore& store);
    static QJsonObject paperEntry(const KelvasterPaper& paper, const ProjectStore& store);
    static QJsonObject fitEntry(const FitResult& fit);
    static QJsonObject reportEntry(const PhoneReport& report);
    static QJsonArray reportList(const QList<PhoneReport>& reports);

    // --- Setting a property

    // How a property setting went.
    enum class Setting {
        set,             // the class has the property and it was handled
        unknownProperty, // the class has no such property, or the value cannot serve
        notFinite,       // a number that is not finite, which the project could not store
        refused,         // the store refused the value; its status line says why
    };
    static Setting setProperty(const QString& property, const std::optional<QJsonValue>& value,
                               KelvasterObject& object, ProjectStore& store);
    static std::optional<QString> textValue(const std::optional<QJsonValue>& value);
    static std::optional<bool> boolValue(const std::optional<QJsonValue>& value);
    static std::optional<double> numberValue(const std::optional<QJsonValue>& value);
    static std::optional<QStringList> textListValue(const std::optional<QJsonValue>& value);
    static QStringList padRow(const QStringList& row, const KListBox& list);

    // --- Command bodies

    static QJsonObject addStepCommand(const QJsonObject& command, ProjectStore& store, bool replaces);
    static QJsonObject conditionCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject wireCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject tableCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject moduleCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject variableCommand(const QJsonObject& command, ProjectStore& store);
    // How a screen fits every phone size.
    static QJsonObject sizesCommand(const QJsonObject& command, ProjectStore& store);
    static void applyStepArguments(ActionRule& step, const QJsonObject& command, const ProjectStore& store);

    // --- Playing the preview: the answers after an awaited play

    static QJsonObject modeAnswer(const ProjectStore& store);
    static QJsonObject areaAnswer(const AppArea& area, const ProjectStore& store);
    static QJsonObject walkAnswer(qint64 length, const KScreen& screen, const ProjectStore& store);
    static QJsonObject appEventAnswer(ActionTrigger trigger, const ProjectStore& store);
    static QJsonObject tryAnswer(const KelvasterObject& object, ActionTrigger trigger,
                                 const ProjectStore& store);
    // The name of the screen the preview shows; empty when none.
    static QString screenOnShow(const ProjectStore& store);

    // --- App tests as answers

    static QJsonObject testVerdict(const AppTest& test, const ProjectStore& store);
    static QJsonArray testVerdicts(const QList<AppTest>& tests, const ProjectStore& store);
    static QJsonArray deviceList(const QList<RunDevice>& devices);
    // Puts the project on the simulator or phone the command names and answers once it runs.
    static QCoro::Task<QJsonObject> runCommand(QJsonObject command, ProjectStore* store);
    // A table an import made, as the project now holds it; a name the project lacks gives an
    // empty summary of that name.
    static QJsonObject importedTableSummary(const QString& name, const ProjectStore& store);

    // --- Export and the build check

    // Writes the Xcode project folder into "to", else into the Downloads folder.
    static QJsonObject exportCommand(const QJsonObject& command, ProjectStore& store);
    // Exports as "export" does, then builds the exported project for the simulator and answers
    // how that went.
    static QCoro::Task<QJsonObject> buildCheckCommand(QJsonObject command, ProjectStore* store);
    // Builds the exported project with xcodebuild for any simulator, unsigned; blocks its thread.
    static ProcessRunner::Result buildCheck(DeviceTooling& tooling, const QString& projectURL,
                                            const QString& scheme);
    // The first error lines of a build's output, file names relative to the exported folder.
    static QStringList buildErrors(const ProcessRunner::Result& built, const QString& folder);

    // --- Sentences and scripts

    // Answers a question about the running app from its trace and state, and logs both.
    static QCoro::Task<QJsonObject> askCommand(QJsonObject command, ProjectStore* store);
    // Finds the object, its event and the sentence of a "say", then hands them to sayCommand.
    static QJsonObject sayArguments(const QJsonObject& command, ProjectStore& store);
    // Turns the sentence into steps at the end of the object's flow for the trigger, declares a
    // capability they need, and keeps the sentence as a note on the flow.
    static QJsonObject sayCommand(const QString& sentence, const KelvasterObjectPtr& object,
                                  ActionTrigger trigger, const KScreenPtr& screen, ProjectStore& store);
    // Runs the commands in order, each awaited; stops at the first failure unless told not to.
    QCoro::Task<QJsonObject> scriptCommand(QJsonObject command);

    // --- Dialogs

    // Every button with a title in the view's tree: the view first, then its children in order,
    // depth first.
    static void collectButtons(QWidget* view, QList<QAbstractButton*>& buttons);
    // A PNG picture of the window as it is shown, at its full pixel size; none when the window is
    // not on screen or the picture is degenerate.
    static std::optional<QByteArray> snapshotWindow(QWidget* window);
    // Photographs one of the designer's windows, or the booted simulator's screen.
    QJsonObject screenshot(const QJsonObject& command, ProjectStore& store) const;
    // The simulator's tool gets a time limit: the designer waits for it.
    QJsonObject photographPhone(const QJsonObject& command, DeviceTooling& tooling) const;
    // The path of a file below "out"; refused, with the reason, when the name leads elsewhere.
    std::expected<QString, QString> outFile(const QString& name) const;
    // Presses a button of the dialog a person left open.
    static QJsonObject alertCommand(const QJsonObject& command);
    static void applyModuleStepArguments(ActionRule& step, const QJsonObject& entry,
                                         const ProjectStore& store);

signals:
    void isRunningChanged();
    void commandCountChanged();
    void lastCommandChanged();

private:
    // A command file already taken whose removal failed: its name and what the folder said of it.
    struct Taken
    {
        QString name;
        qint64 inode = 0;
        qint64 modified = 0;
        bool operator==(const Taken&) const = default;
        friend size_t qHash(const Taken& taken, size_t seed = 0)
        {
            return qHashMulti(seed, taken.name, taken.inode, taken.modified);
        }
    };

    QCoro::Task<> perform(QJsonObject command, QString name);
    void count(const QString& word);
    void setIsRunning(bool running);
    // Why the folder cannot be trusted with commands; none when it is this user's own and closed
    // to others.
    std::optional<QString> untrustedFolder(const QString& path) const;
    // A command file open for reading: its descriptor and its size.
    struct OpenedCommand
    {
        int fd = -1;
        qint64 size = 0;
    };
    // The command file opened, when it is a regular file of this user no larger than a command
    // can need; otherwise what the answer adds to "Could not read <name>" (often nothing).
    std::expected<OpenedCommand, QString> openCommandFile(const QByteArray& path) const;
    // Reads, runs and removes the command files (named as the file system holds them), in order.
    QCoro::Task<> take(QList<QByteArray> fileNames, Unreadable unreadable);
    std::optional<Taken> takenSignature(const QByteArray& path, const QString& name) const;

    static QCoro::Task<QJsonObject> addTestCommand(QJsonObject command, ProjectStore* store);
    static QCoro::Task<QJsonObject> importCommand(QJsonObject command, ProjectStore* store);
    // A photographed paper form read into a built app, adopted as the open project on request.
    static QCoro::Task<QJsonObject> paperCommand(QJsonObject command, ProjectStore* store);
    static QJsonObject trySheetCommand(const QJsonObject& command, ProjectStore& store);
    static QCoro::Task<QJsonObject> fetchCommand(QJsonObject command, ProjectStore* store);
    static QJsonObject saveCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject reloadCommand(ProjectStore& store);
    static QJsonObject addCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject setCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject folderCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject flowCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject readoutCommand(const QJsonObject& command, const ProjectStore& store);

    Host m_host;
    QString m_folder;
    uint m_user = 0;
    bool m_isRunning = false;
    qint64 m_commandCount = 0;
    std::optional<QString> m_lastCommand;
    std::optional<QString> m_refusal;
    QTimer* m_timer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_lookPosted = false;
    QSet<Taken> m_taken;
    bool m_taking = false;
};

} // namespace kv
