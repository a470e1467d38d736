// A save of version B over version A, stopped, failed or killed at any point, must leave a folder
// that opens as exactly A or exactly B, whole, with everything kept beside them still there.
#include "storage/ProjectFolderSupport.h"
#include "storage/ProjectIO.h"
#include "storage/SaveSwap.h"

#include "core/models/objects/KButton.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <random>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

// The folder of each version, saved undisturbed, with the entries a save must keep.
struct Versions
{
    KelvasterProjectPtr a = shopVersionA();
    KelvasterProjectPtr b = shopVersionB();
    QTemporaryDir saved;
    FolderState stateA;
    FolderState stateB;

    Versions()
    {
        // A screen both versions hold unchanged: a save of B carries its folder over from A.
        const auto kept = KScreen::make(u"Kept"_qs, u"Kept"_qs);
        auto button = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
        auto alert = ActionRule::make(ActionVerb::showAlert);
        alert->stringValue = u"Kept"_qs;
        button->setHandler(EventHandler::make(ActionTrigger::tapped, {alert}));
        kept->scrollForm->append(button);
        a->screens.append(kept);
        b->screens.append(kept);
        // Version A as a person's folder holds it: saved again after files were set aside in it.
        const QString folder = saved.filePath(u"A.kelvaster"_qs);
        EXPECT_TRUE(ProjectIO::save(*a, folder));
        addKeptEntries(folder);
        EXPECT_TRUE(ProjectIO::save(*a, folder));
        stateA = folderState(folder);
        const QString next = saved.filePath(u"B.kelvaster"_qs);
        prepare(next);
        EXPECT_TRUE(ProjectIO::save(*b, next));
        stateB = folderState(next);
    }

    // A folder holding version A.
    void prepare(const QString& folder) const
    {
        ASSERT_TRUE(copyFolder(saved.filePath(u"A.kelvaster"_qs), folder));
    }

    // Opens the folder and tells which version it holds: 'A', 'B', or '?' for anything else.
    char opened(const QString& folder) const
    {
        auto loaded = ProjectIO::load(folder);
        EXPECT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
        if (!loaded) return '?';
        EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();
        const FolderState state = folderState(folder);
        if (state == stateA && loaded->project->screens.size() == 3) return 'A';
        if (state == stateB && loaded->project->screens.size() == 4) return 'B';
        return '?';
    }
};

const Versions& versions()
{
    static const Versions v;
    return v;
}

// The entries of one saved item.
FolderState itemState(const FolderState& state, const QString& item)
{
    FolderState inside;
    for (auto it = state.begin(); it != state.end(); ++it)
        if (it.key() == item || it.key().startsWith(item + u'/')) inside.insert(it.key(), it.value());
    return inside;
}

// The file's inode number, or 0 when it is missing.
ino_t inodeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

struct SeamReset
{
    ~SeamReset() { SaveSwap::setStepSeam(nullptr); }
};

} // namespace

TEST(ProjectSaveCrash, TheVersionsDifferInEveryItemAndKeepWhatIsBesideThem)
{
    const Versions& v = versions();
    for (const char* kept : {"modules/Old.module.json.damaged", "screens/Home/old.action.json.damaged",
                             "screens/Lost/saveButton.action.json", "assets/logo.txt", "data/orders.csv"}) {
        EXPECT_EQ(v.stateA.value(QString::fromUtf8(kept)), v.stateB.value(QString::fromUtf8(kept))) << kept;
        EXPECT_TRUE(v.stateB.contains(QString::fromUtf8(kept))) << kept;
    }
    for (const QString& item : SaveSwap::items())
        EXPECT_NE(itemState(v.stateA, item), itemState(v.stateB, item)) << item.toStdString();
    EXPECT_TRUE(v.stateA.contains(u"tests.json"_qs));
    EXPECT_FALSE(v.stateB.contains(u"tests.json"_qs));
    EXPECT_FALSE(v.stateB.contains(u"screens/Details"_qs));
    EXPECT_FALSE(v.stateB.contains(u"modules/Greet.module.json"_qs));
}

