#include "designer/canvas/PhoneCanvasView.h"

#include "designer/kit/ElidedLabel.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DevicePicker.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PreviewBanners.h"
#include "designer/canvas/PreviewMenus.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kv {

const QList<std::optional<double>>& PhoneCanvasView::zoomSteps()
{
    static const QList<std::optional<double>> steps = {std::nullopt, 1.0, 1.25, 1.5, 1.75, 2.0};
    return steps;
}

QString PhoneCanvasView::zoomLabel(const std::optional<double>& scale)
{
    if (!scale) return u"Fit"_qs;
    return QString::number(static_cast<qint64>(*scale * 100)) + u"%"_qs;
}

PhoneCanvasView::PhoneCanvasView(ProjectStore& store, QWidget* parent,
                                 const std::function<std::unique_ptr<SingleShotTimer>()>& makeTimer)
    : QWidget(parent), m_store(store)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    m_bar = bar;
    bar->setObjectName(u"canvasBar"_qs);
    bar->setFixedHeight(40);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    bar->setPalette(barPalette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    // The screen's name is shortened once the preview's menus and the phone menu show their symbols
    // alone; it gives way to the zoom strip and the mode picker, which stay whole.
    m_screenName = new ElidedLabel(QString(), Theme::font(Theme::Font::strong),
                                   Theme::colour(Theme::Colour::inkSecondary, this), bar);
    m_screenName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_screenName, 1);
    m_devicePicker = new DevicePicker(store, true, bar, makeTimer ? makeTimer() : nullptr);
    row->addWidget(m_devicePicker);
    m_situation = new BarMenuButton(u"tablecells"_qs, bar);
    m_situation->setMenu(new QMenu(m_situation));
    m_situation->setToolTip(PreviewMenus::situationHelp());
    row->addWidget(m_situation);
    m_appEvents = new BarMenuButton(u"app.badge"_qs, bar);
    m_appEvents->setMenu(new QMenu(m_appEvents));
    m_appEvents->setToolTip(PreviewMenus::appHelp());
    row->addWidget(m_appEvents);
    QStringList zoomTitles;
    for (const auto& step : zoomSteps())
        zoomTitles.append(zoomLabel(step));
    m_zoom = new SegmentedPicker(
        zoomTitles,
        [&store]() -> std::optional<qsizetype> {
            const qsizetype at = zoomSteps().indexOf(store.zoom());
            return at < 0 ? std::nullopt : std::optional(at);
        },
        [&store](qsizetype index) { store.setZoom(zoomSteps().value(index)); }, bar);
    row->addWidget(m_zoom);
    m_zoomMenu = new BarMenuButton(u"magnifyingglass"_qs, bar);
    m_zoomMenu->setMenu(new QMenu(m_zoomMenu));
    m_zoomMenu->setToolTip(u"Zoom"_qs);
    for (const auto& step : zoomSteps())
        m_zoomMenu->menu()->addAction(zoomLabel(step), this, [&store, step] { store.setZoom(step); });
    m_zoomMenu->hide();
    row->addWidget(m_zoomMenu);
    m_mode = new SegmentedPicker(
        {u"Design"_qs, u"Preview"_qs},
        [&store]() -> std::optional<qsizetype> { return store.mode() == DesignerMode::design ? 0 : 1; },
        [this](qsizetype index) {
            const DesignerMode mode = index == 0 ? DesignerMode::design : DesignerMode::preview;
            ProjectStore* target = &m_store;
            postTask(this, [target, mode] {
                QCoro::Task<> switching = target->switchMode(mode);
                Q_UNUSED(switching);
            });
        },
        bar);
    row->addWidget(m_mode);
    // The bar's least width is that of its most compact arrangement, whatever arrangement it shows:
    // the parts give way to the width the bar gets, and the canvas's least width never follows them
    // (an edit elsewhere that lays the window out again must not move the canvas).
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->setMinimumWidth(leastBarWidth());
    column->addWidget(bar);
    column->addWidget(new Hairline(this));
    bar->installEventFilter(this);

    m_well = new QWidget(this);
    m_well->setObjectName(u"canvasWell"_qs);
    m_well->installEventFilter(this);
    m_scroll = new QScrollArea(m_well);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    // The phone takes the keyboard itself in preview; the well around it is no stop of Tab's.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_stage = new PhoneStage(store, m_scroll);
    m_scroll->setWidget(m_stage);
    m_banners = new PreviewBanners(store, m_well);
    // The tab bar is where the last picture of the phone put it: the banners move often (every
    // step of a progress), and painting the whole phone again for each would be wasted.
    m_banners->liftOver(m_stage, [this] {
        QRect bars;
        for (const CanvasHit& hit : m_stage->hits())
            if (hit.action == CanvasHit::Action::tab || hit.action == CanvasHit::Action::areaTab)
                bars |= QRect(m_stage->mapTo(m_well, hit.rect.topLeft().toPoint()), hit.rect.size().toSize());
        return bars;
    });
    column->addWidget(m_well, 1);

    const auto layoutAgain = [this] { relayout(); };
    connect(&store, &ProjectStore::zoomChanged, this, layoutAgain);
    connect(&store, &ProjectStore::deviceSizeChanged, this, layoutAgain);
    connect(&store, &ProjectStore::zoomChanged, m_zoom, qOverload<>(&QWidget::update));
    connect(&store, &ProjectStore::zoomChanged, this, &PhoneCanvasView::syncBar);
    connect(&store, &ProjectStore::modeChanged, this, [this] {
        m_mode->update();
        syncBar();
    });
    // The bar shows nothing of the app tests or the papers: a test added or removed, or a key typed
    // into a sheet, leaves it as it is.
    connect(&store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (!edit.onlyTests() && !edit.onlyPapers()) syncBar();
    });
    connect(&store, &ProjectStore::projectChanged, this, &PhoneCanvasView::syncBar);
    connect(&store, &ProjectStore::currentScreenIDChanged, this, &PhoneCanvasView::syncBar);
    if (const auto runtime = runtimeOf(store))
        connect(runtime.get(), &PreviewRuntime::changed, this, [this](PreviewRuntime::Field field) {
            if (field == PreviewRuntime::Field::situation) syncBar();
        });
    connect(m_situation->menu(), &QMenu::aboutToShow, this, &PhoneCanvasView::rebuildMenus);
    connect(m_appEvents->menu(), &QMenu::aboutToShow, this, &PhoneCanvasView::rebuildMenus);
    syncBar();
    rebuildMenus();
}

