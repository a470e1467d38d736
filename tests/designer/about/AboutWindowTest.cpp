#include "designer/about/AboutWindow.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

TEST(AboutWindowTest, VersionLineFallsBackPartByPart)
{
    const struct
    {
        QString shortVersion, build, expected;
    } cases[] = {
        {u"2.3"_qs, u"41"_qs, u"Version 2.3 (41)"_qs},
        {QString(), u"41"_qs, u"Version 1.0 (41)"_qs},
        {u"2.3"_qs, QString(), u"Version 2.3 (1)"_qs},
        {QString(), QString(), u"Version 1.0 (1)"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AboutWindow::versionText(c.shortVersion, c.build), c.expected) << c.expected.toStdString();
}

TEST(AboutWindowTest, ShowsNameTaglineYearAndCreditsAndSpinsOnceShown)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // no grouping in the year
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(12026, 1, 2), QTime(9, 0), QTimeZone::utc()));
    AboutWindow about(clock);
    EXPECT_EQ(about.windowTitle(), u"About Kelvaster Zoruri"_qs);
    EXPECT_EQ(about.findChild<QLabel*>(u"name"_qs)->text(), u"Kelvaster Zoruri"_qs);
    EXPECT_EQ(about.findChild<QLabel*>(u"tagline"_qs)->text(),
              u"Design an iPhone app without writing code — then take the Swift with you."_qs);
    EXPECT_TRUE(about.findChild<QLabel*>(u"copyright"_qs)->text().startsWith(u"© 12026 "_qs));
    QStringList titles;
    for (auto* label : about.findChildren<QLabel*>(u"creditTitle"_qs))
        titles << label->text();
    EXPECT_EQ(titles.size(), 3);
    EXPECT_EQ(titles.last(), u"The Anthropic API"_qs);
    EXPECT_EQ(about.width(), 460);

    EXPECT_FALSE(about.isSpinning());
    about.show();
    EXPECT_TRUE(about.isSpinning());
    // The suite's other tests read numbers in the locale every test starts with.
    QLocale::setDefault(before);
}

TEST(AboutWindowTest, ShowsTheProgramsIcon)
{
    ASSERT_FALSE(AboutWindow::programIcon().isNull());
    AboutWindow about;
    about.show();
    auto* icon = about.findChild<QLabel*>(u"icon"_qs);
    ASSERT_NE(icon, nullptr);
    const QImage shown = icon->grab().toImage();
    // The icon's dark tile, its blue phone outline and its light bars, not a pale empty square.
    const QColor tile = shown.pixelColor(shown.width() * 14 / 128, shown.height() / 2);
    EXPECT_LT(tile.lightness(), 40) << tile.name().toStdString();
    const QColor outline = shown.pixelColor(shown.width() * 40 / 128, shown.height() / 2);
    EXPECT_GT(outline.blue(), outline.red() + 80) << outline.name().toStdString();
}

// On a short screen the emblem gives way, down to its least height, and every text keeps its room;
// on a shorter one the texts scroll above the close button, which stays inside the box.
TEST(AboutWindowTest, FitsTheRoomItIsGiven)
{
    AboutWindow about;
    about.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    const int full = about.sizeHint().height();
    auto* name = about.findChild<QLabel*>(u"name"_qs);
    auto* icon = about.findChild<QLabel*>(u"icon"_qs);
    auto* close = about.findChild<QWidget*>(u"close"_qs);
    const QList<QLabel*> credits = about.findChildren<QLabel*>(u"creditTitle"_qs);
    ASSERT_NE(close, nullptr);
    ASSERT_FALSE(credits.isEmpty());
    auto* scroll = about.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int nameHeight = name->height();
    const struct
    {
        int room, expected, emblem;
        bool scrolls;
    } cases[] = {
        {full + 50, full, 240, false},     // room to spare: as it was made
        {full - 80, full - 80, 160, false}, // the emblem gives 80 px
        {full - 120, full - 120, 120, false}, // down to its least height of 120 px
        {300, 300, 120, true},              // then the texts scroll
    };
    for (const auto& c : cases) {
        about.fitHeight(c.room);
        EXPECT_EQ(about.height(), c.expected) << c.room;
        EXPECT_EQ(name->height(), nameHeight) << c.room;
        EXPECT_LE(icon->height(), 128 * c.emblem / 240 + 1) << c.room;
        EXPECT_TRUE(about.rect().contains(QRect(close->mapTo(&about, QPoint(0, 0)), close->size()))) << c.room;
        QApplication::processEvents();
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls) << c.room;
        if (!c.scrolls) continue;
        // Scrolled to its end, the last credit shows whole above the close button.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QLabel* last = credits.last();
        const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << c.room;
    }
}

TEST(AboutWindowTest, EscapeClosesIt)
{
    AboutWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
