#include "designer/shell/ProjectWindow.h"

#include "designer/kit/Theme.h"
#include "designer/newproject/NewProjectSheet.h"
#include "platform/WindowPlacement.h"
#include "preview/PostTask.h"
#include "store/RuntimePreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QTimer>

namespace kv {

namespace {

std::shared_ptr<PreviewRuntime> playing(const ProjectStore& store)
{
    const auto* preview = dynamic_cast<const RuntimePreview*>(store.runtime().get());
    return preview ? preview->runtime() : nullptr;
}

// A free function, so that what the event needs lives in the coroutine's own frame.
QCoro::Task<> tell(std::shared_ptr<PreviewRuntime> runtime, ActionTrigger trigger, std::optional<bool> flag)
{
    co_await runtime->systemEvent(trigger, flag);
}

void post(QObject* context, std::shared_ptr<PreviewRuntime> runtime, ActionTrigger trigger,
          std::optional<bool> flag = std::nullopt)
{
    if (!runtime) return;
    postTask(context, [runtime, trigger, flag] {
        QCoro::Task<> told = tell(runtime, trigger, flag);
        Q_UNUSED(told);
    });
}

} // namespace

ProjectWindow::ProjectWindow(std::optional<QUuid> launchID, Shell& shell, ServicesMaker makeServices,
                             DesignerWindow::Context context, ProjectSessions& sessions, QWidget* parent)
    : QMainWindow(parent), m_launchID(launchID), m_shell(shell), m_context(std::move(context)),
      m_sessions(sessions)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(projectSessionProperty, m_sessionID);
    m_store = new ProjectStore(makeServices ? makeServices(this) : ProjectStore::Services{}, this);
    m_shell.installMenus(*this);
    if (!m_context.openProjectWindow)
        m_context.openProjectWindow = [this](QUuid id) { m_shell.openProjectWindow(id); };
    if (!m_context.openWindow) m_context.openWindow = [this](QString id) { m_shell.openWindow(id); };
    // Files, folders and links go to the desktop through the store, which says when none answers.
    if (!m_context.open) m_context.open = [this](QString path) { m_store->openOnDesktop(path); };
    if (!m_context.reveal) m_context.reveal = [this](QString path) { m_store->showInFileManager(path); };
    if (!m_context.remoteIsRunning) m_context.remoteIsRunning = [this] { return m_shell.remoteIsRunning(); };
    if (!m_context.lendMenuKeys)
        m_context.lendMenuKeys = [this](QWidget& window) { m_shell.lendMenuKeys(window, m_store); };

    // The keyboard going from one of this project's windows to another window, or to no window of
    // the program, while none of this window's own activation events tells it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { activityChanged(projectHoldsTheKeyboard()); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this] { activityChanged(projectHoldsTheKeyboard()); });
    connect(m_store, &ProjectStore::isPlaceholderChanged, this, &ProjectWindow::refreshContent);
    connect(m_store, &ProjectStore::activeSheetChanged, this, &ProjectWindow::activeSheetChanged);
    connect(m_store, &ProjectStore::flowTargetChanged, this, &ProjectWindow::flowTargetChanged);
    connect(m_store, &ProjectStore::wantsDataWindowChanged, this, [this] {
        sideWindowRequest(m_store->wantsDataWindow(), Shell::SideWindow::data,
                          &ProjectStore::setWantsDataWindow);
    });
    connect(m_store, &ProjectStore::wantsVariableWindowChanged, this, [this] {
        sideWindowRequest(m_store->wantsVariableWindow(), Shell::SideWindow::variables,
                          &ProjectStore::setWantsVariableWindow);
    });
    connect(m_store, &ProjectStore::wantsModuleWindowChanged, this, [this] {
        sideWindowRequest(m_store->wantsModuleWindow(), Shell::SideWindow::modules,
                          &ProjectStore::setWantsModuleWindow);
    });
    connect(m_store, &ProjectStore::wantsTestWindowChanged, this, [this] {
        sideWindowRequest(m_store->wantsTestWindow(), Shell::SideWindow::tests, &ProjectStore::setWantsTestWindow);
    });
    connect(m_store, &ProjectStore::wantsPaperWindowChanged, this, [this] {
        sideWindowRequest(m_store->wantsPaperWindow(), Shell::SideWindow::sheets,
                          &ProjectStore::setWantsPaperWindow);
    });
    // The content is made when the window is first shown, once its launch has said what it shows: a
    // designer made here would be thrown away at once for the new-project sheet.
}

