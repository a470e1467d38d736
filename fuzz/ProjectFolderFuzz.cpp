// Opens a project folder built from the input, saves what was read back into it and opens it again,
// in a folder of its own on a memory file system. What must hold for every input: nothing outside
// the project folder is opened, read, changed, renamed or written (links inside the folder point
// there); a project that was opened and saved opens again with the same screens, modules and
// papers.
//
// The input is a list of records separated by NUL bytes. A record is one letter, a path inside the
// project folder up to the first line break, and the rest:
//   F path\ncontents   a file        D path   a folder        L path\nn   a link to target n (a digit)
// With KV_FUZZ_SEEDS=<folder> the program writes seed inputs made from saved projects there and ends.

#include "core/models/objects/KButton.h"
#include "platform/PathSafety.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kv;

namespace {

QString g_root;    // private to this process, on a memory file system where there is one
QString g_project; // g_root/run/Shop.kelvaster
QString g_outside; // g_root/run/outside

// Where a link may point: outside the project (the tempting targets), or to entries inside it.
QString linkTarget(char digit)
{
    switch (digit) {
    case '0':
        return g_outside + u"/secret.txt"_qs;
    case '1':
        return g_outside + u"/folder"_qs;
    case '2':
        return g_outside + u"/module.json"_qs;
    case '3':
        return u"../outside/folder"_qs;
    case '4':
        return u"../../outside/folder"_qs;
    case '5':
        return u"screen.json"_qs;
    case '6':
        return u"../Home"_qs;
    case '7':
        return u"missing"_qs;
    default:
        return g_outside;
    }
}

void makeOutside()
{
    (void)FolderEntries::makeFolderPath(g_outside + u"/folder/screen"_qs);
    const auto put = [](const QString& path, const QByteArray& bytes) {
        (void)FolderEntries::writeNew(path, bytes);
    };
    put(g_outside + u"/secret.txt"_qs, "secret");
    put(g_outside + u"/module.json"_qs, R"({"name":"Outside"})");
    put(g_outside + u"/folder/screen.json"_qs, R"({"kind":"Screen","name":"Outside"})");
    put(g_outside + u"/folder/Outside.module.json"_qs, R"({"name":"Outside"})");
}

// The pieces of a path of the input inside the project folder, or none.
std::optional<QStringList> insidePath(const QByteArray& text)
{
    const QStringList pieces = QString::fromUtf8(text).split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 6) return std::nullopt;
    for (const QString& piece : pieces)
        if (!PathSafety::isSingleComponent(piece)) return std::nullopt;
    return pieces;
}

// Builds the tree of the input. What was made is remembered, so that nothing is asked of the disk
// twice and the tree is never built through one of its own links: only the code under test could
// reach outside. The first record for a path wins.
void build(const uint8_t* data, size_t size)
{
    (void)FolderEntries::makeFolder(g_project);
    QHash<QString, char> made; // relative path: 'F', 'D' or 'L'
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& record : input.split('\0')) {
        if (record.size() < 2) continue;
        const char kind = record[0];
        const qsizetype lineEnd = record.indexOf('\n');
        const auto pieces = insidePath(record.mid(1, lineEnd < 0 ? -1 : lineEnd - 1));
        if (!pieces) continue;
        QString relative;
        bool blocked = false;
        for (qsizetype i = 0; i + 1 < pieces->size() && !blocked; ++i) {
            relative += (i ? u"/"_qs : QString()) + pieces->at(i);
            const char there = made.value(relative, 0);
            if (there == 0 && FolderEntries::makeFolder(g_project + u'/' + relative))
                made.insert(relative, 'D');
            else if (there != 'D')
                blocked = true;
        }
        relative += (relative.isEmpty() ? QString() : u"/"_qs) + pieces->last();
        if (blocked || made.contains(relative)) continue;
        const QString path = g_project + u'/' + relative;
        const QByteArray rest = lineEnd < 0 ? QByteArray() : record.mid(lineEnd + 1);
        bool ok = false;
        switch (kind) {
        case 'F':
            ok = bool(FolderEntries::writeNew(path, rest));
            break;
        case 'D':
            ok = bool(FolderEntries::makeFolder(path));
            break;
        case 'L':
            ok = ::symlink(QFile::encodeName(linkTarget(rest.isEmpty() ? '9' : rest[0])).constData(),
                           QFile::encodeName(path).constData()) == 0;
            break;
        default:
            break;
        }
        if (ok) made.insert(relative, kind);
    }
}

// Every folder of the outside tree is watched: opening, reading, writing, renaming or removing
// anything there shows as an event.
int g_watch = -1;

void watchOutside()
{
    g_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const QString& folder : {g_outside, g_outside + u"/folder"_qs, g_outside + u"/folder/screen"_qs})
        ::inotify_add_watch(g_watch, QFile::encodeName(folder).constData(), IN_ALL_EVENTS);
}

