#pragma once

// The change marks held back while a command of several steps runs: the command marks the change
// once, when its outermost batch ends, as a change of every screen any of its marks named.

#include "store/StoreTypes.h"

#include <optional>

namespace kv {

class ChangeMarks
{
public:
    // What to mark when the outermost batch ends.
    using Mark = StoreChange;

    void open() { ++m_depth; }
    bool isOpen() const { return m_depth > 0; }
    // A mark made while a batch is open.
    void note(const Mark& mark);
    // Ends one batch; the one mark to make when it was the outermost and anything was marked.
    std::optional<Mark> close();

private:
    qint64 m_depth = 0;
    std::optional<Mark> m_pending;
};

} // namespace kv
