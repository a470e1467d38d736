// The example is far too big to build on every request: one copy lives in the samples folder and
// is reused while its design is current and its data files are complete and big enough for the
// scale asked for. Design and data are judged apart, so a stale design never costs the data.

#include "samples/VidozoExampleBuilder.h"

#include "platform/AppDataFolders.h"
#include "samples/SamplesOnDisk.h"
#include "storage/ProjectIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::VidozoExample {

namespace {

// The data rows of a data file the example wrote (a header line, one line per row); none when it
// cannot be read.
std::optional<qint64> writtenRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 lines = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty()) return std::nullopt;
        lines += chunk.count('\n');
    }
    return std::max<qint64>(lines - 1, 0);
}

// Whether a count changed.
bool knowTimeClockRows(KelvasterProject& project, const QString& dataFolder)
{
    bool changed = false;
    for (DatabaseTable& table : project.schema.tables) {
        if (table.name != u"Stampings"_qs && table.name != u"WorkDays"_qs) continue;
        const auto rows = writtenRows(QDir(dataFolder).filePath(table.source.fileName));
        if (!rows || *rows == table.source.knownRowCount) continue;
        table.source.knownRowCount = *rows;
        changed = true;
    }
    return changed;
}

} // namespace

std::expected<KelvasterProjectPtr, QString> openOrBuildIn(const QString& samplesFolder, bool small,
                                                          const Progress& progress,
                                                          const QDateTime& programDate)
{
    const QString projectFolder = QDir(samplesFolder).filePath(u"Vidozo.kelvaster"_qs);
    const QString dataFolder = QDir(projectFolder).filePath(u"data"_qs);
    const QFileInfo probe(QDir(dataFolder).filePath(u"invoice-items.csv"_qs));
    const qint64 probeSize = probe.isFile() ? probe.size() : 0;
    const qint64 threshold = small ? 1 : 5'000'000;
    const QStringList missingList = VidozoData::missingFiles(dataFolder);
    const QSet<QString> missing(missingList.begin(), missingList.end());

    if (auto loaded = ProjectIO::load(projectFolder); loaded && loaded->project) {
        if (!loaded->project->screens.isEmpty() && probeSize >= threshold && missing.isEmpty() &&
            !SamplesOnDisk(programDate).isOlderThanProgram(projectFolder))
            return loaded->project;
    }

    if (progress) progress(u"Building the app"_qs, 0);
    const auto project = build(small);
    if (!AppDataFolders::makePrivate(samplesFolder))
        return std::unexpected(u"The samples folder "_qs + QDir::toNativeSeparators(samplesFolder) +
                               u" could not be made."_qs);
    const std::optional<QSet<QString>> only =
        probeSize < threshold ? std::nullopt : std::optional<QSet<QString>>(missing);
    if (auto saved = ProjectIO::save(*project, projectFolder); !saved)
        return std::unexpected(saved.error().sentence());
    if (!only || !only->isEmpty()) {
        if (auto written = VidozoData::write(dataFolder, small, only, progress); !written)
            return std::unexpected(written.error().message);
    }
    // The time clock's files hold as many rows as the working days give (none on a weekend, today's
    // only once their times have come), not the count table's: their tables are told what the files
    // hold, whether the files were written now or kept, so that files and schema agree.
    if (knowTimeClockRows(*project, dataFolder))
        if (auto saved = ProjectIO::save(*project, projectFolder); !saved)
            return std::unexpected(saved.error().sentence());
    auto reloaded = ProjectIO::load(projectFolder);
    if (!reloaded) return std::unexpected(reloaded.error().sentence());
    return reloaded->project;
}

std::expected<KelvasterProjectPtr, QString> openOrBuild(bool small, const Progress& progress)
{
    return openOrBuildIn(ProjectIO::samplesFolder(), small, progress, SamplesOnDisk::programDate());
}

} // namespace kv::VidozoExample
