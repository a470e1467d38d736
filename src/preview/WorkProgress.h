#pragma once

// How far a long piece of work in the preview is, for its progress text.

#include <QString>

namespace kv {

struct WorkProgress
{
    QString caption;
    qint64 done = 0;
    qint64 total = 0;

    // The count line: empty before anything is counted, "5" when done reaches the total (or no
    // total is known), else "5 of 12", with the locale's digit grouping.
    static QString countText(qint64 done, qint64 total);

    bool operator==(const WorkProgress&) const = default;
};

} // namespace kv
