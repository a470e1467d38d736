#pragma once

// Small pieces of a design written the short way in tests: a screen, a control placed on it, a
// step, a handler, a table and an area.

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppTest.h"
#include "core/values/DatabaseTable.h"

#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace kv::test {

// A screen with a navigation bar and an empty form, its title its name.
inline KScreenPtr screen(const QString& name)
{
    return KScreen::make(name, name);
}

// Adds a control to the screen's form and hands it back.
template <class Control, class... Args> std::shared_ptr<Control> place(const KScreenPtr& on, Args&&... args)
{
    auto control = std::make_shared<Control>(std::forward<Args>(args)...);
    on->scrollForm->append(control);
    return control;
}

// A screen holding an object of every kind: a bar button on its navigation bar, a tab bar with one
// item, and in its form one control of every kind a form holds, each named after its kind.
inline KScreenPtr screenOfEveryKind(const QString& name)
{
    KScreenPtr made = screen(name);
    made->navigationBar->rightButtons.append(std::make_shared<KBarButton>(u"BarButton"_qs, u"Done"_qs));
    made->tabBar = std::make_shared<KTabBar>(u"TabBar"_qs, 0,
                                             QList<std::shared_ptr<KTabItem>>{
                                                 std::make_shared<KTabItem>(u"TabItem"_qs, u"Home"_qs)});
    for (const ObjectKind kind : allCases<ObjectKind>()) {
        if (kind == ObjectKind::app) continue;
        const auto control = KelvasterObjectFactory::makeNew(kind, rawText(kind));
        // The screen's own parts are made with their screen; a label stands for each of them.
        if (control->kind() == kind) made->scrollForm->append(control);
    }
    return made;
}

inline ActionRulePtr step(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {})
{
    auto made = ActionRule::make(verb);
    if (setup) setup(*made);
    return made;
}

// A handler of the trigger with the steps, added to the object.
inline void handle(KelvasterObject& object, ActionTrigger trigger, QList<ActionRulePtr> steps)
{
    object.handlers.append(EventHandler::make(trigger, std::move(steps)));
}

// What a list does when a person picks a row, as most designs have it: the row fills the detail
// screen's form, and the detail screen opens.
inline void openRowInDetail(KelvasterObject& list, const KScreen& detail)
{
    handle(list, ActionTrigger::rowSelected,
           {step(ActionVerb::fillFormFromRow,
                 [&](ActionRule& r) {
                     r.targetObjectID = list.id;
                     r.sourceObjectID = detail.id;
                 }),
            step(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = detail.id; })});
}

// A table of text columns, without rows.
inline DatabaseTable table(const QString& name, const QStringList& columns,
                           TableSource::Kind kind = TableSource::Kind::local)
{
    DatabaseTable made;
    made.name = name;
    for (const QString& column : columns) {
        DatabaseColumn added;
        added.name = column;
        made.columns.append(added);
    }
    made.source.kind = kind;
    return made;
}

// An area of the app of that name, whose one tab shows the screen.
inline std::shared_ptr<AppArea> areaShowing(const QString& name, const KScreenPtr& shown)
{
    auto area = AppArea::fresh(name, {});
    AreaTab tab = AreaTab::fresh();
    tab.screenID = shown->id;
    area->tabs = {tab};
    return area;
}

// An app test of one step, that the named screen shows, written on 2 March 2026.
inline AppTest screenShownTest(const QString& sentence, const QString& screen)
{
    AppTest test;
    test.id = QUuid::createUuid();
    test.sentence = sentence;
    test.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::expectScreen;
    step.target = screen;
    test.steps = {step};
    return test;
}

} // namespace kv::test
