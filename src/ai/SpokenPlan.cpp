/*
 * Builds the text a language model reads before it plans the steps of one flow, and takes the JSON
 * object back out of what it answers. The context works outwards from the flow: its object and
 * trigger, its present steps and notes, the rest of the screen, the facts and variables a step can
 * use, then the project's screens, tables and modules, and the allowed verbs last. It is put
 * together afresh from the project at each call, with no state kept here. The test plan uses the
 * table, answer and shape helpers too, so a change to them reaches both prompts.
 */
#include "ai/SpokenPlan.h"

#include "ai/AIPlanBuilder.h"
#include "ai/SentenceParser.h"
#include "core/authoring/Narration.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"
#include "preview/TestSentenceParser.h"

#include <QJsonDocument>

namespace kv::SpokenPlan {

namespace {

// Column types other than boolean and integer are told as text, so a new type passes through here
// without a branch of its own.
QString factType(ColumnType type)
{
    if (type == ColumnType::boolean) return u"boolean"_qs;
    if (type == ColumnType::integer) return u"integer"_qs;
    return u"text"_qs;
}

QString controlLine(const KelvasterObject& object)
{
    // The kind picks the static_cast below, so a new case has to name the class that objects of
    // that kind really have; text areas share KTextField with text fields.
    QString line = u"- "_qs + object.name + u" \u2014 "_qs + object.kindName();
    switch (object.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(object);
        // The placeholder is used only when the caption is empty, so a field without a caption can
        // still be recognised by what it shows.
        line += u" \u2014 "_qs + (field.caption.isEmpty() ? field.placeholder : field.caption);
        break;
    }
    case ObjectKind::button:
        line += u" \u2014 "_qs + static_cast<const KButton&>(object).caption;
        break;
    case ObjectKind::label:
        // Cut to 40 characters so that a long paragraph in a label doesn't crowd the context; a
        // shorter text stays whole.
        line += u" \u2014 "_qs + static_cast<const KLabel&>(object).text.left(40);
        break;
    default:
        break;
    }
    if (const auto table = contextTable(object)) line += u" \u2014 bound to the table "_qs + *table;
    return line;
}

} // namespace

QString appSummary(const KelvasterProject& project)
{
    return appSentence(project);
}

std::optional<QString> contextTable(const KelvasterObject& object)
{
    // Tested before the binding is looked up, so a chart that does have a bound table is still
    // listed without it.
    if (object.kind() == ObjectKind::chart || object.kind() == ObjectKind::model) return std::nullopt;
    return boundTable(object);
}

// The phrase brings its own leading comma, so a caller can append it right after the kind name and
// get a clean sentence with or without a caption.
QString captionPhrase(const KelvasterObject& object)
{
    const QString caption = AppTestRunner::visibleLabel(object);
    if (caption.isEmpty()) return QString();
    return u", captioned \""_qs + caption + u'"';
}

