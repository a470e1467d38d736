/*
 * Shows and edits the flows of one object: a header of commands, a sentence area, the wire board
 * and an inspector, stacked with a page for an object that is gone. Object, screen, trigger and
 * scope are worked out from the store and the target when they are needed. Commands change the
 * store, its signals lead back to refresh, and refresh hands the new values to the parts. The
 * content is built by the first refresh that finds the object. Walk position and selection belong
 * to the store, so another sheet on it can share them.
 */
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowSidePanelParts.h"
#include "designer/flow/QueuedRefresh.h"
#include "designer/flow/SentenceArea.h"
#include "designer/flow/WireBoardView.h"

#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/MenuKeys.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/steps/PermissionAskView.h"
#include "store/ProjectStore.h"

#include <QFontMetrics>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv {

WireSheetView::WireSheetView(ProjectStore& store, StoreFlowTarget target, QWidget* parent)
    : QWidget(parent), m_store(store), m_target(std::move(target))
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    setPalette(ground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    m_gone = Theme::label(u"The object is gone."_qs, Theme::Font::body, Theme::Colour::inkTertiary, this);
    m_gone->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_gone);

    const auto later = queuedRefresh(this, [this] { refresh(); });
    // The loop needs one type for the whole list, so these signals must have the same signature;
    // one with other parameters needs a connect of its own.
    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged,
                        &ProjectStore::selectedTriggerChanged, &ProjectStore::selectedStepIDChanged,
                        &ProjectStore::selectedStepIDsChanged, &ProjectStore::selectedCableIDChanged,
                        &ProjectStore::walkPositionChanged, &ProjectStore::wireShowsScreenChanged,
                        &ProjectStore::permissionAskChanged})
        connect(&m_store, signal, this, later);
    // If the object is missing at this point, the notice alone is shown, and building waits for a
    // later refresh that finds it.
    refresh();
}

WireSheetView::~WireSheetView()
{
    // By the time QWidget's destructor runs, this class's hideEvent can no longer be called, so
    // the walk is ended here as well. A sheet that was not built leaves the store's walk alone.
    if (m_built && m_store.walkPosition()) m_store.endWalk();
}

// --- Derived values

KelvasterObjectPtr WireSheetView::sheetObject() const
{
    // Looked up by ID on each call, so the sheet holds no pointer of its own to an object that may
    // since have been removed or replaced.
    return m_store.project()->object(m_target.objectID);
}

KScreenPtr WireSheetView::sheetScreen() const
{
    return m_store.project()->screenContaining(m_target.objectID);
}

bool WireSheetView::objectIsGone() const
{
    return !sheetObject() || !sheetScreen();
}

ActionTrigger WireSheetView::flowTrigger() const
{
    const auto selected = m_store.selectedTrigger();
    const auto object = sheetObject();
    // The selected trigger is the store's and may have been chosen for another object. It counts
    // where this object offers it; otherwise the sheet keeps to the trigger it was opened for.
    if (selected && object && object->offeredTriggers().contains(*selected)) return *selected;
    return m_target.trigger;
}

StepOwner WireSheetView::flowOwner() const
{
    return StepOwner::handler(m_target.objectID, flowTrigger());
}

QList<KelvasterObjectPtr> WireSheetView::boardObjects() const
{
    const auto object = sheetObject();
    if (!object) return {};
    if (!m_store.wireShowsScreen()) return {object};
    QList<KelvasterObjectPtr> objects;
    if (const auto screen = sheetScreen())
        for (const auto& candidate : screen->allObjects())
            if (std::any_of(candidate->handlers.begin(), candidate->handlers.end(),
                            [](const EventHandlerPtr& handler) { return !handler->steps.isEmpty(); }))
                objects << candidate;
    // The sheet's own object is added even without steps, so the board is not left without it: on
    // a screen where A has a flow and B and the sheet's object C have none, the result is A, C.
    if (std::none_of(objects.begin(), objects.end(), [&](const KelvasterObjectPtr& o) { return o->id == object->id; }))
        objects << object;
    return objects;
}

