/*
 * Builds the about box, fits its height to the screen and keeps a dot circling the icon. The
 * constructor lays everything out at full height, and event calls fitHeight with the real room
 * when the box is shown or changes screens. fitHeight takes height from the emblem first and from
 * the scrolling texts last. A looping animation stores its angle in the window and asks the emblem
 * to repaint, and the emblem reads the angle back through its reference to the window.
 */
#include "designer/about/AboutWindow.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Theme.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

// The resources of a static library are registered only when something refers to them.
static void registerAboutResources()
{
    // The macro declares a function of the global namespace, so this wrapper has to stand outside
    // kv.
    Q_INIT_RESOURCE(about);
}

namespace kv {

namespace {

// The width of everything above the close button, without the scroll bar. The tagline, with 40 on
// either side, has 380 of it for its words.
constexpr int contentWidth = 460;

// Takes the family from the application's font and replaces only the size, in points, and the
// weight.
QLabel* text(const QString& words, int size, QFont::Weight weight, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    label->setFont(font);
    Theme::setInk(label, colour);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The band at the top: two rings around the icon and a dot that circles the outer ring.
class AboutWindow::Emblem final : public QWidget
{
public:
    // The full height, and the least one the band takes on a short screen.
    static constexpr int fullHeight = 240;
    // Half the full height, which is also the least scale: the icon is never smaller than 64 a
    // side.
    static constexpr int leastHeight = 120;

    // The window is kept by reference and asked for the dot's angle at each paint. It owns the
    // emblem through the widget tree and so outlives it.
    Emblem(const AboutWindow& about, QWidget* parent) : QWidget(parent), m_about(about)
    {
        setFixedHeight(fullHeight);
        auto* icon = new QLabel(this);
        icon->setFixedSize(128, 128);
        icon->setObjectName(u"icon"_qs);
        // Rendered once at the largest size and for the screen's pixel ratio. When the band
        // shrinks, the label scales this picture down instead of asking for a new one.
        icon->setPixmap(AboutWindow::programIcon().pixmap(QSize(128, 128), icon->devicePixelRatioF()));
        icon->setScaledContents(true);
        auto* shadow = new QGraphicsDropShadowEffect(icon);
        shadow->setColor(QColor(0, 0, 0, 46));
        shadow->setBlurRadius(14);
        shadow->setOffset(0, 6);
        icon->setGraphicsEffect(shadow);
        m_icon = icon;
    }

    // The icon and the rings shrink with the band.
    void setBandHeight(int height)
    {
        // Applied first, because iconSide() works from the height now in force. Any value is
        // accepted, a negative one too, and pulled into 120 to 240; 180 gives a scale of 0.75 and
        // an icon of 96.
        setFixedHeight(std::clamp(height, leastHeight, fullHeight));
        const int side = iconSide();
        m_icon->setFixedSize(side, side);
        // this->height() is the clamped height of the band; the bare name would be the parameter.
        m_icon->move((width() - side) / 2, (this->height() - side) / 2);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // A change of width does not pass through setBandHeight, so the icon is centred here as
        // well.
        m_icon->move((width() - iconSide()) / 2, (height() - iconSide()) / 2);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The accent colour fades from a tenth of its strength at the top to nothing at the
        // bottom, so the band runs into the titles without an edge.
        QLinearGradient wash(0, 0, 0, height());
        QColor top = Theme::accent();
        top.setAlphaF(0.1f);
        QColor bottom = Theme::accent();
        bottom.setAlphaF(0);
        wash.setColorAt(0, top);
        wash.setColorAt(1, bottom);
        painter.fillRect(rect(), wash);

        const QPointF centre(width() / 2.0, height() / 2.0);
        QColor inner = Theme::accent();
        inner.setAlphaF(0.16f);
        painter.setPen(QPen(inner, 1.5));
        // The radii are meant for the full height. There the outer ring's 98 fit into the 120
        // above the centre; at the least height it is 49 of 60.
        painter.drawEllipse(centre, 84 * scale(), 84 * scale());
        QColor outer = Theme::accent();
        outer.setAlphaF(0.28f);
        painter.setPen(QPen(outer, 1));
        painter.drawEllipse(centre, 98 * scale(), 98 * scale());

        // From here on the origin is the centre and the axes turn with the angle, so the dot is
        // drawn at one fixed spot. It stands at the top for 0 degrees and at the right for 90,
        // since positive angles turn clockwise.
        painter.translate(centre);
        painter.rotate(m_about.dotAngle());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        // The distance follows the scale so that the dot stays on the outer ring, but its own
        // radius remains 3.5.
        painter.drawEllipse(QPointF(0, -98 * scale()), 3.5, 3.5);
    }

private:
    // The conversion comes before the division: in whole numbers, 120 / 240 would be 0 and the
    // icon would vanish.
    double scale() const { return double(height()) / fullHeight; }
    int iconSide() const { return int(std::lround(128 * scale())); }

    const AboutWindow& m_about;
    QWidget* m_icon = nullptr;
};

// The static flag runs the registration on the first call only. The comma expression gives that
// call, which returns nothing, a value to initialise the flag with.
QIcon AboutWindow::programIcon()
{
    // The resource lives in a static library: it is registered before its first use.
    static const bool registered = (registerAboutResources(), true);
    Q_UNUSED(registered);
    return QIcon(u":/about/kelvaster.svg"_qs);
}

// Each part has its own fallback: version "2.1" with an empty build gives "Version 2.1 (1)".
QString AboutWindow::versionText(const QString& shortVersion, const QString& build)
{
    return u"Version "_qs + (shortVersion.isEmpty() ? u"1.0"_qs : shortVersion) + u" ("_qs +
           (build.isEmpty() ? u"1"_qs : build) + u")"_qs;
}

QString AboutWindow::copyrightLine(const QDate& today, const QString& holder)
{
    return u"© "_qs + QString::number(today.year()) + u" "_qs + holder;
}

QList<AboutWindow::Credit> AboutWindow::credits()
{
    // What this build really stands on: Qt and a few libraries from the distribution, not the
    // frameworks of the platform the designer was first made for.
    return {
        {u"Qt 6"_qs, u"Widgets, Network, D-Bus and friends · from your Linux distribution"_qs},
        {u"A few open-source libraries"_qs,
         u"QtKeychain, QCoro and SQLite, each from your distribution's own packages"_qs},
        {u"The Anthropic API"_qs, u"Only when you design with AI, and only with your own key"_qs},
    };
}

AboutWindow::AboutWindow(std::shared_ptr<Clock> clock, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"about"_qs);
    setWindowTitle(u"About Kelvaster Zoruri"_qs);
    // A window beside the project window: Escape closes it where nothing in it takes Escape.
    closeOnEscape(*this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    palette.setColor(QPalette::WindowText, Theme::colour(Theme::Colour::ink, this));
    setPalette(palette);
    const QColor ink = Theme::colour(Theme::Colour::ink, this);
    const QColor muted = Theme::colour(Theme::Colour::inkTertiary, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window takes its size from the layout, so it cannot be dragged larger or smaller and
    // follows the sizes fitHeight sets.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // Everything but the close button scrolls, where even the least emblem leaves too little room
    // (a small screen at a large scale); the close button stays below it, always in reach.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area and its viewport both use the window's role, so the panel colour set above also
    // lies behind the texts.
    m_scroll->setBackgroundRole(QPalette::Window);
    m_scroll->viewport()->setBackgroundRole(QPalette::Window);
    m_body = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The scroll area does not resize its widget unless told to, so the body's own layout holds it
    // at the size it needs. That lets it shrink together with the emblem.
    column->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* const body = m_body;

    m_emblem = new Emblem(*this, body);
    m_emblem->setFixedWidth(contentWidth);
    column->addWidget(m_emblem);

    auto* titles = new QWidget(body);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 26);
    titleColumn->setSpacing(6);
    auto* name = text(u"Kelvaster Zoruri"_qs, 34, QFont::DemiBold, ink, titles);
    name->setObjectName(u"name"_qs);
    name->setAlignment(Qt::AlignCenter);
    titleColumn->addWidget(name);
    auto* tagline = text(u"Design an iPhone app without writing code — then take the Swift with you."_qs, 13,
                         QFont::Normal, Theme::colour(Theme::Colour::inkSecondary, this), titles);
    tagline->setObjectName(u"tagline"_qs);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    tagline->setContentsMargins(40, 0, 40, 0);
    titleColumn->addWidget(tagline);
    auto* version =
        text(versionText(QApplication::applicationVersion(), QString()), 12, QFont::Normal, muted, titles);
    version->setObjectName(u"version"_qs);
    version->setAlignment(Qt::AlignCenter);
    version->setContentsMargins(0, 4, 0, 0);
    titleColumn->addWidget(version);
    column->addWidget(titles);

    column->addWidget(divider(body));
    auto* maker = new QWidget(body);
    auto* makerColumn = new QVBoxLayout(maker);
    makerColumn->setContentsMargins(20, 16, 20, 16);
    makerColumn->setSpacing(5);
    const QString holder = QApplication::organizationName().isEmpty() ? u"Kelvaster Zoruri"_qs
                                                                      : QApplication::organizationName();
    auto* copyright = text(copyrightLine(clock->today(), holder), 12, QFont::Medium, ink, maker);
    copyright->setObjectName(u"copyright"_qs);
    copyright->setAlignment(Qt::AlignCenter);
    makerColumn->addWidget(copyright);
    column->addWidget(maker);
    column->addWidget(divider(body));

    auto* band = new QWidget(body);
    // Without this the band's own palette colour would not be painted and the panel colour would
    // show through.
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    band->setPalette(bandPalette);
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(20, 16, 20, 16);
    bandColumn->setSpacing(10);
    auto* caption = text(u"BUILT WITH"_qs, 10, QFont::Medium, muted, band);
    // Starts from the label's font to keep the size and weight it was given; only the letter
    // spacing changes.
    QFont tracked = caption->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    caption->setFont(tracked);
    bandColumn->addWidget(caption);
    for (const auto& credit : credits()) {
        auto* entry = new QVBoxLayout;
        entry->setSpacing(1);
        auto* title = text(credit.title, 12, QFont::Medium, ink, band);
        title->setObjectName(u"creditTitle"_qs);
        entry->addWidget(title);
        auto* detail = text(credit.detail, 11, QFont::Normal, muted, band);
        detail->setWordWrap(true);
        entry->addWidget(detail);
        bandColumn->addLayout(entry);
    }
    column->addWidget(band);
    // The body goes in once its layout is set and filled, as QScrollArea requires; the area owns
    // it from here on.
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll);

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 10);
    footerRow->addStretch(1);
    footerRow->addWidget(ChromeButton::windowClose(footer));
    outer->addWidget(footer);
    m_footer = footer;
    // Without a limit on the room the emblem gets its full height and nothing scrolls, which gives
    // the box a size before its screen is known. The scroll area, body, emblem and footer must
    // exist by now.
    fitHeight(QWIDGETSIZE_MAX);

