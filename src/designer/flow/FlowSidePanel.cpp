/*
 * Fills the column beside the wiring board: a band that names what is being looked at and, below
 * it, one of three stacked pages, for the flow as a whole, for several picked nodes or for one
 * step. The constructor builds the pages once and ties the store's change signals to a refresh. A
 * refresh first derives band, page and step id from the store's selection, then fills the band and
 * the page in front, and the later stages dereference what the first one has checked. The buttons
 * send commands to the store and leave the redrawing to the signals.
 */
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowSidePanelParts.h"
#include "designer/flow/QueuedRefresh.h"

#include "analysis/Finding.h"
#include "core/authoring/FlowGapFinder.h"
#include "core/authoring/Narration.h"
#include "core/authoring/StepsByKind.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/behaviour/HandlerNote.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/TabOrder.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/steps/StepGapsView.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// A vertical stack of a caption and its content, 308 points wide.
struct InspectorSection
{
    // Hiding this takes the caption and the content away together; the refreshes do so when a
    // section has nothing to tell.
    QWidget* box = nullptr;
    QLabel* caption = nullptr;
    // Rows go in here, apart from the caption, so that a refresh can clear and refill them and
    // leave the caption standing.
    QVBoxLayout* content = nullptr;
};

// Adds the section to the end of the given layout, so the order of the calls is the order on the
// page. The fixed width gives the wrapping labels inside a known width to break their lines at.
InspectorSection inspectorSection(const QString& caption, QWidget* parent, QVBoxLayout* into)
{
    InspectorSection section;
    section.box = new QWidget(parent);
    section.box->setFixedWidth(WireInspectorView::sectionWidth);
    auto* column = new QVBoxLayout(section.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    section.caption = FlowLook::caption(caption, section.box);
    column->addWidget(section.caption);
    section.content = new QVBoxLayout;
    section.content->setSpacing(3);
    column->addLayout(section.content);
    into->addWidget(section.box);
    return section;
}

// Adds a scrolling page to the stack and returns the inner page, which is the parent for the
// page's widgets, not the scroll area that the stack holds. The page's layout comes back through
// the reference, so the constructor can reuse one variable from page to page. Each call takes the
// next stack index, which chooseBandAndPanel counts on.
QWidget* inspectorPanelPage(QStackedWidget* stack, QVBoxLayout*& column, bool alwaysShowBar)
{
    auto* scroll = new QScrollArea(stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that stays in place keeps the width left for the page the same when its content grows
    // past the visible height; the step page asks for this, as its form changes in length.
    scroll->setVerticalScrollBarPolicy(alwaysShowBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // The fields on the page take the keyboard (and scroll into sight as they do); the page itself
    // is no stop of Tab's, which would take keys and show no mark.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll);
    column = new QVBoxLayout(page);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // QScrollArea wants the page to have its layout before it is handed over; from here on the
    // scroll area owns the page.
    scroll->setWidget(page);
    stack->addWidget(scroll);
    return page;
}

// Tries the app object first, then walks the objects of each screen and returns the first match.
// Null means the project no longer holds the id, and the band then shows no target chip.
KelvasterObjectPtr inspectorObjectWithID(const KelvasterProject& project, const QUuid& id)
{
    if (project.app && project.app->id == id) return project.app;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == id) return object;
    return nullptr;
}

} // namespace

// The widgets that the refreshes rewrite. They are plain pointers because their Qt parents own
// them; destroying this struct deletes none of them.
struct WireInspectorView::Parts
{
    // The band
    QWidget* band = nullptr;
    FlowBadge* badge = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    QWidget* chip = nullptr;
    QLabel* chipSymbol = nullptr;
    QLabel* chipName = nullptr;

    // The flow narration
    QWidget* narration = nullptr;
    // In the order they stand on the page. The first shows during a walk, the third when the event
    // has notes, the fourth when there are findings.
    InspectorSection appNow, does, said, worth;
    QLabel* doesText = nullptr;
    QLabel* hint = nullptr;

    // Several nodes
    QWidget* selection = nullptr;
    InspectorSection order, naming;
    QLabel* status = nullptr;

    // One step
    QWidget* step = nullptr;
    InspectorSection walk, what, lastTry;
    // Shown while the walk stands on a step inside the module that the selected step calls.
    QLabel* inside = nullptr;
    QVBoxLayout* walkOutcome = nullptr;
    QLabel* wrote = nullptr;
    QVBoxLayout* walkAppNow = nullptr;
    QLabel* sentence = nullptr;
    // Stays empty unless the step's verb is a branch.
    QVBoxLayout* branch = nullptr;
    QWidget* gapLine = nullptr;
    QLabel* gapText = nullptr;
};

// The parts are made in the initialiser list because the body writes through them from its first
// lines. The store is held by reference and must outlive this widget. The three pages have to be
// built in the order narration, selection, step, since they are later chosen by index.
WireInspectorView::WireInspectorView(ProjectStore& store, Flow flow, QWidget* parent)
    : QWidget(parent), m_store(store), m_flow(std::move(flow)), m_parts(std::make_unique<Parts>())
{
    setFixedWidth(columnWidth);
    // A child widget does not paint its palette's window colour by itself; without this the ground
    // set below would not show.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    setPalette(ground);
    auto& p = *m_parts;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The band.
    p.band = new QWidget(this);
    p.band->setObjectName(u"inspectorBand"_qs);
    p.band->setAutoFillBackground(true);
    QPalette bandGround = p.band->palette();
    bandGround.setColor(QPalette::Window, Theme::colour(Theme::Colour::field, this));
    p.band->setPalette(bandGround);
    auto* bandRow = new QHBoxLayout(p.band);
    bandRow->setContentsMargins(14, 12, 14, 12);
    bandRow->setSpacing(10);
    p.badge = new FlowBadge(QSize(38, 38), 10, 17, p.band);
    bandRow->addWidget(p.badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    p.title = FlowLook::wrapping(QString(), FlowLook::systemFont(14, true), Theme::colour(Theme::Colour::ink, this), p.band);
    p.title->setObjectName(u"bandTitle"_qs);
    p.subtitle = FlowLook::wrapping(QString(), FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkTertiary, this),
                                    p.band);
    p.subtitle->setObjectName(u"bandSubtitle"_qs);
    texts->addWidget(p.title);
    texts->addWidget(p.subtitle);
    p.chip = new QWidget(p.band);
    p.chip->setObjectName(u"targetChip"_qs);
    p.chip->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the symbol and the name inside do not inherit the
    // rounded ground. HexArgb writes the alpha too, which keeps a translucent panel colour
    // translucent.
    p.chip->setStyleSheet(u"QWidget#targetChip { background: %1; border-radius: 8px; }"_qs.arg(
        Theme::colour(Theme::Colour::panel, this).name(QColor::HexArgb)));
    auto* chipRow = new QHBoxLayout(p.chip);
    chipRow->setContentsMargins(6, 2, 6, 2);
    chipRow->setSpacing(4);
    p.chipSymbol = FlowLook::symbol(QString(), 9, Theme::colour(Theme::Colour::inkSecondary, this), p.chip);
    p.chipName = Theme::label(QString(), FlowLook::monoFont(10), Theme::colour(Theme::Colour::inkSecondary, this), p.chip);
    chipRow->addWidget(p.chipSymbol);
    chipRow->addWidget(p.chipName);
    texts->addWidget(p.chip, 0, Qt::AlignLeft);
    bandRow->addLayout(texts, 1);
    column->addWidget(p.band);

    m_panels = new QStackedWidget(this);
    column->addWidget(m_panels, 1);

    // The flow narration.
    QVBoxLayout* page = nullptr;
    p.narration = inspectorPanelPage(m_panels, page, false);
    p.appNow = inspectorSection(u"What the app shows now"_qs, p.narration, page);
    p.does = inspectorSection(u"What this flow does"_qs, p.narration, page);
    p.doesText = FlowLook::wrapping(QString(), FlowLook::systemFont(12), Theme::colour(Theme::Colour::ink, this), p.narration);
    p.does.content->addWidget(p.doesText);
    p.said = inspectorSection(u"What you said"_qs, p.narration, page);
    p.worth = inspectorSection(u"Worth knowing"_qs, p.narration, page);
    p.hint = FlowLook::wrapping(u"Click a node to set it up here, or two clicks on empty ground for the catalog. "
                                u"Shift-click gathers nodes; Delete removes them."_qs,
                                FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkTertiary, this), p.narration);
    p.hint->setFixedWidth(sectionWidth);
    page->addWidget(p.hint);

    // Several nodes.
    p.selection = inspectorPanelPage(m_panels, page, false);
    p.order = inspectorSection(u"In this order"_qs, p.selection, page);
    p.naming = inspectorSection(u"Give them a name"_qs, p.selection, page);
    p.naming.content->addWidget(FlowLook::wrapping(
        u"They leave the flow, become a module, and one call takes their place. They have to follow one another "
        u"in one flow."_qs,
        FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkSecondary, this), p.selection));
    p.status = FlowLook::wrapping(QString(), FlowLook::systemFont(11), FlowLook::orange(), p.selection);
    p.status->setFixedWidth(sectionWidth);
    page->addWidget(p.status);
    // Acts on the store's whole selection rather than on the rows listed here, so it needs no step
    // id.
    m_removeThese = new ChromeButton(u"Remove these"_qs, u"trash"_qs, false, [this] { m_store.deleteSelectedSteps(); },
                                     p.selection);
    page->addWidget(m_removeThese, 0, Qt::AlignLeft);

    // One step.
    p.step = inspectorPanelPage(m_panels, page, true);
    // The caption is a placeholder: refreshStep replaces it with the step's number before the
    // section is shown.
    p.walk = inspectorSection(u"Step"_qs, p.step, page);
    p.inside = FlowLook::wrapping(QString(), FlowLook::systemFont(12), Theme::colour(Theme::Colour::ink, this), p.step);
    p.walk.content->addWidget(p.inside);
    // A layout of its own keeps the outcome's place between the two labels, though its row is
    // thrown away and made again at each refresh.
    p.walkOutcome = new QVBoxLayout;
    p.walk.content->addLayout(p.walkOutcome);
    p.wrote = FlowLook::wrapping(QString(), FlowLook::systemFont(11), Theme::colour(Theme::Colour::inkSecondary, this),
                                 p.step);
    p.walk.content->addWidget(p.wrote);
    p.walkAppNow = new QVBoxLayout;
    p.walkAppNow->setSpacing(3);
    p.walk.content->addLayout(p.walkAppNow);
    p.what = inspectorSection(u"What it does"_qs, p.step, page);
    p.sentence = FlowLook::wrapping(QString(), FlowLook::systemFont(12), Theme::colour(Theme::Colour::ink, this), p.step);
    p.what.content->addWidget(p.sentence);
    p.branch = new QVBoxLayout;
    p.what.content->addLayout(p.branch);
    p.gapLine = new QWidget(p.step);
    auto* gapRow = new QHBoxLayout(p.gapLine);
    gapRow->setContentsMargins(0, 0, 0, 0);
    gapRow->setSpacing(4);
    gapRow->addWidget(FlowLook::symbol(u"exclamationmark.triangle.fill"_qs, 9, FlowLook::orange(), p.gapLine));
    p.gapText = FlowLook::wrapping(QString(), FlowLook::systemFont(11), FlowLook::orange(), p.gapLine);
    gapRow->addWidget(p.gapText, 1);
    p.what.content->addWidget(p.gapLine);
    // Made once with a null step id; refreshStep points it at a real step later. Keeping one view
    // lets a form stay as it is while the same step is refreshed.
    m_gaps = new StepGapsView(m_store, m_flow.owner, QUuid(), p.step);
    m_gaps->setFixedWidth(sectionWidth);
    page->addWidget(m_gaps);
    p.lastTry = inspectorSection(u"Last Try"_qs, p.step, page);
    auto* divider = new QFrame(p.step);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedWidth(sectionWidth);
    auto* dividerEffect = divider;
    QPalette faded = dividerEffect->palette();
    QColor line = Theme::colour(Theme::Colour::stroke, this);
    // Scales the colour's own alpha instead of replacing it: a stroke at 0.5 gives a line at 0.2,
    // and a stroke that is already faint stays fainter than that.
    line.setAlphaF(line.alphaF() * 0.4);
    // A plain QFrame line is drawn in the WindowText colour, so that is the role to change.
    faded.setColor(QPalette::WindowText, line);
    divider->setPalette(faded);
    page->addWidget(divider);
    auto* edits = new QHBoxLayout;
    edits->setSpacing(6);
    m_earlier = new ChromeButton(QString(), u"arrow.up"_qs, false, [this] { moveStep(-1); }, p.step);
    m_earlier->setToolTip(u"Earlier"_qs);
    m_later = new ChromeButton(QString(), u"arrow.down"_qs, false, [this] { moveStep(1); }, p.step);
    m_later->setToolTip(u"Later"_qs);
    m_duplicate = new ChromeButton(u"Duplicate"_qs, u"plus.square.on.square"_qs, false, [this] {
        // The id is empty whenever another page is in front, hence the test before it is
        // dereferenced.
        if (m_stepID) m_store.duplicateStep(*m_stepID);
    }, p.step);
    m_remove = new ChromeButton(u"Remove"_qs, u"trash"_qs, false, [this] { removeStep(); }, p.step);
    for (auto* button : {m_earlier, m_later, m_duplicate, m_remove})
        edits->addWidget(button);
    edits->addStretch(1);
    page->addLayout(edits);

    // One handler serves all the signals: a refresh works everything out afresh and need not know
    // what changed.
    const auto later = queuedRefresh(this, [this] { refresh(); });
    // The list holds pointers of one type, so it takes only signals with the same signature; a
    // signal with other arguments needs a connect of its own.
    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::selectedStepIDChanged,
                        &ProjectStore::selectedStepIDsChanged, &ProjectStore::projectChanged,
                        &ProjectStore::walkPositionChanged, &ProjectStore::walkingInsideModuleChanged,
                        &ProjectStore::tryOutcomesChanged, &ProjectStore::statusMessageChanged})
        connect(&m_store, signal, this, later);
    if (const auto runtime = m_store.playRuntime())
        connect(runtime.get(), &PreviewRuntime::changed, this, later);
    refresh();
}