// The seam stops the save before each of its steps in turn, as a crash would; a second crash in the
// middle of the next open's recovery changes nothing either.
TEST(ProjectSaveCrash, StoppedBeforeEveryStepOpensAsExactlyTheOldOrTheNewProject)
{
    const Versions& v = versions();
    SeamReset reset;
    QString seen;
    for (int stopAt = 1;; ++stopAt) {
        for (int recoveryStop : {0, 1}) {
            QTemporaryDir dir;
            const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
            v.prepare(folder);
            int steps = 0;
            SaveSwap::setStepSeam([&](int step) {
                steps = step;
                return step == stopAt ? SaveSwap::StepAnswer{SaveSwap::StepAnswer::Action::stop}
                                      : SaveSwap::StepAnswer{};
            });
            const bool saved = ProjectIO::save(*v.b, folder).has_value();
            if (steps < stopAt) {
                // The save ran to its end without meeting the stop.
                ASSERT_TRUE(saved);
                SaveSwap::setStepSeam(nullptr);
                EXPECT_EQ(v.opened(folder), 'B');
                EXPECT_GT(stopAt, 20) << "too few steps to tell anything";
                // Before the record the old project stays; from the record on the save counts as made.
                EXPECT_TRUE(QRegularExpression(u"^A+B+$"_qs).match(seen).hasMatch()) << seen.toStdString();
                return;
            }
            EXPECT_FALSE(saved);
            if (recoveryStop) {
                SaveSwap::setStepSeam([](int step) {
                    return step == 1 ? SaveSwap::StepAnswer{SaveSwap::StepAnswer::Action::stop}
                                     : SaveSwap::StepAnswer{};
                });
                (void)ProjectIO::load(folder);
            }
            SaveSwap::setStepSeam(nullptr);
            const char version = v.opened(folder);
            EXPECT_NE(version, '?') << "stopped before step " << stopAt;
            if (!recoveryStop) seen.append(QChar::fromLatin1(version));
        }
    }
}

// Each step in turn fails as the disk would when full: the save says so, naming the project, and the
// folder is exactly as it was; a failure after the swap is on the disk only leaves tidying to the next open.
TEST(ProjectSaveCrash, AStepThatFailsLeavesTheOldProjectAndSaysWhy)
{
    const Versions& v = versions();
    SeamReset reset;
    int failures = 0;
    for (int failAt = 1;; ++failAt) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        v.prepare(folder);
        int steps = 0;
        SaveSwap::setStepSeam([&](int step) {
            steps = std::max(steps, step);
            return step == failAt ? SaveSwap::StepAnswer{SaveSwap::StepAnswer::Action::fail, ENOSPC}
                                  : SaveSwap::StepAnswer{};
        });
        auto saved = ProjectIO::save(*v.b, folder);
        SaveSwap::setStepSeam(nullptr);
        if (steps < failAt) {
            EXPECT_GT(failures, 20);
            return;
        }
        if (saved) {
            EXPECT_EQ(v.opened(folder), 'B') << "failed at step " << failAt;
            continue;
        }
        ++failures;
        EXPECT_EQ(saved.error().sentence(), u"Could not save Shop: the disk is full."_qs);
        EXPECT_EQ(folderState(folder), v.stateA) << "failed at step " << failAt;
        EXPECT_EQ(v.opened(folder), 'A');
    }
}

// A child process saves B over A and is killed at a random moment shortly after a random step of
// the save has begun (the seam only tells the parent where the save is; it stops nothing).
TEST(ProjectSaveCrash, KilledAtRandomOpensAsExactlyTheOldOrTheNewProject)
{
    const Versions& v = versions();
    SeamReset reset;
    int stepCount = 0;
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        v.prepare(folder);
        SaveSwap::setStepSeam([&](int step) {
            stepCount = step;
            return SaveSwap::StepAnswer{};
        });
        ASSERT_TRUE(ProjectIO::save(*v.b, folder));
        SaveSwap::setStepSeam(nullptr);
    }
    std::mt19937 random(20260313);
    QString seen;
    for (int trial = 0; trial < 24; ++trial) {
        const int signalAt = std::uniform_int_distribution<int>(1, stepCount)(random);
        const auto delay = useconds_t(std::uniform_int_distribution<int>(0, 3000)(random));
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        v.prepare(folder);
        int reached[2];
        ASSERT_EQ(::pipe(reached), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reached[0]);
            SaveSwap::setStepSeam([&](int step) {
                if (step == signalAt) (void)!::write(reached[1], "s", 1);
                return SaveSwap::StepAnswer{};
            });
            (void)ProjectIO::save(*v.b, folder);
            for (;;)
                ::pause();
        }
        ::close(reached[1]);
        char byte = 0;
        ASSERT_EQ(::read(reached[0], &byte, 1), 1);
        ::close(reached[0]);
        ::usleep(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const char version = v.opened(folder);
        EXPECT_NE(version, '?') << "trial " << trial << ": killed " << delay << " µs after step " << signalAt;
        seen.append(QChar::fromLatin1(version));
    }
    EXPECT_TRUE(seen.contains(u'A') && seen.contains(u'B')) << seen.toStdString();
}

