/*
 * Hands out a sample project either from its folder or from a fresh build. The date of
 * "project.json" set against the program date decides first; a folder that is recent enough but
 * does not load, or loads without screens, is built afresh too. Before a build is saved, a folder
 * that holds a manifest is renamed aside, and when that rename fails nothing is written. Notes
 * gathered on the way are logged and also returned with the project.
 */
#include "samples/SamplesOnDisk.h"

#include "platform/AppDataFolders.h"
#include "samples/SampleProject.h"
#include "storage/ProjectIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kv {

// A null clock is replaced by the system clock, since the other methods use m_clock without
// checking it.
SamplesOnDisk::SamplesOnDisk(QDateTime programDate, std::shared_ptr<Clock> clock)
    : m_programDate(std::move(programDate)), m_clock(clock ? std::move(clock) : Clock::system())
{
}

QDateTime SamplesOnDisk::modificationDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return info.lastModified();
}

QDateTime SamplesOnDisk::programDate()
{
    // Worked out once, also when two threads ask together; a replaced executable counts from the
    // next start.
    static const QDateTime date = modificationDate(QCoreApplication::applicationFilePath());
    return date;
}

bool SamplesOnDisk::isOlderThanProgram(const QString& folder) const
{
    // A folder without a manifest gives an invalid date and so counts as not older;
    // openSavedOrBuild then tries to load it and builds when that gives nothing.
    const QDateTime saved = modificationDate(QDir(folder).filePath(u"project.json"_qs));
    return saved.isValid() && m_programDate.isValid() && saved < m_programDate;
}

QString SamplesOnDisk::keptFolderName(const QString& folder, QDate day)
{
    // cleanPath drops a trailing slash, which would otherwise leave fileName() empty.
    const QFileInfo info(QDir::cleanPath(folder));
    const QString suffix = info.suffix().isEmpty() ? QString() : u"."_qs + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    // "Demo.kelvaster" kept on 5 March 2026 becomes "Demo (kept 2026-03-05).kelvaster", and "Demo
    // (kept 2026-03-05) 2.kelvaster" when that name is taken.
    const QString stem = base + u" (kept "_qs + day.toString(u"yyyy-MM-dd"_qs) + u")"_qs;
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(info.dir().filePath(name)); ++n)
        name = stem + u" "_qs + QString::number(n) + suffix;
    return name;
}

SamplesOnDisk::Opened SamplesOnDisk::openSavedOrBuild(const QString& folder, const Builder& builder) const
{
    Opened result;
    const bool outdated = isOlderThanProgram(folder);
    if (!outdated) {
        if (auto loaded = ProjectIO::load(folder);
            loaded && loaded->project && !loaded->project->screens.isEmpty()) {
            result.project = loaded->project;
            return result;
        }
    }

    result.built = true;
    auto built = builder();

    // A copy the person may have changed is never written over: it moves aside first.
    const QFileInfo manifest(QDir(folder).filePath(u"project.json"_qs));
    // This also covers a copy that is not outdated but could not be used. Without a manifest the
    // folder is not moved, and the save goes straight into it.
    if (manifest.exists()) {
        const QFileInfo info(QDir::cleanPath(folder));
        const QString kept = keptFolderName(folder, m_clock->today());
        if (QDir(info.absolutePath()).rename(info.fileName(), kept)) {
            result.notes.append(u"The sample “%1” was rebuilt; the earlier copy is kept as “%2”."_qs.arg(
                info.completeBaseName(), kept));
        } else {
            // Without a safe place for the old copy the new build stays in memory only.
            result.notes.append(
                u"The sample “%1” could not be rebuilt on disk: its earlier copy could not be set aside."_qs
                    .arg(info.completeBaseName()));
            for (const auto& note : std::as_const(result.notes))
                qInfo().noquote() << note;
            result.project = built;
            return result;
        }
    }

    AppDataFolders::makePrivate(QFileInfo(QDir::cleanPath(folder)).absolutePath());
    (void)ProjectIO::save(*built, folder);
    // The caller gets the project as read back from disk, or the one in memory when reading back
    // gives nothing.
    if (auto loaded = ProjectIO::load(folder); loaded && loaded->project)
        result.project = loaded->project;
    else
        result.project = built;
    for (const auto& note : std::as_const(result.notes))
        qInfo().noquote() << note;
    return result;
}

SamplesOnDisk::Opened SamplesOnDisk::openSaved(const QString& folder) const
{
    return openSavedOrBuild(folder, [this] { return SampleProject::build(m_clock->today()); });
}

} // namespace kv
