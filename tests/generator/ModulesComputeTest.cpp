// A module that computes from its inputs, played in the preview beside its exported method: its
// Calculate reads a Number input and keeps the result in the module's own variable, its Only if asks
// about a Yes/No input and about a setting of the app, and two callers handing it different inputs
// see different results.

#include "GeneratorSupport.h"

#include "generator/SwiftEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "preview/PreviewRuntime.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::finish;

// Plays calculations and alerts in the preview and looks for the matching Swift in the generated
// source, so that both sides are held to one meaning of a formula, a setting or an amount. Each
// test builds a small project by hand, fires taps through a runtime, reads the alert or a field,
// then searches the generated lines and expects no faults from exportFaultsOf. In the module tests
// a variable scoped to the module carries the result from the calculate step to the alert step, so
// those steps must stay in that order.
TEST(ModulesCompute, AModuleComputesFromItsInputsAndEachCallerGetsItsOwnResult)
{
    const KScreenPtr desk = screen(u"Desk"_qs);
    const auto member = place<KButton>(desk, u"ForMember"_qs, u"Member"_qs);
    const auto guest = place<KButton>(desk, u"ForGuest"_qs, u"Guest"_qs);
    const KelvasterProjectPtr app = project(u"Club"_qs, {desk});
    const KelvaModulePtr fee = KelvaModule::make(u"Fee"_qs);
    // The exported method takes both inputs as String whatever their kind. The number is converted
    // where a formula uses it, and the Yes/No input is compared with a list of accepted words.
    fee->parameters = {std::make_shared<ModuleParameter>(u"Amount"_qs, ModuleParameter::Kind::number),
                       std::make_shared<ModuleParameter>(u"Member"_qs, ModuleParameter::Kind::boolean)};
    app->modules = {fee};
    // The scope holds the module's id, which ties Due to this module. The steps refer to it by
    // name, both as the target of a result and as an operand.
    app->variables = {ProjectVariable{.name = u"Due"_qs, .scope = VariableScope::module(fee->id)}};
    AppPreference discount;
    discount.name = u"Discounts"_qs;
    discount.kind = AppPreference::Kind::toggle;
    // On from the start, so the first two taps get the discount without setting anything.
    discount.defaultValue = u"yes"_qs;
    app->preferences = {discount};
    // Asks about either an input or a setting: each caller fills one of the two names and passes
    // nullopt for the other.
    const auto asking = [](std::optional<QString> input, std::optional<QString> setting, ActionCondition::Test test) {
        auto condition = std::make_shared<ActionCondition>();
        condition->parameterName = std::move(input);
        condition->preferenceName = std::move(setting);
        condition->test = test;
        return condition;
    };
    // A calculate step that stores into Due. The setup borrows the formula and the condition by
    // reference, so it has to run before this function returns. A null condition makes the step
    // run each time.
    const auto keep = [](const QString& formula, ActionConditionPtr condition) {
        return step(ActionVerb::calculate, [&](ActionRule& r) {
            r.stringValue = formula;
            r.columnName = u"Due"_qs;
            r.condition = std::move(condition);
        });
    };
    // The order matters. The first step has no condition and overwrites whatever Due held, so the
    // third, which reads Due, starts from this caller's amount. With 100 handed in, a member goes
    // 100, 90, 85, and a guest skips the second step and goes 100, 95.
    fee->steps = {keep(u"Amount"_qs, nullptr),
                  keep(u"Amount * 0.9"_qs, asking(u"Member"_qs, std::nullopt, ActionCondition::Test::isOn)),
                  keep(u"Due - 5"_qs, asking(std::nullopt, u"Discounts"_qs, ActionCondition::Test::isOn)),
                  step(ActionVerb::showAlert, [](ActionRule& r) {
                      // The braces mark where the referenced value goes in the message.
                      r.stringValue = u"Due: {}"_qs;
                      r.valueRef = ValueRef{.variableName = u"Due"_qs};
                  })};
    // Arguments are keyed by the parameter's name, so these keys must match the names given to the
    // module's parameters above. The two callers differ only in the Member text.
    const auto calling = [&](const QString& isMember) {
        return step(ActionVerb::callModule, [&](ActionRule& r) {
            r.moduleID = fee->id;
            r.arguments.insert(u"Amount"_qs, ModuleArgument{u"100"_qs, std::nullopt});
            r.arguments.insert(u"Member"_qs, ModuleArgument{isMember, std::nullopt});
        });
    };
    handle(*member, ActionTrigger::tapped, {calling(u"yes"_qs)});
    handle(*guest, ActionTrigger::tapped, {calling(u"no"_qs)});

    // One runtime plays all three taps, so a result left over from the caller before would show in
    // the next alert.
    const auto runtime = playing(app, desk->id);
    // The tap is played to its end before the alert is read, because the alert is the module's
    // last step. If none was raised the text is empty and the comparison fails. Dismissing it
    // keeps this text from being read again after the next tap.
    const auto tapped = [&](const std::shared_ptr<KButton>& button) {
        finish(runtime->fire(ActionTrigger::tapped, button, desk));
        const QString shown = runtime->alertMessage().value_or(QString());
        runtime->dismissAlert();
        return shown;
    };
    EXPECT_EQ(tapped(member), u"Due: 85"_qs);
    EXPECT_EQ(tapped(guest), u"Due: 95"_qs);
    // Switches off the condition of the third step alone, so the guest now pays the plain 100.
    runtime->setPreference(u"Discounts"_qs, u"no"_qs);
    EXPECT_EQ(tapped(guest), u"Due: 100"_qs);

    // The exported method reads its inputs, asks about the input and the setting, and keeps the
    // results in the module's variable.
    QStringList method;
    // Indentation is trimmed away, so the expected lines hold at whatever depth the method nests
    // them, but each must match a whole line.
    for (const QString& line : linesOf(swiftgen::modulesFile(SwiftGenerator(*app)))) method.append(line.trimmed());
    for (const QString& line :
         {u"func fee(amount: String, member: String) async {"_qs, u"variables.due = Calc.text(Calc.number(amount))"_qs,
          u"if [\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"].contains(member"
          u".trimmingCharacters(in: .whitespaces).lowercased()) {"_qs,
          u"variables.due = Calc.text((Calc.number(amount) * 0.9))"_qs,
          u"variables.due = Calc.text((Calc.number(variables.due) - 5.0))"_qs})
        EXPECT_TRUE(method.contains(line)) << "missing: " << line.toStdString() << "\n" << method.join(u'\n').toStdString();
    // Looks only for the setting's name inside some line, so the exact form of that condition is
    // left open.
    EXPECT_TRUE(std::ranges::any_of(method, [](const QString& l) { return l.contains(u"preferences.discounts"_qs); }))
        << method.join(u'\n').toStdString();
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

TEST(ModulesCompute, AFormulaNameMeansTheModulesVariableBeforeAFieldThatMerelyEndsWithIt)
{
    // The calling screen holds fields whose names end in the module's variables' names, but not
    // where a word of the name begins; and one whose name does, which the variable still comes before.
    const KScreenPtr desk = screen(u"Desk"_qs);
    // Ends in "rate". Were its 250 taken for Rate, the result would be 10 * 250 + 3 = 2503.
    const auto separate = place<KTextField>(desk, u"TextFieldSeparate"_qs);
    separate->text = u"250"_qs;
    // Ends in "n", the whole name of the variable N, so a match on endings alone would find this
    // switch.
    const auto on = place<KSwitch>(desk, u"SwitchOn"_qs, u"On"_qs);
    on->value = true;
    // Here Base is a whole word of the field's name, so the field could be meant, and its 7 would
    // give 7 * 4 + 3 = 31.
    const auto base = place<KTextField>(desk, u"TextFieldBase"_qs);
    base->text = u"7"_qs;
    const auto go = place<KButton>(desk, u"Go"_qs, u"Go"_qs);
    const KelvasterProjectPtr app = project(u"Quotes"_qs, {desk});
    const KelvaModulePtr quote = KelvaModule::make(u"Quote"_qs);
    app->modules = {quote};
    // Makes a variable belonging to the quote module with a start value. Due gets an empty one, as
    // the calculation fills it.
    const auto own = [&](const QString& name, const QString& start) {
        return ProjectVariable{.name = name, .scope = VariableScope::module(quote->id), .startValue = start};
    };
    app->variables = {own(u"Base"_qs, u"10"_qs), own(u"Rate"_qs, u"4"_qs), own(u"N"_qs, u"3"_qs), own(u"Due"_qs, {})};
    quote->steps = {step(ActionVerb::calculate, [](ActionRule& r) {
                        r.stringValue = u"Base * Rate + N"_qs;
                        r.columnName = u"Due"_qs;
                    }),
                    step(ActionVerb::showAlert, [](ActionRule& r) {
                        r.stringValue = u"Due: {}"_qs;
                        r.valueRef = ValueRef{.variableName = u"Due"_qs};
                    })};
    handle(*go, ActionTrigger::tapped, {step(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = quote->id; })});

    const auto runtime = playing(app, desk->id);
    finish(runtime->fire(ActionTrigger::tapped, go, desk));
    // 10 * 4 + 3 from the start values, with the multiplication done first. Each wrong choice of
    // field for Base or Rate would give a different number.
    EXPECT_EQ(runtime->alertMessage().value_or(QString()), u"Due: 43"_qs);

    QStringList method;
    for (const QString& line : linesOf(swiftgen::modulesFile(SwiftGenerator(*app)))) method.append(line.trimmed());
    // All three names have to come out under variables, which shows that the generator settles the
    // names as the preview does.
    EXPECT_TRUE(method.contains(
        u"variables.due = Calc.text(((Calc.number(variables.base) * Calc.number(variables.rate)) + Calc.number(variables.n)))"_qs))
        << method.join(u'\n').toStdString();
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

// A formula may name one of the app's settings beside the screen's fields, on a screen and in a
// module alike; the preview reads the setting's value as it stands, and the exported app reads it
// from its settings.
TEST(ModulesCompute, AFormulaReadsASettingOnAScreenAndInAModule)
{
    const KScreenPtr desk = screen(u"Desk"_qs);
    const auto price = place<KTextField>(desk, u"Price"_qs);
    price->text = u"40"_qs;
    const auto gross = place<KTextField>(desk, u"Gross"_qs);
    const auto go = place<KButton>(desk, u"Go"_qs, u"Go"_qs);
    const KelvasterProjectPtr app = project(u"Salon"_qs, {desk});
    AppPreference rate;
    rate.name = u"TaxRate"_qs;
    rate.kind = AppPreference::Kind::number;
    rate.defaultValue = u"19"_qs;
    app->preferences = {rate};
    const KelvaModulePtr tip = KelvaModule::make(u"Tip"_qs);
    app->modules = {tip};
    app->variables = {ProjectVariable{.name = u"Due"_qs, .scope = VariableScope::module(tip->id)}};
    tip->steps = {step(ActionVerb::calculate,
                       [](ActionRule& r) {
                           // Reads the setting inside a module: 19 * 2 gives 38, and 10 * 2 gives
                           // 20 after the change.
                           r.stringValue = u"TaxRate * 2"_qs;
                           r.columnName = u"Due"_qs;
                       }),
                  step(ActionVerb::showAlert, [](ActionRule& r) {
                      r.stringValue = u"Due: {}"_qs;
                      r.valueRef = ValueRef{.variableName = u"Due"_qs};
                  })};
    handle(*go, ActionTrigger::tapped,
           {step(ActionVerb::calculate,
                 [&](ActionRule& r) {
                     // On a screen the result goes to an object, given by its id, where the
                     // module's step names a variable instead.
                     r.targetObjectID = gross->id;
                     r.stringValue = u"Price * (1 + TaxRate / 100)"_qs;
                 }),
            step(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = tip->id; })});

    const auto runtime = playing(app, desk->id);
    finish(runtime->fire(ActionTrigger::tapped, go, desk));
    // 40 * (1 + 19 / 100) is 47.6 and shows with two decimals, while the whole number 44 further
    // down shows none.
    EXPECT_EQ(runtime->currentValueText(*gross), u"47.60"_qs);
    EXPECT_EQ(runtime->alertMessage().value_or(QString()), u"Due: 38"_qs);
    runtime->dismissAlert();
    // Changed while the app is playing, to check that both formulas read the setting on each run
    // and do not keep the 19 they began with: 40 * 1.1 is 44.
    runtime->setPreference(u"TaxRate"_qs, u"10"_qs);
    finish(runtime->fire(ActionTrigger::tapped, go, desk));
    EXPECT_EQ(runtime->currentValueText(*gross), u"44"_qs);
    EXPECT_EQ(runtime->alertMessage().value_or(QString()), u"Due: 20"_qs);

    const SwiftGenerator analysis(*app);
    QStringList method;
    for (const QString& line : linesOf(swiftgen::modulesFile(analysis))) method.append(line.trimmed());
    EXPECT_TRUE(method.contains(u"variables.due = Calc.text((Calc.number(preferences.taxRate) * 2.0))"_qs))
        << method.join(u'\n').toStdString();
    // The screen's formula is not part of the modules file, so all generated files are joined and
    // searched. Only the part with the setting is looked for, which leaves open how the price
    // field is read.
    QString everything;
    for (const auto& file : swiftgen::files(analysis)) everything += file.contents;
    EXPECT_TRUE(everything.contains(u"(Calc.number(preferences.taxRate) / 100.0)"_qs));
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

// An alert shown from a variable of an amount carries the app's currency, as every amount is
// shown, in the preview and the exported app; other variables show as they are kept.
TEST(ModulesCompute, AnAlertFromAnAmountVariableShowsItsCurrency)
{
    const KScreenPtr desk = screen(u"Desk"_qs);
    const auto go = place<KButton>(desk, u"Go"_qs, u"Go"_qs);
    const auto count = place<KButton>(desk, u"Count"_qs, u"Count"_qs);
    const KelvasterProjectPtr app = project(u"Salon"_qs, {desk});
    app->appSettings.currency = u"EUR"_qs;
    ProjectVariable price;
    price.name = u"Price"_qs;
    // The type is what makes the alert format the value: 47.6 gains its second decimal and the
    // sign of the app's currency.
    price.type = ColumnType::amount;
    price.startValue = u"47.6"_qs;
    ProjectVariable dogs;
    dogs.name = u"Dogs"_qs;
    dogs.type = ColumnType::decimal;
    // The trailing zero is deliberate test data: any reformatting as a number could drop it, so an
    // unchanged 3.50 shows that the text was passed on as kept.
    dogs.startValue = u"3.50"_qs;
    app->variables = {price, dogs};
    handle(*go, ActionTrigger::tapped, {step(ActionVerb::showAlert, [](ActionRule& r) {
               r.stringValue = u"Price with tax: {}"_qs;
               r.valueRef = ValueRef{.variableName = u"Price"_qs};
           })});
    // With no message text set, the alert shows the variable's value alone.
    handle(*count, ActionTrigger::tapped,
           {step(ActionVerb::showAlert, [](ActionRule& r) { r.valueRef = ValueRef{.variableName = u"Dogs"_qs}; })});

    const auto runtime = playing(app, desk->id);
    finish(runtime->fire(ActionTrigger::tapped, go, desk));
    EXPECT_EQ(runtime->alertMessage().value_or(QString()), u"Price with tax: \u20AC47.60"_qs);
    runtime->dismissAlert();
    finish(runtime->fire(ActionTrigger::tapped, count, desk));
    EXPECT_EQ(runtime->alertMessage().value_or(QString()), u"3.50"_qs);

    QString everything;
    for (const auto& file : swiftgen::files(SwiftGenerator(*app))) everything += file.contents;
    // The amount is formatted when the exported app runs, through ColumnValue.show with a scale of
    // 2, while the decimal variable is assigned to the message directly.
    EXPECT_TRUE(everything.contains(
        u"let message = \"Price with tax: \" + ColumnValue.show(variables.price, as: \"amount\", scale: 2)"_qs));
    EXPECT_TRUE(everything.contains(u"let message = variables.dogs"_qs));
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}
