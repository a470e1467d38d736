/*
 * Checks how a play runs its language steps and what it shows when no model can answer. A step
 * writes its outcome into a text field, and a project setting chooses between a simple substitute,
 * skipping and stopping. Most tests use a fake service that logs its model calls and returns a
 * preset result. That result arrives later, so the field is read only after settle(). Other tests
 * run without a service, call the simple summary directly or use the device's own language
 * detector.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KTextField.h"
#include "preview/DeviceIntelligence.h"
#include "preview/Intelligence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace kv;
using namespace kv::test;

namespace {

// Stands in for the service and its model. The four model calls are logged as one string each,
// while sentiment and language detection are not, so an empty log means only that no model call
// was made.
class FakeIntelligence final : public Intelligence
{
public:
    std::optional<QString> modelUnavailableReason() const override { return reason; }
    QCoro::Task<IntelligenceResult> translate(QString text, QString language) override
    {
        calls.append(u"translate "_qs + text + u" into "_qs + language);
        co_return result;
    }
    QCoro::Task<IntelligenceResult> summarize(QString text, SummaryLength length) override
    {
        calls.append(u"summarize "_qs + text + u" as "_qs + rawText(length));
        co_return result;
    }
    QCoro::Task<IntelligenceResult> rewrite(QString text, RewriteTone tone) override
    {
        calls.append(u"rewrite "_qs + text + u" "_qs + rawText(tone));
        co_return result;
    }
    QCoro::Task<IntelligenceResult> ask(QString question, QString context, AnswerShape shape) override
    {
        // The context starts on a new line, so a test can split the entry into the question and
        // the lines of the table.
        calls.append(u"ask "_qs + question + u" | "_qs + rawText(shape) + u"\n"_qs + context);
        co_return result;
    }
    QString sentimentScoreText(const QString& text) const override
    {
        // Differs from the plain 0 that a play without a service shows, so a test can tell which
        // of the two answered.
        return text.isEmpty() ? u"0.00"_qs : u"0.75"_qs;
    }
    std::optional<QString> dominantLanguage(const QString& text) const override
    {
        if (text.isEmpty()) return std::nullopt;
        return u"de"_qs;
    }

    // Empty means that the model is available.
    std::optional<QString> reason;
    // Read when a call is made, so a test can change it between steps.
    IntelligenceResult result = IntelligenceResult::answer(u"answered"_qs);
    QStringList calls;
};

struct Language : Play
{
    std::shared_ptr<KScreen> home = addScreen(u"Home"_qs);
    std::shared_ptr<KTextField> target = std::make_shared<KTextField>(u"target"_qs);
    std::shared_ptr<FakeIntelligence> model = std::make_shared<FakeIntelligence>();
    Language()
    {
        home->scrollForm->append(target);
        start(home);
        // Stored after start() so that a step which leaves the field alone can be seen by the
        // value old.
        runtime->storeTextValue(u"old"_qs, target->id);
    }
    // Runs one step straight on the runtime, without a trigger. In these tests it returns false
    // only when the model is unavailable and the setting is stop.
    bool perform(ActionVerb verb, const QString& text, std::optional<QString> option = std::nullopt)
    {
        auto made = step(text, verb);
        made->option = option;
        return runtime->performLanguageStep(*made, text, *target, project);
    }
    QString shown() const { return runtime->textValues().value(target->id); }
};

TEST(LanguageSteps, WithoutAService)
{
    Language l;
    // Without a service both steps still succeed: detection empties the field and sentiment writes
    // 0.
    EXPECT_TRUE(l.perform(ActionVerb::detectLanguage, u"Guten Tag"_qs));
    EXPECT_EQ(l.shown(), QString());
    EXPECT_TRUE(l.perform(ActionVerb::sentiment, u"Great"_qs));
    EXPECT_EQ(l.shown(), u"0");

    struct Case
    {
        IntelligenceFallback fallback;
        ActionVerb verb;
        bool result;
        QString shown;
        std::optional<QString> notice;
        std::optional<QString> alert;
    };
    const QString text = u"  First one. Second one."_qs;
    // The simple way differs by verb: translate copies the text with its leading spaces, summarize
    // keeps the first sentence without them, and ask leaves the field as it was. Skip also leaves
    // the field but returns true with a notice; stop returns false and raises an alert instead of
    // a notice.
    const Case cases[] = {
        {IntelligenceFallback::simple, ActionVerb::translate, true, text,
         u"Translate ran the simple way \u2014 no model on this device."_qs, std::nullopt},
        {IntelligenceFallback::simple, ActionVerb::summarize, true, u"First one"_qs,
         u"Summarize ran the simple way \u2014 no model on this device."_qs, std::nullopt},
        {IntelligenceFallback::simple, ActionVerb::ask, true, u"old"_qs,
         u"Ask ran the simple way \u2014 no model on this device."_qs, std::nullopt},
        {IntelligenceFallback::skip, ActionVerb::summarize, true, u"old"_qs,
         u"Summarize skipped \u2014 the device's model is not available."_qs, std::nullopt},
        {IntelligenceFallback::stop, ActionVerb::translate, false, u"old"_qs, std::nullopt,
         u"Translate needs Apple Intelligence, which this device does not have."_qs},
    };
    for (const auto& c : cases) {
        // The rounds share one play, so the field, notice and alert are put back first; otherwise
        // a value from the last round could pass for this one's.
        l.runtime->storeTextValue(u"old"_qs, l.target->id);
        l.runtime->setNotice(std::nullopt);
        l.runtime->setAlertMessage(std::nullopt);
        l.project->appSettings.intelligenceFallback = c.fallback;
        EXPECT_EQ(l.perform(c.verb, text), c.result) << qPrintable(rawText(c.verb));
        EXPECT_EQ(l.shown(), c.shown) << qPrintable(rawText(c.verb));
        EXPECT_EQ(l.runtime->notice(), c.notice) << qPrintable(rawText(c.verb));
        EXPECT_EQ(l.runtime->alertMessage(), c.alert) << qPrintable(rawText(c.verb));
    }
}

TEST(LanguageSteps, WithAServiceButNoModel)
{
    Language l;
    // The service is there but its model is not. Rewrite is refused before it reaches the service,
    // while sentiment and detection need no model and still answer.
    l.model->reason = u"Not ready yet."_qs;
    l.runtime->setIntelligence(l.model);
    l.project->appSettings.intelligenceFallback = IntelligenceFallback::stop;
    EXPECT_FALSE(l.perform(ActionVerb::rewrite, u"hi"_qs));
    EXPECT_TRUE(l.perform(ActionVerb::sentiment, u"Great"_qs));
    EXPECT_EQ(l.shown(), u"0.75");
    EXPECT_TRUE(l.perform(ActionVerb::sentiment, QString()));
    EXPECT_EQ(l.shown(), u"0.00");
    EXPECT_TRUE(l.perform(ActionVerb::detectLanguage, u"Guten Tag"_qs));
    EXPECT_EQ(l.shown(), u"de");
    // No language found clears the field, which still shows de from the step before.
    EXPECT_TRUE(l.perform(ActionVerb::detectLanguage, QString()));
    EXPECT_EQ(l.shown(), QString());
    EXPECT_TRUE(l.model->calls.isEmpty());
}

TEST(LanguageSteps, WithTheModel)
{
    Language l;
    l.runtime->setIntelligence(l.model);
    // The option is matched without regard to case: one sentence is logged below as One sentence.
    EXPECT_TRUE(l.perform(ActionVerb::summarize, u"Long text"_qs, u"one sentence"_qs));
    // The step has returned true, but its answer has not arrived yet.
    EXPECT_EQ(l.shown(), u"old");
    settle();
    EXPECT_EQ(l.shown(), u"answered");
    // Two steps are started before either is settled; the log keeps them in the order they were
    // performed.
    EXPECT_TRUE(l.perform(ActionVerb::translate, u"Hallo"_qs, u"fr"_qs));
    EXPECT_TRUE(l.perform(ActionVerb::rewrite, u"hey"_qs, u"Formal"_qs));
    settle();
    EXPECT_EQ(l.model->calls, (QStringList{u"summarize Long text as One sentence"_qs,
                                           u"translate Hallo into fr"_qs, u"rewrite hey Formal"_qs}));

    QList<QStringList> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({QString::number(i), u"x"_qs});
    l.project->schema.tables.append(table(u"Stock"_qs, {column(u"Item"_qs), column(u"Count"_qs)}, rows));
    l.start(l.home);
    l.runtime->setIntelligence(l.model);
    l.model->calls.clear();
    // Built by hand because perform() sets no table to ask about.
    auto asking = step(u"How many?"_qs, ActionVerb::ask);
    asking->targetTable = u"Stock"_qs;
    asking->option = u"A number"_qs;
    EXPECT_TRUE(l.runtime->performLanguageStep(*asking, u"How many?"_qs, *l.target, l.project));
    settle();
    ASSERT_EQ(l.model->calls.size(), 1);
    const QStringList lines = l.model->calls.first().split(u'\n');
    EXPECT_EQ(lines.at(0), u"ask How many? | A number");
    EXPECT_EQ(lines.at(1), u"Item | Count");
    // Of the 200 rows only the first 60 are sent: one line for the question, one for the column
    // names and rows 0 to 59 make 62.
    EXPECT_EQ(lines.size(), 62);
    EXPECT_EQ(lines.last(), u"59 | x");

    // Here the model looks available and fails only in its answer. The step has already returned
    // true, so the fallback is applied when the answer arrives, and the notice shows the service's
    // own reason.
    l.model->result = IntelligenceResult::unavailable(u"The model gave up."_qs);
    l.project->appSettings.intelligenceFallback = IntelligenceFallback::simple;
    EXPECT_TRUE(l.perform(ActionVerb::translate, u"plain"_qs));
    settle();
    EXPECT_EQ(l.shown(), u"plain");
    EXPECT_EQ(l.runtime->notice(), u"The model gave up.");
}

TEST(LanguageSteps, SimpleSummary)
{
    const QString sentence200 = QString(200, u'a');
    struct Case
    {
        QString text;
        QString summary;
    };
    // The limit is 160 characters: 200 are cut to 160 with an ellipsis added, while exactly 160
    // stay whole. A line break ends a sentence as a full stop does, and a text of nothing but
    // sentence marks comes back unchanged.
    const Case cases[] = {
        {u"Hello world"_qs, u"Hello world"_qs},
        {u"  First one. Second one."_qs, u"First one"_qs},
        {u".!.!"_qs, u".!.!"_qs},
        {QString(), QString()},
        {u"Line one\nLine two"_qs, u"Line one"_qs},
        {sentence200 + u". Next"_qs, QString(160, u'a') + u"\u2026"_qs},
        {QString(160, u'b'), QString(160, u'b')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewRuntime::simpleSummary(c.text, 160), c.summary) << qPrintable(c.text);
}

} // namespace

// The detector is opened once per process, so the missing library is tried in a process of its own;
// it writes what the play shows, which the test reads back.
TEST(LanguageSteps, AMissingLanguageDetectorIsSaidInThePlaysNotice)
{
    // This style runs the test binary anew for the child instead of only forking, so a detector
    // opened by an earlier test is not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The library name is replaced before the service is first used in the child. The line goes to
    // stderr because that is the output matched against the pattern, and it is flushed first
    // because _Exit ends the process without the usual cleanup.
    EXPECT_EXIT(
        {
            DeviceIntelligence::languageDetectorFile() = "libkv-no-such-detector.so.0";
            Language l;
            l.runtime->setIntelligence(DeviceIntelligence::shared());
            l.perform(ActionVerb::detectLanguage, u"Guten Tag, wie geht es Ihnen heute?"_qs);
            std::fprintf(stderr, "shown [%s] notice [%s]\n", qPrintable(l.shown()),
                         qPrintable(l.runtime->notice().value_or(u"none"_qs)));
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        R"(shown \[\] notice \[Language detection needs the library libkv-no-such-detector\.so\.0, which could not be loaded.*Install it to use this\.\])");
}

TEST(LanguageSteps, TheDetectorOfThisSystemLeavesTheNoticeAlone)
{
    // Needs a language detector that can be loaded on the machine running the test.
    Language l;
    l.runtime->setIntelligence(DeviceIntelligence::shared());
    EXPECT_TRUE(l.perform(ActionVerb::detectLanguage, u"Guten Tag, wie geht es Ihnen heute?"_qs));
    EXPECT_EQ(l.shown(), u"de");
    EXPECT_EQ(l.runtime->notice(), std::nullopt);
}
