/*
 * Two frames are built as children of the well rather than of the object that runs them, which
 * stays hidden and serves only as their keeper and event filter. A change of mode, or of the
 * runtime's progress or notice, leads to sync(), which fills the texts, sets what is shown and
 * then calls place(). That order matters, because place() measures the frames by their texts and
 * skips the hidden ones. The phone and the bar lookup handed to liftOver() steer both the placing
 * and the passing on of mouse events.
 */
#include "designer/canvas/PreviewBanners.h"

#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "preview/PreviewRuntime.h"
#include "storage/KeychainItem.h"
#include "store/ProjectStore.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kv {

namespace {

// The colours are read once, as the frame is built. The style names the frame by its object name,
// so that child labels don't inherit the border.
QWidget* bannerFrame(QWidget* parent, bool outlined)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(u"previewBanner"_qs);
    frame->setAttribute(Qt::WA_StyledBackground);
    const bool dark = Theme::isDark(parent);
    const QString panel = Theme::colour(Theme::Colour::panel, dark).name();
    const QColor border = Theme::colour(Theme::Colour::stroke, dark);
    // Only the banner's own ground: the texts in it take none of the outline.
    frame->setStyleSheet(u"#previewBanner { background: %1; border-radius: 8px; %2 }"_qs.arg(
        panel, outlined ? u"border: 1px solid rgba(%1,%2,%3,%4);"_qs.arg(border.red())
                              .arg(border.green())
                              .arg(border.blue())
                              .arg(border.alphaF())
                        : QString()));
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    frame->setGraphicsEffect(shadow);
    return frame;
}

} // namespace

