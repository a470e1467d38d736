/*
 * Checks how values sent by remote commands are read, and how they are written to a project's
 * objects. Most tests add controls to a screen of the fixture's store, call `remote::setProperty`
 * with a small piece of JSON, and compare the returned `Setting` with the object's state and the
 * store's revision. The tables run top to bottom on shared objects, so a row may rest on what an
 * earlier one left behind. One test sets each property through the inspector's path first and the
 * remote's second, to show where the two agree and differ.
 */
#include "remote/RemoteSupport.h"

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

using Setting = RemoteControl::Setting;

// A value as a command file would carry it under "value"; none for a command without one.
std::optional<QJsonValue> value(const char* json)
{
    // The text is wrapped in an array, as a JSON document parsed by Qt has an array or an object
    // at its top: `2.5` is read as `[2.5]` and element 0 taken. A null pointer means no value at
    // all, which differs from the text `null`, a value that is JSON null.
    if (!json) return std::nullopt;
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

// Adds a control of the kind to the current screen and gives it back.
template <class T> std::shared_ptr<T> added(ProjectStore& store, ObjectKind kind)
{
    // The cast is not checked at run time, so T has to be the class that the store creates for
    // this kind.
    return std::static_pointer_cast<T>(store.addObject(kind));
}

} // namespace

TEST(RemotePropertiesTest, ReadsValuesTheFourWays)
{
    // A flag read as text becomes a digit, not the word "true".
    EXPECT_EQ(remote::textValue(value("true")), u"1"_qs);
    EXPECT_EQ(remote::textValue(value("2.5")), u"2.5"_qs);
    EXPECT_EQ(remote::textValue(value("40")), u"40"_qs);
    EXPECT_EQ(remote::textValue(value("null")), std::nullopt);
    EXPECT_EQ(remote::boolValue(value("\"On\"")), true);
    // A word that is no yes counts as false, while a value of the wrong type, such as the array
    // below, gives no answer at all. Callers can tell "off" from "unreadable" by that.
    EXPECT_EQ(remote::boolValue(value("\"nope\"")), false);
    EXPECT_EQ(remote::boolValue(value("0")), false);
    EXPECT_EQ(remote::boolValue(value("[]")), std::nullopt);
    // Numbers in text may be hexadecimal or have an exponent: 0x10 is 16, and 1.5e2 is 1.5 times
    // 100, so 150.
    EXPECT_EQ(remote::numberValue(value("\"0x10\"")), 16.0);
    EXPECT_EQ(remote::numberValue(value("\"1.5e2\"")), 150.0);
    // The whole text has to be the number: a leading space or trailing words give none, rather
    // than the 3 that could be picked out.
    EXPECT_EQ(remote::numberValue(value("\" 3\"")), std::nullopt);
    EXPECT_EQ(remote::numberValue(value("\"3 apples\"")), std::nullopt);
    EXPECT_EQ(remote::numberValue(value("true")), 1.0);
    // Empty pieces are dropped before the rest are trimmed. The text splits into "a", "", "b ", a
    // space with a tab, and two spaces; the second piece goes, "b " becomes "b", and the two blank
    // ones stay as empty texts.
    EXPECT_EQ(remote::textListValue(value("\"a,,b , \t,  \"")),
              (QStringList{u"a"_qs, u"b"_qs, QString(), QString()}));
    // One entry that is no text makes the whole list unreadable; the readable part is not kept.
    EXPECT_EQ(remote::textListValue(value("[\"a\", 1]")), std::nullopt);
}

