// Saving and opening the 200-screen project with every screen edited since the last save, side by
// side with copying its folder the way a person would (cp -r, then sync): ours and the copy take
// turns in pairs, which of the two goes first changing from pair to pair, and the median of the
// pairs' ratios is printed with the goals, beside the medians of both and of their CPU times (ours:
// this process's threads; the copy's: its programs'), so that a busy machine slows both alike. (A
// save of an unchanged project carries its screens over and writes next to nothing: it would time a
// comparison, not a save.)
// Then the first save of a fresh process against a later save of the same process: each of a few
// fresh processes opens the saved folder, times its first save and then a second one, and the
// medians of both are compared. The export likewise: exporting the same project over its export
// before, against copying the exported folder and one sync.
#include "BigProject.h"
#include "ToolRace.h"
#include "core/models/objects/KLabel.h"
#include "generator/export/ProjectExporter.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace kv;

namespace {

// CPU seconds, user and system, of this process's threads or of its children that ended.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct PairedRace
{
    double ours = -1, tool = -1, ratio = -1; // medians: wall seconds, and of the pairs' ratios
    double oursCpu = -1, toolCpu = -1;       // medians of CPU seconds
};

// `rounds` pairs of ours and the tool's, the tool first in every other pair. After each of ours,
// untimed, the folders a save handed over for removal are removed, so that the tool never shares
// the disk with them: a save is timed as long as a person waits for it, and what it leaves to
// remove is not charged to the tool either.
PairedRace racePairs(int rounds, const std::function<void()>& ours, const std::function<double()>& tool)
{
    std::vector<double> mine, theirs, ratios, mineCpu, theirCpu;
    bool failed = false;
    const auto runOurs = [&] {
        const double cpu = cpuSeconds(RUSAGE_SELF);
        mine.push_back(bench::secondsOf(ours));
        mineCpu.push_back(cpuSeconds(RUSAGE_SELF) - cpu);
        FolderEntries::waitForRemovals();
    };
    const auto runTool = [&] {
        const double cpu = cpuSeconds(RUSAGE_CHILDREN);
        const double t = tool();
        if (t <= 0) failed = true;
        theirs.push_back(t);
        theirCpu.push_back(cpuSeconds(RUSAGE_CHILDREN) - cpu);
    };
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            runOurs();
            runTool();
        } else {
            runTool();
            runOurs();
        }
        ratios.push_back(mine.back() / theirs.back());
    }
    if (failed) return {bench::median(mine), -1, -1, bench::median(mineCpu), -1};
    return {bench::median(mine), bench::median(theirs), bench::median(ratios), bench::median(mineCpu),
            bench::median(theirCpu)};
}

// The race's row, and a second one with the CPU times.
bool printPairs(const char* operation, const PairedRace& race, double goal)
{
    const bool met = race.ratio > 0 && race.ratio <= goal;
    if (race.tool <= 0) {
        std::printf("%-44s %9.3f %9s %7s  <= %.1fx (tool missing)\n", operation, race.ours, "-", "-", goal);
        return false;
    }
    std::printf("%-44s %9.3f %9.3f %7.2f  <= %.1fx %s\n", operation, race.ours, race.tool, race.ratio, goal,
                met ? "met" : "NOT MET");
    std::printf("%-44s %9.3f %9.3f %7.2f\n", "  CPU seconds of the same", race.oursCpu, race.toolCpu,
                race.toolCpu > 0 ? race.oursCpu / race.toolCpu : -1.0);
    std::fflush(stdout);
    return met;
}

// The fresh process's part: opens the folder (or, when it holds nothing yet, makes the project
// anew), saves it twice and prints both saves' seconds.
int saveTwiceFresh(const QString& folder)
{
    KelvasterProjectPtr project;
    if (QDir(folder).exists()) {
        auto opened = ProjectIO::load(folder);
        if (!opened) return 1;
        project = opened->project;
    } else {
        project = bench::bigProject(200);
    }
    bool ok = true;
    const auto save = [&] { ok = ProjectIO::save(*project, folder).has_value() && ok; };
    const double first = bench::secondsOf(save);
    const double later = bench::secondsOf(save);
    std::printf("%.6f %.6f\n", first, later);
    return ok ? 0 : 1;
}

