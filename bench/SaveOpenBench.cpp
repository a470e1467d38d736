// Saving and opening the 200-screen project with every screen edited since the last save, side by
// side with copying its folder the way a person would (cp -r, then sync): ours and the copy take
// turns, and the medians and their ratio are printed with the goals. (A save of an unchanged project
// carries its screens over and writes next to nothing: it would time a comparison, not a save.)
#include "BigProject.h"
#include "ToolRace.h"
#include "core/models/objects/KLabel.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace kv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    bench::printRow("save, 200 edited screens (tool: cp -r + sync)", saved, "<= 3x", saved.ratio() > 0 && saved.ratio() <= 3);
    const auto both = bench::race(rounds, saveAndOpen, copyAndSync);
    bench::printRow("save + open, 200 edited screens", both, "< 0.120 s", both.ours < 0.120);
    std::vector<double> opens;
    for (int i = 0; i < rounds; ++i)
        opens.push_back(bench::secondsOf([&] { ok = ProjectIO::load(folder).has_value() && ok; }));
    std::printf("%-44s %9.3f\n", "open alone, 200 screens", bench::median(opens));
    if (!ok) std::printf("a save or an open failed\n");
    return ok ? 0 : 1;
}
