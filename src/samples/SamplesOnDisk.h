#pragma once

// Built-in samples live as ordinary project folders in the samples folder: a folder is read while
// its "project.json" is not older than the program, and otherwise the sample is built afresh,
// written and read back.

#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

namespace kv {

class SamplesOnDisk
{
public:
    using Builder = std::function<KelvasterProjectPtr()>;

    struct Opened
    {
        KelvasterProjectPtr project;
        bool built = false; // the builder ran (no usable saved copy)
        // Sentences for the log, e.g. where an outdated copy with the person's changes was kept.
        QStringList notes;
    };

    // `programDate` invalid stands for the distant past: no saved copy is then ever older.
    explicit SamplesOnDisk(QDateTime programDate = SamplesOnDisk::programDate(),
                           std::shared_ptr<Clock> clock = Clock::system());

    // Never fails: in the worst case the freshly built project whose writing failed.
    Opened openSavedOrBuild(const QString& folder, const Builder& builder) const;
    // The contacts demo in `folder`.
    Opened openSaved(const QString& folder) const;

    // True exactly when the folder's "project.json" has a modification date strictly before the
    // program date.
    bool isOlderThanProgram(const QString& folder) const;

    // The modification date of the running executable, read once per run; invalid when unreadable.
    static QDateTime programDate();
    // The modification date of a file; invalid when it cannot be read.
    static QDateTime modificationDate(const QString& path);

    // Where an outdated copy is set aside: "<name> (kept yyyy-MM-dd).kelvaster" beside it, with
    // " 2", " 3", … added while that name is taken.
    static QString keptFolderName(const QString& folder, QDate day);

private:
    QDateTime m_programDate;
    std::shared_ptr<Clock> m_clock;
};

} // namespace kv
