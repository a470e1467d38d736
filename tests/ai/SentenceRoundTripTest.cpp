// Every step's own sentence reads back as that step: for every verb of the verb table and every
// slot its fill-in form offers, steps made with typical and awkward values are told (in English as
// the narration tells them, and in German), read by the sentence reader as the remote `say` and
// the flow sheet read them, and compared field by field; alone, asking first, under a condition,
// nested, and joined into flows.

#include "KennelSupport.h"

#include "ai/SentenceParser.h"
#include "core/authoring/NewStep.h"
#include "core/authoring/StepSentence.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/papers/PaperScope.h"
#include "support/ProjectFixtures.h"


#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
namespace S = kv::SentenceParser;

namespace {

using Setter = std::function<void(ActionRule&)>;

ValueRef textOfObject(const KelvasterObjectPtr& object, ValueRef::Property property = ValueRef::Property::text)
{
    ValueRef ref;
    ref.objectID = object->id;
    ref.property = property;
    return ref;
}

// The values a slot is tried with: the typical one first, then the awkward ones.
QList<Setter> valuesOf(const VerbSlot& slot, const ActionRule& step, const Kennel& k)
{
    QList<Setter> values;
    const auto fieldOf = [&](StepField field) { return [field](ActionRule& r) -> std::optional<QUuid>& {
        return *r.idField(field);
    }; };
    switch (slot.gap) {
    case GapField::controlPicker: {
        const StepField field = slot.writesField(StepField::sourceObjectID) ? StepField::sourceObjectID
                                                                          : StepField::targetObjectID;
        // One control of each kind the slot offers.
        QSet<ObjectKind> seen;
        for (const KelvasterObjectPtr& object : k.objects())
            if (slot.offers(object->kind()) && !seen.contains(object->kind())) {
                seen.insert(object->kind());
                values.append([object, at = fieldOf(field)](ActionRule& r) { at(r) = object->id; });
            }
        break;
    }
    case GapField::screenPicker: {
        const StepField field = slot.writesField(StepField::sourceObjectID) ? StepField::sourceObjectID
                                                                          : StepField::targetObjectID;
        for (const KScreenPtr& screen : {k.detail, k.dogs})
            values.append([screen, at = fieldOf(field)](ActionRule& r) { at(r) = screen->id; });
        break;
    }
    case GapField::valueSourceGap:
        values = {
            [](ActionRule& r) { r.stringValue = u"Rex"_qs; },
            [](ActionRule& r) { r.stringValue = u"Rock'n'Roll Club, then \"more\""_qs; },
            [](ActionRule& r) { r.stringValue = u"Say \"hello\" to Rex, only if he barks"_qs; },
            [&](ActionRule& r) { r.valueRef = textOfObject(k.nameField); },
            [](ActionRule& r) { r.valueRef = ValueRef{.variableName = u"Seen"_qs}; },
            [](ActionRule& r) { r.valueRef = ValueRef{.preferenceName = u"Units"_qs}; },
            [&](ActionRule& r) { r.valueRef = textOfObject(k.coatPicker, ValueRef::Property::value); },
            [&](ActionRule& r) {
                r.valueRef = textOfObject(k.dogsList, ValueRef::Property::cell);
                r.valueRef->column = u"Due date"_qs;
            },
            [&](ActionRule& r) {
                r.stringValue = u"Hello {}, welcome"_qs;
                r.valueRef = textOfObject(k.nameField);
            },
        };
        break;
    case GapField::choiceSwitch:
        values = {[](ActionRule& r) { r.boolValue = true; }, [](ActionRule& r) { r.boolValue = false; }};
        break;
    case GapField::numberField:
        if (step.verb == ActionVerb::sortList)
            values = {[](ActionRule& r) { r.numberValue = 1; }, [](ActionRule& r) { r.numberValue = 3; },
                      [](ActionRule& r) { r.numberValue = 0; }};
        else if (step.verb == ActionVerb::explodeModel)
            values = {[](ActionRule& r) { r.numberValue = 0.5; }, [](ActionRule& r) { r.numberValue = 1; },
                      [](ActionRule& r) { r.numberValue = 0; }};
        else
            values = {[](ActionRule& r) { r.numberValue = 7; }, [](ActionRule& r) { r.numberValue = 2.5; },
                      [](ActionRule& r) { r.numberValue = -0.25; }};
        break;
    case GapField::pickerOptionPicker:
        values = {[](ActionRule& r) { r.stringValue = u"Long"_qs; },
                  [](ActionRule& r) { r.stringValue = u"Rock'n'Roll"_qs; }};
        break;
    case GapField::settingPicker:
        values = {[](ActionRule& r) { r.targetPreference = u"Units"_qs; }};
        break;
    case GapField::variablePicker:
        values = {[](ActionRule& r) { r.columnName = u"Seen"_qs; }};
        break;
    case GapField::areaPicker:
        values = {[&](ActionRule& r) { r.areaID = k.kennelArea->id; }};
        break;
    case GapField::soundPicker:
        values = {[](ActionRule& r) { r.stringValue = u"Tink"_qs; }, [](ActionRule& r) { r.stringValue = u"Sent"_qs; }};
        break;
    case GapField::tableGap:
        values = {[](ActionRule& r) { r.targetTable = u"Dogs"_qs; }, [](ActionRule& r) { r.targetTable = u"Visits"_qs; }};
        break;
    case GapField::columnPicker:
    case GapField::likenessColumnPicker: {
        const bool result = slot.writesField(StepField::resultColumn);
        std::optional<QString> table = step.targetTable;
        if (slot.gap == GapField::likenessColumnPicker)
            if (const auto list = k.project->object(step.targetObjectID.value_or(QUuid())))
                table = boundTable(*list);
        if (const auto found = k.project->schema.table(table))
            for (const QString& column : {found->columnNames().first(), found->columnNames().last()})
                values.append([column, result](ActionRule& r) { (result ? r.resultColumn : r.columnName) = column; });
        break;
    }
    case GapField::formulaGap:
        values = {[](ActionRule& r) { r.stringValue = u"Age * 2"_qs; },
                  [](ActionRule& r) { r.stringValue = u"(Age + 2) / 3 - 1"_qs; }};
        break;
    case GapField::casesGap:
        values = {[](ActionRule& r) {
            auto paid = ActionRule::make(ActionVerb::whenValue);
            paid->stringValue = u"Long, then more"_qs;
            paid->thenSteps = {ActionRule::make(ActionVerb::goBack), ActionRule::make(ActionVerb::playHaptic)};
            auto other = ActionRule::make(ActionVerb::whenValue);
            auto message = ActionRule::make(ActionVerb::showAlert);
            message->stringValue = u"Which coat?"_qs;
            other->thenSteps = {message};
            r.thenSteps = {paid, other};
        }};
        break;
    case GapField::optionPicker:
        for (const QString& text : VerbSlots::optionTexts(*slot.menu))
            values.append([text](ActionRule& r) { r.option = text; });
        break;
    case GapField::moduleCallEditor:
        values = {[&](ActionRule& r) {
                      r.moduleID = k.groomingPrice->id;
                      r.arguments = {{u"Size"_qs, ModuleArgument{.literal = u"Large, then more"_qs}},
                                     {u"Coat"_qs, ModuleArgument{.valueRef = textOfObject(k.coatPicker, ValueRef::Property::value)}}};
                  },
                  [&](ActionRule& r) { r.moduleID = k.groomingPrice->id; },
                  [&](ActionRule& r) {
                      r.moduleID = k.groomingPrice->id;
                      r.arguments = {{u"Coat"_qs, ModuleArgument{.literal = u"Rock'n'Roll"_qs}}};
                  }};
        break;
    case GapField::paperPicker:
        values = {[](ActionRule& r) { r.paperName = u"Invoice"_qs; }, [](ActionRule&) {}};
        break;
    case GapField::paperScopePicker:
        for (const auto& row : EnumTable<PaperScope>::rows)
            values.append([text = staticText(row.raw)](ActionRule& r) { r.option = text; });
        break;
    case GapField::addressField:
    case GapField::placeField:
        if (step.option == u"A coordinate"_qs)
            values = {[](ActionRule& r) { r.place = u"48.13, 11.57"_qs; }};
        else
            values = {[](ActionRule& r) { r.place = u"Bergen"_qs; },
                      [](ActionRule& r) { r.place = u"Main St 1, then Bergen"_qs; }};
        break;
    case GapField::radiusRow:
        values = {[](ActionRule& r) { r.numberValue = 500; }, [](ActionRule& r) { r.numberValue = 1200; }};
        break;
    case GapField::paperNotes:
    case GapField::caseValueField:
        break;
    }
    return values;
}

// A step of the verb with every slot it shows filled: each with its first value, except the one
// slot given, which takes the value given; none when that slot has no such value.
ActionRulePtr madeStep(ActionVerb verb, const Kennel& k, qsizetype variedSlot, qsizetype variedValue)
{
    auto step = ActionRule::make(verb);
    const auto verbSlots = VerbSlots::of(verb);
    bool varied = variedSlot < 0;
    for (qsizetype i = 0; i < qsizetype(verbSlots.size()); ++i) {
        const VerbSlot& slot = verbSlots[i];
        const KelvasterObjectPtr target = k.project->object(step->targetObjectID.value_or(QUuid()));
        if (!VerbSlots::shows(slot, *step, target ? std::optional(target->kind()) : std::nullopt)) continue;
        const QList<Setter> values = valuesOf(slot, *step, k);
        if (values.isEmpty()) continue;
        const qsizetype pick = i == variedSlot ? variedValue : 0;
        if (pick >= values.size()) return nullptr;
        values.at(pick)(*step);
        varied = varied || i == variedSlot;
    }
    if (!varied) return nullptr;
    // What a verb works on without a slot of its own.
    if (verb == ActionVerb::deleteSelectedRow) step->targetObjectID = k.dogsList->id;
    if (verb == ActionVerb::forEachRow) {
        auto alert = ActionRule::make(ActionVerb::showAlert);
        alert->stringValue = u"Next, then \"more\""_qs;
        step->thenSteps = {alert, ActionRule::make(ActionVerb::playHaptic)};
    }
    if (verb == ActionVerb::branch) {
        step->condition =
            std::make_shared<ActionCondition>(k.vaccinated->id, ActionCondition::Test::isOn, QString());
        auto shown = ActionRule::make(ActionVerb::setVisible);
        shown->targetObjectID = k.dogPhoto->id;
        auto hidden = ActionRule::make(ActionVerb::setVisible);
        hidden->targetObjectID = k.dogPhoto->id;
        hidden->boolValue = false;
        step->thenSteps = {shown, ActionRule::make(ActionVerb::playHaptic)};
        step->elseSteps = {hidden};
    }
    return step;
}

// Every case of the verb: the typical step, then one for each further value of each slot.
QList<ActionRulePtr> casesOf(ActionVerb verb, const Kennel& k)
{
    QList<ActionRulePtr> cases{madeStep(verb, k, -1, 0)};
    const auto verbSlots = VerbSlots::of(verb);
    for (qsizetype i = 0; i < qsizetype(verbSlots.size()); ++i)
        for (qsizetype v = 1;; ++v) {
            const ActionRulePtr step = madeStep(verb, k, i, v);
            if (!step) break;
            cases.append(step);
        }
    return cases;
}

struct Said
{
    QString sentence;
    KelvasterObjectPtr object;
    KScreenPtr screen;
};

// The reading of the steps' sentence, as the flow sheet and the remote `say` read it.
void expectReadBack(const QList<ActionRulePtr>& steps, const Said& said, const Kennel& k)
{
    const S::Reading reading = S::parse(said.sentence, said.object, said.screen, *k.project);
    EXPECT_TRUE(reading.unclear.isEmpty()) << said.sentence.toStdString() << "\n  not understood: "
                                           << reading.unclear.join(u" | "_qs).toStdString();
    EXPECT_EQ(shown(reading.steps), shown(steps)) << said.sentence.toStdString();
}

// The object a verb's steps are said on: the form's save button, or the dogs' list for a step
// only a list has.
KelvasterObjectPtr saidOn(ActionVerb verb, const Kennel& k)
{
    return verb == ActionVerb::deleteSelectedRow ? KelvasterObjectPtr(k.dogsList) : KelvasterObjectPtr(k.saveButton);
}

KScreenPtr screenOf(ActionVerb verb, const Kennel& k)
{
    return verb == ActionVerb::deleteSelectedRow ? k.dogs : k.detail;
}

QList<std::pair<Tongue, const char*>> tongues()
{
    return {{Tongue::english, "English"}, {Tongue::german, "German"}};
}

} // namespace

