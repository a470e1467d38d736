// The sentence area reads what the person says into nodes at the end of the flow, leaves a note of
// it on the handler and lists what stayed unclear.

#include "designer/flow/FlowSupport.h"

#include "core/models/behaviour/HandlerNote.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/SentenceArea.h"
#include "designer/kit/ChromeButton.h"
#include "preview/DeviceIntelligence.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Types or dictates sentences into the sentence area of a real sheet and checks the steps, the
// handler's note and the messages that come of them. A sentence goes from the field to a reader
// that answers later; the area is thinking until then, and afterwards the store holds the new
// steps and the handler a note. Tests therefore wait for isThinking() to end before they look. The
// sheet belongs to the fixture and is destroyed before the inherited store it works on, while the
// area is a plain pointer into the sheet.
struct AreaFixture : FlowFixture
{
    std::unique_ptr<WireSheetView> sheet;
    SentenceArea* area = nullptr;

    AreaFixture()
    {
        sheet = std::make_unique<WireSheetView>(*store, saveTarget());
        sheet->resize(1240, 820);
        // Shown for real, since several tests ask isVisible(), which is false for everything
        // inside a hidden sheet.
        sheet->show();
        area = sheet->sentenceArea();
        flowSettle();
    }
    // Reads the store afresh on each call and lists the top level of the flow only; steps nested
    // in then or else lists are not counted.
    QList<ActionVerb> verbs() const
    {
        QList<ActionVerb> out;
        for (const auto& step : store->ownerSteps(saveOwner()))
            out << step->verb;
        return out;
    }
    // Types at the end of whatever the field already holds, so it counts on the previous sentence
    // having been cleared. The ASSERT leaves only this helper when the wait runs out; the calling
    // test goes on.
    void say(const QString& sentence)
    {
        QTest::keyClicks(area->field(), sentence);
        QTest::keyClick(area->field(), Qt::Key_Return);
        ASSERT_TRUE(flowSpinUntil([&] { return !area->isThinking(); }));
        flowSettle();
    }
    // Needs at least one note on the handler, because last() on an empty list is not allowed.
    const HandlerNote& lastNote() const { return save->handler(ActionTrigger::tapped)->notes.last(); }
};

} // namespace

TEST(SentenceArea, AnEnglishSentenceBecomesNodesAtTheEndOfTheFlow)
{
    AreaFixture f;
    const qsizetype before = f.verbs().size();
    f.say(u"buzz and go back"_qs);
    const auto verbs = f.verbs();
    ASSERT_EQ(verbs.size(), before + 2);
    // mid(before) skips the steps the fixture started with, which leaves just the two new ones in
    // spoken order.
    EXPECT_EQ(verbs.mid(before), (QList<ActionVerb>{ActionVerb::playHaptic, ActionVerb::goBack}));
    EXPECT_EQ(f.area->field()->text(), QString());
    EXPECT_FALSE(f.area->problemLabel()->isVisible());
    EXPECT_TRUE(f.area->unclearLines().isEmpty());
    EXPECT_EQ(f.lastNote().text, u"buzz and go back"_qs);
    EXPECT_EQ(f.lastNote().result, u"2 nodes"_qs);
    EXPECT_FALSE(f.lastNote().spoken);
}

TEST(SentenceArea, AGermanSentenceListsWhatStayedUnclear)
{
    AreaFixture f;
    const qsizetype before = f.verbs().size();
    // "und" parts the sentence in two: "Tanze" is not understood and "vibriere" becomes the one
    // new step. The outer blanks are missing from the note checked below.
    f.say(u"  Tanze und vibriere "_qs);
    EXPECT_EQ(f.verbs().mid(before), QList<ActionVerb>{ActionVerb::playHaptic});
    EXPECT_EQ(f.area->unclearLines(),
              QStringList{u"Not understood: \u201CTanze\u201D \u2014 say it differently, or pull a cable into the open."_qs});
    EXPECT_EQ(f.lastNote().text, u"Tanze und vibriere"_qs);
    EXPECT_EQ(f.lastNote().result, u"1 node"_qs);

    // Nothing read at all: the reason, and the note says so.
    f.say(u"Tanze"_qs);
    // Still one line after a second unclear sentence: the list is replaced with each reading, not
    // added to.
    EXPECT_EQ(f.area->unclearLines().size(), 1);
    EXPECT_FALSE(f.area->problemLabel()->isVisible()) << "unclear parts are reason enough";
    EXPECT_EQ(f.lastNote().result, u"no nodes"_qs);
    // Not blank, so it is handed over, yet it holds only a comma and a joining word. No part is
    // left to list as unclear, and the problem label has to give the reason instead.
    f.say(u" , und "_qs);
    EXPECT_TRUE(f.area->unclearLines().isEmpty());
    EXPECT_EQ(f.area->problemLabel()->text(), u"Nothing in that sentence became a step."_qs);
    EXPECT_EQ(f.lastNote().result, u"no nodes"_qs);
}

