/*
 * Fills its whole area with one phone canvas and reads the current screen's name afresh from the
 * same store.
 */
#include "designer/shell/CanvasArea.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/PhoneCanvasView.h"

#include <QVBoxLayout>

namespace kv {

CanvasArea::CanvasArea(ProjectStore& store, QWidget* parent,
                       const std::function<std::unique_ptr<SingleShotTimer>()>& makeTimer)
    : QWidget(parent), m_store(store)
{
    setObjectName(u"canvas"_qs);
    // DesignerWindow::applySizes reads this minimum height: raising it makes the console give way
    // sooner in a low window.
    setMinimumSize(200, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new PhoneCanvasView(store, this, makeTimer);
    layout->addWidget(m_view);
}

QString CanvasArea::shownText() const
{
    const auto screen = m_store.currentScreen();
    return screen ? screen->name : QString();
}

} // namespace kv
