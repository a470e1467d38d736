/*
 * Keeps a tool button's label, tooltip, red mark and menu in step with the store's current screen
 * and phone size. Store signals pass through scheduleRefresh to a timer, whose end runs
 * refreshNow; that measures the screen and hands the results to setFit, from which the texts, the
 * size hint and the painting read. Opening the menu or switching screens skips the wait. m_waiting
 * and m_key tell whether a check is pending and for which state of the project.
 */
#include "designer/canvas/DevicePicker.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QMenu>
#include <QPainter>

namespace kv {

namespace {

constexpr int waitMilliseconds = 700;

} // namespace

DevicePicker::DevicePicker(ProjectStore& store, bool addsToProject, QWidget* parent,
                           std::unique_ptr<SingleShotTimer> wait)
    : QToolButton(parent), m_store(store), m_addsToProject(addsToProject),
      m_wait(wait ? std::move(wait) : SingleShotTimer::system())
{
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    // The menu has to exist before the connect below, which takes its sender from menu().
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, [this] {
        // The menu says what a check of the screen as it is now finds, never what the last one
        // found or, while one waits, that every phone fits.
        if (m_waiting) refreshNow();
        rebuildMenu();
    });
    // Captured by value in the connections below, since this local is gone once the constructor
    // returns while they live on.
    const auto changed = [this] {
        setToolTip(helpText());
        updateGeometry();
        update();
        scheduleRefresh();
    };
    // A sheet's, a module's or a test's edit changes nothing a screen shows, so it leaves the fit
    // as it was: typing into a sheet does not measure the screen again once the keys pause.
    connect(&store, &ProjectStore::edited, this, [this, changed](const StoreEdit& edit) {
        // Runs for every edit, before the filter, so that the kept measures also hear of edits
        // that start no check.
        m_measures.forget(edit);
        if (!edit.onlyPapers() && !edit.onlyModules() && !edit.onlyTests()) changed();
    });
    // Another screen is checked at once: the pause is for a run of edits, and a mark of the screen
    // left behind would stand on the one shown.
    connect(&store, &ProjectStore::currentScreenIDChanged, this, [this, changed] {
        changed();
        refreshNow();
    });
    connect(&store, &ProjectStore::projectChanged, this, [this, changed] {
        // Kept measures belong to the project that was replaced, so they go before a new check is
        // scheduled.
        m_measures.clear();
        changed();
    });
    connect(&store, &ProjectStore::deviceSizeChanged, this, changed);
    setToolTip(helpText());
    scheduleRefresh();
}

QList<DeviceSize> DevicePicker::projectSizes(const ProjectStore& store)
{
    // Walking the table rather than the project's own collection gives the menu the table's order,
    // whatever order the sizes were added in.
    QList<DeviceSize> sizes;
    for (const auto& row : EnumTable<DeviceSize>::rows)
        if (store.project()->supportedDeviceSizes.contains(row.value)) sizes.append(row.value);
    return sizes;
}

QList<DeviceSize> DevicePicker::otherSizes(const ProjectStore& store)
{
    // A phone with a home button that the project lacks is left out here, so it is listed only
    // while the project supports it.
    QList<DeviceSize> sizes;
    for (const auto& row : EnumTable<DeviceSize>::rows)
        if (!store.project()->supportedDeviceSizes.contains(row.value) && !row.hasHomeButton)
            sizes.append(row.value);
    return sizes;
}

QList<FitResult> DevicePicker::overflowing() const
{
    QList<FitResult> results;
    for (const auto& result : m_fit)
        if (result.overflows()) results.append(result);
    return results;
}

void DevicePicker::setFit(QList<FitResult> fit)
{
    // Taken before m_fit is replaced. Going from two overflowing phones to one keeps the mark and
    // needs no new layout; going from one to none does.
    const bool marked = !overflowing().isEmpty();
    m_fit = std::move(fit);
    setToolTip(helpText());
    // The red mark takes room beside the label: the bar gives it that room, or takes it back.
    if (marked != !overflowing().isEmpty()) updateGeometry();
    update();
}

QString DevicePicker::labelText() const
{
    const DeviceSize size = m_store.deviceSize();
    return shortName(size) + u"  ·  "_qs + pointsText(size);
}

QString DevicePicker::overText(DeviceSize size) const
{
    for (const auto& result : m_fit) {
        if (result.size != size) continue;
        if (result.overflows()) return u"   · "_qs + QString::number(result.overPoints()) + u"pt over"_qs;
        return {};
    }
    // A size without a result reads the same as one that fits: no suffix.
    return {};
}

QString DevicePicker::rowTitle(DeviceSize size) const
{
    return displayName(size) + u"   "_qs + pointsText(size) + overText(size);
}

QString DevicePicker::projectHeader() const
{
    // An empty fit counts as no overflow, which is why the menu runs a waiting check before it
    // builds this header.
    const qsizetype count = overflowing().size();
    if (count == 0) return u"This project — fits every phone"_qs;
    return u"This project — "_qs + QString::number(count) + u" phone"_qs + (count == 1 ? u""_qs : u"s"_qs) +
           u" overflow"_qs;
}