TEST(SentenceArea, BlankSentencesAndSecondHandOversDoNothing)
{
    AreaFixture f;
    QTest::keyClicks(f.area->field(), u"   "_qs);
    EXPECT_FALSE(f.area->makeNodesButton()->isEnabled());
    // Return is tried as well as the button, as it is a second way to hand over and must refuse
    // blanks too.
    QTest::keyClick(f.area->field(), Qt::Key_Return);
    EXPECT_FALSE(f.area->isThinking());
    EXPECT_EQ(f.save->handler(ActionTrigger::tapped)->notes.size(), 0);

    // setText() replaces the three blanks typed before, where keyClicks() would have added to
    // them.
    f.area->field()->setText(u"buzz"_qs);
    EXPECT_TRUE(f.area->makeNodesButton()->isEnabled());
    QTest::keyClick(f.area->field(), Qt::Key_Return);
    EXPECT_TRUE(f.area->isThinking());
    // isVisibleTo() asks whether the widget would show within the area, whatever the state of the
    // windows above it.
    EXPECT_TRUE(f.area->progress()->isVisibleTo(f.area));
    EXPECT_FALSE(f.area->makeNodesButton()->isVisibleTo(f.area));
    // A second Return while the first reading is under way; the single note at the end shows that
    // it was ignored.
    QTest::keyClick(f.area->field(), Qt::Key_Return);
    ASSERT_TRUE(flowSpinUntil([&] { return !f.area->isThinking(); }));
    EXPECT_EQ(f.save->handler(ActionTrigger::tapped)->notes.size(), 1);
}

TEST(SentenceArea, AFailedReadingKeepsTheSentenceAndLeavesNoNote)
{
    AreaFixture f;
    // Puts in a reader that fails at once, so the error path runs without depending on any
    // sentence or model.
    f.area->setReader([](QString, KelvasterObjectPtr, ActionTrigger, KScreenPtr, std::shared_ptr<KelvasterProject>)
                          -> QCoro::Task<std::expected<SentenceParser::Reading, QString>> {
        co_return std::unexpected(u"The model could not answer."_qs);
    });
    const qsizetype before = f.verbs().size();
    f.say(u"buzz"_qs);
    EXPECT_EQ(f.area->problemLabel()->text(), u"The model could not answer."_qs);
    // Unlike after a successful reading, the text stays in the field and can be handed over again
    // without retyping.
    EXPECT_EQ(f.area->field()->text(), u"buzz"_qs);
    EXPECT_EQ(f.verbs().size(), before);
    EXPECT_TRUE(f.save->handler(ActionTrigger::tapped)->notes.isEmpty());
}

