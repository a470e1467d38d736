/*
 * Answers what a plan's words lead to: screens and objects from the tables of the current build,
 * and option, verb and language words from fixed lists. Names are matched exactly, words without
 * regard to letter case. Nothing here changes the tables; the lookups that take a notes list add a
 * sentence to it when they find nothing.
 */
#include "ai/AIPlanBuilder.h"

#include "ai/SentenceParser.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/records/Record.h"

namespace kv::AIPlanBuilder {

namespace {

// The case whose word equals the text, letter case ignored; none for an absent text.
template <class E> std::optional<E> caseNamed(const std::optional<QString>& text)
{
    // Absent text ends here, so callers can pass an optional plan field straight through and
    // choose their own default.
    if (!text) return std::nullopt;
    for (const E value : allCases<E>())
        if (equalIgnoringCase(rawText(value), *text)) return value;
    return std::nullopt;
}

} // namespace

KScreenPtr screenNamed(const std::optional<QString>& name, const ScreensByName& screens, QStringList& notes)
{
    // A missing key yields a null pointer from the hash, so an absent name and an unknown one both
    // reach the note; the absent one reads as "nothing".
    if (name)
        if (auto screen = screens.value(*name)) return screen;
    notes.append(u"A step pointed at a screen called \"%1\", which the plan never made."_qs.arg(
        name.value_or(u"nothing"_qs)));
    return nullptr;
}

KelvasterObjectPtr objectNamed(const std::optional<QString>& name, const ObjectsByName& objects,
                               QStringList& notes)
{
    if (name)
        if (auto object = objects.value(*name)) return object;
    notes.append(
        u"A step pointed at \"%1\", which the plan never made."_qs.arg(name.value_or(u"nothing"_qs)));
    return nullptr;
}

std::optional<QUuid> objectID(const std::optional<QString>& name, const ObjectsByName& objects)
{
    // Stays silent on a miss, for links a step can do without.
    if (!name) return std::nullopt;
    if (const auto object = objects.value(*name)) return object->id;
    return std::nullopt;
}

ValueRef textOf(const KelvasterObject& object)
{
    ValueRef ref;
    ref.objectID = object.id;
    ref.property = ValueRef::Property::text;
    return ref;
}

std::optional<QString> boundTable(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::listBox:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::chart:
        // The kv:: prefix is needed: an unqualified call would also see this very function.
        return kv::boundTable(object);
    default:
        return std::nullopt;
    }
}

QString languageCode(const QString& word)
{
    // Only full names are translated, so a word that already is a code, such as "de", passes
    // through unchanged.
    for (const auto& language : translationLanguages())
        if (equalIgnoringCase(language.name, word)) return language.code;
    return word;
}

QString verbName(const QString& word)
{
    if (const auto verb = caseNamed<ActionVerb>(word)) return rawText(*verb);
    return word;
}

std::optional<MapZoomLevel> zoomLevel(const AIDesigner::Plan::Step& step)
{
    return caseNamed<MapZoomLevel>(step.column);
}

std::optional<AddUpMode> addUpMode(const AIDesigner::Plan::Step& step)
{
    // Reads the text, not the column as its neighbours do, because an adding-up step uses its
    // column for the result.
    return caseNamed<AddUpMode>(step.text);
}

std::optional<LocationPart> locationPart(const AIDesigner::Plan::Step& step)
{
    return caseNamed<LocationPart>(step.column);
}

std::optional<TravelMode> travelMode(const AIDesigner::Plan::Step& step)
{
    return caseNamed<TravelMode>(step.column);
}

} // namespace kv::AIPlanBuilder
