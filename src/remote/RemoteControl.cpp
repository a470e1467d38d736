#include "remote/RemoteControl.h"

#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"
#include "preview/PostTask.h"
#include "store/RemoteCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

Q_LOGGING_CATEGORY(remoteLog, "kelvaster.remote")

namespace {

constexpr int pollMilliseconds = 200;

// The long commands, in the order they are tested. Those that need a part of the designer that is
// not here yet say so.
const QStringList& longCommands()
{
    static const QStringList words{u"say"_qs,      u"import"_qs, u"ask"_qs,    u"paper"_qs,
                                   u"trysheet"_qs, u"sheets"_qs, u"papers"_qs, u"addtest"_qs,
                                   u"export"_qs,   u"run"_qs,    u"design"_qs, u"script"_qs};
    return words;
}

// Words of the command table whose family is not built yet; they answer so, openly.
const QSet<QString>& unavailableWords()
{
    static const QSet<QString> words{u"designstate"_qs};
    return words;
}

// Whether every number in the value is finite; JSON has no way to write the others.
bool carriesAsJSON(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array:
        for (const auto& element : value.toArray())
            if (!carriesAsJSON(element)) return false;
        return true;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!carriesAsJSON(it.value())) return false;
        return true;
    }
    case QJsonValue::Undefined:
        return false;
    default:
        return true;
    }
}

// Writes the bytes under a temporary name in the folder, then renames them into place, so a
// client never reads half an answer; the file is this user's alone.
bool writePrivately(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString target = QDir(folder).filePath(name);
    const QString temporary = QDir(folder).filePath(u"."_qs + name + u"."_qs +
                                                    QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_qs);
    const QByteArray temporaryPath = QFile::encodeName(temporary);
    const int fd =
        ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += n;
    }
    const bool complete = written == bytes.size() && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!complete || ::rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temporaryPath.constData());
        return false;
    }
    return true;
}

} // namespace

RemoteControl::RemoteControl(Host host, Options options, QObject* parent)
    : QObject(parent), m_host(std::move(host)),
      m_folder(options.folder.isEmpty() ? folderURL() : options.folder),
      m_user(options.user.value_or(uint(::getuid())))
{
}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::commandRunning()
{
    return RemoteCommand::isRunning();
}

QString RemoteControl::folderURL()
{
    return AppDataFolders::path(AppDataFolders::Folder::remote);
}

void RemoteControl::setIsRunning(bool running)
{
    if (m_isRunning == running) return;
    m_isRunning = running;
    emit isRunningChanged();
}

std::optional<QString> RemoteControl::untrustedFolder(const QString& path) const
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return u"%1 could not be made."_qs.arg(path);
    if (!S_ISDIR(info.st_mode)) return u"%1 is not a folder."_qs.arg(path);
    if (info.st_uid != m_user) return u"%1 belongs to another user."_qs.arg(path);
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return u"%1 can be written by other users."_qs.arg(path);
    return std::nullopt;
}