// Defined here because the unique_ptr needs the full definition of Parts to delete it, and that
// definition is in this file.
WireInspectorView::~WireInspectorView() = default;

// Refreshes directly, not through the queued handler, so the column already shows the new flow
// when this returns. The store's selection is left alone and may still put a step or several nodes
// in front.
void WireInspectorView::setFlow(Flow flow)
{
    m_flow = std::move(flow);
    refresh();
}

// The screen used to word steps. A flow without one, such as a module's, borrows the project's
// first screen; a project with no screens gives null, which callers must test for.
KScreenPtr WireInspectorView::contextScreen() const
{
    if (m_flow.screen) return m_flow.screen;
    const auto& screens = m_store.project()->screens;
    return screens.isEmpty() ? nullptr : screens.first();
}

// The order matters: chooseBandAndPanel sets the band, the panel and the step id that the other
// calls read without checking. Pages that are not in front keep their old content until they are
// chosen, and are filled then.
void WireInspectorView::refresh()
{
    chooseBandAndPanel();
    refreshBand();
    switch (m_panel) {
    case Panel::narration: refreshNarration(); break;
    case Panel::selection: refreshSelection(); break;
    case Panel::step: refreshStep(); break;
    }
}

void WireInspectorView::chooseBandAndPanel()
{
    // Cleared first, so that the step buttons find no id to act on unless the step branch below
    // sets one.
    m_stepID.reset();
    // A module's flow tells only about its own steps: the project's selection may lie in another
    // flow (a screen's button, say) that this board does not show.
    const auto inThisFlow = [this](const std::optional<StoreOwnedStep>& found) {
        // Takes an optional so that it fits both a lookup that may fail and the entries of the
        // ordered selection. A step that was not found is refused; for a flow that is not a
        // module's, any step that was found passes.
        return found && (!m_flow.owner.isModule() || found->owner == m_flow.owner);
    };
    // Several nodes come before one step, and one step before the flow. With three steps picked
    // inside the module, the selection page shows; if one of the three lies elsewhere, the test
    // fails and the single selected step is tried, then the narration.
    const auto selected = m_store.selectedStepsInOrder();
    if (m_store.selectedStepIDs().size() >= 2 &&
        std::all_of(selected.begin(), selected.end(), [&](const StoreOwnedStep& found) { return inThisFlow(found); })) {
        m_panel = Panel::selection;
        m_band = Band::selection;
    } else if (const auto id = m_store.selectedStepID(); id && inThisFlow(m_store.ownerOfStep(*id))) {
        m_panel = Panel::step;
        m_band = Band::step;
        m_stepID = id;
    } else {
        m_panel = Panel::narration;
        // A module outranks an object's event. An event needs both the object and the trigger,
        // since refreshBand dereferences both; with either missing the band is hidden.
        m_band = m_flow.module                     ? Band::module
                 : m_flow.object && m_flow.trigger ? Band::event
                                                   : Band::none;
    }
    auto& p = *m_parts;
    // The numbers are the order in which the constructor added the pages. Changing that order
    // means changing them here.
    m_panels->setCurrentIndex(m_panel == Panel::narration ? 0 : m_panel == Panel::selection ? 1 : 2);
    p.band->setVisible(m_band != Band::none);
}

