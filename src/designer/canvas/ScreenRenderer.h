#pragma once

// One designed screen at phone size, stacked from the top: the status bar, the navigation bar,
// the exit row of an entered area, the scrolling form with one control per field, the tab bar
// and the home indicator. In design the form also carries its drop spots and insertion marker.

#include "core/models/project/DeviceSize.h"
#include "designer/canvas/PhonePainter.h"

namespace kv {

class KNavigationBar;
class KTabBar;

// A place in the form where a dragged control can land, with the position it lands at.
struct DropSpot
{
    QRectF rect;
    qint64 index = 0;
};

// Where the form's fields lie, in the coordinates of the screen.
struct FormLayout
{
    QRectF viewport;
    double contentHeight = 0;
    QList<QRectF> fields;
    QList<DropSpot> dropSpots;
    std::optional<qsizetype> stretching;
    // Where each field's clickable places lie in the list the drawing filled, [first, last); none
    // for a field that was not drawn. The places before the first field and from `hitsAfter` on
    // belong to the screen around the form.
    QList<std::optional<std::pair<qsizetype, qsizetype>>> fieldHits;
    qsizetype hitsBefore = 0;
    qsizetype hitsAfter = 0;
};

class ScreenRenderer
{
public:
    struct Options
    {
        DeviceSize size = DeviceSize::iPhone16;
        double scrollOffset = 0;
        std::optional<qint64> dropIndex;
        // When set, only what meets this rectangle of the screen is drawn: the fields whose drawing
        // reaches into it, on the form's ground; the rest of the picture is left as it was.
        std::optional<QRectF> only;
        // The canvas's own state of the controls.
        const CanvasViewState* viewState = nullptr;
        // Where the one-line texts are told as they are drawn; none: nowhere.
        QList<PaintedText>* texts = nullptr;
        // The modal screen's own layer over the shown screen, in preview: the screen, and how far
        // it has come up from the bottom edge (1 when it is all the way up).
        KScreenPtr modal;
        double modalRise = 1;
    };

    // How far a field's drawing may reach beyond its row: the selection outline and the flow badge.
    static constexpr double fieldOverhang = 10;

    static constexpr double navigationBarHeight = 44;
    static constexpr double tabBarHeight = 49;

    // Draws the screen into the rectangle (the glass of the phone) and gives the form's layout.
    static FormLayout paint(PhonePainter& painter, const KScreenPtr& screen, const QRectF& rect,
                            const Options& options);
    // Where the form's column lies on a screen drawn into the rectangle: between the bars.
    static QRectF formColumn(const KScreen& screen, const QRectF& rect, const CanvasContext& context,
                             DeviceSize size);
    // The form's layout alone, for a viewport of the given size.
    static FormLayout layoutForm(const KScreen& screen, const QRectF& viewport, const CanvasContext& context,
                                 double scrollOffset = 0);

    static void paintStatusBar(PhonePainter& painter, DeviceSize size, const QRectF& rect);
    static void paintHomeIndicator(PhonePainter& painter, DeviceSize size, const QRectF& rect);
    // The bar's title in the room the buttons leave it: centred on `centre` while it fits.
    static void paintNavigationTitle(PhonePainter& painter, const QString& title, const QRectF& room,
                                     double centre);
    static void paintNavigationBar(PhonePainter& painter, const std::shared_ptr<KNavigationBar>& bar,
                                   const QRectF& rect);
    static void paintTabBar(PhonePainter& painter, const std::shared_ptr<KTabBar>& bar, const QRectF& rect);

    // Whether the back button shows, and the title beside its chevron.
    static bool backButtonShown(const KNavigationBar& bar, const CanvasContext& context);
    static QString backTitle(const CanvasContext& context);
    static qint64 selectedTab(const KTabBar& bar, const CanvasContext& context);
    // The tab bar drawn under the screen: its own while designing (when shown); in the preview the
    // one the played app shows there, the app's tab bar on the screens of its tabs.
    static std::shared_ptr<KTabBar> shownTabBar(const KScreen& screen, const CanvasContext& context);
};

} // namespace kv
