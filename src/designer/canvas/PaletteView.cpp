/*
 * Fills the palette with grouped rows and turns a click, a key press or a drag on a row into a
 * change in the store. Each row paints itself and handles its own input from an Item, whose action
 * the view supplies. The view throws away its rows and builds them afresh from the project
 * whenever the store reports a change that could alter them. Actions run through act(), which puts
 * off such a rebuild until the event that started the action has returned, because the rebuild
 * deletes the row still handling it.
 */
#include "designer/canvas/PaletteView.h"

#include "core/models/behaviour/ActionVerbGroup.h"
#include "core/models/objects/KApp.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DragChip.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Pane.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

using W = PhonePainter::Weight;

// The size is in pixels, rounded to a whole number. Only the medium weight is applied; regular
// keeps whatever weight the theme's body font has.
QFont paletteFont(double size, W weight = W::regular)
{
    QFont font = Theme::font(Theme::Font::body);
    font.setPixelSize(qRound(size));
    if (weight == W::medium) font.setWeight(QFont::Medium);
    return font;
}

} // namespace

PaletteRow::PaletteRow(Item item, QWidget* parent) : QWidget(parent), m_item(std::move(item))
{
    setAttribute(Qt::WA_Hover);
    setObjectName(m_item.title);
    // Tab reaches the row but a mouse click does not give it the focus, so the focus outline
    // appears for keyboard users alone.
    setFocusPolicy(Qt::TabFocus);
    // A row keeps the height its text needs: with every kind, step and module listed the palette
    // scrolls rather than squeezing its rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Runs the action at once, within the caller's event. For rows the view makes, the action is
// already wrapped in act(), so this row outlives the call.
void PaletteRow::click()
{
    if (m_item.action) m_item.action();
}

QSize PaletteRow::sizeHint() const
{
    const double text = std::max(QFontMetricsF(paletteFont(12)).height(),
                                 QFontMetricsF(Theme::font(Theme::Font::smallCode)).height());
    // The symbol tile is 18 high, so the row is never lower than 4 + 18 + 4 = 26. Taller text
    // wins: a text height of 20.3 rounds up to 21 and gives a row of 29.
    return QSize(240, 4 + std::max(18, qCeil(text)) + 4);
}

QSize PaletteRow::minimumSizeHint() const
{
    // Only the width may shrink; the height stays that of the hint so that text and tile still
    // fit.
    return QSize(120, sizeHint().height());
}

void PaletteRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(6, 0, -6, 0);
    const QColor selectionFill = Theme::colour(Theme::Colour::field, this);
    if (m_hovering || hasFocus()) {
        // Hovering alone fills the row; the keyboard focus adds the accent outline, so the two can
        // be told apart.
        painter.setPen(hasFocus() ? QPen(Theme::accent(), 1.5) : QPen(Qt::NoPen));
        painter.setBrush(selectionFill);
        painter.drawRoundedRect(frame, 5, 5);
    }
    const QRectF content = frame.adjusted(8, 4, -8, -4);
    const QRectF tile(content.left(), content.center().y() - 9, 18, 18);
    painter.setPen(Qt::NoPen);
    // At rest the tile has the same colour as the fill of a hovered row, so under the pointer it
    // takes a faint accent tint to stay visible.
    painter.setBrush(m_hovering ? phone::withAlpha(Theme::accent(), 0.12) : selectionFill);
    painter.drawRoundedRect(tile, 4, 4);
    painter.setFont(paletteFont(11));
    painter.setPen(m_hovering ? Theme::accent() : Theme::colour(Theme::Colour::inkSecondary, this));
    painter.drawText(tile, Qt::AlignCenter, Symbol::phoneGlyph(m_item.symbol));

    // The free right edge, moved left by each part drawn from the right: first the add mark, then
    // the subtitle. The title gets what is left.
    double right = content.right();
    if (m_item.showsAddMark) {
        const QFont mark = paletteFont(9, W::medium);
        // A plain plus marks a row that can also be dragged; the circled one marks a row that can
        // only be clicked.
        const QString glyph = Symbol::phoneGlyph(isDraggable() ? u"plus"_qs : u"plus.circle"_qs);
        const double width = PhonePainter::textWidth(glyph, mark);
        if (m_hovering) {
            painter.setFont(mark);
            painter.setPen(Theme::accent());
            painter.drawText(QRectF(right - width, content.top(), width, content.height()), Qt::AlignCenter,
                             glyph);
        }
        // The mark's room is kept even while it is not drawn, so the subtitle does not jump when
        // the pointer enters the row.
        right -= width + 8;
    }
    if (m_item.subtitle) {
        const QFont small = Theme::font(Theme::Font::smallCode);
        const double width = PhonePainter::textWidth(*m_item.subtitle, small);
        painter.setFont(small);
        painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
        painter.drawText(QRectF(right - width, content.top(), width, content.height()),
                         Qt::AlignRight | Qt::AlignVCenter, *m_item.subtitle);
        right -= width + 4;
    }
    const double titleLeft = tile.right() + 8;
    painter.setFont(paletteFont(12));
    painter.setPen(Theme::colour(Theme::Colour::ink, this));
    // A long subtitle can push the right edge past the title's start; the width is then held at
    // zero rather than going negative.
    painter.drawText(QRectF(titleLeft, content.top(), std::max(0.0, right - titleLeft), content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_item.title);
}

void PaletteRow::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void PaletteRow::leaveEvent(QEvent*)
{
    m_hovering = false;
    update();
}

void PaletteRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A set position means a left press is under way on this row; moving and releasing both depend
    // on it.
    m_pressed = event->position().toPoint();
    m_dragged = false;
}

void PaletteRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_dragged || !isDraggable()) return;
    // A small tremble during a click must not start a drag. With a start distance of 10, a move of
    // 6 across and 5 down counts as 11 and starts one, while 5 and 4 does not.
    if ((event->position().toPoint() - *m_pressed).manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before the drag starts, since exec() below does not return until it ends: further moves
    // cannot start a second drag, and a release that follows is not taken for a click.
    m_dragged = true;
    auto* mime = new QMimeData;
    mime->setText(dragText());
    // The drag takes ownership of the mime data and Qt disposes of the drag when it is over, so
    // neither is deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Kind rows show the chip of their kind; step and module rows have none and show their title
    // and symbol instead.
    drag->setPixmap(m_item.chipKind ? DragChip::forKind(*m_item.chipKind)
                                    : DragChip::forPayload(m_item.title, m_item.symbol));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void PaletteRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Letting go outside the row cancels the click, as with an ordinary button.
    const bool clicked = m_pressed && !m_dragged && rect().contains(event->position().toPoint());
    // The press is cleared before the action runs, so that the action finds the row at rest.
    m_pressed.reset();
    if (clicked) click();
}

void PaletteRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the number pad carries the keypad modifier and still adds. With any other
        // modifier, such as Ctrl+Return, the key goes on to the base class and can serve
        // elsewhere.
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        event->accept();
        // The add rebuilds the palette, this row with it: it runs once the key has been handled.
        if (m_item.action) QTimer::singleShot(0, parentWidget(), m_item.action);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PaletteRow::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void PaletteRow::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PaletteRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has added already: a double-click is one gesture and adds once.
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // Qt sends a second release after the double-click. With no press recorded, that release does
    // not count as a click.
    m_pressed.reset();
    event->accept();
}

const QList<ActionVerb>& PaletteView::stepVerbs()
{
    static const QList<ActionVerb> verbs = {
        ActionVerb::openScreen,   ActionVerb::goBack,          ActionVerb::presentModal,
        ActionVerb::dismissModal, ActionVerb::showAlert,       ActionVerb::setText,
        ActionVerb::clearForm,    ActionVerb::addRow,          ActionVerb::saveRecord,
        ActionVerb::loadRecords,  ActionVerb::fillFormFromRow, ActionVerb::setEnabled,
        ActionVerb::setVisible,   ActionVerb::toggleValue,     ActionVerb::openURL,
    };
    return verbs;
}

PaletteView::PaletteView(ProjectStore& store, std::function<void(const QString&)> openWindow, QWidget* parent)
    : QWidget(parent), m_store(store), m_openWindow(std::move(openWindow))
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport, so the rows stretch with the sidebar and only
    // scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows take the keyboard (and scroll into sight as they do); the page they lie on is no
    // stop of Tab's, which would take keys and show no mark.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The column and its layout last as long as the view; a rebuild replaces only what lies in
    // them.
    m_column = new QWidget;
    m_rows = new QVBoxLayout(m_column);
    m_rows->setContentsMargins(0, 0, 0, 16);
    m_rows->setSpacing(0);
    scroll->setWidget(m_column);
    auto* classes = new ChromeButton(u"What can what"_qs, u"square.grid.2x2"_qs, false, [this] {
        if (m_openWindow) m_openWindow(u"classes"_qs);
    });
    classes->setToolTip(u"Every class, its events and the steps that belong to it"_qs);
    auto* pane = new Pane(u"Palette"_qs, scroll, classes, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    // The rows name the modules and say whether the screen shown has a tab bar: an edit of a
    // control, a sheet or another screen leaves them as they are.
    connect(&store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (edit.anything || edit.projectParts || !edit.modules.isEmpty() ||
            edit.screens.contains(m_store.currentScreenID()))
            rebuild();
    });
    connect(&store, &ProjectStore::projectChanged, this, &PaletteView::rebuild);
    connect(&store, &ProjectStore::currentScreenIDChanged, this, &PaletteView::rebuild);
    rebuild();
}