QString DevicePicker::helpText() const
{
    const DeviceSize size = m_store.deviceSize();
    QString text = displayName(size) + u"\n"_qs + pointsText(size) + u" · "_qs + pixelsText(size) +
                   u"\n\nSame screen: "_qs + models(size).join(u", "_qs);
    // Lists every overflowing phone of the last check, not just the one shown. The tooltip holds a
    // finished string, so it must be set again whenever the fit or the size changes.
    const auto over = overflowing();
    if (!over.isEmpty()) {
        QStringList lines;
        for (const auto& result : over)
            lines.append(FitResult::report(result));
        text += u"\n\n"_qs + lines.join(u"\n"_qs);
    }
    return text;
}

void DevicePicker::choose(DeviceSize size)
{
    // The size joins the project before it is shown, and one already supported is not added twice.
    if (m_addsToProject && !m_store.project()->supportedDeviceSizes.contains(size))
        m_store.addDeviceSize(size);
    m_store.setDeviceSize(size);
}

QString DevicePicker::refreshKey() const
{
    const auto screen = m_store.currentScreen();
    return (screen ? screen->id.toString(QUuid::WithoutBraces) : QString()) + u"-"_qs +
           QString::number(m_store.revision());
}

void DevicePicker::scheduleRefresh()
{
    const QString key = refreshKey();
    // With a check waiting at revision 5, another signal at revision 5 leaves the timer alone,
    // while one at revision 6 drops the marks and starts the wait anew. Once the check has run,
    // even the same key schedules another.
    if (key == m_key && m_waiting) return;
    // A newer change cancels the waiting check, which leaves no stale marks behind.
    if (m_waiting) setFit({});
    m_key = key;
    m_waiting = true;
    m_wait->start(waitMilliseconds, [this] { refreshNow(); });
}

void DevicePicker::refreshNow()
{
    // Callers may come here ahead of the timer, so it is stopped to keep the same check from
    // running twice. The key is taken afresh because the store may have moved on since scheduling.
    m_wait->stop();
    m_waiting = false;
    m_key = refreshKey();
    const auto screen = m_store.currentScreen();
    // Without a current screen the fit is empty, which clears the mark.
    setFit(screen ? FitResult::forProjectSizes(screen, m_store, &m_measures) : QList<FitResult>{});
}

void DevicePicker::rebuildMenu()
{
    QMenu* list = menu();
    // Clearing deletes the actions the menu owns, so no pointer to a row may be kept across a
    // rebuild.
    list->clear();
    const auto addRow = [this, list](DeviceSize size) {
        auto* action = list->addAction(rowTitle(size), this, [this, size] { choose(size); });
        action->setObjectName(rawText(size));
    };
    const auto own = projectSizes(m_store);
    if (!own.isEmpty()) {
        list->addSection(projectHeader());
        for (DeviceSize size : own)
            addRow(size);
    }
    const auto others = otherSizes(m_store);
    if (!others.isEmpty()) {
        list->addSection(u"All iPhones"_qs);
        for (DeviceSize size : others)
            addRow(size);
    }
}

void DevicePicker::setCompact(bool compact)
{
    if (m_compact == compact) return;
    m_compact = compact;
    updateGeometry();
    update();
}

int DevicePicker::leastWidth()
{
    // Must agree with sizeHint for a compact button with the mark: 11 for the mark and its gap, 8
    // for the margins.
    return qCeil(PhonePainter::textWidth(Symbol::phoneGlyph(u"iphone"_qs), PhonePainter::font(11)) + 11 + 8);
}

QSize DevicePicker::sizeHint() const
{
    const double glyph = PhonePainter::textWidth(Symbol::phoneGlyph(u"iphone"_qs), PhonePainter::font(11));
    const double label =
        m_compact ? 0 : 5 + PhonePainter::textWidth(labelText(), PhonePainter::font(12, PhonePainter::Weight::medium));
    // These sums mirror paintEvent and must change with it. With a glyph 10 wide and a label text
    // of 100, the width is 10 + 105 + 11 + 8 = 134; the dot is painted from 124 to 130, leaving 4
    // on the right as on the left.
    const double width = glyph + label + (overflowing().isEmpty() ? 0 : 11) + 8;
    return QSize(qCeil(width), 24);
}

void DevicePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PhonePainter p(painter, {});
    const QColor ink = Theme::colour(Theme::Colour::ink, this);
    const double glyph = PhonePainter::textWidth(Symbol::phoneGlyph(u"iphone"_qs), PhonePainter::font(11));
    p.symbol(QRectF(4, 0, glyph, height()), u"iphone"_qs, 11, ink);
    const QFont font = PhonePainter::font(12, PhonePainter::Weight::medium);
    // Tracks the right edge of what is drawn so far, so the dot follows the label, or the glyph
    // when compact.
    double end = 4 + glyph;
    if (!m_compact) {
        const double text = PhonePainter::textWidth(labelText(), font);
        p.text(QRectF(end + 5, 0, text + 1, height()), labelText(), font, ink);
        end += 5 + text;
    }
    if (!overflowing().isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::failure());
        painter.drawEllipse(QRectF(end + 5, height() / 2.0 - 3, 6, 6));
    }
    if (hasFocus()) FocusRing::paint(painter, rect(), 5);
}

} // namespace kv
