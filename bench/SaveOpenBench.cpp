// Saving and opening the 200-screen project with every screen edited since the last save, side by
// side with copying its folder the way a person would (cp -r, then sync): ours and the copy take
// turns, and the medians and their ratio are printed with the goals. (A save of an unchanged project
// carries its screens over and writes next to nothing: it would time a comparison, not a save.)
// Then the first save of a fresh process against a later save of the same process: each of a few
// fresh processes opens the saved folder, times its first save and then a second one, and the
// medians of both are compared. The export likewise: exporting the same project over its export
// before, against copying the exported folder and one sync.
#include "BigProject.h"
#include "ToolRace.h"
#include "core/models/objects/KLabel.h"
#include "generator/export/ProjectExporter.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace kv;

namespace {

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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    auto project = bench::bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Big.kelvaster"_qs);
    const QString copy = dir.filePath(u"Copy.kelvaster"_qs);
    if (!ProjectIO::save(*project, folder)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    // The copy of the saved folder, made afresh each turn, with everything written reaching the disk.
    const auto copyAndSync = [&] {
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
    const auto saved = bench::race(rounds, save, copyAndSync);
    bench::printRow("save, 200 edited screens (tool: cp -r + sync)", saved, "<= 1.5x",
                    saved.ratio() > 0 && saved.ratio() <= 1.5);
    const auto both = bench::race(rounds, saveAndOpen, copyAndSync);
    bench::printRow("save + open, 200 edited screens", both, "< 0.120 s", both.ours < 0.120);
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
        QDir(exportCopy).removeRecursively();
        const double copied = bench::pipelineSeconds({{u"cp"_qs, {u"-r"_qs, exported, exportCopy}}});
        const double synced = bench::pipelineSeconds({{u"sync"_qs, {}}});
        return copied < 0 || synced < 0 ? -1.0 : copied + synced;
    };
    const auto exportedAgain = bench::race(rounds, exportOnce, copyExportAndSync);
    bench::printRow("export, 200 edited screens (cp -r + sync)", exportedAgain, "<= 1.5x",
                    exportedAgain.ratio() > 0 && exportedAgain.ratio() <= 1.5);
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
