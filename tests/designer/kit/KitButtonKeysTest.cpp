// Every button the kit makes is pressed by Return as by Space, and marks the keyboard's place with
// the accent ring. The cases are the kit's own button classes, read from its sources, so a button
// class added there without a case here fails.

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/MicButton.h"
#include "designer/kit/SymbolBrowser.h"
#include "designer/kit/Theme.h"
#include "support/Fixtures.h"
#include "support/FocusMarks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kv;

namespace {

// The classes of the kit's sources that are buttons (made from QAbstractButton).
QSet<QString> kitButtonClasses()
{
    const QDir kit(test::fixtures(u"/../../src/designer/kit"));
    static const QRegularExpression declared(
        u"class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+QAbstractButton\\b"_qs);
    QSet<QString> names;
    for (const QString& name : kit.entryList({u"*.h"_qs, u"*.cpp"_qs}, QDir::Files)) {
        QFile file(kit.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = declared.globalMatch(text); match.hasNext();) names.insert(match.next().captured(1));
    }
    return names;
}

// One button of the kit in a window behind a field, and how to tell it was pressed.
struct KitButtonCase
{
    QString className;
    // Makes the button into the column; `pressed` counts its presses from then on.
    std::function<QAbstractButton*(QWidget* window, int& pressed)> make;
    // A press that opens something (a menu, a popover) is undone before the next key.
    std::function<void(QAbstractButton*)> afterPress = {};
};

// A press that opens a popup counts while the popup is up; it is closed again.
void kitClosePopup(QAbstractButton*)
{
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

QList<KitButtonCase> kitButtonCases()
{
    return {
        {u"ChromeButton"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             return new ChromeButton(u"Export"_qs, u"square.and.arrow.up"_qs, false, [&pressed] { ++pressed; }, window);
         }},
        // A prominent one, filled with the accent, shows the ring round its fill.
        {u"ChromeButton"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             return new ChromeButton(u"Import"_qs, u"arrow.down.doc"_qs, true, [&pressed] { ++pressed; }, window);
         }},
        {u"InspectorToggle"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             return new InspectorToggle(u"Visible"_qs, [&pressed](bool) { ++pressed; }, window);
         }},
        {u"InspectorMenu"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             auto* menu = new InspectorMenu({{u"text"_qs, u"Text"_qs, {}, {}}, {u"integer"_qs, u"Number"_qs, {}, {}}},
                                            u"—"_qs, [](const QString&) {}, window);
             QObject::connect(menu->menu(), &QMenu::aboutToShow, menu, [&pressed] { ++pressed; });
             return menu;
         },
         kitClosePopup},
        {u"MicButton"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             auto* mic = new MicButton(window);
             QObject::connect(mic, &QAbstractButton::clicked, mic, [&pressed] { ++pressed; });
             return mic;
         }},
        {u"SymbolCell"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             auto* cell = new SymbolCell(u"star.fill"_qs, false, window);
             QObject::connect(cell, &QAbstractButton::clicked, cell, [&pressed] { ++pressed; });
             return cell;
         }},
        {u"SymbolChip"_qs,
         [](QWidget* window, int& pressed) -> QAbstractButton* {
             auto* field = new SymbolField([] { return u"star"_qs; }, [](const QString&) {}, false, window);
             QObject::connect(field->chip(), &QAbstractButton::clicked, field, [&pressed] { ++pressed; });
             return field->chip();
         },
         [](QAbstractButton* chip) {
             if (auto* field = qobject_cast<SymbolField*>(chip->parentWidget())) field->closeBrowser();
         }},
    };
}

// The pixels the keyboard's mark changes: those that differ between the two pictures.
QImage kitMarkPixels(const QImage& focused, const QImage& unfocused)
{
    QImage mark(focused.size(), QImage::Format_Mono);
    mark.fill(0);
    const QImage a = focused.convertToFormat(QImage::Format_ARGB32);
    const QImage b = unfocused.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())}) > 24)
                mark.setPixel(x, y, 1);
        }
    return mark;
}