QString WireSheetView::flowSummary() const
{
    const auto object = sheetObject();
    if (!object) return {};
    qint64 flows = 0;
    qint64 steps = 0;
    // Handlers without steps are not counted, and steps are counted on the flattened list: two
    // handlers of 1 and 3 steps, with a third that is empty, give "2 flows, 4 steps".
    for (const auto& handler : object->handlers) {
        if (handler->steps.isEmpty()) continue;
        ++flows;
        steps += ProjectStore::flattenSteps(m_store.ownerSteps(StepOwner::handler(object->id, handler->trigger))).size();
    }
    if (flows == 0) return u"nothing yet \u2014 say it, or pull a cable"_qs;
    return QString::number(flows) + u" flow"_qs + (flows == 1 ? u""_qs : u"s"_qs) + u", "_qs +
           QString::number(steps) + u" step"_qs + (steps == 1 ? u""_qs : u"s"_qs);
}

WireBoardScope WireSheetView::boardScope() const
{
    // The third member stays null here. refresh compares the other four to see whether the board
    // needs a new scope, so a value put here would also have to join that comparison.
    return {boardObjects(), sheetObject(), nullptr, flowOwner(), sheetScreen()};
}

// --- Building and refreshing

void WireSheetView::build()
{
    m_built = true;
    m_content = new QWidget(m_stack);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader(column);
    column->addWidget(new Hairline(m_content));
    m_sentence = new SentenceArea(*this, m_content);
    column->addWidget(m_sentence);
    column->addWidget(new Hairline(m_content));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_board = new WireBoardView(m_store, boardScope(), m_content);
    // The zoom may have been set before the board existed; setZoom keeps it in m_zoom, and it is
    // handed on here.
    m_board->setZoom(m_zoom);
    row->addWidget(m_board, 1);
    row->addWidget(new VerticalHairline(m_content));
    m_inspector = new WireInspectorView(
        m_store, WireInspectorView::Flow{sheetObject(), sheetScreen(), flowOwner(), flowTrigger(), nullptr}, m_content);
    row->addWidget(m_inspector);
    column->addLayout(row, 1);
    m_stack->addWidget(m_content);

    // The module-naming prompt.
    m_naming = new QDialog(this);
    m_naming->setObjectName(u"moduleNaming"_qs);
    m_naming->setWindowModality(Qt::WindowModal);
    auto* box = new QVBoxLayout(m_naming);
    m_namingTitle = Theme::label(QString(), Theme::Font::title, Theme::Colour::ink, m_naming);
    box->addWidget(m_namingTitle);
    box->addWidget(Theme::label(u"They leave the flow and one call takes their place."_qs, Theme::Font::note,
                                Theme::Colour::inkSecondary, m_naming));
    m_namingField = new QLineEdit(m_naming);
    m_namingField->setPlaceholderText(u"Module"_qs);
    m_namingField->setAccessibleName(u"Module"_qs);
    box->addWidget(m_namingField);
    auto* buttons = new QDialogButtonBox(m_naming);
    buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole);
    buttons->addButton(u"Make the module"_qs, QDialogButtonBox::AcceptRole);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, m_naming, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, m_naming, &QDialog::reject);
    connect(m_naming, &QDialog::accepted, this, [this] { m_store.groupNodesIntoModule(m_namingField->text()); });
}

void WireSheetView::refresh()
{
    // What follows uses the object without asking again, refreshHeader above all, so a missing
    // object has to be dealt with first. Content already built stays behind the notice and is
    // shown again if the object returns.
    if (objectIsGone()) {
        m_stack->setCurrentWidget(m_gone);
        return;
    }
    const bool first = !m_built;
    if (first) build();
    m_stack->setCurrentWidget(m_content);
    refreshHeader();
    refreshWalkControls();
    m_sentence->refresh();
    m_inspector->setFlow(
        WireInspectorView::Flow{sheetObject(), sheetScreen(), flowOwner(), flowTrigger(), nullptr});
    // The board lays itself out again on every change; a new scope only when the flow shown changed.
    const WireBoardScope scope = boardScope();
    const WireBoardScope& shown = m_board->scope();
    if (scope.objects != shown.objects || scope.object != shown.object || !(scope.owner == shown.owner) ||
        scope.screen != shown.screen)
        m_board->setScope(scope);
    if (m_naming->isVisible()) m_namingTitle->setText(namingTitle());

    // The permission question a step insertion raised.
    const auto& ask = m_store.permissionAsk();
    // The dialog carries the ID of the question it was made for. When the store has none, or
    // another one, the dialog is hidden rather than rejected, because its rejected signal clears
    // the store's question and would wipe out the new one.
    if (m_permission && (!ask || m_permission->property("askID").toUuid() != ask->id)) {
        m_permission->hide();
        m_permission->deleteLater();
        m_permission = nullptr;
    }
    // One dialog at a time, and none from a hidden sheet; this leaves the question in the store,
    // so a later refresh can still raise it.
    if (ask && !m_permission && isVisible()) {
        auto* dialog = new QDialog(this);
        dialog->setObjectName(u"sheet"_qs);
        dialog->setWindowTitle(u"Permission"_qs);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setProperty("askID", ask->id);
        auto* box = new QVBoxLayout(dialog);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new PermissionAskView(m_store, *ask, dialog));
        // Dismissing the question clears it.
        connect(dialog, &QDialog::rejected, this, [this] { m_store.setPermissionAsk(std::nullopt); });
        m_permission = dialog;
        dialog->open();
    }
}

void WireSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (objectIsGone()) return;
    // The sheet comes back to the flow it was opened for each time it is shown, whatever trigger
    // was chosen meanwhile.
    m_store.setSelectedTrigger(m_target.trigger);
    dropSelectionOfOtherFlows();
}

void WireSheetView::dropSelectionOfOtherFlows()
{
    // The store keeps the node selection of the board shown last. A board opened for another
    // object starts without it, so neither its panel nor its Remove reaches into a flow it does
    // not show.
    if (!m_board || m_board->holdsSelection()) return;
    m_store.selectStep(std::nullopt, false);
    m_store.setSelectedCableID(std::nullopt);
}

void WireSheetView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The controls of a walk are in this sheet's header, so a walk is not left running once the
    // sheet is hidden.
    if (m_built && m_store.walkPosition()) m_store.endWalk();
}

// --- The header bar

void WireSheetView::buildHeader(QVBoxLayout* column)
{
    m_header = new QWidget(m_content);
    m_header->setObjectName(u"sheetHeader"_qs);
    m_header->setFixedHeight(42);
    m_header->setAutoFillBackground(true);
    QPalette panel = m_header->palette();
    panel.setColor(QPalette::Window, Theme::colour(Theme::Colour::field, this));
    m_header->setPalette(panel);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_kindSymbol = FlowLook::symbol(QString(), 13, Theme::accent(), m_header);
    row->addWidget(m_kindSymbol);
    // The name and the summary give way to the buttons in a narrow window: they are shortened, with
    // the whole text in their tooltips, and the buttons keep their whole titles and their places.
    m_name = new ElidedLabel(QString(), FlowLook::monoFont(12), Theme::accent(), m_header);
    row->addWidget(m_name);
    auto* divider = new QWidget(m_header);
    divider->setFixedSize(1, 14);
    divider->setAutoFillBackground(true);
    QPalette rule = divider->palette();
    rule.setColor(QPalette::Window, Theme::colour(Theme::Colour::hairline, this));
    divider->setPalette(rule);
    row->addSpacing(2);
    row->addWidget(divider);
    row->addSpacing(2);
    // The choice is read from the store and written to it, index 1 being the whole screen, so
    // sheets on the same store share one choice.
    m_scope = new SegmentedPicker(
        {u"This object"_qs, u"Whole screen"_qs},
        [this]() -> std::optional<qsizetype> { return m_store.wireShowsScreen() ? 1 : 0; },
        [this](qsizetype index) { m_store.setWireShowsScreen(index == 1); }, m_header);
    m_scope->setFixedWidth(std::max(190, m_scope->sizeHint().width()));
    m_scope->setToolTip(u"Every object of this screen that has a flow, on one board"_qs);
    row->addWidget(m_scope);
    m_summary = new ElidedLabel(QString(), FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkSecondary, this),
                                m_header);
    // The summary asks for no width of its own and takes what the other parts leave, so a long one
    // cannot push the buttons aside.
    m_summary->setSizePolicy(QSizePolicy::Ignored, m_summary->sizePolicy().verticalPolicy());
    row->addWidget(m_summary, 1);
    row->addSpacing(8);
    row->addStretch(1);

    m_commands = new QWidget(m_header);
    auto* commands = new QHBoxLayout(m_commands);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(6);
    m_zoomOut = new ChromeButton(QString(), u"minus.magnifyingglass"_qs, false, [this] { zoomOut(); }, m_commands);
    m_zoomLabel = Theme::label(zoomText(m_zoom), FlowLook::monoFont(10), Theme::colour(Theme::Colour::inkTertiary, this),
                               m_commands);
    m_zoomLabel->setFixedWidth(38);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomIn = new ChromeButton(QString(), u"plus.magnifyingglass"_qs, false, [this] { zoomIn(); }, m_commands);
    m_remove = new ChromeButton(u"Remove"_qs, u"trash"_qs, false, [this] { removeSelection(); }, m_commands);
    m_tidy = new ChromeButton(u"Tidy"_qs, u"square.grid.2x2"_qs, false, [this] { tidy(); }, m_commands);
    m_walk = new ChromeButton(u"Walk"_qs, u"figure.walk"_qs, false, [this] { startWalk(); }, m_commands);
    m_walk->setToolTip(u"Run the flow one step at a time"_qs);
    m_try = new ChromeButton(u"Try"_qs, u"play.fill"_qs, true, [this] { tryFlow(); }, m_commands);
    // Remove comes and goes with the selection, and its title with the count: it keeps the room of
    // its widest title all the time, so no other button moves under the pointer when it shows.
    m_remove->setTitlesInTurn({u"Remove 888"_qs});
    m_remove->setSizePolicy(QSizePolicy::Fixed, m_remove->sizePolicy().verticalPolicy());
    QSizePolicy keepsRoom = m_remove->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(keepsRoom);
    for (QWidget* control : std::initializer_list<QWidget*>{m_zoomOut, m_zoomLabel, m_zoomIn, m_remove, m_tidy, m_walk, m_try})
        commands->addWidget(control);
    row->addWidget(m_commands);
    m_walkControls = buildWalkControls(m_header);
    row->addWidget(m_walkControls);
    m_close = new ChromeButton(u"Close"_qs, u"xmark"_qs, false, [this] { emit dismissed(); }, m_header);
    m_close->setShortcut(MenuKeys::key(MenuKeys::Item::close));
    MenuKeys::mark(*m_close, MenuKeys::Item::close);
    row->addWidget(m_close);
    column->addWidget(m_header);
    m_header->installEventFilter(this);
}

