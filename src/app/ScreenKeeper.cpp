#include "app/ScreenKeeper.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kv {

namespace {

bool isKeptWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !(widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The window a new window belongs to: a sheet's the window it was opened over (its parent's); a
// side window's the project window in front, else one on show; none for a project window itself.
QWidget* ownerOf(const QWidget& window)
{
    if (qobject_cast<const QMainWindow*>(&window)) return nullptr;
    if (QWidget* parent = window.parentWidget()) return parent->window();
    const auto project = [&](QWidget* other) {
        return qobject_cast<QMainWindow*>(other) && other != &window && other->isVisible();
    };
    if (QWidget* front = QApplication::activeWindow(); project(front)) return front;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (project(other)) return other;
    return nullptr;
}

// Where the owner's menu bar ends: nothing of a window opened over it may cover the menus.
int belowMenus(const QWidget& owner)
{
    if (const auto* main = qobject_cast<const QMainWindow*>(&owner))
        if (const QWidget* content = main->centralWidget(); content && content->isVisible())
            return content->mapToGlobal(QPoint(0, 0)).y();
    return owner.mapToGlobal(QPoint(0, 0)).y();
}

// Whether margins can be a window manager's frame: a title bar and borders, none of them negative
// or larger than any frame is. A window resized while its old frame is still reported (a frame
// that seems to reach far below a window just made smaller) gives margins that are not a frame.
bool isPlausibleFrame(QMargins frame)
{
    // A title bar is at most about a hundred points tall, a border a few points wide.
    constexpr int mostTop = 120;
    constexpr int mostSide = 48;
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           frame.top() <= mostTop && frame.left() <= mostSide && frame.right() <= mostSide &&
           frame.bottom() <= mostSide;
}

} // namespace

QMargins ScreenKeeper::systemFrame(const QWidget& window)
{
    return WindowPlacement::frameMargins(window.frameGeometry(), window.geometry());
}

ScreenKeeper::ScreenKeeper(QObject* parent, FrameOf frameOf) : QObject(parent), m_frameOf(std::move(frameOf))
{
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
}

ScreenKeeper::~ScreenKeeper()
{
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void ScreenKeeper::fit(QWidget& window, QMargins frame)
{
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty()) return;
    const QSize room = WindowPlacement::fittingSize(available.size(), frame, available);
    // A least size the screen cannot hold gives way, the content's with it.
    const QSize least = window.minimumSize();
    if (least.width() > room.width() || least.height() > room.height()) {
        if (auto* main = qobject_cast<QMainWindow*>(&window); main && main->centralWidget()) {
            QWidget* content = main->centralWidget();
            const QSize over = (least - room).expandedTo(QSize(0, 0));
            content->setMinimumSize((content->minimumSize() - over).expandedTo(QSize(0, 0)));
        }
        window.setMinimumSize(least.boundedTo(room));
    }
    const QRect placed = WindowPlacement::placedInside(window.geometry(), frame, available);
    if (placed != window.geometry()) window.setGeometry(placed);
}

void ScreenKeeper::placeOverOwner(QWidget& window, QMargins frame)
{
    const QScreen* screen = window.screen();
    QWidget* owner = ownerOf(window);
    if (!screen || !owner) return;
    const QRect ownerFrame = owner->frameGeometry();
    // Below the owner's menu bar; a side window a step lower still, so the toolbar under the menus
    // (Undo, Redo, Save) stays in reach too where the screen has the room.
    const bool sheet = window.windowType() == Qt::Dialog || window.parentWidget();
    QRect room = screen->availableGeometry();
    room.setTop(std::max(room.top(), belowMenus(*owner) + (sheet ? 0 : WindowPlacement::cascadeStep)));
    const int least = std::max(window.minimumHeight(), window.minimumSizeHint().height());
    QRect framed(QPoint(), window.size().grownBy(frame));
    // Too tall for the room below the menus: as low as the screen lets it stand, so it covers as
    // little of them as it can (left to the window manager, it stood in the screen's corner, over
    // the title bar, the menus and the toolbar).
    if (room.height() < least + frame.top() + frame.bottom()) {
        const QRect available = screen->availableGeometry();
        room.setTop(std::max(available.top(), available.bottom() + 1 - framed.height()));
        room.setBottom(available.bottom());
    }
    // A sheet over the middle of its window; a side window over its window, a step in from its left.
    if (sheet)
        framed.moveCenter(ownerFrame.center());
    else
        framed.moveTopLeft(QPoint(ownerFrame.left() + WindowPlacement::cascadeStep, room.top()));
    const QRect placed = WindowPlacement::placedInside(framed.marginsRemoved(frame), frame, room);
    window.setGeometry(placed);
}

