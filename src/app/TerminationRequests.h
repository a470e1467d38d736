#pragma once

// Termination requests (SIGTERM, SIGINT) reach the window thread through a socket pair, whose
// reading end the event loop watches. A window thread flooded with posted events reads it late: each
// turn of the loop works through every event posted before it (seen: 30 to 60 s, when a scroll bar
// was shown and hidden in a loop). So a request is also looked for between any two events the
// thread delivers; one that waited longer than `patience` there is taken at once. Once taken, a
// loop that does not end within `patience` again ends the program: the changes are kept by then.

#include <QObject>

#include <atomic>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace kv {

class TerminationRequests final : public QObject
{
    Q_OBJECT
public:
    // Keeps the changes and quits; false when they could be kept nowhere (the program then runs on).
    using Take = std::function<bool()>;
    struct Services
    {
        // A monotonic clock in milliseconds.
        std::function<qint64()> clock;
        // Ends the process at once, when the loop did not end after a request was taken.
        std::function<void()> endNow;
    };
    static constexpr qint64 patience = 2000;

    // One at a time in a process. Watches the event loop of the thread it is made on.
    explicit TerminationRequests(Take take, Services services = {}, QObject* parent = nullptr);
    ~TerminationRequests() override;

    // Whether the socket pair could be made; without it requests cannot reach the window thread.
    bool isListening() const { return m_notifier != nullptr; }
    // SIGTERM and SIGINT become requests from now on.
    void handleSignals();
    // What a signal does: safe to call from a signal handler and from any thread.
    static void request();

    // How many requests were taken, and whether one was taken between two events.
    int taken() const { return m_taken; }
    bool tookBetweenEvents() const { return m_tookBetweenEvents; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeRequest(bool betweenEvents);
    void drain();

    Take m_take;
    Services m_services;
    QSocketNotifier* m_notifier = nullptr;
    bool m_taking = false;
    int m_taken = 0;
    bool m_tookBetweenEvents = false;
    std::optional<qint64> m_seenWaiting; // when the filter first saw a request waiting
    std::optional<qint64> m_endingSince; // when a request was taken and the loop asked to end

    static inline int s_pair[2] = {-1, -1};
    static inline std::atomic<bool> s_requested = false;
};

} // namespace kv