TEST(RemotePropertiesTest, SetsWhatEachClassHasAndRefusesTheRest)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    // Controls are added to the current screen, so the screen has to be chosen before the first of
    // them.
    store.showScreen(remote::screenNamed(u"ScreenNewContact"_qs, store));
    auto button = added<KButton>(store, ObjectKind::button);
    auto field = added<KTextField>(store, ObjectKind::textField);
    auto spacer = added<KSpacer>(store, ObjectKind::spacer);
    auto slider = added<KSlider>(store, ObjectKind::slider);
    auto picker = added<KPicker>(store, ObjectKind::picker);
    auto date = added<KDatePicker>(store, ObjectKind::datePicker);
    // The screen is itself an object with properties, and the last rows of the table set them.
    auto screen = store.currentScreen();

    struct Case
    {
        const char* what;
        KelvasterObjectPtr object;
        const char* property;
        const char* json;
        Setting expected;
        // Run after the setting, so it sees the object as the case left it. Values captured with
        // `before =` are taken when the table is built, ahead of every case.
        std::function<bool()> holds;
    };
    // The order of the rows matters. The button hidden by the first has to be still hidden after
    // the refused null, and the text field's height comes before its placeholder, because the
    // height case compares the field with its state from before the table ran. `Setting::set` does
    // not promise a change: the style "plain" is answered as set, yet the button stays filled
    // because its case is wrong.
    const QList<Case> cases{
        {"visible with a word that is no yes hides", button, "visible", "\"nope\"", Setting::set,
         [&] { return !button->isVisible; }},
        {"visible with null is refused", button, "isVisible", "null", Setting::unreadable,
         [&] { return !button->isVisible; }},
        {"an empty name leaves the name", button, "name", "\"  \"", Setting::set,
         [&] { return button->name == u"Button1"_qs; }},
        {"a lower-case style keeps the style", button, "style", "\"plain\"", Setting::set,
         [&] { return button->style == ButtonStyle::filled; }},
        {"a style by its name", button, "style", "\"Tinted\"", Setting::set,
         [&] { return button->style == ButtonStyle::tinted; }},
        {"a spacer has no caption", spacer, "caption", "\"x\"", Setting::unknownProperty,
         [&, before = spacer->encode()] { return spacer->encode() == before; }},
        {"a text field has no height", field, "height", "80", Setting::unknownProperty,
         [&, before = field->encode()] { return field->encode() == before; }},
        {"a number as a placeholder", field, "placeholder", "12", Setting::set,
         [&] { return field->placeholder == u"12"_qs; }},
        {"a slider value from text", slider, "value", "\"7.5\"", Setting::set,
         [&] { return slider->value == 7.5; }},
        {"a slider value that is not finite", slider, "value", "\"nan\"", Setting::notFinite,
         [&] { return slider->value == 7.5; }},
        {"a slider value of infinity", slider, "maximum", "\"infinity\"", Setting::notFinite,
         [&] { return slider->maximum == 100; }},
        {"a minimum beyond the maximum is not clamped", slider, "minimum", "500", Setting::set,
         [&] { return slider->minimum == 500; }},
        {"options split at commas", picker, "options", "\"Red,,Green, Blue\"", Setting::set,
         [&] {
             // The empty piece between the two commas is dropped and the space before Blue
             // trimmed. In the index cases that follow, 1e300 is finite and is held at the end of
             // the range, while "-inf" is refused and leaves that held index in place. The refused
             // dates likewise have to leave 1 March as it was, until 10:30 at +01:00 is stored as
             // 09:30 UTC.
             return picker->options == QStringList{u"Red"_qs, u"Green"_qs, u"Blue"_qs};
         }},
        {"an index is truncated", picker, "selectedIndex", "2.9", Setting::set,
         [&] { return picker->selectedIndex == 2; }},
        {"an index without a number is 0", picker, "selectedIndex", "\"many\"", Setting::set,
         [&] { return picker->selectedIndex == 0; }},
        {"a huge index is held at the end of the range", picker, "selectedIndex", "1e300", Setting::set,
         [&] { return picker->selectedIndex > 0; }},
        {"an infinite index is refused", picker, "selectedIndex", "\"-inf\"", Setting::notFinite,
         [&] { return picker->selectedIndex > 0; }},
        {"a date that reads", date, "date", "\"2026-03-01T09:30:00Z\"", Setting::set,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a date that does not read", date, "date", "\"next Tuesday\"", Setting::refused,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a day without a time is refused", date, "date", "\"2026-04-02\"", Setting::refused,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a time without a zone is refused", date, "date", "\"2026-04-02T09:30:00\"", Setting::refused,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a time without seconds is refused", date, "date", "\"2026-04-02T09:30Z\"", Setting::refused,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a day that does not exist is refused", date, "date", "\"2026-02-30T09:30:00Z\"", Setting::refused,
         [&] { return date->date == QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc()); }},
        {"a date with an offset", date, "date", "\"2026-04-02T10:30:00+01:00\"", Setting::set,
         [&] { return date->date == QDateTime(QDate(2026, 4, 2), QTime(9, 30), QTimeZone::utc()); }},
        {"a screen title titles its bar", screen, "title", "\"Someone new\"", Setting::set,
         [&] {
             // The title is written to the screen and to its bar, and both have to match. Without
             // a value the two bar switches go opposite ways: the navigation bar is shown, the tab
             // bar hidden. Showing the tab bar afterwards has to leave one with a single item.
             return screen->title == u"Someone new"_qs && screen->navigationBar->title == u"Someone new"_qs;
         }},
        {"a screen title needs a text", screen, "title", "[]", Setting::unreadable,
         [&] { return screen->title == u"Someone new"_qs; }},
        {"the navigation bar shows without a value", screen, "showNavigationBar", nullptr, Setting::set,
         [&] { return screen->showNavigationBar; }},
        {"the tab bar hides without a value", screen, "showTabBar", nullptr, Setting::set,
         [&] { return !screen->showTabBar; }},
        {"the tab bar shown gets a tab bar", screen, "showTabBar", "true", Setting::set,
         [&] { return screen->showTabBar && screen->tabBar && screen->tabBar->items.size() == 1; }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, since the accepted ones before it may have moved the revision.
        const qint64 revision = store.revision();
        EXPECT_EQ(
            remote::setProperty(QString::fromLatin1(c.property), value(c.json), *c.object, store),
            c.expected)
            << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
        // A property the class does not have changes nothing, not even the revision.
        if (c.expected == Setting::unknownProperty) {
            EXPECT_EQ(store.revision(), revision) << c.what;
        }
    }
}

