/*
 * Turns a signal into a call of the take callback on the window thread. A request sets an atomic
 * flag and writes a byte to wake the loop; the notifier or the event filter, whichever comes
 * first, claims the flag with an exchange, so the other finds nothing to take. The filter also
 * times the ending that follows a successful take.
 */
#include "app/TerminationRequests.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace kv {

namespace {

void onSignal(int)
{
    TerminationRequests::request();
}

} // namespace

TerminationRequests::TerminationRequests(Take take, Services services, QObject* parent)
    : QObject(parent), m_take(std::move(take)), m_services(std::move(services))
{
    if (!m_services.clock)
        m_services.clock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    if (!m_services.endNow)
        m_services.endNow = [] {
            // _Exit flushes no streams and runs no destructors, so buffered output is written out
            // first.
            std::fflush(nullptr);
            std::_Exit(0);
        };
    s_requested = false;
    // Close-on-exec: a program the designer starts (a tool, a player) never holds the pair open.
    // Not blocking: the byte may have been taken between two events before the notifier reads.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pair) != 0) return;
    m_notifier = new QSocketNotifier(s_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        drain();
        if (s_requested.exchange(false)) takeRequest(false);
    });
    QCoreApplication::instance()->installEventFilter(this);
}

TerminationRequests::~TerminationRequests()
{
    if (s_pair[0] < 0) return;
    // The default handlers return before the descriptors close, so no later signal writes to a
    // closed one.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(s_pair[0]);
    ::close(s_pair[1]);
    s_pair[0] = s_pair[1] = -1;
}

void TerminationRequests::handleSignals()
{
    if (!isListening()) return;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

void TerminationRequests::request()
{
    // Set before the byte is written: a notifier woken without the flag would take nothing.
    s_requested = true;
    if (s_pair[0] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(s_pair[0], &byte, 1);
}

void TerminationRequests::drain()
{
    char bytes[64];
    while (::read(s_pair[1], bytes, sizeof bytes) > 0) {
    }
}

bool TerminationRequests::eventFilter(QObject* watched, QEvent* event)
{
    if (m_endingSince && m_services.clock() - *m_endingSince >= patience) {
        std::fputs("Kelvaster Zoruri ends now: its changes are kept, and its window thread did not come to an end.\n",
                   stderr);
        m_endingSince.reset();
        m_services.endNow();
        return false;
    }
    // Events delivered while m_take runs pass here too; m_taking keeps the filter from starting
    // another take inside it.
    if (!s_requested.load(std::memory_order_relaxed) || m_taking) return QObject::eventFilter(watched, event);
    const qint64 now = m_services.clock();
    if (!m_seenWaiting) {
        m_seenWaiting = now;
        return false;
    }
    // First seen at 1000 ms, a request is left to the notifier until 2999 and taken here from
    // 3000.
    if (now - *m_seenWaiting < patience) return false;
    // Drained before the flag is claimed: a request arriving in between leaves at most a spare
    // byte, not a flag without its wake-up.
    drain();
    if (s_requested.exchange(false)) takeRequest(true);
    return false;
}

void TerminationRequests::takeRequest(bool betweenEvents)
{
    m_seenWaiting.reset();
    m_taking = true;
    const bool kept = m_take();
    m_taking = false;
    ++m_taken;
    m_tookBetweenEvents = m_tookBetweenEvents || betweenEvents;
    if (!kept) {
        std::fputs("Kelvaster Zoruri keeps running: the unsaved changes of a project could not be written.\n",
                   stderr);
        return;
    }
    // Counted from after m_take returns, so a slow save uses up none of the patience.
    m_endingSince = m_services.clock();
}

} // namespace kv
