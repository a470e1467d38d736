#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"

#include "platform/AppDataFolders.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "preview/PostTask.h"
#include "store/RemoteCommand.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

Q_LOGGING_CATEGORY(remoteLog, "kelvaster.remote")

namespace {

constexpr int pollMilliseconds = 200;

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
    // Not built from the name: an answer name of the longest length must still fit.
    const QString temporary =
        QDir(folder).filePath(u"."_qs + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_qs);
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
      m_user(options.user.value_or(uint(::getuid()))),
      m_startedAt(options.startedAt.value_or(QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch() * 1'000'000)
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
        // The folders above it are the designer's own too ("Kelvaster Zoruri"): this user's alone.
        AppDataFolders::makePrivate(QFileInfo(path).absolutePath());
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

std::optional<RemoteControl::Taken> RemoteControl::takenSignature(const QByteArray& path,
                                                                  const QString& name) const
{
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0) return std::nullopt;
    return Taken{name, qint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

std::expected<RemoteControl::OpenedCommand, QString>
RemoteControl::openCommandFile(const QByteArray& path) const
{
    // A link is never followed, and a pipe or device never waited on: only a plain file that
    // this user owns is a command.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::unexpected(QString());
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != m_user) {
        ::close(fd);
        return std::unexpected(QString());
    }
    if (info.st_size > largestCommandFile) {
        ::close(fd);
        return std::unexpected(u": a command file may be at most 16 MB"_qs);
    }
    return OpenedCommand{fd, qint64(info.st_size)};
}

namespace {

// The command object of an open command file, which it closes; none when the file does not hold a
// JSON object or has grown past the largest command file since it was opened.
std::optional<QJsonObject> readRemoteCommand(int fd)
{
    // A file on a network or user-space file system can keep a read waiting for as long as the
    // file system wants.
    const LongWorkWait waiting;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > RemoteControl::largestCommandFile) break;
    }
    ::close(fd);
    if (bytes.size() > RemoteControl::largestCommandFile) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

} // namespace

QString RemoteControl::answerName(const QByteArray& fileName)
{
    QString name;
    if (fileName.isValidUtf8()) {
        name = QString::fromUtf8(fileName);
    } else {
        // Bytes that are not UTF-8 are written as %XX, so the answer has a name a client can type.
        for (const char c : fileName) {
            const uchar byte = uchar(c);
            if (byte < 0x80 && c != '%')
                name += QLatin1Char(c);
            else
                name += u"%"_qs + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
        }
    }
    // A name that no longer fits the file system is shortened before its ".json".
    constexpr qsizetype longest = 255;
    if (name.toUtf8().size() <= longest) return name;
    QString stem = name.chopped(5);
    while (!stem.isEmpty() && stem.toUtf8().size() + 5 > longest)
        stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem + u".json"_qs;
}

namespace {

// The names in the folder as the file system holds them, in byte order; "." and ".." left out.
QList<QByteArray> remoteFolderEntries(const QByteArray& folder)
{
    QList<QByteArray> names;
    DIR* directory = ::opendir(folder.constData());
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void RemoteControl::poll(Unreadable unreadable)
{
    if (m_taking) return;
    const QString in = QDir(m_folder).filePath(u"in"_qs);
    if (!QFileInfo(in).isDir()) return;
    const QList<QByteArray> names = remoteFolderEntries(QFile::encodeName(in));

    // Files that could not be removed stay listed; the ones that are gone need no memory.
    QSet<QString> listed;
    for (const QByteArray& name : names)
        listed.insert(answerName(name));
    m_taken.removeIf([&](const Taken& taken) { return !listed.contains(taken.name); });

    QList<QByteArray> waiting;
    for (const QByteArray& name : names) {
        if (!name.endsWith(".json")) continue;
        const auto signature = takenSignature(QFile::encodeName(in) + '/' + name, answerName(name));
        if (signature && m_taken.contains(*signature)) continue;
        waiting.append(name);
    }
    // Runs through at once unless a file is large enough to be read on a worker thread.
    QCoro::Task<> task = take(waiting, unreadable);
    Q_UNUSED(task);
}

namespace {

// The names of the folder's entries, newest change first.
QList<QByteArray> newestFirst(const QByteArray& folder)
{
    QList<std::pair<qint64, QByteArray>> dated;
    for (const QByteArray& name : remoteFolderEntries(folder)) {
        struct stat info
        {
        };
        if (::lstat((folder + '/' + name).constData(), &info) != 0) continue;
        dated.append({qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec, name});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QByteArray> names;
    for (const auto& [when, name] : dated)
        names.append(name);
    return names;
}

// Removes the stale command files past the ones moved aside, unread, and the oldest files of the
// set-aside folder past the newest `kept`; gives how many stale command files went.
qint64 clearStale(QByteArray in, QList<QByteArray> stale, QByteArray aside, qsizetype kept)
{
    // A file system of thousands of entries may take seconds over this.
    const LongWorkWait waiting;
    qint64 removed = 0;
    for (const QByteArray& name : std::as_const(stale))
        if (::unlink((in + '/' + name).constData()) == 0) ++removed;
    if (!aside.isEmpty() && QFileInfo(QFile::decodeName(aside)).isDir()) {
        const QList<QByteArray> held = newestFirst(aside);
        for (qsizetype i = kept; i < held.size(); ++i)
            ::unlink((aside + '/' + held[i]).constData());
    }
    return removed;
}

} // namespace

QCoro::Task<> RemoteControl::take(QList<QByteArray> fileNames, Unreadable unreadable)
{
    QPointer<RemoteControl> self(this);
    m_taking = true;
    const QByteArray folder = QFile::encodeName(QDir(m_folder).filePath(u"in"_qs));
    // Written or moved into the folder before the start: a rename sets the change time, which no
    // client can set back (a modification time can be set to any date, a command's or the future).
    const qint64 staleBefore = m_startedAt - startSlackMilliseconds * 1'000'000;
    qsizetype movedAside = 0;
    QList<QByteArray> removedUnread;
    for (const QByteArray& fileName : std::as_const(fileNames)) {
        const QString name = answerName(fileName);
        const QByteArray path = folder + '/' + fileName;
        const auto signature = takenSignature(path, name);
        if (signature && signature->changed < staleBefore) {
            if (movedAside++ < setAsideAtOnce)
                setAside(fileName, signature->changed);
            else
                removedUnread.append(fileName);
            continue;
        }
        std::optional<QJsonObject> command;
        QString refusal = u"Could not read "_qs + name;
        const auto opened = openCommandFile(path);
        if (!opened) {
            refusal += opened.error();
        } else if (opened->size <= quicklyReadCommandFile) {
            command = readRemoteCommand(opened->fd);
        } else {
            QFuture<std::optional<QJsonObject>> reading =
                QtConcurrent::run(longWork(), readRemoteCommand, opened->fd);
            command = co_await reading;
            if (!self) co_return;
        }
        if (command) {
            postTask(this, [this, command = *command, name] {
                QCoro::Task<> task = perform(command, name);
                Q_UNUSED(task);
            });
        } else if (unreadable == Unreadable::leave) {
            continue;
        } else {
            answer(errorAnswer(refusal), name);
        }
        // A file that cannot be removed would be taken again at every tick: it is remembered
        // and run once.
        if (::unlink(path.constData()) != 0 && signature) m_taken.insert(*signature);
    }
    // The set-aside folder is kept small from the first look on, also where an earlier designer filled it.
    const QString aside = QDir(m_folder).filePath(setAsideFolder.toString());
    const bool asideTooFull = (movedAside > 0 || !m_asideKeptSmall) && !untrustedFolder(aside) &&
                              remoteFolderEntries(QFile::encodeName(aside)).size() > keptAside;
    m_asideKeptSmall = true;
    if (asideTooFull || !removedUnread.isEmpty()) {
        QFuture<qint64> clearing =
            QtConcurrent::run(longWork(), clearStale, folder, removedUnread,
                              untrustedFolder(aside) ? QByteArray() : QFile::encodeName(aside), keptAside);
        const qint64 removed = co_await clearing;
        if (!self) co_return;
        if (removed > 0)
            qCWarning(remoteLog).noquote()
                << u"%1 more command files written before the designer started were removed unread."_qs.arg(removed);
    }
    m_taking = false;
}

void RemoteControl::setAside(const QByteArray& fileName, qint64 changed)
{
    // A command left from an earlier run of the designer (written before this one started, never
    // answered) is not run now, hours later perhaps and on another project: it is moved aside unread,
    // and its answer says so.
    const QString name = answerName(fileName);
    const QString aside = QDir(m_folder).filePath(setAsideFolder.toString());
    if (!QFileInfo(aside).isDir()) ::mkdir(QFile::encodeName(aside).constData(), 0700);
    QByteArray target = QFile::encodeName(aside) + '/' + fileName;
    for (int n = 2; QFileInfo::exists(QFile::decodeName(target)); ++n)
        target = QFile::encodeName(aside) + '/' + fileName.chopped(5) + ' ' + QByteArray::number(n) + ".json";
    const QByteArray from = QFile::encodeName(QDir(m_folder).filePath(u"in"_qs)) + '/' + fileName;
    const bool moved = !untrustedFolder(aside) && ::rename(from.constData(), target.constData()) == 0;
    if (!moved) ::unlink(from.constData());
    const QString written =
        QDateTime::fromMSecsSinceEpoch(changed / 1'000'000).toUTC().toString(Qt::ISODate);
    const QString sentence =
        u"Not run: the command was written at %1, before the designer started; "_qs.arg(written) +
        (moved ? u"it was moved to %1/%2."_qs.arg(setAsideFolder.toString(), QFile::decodeName(target).section(u'/', -1))
               : u"it was removed."_qs);
    qCWarning(remoteLog).noquote() << name + u": "_qs + sentence;
    answer(errorAnswer(sentence), name);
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

QString remote::commandWord(const QJsonObject& command)
{
    return text(command, u"cmd"_qs).value_or(QString()).toLower();
}

// --- Argument readers

std::optional<QString> remote::text(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<qint64> remote::integer(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // Whole numbers beyond what an index can be are held at its ends.
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(number, -limit, limit));
}

std::optional<double> remote::decimal(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
    return value.toDouble();
}

std::optional<bool> remote::flag(const QJsonObject& command, const QString& key)
{
    const QJsonValue value = command.value(key);
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) {
        if (value.toDouble() == 1) return true;
        if (value.toDouble() == 0) return false;
    }
    return std::nullopt;
}

std::optional<QStringList> remote::textList(const QJsonObject& command, const QString& key)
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
