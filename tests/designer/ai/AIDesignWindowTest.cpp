#include "designer/ai/AIDesignWindow.h"
#include "ai/AIDesignSession.h"
#include "designer/ai/DesignPane.h"
#include "designer/ai/DesignPreview.h"
#include "designer/ai/ProgressBar.h"
#include "designer/ai/ScreenCard.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/sessions/ProjectSessions.h"
#include "storage/DesignerSettings.h"
#include "store/ProjectStore.h"

#include "ai/MessagesServer.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::CannedAnswer;
using test::MessagesServer;

const QString aiWindowKey = u"sk-ant-api03-abcdefghijklmnop"_qs;

// The streamed reply of a plan text, in pieces, as the service sends it.
CannedAnswer aiWindowStream(const QString& planText)
{
    QByteArray body =
        R"(data: {"type":"message_start","message":{"usage":{"input_tokens":100,"cache_read_input_tokens":40}}})"
        "\n\n";
    const QByteArray quoted = QJsonDocument(QJsonArray{planText}).toJson(QJsonDocument::Compact);
    body += R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":)" +
            quoted.mid(1, quoted.size() - 2) + "}}\n\n";
    body += R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":700}})"
            "\n\n";
    CannedAnswer answer;
    for (qsizetype i = 0; i < body.size(); i += 64) answer.pieces.append(body.mid(i, 64));
    return answer;
}

const QString visitLog =
    uR"({"name":"Visit Log","summary":"Visits for a care service. Clients too. And more.",
        "tables":[{"name":"Clients","columns":[{"name":"Name"},{"name":"Phone"}],"rows":[["Ann","1"]]}],
        "screens":[{"name":"ScreenClients","title":"Clients","start":true,"tab":"Visits",
                    "fields":[{"kind":"Label"},{"kind":"ListBox"}],"barButtons":[{"name":"Add"}]},
                   {"name":"ScreenVisit","title":"A visit"}],
        "capabilities":["Photos"],
        "questions":[{"question":"Do carers work nights?","options":["Yes","No"]},
                     {"question":"Who signs a visit?","options":["The carer","The client"]}]})"_qs;

struct AIWindowFixture : test::ClientSettings
{
    ProjectSessions sessions;
    AIDesignSession session;
    QList<QUuid> opened;
    QList<QUrl> links;
    std::unique_ptr<AIDesignWindow> window;

    AIWindowFixture(const QString& endpoint, const QString& key)
        : ClientSettings(endpoint, key),
          session(settings, &network, {},
                  AIDesignSession::Timing{std::chrono::milliseconds(20), std::chrono::milliseconds(30),
                                          std::chrono::milliseconds(5)})
    {
        window = std::make_unique<AIDesignWindow>(
            session, settings, sessions,
            AIDesignWindow::Actions{[this](const QUuid& id) { opened << id; }, [this](const QUrl& url) { links << url; }});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class T = QAbstractButton> T* button(const QString& title) const
    {
        for (auto* b : window->findChildren<T*>())
            if (b->text() == title && b->isVisible()) return b;
        return nullptr;
    }

    bool showsText(const QString& text) const { return window->columnTexts().contains(text); }

    // Lets rebuilt parts show and the parts they replace go.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }

    void waitUntilIdle()
    {
        bool done = !session.isWorking();
        const auto connection = QObject::connect(&session, &AIDesignSession::isWorkingChanged, &session, [&] {
            if (!session.isWorking()) done = true;
        });
        test::spinUntilFinished(done);
        QObject::disconnect(connection);
        settle();
    }

    void describeAndWait(const QString& text)
    {
        QTest::keyClicks(window->descriptionEditor(), text);
        click(button(u"Design it"_qs));
        EXPECT_TRUE(session.isWorking());
        waitUntilIdle();
    }
};

// Spins the event loop until the condition holds (the tests' one wait).
::testing::AssertionResult aiWindowWaitFor(const std::function<bool()>& condition)
{
    return test::eventually(condition);
}

// Pictures for a person to look at, when KV_SCREENSHOTS names a folder.
void aiWindowShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KV_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(folder + u"/ai-"_qs + name + u".png"_qs);
}

QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const auto* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && !label->property("systemImage").isValid()) texts << label->text();
    return texts;
}

TEST(AIDesignWindow, WithoutAKeyTheHintShowsAndSettingsOpen)
{
    AIWindowFixture f(u"http://127.0.0.1:1"_qs, QString());
    EXPECT_EQ(f.window->windowTitle(), u"Design with AI"_qs);
    EXPECT_EQ(f.window->column(), AIDesignWindow::Column::keyHint);
    EXPECT_TRUE(f.showsText(u"Designing with AI needs your own Anthropic key."_qs));
    aiWindowShot(f.window.get(), u"no-key"_qs);
    EXPECT_TRUE(f.showsText(u"It goes in the Keychain, and what it costs is billed to you \u2014 which is why designing "
                            u"and previewing stay free."_qs));
    EXPECT_FALSE(f.window->descriptionEditor()->isVisible());
    EXPECT_EQ(f.window->findChild<QLabel*>(u"model"_qs)->text(), u"Opus 5"_qs);
    f.settings.setModel(DesignerSettings::Model::haiku);
    EXPECT_EQ(f.window->findChild<QLabel*>(u"model"_qs)->text(), u"Haiku 4.5"_qs);

    // The suggestions show but cannot be chosen.
    auto* card = f.window->findChild<QAbstractButton*>(u"Care Service Records"_qs);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isEnabled());

    // With no project window open, a new one is asked for with the settings sheet showing.
    f.click(f.button(u"Open Settings"_qs));
    ASSERT_EQ(f.opened.size(), 1);
    const auto launch = f.sessions.pending().value(f.opened[0]);
    ASSERT_TRUE(std::holds_alternative<ProjectSessions::Launch::Showing>(launch.value));
    EXPECT_EQ(std::get<ProjectSessions::Launch::Showing>(launch.value).sheet, ProjectStore::ActiveSheet::settings);

    // With one open, its settings sheet shows and no window opens.
    ProjectStore store;
    f.sessions.registerStore(&store, QUuid::createUuid());
    f.click(f.button(u"Open Settings"_qs));
    EXPECT_EQ(f.opened.size(), 1);
    EXPECT_EQ(store.activeSheet(), ProjectStore::ActiveSheet::settings);

    // The key link goes to the console's keys page.
    auto* link = f.window->findChild<QLabel*>(u"Get a key \u2197"_qs);
    ASSERT_TRUE(link);
    emit link->linkActivated(u"#"_qs);
    ASSERT_EQ(f.links.size(), 1);
    EXPECT_EQ(f.links[0].path(), u"/settings/keys"_qs);
}