QList<std::pair<ChromeButton*, QString>> WireSheetView::headerTitles() const
{
    const qsizetype count = m_store.selectedStepIDs().size();
    return {{m_remove, count < 2 ? u"Remove"_qs : u"Remove "_qs + QString::number(count)},
            {m_tidy, u"Tidy"_qs},
            {m_walk, u"Walk"_qs},
            {m_try, u"Try"_qs},
            {m_stepOn, u"Step"_qs},
            {m_stop, u"Stop"_qs},
            {m_close, u"Close"_qs}};
}

void WireSheetView::showHeaderTitles(bool shown)
{
    m_headerCompact = !shown;
    for (const auto& [button, title] : headerTitles()) {
        button->setTitle(shown ? title : QString());
        button->setAccessibleName(title); // the button's name, with or without its words shown
        // Walk is left out because its tooltip explains the command in both forms and is set just
        // below. The others need a tooltip when their words are hidden.
        if (button != m_walk) button->setToolTip(shown ? QString() : title);
    }
    m_walk->setToolTip(shown ? u"Run the flow one step at a time"_qs : u"Walk: run the flow one step at a time"_qs);
    // A new title takes its mnemonic for the button's key: Close keeps the window's own.
    m_close->setShortcut(MenuKeys::key(MenuKeys::Item::close));
    // The object's name keeps its width (up to a long name's) where the header is narrow, and the
    // summary beside it gives way first; where even the words of the buttons went, it gives way too.
    if (const auto object = sheetObject())
        m_name->setMinimumWidth(
            std::min(QFontMetrics(m_name->font()).horizontalAdvance(object->name) + 2, shown ? 120 : 60));
    // The groups the buttons stand in ask their own rows again, so that the header measures them anew.
    for (QWidget* group : {m_commands, m_walkControls}) {
        group->layout()->invalidate();
        group->updateGeometry();
    }
}