void PhoneCanvasView::syncBar()
{
    const auto screen = m_store.currentScreen();
    m_screenName->setFullText(screen ? screen->name : QString());
    const bool preview = m_store.mode() == DesignerMode::preview;
    m_situation->setVisible(preview);
    m_appEvents->setVisible(preview);
    m_situation->setLabel(PreviewMenus::situationLabel(m_store),
                          PreviewMenus::situationIsHighlighted(m_store));
    m_appEvents->setLabel(u"App"_qs, PreviewMenus::appIsHighlighted(m_store));
    m_zoomMenu->setLabel(zoomLabel(m_store.zoom()), false);
    fitBar();
}

int PhoneCanvasView::leastBarWidth() const
{
    // The phone's symbol, the preview's two menus as symbols, the zoom as a menu with its longest
    // step, and the mode picker at its least.
    const auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    int zoom = 0;
    for (const auto& step : zoomSteps())
        zoom = std::max(zoom, m_zoomMenu->widthFor(zoomLabel(step), false));
    const int parts = DevicePicker::leastWidth() + m_situation->widthFor(QString(), true) +
                      m_appEvents->widthFor(QString(), true) + zoom + m_mode->minimumSizeHint().width();
    return row->contentsMargins().left() + row->contentsMargins().right() + parts + 5 * row->spacing();
}

