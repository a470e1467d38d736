// App tests said about the trading example's own texts: every label's text, said after "shows"
// with or without quotes, is expected whole (its articles, "and", commas, dashes and currency
// kept), a tap on every button's caption taps a button with that caption, and a label whose text
// begins with an article runs green as it stands and red without the article.
#include "ai/TestSentenceClauses.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "preview/AppTestRunner.h"
#include "preview/PreviewStepPerformer.h"
#include "samples/VidozoExampleBuilder.h"

#include "store/StoreSupport.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

const KelvasterProjectPtr& example()
{
    static const KelvasterProjectPtr project = VidozoExample::build(true);
    return project;
}

struct Labelled
{
    KScreenPtr screen;
    std::shared_ptr<KLabel> label;
};

QList<Labelled> labelsWithText()
{
    QList<Labelled> found;
    for (const auto& screen : example()->screens)
        for (const auto& object : screen->allObjects())
            if (object->kind() == ObjectKind::label && !static_cast<const KLabel&>(*object).text.isEmpty())
                found.append({screen, std::static_pointer_cast<KLabel>(object)});
    return found;
}

QString describedSteps(const TestSentenceParser::Reading& reading)
{
    QStringList lines;
    for (const auto& step : reading.steps)
        lines.append(rawText(step.kind) + u'|' + step.target + u'|' + step.text);
    for (const auto& part : reading.unclear)
        lines.append(u"unclear: "_qs + part);
    return lines.join(u" / "_qs);
}

} // namespace

TEST(VidozoTestSentences, EveryLabelsTextIsExpectedWholeQuotedOrNot)
{
    const auto labels = labelsWithText();
    ASSERT_GT(labels.size(), 50);
    for (const auto& [screen, label] : labels) {
        // Said without quotes, the full stop that ends the sentence is the sentence's.
        const QString unquotedText =
            label->text.endsWith(u'.') ? label->text.chopped(1) : label->text;
        for (const auto& [sentence, expected] :
             {std::pair{label->name + u" shows "_qs + label->text, unquotedText},
              std::pair{label->name + u" shows \""_qs + label->text + u'"', label->text},
              std::pair{label->name + u" zeigt „"_qs + label->text + u"“"_qs, label->text}}) {
            const auto reading = TestSentenceParser::parse(sentence, *example());
            EXPECT_EQ(describedSteps(reading), u"expectWholeText|"_qs + label->name + u'|' + expected)
                << sentence.toStdString();
        }
    }
}

TEST(VidozoTestSentences, EveryButtonsCaptionIsTappedByItself)
{
    qsizetype buttons = 0;
    for (const auto& screen : example()->screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() != ObjectKind::button) continue;
            const QString caption = static_cast<const KButton&>(*object).caption;
            if (caption.trimmed().size() < 2) continue;
            ++buttons;
            for (const QString& sentence : {u"tap "_qs + caption, u"Tippe auf „"_qs + caption + u"“"_qs}) {
                const auto reading = TestSentenceParser::parse(sentence, *example());
                ASSERT_EQ(reading.steps.size(), 1) << sentence.toStdString() << ": " << describedSteps(reading).toStdString();
                EXPECT_TRUE(reading.unclear.isEmpty()) << sentence.toStdString();
                const TestStep& tap = reading.steps.first();
                EXPECT_EQ(tap.kind, TestStep::Kind::tap) << sentence.toStdString();
                KelvasterObjectPtr tapped;
                for (const auto& each : example()->screens)
                    if (!tapped) tapped = each->object(tap.target);
                bool named = false;
                for (const auto& each : example()->screens)
                    for (const auto& candidate : each->allObjects())
                        named = named || (candidate->name == tap.target &&
                                          AppTestRunner::visibleLabel(*candidate).compare(caption, Qt::CaseInsensitive) == 0);
                EXPECT_TRUE(named) << sentence.toStdString() << " tapped " << tap.target.toStdString();
            }
        }
    EXPECT_GT(buttons, 20);
}

// "LabelStampHeading shows The clock" had expected "Clock" and turned red: a label whose text begins
// with an article runs green with it and red without it.
TEST(VidozoTestSentences, ALabelsArticleIsPartOfWhatItShows)
{
    static const QStringList articles{u"The"_qs, u"A"_qs, u"An"_qs};
    qsizetype ran = 0;
    for (const auto& [screen, label] : labelsWithText()) {
        const QString first = label->text.section(u' ', 0, 0);
        if (!articles.contains(first) || label->text.contains(u'.')) continue;
        // What the label shows once its screen is open, as the play itself has it.
        const auto runtime = PreviewRuntime::make({PreviewStepPerformer::make(), {}, {}, {}, {}});
        ASSERT_TRUE(finish(runtime->start(example(), *example()->startScreenID)));
        ASSERT_TRUE(finish(runtime->openScreen(screen->id, example())));
        const bool unchanged = runtime->labelText(*label) == label->text;
        for (const auto& [said, green] :
             {std::pair{label->text, unchanged}, std::pair{label->text.section(u' ', 1), false}}) {
            const QString sentence = u"open "_qs + screen->name + u", then "_qs + label->name + u" shows "_qs + said;
            const auto reading = TestSentenceParser::parse(sentence, *example());
            ASSERT_EQ(reading.steps.size(), 2) << sentence.toStdString() << ": " << describedSteps(reading).toStdString();
            AppTest test;
            test.id = QUuid::createUuid();
            test.sentence = sentence;
            test.steps = reading.steps;
            TestResult result;
            ASSERT_TRUE(finish(AppTestRunner().run(test, example(), std::nullopt).then([&](TestResult made) {
                result = std::move(made);
            })));
            EXPECT_EQ(result.verdict, green ? TestResult::Verdict::passed : TestResult::Verdict::failed)
                << sentence.toStdString() << ": " << result.reason.toStdString();
            ++ran;
        }
    }
    EXPECT_GE(ran, 10);
}
