/*
 * Lays out three groups in a column: the start screen menu with its caption, a clickable row per
 * app event, and a line per fact a condition can test. The constructor makes the widgets, and
 * refresh() then fills them from the store whenever the revision or the project changes. Edits and
 * clicks go to the store and are not kept here, so the view changes when the store's signals come
 * back. The fact values follow a second path: the runtime being played, if there is one, drives
 * refreshFacts() on its own.
 */
#include "designer/sheets/AppEventsEditor.h"

#include "core/authoring/Narration.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KApp.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"
#include "store/StorePreview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kv {

namespace {

// Ties a fact to the label its row shows. The raw text of the fact is not stored here; the
// constructor derives it and uses it both in the condition's wording and as the key for reading
// the live value.
struct AppEventsFact
{
    KApp::Fact fact;
    // A plain UTF-16 literal, which lets the table be constexpr; the constructor turns it into a
    // QString.
    const char16_t* label;
};

// The rows appear in the order of this table, and a new entry gets its row and its live value
// without further code here.
constexpr AppEventsFact appEventsFacts[] = {
    {KApp::Fact::dark, u"Dark mode"},       {KApp::Fact::sideways, u"Sideways"},
    {KApp::Fact::online, u"Network"},       {KApp::Fact::battery, u"Battery %"},
    {KApp::Fact::screen, u"Screen on show"},
};

// Draws a filled circle that takes up the whole 7 by 7 pixmap, the same size the constructor fixes
// for the label holding it. The two sizes have to change together.
QPixmap appEventsDot(const QColor& colour)
{
    QPixmap dot(7, 7);
    // A new pixmap's pixels are undefined until filled, so without this the corners around the
    // circle could show rubbish.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    return dot;
}

} // namespace

QString AppEventsEditor::explanation(ActionTrigger trigger)
{
    switch (trigger) {
    case ActionTrigger::launched: return u"Once, before the first screen. Load tables, read settings."_qs;
    case ActionTrigger::putAway:
        return u"Into the background — the moment to save. iOS throws the app out after this without warning."_qs;
    case ActionTrigger::cameBack: return u"Back to the front. Reload: after an hour in a pocket every list is old."_qs;
    case ActionTrigger::turned: return u"Portrait ↔ landscape. Open a wider screen sideways."_qs;
    case ActionTrigger::appearanceChanged: return u"Light ↔ dark. Swap the logo, the map style, the colours."_qs;
    case ActionTrigger::networkChanged: return u"The connection came or went. Reload, or say so."_qs;
    case ActionTrigger::batteryLow: return u"Under 20 %. Stop scanning, let the location go."_qs;
    case ActionTrigger::memoryLow: return u"iOS is asking for room back — the warning before it closes the app."_qs;
    case ActionTrigger::ended: return u"Being closed. iOS reports this only sometimes — save on Put Away instead."_qs;
    default: break;
    }
    return QString();
}

// Goes through the flattened steps of the Launched event in order and collects the screens they
// open. A screen opened twice is named twice. With no app, or no step that leads to a known
// screen, the sentence for none is returned.
QString AppEventsEditor::startCaption(const ProjectStore& store)
{
    const auto& project = *store.project();
    QStringList names;
    if (project.app) {
        const auto steps =
            ProjectStore::flattenSteps(store.ownerSteps(StepOwner::handler(project.app->id, ActionTrigger::launched)));
        for (const auto& step : steps) {
            // Both ways of bringing up a screen count. If Launched opens A, sets something and
            // then presents B, the middle step is passed over and the names are A and B, giving
            // "Launched then opens A, then B on top of it."
            if (step->verb != ActionVerb::openScreen && step->verb != ActionVerb::presentModal) continue;
            if (!step->targetObjectID) continue;
            // A target that is not a screen of this project adds no name, so a step left pointing
            // at a removed screen does not show up in the caption.
            if (const auto screen = project.screen(*step->targetObjectID)) names << screen->name;
        }
    }
    if (names.isEmpty())
        return u"This is where the app opens. Add steps to Launched below to open more than one — the app then "
               u"starts on a stack."_qs;
    return u"Launched then opens "_qs + names.join(u", then "_qs) + u" on top of it."_qs;
}

// Takes the steps of the first handler with this trigger; a later handler for the same trigger is
// not looked at, which matches how refresh() decides whether the event has steps.
QString AppEventsEditor::summary(const KelvasterProject& project, ActionTrigger trigger)
{
    if (!project.app) return QString();
    QList<ActionRulePtr> steps;
    for (const auto& handler : project.app->handlers)
        if (handler->trigger == trigger) {
            steps = handler->steps;
            break;
        }
    // The narration is told relative to a screen, and an app event has none of its own. The start
    // screen stands in, then the first screen; a project without screens gives an empty text.
    KScreenPtr screen = project.screen(project.startScreenID);
    if (!screen && !project.screens.isEmpty()) screen = project.screens.first();
    if (!screen) return QString();
    QStringList texts;
    for (const auto& told : Narration::stepsOf(steps, project, *screen))
        texts << told.text;
    return texts.join(u", "_qs);
}

