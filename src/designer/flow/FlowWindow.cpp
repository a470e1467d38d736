/*
 * Keeps one flow sheet in line with a target and with the projects that are open. Changes of the
 * target, of the sessions and of the project on show lead to reconsider, which picks the store,
 * drops a sheet that no longer fits, builds a new one if the object is found, and sets page and
 * title. The stacked layout holds the empty page for good and a sheet beside it while there is
 * one. m_sheet and m_sheetStore belong together: a sheet is built for one store and one target and
 * is replaced, not redirected, when either changes.
 */
#include "designer/flow/FlowWindow.h"
#include "designer/flow/FlowSidePanelParts.h"
#include "designer/flow/FlowSheet.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Theme.h"
#include "designer/sessions/ProjectSessions.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kv {

WireWindow::WireWindow(ProjectSessions& sessions, std::optional<StoreFlowTarget> target, QWidget* parent)
    : QWidget(parent), m_sessions(sessions), m_target(std::move(target))
{
    setMinimumSize(smallestSize);
    resize(defaultSize);
    closeOnEscape(*this);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    setPalette(ground);
    m_stack = new QStackedLayout(this);
    m_empty = new QWidget(this);
    m_empty->setObjectName(u"emptyState"_qs);
    auto* column = new QVBoxLayout(m_empty);
    column->setSpacing(8);
    column->addStretch(1);
    auto* symbol = FlowLook::symbol(u"point.3.filled.connected.trianglepath.dotted"_qs, 26,
                                    Theme::colour(Theme::Colour::inkTertiary, this), m_empty);
    symbol->setFont(FlowLook::systemFont(26));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    auto* words = Theme::label(u"Open a flow from an object's events."_qs, FlowLook::systemFont(12),
                               Theme::colour(Theme::Colour::inkTertiary, this), m_empty);
    words->setAlignment(Qt::AlignCenter);
    column->addWidget(words);
    column->addStretch(1);
    m_stack->addWidget(m_empty);
    connect(&sessions, &ProjectSessions::storesChanged, this, [this] { reconsider(false); });
    connect(&sessions, &ProjectSessions::frontIDChanged, this, [this] { reconsider(false); });
    reconsider(false);
}

// A session that is no longer open has no entry in stores(), so the lookup gives null and the
// front project takes over. The result is null when there is no front project either.
ProjectStore* WireWindow::store() const
{
    if (m_target)
        if (ProjectStore* own = m_sessions.stores().value(m_target->sessionID)) return own;
    return m_sessions.front();
}

QString WireWindow::title(const ProjectStore& store, const StoreFlowTarget& target)
{
    const auto object = store.project()->object(target.objectID);
    if (!object) return u"Wire"_qs;
    return u"Wire \u2014 "_qs + object->name + u" \u00B7 "_qs + titleForKind(target.trigger, object->kind());
}

bool WireWindow::showsSheet() const
{
    return m_sheet && m_stack->currentWidget() == m_sheet;
}

void WireWindow::setTarget(std::optional<StoreFlowTarget> target)
{
    if (target == m_target) return;
    m_target = std::move(target);
    // The sheet was built for the old target. reconsider would keep it if both targets lie in the
    // same store, so it has to go first.
    dropSheet();
    reconsider(false);
}

// The sheet can be the context of the signal that led here, so it is deleted later and not in the
// middle of that call. Until then it is still a child of the window, which is why it is hidden as
// well.
void WireWindow::dropSheet()
{
    if (!m_sheet) return;
    m_stack->removeWidget(m_sheet);
    m_sheet->hide();
    m_sheet->deleteLater();
    m_sheet = nullptr;
    m_sheetStore = nullptr;
}

void WireWindow::reconsider(bool projectReplaced)
{
    ProjectStore* chosen = store();
    if (m_sheet && (chosen != m_sheetStore || projectReplaced)) {
        // Another store, or a project that was replaced whole: look the object up again.
        if (chosen != m_sheetStore || !chosen->project()->object(m_target->objectID)) dropSheet();
    }
    const bool found = m_target && chosen && chosen->project()->object(m_target->objectID);
    if (!m_sheet && found) {
        m_sheet = new WireSheetView(*chosen, *m_target, this);
        m_sheetStore = chosen;
        m_stack->addWidget(m_sheet);
        connect(m_sheet, &WireSheetView::dismissed, this, &QWidget::close);
        // The sheet is the context here and in the next connection, so both end with it and do not
        // pile up when a sheet is built again for the same store.
        connect(chosen, &ProjectStore::projectChanged, m_sheet, [this] { reconsider(true); });
        connect(chosen, &ProjectStore::revisionChanged, m_sheet, [this] {
            if (m_sheetStore) setWindowTitle(title(*m_sheetStore, *m_target));
        });
        connect(chosen, &QObject::destroyed, this, [this] {
            m_sheetStore = nullptr;
            dropSheet();
        });
    }
    if (m_sheet) {
        m_stack->setCurrentWidget(m_sheet);
        setWindowTitle(title(*m_sheetStore, *m_target));
    } else {
        m_stack->setCurrentWidget(m_empty);
        setWindowTitle(u"Wire"_qs);
    }
}

} // namespace kv
