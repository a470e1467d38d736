/*
 * Drives a project by JSON commands and checks both the answer that comes back and what the store
 * and its play runtime hold afterwards. Commands go through `send` or `sendAndWait`, or are
 * dropped and polled by hand where the moment between answer and effect matters. Work that
 * outlives its answer, such as a tap's play or the building of an example, is waited for with
 * `spinUntil`. The tests share no state, since each builds its own fixture, but the commands
 * within a test build on one another.
 */
#include "remote/RemoteSupport.h"

#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "preview/PreviewRuntime.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

QString shownScreen(const RemoteFixture& f)
{
    return remote::screenOnShow(*f.store);
}

} // namespace

TEST(RemotePlayTest, TappingAnswersAtOnceAndThePlayFollows)
{
    RemoteFixture f(std::nullopt, true, true);
    f.send(R"({"cmd": "select", "name": "BarButtonAddContact"})");
    const QJsonObject mode = f.sendAndWait(R"({"cmd": "mode", "value": "PREVIEW"})");
    ASSERT_EQ(mode, parse(R"({"ok": true, "result": "Preview"})")) << compact(mode);
    // The answer to the mode command does not prove that the screen is up yet, so the test waits
    // for it before it taps a button there.
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return shownScreen(f) == u"ScreenContacts"_qs; }));

    // The answer shows the preview as the command found it; the tap is played afterwards. This
    // runtime has no step performer, so the tap shows in its trace as a refused step.
    const auto runtime = f.store->playRuntime();
    // Counted before the tap, so the wait below ends only on a step that was traced after this
    // point.
    const qsizetype traced = runtime->trace().size();
    // Dropped and polled by hand, with one round of events, so that the answer is read before the
    // test starts to wait for the play.
    f.drop(u"tap.json"_qs, R"({"cmd": "tap", "name": "BarButtonAddContact"})");
    f.remote->poll();
    QCoreApplication::processEvents();
    const QJsonObject tap = f.answerOf(u"tap.json"_qs);
    // Only the screen and the modal are compared; the answer may carry more. The empty modal shows
    // that the tap had not opened anything when the answer was written.
    EXPECT_TRUE(
        containsSubset(tap, parse(R"({"ok": true, "result": {"screen": "ScreenContacts", "modal": ""}})")))
        << compact(tap);
    EXPECT_TRUE(RemoteFixture::spinUntil([&] { return runtime->trace().size() > traced; }));
    EXPECT_EQ(runtime->trace().last().verb, u"PresentModal"_qs);

    // Sent without a value while the preview is on, the command switches back to the design.
    const QJsonObject back = f.sendAndWait(R"({"cmd": "mode"})");
    EXPECT_EQ(back, parse(R"({"ok": true, "result": "Design"})"));
}

TEST(RemotePlayTest, TypingAndTogglingStoreTheValueBeforeThePlay)
{
    RemoteFixture f(std::nullopt, true, true);
    f.send(R"({"cmd": "select", "name": "SwitchFavourites"})");
    f.sendAndWait(R"({"cmd": "mode", "value": "preview"})");
    const auto runtime = f.store->playRuntime();
    ASSERT_TRUE(runtime);
    const auto toggle =
        std::dynamic_pointer_cast<KSwitch>(remote::objectNamed(u"SwitchFavourites"_qs, *f.store));
    ASSERT_TRUE(toggle);
    // The start value is read, not assumed. If it is false, the bare toggle makes it true and the
    // later `"value": true` must leave it true; a command that ignored its value would flip it
    // back to false.
    const bool before = runtime->boolValue(*toggle);
    EXPECT_TRUE(f.send(R"({"cmd": "toggle", "name": "SwitchFavourites"})").value(u"ok"_qs).toBool());
    EXPECT_EQ(runtime->boolValue(*toggle), !before);
    f.send(R"({"cmd": "toggle", "name": "SwitchFavourites", "value": true})");
    EXPECT_TRUE(runtime->boolValue(*toggle));

    const auto search = remote::objectNamed(u"TextFieldSearch"_qs, *f.store);
    EXPECT_TRUE(
        f.send(R"({"cmd": "type", "name": "TextFieldSearch", "text": "Ada"})").value(u"ok"_qs).toBool());
    EXPECT_EQ(runtime->textValue(static_cast<const KTextField&>(*search)), u"Ada"_qs);

    // Both names belong to objects that exist, but of the wrong class, and the error names the
    // class that was wanted. The first command also has no text, yet it is the object that is
    // reported.
    EXPECT_EQ(f.send(R"({"cmd": "type", "name": "SwitchFavourites"})"),
              parse(R"({"ok": false, "error": "Unknown text field"})"));
    EXPECT_EQ(f.send(R"({"cmd": "toggle", "name": "TextFieldSearch"})"),
              parse(R"({"ok": false, "error": "Unknown switch"})"));
}

