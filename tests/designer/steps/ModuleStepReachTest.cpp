// What a step's gaps offer to read: a formula over one of the app's settings, and a module's step,
// which plays on whichever screen calls it and so offers no screen's controls (not those of the
// screen the window happens to show), but its inputs, the variables and the settings.

#include "designer/steps/ConditionEditor.h"
#include "designer/steps/ModuleCallEditor.h"
#include "designer/steps/StepGapsView.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "platform/Clock.h"
#include "store/ProjectStore.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kv {
namespace {

// A salon's price screen (a field Price and a button Go), a setting TaxRate, an app variable
// Total, and a module Tax with an input Net and no home screen. The window shows the price screen.
struct Salon
{
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    KScreenPtr prices = test::screen(u"Prices"_qs);
    std::shared_ptr<KTextField> price = test::place<KTextField>(prices, u"Price"_qs);
    std::shared_ptr<KButton> go = test::place<KButton>(prices, u"Go"_qs, u"Go"_qs);
    KelvaModulePtr tax = std::make_shared<KelvaModule>(u"Tax"_qs);
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<QWidget> window;

    Salon()
    {
        tax->parameters = {std::make_shared<ModuleParameter>(u"Net"_qs, ModuleParameter::Kind::number)};
        AppPreference rate;
        rate.id = QUuid::createUuid();
        rate.name = u"TaxRate"_qs;
        rate.kind = AppPreference::Kind::number;
        rate.defaultValue = u"19"_qs;
        ProjectVariable total;
        total.name = u"Total"_qs;
        total.type = ColumnType::amount;
        auto project = KelvasterProject::make(u"Salon"_qs, u"com.example.salon"_qs,
                                              {.screens = {prices},
                                               .modules = {tax},
                                               .preferences = {rate},
                                               .variables = {total},
                                               .startScreenID = prices->id});
        ProjectStore::Services services;
        services.clock = clock;
        store = std::make_unique<ProjectStore>(project, std::nullopt, services);
        store->setCurrentScreenID(prices->id);
        store->setEditingModuleID(tax->id);
        StoreCore::of(*store).resetHistory();
        window = std::make_unique<QWidget>();
        new QVBoxLayout(window.get());
        window->resize(340, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    StepGapsView* gaps(ActionVerb verb, const StepOwner& owner)
    {
        const QUuid id = store->addStep(verb, owner)->id;
        auto* view = new StepGapsView(*store, owner, id, window.get());
        view->setFixedWidth(308);
        window->layout()->addWidget(view);
        return view;
    }
    StepOwner inModule() const { return StepOwner::module(tax->id); }
    StepOwner onGo() const { return StepOwner::handler(go->id, ActionTrigger::tapped); }
};

// A wire menu as it opens: "# " and a section's heading, then the titles of its entries.
QStringList wireEntries(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList out;
    for (QAction* action : menu->actions())
        out.append(action->isSeparator() ? u"# "_qs + action->text() : action->data().toString());
    return out;
}

QStringList titlesOf(const InspectorMenu* menu)
{
    QStringList out;
    for (const auto& item : menu->items()) out.append(item.title);
    return out;
}

bool triggerWire(QMenu* menu, const QString& title)
{
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toString() == title) {
            action->trigger();
            return true;
        }
    return false;
}

TEST(ModuleStepReach, AFormulaReadsOneOfTheAppsSettings)
{
    Salon s;
    StepGapsView* view = s.gaps(ActionVerb::calculate, s.onGo());
    QWidget* gap = view->field(u"Formula"_qs);
    auto* text = gap->findChild<InspectorTextField*>();
    auto* hint = gap->findChild<QLabel*>(u"formulaHint"_qs);
    text->edit()->setFocus();
    QTest::keyClicks(text->edit(), u"Price * (1 + TaxRate / 100)"_qs);
    EXPECT_EQ(view->step()->stringValue, u"Price * (1 + TaxRate / 100)"_qs);
    EXPECT_EQ(hint->text(), u"Price \u00D7 (1 + TaxRate \u00F7 100)"_qs);
    EXPECT_NE(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    // A name that is nothing at all is still said to be missing.
    QTest::keyClicks(text->edit(), u" + Tip"_qs);
    EXPECT_EQ(hint->text(), u"Nothing on this screen is called \u201CTip\u201D."_qs);
}

TEST(ModuleStepReach, AModulesCalculateOpensOnKeepingItsResultInAVariable)
{
    Salon s;
    StepGapsView* view = s.gaps(ActionVerb::calculate, s.inModule());
    auto* into = qobject_cast<InspectorMenu*>(view->field(u"Into"_qs));
    ASSERT_NE(into, nullptr);
    const QString keep = u"No control \u2014 keep the result in a variable"_qs;
    // Not the price screen's field, which the module does not own, and an entry that opens.
    EXPECT_EQ(titlesOf(into), QStringList{keep});
    EXPECT_EQ(into->menu()->actions().size(), 1);
    EXPECT_EQ(into->shownText(), keep);
    EXPECT_TRUE(view->field(u"Keep in"_qs)->isVisibleTo(view));
    // The formula reads the module's input and the setting without a word against them.
    auto* text = view->field(u"Formula"_qs)->findChild<InspectorTextField*>();
    text->edit()->setFocus();
    QTest::keyClicks(text->edit(), u"Net * TaxRate / 100"_qs);
    EXPECT_NE(view->field(u"Formula"_qs)->findChild<QLabel*>(u"formulaHint"_qs)->palette().color(QPalette::WindowText),
              QColor(Qt::red));
    // On a screen the gap offers the screen's fields as before.
    StepGapsView* onScreen = s.gaps(ActionVerb::calculate, s.onGo());
    EXPECT_EQ(titlesOf(qobject_cast<InspectorMenu*>(onScreen->field(u"Into"_qs))),
              QStringList{u"Price  \u00B7  TextField"_qs});
}

TEST(ModuleStepReach, AModulesWireAndOnlyIfOfferItsInputsTheVariablesAndTheSettingsButNoScreen)
{
    Salon s;
    StepGapsView* view = s.gaps(ActionVerb::showAlert, s.inModule());
    auto* wire = view->field(u"Text"_qs)->findChild<QToolButton*>(u"wireMenu"_qs);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wireEntries(wire->menu()), (QStringList{u"# Module Inputs"_qs, u"Net"_qs, u"# Variables"_qs, u"Total"_qs,
                                                      u"# Settings"_qs, u"TaxRate"_qs}));
    ASSERT_TRUE(triggerWire(wire->menu(), u"TaxRate"_qs));
    EXPECT_EQ(view->step()->valueRef->preferenceName, u"TaxRate"_qs);

    // Only if starts on what the module can see, and its subjects name no control of the screen.
    ConditionEditor* condition = view->conditionEditor();
    QTest::mouseClick(condition->onlyIfButton(), Qt::LeftButton);
    ASSERT_TRUE(view->step()->condition);
    EXPECT_FALSE(view->step()->condition->subjectObjectID.has_value());
    EXPECT_EQ(titlesOf(condition->subjectMenu()), (QStringList{u"Total"_qs, u"Net"_qs, u"TaxRate"_qs}));
}

TEST(ModuleStepReach, ACallModulesInputIsWiredToAVariableOrASetting)
{
    Salon s;
    const ActionRulePtr call = s.store->addStep(ActionVerb::callModule, s.onGo());
    ModuleCallEditor editor(*s.store, s.onGo(), call, s.prices, s.window.get());
    s.window->layout()->addWidget(&editor);
    editor.chooseModule(s.tax->id);
    QToolButton* binding = editor.bindingButton(u"Net"_qs);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(wireEntries(binding->menu()), (QStringList{u"# Variables"_qs, u"Total"_qs, u"# Settings"_qs,
                                                         u"TaxRate"_qs, u"# On this screen"_qs, u"Price.Text"_qs,
                                                         u"Go.Text"_qs}));
    ASSERT_TRUE(triggerWire(binding->menu(), u"Total"_qs));
    const ActionRulePtr stored = s.store->ownedStep(s.onGo(), call->id);
    ASSERT_TRUE(stored->arguments.value(u"Net"_qs).valueRef);
    EXPECT_EQ(stored->arguments.value(u"Net"_qs).valueRef->variableName, u"Total"_qs);
    ASSERT_NE(editor.boundLabel(u"Net"_qs), nullptr);
    EXPECT_EQ(editor.boundLabel(u"Net"_qs)->text(), u"Total"_qs);
    s.clock->advance(1000);
    QTest::mouseClick(editor.cutButton(u"Net"_qs), Qt::LeftButton);
    ASSERT_TRUE(triggerWire(editor.bindingButton(u"Net"_qs)->menu(), u"TaxRate"_qs));
    EXPECT_EQ(editor.boundLabel(u"Net"_qs)->text(), u"TaxRate"_qs);
    EXPECT_EQ(s.store->ownedStep(s.onGo(), call->id)->arguments.value(u"Net"_qs).valueRef->preferenceName,
              u"TaxRate"_qs);
}

} // namespace
} // namespace kv
