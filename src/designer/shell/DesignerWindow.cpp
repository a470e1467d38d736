#include "designer/shell/DesignerWindow.h"

#include "platform/FreedMemory.h"
#include "preview/PostTask.h"

#include "designer/console/ConsoleView.h"
#include "designer/find/FindPanel.h"
#include "designer/kit/Pane.h"
#include "designer/kit/ResizeHandle.h"
#include "designer/kit/StatusPill.h"
#include "designer/kit/Theme.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/settings/SettingsSheet.h"
#include "designer/sheets/AppSheetView.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/SidebarView.h"
#include "designer/steps/PermissionAskView.h"

#include <QDialog>
#include <QScreen>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv {

double DesignerWindow::shownWidth(double stored, double windowWidth, double minimum)
{
    return std::min(std::max(0.28 * windowWidth, minimum), stored);
}

DesignerWindow::DesignerWindow(ProjectStore& store, Context context, QWidget* parent)
    : QWidget(parent), m_store(store), m_context(std::move(context))
{
    setObjectName(u"designerWindow"_qs);
    m_layout = new PaneLayout(m_context.settings, this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    palette.setColor(QPalette::WindowText, Theme::colour(Theme::Colour::ink, this));
    palette.setColor(QPalette::Highlight, Theme::accent());
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new DesignerToolbar(
        m_store,
        {m_context.remoteIsRunning,
         [this] {
             postTask(&m_store, [store = &m_store] { QCoro::Task<> exported = store->exportProject(); });
         },
         m_context.makeTimer},
        this);
    column->addWidget(m_toolbar);

    m_columns = new QWidget(this);
    auto* row = new QHBoxLayout(m_columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_navigator = new NavigatorView(m_store, m_columns);
    row->addWidget(m_navigator);
    m_handles[0] = new ResizeHandle(
        ResizeHandle::Axis::vertical, [this] { return m_layout->navigatorWidth(); }, false,
        [this](double size) { m_layout->setNavigatorWidth(PaneLayout::navigatorRange.clamped(size)); },
        [this] { m_layout->setNavigatorWidth(PaneLayout::navigatorRange.standard); }, m_columns);
    row->addWidget(m_handles[0]);

    auto* centre = new QWidget(m_columns);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    m_canvas = new CanvasArea(m_store, centre, m_context.makeTimer);
    centreColumn->addWidget(m_canvas, 1);
    m_handles[2] = new ResizeHandle(
        ResizeHandle::Axis::horizontal, [this] { return m_layout->bottomHeight(); }, true,
        [this](double size) { m_layout->setBottomHeight(PaneLayout::bottomRange.clamped(size)); },
        [this] { m_layout->setBottomHeight(PaneLayout::bottomRange.standard); }, centre);
    centreColumn->addWidget(m_handles[2]);
    m_console = new ConsoleView(m_store, ConsoleView::runningAppAnswerer(m_store), m_context.open, centre);
    m_bottom = new Pane(u"Console"_qs, m_console, nullptr, centre);
    m_bottom->setObjectName(u"bottomPanel"_qs);
    centreColumn->addWidget(m_bottom);
    centre->installEventFilter(this);
    row->addWidget(centre, 1);

    m_handles[1] = new ResizeHandle(
        ResizeHandle::Axis::vertical, [this] { return m_layout->sidebarWidth(); }, true,
        [this](double size) { m_layout->setSidebarWidth(PaneLayout::sidebarRange.clamped(size)); },
        [this] { m_layout->setSidebarWidth(PaneLayout::sidebarRange.standard); }, m_columns);
    row->addWidget(m_handles[1]);
    m_sidebar = new SidebarView(m_store, m_context.openWindow, m_columns);
    row->addWidget(m_sidebar);
    column->addWidget(m_columns, 1);

    m_status = new StatusPill([this] { m_store.setStatusMessage(std::nullopt); },
                              m_context.makeTimer ? m_context.makeTimer() : nullptr, this);

    for (auto signal : {&PaneLayout::navigatorWidthChanged, &PaneLayout::sidebarWidthChanged,
                        &PaneLayout::bottomHeightChanged})
        connect(m_layout, signal, this, &DesignerWindow::applySizes);
    for (auto signal : {&ProjectStore::projectChanged, &ProjectStore::currentScreenIDChanged,
                        &ProjectStore::revisionChanged})
        connect(&m_store, signal, this, &DesignerWindow::refreshTitle);
    m_handBack = m_context.makeTimer ? m_context.makeTimer() : SingleShotTimer::system();
    connect(&m_store, &ProjectStore::revisionChanged, this, &DesignerWindow::handBackFreedMemorySoon);
    // A test's run plays the app on views made and let go of for it, and changes no revision.
    connect(&m_store, &ProjectStore::testRunEnded, this, &DesignerWindow::handBackFreedMemorySoon);
    connect(&m_store, &ProjectStore::isFindingChanged, this, &DesignerWindow::refreshFinding);
    connect(&m_store, &ProjectStore::activeSheetChanged, this, &DesignerWindow::refreshSheet);
    connect(&m_store, &ProjectStore::permissionAskChanged, this, &DesignerWindow::refreshPermissionAsk);
    connect(&m_store, &ProjectStore::statusMessageChanged, this, [this] {
        m_status->setMessage(m_store.statusMessage(), m_store.statusKind());
        placeOverlays();
    });
    applySizes();
    refreshTitle();
    refreshFinding();
    refreshSheet();
    refreshPermissionAsk();
    m_status->setMessage(m_store.statusMessage(), m_store.statusKind());
}

DesignerWindow::~DesignerWindow()
{
    if (m_sheet) delete m_sheet.data();
    if (m_permissionSheet) delete m_permissionSheet.data();
}

QString DesignerWindow::subtitle() const
{
    const auto screen = m_store.currentScreen();
    return screen ? screen->name : QString();
}

std::pair<double, double> DesignerWindow::paneWidths(double navigator, double sidebar, double windowWidth,
                                                     double canvasWidth)
{
    const double room = std::max(windowWidth - canvasWidth, 0.0);
    if (navigator + sidebar <= room) return {navigator, sidebar};
    const double share = room / (navigator + sidebar);
    return {navigator * share, sidebar * share};
}

void DesignerWindow::applySizes()
{
    // The canvas's room is known once the window has a size of its own: before it is shown or
    // sized, its width is only the toolkit's first guess.
    double width = isVisible() || testAttribute(Qt::WA_Resized) ? this->width() : QWIDGETSIZE_MAX;
    for (const ResizeHandle* handle : {m_handles[0], m_handles[1]})
        width -= handle->minimumWidth();
    const auto [navigator, sidebar] =
        paneWidths(shownWidth(m_layout->navigatorWidth(), this->width(), PaneLayout::navigatorRange.lower),
                   shownWidth(m_layout->sidebarWidth(), this->width(), PaneLayout::sidebarRange.lower), width,
                   std::max(canvasLeastWidth, double(m_canvas->minimumSizeHint().width())));
    m_navigator->setFixedWidth(int(navigator));
    m_sidebar->setFixedWidth(int(sidebar));
    // Never lower than the console's header and question row need, whatever the fonts' scale; and
    // where the column is too low for the canvas and the console at its chosen height (a laptop's
    // screen at a large text size), the console gives way, down to that, so that it ends inside
    // the window rather than below it.
    const int least = m_bottom->minimumSizeHint().height();
    int bottom = std::max(int(m_layout->bottomHeight()), least);
    if (QWidget* centre = m_bottom->parentWidget(); isVisible() || testAttribute(Qt::WA_Resized)) {
        const int canvas = std::max(m_canvas->minimumHeight(), m_canvas->minimumSizeHint().height());
        const int room = centre->height() - m_handles[2]->height() - canvas;
        bottom = std::max(least, std::min(bottom, room));
    }
    if (bottom != m_bottom->height() || m_bottom->minimumHeight() != m_bottom->maximumHeight())
        m_bottom->setFixedHeight(bottom);
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The canvas's column is laid out after the window: the console's share is known once it is.
    if (m_bottom && watched == m_bottom->parentWidget() && event->type() == QEvent::Resize) applySizes();
    return QWidget::eventFilter(watched, event);
}

void DesignerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applySizes();
    placeOverlays();
}

void DesignerWindow::placeOverlays()
{
    const QRect content = m_columns->geometry();
    if (m_find) {
        m_find->adjustSize();
        m_find->move(content.left() + (content.width() - m_find->width()) / 2, content.top() + 12);
        m_find->raise();
    }
    if (m_status->isVisible()) {
        // Over the canvas, inside its width, so that it covers neither the navigator nor the inspector.
        QRect room = content;
        if (m_canvas && m_canvas->isVisible() && m_canvas->width() > 0)
            room = QRect(m_canvas->mapTo(this, QPoint(0, 0)), m_canvas->size());
        m_status->fitWidth(room.width() - 24);
        int bottom = content.bottom();
        if (m_bottom && m_bottom->isVisible()) bottom = std::min(bottom, m_bottom->mapTo(this, QPoint(0, 0)).y());
        m_status->move(room.left() + (room.width() - m_status->width()) / 2, bottom - 12 - m_status->height());
        m_status->raise();
    }
}

void DesignerWindow::refreshTitle()
{
    const QString name = m_store.project()->name;
    const QString screen = subtitle();
    setWindowTitle(name);
    setProperty("subtitle", screen);
    if (auto* top = window(); top && top != this) {
        top->setWindowTitle(name);
        top->setProperty("subtitle", screen);
    }
}

FindPanel* DesignerWindow::findPanel() const
{
    return m_find;
}

void DesignerWindow::handBackFreedMemorySoon()
{
    // Not moved on by the changes that follow: a person typing on for minutes has it run every
    // couple of seconds. Another window's hand-back a moment before serves this one too.
    static constexpr int afterMilliseconds = int(FreedMemory::servesFor.count());
    if (m_handBackDue) return;
    m_handBackDue = true;
    m_handBack->start(afterMilliseconds, [this] {
        m_handBackDue = false;
        FreedMemory::handBack();
    });
}

void DesignerWindow::refreshFinding()
{
    if (m_store.isFinding() && !m_find) {
        // A new panel each time, with an empty field that takes the keyboard.
        m_find = new FindPanel(m_store, this);
        m_find->show();
    } else if (!m_store.isFinding() && m_find) {
        m_find->hide();
        m_find->deleteLater();
        m_find = nullptr;
    }
    placeOverlays();
}

void DesignerWindow::refreshSheet()
{
    const auto wanted = m_store.activeSheet();
    const bool shown = wanted == ProjectStore::ActiveSheet::settings ||
                       wanted == ProjectStore::ActiveSheet::newProject ||
                       wanted == ProjectStore::ActiveSheet::app;
    if (m_sheet && m_sheetShown == wanted && shown) return;
    if (m_sheet) {
        auto* old = m_sheet.data();
        m_sheet = nullptr;
        old->hide();
        old->deleteLater();
    }
    m_sheetShown.reset();
    if (!shown) return;

    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"sheet"_qs);
    dialog->setWindowModality(Qt::WindowModal);
    auto* box = new QVBoxLayout(dialog);
    box->setContentsMargins(0, 0, 0, 0);
    if (*wanted == ProjectStore::ActiveSheet::app) {
        // The app settings stand beside their project window, which stays open to its menus,
        // toolbar and keys (undo among them) while they are open.
        dialog->setWindowModality(Qt::NonModal);
        dialog->setWindowTitle(u"App Settings"_qs);
        box->addWidget(new AppSheetView(m_store, dialog));
        // Below the menus of its window and inside the screen with its frame: a sheet as tall as
        // a laptop's screen would stand past its edge.
        if (const QScreen* shown = screen()) {
            // What the window manager's title bar and borders take: as much as they take on this
            // window (nothing where no window manager draws frames).
            const QWidget* top = window();
            const int frameAllowance = std::max(0, top->frameGeometry().height() - top->geometry().height());
            const QRect available = shown->availableGeometry();
            const int below = std::clamp(mapToGlobal(QPoint(0, 0)).y(), available.top(), available.bottom());
            const int room = std::max(available.bottom() - below, available.height() / 2) - frameAllowance;
            dialog->resize(AppSheetView::sheetSize.width(),
                           std::clamp(room, AppSheetView::leastHeight, AppSheetView::sheetSize.height()));
        }
    } else if (*wanted == ProjectStore::ActiveSheet::settings) {
        dialog->setWindowTitle(u"Settings"_qs);
        box->addWidget(new SettingsSheet(
            m_context.designerSettings ? *m_context.designerSettings : DesignerSettings::shared(), m_layout,
            {[this] {
                 if (m_store.activeSheet()) m_store.setActiveSheet(std::nullopt);
             },
             m_context.reveal, m_context.open},
            dialog));
    } else {
        dialog->setWindowTitle(u"New Project"_qs);
        box->addWidget(new NewProjectSheet(m_store, {m_context.openProjectWindow, m_context.openWindow},
                                           ProjectSessions::shared(), dialog));
    }
    // Closing the sheet in any way leaves the store without a sheet.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_sheet == dialog && m_store.activeSheet()) m_store.setActiveSheet(std::nullopt);
    });
    // The menu bar's keys work in the sheet too (Ctrl+S while the app settings are open).
    if (m_context.lendMenuKeys) m_context.lendMenuKeys(*dialog);
    m_sheet = dialog;
    m_sheetShown = wanted;
    // (`open` would make any dialog window-modal.)
    if (dialog->windowModality() == Qt::NonModal)
        dialog->show();
    else
        dialog->open();
}

void DesignerWindow::refreshPermissionAsk()
{
    const auto& ask = m_store.permissionAsk();
    // A sheet of its own for every ask; clearing the ask closes it.
    if (m_permissionSheet && (!ask || m_permissionSheet->property("askID").toUuid() != ask->id)) {
        auto* old = m_permissionSheet.data();
        m_permissionSheet = nullptr;
        old->hide();
        old->deleteLater();
    }
    if (!ask || m_permissionSheet) return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"sheet"_qs);
    dialog->setWindowTitle(u"Permission"_qs);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setProperty("askID", ask->id);
    auto* box = new QVBoxLayout(dialog);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new PermissionAskView(m_store, *ask, dialog));
    // Escape answers nothing: the ask stays until one of the two answers is given.
    connect(dialog, &QDialog::rejected, this, [this, dialog] {
        if (m_permissionSheet == dialog && m_store.permissionAsk()) dialog->open();
    });
    m_permissionSheet = dialog;
    dialog->open();
}

} // namespace kv
