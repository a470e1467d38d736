#include "app/KelvasterZoruriApp.h"

#include "ai/AIDesignSession.h"
#include "app/EditingCommands.h"
#include "designer/about/AboutWindow.h"
#include "designer/ai/AIDesignWindow.h"
#include "designer/apptests/TestWindow.h"
#include "designer/classes/ClassSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/flow/FlowWindow.h"
#include "designer/kit/DesktopServices.h"
#include "designer/kit/InputPolicy.h"
#include "designer/kit/MenuKeys.h"
#include "designer/papers/PaperWindow.h"
#include "designer/sheets/ModuleWindow.h"
#include "designer/sheets/VariableWindow.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"
#include "platform/WindowPlacement.h"
#include "preview/PostTask.h"
#include "storage/DesignerSettings.h"
#include "storage/ProjectIO.h"
#include "store/RemoteCommand.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QShortcutEvent>
#include <QTimer>

namespace kv {

namespace {

// Runs `byKey` in place of the action's own trigger when its shortcut fires, so a command can tell
// a key pressed from an item chosen in the menu.
class ShortcutTap final : public QObject
{
public:
    ShortcutTap(QAction* action, std::function<void()> byKey) : QObject(action), m_byKey(std::move(byKey))
    {
        action->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
        // A key another shortcut of the window also claims, or a disabled item, is left to the
        // action, which warns of the one and ignores the other.
        const auto* action = static_cast<QAction*>(watched);
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous() || !action->isEnabled())
            return QObject::eventFilter(watched, event);
        m_byKey();
        return true;
    }

private:
    std::function<void()> m_byKey;
};

// Escape in a menu opened from the menu bar closes the menu and hands the keyboard back to the
// window, where it was before: Qt leaves the bar holding the keyboard, unmarked, so that the next
// Tab and every key after it went nowhere until a second Escape.
class MenuEscape final : public QObject
{
public:
    MenuEscape(QMenuBar& bar, QMenu& menu) : QObject(&menu), m_bar(&bar) { menu.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            // After the menu has closed and left the bar holding the keyboard.
            QTimer::singleShot(0, m_bar.data(), [bar = m_bar] {
                if (!bar || !bar->hasFocus()) return;
                QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar.data(), &leave);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMenuBar> m_bar;
};

// Calls `pressed` once, at the first key or mouse button pressed anywhere in the program, and goes.
class FirstPress final : public QObject
{
public:
    FirstPress(QObject* parent, std::function<void()> pressed) : QObject(parent), m_pressed(std::move(pressed))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) &&
            m_pressed) {
            std::exchange(m_pressed, nullptr)();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

KelvasterZoruriApp::KelvasterZoruriApp(Services services, ProjectSessions& sessions, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_sessions(sessions)
{
    // Every window of the program carries its icon, as the desktop's menu shows it.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(AboutWindow::programIcon());
    m_screenKeeper = std::make_unique<ScreenKeeper>();
    // The wheel and the undo keys behave alike in every window (the kit's input policy).
    InputPolicy::install();
    if (!m_services.makeWindow)
        m_services.makeWindow = [this](const QString& identifier) -> QWidget* {
            if (identifier == u"classes"_qs) {
                auto* window = new ClassSheetView;
                window->resize(980, 660);
                return window;
            }
            if (identifier == u"about"_qs) return new AboutWindow;
            if (identifier == u"ai-design"_qs)
                return new AIDesignWindow(AIDesignSession::shared(), DesignerSettings::shared(), m_sessions,
                                          {[this](const QUuid& id) { openProjectWindow(id); }, {}});
            return nullptr;
        };
    if (!m_services.makeSideWindow)
        m_services.makeSideWindow = [this](Shell::SideWindow kind, const QUuid& sessionID) -> QWidget* {
            if (kind == Shell::SideWindow::modules)
                return new ModuleWindow(SideWindowTarget{sessionID}, m_sessions);
            if (kind == Shell::SideWindow::variables)
                return new VariableWindow(SideWindowTarget{sessionID}, m_sessions);
            if (kind == Shell::SideWindow::tests) return new TestWindow(SideWindowTarget{sessionID}, m_sessions);
            if (kind == Shell::SideWindow::data)
                return new DataWindow(DataWindow::Target{sessionID}, m_sessions);
            if (kind == Shell::SideWindow::wire) return new WireWindow(m_sessions, wireTarget(sessionID));
            return nullptr;
        };
    RemoteControl::Host host;
    host.frontStore = [this] { return m_sessions.front(); };
    host.openProjectWindow = [this] {
        showSheet(ProjectStore::ActiveSheet::newProject);
        return true;
    };
    host.modalTitle = [] { return modalTitle(); };
    host.openDesignWindow = [this] { openWindow(u"ai-design"_qs); };
    m_remote = std::make_unique<RemoteControl>(std::move(host), m_services.remote);
    // The program also ends when its last window closes; what is open then (nothing) is remembered.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_remembered) rememberOpenWindows();
        });
}

KelvasterZoruriApp::~KelvasterZoruriApp()
{
    // Side windows work on the stores of project windows (a flow window keeps its sheet on one),
    // so they go before the project windows that own those stores.
    for (const auto& window : m_side)
        if (window) delete window.data();
    for (const auto& window : m_windows)
        if (window) delete window.data();
    for (const auto& window : m_single)
        if (window) delete window.data();
}

void KelvasterZoruriApp::startRemote()
{
    m_remote->start();
}

std::optional<QString> KelvasterZoruriApp::modalTitle()
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return std::nullopt;
    return modal->windowTitle();
}

ProjectStore::Services KelvasterZoruriApp::servicesFor(QWidget* window) const
{
    if (m_services.storeServices) return m_services.storeServices(window);
    ProjectStore::Services services;
    services.prompter = std::make_shared<DialogPrompter>(window);
    services.filePicker = std::make_shared<DialogFilePicker>(window);
    services.desktop = std::make_shared<SystemDesktopOpener>();
    return services;
}

QList<ProjectWindow*> KelvasterZoruriApp::projectWindows() const
{
    QList<ProjectWindow*> open;
    for (const auto& window : m_windows)
        if (window) open << window.data();
    return open;
}

ProjectWindow* KelvasterZoruriApp::projectWindow(const QUuid& sessionID) const
{
    for (auto* window : projectWindows())
        if (window->sessionID() == sessionID) return window;
    return nullptr;
}

QWidget* KelvasterZoruriApp::sideWindow(Shell::SideWindow kind, const QUuid& sessionID) const
{
    return m_side.value({int(kind), sessionID}).data();
}

QWidget* KelvasterZoruriApp::singleWindow(const QString& identifier) const
{
    return m_single.value(identifier).data();
}

void KelvasterZoruriApp::openProjectWindow(std::optional<QUuid> launchID)
{
    // Started before the window is made, so its toolbar shows the remote mark from the first frame.
    startRemote();
    // The window's seams need the window itself, which exists only once it is made.
    auto* window = new ProjectWindow(
        launchID, *this, [this](QWidget* owner) { return servicesFor(owner); }, m_services.context,
        m_sessions);
    m_windows << window;
    m_lastOpened = window;
    window->resize(ProjectWindow::fullSize);
    window->show();
}

void KelvasterZoruriApp::openWindow(const QString& identifier)
{
    if (auto* open = m_single.value(identifier).data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget* window = m_services.makeWindow ? m_services.makeWindow(identifier) : nullptr;
    if (!window) return; // only the three identifiers above are ever asked for
    window->setAttribute(Qt::WA_DeleteOnClose);
    lendMenuKeys(*window, nullptr);
    m_single.insert(identifier, window);
    window->show();
    if (identifier == u"ai-design"_qs) startRemote();
    if (identifier == u"about"_qs || identifier == u"ai-design"_qs)
        if (auto* screen = window->screen()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
}

std::optional<StoreFlowTarget> KelvasterZoruriApp::wireTarget(const QUuid& sessionID) const
{
    const ProjectStore* store = m_sessions.stores().value(sessionID);
    if (!store || !store->flowTarget()) return std::nullopt;
    StoreFlowTarget target = *store->flowTarget();
    target.sessionID = sessionID;
    return target;
}

QUuid KelvasterZoruriApp::sideWindowKey(SideWindow kind, const QUuid& sessionID) const
{
    // Every flow has a window of its own; the project window's other side windows are one each.
    if (kind != SideWindow::wire) return sessionID;
    const auto target = wireTarget(sessionID);
    return target ? wireWindowKey(*target) : sessionID;
}

QUuid KelvasterZoruriApp::wireWindowKey(const StoreFlowTarget& target)
{
    return QUuid::createUuidV5(target.sessionID, target.id());
}

bool KelvasterZoruriApp::openSideWindow(SideWindow kind, const QUuid& sessionID)
{
    const QUuid key = sideWindowKey(kind, sessionID);
    if (auto* open = m_side.value({int(kind), key}).data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    QWidget* window = m_services.makeSideWindow ? m_services.makeSideWindow(kind, sessionID) : nullptr;
    if (!window && kind == SideWindow::sheets)
        window = new PaperWindow(m_sessions, PaperWindow::Target{sessionID});
    if (!window) return false;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The side window is one of its project's windows: its keyboard is no leaving of the project.
    const auto target = kind == SideWindow::wire ? wireTarget(sessionID) : std::nullopt;
    window->setProperty(ProjectWindow::projectSessionProperty, target ? target->sessionID : sessionID);
    lendMenuKeys(*window, m_sessions.stores().value(sessionID));
    m_side.insert({int(kind), key}, window);
    window->show();
    if (kind != SideWindow::variables) startRemote();
    return true;
}

void KelvasterZoruriApp::closeSideWindows(const QUuid& sessionID)
{
    for (auto it = m_side.begin(); it != m_side.end();) {
        if (it.key().second == sessionID) {
            if (it.value()) it.value()->close();
            it = m_side.erase(it);
        } else {
            ++it;
        }
    }
}

bool KelvasterZoruriApp::remoteIsRunning() const
{
    return m_remote->isRunning();
}

std::function<void()> KelvasterZoruriApp::menuCommand(MenuKeys::Item item,
                                                      std::function<ProjectStore*()> store,
                                                      QPointer<QWidget> window,
                                                      const std::shared_ptr<EditingCommands>& editing)
{
    using Item = MenuKeys::Item;
    switch (item) {
    case Item::newProject:
        return [this] { showSheet(ProjectStore::ActiveSheet::newProject); };
    case Item::newEmptyWindow:
        return [this] { newEmptyWindow(); };
    case Item::designWithAI:
        return [this] { openWindow(u"ai-design"_qs); };
    case Item::newScreen:
        return [this, store] { newScreen(store()); };
    case Item::duplicateScreen:
        return [this, store] { duplicateScreen(store()); };
    case Item::newModule:
        return [this, store] { newModule(store()); };
    case Item::exportProject:
        // As the toolbar's Export: started and left to run, its checks and progress in the window.
        return [store] {
            if (auto* project = store())
                postTask(project, [project] { QCoro::Task<> exported = project->exportProject(); });
        };
    case Item::appTests:
        return [this, store] { openTests(store()); };
    case Item::close:
        return [this, window] { closeKeyWindow(window); };
    case Item::save:
        return [store] {
            if (auto* project = store()) project->save();
        };
    case Item::saveAs:
        return [store] {
            if (auto* project = store()) project->saveAs();
        };
    case Item::open:
        return [this] { openProject(); };
    case Item::revealProject:
        return [this] { revealProject(); };
    case Item::rebuildSample:
        return [this] { rebuildSample(); };
    case Item::revealRemoteFolder:
        return [this] { revealRemoteFolder(); };
    case Item::settings:
        return [this] { showSheet(ProjectStore::ActiveSheet::settings); };
    case Item::quit:
        return [this] { this->quit(); };
    case Item::undo:
    case Item::redo:
    case Item::cut:
    case Item::copy:
    case Item::paste:
    case Item::selectAll:
    case Item::duplicate:
    case Item::deleteItem: {
        static const QHash<MenuKeys::Item, EditingCommands::Item> editingItems = {
            {Item::undo, EditingCommands::Item::undo},
            {Item::redo, EditingCommands::Item::redo},
            {Item::cut, EditingCommands::Item::cut},
            {Item::copy, EditingCommands::Item::copy},
            {Item::paste, EditingCommands::Item::paste},
            {Item::selectAll, EditingCommands::Item::selectAll},
            {Item::duplicate, EditingCommands::Item::duplicate},
            {Item::deleteItem, EditingCommands::Item::deleteItem},
        };
        return [editing, store, what = editingItems.value(item)] { editing->perform(what, store()); };
    }
    case Item::whatCanWhat:
        return [this] { openWindow(u"classes"_qs); };
    case Item::about:
        return [this] { openWindow(u"about"_qs); };
    }
    return {};
}

void KelvasterZoruriApp::installMenus(QMainWindow& window)
{
    auto* bar = window.menuBar();
    const QHash<MenuKeys::Menu, QMenu*> menus = {
        {MenuKeys::Menu::file, bar->addMenu(u"&File"_qs)},
        {MenuKeys::Menu::edit, bar->addMenu(u"&Edit"_qs)},
        {MenuKeys::Menu::help, bar->addMenu(u"&Help"_qs)},
    };
    // The menu bar acts on the front project, looked up as an item runs.
    const auto front = [this]() -> ProjectStore* { return m_sessions.front(); };
    const auto editing = std::make_shared<EditingCommands>(m_sessions);
    for (const auto& entry : MenuKeys::entries()) {
        QMenu* menu = menus.value(entry.menu);
        if (entry.startsGroup) menu->addSeparator();
        auto* action = menu->addAction(entry.title);
        MenuKeys::mark(*action, entry.item);
        if (!entry.keys.isEmpty()) action->setShortcuts(entry.shortcuts());
        // The shortcuts go to the window, so a text field that has the keyboard keeps its own keys.
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, menuCommand(entry.item, front, &window, editing));
        if (entry.item == MenuKeys::Item::deleteItem)
            new ShortcutTap(action, [editing] {
                editing->perform(EditingCommands::Item::deleteItem, nullptr, EditingCommands::Via::key);
            });
    }

    for (QMenu* menu : menus) new MenuEscape(*bar, *menu);

    // F10 opens the menu bar at its first menu, for a person working without the mouse; the
    // underlined letters then lead on (Alt with a letter opens a menu directly).
    auto* menuKey = new QAction(&window);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    QObject::connect(menuKey, &QAction::triggered, bar, [bar] {
        if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
    });
    window.addAction(menuKey);
}

void KelvasterZoruriApp::showSheet(ProjectStore::ActiveSheet sheet)
{
    if (auto* store = m_sessions.front()) {
        store->setActiveSheet(sheet);
        return;
    }
    openProjectWindow(m_sessions.enqueue({ProjectSessions::Launch::Showing{sheet}}));
}

void KelvasterZoruriApp::newEmptyWindow()
{
    openProjectWindow(
        m_sessions.enqueue({ProjectSessions::Launch::Starter{ProjectStarter::empty, u"My App"_qs, true}}));
}

void KelvasterZoruriApp::openProject()
{
    if (auto* store = m_sessions.front()) {
        store->showOpenPanel();
        return;
    }
    openProjectWindow(m_sessions.enqueue({ProjectSessions::Launch::OpenFile{}}));
}

void KelvasterZoruriApp::newScreen(ProjectStore* store)
{
    if (!store) store = m_sessions.front();
    if (store) store->addScreen();
}

void KelvasterZoruriApp::duplicateScreen(ProjectStore* store)
{
    if (!store) store = m_sessions.front();
    if (store)
        if (auto screen = store->currentScreen()) store->duplicateScreen(screen);
}

void KelvasterZoruriApp::newModule(ProjectStore* store)
{
    if (!store) store = m_sessions.front();
    if (store) {
        store->addModule();
        store->setWantsModuleWindow(true);
    }
}

void KelvasterZoruriApp::openTests(ProjectStore* store)
{
    if (!store) store = m_sessions.front();
    if (store) store->setWantsTestWindow(true);
}

void KelvasterZoruriApp::save()
{
    if (auto* store = m_sessions.front()) store->save();
}

void KelvasterZoruriApp::saveAs()
{
    if (auto* store = m_sessions.front()) store->saveAs();
}

void KelvasterZoruriApp::revealProject()
{
    if (auto* store = m_sessions.front()) store->revealInFinder();
}

void KelvasterZoruriApp::rebuildSample()
{
    if (auto* store = m_sessions.front()) store->reloadSample(true);
}

void KelvasterZoruriApp::revealRemoteFolder()
{
    if (auto* store = m_sessions.front())
        store->showInFileManager(m_remote->folder());
    else
        SystemDesktopOpener().reveal(m_remote->folder(), {});
}

void KelvasterZoruriApp::closeKeyWindow(QWidget* menuWindow)
{
    if (auto* key = QApplication::activeWindow())
        key->close();
    else if (menuWindow)
        menuWindow->close();
}

void KelvasterZoruriApp::lendMenuKeys(QWidget& window, ProjectStore* store)
{
    // A side window edits its own project; once that project window is gone, the front one.
    const QPointer<ProjectStore> own(store);
    const auto storeOf = [this, own]() -> ProjectStore* { return own ? own.data() : m_sessions.front(); };
    const auto editing = std::make_shared<EditingCommands>(m_sessions);
    const QPointer<QWidget> target(&window);
    for (const auto& entry : MenuKeys::entries()) {
        if (entry.keys.isEmpty() || entry.reach == MenuKeys::Reach::projectWindow) continue;
        std::function<void()> command;
        if (entry.reach == MenuKeys::Reach::ownClose) {
            // Side and single windows close by their own "Close", which holds the key; a sheet has none.
            if (!qobject_cast<QDialog*>(&window)) continue;
            command = [target] {
                if (target) target->close();
            };
        } else {
            command = menuCommand(entry.item, storeOf, target, editing);
        }
        auto* action = new QAction(&window);
        MenuKeys::mark(*action, entry.item);
        action->setShortcuts(entry.shortcuts());
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &window, std::move(command));
        window.addAction(action);
    }
}

QString KelvasterZoruriApp::refusedWhileRemoteRuns()
{
    return u"A remote-control command is running. Quit again once it has finished, so that no unsaved "
           u"change is lost."_qs;
}

bool KelvasterZoruriApp::confirmQuit()
{
    if (RemoteCommand::isRunning()) {
        // A dialog cannot be answered over the remote, and quitting now would drop unsaved work.
        if (m_services.prompter)
            m_services.prompter->ask({u"Kelvaster cannot quit yet"_qs, refusedWhileRemoteRuns(), {u"OK"_qs}});
        else
            QMessageBox::information(nullptr, u"Kelvaster Zoruri"_qs, refusedWhileRemoteRuns());
        return false;
    }
    for (auto* store : m_sessions.storesInWindowOrder())
        if (store->hasUnsavedChanges() && !store->confirmDiscardingChanges(u"Quitting"_qs)) return false;
    return true;
}

void KelvasterZoruriApp::rememberOpenWindows()
{
    if (!m_services.windowState) return;
    QSettings& state = *m_services.windowState;
    state.remove(windowStateGroup.toString());
    state.beginGroup(windowStateGroup.toString());
    QList<QUuid> remembered;
    state.beginWriteArray(u"projects"_qs);
    for (auto* window : projectWindows()) {
        const auto& folder = window->store().documentURL();
        if (!folder || window->showsStartSheet()) continue;
        state.setArrayIndex(int(remembered.size()));
        state.setValue(u"folder"_qs, *folder);
        state.setValue(u"geometry"_qs, window->geometry());
        remembered << window->sessionID();
    }
    state.endArray();
    int variables = 0;
    state.beginWriteArray(u"variables"_qs);
    for (const auto& [key, window] : m_side.asKeyValueRange()) {
        if (key.first != int(SideWindow::variables) || !window || !window->isVisible()) continue;
        const qsizetype project = remembered.indexOf(key.second);
        if (project < 0) continue;
        state.setArrayIndex(variables++);
        state.setValue(u"project"_qs, int(project));
        state.setValue(u"geometry"_qs, window->geometry());
    }
    state.endArray();
    state.endGroup();
    state.sync();
}

namespace {

// The indexes of the entries an array of the settings holds, in order. Its stored count is only a
// hint: a settings file may say 2,147,483,647 and hold none.
QList<int> storedArrayIndexes(QSettings& state, const QString& array)
{
    const int count = state.beginReadArray(array);
    state.endArray();
    state.beginGroup(array);
    QList<int> indexes;
    for (const QString& group : state.childGroups()) {
        bool number = false;
        const int position = group.toInt(&number); // counted from 1
        if (number && position >= 1 && position <= count) indexes.append(position - 1);
    }
    state.endGroup();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace

bool KelvasterZoruriApp::restoreWindows()
{
    if (!m_services.windowState) return false;
    QSettings& state = *m_services.windowState;
    state.beginGroup(windowStateGroup.toString());
    if (state.value(restoringKey.toString()).toBool()) {
        // The last start ended while it opened these windows, before anything was done in them.
        const Prompter::Question question{
            u"Open the windows of the last session again?"_qs,
            u"Kelvaster Zoruri ended while it was opening them, before anything was done in them. "
            u"Opening them again may end it again."_qs,
            {u"Start Without Them"_qs, u"Open Them Again"_qs}};
        const auto answer = m_services.prompter ? m_services.prompter->ask(question)
                                                : DialogPrompter(nullptr).ask(question);
        if (answer != 1) {
            state.endGroup();
            state.remove(windowStateGroup.toString());
            state.sync();
            qInfo().noquote() << u"Windows at relaunch: the windows of the last session were not opened "
                                 u"again: the program had ended while opening them."_qs;
            return false;
        }
    }
    state.setValue(restoringKey.toString(), true);
    state.sync();
    QHash<int, QUuid> sessions; // the restored project windows' sessions, by remembered position
    QSet<QString> folders;      // one window per project folder
    qsizetype repeated = 0, beyond = 0;
    const QList<int> projects = storedArrayIndexes(state, u"projects"_qs);
    state.beginReadArray(u"projects"_qs);
    for (const int i : projects) {
        state.setArrayIndex(i);
        const QString folder = state.value(u"folder"_qs).toString();
        const QRect geometry = state.value(u"geometry"_qs).toRect();
        const QFileInfo place(folder);
        if (folder.isEmpty() || !place.isDir()) continue;
        const QString canonical = place.canonicalFilePath();
        if (folders.contains(canonical) || folders.size() >= restoredWindowLimit) {
            // A settings file may list a folder twice, or more windows than a person keeps open.
            (folders.contains(canonical) ? repeated : beyond) += 1;
            continue;
        }
        folders.insert(canonical);
        openProjectWindow(m_sessions.enqueue({ProjectSessions::Launch::Folder{folder}}));
        ProjectWindow* window = m_lastOpened;
        if (geometry.isValid()) window->restorePlacement(geometry);
        sessions.insert(i, window->sessionID());
    }
    state.endArray();
    if (repeated + beyond > 0)
        qInfo().noquote() << u"Windows at relaunch: %1 remembered project windows were not opened again "
                             u"(%2 for a folder already open, %3 beyond the %4 brought back)."_qs
                                 .arg(repeated + beyond)
                                 .arg(repeated)
                                 .arg(beyond)
                                 .arg(restoredWindowLimit);
    const QList<int> variables = storedArrayIndexes(state, u"variables"_qs);
    state.beginReadArray(u"variables"_qs);
    for (const int i : variables) {
        state.setArrayIndex(i);
        const int project = state.value(u"project"_qs, -1).toInt();
        if (!sessions.contains(project)) continue;
        ProjectWindow* owner = projectWindow(sessions.value(project));
        if (!owner || owner->showsStartSheet()) continue; // its folder could not be read
        if (!openSideWindow(SideWindow::variables, sessions.value(project))) continue;
        const QRect geometry = state.value(u"geometry"_qs).toRect();
        auto* window = sideWindow(SideWindow::variables, sessions.value(project));
        if (!window || !geometry.isValid()) continue;
        // As far as this screen holds the remembered place (the screens may have changed since).
        // The window with its frame stays inside, so its title bar is in reach.
        const QScreen* screen = window->screen();
        const QRect wanted(geometry.topLeft(), geometry.size().expandedTo(window->minimumSize()));
        window->setGeometry(
            screen ? WindowPlacement::placedInside(
                         wanted, WindowPlacement::frameMargins(window->frameGeometry(), window->geometry()),
                         screen->availableGeometry())
                   : wanted);
    }
    state.endArray();
    state.endGroup();
    delete m_restoreWatch;
    if (projectWindows().isEmpty()) {
        state.remove(windowStateGroup.toString() + u'/' + restoringKey.toString());
        state.sync();
        return false;
    }
    m_restoreWatch = new FirstPress(this, [this] {
        QSettings& state = *m_services.windowState;
        state.remove(windowStateGroup.toString() + u'/' + restoringKey.toString());
        state.sync();
    });
    return true;
}

bool KelvasterZoruriApp::quit()
{
    if (!confirmQuit()) return false;
    closeAllAndQuit();
    return true;
}

bool KelvasterZoruriApp::quitOnRequest()
{
    bool kept = true;
    for (auto* store : m_sessions.storesInWindowOrder())
        if (store->hasUnsavedChanges() && !keepChangesUnasked(*store)) kept = false;
    if (!kept) return false;
    // A dialog open meanwhile (a question, a file panel) is cancelled: a window that will not close
    // would keep the program from ending.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
    closeAllAndQuit();
    return true;
}

bool KelvasterZoruriApp::keepChangesUnasked(ProjectStore& store)
{
    const QString name = store.project()->name;
    QStringList failures;
    if (const auto folder = store.documentURL()) {
        store.setStatusMessage(std::nullopt);
        if (store.save()) return true;
        failures << u"%1 (%2)"_qs.arg(*folder, store.statusMessage().value_or(u"it could not be written"_qs));
    }
    // Never saved, or its folder cannot take it: a copy in a new folder where one can be written.
    QStringList places;
    if (const auto unsaved = AppDataFolders::ensure(AppDataFolders::Folder::unsaved))
        places << *unsaved;
    else
        failures << unsaved.error().description();
    if (const auto temporary = AppDataFolders::privateTemporaryFolder())
        places << QDir(*temporary).filePath(u"Unsaved"_qs);
    else
        failures << temporary.error().description();
    for (const QString& place : std::as_const(places)) {
        const auto kept = keepCopyIn(store, place);
        if (!kept) {
            failures << kept.error();
            continue;
        }
        if (!failures.isEmpty())
            qWarning().noquote() << u"The changes of “%1” could not be kept where they belong: %2. They were kept "
                                    u"in %3, which opens with its window at the next start."_qs
                                        .arg(name, failures.join(u"; "_qs), *kept);
        return true;
    }
    const QString said = u"The changes of “%1” could be kept nowhere: %2."_qs.arg(name, failures.join(u"; "_qs));
    qWarning().noquote() << said;
    store.setStatusMessage(said);
    return false;
}

std::expected<QString, QString> KelvasterZoruriApp::keepCopyIn(ProjectStore& store, const QString& parent)
{
    if (!AppDataFolders::makePrivate(parent)) return std::unexpected(parent + u" could not be made"_qs);
    const QString stamp = store.clock()->now().toUTC().toString(u"yyyy-MM-dd HH.mm.ss"_qs);
    const auto named = PathSafety::component(store.project()->name, u"The project"_qs);
    // Room for the time, a count and ".kelvaster" within one file name (255 bytes).
    QString name = named ? *named : u"Untitled"_qs;
    while (name.toUtf8().size() > 180)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    name = name.trimmed() + u' ' + stamp;
    QString folder = QDir(parent).filePath(name + u".kelvaster"_qs);
    for (int count = 2; QFileInfo::exists(folder); ++count)
        folder = QDir(parent).filePath(name + u' ' + QString::number(count) + u".kelvaster"_qs);
    if (auto saved = ProjectIO::save(*store.project(), folder, store.currentTestResults()); !saved)
        return std::unexpected(u"%1 (%2)"_qs.arg(folder, saved.error().sentence()));
    store.setDocumentURL(folder);
    store.markSaved();
    return folder;
}

void KelvasterZoruriApp::closeAllAndQuit()
{
    rememberOpenWindows();
    m_remembered = true;
    for (auto* window : projectWindows())
        window->closeWithoutAsking();
    for (const auto& window : m_single)
        if (window) window->close();
    QApplication::quit();
}

} // namespace kv
