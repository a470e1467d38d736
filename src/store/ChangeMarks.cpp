#include "store/ChangeMarks.h"

namespace kv {

void ChangeMarks::note(const std::optional<QUuid>& screenID)
{
    if (!m_pending)
        m_pending = Mark{screenID};
    else if (m_pending->screenID != screenID)
        m_pending->screenID = std::nullopt;
}

std::optional<ChangeMarks::Mark> ChangeMarks::close()
{
    if (m_depth == 0) return std::nullopt;
    if (--m_depth > 0) return std::nullopt;
    return std::exchange(m_pending, std::nullopt);
}

} // namespace kv