TEST(SentenceArea, DictationOnThisComputerSaysWhyAndTheNextHandOverClearsIt)
{
    AreaFixture f;
    QTest::mouseClick(f.area->micButton(), Qt::LeftButton);
    EXPECT_TRUE(f.area->isListening());
    EXPECT_EQ(f.area->micButton()->property("systemImage").toString(), u"waveform"_qs);
    // The refusal arrives on a later turn of the loop, which is why the listening state and its
    // waveform icon could be seen above.
    ASSERT_TRUE(flowSpinUntil([&] { return !f.area->isListening(); }));
    // This computer never listens: the line is the designer's language service's reason.
    QString reason;
    // Asks the same service for its wording rather than repeating it here. The answer has to come
    // before dictate() returns, or the next line finds the reason empty.
    DeviceIntelligence::forDesigner()->dictate(u"en"_qs, [&](IntelligenceResult result) { reason = result.text; });
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_EQ(f.area->problemLabel()->text(), reason);
    EXPECT_EQ(f.area->micButton()->property("systemImage").toString(), u"mic.fill"_qs);
    f.say(u"buzz"_qs);
    EXPECT_FALSE(f.area->problemLabel()->isVisible());

    // A heard sentence is handed over at once and counts as spoken.
    f.area->setDictation([](const QString&, std::function<void(bool, QString)> answer) { answer(true, u"go back"_qs); });
    QTest::mouseClick(f.area->micButton(), Qt::LeftButton);
    // Waits for both states, because a heard sentence goes on to be read. Looking after listening
    // alone could still find the note of "buzz".
    ASSERT_TRUE(flowSpinUntil([&] { return !f.area->isListening() && !f.area->isThinking(); }));
    EXPECT_EQ(f.lastNote().text, u"go back"_qs);
    EXPECT_TRUE(f.lastNote().spoken);
}

TEST(SentenceArea, TheExampleFollowsTheObjectsExactClassAndTheLanguage)
{
    // The map and the list stand alone, outside any project: the example depends on the object's
    // class and the language only.
    KMap map(u"MapPlaces"_qs);
    KListBox list(u"ListItems"_qs);
    FlowFixture f;
    struct Case
    {
        QLocale::Language language;
        // The expected texts by kind of object; "other" is the fallback, checked with the app
        // object and with the fixture's button.
        QString map, list, screen, other;
    };
    const QList<Case> cases{
        {QLocale::German,
         u"Say what should happen \u2014 \u201Ezeige meinen Standort, markiere Ottobrunn mit einer Nadel\u201C"_qs,
         u"Say what should happen \u2014 \u201EDetail \u00F6ffnen\u201C, \u201Edie Liste laden\u201C"_qs,
         u"Say what should happen \u2014 \u201Edie Liste laden\u201C, \u201EZ\u00E4hler setzen\u201C"_qs,
         u"Say what should happen \u2014 \u201Espeichern, vibrieren, Blatt schlie\u00DFen\u201C"_qs},
        {QLocale::English,
         u"Say what should happen \u2014 \u201Cshow my location, mark Ottobrunn with a pin\u201D"_qs,
         u"Say what should happen \u2014 \u201Copen the detail\u201D, \u201Cload the list\u201D"_qs,
         u"Say what should happen \u2014 \u201Cload the list\u201D, \u201Cset the counter\u201D"_qs,
         u"Say what should happen \u2014 \u201Csave, buzz, close the sheet\u201D"_qs},
        // Any language other than German reads English examples.
        {QLocale::French,
         u"Say what should happen \u2014 \u201Cshow my location, mark Ottobrunn with a pin\u201D"_qs,
         u"Say what should happen \u2014 \u201Copen the detail\u201D, \u201Cload the list\u201D"_qs,
         u"Say what should happen \u2014 \u201Cload the list\u201D, \u201Cset the counter\u201D"_qs,
         u"Say what should happen \u2014 \u201Csave, buzz, close the sheet\u201D"_qs},
    };
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale before;
    for (const auto& c : cases) {
        // Changes the default for the whole process, so it has to come before the fixture below,
        // whose field takes its example when the sheet is opened.
        QLocale::setDefault(QLocale(c.language));
        EXPECT_EQ(SentenceArea::placeholderFor(map), c.map) << c.language;
        EXPECT_EQ(SentenceArea::placeholderFor(list), c.list) << c.language;
        EXPECT_EQ(SentenceArea::placeholderFor(*f.main), c.screen) << c.language;
        EXPECT_EQ(SentenceArea::placeholderFor(*f.project->app), c.other) << c.language;
        // The field of a button's flow shows the example as the window is opened.
        AreaFixture opened;
        EXPECT_EQ(opened.area->field()->placeholderText(), c.other) << c.language;
    }
    // Later tests in the same process would otherwise run in French. The loop uses EXPECT and not
    // ASSERT, so a wrong text does not skip this line.
    QLocale::setDefault(before);
}
