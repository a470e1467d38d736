/*
 * Checks how the phone canvas and the sidebar follow the project store, from the fit arithmetic up
 * to whole widgets. Each test builds its own CanvasFixture, so zoom, mode and sidebar tab start
 * fresh. The canvas tests show a PhoneCanvasView, let it settle, then choose a segment by index
 * and read the result back from the store, the runtime or the widgets' geometry. Entering preview
 * takes an extra wait, because the played screen reaches the navigation stack only after events
 * have run.
 */
#include "designer/canvas/CanvasSupport.h"

#include "designer/canvas/PaletteView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PreviewMenus.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/shell/SidebarView.h"

#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(CanvasView, FitKeepsAMarginAndNeverEnlargesThePhone)
{
    CanvasFixture f;
    const QSizeF frame = PhoneGeometry::frameSize(f.store->deviceSize()); // 405 × 872
    // Less the 48 of margin, the height alone would allow 1952 / 872, about 2.24, so this result
    // comes from the cap at 1.
    EXPECT_EQ(PhoneStage::scaleFor(*f.store, QSizeF(2000, 2000)), 1);
    EXPECT_DOUBLE_EQ(PhoneStage::scaleFor(*f.store, QSizeF(2000, 500)), (500 - 48) / frame.height());
    EXPECT_DOUBLE_EQ(PhoneStage::scaleFor(*f.store, QSizeF(300, 2000)), (300 - 48) / frame.width());
    // 30 - 48 is negative; the room left counts as 1 instead, so the scale stays above zero.
    EXPECT_DOUBLE_EQ(PhoneStage::scaleFor(*f.store, QSizeF(2000, 30)), 1 / frame.height());
    // A stored zoom replaces the fit outright: 1.75 holds even in an area of 300 × 300, where the
    // fit would be 252 / 872.
    f.store->setZoom(1.75);
    EXPECT_EQ(PhoneStage::scaleFor(*f.store, QSizeF(300, 300)), 1.75);
}

TEST(CanvasView, TheZoomPickerStoresTheStepAndScrollsOnlyWhenZoomed)
{
    CanvasFixture f;
    PhoneCanvasView view(*f.store);
    view.resize(500, 600);
    view.show();
    settle();
    QStringList labels;
    for (const auto& step : PhoneCanvasView::zoomSteps())
        labels.append(PhoneCanvasView::zoomLabel(step));
    EXPECT_EQ(labels, (QStringList{u"Fit"_qs, u"100%"_qs, u"125%"_qs, u"150%"_qs, u"175%"_qs, u"200%"_qs}));
    EXPECT_EQ(view.zoomPicker()->selected(), 0);
    EXPECT_EQ(view.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The index is a position in the labels above, so 5 is "200%".
    view.zoomPicker()->choose(5);
    EXPECT_EQ(f.store->zoom(), 2.0);
    EXPECT_EQ(view.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // At least 810, wider than the 500 of the view, which is why the scroll bars are needed.
    EXPECT_GE(view.stage()->width(), qCeil(PhoneGeometry::frameSize(f.store->deviceSize()).width() * 2));
    view.zoomPicker()->choose(0);
    // Fit is stored as no zoom at all; a stored 1.0 would mean "100%" and would not shrink the
    // phone.
    EXPECT_EQ(f.store->zoom(), std::nullopt);
    EXPECT_EQ(view.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(CanvasView, TheModePickerPlaysTheCurrentScreenAndTheBarNamesIt)
{
    CanvasFixture f;
    PhoneCanvasView view(*f.store);
    view.resize(500, 600);
    view.show();
    settle();
    EXPECT_EQ(view.screenLabel()->text(), u"Orders");
    view.modePicker()->choose(1);
    ASSERT_TRUE(runUntil([&] { return !f.runtime->navigationStack().isEmpty(); }));
    EXPECT_EQ(f.store->mode(), DesignerMode::preview);
    EXPECT_EQ(f.runtime->navigationStack(), QList<QUuid>{f.screen->id});
    view.modePicker()->choose(0);
    settle();
    EXPECT_EQ(f.store->mode(), DesignerMode::design);
}

// The preview's two menus come and go with the mode; the zoom strip and the mode picker beside them
// stay where they were, so a click aimed at "100%" lands on it in both modes.
TEST(CanvasView, TheZoomStripAndTheModePickerStayInPlaceBetweenDesignAndPreview)
{
    for (const int width : {420, 520, 640, 800, 1100}) {
        for (const QString& name : {u"Orders"_qs, u"ScreenBookingDetailWithALongName"_qs}) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(name.toStdString());
            CanvasFixture f;
            f.screen->name = name;
            PhoneCanvasView view(*f.store);
            view.resize(width, 600);
            view.show();
            settle();
            // The place is measured in the view's own coordinates and carries the part's name, so
            // a strip swapped for the menu between modes fails the comparison even at the same
            // rectangle.
            const auto placeOf = [&](const char* what, QWidget* part) {
                const QRect r(part->mapTo(&view, QPoint()), part->size());
                return QStringLiteral("%1 %2,%3 %4x%5").arg(QLatin1String(what)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            const auto places = [&] {
                const bool strip = view.zoomPicker()->isVisible();
                return QStringList{strip ? placeOf("zoom strip", view.zoomPicker()) : placeOf("zoom menu", view.zoomMenu()),
                                   placeOf("mode", view.modePicker())};
            };
            const auto design = places();
            view.modePicker()->choose(1);
            ASSERT_TRUE(runUntil([&] { return !f.runtime->navigationStack().isEmpty(); }));
            // The stack can fill before the bar is laid out again, so events settle once more
            // before places are compared.
            settle();
            EXPECT_EQ(places(), design);
            view.modePicker()->choose(0);
            settle();
            EXPECT_EQ(places(), design);
        }
    }
}

TEST(CanvasView, ThePaletteTabOfTheSidebarShowsThePalette)
{
    CanvasFixture f;
    QStringList opened;
    SidebarView sidebar(*f.store, [&opened](const QString& window) { opened.append(window); });
    EXPECT_EQ(qobject_cast<PaletteView*>(sidebar.content()), nullptr);
    f.store->setSidebarTab(ProjectStore::SidebarTab::palette);
    auto* palette = qobject_cast<PaletteView*>(sidebar.content());
    // Asserted, as the next line goes through the pointer.
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->row(u"Label"_qs), nullptr);
    f.store->setSidebarTab(ProjectStore::SidebarTab::inspector);
    EXPECT_EQ(qobject_cast<PaletteView*>(sidebar.content()), nullptr);
}

} // namespace
} // namespace kv::test