TEST(RemotePlayTest, TryingListsEachTopLevelStepWithItsOutcome)
{
    RemoteFixture f(std::nullopt, true, true);
    // The steps are answered in the order of the flow. Once the first is refused the next is not
    // run but still listed, as skipped.
    const QJsonObject tried = f.sendAndWait(R"({"cmd": "try", "name": "BarButtonCancelContact"})");
    EXPECT_EQ(tried, parse(R"({"ok": true, "result": [{"verb": "ClearForm", "outcome": "refused"},
                                                     {"verb": "DismissModal", "outcome": "skipped"}]})"))
        << compact(tried);
    // An object with no steps to try is answered as ok with an empty list, not as an error.
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "try", "name": "TextFieldCity"})"),
              parse(R"({"ok": true, "result": []})"));
}

TEST(RemotePlayTest, WalkingMovesWithinTheFlow)
{
    RemoteFixture f(std::nullopt, true, true);
    const QJsonObject first =
        f.sendAndWait(R"({"cmd": "walk", "name": "BarButtonCancelContact", "to": "forward"})");
    // The refused step ends the flow there: the walk stands at its end, one step long.
    EXPECT_TRUE(
        containsSubset(first, parse(R"({"ok": true, "result": {"position": 1, "of": 1, "outcome": "refused",
        "step": "Clear every field on this screen", "screen": "ScreenNewContact"}})")))
        << compact(first);
    // Going forward from the end is no error and does not move: the walk still stands at 1 of 1.
    const QJsonObject last =
        f.sendAndWait(R"({"cmd": "walk", "name": "BarButtonCancelContact", "to": "forward"})");
    EXPECT_TRUE(containsSubset(last, parse(R"({"result": {"position": 1, "of": 1}})"))) << compact(last);
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "walk", "name": "BarButtonCancelContact", "stop": true})"),
              parse(R"({"ok": true, "result": {"walking": false}})"));
    EXPECT_EQ(f.store->walkPosition(), std::nullopt);
    // The name is looked up even when the command only stops a walk, so an unknown one fails
    // although no walk is on.
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "walk", "name": "Nobody", "stop": true})"),
              parse(R"({"ok": false, "error": "Unknown object"})"));
}

TEST(RemotePlayTest, AnAppEventAnswersTheAppFacts)
{
    RemoteFixture f(std::nullopt, true, true);
    const QJsonObject event = f.sendAndWait(R"({"cmd": "appevent", "name": "putaway"})");
    ASSERT_TRUE(event.value(u"ok"_qs).toBool()) << compact(event);
    const QJsonObject result = event.value(u"result"_qs).toObject();
    EXPECT_EQ(result.value(u"event"_qs), u"PutAway"_qs);
    // QJsonObject gives its keys sorted, so this list is alphabetical and complete: a fact added
    // to the answer has to be added here, in its place.
    EXPECT_EQ(QStringList(result.keys()), (QStringList{u"battery"_qs, u"dark"_qs, u"event"_qs, u"online"_qs,
                                                       u"screen"_qs, u"sideways"_qs}));
    EXPECT_EQ(result.value(u"screen"_qs).toString(),
              f.store->playRuntime()->cellValue(*f.store->project()->app, u"Screen"_qs));
    // No mode command was sent in this test; the event alone leaves the store previewing.
    EXPECT_TRUE(f.store->isPreviewing());
}

