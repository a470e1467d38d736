// The wiring board's commands: selecting nodes, finding a step with its owner, deleting nodes and
// cables, duplicating a node, and giving a run of nodes a name as a module.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "store/StepCopies.h"

namespace kv {

// Handles selecting, deleting and duplicating steps on the wiring board, and folding a run of them
// into a module. The store holds the selection as one main step id, a set of step ids and a cable
// id. ownerOfStep turns an id back into a step and the flow it sits in, and selectedStepsInOrder
// builds on it for deleting, grouping and naming. Duplicating and grouping take a chain's list,
// change it, hand it back through setChainSteps and then mark the change.
void StoreBoardCommands::selectStep(const std::optional<QUuid>& id, bool extend)
{
    if (!id) {
        self().setSelectedStepID(std::nullopt);
        self().setSelectedStepIDs({});
        return;
    }
    // Picking a step lets go of the cable, so a later cable delete has nothing to act on.
    self().setSelectedCableID(std::nullopt);
    if (!extend) {
        self().setSelectedStepID(id);
        self().setSelectedStepIDs({*id});
        return;
    }
    auto ids = self().selectedStepIDs();
    if (ids.contains(*id)) {
        ids.remove(*id);
        // When the main step leaves the set, another step still in it takes over, whichever the
        // set yields first, or none if the set is now empty.
        if (self().selectedStepID() == id)
            self().setSelectedStepID(ids.isEmpty() ? std::nullopt : std::optional<QUuid>(*ids.cbegin()));
        self().setSelectedStepIDs(ids);
        return;
    }
    ids.insert(*id);
    self().setSelectedStepIDs(ids);
    self().setSelectedStepID(id);
}

// Tries the modules, then the handlers of the screens' objects, then the app's, and stops at the
// first match. The owner comes back too because chains are read and written by owner. Gives none
// when no flow holds the id.
std::optional<ProjectStore::OwnedStep> StoreBoardCommands::ownerOfStep(const QUuid& id) const
{
    for (const auto& module : self().project()->modules) {
        const auto owner = StepOwner::module(module->id);
        if (auto step = findStep(self().ownerSteps(owner), id)) return OwnedStep{step, owner};
    }
    const auto searchHandlers = [&](const KelvasterObject& object) -> std::optional<OwnedStep> {
        for (const auto& handler : object.handlers) {
            const auto owner = StepOwner::handler(object.id, handler->trigger);
            if (auto step = findStep(self().ownerSteps(owner), id)) return OwnedStep{step, owner};
        }
        return std::nullopt;
    };
    for (const auto& screen : self().project()->screens)
        for (const auto& object : screen->allObjects())
            if (auto found = searchHandlers(*object)) return found;
    if (self().project()->app)
        if (auto found = searchHandlers(*self().project()->app)) return found;
    return std::nullopt;
}

QList<ProjectStore::OwnedStep> StoreBoardCommands::selectedStepsInOrder() const
{
    QList<OwnedStep> pairs;
    // An id that no longer leads to a step is dropped, so the result can be shorter than the
    // selection.
    for (const auto& id : self().selectedStepIDs())
        if (auto found = self().ownerOfStep(id)) pairs.append(*found);
    if (pairs.isEmpty()) return pairs;
    // The set has no order of its own, so the first found step's flow, laid flat, gives the
    // positions to sort by.
    const auto reference = ProjectStore::flattenSteps(self().ownerSteps(pairs.first().owner));
    const auto position = [&](const OwnedStep& pair) -> qsizetype {
        for (qsizetype i = 0; i < reference.size(); ++i)
            if (reference[i]->id == pair.step->id) return i;
        return 0;
    };
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const OwnedStep& a, const OwnedStep& b) { return position(a) < position(b); });
    return pairs;
}

void StoreBoardCommands::deleteSelectedSteps()
{
    const auto pairs = self().selectedStepsInOrder();
    if (pairs.isEmpty()) return;
    // Last first, so a step nested inside another selected step goes before the step around it.
    for (auto it = pairs.crbegin(); it != pairs.crend(); ++it)
        self().deleteStep(it->step, it->owner);
    self().selectStep(std::nullopt, false);
}

void StoreBoardCommands::deleteSelectedCable()
{
    if (!self().selectedCableID()) return;
    const QString& cable = *self().selectedCableID();
    // The cable id is a kind, a hyphen and a step's UUID. Only the first hyphen splits it, as the
    // UUID has its own: with kind v the hyphen is at 1 and the UUID starts at 2. An empty side
    // ends the command.
    const qsizetype hyphen = cable.indexOf(u'-');
    if (hyphen <= 0 || hyphen == cable.size() - 1) return;
    const QString kind = cable.left(hyphen);
    const QUuid id = QUuid::fromString(QStringView(cable).mid(hyphen + 1));
    if (id.isNull()) return;
    const auto found = self().ownerOfStep(id);
    if (!found) return;
    // A cable is drawn from a field of its step, so deleting it clears that field and keeps the
    // step.
    if (kind == u"v"_qs)
        found->step->targetObjectID.reset();
    else if (kind == u"r"_qs || kind == u"w"_qs)
        found->step->valueRef.reset();
    else
        return;
    core().markOwnerChanged(found->owner);
    self().setSelectedCableID(std::nullopt);
}

