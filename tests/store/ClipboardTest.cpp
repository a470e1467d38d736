/*
 * Drives copy, paste, duplicate and delete through a store whose current screen holds a small
 * form. A copy fills the store's pasteboard and a paste reads it back as new controls with new
 * ids, placed by what is selected at that moment. Steps inside the copied handlers are pointed at
 * the copies where their target was copied too, and keep their target where it was not. The tests
 * read the result from the form's field order, the selection, the status line and the revision,
 * which stays put when a command does nothing.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KTextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

QStringList fieldNames(const KScreen& screen)
{
    QStringList names;
    for (const auto& f : screen.scrollForm->fields)
        names.append(f->name);
    return names;
}

// A form with a label Title, a text field Customer and a button Save whose tapped handler computes
// a value, then (inside a branch) writes it into Customer and clears the button itself.
struct FormFixture
{
    StoreFixture f;
    KScreenPtr screen;
    KelvasterObjectPtr title, customer, save;
    ActionRulePtr compute, write, hide;

    FormFixture()
    {
        screen = f.store->currentScreen();
        title = std::make_shared<KLabel>(u"Title"_qs, u"Orders"_qs);
        customer = std::make_shared<KTextField>(u"Customer"_qs, u"Name"_qs);
        save = std::make_shared<KButton>(u"Save"_qs, u"Save"_qs);
        compute = ActionRule::make(ActionVerb::calculate);
        write = ActionRule::make(ActionVerb::setText);
        write->targetObjectID = customer->id;
        ValueRef ref;
        // A reference from inside the branch to a step outside it, so a copy has to carry new step
        // ids across nesting levels.
        ref.stepID = compute->id;
        write->valueRef = ref;
        hide = ActionRule::make(ActionVerb::setVisible);
        hide->targetObjectID = save->id;
        auto branch = ActionRule::make(ActionVerb::branch);
        branch->thenSteps = {write, hide};
        save->setHandler(EventHandler::make(ActionTrigger::tapped, {compute, branch}));
        screen->scrollForm->fields = {title, customer, save};
    }
};

} // namespace

TEST(ClipboardTest, CopyReportsWhatItTook)
{
    FormFixture x;
    auto& store = *x.f.store;
    store.select(x.title);
    store.copySelection();
    EXPECT_EQ(store.statusMessage(), "Copied Title");
    EXPECT_TRUE(store.canPaste());

    store.select(x.save);
    store.toggleSelection(x.customer);
    store.copySelection();
    EXPECT_EQ(store.statusMessage(), "Copied 2 controls");
    EXPECT_EQ(store.pasteboard().size(), 2);

    // A refused copy must leave the two controls copied before it on the pasteboard.
    store.select(x.screen->navigationBar);
    store.copySelection();
    EXPECT_EQ(store.statusMessage(), "Only controls can be copied.");
    EXPECT_EQ(store.pasteboard().size(), 2) << "the clipboard is kept";
}

TEST(ClipboardTest, PastedControlsFollowTheSelectedFieldInFormOrder)
{
    FormFixture x;
    auto& store = *x.f.store;
    // Save is selected before Customer, against their order in the form. The paste still gives the
    // text field first and the button second, so the order of selecting does not count.
    store.select(x.save);
    store.toggleSelection(x.customer);
    store.copySelection();
    store.select(x.title);
    auto last = store.paste();
    EXPECT_EQ(fieldNames(*x.screen), (QStringList{"Title", "TextField1", "Button1", "Customer", "Save"}));
    EXPECT_EQ(store.selectedObjectID(), last->id);
    EXPECT_EQ(store.selectionIDs().size(), 2);
    EXPECT_EQ(store.statusMessage(), "Pasted TextField1 and Button1");

    // With the screen itself selected there is no field to follow, so the controls go to the end.
    // The form already has five fields, which mid(5) skips, and the numbers move on to 2 because
    // TextField1 and Button1 are taken.
    store.select(x.screen);
    store.paste();
    EXPECT_EQ(fieldNames(*x.screen).mid(5), (QStringList{"TextField2", "Button2"}));
}

TEST(ClipboardTest, PastedStepsPointAtThePastedControlAndAtTheirCopiedSteps)
{
    FormFixture x;
    auto& store = *x.f.store;
    store.select(x.save);
    store.copySelection();
    auto pasted = store.paste();
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->handlers.size(), 1);
    // Flattening lists a branch before the steps within it, so the two top-level steps give four
    // entries: compute, branch, write, hide. The indexes below rely on that order.
    const auto steps = flattenSteps(pasted->handlers.first()->steps);
    ASSERT_EQ(steps.size(), 4);
    const auto& [compute, branch, write, hide] = std::tie(steps[0], steps[1], steps[2], steps[3]);
    EXPECT_NE(compute->id, x.compute->id);
    EXPECT_EQ(write->valueRef->stepID, compute->id);
    EXPECT_EQ(write->targetObjectID, x.customer->id) << "other objects are still the same objects";
    // The button's step on itself follows the copy, while the next line shows that the original's
    // step still aims at the original.
    EXPECT_EQ(hide->targetObjectID, pasted->id);
    EXPECT_EQ(x.hide->targetObjectID, x.save->id);
    EXPECT_NE(pasted->handlers.first()->id, x.save->handlers.first()->id);
    Q_UNUSED(branch);
}

// Controls pasted together point at one another's copies: the copied Save wrote into the copied
// Customer, and its copy writes into the pasted text field, not into the Customer it was copied beside.
TEST(ClipboardTest, ControlsPastedTogetherPointAtOneAnothersCopies)
{
    FormFixture x;
    auto& store = *x.f.store;
    store.select(x.customer);
    store.toggleSelection(x.save);
    store.copySelection();
    store.select(x.screen);
    store.paste();
    // The form had three fields, so the pasted ones stand at 3 and 4, the text field first as in
    // the form.
    const auto pastedField = x.screen->object(x.screen->scrollForm->fields.at(3)->id);
    const auto pastedSave = x.screen->scrollForm->fields.at(4);
    ASSERT_EQ(pastedField->kind(), ObjectKind::textField);
    const auto steps = flattenSteps(pastedSave->handlers.first()->steps);
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[2]->targetObjectID, pastedField->id);
    EXPECT_EQ(steps[3]->targetObjectID, pastedSave->id);
}

// Duplicates go in as a block behind the last of the selected controls, not each behind its own
// original, and the last duplicate is the one returned and selected.
TEST(ClipboardTest, DuplicatesFollowTheLastSelectedControl)
{
    FormFixture x;
    auto& store = *x.f.store;
    store.select(x.title);
    store.toggleSelection(x.customer);
    auto last = store.duplicateSelection();
    EXPECT_EQ(fieldNames(*x.screen), (QStringList{"Title", "Customer", "Label1", "TextField1", "Save"}));
    EXPECT_EQ(store.selectedObjectID(), last->id);
    EXPECT_EQ(store.selectionIDs().size(), 2);
    EXPECT_FALSE(store.canPaste()) << "duplicate leaves the clipboard alone";

    store.select(x.screen);
    EXPECT_FALSE(store.duplicateSelection());
    EXPECT_EQ(store.statusMessage(), "Only controls can be duplicated.");
}

TEST(ClipboardTest, DeleteRemovesControlsButNotThePartsOfAScreen)
{
    FormFixture x;
    auto& store = *x.f.store;
    store.select(x.title);
    store.toggleSelection(x.customer);
    store.toggleSelection(x.save);
    store.deleteSelection();
    EXPECT_EQ(store.statusMessage(), "Removed 3 controls");
    EXPECT_TRUE(x.screen->scrollForm->fields.isEmpty());
    EXPECT_EQ(store.selectedObjectID(), x.screen->id);
    EXPECT_TRUE(store.selectionIDs().isEmpty());

    // Neither part can be deleted, so the revision must not move. The status line is read after
    // the loop and therefore names the scroll form, the last one tried.
    for (const KelvasterObjectPtr& part :
         {KelvasterObjectPtr(x.screen->navigationBar), KelvasterObjectPtr(x.screen->scrollForm)}) {
        store.setSelectionIDs({});
        store.setSelectedObjectID(part->id);
        const qint64 revision = store.revision();
        store.deleteSelection();
        EXPECT_EQ(store.revision(), revision);
    }
    EXPECT_EQ(store.statusMessage(), "ScrollForm is part of every screen and cannot be removed.");

    // The tab bar is the exception among the screen's parts: deleting it removes the object and
    // also turns off the flag that shows it.
    store.addTabBar();
    store.setSelectionIDs({});
    store.setSelectedObjectID(x.screen->tabBar->id);
    store.deleteSelection();
    EXPECT_FALSE(x.screen->tabBar);
    EXPECT_FALSE(x.screen->showTabBar);
}

TEST(ClipboardTest, AnEmptyClipboardPastesNothing)
{
    FormFixture x;
    const qint64 revision = x.f.store->revision();
    EXPECT_FALSE(x.f.store->paste());
    EXPECT_EQ(x.f.store->revision(), revision);
}

// A clipping is read only whole: one without its handlers (or without its control) pastes nothing.
TEST(ClipboardTest, AClippingWithoutItsHandlersIsNotPasted)
{
    FormFixture x;
    auto& store = *x.f.store;
    // An empty handlers array is enough for the clipping to be pasted. What the later attempts
    // lack is the key itself, not its content.
    QJsonObject object{{u"object"_qs, x.save->encode()}, {u"handlers"_qs, QJsonArray()}};
    const QByteArray whole = QJsonDocument(object).toJson();
    ASSERT_TRUE(store.pasteHandlers(whole, x.screen, std::nullopt));
    // Taken after the successful paste, so both refused clippings are measured against a form that
    // already holds the pasted button.
    const qint64 revision = store.revision();
    const qsizetype fields = x.screen->scrollForm->fields.size();
    object.remove(u"handlers"_qs);
    EXPECT_EQ(store.pasteHandlers(QJsonDocument(object).toJson(), x.screen, std::nullopt), nullptr);
    QJsonObject bare = QJsonDocument::fromJson(whole).object();
    bare.remove(u"object"_qs);
    EXPECT_EQ(store.pasteHandlers(QJsonDocument(bare).toJson(), x.screen, std::nullopt), nullptr);
    EXPECT_EQ(x.screen->scrollForm->fields.size(), fields);
    EXPECT_EQ(store.revision(), revision);
}
