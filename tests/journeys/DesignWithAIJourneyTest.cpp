// A person describes an app in "Design with AI", answers a question the designer asks, takes the
// design into a project window of its own, plays it and exports it.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "ai/MessagesServer.h"
#include "core/models/objects/KScreen.h"
#include "designer/ai/AIDesignWindow.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerWindow.h"
#include "preview/PreviewRuntime.h"

#include "support/QStringPrinting.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The streamed reply carrying a plan text, in pieces, as the service sends it.
CannedAnswer aiJourneyStream(const QString& planText)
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

const QString aiJourneyPlan =
    uR"({"name":"Dog Walks","summary":"Walks booked for the dogs of a neighbourhood.",
        "tables":[{"name":"Dogs","columns":[{"name":"Name"},{"name":"Owner"},{"name":"Phone"}],
                   "rows":[["Biscuit","Ana Ortega","555 0101"],["Pepper","Luis Brand","555 0102"]]}],
        "screens":[{"name":"ScreenDogs","title":"Dogs","start":true,"tab":"Dogs",
                    "fields":[{"kind":"Label","name":"LabelIntro","text":"Today's walkers"},
                              {"kind":"ListBox","name":"ListDogs","table":"Dogs","columns":["Name","Owner"]}],
                    "barButtons":[{"name":"Add","caption":"Add"}]},
                   {"name":"ScreenDog","title":"A dog"}],
        "questions":[{"question":"Are walks paid per walk?","options":["Per walk","Monthly"]}]})"_qs;

} // namespace

TEST(DesignWithAIJourney, ADescriptionBecomesAPlayedAndExportedProject)
{
    MessagesServer server(aiJourneyStream(aiJourneyPlan));
    JourneyApp j(server.endpoint());

    // The window opens from the application, empty.
    j.app->openWindow(u"ai-design"_qs);
    JourneyApp::settle();
    QPointer<AIDesignWindow> ai = qobject_cast<AIDesignWindow*>(j.app->singleWindow(u"ai-design"_qs));
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ai));
    journeyShot(ai, u"ai-1-opened"_qs);

    // The description is sent; the plan comes back with its question.
    QTest::keyClicks(ai->descriptionEditor(), u"An app for booking dog walks"_qs);
    auto* design = journeyButton<QAbstractButton>(ai, u"Design it"_qs);
    ASSERT_NE(design, nullptr);
    QTest::mouseClick(design, Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return !j.aiSession->isWorking() && j.aiSession->plan(); }));
    JourneyApp::settle();
    const QJsonObject request = server.body();
    EXPECT_TRUE(QJsonDocument(request).toJson().contains("An app for booking dog walks"));
    EXPECT_TRUE(ai->columnTexts().contains(u"Are walks paid per walk?"_qs)) << ai->columnTexts().join(u" | "_qs).toStdString();
    journeyShot(ai, u"ai-2-plan-with-question"_qs);

    // The question is answered and the answer sent in a second round.
    QWidget* card = ai->findChild<QWidget*>(u"Are walks paid per walk?"_qs);
    ASSERT_NE(card, nullptr);
    auto* monthly = card->findChild<QAbstractButton*>(u"Monthly"_qs);
    ASSERT_NE(monthly, nullptr);
    QTest::mouseClick(monthly, Qt::LeftButton);
    JourneyApp::settle();
    auto* apply = journeyButton<QAbstractButton>(ai, u"Apply 1 answer"_qs);
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return !j.aiSession->isWorking() && j.aiSession->rounds().size() == 2; }));
    JourneyApp::settle();
    EXPECT_TRUE(QJsonDocument(server.body()).toJson().contains("Monthly"));
    EXPECT_TRUE(ai->columnTexts().contains(u"You answered"_qs));
    journeyShot(ai, u"ai-3-answered"_qs);

    // "Use this design" opens the design in a project window of its own.
    auto* use = journeyButton<QAbstractButton>(ai, u"Use this design"_qs);
    ASSERT_NE(use, nullptr);
    ASSERT_TRUE(use->isEnabled());
    const auto before = j.app->projectWindows().size();
    QTest::mouseClick(use, Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(j.app->projectWindows().size(), before + 1);
    ProjectWindow* window = j.app->lastOpened();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(ai.isNull() || !ai->isVisible());
    const auto project = window->store().project();
    EXPECT_EQ(project->name, u"Dog Walks"_qs);
    QStringList titles;
    for (const auto& screen : project->screens) titles << screen->title;
    EXPECT_TRUE(titles.contains(u"Dogs"_qs)) << titles.join(u", "_qs).toStdString();
    journeyShot(window, u"ai-4-project-window"_qs);

    // Played: the start screen shows in the canvas with its list of the dogs.
    ASSERT_TRUE(JourneyApp::play(*window));
    const auto shown = window->store().playRuntime()->currentScreenID();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, project->startScreenID);
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    stage->refresh();
    qsizetype listRows = 0;
    for (const auto& hit : stage->hits())
        if (hit.action == CanvasHit::Action::listRow && hit.object && hit.object->name == u"ListDogs"_qs) ++listRows;
    EXPECT_EQ(listRows, 2);
    journeyShot(window, u"ai-5-played"_qs);

    // Exported, and the export passes the checks.
    const QString exported = j.exportThroughToolbar(*window, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    // What compiles is run: the app model beside the preview, its app tests and the walk.
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());
}