ActionRulePtr StoreBoardCommands::duplicateStep(const QUuid& id)
{
    const auto found = self().ownerOfStep(id);
    if (!found) return nullptr;
    auto copy = found->step->copy();
    // Shifted so that the copy does not cover the original: 100, 40 becomes 126, 66.
    if (found->step->position)
        copy->position = WirePosition{found->step->position->x + 26, found->step->position->y + 26};
    const auto chain = self().chainOf(found->owner, id);
    auto list = self().chainSteps(found->owner, chain);
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == id; });
    if (at == list.end())
        list.append(copy);
    else
        list.insert(std::distance(list.begin(), at) + 1, copy);
    self().setChainSteps(found->owner, chain, list);
    core().markOwnerChanged(found->owner);
    self().selectStep(copy->id, false);
    return copy;
}

// --- Grouping nodes into a module

KelvaModulePtr StoreBoardCommands::groupNodesIntoModule(const QString& name)
{
    const auto pairs = self().selectedStepsInOrder();
    const qsizetype count = pairs.size();
    if (count < 2) {
        self().setStatusMessage(u"Pick two nodes or more to give them a name."_qs);
        return nullptr;
    }
    const StepOwner owner = pairs.first().owner;
    if (std::any_of(pairs.begin(), pairs.end(), [&](const OwnedStep& p) { return !(p.owner == owner); })) {
        self().setStatusMessage(u"Those nodes are in different flows."_qs);
        return nullptr;
    }
    // One call will replace all the nodes, so sharing a flow is not enough: they must also share
    // the chain inside it.
    const StepChain chain = self().chainOf(owner, pairs.first().step->id);
    if (std::any_of(pairs.begin(), pairs.end(),
                    [&](const OwnedStep& p) { return !(self().chainOf(owner, p.step->id) == chain); })) {
        self().setStatusMessage(u"Those nodes are on different ways out of a branch."_qs);
        return nullptr;
    }
    auto list = self().chainSteps(owner, chain);
    QList<qsizetype> positions;
    for (const auto& pair : pairs)
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i]->id == pair.step->id) positions.append(i);
    const auto [low, high] = std::minmax_element(positions.begin(), positions.end());
    // Positions 2, 3 and 4 span 2, which is count - 1, and pass; 1 and 3 also span 2, but count -
    // 1 is 1, so they are refused. The size is tested first because with no positions low and high
    // must not be read.
    if (positions.size() != count || *high - *low != count - 1) {
        self().setStatusMessage(u"Pick nodes that follow one another."_qs);
        return nullptr;
    }
    const qsizetype first = *low;

    auto module = KelvaModule::make(self().project()->uniqueModuleName(name));
    module->summary = u"Made on the board out of "_qs + QString::number(count) + u" nodes"_qs;
    QList<ActionRulePtr> selected;
    for (const auto& pair : pairs)
        selected.append(pair.step);
    // The copies move together: a step that read another grouped step's result reads its copy.
    StepCopies copies;
    module->steps = copies.copy(selected);
    copies.finish();
    const auto home = self().screenForOwner(owner);
    module->homeScreenID = home ? home->id : self().currentScreenID();
    self().project()->modules.append(module);

    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = module->id;
    call->position = pairs.first().step->position;
    // The call takes the place of the run: six steps with first 2 and count 3 leave three, and the
    // call goes in at index 2.
    list.remove(first, count);
    list.insert(first, call);
    self().setChainSteps(owner, chain, list);
    self().selectStep(call->id, false);
    core().markChanged();
    self().log().add(ActivityLog::Kind::success, u"Made the module "_qs + module->name + u" out of "_qs +
                                               QString::number(count) + u" nodes."_qs);
    return module;
}

QString StoreBoardCommands::suggestedModuleName() const
{
    const auto pairs = self().selectedStepsInOrder();
    if (pairs.isEmpty()) return u"Module"_qs;
    QString name;
    // Joins the words of the title with their first letters raised, so "set text" would give
    // "SetText".
    for (const auto& word : shortTitle(pairs.first().step->verb).split(u' ', Qt::SkipEmptyParts))
        name += word.left(1).toUpper() + word.mid(1);
    return name.isEmpty() ? u"Module"_qs : name;
}

} // namespace kv