// The first and the second save of `rounds` fresh processes of this program, as medians; into a
// new folder each time when `anew`.
bench::RaceResult firstSaves(int rounds, const QString& folder, bool anew)
{
    std::vector<double> firsts;
    std::vector<double> laters;
    for (int i = 0; i < rounds; ++i) {
        if (anew) QDir(folder).removeRecursively();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--save-twice"_qs, folder});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return {-1, -1};
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2) return {-1, -1};
        firsts.push_back(figures[0].toDouble());
        laters.push_back(figures[1].toDouble());
    }
    return {bench::median(firsts), bench::median(laters)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::string_view(argv[1]) == "--save-twice") return saveTwiceFresh(QString::fromLocal8Bit(argv[2]));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15; // pairs
    auto project = bench::bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Big.kelvaster"_qs);
    const QString copy = dir.filePath(u"Copy.kelvaster"_qs);
    if (!ProjectIO::save(*project, folder)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    // The copy of the saved folder, made afresh each turn, with everything written reaching the disk;
    // the removals our last save handed over end first, untimed.
    const auto copyAndSync = [&] {
        FolderEntries::waitForRemovals();
        QDir(copy).removeRecursively();
        const double copied = bench::pipelineSeconds({{u"cp"_qs, {u"-r"_qs, folder, copy}}});
        const double synced = bench::pipelineSeconds({{u"sync"_qs, {}}});
        return copied < 0 || synced < 0 ? -1.0 : copied + synced;
    };
    bool ok = true;
    // Every screen's label says something new before each save, so the save writes every screen.
    int edits = 0;
    const auto editEveryScreen = [&] {
        ++edits;
        for (qsizetype s = 0; s < project->screens.size(); ++s)
            static_cast<KLabel&>(*project->screens[s]->object(u"Label%1"_qs.arg(s))).text =
                u"Total %1"_qs.arg(edits);
    };
    const auto save = [&] {
        editEveryScreen();
        ok = ProjectIO::save(*project, folder).has_value() && ok;
    };
    const auto saveAndOpen = [&] {
        save();
        ok = ProjectIO::load(folder).has_value() && ok;
    };
    bench::printHeader();
    // `b_SaveOpenBench 15 --save` times the save alone, `b_SaveOpenBench 15 --export` the export alone.
    const std::string_view only = argc > 2 ? std::string_view(argv[2]) : std::string_view();
    if (only != "--export") {
        printPairs("save, 200 edited screens (tool: cp -r + sync)", racePairs(rounds, save, copyAndSync), 1.5);
        if (only == "--save") return ok ? 0 : 1;
        const auto both = bench::race(rounds, saveAndOpen, copyAndSync);
        bench::printRow("save + open, 200 edited screens", both, "< 0.120 s", both.ours < 0.120);
    }
    // The export of the same project over the one before, against copying what it wrote: the
    // Xcode project folder the export made, copied anew each turn, then one sync.
    const QString exports = dir.filePath(u"Export"_qs);
    const auto exportOnce = [&] {
        editEveryScreen();
        ok = ProjectExporter::exportProject(*project, exports, std::nullopt).has_value() && ok;
    };
    exportOnce();
    const QString exported = exports + u'/' + QDir(exports).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    const QString exportCopy = dir.filePath(u"ExportCopy"_qs);
    const auto copyExportAndSync = [&] {
        FolderEntries::waitForRemovals();
        QDir(exportCopy).removeRecursively();
        const double copied = bench::pipelineSeconds({{u"cp"_qs, {u"-r"_qs, exported, exportCopy}}});
        const double synced = bench::pipelineSeconds({{u"sync"_qs, {}}});
        return copied < 0 || synced < 0 ? -1.0 : copied + synced;
    };
    // The export writes the code it generates as well as copying, so its goal is three times the copy
    // where a save's is one and a half.
    printPairs("export, 200 edited screens (cp -r + sync)", racePairs(rounds, exportOnce, copyExportAndSync), 3.0);
    if (only == "--export") return ok ? 0 : 1;
    std::vector<double> opens;
    for (int i = 0; i < rounds; ++i)
        opens.push_back(bench::secondsOf([&] { ok = ProjectIO::load(folder).has_value() && ok; }));
    std::printf("%-44s %9.3f\n", "open alone, 200 screens", bench::median(opens));
    // Here "tool" is the same process's second save: of the project it opened, and of a project
    // it made, into a new folder.
    const auto fresh = firstSaves(std::max(3, rounds / 3), folder, false);
    if (fresh.ours < 0) ok = false;
    bench::printRow("first save of a process (tool: its 2nd save)", fresh, "<= 1.5x",
                    fresh.ratio() > 0 && fresh.ratio() <= 1.5);
    const auto made = firstSaves(std::max(3, rounds / 3), dir.filePath(u"New.kelvaster"_qs), true);
    if (made.ours < 0) ok = false;
    bench::printRow("first save of a new project (tool: 2nd save)", made, "<= 1.5x",
                    made.ratio() > 0 && made.ratio() <= 1.5);
    if (!ok) std::printf("a save or an open failed\n");
    return ok ? 0 : 1;
}
