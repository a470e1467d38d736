/*
 * Turns what a person does to the phone in preview into calls on the runtime. Clicks and key
 * presses meet in one large switch over the hit's action, which writes a value, opens an editor or
 * starts a posted task. Pointer drags run as press, move, release: press picks the list box that
 * may be pulled, move follows the drag, and release acts on the total distance. The keyboard's
 * place is kept as a small mark, not as a hit, and is looked up again among the stage's current
 * hits whenever it is needed, so it can be lost and found again as the phone is redrawn.
 */
#include "designer/canvas/PlayedInput.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/project/AppArea.h"
#include "designer/boards/GanttGrid.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/CalendarRenderer.h"
#include "designer/canvas/CanvasViewState.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/FieldEditors.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/SettingsListRenderer.h"
#include "designer/kit/FocusRing.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace kv {

namespace {

using Hit = CanvasHit::Action;

// Starts a runtime operation after the caller has returned; nothing waits for it.
template <class Work> void startTask(PreviewRuntime* runtime, Work work)
{
    // Without a runtime the work is dropped and the caller hears nothing of it.
    if (!runtime) return;
    // The posted lambda owns a share of the runtime, so the runtime is still there when the work
    // starts, even if the stage has let go of it by then.
    auto keep = runtime->shared_from_this();
    postTask(runtime, [keep, work] {
        QCoro::Task<> task = work(*keep);
        Q_UNUSED(task);
    });
}

// The places of the played phone a key can reach: what a tap there does, not the scrolling parts,
// the live boards (which take the pointer themselves) or what only design mode draws.
bool isKeyAction(Hit action)
{
    // Actions not named here count as reachable by key, so a new action that takes no tap has to
    // be added to the first group.
    switch (action) {
    case Hit::select:
    case Hit::flowBadge:
    case Hit::listScroll:
    case Hit::liveBoard:
        return false;
    default:
        return true;
    }
}

// These three decide whether the phone is being answered: while one of them is on show, places()
// leaves out the rest, and reveal() centres them.
bool isAnswer(Hit action)
{
    return action == Hit::alertOK || action == Hit::cardConfirm || action == Hit::cardCancel;
}

// A shape or a Gantt bar dragged in preview: the move, in board units or whole days, goes to the
// runtime, which writes the row's cells and fires rowMoved.
bool moveBoardRow(const CanvasContext& context, const CanvasHit& hit, const QPointF& moved)
{
    // False means the hit is no board row that can be moved here; true means the drag was dealt
    // with, even where it changed nothing.
    if (hit.action != Hit::boardRow || hit.track.isNull() || context.store->mode() != DesignerMode::preview)
        return false;
    auto* runtime = context.runtime();
    if (!runtime) return false;
    const auto screen = context.screen;
    if (const auto canvas = std::dynamic_pointer_cast<KCanvas>(hit.object)) {
        // The shapes are read afresh when the drag ends, so the position remembered by the hit is
        // checked against the list as it is now.
        const auto shapes = runtime->canvasShapes(*canvas);
        if (hit.index < 0 || hit.index >= shapes.size() || !shapes[hit.index].draggable ||
            hit.track.width() <= 0)
            return true;
        // The track is as wide and as high as 1000 board units, whatever the zoom: 30 pixels on a
        // track 300 wide are 100 units.
        const double dx = std::round(moved.x() / hit.track.width() * 1000);
        const double dy = std::round(moved.y() / hit.track.height() * 1000);
        // A move that rounds to no unit in both directions writes nothing and so fires nothing.
        if (dx == 0 && dy == 0) return true;
        // The hit counts positions in the list of shapes, while the runtime is given the index the
        // shape itself carries.
        const qint64 index = shapes[hit.index].index;
        // Everything is captured by value, since the work runs after this function has returned.
        startTask(runtime, [canvas, screen, index, dx, dy](PreviewRuntime& r) {
            return r.moveCanvasShape(canvas, index, screen, dx, dy);
        });
        return true;
    }
    if (const auto gantt = std::dynamic_pointer_cast<KGantt>(hit.object)) {
        if (!gantt->isDraggable || hit.track.width() <= 0) return true;
        // Unlike a shape, a task is searched for by its own index, not by its position in the
        // list. One that is gone, locked or without a start stays where it is.
        const auto tasks = runtime->ganttTasks(*gantt);
        const auto task = std::find_if(tasks.begin(), tasks.end(),
                                       [&](const GanttTask& t) { return t.index == hit.index; });
        if (task == tasks.end() || task->locked || !task->start) return true;
        // Here the track is one day wide: with days of 24 pixels, a drag of 40 is 1.67 days and
        // moves the bar by 2, while a drag of 10 rounds to none.
        const qint64 shift = qint64(std::round(moved.x() / hit.track.width()));
        if (shift == 0) return true;
        // Both ends move by the same number of days, so the task keeps its length. A task without
        // a last day ends on its start.
        const QDateTime start = GanttGrid::day(*task->start, shift);
        const QDateTime end = GanttGrid::day(task->lastDay().value_or(*task->start), shift);
        const qint64 index = task->index;
        startTask(runtime, [gantt, screen, index, start, end](PreviewRuntime& r) {
            return r.moveGanttTask(gantt, index, start, end, screen);
        });
        return true;
    }
    return false;
}

} // namespace