TEST(AIDesignWindow, ADescriptionIsDesignedStreamedAndShownAsAPlan)
{
    MessagesServer server(aiWindowStream(visitLog));
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    EXPECT_EQ(f.window->column(), AIDesignWindow::Column::description);
    EXPECT_EQ(f.window->pane()->content(), DesignPane::Content::empty);
    EXPECT_TRUE(labelTexts(f.window->pane()).contains(u"Nothing designed yet"_qs));
    aiWindowShot(f.window.get(), u"empty"_qs);
    // Blanks and line breaks alone cannot be designed.
    QTest::keyClicks(f.window->descriptionEditor(), u"   "_qs);
    EXPECT_FALSE(f.button(u"Design it"_qs)->isEnabled());
    QTest::keyClick(f.window->descriptionEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(f.session.isWorking());
    EXPECT_EQ(server.connections(), 0);
    f.window->descriptionEditor()->clear();

    QTest::keyClicks(f.window->descriptionEditor(), u"A visit log"_qs);
    EXPECT_EQ(f.session.description(), u"A visit log"_qs);
    ASSERT_TRUE(f.button(u"Design it"_qs)->isEnabled());
    f.click(f.button(u"Design it"_qs));
    ASSERT_TRUE(f.session.isWorking());
    f.waitUntilIdle();
    EXPECT_EQ(server.body().value(u"messages"_qs).toArray().at(0).toObject().value(u"content"_qs).toString(),
              u"Design this app:\n\nA visit log"_qs);

    ASSERT_TRUE(f.session.plan());
    EXPECT_EQ(f.window->column(), AIDesignWindow::Column::rounds);
    EXPECT_FALSE(f.window->pane()->showsBanner());
    EXPECT_EQ(f.window->pane()->content(), DesignPane::Content::plan);
    EXPECT_TRUE(f.showsText(u"You described"_qs));
    EXPECT_TRUE(f.showsText(u"A visit log"_qs));
    EXPECT_TRUE(f.showsText(u"Visits for a care service. Clients too. \u2026"_qs));
    EXPECT_TRUE(f.showsText(u"It had to guess \u2014 put it right, or don't"_qs));
    EXPECT_TRUE(f.showsText(u"Change something"_qs));
    EXPECT_TRUE(f.showsText(u"140 in \u00b7 700 out \u00b7 40 cached"_qs));

    const QStringList pane = labelTexts(f.window->pane());
    for (const QString& text : {u"Visit Log"_qs, u"Round 1"_qs, u"SCREENS"_qs, u"TABLES"_qs, u"Clients"_qs,
                                u"2 columns \u00b7 1 row"_qs, u"REACHES FOR"_qs, u"Photos"_qs})
        EXPECT_TRUE(pane.contains(text)) << text.toStdString();
    aiWindowShot(f.window.get(), u"plan"_qs);
    QList<ScreenCard*> cards;
    for (auto* card : f.window->pane()->findChildren<ScreenCard*>())
        if (card->isVisibleTo(f.window.get())) cards << card;
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->lines(), (QStringList{u"star.fill"_qs, u"Clients"_qs, u"plus.circle"_qs, u"textformat Label"_qs,
                                              u"list.bullet ListBox"_qs, u"square.grid.2x2 Visits"_qs}));
    EXPECT_EQ(cards[1]->lines(), (QStringList{u"A visit"_qs, u"empty"_qs}));
}

TEST(AIDesignWindow, AnswersAreChosenAppliedAndCleared)
{
    MessagesServer server(aiWindowStream(visitLog));
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    f.describeAndWait(u"A visit log"_qs);
    ASSERT_TRUE(f.session.plan());
    auto chip = [&](const QString& question, const QString& option) {
        QWidget* card = f.window->findChild<QWidget*>(question);
        return card ? card->findChild<QAbstractButton*>(option) : nullptr;
    };
    f.click(chip(u"Do carers work nights?"_qs, u"Yes"_qs));
    EXPECT_TRUE(f.button(u"Apply 1 answer"_qs));
    // Another option of the same question replaces the first; the count stays.
    f.click(chip(u"Do carers work nights?"_qs, u"No"_qs));
    EXPECT_EQ(f.session.answers(), (QMap<QString, QString>{{u"Do carers work nights?"_qs, u"No"_qs}}));
    EXPECT_TRUE(f.button(u"Apply 1 answer"_qs));
    // Clicking the chosen one again takes the answer back, and the Apply row goes.
    f.click(chip(u"Do carers work nights?"_qs, u"No"_qs));
    EXPECT_TRUE(f.session.answers().isEmpty());
    EXPECT_FALSE(f.button(u"Apply 1 answer"_qs));
    f.click(chip(u"Who signs a visit?"_qs, u"The client"_qs));
    f.click(chip(u"Do carers work nights?"_qs, u"Yes"_qs));
    EXPECT_TRUE(f.button(u"Apply 2 answers"_qs));
    f.click(f.button(u"Clear"_qs));
    EXPECT_TRUE(f.session.answers().isEmpty());
    EXPECT_FALSE(f.button(u"Apply 2 answers"_qs));

    f.click(chip(u"Who signs a visit?"_qs, u"The client"_qs));
    f.click(chip(u"Do carers work nights?"_qs, u"Yes"_qs));
    f.click(f.button(u"Apply 2 answers"_qs));
    EXPECT_TRUE(f.session.isWorking());
    EXPECT_FALSE(f.window->findChild<QWidget*>(u"questions"_qs)->isVisible());
    f.waitUntilIdle();
    ASSERT_EQ(f.session.rounds().size(), 2);
    EXPECT_EQ(f.session.rounds()[1].ask.count(u'\n') >= 1, true);
    EXPECT_TRUE(f.showsText(u"You answered"_qs));
    // After a second round the questions fold under one line.
    auto* wonders = f.window->findChild<QToolButton*>(u"wonders"_qs);
    ASSERT_TRUE(wonders);
    EXPECT_EQ(wonders->text(), u"It still wonders about 2 things \u2014 optional"_qs);
    EXPECT_FALSE(f.window->findChild<QWidget*>(u"questionList"_qs)->isVisible());
    f.click(wonders);
    EXPECT_TRUE(f.window->findChild<QWidget*>(u"questionList"_qs)->isVisible());
}

