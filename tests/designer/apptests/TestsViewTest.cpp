#include "designer/apptests/TestsView.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/MicButton.h"
#include "storage/ProjectIO.h"
#include "store/ProjectStore.h"
#include "store/TestSentenceReader.h"
#include "support/Eventually.h"
#include "support/GuestHouseHub.h"
#include "support/ProjectFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Reads every sentence as a check of the start screen with one part left unclear, or fails.
class ReaderDouble final : public TestSentenceReader
{
public:
    std::optional<QString> failure;
    QCoro::Task<std::expected<Reading, QString>> read(QString, KelvasterProjectPtr project) override
    {
        if (failure) co_return std::unexpected(*failure);
        TestStep step;
        step.id = QUuid::createUuid();
        step.kind = TestStep::Kind::expectScreen;
        step.target = project->screens.first()->name;
        co_return Reading{{step}, {u"please"_qs}};
    }
};

struct Tab
{
    std::shared_ptr<ReaderDouble> reader = std::make_shared<ReaderDouble>();
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<TestsView> view;

    explicit Tab(KelvasterProjectPtr project = ProjectStore::untitledProject())
    {
        ProjectStore::Services services;
        services.testReader = reader;
        store = std::make_unique<ProjectStore>(std::move(project), std::nullopt, services);
        view = std::make_unique<TestsView>(*store);
        view->resize(600, 500);
        view->show();
    }
    ~Tab() { view.reset(); }
};

QStringList texts(const QList<QLabel*>& labels)
{
    QStringList result;
    for (const auto* label : labels) result << label->text();
    return result;
}

// The hue of the ink a label is written in: 0 to 359 degrees, -1 for a grey.
int inkHue(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText).hsvHue();
}

} // namespace

TEST(TestsViewTest, ASentenceBecomesATestWithItsStepsAndUnclearParts)
{
    Tab t;
    QTest::keyClicks(t.view->field(), u"It opens, please"_qs);
    QTest::keyClick(t.view->field(), Qt::Key_Return);
    ASSERT_TRUE(test::eventually([&] { return !t.view->isReading() && t.store->project()->tests.size() == 1; }));
    const AppTest added = t.store->project()->tests.first();
    EXPECT_FALSE(added.spoken);
    EXPECT_TRUE(t.view->field()->text().isEmpty());
    ASSERT_TRUE(test::eventually([&] { return t.store->testResults().contains(added.id); }));
    QWidget* card = t.view->card(added.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(TestsView::labels(card, u"step"_qs)), QStringList{u"Expect to be on Screen1"_qs});
    EXPECT_EQ(texts(TestsView::labels(card, u"unclear"_qs)),
              QStringList{u"Not understood: \u201Cplease\u201D \u2014 say it differently."_qs});
    EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{u"green"_qs});
}

TEST(TestsViewTest, ASentenceTheReaderRefusesAddsNothingAndSaysWhy)
{
    Tab t;
    t.reader->failure = u"The model is busy."_qs;
    QTest::keyClicks(t.view->field(), u"It opens"_qs);
    QTest::mouseClick(t.view->addButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return !t.view->isReading(); }));
    EXPECT_TRUE(t.store->project()->tests.isEmpty());
    EXPECT_FALSE(t.store->hasUnsavedChanges());
    EXPECT_TRUE(t.view->problemLabel()->isVisible());
    EXPECT_EQ(t.view->problemLabel()->text(), u"The model is busy."_qs);
    EXPECT_EQ(t.view->field()->text(), u"It opens"_qs) << "the sentence stays for another try";
}

// A sentence pasted whole, however long, is refused with its own length: the field had cut a paste at
// 32,767 characters and the refusal then gave that as the sentence's length.
TEST(TestsViewTest, ALongPastedSentenceIsRefusedWithItsWholeLength)
{
    Tab t;
    const QString pasted = u"tap Save and the list shows Anna "_qs.repeated(1250) + u'.'; // 41,251 characters
    QApplication::clipboard()->setText(pasted);
    t.view->field()->setFocus();
    QTest::keyClick(t.view->field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.view->field()->text().size(), pasted.size());
    QTest::keyClick(t.view->field(), Qt::Key_Return);
    ASSERT_TRUE(test::eventually([&] { return !t.view->isReading(); }));
    EXPECT_TRUE(t.store->project()->tests.isEmpty());
    EXPECT_EQ(t.view->problemLabel()->text(),
              u"A test is said in at most 2,000 characters, and this sentence has 41,251. Say it in fewer words, "
              u"or as two tests."_qs);
}