ProjectWindow::~ProjectWindow()
{
    m_sessions.close(m_sessionID);
    // The views read the store to the end, so they go before it: the central one and every other
    // child widget (the designer stays a child beside the start sheet), which Qt would otherwise
    // take down after the store, its first child.
    delete takeCentralWidget();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

bool ProjectWindow::showsStartSheet() const
{
    const auto sheet = m_store->activeSheet();
    return m_store->isPlaceholder() && (!sheet || sheet == ProjectStore::ActiveSheet::newProject);
}

DesignerWindow* ProjectWindow::designer() const
{
    return qobject_cast<DesignerWindow*>(centralWidget());
}

NewProjectSheet* ProjectWindow::startSheet() const
{
    return qobject_cast<NewProjectSheet*>(centralWidget());
}

void ProjectWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    start();
    shape();
    const bool dark = Theme::isDark(this);
    m_dark = dark;
    if (auto runtime = playing(*m_store)) runtime->setAppFact(u"Dark"_qs, dark ? u"yes"_qs : u"no"_qs);
}

bool ProjectWindow::projectHoldsTheKeyboard() const
{
    for (const QWidget* window = QApplication::activeWindow(); window; window = window->parentWidget()) {
        if (window == this) return true;
        if (window->property(projectSessionProperty).toUuid() == m_sessionID) return true;
    }
    return false;
}

void ProjectWindow::activityChanged(bool isKey)
{
    // Told only of a change: the same state told again (this window and then its Data window taking
    // the keyboard in turn) is no event of the app.
    if (isKey == m_atTheProject) return;
    m_atTheProject = isKey;
    if (m_store->mode() != DesignerMode::preview) return;
    post(this, playing(*m_store), isKey ? ActionTrigger::cameBack : ActionTrigger::putAway);
}

void ProjectWindow::appearanceChanged(bool isDark)
{
    if (m_dark == isDark) return;
    m_dark = isDark;
    post(this, playing(*m_store), ActionTrigger::appearanceChanged, isDark);
    // The content takes its colours from the appearance as it is made: it is made anew in the
    // new one. What it shows lives in the store and comes back as it was.
    if (centralWidget()) {
        m_contentCompact.reset();
        refreshContent();
    }
}

void ProjectWindow::start()
{
    if (m_isReady) return;
    m_isReady = true;
    std::optional<ProjectSessions::Launch> launch;
    if (m_launchID) launch = m_sessions.takeLaunch(*m_launchID);
    applyLaunch(launch);
    if (!m_wantsToClose && !centralWidget()) refreshContent();
    if (m_wantsToClose) {
        QTimer::singleShot(0, this, [this] { closeWithoutAsking(); });
        return;
    }
    m_sessions.registerStore(m_store, m_sessionID);
}

void ProjectWindow::applyLaunch(const std::optional<ProjectSessions::Launch>& launch)
{
    using L = ProjectSessions::Launch;
    if (!launch) {
        // At most one empty start window: a second one (restored at relaunch) closes itself.
        for (auto* other : m_sessions.storesInWindowOrder())
            if (other->isPlaceholder() && other->activeSheet()) {
                m_wantsToClose = true;
                return;
            }
        m_store->setIsPlaceholder(true);
        m_store->setActiveSheet(ProjectStore::ActiveSheet::newProject);
        return;
    }
    const auto& value = launch->value;
    if (const auto* showing = std::get_if<L::Showing>(&value)) {
        m_store->setIsPlaceholder(true);
        m_store->setActiveSheet(showing->sheet);
    } else if (std::holds_alternative<L::OpenFile>(value)) {
        m_store->setIsPlaceholder(true);
        if (m_store->showOpenPanel())
            m_store->setIsPlaceholder(false);
        else
            m_store->setActiveSheet(ProjectStore::ActiveSheet::newProject);
    } else if (const auto* starter = std::get_if<L::Starter>(&value)) {
        m_store->newProject(storeStarter(starter->starter), starter->name, true);
        if (starter->untouchedIsSaved) m_store->markSaved();
    } else if (const auto* project = std::get_if<L::Project>(&value)) {
        project->takeInto(*m_store);
    } else if (std::holds_alternative<L::Example>(value)) {
        m_store->openExample();
    } else if (std::holds_alternative<L::Vidozo>(value)) {
        m_store->openVidozo(false, true);
    } else if (std::holds_alternative<L::Recent>(value)) {
        m_store->openRecentProject();
    } else if (std::holds_alternative<L::AddressBook>(value)) {
        m_store->openAddressBook(true);
    } else if (const auto* folder = std::get_if<L::Folder>(&value)) {
        // A folder that can no longer be read leaves the window on the new-project sheet, with the
        // reader's sentence in its status line.
        if (!m_store->openProject(folder->path, false)) {
            m_store->setIsPlaceholder(true);
            m_store->setActiveSheet(ProjectStore::ActiveSheet::newProject);
        }
    }
}

