/*
 * Pins down which steps StepSuggestions offers for a control and a trigger, and in what order.
 * FieldApp builds one screen and a project whose tables, columns and setting the offers can refer
 * to, and its titles method reduces the offers to their titles. A table of cases runs through one
 * parameterized test; the plain tests after it call make on an offer and inspect the step it
 * builds, or try the column name helpers alone.
 */
#include "core/authoring/suggestions/StepSuggestions.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using T = ActionTrigger;
using V = ActionVerb;

// One screen holding one control of every kind that has a family of its own.
struct FieldApp
{
    // Must stay the first member: members are initialised in the order they are declared, and each
    // control below is placed with this screen.
    KScreenPtr screen = kv::test::screen(u"Field"_qs);
    KelvasterObjectPtr readout = kv::test::place<KLabel>(screen, u"Readout"_qs, QString());
    KelvasterObjectPtr note = kv::test::place<KTextField>(screen, u"Note"_qs);
    KelvasterObjectPtr visits = kv::test::place<KListBox>(screen, u"Visits"_qs, u"Visits"_qs);
    KelvasterObjectPtr dark = kv::test::place<KSwitch>(screen, u"Dark"_qs, u"dark mode"_qs);
    // Kept as a KPicker because the constructor sets optionsTable on it. With that type it does
    // not fit the member pointer in ControlCase, so the picker has a test of its own.
    std::shared_ptr<KPicker> kind = kv::test::place<KPicker>(screen, u"KindPicker"_qs, QStringList{}, u"Kind"_qs);
    KelvasterObjectPtr day = kv::test::place<KDatePicker>(screen, u"Day"_qs, QString());
    KelvasterObjectPtr level = kv::test::place<KSlider>(screen, u"Level"_qs);
    KelvasterObjectPtr photo = kv::test::place<KImageView>(screen, u"Photo"_qs);
    KelvasterObjectPtr map = kv::test::place<KMap>(screen, u"Map"_qs, u"Places"_qs);
    KelvasterObjectPtr plan = kv::test::place<KGantt>(screen, u"Plan"_qs, u"Jobs"_qs);
    KelvasterObjectPtr engine = kv::test::place<KModel>(screen, u"Engine"_qs, u"Parts"_qs);
    KelvasterObjectPtr cam = kv::test::place<KCamera>(screen, u"Cam"_qs, u"Scans"_qs);
    KelvasterObjectPtr doc = kv::test::place<KDocument>(screen, u"Doc"_qs);
    std::shared_ptr<KelvasterProject> project;

    FieldApp()
    {
        kind->optionsTable = u"Kinds"_qs;
        // Due is the only column typed as a date, but "Update note" comes before it and also
        // contains "date". The date picker case expects Due, so it fails if names are tried before
        // types. The type has to be set before the table is copied into the schema below.
        auto visitTable = kv::test::table(u"Visits"_qs, {u"Kind"_qs, u"Update note"_qs, u"Due"_qs});
        visitTable.columns[2].type = ColumnType::date;
        AppPreference preference;
        // Differs in case from the switch's "dark mode"; the offer shows the preference's own
        // spelling.
        preference.name = u"Dark Mode"_qs;
        project = KelvasterProject::make(
            u"Field"_qs, u"f"_qs,
            {.screens = {screen},
             .schema = {{kv::test::table(u"Scans"_qs, {u"Value"_qs, u"When"_qs}), visitTable,
                         kv::test::table(u"Kinds"_qs, {u"Kind"_qs, u"Price"_qs}),
                         kv::test::table(u"Places"_qs, {u"Name"_qs}), kv::test::table(u"Jobs"_qs, {u"Start"_qs}),
                         kv::test::table(u"Parts"_qs, {u"Part"_qs, u"Weight"_qs})}},
             .preferences = {preference}});
    }

    QStringList titles(const KelvasterObjectPtr& object, ActionTrigger trigger) const
    {
        QStringList result;
        for (const auto& offer : StepSuggestions::offers(StepOwner::handler(object->id, trigger), screen, *project))
            result.append(offer.title);
        return result;
    }
};

