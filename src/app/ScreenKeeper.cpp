#include "app/ScreenKeeper.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace kv {

namespace {

bool isKeptWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !(widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QMargins frameOf(const QWidget& window)
{
    return WindowPlacement::frameMargins(window.frameGeometry(), window.geometry());
}

} // namespace

ScreenKeeper::ScreenKeeper(QObject* parent) : QObject(parent)
{
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
}

ScreenKeeper::~ScreenKeeper()
{
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void ScreenKeeper::fit(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    if (available.isEmpty()) return;
    const QMargins frame = frameOf(window);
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

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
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
    if (!isKeptWindow(*window)) return false;
    const QMargins frame = frameOf(*window);
    if (type != QEvent::Show) {
        // Moved or resized: fitted again only when the window manager has framed it since.
        const auto fitted = m_fitted.constFind(window);
        if (fitted == m_fitted.constEnd() || *fitted == frame) return false;
    }
    m_fitted.insert(window, frame);
    fit(*window);
    return false;
}

} // namespace kv
