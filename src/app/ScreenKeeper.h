#pragma once

// Keeps every window of the program on its screen: a window, a side window or a sheet that is
// shown, and again once the window manager has framed it, is cut to the screen's available area
// (less its frame) and moved inside it, so its title bar, buttons and bottom edge stay in reach.
// The frame may come without the window moving (a window placed where it stands keeps its place
// and gets its frame around it), and it may be known only later: a window is first fitted with the
// frame the window manager gave the program's other windows, and looked at again when it is drawn.
// A window that already lies inside keeps its size and place, and the window manager places a
// new one as it likes, except that a window nobody placed opens over the window it belongs to,
// below that window's menu bar. A least size larger than the screen gives way. Popups, menus and tooltips
// are the platform's.

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kv {

class ScreenKeeper final : public QObject
{
    Q_OBJECT
public:
    // The margins of the frame around a window; none before the window manager has framed it.
    using FrameOf = std::function<QMargins(const QWidget&)>;
    // The frame the window system reports.
    static QMargins systemFrame(const QWidget& window);

    // Watches the windows of the whole program while it lives.
    explicit ScreenKeeper(QObject* parent = nullptr, FrameOf frameOf = systemFrame);
    ~ScreenKeeper() override;

    // Cuts and moves one window as the watch does.
    static void fit(QWidget& window) { fit(window, systemFrame(window)); }
    static void fit(QWidget& window, QMargins frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places a window shown the first time, which nobody has placed, over the window it belongs to
    // and below that window's menu bar: a sheet over its middle, a side window over it a step down.
    static void placeOverOwner(QWidget& window, QMargins frame);
    // Fits a shown window again when its frame is known and not the one it was fitted with.
    void refitWhenFramed(QWidget& window);
    // The window's frame, or before it has one, the frame the last framed window got.
    QMargins expectedFrame(const QWidget& window) const;

    FrameOf m_frameOf;
    QMargins m_lastFrame;
    // The frame each shown window was last fitted with: a new frame fits it again.
    QHash<QWidget*, QMargins> m_fitted;
};

} // namespace kv
