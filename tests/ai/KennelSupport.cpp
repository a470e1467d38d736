/*
 * Wires the kennel's ready-made controls into a project and turns steps into JSON for comparison.
 * Steps that mean the same but were built differently should give the same text: comparable()
 * evens out one step and its nested ones, and shown() joins a list of them.
 */
#include "KennelSupport.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/Formula.h"
#include "support/ProjectFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kv::test {

// The member initialisers have already made the screens and controls; here they are only
// connected.
Kennel::Kennel()
{
    project->schema.tables = {table(u"Dogs"_qs, {u"Name"_qs, u"Breed"_qs, u"Age"_qs, u"Due date"_qs}),
                              table(u"Visits"_qs, {u"Dog"_qs, u"Cost"_qs})};
    searchField->isSearch = true;
    // The list type is spelled out because the controls are of different classes and need a common
    // pointer type.
    for (const KelvasterObjectPtr& o : QList<KelvasterObjectPtr>{dogsList, searchField, dogMap, scanner, manual, engine,
                                                                 agenda, board, washTimer, visitsList, addButton})
        dogs->scrollForm->append(o);
    for (const KelvasterObjectPtr& o : QList<KelvasterObjectPtr>{nameField, notesArea, infoLabel, countLabel,
                                                                 vaccinated, sizeSlider, coatPicker, dueDate,
                                                                 dogPhoto, saveButton})
        detail->scrollForm->append(o);
    for (const KelvasterObjectPtr& o : QList<KelvasterObjectPtr>{editName, editBreed, editVisits, editDone})
        edit->scrollForm->append(o);
    groomingPrice->parameters = {std::make_shared<ModuleParameter>(u"Size"_qs),
                                 std::make_shared<ModuleParameter>(u"Coat"_qs)};
    project->modules = {groomingPrice};
    ProjectVariable seen;
    seen.name = u"Seen"_qs;
    project->variables = {seen};
    AppPreference units;
    units.id = QUuid::createUuid();
    units.name = u"Units"_qs;
    units.kind = AppPreference::Kind::text;
    project->preferences = {units};
    project->areas = {kennelArea};
    project->papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Dogs"_qs, PaperLook::modern)};
    project->screens = {dogs, detail, edit};
    project->startScreenID = dogs->id;
}

// The edit screen's controls are left out, among them a field captioned Name like the one on the
// dog's form.
QList<KelvasterObjectPtr> Kennel::objects() const
{
    return detail->scrollForm->fields + dogs->scrollForm->fields;
}

QJsonObject comparable(const ActionRule& step)
{
    QJsonObject fields = step.encode();
    // An id tells apart steps that are otherwise equal, so it must not take part in the
    // comparison.
    fields.remove(u"id"_qs);
    // Makes an unset option equal to the default written out. Verbs without a default stay as they
    // are.
    if (!fields.contains(u"option"_qs) && !VerbSlots::optionDefault(step.verb).isEmpty())
        fields.insert(u"option"_qs, VerbSlots::optionDefault(step.verb));
    if (step.verb == ActionVerb::addUp && step.option == u"How many"_qs) fields.remove(u"resultColumn"_qs);
    if (step.verb == ActionVerb::calculate) {
        // Two spellings that parse to the same tree become one text. A formula that does not parse
        // keeps its own text.
        const Formula formula(step.stringValue);
        if (formula.root) fields.insert(u"stringValue"_qs, Formula::describe(*formula.root));
    }
    // Replaces the encoded lists, whose steps still carry ids. Both keys are written even when
    // empty, so an absent list equals an empty one.
    for (const QString& key : {u"thenSteps"_qs, u"elseSteps"_qs}) {
        QJsonArray nested;
        for (const ActionRulePtr& inner : key == u"thenSteps"_qs ? step.thenSteps : step.elseSteps)
            nested.append(comparable(*inner));
        fields.insert(key, nested);
    }
    if (step.condition) {
        QJsonObject condition = step.condition->encode();
        condition.remove(u"id"_qs);
        fields.insert(u"condition"_qs, condition);
    }
    return fields;
}

// The order of the steps counts, but that of the fields does not, as QJsonObject sorts its keys.
QString shown(const QList<ActionRulePtr>& steps)
{
    QJsonArray all;
    for (const ActionRulePtr& step : steps)
        all.append(comparable(*step));
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

ActionRulePtr stepOf(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto step = ActionRule::make(verb);
    // Calling an empty std::function would throw, and the default argument is one.
    if (setup) setup(*step);
    return step;
}

} // namespace kv::test