TEST(RemotePlayTest, TheVidozoExampleIsBuiltAfterTheAnswer)
{
    RemoteFixture f;
    const QJsonObject answer = f.send(R"({"cmd": "vidozo", "scale": "Small"})");
    EXPECT_EQ(answer, parse(R"({"ok": true, "result": {"building": true, "scale": "small"}})"));
    // The old name right after the answer shows that the new project has not replaced the old one
    // yet.
    EXPECT_EQ(f.store->project()->name, u"Cardlane"_qs) << "the build runs in the background";
    // The change of name is the sign that the example is in place. The limit is sixty times the
    // 2000 given to the dialog's button below, as a whole project is built.
    EXPECT_TRUE(RemoteFixture::spinUntil([&] { return f.store->project()->name != u"Cardlane"_qs; }, 120000));
    EXPECT_FALSE(f.store->vidozoProgress());
}

TEST(RemotePlayTest, AlertPressesTheNamedButtonOfTheModalDialog)
{
    RemoteFixture f;
    QDialog dialog;
    // The dialog owns the button box and the layout, so neither is deleted here.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Discard, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(buttons);
    bool discarded = false;
    QObject::connect(buttons->button(QDialogButtonBox::Discard), &QPushButton::clicked,
                     [&] { discarded = true; });
    // Qt applies a change of modality only when a window is shown, so this has to come before
    // `show()`.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const QJsonObject missing = f.send(R"({"cmd": "alert", "button": "Later"})");
    // The platform decides the order of a button box's buttons, so only the start of the message
    // and the comma between the offers are checked. The word asked for comes back in lower case.
    EXPECT_TRUE(missing.value(u"error"_qs).toString().startsWith(u"No button later — the alert offers: "_qs))
        << compact(missing);
    EXPECT_TRUE(missing.value(u"error"_qs).toString().contains(u", "_qs));
    EXPECT_EQ(f.send(R"({"cmd": "alert", "button": "DISCARD"})"),
              parse(R"({"ok": true, "result": {"pressed": "Discard"}})"));
    EXPECT_TRUE(RemoteFixture::spinUntil([&] { return discarded; }, 2000));
    // Nothing connects the button box to the dialog's accept or reject, so the press leaves the
    // dialog up. It is hidden by hand, or the next command would still find an alert.
    dialog.hide();
    EXPECT_EQ(f.send(R"({"cmd": "alert"})"), parse(R"({"ok": true, "result": "no alert is up"})"));
}

// The alert the played phone shows is an alert too: `alert` presses its OK (the one button it
// has) and says what it read, and `dismissalert` leaves no other alert behind it.
TEST(RemotePlayTest, AlertPressesOKOfTheAlertThePlayedPhoneShows)
{
    RemoteFixture f(std::nullopt, true, true);
    f.sendAndWait(R"({"cmd": "mode", "value": "preview"})");
    const auto runtime = f.store->playRuntime();
    ASSERT_TRUE(runtime);
    // Two alerts are raised at once to show that they queue: the first is read and pressed before
    // the second comes up.
    runtime->raiseAlert(u"Saved 1 record to Contacts."_qs);
    runtime->raiseAlert(u"Thank you."_qs);
    // A button the alert does not have presses nothing, so the next command still reads the first
    // message.
    const QJsonObject wrong = f.send(R"({"cmd": "alert", "button": "Later"})");
    EXPECT_EQ(wrong, parse(R"({"ok": false, "error": "No button later — the alert offers: OK"})")) << compact(wrong);
    EXPECT_EQ(f.send(R"({"cmd": "alert"})"),
              parse(R"({"ok": true, "result": {"pressed": "OK", "alert": "Saved 1 record to Contacts."}})"));
    EXPECT_EQ(runtime->alertMessage(), u"Thank you."_qs);
    EXPECT_EQ(f.send(R"({"cmd": "alert", "button": "ok"})"),
              parse(R"({"ok": true, "result": {"pressed": "OK", "alert": "Thank you."}})"));
    EXPECT_FALSE(runtime->alertMessage());
    EXPECT_EQ(f.send(R"({"cmd": "alert"})"), parse(R"({"ok": true, "result": "no alert is up"})"));
}
