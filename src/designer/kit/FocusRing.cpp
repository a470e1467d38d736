/*
 * Draws focus rings and turns key presses into button clicks. FocusOverlay and WidgetMark are
 * transparent children of the widget they mark: an event filter on it calls follow(), which fits,
 * shows or hides the child, and painting goes through FocusRing::paint(). ReturnPresses filters a
 * button's key presses into clickOnReturn(). These helpers are created with new and belong to
 * their target as Qt children, so callers keep no handle.
 */
#include "designer/kit/FocusRing.h"

#include "designer/kit/Theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace kv {

namespace {

// Lies over the scroll area's viewport, takes no pointer, and draws the ring while the area has
// the keyboard; the viewport scrolls beneath it.
class FocusOverlay final : public QWidget
{
public:
    // The parent is the area rather than its viewport, because scrolling a viewport can move the
    // viewport's own children along with the contents.
    explicit FocusOverlay(QAbstractScrollArea& area) : QWidget(&area), m_area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        area.installEventFilter(this);
        // The area may already have the keyboard, in which case no FocusIn would come to show the
        // ring.
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Qt changes its focus widget before it sends FocusIn or FocusOut, so hasFocus() in
            // follow() already gives the new state.
            follow();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FocusRing::paint(painter, rect(), 4);
    }

private:
    void follow()
    {
        // The viewport's geometry is in the area's coordinates, which are also those of this
        // overlay.
        setGeometry(m_area.viewport()->geometry());
        setVisible(m_area.hasFocus());
        // Siblings added or raised since the last call would otherwise cover the ring.
        raise();
        update();
    }

    QAbstractScrollArea& m_area;
};

// Lies over a widget that draws no mark of its own, takes no pointer, and draws the ring while the
// widget has the keyboard.
class WidgetMark final : public QWidget
{
public:
    explicit WidgetMark(QWidget& widget) : QWidget(&widget), m_widget(widget)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        widget.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            follow();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FocusRing::paint(painter, rect(), 4);
    }

private:
    void follow()
    {
        // rect() rather than geometry(): a child's coordinates start at the widget's own corner,
        // not at that of the widget's parent.
        setGeometry(m_widget.rect());
        setVisible(m_widget.hasFocus());
        raise();
        update();
    }

    QWidget& m_widget;
};

class ReturnPresses final : public QObject
{
public:
    explicit ReturnPresses(QAbstractButton& button) : QObject(&button), m_button(button)
    {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A true result stops the key here; false, as for Space or a letter, lets it go on to the
        // button.
        if (watched == &m_button && event->type() == QEvent::KeyPress)
            return FocusRing::clickOnReturn(m_button, *static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton& m_button;
};

} // namespace

void FocusRing::paint(QPainter& painter, const QRectF& around, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::accent(), 2));
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole stroke inside.
    // For 100x40 the path is 98x38 at (1, 1), and the stroke reaches just to the edge.
    painter.drawRoundedRect(around.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

bool FocusRing::presses(const QKeyEvent& event)
{
    // Shift and the keypad modifier are not in this mask, so Shift+Return counts, and so does
    // Enter on the keypad.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int key = event.key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool FocusRing::clickOnReturn(QAbstractButton& button, QKeyEvent& event)
{
    if (!presses(event) || event.key() == Qt::Key_Space) return false;
    event.accept();
    // A key held down presses once.
    if (!event.isAutoRepeat()) button.click();
    // Repeats are reported as taken too, though they click nothing, so a held Return does not
    // travel on to other handlers.
    return true;
}

bool FocusRing::clickOnPress(QAbstractButton& button, QKeyEvent& event)
{
    if (!presses(event)) return false;
    event.accept();
    button.click();
    return true;
}

void FocusRing::ringWhileFocused(QAbstractScrollArea& area)
{
    // Call this once for each area: a second call would lay another overlay over the first.
    new FocusOverlay(area);
}

void FocusRing::ringWhileFocused(QWidget& widget)
{
    new WidgetMark(widget);
}

void FocusRing::pressOnReturn(QAbstractButton& button)
{
    new ReturnPresses(button);
}

} // namespace kv
