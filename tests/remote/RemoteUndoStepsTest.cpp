// Every edit the remote control makes goes through the store's commands: one change mark, one undo
// step, and Undo gives back the project exactly as it was before the command.

#include "remote/RemoteSupport.h"

#include "storage/ProjectArchive.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace remoteundosteps {

// One row of the table: the commands in before bring the demo to a starting state, and command is
// the single edit that gets measured.
struct Case
{
    // Names the case in failure messages and, with punctuation and spaces turned into underscores,
    // in the test's own name, so two cases must still differ after that change.
    const char* what;
    // Run in this order, and the test stops at the first one not answered with ok. An empty list
    // measures the command on the demo as it was opened.
    QList<QByteArray> before;
    QByteArray command;
};

class RemoteUndoSteps : public testing::TestWithParam<Case>
{
};

// Takes the saved bytes, the undo count and the revision just before the command, then compares
// all three after it: both counters up by exactly one, and the bytes back to the same after a
// single undo.
TEST_P(RemoteUndoSteps, AnEditIsOneMarkAndOneUndoStep)
{
    const Case& c = GetParam();
    RemoteFixture f;
    // These commands travel as before.json, while the measured one uses the default name job.json,
    // so the answers lie in different files.
    for (const QByteArray& before : c.before)
        ASSERT_TRUE(f.send(before, u"before.json"_qs).value(u"ok"_qs).toBool()) << c.what << ": " << before.toStdString();
    // Far enough on that the command's change cannot fold into the one before.
    std::dynamic_pointer_cast<FixedClock>(f.store->clock())->advance(60000);
    // Taken after the preparing commands, not on the fresh demo, because undo has to return to the
    // state they left.
    const QByteArray saved = ProjectArchive::make(*f.store->project()).snapshot();
    const qint64 undo = f.store->undoCount();
    const qint64 revision = f.store->revision();

    const QJsonObject answer = f.send(c.command);
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool())
        << c.what << ": " << QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    // An exact step, not a minimum: a command that edited the store twice would give revision + 2
    // and fail, even if the project ended up right.
    EXPECT_EQ(f.store->revision(), revision + 1) << c.what << ": one change mark";
    EXPECT_EQ(f.store->undoCount(), undo + 1) << c.what;

    // Called once only. If the command had left two undo steps, half of its change would still be
    // in the project when the bytes are compared.
    f.store->undo();
    EXPECT_TRUE(ProjectArchive::make(*f.store->project()).snapshot() == saved) << c.what;
}

// Two commands that put two Branch steps in the button's flow, the first as an action and the
// second as an added step. The case that uses them picks its target with holder 0 and the yes
// side.
const QByteArray branches[] = {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "Branch"})",
                               R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "Branch"})"};
// A single command adding a PlayHaptic step, so that the condition cases have a step 1 to address.
const QByteArray twoSteps = R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})";

// Cases that clear something, a condition or a wire, first set it in before; otherwise there would
// be nothing to take away and no change to undo.
INSTANTIATE_TEST_SUITE_P(
    Commands, RemoteUndoSteps,
    testing::Values(
        Case{"a step with its arguments", {},
             R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "ShowAlert", "text": "Saved"})"},
        Case{"a step into a branch with its arguments", {branches[0], branches[1]},
             R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "ShowAlert", "into": "yes", "holder": 0,
                 "text": "Saved"})"},
        Case{"an action that replaces the flow", {},
             R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "SaveRecord", "table": "Contacts"})"},
        Case{"a condition", {twoSteps},
             R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "subject": "TextFieldName",
                 "test": "is not empty"})"},
        Case{"a condition cleared",
             {twoSteps,
              R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "test": "IsOn", "subject": "SwitchAllDay"})"},
             R"({"cmd": "condition", "name": "ButtonSaveContact", "step": 1, "clear": true})"},
        Case{"a wire", {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "ShowAlert"})"},
             R"({"cmd": "wire", "name": "ButtonSaveContact", "from": "TextFieldName"})"},
        Case{"a wire cut",
             {R"({"cmd": "action", "name": "ButtonSaveContact", "verb": "ShowAlert"})",
              R"({"cmd": "wire", "name": "ButtonSaveContact", "from": "TextFieldName"})"},
             R"({"cmd": "wire", "name": "ButtonSaveContact", "clear": true})"},
        Case{"a module with every part", {},
             R"({"cmd": "module", "name": "SaveContact", "summary": "S", "icon": "", "inputs": ["Amount"],
                 "steps": [{"verb": "ShowAlert", "text": "Hi", "wire": "Amount"}, {"verb": "GoBack"}]})"},
        Case{"a control added at a place", {},
             R"({"cmd": "add", "kind": "Label", "screen": "ScreenNewContact", "index": 0})"},
        Case{"a property set", {}, R"({"cmd": "set", "name": "ButtonSaveContact", "property": "caption", "value": "Keep"})"},
        Case{"a rename", {}, R"({"cmd": "set", "name": "ButtonSaveContact", "property": "name", "value": "ButtonKeep"})"},
        Case{"a new table with its columns, rows and source", {},
             R"({"cmd": "table", "name": "Visits", "columns": ["Who", "When"], "rows": [["Ann", "Monday"]],
                 "source": {"kind": "web", "url": "https://example.com/visits.json", "method": "POST",
                            "headers": {"Accept": "json"}}})"},
        Case{"a table's source and rows", {},
             R"({"cmd": "table", "name": "Contacts", "rows": [["Ann"]], "source": {"kind": "file", "file": "c.csv"}})"}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "a
        // table's source and rows" becomes a_table_s_source_and_rows. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

} // namespace remoteundosteps
