/*
 * Checks how a store holds back steps that need a device capability the project has not declared.
 * Inserting such steps leaves the chain alone and raises an ask; answerPermission then either
 * declares the capability and puts in the held steps, or puts in just those that do without it.
 * Flow gives the tests that use it an untitled project whose first screen has one showAlert step
 * in its opening chain, so results read as a list of verbs. The last test works without asks and
 * writes capabilities and their sentences directly.
 */
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

ActionRulePtr step(ActionVerb verb)
{
    return ActionRule::make(verb);
}

struct Flow
{
    StoreFixture f{ProjectStore::untitledProject()};
    StepOwner owner;
    ActionRulePtr first = step(ActionVerb::showAlert);

    Flow()
    {
        owner = StepOwner::handler(f.store->project()->screens.first()->id, ActionTrigger::opening);
        // Replaces the whole chain, so each flow starts with exactly one step, which the tests
        // also use as the anchor new steps go after.
        f.store->setOwnerSteps(owner, {first});
    }
    QList<ActionVerb> verbs() const
    {
        QList<ActionVerb> out;
        for (const auto& s : f.store->ownerSteps(owner))
            out.append(s->verb);
        return out;
    }
};

} // namespace

TEST(PermissionAskTest, AnUndeclaredCapabilityRaisesAnAskInsteadOfInserting)
{
    Flow flow;
    // Read after Flow's own writes, so that only the insert lies between the two readings.
    const qint64 revision = flow.f.store->revision();
    const auto photo = step(ActionVerb::takePhoto);
    flow.f.store->insertSteps({photo}, flow.owner, ProjectStore::StepChain::top(), flow.first);
    ASSERT_TRUE(flow.f.store->permissionAsk().has_value());
    EXPECT_EQ(flow.f.store->permissionAsk()->kind, AppCapability::Kind::camera);
    // The ask carries the steps itself, since answerPermission takes no steps.
    EXPECT_EQ(flow.f.store->permissionAsk()->rules, QList<ActionRulePtr>{photo});
    EXPECT_EQ(flow.verbs(), QList<ActionVerb>{ActionVerb::showAlert});
    EXPECT_EQ(flow.f.store->revision(), revision);
}

TEST(PermissionAskTest, WhatEachStepNeeds)
{
    struct Case
    {
        ActionVerb verb;
        std::optional<QString> option;
        QString text;
        bool asks;
    };
    // centerMap is judged by its option, addPin by its text. "Pin at MY LOCATION" asks, so the
    // phrase is found inside a longer text and in any case, and the German wording counts too.
    const QList<Case> cases = {
        {ActionVerb::centerMap, u"My location"_qs, {}, true},
        {ActionVerb::centerMap, u"Somewhere"_qs, {}, false},
        {ActionVerb::centerMap, std::nullopt, {}, false},
        {ActionVerb::addPin, std::nullopt, u"Pin at MY LOCATION"_qs, true},
        {ActionVerb::addPin, std::nullopt, u"Mein Standort"_qs, true},
        {ActionVerb::addPin, std::nullopt, u"Town hall"_qs, false},
        {ActionVerb::showAlert, std::nullopt, {}, false},
    };
    for (const auto& c : cases) {
        Flow flow;
        auto s = step(c.verb);
        s->option = c.option;
        s->stringValue = c.text;
        flow.f.store->insertSteps({s}, flow.owner, ProjectStore::StepChain::top(), nullptr);
        EXPECT_EQ(flow.f.store->permissionAsk().has_value(), c.asks) << c.text.toStdString();
        // The chain starts with one step: it stays at 1 while the ask is open and grows to 2 when
        // the step goes straight in.
        EXPECT_EQ(flow.f.store->ownerSteps(flow.owner).size(), c.asks ? 1 : 2);
    }
}