// Holds references to all three and owns none of them, so they have to outlive this object.
PlayedInput::PlayedInput(PhoneStage& stage, FieldEditors& editors, CanvasViewState& view)
    : m_stage(stage), m_editors(editors), m_view(view)
{
}

// Values are stored before their trigger fires, so that the steps it starts find the new value.
// Operations that run as tasks capture the project, screen and object of this moment, not those on
// show when they start.
void PlayedInput::tap(const CanvasHit& hit)
{
    const CanvasContext context = m_stage.context();
    auto* runtime = context.runtime();
    if (!runtime) return;
    const auto project = m_stage.store().project();
    const auto screen = context.screen;
    const auto object = hit.object;
    switch (hit.action) {
    case Hit::back:
        return startTask(runtime, [project](PreviewRuntime& r) { return r.goBack(project); });
    case Hit::barButton:
    case Hit::button:
        return fireInRunMode(ActionTrigger::tapped, object, std::nullopt, context);
    case Hit::tab: {
        auto bar = std::dynamic_pointer_cast<KTabBar>(object);
        const qint64 index = hit.index;
        return startTask(runtime,
                         [=](PreviewRuntime& r) { return r.selectTab(index, bar, screen, project); });
    }
    case Hit::switchToggle: {
        const auto* control = dynamic_cast<const KSwitch*>(object.get());
        if (!control || !isEffectivelyEnabled(*control, context)) return;
        // The new state is the opposite of the one shown, which ControlValues works out from the
        // control and its context.
        runtime->setBoolValue(!ControlValues::switchState(*control, context), *control);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    }
    case Hit::textField:
    case Hit::textArea:
        return m_editors.openText(hit);
    case Hit::slider:
        // A tap carries no point, so the slider goes to the value under the middle of its hit.
        return dragSliderTo(hit, hit.rect.center());
    case Hit::stepperMinus:
    case Hit::stepperPlus: {
        const auto* slider = dynamic_cast<const KSlider*>(object.get());
        if (!slider) return;
        const double step = hit.action == Hit::stepperPlus ? slider->step : -slider->step;
        // Steps from the shown value and holds the result in range: 98 plus a step of 5 with a
        // maximum of 100 gives 100. The nested calls stay defined where the minimum lies above the
        // maximum, which std::clamp does not; the maximum then wins.
        const double value = std::min(
            std::max(ControlValues::shownNumber(*slider, context) + step, slider->minimum), slider->maximum);
        runtime->setNumberValue(value, *slider);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    }
    case Hit::menuPicker:
        return m_editors.openPicker(hit);
    case Hit::segment:
        runtime->setIndexValue(hit.index, *object);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    case Hit::datePicker:
        return m_editors.openDate(hit);
    case Hit::listRow:
    case Hit::boardRow:
    case Hit::calendarEntry:
        // The row is selected before rowSelected fires, and the trigger carries the row's index as
        // well.
        runtime->selectRow(*object, hit.index);
        return fireInRunMode(ActionTrigger::rowSelected, object, hit.index, context);
    case Hit::listHeading:
        return fireInRunMode(ActionTrigger::headerTapped, object, hit.index, context);
    case Hit::calendarArrow: {
        const auto* calendar = dynamic_cast<const KCalendar*>(object.get());
        if (!calendar) return;
        // Stepping starts from the day on show and depends on the mode on show; the hit's index is
        // the step. Leafing through the calendar fires no trigger, whereas a tap on a day does.
        const QDateTime day = CalendarRenderer::shownDay(*calendar, context);
        return runtime->showCalendarDay(
            CalendarRenderer::steppedDay(day, CalendarRenderer::shownMode(*calendar, context),
                                         int(hit.index)),
            *calendar);
    }
    case Hit::calendarMode:
        // The hit's index is the numeric value of the CalendarMode, so renumbering that enum
        // changes what these hits mean.
        if (const auto* calendar = dynamic_cast<const KCalendar*>(object.get()))
            runtime->setCalendarMode(static_cast<CalendarMode>(hit.index), *calendar);
        return;
    case Hit::calendarDay:
        if (const auto* calendar = dynamic_cast<const KCalendar*>(object.get())) {
            runtime->showCalendarDay(hit.day, *calendar);
            fireInRunMode(ActionTrigger::dateSelected, object, std::nullopt, context);
        }
        return;
    case Hit::areaCard: {
        auto grid = std::dynamic_pointer_cast<KAreaGrid>(object);
        const qint64 index = hit.index;
        return startTask(runtime,
                         [=](PreviewRuntime& r) { return r.tapAreaTile(index, grid, screen, project); });
    }
    case Hit::areaTab: {
        // The area is fetched now rather than in the task, so the tab is chosen in the area that
        // was on show at the tap.
        auto area = AreaViews::currentArea(context);
        const qint64 index = hit.index;
        return startTask(runtime, [=](PreviewRuntime& r) { return r.selectAreaTab(index, area, project); });
    }
    case Hit::areaExit:
        return startTask(runtime, [project](PreviewRuntime& r) { return r.leaveArea(project); });
    case Hit::settingsToggle: {
        // The hit's text is the name of the preference, whose value is kept as a word: on becomes
        // "no", anything else becomes "yes".
        const QString value = runtime->preferenceValues().value(hit.text);
        return runtime->setPreference(hit.text, SettingsListRenderer::isOn(value) ? u"no"_qs : u"yes"_qs);
    }
    case Hit::cardCancel:
        return runtime->setPendingConfirmation(std::nullopt);
    case Hit::cardConfirm:
        return startTask(runtime, [](PreviewRuntime& r) { return r.confirm(); });
    case Hit::alertOK:
        return runtime->dismissAlert();
    // There is no default case, so a compiler that checks switches over enums can point here when
    // an action is added.
    case Hit::select:
    case Hit::flowBadge:
    case Hit::listScroll:
    case Hit::liveBoard:
        return;
    }
}