// --- The band

void WireInspectorView::refreshBand()
{
    auto& p = *m_parts;
    const QColor primary = Theme::colour(Theme::Colour::ink, this);
    const QColor faint = Theme::colour(Theme::Colour::inkTertiary, this);
    // Hidden before the case is chosen, so that a chip from an earlier step does not linger. Only
    // a step whose target is still in the project brings it back.
    p.chip->hide();
    switch (m_band) {
    // Leaves the old texts in the labels. The band is hidden, and the getters below test for this
    // case before they read them.
    case Band::none: return;
    case Band::selection:
        p.badge->set(u"square.on.square"_qs, Theme::accent());
        p.title->setText(QString::number(m_store.selectedStepIDs().size()) + u" nodes"_qs);
        Theme::setInk(p.title, primary);
        p.subtitle->setText(u"Shift-click to add or drop one"_qs);
        Theme::setInk(p.subtitle, faint);
        return;
    case Band::step: {
        // Not tested here because chooseBandAndPanel has just looked up the same id and found it.
        // Calling this without that step first could dereference an empty optional.
        const auto found = m_store.ownerOfStep(*m_stepID);
        const ActionRule& step = *found->step;
        const ActionVerbGroup group = groupOf(step.verb);
        const QColor tint = FlowLook::groupTint(group);
        p.badge->set(FlowLook::groupSymbol(group), tint);
        p.title->setText(shortTitle(step.verb));
        Theme::setInk(p.title, primary);
        p.subtitle->setText(FlowLook::groupTitle(group));
        Theme::setInk(p.subtitle, tint);
        if (step.targetObjectID)
            if (const auto target = inspectorObjectWithID(*m_store.project(), *step.targetObjectID)) {
                p.chipSymbol->setText(Symbol::glyph(symbolOf(target->kind())));
                // The label's text is a bare glyph; the property keeps the symbol's name where it
                // can be read back.
                p.chipSymbol->setProperty("systemImage", symbolOf(target->kind()));
                p.chipName->setText(target->name);
                p.chip->show();
            }
        return;
    }
    case Band::module: {
        const KelvaModule& module = *m_flow.module;
        p.badge->set(module.icon, Theme::accent());
        p.title->setText(module.name);
        Theme::setInk(p.title, primary);
        QStringList names;
        for (const auto& parameter : module.parameters)
            names << parameter->name;
        // Parameters called title and count give "Takes title, count"; a module without parameters
        // gets the general sentence.
        p.subtitle->setText(names.isEmpty() ? u"A flow you build once and click into any event"_qs
                                            : u"Takes "_qs + names.join(u", "_qs));
        Theme::setInk(p.subtitle, faint);
        return;
    }
    case Band::event: {
        const KelvasterObject& object = *m_flow.object;
        p.badge->set(symbolOf(object.kind()), Theme::accent());
        p.title->setText(titleForKind(*m_flow.trigger, object.kind()));
        Theme::setInk(p.title, primary);
        p.subtitle->setText(u"When "_qs + object.name + u" "_qs + phrase(*m_flow.trigger, object.kind()));
        Theme::setInk(p.subtitle, faint);
        return;
    }
    }
}

