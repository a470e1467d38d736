/*
 * Sends JSON commands to a designer's remote control and checks both the JSON answers and what the
 * commands leave in the project store. Tests with many short commands are tables: each row gets
 * its own project, runs its setup commands, then has its last answer compared with a partial
 * expectation. Tests that need files, timers, undo counts or stored objects create a RemoteFixture
 * themselves and send commands one after another, so there the order of the lines matters. Answers
 * compared with containsSubset may hold more keys than expected, while those compared with
 * EXPECT_EQ must match completely. Expected texts are written against the demo project's object
 * names, so renaming something in the demo changes what these tests see.
 */
#include "remote/RemoteSupport.h"

#include "core/authoring/ObjectProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Commands run in order against a fresh contacts demo; the last one's answer must hold every key
// of `expected`.
struct Case
{
    // Printed with failures, since the rows of a table share one call and a line number would not
    // tell them apart. The rows are filled by position, so the order of these four members is part
    // of each table's format.
    const char* what;
    // Setup commands, sent in list order; each must itself answer ok, so a command that is meant
    // to be refused belongs in `command` and not here.
    QList<QByteArray> before;
    QByteArray command;
    // JSON text that is parsed before the comparison, so spacing and the line breaks between its
    // values do not matter. A bare {"ok": true} asks just for success and leaves the result open.
    QByteArray expected;
};

// Runs the rows independently: state made by one row's setup never reaches the next, so rows can
// be added, removed or reordered freely. The checks are EXPECT, not ASSERT, so one failing row
// does not hide the results of those after it.
void runCases(const QList<Case>& cases)
{
    for (const Case& c : cases) {
        // Constructed inside the loop on purpose. Counters such as ping's, the undo history and
        // generated names like Button1 start over for each row; one shared fixture would make the
        // expected numbers depend on the rows before.
        RemoteFixture f;
        for (const QByteArray& before : c.before) {
            const QJsonObject answer = f.send(before, u"before.json"_qs);
            // A refused setup command is reported with its text and its answer, but the row goes
            // on, so a second failure from the final comparison often has its cause here.
            EXPECT_TRUE(answer.value(u"ok"_qs).toBool())
                << c.what << ": " << before.toStdString() << " answered "
                << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
        }
        const QJsonObject answer = f.send(c.command);
        // The message prints the whole answer, not just the differing key, because the subset
        // comparison gives one true or false for the entire object.
        EXPECT_TRUE(containsSubset(answer, parse(c.expected)))
            << c.what << "\n  got      " << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString()
            << "\n  expected " << c.expected.toStdString();
    }
}

} // namespace

// Covers the commands that read the project or move the selection and the flow board's pick.
// Object names are matched exactly, as buttonsavecontact shows, whereas a trigger may be given as
// "tapped" and comes back as "Tapped".
TEST(RemoteCommandsTest, ReadingAndSelecting)
{
    // The demo's ButtonSaveContact starts with a flow of one step, and the flow numbers build on
    // that. Two appended steps make 3, so steps [0, 99] picks 1, because 99 lies outside 0 to 2.
    // With one appended step, [1, 0, 1] picks 2, as the repeated 1 counts once. The same two steps
    // give 3 nodes joined by 2 cables, and `gaps` has one entry per step, null where nothing is
    // lacking. A single `step` past the end picks 0 and drops the earlier pick.
    runCases({
        {"state of the demo as opened",
         {},
         R"({"cmd": "state"})",
         R"({"ok": true, "result": {"project": "Cardlane", "bundleIdentifier": "com.kelvaster.samples.Cardlane",
             "path": "", "mode": "Design", "device": "iPhone 16", "currentScreen": "ScreenDashboard",
             "selection": "ScreenDashboard"}})"},
        {"inspect",
         {},
         R"({"cmd": "inspect", "name": "ButtonSaveContact"})",
         R"({"ok": true, "result": {"name": "ButtonSaveContact", "kind": "Button", "isVisible": true,
             "isEnabled": true, "properties": {"caption": "Save Contact", "style": "Filled"},
             "triggers": ["Tapped"], "screen": "ScreenNewContact",
             "handlers": [{"trigger": "Tapped", "verb": "Call Module", "steps": 1,
                           "readout": ["Run SaveContact with “Contact saved.” as confirmation"]}]}})"},
        {"inspect a name in the wrong case",
         {},
         R"({"cmd": "inspect", "name": "buttonsavecontact"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"select shows the object's screen",
         {R"({"cmd": "select", "name": "TextFieldCity"})"},
         R"({"cmd": "state"})",
         R"({"result": {"currentScreen": "ScreenNewContact", "selection": "TextFieldCity"}})"},
        {"select an unknown object",
         {},
         R"({"cmd": "select", "name": "Nobody"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"screen by name",
         {},
         R"({"cmd": "screen", "name": "ScreenNewContact"})",
         R"({"ok": true, "result": {"name": "ScreenNewContact", "title": "New Contact", "isStart": false,
             "barButtons": ["BarButtonCancelContact"], "tabs": [], "showTabBar": false,
             "fields": ["TextField TextFieldName", "TextField TextFieldCompany", "TextField TextFieldCity",
                        "Button ButtonFromContacts", "Divider DividerNewContact", "Button ButtonSaveContact"]}})"},
        {"screen without a name is the current one",
         {},
         R"({"cmd": "screen"})",
         R"({"ok": true, "result": {"name": "ScreenDashboard", "isStart": true}})"},
        {"objects of an unnamed screen", {}, R"({"cmd": "objects", "screen": 3})", R"({"ok": true})"},
        {"readout",
         {},
         R"({"cmd": "readout", "name": "ButtonSaveContact", "trigger": "tapped"})",
         R"({"ok": true, "result": {"headline": "When ButtonSaveContact is tapped:",
             "steps": [{"number": 1, "text": "Run SaveContact with “Contact saved.” as confirmation", "condition": ""}]}})"},
        {"readout of an object without events",
         {},
         R"({"cmd": "readout", "name": "NavigationBarNewContact"})",
         R"({"ok": false, "error": "Unknown trigger"})"},
        {"flow of an object without events",
         {},
         R"({"cmd": "flow", "name": "NavigationBarNewContact"})",
         R"({"ok": false, "error": "NavigationBar has no events"})"},
        {"flow picks nodes within the flow only",
         {R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})",
          R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "DismissModal"})"},
         R"({"cmd": "flow", "name": "ButtonSaveContact", "steps": [0, 99], "screen": true})",
         R"({"ok": true, "result": {"object": "ButtonSaveContact", "trigger": "Tapped", "steps": 3, "picked": 1,
             "wholeScreen": true}})"},
        {"flow tells the board's size and what each step lacks",
         {R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "SortList"})"},
         R"({"cmd": "flow", "name": "ButtonSaveContact"})",
         R"({"ok": true, "result": {"steps": 2, "nodes": 3, "cables": 2, "gaps": [null, "nothing to point at"]}})"},
        {"flow picks a node named twice once",
         {R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})"},
         R"({"cmd": "flow", "name": "ButtonSaveContact", "steps": [1, 0, 1]})",
         R"({"ok": true, "result": {"steps": 2, "picked": 2}})"},
        {"flow with a step past the end clears the pick",
         {R"({"cmd": "flow", "name": "ButtonSaveContact", "step": 0})"},
         R"({"cmd": "flow", "name": "ButtonSaveContact", "step": 5})",
         R"({"ok": true, "result": {"picked": 0}})"},
        {"modules lists who calls each", {}, R"({"cmd": "modules"})", R"({"ok": true})"},
    });
}

