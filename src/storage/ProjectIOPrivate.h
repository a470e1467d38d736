#pragma once

// What the saving and the opening of a project folder share, for ProjectIO's own files only: the
// endings of the files it keeps, the project's name as its folder gives it, the failure of a save
// that a crash left unfinished, and work done side by side on a few of the machine's cores.

#include "core/values/DatabaseSchema.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectIOError.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::projectio {

// A file set aside because it could not be read, and an object's handler file.
inline const QString kDamagedSuffix = u".damaged"_qs;
inline const QString kHandlerSuffix = u".action.json"_qs;

// Does the work for every item on a few of the machine's cores, each item once, and returns when
// all are done. The work of one item must touch nothing another item's work touches.
template <class T, class Work>
void eachSideBySide(QList<T>& items, const Work& work)
{
    const qsizetype count = items.size();
    const qsizetype helpers =
        std::min<qsizetype>(count, std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, 4)) - 1;
    std::atomic<qsizetype> next = 0;
    // What one item's work throws stops the others taking new items and reaches the caller, as it
    // would without the helpers, once every helper has ended.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            for (qsizetype i = next++; i < count; i = next++)
                work(items[i]);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    {
        std::vector<std::jthread> threads;
        for (qsizetype t = 0; t < helpers; ++t)
            threads.emplace_back(run);
        run();
    }
    if (failure) std::rethrow_exception(failure);
}

QString folderName(const QString& folder);

// The schema as a project file holds it: a table read from elsewhere keeps only its first rows.
DatabaseSchema storedTables(const DatabaseSchema& schema);

// Why a save's swap that a crash interrupted could not be finished, as the open or the save that
// found it says.
ProjectIOError unfinishedSwap(const QString& opening, const QString& project,
                              const FolderEntries::Failure& failure);

} // namespace kv::projectio