// Reads the widget rather than working the symbol out again, so the answer is what the last
// refresh put there. A hidden band answers with an empty string, as its widgets may still hold
// earlier values.
QString WireInspectorView::badgeSymbol() const
{
    return m_band == Band::none ? QString() : m_parts->badge->symbol();
}

QString WireInspectorView::bandTitle() const
{
    return m_band == Band::none ? QString() : m_parts->title->text();
}

QString WireInspectorView::bandSubtitle() const
{
    return m_band == Band::none ? QString() : m_parts->subtitle->text();
}

// isVisibleTo asks whether the chip would show if this column did, so the answer also holds before
// the window is on screen; isVisible would be false then. A chip inside a hidden band counts as
// hidden too.
QString WireInspectorView::targetChipText() const
{
    return m_parts->chip->isVisibleTo(this) ? m_parts->chipName->text() : QString();
}

QStringList WireInspectorView::panelTexts() const
{
    // The cast holds because inspectorPanelPage, which fills the stack, adds nothing but scroll
    // areas.
    const auto* scroll = static_cast<QScrollArea*>(m_panels->currentWidget());
    return FlowLook::visibleTexts(scroll->widget());
}

// --- The flow narration

QString WireInspectorView::flowText() const
{
    const auto& project = *m_store.project();
    // The module is tested first, so a flow that has both a module and an object is told as the
    // module.
    if (m_flow.module) {
        const KelvaModule& module = *m_flow.module;
        QStringList texts;
        if (const auto screen = contextScreen())
            for (const auto& told : Narration::stepsOf(module.steps, project, *screen))
                texts << told.text;
        const QString joined = texts.join(u", "_qs);
        // With the summary "Greets" and steps told as "a" and "b", the text is "Greets — a, b.";
        // without a summary it is "a, b.". When there is no screen to word the steps, or nothing
        // to tell, the summary stands alone, or "Nothing yet." if that is empty too.
        if (!joined.isEmpty())
            return module.summary.isEmpty() ? joined + u"."_qs : module.summary + u" \u2014 "_qs + joined + u"."_qs;
        return module.summary.isEmpty() ? u"Nothing yet."_qs : module.summary;
    }
    // The event picked on the board is told first, the object's other flows a line each below it:
    // the panel is headed by that event.
    if (m_flow.object && m_flow.screen && m_flow.trigger)
        return Narration::objectSummary(*m_flow.object, *m_flow.screen, project, *m_flow.trigger);
    // Without a trigger the object's flows are told with none put first. A flow that lacks the
    // object or the screen gives an empty text.
    if (m_flow.object && m_flow.screen) return Narration::objectSummary(*m_flow.object, *m_flow.screen, project);
    return {};
}

