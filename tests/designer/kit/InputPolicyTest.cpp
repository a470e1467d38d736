// The wheel changes a menu, a spin box or a slider only while it has the keyboard, and otherwise
// scrolls the page it sits in; Ctrl+Z and Ctrl+Shift+Z in a text field with nothing of its own to
// take back reach the window's Undo and Redo.

#include "designer/kit/InputPolicy.h"

#include "support/QStringPrinting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A turn of the wheel as the window system delivers it: to the widget under the pointer, and on
// to its parents while nobody takes it.
void turnWheelOver(QWidget* widget, int notches)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(widget, &wheel);
}

struct Page
{
    QScrollArea area;
    QWidget* content = new QWidget;
    QComboBox* menu = new QComboBox(content);
    QSpinBox* spin = new QSpinBox(content);
    QSlider* slider = new QSlider(Qt::Horizontal, content);

    Page()
    {
        InputPolicy::install();
        auto* column = new QVBoxLayout(content);
        menu->addItems({u"claude-opus"_qs, u"claude-sonnet"_qs, u"claude-haiku"_qs});
        spin->setRange(0, 100);
        spin->setValue(50);
        slider->setRange(0, 100);
        slider->setValue(50);
        for (QWidget* control : {static_cast<QWidget*>(menu), static_cast<QWidget*>(spin),
                                 static_cast<QWidget*>(slider)})
            column->addWidget(control);
        column->addStretch(1);
        content->setMinimumHeight(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(320, 240);
        area.show();
        QApplication::setActiveWindow(&area);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
};

TEST(InputPolicyTest, TheWheelChangesAValueOnlyWithTheKeyboardAndScrollsThePageOtherwise)
{
    ASSERT_TRUE(InputPolicy::isInstalled() || (InputPolicy::install(), InputPolicy::isInstalled()));
    struct Case
    {
        const char* what;
        std::function<QWidget*(Page&)> control;
        std::function<int(Page&)> value;
    };
    const Case cases[] = {
        {"menu", [](Page& p) -> QWidget* { return p.menu; }, [](Page& p) { return p.menu->currentIndex(); }},
        {"spin box", [](Page& p) -> QWidget* { return p.spin; }, [](Page& p) { return p.spin->value(); }},
        {"slider", [](Page& p) -> QWidget* { return p.slider; }, [](Page& p) { return p.slider->value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        QWidget* control = c.control(p);
        EXPECT_NE(control->focusPolicy(), Qt::WheelFocus) << "a turn would give it the keyboard";
        // The page has the keyboard, as after reading down it.
        p.area.setFocus();
        ASSERT_FALSE(control->hasFocus());
        const int before = c.value(p);
        // Over the spin box's own text too, which is part of it.
        QWidget* under = control;
        if (auto* edit = control->findChild<QLineEdit*>()) under = edit;
        turnWheelOver(under, 1);
        EXPECT_EQ(c.value(p), before) << "the value changed without the keyboard";
        EXPECT_FALSE(control->hasFocus());
        EXPECT_GT(p.area.verticalScrollBar()->value(), 0) << "the page did not scroll";

        const int scrolled = p.area.verticalScrollBar()->value();
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        turnWheelOver(under, 1);
        EXPECT_NE(c.value(p), before) << "the value did not follow the wheel with the keyboard";
        EXPECT_EQ(p.area.verticalScrollBar()->value(), scrolled);
    }
}

TEST(InputPolicyTest, UndoKeysInAFieldWithNothingOfItsOwnReachTheWindow)
{
    InputPolicy::install();
    QWidget window;
    auto* field = new QLineEdit(&window);
    int undone = 0;
    int redone = 0;
    auto* undo = new QAction(&window);
    undo->setShortcut(QKeySequence(u"Ctrl+Z"_qs));
    QObject::connect(undo, &QAction::triggered, [&] { ++undone; });
    window.addAction(undo);
    auto* redo = new QAction(&window);
    redo->setShortcut(QKeySequence(u"Shift+Ctrl+Z"_qs));
    QObject::connect(redo, &QAction::triggered, [&] { ++redone; });
    window.addAction(redo);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // A name just committed and shown anew: nothing of the field's own to take back.
    field->setText(u"Orders"_qs);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(redone, 1);
    // Typing is the field's own to take back, and to do again.
    QTest::keyClicks(field, u"s"_qs);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), u"Orders");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), u"Orderss");
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(redone, 1);
}

} // namespace
} // namespace kv::test