AppEventsEditor::AppEventsEditor(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"appEventsEditor"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* starts = new QVBoxLayout;
    starts->setSpacing(0);
    starts->addWidget(new GroupHeader(u"Starts with"_qs, this));
    // An empty placeholder with a callback that does nothing. The first refresh() puts the real
    // menu in its place, unless the project has no screens, in which case this one stays.
    m_start = new InspectorMenu({}, u"Choose a screen"_qs, [](const QString&) {}, this);
    m_start->setFixedWidth(240);
    // The menu needs a parent with a layout of its own, because refresh() reaches that layout
    // through m_start->parentWidget() when it swaps the menu.
    auto* startHolder = new QWidget(this);
    auto* startLine = new QHBoxLayout(startHolder);
    startLine->setContentsMargins(0, 0, 0, 0);
    startLine->addWidget(m_start);
    startLine->addStretch(1);
    starts->addWidget(new InspectorRow(u"Screen"_qs, startHolder, this));
    m_caption = sheets::note(QString(), Theme::Font::note, Theme::Colour::inkSecondary, this);
    m_caption->setObjectName(u"startCaption"_qs);
    starts->addWidget(m_caption);
    column->addLayout(starts);

    auto* events = new QVBoxLayout;
    events->setSpacing(0);
    events->addWidget(new GroupHeader(u"Events"_qs, this));
    for (const auto trigger : KelvasterObject::offeredTriggers(ObjectKind::app)) {
        EventRow row{trigger};
        row.row = new QWidget(this);
        row.row->setObjectName(u"eventRow"_qs);
        // eventFilter() reads this text back and turns it into the trigger again, so the property
        // name and the raw form must match there.
        row.row->setProperty("trigger", rawText(trigger));
        row.row->setCursor(Qt::PointingHandCursor);
        row.row->installEventFilter(this);
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 5, 0, 5);
        line->setSpacing(8);
        row.dot = new QLabel(row.row);
        row.dot->setFixedSize(7, 7);
        row.dot->setContentsMargins(0, 0, 0, 0);
        auto* dotColumn = new QVBoxLayout;
        dotColumn->setContentsMargins(0, 6, 0, 0);
        dotColumn->addWidget(row.dot);
        dotColumn->addStretch(1);
        line->addLayout(dotColumn);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(6);
        row.title = Theme::label(title(trigger), Theme::Font::strong, Theme::Colour::ink, row.row);
        titleLine->addWidget(row.title);
        // The tag is made for this one event; in the other rows EventRow::tag stays null, which
        // users of eventRows() must allow for.
        if (trigger == ActionTrigger::ended) {
            row.tag = Theme::label(u"not always reported"_qs, Theme::font(Theme::Font::note), QColor(0xFF, 0x95, 0x00),
                                   row.row);
            titleLine->addWidget(row.tag);
        }
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        row.summary = sheets::note(QString(), Theme::Font::note, Theme::Colour::inkSecondary, row.row);
        row.summary->setObjectName(u"eventSummary"_qs);
        texts->addWidget(row.summary);
        line->addLayout(texts, 1);
        auto* chevron = Theme::label(Symbol::glyph(u"chevron.right"_qs), Theme::Font::tag, Theme::Colour::inkTertiary,
                                     row.row);
        chevron->setContentsMargins(0, 4, 0, 0);
        line->addWidget(chevron, 0, Qt::AlignTop);
        // A click on a label would otherwise go to that label, which has neither the filter nor
        // the trigger property. This must come after the row's last child is made, since it covers
        // just the children that exist now.
        for (auto* child : row.row->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        events->addWidget(row.row);
        m_events << row;
    }
    column->addLayout(events);

    auto* facts = new QVBoxLayout;
    facts->setSpacing(4);
    facts->addWidget(new GroupHeader(u"What a step can ask"_qs, this));
    facts->addWidget(sheets::note(u"A condition can test the app without any of this being stored: it asks the "
                                  u"system when the step runs."_qs,
                                  Theme::Font::note, Theme::Colour::inkSecondary, this));
    for (const auto& fact : appEventsFacts) {
        FactRow row{rawText(fact.fact)};
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        row.label = Theme::label(QString::fromUtf16(fact.label), Theme::Font::note, Theme::Colour::inkSecondary, this);
        row.label->setFixedWidth(110);
        line->addWidget(row.label);
        row.condition = Theme::label(u"only if App · "_qs + row.name, Theme::Font::smallCode, Theme::Colour::inkTertiary,
                                     this);
        line->addWidget(row.condition);
        line->addStretch(1);
        row.value = Theme::label(QString(), Theme::font(Theme::Font::smallCode), Theme::accent(), this);
        row.value->setObjectName(u"factValue"_qs);
        line->addWidget(row.value);
        facts->addLayout(line);
        m_facts << row;
    }
    column->addLayout(facts);
    column->addStretch(1);

    // Both signals lead to a full refresh. They can share one loop because their member pointers
    // have the same type.
    for (auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged})
        connect(&m_store, signal, this, &AppEventsEditor::refresh);
    // A change of mode can bring another runtime, so the new one is picked up before the facts are
    // read from it.
    connect(&m_store, &ProjectStore::modeChanged, this, [this] {
        followRuntime();
        refreshFacts();
    });
    // Comes before refresh(), which ends by reading the facts through m_runtime.
    followRuntime();
    refresh();
}

