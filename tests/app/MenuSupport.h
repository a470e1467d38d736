#pragma once

// The items of a window's menu bar, found by their titles as a person reads them.

#include <QString>

class QAction;
class QMainWindow;

namespace kv::test {

// The item of the window's menus with that title (its underlined letter marked by "&"); null when none.
QAction* menuAction(QMainWindow* window, const QString& title);

} // namespace kv::test
