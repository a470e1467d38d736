#pragma once

// What the rules reading one typed clause share: the clause as the rules look at it (its words,
// what it quotes and names, the screen and project it is read against) and the small finders over
// a screen's objects. The rules that name a thing by what is done to it stand in SentenceVerbs.cpp,
// the general rules (records, forms, messages, texts, places, screens, controls) in
// SentenceGeneralRules.cpp.

#include "ai/SentenceParser.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/SentenceText.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>

namespace kv::SentenceParser::clauses {

using V = ActionVerb;
using Words = QStringList;

inline constexpr std::initializer_list<ObjectKind> textKinds{ObjectKind::label, ObjectKind::textField, ObjectKind::textArea};

inline bool isTextField(const KelvasterObjectPtr& object)
{
    return object && (object->kind() == ObjectKind::textField || object->kind() == ObjectKind::textArea);
}

inline KelvasterObjectPtr firstOf(const QList<KelvasterObjectPtr>& objects)
{
    return objects.isEmpty() ? nullptr : objects.first();
}

// The one object of the list, when it holds exactly one: what a clause means by "the list" on a
// screen with a single list. None when there are none or several to choose from.
inline KelvasterObjectPtr onlyOne(const QList<KelvasterObjectPtr>& objects)
{
    return objects.size() == 1 ? objects.first() : nullptr;
}

inline std::optional<QUuid> idOf(const KelvasterObjectPtr& object)
{
    return object ? std::optional(object->id) : std::nullopt;
}

template <class... Pointers> auto firstOf(const Pointers&... candidates)
{
    std::common_type_t<Pointers...> found;
    ((found = found ? found : candidates), ...);
    return found;
}

// Everything the rules look at in one clause.
struct Context
{
    const QString& clause;
    // The clause lower-cased with a space at each end, quoted texts and names written as one
    // joined word (SaveButton) standing in as "¤", so that no verb word is found inside them.
    QString t;
    // The same without its quoted texts, names kept: where the things it names are looked for.
    QString plain;
    // The clause's own words, names and all.
    QStringList words;
    std::optional<QString> quoted;
    const QSet<ActionVerb>& allowed;
    const KelvasterObjectPtr& eventObject; // the object whose event the sentence is about
    const KScreenPtr& screen;
    const KelvasterProject& project;
    QList<KelvasterObjectPtr> formFields, formTextFields, formLabels, formListBoxes, formMaps, formImageViews,
        formCameras, formDatePickers, all;
    bool sheet = false;
    // Whether a row fills the screen's form (a Fill Form From Row names it).
    bool filledFromRow = false;
    // The table the clause names, else the one the screen's fields belong to; none when neither.
    const DatabaseTable* table = nullptr;
    KelvasterObjectPtr listBox;
    KScreenPtr detail;
    KelvasterObjectPtr namedField, namedMapObject, namedImage;
    KScreenPtr namedScreenObject;

    bool has(const Words& list) const { return containsAnyWord(list, t); }
    bool names(const QString& name) const { return SentenceText::namesWhole(words, name); }
    KelvasterObjectPtr eventIf(ObjectKind kind) const
    {
        return eventObject->kind() == kind ? eventObject : nullptr;
    }
    KelvasterObjectPtr eventTextField() const { return isTextField(eventObject) ? eventObject : nullptr; }
    ActionRulePtr make(ActionVerb verb, const std::function<void(ActionRule&)>& configure = {}) const
    {
        return makeStep(verb, allowed, configure);
    }
    // The object of the kinds the clause names, this screen's first, then any screen's.
    KelvasterObjectPtr named(std::initializer_list<ObjectKind> kinds) const
    {
        for (const auto& pool : {screen->allObjects(), all})
            for (const auto& object : pool)
                if (std::ranges::find(kinds, object->kind()) != kinds.end() && names(object->name)) return object;
        return nullptr;
    }
    // The object of the kinds the clause names right after one of the words ("into InfoLabel",
    // "in die NotesArea"), an article between them aside; none when it names none there.
    KelvasterObjectPtr after(std::initializer_list<QStringView> leads, std::initializer_list<ObjectKind> kinds) const
    {
        static const QSet<QString> articles{u"the"_qs, u"der"_qs, u"die"_qs, u"das"_qs, u"den"_qs, u"dem"_qs};
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (std::ranges::find(leads, QStringView(words.at(i))) == leads.end()) continue;
            qsizetype next = i + 1;
            if (articles.contains(words.at(next)) && next + 1 < words.size()) ++next;
            for (const auto& pool : {screen->allObjects(), all})
                for (const auto& object : pool)
                    if (std::ranges::find(kinds, object->kind()) != kinds.end() &&
                        object->name.toLower() == words.at(next))
                        return object;
        }
        return nullptr;
    }
    // What the clause names to take a value from: "the text of NameField", "NameField's text",
    // "the value of SizeSlider"; the first that is not the one object the step works on ("set the
    // text of InfoLabel to the text of NameField"); none when it names none.
    std::optional<ValueRef> spokenValue(const KelvasterObjectPtr& besides = nullptr) const;
    // The step takes the value the clause names, else the text it quotes: one of them is there.
    void giveValue(ActionRule& step, const std::optional<ValueRef>& ref) const
    {
        if (ref)
            step.valueRef = ref;
        else
            step.stringValue = *quoted;
    }
};

// The rules that follow the named things' and the map's: the first whose words the clause holds
// decides; none when no rule reads it surely.
ActionRulePtr generalRules(const Context& c);

} // namespace kv::SentenceParser::clauses
