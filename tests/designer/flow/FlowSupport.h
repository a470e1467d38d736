#pragma once

// A small order form to show flows of: a "Main" screen with a name field and a ButtonSave whose
// tapped flow is a text, a branch (yes: an alert, a loop over rows with a row inside, a haptic;
// no: nothing) and a clear; a "Helper" module. The store plays in a real preview runtime.

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "store/ProjectStore.h"
#include "store/RuntimePreview.h"

#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"
#include "support/StoreMarks.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace kv::test {

inline ActionRulePtr flowStep(ActionVerb verb, const QString& text = QString())
{
    auto step = ActionRule::make(verb);
    step->stringValue = text;
    return step;
}

struct FlowFixture
{
    QTemporaryDir dir;
    KelvasterProjectPtr project;
    KScreenPtr main;
    std::shared_ptr<KTextField> name = std::make_shared<KTextField>(u"TextFieldName"_qs);
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs);
    ActionRulePtr first = flowStep(ActionVerb::setText, u"a"_qs);
    ActionRulePtr branch = flowStep(ActionVerb::branch);
    ActionRulePtr alert = flowStep(ActionVerb::showAlert, u"Saved"_qs);
    ActionRulePtr loop = flowStep(ActionVerb::forEachRow);
    ActionRulePtr inner = flowStep(ActionVerb::addRow, u"x"_qs);
    ActionRulePtr haptic = flowStep(ActionVerb::playHaptic);
    ActionRulePtr last = flowStep(ActionVerb::clearForm);
    KelvaModulePtr helper = KelvaModule::make(u"Helper"_qs);
    std::shared_ptr<PreviewRuntime> runtime;
    std::unique_ptr<ProjectStore> store;

    FlowFixture()
    {
        main = KScreen::make(u"Main"_qs, u"Main"_qs);
        main->scrollForm->fields = {name, save};
        branch->condition = std::make_shared<ActionCondition>(name->id, ActionCondition::Test::isEmpty, QString());
        loop->thenSteps = {inner};
        branch->thenSteps = {alert, loop, haptic};
        save->setHandler(EventHandler::make(ActionTrigger::tapped, {first, branch, last}));
        KelvasterProject::Parts parts;
        parts.screens = {main};
        parts.startScreenID = main->id;
        project = KelvasterProject::make(u"Orders"_qs, u"com.example.orders"_qs, parts);
        project->modules = {helper};
        PreviewRuntime::Services services;
        services.performer = PreviewStepPerformer::make();
        runtime = PreviewRuntime::make(services);
        ProjectStore::Services storeServices;
        storeServices.preview = std::make_shared<RuntimePreview>(runtime);
        storeServices.settings =
            std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
        storeServices.samplesFolder = dir.filePath(u"Samples"_qs);
        store = std::make_unique<ProjectStore>(project, std::nullopt, storeServices);
        StoreCore::of(*store).resetHistory();
    }

    StepOwner saveOwner() const { return StepOwner::handler(save->id, ActionTrigger::tapped); }
    StoreFlowTarget saveTarget() const { return {QUuid::createUuid(), save->id, ActionTrigger::tapped}; }
};

// Turns the event loop until the condition holds (the tests' one wait, test::eventually).
inline ::testing::AssertionResult flowSpinUntil(const std::function<bool()>& condition)
{
    return eventually(condition);
}

// Lets queued refreshes run.
inline void flowSettle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace kv::test