// Covers adding, setting, renaming, moving, copying and filing objects. Refusals are compared by
// their sentence where a script depends on it, and by ok alone where the wording is left open, as
// for a name holding a slash.
TEST(RemoteCommandsTest, AddingAndChangingObjects)
{
    // Several rows look at the effect through a second command: after selecting TextFieldName, an
    // added Button becomes Button1 directly behind it in the form's field list. Numbers and dates
    // are refused when they cannot be stored exactly: "inf" is not finite, and a date needs its
    // time and its zone. A yes/no property reads an unknown word such as "nope" as false, but null
    // is refused. A rename trims its text, so "  Saver  " answers "Saver". Moving a screen to a
    // folder that does not exist files it as loose.
    runCases({
        {"add needs the exact kind",
         {},
         R"({"cmd": "add", "kind": "button"})",
         R"({"ok": false, "error": "Unknown kind"})"},
        {"add a button after the selected field",
         {R"({"cmd": "select", "name": "TextFieldName"})", R"({"cmd": "add", "kind": "Button"})"},
         R"({"cmd": "inspect", "name": "ScrollFormNewContact"})",
         R"({"result": {"properties": {"fields": ["TextFieldName", "Button1", "TextFieldCompany", "TextFieldCity",
             "ButtonFromContacts", "DividerNewContact", "ButtonSaveContact"]}}})"},
        {"add at an index past the end goes last",
         {},
         R"({"cmd": "add", "kind": "Label", "screen": "ScreenNewContact", "index": 99})",
         R"({"ok": true, "result": {"kind": "Label", "screen": "ScreenNewContact"}})"},
        {"add a bar button on the left unless right exactly",
         {R"({"cmd": "add", "kind": "BarButton", "screen": "ScreenNewContact", "side": "Right"})"},
         R"({"cmd": "screen", "name": "ScreenNewContact"})",
         R"({"result": {"barButtons": ["BarButtonCancelContact", "BarButton1"]}})"},
        {"add a screen",
         {},
         R"({"cmd": "add", "kind": "Screen", "index": 0})",
         R"({"ok": true, "result": {"isStart": false, "showNavigationBar": true}})"},
        {"set a caption",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "property": "caption", "value": "Keep"})",
         R"({"ok": true, "result": {"name": "ButtonSaveContact", "properties": {"caption": "Keep"}}})"},
        {"set a property the class lacks",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "property": "x"})",
         R"({"ok": false, "error": "Unknown property 'x' for Button"})"},
        {"set without a property",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "value": "Keep"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"set a number that is not finite",
         {R"({"cmd": "add", "kind": "Slider"})"},
         R"({"cmd": "set", "name": "Slider1", "property": "value", "value": "inf"})",
         R"({"ok": false, "error": "'value' takes a finite number"})"},
        {"set a slider to infinity",
         {R"({"cmd": "add", "kind": "Slider"})"},
         R"({"cmd": "set", "name": "Slider1", "property": "maximum", "value": "infinity"})",
         R"({"ok": false, "error": "'maximum' takes a finite number"})"},
        {"set a date without its time",
         {R"({"cmd": "add", "kind": "DatePicker"})"},
         R"({"cmd": "set", "name": "DatePicker1", "property": "date", "value": "2026-03-01"})",
         R"({"ok": false, "error": "“2026-03-01” is not a date and time."})"},
        {"set a date without its zone",
         {R"({"cmd": "add", "kind": "DatePicker"})"},
         R"({"cmd": "set", "name": "DatePicker1", "property": "date", "value": "2026-03-01T09:30:00"})",
         R"({"ok": false, "error": "“2026-03-01T09:30:00” is not a date and time."})"},
        {"set a value that cannot be read for the property",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "property": "isVisible", "value": null})",
         R"({"ok": false, "error": "'isVisible' cannot take null: it takes true or false."})"},
        {"set a name from a list",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "property": "name", "value": ["a"]})",
         R"({"ok": false, "error": "'name' cannot take a list: it takes a text."})"},
        {"set hides on a word that is not a yes",
         {R"({"cmd": "set", "name": "TextFieldCity", "property": "visible", "value": "nope"})"},
         R"({"cmd": "inspect", "name": "TextFieldCity"})",
         R"({"result": {"isVisible": false}})"},
        {"rename trims",
         {},
         R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "  Saver  "})",
         R"({"ok": true, "result": "Saver"})"},
        {"set a name no save can keep",
         {},
         R"({"cmd": "set", "name": "ButtonSaveContact", "property": "name", "value": "Save/Close"})",
         R"({"ok": false})"},
        {"rename to a name no save can keep",
         {},
         R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Save/Close"})",
         R"({"ok": false})"},
        {"rename without a new name",
         {},
         R"({"cmd": "rename", "name": "ButtonSaveContact"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"delete",
         {R"({"cmd": "delete", "name": "TextFieldCity"})"},
         R"({"cmd": "inspect", "name": "TextFieldCity"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"move to the front",
         {},
         R"({"cmd": "move", "name": "TextFieldCity", "index": 0})",
         R"({"ok": true, "result": ["TextFieldCity", "TextFieldName", "TextFieldCompany", "ButtonFromContacts",
             "DividerNewContact", "ButtonSaveContact"]})"},
        {"move without an index",
         {},
         R"({"cmd": "move", "name": "TextFieldCity"})",
         R"({"ok": false, "error": "Missing index"})"},
        {"duplicate with no control selected",
         {},
         R"({"cmd": "duplicate"})",
         R"({"ok": false, "error": "Only controls can be duplicated."})"},
        {"duplicate a named control",
         {},
         R"({"cmd": "duplicate", "name": "TextFieldCity"})",
         R"({"ok": true, "result": {"kind": "TextField", "properties": {"caption": "City"}}})"},
        {"copy", {}, R"({"cmd": "copy", "name": "TextFieldCity"})", R"({"ok": true, "result": true})"},
        {"paste what was copied",
         {R"({"cmd": "copy", "name": "TextFieldCity"})"},
         R"({"cmd": "paste"})",
         R"({"ok": true, "result": {"kind": "TextField", "properties": {"caption": "City"}}})"},
        {"paste with nothing copied",
         {},
         R"({"cmd": "paste"})",
         R"({"ok": false, "error": "Clipboard is empty"})"},
        {"remove a screen",
         {},
         R"({"cmd": "removescreen", "name": "screengallery"})",
         R"({"ok": false, "error": "Unknown screen"})"},
        {"duplicate a screen",
         {},
         R"({"cmd": "duplicatescreen", "name": "ScreenGallery"})",
         R"({"ok": true})"},
        {"folder add",
         {},
         R"({"cmd": "folder", "name": "  Onboarding\t"})",
         R"({"ok": true, "result": "Onboarding"})"},
        {"folder move into no folder",
         {},
         R"({"cmd": "folder", "action": "move", "screen": "ScreenGallery", "name": "Nowhere"})",
         R"j({"ok": true, "result": "ScreenGallery → (loose)"})j"},
        {"folder rename onto a name in use",
         {},
         R"({"cmd": "folder", "action": "Rename", "name": "Contacts", "to": "Planning"})",
         R"({"ok": false, "error": "Could not rename Contacts"})"},
        {"folder with another action",
         {},
         R"({"cmd": "folder", "action": "sort"})",
         R"({"ok": false, "error": "action is one of: add, rename, remove, move"})"},
    });
}

// Covers the dirty flag and the undo history, as seen by a project that has not been saved to a
// folder.
TEST(RemoteCommandsTest, HistoryAndFiles)
{
    // The undo and redo answers give the sizes of both lists after the command has run. One rename
    // makes one entry, so undoing it answers undo 0 and redo 1, and redoing it turns that round to
    // undo 1 and redo 0. Reload needs a folder to read from, so it is refused before the first
    // save.
    runCases({
        {"a fresh project is clean", {}, R"({"cmd": "dirty"})", R"({"ok": true, "result": false})"},
        {"an edit makes it dirty",
         {R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})"},
         R"({"cmd": "dirty"})",
         R"({"ok": true, "result": true})"},
        {"undo",
         {R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})"},
         R"({"cmd": "undo"})",
         R"({"ok": true, "result": {"undo": 0, "redo": 1}})"},
        {"undo brings the name back",
         {R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})", R"({"cmd": "undo"})"},
         R"({"cmd": "inspect", "name": "ButtonSaveContact"})",
         R"({"ok": true})"},
        {"redo",
         {R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})", R"({"cmd": "undo"})"},
         R"({"cmd": "redo"})",
         R"({"ok": true, "result": {"undo": 1, "redo": 0}})"},
        {"reload before any save",
         {},
         R"({"cmd": "reload"})",
         R"({"ok": false, "error": "Project was never saved"})"},
    });
}

// Follows one project through save, edit, reload and a second save. The steps share one fixture
// and build on each other: reload can only find what the first save wrote.
TEST(RemoteCommandsTest, SavingToAFolderAndReadingItBack)
{
    RemoteFixture f;
    // The test does not create the Saved folder above the project folder, so the save has to
    // succeed with a path whose parent this test never made.
    const QString folder = f.dir.filePath(u"Saved/Cardlane.kelvaster"_qs);
    // The command is built with QJsonDocument instead of a literal because the path is known only
    // at run time and may hold characters that JSON must escape. The answer is compared
    // completely: a save returns the folder it wrote to.
    EXPECT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"save"_qs}, {u"to"_qs, folder}}).toJson()),
              RemoteControl::okAnswer(folder));
    EXPECT_TRUE(QFileInfo::exists(folder + u"/project.json"_qs));
    EXPECT_EQ(f.send(R"({"cmd": "dirty"})"), parse(R"({"ok": true, "result": false})"));
    // A successful save makes the folder the project's own path, which is what later lets reload,
    // and a save without "to", work.
    EXPECT_EQ(f.send(R"({"cmd": "state"})").value(u"result"_qs).toObject().value(u"path"_qs).toString(),
              folder);

    // This edit exists in memory alone, so it tells a real reload from one that does nothing: if
    // ButtonSaveContact is found again afterwards, the contents came from the disk.
    f.send(R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})");
    EXPECT_EQ(f.send(R"({"cmd": "reload"})"), parse(R"({"ok": true, "result": true})"));
    EXPECT_EQ(f.send(R"({"cmd": "inspect", "name": "ButtonSaveContact"})").value(u"ok"_qs), true);
    // Dirty answers true after a reload, even though the contents were just read from the folder.
    // A caller must therefore not take false as the sign that a reload worked; the reload's own
    // answer says that.
    EXPECT_EQ(f.send(R"({"cmd": "dirty"})"), parse(R"({"ok": true, "result": true})"));
    // Saving again into the project's own folder is fine.
    EXPECT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"save"_qs}, {u"to"_qs, folder}}).toJson()),
              RemoteControl::okAnswer(folder));
}

// Checks both sides of the length limit for a text property and that a refused text leaves the
// stored one as it was.
TEST(RemoteCommandsTest, ATextLongerThanTheInspectorTakesIsRefusedAndNothingChanges)
{
    RemoteFixture f;
    // Built from the constant, so the text sits exactly at the limit and the test still tries the
    // boundary if the constant changes.
    const QString longest(ObjectProperties::longestPropertyText, u'a');
    // Sends a caption of the given text and returns the whole answer. Going through QJsonObject
    // keeps the text intact whatever characters it holds.
    const auto setText = [&](const QString& text) {
        return f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"set"_qs},
                                                {u"name"_qs, u"ButtonSaveContact"_qs},
                                                {u"property"_qs, u"caption"_qs},
                                                {u"value"_qs, text}})
                          .toJson());
    };
    // The limit itself is allowed. This step also gives the caption a known value, which the last
    // check needs in order to show that the refusal changed nothing.
    EXPECT_EQ(setText(longest).value(u"ok"_qs), true);
    // One character more than the limit is the smallest text that must be refused.
    const QJsonObject refused = setText(longest + u'a');
    EXPECT_EQ(refused.value(u"ok"_qs), false);
    // Only the opening words are compared, so the rest of the sentence, where the limit can be
    // told, may vary with the constant.
    EXPECT_TRUE(refused.value(u"error"_qs).toString().startsWith(u"A text here may hold at most"_qs))
        << refused.value(u"error"_qs).toString().toStdString();
    const QJsonObject shown = f.send(R"({"cmd": "inspect", "name": "ButtonSaveContact"})");
    // The caption must still be the text from the accepted command. A text cut to fit would also
    // have the right length, but it could not come with the refusal checked above.
    EXPECT_EQ(shown.value(u"result"_qs)[u"properties"_qs][u"caption"_qs].toString(), longest);
}