// A value no property of an object can read (null, an object) is either written as the property's
// row says (a screen's bars, a heading) or refused with what the property takes, as a wrong-typed
// flag is; never answered as set while nothing is written. Every property of every kind is tried.
TEST(RemotePropertiesTest, AValueThePropertyCannotReadIsRefusedWithWhatItTakes)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    QList<KelvasterObjectPtr> objects;
    // Each form control kind is added fresh. The objects that are no form controls are then taken
    // from the screen as it stands, which is why they are collected after the controls.
    for (const ObjectKind kind : allCases<ObjectKind>())
        if (isFormControl(kind)) objects.append(store.addObject(kind));
    for (const auto& object : store.currentScreen()->allObjects())
        if (!isFormControl(object->kind())) objects.append(object);
    // Counted so that the test cannot pass by skipping everything: the loop below steps over
    // unknown properties and accepts some settings, and without the count a run with no refusal
    // would look the same.
    qsizetype refused = 0;
    for (const auto& object : objects)
        for (const ObjectProperty* row : ObjectProperties::all(*object))
            for (const auto& [json, given] : {std::pair{"null", "null"}, std::pair{"{}", "an object"}}) {
                const QString property = row->key;
                // Encoded again for every attempt, because an earlier row that was answered as set
                // may have changed the object.
                const QJsonObject before = object->encode();
                QString refusal;
                // The last argument receives the text of the refusal, which is checked apart from
                // the returned setting.
                const Setting setting = remote::setProperty(property, value(json), *object, store, &refusal);
                const std::string what = rawText(object->kind()).toStdString() + " " + property.toStdString() + " " + json;
                // The rows come from the full list for the object, and the remote does not answer
                // to all of them; those it does not know are outside this rule.
                if (setting == Setting::unknownProperty) continue;
                // Being answered as set is right only for a row that declares what it writes for
                // an unreadable value.
                if (setting == Setting::set) {
                    EXPECT_TRUE(row->unreadable == PropertyUnreadable::writes ||
                                row->unreadable == PropertyUnreadable::rewrites)
                        << what << ": answered as set with nothing to write";
                    continue;
                }
                ++refused;
                EXPECT_EQ(setting, Setting::unreadable) << what;
                // For a row with the key "height" and a null, the message has to start with:
                // 'height' cannot take null: it takes. For `{}` the middle reads "an object".
                EXPECT_TRUE(refusal.startsWith(u"'%1' cannot take %2: it takes "_qs.arg(property, QLatin1StringView(given))))
                    << what << ": " << refusal.toStdString();
                // The whole encoded object is compared, so a refusal that touched some other
                // property would show as well.
                EXPECT_EQ(object->encode(), before) << what;
            }
    EXPECT_GT(refused, 20);
}

