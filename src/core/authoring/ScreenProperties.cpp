// The rows of a screen, of the form its controls stand in, and of its bars: the navigation bar,
// its bar buttons, the tab bar and its tab items.

#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::prow {

namespace {

// The form a screen's controls stand in; the screen's sheet shows its spacing.
ObjectProperty formSpacingRow()
{
    // The size rule makes numberRow's write refuse a negative number such as -4, while the
    // writeAsGiven it also sets takes any finite number.
    return setByScripts(checkedOnItsScreen(
        numberRow<KScrollForm>(u"spacing"_qs, u"Spacing"_qs, &KScrollForm::spacing, NumberRule::size)));
}

} // namespace

const QList<ObjectProperty>& scrollFormProperties()
{
    // The list is built on the first call and then shared, so nothing taken from one project may
    // be put into its rows.
    static const QList<ObjectProperty> rows{formSpacingRow()};
    return rows;
}

const QList<ObjectProperty>& screenProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty title = textRow<KScreen>(u"title"_qs, u"Title"_qs, &KScreen::title);
        // The navigation bar carries the screen's title on the phone.
        title.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            // The value is read before anything is stored, so a refused one leaves both the screen
            // and its bar as they were.
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            auto& screen = propertyObject<KScreen>(o);
            screen.title = *text;
            if (screen.navigationBar) screen.navigationBar->title = *text;
            return {};
        };
        title.unreadable = PropertyUnreadable::refuses;
        title.remote = PropertyRemote::set;
        ObjectProperty tabBar =
            flagRow<KScreen>(u"showTabBar"_qs, u"Tab Bar"_qs, u"Show tab bar"_qs, &KScreen::showTabBar);
        tabBar.unreadable = PropertyUnreadable::writes;
        tabBar.unreadableValue = false;
        tabBar.remote = PropertyRemote::set;
        tabBar.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto flag = propertyFlag(value);
            if (!flag) return std::unexpected(flag.error());
            propertyObject<KScreen>(o).showTabBar = *flag;
            return {};
        };
        // A screen that shows a tab bar and has none wants one made.
        tabBar.followUp = [](const KelvasterObject& o) {
            const auto& screen = propertyObject<KScreen>(o);
            // The write above stores only the flag, so a missing bar has to be asked for here.
            // Switching the flag off keeps an existing bar, and switching it on again then asks
            // for nothing.
            return screen.showTabBar && !screen.tabBar ? PropertyFollowUp::addTabBar : PropertyFollowUp::none;
        };
        // The screen's row writes its form's through the form's own row.
        ObjectProperty spacing = formSpacingRow();
        // The copied read, write and writeAsGiven reach for a member of KScrollForm, but this row
        // is handed a KScreen. The first two are therefore replaced and the third is cleared.
        spacing.key = u"scrollForm.spacing"_qs;
        spacing.read = [](const KelvasterObject& o) -> PropertyValue {
            const auto& screen = propertyObject<KScreen>(o);
            return screen.scrollForm ? screen.scrollForm->spacing : 0.0;
        };
        // The lambda holds its own copy of the form's row, because it lives as long as the static
        // list, while a local of the building function would be gone.
        spacing.write = [form = formSpacingRow()](KelvasterProject& project, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto number = propertyNumber(value);
            if (!number) return std::unexpected(number.error());
            auto& screen = propertyObject<KScreen>(o);
            // Without a form the write succeeds and stores nothing, so -4 is accepted here; with a
            // form it goes on to the form row's write, where the size rule applies. A value that
            // is no number is refused in both cases.
            if (!screen.scrollForm) return {};
            return form.write(project, *screen.scrollForm, value);
        };
        spacing.writeAsGiven = nullptr;
        spacing.remote = PropertyRemote::none;
        spacing.readOnItsScreenAlone = false;
        return QList<ObjectProperty>{
            title,
            remoteReading(flagRow<KScreen>(u"showNavigationBar"_qs, u"Nav Bar"_qs, u"Show navigation bar"_qs,
                                                 &KScreen::showNavigationBar),
                          {}, PropertyUnreadable::writes, true),
            tabBar,
            spacing,
        };
    }();
    return rows;
}

// textRow's write for this title changes the bar alone, while the screen's title row changes both.
// For the tint, colourRow's write turns "#3d8bff" into "3D8BFF", and its writeAsGiven stores the
// text unchanged.
const QList<ObjectProperty>& navigationBarProperties()
{
    static const QList<ObjectProperty> rows{
        setByScripts(checkedOnItsScreen(textRow<KNavigationBar>(u"title"_qs, u"Title"_qs, &KNavigationBar::title))),
        checkedOnItsScreen(withExtra(flagRow<KNavigationBar>(u"showsBackButton"_qs, u"Back button"_qs,
                                                                         QString(), &KNavigationBar::showsBackButton),
                                           PropertyExtra::backButtonCaption)),
        setByScripts(checkedOnItsScreen(
            colourRow<KNavigationBar>(u"tintColor"_qs, u"Tint"_qs, &KNavigationBar::tintColor))),
    };
    return rows;
}

