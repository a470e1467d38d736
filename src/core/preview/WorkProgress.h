#pragma once

// How far a long piece of work in the preview is, for its progress text.

#include <QString>

namespace kv {

struct WorkProgress
{
    QString caption;
    qint64 done = 0;
    qint64 total = 0;

    bool operator==(const WorkProgress&) const = default;
};

} // namespace kv
