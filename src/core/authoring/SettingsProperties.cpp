/*
 * Builds the table of rows through which a project's settings are read and written by key: a row
 * carries its label, the kind of its field, a reader, and a writer that returns either nothing or
 * a sentence saying why the value was refused. Plain texts, flags and enumerations take reader and
 * writer from rowkit, with a lambda that picks the member. The start screen, the icon and the
 * currency make checks of their own and leave the project untouched when they refuse. `rows`
 * builds the table once, and `find` searches that same table.
 */
#include "core/authoring/SettingsProperties.h"

#include "core/authoring/RowBuilders.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/AppSettings.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

using Written = std::expected<void, QString>;

// The start screen, by its id: one of the project's screens.
SettingsProperty startScreenRow()
{
    SettingsProperty row{u"startScreenID"_qs, u"Start screen"_qs, PropertyField::choice};
    row.choicesIn = [](const KelvasterProject& project, const KelvasterProject&) {
        QList<PropertyChoice> choices;
        for (const auto& screen : project.screens)
            choices.append({screen->id.toString(QUuid::WithoutBraces), screen->name, QString()});
        return choices;
    };
    row.read = [](const KelvasterProject& project) -> PropertyValue {
        return project.startScreenID ? project.startScreenID->toString(QUuid::WithoutBraces) : QString();
    };
    row.write = [](KelvasterProject&, KelvasterProject& project, const PropertyValue& value) -> Written {
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        // A text that is no UUID, the empty one included, becomes a null id here and is refused.
        // `read` gives an empty text for a project without a start screen, but that text cannot be
        // written back: this row can change the start screen, not clear it.
        const QUuid id = QUuid::fromString(*text);
        if (id.isNull() || !project.screen(id)) return std::unexpected(u"The app has no such screen to start on."_qs);
        project.startScreenID = id;
        return {};
    };
    return row;
}

// The picture chosen as the icon comes in through the icon's import, which copies it into the
// project's assets; here it can only be taken away.
SettingsProperty iconRow()
{
    SettingsProperty row{u"iconAsset"_qs, u"App Icon"_qs, PropertyField::text};
    row.read = [](const KelvasterProject& project) -> PropertyValue { return project.appSettings.iconAsset; };
    row.write = [](KelvasterProject&, KelvasterProject& project, const PropertyValue& value) -> Written {
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        // With "a.png" as the icon, an empty text removes it, and "a.png" itself is accepted and
        // changes nothing, so a field that writes back what it read gets no error; "b.png" is
        // refused.
        if (!text->isEmpty() && *text != project.appSettings.iconAsset)
            return std::unexpected(u"An icon comes in through Import…; here it can only be removed."_qs);
        project.appSettings.iconAsset = *text;
        return {};
    };
    return row;
}

// The lambda passed as `member` is generic and returns a reference, so the same one serves reading
// from a const project and writing to a mutable one.
template <class Member> SettingsProperty settingsText(QString key, QString label, QString hint, Member member)
{
    auto row = rowkit::textRow<KelvasterProject>(std::move(key), std::move(label), member);
    row.hint = std::move(hint);
    return row;
}

// The currency of the app's amounts: a three-letter code, or nothing for the currency of the phone's
// region (any other text would be the region's currency too, without a word).
SettingsProperty currencyRow()
{
    auto row = settingsText(u"currency"_qs, u"Currency"_qs, u"EUR"_qs, [](auto& p) -> auto& { return p.appSettings.currency; });
    row.help = u"The currency of every amount, as a three-letter code such as EUR, USD or CHF; empty for the "
               u"currency of the phone's region."_qs;
    // The text row's own writer is copied out before `row.write` is replaced. The new writer holds
    // it by value, because `row` does not outlast this function.
    const auto write = row.write;
    row.write = [write](KelvasterProject& root, KelvasterProject& project, const PropertyValue& value) -> Written {
        const auto text = rowkit::propertyText(value);
        if (!text) return std::unexpected(text.error());
        const QString code = text->trimmed();
        // Only A to Z count, in either case, so "ÄÖÜ" fails where QChar::isLetter would let it
        // pass. An empty code gives true, which the next test allows for.
        const bool letters = std::all_of(code.begin(), code.end(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        });
        if (!code.isEmpty() && (code.size() != 3 || !letters))
            return std::unexpected(u"A currency is a three-letter code such as EUR, USD or CHF, or nothing for the "
                                   u"currency of the phone's region."_qs);
        // " eur " is trimmed to "eur", passes the test and is handed on as "EUR"; blanks alone are
        // handed on as an empty text.
        return write(root, project, PropertyValue(code.toUpper()));
    };
    return row;
}