TEST(RemotePropertiesTest, ListRowsArePaddedNeverCut)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    auto list = added<KListBox>(store, ObjectKind::listBox);
    // Sets a property of the list by the remote's path. A null pointer for the JSON stands for a
    // command without a value.
    const auto set = [&](const char* property, const char* json) {
        return remote::setProperty(QString::fromLatin1(property), value(json), *list, store);
    };
    // Assigned directly, so the rows start uneven, with one cell and with four. Three headings
    // then pad the first to three cells, and the second keeps its fourth, which has no heading.
    list->rows = {{u"a"_qs}, {u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}};
    EXPECT_EQ(set("columnHeadings", "[\"One\", \"Two\", \"Three\"]"), Setting::set);
    EXPECT_EQ(list->rows,
              (QList<QStringList>{{u"a"_qs, QString(), QString()}, {u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}}));

    // Without a value the new row gets a default first cell and is padded to the three headings.
    EXPECT_EQ(set("addRow", nullptr), Setting::set);
    EXPECT_EQ(list->rows.last(), (QStringList{u"New row"_qs, QString(), QString()}));
    // A text is split at its comma into two cells, and the third is filled with an empty text.
    EXPECT_EQ(set("addRow", "\"x, y\""), Setting::set);
    EXPECT_EQ(list->rows.last(), (QStringList{u"x"_qs, u"y"_qs, QString()}));

    const auto before = list->rows;
    // A single cell that is no text refuses the whole table, and the rows stay as they were.
    EXPECT_EQ(set("rows", "[[\"a\", 1]]"), Setting::unreadable);
    EXPECT_EQ(list->rows, before);
    // Setting the rows replaces the old ones, and each new row is padded by the same rule: even
    // `[]` becomes three empty cells.
    EXPECT_EQ(set("rows", "[[\"p\"], []]"), Setting::set);
    EXPECT_EQ(list->rows,
              (QList<QStringList>{{u"p"_qs, QString(), QString()}, {QString(), QString(), QString()}}));

    // With no headings the width does not fall to zero: an empty row still gets one cell.
    list->columnHeadings.clear();
    EXPECT_EQ(remote::padRow({}, *list), QStringList{QString()});
}

