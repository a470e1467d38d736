#include "store/RemoteCommand.h"

namespace kv {

namespace {
bool running = false;
}

bool RemoteCommand::isRunning()
{
    return running;
}

RemoteCommand::Running::Running() : m_wasRunning(running)
{
    running = true;
}

RemoteCommand::Running::~Running()
{
    running = m_wasRunning;
}

} // namespace kv