// Breaks the project's folder in two ways, first its file and then the folder itself, and expects
// each refusal to carry a reason while the open project survives. The second half relies on the
// path set by the save at the start.
TEST(RemoteCommandsTest, ARefusedSaveOrReloadAnswersWithTheStoresSentence)
{
    RemoteFixture f;
    const QString folder = f.dir.filePath(u"Cardlane.kelvaster"_qs);
    // ASSERT stops the test here, since the lines below overwrite a file in this folder and later
    // remove the folder; without a successful save they would have nothing to work on.
    ASSERT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"save"_qs}, {u"to"_qs, folder}}).toJson()),
              RemoteControl::okAnswer(folder));
    // Without "to", a save goes to the folder of the last save and answers with that path.
    EXPECT_EQ(f.send(R"({"cmd": "save"})"), RemoteControl::okAnswer(folder));

    // The project's file can no longer be read: the reload says why, and the open project stays.
    {
        // The inner block matters: the QFile is flushed and closed when it goes out of scope, so
        // the reload that follows reads the damaged contents from disk and not the old ones.
        QFile project(folder + u"/project.json"_qs);
        ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // JSON that breaks off after a key cannot be parsed, so the file exists and opens but does
        // not hold a project.
        project.write("{\"name\": ");
    }
    // An unsaved name used as a marker. If the failed reload had replaced or emptied the open
    // project, an object called Saver could not be found afterwards.
    f.send(R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Saver"})");
    const QJsonObject reload = f.send(R"({"cmd": "reload"})");
    EXPECT_EQ(reload.value(u"ok"_qs), false);
    const QString reason = reload.value(u"error"_qs).toString();
    EXPECT_TRUE(reason.startsWith(u"Could not open: "_qs)) << reason.toStdString();
    // Makes sure a reason follows the prefix. "Could not open: " has 16 characters, so the
    // sentence must be longer than 26; the prefix alone, or with a word or two, would not pass.
    EXPECT_GT(reason.size(), QStringLiteral("Could not open: ").size() + 10) << reason.toStdString();
    EXPECT_EQ(f.send(R"({"cmd": "inspect", "name": "Saver"})").value(u"ok"_qs), true);

    // The folder is taken away and a file put in its place: the save is refused, in the store's words,
    // and the project stays unsaved.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        // An ordinary file at the folder's path means no directory can be made there, so the save
        // has to fail on the file system itself. The block closes the file before the save is
        // tried.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    const QJsonObject save = f.send(R"({"cmd": "save"})");
    EXPECT_EQ(save.value(u"ok"_qs), false);
    // The message is dereferenced in the next check, so its presence is asserted first; a missing
    // message ends the test instead of reading an empty value.
    ASSERT_TRUE(f.store->statusMessage());
    // The remote answer and the store's own message must be the same text, so a script reads the
    // very sentence the store holds and not a second wording of it.
    EXPECT_EQ(save.value(u"error"_qs).toString(), *f.store->statusMessage());
    EXPECT_TRUE(save.value(u"error"_qs).toString().startsWith(u"Could not save: "_qs));
    // A refused save must not clear the dirty flag, since the edits are still in memory alone.
    EXPECT_EQ(f.send(R"({"cmd": "dirty"})"), parse(R"({"ok": true, "result": true})"));
}

// Checks two rules for scripts: the event loop runs between their steps, and the number of
// commands is limited.
TEST(RemoteCommandsTest, AScriptGivesTheEventLoopATurnPerStepAndHasALength)
{
    RemoteFixture f;
    // Makes a script of the given length out of "dirty" commands. These only ask a question, so
    // the steps leave the project alone and the test measures nothing but the running of the
    // script.
    const auto script = [](int steps) {
        QJsonArray commands;
        for (int i = 0; i < steps; ++i)
            commands.append(QJsonObject{{u"cmd"_qs, u"dirty"_qs}});
        return QJsonDocument(QJsonObject{{u"cmd"_qs, u"script"_qs}, {u"commands"_qs, commands}}).toJson();
    };
    // A timer that fires on every turn of the event loop counts the turns the script gave it.
    int turns = 0;
    // Declared after the counter, so it is destroyed before it; the connected lambda holds a
    // reference to `turns` and must not fire once that is gone.
    QTimer everyTurn;
    // In Qt a timer with interval 0 fires each time the event loop has handled its waiting events,
    // which makes its timeouts a count of turns.
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, [&] { ++turns; });
    everyTurn.start();
    // (Waited for by its answer: a timer of every turn never lets the event loop settle.)
    const QJsonObject answered = f.sendAndWait(script(200));
    // Stopped before the next send, because a timer that always has work would keep the event loop
    // from coming to rest.
    everyTurn.stop();
    EXPECT_EQ(answered.value(u"ok"_qs), true);
    EXPECT_EQ(answered.value(u"result"_qs).toArray().size(), 200);
    // 200 steps have 199 gaps between them, so one turn per gap gives at least 199. Extra turns
    // before the first step or after the last are allowed, hence the lower bound instead of an
    // exact number.
    EXPECT_GE(turns, 199);

    // 1001 is the first length over the limit of 1000. The numbers in the expected sentence are
    // formatted with the default QLocale, so the comparison holds whatever thousands separator the
    // machine uses.
    EXPECT_EQ(f.send(script(1001)),
              RemoteControl::errorAnswer(u"A script may hold at most %1 commands, and this one holds %2. Split it "
                                         "into several command files."_qs.arg(QLocale().toString(1000),
                                                                              QLocale().toString(1001))));
}

// A save into an existing folder that holds other things must be refused before anything is
// written. The test looks at the folder and at the store, since the answer alone would not show a
// half-done save.
TEST(RemoteCommandsTest, SavingNeverWritesOverAFolderThatIsNotAProject)
{
    RemoteFixture f;
    const QString folder = f.dir.filePath(u"Documents"_qs);
    // mkpath makes Documents and the screens folder inside it. The folder has no project.json, and
    // that is the state in which the save must leave it.
    ASSERT_TRUE(QDir().mkpath(folder + u"/screens"_qs));
    QFile letter(folder + u"/screens/letter.txt"_qs);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear Orla");
    // Closing writes the buffered text to disk, so the read after the refused save compares real
    // file contents.
    letter.close();

    EXPECT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"save"_qs}, {u"to"_qs, folder}}).toJson()),
              parse(R"({"ok": false, "error": "Could not save: that folder is not a project folder"})"));
    // Three traces are ruled out in turn: a changed letter, a project.json added to the folder,
    // and a store that took the refused folder as its path. The last would send a later save
    // without "to" to the same place.
    EXPECT_EQ(readFile(folder + u"/screens/letter.txt"_qs), "Dear Orla");
    EXPECT_FALSE(QFileInfo::exists(folder + u"/project.json"_qs));
    EXPECT_EQ(f.send(R"({"cmd": "state"})").value(u"result"_qs).toObject().value(u"path"_qs).toString(),
              QString());
}

