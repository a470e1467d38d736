// The inspector worked by keys alone: Tab stops at every box, menu and event of the object shown,
// the box flips on Space, a menu chooses by the arrows and Return, and an event opens its flow on
// Return; the keyboard stays where it was when the rows are made again.

#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KLabel.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "support/QStringPrinting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

void inspectorKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    QApplication::processEvents();
}

// The widgets Tab stops at inside the inspector, walking once round from its name field.
QList<QWidget*> inspectorTabStops(InspectorFixture& f)
{
    QList<QWidget*> stops;
    f.inspector->nameField()->edit()->setFocus();
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && focus == f.inspector->nameField()->edit())) break;
        if (f.inspector->isAncestorOf(focus) && !stops.contains(focus)) stops << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return stops;
}

TEST(InspectorKeys, TabStopsAtEveryBoxMenuAndEventOfTheObjectShown)
{
    InspectorFixture f({{ObjectKind::label, u"Title"_qs},
                        {ObjectKind::textField, u"Email"_qs},
                        {ObjectKind::button, u"Save"_qs},
                        {ObjectKind::switchControl, u"Paid"_qs}});
    qsizetype allMenus = 0;
    for (const QString& name : {u"Title"_qs, u"Email"_qs, u"Save"_qs, u"Paid"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const auto object = f.named(name);
        f.select(object);
        QApplication::processEvents();
        const QList<QWidget*> stops = inspectorTabStops(f);
        qsizetype boxes = 0, menus = 0;
        for (auto* toggle : f.inspector->findChildren<InspectorToggle*>())
            if (toggle->isVisibleTo(f.inspector)) {
                ++boxes;
                EXPECT_TRUE(stops.contains(toggle)) << toggle->parentWidget()->objectName().toStdString();
            }
        for (auto* menu : f.inspector->findChildren<InspectorMenu*>())
            if (menu->isVisibleTo(f.inspector)) {
                ++menus;
                EXPECT_TRUE(stops.contains(menu)) << menu->shownText().toStdString();
            }
        EXPECT_GE(boxes, 2) << "Visible and Enabled";
        allMenus += menus;
        // Every stop is something the keys work: no page that only scrolls stands in the way.
        for (auto* stop : stops) EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(stop), nullptr);
        QList<ActionTrigger> reached;
        for (auto* stop : stops)
            if (auto* event = qobject_cast<TriggerRow*>(stop)) reached << event->trigger();
        const auto offered = object->offeredTriggers();
        EXPECT_EQ(reached, QList<ActionTrigger>(offered.begin(), offered.end()));
    }
    EXPECT_GE(allMenus, 3) << "the label's Style and Holds, the field's Holds";
}

TEST(InspectorKeys, SpaceFlipsABoxAMenuChoosesByKeysAndTheKeyboardStaysOnIt)
{
    InspectorFixture f({{ObjectKind::label, u"Title"_qs}});
    const auto label = std::static_pointer_cast<KLabel>(f.named(u"Title"_qs));
    f.select(label);
    QApplication::processEvents();
    ASSERT_TRUE(label->isVisible);
    f.inspector->row(u"isVisible"_qs)->toggle()->setFocus();
    inspectorKey(Qt::Key_Space);
    EXPECT_FALSE(label->isVisible);
    EXPECT_EQ(QApplication::focusWidget(), f.inspector->row(u"isVisible"_qs)->toggle());
    inspectorKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.inspector->row(u"isEnabled"_qs)->toggle());

    // The style is chosen from its menu by the arrows and Return, one undo step.
    InspectorMenu* style = f.inspector->row(u"style"_qs)->menu();
    ASSERT_NE(style, nullptr);
    style->setFocus();
    const QString before = style->selection();
    const qsizetype at = std::find_if(style->items().begin(), style->items().end(),
                                      [&](const auto& item) { return item.key == before; }) -
                         style->items().begin();
    ASSERT_LT(at + 1, style->items().size());
    f.clock->advance(2000); // a pause: the choice is an undo step of its own
    const qint64 undos = f.store->undoCount();
    inspectorKey(Qt::Key_Return);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    QTest::keyClick(open, Qt::Key_Down);
    QTest::keyClick(open, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(rawText(label->style), style->items()[at + 1].key);
    EXPECT_EQ(f.store->undoCount(), undos + 1);
    ASSERT_NE(f.inspector->row(u"style"_qs), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f.inspector->row(u"style"_qs)->menu());
}

TEST(InspectorKeys, ReturnOnAnEventOpensItsFlow)
{
    InspectorFixture f({{ObjectKind::button, u"Save"_qs}});
    const auto button = f.named(u"Save"_qs);
    f.select(button);
    QApplication::processEvents();
    for (const auto trigger : button->offeredTriggers()) {
        SCOPED_TRACE(rawText(trigger).toStdString());
        f.store->setFlowTarget(std::nullopt);
        TriggerRow* row = nullptr;
        for (auto* each : f.inspector->findChildren<TriggerRow*>())
            if (each->trigger() == trigger) row = each;
        ASSERT_NE(row, nullptr);
        row->setFocus();
        inspectorKey(Qt::Key_Return);
        ASSERT_TRUE(f.store->flowTarget().has_value());
        EXPECT_EQ(f.store->flowTarget()->objectID, button->id);
        EXPECT_EQ(f.store->flowTarget()->trigger, trigger);
        EXPECT_EQ(f.store->selectedTrigger(), trigger);
    }
}

} // namespace
} // namespace kv::test
