/*
 * Counts the living Running objects: construction adds one, destruction takes it back, and the
 * queries read the count.
 */
#include "store/RemoteCommand.h"

namespace kv {

namespace {
int running = 0;
}

bool RemoteCommand::isRunning()
{
    return running > 0;
}

int RemoteCommand::runningCount()
{
    return running;
}

RemoteCommand::Running::Running()
{
    ++running;
}

RemoteCommand::Running::~Running()
{
    --running;
}

} // namespace kv
