#include "JourneySupport.h"

#include "designer/CanvasArea.h"
#include "designer/ChromeButton.h"
#include "designer/DesignerToolbar.h"
#include "designer/DesignerWindow.h"
#include "designer/SegmentedPicker.h"
#include "designer/ai/AIDesignWindow.h"
#include "preview/PreviewRuntime.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {

JourneyApp::JourneyApp(const QString& endpoint)
{
    if (!endpoint.isEmpty()) {
        settings.setEndpoint(endpoint);
        keychain->write(u"anthropic.apiKey"_qs, u"sk-ant-api03-journeyjourneyjourney"_qs);
    }
    aiSession = std::make_unique<AIDesignSession>(
        settings, &network, AIDesignSession::PlanCheck{},
        AIDesignSession::Timing{std::chrono::milliseconds(20), std::chrono::milliseconds(30), std::chrono::milliseconds(5)});
    KelvasterZoruriApp::Services services;
    services.storeServices = [this](QWidget*) {
        seams << std::make_shared<StoreSeams>(folder.path());
        return seams.last()->services();
    };
    services.context.settings = std::make_shared<QSettings>(folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    services.context.designerSettings = &settings;
    // The application's own single windows, with "Design with AI" over this session and settings.
    services.makeWindow = [this](const QString& identifier) -> QWidget* {
        if (identifier != u"ai-design"_qs) return nullptr;
        return new AIDesignWindow(*aiSession, settings, sessions,
                                  {[this](const QUuid& id) { app->openProjectWindow(id); }, [](const QUrl&) {}});
    };
    services.prompter = appPrompter;
    services.remote.folder = folder.filePath(u"Remote"_qs);
    app = std::make_unique<KelvasterZoruriApp>(std::move(services), sessions);
}

JourneyApp::~JourneyApp()
{
    app.reset();
    settle();
}

void JourneyApp::settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

ProjectWindow* JourneyApp::open(const ProjectSessions::Launch& launch)
{
    app->openProjectWindow(sessions.enqueue(launch));
    settle();
    return app->lastOpened();
}

StoreSeams& JourneyApp::seamsOf(const ProjectWindow* window)
{
    const auto windows = app->projectWindows();
    const auto at = windows.indexOf(const_cast<ProjectWindow*>(window));
    EXPECT_GE(at, 0);
    EXPECT_LT(at, seams.size());
    return *seams.value(at < 0 ? 0 : at);
}

bool JourneyApp::play(ProjectWindow& window)
{
    SegmentedPicker* modes = nullptr;
    for (auto* picker : window.designer()->canvas()->findChildren<SegmentedPicker*>())
        if (picker->titles() == QStringList{u"Design"_qs, u"Preview"_qs}) modes = picker;
    if (!modes) {
        ADD_FAILURE() << "the canvas has no Design/Preview switch";
        return false;
    }
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
    ProjectStore& store = window.store();
    return journeyWaitFor([&store] {
        return store.mode() == DesignerMode::preview && store.isPreviewing() && store.playRuntime() &&
               store.playRuntime()->currentScreenID();
    });
}

QString JourneyApp::exportThroughToolbar(ProjectWindow& window, const QString& into)
{
    ProjectStore& store = window.store();
    seamsOf(&window).picker->answers.push_back(into);
    auto* button = window.designer()->toolbar()->button(u"export"_qs);
    if (!button) {
        ADD_FAILURE() << "the toolbar has no Export button";
        return {};
    }
    QTest::mouseClick(button, Qt::LeftButton);
    const bool ended = journeyWaitFor([&store] {
        const auto message = store.statusMessage();
        return message && (message->startsWith(u"Exported build"_qs) || message->startsWith(u"Export refused"_qs) ||
                           message->startsWith(u"Could not"_qs));
    });
    const QString message = store.statusMessage().value_or(QString());
    if (!ended || !message.startsWith(u"Exported build"_qs)) {
        QStringList log;
        for (const auto& entry : store.log().entries()) log << entry.message;
        ADD_FAILURE() << "the export did not happen: " << message.toStdString() << "\n" << log.join(u'\n').toStdString();
        return {};
    }
    // The log's entry of the export names the project file inside the exported folder.
    for (const auto& entry : store.log().entries())
        if (entry.message.startsWith(u"Exported "_qs) && entry.attachment) return QFileInfo(*entry.attachment).path();
    ADD_FAILURE() << "the log does not name the exported project";
    return {};
}

bool journeyWaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

QString journeyShot(QWidget* widget, const QString& name)
{
    QString folder = qEnvironmentVariable("KV_JOURNEY_PICTURES");
    if (folder.isEmpty()) folder = QStringLiteral(KV_JOURNEY_PICTURES);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + u".png"_qs;
    if (!widget) {
        ADD_FAILURE() << "no window to picture for " << name.toStdString();
        return path;
    }
    JourneyApp::settle();
    const QPixmap picture = widget->grab();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    return path;
}

} // namespace kv::test
