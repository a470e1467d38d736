/*
 * Shows one project's tests in a side window: makeContent builds a TestsView on the given store,
 * and view() returns it, or null while the window has no such content.
 */
#include "designer/apptests/TestWindow.h"

#include "designer/apptests/TestsView.h"


namespace kv {

TestWindow::TestWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions, QWidget* parent)
    : ProjectSideWindow(u"Tests"_qs, target, sessions, {460, 360}, parent)
{
    setObjectName(u"testWindow"_qs);
    resize(defaultSize);
    addCloseRow();
    follow();
}

TestsView* TestWindow::view() const
{
    return content() ? qobject_cast<TestsView*>(content()) : nullptr;
}

QWidget* TestWindow::makeContent(ProjectStore& store)
{
    return new TestsView(store);
}

} // namespace kv