// Covers building a flow step by step, its conditions and the wires into it. A missing object,
// trigger, verb, test or branch has its own error, and the rows pin down which one is answered.
TEST(RemoteCommandsTest, HandlersStepsConditionsAndWires)
{
    // One appended step, named for its result: ButtonSaveContact already has one, so the flow then
    // holds two, numbered 0 and 1. It serves as the command under test in one row and as setup in
    // others.
    const QByteArray twoSteps = R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})";
    // In the answers, `steps` counts the top level: with two Branch steps and a haptic put inside
    // one, it stays 2. The `holder` chooses among the branches: 0 takes the first, 7 is past the
    // end and takes the last. The wire row shows that step numbers reach inside arms as well,
    // since step 2 is the haptic nested under two branches. A condition on step 2 of a two-step
    // flow is one past the end and is refused, telling the count. Verbs and tests are taken by
    // name or by phrase.
    runCases({
        {"action replaces the flow",
         {},
         R"({"cmd": "action", "name": "ButtonSaveContact", "trigger": "Tapped",
             "verb": "SaveRecord", "table": "Contacts"})",
         R"({"ok": true, "result": {"steps": 1, "readout": ["Save the fields on this screen into Contacts"]}})"},
        {"action with a verb by its title",
         {},
         R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "save record to"})",
         R"({"ok": true, "result": {"steps": 1}})"},
        {"action with an unknown verb",
         {},
         R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Fly"})",
         R"({"ok": false, "error": "Unknown verb"})"},
        {"action on an object without events",
         {},
         R"({"cmd": "action", "name": "NavigationBarNewContact", "verb": "GoBack"})",
         R"({"ok": false, "error": "Unknown trigger"})"},
        {"action on an unknown object",
         {},
         R"({"cmd": "action", "name": "Nobody", "verb": "GoBack"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"step appends", {}, twoSteps, R"({"ok": true, "result": {"steps": 2,
             "readout": ["Run SaveContact with “Contact saved.” as confirmation", "Play a short haptic"]}})"},
        {"step into a word it does not know",
         {},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "GoBack", "into": "maybe"})",
         R"({"ok": false, "error": "into takes yes, no, loop, case or arm"})"},
        {"step into a branch the flow lacks",
         {},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "GoBack", "into": "Yes"})",
         R"({"ok": false, "error": "That flow has no step to go inside"})"},
        {"a step without a value socket takes no wire",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Branch"})",
          R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "Branch"})",
          R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic", "into": "no", "holder": -1})"},
         R"({"cmd": "wire", "name": "ButtonSaveContact", "step": 2, "from": "TextFieldName"})",
         R"({"ok": false, "error": "Play Haptic has no value socket"})"},
        {"step into the then-arm of the first branch",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Branch"})",
          R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "Branch"})"},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic", "into": "yes", "holder": 0})",
         R"({"ok": true, "result": {"steps": 2, "readout": ["If — a question is still missing —: play a short haptic",
             "If — a question is still missing —: nothing"]}})"},
        {"step into the else-arm of the last branch",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Branch"})",
          R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "Branch"})"},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic", "into": "no", "holder": 7})",
         R"({"ok": true, "result": {"steps": 2, "readout": ["If — a question is still missing —: nothing",
             "If — a question is still missing —: nothing, otherwise play a short haptic"]}})"},
        {"condition past the end of the flow",
         {twoSteps},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 2, "test": "IsOn"})",
         R"({"ok": false, "error": "No such step — this flow has 2"})"},
        {"condition by its phrase",
         {twoSteps},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "subject": "TextFieldName", "test": "is not empty"})",
         R"j({"ok": true, "result": {"readout": ["Run SaveContact with “Contact saved.” as confirmation",
             "Play a short haptic (only if TextFieldName is not empty)"]}})j"},
        {"condition on a variable the project lacks",
         {},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "test": "is", "variable": "Seen"})",
         R"({"ok": false, "error": "Unknown variable"})"},
        {"condition with an unknown test",
         {},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "test": "is big"})",
         R"({"ok": false, "error": "Unknown test"})"},
        {"condition on a flow that does not exist",
         {},
         R"({"cmd": "condition", "name": "TextFieldName", "test": "IsEmpty"})",
         R"({"ok": false, "error": "Unknown handler"})"},
        {"condition cleared needs no test",
         {twoSteps,
          R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "test": "IsOn", "subject": "SwitchAllDay"})"},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "clear": true})",
         R"({"ok": true, "result": {"readout": ["Run SaveContact with “Contact saved.” as confirmation", "Play a short haptic"]}})"},
        {"wire from a text field's first property",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "ShowAlert"})"},
         R"({"cmd": "wire", "name": "ButtonSaveContact", "from": "TextFieldName"})",
         R"({"ok": true, "result": {"wire": "TextFieldName.Text"}})"},
        {"wire from an unknown object",
         {},
         R"({"cmd": "wire", "name": "ButtonSaveContact", "from": "Nobody"})",
         R"({"ok": false, "error": "Unknown source object"})"},
    });
}

// Covers making and changing tables and modules by name. Both commands create what is missing and
// change what exists, so the same command can be the first or a later one for that name.
TEST(RemoteCommandsTest, TablesAndModules)
{
    // Module parts that cannot be read are left out without refusing the command. Of Tally's three
    // inputs the one without a name is dropped, leaving Amount and Done; of its three steps the
    // verb Fly is dropped, leaving 2. For SaveContact the single step is Fly, so its steps become
    // 0, while its input stays because the command gives no inputs. Changing the columns of Notes
    // also changes the headings of the list bound to it, which is read through inspect.
    runCases({
        {"a new table",
         {},
         R"({"cmd": "table", "name": "Visits", "columns": ["Name", "Phone"]})",
         R"({"ok": true, "result": {"name": "Visits", "columns": ["Name", "Phone"], "rows": 0, "source": "Local"}})"},
        {"rows are fitted to the columns",
         {R"({"cmd": "table", "name": "Visits", "columns": ["Name", "Phone"]})"},
         R"({"cmd": "table", "name": "Visits", "csv": "x,y\nz,w\nq,r", "rows": [["a", "b", "c"], ["a"]]})",
         R"({"ok": true, "result": {"rows": 2}})"},
        {"a web source with its kind capitalised",
         {},
         R"({"cmd": "table", "name": "Leads", "source": {"kind": "web", "url": "https://example.org/leads",
             "recordsPath": "data.items"}})",
         R"({"ok": true, "result": {"source": "https://example.org/leads", "rows": 1}})"},
        {"a table without a name",
         {},
         R"({"cmd": "table", "columns": ["A"]})",
         R"({"ok": false, "error": "Missing table name"})"},
        {"a bound list follows its table's columns",
         {R"({"cmd": "table", "name": "Notes", "columns": ["Who", "What", "When", "Where"]})"},
         R"({"cmd": "inspect", "name": "ListBoxNotes"})",
         R"({"result": {"properties": {"columnHeadings": ["Who", "What", "When", "Where"]}}})"},
        {"a new module",
         {},
         R"({"cmd": "module", "name": "Tally", "inputs": ["Amount", {"name": "Done", "kind": "boolean"}, {"kind": "Number"}],
             "steps": [{"verb": "PlayHaptic"}, {"verb": "Fly"}, {"verb": "show alert", "wire": "Amount"}]})",
         R"({"ok": true, "result": {"name": "Tally", "inputs": ["Amount", "Done"], "steps": 2}})"},
        {"an existing module is changed, not doubled",
         {},
         R"({"cmd": "module", "name": "SaveContact", "steps": [{"verb": "Fly"}]})",
         R"({"ok": true, "result": {"name": "SaveContact", "inputs": ["confirmation"], "steps": 0}})"},
        {"a module without a name",
         {},
         R"({"cmd": "module"})",
         R"({"ok": false, "error": "Missing module name"})"},
    });
}

// Covers commands about the designer's windows, tabs and panels, as opposed to the project's
// contents.
TEST(RemoteCommandsTest, DesignerState)
{
    // Ping counts itself: one dirty before it makes 2, which holds because each row starts with a
    // fresh fixture. The sheet command answers the sheet now showing, so newProject names itself,
    // whereas data opens something other than a sheet and answers "none". The sidebar takes its
    // words in any letter case but not a near miss such as Palettes. A number serves as a yes or
    // no for datasheet, with 0 meaning off. A missing model name is shown as a dash in the error.
    runCases({
        {"ping counts itself",
         {R"({"cmd": "dirty"})"},
         R"({"cmd": "ping"})",
         R"({"ok": true, "result": {"app": "Kelvaster Zoruri", "commands": 2, "modal": ""}})"},
        {"tab", {}, R"({"cmd": "tab"})", R"({"ok": true, "result": "Console"})"},
        {"sheet by its name in any case",
         {},
         R"({"cmd": "sheet", "value": "NewProject"})",
         R"({"ok": true, "result": "newProject"})"},
        {"a window leaves the sheet",
         {},
         R"({"cmd": "sheet", "value": "data"})",
         R"({"ok": true, "result": "none"})"},
        {"the app sheet on a tab",
         {},
         R"({"cmd": "sheet", "value": "app", "tab": "Settings"})",
         R"({"ok": true, "result": "app"})"},
        {"a sheet that does not exist",
         {},
         R"({"cmd": "sheet", "value": "help"})",
         R"({"ok": false, "error": "No sheet called that"})"},
        {"sidebar", {}, R"({"cmd": "sidebar", "value": "palette"})", R"({"ok": true, "result": "Palette"})"},
        {"sidebar with a wrong word",
         {},
         R"({"cmd": "sidebar", "value": "Palettes"})",
         R"({"ok": false, "error": "value is Inspector or Palette"})"},
        {"datasheet off", {}, R"({"cmd": "datasheet", "value": 0})", R"({"ok": true, "result": false})"},
        {"openmodules on a module",
         {},
         R"({"cmd": "openmodules", "name": "SaveContact"})",
         R"({"ok": true, "result": true})"},
        {"importparts needs a model",
         {},
         R"({"cmd": "importparts", "name": "ButtonSaveContact", "folder": "/tmp"})",
         R"({"ok": false, "error": "No model called ButtonSaveContact"})"},
        {"importparts without a name",
         {},
         R"({"cmd": "importparts"})",
         R"({"ok": false, "error": "No model called —"})"},
        {"papers of a project without papers", {}, R"({"cmd": "papers"})", R"({"ok": true, "result": []})"},
    });
}

// Dismissing the sheet of a start window that holds no project would close the window, and with the
// last window the program a script drives: it is refused; with a project the sheet goes.
TEST(RemoteCommandsTest, SheetNoneOnAnUntouchedStartWindowIsRefused)
{
    // The state is set through the store, not by commands, to get exactly a start window: marked
    // as a placeholder, its new-project sheet up and nothing edited.
    RemoteFixture f;
    f.store->setIsPlaceholder(true);
    f.store->setActiveSheet(ProjectStore::ActiveSheet::newProject);
    // The refusal is for an untouched window, so the test first makes sure that the two setters
    // above did not count as unsaved changes.
    ASSERT_FALSE(f.store->hasUnsavedChanges());
    // The expected answer is two raw strings joined by the compiler. The backslashes before the
    // quotes belong to the JSON and not to C++, since a raw string passes them on unchanged.
    EXPECT_EQ(f.send(R"({"cmd": "sheet", "value": "none"})"),
              parse(R"({"ok": false, "error": "The start window has no project yet, and dismissing its sheet would )"
                    R"(close it: choose a starter (\"starter\") or open a project first."})"));
    // The refusal must also have had no effect: the sheet is still up and the window is still a
    // placeholder.
    EXPECT_EQ(f.store->activeSheet(), ProjectStore::ActiveSheet::newProject);
    EXPECT_TRUE(f.store->isPlaceholder());

    // The flag is the one thing changed between the two sends, so the different answer to the same
    // command can be put down to it.
    f.store->setIsPlaceholder(false);
    EXPECT_EQ(f.send(R"({"cmd": "sheet", "value": "none"})"), parse(R"({"ok": true, "result": "none"})"));
    EXPECT_EQ(f.store->activeSheet(), std::nullopt);
}

