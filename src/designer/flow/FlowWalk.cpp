// The sheet's step-by-step walk: the controls that take the header's place while a walk is on, and
// the walk calls they make. Every call restarts the preview and replays the flow with a step budget.
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanelParts.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv {

QWidget* WireSheetView::buildWalkControls(QWidget* parent)
{
    auto* controls = new QWidget(parent);
    controls->setObjectName(u"walkControls"_qs);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_backToStart = new ChromeButton(QString(), u"backward.end.fill"_qs, false, [this] { startWalk(); }, controls);
    m_stepBack = new ChromeButton(QString(), u"chevron.left"_qs, false, [this] { stepBack(); }, controls);
    m_counter = Theme::label(QString(), FlowLook::monoFont(10), Theme::colour(Theme::Colour::inkSecondary, this),
                             controls);
    m_counter->setFixedWidth(62);
    m_counter->setAlignment(Qt::AlignCenter);
    m_stepOn = new ChromeButton(u"Step"_qs, u"chevron.right"_qs, true, [this] { stepOn(); }, controls);
    m_stop = new ChromeButton(u"Stop"_qs, u"stop.fill"_qs, false, [this] { stopWalk(); }, controls);
    for (QWidget* control : std::initializer_list<QWidget*>{m_backToStart, m_stepBack, m_counter, m_stepOn, m_stop})
        row->addWidget(control);
    return controls;
}

void WireSheetView::refreshWalkControls()
{
    m_counter->setText(QString::number(m_store.walkPosition().value_or(0)) + u" of "_qs +
                       QString::number(walkLength()));
}

qint64 WireSheetView::walkLength() const
{
    // A flow found ended (a skipped call, a branch not taken) is as long as the walk got.
    if (m_store.walkReachedTheEnd() && m_store.walkPosition()) return *m_store.walkPosition();
    return m_store.countSteps(m_store.ownerSteps(flowOwner()), 0);
}

void WireSheetView::walkTo(qint64 count)
{
    const auto object = sheetObject();
    const auto screen = sheetScreen();
    if (!object || !screen) return;
    QCoro::Task<> walking = m_store.walkFlow(count, object, flowTrigger(), screen);
    Q_UNUSED(walking);
}

void WireSheetView::startWalk()
{
    walkTo(0);
}

void WireSheetView::stepOn()
{
    const qint64 position = m_store.walkPosition().value_or(0);
    walkTo(std::min(position + 1, walkLength()));
}

void WireSheetView::stepBack()
{
    const auto position = m_store.walkPosition();
    if (!position || *position < 1) return;
    walkTo(*position - 1);
}

void WireSheetView::stopWalk()
{
    m_store.endWalk();
}

} // namespace kv