TEST(SentenceRoundTrip, EveryVerbsOwnSentenceReadsBackAsItsStep)
{
    const Kennel k;
    qsizetype told = 0;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        // An arm is told and read inside its Depending On step.
        if (verb == ActionVerb::whenValue) continue;
        for (const ActionRulePtr& step : casesOf(verb, k))
            for (const auto& [tongue, name] : tongues()) {
                SCOPED_TRACE(rawText(verb).toStdString() + " in " + name);
                const StepSentence sentences(*k.project, *screenOf(verb, k), nullptr, tongue);
                expectReadBack({step}, {sentences.told(*step), saidOn(verb, k), screenOf(verb, k)}, k);
                ++told;
            }
    }
    EXPECT_GT(told, 2 * enumCount<ActionVerb>());
}

// A step that asks before its flow runs says so, and reads back asking; with a question of its
// own when it has no text of its own to ask with.
TEST(SentenceRoundTrip, AStepThatAsksFirstAndAStepUnderAConditionReadBackSo)
{
    const Kennel k;
    using T = ActionCondition::Test;
    const auto condition = [](std::optional<QUuid> subject, T test, QString value = {}) {
        return std::make_shared<ActionCondition>(subject, test, std::move(value));
    };
    QList<ActionConditionPtr> conditions{
        condition(k.vaccinated->id, T::isOn),
        condition(k.vaccinated->id, T::isOff),
        condition(k.nameField->id, T::isEmpty),
        condition(k.nameField->id, T::isNotEmpty),
        condition(k.nameField->id, T::equals, u"Rex, then \"Max\""_qs),
        condition(k.nameField->id, T::notEquals, u"only if"_qs),
        condition(k.nameField->id, T::contains, u"Rock'n'Roll"_qs),
        condition(k.sizeSlider->id, T::isGreater, u"3"_qs),
        condition(k.sizeSlider->id, T::isLess, u"2.5"_qs),
        condition(k.dogsList->id, T::hasSelection),
        condition(k.dogsList->id, T::hasNoSelection),
        std::make_shared<ActionCondition>(std::nullopt, T::equals, u"yes"_qs, std::nullopt, u"Seen"_qs),
        std::make_shared<ActionCondition>(k.dogsList->id, T::equals, u"Poodle"_qs, u"Breed"_qs),
    };
    auto fromPreference = std::make_shared<ActionCondition>();
    fromPreference->preferenceName = u"Units"_qs;
    fromPreference->test = T::equals;
    fromPreference->value = u"km"_qs;
    conditions.append(fromPreference);

    qsizetype told = 0;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (verb == ActionVerb::whenValue || verb == ActionVerb::branch) continue;
        const ActionRulePtr typical = madeStep(verb, k, -1, 0);
        QList<ActionRulePtr> steps;
        // Asking first: with the step's own text where it has one, else with a question or without.
        auto asking = typical->copy();
        asking->confirms = true;
        steps.append(asking);
        if (typical->stringValue.isEmpty()) {
            auto asked = typical->copy();
            asked->confirms = true;
            asked->stringValue = u"Delete this dog, then \"Rex\"?"_qs;
            if (!VerbSlots::find(verb, StepField::stringValue)) steps.append(asked);
        }
        // Under each kind of condition, one verb after another.
        auto conditioned = typical->copy();
        conditioned->condition = conditions.at(told % conditions.size())->copy();
        steps.append(conditioned);
        for (const ActionRulePtr& step : steps)
            for (const auto& [tongue, name] : tongues()) {
                SCOPED_TRACE(rawText(verb).toStdString() + " in " + name);
                const StepSentence sentences(*k.project, *screenOf(verb, k), nullptr, tongue);
                expectReadBack({step}, {sentences.told(*step), saidOn(verb, k), screenOf(verb, k)}, k);
            }
        ++told;
    }
    EXPECT_GE(told, qsizetype(conditions.size()));
}