// Shared by the press, the drag and the tap. Each call stores the value under the point and fires
// valueChanged, so one drag may fire it many times.
void PlayedInput::dragSliderTo(const CanvasHit& hit, const QPointF& point)
{
    const CanvasContext context = m_stage.context();
    auto* runtime = context.runtime();
    const auto* slider = dynamic_cast<const KSlider*>(hit.object.get());
    if (!runtime || !slider || m_stage.store().mode() != DesignerMode::preview) return;
    if (!isEffectivelyEnabled(*slider, context)) return;
    const double position = point.x() - hit.track.left();
    // The share of the track left of the point: with the track starting at 20 and 200 wide, x = 70
    // gives 0.25. The width test avoids a division by zero. A point beyond the ends gives a share
    // below 0 or above 1, which is passed to valueAt as it is.
    const double share = hit.track.width() > 1 ? position / hit.track.width() : position;
    runtime->setNumberValue(ControlValues::valueAt(*slider, share), *slider);
    fireInRunMode(ActionTrigger::valueChanged, hit.object, std::nullopt, context);
}

bool PlayedInput::press(const QPointF& point, const std::optional<CanvasHit>& hit)
{
    // Whatever an earlier drag left behind is cleared first, so a press always starts without a
    // pull.
    m_pulling = false;
    m_pullList.reset();
    const bool preview = m_stage.store().mode() == DesignerMode::preview;
    if (preview && !m_stage.coveredByAlert()) {
        const auto& hits = m_stage.hits();
        // Searched from the end, so the hit recorded last wins. The first scrolling part under the
        // point settles it: if that is no list box, one lying beneath it is not pulled either.
        for (auto it = hits.crbegin(); it != hits.crend(); ++it)
            if (it->action == Hit::listScroll && it->rect.contains(point)) {
                if (it->object && it->object->kind() == ObjectKind::listBox) m_pullList = it->object;
                break;
            }
    }
    // A slider jumps to the pressed point at once. True tells the caller that the press is used
    // up; a list box that may be pulled still returns false, since the press can yet turn out to
    // be a tap.
    if (hit && hit->action == Hit::slider && preview) {
        dragSliderTo(*hit, point);
        return true;
    }
    return false;
}

