#pragma once

namespace kv {

// Whether the remote control is carrying out a command right now. The remote control holds a
// RemoteCommand::Running for the length of each command; nothing else sets it. Main thread only.
class RemoteCommand
{
public:
    static bool isRunning();

    class Running
    {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        bool m_wasRunning;
    };
};

} // namespace kv