TEST(TestsViewTest, DictationAddsASpokenTestOrSaysWhyItHeardNothing)
{
    Tab t;
    std::function<void(bool, QString)> answer;
    QString language;
    t.view->setDictation([&](const QString& asked, std::function<void(bool, QString)> answered) {
        language = asked;
        answer = std::move(answered);
    });
    QTest::mouseClick(t.view->micButton(), Qt::LeftButton);
    EXPECT_TRUE(t.view->micButton()->isListening());
    ASSERT_TRUE(answer);
    EXPECT_FALSE(language.isEmpty());
    answer(true, u"It opens"_qs);
    ASSERT_TRUE(test::eventually([&] { return t.store->project()->tests.size() == 1 && !t.view->isReading(); }));
    EXPECT_TRUE(t.store->project()->tests.first().spoken);
    EXPECT_EQ(t.store->project()->tests.first().sentence, u"It opens"_qs);
    EXPECT_FALSE(t.view->micButton()->isListening());

    answer = {};
    QTest::mouseClick(t.view->micButton(), Qt::LeftButton);
    ASSERT_TRUE(answer);
    answer(false, u"Dictate listens on the phone \u2014 this computer stages nothing here."_qs);
    ASSERT_TRUE(test::eventually([&] { return !t.view->micButton()->isListening(); }));
    EXPECT_EQ(t.view->problemLabel()->text(), u"Dictate listens on the phone \u2014 this computer stages nothing here."_qs);
    EXPECT_EQ(t.store->project()->tests.size(), 1);
}

// A project of more tests than a page shows them a page at a time; Run All shows how far it is,
// makes again only the cards whose verdict changed, and Stop ends it.
TEST(TestsViewTest, ManyTestsShowAPageAtATimeAndRunAllShowsHowFarItIs)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto project = ProjectStore::untitledProject();
    const QString screen = project->screens.first()->name;
    QList<AppTest> tests;
    for (int i = 0; i < 60; ++i) {
        AppTest test;
        test.id = QUuid::createUuid();
        test.sentence = u"It opens "_qs + QString::number(i);
        TestStep step;
        step.id = QUuid::createUuid();
        step.kind = TestStep::Kind::expectScreen;
        step.target = screen;
        test.steps = {step};
        tests.append(test);
    }
    project->tests = tests;
    Tab t(project);
    const auto cards = [&] { return t.view->findChildren<QFrame*>(u"test"_qs).size(); };
    EXPECT_EQ(cards(), TestsView::pageSize);
    EXPECT_TRUE(t.view->pageLabel()->isVisibleTo(t.view.get()));
    EXPECT_EQ(t.view->pageLabel()->text(), u"Tests 1\u201325 of 60"_qs);
    EXPECT_FALSE(t.view->previousPageButton()->isEnabled());
    EXPECT_FALSE(t.view->stopButton()->isVisibleTo(t.view.get()));

    QWidget* sixth = t.view->card(tests[5].id);
    ASSERT_NE(sixth, nullptr);
    t.view->runTest(tests[0].id);
    ASSERT_TRUE(
        test::eventuallyEq([&] { return texts(TestsView::labels(t.view->card(tests[0].id), u"verdict"_qs)); },
                           QStringList{u"green"_qs}));
    EXPECT_EQ(t.view->card(tests[5].id), sixth) << "a card whose verdict stays is not made again";

    QTest::mouseClick(t.view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(
        test::eventually([&] { return t.store->testRunProgress() && t.store->testRunProgress()->done > 0; }));
    EXPECT_TRUE(t.view->stopButton()->isVisibleTo(t.view.get()));
    EXPECT_FALSE(t.view->runAllButton()->isEnabled());
    EXPECT_TRUE(t.view->lastRunLabel()->text().startsWith(u"Running "_qs));
    EXPECT_TRUE(t.view->lastRunLabel()->text().endsWith(u" of 60 tests\u2026"_qs));
    ASSERT_TRUE(test::eventually([&] { return !t.store->testRunProgress() && !t.view->isRunning(); }));
    EXPECT_EQ(t.store->testResults().size(), 60);
    EXPECT_EQ(cards(), TestsView::pageSize);
    for (qsizetype i = 0; i < TestsView::pageSize; ++i)
        EXPECT_EQ(texts(TestsView::labels(t.view->card(tests[i].id), u"verdict"_qs)),
                  QStringList{u"green"_qs})
            << i;
    EXPECT_FALSE(t.view->stopButton()->isVisibleTo(t.view.get()));

    QTest::mouseClick(t.view->nextPageButton(), Qt::LeftButton);
    EXPECT_EQ(t.view->pageLabel()->text(), u"Tests 26\u201350 of 60"_qs);
    EXPECT_EQ(t.view->card(tests[0].id), nullptr);
    EXPECT_NE(t.view->card(tests[30].id), nullptr);
    EXPECT_TRUE(t.view->previousPageButton()->isEnabled());
    QTest::mouseClick(t.view->nextPageButton(), Qt::LeftButton);
    EXPECT_EQ(t.view->pageLabel()->text(), u"Tests 51\u201360 of 60"_qs);
    EXPECT_FALSE(t.view->nextPageButton()->isEnabled());
    EXPECT_EQ(cards(), 10);

    QTest::mouseClick(t.view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return t.view->stopButton()->isVisible(); }));
    QTest::mouseClick(t.view->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return !t.store->testRunProgress() && !t.view->isRunning(); }));
    EXPECT_TRUE(t.store->log().entries().at(1).message.startsWith(u"Run All stopped after "_qs));
}

