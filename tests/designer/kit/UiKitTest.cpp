#include "designer/kit/ChromeButton.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Pane.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

TEST(UiKitTest, ChromeButtonPadsASymbolAloneLessThanATitle)
{
    ChromeButton iconOnly(QString(), u"trash"_qs);
    ChromeButton titled(u"Clear"_qs, std::nullopt);
    EXPECT_EQ(iconOnly.horizontalPadding(), 5);
    EXPECT_EQ(titled.horizontalPadding(), 8);
    EXPECT_EQ(iconOnly.property("systemImage").toString(), u"trash"_qs);
    EXPECT_EQ(titled.property("systemImage").toString(), QString());
    EXPECT_GT(titled.sizeHint().width(), iconOnly.sizeHint().width());
}

TEST(UiKitTest, ChromeButtonRunsItsActionOnAClickAndNotWhileDisabled)
{
    int runs = 0;
    ChromeButton button(u"Ask"_qs, u"questionmark.bubble"_qs, false, [&] { ++runs; });
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST(UiKitTest, ChromeButtonFollowsThePointer)
{
    ChromeButton button(u"Open"_qs, u"folder"_qs);
    EXPECT_FALSE(button.isHovering());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovering());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovering());
}

TEST(UiKitTest, ChromeButtonShowsWhenTabHasBroughtTheKeyboardToIt)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* button = new ChromeButton(u"Close"_qs, u"xmark"_qs, false, {}, &window);
    column->addWidget(field);
    column->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    const auto edgeIsAccent = [&] {
        const QImage picture = button->grab().toImage();
        const QColor edge = picture.pixelColor(picture.width() / 2, int(picture.devicePixelRatio()));
        const QColor accent = Theme::accent();
        return std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green()) +
                   std::abs(edge.blue() - accent.blue()) <
               60;
    };
    EXPECT_FALSE(edgeIsAccent());
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_TRUE(edgeIsAccent());
}

TEST(UiKitTest, HeadersAndPanesShowTheirTitlesInCapitals)
{
    EXPECT_EQ(GroupHeader(u"Reports from the phone"_qs).shownText(), u"REPORTS FROM THE PHONE"_qs);
    Pane pane(u"Console"_qs, new QLabel(u"body"_qs));
    EXPECT_EQ(pane.findChild<QLabel*>(u"paneTitle"_qs)->text(), u"CONSOLE"_qs);
    EXPECT_EQ(pane.accessory(), nullptr);
}

TEST(UiKitTest, HairlinesAreOnePointThick)
{
    Hairline across;
    VerticalHairline down;
    EXPECT_EQ(across.maximumHeight(), 1);
    EXPECT_EQ(down.maximumWidth(), 1);
}

TEST(UiKitTest, SegmentedPickerWritesTheClickedSegmentThroughItsBinding)
{
    std::optional<qsizetype> selection = 7; // a value that is no segment
    SegmentedPicker picker(
        {u"Inspector"_qs, u"Palette"_qs}, [&] { return selection; },
        [&](qsizetype index) { selection = index; });
    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.selected(), std::nullopt);

    // Anywhere in a segment's padded rectangle takes the click.
    const QRect palette = picker.segmentRect(1);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, palette.topLeft() + QPoint(1, 1));
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(picker.selected(), 1);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(0).center());
    EXPECT_EQ(selection, 0);
}
