#include "GeneratorSupport.h"

namespace kv::generatortest {

KScreenPtr screen(const QString& name)
{
    return KScreen::make(name, name);
}

ActionRulePtr step(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto made = ActionRule::make(verb);
    if (setup) setup(*made);
    return made;
}

void handle(KelvasterObject& object, ActionTrigger trigger, QList<ActionRulePtr> steps)
{
    object.handlers.append(EventHandler::make(trigger, std::move(steps)));
}

DatabaseTable table(const QString& name, const QStringList& columns, TableSource::Kind kind)
{
    DatabaseTable made;
    made.name = name;
    for (const auto& column : columns) {
        DatabaseColumn added;
        added.name = column;
        made.columns.append(added);
    }
    made.source.kind = kind;
    return made;
}

KelvasterProjectPtr project(const QString& name, const QList<KScreenPtr>& screens)
{
    KelvasterProject::Parts parts;
    parts.screens = screens;
    return KelvasterProject::make(name, u"com.example.app"_qs, std::move(parts));
}

QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool holdsRun(const QStringList& lines, const QStringList& run)
{
    if (run.isEmpty()) return true;
    for (qsizetype start = 0; start + run.size() <= lines.size(); ++start)
        if (lines.mid(start, run.size()) == run) return true;
    return false;
}

QStringList pathsOf(const QList<GeneratedFile>& files)
{
    QStringList paths;
    for (const auto& file : files)
        paths.append(file.path);
    return paths;
}

QString contentsOf(const QList<GeneratedFile>& files, const QString& path)
{
    for (const auto& file : files)
        if (file.path == path) return file.contents;
    return {};
}

} // namespace kv::generatortest