TEST(PermissionAskTest, AllowingDeclaresTheFirstNeededKindAndInsertsEveryStep)
{
    Flow flow;
    auto& store = *flow.f.store;
    store.insertSteps({step(ActionVerb::pickContact), step(ActionVerb::dictate)}, flow.owner,
                      ProjectStore::StepChain::top(), flow.first);
    ASSERT_EQ(store.permissionAsk()->kind, AppCapability::Kind::contacts);

    // A sentence of nothing but white space counts as none, so the capability gets its default
    // one.
    store.answerPermission(true, u"  \n "_qs);
    EXPECT_FALSE(store.permissionAsk().has_value());
    ASSERT_EQ(store.project()->capabilities.size(), 1);
    EXPECT_EQ(store.project()->capabilities.first().usageDescription,
              u"This app fills forms from people in your contacts."_qs);
    // The ask names one kind only. The dictate step goes in with the same answer although the
    // microphone stays undeclared, and no second ask follows.
    EXPECT_FALSE(store.project()->hasCapability(AppCapability::Kind::microphone));
    EXPECT_EQ(flow.verbs(),
              (QList<ActionVerb>{ActionVerb::showAlert, ActionVerb::pickContact, ActionVerb::dictate}));
    EXPECT_EQ(logMessages(store).first(), u"Contacts access declared — App ▸ Access holds the sentence."_qs);
}

TEST(PermissionAskTest, RefusingLeavesOutTheStepsThatNeedTheKind)
{
    Flow flow;
    auto& store = *flow.f.store;
    store.insertSteps(
        {step(ActionVerb::takePhoto), step(ActionVerb::setText), step(ActionVerb::startScanning)}, flow.owner,
        ProjectStore::StepChain::top(), nullptr);
    store.answerPermission(false, {});
    // takePhoto and startScanning both need the camera, so two of the three steps drop out and
    // setText remains.
    EXPECT_EQ(flow.verbs(), (QList<ActionVerb>{ActionVerb::showAlert, ActionVerb::setText}));
    EXPECT_EQ(logMessages(store).first(), u"Without Camera: 2 steps left out."_qs);
    EXPECT_TRUE(store.project()->capabilities.isEmpty());

    // A refusal is not remembered: the same kind of step asks again.
    store.insertSteps({step(ActionVerb::takePhoto)}, flow.owner, ProjectStore::StepChain::top(), nullptr);
    store.answerPermission(false, {});
    EXPECT_EQ(logMessages(store).first(), u"Without Camera: 1 step left out."_qs);
    EXPECT_EQ(flow.verbs().size(), 2);
}

TEST(PermissionAskTest, StepsGoToTheEndWhenTheirAnchorWasDeletedMeanwhile)
{
    Flow flow;
    auto& store = *flow.f.store;
    const auto anchor = step(ActionVerb::clearForm);
    store.setOwnerSteps(flow.owner, {anchor, flow.first});
    store.insertSteps({step(ActionVerb::takePhoto)}, flow.owner, ProjectStore::StepChain::top(), anchor);
    // The anchor goes while the ask is open. With it, the photo step would have stood second,
    // before showAlert; without it, the step goes last.
    store.deleteStep(anchor, flow.owner);
    store.answerPermission(true, u"We take pictures of receipts."_qs);
    EXPECT_EQ(flow.verbs(), (QList<ActionVerb>{ActionVerb::showAlert, ActionVerb::takePhoto}));
    EXPECT_EQ(store.project()->capabilities.first().usageDescription, u"We take pictures of receipts."_qs);
}

TEST(PermissionAskTest, DeclaringAndWithdrawing)
{
    StoreFixture f;
    auto& store = *f.store;
    // A sentence alone does not declare a capability.
    store.setUsageDescription(AppCapability::Kind::nfc, u"ignored"_qs);
    EXPECT_TRUE(store.project()->capabilities.isEmpty());
    store.setCapability(AppCapability::Kind::nfc, true);
    store.setUsageDescription(AppCapability::Kind::nfc, u" Tags. "_qs);
    EXPECT_EQ(store.project()->capabilities.first().usageDescription, u" Tags. "_qs);
    // Makes a second entry of the same kind behind the store's back; one withdrawal has to remove
    // both.
    store.project()->capabilities.append(AppCapability{QUuid::createUuid(), AppCapability::Kind::nfc, {}});
    store.setCapability(AppCapability::Kind::nfc, false);
    EXPECT_TRUE(store.project()->capabilities.isEmpty());
    store.setCapability(AppCapability::Kind::nfc, true);
    // Declaring anew starts with an empty sentence: the earlier text is gone, and the default that
    // a blank answer gets is not used here.
    EXPECT_EQ(store.project()->capabilities.first().usageDescription, QString());
}
