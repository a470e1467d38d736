/*
 * A toolbar button that runs the project on a phone or simulator, fetches reports from a ready
 * one, and starts or stops a live run. The button's look and the menu's rows are both derived from
 * the store's device runner and live run. Their change signals lead to refreshLook(), which also
 * rebuilds a menu that is open, while a closed one is rebuilt as it is about to show. The rows
 * hand their work back to the store, whose changes return through the same signals.
 */
#include "designer/shell/RunMenu.h"
#include <QStylePainter>
#include <QStyleOptionToolButton>
#include <QKeyEvent>
#include "designer/kit/FocusRing.h"

#include "core/values/TextRules.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "devices/DeviceRunner.h"
#include "devices/LiveRun.h"
#include "preview/PostTask.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QPixmap>

namespace kv {

namespace {

QIcon symbolIcon(const QString& symbol, const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, Symbol::glyph(symbol));
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

// A row that can be read but not chosen, for the places where a section would otherwise stand
// empty.
QAction* note(QMenu* menu, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setEnabled(false);
    return action;
}

} // namespace

RunMenu::RunMenu(ProjectStore& store, QWidget* parent) : QToolButton(parent), m_store(store)
{
    setObjectName(u"runMenu"_qs);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    // The button's own text is never set: the words come from the labels laid over it, so the
    // style draws just the background and the chevron.
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu = new QMenu(this);
    setMenu(m_menu);

    auto* row = new QHBoxLayout(this);
    // The menu's chevron is drawn at the right edge: the label keeps clear of it.
    row->setContentsMargins(6, 0, 6 + style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this) + 4, 0);
    row->setSpacing(4);
    row->setAlignment(Qt::AlignVCenter);
    QFont symbolFont = font();
    symbolFont.setPointSize(10);
    symbolFont.setWeight(QFont::Medium);
    m_symbol = Theme::label(Symbol::glyph(u"play.fill"_qs), symbolFont, Theme::accent(), this);
    m_symbol->setProperty("systemImage", u"play.fill"_qs);
    m_text = Theme::label(QString(), Theme::font(Theme::Font::body), Theme::accent(), this);
    m_dot = new QLabel(this);
    m_dot->setFixedSize(6, 6);
    row->addWidget(m_symbol);
    row->addWidget(m_text);
    row->addWidget(m_dot);

    DeviceRunner& devices = m_store.devices();
    LiveRun& live = m_store.live();
    // One loop can connect these because the signals share a signature, which gives the list a
    // single element type.
    for (auto signal :
         {&DeviceRunner::devicesChanged, &DeviceRunner::isBusyChanged, &DeviceRunner::progressChanged})
        connect(&devices, signal, this, &RunMenu::refreshLook);
    for (auto signal : {&LiveRun::deviceChanged, &LiveRun::statusChanged, &LiveRun::lastErrorChanged})
        connect(&live, signal, this, &RunMenu::refreshLook);
    // The canvas size shows nowhere on the button; it matters to an open menu, whose simulator
    // titles are marked by it.
    connect(&m_store, &ProjectStore::deviceSizeChanged, this, &RunMenu::refreshLook);
    connect(m_menu, &QMenu::aboutToShow, this, &RunMenu::rebuild);
    // The signals tell of later changes only, so the first look is taken here, once the labels and
    // the menu it touches exist.
    refreshLook();
}

QString RunMenu::labelText() const
{
    // Progress goes before the live state: while a step is being reported, its text stands in
    // place of "Live" or "Run".
    if (const auto& progress = m_store.devices().progress()) return *progress;
    return m_store.live().isActive() ? u"Live"_qs : u"Run"_qs;
}

std::optional<QColor> RunMenu::dotColour() const
{
    // An error left over from a run that has ended gives no dot, as the live state is asked first.
    if (!m_store.live().isActive()) return std::nullopt;
    return m_store.live().lastError() ? warningOrange() : Theme::success();
}

QString RunMenu::deviceTitle(const RunDevice& device) const
{
    // The name must equal the canvas size's display name exactly, and a real phone is never
    // marked, even if its name matches.
    if (device.kind == RunDevice::Kind::simulator && device.name == displayName(m_store.deviceSize()))
        return device.name + u"  ·  canvas size"_qs;
    return device.name;
}

void RunMenu::refreshLook()
{
    setEnabled(!m_store.devices().isBusy());
    const QString& status = m_store.live().status();
    setToolTip(status.isEmpty() ? u"Run this project on a phone"_qs : status);
    m_text->setText(labelText());
    const std::optional<QColor> dot = dotColour();
    // A hidden dot takes no room in the row, so without it the width set below is 10 pixels less:
    // the dot's 6 and one spacing of 4.
    m_dot->setVisible(dot.has_value());
    // A radius of 3 is half the dot's side of 6, which makes the square label round.
    if (dot) m_dot->setStyleSheet(u"background: %1; border-radius: 3px;"_qs.arg(dot->name()));
    // As wide as the label needs.
    setFixedWidth(layout()->sizeHint().width());
    // The menu is built anew each time it opens; one open now follows the change.
    if (m_menu->isVisible()) rebuild();
}

