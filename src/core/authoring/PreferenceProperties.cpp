/*
 * Builds the rows that read and write one AppPreference, and keeps a choice setting's start value
 * among its choices whichever row is written. The rows are made once, on the first call of rows(),
 * and find() searches that same list, so the pointers it returns stay valid. Each row's write
 * checks its value before it stores anything. A wrapper put around the writes at the end of
 * makePreferenceRows then calls keepDefaultAChoice after each success.
 */
#include "core/authoring/PreferenceProperties.h"

#include "core/authoring/RowBuilders.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/RichCells.h"

namespace kv {

namespace {

using Written = std::expected<void, QString>;

// Only a group some setting already carries can be chosen: a new group is made with a new setting.
PreferenceProperty groupRow()
{
    PreferenceProperty row{u"group"_qs, u"Group"_qs, PropertyField::choice};
    row.choicesIn = [](const KelvasterProject& project, const AppPreference&) {
        QList<PropertyChoice> choices;
        // The raw text is the group as stored and only the title goes through groupTitle, so "(no
        // group)" is shown but never written.
        for (const auto& [group, settings] : AppPreference::grouped(project.preferences))
            choices.append({group, PreferenceProperties::groupTitle(group), QString()});
        return choices;
    };
    row.read = [](const AppPreference& setting) -> PropertyValue { return setting.group; };
    row.write = [](KelvasterProject& project, AppPreference& setting, const PropertyValue& value) -> Written {
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        // The match is exact, so with the groups "Sound" and "Display" the text "sound" is
        // refused. The empty group follows the same rule: it is accepted only while some setting
        // in the project has it.
        if (std::ranges::none_of(project.preferences, [&](const AppPreference& p) { return p.group == *text; }))
            return std::unexpected(u"No setting is in the group “%1”; Add Group makes a new one."_qs.arg(*text));
        setting.group = *text;
        return {};
    };
    return row;
}

PreferenceProperty optionsRow()
{
    PreferenceProperty row{u"options"_qs, u"Choices"_qs, PropertyField::textList, u"Choice"_qs};
    row.read = [](const AppPreference& setting) -> PropertyValue { return setting.options; };
    row.write = [](KelvasterProject&, AppPreference& setting, const PropertyValue& value) -> Written {
        const auto* texts = std::get_if<QStringList>(&value);
        if (!texts) return std::unexpected(u"That is not a list of texts."_qs);
        // The list is stored as given, duplicates and empty texts included. The start value is not
        // looked at here but in the wrapper: for a choice setting that starts with "b", writing
        // "a", "c" moves the start value to "a".
        setting.options = *texts;
        return {};
    };
    row.offered = [](const KelvasterProject&, const AppPreference& setting) {
        return setting.kind == AppPreference::Kind::choice;
    };
    return row;
}

// The start value, by kind: a switch turned on or off writes "yes" or "no"; a choice setting takes
// one of its choices (one without choices offers the empty text); a text or number setting takes
// any text.
PreferenceProperty defaultRow()
{
    PreferenceProperty row{u"defaultValue"_qs, u"Default"_qs, PropertyField::text, u"On to begin with"_qs};
    row.choicesIn = [](const KelvasterProject&, const AppPreference& setting) {
        QList<PropertyChoice> choices;
        for (const auto& option : setting.options.isEmpty() ? QStringList{QString()} : setting.options)
            choices.append({option, option, QString()});
        return choices;
    };
    row.read = [](const AppPreference& setting) -> PropertyValue {
        // The type of the value follows the kind: a bool for a switch, the stored text for the
        // others. The write below tells the two apart by that type.
        if (setting.kind == AppPreference::Kind::toggle) return PreferenceProperties::isOn(setting.defaultValue);
        return setting.defaultValue;
    };
    row.write = [](KelvasterProject&, AppPreference& setting, const PropertyValue& value) -> Written {
        if (const auto* on = std::get_if<bool>(&value)) {
            if (setting.kind != AppPreference::Kind::toggle)
                return std::unexpected(u"Only a switch starts on or off."_qs);
            // A switch already so keeps the text it starts with ("", "true", "1" …).
            if (*on != PreferenceProperties::isOn(setting.defaultValue)) setting.defaultValue = *on ? u"yes"_qs : u"no"_qs;
            return {};
        }
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        // Without choices only the empty text passes, which matches the single empty entry that
        // choicesIn offers. For the other kinds this test is skipped and the text is stored as it
        // is.
        if (setting.kind == AppPreference::Kind::choice &&
            !(setting.options.isEmpty() ? text->isEmpty() : setting.options.contains(*text)))
            return std::unexpected(rowkit::notAChoice(*text));
        setting.defaultValue = *text;
        return {};
    };
    return row;
}

QList<PreferenceProperty> makePreferenceRows()
{
    QList<PreferenceProperty> rows;
    // The accessor is generic so that one lambda serves both directions: it gives a const
    // reference for a const setting and a writable one otherwise.
    rows << rowkit::textRow<AppPreference>(u"title"_qs, u"Shows as"_qs, [](auto& p) -> auto& { return p.title; });
    rows << groupRow();
    // Changing the kind changes nothing else: the choices and the start value stay.
    rows << rowkit::enumRow<AppPreference, AppPreference::Kind>(u"kind"_qs, u"Kind"_qs,
                                                              [](auto& p) -> auto& { return p.kind; });
    rows << optionsRow();
    rows << defaultRow();
    auto footnote =
        rowkit::textRow<AppPreference>(u"footnote"_qs, u"Footnote"_qs, [](auto& p) -> auto& { return p.footnote; });
    footnote.hint = u"One quiet line under it"_qs;
    rows << footnote;
    // Whatever row is written, a choice setting's start value stays one of its choices.
    for (PreferenceProperty& row : rows)
        for (auto* write : {&row.write, &row.writeAsGiven}) {
            // An empty function has to stay empty. PropertyTable::write tests writeAsGiven to
            // decide whether the remote mode has its own write, and a wrapper around nothing would
            // pass that test and then throw when called.
            if (!*write) continue;
            *write = [written = std::move(*write)](KelvasterProject& project, AppPreference& setting,
                                                   const PropertyValue& value) -> Written {
                auto result = written(project, setting, value);
                // This runs only after a success, so a refused write leaves the start value alone.
                // Turning a switch that starts with "yes" into a choice setting with "Low" and
                // "High" makes it start with "Low".
                if (result) PreferenceProperties::keepDefaultAChoice(setting);
                return result;
            };
        }
    return rows;
}

} // namespace

const QList<PreferenceProperty>& PreferenceProperties::rows()
{
    static const QList<PreferenceProperty> table = makePreferenceRows();
    return table;
}

const PreferenceProperty* PreferenceProperties::find(QStringView key)
{
    return PropertyTable::find(rows(), key);
}

bool PreferenceProperties::isOn(const QString& defaultValue)
{
    return RichCells::isTruthyCell(defaultValue);
}

void PreferenceProperties::keepDefaultAChoice(AppPreference& setting)
{
    if (setting.kind != AppPreference::Kind::choice) return;
    if (setting.options.isEmpty()) {
        setting.defaultValue.clear();
        return;
    }
    // A start value still in the list is kept wherever it now stands, so reordering the choices
    // does not change it. first() needs a list with entries, which the return above ensures.
    if (!setting.options.contains(setting.defaultValue)) setting.defaultValue = setting.options.first();
}

QString PreferenceProperties::groupTitle(const QString& group)
{
    return group.isEmpty() ? u"(no group)"_qs : group;
}

} // namespace kv