bool PlayedInput::move(const QPointF& point, const QPointF& from, const std::optional<CanvasHit>& hit,
                       bool& dragging)
{
    // The flag belongs to the caller and is set further down once the pointer has gone far enough;
    // from then on each move lands here.
    if (dragging) {
        if (hit && hit->action == Hit::slider) dragSliderTo(*hit, point);
        if (m_pulling && m_pullList) {
            // Stage pixels are divided by the scale to give the phone's points: at a scale of 0.5,
            // 30 pixels down are a pull of 60. Upward movement gives a negative pull.
            m_view.pulled[m_pullList->id] = (point.y() - from.y()) / m_stage.scale();
            m_stage.update();
        }
        return true;
    }
    // A drag over a list box is a pull once it has gone 12 points.
    if (m_pullList) {
        const QPointF moved = (point - from) / m_stage.scale();
        // The distance counts in any direction, so a sideways drag begins a pull too, though only
        // its vertical part is shown.
        if (std::hypot(moved.x(), moved.y()) >= 12) {
            dragging = m_pulling = true;
            m_view.pulled[m_pullList->id] = moved.y();
            m_stage.update();
        }
        // The move is taken even before the 12 points are reached, so a board row under the same
        // press is not dragged while a list box waits for its pull.
        return true;
    }
    // A drag that starts on a shape or a bar moves it when it is let go.
    if (m_stage.store().mode() == DesignerMode::preview && hit && hit->action == Hit::boardRow &&
        !hit->track.isNull() && (point - from).manhattanLength() >= QApplication::startDragDistance()) {
        // Nothing moves on the screen yet; release works out the shift from the whole distance.
        // The threshold above is in stage pixels, so it does not change with the zoom.
        dragging = true;
        return true;
    }
    return false;
}

void PlayedInput::release(const QPointF& point, const std::optional<QPointF>& from,
                          const std::optional<CanvasHit>& hit, bool dragged)
{
    if (m_pulling && m_pullList) {
        // A pull of more than 40 points asks the list to refresh, once, as it is let go.
        const double pulled = (point.y() - from->y()) / m_stage.scale();
        // The stored pull is removed before the trigger fires, so the list is back at rest in the
        // next picture whether or not it refreshes.
        m_view.pulled.remove(m_pullList->id);
        // The distance at the moment of letting go counts, not the farthest one reached: going
        // back to 40 points or less calls the refresh off.
        if (pulled > 40)
            fireInRunMode(ActionTrigger::pulledToRefresh, m_pullList, std::nullopt, m_stage.context());
        m_stage.update();
    }
    // Any finished drag may be handed over, since moveBoardRow itself turns away hits that are not
    // board rows.
    if (dragged && hit && from) moveBoardRow(m_stage.context(), *hit, point - *from);
    m_pulling = false;
    m_pullList.reset();
}