void RunMenu::rebuild()
{
    // Clearing deletes the actions the menu owns and their connections with them, so rebuilding
    // never leaves a row that fires twice.
    m_menu->clear();
    DeviceRunner& devices = m_store.devices();
    LiveRun& live = m_store.live();

    if (devices.devices().isEmpty()) note(m_menu, u"No phones found"_qs);
    for (const DeviceRunner::Section& section : devices.deviceGroups()) {
        m_menu->addSection(section.title);
        for (const RunDevice& device : section.devices) {
            // Being ready outranks the kind: a ready phone and a ready simulator get the same
            // filled circle in the success colour, and the kind tells apart those that are not
            // ready.
            const QString symbol = device.isReady ? u"circle.fill"_qs
                                   : device.kind == RunDevice::Kind::device
                                       ? u"iphone.radiowaves.left.and.right"_qs
                                       : u"iphone.gen3"_qs;
            const QColor colour =
                device.isReady ? Theme::success() : Theme::colour(Theme::Colour::inkSecondary, this);
            QAction* action = m_menu->addAction(symbolIcon(symbol, colour), deviceTitle(device));
            action->setProperty("systemImage", symbol);
            action->setProperty("symbolColour", colour);
            // The device is captured by value, since the row may be chosen long after this loop's
            // reference has gone. The run is posted with the store as its context, so it does not
            // depend on this button.
            connect(action, &QAction::triggered, this, [this, device] {
                postTask(&m_store,
                         [store = &m_store, device] { QCoro::Task<> run = store->runOnDevice(device); });
            });
        }
    }

    // Gathered once for both the reports and the live section, so the two offer the same devices.
    QList<RunDevice> ready;
    for (const RunDevice& device : devices.devices())
        if (device.isReady) ready.append(device);

    m_menu->addSeparator();
    m_menu->addSection(u"Reports from the phone"_qs);
    if (ready.isEmpty()) note(m_menu, u"No phone is running the player"_qs);
    for (const RunDevice& device : ready)
        connect(m_menu->addAction(u"Fetch from "_qs + device.name), &QAction::triggered, this,
                [this, device] { m_store.fetchPhoneReports(device); });

    m_menu->addSeparator();
    const QString liveTitle = u"Live — every change goes to the phone"_qs;
    m_menu->addSection(liveTitle);
    // A section's title is drawn in bold, which the menu does not measure: it is made wide enough.
    QFont bold = m_menu->font();
    bold.setBold(true);
    m_menu->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(liveTitle) + 48);
    if (live.isActive()) {
        connect(m_menu->addAction(u"Stop Live"_qs), &QAction::triggered, this,
                [this] { m_store.live().stop(); });
    } else {
        if (ready.isEmpty()) note(m_menu, u"Run this project on a phone first"_qs);
        for (const RunDevice& device : ready)
            connect(m_menu->addAction(u"Go Live on "_qs + device.name), &QAction::triggered, this,
                    [this, device] { m_store.startLiveRun(device); });
    }

    m_menu->addSeparator();
    connect(m_menu->addAction(u"Refresh Devices"_qs), &QAction::triggered, this, [this] {
        // Asked for, the look says what it found, in the status line: the menu is closed by now.
        const qsizetype found = m_store.devices().refreshDevices().size();
        if (found == 0)
            m_store.setStatusMessage(u"No phones or simulators found: running on a phone needs a Mac with Xcode. "
                                     u"Export takes the project there."_qs,
                                     ProjectStore::StatusKind::warning);
        else
            m_store.setStatusMessage(u"Found "_qs + countedNoun(found, u"phone or simulator", u"phones and simulators") +
                                         u'.',
                                     ProjectStore::StatusKind::success);
    });
}

void RunMenu::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    // Set before the task is posted, so hiding and showing the button again does not queue a
    // second search. The list is looked at when the task runs, and one already filled is left
    // alone.
    if (m_shown) return;
    m_shown = true;
    postTask(this, [this] {
        if (m_store.devices().devices().isEmpty()) m_store.devices().refreshDevices();
    });
}

void RunMenu::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style is told there is no focus, so that it draws no mark of its own beside the ring
    // painted below.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        FocusRing::paint(painter, QRectF(rect()), 6);
    }
}

void RunMenu::keyPressEvent(QKeyEvent* event)
{
    // A key that counts as a press opens the menu and stops here; passed on, it could also reach
    // the button's own key handling.
    if (FocusRing::presses(*event)) {
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace kv