const QList<ObjectProperty>& barButtonProperties()
{
    // The style's choices come from the cases of BarButtonStyle, so a case added to that
    // enumeration appears here with its raw text as title.
    static const QList<ObjectProperty> rows{
        setByScripts(checkedOnItsScreen(textRow<KBarButton>(u"caption"_qs, u"Caption"_qs, &KBarButton::caption))),
        remoteReading(checkedOnItsScreen(optionalSymbolRow<KBarButton>(u"icon"_qs, u"Icon"_qs, &KBarButton::icon)),
                      {}, PropertyUnreadable::writes, QString()),
        setByScripts(checkedOnItsScreen(choiceRow<KBarButton>(u"style"_qs, u"Style"_qs, &KBarButton::style,
                                                                    enumChoices<BarButtonStyle>()))),
    };
    return rows;
}

const QList<ObjectProperty>& tabBarProperties()
{
    // wholeNumberRow drops the fraction toward zero, so 2.7 is stored as 2. Numbers travel as
    // double in a PropertyValue, hence the fallback 0.0.
    static const QList<ObjectProperty> rows{
        remoteReading(checkedOnItsScreen(
                          wholeNumberRow<KTabBar>(u"selectedIndex"_qs, u"Selected"_qs, &KTabBar::selectedIndex)),
                      {}, PropertyUnreadable::writes, 0.0),
    };
    return rows;
}

const QList<ObjectProperty>& tabItemProperties()
{
    // Two rows serve the one member linkedScreenID: the first reads and writes the id as text, the
    // second translates between the id and the screen's name.
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty screen{u"linkedScreenID"_qs, u"Screen"_qs, PropertyField::choice};
        screen.placeholder = u"None"_qs;
        // The choices are worked out from the project at each call, because this row is built once
        // while the screens can change.
        screen.choicesIn = [](const KelvasterProject& project, const KelvasterObject&) {
            QList<PropertyChoice> choices;
            // The id must be spelled as the read below spells it, without braces and in upper
            // case, or the current value would equal no choice's raw text.
            for (const auto& s : project.screens)
                choices.append({s->id.toString(QUuid::WithoutBraces).toUpper(), s->name, QString()});
            return choices;
        };
        screen.read = [](const KelvasterObject& o) -> PropertyValue {
            const auto& item = propertyObject<KTabItem>(o);
            return item.linkedScreenID ? item.linkedScreenID->toString(QUuid::WithoutBraces).toUpper()
                                       : QString();
        };
        screen.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto text = propertyText(value);
            if (!text) return std::unexpected(text.error());
            const QUuid id = QUuid::fromString(*text);
            // fromString gives a null id for the empty text and for one it cannot parse. Only the
            // empty text means no link; "abc" is refused, and so is an id written out as all
            // zeros.
            if (!text->isEmpty() && id.isNull()) return std::unexpected(u"That names no screen."_qs);
            propertyObject<KTabItem>(o).linkedScreenID =
                id.isNull() ? std::nullopt : std::optional<QUuid>(id);
            return {};
        };
        // The remote control names the screen: the first of that exact name, none without one.
        ObjectProperty byName = screen;
        // The copy takes over the label, placeholder, choicesIn and read set above. A change made
        // to the first row after the copy would not reach this one.
        byName.key = u"linkedScreen"_qs;
        byName.field = PropertyField::text;
        byName.write = [](KelvasterProject& project, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto* name = std::get_if<QString>(&value);
            // A value that is no text leaves the name null, so no screen matches and the link is
            // cleared instead of the value being refused. Case counts: "home" does not find
            // "Home".
            const auto found = std::find_if(project.screens.begin(), project.screens.end(),
                                            [&](const KScreenPtr& s) { return name && s->name == *name; });
            propertyObject<KTabItem>(o).linkedScreenID =
                found == project.screens.end() ? std::nullopt : std::optional<QUuid>((*found)->id);
            return {};
        };
        // It reads the name of the screen linked, or the empty text for none.
        byName.readIn = [](const KelvasterProject& project, const KelvasterObject& o) -> PropertyValue {
            // The item keeps only the id, so the name has to be looked up in the project; an id
            // for which the lookup gives nothing reads as the empty text too.
            const auto& linked = propertyObject<KTabItem>(o).linkedScreenID;
            const auto found = linked ? project.screen(*linked) : nullptr;
            return found ? found->name : QString();
        };
        byName.unreadable = PropertyUnreadable::writes;
        byName.unreadableValue = QString();
        // The icon's symbolRow is given no default symbol, so choosing none stores the empty text.
        return QList<ObjectProperty>{
            setByScripts(checkedOnItsScreen(textRow<KTabItem>(u"caption"_qs, u"Caption"_qs, &KTabItem::caption))),
            setByScripts(checkedOnItsScreen(symbolRow<KTabItem>(u"icon"_qs, u"Icon"_qs, &KTabItem::icon))),
            screen,
            remoteOnly(byName),
        };
    }();
    return rows;
}

} // namespace kv::prow