// Adding a test makes its card alone: the cards already on the page stay as they are, and a test
// that begins a new page shows that page, so the person sees the test just said.
TEST(TestsViewTest, AddingATestMakesOneCardAndShowsThePageThatHoldsIt)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto project = ProjectStore::untitledProject();
    for (qsizetype i = 0; i < TestsView::pageSize - 1; ++i) {
        AppTest test;
        test.id = QUuid::createUuid();
        test.sentence = u"It opens "_qs + QString::number(i);
        project->tests.append(test);
    }
    Tab t(project);
    const auto cards = [&] { return t.view->findChildren<QFrame*>(u"test"_qs); };
    const auto before = cards();
    ASSERT_EQ(before.size(), TestsView::pageSize - 1);
    const auto add = [&](const QString& sentence) {
        const qsizetype count = t.store->project()->tests.size();
        QTest::keyClicks(t.view->field(), sentence);
        QTest::keyClick(t.view->field(), Qt::Key_Return);
        return test::eventually([&] {
            return !t.view->isReading() && t.store->project()->tests.size() == count + 1 &&
                   t.store->testResults().contains(t.store->project()->tests.last().id);
        });
    };

    ASSERT_TRUE(add(u"The last of the page"_qs));
    const AppTest last = t.store->project()->tests.last();
    const auto after = cards();
    ASSERT_EQ(after.size(), TestsView::pageSize);
    for (QFrame* card : before)
        EXPECT_TRUE(after.contains(card)) << "a card of a test that was there is not made again";
    EXPECT_EQ(texts(TestsView::labels(t.view->card(last.id), u"sentence"_qs)), QStringList{u"The last of the page"_qs});
    EXPECT_EQ(texts(TestsView::labels(t.view->card(last.id), u"verdict"_qs)), QStringList{u"green"_qs});
    // The cards stand in the tests' order, the new one last.
    const auto* list = t.view->findChild<QWidget*>(u"testList"_qs);
    ASSERT_NE(list, nullptr);
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(list->layout()->indexOf(t.view->card(t.store->project()->tests[i].id)), i);
    EXPECT_EQ(list->layout()->indexOf(t.view->card(last.id)), TestsView::pageSize - 1);

    ASSERT_TRUE(add(u"The first of the next page"_qs));
    const AppTest next = t.store->project()->tests.last();
    EXPECT_EQ(t.view->pageLabel()->text(), u"Tests 26\u201326 of 26"_qs);
    EXPECT_EQ(cards().size(), 1);
    EXPECT_NE(t.view->card(next.id), nullptr);
    EXPECT_EQ(t.view->card(last.id), nullptr);
}

