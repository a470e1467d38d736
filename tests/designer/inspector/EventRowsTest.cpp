/*
 * Checks the short text that tells what an object does on a trigger. The test gives a button, an
 * object outside the project and a tab bar item different handlers, and compares what
 * ObjectRows::triggerSummary returns for each. The cases build on one another: a later handler
 * replaces the earlier one, while the item's screen link stays set until it is changed.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "designer/inspector/ObjectRows.h"
#include "support/QStringPrinting.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The step keeps only the screen's id, so a summary has to look the name up. The target must not
// be null.
ActionRulePtr eventRowsStep(const KScreenPtr& target)
{
    auto step = std::make_shared<ActionRule>(ActionVerb::openScreen);
    step->targetObjectID = target->id;
    return step;
}

TEST(EventRows, TheSummaryTellsTheFirstStepCountsTheRestAndNamesTheLinkedScreen)
{
    InspectorFixture f({{ObjectKind::button, u"Open"_qs}}, {u"Detail"_qs});
    // Index 0 is the fixture's own Orders screen; the extra screens follow it.
    const auto detail = f.store->project()->screens[1];
    const auto button = f.named(u"Open"_qs);
    button->setHandler(std::make_shared<EventHandler>(ActionTrigger::tapped,
                                                      QList<ActionRulePtr>{eventRowsStep(detail)}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *button, ActionTrigger::tapped), u"Open Detail");
    // Three steps: the first is told in words, and the other 3 - 1 = 2 are counted.
    button->setHandler(std::make_shared<EventHandler>(
        ActionTrigger::tapped,
        QList<ActionRulePtr>{eventRowsStep(detail), eventRowsStep(detail), eventRowsStep(detail)}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *button, ActionTrigger::tapped), u"Open Detail + 2 more");

    // An object no screen holds: an empty handler is still empty, steps cannot be told.
    const auto loose = KelvasterObjectFactory::makeNew(ObjectKind::button, u"Loose"_qs);
    loose->setHandler(std::make_shared<EventHandler>(ActionTrigger::tapped, QList<ActionRulePtr>{}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *loose, ActionTrigger::tapped), u"Empty");
    // The step's target is still in the project; only the object holding the step is on no screen,
    // which is enough to turn "Open Detail" into "Action".
    loose->setHandler(std::make_shared<EventHandler>(ActionTrigger::tapped,
                                                     QList<ActionRulePtr>{eventRowsStep(detail)}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *loose, ActionTrigger::tapped), u"Action");

    f.store->addTabBar();
    const auto item = f.store->currentScreen()->tabBar->items.first();
    item->linkedScreenID = f.screen->id;
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *item, ActionTrigger::tabSelected), u"Shows Orders");
    // The link to Orders is still set here, so this shows that a handler's step is told ahead of
    // the link.
    item->setHandler(std::make_shared<EventHandler>(ActionTrigger::tabSelected,
                                                    QList<ActionRulePtr>{eventRowsStep(detail)}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *item, ActionTrigger::tabSelected), u"Open Detail");
    // A fresh id matches no screen, so the link has no name to offer and the empty handler is told
    // instead.
    item->linkedScreenID = QUuid::createUuid();
    item->setHandler(std::make_shared<EventHandler>(ActionTrigger::tabSelected, QList<ActionRulePtr>{}));
    EXPECT_EQ(ObjectRows::triggerSummary(*f.store, *item, ActionTrigger::tabSelected), u"Empty");
}

} // namespace
} // namespace kv::test