QString contextText(const KelvasterObject& object, ActionTrigger trigger, const KScreen& screen,
                    const KelvasterProject& project, int level)
{
    QStringList lines{appSummary(project)};
    lines.append(u"The flow belongs to "_qs + object.name + u" (a "_qs + object.kindName() +
                 captionPhrase(object) + u") on the screen "_qs + screen.name + u" (\""_qs + screen.title +
                 u'"' +
                 (SentenceParser::isShownAsSheet(project.screens, screen) ? u", a sheet"_qs : QString()) +
                 u"), and runs when it "_qs + title(trigger).toLower() + u'.');

    // Stays null when the object has no handler for this trigger, which is why both blocks below
    // test it first. If several handlers share the trigger, the first one counts.
    EventHandlerPtr handler;
    for (const auto& each : object.handlers)
        if (each->trigger == trigger) {
            handler = each;
            break;
        }
    if (handler && !handler->steps.isEmpty()) {
        QStringList texts;
        for (const auto& narrated : Narration::stepsOf(handler->steps, project, screen))
            texts.append(narrated.text);
        lines.append(u"The flow already does, in order: "_qs + texts.join(u"; "_qs) +
                     u". New steps go after these."_qs);
    }
    if (handler && !handler->notes.isEmpty()) {
        QStringList notes;
        // Takes the last three notes, oldest first: with 5 notes it starts at 2 and quotes 2, 3
        // and 4; with 2 notes the difference is -1 and max lifts it to 0. The signed qsizetype is
        // what lets the difference go below zero.
        for (qsizetype i = std::max<qsizetype>(0, handler->notes.size() - 3); i < handler->notes.size(); ++i)
            notes.append(u'"' + handler->notes.at(i).text + u'"');
        lines.append(u"Earlier the person said about this flow: "_qs + notes.join(u", "_qs));
    }

    QStringList others;
    for (const auto& [owner, narration] : Narration::forScreen(screen, project)) {
        // Skipped before the limit is tested, so the object's own flows, told above, don't use up
        // one of the eight places.
        if (owner->id == object.id) continue;
        if (others.size() == 8) break;
        others.append(narration.headline);
    }
    if (!others.isEmpty())
        lines.append(u"What the other controls on this screen do: "_qs + others.join(u" \u00b7 "_qs));

    lines.append(u"Controls on this screen (name \u2014 kind \u2014 caption):"_qs);
    for (const auto& each : screen.allObjects()) {
        const ObjectKind kind = each->kind();
        if (kind == ObjectKind::scrollForm || kind == ObjectKind::navigationBar || kind == ObjectKind::tabBar)
            continue;
        lines.append(controlLine(*each));
    }

    // The facts depend on the trigger and on the object's kind together, so the same trigger may
    // hand over different names on another control.
    const QList<ActionTriggerFact> handed = facts(trigger, object.kind());
    if (!handed.isEmpty()) {
        QStringList parts;
        for (const auto& fact : handed)
            parts.append(fact.name + u" ("_qs + factType(fact.type) + u')');
        lines.append(u"This event hands over: "_qs + parts.join(u", "_qs) +
                     u". A step can use those by name."_qs);
    }

    const QList<ProjectVariable> variables =
        ProjectVariable::visible(screen.id, std::nullopt, project.variables);
    if (!variables.isEmpty()) {
        QStringList parts;
        for (const auto& variable : variables)
            parts.append(variable.name + u" \u2014 "_qs + title(variable.type) + u" \u2014 "_qs +
                         (variable.scope.kind == ProjectVariable::Scope::Kind::app ? u"the whole app"_qs
                                                                                   : u"this screen"_qs));
        lines.append(u"Variables it can read and write (name \u2014 type \u2014 lives): "_qs +
                     parts.join(u"; "_qs));
    }

    QStringList screens;
    for (const auto& each : project.screens)
        screens.append(each->name + u" ("_qs + each->title + u')');
    lines.append(u"Screens in the app: "_qs + screens.join(u", "_qs));

    lines.append(u"Tables (name: columns, rows now):"_qs);
    for (const auto& table : project.schema.tables)
        lines.append(u"- "_qs + table.name + u": "_qs + table.columnNames().join(u", "_qs) + u" ("_qs +
                     QString::number(table.sampleRows.size()) + u" rows)"_qs);

    if (!project.modules.isEmpty()) {
        QStringList modules;
        for (const auto& module : project.modules)
            modules.append(module->name + u" \u2014 "_qs + module->summary);
        lines.append(u"Modules a step can call (CallModule with the module's name): "_qs +
                     modules.join(u"; "_qs));
    }

    // The verbs are chosen by the object's kind alone; the trigger plays no part in the list.
    const QList<ActionVerb> verbs = SentenceParser::allowedVerbs(object.kind());
    // A verb without an entry in verbTakes is described as taking a target, so a new verb that
    // takes something else needs an entry there.
    const auto takes = [](ActionVerb verb) {
        return AIPlanBuilder::verbTakes().value(rawText(verb), u"target"_qs);
    };
    // Level 0 gives each verb with its explanation and what it takes, level 1 drops the
    // explanation, and any other value leaves bare names. A caller can raise the level to get a
    // shorter prompt with the same facts about the app.
    if (level == 0) {
        lines.append(u"Allowed verbs (verb \u2014 what it does \u2014 what it takes):"_qs);
        for (const ActionVerb verb : verbs)
            lines.append(u"- "_qs + rawText(verb) + u" \u2014 "_qs + explanation(verb) +
                         u" \u2014 takes: "_qs + takes(verb));
    } else if (level == 1) {
        lines.append(u"Allowed verbs (verb \u2014 what it takes):"_qs);
        for (const ActionVerb verb : verbs)
            lines.append(u"- "_qs + rawText(verb) + u" \u2014 "_qs + takes(verb));
    } else {
        QStringList names;
        for (const ActionVerb verb : verbs)
            names.append(rawText(verb));
        lines.append(u"Allowed verbs: "_qs + names.join(u", "_qs));
    }
    return lines.join(u'\n');
}

std::optional<QJsonObject> answerObject(const QString& answer)
{
    // The span runs from the first opening to the last closing brace, which strips words or a
    // fence around it: in 'Here {"a":1} ok' open is 5 and close is 11, so 7 characters are parsed.
    // Two separate objects fall into one span and fail to parse.
    const qsizetype open = answer.indexOf(u'{');
    const qsizetype close = answer.lastIndexOf(u'}');
    // A missing brace gives -1. The second test covers both an absent closing brace and one that
    // stands before the opening one, so the length below is at least 2.
    if (open < 0 || close < open) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(answer.mid(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QString withAnswerShape(const QString& prompt, const QString& shape)
{
    // The shape goes last, after a blank line, so it stands apart from whatever the prompt ends
    // with.
    return prompt + u"\n\nAnswer with one JSON object of this schema, nothing else: "_qs + shape;
}

} // namespace kv::SpokenPlan
