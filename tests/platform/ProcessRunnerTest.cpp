#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(ProcessRunnerTest, RunsAProgramByPathAndGivesItsStatusAndOutputs)
{
    struct Case
    {
        const char* what;
        QString executable;
        QStringList arguments;
        int status;
        QByteArray output;
        std::optional<QString> errorText; // none: any text that is not empty
    };
    const Case cases[] = {
        // The arguments reach the program as they are: no shell reads them.
        {"output", u"/bin/echo"_qs, {u"a b"_qs, u"$HOME;"_qs}, 0, "a b $HOME;\n", QString()},
        {"a failing program", u"/bin/ls"_qs, {u"/no/such/place"_qs}, 2, {}, std::nullopt},
        {"a program that is not there", u"/no/such/tool"_qs, {}, -1, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessRunner::Result result = ProcessRunner::run(c.executable, c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        EXPECT_FALSE(result.timedOut);
        if (c.errorText)
            EXPECT_EQ(result.errorText, *c.errorText);
        else
            EXPECT_FALSE(result.errorText.isEmpty());
    }
}

TEST(ProcessRunnerTest, AProgramPastItsTimeLimitIsStopped)
{
    const ProcessRunner::Result result =
        ProcessRunner::run(u"/bin/sleep"_qs, {u"30"_qs}, std::chrono::milliseconds(200));
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.errorText, u"/bin/sleep did not end within 1 second and was stopped."_qs);

    const ProcessRunner::Result quick =
        ProcessRunner::run(u"/bin/echo"_qs, {u"x"_qs}, std::chrono::seconds(20));
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.output, "x\n");
}

TEST(ProcessRunnerTest, OutputThatIsNotUtf8ReadsAsNoText)
{
    EXPECT_EQ((ProcessRunner::Result{0, "caf\xc3\xa9", {}, false}.outputText()), u"café"_qs);
    EXPECT_EQ((ProcessRunner::Result{0, "caf\xe9", {}, false}.outputText()), QString());
}