// Whether the keyboard's mark is the accent ring: what it changes lies along every side of the box
// it spans and leaves the middle alone, and coming in from outside that box at the middle of each
// side, the first thing drawn is the accent, with something else inside it (the ring stands apart
// from what it rings, a prominent button's own accent fill among them).
::testing::AssertionResult kitIsRing(const QImage& mark, const QImage& picture)
{
    const QImage focused = picture.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            if (mark.pixelIndex(x, y)) box |= QRect(x, y, 1, 1);
    if (box.width() < 12 || box.height() < 12)
        return ::testing::AssertionFailure() << "the mark spans only " << box.width() << "×" << box.height();
    const auto changed = [&](const QRect& region) {
        int n = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (mark.pixelIndex(x, y)) ++n;
        return n;
    };
    const int band = 3;
    const QList<std::pair<const char*, QRect>> sides{
        {"top", QRect(box.left(), box.top(), box.width(), band)},
        {"bottom", QRect(box.left(), box.bottom() - band + 1, box.width(), band)},
        {"left", QRect(box.left(), box.top(), band, box.height())},
        {"right", QRect(box.right() - band + 1, box.top(), band, box.height())}};
    for (const auto& [side, strip] : sides) {
        const int length = std::max(strip.width(), strip.height());
        if (changed(strip) < length / 3)
            return ::testing::AssertionFailure() << "the mark changes " << changed(strip) << " of " << length
                                                 << " pixels along the " << side << " side";
    }
    const QRect middle = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    if (const int inside = changed(middle); inside > 0)
        return ::testing::AssertionFailure() << inside << " pixels of the mark lie in its middle";

    const QColor ground = focused.pixelColor(0, 0);
    const auto isAccent = [&](QPoint at) { return test::accentPixels(focused, QRect(at, QSize(1, 1))) > 0; };
    const auto isGround = [&](QPoint at) {
        const QColor c = focused.pixelColor(at);
        return std::max({std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                         std::abs(c.blue() - ground.blue())}) <= 24;
    };
    const QPoint centre = box.center();
    const QList<std::tuple<const char*, QPoint, QPoint>> scans{
        {"top", QPoint(centre.x(), std::max(0, box.top() - 2)), QPoint(0, 1)},
        {"bottom", QPoint(centre.x(), std::min(focused.height() - 1, box.bottom() + 2)), QPoint(0, -1)},
        {"left", QPoint(std::max(0, box.left() - 2), centre.y()), QPoint(1, 0)},
        {"right", QPoint(std::min(focused.width() - 1, box.right() + 2), centre.y()), QPoint(-1, 0)}};
    for (const auto& [side, from, step] : scans) {
        QPoint at = from;
        while (at != centre && focused.rect().contains(at) && isGround(at)) at += step;
        if (!isAccent(at)) return ::testing::AssertionFailure() << "coming in at the " << side << ", the first colour is not the accent";
        int ring = 0;
        while (ring < 6 && isAccent(at)) at += step, ++ring;
        if (ring >= 6) return ::testing::AssertionFailure() << "at the " << side << " the accent goes on past a ring";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(KitButtonKeys, EveryButtonClassOfTheKitHasACase)
{
    QSet<QString> cased;
    for (const KitButtonCase& c : kitButtonCases()) cased.insert(c.className);
    const QSet<QString> declared = kitButtonClasses();
    ASSERT_FALSE(declared.isEmpty()) << "no button class found in the kit's sources";
    EXPECT_EQ(cased, declared);
}

TEST(KitButtonKeys, ReturnAndSpaceBothPressEveryButtonAndTheKeyboardsMarkIsTheAccentRing)
{
    for (const KitButtonCase& c : kitButtonCases()) {
        SCOPED_TRACE(c.className.toStdString());
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        column->addWidget(before);
        int pressed = 0;
        QAbstractButton* button = c.make(&window, pressed);
        column->addWidget(button->parentWidget() == &window ? button : button->parentWidget());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        const QImage unfocused = button->grab().toImage();

        // Reached by Tab, as a person moving through the window reaches it.
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        const QImage focused = button->grab().toImage();
        EXPECT_TRUE(kitIsRing(kitMarkPixels(focused, unfocused), focused));

        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            const int was = pressed;
            QTest::keyClick(button, key);
            EXPECT_EQ(pressed, was + 1);
            if (c.afterPress) c.afterPress(button);
            button->setFocus();
        }
        // Return with Ctrl is another key, for the window.
        const int was = pressed;
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(pressed, was);
    }
}