TEST(RemotePropertiesTest, LookupsOfNamesWordsAndInputs)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;

    // The app object answers to its name in any case; every other object only to its exact name.
    const auto app = store.project()->app;
    EXPECT_EQ(remote::objectNamed(app->name.toUpper(), store), app);
    EXPECT_EQ(remote::objectNamed(u"textfieldname"_qs, store), nullptr);
    // A name that is not a text finds nothing instead of being turned into one.
    EXPECT_EQ(remote::objectNamed(QJsonValue(3), store), nullptr);

    const auto list = remote::objectNamed(u"ListBoxContacts"_qs, store);
    ASSERT_TRUE(list);
    // Spaces and case do not matter in a trigger's name. A word that names none is no error: it
    // falls back to the first trigger the object offers, so a misspelt trigger still resolves to
    // something.
    EXPECT_EQ(remote::resolveTrigger(u"row selected"_qs, *list), ActionTrigger::rowSelected);
    EXPECT_EQ(remote::resolveTrigger(u"ROWSELECTED"_qs, *list), ActionTrigger::rowSelected);
    EXPECT_EQ(remote::resolveTrigger(u"Flown"_qs, *list), list->offeredTriggers().first());

    // A verb answers to its one-word name and to its spoken form, which may have more words, here
    // with a "to" at the end. Case matters in neither.
    EXPECT_EQ(remote::verbNamed(u"saverecord"_qs), ActionVerb::saveRecord);
    EXPECT_EQ(remote::verbNamed(u"SAVE RECORD TO"_qs), ActionVerb::saveRecord);
    EXPECT_EQ(remote::testNamed(u"is greater than"_qs), ActionCondition::Test::isGreater);
    // "Is" has to be taken as a whole name, not as the start of "is greater than".
    EXPECT_EQ(remote::testNamed(u"Is"_qs), ActionCondition::Test::equals);

    struct Situation
    {
        const char* text;
        std::optional<DataSituation> named;
    };
    // "500 rows" and "Rows" both name the same situation, but the match is no search within the
    // name: "network" alone does not find "No network", and an empty text matches nothing.
    for (const auto& [text, named] : QList<Situation>{{"500 rows", DataSituation::many},
                                                      {"Rows", DataSituation::many},
                                                      {"onerow", DataSituation::one},
                                                      {"No network", DataSituation::failingNetwork},
                                                      {"network", std::nullopt},
                                                      {"", std::nullopt}}) {
        // The first match in the order of `allCases` wins, so a text that fitted two situations
        // would show up here as the earlier one.
        std::optional<DataSituation> found;
        for (const auto situation : allCases<DataSituation>())
            if (remote::situationMatches(situation, QString::fromLatin1(text))) {
                found = situation;
                break;
            }
        EXPECT_EQ(found, named) << text;
    }

    const QList<ActionRulePtr> holders{ActionRule::make(ActionVerb::branch),
                                       ActionRule::make(ActionVerb::branch)};
    // An index beyond the end or below zero picks the last holder: with two of them, both 5 and -1
    // give holder 1. With no index and an empty list the result is null, so callers have to allow
    // for that.
    EXPECT_EQ(remote::pickHolder(5, holders), holders[1]);
    EXPECT_EQ(remote::pickHolder(-1, holders), holders[1]);
    EXPECT_EQ(remote::pickHolder(0, holders), holders[0]);
    EXPECT_EQ(remote::pickHolder(std::nullopt, {}), nullptr);

    // The input is wrapped under "x" because `parse` gives an object, while `moduleInput` takes a
    // single value.
    const auto count =
        remote::moduleInput(parse(R"({"x": {"name": "Count", "kind": "number"}})").value(u"x"_qs));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->kind, ModuleParameter::Kind::number);
    // Qt compares a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(count->defaultValue, QString());
    const auto yesNo =
        remote::moduleInput(parse(R"({"x": {"name": "Done", "kind": "yes/no"}})").value(u"x"_qs));
    ASSERT_TRUE(yesNo);
    // "yes/no" is not taken as a kind of its own here: the input is still made, and falls back to
    // text.
    EXPECT_EQ(yesNo->kind, ModuleParameter::Kind::text);
    // The name is the part that is required; without it there is no input, even though the kind is
    // a good one.
    EXPECT_EQ(remote::moduleInput(parse(R"({"x": {"kind": "Text"}})").value(u"x"_qs)), nullptr);

    // A guard on a variable keeps no subject.
    store.project()->variables.append(ProjectVariable{.name = u"Seen"_qs});
    // Unlike the names of most objects, a variable's name is matched in any case.
    const auto seen = remote::variableNamed(u"SEEN"_qs, store);
    ASSERT_TRUE(seen);
    ActionRule step(ActionVerb::goBack);
    // Both a variable and an object are passed, and the variable wins: its name is stored and the
    // list's id is not. The empty JSON object gives no value to compare with, so the stored value
    // is empty.
    remote::setCondition(step, seen, list, ActionCondition::Test::equals, QJsonObject{});
    ASSERT_TRUE(step.condition);
    EXPECT_EQ(step.condition->subjectObjectID, std::nullopt);
    EXPECT_EQ(step.condition->variableName, u"Seen"_qs);
    EXPECT_EQ(step.condition->value, QString());
}