// Compares whole lists against the demo: screens, one screen's objects, modules and the
// navigator's folders. The positions used here, such as screen 1 and module 0, follow the order in
// the demo project.
TEST(RemoteCommandsTest, ListsOfScreensObjectsAndModules)
{
    RemoteFixture f;
    const QJsonArray screens = f.send(R"({"cmd": "screens"})").value(u"result"_qs).toArray();
    // The length is compared with the store's own list, so every screen must be listed; being an
    // ASSERT, it also stops the test before entries are read by position.
    ASSERT_EQ(screens.size(), f.store->project()->screens.size());
    // Compared completely, unlike the screen rows in the tables above, so this entry settles the
    // full set of keys that a screen is described with.
    EXPECT_EQ(screens.at(1).toObject(),
              parse(R"({"name": "ScreenGallery", "title": "Gallery", "showNavigationBar": true,
        "showTabBar": false, "isStart": false, "navigationBar": "NavigationBarGallery", "barButtons": [], "tabs": [],
        "fields": ["Label LabelGalleryIntro", "PhotoGrid PhotoGridPortraits"]})"));

    const QJsonArray objects =
        f.send(R"({"cmd": "objects", "screen": "ScreenNewContact"})").value(u"result"_qs).toArray();
    QStringList names;
    for (const auto& object : objects)
        names.append(object.toObject().value(u"name"_qs).toString());
    // The order is part of the check: the screen itself, its navigation bar, its bar buttons, the
    // form, and then the form's fields from top to bottom.
    EXPECT_EQ(names,
              (QStringList{u"ScreenNewContact"_qs, u"NavigationBarNewContact"_qs,
                           u"BarButtonCancelContact"_qs, u"ScrollFormNewContact"_qs, u"TextFieldName"_qs,
                           u"TextFieldCompany"_qs, u"TextFieldCity"_qs, u"ButtonFromContacts"_qs,
                           u"DividerNewContact"_qs, u"ButtonSaveContact"_qs}));

    const QJsonArray modules = f.send(R"({"cmd": "modules"})").value(u"result"_qs).toArray();
    ASSERT_FALSE(modules.isEmpty());
    // The expected list is wrapped in an object under the key x and taken out again, because parse
    // gives back an object and the value to compare is an array.
    EXPECT_EQ(modules.at(0).toObject().value(u"usedBy"_qs),
              parse(R"({"x": ["ListBoxContacts_RowSelected"]})").value(u"x"_qs));
    EXPECT_EQ(modules.at(0).toObject().value(u"steps"_qs), 4);

    const QJsonArray groups = f.send(R"({"cmd": "navigator"})").value(u"result"_qs).toArray();
    // Three groups are asserted before the one at position 1 is read. Its screens are compared in
    // order, so moving a screen within the folder shows up here as well.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(1).toObject(), parse(R"({"folder": "Contacts", "screens": ["ScreenContacts",
        "ScreenContactDetail", "ScreenCompany", "ScreenNewContact"]})"));
}

// Covers the variable command with its four actions. Successful answers return the whole list of
// variables after the change, so a row can see a side effect on another variable too.
TEST(RemoteCommandsTest, Variables)
{
    // Uses every key of the add action at once. "Yes/No" is stored as boolean, the number 1 counts
    // as a yes for remember, and since no places are given the answer shows the default of 2.
    const QByteArray addSeen =
        R"({"cmd": "variable", "action": "add", "name": "Seen", "type": "Yes/No", "starts": "no", "remember": 1})";
    // Two adds without names give Value and Value2, and a type nobody knows becomes text. Places
    // are held between 0 and 6: 9 becomes 6 and -3 becomes 0. A variable on a screen is not
    // remembered even when asked. Names are one name whatever their letter case, so SEEN collides
    // with Seen and "seen" finds it, but a screen must be written exactly. The 1001-character
    // names are put together with QByteArray, one character over the limit that the error states.
    runCases({
        {"none yet", {}, R"({"cmd": "variable"})", R"({"ok": true, "result": []})"},
        {"add with every key",
         {},
         addSeen,
         R"({"ok": true, "result": [{"name": "Seen", "type": "boolean", "scope": "app", "starts": "no",
             "places": 2, "remembered": true}]})"},
        {"add twice without a name",
         {R"({"cmd": "variable", "action": "add"})"},
         R"({"cmd": "variable", "action": "ADD", "type": "no such type"})",
         R"({"ok": true, "result": [
             {"name": "Value", "type": "text", "scope": "app", "starts": "", "places": 2, "remembered": false},
             {"name": "Value2", "type": "text", "scope": "app", "starts": "", "places": 2, "remembered": false}]})"},
        {"add on a screen, which nothing outlives",
         {},
         R"({"cmd": "variable", "action": "add", "screen": "ScreenNewContact", "remember": true})",
         R"({"ok": true, "result": [{"name": "Value", "type": "text", "scope": "ScreenNewContact", "starts": "",
             "places": 2, "remembered": false}]})"},
        {"add on a screen of another case",
         {},
         R"({"cmd": "variable", "action": "add", "screen": "screennewcontact"})",
         R"({"ok": false, "error": "Unknown screen screennewcontact"})"},
        {"a name in use adds nothing",
         {addSeen},
         R"({"cmd": "variable", "action": "add", "name": "SEEN", "starts": "5"})",
         R"({"ok": false, "error": "There is already a variable called Seen: names that differ only in letter case are one name in the app."})"},
        {"a name longer than a name may be adds nothing",
         {},
         "{\"cmd\": \"variable\", \"action\": \"add\", \"name\": \"" + QByteArray(1001, 'v') + "\"}",
         R"({"ok": false, "error": "A name may have at most 1,000 characters, and this one has 1,001."})"},
        {"nor renames",
         {addSeen},
         "{\"cmd\": \"variable\", \"action\": \"set\", \"name\": \"Seen\", \"to\": \"" + QByteArray(1001, 'v') + "\"}",
         R"({"ok": false, "error": "A name may have at most 1,000 characters, and this one has 1,001."})"},
        {"set by a name of any case, the type and the name at once",
         {addSeen},
         R"({"cmd": "variable", "action": "set", "name": "seen", "type": "amount", "starts": "0", "places": 9,
             "remember": false, "to": " Total "})",
         R"({"ok": true, "result": [{"name": "Total", "type": "amount", "scope": "app", "starts": "0",
             "places": 6, "remembered": false}]})"},
        {"set places below one",
         {addSeen},
         R"({"cmd": "variable", "action": "set", "name": "Seen", "places": -3})",
         R"({"ok": true, "result": [{"name": "Seen", "places": 0, "type": "boolean", "scope": "app",
             "starts": "no", "remembered": true}]})"},
        {"set an unknown variable",
         {},
         R"({"cmd": "variable", "action": "set", "name": "Seen", "to": "Other"})",
         R"({"ok": false, "error": "Unknown variable"})"},
        {"remove",
         {addSeen},
         R"({"cmd": "variable", "action": "remove", "name": "Seen"})",
         R"({"ok": true, "result": []})"},
        {"remove an unknown variable",
         {},
         R"({"cmd": "variable", "action": "remove"})",
         R"({"ok": false, "error": "Unknown variable"})"},
        {"another action",
         {},
         R"({"cmd": "variable", "action": "rename"})",
         R"({"ok": false, "error": "variable takes list, add, set or remove"})"},
        {"an edit marks the project",
         {R"({"cmd": "variable", "action": "add"})"},
         R"({"cmd": "dirty"})",
         R"({"ok": true, "result": true})"},
        {"a condition on a variable named in another case",
         {addSeen},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "test": "IsOn", "variable": "SEEN",
             "subject": "TextFieldName"})",
         R"j({"ok": true, "result": {"readout": ["Run SaveContact with “Contact saved.” as confirmation (only if Seen is on)"]}})j"},
    });
}

// A variable is added only under the name asked for: a name it cannot take adds nothing and changes
// nothing, and the answer says why.
TEST(RemoteCommandsTest, AVariableNameThatCannotBeTakenAddsNothing)
{
    // The Variables table already checks the sentence of this refusal; here the store is looked
    // at, which an answer cannot show.
    RemoteFixture f;
    const QJsonObject refused = f.send(
        "{\"cmd\": \"variable\", \"action\": \"add\", \"name\": \"" + QByteArray(1001, 'v') + "\"}");
    EXPECT_EQ(refused.value(u"ok"_qs), false);
    // An empty list rules out a variable added under a shortened or a made-up name, and the
    // missing unsaved changes rule out an edit that was made and taken back.
    EXPECT_TRUE(f.store->project()->variables.isEmpty());
    EXPECT_FALSE(f.store->hasUnsavedChanges());
}

