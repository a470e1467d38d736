#include "designer/kit/TabOrder.h"

#include <QWidget>

namespace kv {

namespace {

bool tabOrderTakesTab(const QWidget& widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy();
}

void tabOrderCollect(QWidget* widget, QList<QWidget*>& into)
{
    if (tabOrderTakesTab(*widget)) {
        into.append(widget);
        return;
    }
    for (QObject* child : widget->children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow()) tabOrderCollect(inner, into);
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
