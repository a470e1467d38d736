#pragma once

#include "generator/SwiftEmitters.h"
#include "support/QStringPrinting.h"

#include "core/models/project/KelvasterProject.h"

#include <QStringList>

#include <functional>

namespace kv::generatortest {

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
void handle(KelvasterObject& object, ActionTrigger trigger, QList<ActionRulePtr> steps);
DatabaseTable table(const QString& name, const QStringList& columns,
                    TableSource::Kind kind = TableSource::Kind::local);

// A project of the screens, with its start screen left as the first one.
KelvasterProjectPtr project(const QString& name, const QList<KScreenPtr>& screens);

// The file's lines, without the empty piece after its final line feed.
QStringList linesOf(const QString& text);
// Whether the lines hold the run, one after the other, exactly.
bool holdsRun(const QStringList& lines, const QStringList& run);
// The paths of a file list.
QStringList pathsOf(const QList<GeneratedFile>& files);
// The contents of the file at the path, empty when there is none.
QString contentsOf(const QList<GeneratedFile>& files, const QString& path);

} // namespace kv::generatortest
