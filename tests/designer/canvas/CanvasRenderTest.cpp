#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KScrollForm.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneStage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

QImage controlPicture(const KelvasterObjectPtr& object, ProjectStore& store, const KScreenPtr& screen)
{
    const CanvasContext context{&store, screen, store.revision()};
    const double width = 361;
    const double height = ControlRenderer::idealHeight(*object, width, context);
    QImage image(QSize(int(width) + 8, std::max(1, qCeil(height)) + 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PhonePainter phonePainter(painter, context);
    ControlRenderer::paint(phonePainter, object, QRectF(4, 4, width, height));
    return image;
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says this of every window whose size hints change; it is about the
    // test platform, not the drawing.
    if (message.startsWith(u"This plugin does not support"_qs)) return;
    if (type != QtDebugMsg && type != QtInfoMsg) warnings.append(message);
}

TEST(CanvasRender, EveryKindDrawsItsOwnPictureInDesign)
{
    CanvasFixture f;
    f.addEveryKind();
    ASSERT_EQ(f.screen->scrollForm->fields.size(), 24);
    for (const auto& object : f.screen->scrollForm->fields) {
        SCOPED_TRACE(object->kindName().toStdString());
        const CanvasContext context{f.store.get(), f.screen, 0};
        EXPECT_GT(ControlRenderer::idealHeight(*object, 361, context), 0);
        EXPECT_TRUE(hasInk(controlPicture(object, *f.store, f.screen)));
    }
}

TEST(CanvasRender, AScreenOfEveryKindRendersWithoutWarningsAndDiffersFromAnEmptyOne)
{
    CanvasFixture empty;
    CanvasFixture f;
    f.addEveryKind();
    PhoneCanvasView emptyView(*empty.store);
    PhoneCanvasView view(*f.store);
    for (auto* v : {&emptyView, &view}) {
        v->resize(520, 1000);
        v->show();
    }
    settle();
    warnings.clear();
    const auto previous = qInstallMessageHandler(collect);
    const QImage full = view.stage()->grab().toImage();
    const QImage bare = emptyView.stage()->grab().toImage();
    f.store->setMode(DesignerMode::preview);
    const QImage played = view.stage()->grab().toImage();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList{});
    ASSERT_EQ(full.size(), bare.size());
    EXPECT_NE(full, bare);
    EXPECT_NE(played, full);
}

TEST(CanvasRender, ASelectedControlIsOutlinedInAccentBlueOnlyWhileDesigning)
{
    CanvasFixture f;
    auto label = f.add(ObjectKind::label);
    auto button = f.add(ObjectKind::button);
    PhoneCanvasView view(*f.store);
    view.resize(600, 1000);
    view.show();
    settle();
    f.store->select(button);
    view.stage()->refresh();
    const QRectF buttonRect = *view.stage()->fieldRect(button->id);
    const QRectF labelRect = *view.stage()->fieldRect(label->id);
    const double outside = 3 * view.stage()->scale();
    const auto isAccent = [](QRgb pixel) {
        return qAbs(qRed(pixel) - 0x3D) < 24 && qAbs(qGreen(pixel) - 0x8B) < 24 &&
               qAbs(qBlue(pixel) - 0xFF) < 24;
    };
    const auto edgePixel = [&](const QImage& image, const QRectF& rect) {
        return image.pixel(QPointF(rect.center().x(), rect.top() - outside).toPoint());
    };
    QImage image = view.stage()->grab().toImage();
    EXPECT_TRUE(isAccent(edgePixel(image, buttonRect)));
    EXPECT_FALSE(isAccent(edgePixel(image, labelRect)));

    f.store->setMode(DesignerMode::preview);
    image = view.stage()->grab().toImage();
    EXPECT_FALSE(isAccent(edgePixel(image, buttonRect)));
}

TEST(CanvasRender, PhoneGeometryFollowsTheSizeTable)
{
    struct Case
    {
        DeviceSize size;
        QSizeF frame;
        double statusBar;
        double side;
        double home;
    };
    const Case cases[] = {
        {DeviceSize::iPhoneSE1, {332, 680}, 20, 80, 0},
        {DeviceSize::iPhone13Mini, {372, 800}, 52, 103, 34},
        {DeviceSize::iPhoneX, {387, 832}, 52, 106.5, 34},
        {DeviceSize::iPhone13, {402, 864}, 52, 114, 34},
        {DeviceSize::iPhone16Pro, {414, 894}, 58, 120, 34},
        {DeviceSize::iPhone16ProMax, {452, 976}, 58, 120, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawText(c.size).toStdString());
        EXPECT_EQ(PhoneGeometry::frameSize(c.size), c.frame);
        EXPECT_EQ(QSizeF(frameSize(c.size)), c.frame);
        EXPECT_EQ(PhoneGeometry::statusBarHeight(c.size), c.statusBar);
        EXPECT_EQ(PhoneGeometry::sideWidth(c.size), c.side);
        EXPECT_EQ(PhoneGeometry::homeIndicatorHeight(c.size), c.home);
    }
}

} // namespace
} // namespace kv::test