// A condition holds its variable by name, so a rename has to rewrite the steps that use it;
// otherwise they would point at a name the project no longer has.
TEST(RemoteCommandsTest, RenamingAVariableRenamesTheStepsThatNameIt)
{
    RemoteFixture f;
    // The order matters: the condition command refuses an unknown variable, so the variable must
    // exist before the step can name it, and the rename has to come last.
    f.send(R"({"cmd": "variable", "action": "add", "name": "Seen"})");
    f.send(R"({"cmd": "condition", "name": "ButtonSaveContact", "test": "IsOn", "variable": "Seen"})");
    f.send(R"({"cmd": "variable", "action": "set", "name": "Seen", "to": "Opened"})");
    // Looked up in the store after the commands and not through inspect, because the test needs
    // the stored condition itself and not its readout.
    const auto button = remote::objectNamed(u"ButtonSaveContact"_qs, *f.store);
    ASSERT_TRUE(button);
    const auto step = button->handler(ActionTrigger::tapped)->steps.first();
    // The condition is optional on a step, so its presence is asserted before its variable name is
    // read.
    ASSERT_TRUE(step->condition);
    EXPECT_EQ(step->condition->variableName, u"Opened"_qs);
}

// The flow and module commands go through the store's own step operations: one undo brings back
// what the designer held before, and the selected trigger follows as it does for an edit by hand.
TEST(RemoteCommandsTest, FlowAndModuleEditsAreUndoneLikeEditsByHand)
{
    // A row is an edit and a reading command that shows its effect. The reading is taken three
    // times, before, after and after undo, so the row needs no expected text of its own.
    struct UndoCase
    {
        const char* what;
        QByteArray edit;
        // Must be a command whose answer contains what the edit changes: inspect for an object's
        // flow, modules for a module.
        QByteArray check;
    };
    // Shared by the rows that edit this button's flow. The row for a new flow reads TextFieldName
    // instead, as that is the object it adds a handler to.
    const QByteArray original = R"({"cmd": "inspect", "name": "ButtonSaveContact"})";
    // The rows include edits that create something, a flow or a module, since undo must then
    // remove it again and not just restore old values. The last row changes the summary, icon,
    // inputs and steps in one command.
    const QList<UndoCase> cases{
        {"action", R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "GoBack"})", original},
        {"step", R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "GoBack", "text": "x"})", original},
        {"step on a new flow", R"({"cmd": "step", "name": "TextFieldName", "verb": "GoBack"})",
         R"({"cmd": "inspect", "name": "TextFieldName"})"},
        {"module",
         R"({"cmd": "module", "name": "SaveContact", "summary": "S", "steps": [{"verb": "GoBack"}]})",
         R"({"cmd": "modules"})"},
        {"new module", R"({"cmd": "module", "name": "Tally", "steps": [{"verb": "GoBack"}]})",
         R"({"cmd": "modules"})"},
        {"module with every part",
         R"({"cmd": "module", "name": "SaveContact", "summary": "S", "icon": "star", "inputs": ["Amount"],
             "steps": [{"verb": "ShowAlert", "text": "Hi", "wire": "Amount"}, {"verb": "GoBack"}]})",
         R"({"cmd": "modules"})"},
    };
    for (const UndoCase& c : cases) {
        RemoteFixture f;
        // Taken from the untouched project and compared as a whole with the reading after undo, so
        // anything the undo leaves behind in that answer is noticed.
        const QJsonObject before = f.send(c.check);
        const qint64 revision = f.store->revision();
        ASSERT_TRUE(f.send(c.edit).value(u"ok"_qs).toBool()) << c.what;
        EXPECT_GT(f.store->revision(), revision) << c.what;
        // Guards the final comparison: if the edit did not show in this reading, the reading after
        // undo would equal the first one without proving anything.
        EXPECT_NE(f.send(c.check), before) << c.what;
        // Undo 0 and redo 1 mean that the whole command was a single entry. A module command
        // recording its summary, icon and steps separately would leave undo entries behind.
        EXPECT_EQ(f.send(R"({"cmd": "undo"})"), parse(R"({"ok": true, "result": {"undo": 0, "redo": 1}})"))
            << c.what;
        EXPECT_EQ(f.send(c.check), before) << c.what;
    }

    RemoteFixture f;
    // Cleared so that the check can tell a selection made by the command from one that was there
    // already.
    f.store->setSelectedTrigger(std::nullopt);
    f.send(R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "GoBack"})");
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped);
    // Cleared again, because the step command above has just selected the same trigger and the
    // action would otherwise pass without doing anything.
    f.store->setSelectedTrigger(std::nullopt);
    f.send(R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "GoBack"})");
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::tapped);
    // Going inside a step leaves the selected trigger as it was.
    f.store->setSelectedTrigger(std::nullopt);
    // Gives the flow a branch for the next command to go into. Appending at the top level selects
    // the trigger, so the selection is cleared once more before the command that is really
    // checked.
    f.send(R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "Branch"})");
    f.store->setSelectedTrigger(std::nullopt);
    // With no holder given, the step goes into a branch of this flow; the one just appended is the
    // only one, since the action before it replaced the flow with a single GoBack.
    f.send(R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "GoBack", "into": "yes"})");
    EXPECT_EQ(f.store->selectedTrigger(), std::nullopt);
}

// Moving a control is the canvas's own drop: one undo step, made on the control's own screen while
// another screen stays shown.
TEST(RemoteCommandsTest, MovingAControlIsOneUndoStepOnItsOwnScreen)
{
    // Works on the store beside the commands, because the undo count and the screen on show are
    // not part of the move's answer.
    RemoteFixture f;
    ProjectStore& store = *f.store;
    // Reads the field names from the project anew at each call, so the same lambda serves before
    // the move, after it and after the undo. It goes through all screens by name, as
    // ScreenNewContact is not the one on show.
    const auto order = [&] {
        QStringList names;
        for (const auto& screen : store.project()->screens)
            if (screen->name == u"ScreenNewContact"_qs)
                for (const auto& field : screen->scrollForm->fields)
                    names.append(field->name);
        return names;
    };
    const QStringList before = order();
    ASSERT_EQ(before.size(), 6);
    // If the city field already stood first, moving it to index 0 would change nothing and the
    // check after the move would pass for the wrong reason.
    ASSERT_NE(before.first(), u"TextFieldCity"_qs);
    // Remembered to show that editing another screen's control does not bring that screen into
    // view.
    const QUuid shown = store.currentScreenID();
    const qint64 undos = store.undoCount();

    ASSERT_TRUE(f.send(R"({"cmd": "move", "name": "TextFieldCity", "index": 0})").value(u"ok"_qs).toBool());
    EXPECT_EQ(order().first(), u"TextFieldCity"_qs);
    // Exactly one more than before: an edit that took the field out and put it back as two entries
    // would give two, and a single undo would then leave the field missing.
    EXPECT_EQ(store.undoCount(), undos + 1);
    EXPECT_EQ(store.currentScreenID(), shown);

    f.send(R"({"cmd": "undo"})");
    // The whole order is compared, not just the first name, so the city field must be back in its
    // old place among the six.
    EXPECT_EQ(order(), before);
}

// What the table and module commands leave in the project, beyond what their answers count.
TEST(RemoteCommandsTest, TableRowsAndModuleStepsAsStored)
{
    // The two commands are run for their effect and their answers are not looked at; what counts
    // is the stored table and module.
    RemoteFixture f;
    ProjectStore& store = *f.store;
    f.send(R"({"cmd": "table", "name": "Visits", "columns": ["Name", "Phone"]})");
    // The second command names the same table, so it fills Visits instead of making another one,
    // and the columns from the first command stay because it gives none.
    f.send(R"({"cmd": "table", "name": "Visits", "rows": [["a", "b", "c"], ["a"]]})");
    const auto visits = store.project()->schema.table(u"Visits"_qs);
    ASSERT_TRUE(visits);
    // With two columns, the row a, b, c loses its third cell and the row with just a gets an empty
    // second one, so each stored row is as wide as the table. The null QString compares equal to
    // an empty one in Qt.
    EXPECT_EQ(visits->sampleRows, (QList<QStringList>{{u"a"_qs, u"b"_qs}, {u"a"_qs, QString()}}));

    // The first step sets every value a step can take from this command in one go, among them a
    // module name that does not exist. The second names a real module, so both outcomes of that
    // lookup are seen.
    f.send(
        R"({"cmd": "module", "name": "Tally", "inputs": [{"name": "Count", "kind": "number"}, {"name": "Flag", "kind": "yes/no"}],
               "steps": [{"verb": "ShowAlert", "wire": "Count", "module": "Nowhere", "text": "Hi", "bool": false,
                          "number": 2.5, "target": "TextFieldName", "table": "Visits"},
                         {"verb": "CallModule", "module": "SaveContact"}]})");
    const auto tally = store.project()->moduleNamed(u"Tally"_qs);
    ASSERT_TRUE(tally);
    // The module command also makes the module the one being edited, as opening it by hand would.
    EXPECT_EQ(store.editingModuleID(), tally->id);
    ASSERT_EQ(tally->parameters.size(), 2);
    EXPECT_EQ(tally->parameters[0]->kind, ModuleParameter::Kind::number);
    EXPECT_EQ(tally->parameters[0]->defaultValue, QString());
    // The input kind "yes/no" is not read as a boolean here and falls back to text. Variables
    // differ: for them the same word gives the type boolean.
    EXPECT_EQ(tally->parameters[1]->kind, ModuleParameter::Kind::text);
    ASSERT_EQ(tally->steps.size(), 2);
    const ActionRule& alert = *tally->steps[0];
    // The wire named Count matches an input of the module, so it is stored as a reference to that
    // parameter and not as an object's property.
    EXPECT_EQ(alert.valueRef, ValueRef::parameter(u"Count"_qs));
    // A module name that is not found leaves the step without a module, but does not refuse the
    // command or drop the step.
    EXPECT_EQ(alert.moduleID, std::nullopt);
    EXPECT_EQ(alert.stringValue, u"Hi"_qs);
    EXPECT_FALSE(alert.boolValue);
    EXPECT_EQ(alert.numberValue, 2.5);
    // Names in a command are turned into ids when the step is stored, so both sides are compared
    // as ids; the table two lines below, in contrast, is kept by its name.
    EXPECT_EQ(alert.targetObjectID, remote::objectNamed(u"TextFieldName"_qs, store)->id);
    EXPECT_EQ(alert.targetTable, u"Visits"_qs);
    EXPECT_EQ(tally->steps[1]->moduleID, store.project()->moduleNamed(u"SaveContact"_qs)->id);
}