void ProjectWindow::refreshContent()
{
    const bool compact = showsStartSheet();
    if (m_contentCompact == compact && centralWidget()) {
        shape();
        return;
    }
    m_contentCompact = compact;
    // The old content may be the sheet whose click got here: it goes once control has left it.
    if (auto* old = takeCentralWidget()) {
        // Until it goes it must not answer the store any more: a designer window that is on its way
        // out would otherwise still present the sheet the new content shows, as a window of its own.
        QObject::disconnect(m_store, nullptr, old, nullptr);
        for (auto* part : old->findChildren<QObject*>())
            QObject::disconnect(m_store, nullptr, part, nullptr);
        for (auto* sheet : old->findChildren<QDialog*>())
            sheet->hide();
        old->setParent(this);
        old->hide();
        old->deleteLater();
    }
    if (compact) {
        setMinimumSize(0, 0);
        setCentralWidget(new NewProjectSheet(*m_store, {m_context.openProjectWindow, m_context.openWindow},
                                             m_sessions, this));
        setWindowTitle(u"Kelvaster Zoruri"_qs);
    } else {
        setCentralWidget(new DesignerWindow(*m_store, m_context, this));
        applyDesignerMinimum();
    }
    shape();
}

void ProjectWindow::shape()
{
    if (!isVisible()) return; // sized when it is first shown
    if (m_wantsToClose) return;
    const bool compact = showsStartSheet();
    if (m_shaped == compact) return;
    const bool first = !m_shaped.has_value();
    m_shaped = compact;
    // The first size is given as the window is shown, before it appears on the screen: given later,
    // it would race the window manager, whose late word on the size the window appeared with would
    // undo it (the start sheet then sat in the corner of a designer-sized window).
    if (first) return sizeFor(compact);
    // Later ones once the update that asked for them has finished.
    QTimer::singleShot(0, this, [this, compact] { sizeFor(compact); });
}

void ProjectWindow::sizeFor(bool compact)
{
    if (compact)
        setMinimumSize(0, 0);
    else
        applyDesignerMinimum();
    // The sizes are those of the content; the window's own menu bar comes on top.
    const QSize content = compact ? compactSize : fullSize;
    const QSize wanted(content.width(),
                       content.height() + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    const QScreen* screen = this->screen();
    if (!screen) {
        resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    if (m_placement && !compact) return takeRememberedPlacement();
    // Not framed yet, the window will get the frame the others got: its title bar stays on the screen.
    const QMargins frame = expectedFrameMargins();
    const QSize size = WindowPlacement::fittingSize(wanted, frame, available);
    // A second project window steps off the others rather than covering one of them.
    QRect opening =
        WindowPlacement::openingFrame(QRect(QPoint(), size.grownBy(frame)), otherWindowFrames(), available);
    // Made smaller by its step, it keeps its least size, moved back inside where that reaches past;
    // on a screen too small to hold that size a step off its corner (the window takes all the
    // screen offers), the least size gives way to the step as it gave way to the screen.
    const int menus = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    QWidget* shown = centralWidget();
    const QSize least = shown ? shown->minimumSize() + QSize(0, menus) : QSize();
    const QSize room = opening.size().shrunkBy(frame);
    if (shown && (least.width() > room.width() || least.height() > room.height())) {
        const QSize stepped = least.grownBy(frame) + QSize(WindowPlacement::cascadeStep, WindowPlacement::cascadeStep);
        if (stepped.boundedTo(available.size()) == stepped) {
            opening.setSize(opening.size().expandedTo(least.grownBy(frame)));
            opening = WindowPlacement::keptInside(opening, available);
        } else {
            giveWayTo(room);
        }
    }
    setGeometry(opening.marginsRemoved(frame));
}

QList<QRect> ProjectWindow::otherWindowFrames() const
{
    QList<QRect> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<ProjectWindow*>(widget); other && other != this && other->isVisible())
            others << other->frameGeometry();
    return others;
}

QMargins ProjectWindow::expectedFrameMargins() const
{
    const QMargins own = frameMargins();
    if (!own.isNull()) return own;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<ProjectWindow*>(widget); other && other != this && other->isVisible())
            if (const QMargins theirs = other->frameMargins(); !theirs.isNull()) return theirs;
    return own;
}

void ProjectWindow::restorePlacement(const QRect& geometry)
{
    m_placement = geometry;
    if (m_shaped != false) return; // taken up when the window is sized for its project
    // Already sized for it (or about to be): placed after that sizing.
    QTimer::singleShot(0, this, [this] {
        if (m_placement) takeRememberedPlacement();
    });
}

