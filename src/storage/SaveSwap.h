#pragma once

// One save of a project folder, all or nothing at every instant: the new items are written into a
// staging folder inside the project folder and synced, a durable record of the swap is written,
// the items are renamed into place, and the record is removed. Opening and saving first finish or
// undo a swap that a crash interrupted, whichever its record says. The README's storage section
// describes the steps and why each is needed.

#include "storage/FolderEntries.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

class SaveSwap
{
public:
    // What a save replaces, in the order it swaps them in: the manifest last.
    static const QStringList& items();
    // The name of every staging folder starts so.
    static QString stagingPrefix();

    // A test seam: asked before every step that changes the disk, with the step's number counted
    // from 1 over every save and recovery since the seam was set. `stop` ends the work there as a
    // crash would (nothing more is done, nothing undone); `fail` makes the step fail with `error`.
    struct StepAnswer
    {
        enum class Action { goOn, stop, fail };
        Action action = Action::goOn;
        int error = 0;
    };
    using StepSeam = std::function<StepAnswer(int step)>;
    static void setStepSeam(StepSeam seam);

    // Finishes or undoes every interrupted swap in `folder`, whichever its record says, and removes
    // the staging folders. A record that cannot be followed is left as it is, and so is its staging
    // folder; the failure says why.
    static FolderEntries::Result<> recover(const QString& folder);

    explicit SaveSwap(QString folder);
    SaveSwap(const SaveSwap&) = delete;
    SaveSwap& operator=(const SaveSwap&) = delete;
    // Removes the staging folder of a save that did not reach its record.
    ~SaveSwap();

    // Makes the staging folder.
    FolderEntries::Result<> begin();
    // A folder, with its missing parents, in the new items ("screens/Home").
    FolderEntries::Result<> makeFolder(const QString& relative);
    // A new file in the new items; its folder is made when missing.
    FolderEntries::Result<> write(const QString& relative, const QByteArray& bytes);
    // Whether the new items hold an entry at `relative` (a file or folder written, or one carried).
    bool holds(const QString& relative) const;
    // Moves the entry `from` of the project folder into the new items as `to` during the swap, so
    // that it outlives the save as it is. Both lie inside the same saved item.
    FolderEntries::Result<> carry(const QString& from, const QString& to);

    // Syncs, records, swaps, syncs and cleans up. On a failure the project folder is as before.
    FolderEntries::Result<> commit();

private:
    FolderEntries::Result<> ask();
    FolderEntries::Result<> syncStaged();
    FolderEntries::Result<> writeRecord(bool forward);
    void abandon();

    QString m_folder;
    QString m_staging;
    QSet<QString> m_held; // every entry of the new items
    QStringList m_madeFolders; // the folders made in the new items, each after its parent
    QStringList m_written;     // the paths of the files written
    QList<std::pair<QString, QString>> m_carried;
    bool m_begun = false;
    bool m_recorded = false;
    bool m_stopped = false;
};

} // namespace kv