// A new verdict is shown in the card that is there: its verdict line and colour change, and a
// failure line comes with a red verdict and goes with a green one.
TEST(TestsViewTest, ANewVerdictChangesTheCardInPlace)
{
    auto project = ProjectStore::untitledProject();
    AppTest test;
    test.id = QUuid::createUuid();
    test.sentence = u"It opens"_qs;
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::expectScreen;
    step.target = u"Nowhere"_qs;
    test.steps = {step};
    project->tests.append(test);
    Tab t(project);
    QWidget* card = t.view->card(test.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{u"not run yet"_qs});
    EXPECT_TRUE(TestsView::labels(card, u"failure"_qs).isEmpty());

    TestResult red;
    red.verdict = TestResult::Verdict::failed;
    red.failedStepID = step.id;
    red.reason = u"no such screen"_qs;
    t.store->setTestResult(test.id, red);
    EXPECT_EQ(t.view->card(test.id), card);
    EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{u"red"_qs});
    EXPECT_EQ(texts(TestsView::labels(card, u"failure"_qs)),
              QStringList{TestsView::failureText(test, red)});
    EXPECT_TRUE(TestsView::failureText(test, red).endsWith(u": no such screen"_qs));
    // A red verdict and its failure read in red (a hue within 15 degrees of pure red).
    for (const QLabel* label : TestsView::labels(card, u"verdict"_qs) + TestsView::labels(card, u"failure"_qs)) {
        const int hue = inkHue(label);
        EXPECT_TRUE(hue >= 0 && (hue <= 15 || hue >= 345)) << label->text().toStdString() << ": hue " << hue;
    }

    TestResult green;
    green.verdict = TestResult::Verdict::passed;
    t.store->setTestResult(test.id, green);
    EXPECT_EQ(t.view->card(test.id), card);
    EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{u"green"_qs});
    EXPECT_TRUE(TestsView::labels(card, u"failure"_qs).isEmpty());
    for (const QLabel* label : TestsView::labels(card, u"verdict"_qs)) {
        const int hue = inkHue(label);
        EXPECT_TRUE(hue >= 90 && hue <= 150) << label->text().toStdString() << ": hue " << hue;
    }
}

namespace {

// Counts the moves and resizes of the widgets it watches.
class GeometryCount final : public QObject
{
public:
    int changes = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) ++changes;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// In a list taller than the tab, a test added at the end of the page and its card growing with a
// red verdict leave the cards above as they stand: they are not squeezed while the list is still
// of its old height and moved back once it has grown, which drew the whole list twice an addition.
TEST(TestsViewTest, CardsAboveKeepTheirPlacesWhileACardIsAddedAndGrows)
{
    auto project = ProjectStore::untitledProject();
    for (qsizetype i = 0; i < 8; ++i) {
        AppTest test;
        test.id = QUuid::createUuid();
        test.sentence = u"It opens the first screen and shows it, try "_qs + QString::number(i);
        test.unclear = {u"and shows it"_qs};
        project->tests.append(test);
    }
    Tab t(project);
    auto* list = t.view->findChild<QWidget*>(u"testList"_qs);
    ASSERT_NE(list, nullptr);
    const auto before = t.view->findChildren<QFrame*>(u"test"_qs);
    ASSERT_EQ(before.size(), 8);
    // Laid out, and taller than the room it has.
    ASSERT_TRUE(test::eventually([&] {
        return std::ranges::all_of(before, [](const QFrame* card) { return card->isVisible(); }) &&
               list->height() > list->parentWidget()->height() &&
               list->height() >= list->heightForWidth(list->width());
    }));
    test::turnEventLoop();
    QHash<QFrame*, QRect> places;
    GeometryCount counted;
    for (QFrame* card : before) {
        places.insert(card, card->geometry());
        card->installEventFilter(&counted);
    }

    QTest::keyClicks(t.view->field(), u"It opens"_qs);
    QTest::keyClick(t.view->field(), Qt::Key_Return);
    ASSERT_TRUE(test::eventually([&] {
        return t.store->project()->tests.size() == 9 && t.store->testResults().contains(t.store->project()->tests.last().id);
    }));
    const AppTest added = t.store->project()->tests.last();
    TestResult red;
    red.verdict = TestResult::Verdict::failed;
    red.reason = u"the start screen is not on show, and the list of orders is empty instead"_qs;
    t.store->setTestResult(added.id, red);
    QWidget* card = t.view->card(added.id);
    ASSERT_NE(card, nullptr);
    // Until the list holds the new card whole, with its failure line.
    ASSERT_TRUE(test::eventually([&] {
        const auto failure = TestsView::labels(card, u"failure"_qs);
        return card->isVisible() && failure.size() == 1 && failure.first()->isVisible() &&
               list->height() >= card->geometry().bottom() + 1 && card->height() >= card->heightForWidth(card->width());
    }));
    test::turnEventLoop();
    EXPECT_EQ(counted.changes, 0);
    for (QFrame* card : before)
        EXPECT_EQ(card->geometry(), places.value(card)) << card->property("testID").toUuid().toString().toStdString();
}

// The cards of a list that outgrows the tab as tests are added keep their places and widths: the
// scroll bar coming in does not narrow them, which made every card wrap and draw again.
TEST(TestsViewTest, CardsKeepTheirWidthsWhenTheListOutgrowsTheTab)
{
    auto project = ProjectStore::untitledProject();
    AppTest first;
    first.id = QUuid::createUuid();
    first.sentence = u"It opens the first screen and shows it with every line of its long sentence wrapped"_qs;
    project->tests.append(first);
    Tab t(project);
    auto* list = t.view->findChild<QWidget*>(u"testList"_qs);
    ASSERT_NE(list, nullptr);
    QWidget* card = t.view->card(first.id);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::eventually([&] { return card->isVisible() && card->width() > 0; }));
    test::turnEventLoop();
    const QRect place = card->geometry();
    GeometryCount counted;
    card->installEventFilter(&counted);

