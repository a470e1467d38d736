/*
 * Sends "run" commands to the remote control and checks both the JSON answer and what reached the
 * device tooling. A fake tooling stands in for real simulators: each test fills its device list
 * and outcome, hands it to the fixture, and keeps a shared pointer to read back what was delivered
 * or listed. The tooling has to be set up before the command is sent.
 */
#include "remote/RemoteSupport.h"
#include "support/FakeDeviceTooling.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemoteRunTest, RunPicksTheDeviceByExactNameAndRuntime)
{
    struct Case
    {
        const char* command;
        const char* answer;
    };
    // With no device named, A is chosen; "iOS 18.2" alone leaves only B. An empty device name
    // counts as a name that matches nothing, unlike an absent one. The last case pairs a name and
    // a runtime that both exist, but on different devices.
    const Case cases[] = {
        {R"({"cmd": "run"})",
         R"({"ok": true, "result": {"device": "iPhone 17 Pro", "runtime": "iOS 26.3"}})"},
        {R"({"cmd": "RUN", "runtime": "iOS 18.2"})",
         R"({"ok": true, "result": {"device": "iPhone 17 Pro", "runtime": "iOS 18.2"}})"},
        {R"({"cmd": "run", "device": "iPhone SE", "runtime": "iOS 26.3"})",
         R"({"ok": true, "result": {"device": "iPhone SE", "runtime": "iOS 26.3"}})"},
        {R"({"cmd": "run", "device": "iphone 17 pro"})",
         R"({"ok": false, "error": "No simulator matches that name and runtime"})"},
        {R"({"cmd": "run", "device": ""})",
         R"({"ok": false, "error": "No simulator matches that name and runtime"})"},
        {R"({"cmd": "run", "device": "iPhone SE", "runtime": "iOS 18.2"})",
         R"({"ok": false, "error": "No simulator matches that name and runtime"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto tooling = std::make_shared<FakeDeviceTooling>();
        tooling->simulators = {
            {u"A"_qs, u"iPhone 17 Pro"_qs, u"iOS 26.3"_qs, true, RunDevice::Kind::simulator},
            {u"B"_qs, u"iPhone 17 Pro"_qs, u"iOS 18.2"_qs, false, RunDevice::Kind::simulator},
            {u"C"_qs, u"iPhone SE"_qs, u"iOS 26.3"_qs, false, RunDevice::Kind::simulator}};
        RemoteFixture f(std::nullopt, true, false, tooling);
        const QJsonObject answer = f.sendAndWait(c.command);
        EXPECT_EQ(answer, parse(c.answer)) << compact(answer);
        // A refused command must deliver nothing, yet it still counts as a command below.
        EXPECT_EQ(tooling->delivered.size(), answer.value(u"ok"_qs).toBool() ? 1 : 0);
        EXPECT_EQ(f.remote->commandCount(), 1);
    }
}

TEST(RemoteRunTest, AFailedRunAnswersTheRunnersLastMessage)
{
    auto tooling = std::make_shared<FakeDeviceTooling>();
    tooling->simulators = {{u"A"_qs, u"iPhone 17 Pro"_qs, u"iOS 26.3"_qs, true, RunDevice::Kind::simulator}};
    tooling->outcome = {false, u"The simulator would not boot."_qs};
    RemoteFixture f(std::nullopt, true, false, tooling);
    const QJsonObject answer = f.sendAndWait(R"({"cmd": "run"})");
    EXPECT_EQ(answer.value(u"ok"_qs), false);
    // Compared with the store's own message, so the wording may change without breaking the test.
    EXPECT_EQ(answer.value(u"error"_qs), f.store->devices().lastMessage().value_or(QString()))
        << compact(answer);
    // An empty error would equal a missing message above, so that match is ruled out here.
    EXPECT_FALSE(answer.value(u"error"_qs).toString().isEmpty());

    // Without any device at all the list is refreshed first, and still nothing matches.
    auto none = std::make_shared<FakeDeviceTooling>();
    RemoteFixture empty(std::nullopt, true, false, none);
    EXPECT_EQ(empty.sendAndWait(R"({"cmd": "run"})"),
              parse(R"({"ok": false, "error": "No simulator matches that name and runtime"})"));
    // One listing means the refresh took place and was not repeated when it came back empty.
    EXPECT_EQ(none->listings, 1);
}
