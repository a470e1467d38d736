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
#include <QDateTime>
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
        // Command files last written before this are set aside unread (left from an earlier run of the
        // designer); none: when the remote control is made, as the program starts.
        std::optional<QDateTime> startedAt;
    };
    // How long before the start a command file may have been written and still be run: file times
    // come from a clock that runs a little behind the one the start is read from.
    static constexpr qint64 startSlackMilliseconds = 2000;
    // Where the command files written before the start are moved, inside the remote-control folder.
    static constexpr QStringView setAsideFolder = u"old";
    // The most command files left from before the start that one look moves aside and answers; the
    // rest of them are removed unread on a worker thread, so that a folder of thousands of stale
    // files holds neither the start nor the windows. The set-aside folder keeps the newest
    // `keptAside` files.
    static constexpr qsizetype setAsideAtOnce = 100;
    static constexpr qsizetype keptAside = 100;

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
    // Moves a command file put into the folder before the start into the set-aside folder, unread,
    // and answers it; `changed` is when it was written or moved there (its change time, which a
    // rename sets too).
    void setAside(const QByteArray& fileName, qint64 changed);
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

    // How a property setting went.
    enum class Setting {
        set,             // the class has the property and it was handled
        unknownProperty, // the class has no such property
        unreadable,      // the value cannot be read as the property takes it
        notFinite,       // a number that is not finite, which the project could not store
        refused,         // the store refused the value; its status line says why
    };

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
        qint64 changed = 0; // the change time: when it was written or moved into the folder
        bool operator==(const Taken&) const = default;
        friend size_t qHash(const Taken& taken, size_t seed = 0)
        {
            return qHashMulti(seed, taken.name, taken.inode, taken.modified);
        }
    };

    // The simulator's tool gets a time limit: the designer waits for it.
    QJsonObject photographPhone(const QJsonObject& command, DeviceTooling& tooling) const;
    // The path of a file below "out"; refused, with the reason, when the name leads elsewhere.
    std::expected<QString, QString> outFile(const QString& name) const;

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

    static QJsonObject trySheetCommand(const QJsonObject& command, ProjectStore& store);
    static QCoro::Task<QJsonObject> fetchCommand(QJsonObject command, ProjectStore* store);
    static QJsonObject saveCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject reloadCommand(ProjectStore& store);
    static QJsonObject addCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject setCommand(const QJsonObject& command, ProjectStore& store);
    static QJsonObject folderCommand(const QJsonObject& command, ProjectStore& store);

    Host m_host;
    QString m_folder;
    uint m_user = 0;
    qint64 m_startedAt = 0; // nanoseconds since the epoch, as file times are given
    bool m_isRunning = false;
    qint64 m_commandCount = 0;
    std::optional<QString> m_lastCommand;
    std::optional<QString> m_refusal;
    QTimer* m_timer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_lookPosted = false;
    QSet<Taken> m_taken;
    bool m_taking = false;
    bool m_asideKeptSmall = false;
};

} // namespace kv