    qsizetype added = 1;
    while (list->height() <= list->parentWidget()->height() && added < TestsView::pageSize) {
        QTest::keyClicks(t.view->field(), u"It opens"_qs);
        QTest::keyClick(t.view->field(), Qt::Key_Return);
        ++added;
        ASSERT_TRUE(test::eventually([&] {
            const auto& tests = t.store->project()->tests;
            return !t.view->isReading() && tests.size() == added && t.store->testResults().contains(tests.last().id) &&
                   list->height() >= list->heightForWidth(list->width());
        }));
        test::turnEventLoop();
    }
    ASSERT_GT(list->height(), list->parentWidget()->height()) << "the list has outgrown the tab";
    EXPECT_EQ(counted.changes, 0);
    EXPECT_EQ(card->geometry(), place);
}

// The tab promises each test's last verdict: run, saved and opened again in a new window, the
// tests still read green and red, and the failure of the red one is still told.
TEST(TestsViewTest, LastVerdictsAreThereAfterTheProjectIsOpenedAgain)
{
    auto project = ProjectStore::untitledProject();
    const AppTest green = test::screenShownTest(u"It opens"_qs, project->screens.first()->name);
    const AppTest red = test::screenShownTest(u"It opens elsewhere"_qs, u"Nowhere"_qs);
    project->tests = {green, red};
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Club.kelvaster"_qs);
    {
        Tab t(project);
        QTest::mouseClick(t.view->runAllButton(), Qt::LeftButton);
        ASSERT_TRUE(test::eventually(
            [&] { return t.store->testResults().size() == 2 && !t.store->testRunProgress(); }));
        ASSERT_TRUE(ProjectIO::save(*t.store->project(), folder, t.store->testResults()));
    }
    Tab reopened(ProjectStore::untitledProject());
    ASSERT_TRUE(reopened.store->openProject(folder, false));
    QWidget* greenCard = reopened.view->card(green.id);
    QWidget* redCard = reopened.view->card(red.id);
    ASSERT_NE(greenCard, nullptr);
    ASSERT_NE(redCard, nullptr);
    EXPECT_EQ(texts(TestsView::labels(greenCard, u"verdict"_qs)), QStringList{u"green"_qs});
    EXPECT_EQ(texts(TestsView::labels(redCard, u"verdict"_qs)), QStringList{u"red"_qs});
    EXPECT_EQ(TestsView::labels(redCard, u"failure"_qs).size(), 1);
}

// By keyboard the tab opens in its sentence field, so typed spaces go into the sentence and never
// press the microphone, and Return there runs nothing; Tab goes on to the microphone and Add Test,
// Shift+Tab back to Run All, which Return presses.
TEST(TestsViewTest, TheKeyboardStartsInTheSentenceBeforeTheMicrophone)
{
    auto project = ProjectStore::untitledProject();
    project->tests = {test::screenShownTest(u"It opens"_qs, project->screens.first()->name)};
    Tab t(project);
    QApplication::setActiveWindow(t.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.view.get()));
    ASSERT_EQ(QApplication::focusWidget(), t.view->field());
    QTest::keyClicks(QApplication::focusWidget(), u"  "_qs);
    EXPECT_EQ(t.view->field()->text(), u"  "_qs);
    EXPECT_FALSE(t.view->micButton()->isListening());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(t.store->project()->tests.size(), 1);
    EXPECT_FALSE(t.store->lastTestRun().has_value());

    QTest::keyClicks(QApplication::focusWidget(), u"it opens"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.view->micButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.view->addButton());

    t.view->field()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), t.view->runAllButton());
    QTest::keyClick(t.view->runAllButton(), Qt::Key_Return);
    EXPECT_TRUE(test::eventually([&] { return t.store->lastTestRun().has_value() && !t.store->testRunProgress(); }));
}

