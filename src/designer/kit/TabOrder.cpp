#include "designer/kit/TabOrder.h"

#include <QLayout>
#include <QWidget>

namespace kv {

namespace {

bool tabOrderTakesTab(const QWidget& widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy();
}

// The widgets a layout holds, in the order it lays them out, nested layouts in their place.
void tabOrderLaidOut(QLayout* layout, QList<QWidget*>& into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            into.append(widget);
        else if (QLayout* inner = item->layout())
            tabOrderLaidOut(inner, into);
    }
}

void tabOrderCollect(QWidget* widget, QList<QWidget*>& into)
{
    if (tabOrderTakesTab(*widget)) {
        into.append(widget);
        return;
    }
    // Children in the order their layout shows them; any it does not hold after them.
    QList<QWidget*> children;
    if (QLayout* layout = widget->layout()) tabOrderLaidOut(layout, children);
    for (QObject* child : widget->children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !children.contains(inner)) children.append(inner);
    for (QWidget* child : std::as_const(children))
        if (child->parentWidget() == widget && !child->isWindow()) tabOrderCollect(child, into);
}

} // namespace

bool TabOrder::stops(const QWidget& widget)
{
    return tabOrderTakesTab(widget) && widget.isEnabled() && widget.isVisibleTo(widget.window());
}

QList<QWidget*> TabOrder::stopsUnder(QWidget* root)
{
    QList<QWidget*> found;
    if (root) tabOrderCollect(root, found);
    return found;
}

void TabOrder::chain(const QList<QWidget*>& widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        if (widgets[i - 1] != widgets[i] && widgets[i - 1]->window() == widgets[i]->window())
            QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace kv