template <class Member> SettingsProperty settingsFlag(QString key, QString label, QString caption, Member member)
{
    return rowkit::flagRow<KelvasterProject>(std::move(key), std::move(label), std::move(caption), member);
}

QList<SettingsProperty> makeSettingsRows()
{
    QList<SettingsProperty> rows;
    rows << rowkit::nameRow<KelvasterProject>(u"name"_qs, u"Project"_qs, [](auto& p) -> auto& { return p.name; });
    rows << settingsText(u"displayName"_qs, u"Display name"_qs, {},
                         [](auto& p) -> auto& { return p.appSettings.displayName; });
    rows << settingsText(u"bundleIdentifier"_qs, u"Bundle ID"_qs, u"com.yourcompany.app"_qs,
                         [](auto& p) -> auto& { return p.bundleIdentifier; });
    rows << iconRow();
    rows << settingsText(u"version"_qs, u"Version"_qs, u"1.0"_qs, [](auto& p) -> auto& { return p.appSettings.version; });
    rows << settingsText(u"build"_qs, u"Build"_qs, u"1"_qs, [](auto& p) -> auto& { return p.appSettings.build; });
    rows << settingsText(u"deploymentTarget"_qs, u"iOS"_qs, u"17.0"_qs,
                         [](auto& p) -> auto& { return p.appSettings.deploymentTarget; });
    rows << currencyRow();
    rows << rowkit::enumRow<KelvasterProject, ScreenAnimation>(u"animation"_qs, u"Animation"_qs,
                                                             [](auto& p) -> auto& { return p.appSettings.animation; });
    rows << settingsFlag(u"supportsPortrait"_qs, u"Portrait"_qs, {},
                         [](auto& p) -> auto& { return p.appSettings.supportsPortrait; });
    rows << settingsFlag(u"supportsLandscape"_qs, u"Landscape"_qs, {},
                         [](auto& p) -> auto& { return p.appSettings.supportsLandscape; });
    rows << settingsFlag(u"requiresUnlock"_qs, u"Require unlock"_qs, u"Ask for Face ID or the passcode"_qs,
                         [](auto& p) -> auto& { return p.appSettings.requiresUnlock; });
    rows << rowkit::enumRow<KelvasterProject, IntelligenceFallback>(
        u"intelligenceFallback"_qs, u"When unavailable"_qs,
        [](auto& p) -> auto& { return p.appSettings.intelligenceFallback; });
    // Switching the cloud off keeps the container, for switching on again.
    rows << settingsFlag(u"cloud.isOn"_qs, u"Use iCloud"_qs, u"A table may keep its rows in the cloud"_qs,
                         [](auto& p) -> auto& { return p.appSettings.cloud.isOn; });
    auto container = settingsText(u"cloud.container"_qs, u"Container"_qs, {},
                                  [](auto& p) -> auto& { return p.appSettings.cloud.container; });
    // Asked against the project at hand, so the row comes and goes with `cloud.isOn` while the
    // container's text stays where it is.
    container.offered = [](const KelvasterProject& project, const KelvasterProject&) {
        return project.appSettings.cloud.isOn;
    };
    rows << container;
    rows << startScreenRow();
    return rows;
}

} // namespace

const QList<SettingsProperty>& SettingsProperties::rows()
{
    // Built on the first call and kept until the program ends, so references to it stay good. The
    // rows work on the project they are handed and hold none themselves, which lets one table
    // serve any number of projects.
    static const QList<SettingsProperty> table = makeSettingsRows();
    return table;
}

const SettingsProperty* SettingsProperties::find(QStringView key)
{
    return PropertyTable::find(rows(), key);
}

} // namespace kv
