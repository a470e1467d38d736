// Phone capabilities and the question asked before steps that need an undeclared one go in.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/authoring/VerbTexts.h"

namespace kv {

// Keeps the project's list of declared phone capabilities and holds back steps that need one not
// yet declared. insertSteps either passes the steps on to insertAtChain or parks them, with their
// destination, in a permission ask on the store. answerPermission later takes that ask and
// finishes the insertion, with or without the steps that needed the capability.
void StoreCapabilityCommands::setCapability(AppCapability::Kind kind, bool declared)
{
    if (declared == self().project()->hasCapability(kind)) return;
    if (declared)
        self().project()->capabilities.append(AppCapability{QUuid::createUuid(), kind, QString()});
    else
        self().project()->capabilities.removeIf([&](const AppCapability& c) { return c.kind == kind; });
    core().markChangedBesideScreens();
}

void StoreCapabilityCommands::setUsageDescription(AppCapability::Kind kind, const QString& sentence)
{
    if (core().refusesText(sentence)) return;
    // Only a declared capability has an entry to hold the sentence; for any other kind nothing is
    // changed or marked.
    for (auto& capability : self().project()->capabilities) {
        if (capability.kind != kind) continue;
        capability.usageDescription = sentence;
        core().markChangedBesideScreens();
        return;
    }
}

void StoreCapabilityCommands::insertSteps(const QList<ActionRulePtr>& steps, const StepOwner& owner,
                               const StepChain& chain, const ActionRulePtr& after)
{
    for (const auto& step : steps) {
        const auto needed = neededCapability(*step);
        // The first undeclared need holds back the whole list, including steps that need nothing,
        // so that the flow is not filled in part before the answer.
        if (!needed || self().project()->hasCapability(*needed)) continue;
        PermissionAsk ask;
        ask.kind = *needed;
        ask.rules = steps;
        ask.owner = owner;
        ask.chain = chain;
        ask.after = after;
        self().setPermissionAsk(std::move(ask));
        return;
    }
    if (!steps.isEmpty()) self().insertAtChain(steps, owner, chain, after);
}

void StoreCapabilityCommands::answerPermission(bool allowed, const QString& typedSentence)
{
    if (!self().permissionAsk()) return;
    // Copied before the ask is cleared, since the steps and their destination are still needed
    // below.
    const PermissionAsk ask = *self().permissionAsk();
    self().setPermissionAsk(std::nullopt);
    // The declaration, its sentence and the steps that waited for it are one change.
    const ProjectStore::ChangeBatch batch(self());
    if (allowed) {
        // Declared first, because setUsageDescription writes only to an entry that exists. A blank
        // sentence falls back to the default one.
        self().setCapability(ask.kind, true);
        const QString sentence = typedSentence.trimmed();
        self().setUsageDescription(ask.kind, sentence.isEmpty() ? defaultUsage(ask.kind) : sentence);
        if (!ask.rules.isEmpty()) self().insertAtChain(ask.rules, ask.owner, ask.chain, ask.after);
        self().log().add(ActivityLog::Kind::info,
                   title(ask.kind) + u" access declared — App ▸ Access holds the sentence."_qs);
        return;
    }
    QList<ActionRulePtr> kept;
    for (const auto& step : ask.rules)
        if (neededCapability(*step) != ask.kind) kept.append(step);
    const qsizetype left = ask.rules.size() - kept.size();
    if (!kept.isEmpty()) self().insertAtChain(kept, ask.owner, ask.chain, ask.after);
    self().log().add(ActivityLog::Kind::info, u"Without "_qs + title(ask.kind) + u": "_qs + QString::number(left) +
                                            (left == 1 ? u" step"_qs : u" steps"_qs) + u" left out."_qs);
}

} // namespace kv
