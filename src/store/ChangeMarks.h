#pragma once

// The change marks held back while a command of several steps runs: the command marks the change
// once, when its outermost batch ends. Marks that all named one screen stay a change of that
// screen; any other mix is a change of the whole project.

#include <QUuid>

#include <optional>

namespace kv {

class ChangeMarks
{
public:
    // What to mark when the outermost batch ends.
    struct Mark
    {
        std::optional<QUuid> screenID; // none: the whole project
        bool operator==(const Mark&) const = default;
    };

    void open() { ++m_depth; }
    bool isOpen() const { return m_depth > 0; }
    // A mark made while a batch is open: of one screen, or (none) of the whole project.
    void note(const std::optional<QUuid>& screenID);
    // Ends one batch; the one mark to make when it was the outermost and anything was marked.
    std::optional<Mark> close();

private:
    qint64 m_depth = 0;
    std::optional<Mark> m_pending;
};

} // namespace kv