void PhoneCanvasView::fitBar()
{
    // The mode picker stays whole. Where the bar is too narrow for everything, the parts give way
    // in turn until it holds them: the preview's two menus show their symbols alone (their words in
    // their tooltips), the phone menu shows its symbol alone (the phone named in its tooltip), and
    // the zoom strip becomes a menu of its steps. The first two give way to the screen's whole name
    // too; the name is shortened before the zoom strip gives way.
    //
    // The bar is fitted as the preview shows it, with its two menus, in both modes: the menus come
    // and go at the left of the zoom strip, and the zoom strip and the mode picker keep the width
    // and the place they have, so that a click aimed at "100%" or "Preview" never lands beside it.
    const auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    const auto pickerWidth = [](QWidget* picker, bool ideal) {
        return ideal ? picker->sizeHint().width() : picker->minimumSizeHint().width();
    };
    const auto needed = [&](bool withName, bool idealPickers) {
        int width = row->contentsMargins().left() + row->contentsMargins().right();
        if (withName) width += m_screenName->fontMetrics().horizontalAdvance(m_screenName->text());
        int shown = 0;
        for (QWidget* part : QList<QWidget*>{m_devicePicker, m_situation, m_appEvents, m_zoom, m_zoomMenu, m_mode}) {
            const bool previewOnly = part == m_situation || part == m_appEvents;
            if (part->isHidden() && !previewOnly) continue;
            const bool picker = qobject_cast<SegmentedPicker*>(part) != nullptr;
            width += picker ? pickerWidth(part, idealPickers) : part->sizeHint().width();
            ++shown;
        }
        return width + shown * row->spacing();
    };
    for (auto* menu : {m_situation, m_appEvents})
        menu->setCompact(false);
    m_zoom->show();
    m_zoomMenu->hide();
    m_devicePicker->setCompact(false);
    struct GivingWay
    {
        bool toTheName;
        std::function<void()> giveWay;
    };
    const QList<GivingWay> givingWay = {
        {true,
         [this] {
             for (auto* menu : {m_situation, m_appEvents})
                 menu->setCompact(true);
         }},
        {true, [this] { m_devicePicker->setCompact(true); }},
        {false,
         [this] {
             m_zoom->hide();
             m_zoomMenu->show();
         }},
    };
    for (const auto& [toTheName, giveWay] : givingWay)
        if (needed(toTheName, false) > m_bar->width()) giveWay();
    // The pickers take their ideal padding where the bar holds it beside the name, else their least.
    const bool ideal = needed(true, true) <= m_bar->width();
    for (QWidget* picker : {static_cast<QWidget*>(m_zoom), static_cast<QWidget*>(m_mode)})
        picker->setFixedWidth(pickerWidth(picker, ideal));
    // The name takes the rest, up to its whole text; in the design the menus' room is left empty.
    const int nameWidth = m_screenName->fontMetrics().horizontalAdvance(m_screenName->text());
    m_screenName->setMinimumWidth(std::clamp(m_bar->width() - needed(false, ideal), 0, nameWidth));
    for (auto* menu : {m_situation, m_appEvents}) {
        const QString help = menu == m_situation ? PreviewMenus::situationHelp() : PreviewMenus::appHelp();
        menu->setToolTip(menu->isCompact() ? menu->word() + u" — "_qs + help : help);
    }
}

void PhoneCanvasView::rebuildMenus()
{
    QMenu* situations = m_situation->menu();
    situations->clear();
    for (const auto& row : EnumTable<DataSituation>::rows) {
        const DataSituation situation = row.value;
        situations->addAction(PreviewMenus::situationItem(situation), this,
                              [this, situation] { PreviewMenus::chooseSituation(m_store, situation); });
    }
    QMenu* events = m_appEvents->menu();
    events->clear();
    for (const ActionTrigger trigger : PreviewMenus::appEvents(m_store))
        events->addAction(PreviewMenus::appEventItem(m_store, trigger), this,
                          [this, trigger] { PreviewMenus::stageAppEvent(m_store, trigger); });
}

void PhoneCanvasView::relayout()
{
    const QSize well = m_well->size();
    m_scroll->setGeometry(QRect(QPoint(0, 0), well));
    const double scale = PhoneStage::scaleFor(m_store, well);
    const QSizeF frame = PhoneGeometry::frameSize(m_store.deviceSize()) * scale;
    const bool fits = !m_store.zoom().has_value();
    const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
    m_scroll->setHorizontalScrollBarPolicy(policy);
    m_scroll->setVerticalScrollBarPolicy(policy);
    const QSize viewport = m_scroll->viewport()->size();
    m_stage->setScale(scale);
    m_stage->resize(std::max(viewport.width(), qCeil(frame.width())),
                    std::max(viewport.height(), qCeil(frame.height())));
    m_banners->place(well);
    m_stage->update();
}

bool PhoneCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_well && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) relayout();
    if (watched == m_bar && event->type() == QEvent::Resize) fitBar();
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