// The module command writes the modules window's rows in the remote's mode: an icon is stored as the
// script gave it, none included, where the window's row stores the default icon for none.
TEST(RemoteCommandsTest, TheModuleCommandStoresItsIconAsGiven)
{
    // One fixture for all the cases, so the second command meets the star stored by the first and
    // must replace it with nothing.
    RemoteFixture f;
    ProjectStore& store = *f.store;
    // A row is a command and the icon expected in the store afterwards. An empty QString stands
    // for no icon, whether the command gives an empty text or does not mention the icon at all.
    const struct
    {
        QByteArray command;
        QString icon;
    } cases[] = {
        {R"({"cmd": "module", "name": "SaveContact", "icon": "star"})", u"star"_qs},
        {R"({"cmd": "module", "name": "SaveContact", "icon": ""})", QString()},
        {R"({"cmd": "module", "name": "SaveContact", "summary": "Keeps it"})", QString()},
    };
    for (const auto& c : cases) {
        // Adds the command to failures inside this turn of the loop, since the checks themselves
        // would not tell which row they belong to.
        SCOPED_TRACE(c.command.toStdString());
        ASSERT_TRUE(f.send(c.command).value(u"ok"_qs).toBool());
        EXPECT_EQ(store.project()->moduleNamed(u"SaveContact"_qs)->icon, c.icon);
    }
    const auto module = store.project()->moduleNamed(u"SaveContact"_qs);
    // The same empty icon through the store's own setter takes the other path: there it becomes
    // the default icon. The contrast shows that the remote command does not simply pass its icon
    // through this setter.
    ASSERT_TRUE(store.setModuleProperty(module->id, u"icon", QString()));
    EXPECT_EQ(module->icon, KelvaModule::defaultIcon());
}

// Further edits to flows: replacing a long one, going into a loop, and taking a wire off again.
TEST(RemoteCommandsTest, MoreFlowEdits)
{
    // Used four times as setup, which brings the button's flow to five steps, so that the
    // replacing action has more than one to remove.
    const QByteArray haptic = R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})";
    // An action leaves one step however many there were. An empty "into" counts as none given: the
    // haptic is added behind the Branch, giving 2 steps, whereas into "loop" puts it inside
    // ForEachRow and the count stays 1. Clearing the wire leaves the alert without a text, which
    // the readout shows as a dash.
    runCases({
        {"action leaves one step of a long flow",
         {haptic, haptic, haptic, haptic},
         R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "playhaptic"})",
         R"({"ok": true, "result": {"steps": 1, "readout": ["Play a short haptic"]}})"},
        {"an empty into adds at the end",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Branch"})"},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic", "into": ""})",
         R"({"ok": true, "result": {"steps": 2}})"},
        {"a loop body",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "ForEachRow", "table": "Contacts"})"},
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic", "into": "loop"})",
         R"({"ok": true, "result": {"steps": 1}})"},
        {"a condition by a greater-than phrase",
         {},
         R"({"cmd": "condition", "name": "ButtonSaveContact", "subject": "TextFieldName", "test": "IS GREATER THAN",
             "value": "3"})",
         R"j({"ok": true, "result": {"readout": ["Run SaveContact with “Contact saved.” as confirmation (only if TextFieldName is greater than 3)"]}})j"},
        {"wire cleared",
         {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "ShowAlert"})",
          R"({"cmd": "wire", "name": "ButtonSaveContact", "from": "TextFieldName", "property": "value"})"},
         R"({"cmd": "wire", "name": "ButtonSaveContact", "clear": true})",
         R"({"ok": true, "result": {"readout": ["Show the message —"]}})"},
    });
}

// Covers the commands that run the app in the preview or talk to a phone. No phone is ready in
// these tests, so the phone commands are checked for their refusals and for their resting state.
TEST(RemoteCommandsTest, PreviewAndPhoneCommands)
{
    // Commands that act on the running app are refused in design mode; rows that want another
    // error first switch to preview, or they would get this one. Mode knows one word: "Preview" in
    // any letter case turns it on, and anything else, even previewing, goes back to design. A
    // device can be given by its size with an x or a times sign, with or without spaces, so 402 x
    // 874 finds its device, but 402x lacks the height and is refused.
    runCases({
        {"mode switches to preview by any letter case",
         {},
         R"({"cmd": "mode", "value": "Preview"})",
         R"({"ok": true, "result": "Preview"})"},
        {"mode with another word switches to design",
         {R"({"cmd": "mode", "value": "preview"})"},
         R"({"cmd": "mode", "value": "previewing"})",
         R"({"ok": true, "result": "Design"})"},
        {"tap needs the preview", {}, R"({"cmd": "tap", "name": "ButtonSaveContact"})",
         R"({"ok": false, "error": "Switch to preview first"})"},
        {"type needs the preview", {}, R"({"cmd": "type", "name": "TextFieldName", "text": "Ada"})",
         R"({"ok": false, "error": "Switch to preview first"})"},
        {"toggle needs the preview", {}, R"({"cmd": "toggle", "name": "SwitchFavourites"})",
         R"({"ok": false, "error": "Switch to preview first"})"},
        {"tap of an unknown object",
         {R"({"cmd": "mode", "value": "preview"})"},
         R"({"cmd": "tap", "name": "Nobody"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"tap of an object without events",
         {R"({"cmd": "mode", "value": "preview"})"},
         R"({"cmd": "tap", "name": "NavigationBarNewContact"})",
         R"({"ok": false, "error": "NavigationBar has no events"})"},
        {"area needs the preview", {}, R"({"cmd": "area", "name": "Sales"})",
         R"({"ok": false, "error": "Only while previewing — mode: preview"})"},
        {"area that the project does not have",
         {R"({"cmd": "mode", "value": "preview"})"},
         R"({"cmd": "area", "value": "Sales"})",
         R"({"ok": false, "error": "No area called Sales — there are: "})"},
        {"leaving an area answers the screen on show",
         {R"({"cmd": "mode", "value": "preview"})"},
         R"({"cmd": "area", "name": "OUT"})",
         R"({"ok": true, "result": ""})"},
        {"an app event that does not exist",
         {},
         R"({"cmd": "appevent", "name": "Shaken"})",
         R"({"ok": false, "error": "No app event called that — Launched, PutAway, CameBack, Ended, Turned, AppearanceChanged, NetworkChanged, BatteryLow, MemoryLow"})"},
        {"data situation by its title",
         {},
         R"({"cmd": "data", "value": "empty"})",
         R"({"ok": true, "result": "Empty — No rows — what the first run looks like"})"},
        {"an unknown data situation",
         {},
         R"({"cmd": "data", "value": "crowded"})",
         R"({"ok": false, "error": "Unknown situation — one of: As Designed, Empty, One Row, 500 Rows, Slow Network, No Network"})"},
        {"device by its points",
         {},
         R"({"cmd": "device", "value": "402 x 874"})",
         R"({"ok": true, "result": "iPhone 16 Pro — 402 × 874 pt"})"},
        {"device by its points with the times sign",
         {R"({"cmd": "device", "value": "402×874"})"},
         R"({"cmd": "state"})",
         R"({"result": {"device": "iPhone 16 Pro"}})"},
        {"device with half a size",
         {},
         R"({"cmd": "device", "value": "402x"})",
         R"({"ok": false, "error": "Unknown device — try `{\"cmd\":\"devices\"}` for the list"})"},
        {"dismissalert", {}, R"({"cmd": "dismissalert"})", R"({"ok": true, "result": true})"},
        {"runtime of the silent preview", {}, R"({"cmd": "runtime"})",
         R"({"ok": true, "result": {"screen": "", "canGoBack": false}})"},
        {"fetch of an unknown table", {}, R"({"cmd": "fetch", "name": "contacts"})",
         R"({"ok": false, "error": "Unknown table"})"},
        {"fetch of a table kept in the project answers the store's reason",
         {},
         R"({"cmd": "fetch", "name": "Tasks"})",
         R"({"ok": false, "error": "Tasks is a local table — type its rows here."})"},
        {"removetest outside the tests without a text", {}, R"({"cmd": "removetest", "index": -1})",
         R"({"ok": false, "error": "No such test"})"},
        {"reports without a ready phone", {}, R"({"cmd": "reports"})",
         R"({"ok": false, "error": "No phone is running the player"})"},
        {"live without a ready phone", {}, R"({"cmd": "live", "device": "iPhone 16"})",
         R"({"ok": false, "error": "No phone is running the player — run this project on one first"})"},
        {"live off", {}, R"({"cmd": "live", "off": true})", R"({"ok": true, "result": {"live": false}})"},
        {"livestate", {}, R"({"cmd": "livestate"})",
         R"({"ok": true, "result": {"live": false, "device": "", "pushes": 0, "error": ""}})"},
        {"walk of an unknown object", {}, R"({"cmd": "walk", "name": "Nobody"})",
         R"({"ok": false, "error": "Unknown object"})"},
        {"try of an object without events", {}, R"({"cmd": "try", "name": "NavigationBarNewContact"})",
         R"({"ok": false, "error": "NavigationBar has no events"})"},
    });
}