struct ControlCase
{
    const char* name;
    // A pointer to a member lets the table name a control before any FieldApp exists; the test
    // applies it to the app it has just built.
    KelvasterObjectPtr FieldApp::* object;
    ActionTrigger trigger;
    QStringList titles;
};

class ControlFamilies : public ::testing::TestWithParam<ControlCase>
{};

TEST_P(ControlFamilies, GiveTheirOffersInOrder)
{
    const FieldApp app;
    // Compares whole lists, so an extra, missing or reordered offer fails the case, not just a
    // changed title.
    EXPECT_EQ(app.titles(app.*(GetParam().object), GetParam().trigger), GetParam().titles);
}

// The rows with OtherTrigger in their name cover a trigger the control has no special offers for:
// the map still offers to center itself, while the Gantt chart and the camera come down to "Show a
// message". The camera's recognised case expects Visits although Scans, the table the camera was
// placed with, stands first in the schema.
const ControlCase controlCases[] = {
    {"Switch", &FieldApp::dark, T::valueChanged,
     {u"Remember this switch as the setting Dark Mode"_qs, u"Show Note only while this is on"_qs,
      u"Enable Note only while this is on"_qs}},
    {"DatePickerFiltersByTheDateTypedColumn", &FieldApp::day, T::dateSelected,
     {u"Show in Visits only rows whose Due is this day"_qs}},
    {"Slider", &FieldApp::level, T::valueChanged, {u"Show the value in Readout"_qs}},
    {"ImageViewOnAnyTrigger", &FieldApp::photo, T::appears, {u"Pick a photo into Photo"_qs}},
    {"MapAppears", &FieldApp::map, T::appears,
     {u"Center Map on my location"_qs, u"Set a pin where the phone is"_qs, u"Follow the phone on Map"_qs,
      u"Load the rows of Places into Map"_qs, u"Take in every pin"_qs}},
    {"MapHeld", &FieldApp::map, T::mapHeld,
     {u"Set a pin where the map was held"_qs, u"Put the tapped place's address into Note"_qs,
      u"Zoom Map to the street"_qs}},
    {"MapPinTapped", &FieldApp::map, T::rowSelected,
     {u"Zoom Map to the street"_qs, u"Open directions to the tapped pin"_qs,
      u"Put the distance to the pin into Readout"_qs, u"Remove the tapped pin"_qs}},
    {"MapRegionChanged", &FieldApp::map, T::regionChanged,
     {u"Search cafés around what the map shows"_qs, u"Remove every pin"_qs}},
    {"MapOtherTrigger", &FieldApp::map, T::tapped, {u"Center Map on my location"_qs}},
    {"GanttBarMoved", &FieldApp::plan, T::rowMoved, {u"Write the moved bar's dates back into Jobs"_qs}},
    {"GanttOtherTrigger", &FieldApp::plan, T::tapped, {u"Show a message"_qs}},
    {"ModelPartTapped", &FieldApp::engine, T::rowSelected,
     {u"Show only the part that was tapped"_qs, u"Put the tapped part's Part into Readout"_qs}},
    {"ModelPartHeld", &FieldApp::engine, T::rowHeld,
     {u"Show every part again"_qs, u"Send the picked part's file"_qs}},
    {"ModelAppears", &FieldApp::engine, T::appears, {u"Load the parts from Parts"_qs}},
    {"CameraRecognisedSkipsItsOwnTable", &FieldApp::cam, T::recognized,
     {u"Look the recognised value up in Visits and put its Update note into Note"_qs}},
    {"CameraOtherTrigger", &FieldApp::cam, T::photoTaken, {u"Show a message"_qs}},
    {"DocumentLinkTapped", &FieldApp::doc, T::linkTapped, {u"Open the tapped link"_qs}},
    {"DocumentOpened", &FieldApp::doc, T::documentOpened, {u"Share the file it is showing"_qs}},
};

