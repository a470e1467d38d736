/*
 * Mirrors the shared design session in one scrolling pane under a sliding banner. Session signals
 * lead to refresh(), which reads the session again, opens or closes the banner and picks which of
 * three views is shown. The plan view is costly to rebuild, so a stale flag, set by the signals
 * that touch what it shows, decides when that happens. A click on a suggestion goes the other way:
 * it sets the session's description and starts a round.
 */
#include "designer/ai/DesignPane.h"

#include "ai/AIDesignSession.h"
#include "ai/DesignWindowTexts.h"
#include "designer/ai/DesignLook.h"
#include "designer/ai/DesignPreview.h"
#include "designer/ai/ProgressBar.h"
#include "storage/DesignerSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kv {

namespace {

// Holds the banner at its natural height and shows as much of it as the share it is open: the
// banner slides down out of the top edge as it opens, and back up as it closes.
class DesignPaneBannerFrame final : public QWidget
{
public:
    // Takes the banner as its child, without a layout, so that placeBanner() alone decides where
    // it sits. It starts closed, with a height of 0.
    DesignPaneBannerFrame(QWidget* banner, QWidget* parent) : QWidget(parent), m_banner(banner)
    {
        m_banner->setParent(this);
        m_banner->installEventFilter(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setOpen(0);
    }

    int naturalHeight() const { return m_banner->sizeHint().height(); }

    // The frame's height is the share of the banner's natural height, and what does not fit is
    // clipped. With a natural height of 60 and a share of 0.5 the frame is 30 high and the banner
    // sits at y = -30, so its lower half shows.
    void setOpen(double share)
    {
        m_open = share;
        setFixedHeight(qRound(share * naturalHeight()));
        placeBanner();
    }

    // Reports the present height, not the natural one, so the column around the frame follows the
    // motion.
    QSize sizeHint() const override { return {m_banner->sizeHint().width(), height()}; }
    QSize minimumSizeHint() const override { return {m_banner->minimumSizeHint().width(), height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeBanner();
    }

    // A banner whose natural height changes keeps the share it is open.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A layout request reaches the banner when the size its contents want may have changed.
        // The height comparison skips requests that would leave the frame as it is, and the event
        // still goes on to the banner.
        if (watched == m_banner && event->type() == QEvent::LayoutRequest &&
            height() != qRound(m_open * naturalHeight()))
            setOpen(m_open);
        return QWidget::eventFilter(watched, event);
    }

private:
    void placeBanner()
    {
        const int natural = naturalHeight();
        // Lines up the bottom edges of banner and frame; the negative top of a partly open banner
        // is what makes it slide instead of being squashed.
        m_banner->setGeometry(0, height() - natural, width(), natural);
    }

    QWidget* m_banner;
    double m_open = 0;
};

} // namespace


// Whether there is a key is read once from the settings here; later changes come through
// setHasKey().
DesignPane::DesignPane(AIDesignSession& session, DesignerSettings& settings, QWidget* parent)
    : QWidget(parent), m_session(session), m_hasKey(settings.hasAPIKey())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new DesignLook::Fill(&DesignLook::card, 0, this);
    m_banner->setObjectName(u"writingBanner"_qs);
    auto* bannerColumn = new QVBoxLayout(m_banner);
    bannerColumn->setContentsMargins(20, 12, 20, 12);
    bannerColumn->setSpacing(8);
    auto* bannerRow = new QHBoxLayout;
    m_phrase = DesignLook::line({}, DesignLook::font(12, QFont::Medium), DesignLook::ink(this), m_banner);
    m_detail = DesignLook::line({}, DesignLook::mono(10), DesignLook::muted(this), m_banner);
    bannerRow->addWidget(m_phrase, 0, Qt::AlignBaseline);
    bannerRow->addStretch(1);
    bannerRow->addWidget(m_detail, 0, Qt::AlignBaseline);
    bannerColumn->addLayout(bannerRow);
    m_bar = new ProgressBar(m_banner);
    bannerColumn->addWidget(m_bar);
    auto* frame = new DesignPaneBannerFrame(m_banner, this);
    m_bannerFrame = frame;
    m_bannerFrame->hide();
    column->addWidget(m_bannerFrame);
    m_bannerMotion = DesignLook::paneMotion(this);
    connect(m_bannerMotion, &QVariantAnimation::valueChanged, frame,
            [frame](const QVariant& v) { frame->setOpen(v.toDouble()); });
    // The frame is hidden only after closing has run to its end, so the banner can be seen
    // leaving. After opening it stays.
    connect(m_bannerMotion, &QVariantAnimation::finished, this, [this] {
        if (m_bannerMotion->direction() == QAbstractAnimation::Backward) m_bannerFrame->hide();
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    DesignLook::fill(content, DesignLook::ground(this));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    contentColumn->setSpacing(18);
    m_writing = new WritingPreview(content);
    m_planView = new PlanView(content);
    m_empty = new EmptyState(
        [this](const QString& prompt) {
            // The description must be in the session before the round is started from it.
            m_session.setDescription(prompt);
            m_session.design();
        },
        content);
    contentColumn->addWidget(m_writing);
    contentColumn->addWidget(m_planView);
    contentColumn->addWidget(m_empty);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    DesignLook::fill(m_scroll->viewport(), DesignLook::ground(this));
    column->addWidget(m_scroll, 1);

    // These signals change what the plan view draws, so the flag is set before refresh(), which
    // rebuilds the view only when it is stale.
    for (auto signal : {&AIDesignSession::planChanged, &AIDesignSession::roundsChanged, &AIDesignSession::changesChanged,
                        &AIDesignSession::notesChanged, &AIDesignSession::problemsChanged})
        connect(&m_session, signal, this, [this] {
            m_planStale = true;
            refresh();
        });
    // These move the banner, the writing preview or the choice of view, but leave the drawn plan
    // as it is, so an elapsed-time change does not rebuild the plan view.
    for (auto signal : {&AIDesignSession::isWorkingChanged, &AIDesignSession::glimpseChanged,
                        &AIDesignSession::elapsedChanged, &AIDesignSession::lastOutputTokensChanged})
        connect(&m_session, signal, this, &DesignPane::refresh);
    // The session outlives the window and may already hold a plan or be in a round, for which no
    // signal would come now.
    refresh();
}

int DesignPane::bannerNaturalHeight() const
{
    // The cast holds because the constructor puts nothing but a DesignPaneBannerFrame into this
    // field.
    return static_cast<DesignPaneBannerFrame*>(m_bannerFrame)->naturalHeight();
}

void DesignPane::showBanner(bool shown)
{
    // refresh() calls this on every session change; without this return, repeated calls during a
    // round would start the motion again.
    if (shown == m_showsBanner) return;
    m_showsBanner = shown;
    auto* frame = static_cast<DesignPaneBannerFrame*>(m_bannerFrame);
    const auto direction = shown ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (!isVisible()) {
        // Off screen there is nothing to watch: the banner is simply there or not.
        m_bannerMotion->stop();
        frame->setOpen(shown ? 1 : 0);
        frame->setVisible(shown);
        return;
    }
    // A closed banner's frame is hidden, so it has to be shown before the opening motion can be
    // seen.
    frame->show();
    m_bannerMotion->setDirection(direction);
    // Under way, the motion turns round where it is; at rest it starts from the far end.
    if (m_bannerMotion->state() == QAbstractAnimation::Stopped) m_bannerMotion->start();
}

QString DesignPane::bannerPhrase() const
{
    return m_phrase->text();
}

QString DesignPane::bannerDetail() const
{
    return m_detail->text();
}

void DesignPane::refresh()
{
    const bool working = m_session.isWorking();
    const auto& glimpse = m_session.glimpse();
    showBanner(working);
    // When the round is over the texts are left alone, so the banner keeps its last words while it
    // slides away.
    if (working) {
        m_phrase->setText(m_session.progressPhrase());
        m_detail->setText(DesignWindowTexts::bannerDetail(m_session.glimpseParts(), m_session.elapsed()));
        m_bar->setProgress(m_session.progress(), glimpse.characters == 0);
    }

    // With an earlier plan, a new round leaves that plan in view until the first characters
    // arrive, then switches to the writing view. Without a plan the writing view shows from the
    // start of the round. Once work stops, the plan shows if there is one, otherwise the empty
    // state.
    if (working && (!m_session.plan() || glimpse.characters > 0))
        m_content = Content::writing;
    else if (m_session.plan())
        m_content = Content::plan;
    else
        m_content = Content::empty;
    m_writing->setHidden(m_content != Content::writing);
    m_planView->setHidden(m_content != Content::plan);
    m_empty->setHidden(m_content != Content::empty);
    if (m_content == Content::writing) m_writing->display(glimpse);
    // The flag stays set while another view is shown, so several changes during a round end in one
    // rebuild when the plan comes back.
    if (m_content == Content::plan && m_planStale) {
        m_planView->display(m_session);
        m_planStale = false;
    }
    // setHasKey() only stores its value; the cards follow at the next refresh.
    m_empty->setCardsEnabled(m_hasKey && !working);
}

} // namespace kv