// Serves both the narration page and the walk section of the step page. It clears the layout
// first, because it runs at each refresh during a walk and would otherwise pile up rows.
void WireInspectorView::fillAppNow(QVBoxLayout* into)
{
    FlowLook::clear(into);
    // The new rows need a parent widget; a layout that is not yet inside one falls back to this
    // column.
    QWidget* host = into->parentWidget() ? into->parentWidget() : this;
    const auto runtime = m_store.playRuntime();
    KScreenPtr shown;
    // The runtime gives only an id, so the screen is looked up in the project. With no runtime, no
    // current screen or no match, the row shows a dash.
    if (runtime)
        if (const auto id = runtime->currentScreenID())
            for (const auto& screen : m_store.project()->screens)
                if (screen->id == *id) {
                    shown = screen;
                    break;
                }
    into->addWidget(factRow(u"Screen"_qs, shown ? shown->name : u"\u2014"_qs, host));
    if (runtime && runtime->alertMessage()) into->addWidget(factRow(u"Alert"_qs, *runtime->alertMessage(), host));
    if (runtime && runtime->notice()) into->addWidget(factRow(u"Notice"_qs, *runtime->notice(), host));
    // A screen was found only if there is a runtime, so the loop uses the runtime without testing
    // it again. Fields with an empty value get no row.
    if (shown && shown->scrollForm)
        for (const auto& field : shown->scrollForm->fields) {
            const QString value = runtime->currentValueText(*field);
            if (!value.isEmpty()) into->addWidget(factRow(field->name, value, host));
        }
}

