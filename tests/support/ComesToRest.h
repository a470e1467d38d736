#pragma once

// Whether a window comes to rest at a size: the work queued on the event loop runs out, and no scroll
// bar of it is shown and hidden over and over. A scroll bar whose showing changes what its content
// asks for (content whose height follows its width) can keep the window's thread busy for good.
//
//     EXPECT_TRUE(test::comesToRestAt(window, {1109, 720}));

#include "support/Eventually.h"

#include <QScrollBar>
#include <QSize>
#include <QWidget>

#include <chrono>

namespace kv::test {

// Counts the showings and hidings of the scroll bars inside one window.
struct ScrollBarFlips final : QObject
{
    explicit ScrollBarFlips(QWidget& window) : window(window) { QCoreApplication::instance()->installEventFilter(this); }
    QWidget& window;
    int flips = 0;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        if (auto* bar = qobject_cast<QScrollBar*>(receiver); bar && window.isAncestorOf(bar)) ++flips;
        return false;
    }
};

// A window that is shown and hides or shows a scroll bar a few times on its way to a size is at
// rest; one that goes on doing it is not.
inline constexpr int kRestlessFlips = 8;

inline ::testing::AssertionResult comesToRestAt(QWidget& window, QSize size,
                                                std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    ScrollBarFlips flips(window);
    window.resize(size);
    if (auto rest = settled(limit); !rest)
        return rest << " at " << window.width() << " x " << window.height() << " (" << flips.flips
                    << " showings and hidings of scroll bars)";
    if (flips.flips >= kRestlessFlips)
        return ::testing::AssertionFailure() << "scroll bars were shown and hidden " << flips.flips << " times at "
                                             << window.width() << " x " << window.height();
    return ::testing::AssertionSuccess();
}

} // namespace kv::test
