#pragma once

#include "analysis/ExportProblem.h"
#include "core/models/project/KelvasterProject.h"
#include "support/QStringPrinting.h"

#include <QStringList>

#include <functional>
#include <ostream>

namespace kv::analysistest {

// A screen with a navigation bar and an empty form.
KScreenPtr screen(const QString& name);

// Adds a control to the screen's form and hands it back.
template <class Control, class... Args> std::shared_ptr<Control> place(const KScreenPtr& on, Args&&... args)
{
    auto control = std::make_shared<Control>(std::forward<Args>(args)...);
    on->scrollForm->append(control);
    return control;
}

ActionRulePtr step(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {});

// A handler of the trigger with the steps, added to the object.
void handle(KelvasterObject& object, ActionTrigger trigger, QList<ActionRulePtr> steps);

DatabaseTable table(const QString& name, const QStringList& columns,
                    TableSource::Kind kind = TableSource::Kind::local);

// The problems as the person reads them: location, ": " and reason.
QStringList texts(const QList<ExportProblem>& problems);

// The problems of the whole project, checked as an export checks it.
QStringList exportTexts(const KelvasterProject& project);

} // namespace kv::analysistest