TEST(AIDesignWindow, AChangeIsAskedTrimmedAndTheDesignIsTaken)
{
    MessagesServer server(aiWindowStream(visitLog));
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    f.describeAndWait(u"A visit log"_qs);
    ASSERT_TRUE(f.session.plan());
    // Blanks alone: Ask is disabled and Return leaves them in the field.
    QLineEdit* request = f.window->requestField()->edit();
    QTest::keyClicks(request, u"   "_qs);
    EXPECT_FALSE(f.button(u"Ask"_qs)->isEnabled());
    QTest::keyClick(request, Qt::Key_Return);
    EXPECT_EQ(f.session.request(), u"   "_qs);
    EXPECT_FALSE(f.session.isWorking());
    QTest::keyClicks(request, u"add a due date  "_qs);
    QTest::keyClick(request, Qt::Key_Return);
    EXPECT_TRUE(f.session.isWorking());
    EXPECT_TRUE(request->text().isEmpty());
    EXPECT_FALSE(f.window->findChild<QWidget*>(u"changeBlock"_qs)->isVisible());
    EXPECT_FALSE(f.window->findChild<QWidget*>(u"readiness"_qs)->isVisible());
    EXPECT_FALSE(f.button(u"Use this design"_qs)->isEnabled());
    f.waitUntilIdle();
    ASSERT_EQ(f.session.rounds().size(), 2);
    EXPECT_EQ(f.session.rounds()[1].ask, u"add a due date"_qs);
    EXPECT_EQ(f.session.changes(), QStringList{u"the same screens and tables, changed inside"_qs});
    EXPECT_TRUE(labelTexts(f.window->pane()).contains(u"CHANGED THIS ROUND"_qs));
    EXPECT_TRUE(labelTexts(f.window->pane()).contains(u"Round 2"_qs));

    f.click(f.button(u"Use this design"_qs));
    ASSERT_EQ(f.opened.size(), 1);
    const auto launch = f.sessions.pending().value(f.opened[0]);
    ASSERT_TRUE(std::holds_alternative<ProjectSessions::Launch::Project>(launch.value));
    const auto& project = std::get<ProjectSessions::Launch::Project>(launch.value).project;
    ASSERT_TRUE(project);
    EXPECT_FALSE(f.session.plan());
    EXPECT_TRUE(f.session.rounds().isEmpty());
    EXPECT_EQ(f.session.description(), u"A visit log"_qs);
    EXPECT_FALSE(f.window->isVisible());
}

