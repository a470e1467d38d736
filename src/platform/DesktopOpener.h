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
    virtual void reveal(const QString& path) = 0;
    virtual void open(const QString& path) = 0;
};

} // namespace kv