bool PlayedInput::key(QKeyEvent& event)
{
    // In design mode there is no place, which leaves Escape as the one key handled below.
    const auto place = m_stage.store().mode() == DesignerMode::preview ? this->place() : std::nullopt;
    if (place) {
        // Shift is not among these modifiers, so capital letters count as plain typing.
        const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const int key = event.key();
        // Asked before typing is looked at, so a key that counts as a press taps the field instead
        // of being written into it.
        if (FocusRing::presses(event)) {
            tap(*place);
            event.accept();
            return true;
        }
        const bool typing = place->action == Hit::textField || place->action == Hit::textArea ||
                            place->action == Hit::datePicker;
        if (typing && plain && !event.text().isEmpty() && event.text().at(0).isPrint()) {
            // The first key typed on a field opens it and is the first letter in it; on a date
            // picker it is the first figure of the date typed.
            QWidget* editor = nullptr;
            if (place->action == Hit::datePicker) {
                m_editors.openDate(*place);
                editor = m_editors.dateEditor();
            } else {
                m_editors.openText(*place);
                editor = m_editors.lineEditor() ? static_cast<QWidget*>(m_editors.lineEditor())
                                                : m_editors.areaEditor();
            }
            if (editor) {
                // The key was delivered to the stage, so the newly opened editor gets a copy of
                // it. sendEvent delivers before it returns, which is why a local event will do.
                QKeyEvent again(event.type(), key, event.modifiers(), event.text());
                QCoreApplication::sendEvent(editor, &again);
            }
            event.accept();
            return true;
        }
        if (place->action == Hit::slider && plain &&
            (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
            const CanvasContext context = m_stage.context();
            auto* runtime = context.runtime();
            const auto* slider = dynamic_cast<const KSlider*>(place->object.get());
            // A slider that is disabled ignores the step, yet the key is still accepted and does
            // not move the keyboard to another place.
            if (runtime && slider && isEffectivelyEnabled(*slider, context)) {
                const double step = (key == Qt::Key_Right || key == Qt::Key_Up) ? slider->step : -slider->step;
                // The upper bound is never below the lower one, as std::clamp requires. A shown
                // value of 9 with a step of 2 and a maximum of 10 stops at 10.
                const double value = std::clamp(ControlValues::shownNumber(*slider, context) + step, slider->minimum,
                                                std::max(slider->minimum, slider->maximum));
                runtime->setNumberValue(value, *slider);
                fireInRunMode(ActionTrigger::valueChanged, place->object, std::nullopt, context);
            }
            event.accept();
            return true;
        }
        // This comes after the slider's branch, which needs Up and Down for its steps. On other
        // places they work like Shift+Tab and Tab.
        if (plain && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            m_stage.moveKeyboard(key == Qt::Key_Down);
            event.accept();
            return true;
        }
    }
    if (event.key() == Qt::Key_Escape && m_editors.isOpen()) {
        // Escape leaves the field as a click elsewhere does; the keyboard stays on it.
        m_stage.setFocus(Qt::OtherFocusReason);
        // Closed after the stage has taken the focus: Qt passes the keyboard on to the next widget
        // when a focused one is hidden, and it would leave the phone.
        m_editors.close();
        event.accept();
        return true;
    }
    return false;
}

// Tab enters at the first place and Shift+Tab at the last. For other reasons, such as a click, the
// mark stays as it is and is merely drawn again.
void PlayedInput::focusIn(Qt::FocusReason reason)
{
    if (m_stage.store().mode() != DesignerMode::preview) return;
    const auto places = this->places();
    const bool forward = reason == Qt::TabFocusReason;
    if ((forward || reason == Qt::BacktabFocusReason) && !places.isEmpty())
        return keyTo(forward ? places.first() : places.last());
    m_stage.update();
}

bool PlayedInput::tab(bool next)
{
    // Only a Tab on the phone itself moves over its places; an editor that goes while it has the
    // keyboard asks here too, and is left to the window.
    if (m_stage.store().mode() != DesignerMode::preview || !m_stage.hasFocus()) return false;
    m_editors.close();
    const auto places = this->places();
    qsizetype at = -1;
    if (const auto place = this->place())
        for (qsizetype i = 0; i < places.size(); ++i)
            if (places[i].action == place->action && places[i].object == place->object &&
                places[i].index == place->index && places[i].text == place->text)
                at = i;
    // Without a current place, Tab starts at the first and Shift+Tab at the last. With five
    // places, Tab on index 4 gives 5, which is out of range and leaves the phone; with no places
    // both directions leave it at once.
    const qsizetype to = at < 0 ? (next ? 0 : places.size() - 1) : at + (next ? 1 : -1);
    if (to >= 0 && to < places.size()) {
        keyTo(places[to]);
        return true;
    }
    // Past the phone's last place (or before its first): on through the window.
    m_key.reset();
    m_stage.update();
    return false;
}

QList<CanvasHit> PlayedInput::places() const
{
    QList<CanvasHit> places;
    if (m_stage.store().mode() != DesignerMode::preview) return places;
    const auto& hits = m_stage.hits();
    // One answer button among the hits is enough to shut out the rest of the screen.
    const bool answering =
        std::any_of(hits.begin(), hits.end(), [](const CanvasHit& hit) { return isAnswer(hit.action); });
    for (const CanvasHit& hit : hits)
        if (isKeyAction(hit.action) && (!answering || isAnswer(hit.action)) && !hit.rect.isEmpty())
            places << hit;
    // Sorted by rows, then from left to right. Tops are rounded so that controls of one row stay
    // together: 99.8 and 100.2 both count as 100. Places that tie keep the order in which they
    // were recorded.
    std::stable_sort(places.begin(), places.end(), [](const CanvasHit& a, const CanvasHit& b) {
        const int top = int(std::round(a.rect.top())), otherTop = int(std::round(b.rect.top()));
        return top != otherTop ? top < otherTop : a.rect.left() < b.rect.left();
    });
    return places;
}

std::optional<CanvasHit> PlayedInput::place() const
{
    // A mark without a matching place gives none but is not erased, so it holds again if the place
    // comes back, for instance after an alert.
    if (!m_key) return std::nullopt;
    for (const CanvasHit& hit : places())
        if (markOf(hit) == *m_key) return hit;
    return std::nullopt;
}

PlayedInput::KeyMark PlayedInput::markOf(const CanvasHit& hit)
{
    // The index and the text tell apart places of the same object, such as its rows. Hits without
    // an object share the null id and differ by the other three parts.
    return KeyMark{hit.action, hit.object ? hit.object->id : QUuid(), hit.index, hit.text};
}

void PlayedInput::mark(const CanvasHit& hit)
{
    // Sets the mark alone; focus, scrolling and redrawing are left to the caller, unlike in keyTo.
    m_key = markOf(hit);
}

void PlayedInput::forget()
{
    m_key.reset();
}

void PlayedInput::keyTo(const CanvasHit& place)
{
    // Set before the focus is asked for, so that the redraw this causes already shows the new
    // place. OtherFocusReason keeps focusIn from jumping to the first or last place.
    m_key = markOf(place);
    if (!m_stage.hasFocus()) m_stage.setFocus(Qt::OtherFocusReason);
    reveal(place);
    // A date picker is left closed here; it opens when it is tapped or typed on.
    if (place.action == Hit::textField || place.action == Hit::textArea) m_editors.openText(place);
    m_stage.update();
}

void PlayedInput::reveal(const CanvasHit& place)
{
    // A phone larger than the canvas's window (zoomed in) scrolls the place into sight: all of it,
    // or its start where it is wider or taller than the window. An alert's or a question's button
    // comes to the middle, so that the words above it show too, wherever it was.
    QWidget* well = m_stage.parentWidget();
    // The widget of a QScrollArea sits in its viewport, so the area is the grandparent. If the
    // stage is not placed like that, nothing scrolls.
    if (auto* scroll = qobject_cast<QScrollArea*>(well ? well->parentWidget() : nullptr);
        scroll && scroll->widget() == &m_stage) {
        const QRect wanted = place.rect.toAlignedRect().adjusted(-8, -8, 8, 8);
        const bool centred = isAnswer(place.action);
        // The same rule serves both directions. With 400 pixels in sight from 0, a place at 500
        // that is 60 long scrolls to 160, just far enough; an answer button there goes to 330, its
        // middle. Values beyond the bar's range are cut off by the bar.
        const auto bring = [centred](QScrollBar* bar, int from, int length, int seen) {
            if (length > seen)
                bar->setValue(from);
            else if (centred)
                bar->setValue(from + length / 2 - seen / 2);
            else if (from < bar->value())
                bar->setValue(from);
            else if (from + length > bar->value() + seen)
                bar->setValue(from + length - seen);
        };
        bring(scroll->horizontalScrollBar(), wanted.left(), wanted.width(), scroll->viewport()->width());
        bring(scroll->verticalScrollBar(), wanted.top(), wanted.height(), scroll->viewport()->height());
    }
}

// Does nothing while the marked place still exists. A new alert takes the other places out of
// places(), so the old mark finds no match and the code below runs.
void PlayedInput::followAnswers()
{
    if (m_stage.store().mode() != DesignerMode::preview || !m_stage.hasFocus() || place()) return;
    const auto places = this->places();
    // Looking at the first place is enough, since answers are never mixed with other places.
    if (!places.isEmpty() && isAnswer(places.first().action)) {
        m_keyBeforeAnswer = m_key;
        // The lambda below copies this hit, because the list it refers to is gone when the queued
        // call runs.
        const CanvasHit& answer = places.first();
        m_key = markOf(answer);
        // Brought into sight once the picture that shows it is drawn.
        QMetaObject::invokeMethod(&m_stage, [this, answer] { reveal(answer); }, Qt::QueuedConnection);
    } else if (m_keyBeforeAnswer) {
        // The kept mark is emptied as it is taken back, so it is restored once and not again
        // whenever a later place is lost.
        m_key = std::exchange(m_keyBeforeAnswer, std::nullopt);
        QMetaObject::invokeMethod(
            &m_stage,
            [this] {
                // The place is looked up when the call runs, as the screen may have been drawn
                // anew by then and its place moved or gone.
                if (const auto place = this->place()) reveal(*place);
            },
            Qt::QueuedConnection);
    }
}

} // namespace kv
