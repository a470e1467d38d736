/*
 * Finds an action by its exact text, "&" included, in menus at any depth below the bar; the first
 * match wins.
 */
#include "app/MenuSupport.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kv::test {

QAction* menuAction(QMainWindow* window, const QString& title)
{
    for (auto* menu : window->menuBar()->findChildren<QMenu*>())
        for (auto* action : menu->actions())
            if (action->text() == title) return action;
    return nullptr;
}

} // namespace kv::test
