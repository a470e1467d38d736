#pragma once

// Handing a file, folder or link to the desktop: showing it selected in the file manager, or
// opening it with its default program. The window implements it over the desktop services; tests
// record the calls.

#include <QString>

#include <functional>

namespace kv {

class DesktopOpener
{
public:
    // Called when the desktop, having taken a path, finds no program for it after all.
    using Unanswered = std::function<void()>;
    virtual ~DesktopOpener() = default;
    // Each answers whether the desktop took the path: false when no file manager or program
    // answered at once. A desktop that learns only later that none answers calls `unanswered`.
    virtual bool reveal(const QString& path, const Unanswered& unanswered) = 0;
    virtual bool open(const QString& path, const Unanswered& unanswered) = 0;
};

} // namespace kv