// A child process saving B over A is killed just before each step of the save in turn: no code of
// the save runs after that moment.
TEST(ProjectSaveCrash, KilledBeforeEveryStepOpensAsExactlyTheOldOrTheNewProject)
{
    const Versions& v = versions();
    SeamReset reset;
    // Runs `work` in a child that kills itself before step `at`; true when it was killed.
    const auto killedAt = [](int at, const std::function<void()>& work) {
        const pid_t child = ::fork();
        if (child == 0) {
            SaveSwap::setStepSeam([at](int step) {
                if (step == at) ::kill(::getpid(), SIGKILL);
                return SaveSwap::StepAnswer{};
            });
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };
    QString seen;
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        v.prepare(folder);
        if (!killedAt(killAt, [&] { (void)ProjectIO::save(*v.b, folder); })) {
            // The save ran to its end before the step was reached.
            EXPECT_EQ(v.opened(folder), 'B');
            EXPECT_GT(killAt, 20) << "too few steps to tell anything";
            break;
        }
        // Now and then the next open is killed early in its recovery too (a fork is slow under the
        // sanitizers; the in-process stops cover every step of a recovery).
        if (killAt % 4 == 0) (void)killedAt(killAt / 4 % 3 + 1, [&] { (void)ProjectIO::load(folder); });
        const char version = v.opened(folder);
        EXPECT_NE(version, '?') << "killed before step " << killAt;
        seen.append(QChar::fromLatin1(version));
    }
    // Before the record the old project stays; from the record on the save counts as made.
    EXPECT_TRUE(QRegularExpression(u"^A+B+$"_qs).match(seen).hasMatch()) << seen.toStdString();
}

// A child process whose files may not grow past a limit (the signal that would end it ignored, so
// that writes fail as they do on a full disk) saves B over A.
TEST(ProjectSaveCrash, AFileSizeLimitFailsTheSaveWithASentenceAndKeepsTheOldProject)
{
    const Versions& v = versions();
    for (rlim_t limit : {rlim_t(0), rlim_t(512), rlim_t(16384)}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
        v.prepare(folder);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            auto saved = ProjectIO::save(*v.b, folder);
            const QByteArray sentence = saved ? QByteArray("saved") : saved.error().sentence().toUtf8();
            (void)!::write(pipe[1], sentence.constData(), size_t(sentence.size()));
            ::_exit(0);
        }
        ::close(pipe[1]);
        QByteArray told;
        char buffer[512];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, got);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(QString::fromUtf8(told),
                  u"Could not save Shop: a file would be larger than this system allows."_qs)
            << "limit " << limit;
        EXPECT_EQ(folderState(folder), v.stateA) << "limit " << limit;
        EXPECT_EQ(v.opened(folder), 'A');
    }
}

// A record is followed only while every path it names is a saved item and leads through no link.
TEST(ProjectSaveCrash, ARecordThatLeadsElsewhereIsNotFollowed)
{
    const Versions& v = versions();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
    const QString outside = dir.filePath(u"outside"_qs);
    writeFile(outside + u"/keep.txt"_qs, "outside");
    v.prepare(folder);
    const QString staging = folder + u"/.kelvaster-saving-1"_qs;
    QDir().mkpath(staging + u"/old/screens"_qs);
    QFile::link(outside, staging + u"/old/screens/Away"_qs);
    const QByteArray records[] = {
        R"({"direction":"back","items":[{"path":"../outside","new":false}],"carried":[]})",
        R"({"direction":"forward","items":[{"path":"screens","new":true}],
            "carried":[{"from":"screens/Away/keep.txt","to":"screens/keep.txt"}]})",
        "{ not a record",
    };
    const FolderState before = folderState(folder);
    const FolderState outsideBefore = folderState(outside);
    for (const QByteArray& record : records) {
        writeFile(staging + u"/swap.json"_qs, record);
        auto loaded = ProjectIO::load(folder);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().sentence(),
                  u"Could not open Shop.kelvaster: an interrupted save left a record in its hidden folder "
                  "“.kelvaster-saving-1” that cannot be followed."_qs);
        EXPECT_FALSE(ProjectIO::save(*v.b, folder).has_value());
        QFile::remove(staging + u"/swap.json"_qs);
        FolderState now = folderState(folder);
        EXPECT_EQ(now, before);
        EXPECT_EQ(folderState(outside), outsideBefore);
    }
}

