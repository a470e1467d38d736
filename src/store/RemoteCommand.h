#pragma once

namespace kv {

// Whether the remote control is carrying out a command right now. The remote control holds a
// RemoteCommand::Running for the length of each command; nothing else sets it. Commands overlap
// while one waits, so this counts them: the first to finish must not clear the mark of another
// still running. Main thread only.
class RemoteCommand
{
public:
    static bool isRunning();
    // How many commands are running at once.
    static int runningCount();

    class Running
    {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };
};

} // namespace kv
