#include "designer/canvas/PickerPopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace kv {

PickerPopup::PickerPopup(const QStringList& options, qint64 current, const QRect& anchor, const QFont& font,
                         std::function<void(qint64)> chosen, QWidget* parent)
    : QListWidget(parent), m_chosen(std::move(chosen))
{
    // The options read at the size of the phone's own text, whatever its zoom.
    setFont(font);
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"pickerPopup"_qs);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    addItems(options);
    if (current >= 0 && current < count()) {
        setCurrentRow(int(current));
        scrollToItem(item(int(current)), QAbstractItemView::PositionAtCenter);
    }
    // A click or Return takes the option; Escape or a click elsewhere closes the list unchanged.
    connect(this, &QListWidget::itemActivated, this, &PickerPopup::take);
    connect(this, &QListWidget::itemClicked, this, &PickerPopup::take);
    place(anchor);
}

void PickerPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the picker as it was.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void PickerPopup::take(QListWidgetItem* item)
{
    // A click may also count as an activation: the option is taken once.
    const auto chosen = std::exchange(m_chosen, nullptr);
    if (!chosen || !item) return;
    const qint64 at = row(item);
    close();
    chosen(at);
}

void PickerPopup::place(const QRect& anchor)
{
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height());
    const int rows = std::clamp(count(), 1, visibleRows);
    const int frame = 2 * frameWidth();
    const int widest = sizeHintForColumn(0);
    const int scrollBar = count() > visibleRows ? verticalScrollBar()->sizeHint().width() : 0;
    QSize size(std::max(anchor.width(), widest + scrollBar + frame), rows * rowHeight + frame);
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), size);
    size = size.boundedTo(room.size());
    QPoint at = anchor.bottomLeft() + QPoint(0, 1);
    // Where the screen ends below the picker, the list opens above it.
    if (at.y() + size.height() > room.bottom() && anchor.top() - size.height() >= room.top())
        at.setY(anchor.top() - size.height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    setGeometry(QRect(at, size));
}

} // namespace kv