void WireInspectorView::refreshNarration()
{
    auto& p = *m_parts;
    const bool walking = m_store.walkPosition().has_value();
    // Outside a walk the section is hidden and not refilled; its old rows are cleared when the
    // next walk fills it.
    p.appNow.box->setVisible(walking);
    if (walking) fillAppNow(p.appNow.content);
    p.doesText->setText(flowText());

    FlowLook::clear(p.said.content);
    EventHandlerPtr handler;
    // Stays null for a module's flow without an object, or when no trigger is set; the notes
    // section is then hidden.
    if (m_flow.object && m_flow.trigger) handler = m_flow.object->handler(*m_flow.trigger);
    const bool hasNotes = handler && !handler->notes.isEmpty();
    p.said.box->setVisible(hasNotes);
    // Runs backwards through the notes, so the one added to the list last stands at the top.
    if (hasNotes)
        for (auto it = handler->notes.crbegin(); it != handler->notes.crend(); ++it)
            p.said.content->addWidget(noteRow(*it, p.said.box));

    FlowLook::clear(p.worth.content);
    // A module's flow tells only of its own steps; its context screen is there to word them.
    QList<Finding> findings;
    if (m_flow.module)
        findings = Finding::findings(*m_flow.module, *m_store.project());
    else if (m_flow.screen)
        findings = Finding::findings(*m_flow.screen, *m_store.project(), m_flow.object.get());
    p.worth.box->setVisible(!findings.isEmpty());
    for (const auto& finding : findings) {
        auto* row = new QWidget(p.worth.box);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(5);
        auto* icon = FlowLook::symbol(u"exclamationmark.triangle.fill"_qs, 9, FlowLook::orange(), row);
        // Together with the top alignment, the small margin keeps the sign level with the first
        // line when the finding wraps over several.
        icon->setContentsMargins(0, 3, 0, 0);
        layout->addWidget(icon, 0, Qt::AlignTop);
        layout->addWidget(FlowLook::wrapping(finding.text, FlowLook::systemFont(11), FlowLook::orange(), row), 1);
        p.worth.content->addWidget(row);
    }
}