namespace {

// An order desk, read by the store's own rules: Home holds the required field OrderNo, Button10
// captioned Save, which saves an order and loads the list again, and the list of the two orders.
KelvasterProjectPtr orderDesk()
{
    auto home = KScreen::make(u"Home"_qs, u"Orders"_qs);
    auto orderNo = std::make_shared<KTextField>(u"TextFieldOrderNo"_qs, QString(), u"OrderNo"_qs);
    orderNo->isRequired = true;
    auto save = std::make_shared<KButton>(u"Button10"_qs, u"Save"_qs);
    auto list = std::make_shared<KListBox>(u"ListBoxOrders"_qs, u"Orders"_qs);
    list->columnHeadings = {u"OrderNo"_qs};
    for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{orderNo, save, list})
        home->scrollForm->append(field);
    auto saving = ActionRule::make(ActionVerb::saveRecord);
    saving->targetTable = u"Orders"_qs;
    auto loading = ActionRule::make(ActionVerb::loadRecords);
    loading->targetObjectID = list->id;
    loading->targetTable = u"Orders"_qs;
    save->setHandler(EventHandler::make(ActionTrigger::tapped, {saving, loading}));
    KelvasterProject::Parts parts;
    parts.screens << home;
    parts.startScreenID = home->id;
    auto project = KelvasterProject::make(u"Desk"_qs, u"com.example.desk"_qs, parts);
    DatabaseTable orders = test::table(u"Orders"_qs, {u"OrderNo"_qs});
    orders.sampleRows = {{u"1"_qs}, {u"2"_qs}};
    project->schema.tables = {orders};
    return project;
}

struct RulesTab
{
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<TestsView> view;

    explicit RulesTab(KelvasterProjectPtr project)
    {
        store = std::make_unique<ProjectStore>(std::move(project), std::nullopt, ProjectStore::Services{});
        view = std::make_unique<TestsView>(*store);
        view->resize(700, 600);
        view->show();
    }
    ~RulesTab() { view.reset(); }

    // Says the sentence in the tab and waits for the new test's first verdict.
    std::optional<AppTest> say(const QString& sentence)
    {
        const qsizetype count = store->project()->tests.size();
        QTest::keyClicks(view->field(), sentence);
        QTest::keyClick(view->field(), Qt::Key_Return);
        if (!test::eventually([&] {
                const auto& tests = store->project()->tests;
                return !view->isReading() && tests.size() == count + 1 && store->testResults().contains(tests.last().id);
            }))
            return std::nullopt;
        return store->project()->tests.last();
    }
    KelvasterObjectPtr object(const QString& name) const
    {
        for (const auto& object : store->project()->screens.first()->allObjects())
            if (object->name == name) return object;
        return nullptr;
    }
};

} // namespace

