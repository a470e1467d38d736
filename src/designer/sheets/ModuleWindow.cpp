/*
 * Puts the modules editor in a side window: the constructor sets name and size before it calls
 * follow(), and the sheet made for a store closes this window when it is dismissed.
 */
#include "designer/sheets/ModuleWindow.h"

#include "designer/sheets/ModuleSheetView.h"

namespace kv {

ModuleWindow::ModuleWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions, QWidget* parent)
    : ProjectSideWindow(u"Modules"_qs, target, sessions, ModuleSheetView::moduleSheetLeastSize, parent)
{
    setObjectName(u"moduleWindow"_qs);
    resize(defaultSize);
    follow();
}

ModuleSheetView* ModuleWindow::editor() const
{
    return qobject_cast<ModuleSheetView*>(content());
}

QWidget* ModuleWindow::makeContent(ProjectStore& store)
{
    return new ModuleSheetView([this] { QWidget::close(); }, store, 1.0);
}

} // namespace kv