// Moves the subscription to the runtime playing now, or to none. Dropping the old connection first
// means that a call with an unchanged runtime does not leave two connections and a double refresh
// per change. The QPointer does not own the runtime and turns null if it is destroyed.
void AppEventsEditor::followRuntime()
{
    if (m_runtime) disconnect(m_runtime.data(), nullptr, this, nullptr);
    m_runtime = m_store.runtime() ? m_store.runtime()->playing().get() : nullptr;
    if (m_runtime) connect(m_runtime.data(), &PreviewRuntime::changed, this, &AppEventsEditor::refreshFacts);
}

void AppEventsEditor::openEvent(ActionTrigger trigger)
{
    const auto& app = m_store.project()->app;
    if (!app) return;
    m_store.select(app);
    m_store.setSelectedTrigger(trigger);
    // The fresh id makes each request distinct, so a second click on the same event gives a target
    // that differs from the first.
    m_store.setFlowTarget(ProjectStore::FlowTarget{QUuid::createUuid(), app->id, trigger});
}

// Acts on the release of the mouse over a watched event row and consumes it. Other events, and a
// property text that names no trigger, go on to the base class.
bool AppEventsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant raw = watched->property("trigger");
        if (raw.isValid())
            if (const auto trigger = enumFromRaw<ActionTrigger>(raw.toString())) {
                openEvent(*trigger);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the menu, the caption, the event rows and the facts in line with the project. It runs on
// every revision, so the menu is replaced just when its entries would differ, and otherwise only
// its selection is set.
void AppEventsEditor::refresh()
{
    const auto& project = *m_store.project();
    QStringList ids;
    // The order counts too: adding, removing, renaming or moving a screen each makes this list
    // differ from the one kept.
    for (const auto& screen : project.screens)
        ids << screen->id.toString() + screen->name;
    if (ids != m_screenIDs) {
        QList<InspectorMenu::Item> items;
        for (const auto& screen : project.screens)
            items << InspectorMenu::Item{screen->id.toString(QUuid::WithoutBraces), screen->name, {}, {}};
        auto* fresh = new InspectorMenu(items, u"Choose a screen"_qs, [this](const QString& key) {
            m_store.setSettingsProperty(u"startScreenID", key);
        }, m_start->parentWidget());
        fresh->setFixedWidth(240);
        fresh->setObjectName(u"startMenu"_qs);
        // replaceWidget() hands back the old layout item, which the caller must delete. The old
        // menu itself is not deleted by it and stays a child of the holder.
        delete m_start->parentWidget()->layout()->replaceWidget(m_start, fresh);
        // deleteLater() waits for the event loop, so the old menu is hidden now to keep it from
        // showing beside the new one until then.
        m_start->hide();
        m_start->deleteLater();
        m_start = fresh;
        m_screenIDs = ids;
    }
    const auto start = project.screen(project.startScreenID);
    // If the start screen's id names no screen, a newly made id is passed, which matches none of
    // the items, so no screen is wrongly shown as chosen.
    m_start->setSelection(start ? start->id.toString(QUuid::WithoutBraces) : QUuid::createUuid().toString());
    m_caption->setText(startCaption(m_store));

    for (auto& row : m_events) {
        bool hasSteps = false;
        if (project.app)
            for (const auto& handler : project.app->handlers)
                if (handler->trigger == row.trigger) {
                    // A handler may exist with an empty list of steps. Such an event counts as
                    // having none: its dot stays pale and its explanation is shown instead of a
                    // summary.
                    hasSteps = !handler->steps.isEmpty();
                    break;
                }
        row.dot->setPixmap(appEventsDot(hasSteps ? Theme::accent() : Theme::colour(Theme::Colour::hairline, this)));
        row.dot->setProperty("lit", hasSteps);
        row.summary->setText(hasSteps ? summary(project, row.trigger) : explanation(row.trigger));
        Theme::setInk(row.summary, Theme::colour(hasSteps ? Theme::Colour::inkSecondary : Theme::Colour::inkTertiary, this));
    }
    refreshFacts();
}

// A value needs preview mode, a live runtime and an app. If one is missing the text is cleared, so
// no reading from an earlier run is left in the label.
void AppEventsEditor::refreshFacts()
{
    const bool preview = m_store.mode() == DesignerMode::preview;
    const auto& app = m_store.project()->app;
    for (auto& row : m_facts) {
        row.value->setVisible(preview);
        row.value->setText(preview && m_runtime && app ? m_runtime->cellValue(*app, row.name) : QString());
    }
}

} // namespace kv
