#include "JourneySupport.h"

#include "designer/ai/AIDesignWindow.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/shell/SidebarView.h"
#include "designer/steps/StepPickerRow.h"
#include "designer/steps/StepPickerView.h"
#include "preview/PreviewRuntime.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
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
    if (auto* opened = app->lastOpened()) seamsOf(opened);
    return app->lastOpened();
}

StoreSeams& JourneyApp::seamsOf(const ProjectWindow* window)
{
    // Windows are noted as they are first seen; each made its store (and seams) as it opened.
    for (auto* each : app->projectWindows())
        if (std::ranges::none_of(windowsInOrder, [each](const QPointer<ProjectWindow>& known) { return known == each; }))
            windowsInOrder.append(each);
    qsizetype at = -1;
    for (qsizetype i = 0; i < windowsInOrder.size(); ++i)
        if (windowsInOrder[i] == window) at = i;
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
    return bool(journeyWaitFor([&store] {
        return store.mode() == DesignerMode::preview && store.isPreviewing() && store.playRuntime() &&
               store.playRuntime()->currentScreenID();
    }));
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
    // The pill clears its message after a while; a loaded machine may not look before it does, so
    // the export's last word is caught as it is said.
    QString message;
    const QMetaObject::Connection told = QObject::connect(&store, &ProjectStore::statusMessageChanged, &store, [&] {
        const QString said = store.statusMessage().value_or(QString());
        if (said.startsWith(u"Exported build"_qs) || said.startsWith(u"Export refused"_qs) ||
            said.startsWith(u"Could not"_qs))
            message = said;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const bool ended = bool(journeyWaitFor([&message] { return !message.isEmpty(); }));
    QObject::disconnect(told);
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

::testing::AssertionResult journeyWaitFor(const std::function<bool()>& condition, int milliseconds)
{
    return eventually(condition, std::max(kEventuallyLimit, std::chrono::milliseconds(milliseconds)));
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

WireWindow* journeyShownFlow(const KelvasterObjectPtr& object)
{
    WireWindow* opened = nullptr;
    journeyWaitFor([&] {
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* wire = qobject_cast<WireWindow*>(widget);
                wire && wire->isVisible() && wire->target() && wire->target()->objectID == object->id)
                opened = wire;
        return opened != nullptr;
    });
    return opened;
}

WireWindow* journeyOpenFlow(ProjectWindow& window, const KelvasterObjectPtr& object, const QString& eventTitle)
{
    if (!object) {
        ADD_FAILURE() << "no object to open the flow of";
        return nullptr;
    }
    PhoneStage* stage = window.designer()->canvas()->view()->stage();
    stage->refresh();
    std::optional<CanvasHit> hit;
    for (const auto& each : stage->hits())
        if (each.object == object && each.action == CanvasHit::Action::select) hit = each;
    if (!hit) {
        ADD_FAILURE() << object->name.toStdString() << " is not on the shown screen";
        return nullptr;
    }
    stage->clickAt(hit->rect.center());
    JourneyApp::settle();
    SidebarView* sidebar = window.designer()->sidebar();
    QTest::mouseClick(sidebar->picker(), Qt::LeftButton, {}, sidebar->picker()->segmentRect(0).center());
    JourneyApp::settle();
    auto* inspector = qobject_cast<InspectorView*>(sidebar->content());
    if (!inspector || inspector->object() != object) {
        ADD_FAILURE() << "the inspector does not show " << object->name.toStdString();
        return nullptr;
    }
    TriggerRow* row = nullptr;
    for (auto* each : inspector->findChildren<TriggerRow*>())
        if (each->text() == eventTitle) row = each;
    if (!row) {
        ADD_FAILURE() << "the inspector offers no event " << eventTitle.toStdString();
        return nullptr;
    }
    row->click();
    WireWindow* opened = journeyShownFlow(object);
    if (!opened) {
        ADD_FAILURE() << "no flow window opened for " << object->name.toStdString();
        return nullptr;
    }
    opened->resize(WireWindow::defaultSize);
    JourneyApp::settle();
    return opened;
}

void journeyClickNavigator(ProjectWindow& window, const QString& rowName)
{
    // Scrolled into sight first, as a person would.
    auto* row = window.designer()->navigator()->revealRow(rowName);
    if (!row) {
        ADD_FAILURE() << "the navigator has no row " << rowName.toStdString();
        return;
    }
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    JourneyApp::settle();
}

void journeyShowScreen(ProjectWindow& window, const KScreenPtr& screen)
{
    journeyClickNavigator(window, u"screen:"_qs + screen->id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(window.store().currentScreenID(), screen->id) << screen->name.toStdString();
}

void journeyBoardClick(WireBoardView* board, QPointF boardPoint, Qt::KeyboardModifiers modifiers)
{
    QWidget* canvas = board->canvas();
    const QPointF at = board->canvasPoint(boardPoint);
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(canvas, &release);
    JourneyApp::settle();
}

bool journeyPick(WireBoardView* board, const QString& title, const QString& section, const QString& search)
{
    StepPickerView* picker = board->dropCatalogue();
    if (!picker) {
        ADD_FAILURE() << "the drop catalogue is not open";
        return false;
    }
    if (!search.isEmpty()) QTest::keyClicks(picker->searchField(), search);
    StepPickerRow* row = picker->row(title, section);
    if (!row) {
        QStringList titles;
        for (auto* each : picker->rows()) titles << each->title();
        ADD_FAILURE() << "the catalogue offers no " << title.toStdString() << " in " << picker->sectionTitles().join(u", "_qs).toStdString()
                      << ": " << titles.join(u" | "_qs).toStdString();
        return false;
    }
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    JourneyApp::settle();
    return true;
}

bool journeyChoose(InspectorMenu* menu, const QString& title)
{
    if (!menu) return false;
    const auto& items = menu->items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].title == title) {
            menu->choose(i);
            JourneyApp::settle();
            return true;
        }
    return false;
}

void journeyType(QLineEdit* edit, const QString& text)
{
    if (!edit) {
        ADD_FAILURE() << "no field to type " << text.toStdString() << " into";
        return;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    JourneyApp::settle();
}

QAction* journeyMenuItem(QWidget* window, const QString& menu, const QString& item)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main) return nullptr;
    // Titles are read as shown, without the marks of their underlined letters.
    const auto shown = [](const QAction* action) { return QString(action->text()).remove(u'&'); };
    for (auto* top : main->menuBar()->actions())
        if (shown(top) == menu && top->menu())
            for (auto* action : top->menu()->actions())
                if (shown(action) == item) return action;
    return nullptr;
}

KelvasterObjectPtr journeyObject(const KelvasterProject& project, const QString& name)
{
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->name == name) return object;
    return nullptr;
}

} // namespace kv::test
