/*
 * Builds a small shop project in memory, opens it in a store on a fixed clock, adds one step to a
 * button's handler and shows that step's gaps view in an active window. The order is strict: the
 * project is filled before the store takes it, the store must exist before the button can be
 * looked up, and the view needs the id of the added step. Later lookups go through the store each
 * time instead of keeping pointers to objects or steps. Menu picks go by the title a person would
 * read.
 */
#include "designer/steps/GapsEditorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/FieldKit.h"
#include "platform/Clock.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kv::test {

namespace {

// The cast pointer shares the object passed in, so setting the table changes that object. The
// result tells the caller's chain whether the type matched.
template <class T> bool bindGapsFixture(const KelvasterObjectPtr& object)
{
    if (auto typed = std::dynamic_pointer_cast<T>(object)) {
        typed->boundTable = u"Orders"_qs;
        return true;
    }
    return false;
}

} // namespace

GapsEditorFixture::GapsEditorFixture(ActionVerb verb)
{
    // A fixed moment in UTC keeps the tests apart from the machine's date and time zone.
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    KelvasterProject::Parts parts;
    screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    const ObjectKind kinds[] = {ObjectKind::label,     ObjectKind::textField,  ObjectKind::textArea,
                                ObjectKind::button,    ObjectKind::switchControl, ObjectKind::slider,
                                ObjectKind::datePicker, ObjectKind::picker,    ObjectKind::imageView,
                                ObjectKind::divider,   ObjectKind::spacer,     ObjectKind::listBox,
                                ObjectKind::calendar,  ObjectKind::chart,      ObjectKind::photoGrid,
                                ObjectKind::canvas,    ObjectKind::gantt,      ObjectKind::camera,
                                ObjectKind::document,  ObjectKind::map,        ObjectKind::model,
                                ObjectKind::settingsList, ObjectKind::areaGrid, ObjectKind::timer};
    for (const ObjectKind kind : kinds) {
        auto object = KelvasterObjectFactory::makeNew(kind, rawText(kind));
        // The || chain stops at the first type that fits. An object of none of the nine types
        // falls through and stays without a table.
        bindGapsFixture<KListBox>(object) || bindGapsFixture<KCalendar>(object) || bindGapsFixture<KChart>(object) ||
            bindGapsFixture<KPhotoGrid>(object) || bindGapsFixture<KCanvas>(object) ||
            bindGapsFixture<KGantt>(object) || bindGapsFixture<KCamera>(object) || bindGapsFixture<KMap>(object) ||
            bindGapsFixture<KModel>(object);
        screen->scrollForm->append(object);
    }
    // A second button beside the one named after its kind, so the edited handler has an owner of
    // its own.
    screen->scrollForm->append(KelvasterObjectFactory::makeNew(ObjectKind::button, u"Go"_qs));
    // The cast is unchecked: it relies on the picker kind being in the list above and on its raw
    // text being "Picker".
    std::static_pointer_cast<KPicker>(screen->object(u"Picker"_qs))->options = {u"Small"_qs, u"Large"_qs};
    detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    parts.screens << screen << detail;
    parts.startScreenID = screen->id;
    project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    DatabaseTable table;
    // The same name is used by the bound controls above and the paper below, so their references
    // meet this table.
    table.name = u"Orders"_qs;
    table.columns = {DatabaseColumn{.name = u"Name"_qs}, DatabaseColumn{.name = u"Price"_qs}};
    project->schema.tables << table;
    project->papers << std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern);
    project->areas << std::make_shared<AppArea>(QUuid::createUuid(), u"Kitchen"_qs, QString(), u"fork.knife"_qs,
                                                QString(), QList<AreaTab>{}, QString());
    project->preferences << AppPreference{.id = QUuid::createUuid(), .name = u"units"_qs};
    project->variables << ProjectVariable{.name = u"total"_qs, .type = ColumnType::decimal};

    ProjectStore::Services services;
    // The store shares the fixture's clock, which is how tick reaches it.
    services.clock = clock;
    store = std::make_unique<ProjectStore>(project, std::nullopt, services);
    store->setCurrentScreenID(screen->id);
    // named searches the store's project, so this cannot move above the making of the store.
    owner = StepOwner::handler(named(u"Go"_qs)->id, ActionTrigger::tapped);
    // Just the id is kept, as undo may put another step object in place of this one; step() finds
    // the current one.
    stepID = store->addStep(verb, owner)->id;
    // Adding the step was itself an edit. Clearing the history leaves a test with its own edits
    // alone to count or undo.
    StoreCore::of(*store).resetHistory();

    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    view = new StepGapsView(*store, owner, stepID, window.get());
    view->setFixedWidth(308);
    column->addWidget(view);
    window->resize(340, 900);
    window->show();
    // Keyboard focus needs an active window. A failed wait is recorded by EXPECT, since ASSERT
    // returns and cannot stand in a constructor.
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

GapsEditorFixture::~GapsEditorFixture()
{
    // The window owns the view, and the view was given a reference to the store, so it goes while
    // the store still lives.
    window.reset();
}

KelvasterObjectPtr GapsEditorFixture::named(const QString& name) const
{
    // Screens are searched in project order, so for a name used on both, the one on Orders wins.
    // An unknown name gives null.
    for (const KScreenPtr& each : store->project()->screens)
        if (auto object = each->object(name)) return object;
    return nullptr;
}

ActionRulePtr GapsEditorFixture::step() const
{
    return store->ownedStep(owner, stepID);
}

void GapsEditorFixture::tick()
{
    clock->advance(1000);
}

bool GapsEditorFixture::choose(InspectorMenu* menu, const QString& title)
{
    // Callers pass the result of a qobject_cast straight in; a gap that is no menu arrives as null
    // and counts as not found.
    if (!menu) return false;
    for (qsizetype i = 0; i < menu->items().size(); ++i)
        if (menu->items()[i].title == title) {
            // Returns right after the pick, so the items are not read again once the choice has
            // had its effects. Of two equal titles the first is taken.
            menu->choose(i);
            return true;
        }
    return false;
}

QStringList GapsEditorFixture::titles(const InspectorMenu* menu)
{
    QStringList out;
    if (menu)
        for (const auto& item : menu->items()) out.append(item.title);
    return out;
}

} // namespace kv::test