// The name of what happened outside since the last call, or nothing.
std::optional<QByteArray> outsideEvent()
{
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = ::read(g_watch, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    const auto* event = reinterpret_cast<const inotify_event*>(buffer);
    return QByteArray::number(event->mask, 16) + ' ' + (event->len ? QByteArray(event->name) : QByteArray());
}

// What a save and an open must keep: screens and modules in order, papers by name (they have no
// stored order), and every handler that has steps or notes.
QList<QJsonObject> encoded(const KelvasterProject& project)
{
    QList<QJsonObject> parts;
    for (const auto& s : project.screens) {
        parts.append(s->encode());
        for (const auto& o : s->allObjects())
            for (const auto& h : o->handlers)
                if (!h->steps.isEmpty() || !h->notes.isEmpty())
                    parts.append(ProjectIO::HandlerRecord::from(*h).encode());
    }
    for (const auto& m : project.modules)
        parts.append(m->encode());
    QList<QJsonObject> papers;
    for (const auto& p : project.papers)
        papers.append(p->encode());
    std::sort(papers.begin(), papers.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return QJsonDocument(a).toJson() < QJsonDocument(b).toJson();
    });
    return parts + papers;
}

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "ProjectFolderFuzz: %s\n", what);
    std::abort();
}

// The input that builds a saved folder again.
QByteArray inputOf(const QString& folder)
{
    QByteArray input;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        input += 'F' + QDir(folder).relativeFilePath(path).toUtf8() + '\n' + file.readAll() + '\0';
    }
    return input;
}

void writeSeeds(const QString& seeds)
{
    QDir().mkpath(seeds);
    auto home = KScreen::make(u"Home"_qs, u"Home"_qs);
    auto button = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {ActionRule::make(ActionVerb::goBack)}));
    home->scrollForm->append(button);
    KelvasterProject::Parts parts;
    parts.screens = {home, KScreen::make(u"Other"_qs, u"Other"_qs)};
    parts.modules = {KelvaModule::make(u"Greet"_qs)};
    parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, QString(), PaperLook::classic)};
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    const QString folder = g_root + u"/seed/Shop.kelvaster"_qs;
    if (!ProjectIO::save(*project, folder)) return;
    const QByteArray whole = inputOf(folder);
    const QByteArray seedsList[] = {
        whole,
        whole + "Lscreens/Other\n1" + '\0' + "Lmodules/Evil.module.json\n2" + '\0',
        whole + "Lscreens/Home/saveButton.action.json\n0" + '\0' + "Lmodules/x.module.json.damaged\n0" + '\0',
        whole + "F.kelvaster-saving-1/swap.json\n" +
            R"({"direction":"forward","items":[{"path":"screens","new":true}],"carried":[]})" + '\0' +
            "F.kelvaster-saving-1/new/screens/Home/screen.json\n{}" + '\0',
        whole + "F.kelvaster-saving-2/previous/modules/Old.module.json\n{\"name\":\"Old\"}" + '\0',
    };
    int n = 0;
    for (const QByteArray& seed : seedsList) {
        QFile file(seeds + u"/seed-%1"_qs.arg(++n));
        if (file.open(QIODevice::WriteOnly)) file.write(seed);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    const QString base = QFileInfo(u"/dev/shm"_qs).isWritable() ? u"/dev/shm"_qs : QDir::tempPath();
    g_root = base + u"/kv-project-fuzz-%1"_qs.arg(::getpid());
    QDir().mkpath(g_root);
    QFile::setPermissions(g_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    g_project = g_root + u"/run/Shop.kelvaster"_qs;
    g_outside = g_root + u"/run/outside"_qs;
    if (const QByteArray seeds = qgetenv("KV_FUZZ_SEEDS"); !seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        QDir(g_root).removeRecursively();
        std::exit(0);
    }
    std::atexit([] { QDir(g_root).removeRecursively(); });
    makeOutside();
    watchOutside();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)FolderEntries::removeTree(g_project);
    build(data, size);

    auto loaded = ProjectIO::load(g_project);
    if (loaded) {
        for (const auto& module : loaded->project->modules)
            if (module->name == u"Outside") finding("a module was read through a link");
        for (const auto& screen : loaded->project->screens)
            if (screen->name == u"Outside") finding("a screen was read through a link");
        if (ProjectIO::save(*loaded->project, g_project)) {
            auto again = ProjectIO::load(g_project);
            if (!again) finding("a project that was saved does not open again");
            if (encoded(*again->project) != encoded(*loaded->project))
                finding("a project that was saved opens with other screens, modules or papers");
        }
    }
    if (const auto event = outsideEvent()) {
        std::fprintf(stderr, "outside: %s\n", event->constData());
        finding("something outside the project folder was opened, read or changed");
    }
    return 0;
}
