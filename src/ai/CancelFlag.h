#pragma once

// The stop flag an owner holds for the asynchronous work it started. Setting it is final; work
// that waits on the network hears of it at once, other work at its next check.

#include <QObject>

namespace kv {

class CancelFlag final : public QObject
{
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel()
    {
        if (m_cancelled) return;
        m_cancelled = true;
        emit cancelled();
    }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace kv