// The name of a case becomes the end of the test name, as in
// Controls/ControlFamilies.GiveTheirOffersInOrder/Switch. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controls, ControlFamilies, ::testing::ValuesIn(controlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlFamilies, PickerLooksUpItsOptionsTableAndFiltersTheList)
{
    const FieldApp app;
    const auto offers = StepSuggestions::offers(StepOwner::handler(app.kind->id, T::valueChanged), app.screen, *app.project);
    ASSERT_EQ(offers.size(), 2);
    EXPECT_EQ(offers.at(0).title, u"Look the picked Kind up in Kinds and put its Price into Note"_qs);
    EXPECT_EQ(offers.at(1).title, u"Show in Visits only rows whose Kind is the picked value"_qs);
    // The offer is a recipe until make is called. The step reads the picker's value, searches for
    // it in the column Kind, and sends the Price of the row to Note.
    const auto look = offers.at(0).make().first();
    EXPECT_EQ(look->verb, V::lookupValue);
    EXPECT_EQ(look->targetObjectID, app.note->id);
    EXPECT_EQ(look->valueRef->objectID, app.kind->id);
    EXPECT_EQ(look->columnName, u"Kind"_qs);
    EXPECT_EQ(look->resultColumn, u"Price"_qs);
}

TEST(ControlFamilies, MapStepsCarryTheirFixedWordsAndNumbers)
{
    const FieldApp app;
    const auto offers = StepSuggestions::offers(StepOwner::handler(app.map->id, T::regionChanged), app.screen, *app.project);
    const auto search = offers.at(0).make().first();
    EXPECT_EQ(search->verb, V::searchPlaces);
    // The search word is fixed and singular, while the offer's title speaks of "cafés"; the two
    // texts are separate and can change independently.
    EXPECT_EQ(search->stringValue, u"Café"_qs);
    EXPECT_EQ(search->numberValue, 2000);
    EXPECT_EQ(search->option, u"Around the map's centre"_qs);
    const auto held = StepSuggestions::offers(StepOwner::handler(app.map->id, T::mapHeld), app.screen, *app.project);
    EXPECT_EQ(held.at(0).make().first()->option, u"Where the map was tapped"_qs);
    const auto appears = StepSuggestions::offers(StepOwner::handler(app.map->id, T::appears), app.screen, *app.project);
    EXPECT_EQ(appears.at(0).why, u"Asks for the location the first time"_qs);
}

TEST(ControlFamilies, SwitchWithoutAScreenOnlyRemembers)
{
    const FieldApp app;
    // With a null screen there is no Note to show or enable, so two of the three offers in the
    // Switch case drop out. The remaining one needs only the project's preference.
    const auto offers = StepSuggestions::offers(StepOwner::handler(app.dark->id, T::valueChanged), nullptr, *app.project);
    ASSERT_EQ(offers.size(), 1);
    const auto step = offers.first().make().first();
    EXPECT_EQ(step->verb, V::setSetting);
    EXPECT_EQ(step->targetPreference, u"Dark Mode"_qs);
    EXPECT_EQ(step->valueRef->property, ValueRef::Property::value);
}

TEST(ControlFamilies, DateLikeNamesWhenNoColumnIsADate)
{
    // The first match in list order wins, and "date" inside "Update" is enough for one, so "Datum"
    // is not reached. This is the guess by name that a column typed as a date makes unnecessary.
    EXPECT_EQ(StepSuggestions::firstDateLikeName({u"Name"_qs, u"Update note"_qs, u"Datum"_qs}), u"Update note"_qs);
    EXPECT_FALSE(StepSuggestions::firstDateLikeName({u"Name"_qs}).has_value());
    // Both columns carry the key's name, so a duplicate of the key does not count as another
    // column and the result is empty.
    EXPECT_FALSE(StepSuggestions::firstOtherColumn({u"Key"_qs, u"Key"_qs}, u"Key"_qs).has_value());
}

} // namespace