// A red test's failure line names the alert that stopped its save. A button whose caption changes
// under a test is said on its card at once (what no longer answers to the sentence, a verdict from
// before the change, Read Again offered); run, the test is red with its own words; read again, the
// sentence gives what it gives now, and once the caption is back it reads and runs green.
TEST(TestsViewTest, ARedTestNamesItsAlertAndATestIsReadAgainAfterItsButtonChanged)
{
    RulesTab t(orderDesk());
    const auto refused = t.say(u"tap Save, then ListBoxOrders has 3 rows"_qs);
    ASSERT_TRUE(refused);
    QWidget* refusedCard = t.view->card(refused->id);
    ASSERT_NE(refusedCard, nullptr);
    EXPECT_EQ(texts(TestsView::labels(refusedCard, u"verdict"_qs)), QStringList{u"red"_qs});
    EXPECT_EQ(texts(TestsView::labels(refusedCard, u"failure"_qs)),
              QStringList{u"Expect ListBoxOrders to have 3 rows: ListBoxOrders has 2 rows, not 3 \u2014 it shows 1, 2. On "
                          u"the way the app showed an alert: \u201CPlease fill in OrderNo.\u201D."_qs});
    EXPECT_NE(TestsView::cardButton(refusedCard, u"Read Again"_qs), nullptr);

    const auto saved = t.say(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    ASSERT_TRUE(saved);
    QWidget* card = t.view->card(saved->id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{u"green"_qs});
    EXPECT_EQ(TestsView::cardButton(card, u"Read Again"_qs), nullptr);
    EXPECT_TRUE(TestsView::labels(card, u"outdated"_qs).isEmpty());

    ASSERT_TRUE(t.store->setObjectProperty(t.object(u"Button10"_qs), u"caption", u"Store"_qs));
    card = t.view->card(saved->id);
    EXPECT_EQ(texts(TestsView::labels(card, u"outdated"_qs)),
              QStringList{u"\u201CSave\u201D no longer names Button10, which reads \u201CStore\u201D now. Read Again takes "
                          u"the sentence as the app stands."_qs});
    EXPECT_EQ(texts(TestsView::labels(card, u"stale"_qs)), QStringList{TestsView::staleText()});
    ASSERT_NE(TestsView::cardButton(card, u"Read Again"_qs), nullptr);

    QTest::mouseClick(TestsView::cardButton(card, u"Run"_qs), Qt::LeftButton);
    ASSERT_TRUE(test::eventuallyEq([&] { return texts(TestsView::labels(t.view->card(saved->id), u"verdict"_qs)); },
                                   QStringList{u"red"_qs}));
    card = t.view->card(saved->id);
    EXPECT_TRUE(TestsView::labels(card, u"stale"_qs).isEmpty());
    EXPECT_EQ(texts(TestsView::labels(card, u"failure"_qs)),
              QStringList{u"Tap Button10: \u201CSave\u201D no longer names Button10, which reads \u201CStore\u201D now. "
                          u"Read the test again to take its sentence as the app stands."_qs});

    QTest::mouseClick(TestsView::cardButton(card, u"Read Again"_qs), Qt::LeftButton);
    ASSERT_TRUE(test::eventuallyEq([&] { return texts(TestsView::labels(t.view->card(saved->id), u"unclear"_qs)); },
                                   QStringList{TestsView::unclearText(u"tap Save"_qs)}));
    EXPECT_EQ(texts(TestsView::labels(t.view->card(saved->id), u"step"_qs)),
              (QStringList{u"Type \u201C42\u201D into TextFieldOrderNo"_qs, u"Expect ListBoxOrders to have 3 rows"_qs}));

    ASSERT_TRUE(t.store->setObjectProperty(t.object(u"Button10"_qs), u"caption", u"Save"_qs));
    QTest::mouseClick(TestsView::cardButton(t.view->card(saved->id), u"Read Again"_qs), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] {
        QWidget* now = t.view->card(saved->id);
        return now && !t.view->isReading() && texts(TestsView::labels(now, u"verdict"_qs)) == QStringList{u"green"_qs} &&
               TestsView::labels(now, u"unclear"_qs).isEmpty();
    }));
    EXPECT_EQ(texts(TestsView::labels(t.view->card(saved->id), u"step"_qs)),
              (QStringList{u"Type \u201C42\u201D into TextFieldOrderNo"_qs, u"Tap Button10"_qs,
                           u"Expect ListBoxOrders to have 3 rows"_qs}));
}