void ProjectWindow::takeRememberedPlacement()
{
    // A window restored at relaunch takes the size and place it had, as far as this screen holds
    // them (the screens may have changed since).
    QRect geometry = *m_placement;
    m_placement.reset();
    const QMargins frame = expectedFrameMargins();
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        geometry = WindowPlacement::placedInside(geometry, frame, available);
        // Two windows remembered at one place (or pushed to one by a smaller screen) come back a
        // step apart, not one hidden behind the other.
        const QList<QRect> others = otherWindowFrames();
        const QRect framed = geometry.marginsAdded(frame);
        if (std::ranges::any_of(others, [&](const QRect& other) { return other.topLeft() == framed.topLeft(); })) {
            geometry = WindowPlacement::openingFrame(framed, others, available).marginsRemoved(frame);
            giveWayTo(geometry.size());
        }
    }
    setGeometry(geometry);
}

void ProjectWindow::giveWayTo(QSize room)
{
    // The window's least size and its content's give way by what the room lacks, as they gave way
    // to a screen smaller than the designer's least size, also for content made later.
    m_room = room;
    const int menus = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    if (QWidget* content = centralWidget())
        content->setMinimumSize(content->minimumSize().boundedTo(room - QSize(0, menus)).expandedTo(QSize(0, 0)));
    setMinimumSize(minimumSize().boundedTo(room));
}

QSize ProjectWindow::designerMinimum() const
{
    // The least size is the content's; the menu bar comes on top. On a screen smaller than that,
    // the content takes what the screen offers.
    QMargins around = frameMargins();
    around.setTop(around.top() + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    const QScreen* screen = this->screen();
    QSize least = screen ? WindowPlacement::fittingSize(designerLeastSize, around, screen->availableGeometry())
                         : designerLeastSize;
    // A window that stepped off another on a screen too small for both takes the room it got.
    if (m_room) least = least.boundedTo(m_room->shrunkBy(QMargins(0, around.top() - frameMargins().top(), 0, 0)));
    return least;
}

void ProjectWindow::applyDesignerMinimum()
{
    // The window's own least size follows from its content's and the menu bar's.
    setMinimumSize(0, 0);
    if (QWidget* content = centralWidget()) content->setMinimumSize(designerMinimum());
}

QMargins ProjectWindow::frameMargins() const
{
    // Known once the window manager has framed the window; none before.
    return WindowPlacement::frameMargins(frameGeometry(), geometry());
}

void ProjectWindow::activeSheetChanged()
{
    const auto sheet = m_store->activeSheet();
    if (sheet == ProjectStore::ActiveSheet::classes) {
        m_shell.openWindow(u"classes"_qs);
        m_store->setActiveSheet(std::nullopt);
        return;
    }
    if (!sheet && m_store->isPlaceholder() && m_store->hasUnsavedChanges()) {
        // Work done on the start window's project (the remote control edits it) is no placeholder's:
        // the window shows it, and nothing drops it without the question about unsaved changes.
        m_store->setIsPlaceholder(false);
        refreshContent();
        return;
    }
    if (!sheet && m_store->isPlaceholder()) {
        // A window whose sheet was dismissed without a project goes away.
        m_wantsToClose = true;
        QTimer::singleShot(0, this, [this] { closeWithoutAsking(); });
        return;
    }
    refreshContent();
}

void ProjectWindow::flowTargetChanged()
{
    const auto target = m_store->flowTarget();
    if (!target) return;
    m_shell.openSideWindow(Shell::SideWindow::wire, m_sessionID);
    m_store->setFlowTarget(std::nullopt);
}

void ProjectWindow::sideWindowRequest(bool wants, Shell::SideWindow kind, void (ProjectStore::*clear)(bool))
{
    if (!wants) return;
    m_shell.openSideWindow(kind, m_sessionID);
    (m_store->*clear)(false);
}

void ProjectWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow() && m_sessions.stores().contains(m_sessionID)) m_sessions.setFrontID(m_sessionID);
        activityChanged(projectHoldsTheKeyboard());
    } else if (event->type() == QEvent::PaletteChange && m_dark) {
        appearanceChanged(Theme::isDark(this));
    }
}

void ProjectWindow::closeWithoutAsking()
{
    m_askBeforeClosing = false;
    close();
}

void ProjectWindow::closeEvent(QCloseEvent* event)
{
    if (m_askBeforeClosing && m_store->hasUnsavedChanges() &&
        !m_store->confirmDiscardingChanges(u"Closing the window"_qs)) {
        event->ignore();
        return;
    }
    // The project's side windows go with it; nothing would be left for them to edit.
    m_shell.closeSideWindows(m_sessionID);
    m_sessions.close(m_sessionID);
    event->accept();
}

} // namespace kv