PreviewBanners::PreviewBanners(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_progress = bannerFrame(parent, false);
    auto* column = new QVBoxLayout(m_progress);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(5);
    m_progressCaption = new QLabel(m_progress);
    m_progressCaption->setFont(PhonePainter::font(12));
    m_progressBar = new QProgressBar(m_progress);
    // A thousand steps are finer than the bar's 220 pixels; sync() scales the fraction to them, so
    // 250 of 400 sets 625.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(220);
    m_progressCount = new QLabel(m_progress);
    m_progressCount->setFont(Theme::font(Theme::Font::smallCode));
    column->addWidget(m_progressCaption);
    column->addWidget(m_progressBar);
    column->addWidget(m_progressCount);
    // Presses on these parts fall through to the frame, the widget whose events the filter
    // watches.
    for (QWidget* part : {static_cast<QWidget*>(m_progressCaption), static_cast<QWidget*>(m_progressBar),
                          static_cast<QWidget*>(m_progressCount)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_notice = bannerFrame(parent, true);
    auto* row = new QHBoxLayout(m_notice);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* symbol = new QLabel(Symbol::phoneGlyph(u"info.circle"_qs), m_notice);
    symbol->setFont(PhonePainter::font(11, PhonePainter::Weight::medium));
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setFont(PhonePainter::font(12));
    // A notice longer than the well is wide goes on over more lines.
    m_noticeText->setWordWrap(true);
    // The runtime is looked up at the click, not kept. Only its notice is cleared here; the banner
    // goes when the runtime's change reaches sync().
    m_close = new ChromeButton(QString(), u"xmark"_qs, false, [this] {
        if (const auto runtime = runtimeOf(m_store)) runtime->setNotice(std::nullopt);
    });
    m_close->setParent(m_notice);
    row->addWidget(symbol);
    row->addWidget(m_noticeText);
    row->addWidget(m_close);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noticeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->installEventFilter(this);
    m_notice->installEventFilter(this);
    hide();

    connect(&store, &ProjectStore::modeChanged, this, &PreviewBanners::sync);
    if (const auto runtime = runtimeOf(store))
        connect(runtime.get(), &PreviewRuntime::changed, this, [this](PreviewRuntime::Field field) {
            if (field == PreviewRuntime::Field::progress || field == PreviewRuntime::Field::notice) sync();
        });
    sync();
}

// 3 of 10 gives "3 of 10", while 10 of 10 gives "10". Work with no known total, such as 5 of 0,
// also takes the second test and gives "5".
QString PreviewBanners::countText(const WorkProgress& progress)
{
    if (progress.done <= 0 && progress.total <= 0) return {};
    if (progress.done >= progress.total) return groupedCount(progress.done);
    return groupedCount(progress.done) + u" of "_qs + groupedCount(progress.total);
}

double PreviewBanners::fraction(const WorkProgress& progress)
{
    // Without a total there is nothing to divide by, so the bar stays empty even if the count line
    // shows a number. The clamp keeps a done count beyond the total at a full bar.
    if (progress.total <= 0) return 0;
    return std::clamp(double(progress.done) / double(progress.total), 0.0, 1.0);
}

void PreviewBanners::sync()
{
    const auto runtime = runtimeOf(m_store);
    // Outside preview, or with no runtime, both values stay empty and so both banners are hidden
    // below.
    const bool preview = m_store.mode() == DesignerMode::preview && runtime;
    const auto progress = preview ? runtime->progress() : std::nullopt;
    const auto notice = preview ? runtime->notice() : std::nullopt;
    if (progress) {
        m_progressCaption->setText(progress->caption);
        m_progressBar->setValue(qRound(fraction(*progress) * 1000));
        const QString count = countText(*progress);
        m_progressCount->setText(count);
        m_progressCount->setVisible(!count.isEmpty());
    }
    if (notice) m_noticeText->setText(*notice);
    m_progress->setVisible(progress.has_value());
    m_notice->setVisible(notice.has_value());
    if (parentWidget()) place(parentWidget()->size());
}

// The lookup is kept and asked again at each placing that has a visible banner, so whatever it
// captures must live as long as the banners use it. Its rectangle must be in the well's
// coordinates.
void PreviewBanners::liftOver(QWidget* phone, std::function<QRect()> bars)
{
    m_phone = phone;
    m_bars = std::move(bars);
    if (parentWidget()) place(parentWidget()->size());
}

void PreviewBanners::place(const QSize& well)
{
    // The banners rest at the bottom of the well, `base` being where the lowest one's bottom edge
    // rests; over a phone that fills the well they would hide its tab bar, so there they rest
    // above the bar.
    int base = well.height() - 16;
    const int widest = std::max(0, well.width() - 32);
    // The width is capped before the height is asked, since a wrapped notice grows taller as it
    // gets narrower.
    const auto sizeOf = [widest](QWidget* banner) {
        const int width = std::min(banner->sizeHint().width(), widest);
        return QSize(width, banner->hasHeightForWidth() ? banner->heightForWidth(width) : banner->sizeHint().height());
    };
    const int notice = m_notice->isVisible() ? sizeOf(m_notice).height() : 0;
    // With a notice shown, the progress banner's bottom edge sits 52 above the base, so its reach
    // includes that offset: a height of 70 reaches 122.
    const int progress = m_progress->isVisible() ? sizeOf(m_progress).height() + (notice ? 52 : 0) : 0;
    const int height = std::max(notice, progress);
    if (m_bars && height > 0) {
        const QRect bars = m_bars();
        // The strip tested spans the whole well. In a well 800 high the base is 784; a reach of
        // 122 covers 662 to 784, so a bar whose top is at 750 moves the base to 742.
        if (!bars.isEmpty() && QRect(0, base - height, well.width(), height).intersects(bars))
            base = bars.top() - 8;
    }
    const auto placeAt = [&](QWidget* banner, int above) {
        const QSize size = sizeOf(banner);
        banner->setGeometry((well.width() - size.width()) / 2, base - above - size.height(), size.width(),
                            size.height());
        banner->raise();
    };
    if (m_notice->isVisible()) placeAt(m_notice, 0);
    if (m_progress->isVisible()) placeAt(m_progress, m_notice->isVisible() ? 52 : 0);
}

bool PreviewBanners::eventFilter(QObject* watched, QEvent* event)
{
    // A banner floats over the phone but takes no touch of it: a press on the banner itself (not
    // its close button, which takes its own) goes on to the phone underneath.
    const auto type = event->type();
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (pointer && m_phone && (watched == m_notice || watched == m_progress)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The phone has its own origin, so the point is mapped through global coordinates. Events
        // that fall outside the phone's rectangle stay with the banner.
        const QPointF at = m_phone->mapFromGlobal(mouse->globalPosition());
        if (!m_phone->rect().contains(at.toPoint())) return QWidget::eventFilter(watched, event);
        QMouseEvent passed(type, at, mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        // Delivery is synchronous, so the event may live on the stack. Returning true afterwards
        // keeps the banner from handling the same event too.
        QCoreApplication::sendEvent(m_phone, &passed);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kv
