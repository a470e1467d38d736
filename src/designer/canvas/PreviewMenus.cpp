/*
 * Supplies the words, highlights and actions of two preview menus and draws the bar buttons. The
 * texts are worked out from the store's project and runtime at each call and nothing is cached, so
 * a caller asks again after a change. Choosing a situation goes straight to the store, while
 * staging an app event is posted and runs later. The button measures and paints with the same
 * fonts and gaps, which keeps its size hint and its drawing in step.
 */
#include "designer/canvas/PreviewMenus.h"

#include "core/models/objects/KApp.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QPainter>

namespace kv {

namespace {

// Without a runtime the answer is `designed`, so label and highlight also work before anything is
// played.
DataSituation situationOf(const ProjectStore& store)
{
    const auto runtime = runtimeOf(store);
    return runtime ? runtime->situation() : DataSituation::designed;
}

} // namespace

QString PreviewMenus::situationLabel(const ProjectStore& store)
{
    return rawText(situationOf(store));
}

bool PreviewMenus::situationIsHighlighted(const ProjectStore& store)
{
    return situationOf(store) != DataSituation::designed;
}

QString PreviewMenus::situationHelp()
{
    QStringList lines;
    // Walks the enum's own table, so a situation added there turns up in the help without a change
    // here.
    for (const auto& row : EnumTable<DataSituation>::rows)
        lines.append(rawText(row.value) + u" — "_qs + situationDetail(row.value));
    return u"Try the design against data it was not drawn with:\n"_qs + lines.join(u"\n"_qs);
}

QString PreviewMenus::situationItem(DataSituation situation)
{
    return rawText(situation) + u"   "_qs + situationDetail(situation);
}

void PreviewMenus::chooseSituation(ProjectStore& store, DataSituation situation)
{
    store.setSituation(situation);
}

QList<ActionTrigger> PreviewMenus::appEvents(const ProjectStore& store)
{
    return store.project()->app ? store.project()->app->offeredTriggers() : QList<ActionTrigger>{};
}

bool PreviewMenus::isWired(const ProjectStore& store, ActionTrigger trigger)
{
    const auto& app = store.project()->app;
    if (!app) return false;
    const auto handler = app->handler(trigger);
    // A handler that exists but has no steps counts as not wired, the same test `appIsHighlighted`
    // makes.
    return handler && !handler->steps.isEmpty();
}

bool PreviewMenus::appIsHighlighted(const ProjectStore& store)
{
    const auto& app = store.project()->app;
    if (!app) return false;
    for (const auto& handler : app->handlers)
        if (!handler->steps.isEmpty()) return true;
    return false;
}

QString PreviewMenus::appHelp()
{
    return u"What happens to the app: put away, come back, turned, dark, network, battery.\n"
           u"Put away, come back and dark mode are real on this computer; the rest are staged."_qs;
}

QString PreviewMenus::appEventItem(const ProjectStore& store, ActionTrigger trigger)
{
    return title(trigger) + (isWired(store, trigger) ? QString() : u"   — nothing wired up"_qs);
}

void PreviewMenus::stageAppEvent(ProjectStore& store, ActionTrigger trigger)
{
    // The posted work outlives this call, so it captures a pointer. QCoro starts the coroutine
    // when it is called and lets it run on after the task object is dropped.
    ProjectStore* target = &store;
    postTask(&store, [target, trigger] {
        QCoro::Task<> run = target->simulateSystemEvent(trigger);
        Q_UNUSED(run);
    });
}

BarMenuButton::BarMenuButton(QString symbol, QWidget* parent)
    : QToolButton(parent), m_symbol(std::move(symbol))
{
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
}

void BarMenuButton::setLabel(const QString& word, bool highlighted)
{
    m_word = word;
    m_highlighted = highlighted;
    // The word's length decides `sizeHint`, so the layout has to ask for it again, not just
    // repaint.
    updateGeometry();
    update();
}

void BarMenuButton::setCompact(bool compact)
{
    if (m_compact == compact) return;
    m_compact = compact;
    updateGeometry();
    update();
}

QSize BarMenuButton::sizeHint() const
{
    return QSize(widthFor(m_word, m_compact), 24);
}

// Takes word and mode as arguments so that a state not on show can be measured. With a glyph of
// 12.3 and a word of 40.2, compact gives 13 + 6 = 19 and the full form 61.5, rounded up to 62.
int BarMenuButton::widthFor(const QString& word, bool compact) const
{
    const double glyph = PhonePainter::textWidth(Symbol::phoneGlyph(m_symbol), PhonePainter::font(11));
    if (compact) return qCeil(glyph) + 6;
    return qCeil(glyph + 5 + PhonePainter::textWidth(word, PhonePainter::font(12, PhonePainter::Weight::medium)) + 4);
}

void BarMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PhonePainter p(painter, {});
    const QColor ink = m_highlighted ? Theme::accent() : Theme::colour(Theme::Colour::inkSecondary, this);
    const double glyph = PhonePainter::textWidth(Symbol::phoneGlyph(m_symbol), PhonePainter::font(11));
    p.symbol(QRectF(2, 0, glyph, height()), m_symbol, 11, ink);
    // Repeats the gaps of `widthFor`: at width 62 and glyph 12.3 the word gets 42.7 from x = 19.3,
    // enough for its 40.2.
    if (!m_compact)
        p.text(QRectF(2 + glyph + 5, 0, width() - glyph - 7, height()), m_word,
               PhonePainter::font(12, PhonePainter::Weight::medium), ink);
    if (hasFocus()) FocusRing::paint(painter, rect(), 5);
}

} // namespace kv