// Run All leaves a count of the verdicts in the tab. A change of the app makes every verdict one
// from before it, an Undo too, and the count says so until the tests run again; a test added, and
// its addition undone, leave the others' verdicts as they are.
TEST(TestsViewTest, RunAllCountsTheVerdictsAndAChangeOrAnUndoMarksThemAsBefore)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto project = ProjectStore::untitledProject();
    const QString screen = project->screens.first()->name;
    project->tests = {test::screenShownTest(u"It opens"_qs, screen), test::screenShownTest(u"It still opens"_qs, screen),
                      test::screenShownTest(u"It opens elsewhere"_qs, u"Nowhere"_qs)};
    Tab t(project);
    EXPECT_EQ(t.view->tallyLabel()->text(), u"0 green, 0 red, 3 not run yet"_qs);
    QTest::mouseClick(t.view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return t.store->testResults().size() == 3 && !t.view->isRunning(); }));
    EXPECT_TRUE(t.view->tallyLabel()->isVisible());
    EXPECT_EQ(t.view->tallyLabel()->text(), u"2 green, 1 red"_qs);

    ASSERT_TRUE(t.store->setObjectProperty(t.store->project()->screens.first(), u"title", u"Welcome"_qs));
    EXPECT_EQ(t.view->tallyLabel()->text(), u"0 green, 0 red; 3 verdicts are from before the last change"_qs);
    for (const AppTest& test : t.store->project()->tests)
        EXPECT_EQ(texts(TestsView::labels(t.view->card(test.id), u"stale"_qs)), QStringList{TestsView::staleText()});
    t.store->undo();
    EXPECT_EQ(t.store->project()->screens.first()->title, ProjectStore::untitledProject()->screens.first()->title);
    EXPECT_EQ(t.view->tallyLabel()->text(), u"0 green, 0 red; 3 verdicts are from before the last change"_qs)
        << "an undo changes the app the verdicts were made on";

    QTest::mouseClick(t.view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventuallyEq([&] { return t.view->tallyLabel()->text(); }, u"2 green, 1 red"_qs));
    for (const AppTest& test : t.store->project()->tests)
        EXPECT_TRUE(TestsView::labels(t.view->card(test.id), u"stale"_qs).isEmpty());

    QTest::keyClicks(t.view->field(), u"It opens again"_qs);
    QTest::keyClick(t.view->field(), Qt::Key_Return);
    ASSERT_TRUE(test::eventuallyEq([&] { return t.view->tallyLabel()->text(); }, u"3 green, 1 red"_qs));
    t.store->undo();
    EXPECT_EQ(t.store->project()->tests.size(), 3);
    EXPECT_EQ(t.view->tallyLabel()->text(), u"2 green, 1 red"_qs);
}

// What a person reaches beyond a control is said in the tab and runs: a tile of the hub (which had
// become a tap on a row of a list), the staged calendar's notice, the app put away and brought
// back; a text the screen does not show fails rather than proving nothing.
TEST(TestsViewTest, TilesNoticesTheAppPutAwayAndTheScreensTextsAreSaidAndRun)
{
    RulesTab t(test::guestHouseWithHub());
    const struct
    {
        QString sentence;
        QStringList steps;
        QString verdict;
    } cases[] = {
        {u"tap \"Bookings\", tap ButtonAdd and the notice says \"Would add this appointment\""_qs,
         {u"Tap the tile \u201CBookings\u201D of AreaGrid1"_qs, u"Tap ButtonAdd"_qs,
          u"Expect a notice mentioning \u201CWould add this appointment\u201D"_qs},
         u"green"_qs},
        {u"Tippe auf die Kachel Bookings, lege die App weg und hole sie wieder, dann zeigt LabelState Back again"_qs,
         {u"Tap the tile \u201CBookings\u201D of AreaGrid1"_qs, u"Put the app away"_qs, u"Bring the app back"_qs,
          u"Expect LabelState to read \u201CBack again\u201D"_qs},
         u"green"_qs},
        {u"tap Bookings, then the screen shows \"Rock'n'Roll Bar\""_qs,
         {u"Tap the tile \u201CBookings\u201D of AreaGrid1"_qs, u"Expect the screen to show \u201CRock'n'Roll Bar\u201D"_qs},
         u"red"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        const auto said = t.say(c.sentence);
        ASSERT_TRUE(said);
        QWidget* card = t.view->card(said->id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(texts(TestsView::labels(card, u"step"_qs)), c.steps);
        EXPECT_TRUE(TestsView::labels(card, u"unclear"_qs).isEmpty());
        EXPECT_EQ(texts(TestsView::labels(card, u"verdict"_qs)), QStringList{c.verdict});
    }
    const AppTest red = t.store->project()->tests.last();
    EXPECT_EQ(texts(TestsView::labels(t.view->card(red.id), u"failure"_qs)),
              QStringList{u"Expect the screen to show \u201CRock'n'Roll Bar\u201D: Nothing on ScreenBookings reads "
                          u"\u201CRock'n'Roll Bar\u201D \u2014 it shows \u201CBookings\u201D, \u201CAdd to calendar\u201D, "
                          u"\u201CRock'n'Roll Club\u201D."_qs});
    EXPECT_EQ(t.view->tallyLabel()->text(), u"2 green, 1 red"_qs);
}