// The remote control's setting writes the inspector's own rows, in its mode: what the inspector's
// field refuses or holds to its rule, the remote takes as a script sent it, and a row's follow-ups
// (the screen's title on its bar) are the same for both. Each setting is one mark naming the
// property; a property the remote's value does not reach (another class's) leaves none.
TEST(RemotePropertiesTest, TheRemoteWritesTheInspectorsRowsInItsOwnMode)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    store.showScreen(remote::screenNamed(u"ScreenNewContact"_qs, store));
    const auto screen = store.currentScreen();
    const auto bar = screen->navigationBar;
    const auto form = screen->scrollForm;
    auto spacer = added<KSpacer>(store, ObjectKind::spacer);
    auto button = added<KButton>(store, ObjectKind::button);
    auto picker = added<KPicker>(store, ObjectKind::picker);
    auto label = added<KLabel>(store, ObjectKind::label);
    // Read before the table runs: the case that asks the screen for "spacing" has to leave this
    // value, and the next one, on the form itself, changes it to -3.
    const double spacing = form->spacing;

    struct Case
    {
        const char* what;
        KelvasterObjectPtr object;
        const char* key;          // the row's key, as the inspector writes it
        PropertyValue fieldValue; // what the inspector's field is given
        bool fieldTakes;          // whether the inspector's write takes it
        const char* property;     // the remote's name of the property
        const char* json;         // the value the remote sends
        Setting remote;
        std::function<bool()> holds; // after the remote's setting
        bool steps;                  // whether the remote's setting is an undo step
    };
    // Each case writes twice to one object, first as the inspector's field and then as the remote.
    // The two values differ where the field's is taken, so the final check can only pass through
    // the remote's write: the title goes to "Field" and then "Remote", the button is hidden and
    // then shown, and the label is made Big and then body text.
    const QList<Case> cases{
        {"a size below zero: refused by the field, taken by the remote", spacer, "height", -5.0, false, "height",
         "-5", Setting::set, [&] { return spacer->height == -5; }, true},
        {"a style by another case: refused by the field, kept by the remote", button, "style", u"plain"_qs, false,
         "style", "\"plain\"", Setting::set, [&] { return button->style == ButtonStyle::filled; }, true},
        {"a colour that is no hex: refused by the field, stored as typed by the remote", bar, "tintColor",
         u"teal"_qs, false, "tintColor", "\"teal\"", Setting::set, [&] { return bar->tintColor == u"teal"_qs; },
         true},
        {"an index beyond range: refused by the field, held at the end by the remote", picker, "selectedIndex",
         1e300, false, "selectedIndex", "1e300", Setting::set, [&] { return picker->selectedIndex > 1e18; }, true},
        {"the form's spacing below zero: refused by the screen's row, taken by the form's", screen,
         "scrollForm.spacing", -3.0, false, "spacing", "-3", Setting::unknownProperty,
         [&] { return form->spacing == spacing; }, false},
        {"the form itself takes it from the remote", form, "spacing", -3.0, false, "spacing", "-3", Setting::set,
         [&] { return form->spacing == -3; }, true},
        {"a screen's title titles its bar, written once for both", screen, "title", u"Field"_qs, true, "title",
         "\"Remote\"", Setting::set,
         [&] { return screen->title == u"Remote"_qs && bar->title == u"Remote"_qs; }, true},
        {"the common rows by the remote's other names", button, "isVisible", false, true, "visible", "\"yes\"",
         Setting::set, [&] { return button->isVisible; }, true},
        {"a heading switch the inspector does not show: a big label becomes body text", label, "style",
         u"Big"_qs, true, "isHeading", nullptr, Setting::set, [&] { return label->style == KLabel::Style::body; },
         true},
    };
    for (const Case& c : cases) {
        // One mark each, and so one undo step each.
        const qint64 before = store.revision();
        // The inspector's write comes first. A refused one must leave the revision alone, and an
        // accepted one moves it by exactly 1, even where the title also reaches the bar.
        EXPECT_EQ(store.setObjectProperty(c.object, QString::fromLatin1(c.key), c.fieldValue), c.fieldTakes)
            << c.what;
        EXPECT_EQ(store.revision(), before + (c.fieldTakes ? 1 : 0)) << c.what;

        StoreEdit told;
        // Connected only now, after the inspector's write, so `told` can hold nothing but the edit
        // that the remote's setting reports.
        const auto connection = QObject::connect(&store, &ProjectStore::edited, &store,
                                                 [&](const StoreEdit& edit) { told = edit; });
        const qint64 between = store.revision();
        EXPECT_EQ(remote::setProperty(QString::fromLatin1(c.property), value(c.json), *c.object, store), c.remote)
            << c.what;
        // The handler keeps a reference to `told`, which ends with this pass of the loop, so it
        // has to be disconnected before the next one.
        QObject::disconnect(connection);
        EXPECT_TRUE(c.holds()) << c.what;
        EXPECT_EQ(store.revision(), between + (c.steps ? 1 : 0)) << c.what;
        // The cases on the screen and on its form stop at the revision; for the others the edit
        // must also name the property. The key is looked up by the remote's word for it, so
        // "visible" is compared by the key of the row it leads to.
        if (c.steps && c.object != screen && c.object != form) {
            EXPECT_TRUE(told.objects.value(c.object->id)
                            .keys.contains(ObjectProperties::named(*c.object, QString::fromLatin1(c.property))->key))
                << c.what;
        }
    }
    // The remote's own names are no rows of the inspector's sheet.
    const auto shown = ObjectProperties::section(*label, *store.project()).rows;
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const ObjectProperty* row) { return row->key == u"isHeading"_qs; }));
}

