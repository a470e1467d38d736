#pragma once

// The flow views follow many store signals that often fire together; each answers them with one
// refresh on the next turn of the event loop instead of one per signal.

#include <functional>

class QObject;

namespace kv {

// A slot that asks for `refresh` once on the next turn of the event loop, however often it fires
// before then. The refresh runs in the context's thread and never after the context is gone.
std::function<void()> queuedRefresh(QObject* context, std::function<void()> refresh);

} // namespace kv