// --- Several nodes

void WireInspectorView::refreshSelection()
{
    auto& p = *m_parts;
    FlowLook::clear(p.order.content);
    // Overrides the tighter spacing that inspectorSection gives, as these rows each stand for a
    // node.
    p.order.content->setSpacing(6);
    // Uses the store's ordered list, not the bare set of ids, because the caption promises the
    // order of the steps.
    for (const auto& owned : m_store.selectedStepsInOrder()) {
        auto* row = new QWidget(p.order.box);
        row->setObjectName(u"selectionRow"_qs);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(5);
        const ActionVerbGroup group = groupOf(owned.step->verb);
        layout->addWidget(FlowLook::symbol(FlowLook::groupSymbol(group), 9, FlowLook::groupTint(group), row));
        layout->addWidget(Theme::label(shortTitle(owned.step->verb), FlowLook::systemFont(11),
                                       Theme::colour(Theme::Colour::ink, this), row),
                          1);
        p.order.content->addWidget(row);
    }
    const auto& message = m_store.statusMessage();
    p.status->setVisible(message.has_value());
    // An absent message also empties the label, so no earlier one is left in it.
    p.status->setText(message.value_or(QString()));
}

// --- One step

QString WireInspectorView::stepSentence(const ActionRulePtr& step) const
{
    // Narrates a list of just this step. With no screen, or when the narration tells nothing, the
    // verb's title stands in, so callers need not handle a missing sentence.
    if (const auto screen = contextScreen()) {
        const auto told = Narration::stepsOf({step}, *m_store.project(), *screen);
        if (!told.isEmpty()) return told.first().text;
    }
    return title(step->verb);
}