TEST(RemotePropertiesTest, TheRemoteSetsExactlyWhatItsSetterNamesAndNoOtherRow)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    store.showScreen(remote::screenNamed(u"ScreenNewContact"_qs, store));
    auto label = added<KLabel>(store, ObjectKind::label);
    auto slider = added<KSlider>(store, ObjectKind::slider);
    auto list = added<KListBox>(store, ObjectKind::listBox);
    // The starting style and step are kept because the first two cases must leave them exactly so.
    const KLabel::Style style = label->style;
    const double step = slider->step;

    struct Case
    {
        const char* what;
        KelvasterObjectPtr object;
        const char* property;
        const char* json;
        Setting expected;
        std::function<bool()> holds;
    };
    // The first two properties exist on their objects but are answered as unknown, just as if the
    // class did not have them. The other four show that the same objects do take what the remote
    // has a name for, so the refusal belongs to the property and not to the object.
    const QList<Case> cases{
        {"a label's style is the inspector's alone", label, "style", "\"Big\"", Setting::unknownProperty,
         [&] { return label->style == style; }},
        {"a slider's step is the inspector's alone", slider, "step", "5", Setting::unknownProperty,
         [&] { return slider->step == step; }},
        {"a label's text is the remote's", label, "text", "\"Hello\"", Setting::set,
         [&] { return label->text == u"Hello"_qs; }},
        {"a slider's maximum is the remote's", slider, "maximum", "50", Setting::set,
         [&] { return slider->maximum == 50; }},
        {"a list box's height is the remote's", list, "height", "120", Setting::set,
         [&] { return list->height == 120; }},
        {"every object's enabled is the remote's", slider, "enabled", "false", Setting::set,
         [&] { return !slider->isEnabled; }},
    };
    for (const Case& c : cases) {
        const qint64 before = store.revision();
        EXPECT_EQ(remote::setProperty(QString::fromLatin1(c.property), value(c.json), *c.object, store), c.expected)
            << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
        // An unknown property must not count as an edit, or undo would gain a step that changes
        // nothing.
        if (c.expected == Setting::unknownProperty) {
            EXPECT_EQ(store.revision(), before) << c.what << ": nothing marked";
        }
    }

    // The same refusal is checked once more through a whole command, where it has to arrive as an
    // error text. The label's name is put into the JSON as it is, which works as long as it has no
    // quote or backslash.
    const QJsonObject answer = f.send(R"({"cmd": "set", "name": ")" + label->name.toUtf8() +
                                      R"(", "property": "style", "value": "Big"})");
    EXPECT_FALSE(answer.value(u"ok"_qs).toBool());
    EXPECT_TRUE(answer.value(u"error"_qs).toString().startsWith(u"Unknown property 'style' for "_qs))
        << answer.value(u"error"_qs).toString().toStdString();
    EXPECT_EQ(label->style, style);
}