// A screen whose folder already holds exactly what the save would write is carried over as it is;
// a folder that holds anything else (a stray file, a file changed on the disk) is written anew, what
// a person put there kept beside the files written.
TEST(ProjectSaveCrash, AnUnchangedScreenIsCarriedOverAndAnyOtherWrittenAnew)
{
    const Versions& v = versions();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
    v.prepare(folder);
    const QString kept = folder + u"/screens/Kept/screen.json"_qs;
    const QString home = folder + u"/screens/Home/screen.json"_qs;
    const ino_t keptInode = inodeOf(kept);
    const ino_t homeInode = inodeOf(home);
    ASSERT_NE(keptInode, 0u);
    // Links outside the project hold both files, so a file written anew cannot be given a freed
    // number back and pass for the one kept.
    ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(dir.filePath(u"kept-held"_qs)).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(home).constData(), QFile::encodeName(dir.filePath(u"home-held"_qs)).constData()), 0);
    ASSERT_TRUE(ProjectIO::save(*v.b, folder));
    EXPECT_EQ(v.opened(folder), 'B');
    EXPECT_EQ(inodeOf(kept), keptInode);
    EXPECT_NE(inodeOf(home), homeInode);

    const QString stray = folder + u"/screens/Kept/stray.txt"_qs;
    writeFile(stray, "stray");
    ASSERT_TRUE(ProjectIO::save(*v.b, folder));
    EXPECT_EQ(readFile(stray), QByteArray("stray"));
    EXPECT_NE(inodeOf(kept), keptInode);
    ASSERT_TRUE(QFile::remove(stray));
    EXPECT_EQ(v.opened(folder), 'B');

    const QByteArray saved = readFile(kept);
    writeFile(kept, QByteArray(saved).replace("Kept", "Kapt"));
    ASSERT_TRUE(ProjectIO::save(*v.b, folder));
    EXPECT_EQ(readFile(kept), saved);
    EXPECT_EQ(v.opened(folder), 'B');
}

// A screen that differs from what this process last saved in the folder is written anew without
// its old files being read, even where they have the new files' sizes; one that seems unchanged is
// still read and compared before it is carried over (the test above changes it behind the
// process's back).
TEST(ProjectSaveCrash, AScreenChangedSinceThisProcessSavedItIsNotReadAgain)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Shop.kelvaster"_qs);
    KelvasterProjectPtr project = shopVersionA();
    ASSERT_GE(project->screens.size(), 2);
    const KScreenPtr changed = project->screens.first();
    const KScreenPtr same = project->screens.last();
    changed->title = u"Before"_qs;
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    changed->title = u"Behind"_qs;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const auto watchScreen = [&](const KScreenPtr& screen) {
        return ::inotify_add_watch(watch, QFile::encodeName(folder + u"/screens/"_qs + screen->name).constData(),
                                   IN_ACCESS);
    };
    const int changedWatch = watchScreen(changed);
    const int sameWatch = watchScreen(same);
    ASSERT_GE(changedWatch, 0);
    ASSERT_GE(sameWatch, 0);
    ASSERT_TRUE(ProjectIO::save(*project, folder));

    QHash<int, int> reads; // files read, by watch
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A file read in the folder; the folder's own listing is no read of a screen's file.
            if ((event->mask & IN_ACCESS) && event->len > 0) reads[event->wd] += 1;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_EQ(reads.value(changedWatch), 0);
    EXPECT_GT(reads.value(sameWatch), 0);
    const auto opened = ProjectIO::load(folder);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->project->screens.first()->title, u"Behind"_qs);
}