void PaletteView::act(const std::function<void()>& action)
{
    // A count rather than a flag: if one action sets off another through here, the rebuild waits
    // until the outermost has finished.
    ++m_acting;
    action();
    if (--m_acting > 0 || !m_rebuildDue) return;
    // Queued, so it runs from the event loop after the click's handlers have returned. With the
    // view as its context, the call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because another rebuild may have run in the meantime and already
            // cleared the flag.
            if (m_rebuildDue) rebuild();
        },
        Qt::QueuedConnection);
}

void PaletteView::rebuild()
{
    // Several signals raised by one action only set the flag, so they end in a single rebuild.
    if (m_acting > 0) {
        m_rebuildDue = true;
        return;
    }
    m_rebuildDue = false;
    // The layout hands over each item but the widget belongs to the column, so both are deleted.
    // The closing stretch has no widget, and deleting null does nothing. Deleting at once keeps
    // rows() from finding old rows beside the new ones.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto header = [this](const QString& title) { m_rows->addWidget(new GroupHeader(title, m_column)); };
    const auto addRow = [this](PaletteRow::Item item) {
        // Every action is wrapped here, so a new kind of row is covered by act() as long as it is
        // added through this helper.
        item.action = [this, action = std::move(item.action)] { act(action); };
        m_rows->addWidget(new PaletteRow(std::move(item), m_column));
    };
    const auto kindRow = [&addRow](ObjectKind kind, std::optional<QString> subtitle,
                                std::function<void()> action) {
        PaletteRow::Item item{rawText(kind), symbolOf(kind), std::move(subtitle), QString(),
                              std::nullopt,  true,           std::move(action)};
        // The bars are let go anywhere over the phone as the controls are: the screen gets them.
        if (isFormKind(kind) || kind == ObjectKind::tabBar || kind == ObjectKind::navigationBar) {
            // Kinds that fail the test above keep an empty drag text, which is what makes a row
            // click-only.
            item.dragText = ProjectStore::DragPayload{ProjectStore::DragPayload::Kind{kind}}.text();
            item.chipKind = kind;
        }
        addRow(std::move(item));
    };
    const auto adding = [this](ObjectKind kind) { return [this, kind] { m_store.addObject(kind); }; };

    header(u"Screen"_qs);
    kindRow(ObjectKind::screen, u"New"_qs, [this] { m_store.addScreen(); });
    kindRow(ObjectKind::navigationBar, u"Button"_qs, [this] { m_store.addBarButton(true); });
    const auto screen = m_store.currentScreen();
    const bool hasTabBar = screen && screen->tabBar;
    // The subtitle is fixed when the row is built, but the action asks the store again at the
    // click, so it acts on the screen shown at that moment.
    kindRow(ObjectKind::tabBar, hasTabBar ? u"Add tab"_qs : u"Add bar"_qs, [this] {
        const auto current = m_store.currentScreen();
        if (current && current->tabBar)
            m_store.addTabItem();
        else
            m_store.addTabBar();
    });

    header(u"Layout"_qs);
    for (ObjectKind kind : {ObjectKind::divider, ObjectKind::spacer})
        kindRow(kind, std::nullopt, adding(kind));

    header(u"Controls"_qs);
    for (ObjectKind kind : {ObjectKind::label, ObjectKind::textField, ObjectKind::textArea,
                            ObjectKind::button, ObjectKind::switchControl, ObjectKind::slider,
                            ObjectKind::datePicker, ObjectKind::picker, ObjectKind::imageView})
        kindRow(kind, std::nullopt, adding(kind));

    header(u"Data"_qs);
    const std::pair<ObjectKind, const char16_t*> data[] = {
        {ObjectKind::listBox, u"Table"},   {ObjectKind::calendar, u"Table"},   {ObjectKind::chart, u"Table"},
        {ObjectKind::photoGrid, u"Table"}, {ObjectKind::canvas, u"Table"},     {ObjectKind::gantt, u"Table"},
        {ObjectKind::camera, u"Table"},    {ObjectKind::document, u"File"},    {ObjectKind::map, u"Table"},
        {ObjectKind::timer, u"Clock"},     {ObjectKind::settingsList, u"App"}, {ObjectKind::areaGrid, u"App"},
    };
    for (const auto& [kind, subtitle] : data)
        kindRow(kind, QString::fromUtf16(subtitle), adding(kind));

    header(u"Actions"_qs);
    for (ActionVerb verb : stepVerbs()) {
        PaletteRow::Item item{title(verb),
                              symbol(verb),
                              rawText(groupOf(verb)),
                              ProjectStore::DragPayload{ProjectStore::DragPayload::Verb{verb}}.text(),
                              std::nullopt,
                              false,
                              [this, verb] { addStep(verb); }};
        addRow(std::move(item));
    }

    header(u"Modules"_qs);
    for (const auto& module : m_store.project()->modules) {
        const qsizetype inputs = module->parameters.size();
        // The subtitle counts the module's inputs: two parameters give "2 in", none gives "no
        // input". The action keeps the module's id, not the module itself.
        PaletteRow::Item item{module->name,
                              module->icon,
                              inputs > 0 ? QString::number(inputs) + u" in"_qs : u"no input"_qs,
                              ProjectStore::DragPayload{ProjectStore::DragPayload::Module{module->id}}.text(),
                              std::nullopt,
                              false,
                              [this, id = module->id] { openModule(id); }};
        addRow(std::move(item));
    }
    // There is no module to drag yet, so the drag text is empty and the row answers clicks and
    // keys only.
    PaletteRow::Item fresh{u"New Module"_qs,
                           u"plus.square.on.square"_qs,
                           u"build once"_qs,
                           QString(),
                           std::nullopt,
                           false,
                           [this] {
                               m_store.addModule();
                               m_store.setWantsModuleWindow(true);
                           }};
    addRow(std::move(fresh));
    // Takes up spare height so that the rows stay together at the top.
    m_rows->addStretch(1);
}