TEST(AIDesignWindow, StoppingTheFirstRoundLeavesNoTrace)
{
    MessagesServer server({"200 OK", {}, CannedAnswer::End::hold});
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    QTest::keyClicks(f.window->descriptionEditor(), u"A club"_qs);
    f.click(f.button(u"Design it"_qs));
    ASSERT_TRUE(f.session.isWorking());
    // While the first round runs: the editor is locked, Stop and the seconds show, the banner says what happens.
    EXPECT_FALSE(f.window->descriptionEditor()->isEnabled());
    EXPECT_TRUE(f.button(u"Stop"_qs));
    EXPECT_FALSE(f.button(u"Design it"_qs));
    EXPECT_TRUE(f.window->pane()->showsBanner());
    EXPECT_EQ(f.window->pane()->bannerPhrase(), u"Thinking about the job\u2026"_qs);
    EXPECT_TRUE(f.window->pane()->bannerDetail().endsWith(u" s"_qs));
    EXPECT_TRUE(f.window->pane()->progressBar()->isIndeterminate());
    EXPECT_EQ(f.window->pane()->content(), DesignPane::Content::writing);
    EXPECT_TRUE(labelTexts(f.window->pane()).contains(u"Waiting for the first screen\u2026"_qs));
    // The seconds count up while it runs.
    ASSERT_TRUE(aiWindowWaitFor([&] { return f.session.elapsed() >= 2 && server.answering(); }));
    EXPECT_EQ(f.window->findChild<QLabel*>(u"elapsed"_qs)->text(), QString::number(f.session.elapsed()) + u" s"_qs);
    EXPECT_EQ(f.window->pane()->bannerDetail(), QString::number(f.session.elapsed()) + u" s"_qs);
    f.click(f.button(u"Stop"_qs));
    EXPECT_FALSE(f.session.isWorking());
    EXPECT_TRUE(aiWindowWaitFor([&] { return server.sawClientLeave(); }));
    EXPECT_FALSE(f.session.failure());
    EXPECT_FALSE(f.window->findChild<QWidget*>(u"failure"_qs)->isVisible());
    EXPECT_TRUE(f.button(u"Design it"_qs));
    EXPECT_EQ(f.window->descriptionEditor()->toPlainText(), u"A club"_qs);
    EXPECT_EQ(f.window->pane()->content(), DesignPane::Content::empty);
}

TEST(AIDesignWindow, TheWritingPreviewShowsWhatHasArrived)
{
    // Part of a plan, then nothing more: two tables begun (one named so far) and two screen titles,
    // long enough to be reported as it arrives.
    const QString part =
        uR"({"name":"Visit Log","summary":")"_qs + QString(420, u'x') + uR"(","tables":[{"name":"Clients","columns":[{"name":"Name"}]},{"columns":[{"name":"When"}]}],"screens":[{"name":"S1","title":"Clients"},{"name":"S2","title":"A visit"})"_qs;
    const QByteArray quoted = QJsonDocument(QJsonArray{part}).toJson(QJsonDocument::Compact);
    CannedAnswer answer;
    answer.pieces = {R"(data: {"type":"message_start","message":{"usage":{"input_tokens":100}}})"
                     "\n\n",
                     R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":)" +
                         quoted.mid(1, quoted.size() - 2) + "}}\n\n"};
    answer.end = CannedAnswer::End::hold;
    MessagesServer server(answer);
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    QTest::keyClicks(f.window->descriptionEditor(), u"A visit log"_qs);
    f.click(f.button(u"Design it"_qs));
    ASSERT_TRUE(aiWindowWaitFor([&] { return f.session.glimpse().screens.size() == 2; }))
        << f.session.glimpse().screens.join(u',').toStdString();
    AIWindowFixture::settle();
    EXPECT_EQ(f.window->pane()->content(), DesignPane::Content::writing);
    EXPECT_EQ(f.window->pane()->bannerPhrase(), u"Laying out the screens\u2026"_qs);
    EXPECT_EQ(f.window->pane()->bannerDetail(),
              u"2 tables \u00b7 2 screens  \u00b7  "_qs + QString::number(f.session.elapsed()) + u" s"_qs);
    EXPECT_FALSE(f.window->pane()->progressBar()->isIndeterminate());
    QStringList chips;
    for (auto* chip : f.window->pane()->findChildren<DesignChip*>())
        if (chip->isVisibleTo(f.window.get())) chips << chip->name();
    EXPECT_EQ(chips, (QStringList{u"Clients"_qs, u"\u2026"_qs}));
    QStringList titles;
    for (auto* card : f.window->pane()->findChildren<ScreenCard*>())
        if (card->isVisibleTo(f.window.get())) {
            EXPECT_TRUE(card->value().isForming);
            titles << card->value().title;
        }
    EXPECT_EQ(titles, (QStringList{u"Clients"_qs, u"A visit"_qs}));
    aiWindowShot(f.window.get(), u"writing"_qs);
    f.window->stop();
    EXPECT_TRUE(aiWindowWaitFor([&] { return server.sawClientLeave(); }));
}

