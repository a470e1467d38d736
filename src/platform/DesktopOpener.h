#pragma once

// Handing a file or folder to the desktop: showing it selected in the file manager, or opening
// it with its default program. The window implements it over the desktop services; tests record
// the calls.

#include <QString>

namespace kv {

class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // Each answers whether the desktop took the path: false when no file manager or program answered.
    virtual bool reveal(const QString& path) = 0;
    virtual bool open(const QString& path) = 0;
};

} // namespace kv
