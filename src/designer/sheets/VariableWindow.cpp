/*
 * Hosts the variables editor of one project in a scrolling side window, building it anew for the
 * store that makeContent() is given.
 */
#include "designer/sheets/VariableWindow.h"

#include "designer/sheets/VariablesEditor.h"

#include <QScrollArea>

namespace kv {

VariableWindow::VariableWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions,
                               std::function<void(const QString&)> reveal, QWidget* parent)
    : ProjectSideWindow(u"Variables"_qs, target, sessions, {620, 420}, parent), m_reveal(std::move(reveal))
{
    setObjectName(u"variableWindow"_qs);
    resize(defaultSize);
    addCloseRow();
    follow();
}

// Searches below the scroll area, because the editor is not the content widget itself; null while
// there is no content.
VariablesEditor* VariableWindow::editor() const
{
    return content() ? content()->findChild<VariablesEditor*>() : nullptr;
}

QWidget* VariableWindow::makeContent(ProjectStore& store)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The callback is copied, not moved, so a later content gets it too.
    scroll->setWidget(new VariablesEditor(store, m_reveal));
    return scroll;
}

} // namespace kv