void WireInspectorView::refreshStep()
{
    auto& p = *m_parts;
    // Dereferenced below without a test, for the same reason as in the band: the id was looked up
    // when this page was chosen.
    const auto found = m_store.ownerOfStep(*m_stepID);
    const ActionRulePtr step = found->step;
    const StepOwner owner = found->owner;
    const auto& outcomes = m_store.tryOutcomes();
    const auto walk = m_store.walkPosition();

    // The walk under way.
    p.walk.box->setVisible(walk.has_value());
    // Cleared outside the test, so that the outcome goes away when the walk ends too.
    FlowLook::clear(p.walkOutcome);
    if (walk) {
        // Position 3 gives "STEP 3".
        p.walk.caption->setText((u"Step "_qs + QString::number(*walk)).toUpper());
        // Non-null while the walk is inside a module. The outcome shown is then that of the inner
        // step; otherwise it is that of the selected step itself.
        const ActionRulePtr inner = m_store.walkingInsideModule();
        p.inside->setVisible(inner != nullptr);
        if (inner) {
            // The call may name a module the project does not hold, hence the general wording as a
            // fallback.
            const auto module = m_store.project()->module(step->moduleID);
            p.inside->setText(u"Inside "_qs + (module ? module->name : u"the module"_qs) + u": "_qs +
                              stepSentence(inner));
            if (outcomes.contains(inner->id)) p.walkOutcome->addWidget(outcomeLine(outcomes.value(inner->id), p.walk.box));
        } else if (outcomes.contains(step->id)) {
            p.walkOutcome->addWidget(outcomeLine(outcomes.value(step->id), p.walk.box));
        }
        QString wrote;
        // A step without an entry gives an empty string, the same as no runtime, and the line is
        // hidden in both cases.
        if (const auto runtime = m_store.playRuntime()) wrote = runtime->stepResults().value(step->id);
        p.wrote->setVisible(!wrote.isEmpty());
        p.wrote->setText(u"It wrote \u201C"_qs + wrote + u"\u201D."_qs);
        fillAppNow(p.walkAppNow);
    }

    // What it does. While the same step is shown, the sentence keeps the room it has had (three
    // lines at least) and the "Still …" line its room once shown: a value set in the form below
    // changes the words without moving the rows under the pointer.
    const bool sameStep = m_heldStepID == step->id;
    if (!sameStep) {
        m_heldStepID = step->id;
        // At a line spacing of 15 the room starts at 45. If the sentence grows to 60 it stays at
        // 60 when the words get shorter again, until another step is shown.
        m_heldSentenceHeight = QFontMetrics(p.sentence->font()).lineSpacing() * 3;
        QSizePolicy policy = p.gapLine->sizePolicy();
        // Gives up the room held for the last step's gap line, so that a step with nothing missing
        // does not start with an empty strip.
        policy.setRetainSizeWhenHidden(false);
        p.gapLine->setSizePolicy(policy);
    }
    p.sentence->setText(stepSentence(step));
    p.sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p.sentence->setMinimumHeight(0); // the words' own height, not the room held
    // The label has no width before it is first laid out, so the section's width is used for
    // measuring. Taking the larger value means the room can grow but not shrink.
    m_heldSentenceHeight =
        std::max(m_heldSentenceHeight, p.sentence->heightForWidth(p.sentence->width() > 0 ? p.sentence->width() : sectionWidth));
    p.sentence->setMinimumHeight(m_heldSentenceHeight);
    FlowLook::clear(p.branch);
    if (step->verb == ActionVerb::branch) p.branch->addWidget(branchOutputs(*step, p.what.box));
    const std::optional<QString> gap = FlowGapFinder::gap(
        *step, *m_store.project(), m_flow.screen ? std::optional<QUuid>(m_flow.screen->id) : std::nullopt);
    p.gapLine->setVisible(gap.has_value());
    if (gap) {
        // Turned on only once there is a gap to show: when the gap is then filled, the line
        // vanishes but the rows below stay where they are.
        QSizePolicy policy = p.gapLine->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        p.gapLine->setSizePolicy(policy);
    }
    if (gap) p.gapText->setText(u"Still "_qs + *gap + u"."_qs);

    // Its fill-in form: the same view, moved to another step only when the step changes.
    if (m_gaps->stepID() != step->id || !(m_gaps->owner() == owner)) m_gaps->showStep(owner, step->id);

    // The last try.
    FlowLook::clear(p.lastTry.content);
    // During a walk the section at the top already shows the outcome, so it is not repeated here.
    const bool showsTry = !walk && outcomes.contains(step->id);
    p.lastTry.box->setVisible(showsTry);
    if (showsTry) p.lastTry.content->addWidget(outcomeLine(outcomes.value(step->id), p.lastTry.box));

    // The edits.
    const auto list = m_store.chainSteps(owner, m_store.chainOf(owner, step->id));
    // Stays -1 if the chain does not hold the step, which turns both arrows off.
    qsizetype index = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->id == step->id) index = i;
    m_earlier->setEnabled(index >= 1);
    // In a chain of three, index 0 can only go later, index 1 both ways, and index 2 only earlier,
    // as 2 + 1 is not below 3.
    m_later->setEnabled(index >= 0 && index + 1 < list.size());

    // The step's fields are made afresh for each step, after the buttons under them: Tab goes
    // through them in the order they stand, what the step does first, its edits last.
    QList<QWidget*> stops = TabOrder::stopsUnder(p.walk.box);
    // Collected after the rows above have been rebuilt; gathered any earlier, the list would name
    // widgets that the clearing has taken away.
    stops << TabOrder::stopsUnder(p.what.box) << TabOrder::stopsUnder(m_gaps) << TabOrder::stopsUnder(p.lastTry.box);
    stops << m_earlier << m_later << m_duplicate << m_remove;
    TabOrder::chain(stops);
}

// Looks up the step and its chain again instead of relying on the buttons' state, which dates from
// the last refresh. Only the sign of the offset counts, so a step moves by one place at a time; at
// either end of the chain nothing happens.
void WireInspectorView::moveStep(int offset)
{
    if (!m_stepID) return;
    const auto found = m_store.ownerOfStep(*m_stepID);
    if (!found) return;
    const auto list = m_store.chainSteps(found->owner, m_store.chainOf(found->owner, *m_stepID));
    qsizetype index = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->id == *m_stepID) index = i;
    if (index < 0) return;
    // Swapping two neighbours is moving the earlier one after the later one: one store command.
    if (offset < 0 && index >= 1) m_store.moveStep(list[index - 1], found->step, found->owner);
    // In the chain A, B, C with B selected, going earlier moves A after B and gives B, A, C; going
    // later moves B after C and gives A, C, B.
    if (offset > 0 && index + 1 < list.size()) m_store.moveStep(found->step, list[index + 1], found->owner);
}

// The selection is dropped even when the step can no longer be found, so an id that leads nowhere
// does not stay selected.
void WireInspectorView::removeStep()
{
    if (!m_stepID) return;
    const auto found = m_store.ownerOfStep(*m_stepID);
    if (found) m_store.deleteStep(found->step, found->owner);
    // Comes after the deletion, which still needs the step. With nothing selected, the next
    // refresh falls back to the flow's narration.
    m_store.selectStep(std::nullopt, false);
}

} // namespace kv