void WireSheetView::fitHeader()
{
    // Where the header has no room for every command's words (a narrow window, a large text size),
    // the commands show their symbols alone, their words in their tooltips, so that no button is
    // drawn over its neighbour. The header's least width is the one with the symbols alone, so that
    // the words never hold the window wider than the screen lets it be.
    if (!m_header || !m_header->layout()) return;
    // The first pass sets the least width, and the second weighs the words against the width the
    // header has now. If the symbols need 500 and the words 700, a header 640 wide ends with
    // symbols and one 720 wide keeps its words.
    showHeaderTitles(false);
    m_header->layout()->activate();
    m_header->setMinimumWidth(m_header->layout()->totalMinimumSize().width());
    showHeaderTitles(true);
    m_header->layout()->activate();
    if (m_header->layout()->totalMinimumSize().width() > m_header->width()) showHeaderTitles(false);
}

bool WireSheetView::eventFilter(QObject* watched, QEvent* event)
{
    // The header already has its new width when the resize event arrives, so fitHeader can measure
    // against it. The event is passed on either way.
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) fitHeader();
    return QWidget::eventFilter(watched, event);
}

void WireSheetView::refreshHeader()
{
    const auto object = sheetObject();
    const QString symbol = symbolOf(object->kind());
    m_kindSymbol->setText(Symbol::glyph(symbol));
    m_kindSymbol->setProperty("systemImage", symbol);
    m_name->setFullText(object->name);
    m_summary->setFullText(flowSummary());
    m_scope->update();
    m_zoomLabel->setText(zoomText(m_zoom));
    const bool walking = m_store.walkPosition().has_value();
    // One of the two groups shows at a time, and the change is made before fitHeader measures,
    // because the layout leaves a hidden group out of its least width.
    m_commands->setVisible(!walking);
    m_walkControls->setVisible(walking);
    // The store's selection may belong to another sheet's board, so it counts where this board
    // holds it.
    const bool anySelected = (m_store.selectedStepID().has_value() || m_store.selectedCableID().has_value()) &&
                             m_board && m_board->holdsSelection();
    m_remove->setVisible(anySelected);
    fitHeader();
}

QString WireSheetView::zoomText(double zoom)
{
    return QString::number(qint64(zoom * 100)) + u"%"_qs;
}

// Takes the zoom as given: the range from 0.5 to 2.0 is kept by zoomOut and zoomIn, so another
// caller has to bring a value within it. The label and the board may not exist yet, and build then
// starts from m_zoom.
void WireSheetView::setZoom(double zoom)
{
    m_zoom = zoom;
    if (m_zoomLabel) m_zoomLabel->setText(zoomText(m_zoom));
    if (m_board) m_board->setZoom(m_zoom);
    emit zoomChanged(m_zoom);
}

void WireSheetView::zoomOut()
{
    // The step is cut at the lower end: 0.6 would go to 0.45 and becomes 0.5.
    setZoom(std::max(m_zoom - 0.15, 0.5));
}

void WireSheetView::zoomIn()
{
    // The upper end is held in the same way: 1.9 would go to 2.05 and becomes 2.0.
    setZoom(std::min(m_zoom + 0.15, 2.0));
}

void WireSheetView::removeSelection()
{
    // Another board's selection (a second flow window) is not this board's to remove.
    if (m_board && !m_board->holdsSelection()) return;
    // A selected cable takes precedence: this call then leaves the selected nodes to a later one.
    if (m_store.selectedCableID())
        m_store.deleteSelectedCable();
    else
        m_store.deleteSelectedSteps();
}

void WireSheetView::tidy()
{
    // Tidying is asked for the sheet's own object, also when the board shows the whole screen.
    m_store.tidyObjectSteps(sheetObject());
}

void WireSheetView::tryFlow()
{
    const auto object = sheetObject();
    const auto screen = sheetScreen();
    if (!object || !screen) return;
    // A QCoro task starts at once and runs on when its handle goes out of scope, so the sheet
    // neither waits for the flow nor hears how it ended.
    QCoro::Task<> trying = m_store.tryFlow(object, flowTrigger(), screen);
    Q_UNUSED(trying);
}

// --- The module-naming prompt

QString WireSheetView::namingTitle() const
{
    return u"Name for these "_qs + QString::number(m_store.selectedStepIDs().size()) + u" nodes"_qs;
}

void WireSheetView::startModuleNaming()
{
    // Before the first build there is no dialog, and the request is dropped.
    if (!m_naming) return;
    m_namingField->setText(m_store.suggestedModuleName());
    m_namingTitle->setText(namingTitle());
    m_naming->setWindowTitle(namingTitle());
    m_naming->open();
}

} // namespace kv
