#pragma once

// A row of a list that runs a function when it is clicked with the main button: a class in the
// class sheet, a line of the console's log.

#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace kv {

class ClickableRow final : public QWidget
{
public:
    std::function<void()> clicked;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && clicked) clicked();
    }
};

} // namespace kv