// Steps joined as a flow is told, each with what it asks and when it runs, and steps nested in a
// branch with its "otherwise", read back as the same steps in the same order, none added or lost.
TEST(SentenceRoundTrip, FlowsOfStepsReadBackWhole)
{
    const Kennel k;
    QList<ActionRulePtr> typical;
    for (const ActionVerb verb : allCases<ActionVerb>())
        if (verb != ActionVerb::whenValue && verb != ActionVerb::deleteSelectedRow)
            typical.append(madeStep(verb, k, -1, 0));
    // A few of them ask first or run under a condition.
    typical[3]->confirms = true;
    typical[8]->condition = std::make_shared<ActionCondition>(k.vaccinated->id, ActionCondition::Test::isOff, QString());
    typical[13]->condition = std::make_shared<ActionCondition>(k.nameField->id, ActionCondition::Test::equals, u"Rex"_qs);

    for (const auto& [tongue, name] : tongues()) {
        SCOPED_TRACE(name);
        const StepSentence sentences(*k.project, *k.detail, nullptr, tongue);
        // Every step after every other, three at a time.
        for (qsizetype i = 0; i + 3 <= typical.size(); i += 3) {
            const QList<ActionRulePtr> flow = typical.mid(i, 3);
            expectReadBack(flow, {sentences.flow(flow), k.saveButton, k.detail}, k);
        }
        // Steps nested in a branch, asking and conditioned ones among them.
        auto branch = ActionRule::make(ActionVerb::branch);
        branch->condition =
            std::make_shared<ActionCondition>(k.sizeSlider->id, ActionCondition::Test::isGreater, u"3"_qs);
        branch->thenSteps = {typical[20], typical[8], typical[3]};
        branch->elseSteps = {typical[13], typical[1]};
        expectReadBack({typical[0], branch, typical[2]}, {sentences.flow({typical[0], branch, typical[2]}), k.saveButton, k.detail}, k);
    }
}

// A value the event hands over ("the row this event gave") reads back from the event's object.
TEST(SentenceRoundTrip, AValueTheEventGivesReadsBack)
{
    const Kennel k;
    const auto fromTheRow = [&](ActionVerb verb) {
        auto step = ActionRule::make(verb);
        step->valueRef = ValueRef{.objectID = k.dogsList->id, .eventFact = u"Row"_qs};
        if (verb == ActionVerb::setText) step->targetObjectID = k.infoLabel->id;
        return step;
    };
    const QList<ActionRulePtr> steps{fromTheRow(ActionVerb::showAlert), fromTheRow(ActionVerb::setText)};
    for (const auto& [tongue, name] : tongues()) {
        SCOPED_TRACE(name);
        const StepSentence sentences(*k.project, *k.dogs, nullptr, tongue);
        expectReadBack(steps, {sentences.flow(steps), k.dogsList, k.dogs}, k);
    }
}
