#pragma once

#include <QString>

namespace kv {

// How far a long piece of work has got, for the sheets that show a progress bar.
struct WorkProgress
{
    QString caption;
    qint64 done = 0;
    qint64 total = 0;
    bool operator==(const WorkProgress&) const = default;
};

} // namespace kv