// Holds the motion still at a time of its quarter second and lets the layout follow it.
void aiWindowStep(QVariantAnimation* motion, int milliseconds)
{
    ASSERT_TRUE(motion);
    if (motion->state() == QAbstractAnimation::Running) motion->pause();
    motion->setCurrentTime(milliseconds);
    QCoreApplication::processEvents();
}

TEST(AIDesignWindow, TheBannerOpensAndClosesSmoothly)
{
    MessagesServer server({"200 OK", {}, CannedAnswer::End::hold});
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    DesignPane* pane = f.window->pane();
    QWidget* banner = pane->bannerFrame();
    auto* scroll = pane->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(scroll->y(), 0);
    QVariantAnimation* motion = pane->bannerMotion();
    EXPECT_EQ(motion->duration(), 250);
    EXPECT_EQ(motion->easingCurve().type(), QEasingCurve::InOutQuad);

    QTest::keyClicks(f.window->descriptionEditor(), u"A club"_qs);
    f.click(f.button(u"Design it"_qs));
    ASSERT_TRUE(f.session.isWorking());
    // What the session says holds at once; the picture follows over a quarter second.
    EXPECT_TRUE(pane->showsBanner());
    EXPECT_TRUE(banner->isVisible());
    const int natural = pane->bannerNaturalHeight();
    ASSERT_GT(natural, 20);
    aiWindowStep(motion, 125);
    EXPECT_GT(banner->height(), 0);
    EXPECT_LT(banner->height(), natural);
    EXPECT_EQ(scroll->y(), banner->height()) << "the scroll area moves with the banner";
    aiWindowShot(f.window.get(), u"banner-opening"_qs);
    aiWindowStep(motion, 250);
    EXPECT_EQ(motion->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(banner->height(), natural);
    EXPECT_EQ(scroll->y(), natural);
    aiWindowShot(f.window.get(), u"banner-open"_qs);

    // Stopping closes it from where it is; a new round halfway turns it round without a jump.
    f.click(f.button(u"Stop"_qs));
    EXPECT_FALSE(pane->showsBanner());
    EXPECT_EQ(motion->direction(), QAbstractAnimation::Backward);
    aiWindowStep(motion, 150);
    const int halfway = banner->height();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, natural);
    f.click(f.button(u"Design it"_qs));
    ASSERT_TRUE(f.session.isWorking());
    EXPECT_TRUE(pane->showsBanner());
    EXPECT_EQ(motion->direction(), QAbstractAnimation::Forward);
    aiWindowStep(motion, 150);
    EXPECT_EQ(banner->height(), halfway);
    f.click(f.button(u"Stop"_qs));
    EXPECT_EQ(motion->direction(), QAbstractAnimation::Backward);
    aiWindowStep(motion, 0);
    EXPECT_EQ(motion->state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(banner->isVisible());
    AIWindowFixture::settle();
    EXPECT_EQ(scroll->y(), 0);
    EXPECT_EQ(pane->content(), DesignPane::Content::empty);
}

TEST(AIDesignWindow, ArrivingScreenCardsFadeAndGrowIntoPlace)
{
    WritingPreview preview;
    preview.resize(520, 400);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    AIDesigner::Glimpse glimpse;
    glimpse.characters = 300;
    glimpse.screens = {u"Clients"_qs};
    preview.display(glimpse);
    AIWindowFixture::settle();
    ASSERT_EQ(preview.screenCards().size(), 1);
    ScreenCard* first = preview.screenCards()[0];
    ASSERT_TRUE(first->arrivalMotion());
    EXPECT_EQ(first->arrivalMotion()->duration(), 250);
    EXPECT_EQ(first->arrivalMotion()->easingCurve().type(), QEasingCurve::InOutQuad);

    // Halfway the card is fainter and smaller about its centre, so its left edge is not yet drawn.
    const QPoint edge = first->mapTo(&preview, QPoint(2, first->height() / 2));
    const QColor ground = preview.grab().toImage().pixelColor(preview.width() - 2, edge.y()); // no card there
    struct Step
    {
        int milliseconds;
        bool whole;
    };
    for (const Step step : {Step{125, false}, Step{250, true}}) {
        aiWindowStep(first->arrivalMotion(), step.milliseconds);
        const QImage picture = preview.grab().toImage();
        if (step.whole) {
            EXPECT_EQ(first->arrival(), 1.0);
            EXPECT_EQ(first->opacity(), 0.75);
            EXPECT_EQ(first->scale(), 1.0);
            EXPECT_NE(picture.pixelColor(edge), ground);
        } else {
            EXPECT_GT(first->arrival(), 0.0);
            EXPECT_LT(first->arrival(), 1.0);
            EXPECT_LT(first->opacity(), 0.75);
            EXPECT_LT(first->scale(), 1.0);
            EXPECT_GE(first->scale(), 0.9);
            EXPECT_EQ(picture.pixelColor(edge), ground);
        }
    }
    EXPECT_EQ(first->arrivalMotion()->state(), QAbstractAnimation::Stopped);

    // A second title: the first card stays as it is, only the new one arrives.
    const QRect firstPlace = first->geometry();
    glimpse.screens << u"A visit"_qs;
    preview.display(glimpse);
    AIWindowFixture::settle();
    ASSERT_EQ(preview.screenCards().size(), 2);
    EXPECT_EQ(preview.screenCards()[0], first);
    EXPECT_EQ(first->arrivalMotion()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(first->arrival(), 1.0);
    EXPECT_EQ(first->geometry(), firstPlace);
    ScreenCard* second = preview.screenCards()[1];
    ASSERT_TRUE(second->arrivalMotion());
    aiWindowStep(second->arrivalMotion(), 125);
    EXPECT_LT(second->arrival(), 1.0);
    aiWindowStep(second->arrivalMotion(), 250);
    EXPECT_EQ(second->arrival(), 1.0);

    // Cards are known by their place: another title there keeps the card; a new round takes them all away.
    glimpse.screens[1] = u"Visits"_qs;
    preview.display(glimpse);
    EXPECT_EQ(preview.screenCards()[1], second);
    EXPECT_EQ(second->value().title, u"Visits"_qs);
    EXPECT_EQ(second->arrivalMotion()->state(), QAbstractAnimation::Stopped);
    preview.display({});
    EXPECT_TRUE(preview.screenCards().isEmpty());
    EXPECT_TRUE(labelTexts(&preview).contains(u"Waiting for the first screen\u2026"_qs));
}

TEST(AIDesignWindow, FailuresShowWithAWayIntoSettings)
{
    struct Case
    {
        const char* name;
        CannedAnswer answer;
        QString key;
        bool settingsButton;
    };
    const Case cases[] = {
        {"a refused key", {"401 Unauthorized", {R"({"error":{"message":"invalid x-api-key"}})"}}, aiWindowKey, true},
        {"a server error", {"500 Internal Server Error", {"boom"}}, aiWindowKey, false},
        {"a stream cut off in the middle",
         {"200 OK",
          {R"(data: {"type":"message_start","message":{"usage":{"input_tokens":100}}})"
           "\n\n",
           R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"{\"name\":\"Sh"}})"
           "\n\n"},
          CannedAnswer::End::drop},
         aiWindowKey,
         false},
    };
    for (const auto& c : cases) {
        MessagesServer server(c.answer);
        AIWindowFixture f(server.endpoint(), c.key);
        f.describeAndWait(u"A shop"_qs);
        ASSERT_TRUE(f.session.failure()) << c.name;
        auto* box = f.window->findChild<QWidget*>(u"failure"_qs);
        EXPECT_TRUE(box->isVisible()) << c.name;
        EXPECT_TRUE(labelTexts(box).contains(*f.session.failure())) << c.name;
        EXPECT_EQ(bool(f.button(u"Open Settings"_qs)), c.settingsButton) << c.name;
        EXPECT_EQ(f.window->column(), AIDesignWindow::Column::description) << c.name;
        EXPECT_EQ(f.session.description(), u"A shop"_qs) << c.name;
    }
    EXPECT_EQ(QString(AIDesigner::Failure::http(401, {}).message()), u"The API key was refused. Check it in Settings."_qs);
}

