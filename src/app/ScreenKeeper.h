#pragma once

// Keeps every window of the program on its screen: a window, a side window or a sheet that is
// shown, and again once the window manager has framed it, is cut to the screen's available area
// (less its frame) and moved inside it, so its title bar, buttons and bottom edge stay in reach.
// A window that already lies inside keeps its size and place, and the window manager places a
// new one as it likes. A least size larger than the screen gives way. Popups, menus and tooltips
// are the platform's.

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kv {

class ScreenKeeper final : public QObject
{
    Q_OBJECT
public:
    // Watches the windows of the whole program while it lives.
    explicit ScreenKeeper(QObject* parent = nullptr);
    ~ScreenKeeper() override;

    // Cuts and moves one window as the watch does.
    static void fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The frame each shown window was last fitted with: a new frame fits it again.
    QHash<QWidget*, QMargins> m_fitted;
};

} // namespace kv