    // One turn takes 7 seconds, about 51 degrees each. 360 and 0 are the same direction, so the
    // endless loop joins without a jump.
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(7000);
    m_spin->setLoopCount(-1);
    // The angle is stored before the repaint is requested, and update() only queues it, so several
    // steps may share one paint.
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        m_angle = angle.toDouble();
        m_emblem->update();
    });
}

bool AboutWindow::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The dot starts circling when the box is first shown and never stops while it is open.
    if (m_spin->state() != QAbstractAnimation::Running) m_spin->start();
}

// Suppose the texts need 430 and the footer 50. A room of 600 leaves the emblem 120, which just
// fits without scrolling. A room of 560 would leave it 80; it stays at 120, the total of 600 is
// too much, and the scroll area gets 510.
void AboutWindow::fitHeight(int room)
{
    // The emblem gives way first, down to its least height: every text keeps its room. Where that
    // is not enough, the texts scroll above the close button, the box wider by the scroll bar.
    m_body->layout()->activate();
    const int footer = m_footer->sizeHint().height();
    // The emblem's minimum height is its present fixed height. Taking it off leaves what all the
    // rest needs, so the result does not depend on an earlier call, and the emblem can grow again
    // on a taller screen.
    const int rest = m_body->sizeHint().height() + footer - m_emblem->minimumHeight();
    m_emblem->setBandHeight(room - rest);
    // The emblem's new height has to reach the body's layout before the body is measured again.
    m_body->layout()->activate();
    const int body = m_body->sizeHint().height();
    const bool scrolls = body + footer > room;
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The bar's width is added outside the 460, because horizontal scrolling is off and would
    // leave covered text out of reach. The height stops at 0 where the room is smaller than the
    // footer.
    m_scroll->setFixedSize(contentWidth + (scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0),
                           scrolls ? std::max(room - footer, 0) : body);
    // The outer layout takes in the scroll area's new size first, so that adjustSize works from
    // current numbers.
    layout()->activate();
    adjustSize();
}

bool AboutWindow::event(QEvent* event)
{
    // Fitted to its screen as it is shown, before it appears, with room kept for the title bar the
    // window manager puts on top.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        if (const QScreen* screen = this->screen()) {
            // The window manager may not have framed the window yet, and the top margin is then 0.
            // In that case the style's title bar height plus 8 stands in for it.
            const QMargins frame = WindowPlacement::frameMargins(frameGeometry(), geometry());
            const int titleBar = frame.top() > 0 ? frame.top() + frame.bottom()
                                                 : style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
            // The available geometry already leaves out panels and docks. With 800 of it and a
            // frame of 30 above and 4 below, the room is 766.
            fitHeight(screen->availableGeometry().height() - titleBar);
        }
    // Passed on in every case and after the fitting: the base class calls showEvent from here, so
    // the dot starts in a box that already has its size.
    return QWidget::event(event);
}

} // namespace kv