void PaletteView::openModule(const QUuid& moduleID)
{
    // The module is chosen before the window is asked for, so whatever answers the request finds
    // it already set.
    m_store.setEditingModuleID(moduleID);
    m_store.setWantsModuleWindow(true);
}

// Adds the step to the selected object's handler for the trigger shown for it. The selection is
// only an id, so the object is looked up first: the app, then the objects of each screen. Without
// a selection, a match or a trigger, nothing is added and the status line says what to do.
void PaletteView::addStep(ActionVerb verb)
{
    const auto refuse = [this] { m_store.setStatusMessage(u"Select an object with an event first."_qs); };
    const auto selected = m_store.selectedObjectID();
    if (!selected) return refuse();
    const auto& project = *m_store.project();
    KelvasterObjectPtr object;
    if (project.app && project.app->id == *selected) object = project.app;
    for (const auto& screen : project.screens) {
        // Ends the search once the app or an earlier screen has matched; the break below leaves
        // only the inner loop.
        if (object) break;
        for (const auto& candidate : screen->allObjects())
            if (candidate->id == *selected) {
                object = candidate;
                break;
            }
    }
    if (!object) return refuse();
    const auto trigger = m_store.shownTrigger(*object);
    if (!trigger) return refuse();
    m_store.addStep(verb, StepOwner::handler(object->id, *trigger));
    // Makes the trigger that received the step the selected one.
    m_store.setSelectedTrigger(trigger);
}

QList<PaletteRow*> PaletteView::rows() const
{
    // Rows are created in the order they are laid out, so the column's direct children come back
    // in the order shown.
    return m_column->findChildren<PaletteRow*>(QString(), Qt::FindDirectChildrenOnly);
}

PaletteRow* PaletteView::row(const QString& title) const
{
    // Titles need not be unique: a module named like a control is listed later, so the control's
    // row is the one returned. No match gives null.
    for (auto* row : rows())
        if (row->item().title == title) return row;
    return nullptr;
}

QStringList PaletteView::groupTitles() const
{
    QStringList titles;
    for (auto* header : m_column->findChildren<GroupHeader*>(QString(), Qt::FindDirectChildrenOnly))
        titles.append(header->title());
    return titles;
}

} // namespace kv