void ScreenKeeper::refitWhenFramed(QWidget& window)
{
    const auto fitted = m_fitted.find(&window);
    if (fitted == m_fitted.end() || !isKeptWindow(window)) return;
    const QMargins frame = m_frameOf(window);
    // No frame yet is no news: the window keeps the frame it was fitted with. Nor is a frame no
    // window manager draws (the old frame of a window just resized): fitted with it, a window, and
    // every window shown after it, shrank to a strip.
    if (frame.isNull() || *fitted == frame || !isPlausibleFrame(frame)) return;
    *fitted = frame;
    m_lastFrame = frame;
    fit(window, frame);
}

QMargins ScreenKeeper::expectedFrame(const QWidget& window) const
{
    const QMargins frame = m_frameOf(window);
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return frame;
    if (!frame.isNull() && isPlausibleFrame(frame)) return frame;
    // Not framed yet: the window manager frames it as it framed the others.
    return m_lastFrame;
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose) {
        // A window drawn for the first time mostly has its frame by now, also where it did not move.
        if (auto* surface = qobject_cast<QWindow*>(watched); surface && surface->isExposed())
            for (QWidget* window : m_fitted.keys())
                if (window->windowHandle() == surface) {
                    refitWhenFramed(*window);
                    break;
                }
        return false;
    }
    // Made the active window: the window manager has framed it by now, also where the frame was
    // not known yet when it was first drawn and the window did not move (its title bar then stood
    // above the screen's top until something else moved it).
    if (type == QEvent::WindowActivate) {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            refitWhenFramed(*static_cast<QWidget*>(watched));
        return false;
    }
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Hide &&
        type != QEvent::Destroy)
        return false;
    if (!watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    if (type == QEvent::Hide || type == QEvent::Destroy) {
        m_fitted.remove(window);
        return false;
    }
    // Moved or resized: fitted again when the window manager has framed it since, or when the
    // program made it larger than the screen holds (a size asked for by a window before it knew its
    // screen is cut to it; a person dragging a window partly off the screen is left alone).
    if (type != QEvent::Show) {
        refitWhenFramed(*window);
        if (type == QEvent::Resize && m_fitted.contains(window) && isKeptWindow(*window)) {
            const QMargins frame = expectedFrame(*window);
            const QScreen* screen = window->screen();
            if (screen && !screen->availableGeometry().isEmpty()) {
                const QSize room = WindowPlacement::fittingSize(screen->availableGeometry().size(), frame,
                                                                screen->availableGeometry());
                if (window->width() > room.width() || window->height() > room.height()) fit(*window, frame);
            }
        }
        return false;
    }
    if (!isKeptWindow(*window)) return false;
    const QMargins frame = expectedFrame(*window);
    if (frame == m_frameOf(*window) && !frame.isNull() && isPlausibleFrame(frame))
        m_lastFrame = frame;
    // Shown the first time without a place of its own: over the window it belongs to, rather than
    // wherever its geometry happened to start (the screen's corner, over the menus).
    if (!window->testAttribute(Qt::WA_Moved)) placeOverOwner(*window, frame);
    m_fitted.insert(window, frame);
    fit(*window, frame);
    return false;
}

} // namespace kv
