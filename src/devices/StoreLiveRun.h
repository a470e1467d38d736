#pragma once

// What a project window's store asks of the live run that mirrors the project on a phone after
// every change. The live run implements it; a store's tests may put a recorder in its place.

#include <QtGlobal>

namespace kv {

class StoreLiveRun
{
public:
    virtual ~StoreLiveRun() = default;
    // Called after every change mark: pushes the project when a live run is on and the revision
    // differs from the one pushed last.
    virtual void pushIfChanged(qint64 revision) = 0;
};

} // namespace kv
