/*
 * Exercises the small widgets the designer's windows are built from: buttons, headers, panes,
 * hairlines, the segmented picker and the toggle. Input is sent through QTest or as hand-made
 * events, and the effect is read from a callback, a getter or the pixels of a grabbed picture.
 * Tests that move the keyboard with Tab first show their window and wait until it is active, since
 * a widget has the focus only in an active window.
 */
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "support/FocusMarks.h"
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

// The box the ink of a button's picture covers: the pixels that differ from its corner.
QRect inkOf(ChromeButton& button)
{
    // The picture is measured in its own pixels, and its corner must be bare ground: ink at (0, 0)
    // would turn the test for ink around.
    const QImage picture = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor ground = picture.pixelColor(0, 0);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor at = picture.pixelColor(x, y);
            // The largest difference of any one channel counts, not their sum. Against a ground of
            // 255, a pixel at 190 differs by 65 and is ink, while one at 200 differs by 55 and is
            // left out, which keeps faint smoothed edges from widening the box.
            const int distance = std::max({std::abs(at.red() - ground.red()), std::abs(at.green() - ground.green()),
                                           std::abs(at.blue() - ground.blue()), std::abs(at.alpha() - ground.alpha())});
            // Uniting with a null rectangle gives the other one, so the first ink pixel starts the
            // box, and a picture without ink returns an empty one.
            if (distance > 60) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The find glyph beside Run is drawn as large as the toolbar's other glyphs (the font's "⌕" was a
// third of their size).
TEST(UiKitTest, TheFindGlyphIsAsLargeAsTheToolbarsOtherGlyphs)
{
    ChromeButton find(QString(), u"magnifyingglass"_qs, false, [] {});
    // No layout sizes this button, so it takes its own hint before it is drawn.
    find.resize(find.sizeHint());
    const QRect lens = inkOf(find);
    ASSERT_FALSE(lens.isEmpty());
    for (const QString& other : {u"arrow.uturn.backward"_qs, u"arrow.uturn.forward"_qs}) {
        ChromeButton beside(QString(), other, false, [] {});
        beside.resize(beside.sizeHint());
        const QRect arrow = inkOf(beside);
        // An empty box would have no height or width, and the comparisons below would then pass
        // whatever the lens looked like.
        ASSERT_FALSE(arrow.isEmpty());
        // Whole-number arithmetic rounds the bound down: an arrow 14 pixels high asks for a lens
        // of at least 56 / 5 = 11.
        EXPECT_GE(lens.height(), arrow.height() * 4 / 5) << other.toStdString();
        EXPECT_GE(lens.width(), arrow.width() * 3 / 5) << other.toStdString();
        // And it stays inside its button.
        EXPECT_TRUE(find.rect().contains(lens));
    }
}

TEST(UiKitTest, ChromeButtonRunsItsActionOnAClickAndNotWhileDisabled)
{
    int runs = 0;
    ChromeButton button(u"Ask"_qs, u"questionmark.bubble"_qs, false, [&] { ++runs; });
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    button.setEnabled(false);
    // Qt drops mouse events for a disabled widget, so the count must stay where the first click
    // left it.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST(UiKitTest, ChromeButtonFollowsThePointer)
{
    ChromeButton button(u"Open"_qs, u"folder"_qs);
    EXPECT_FALSE(button.isHovering());
    // The enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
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
        // The middle of the top edge, one point down. The picture is in device pixels, so that is
        // row 1 at a ratio of 1 and row 2 at a ratio of 2.
        const QColor edge = picture.pixelColor(picture.width() / 2, int(picture.devicePixelRatio()));
        const QColor accent = Theme::accent();
        return std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green()) +
                   std::abs(edge.blue() - accent.blue()) <
               60;
    };
    // The edge must not be near the accent before Tab, or the check after it would prove nothing.
    // Tab then goes from the field to the button because the field was created first.
    EXPECT_FALSE(edgeIsAccent());
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_TRUE(edgeIsAccent());
}

TEST(UiKitTest, HeadersAndPanesShowTheirTitlesInCapitals)
{
    EXPECT_EQ(GroupHeader(u"Reports from the phone"_qs).shownText(), u"REPORTS FROM THE PHONE"_qs);
    Pane pane(u"Console"_qs, new QLabel(u"body"_qs));
    // The title label is found by its object name, which tells it apart from the body, a QLabel
    // too.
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
    // The picker has segments 0 and 1 only, so 7 must read as no selection rather than as the last
    // segment.
    std::optional<qsizetype> selection = 7; // a value that is no segment
    SegmentedPicker picker(
        {u"Inspector"_qs, u"Palette"_qs}, [&] { return selection; },
        [&](qsizetype index) { selection = index; });
    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.selected(), std::nullopt);

    // Anywhere in a segment's padded rectangle takes the click.
    const QRect palette = picker.segmentRect(1);
    // One pixel in from the corner lies in the padding, away from the title, which a click on the
    // centre would not test.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, palette.topLeft() + QPoint(1, 1));
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(picker.selected(), 1);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(0).center());
    EXPECT_EQ(selection, 0);
}

// A toggle that has the keyboard (Visible, Enabled) is ringed whole in the accent, as every other
// part is: the mark on its box alone was too faint to see.
TEST(UiKit, AToggleWithTheKeyboardIsRingedWhole)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* visible = new kv::InspectorToggle(u"Show this control"_qs, [](bool) {}, &window);
    column->addWidget(before);
    column->addWidget(visible);
    window.resize(260, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    // The right end of the toggle, past its caption: only a ring draws there.
    const auto rightEdge = [&] {
        const QImage picture = visible->grab().toImage();
        // Only the last three columns of the picture are searched, over its full height.
        return kv::test::accentPixels(picture, QRect(picture.width() - 3, 0, 3, picture.height()));
    };
    // With the keyboard elsewhere nothing in the accent may reach this strip; that makes the ring
    // the only source of what is found after Tab.
    EXPECT_EQ(rightEdge(), 0);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(visible->hasFocus());
    // A ring runs down the whole side, so at least half the height must show: 12 for a toggle 24
    // high. A mark touching the edge at one spot would fall short.
    EXPECT_GE(rightEdge(), visible->height() / 2);
}