// Covers the flow board, where nodes are picked first and a later command works on the pick.
// Picking and acting are separate commands, so most rows need the pick in their setup.
TEST(RemoteCommandsTest, FlowBoardCommands)
{
    // Picks the node at position 0, the button's own Call Module step; the board answers that name
    // as `step`.
    const QByteArray pickFirst = R"({"cmd": "flow", "name": "ButtonSaveContact", "step": 0})";
    // After a delete the pick is 0. A duplicate turns the one-step flow into 2 steps. A module can
    // be made from two nodes or more, so the row with one picked node gets the store's sentence,
    // while picking 0 and 1 gives a module of 2 steps. Extract works on a whole handler without
    // any pick and tells a missing handler from an empty one.
    runCases({
        {"board with nothing picked", {}, R"({"cmd": "board"})",
         R"({"ok": true, "result": {"picked": 0, "wholeScreen": false}})"},
        {"board reports the picked node",
         {pickFirst},
         R"({"cmd": "board"})",
         R"({"ok": true, "result": {"picked": 1, "trigger": "Tapped", "step": "Call Module"}})"},
        {"board deletes the picked node",
         {pickFirst},
         R"({"cmd": "board", "do": "delete"})",
         R"({"ok": true, "result": {"picked": 0, "step": "Call Module"}})"},
        {"board duplicates the picked node",
         {pickFirst, R"({"cmd": "board", "do": "duplicate"})"},
         R"({"cmd": "flow", "name": "ButtonSaveContact"})",
         R"({"ok": true, "result": {"steps": 2}})"},
        {"board deselects",
         {pickFirst},
         R"({"cmd": "board", "do": "deselect"})",
         R"({"ok": true, "result": {"picked": 0}})"},
        {"makemodule without two picked nodes answers the store's reason",
         {pickFirst},
         R"({"cmd": "makemodule", "name": "Saving"})",
         R"({"ok": false, "error": "Pick two nodes or more to give them a name."})"},
        {"makemodule of two following nodes",
         {R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})",
          R"({"cmd": "flow", "name": "ButtonSaveContact", "steps": [0, 1]})"},
         R"({"cmd": "makemodule", "name": "Saving"})",
         R"({"ok": true, "result": {"module": "Saving", "steps": 2}})"},
        {"extract a handler into a module", {}, R"({"cmd": "extract", "name": "BarButtonCancelContact", "as": "Cancel"})",
         R"({"ok": true, "result": {"module": "Cancel", "steps": 2}})"},
        {"extract of an unknown object", {}, R"({"cmd": "extract", "name": "Nobody"})",
         R"({"ok": false, "error": "Unknown handler"})"},
        {"extract of an empty handler", {}, R"({"cmd": "extract", "name": "TextFieldCity"})",
         R"({"ok": false, "error": "Nothing to extract"})"},
    });
}

// Covers opening starters and the example project, and the commands that answer even when there is
// nothing for them to do.
TEST(RemoteCommandsTest, StartersExamplesAndTests)
{
    // A starter's title is matched without regard to spaces or letter case, so TabApp and "list
    // and detail" are both found. The name given becomes the project's name; without one it is My
    // App. An alert command with no dialog up still answers ok and says so in its result.
    runCases({
        {"starter by its title without spaces",
         {},
         R"({"cmd": "starter", "value": "TabApp", "name": "Shop"})",
         R"({"ok": true, "result": {"project": "Shop"}})"},
        {"starter by its title in other letter case",
         {R"({"cmd": "starter", "value": "list and detail"})"},
         R"({"cmd": "state"})",
         R"({"result": {"project": "My App"}})"},
        {"an unknown starter", {}, R"({"cmd": "starter", "value": "Shop"})",
         R"({"ok": false, "error": "Unknown starter"})"},
        {"addressbook opens the example",
         {},
         R"({"cmd": "addressbook"})",
         R"({"ok": true, "result": {"screens": 7}})"},
        {"alert without a dialog", {}, R"({"cmd": "alert", "button": "OK"})",
         R"({"ok": true, "result": "no alert is up"})"},
        {"activate", {}, R"({"cmd": "activate"})", R"({"ok": true, "result": true})"},
    });
}

// Checks how saved tests are listed with their last results, then removes them one by one. The
// removals depend on each other, because the positions move up as tests go.
TEST(RemoteCommandsTest, TestsAnswerTheirVerdictsAndAreRemovedByIndexOrSentence)
{
    RemoteFixture f;
    AppTest saved{QUuid::createUuid(), u"Saving a contact shows it in the list"_qs, {}, false, {}, {u"quickly"_qs}};
    AppTest never{QUuid::createUuid(), u"The dashboard opens"_qs, {}, false, {}, {}};
    // Put straight into the project and not made by a command, so the sentences, ids and unclear
    // words are known exactly.
    f.store->project()->tests = {saved, never};
    // Results are matched to tests by id. Only the first test gets one, which leaves the second to
    // show how a test without a result is listed.
    f.store->setTestResults({{saved.id, TestResult{TestResult::Verdict::failed, std::nullopt,
                                                   u"The list stayed empty."_qs, {u"Tapped Save"_qs}}}});
    // Both entries carry the same keys: a test without a result answers "not run" with an empty
    // reason and trail instead of leaving them out.
    EXPECT_EQ(f.send(R"({"cmd": "tests"})"), parse(R"({"ok": true, "result": [
        {"sentence": "Saving a contact shows it in the list", "steps": [], "unclear": ["quickly"],
         "verdict": "failed", "reason": "The list stayed empty.", "trail": ["Tapped Save"]},
        {"sentence": "The dashboard opens", "steps": [], "unclear": [],
         "verdict": "not run", "reason": "", "trail": []}]})"));

    // With two tests the valid positions are 0 and 1, so index 2 finds nothing and the sentence
    // decides. It removes the second test, not the first.
    EXPECT_EQ(f.send(R"({"cmd": "removetest", "index": 2, "text": "The dashboard opens"})"),
              parse(R"({"ok": true, "result": true})"));
    ASSERT_EQ(f.store->project()->tests.size(), 1);
    // The sentence was just removed, so the same text now finds nothing, and the remaining test
    // must not be taken in its place.
    EXPECT_EQ(f.send(R"({"cmd": "removetest", "text": "The dashboard opens"})"),
              parse(R"({"ok": false, "error": "No such test"})"));
    EXPECT_EQ(f.send(R"({"cmd": "removetest", "index": 0})"), parse(R"({"ok": true, "result": true})"));
    EXPECT_TRUE(f.store->project()->tests.isEmpty());
}

// Checks that a step's values are judged before anything is stored, for single steps, for a
// replaced flow and for a module's list of steps.
TEST(RemoteCommandsTest, AStepValueTheGapsRefuseIsRefusedAndNothingChanges)
{
    // Unlike the tables run by runCases, a row here also implies a look at the store: a refusal
    // must leave its revision and undo history alone.
    struct Refusal
    {
        const char* what;
        QByteArray command;
        QString error; // empty: taken
    };
    // Accepted rows stand beside the refused ones to mark where each rule ends. A radius of 0 is
    // taken and -5 is not. ExplodeModel takes -1, as its number is no radius. The text for a place
    // is checked as a coordinate only under the option for one: "48.13, x" is refused, while a
    // town name passes as an address. In the refused module the first step is fine, yet the
    // summary and that step must not be kept either.
    const Refusal cases[] = {
        {"a radius below nothing",
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "WatchRadius", "number": -5})",
         u"A radius is a distance: type 0 or more metres."_qs},
        {"a radius of nothing", R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "WatchRadius", "number": 0})",
         QString()},
        {"a search radius below nothing, replacing the flow",
         R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "SearchPlaces", "number": -0.5})",
         u"A radius is a distance: type 0 or more metres."_qs},
        {"a coordinate that reads as none",
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "AddPin", "option": "A coordinate",
             "place": "48.13, x"})",
         u"\u201C48.13, x\u201D is no coordinate: write the latitude and the longitude, as 48.13, 11.57."_qs},
        {"a coordinate", R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "AddPin", "option": "A coordinate",
             "place": "48.13, 11.57"})",
         QString()},
        {"an address where the pin takes one",
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "AddPin", "option": "An address",
             "place": "Ottobrunn"})",
         QString()},
        {"a number of a step without a radius",
         R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "ExplodeModel", "number": -1})", QString()},
        // A module's steps are held to the same gaps: the whole command is refused before any change.
        {"a radius below nothing in a module's steps",
         R"({"cmd": "module", "name": "Tally", "summary": "Counts", "steps": [{"verb": "GoBack"},
             {"verb": "WatchRadius", "number": -5}]})",
         u"A radius is a distance: type 0 or more metres."_qs},
        {"a radius of nothing in a module's steps",
         R"({"cmd": "module", "name": "Tally", "steps": [{"verb": "WatchRadius", "number": 0}]})", QString()},
    };
    for (const Refusal& c : cases) {
        RemoteFixture f;
        // Read before the command, since a fresh project need not start at 0; the checks below
        // compare for no change instead of for a number.
        const qint64 revision = f.store->revision();
        const qint64 undo = f.store->undoCount();
        const QJsonObject answer = f.send(c.command);
        // Accepted rows end here. They do change the project, so the comparisons of revision and
        // undo count further down would be wrong for them.
        if (c.error.isEmpty()) {
            EXPECT_TRUE(answer.value(u"ok"_qs).toBool())
                << c.what << ": " << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
            continue;
        }
        EXPECT_EQ(answer, RemoteControl::errorAnswer(c.error)) << c.what;
        // Both counters are needed: the revision shows any change to the project, and the undo
        // count shows an entry recorded for a command that was refused.
        EXPECT_EQ(f.store->revision(), revision) << c.what;
        EXPECT_EQ(f.store->undoCount(), undo) << c.what;
    }
}