TEST(AIDesignWindow, ASuggestionStartsTheFirstRoundWithItsPrompt)
{
    MessagesServer server(aiWindowStream(visitLog));
    AIWindowFixture f(server.endpoint(), aiWindowKey);
    QTest::keyClicks(f.window->descriptionEditor(), u"something else"_qs);
    auto* card = f.window->findChild<QAbstractButton*>(u"Care Service Records"_qs);
    ASSERT_TRUE(card && card->isEnabled());
    f.click(card);
    EXPECT_TRUE(f.session.isWorking());
    EXPECT_EQ(f.session.description().size(), 549);
    EXPECT_EQ(f.window->descriptionEditor()->toPlainText(), f.session.description());
    EXPECT_FALSE(card->isEnabled());
    f.waitUntilIdle();
    EXPECT_EQ(server.body().value(u"messages"_qs).toArray().at(0).toObject().value(u"content"_qs).toString(),
              u"Design this app:\n\n"_qs + f.session.description());
}

TEST(ScreenCardTest, FieldRowsMoreLinesAndFormingBars)
{
    auto kinds = [](int n) {
        QStringList list;
        for (int i = 0; i < n; ++i) list << u"Label"_qs;
        return list;
    };
    struct Case
    {
        int fields;
        qsizetype rows;
        QString last;
    };
    const Case cases[] = {{7, 6, u"+ 1 more"_qs}, {6, 6, u"textformat Label"_qs}, {20, 6, u"+ 14 more"_qs}, {0, 0, u"empty"_qs}};
    for (const auto& c : cases) {
        ScreenCard card({u"S"_qs, false, std::nullopt, kinds(c.fields), 0, false});
        const QStringList lines = card.lines();
        EXPECT_EQ(lines.filter(u"textformat"_qs).size(), c.rows) << c.fields;
        EXPECT_EQ(lines.last(), c.last) << c.fields;
    }
    ScreenCard one({u"S"_qs, false, std::nullopt, kinds(1), 0, false});
    ScreenCard empty({u"S"_qs, false, std::nullopt, {}, 0, false});
    ScreenCard six({u"S"_qs, false, std::nullopt, kinds(6), 0, false});
    EXPECT_EQ(one.fieldListHeight(), 78);
    EXPECT_EQ(empty.fieldListHeight(), 78);
    EXPECT_GT(six.fieldListHeight(), 78);

    ScreenCard forming({u"Clients"_qs, false, std::nullopt, kinds(3), 0, true});
    EXPECT_EQ(forming.lines(), QStringList{u"Clients"_qs});
    EXPECT_EQ(forming.opacity(), 0.75);
    EXPECT_EQ(ScreenCard::formingBarWidths(), (QList<int>{90, 60, 90}));

    // An empty tab name still shows the strip.
    ScreenCard tabbed({u"S"_qs, true, u""_qs, {}, 3, false});
    EXPECT_EQ(tabbed.lines(), (QStringList{u"star.fill"_qs, u"S"_qs, u"plus.circle"_qs, u"empty"_qs, u"square.grid.2x2 "_qs}));
}

TEST(ProgressBarTest, FillAndSweep)
{
    ProgressBar bar;
    bar.resize(300, 6);
    bar.setProgress(0, false);
    EXPECT_EQ(bar.fillRect().width(), 6);
    bar.setProgress(1, false);
    bar.show();
    bar.setProgress(0.5, false);
    EXPECT_TRUE(aiWindowWaitFor([&] { return bar.fillRect().width() == 150.0; })) << bar.fillRect().width();

    ProgressBar sweeping;
    sweeping.resize(400, 6);
    sweeping.setProgress(0, true);
    EXPECT_FALSE(sweeping.slides());
    sweeping.show();
    EXPECT_TRUE(sweeping.slides());
    EXPECT_EQ(sweeping.fillRect().width(), 100);
    EXPECT_TRUE(aiWindowWaitFor([&] { return sweeping.fillRect().left() > 200; }));
    EXPECT_TRUE(aiWindowWaitFor([&] { return sweeping.fillRect().left() < 100; }));
    EXPECT_LE(sweeping.fillRect().right(), 400.0);
    sweeping.setProgress(0.2, false);
    EXPECT_EQ(sweeping.fillRect().width(), 80);
    EXPECT_TRUE(sweeping.slides());
}

} // namespace
} // namespace kv