void RemoteControl::start()
{
    if (m_isRunning) return;
    // The folder takes commands that edit and save projects: only this user may put them there.
    const QString in = QDir(m_folder).filePath(u"in"_qs);
    const QString out = QDir(m_folder).filePath(u"out"_qs);
    for (const QString& path : {m_folder, in, out}) {
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
    for (const QString& path : {m_folder, in, out}) {
        if (auto why = untrustedFolder(path)) {
            m_refusal = u"The remote control did not start: "_qs + *why;
            qCWarning(remoteLog).noquote() << *m_refusal;
            return;
        }
    }
    m_refusal.reset();
    m_timer = new QTimer(this);
    m_timer->setInterval(pollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer->start();
    // The folder's changes wake a look at once, so a command need not wait for the next tick; the
    // tick stays for changes the watcher cannot report and for files still being written.
    m_watcher = new QFileSystemWatcher(QStringList{in}, this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (m_lookPosted) return;
        m_lookPosted = true;
        QTimer::singleShot(0, this, [this] {
            m_lookPosted = false;
            poll(Unreadable::leave);
        });
    });
    setIsRunning(true);
    readme();
}

void RemoteControl::readme() const
{
    QSaveFile file(QDir(m_folder).filePath(u"README.txt"_qs));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(readmeText().toUtf8());
    file.commit();
}

std::optional<RemoteControl::Taken> RemoteControl::takenSignature(const QString& name) const
{
    struct stat info
    {
    };
    const QString path = QDir(m_folder).filePath(u"in/"_qs + name);
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Taken{name, qint64(info.st_ino),
                 qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::optional<QJsonObject> RemoteControl::readCommandFile(const QString& path) const
{
    // A link is never followed, and a pipe or device never waited on: only a plain file that
    // this user owns is a command.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != m_user) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

void RemoteControl::poll(Unreadable unreadable)
{
    const QString in = QDir(m_folder).filePath(u"in"_qs);
    QDir folder(in);
    if (!folder.exists()) return;
    QStringList names =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end());

    // Files that could not be removed stay listed; the ones that are gone need no memory.
    const QSet<QString> listed(names.begin(), names.end());
    m_taken.removeIf([&](const Taken& taken) { return !listed.contains(taken.name); });

    for (const QString& name : std::as_const(names)) {
        if (!name.endsWith(u".json"_qs) || !PathSafety::isSingleComponent(name)) continue;
        const auto signature = takenSignature(name);
        if (signature && m_taken.contains(*signature)) continue;
        const QString path = folder.filePath(name);
        const auto command = readCommandFile(path);
        if (command) {
            postTask(this, [this, command = *command, name] {
                QCoro::Task<> task = perform(command, name);
                Q_UNUSED(task);
            });
        } else if (unreadable == Unreadable::leave) {
            continue;
        } else {
            answer(errorAnswer(u"Could not read "_qs + name), name);
        }
        // A file that cannot be removed would be taken again at every tick: it is remembered
        // and run once.
        if (::unlink(QFile::encodeName(path).constData()) != 0 && signature) m_taken.insert(*signature);
    }
}

QCoro::Task<> RemoteControl::perform(QJsonObject command, QString name)
{
    QPointer<RemoteControl> self(this);
    QJsonObject result;
    {
        RemoteCommand::Running running;
        result = co_await runAsync(std::move(command));
    }
    if (!self) co_return;
    answer(result, name);
}

void RemoteControl::answer(QJsonObject answer, const QString& name) const
{
    if (!carriesAsJSON(answer))
        answer = errorAnswer(u"The answer to "_qs + m_lastCommand.value_or(u"the command"_qs) +
                             u" held a value JSON cannot carry"_qs);
    QByteArray bytes = QJsonDocument(answer).toJson(QJsonDocument::Indented);
    if (bytes.endsWith('\n')) bytes.chop(1);
    // Every forward slash is written escaped, as clients of the folder have always read it; a
    // slash only ever stands inside a text in JSON.
    bytes.replace("/", "\\/");
    const auto component = PathSafety::component(name, u"The answer"_qs);
    if (!component) return;
    writePrivately(QDir(m_folder).filePath(u"out"_qs), *component, bytes);
}

QJsonObject RemoteControl::notAvailable(const QString& word)
{
    return errorAnswer(u"'"_qs + word + u"' is not available in this version of the designer"_qs);
}

QJsonObject RemoteControl::okAnswer(const QJsonValue& value)
{
    return QJsonObject{{u"ok"_qs, true}, {u"result"_qs, value}};
}

QJsonObject RemoteControl::errorAnswer(const QString& text)
{
    return QJsonObject{{u"ok"_qs, false}, {u"error"_qs, text}};
}

void RemoteControl::count(const QString& word)
{
    ++m_commandCount;
    emit commandCountChanged();
    if (m_lastCommand != word) {
        m_lastCommand = word;
        emit lastCommandChanged();
    }
}

QString RemoteControl::commandWord(const QJsonObject& command)
{
    return text(command, u"cmd"_qs).value_or(QString()).toLower();
}

QCoro::Task<QJsonObject> RemoteControl::runAsync(QJsonObject command)
{
    const QString word = commandWord(command);
    if (word != u"window"_qs) {
        ProjectStore* store = m_host.frontStore ? m_host.frontStore() : nullptr;
        if (!store) co_return errorAnswer(u"No project open"_qs);
        for (const QString& longWord : longCommands()) {
            if (word != longWord) continue;
            if (word == u"export"_qs && command.value(u"build"_qs) != QJsonValue(true)) break;
            if (word == u"run"_qs || word == u"design"_qs || word == u"script"_qs) count(word);
            if (word == u"addtest"_qs) co_return co_await addTestCommand(std::move(command), store);
            if (word == u"import"_qs) co_return co_await importCommand(std::move(command), store);
            if (word == u"paper"_qs) co_return co_await paperCommand(std::move(command), store);
            if (word == u"trysheet"_qs) co_return trySheetCommand(command, *store);
            if (word == u"export"_qs) co_return co_await buildCheckCommand(std::move(command), store);
            if (word == u"script"_qs) co_return co_await scriptCommand(std::move(command));
            if (word == u"run"_qs) co_return co_await runCommand(std::move(command), store);
            if (word == u"ask"_qs) co_return co_await askCommand(std::move(command), store);
            if (word == u"say"_qs) co_return sayArguments(command, *store);
            if (word == u"sheets"_qs || word == u"papers"_qs) {
                QJsonArray papers;
                for (const auto& paper : store->project()->papers)
                    papers.append(paperEntry(*paper, *store));
                co_return okAnswer(papers);
            }
            co_return notAvailable(word);
        }
        if (playsBeforeAnswering(word) || word == u"fetch"_qs) {
            count(word);
            if (word == u"fetch"_qs) co_return co_await fetchCommand(std::move(command), store);
            co_return co_await runPlaying(word, std::move(command), store);
        }
    }
    co_return run(command);
}

QJsonObject RemoteControl::run(const QJsonObject& command)
{
    const QString word = commandWord(command);
    if (word == u"window"_qs) {
        if (m_host.frontStore && m_host.frontStore()) return okAnswer(u"open"_qs);
        if (m_host.openProjectWindow && m_host.openProjectWindow()) return okAnswer(u"opening"_qs);
        return errorAnswer(u"No New Project menu item"_qs);
    }
    ProjectStore* store = m_host.frontStore ? m_host.frontStore() : nullptr;
    if (!store) return errorAnswer(u"No project open"_qs);
    count(word);
    if (auto answer = runEditing(word, command, *store)) return *answer;
    if (auto answer = runDesignerState(word, command, *store)) return *answer;
    if (auto answer = runPreview(word, command, *store)) return *answer;
    if (auto answer = runPhone(word, command, *store)) return *answer;
    if (auto answer = runBoard(word, command, *store)) return *answer;
    if (auto answer = runExamples(word, command, *store)) return *answer;
    if (word == u"action"_qs) return addStepCommand(command, *store, true);
    if (word == u"step"_qs) return addStepCommand(command, *store, false);
    if (word == u"condition"_qs) return conditionCommand(command, *store);
    if (word == u"wire"_qs) return wireCommand(command, *store);
    if (word == u"table"_qs) return tableCommand(command, *store);
    if (word == u"module"_qs) return moduleCommand(command, *store);
    if (word == u"variable"_qs) return variableCommand(command, *store);
    if (word == u"sizes"_qs) return sizesCommand(command, *store);
    if (word == u"readout"_qs) return readoutCommand(command, *store);
    if (word == u"flow"_qs) return flowCommand(command, *store);
    if (word == u"screenshot"_qs) return screenshot(command, *store);
    if (word == u"export"_qs) return exportCommand(command, *store);
    if (unavailableWords().contains(word)) return notAvailable(word);
    return errorAnswer(u"Unknown command '"_qs + word + u"'"_qs);
}

// --- Argument readers

std::optional<QString> RemoteControl::text(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<qint64> RemoteControl::integer(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // Whole numbers beyond what an index can be are held at its ends.
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(number, -limit, limit));
}

std::optional<double> RemoteControl::decimal(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    return value.toDouble();
}

std::optional<bool> RemoteControl::flag(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) {
        if (value.toDouble() == 1) return true;
        if (value.toDouble() == 0) return false;
    }
    return std::nullopt;
}

std::optional<QStringList> RemoteControl::textList(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isArray()) return std::nullopt;
    QStringList texts;
    for (const auto& element : value.toArray()) {
        if (!element.isString()) return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace kv
