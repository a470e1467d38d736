// Every control kind written and read back: exactly its keys at the defaults, every key away from
// them, and the sentence of a value that cannot be read.
#include "core/models/objects/KApp.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/values/ListOrder.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

using Decoder = std::expected<KelvasterObjectPtr, JsonError> (*)(const QJsonObject&);

// Gives the decoders of all kinds one signature, so that a plain function pointer in the case
// tables can stand for any of them. JsonReader::decode runs the lambda and returns either the
// object or the error met while reading.
template <class T> std::expected<KelvasterObjectPtr, JsonError> decodeAs(const QJsonObject& object)
{
    // The conversion to the base pointer has to happen inside the lambda: passing T::decode
    // directly would give a result typed for T, which doesn't fit Decoder.
    return JsonReader::decode(object, [](JsonReader& r) { return KelvasterObjectPtr(T::decode(r)); });
}

using kv::test::parse;

// The round trip compares the id as text, so it is spelled exactly as encode writes it: upper
// case, with dashes and without braces.
const char* const baseId = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

// The base keys of an object named "Thing", with the own keys added.
QJsonObject withBase(const char* ownKeys, const QString& kind = {})
{
    // The own keys go in first and the base keys after them, so a base key among the own keys is
    // overwritten here.
    QJsonObject object = parse(ownKeys);
    object.insert(u"id", QString::fromLatin1(baseId));
    object.insert(u"name", u"Thing"_qs);
    object.insert(u"isVisible", true);
    object.insert(u"isEnabled", true);
    // The kind is added only on request. The decoders are called both with and without it, so they
    // must not depend on it.
    if (!kind.isEmpty()) object.insert(u"kind", kind);
    return object;
}

QString text(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted, so the order in which the tables list them doesn't
    // matter, and line breaks inside the raw strings vanish in the compact form. Comparing texts
    // also makes a failed case readable.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// One row for each kind of control. All three JSON texts leave out the base keys and the kind,
// which withBase adds. A new kind needs a row here, and a new key needs its place in defaultsOut,
// full or both.
struct CodingCase
{
    // Used three times: as the expected kindName, as the "kind" value in the JSON and as the name
    // of the test. It therefore has to be unique and made of characters that GoogleTest accepts in
    // names.
    const char* kind;
    Decoder decode;
    // May also hold keys the kind doesn't know, to show that they are dropped: Divider is given a
    // height and a caption, App a number of columns, and both write nothing of their own.
    const char* minimalIn;   // own keys read: nothing but what is required
    // Keys that are left out while unset, such as boundTable, must not appear here, since the
    // comparison is exact.
    const char* defaultsOut; // own keys written after reading minimalIn
    const char* full;        // every own key away from its default; written back unchanged
};

// Unset and empty are different things in several rows. TextField writes no type or scale until
// they are set, yet a scale of 0 is written; Label writes both in any case. The empty optionsTable
// of Picker, the groupByColumn 0 of ListBox, its empty row and the empty looksFor of Camera all
// have to survive. sortsOnHeaderTap appears only once it is false. PhotoGrid keeps a column count
// of 0.
const CodingCase codingCases[] = {
    {"Label", decodeAs<KLabel>, R"({"text":"Hi"})",
     R"({"text":"Hi","style":"Body","type":"text","scale":2,"isHeading":false})",
     R"({"text":"Hi","style":"Heading","type":"amount","scale":0,"isHeading":true})"},
    {"TextField", decodeAs<KTextField>, "{}",
     R"({"text":"","placeholder":"","caption":"","isRequired":false,"isSearch":false})",
     R"({"text":"a","placeholder":"p","caption":"c","isRequired":true,"isSearch":true,"type":"decimal","scale":0})"},
    {"TextArea", decodeAs<KTextArea>, "{}",
     R"({"text":"","placeholder":"","caption":"","isRequired":false,"isSearch":false,"height":96})",
     R"({"text":"a","placeholder":"p","caption":"c","isRequired":true,"isSearch":true,"type":"date","scale":4,"height":150})"},
    {"Button", decodeAs<KButton>, R"({"caption":"Go"})", R"({"caption":"Go","style":"Filled"})",
     R"({"caption":"Go","style":"Tinted"})"},
    {"Switch", decodeAs<KSwitch>, "{}", R"({"value":false,"caption":""})",
     R"({"value":true,"caption":"On"})"},
    {"Slider", decodeAs<KSlider>, "{}",
     R"({"value":50,"minimum":0,"maximum":100,"caption":"","style":"Slider","step":1})",
     R"({"value":3,"minimum":1,"maximum":9,"caption":"c","style":"Stepper","step":0.5})"},
    {"Picker", decodeAs<KPicker>, "{}", R"({"options":[],"selectedIndex":0,"caption":"","style":"Menu"})",
     R"({"options":["a","b"],"selectedIndex":1,"caption":"c","style":"Segments","optionsTable":"","optionsColumn":"Colour"})"},
    {"DatePicker", decodeAs<KDatePicker>, "{}", R"({"date":"2026-01-01T00:00:00Z","caption":""})",
     R"({"date":"2025-03-05T09:07:00Z","caption":"When","mode":"Date & Time"})"},
    {"ImageView", decodeAs<KImageView>, "{}",
     R"({"imageName":"photo","height":120,"symbolColor":"8A8A8E","backgroundColor":"E9E9EB","shape":"Rounded"})",
     R"({"imageName":"logo.png","height":80,"symbolColor":"FF0000","backgroundColor":"000000","shape":"None"})"},
    {"Divider", decodeAs<KDivider>, R"({"height":3,"caption":"ignored"})", "{}", "{}"},
    {"Spacer", decodeAs<KSpacer>, "{}", R"({"height":24})", R"({"height":10})"},
    {"Timer", decodeAs<KTimer>, "{}",
     R"({"interval":1,"startsOnItsOwn":true,"face":"Hidden","size":34,"caption":""})",
     R"({"interval":0.5,"startsOnItsOwn":false,"face":"Elapsed","size":20,"caption":"t"})"},
    {"ListBox", decodeAs<KListBox>, "{}",
     R"({"columnHeadings":["Column 1"],"rows":[],"height":200,"showsHeader":true,"columnWidths":[]})",
     R"({"columnHeadings":["A","B"],"boundTable":"T","rows":[["1","2"],[]],"height":300,"showsHeader":false,
         "columnWidths":[2,1],"groupByColumn":0,"sortsOnHeaderTap":false})"},
    {"Calendar", decodeAs<KCalendar>, "{}",
     R"({"dateColumn":"Date","timeColumn":"Time","titleColumn":"Subject","subtitleColumn":"","mode":"Month",
         "height":420,"showsWeekNumbers":true})",
     R"({"boundTable":"Visits","dateColumn":"Day","timeColumn":"From","endTimeColumn":"To","titleColumn":"Who",
         "subtitleColumn":"Room","mode":"Week","height":500,"showsWeekNumbers":false})"},
    {"Chart", decodeAs<KChart>, "{}",
     R"({"labelColumn":"","valueColumn":"","style":"Bars","caption":"","height":220,"tint":"0A6CFF"})",
     R"({"boundTable":"Sales","labelColumn":"Month","valueColumn":"Total","style":"Line","caption":"c",
         "height":300,"tint":"FF0000"})"},
    {"PhotoGrid", decodeAs<KPhotoGrid>, "{}",
     R"({"imageColumn":"","captionColumn":"","columns":3,"caption":"","height":260})",
     R"({"boundTable":"P","imageColumn":"Photo","captionColumn":"Name","columns":0,"caption":"c","height":100})"},
    {"Gantt", decodeAs<KGantt>, "{}",
     R"({"titleColumn":"Title","startColumn":"Start","endColumn":"End","groupColumn":"","progressColumn":"",
         "afterColumn":"","colorColumn":"","lockedColumn":"","scale":"Days","caption":"","height":360,
         "isDraggable":true,"showsToday":true})",
     R"({"boundTable":"Plan","titleColumn":"Task","startColumn":"From","endColumn":"To","groupColumn":"Team",
         "progressColumn":"Done","afterColumn":"Depends on","colorColumn":"Tint","lockedColumn":"Fixed",
         "scale":"Months","caption":"c","height":200,"isDraggable":false,"showsToday":false})"},
    {"Canvas", decodeAs<KCanvas>, "{}",
     R"({"caption":"","height":340,"keepsAspect":true,"background":"","isDrawable":false,"penColor":"1C1C1E",
         "penWidth":8,"scaleLow":"","scaleHigh":""})",
     R"({"boundTable":"Shapes","caption":"c","height":100,"keepsAspect":false,"background":"FFFFFF",
         "isDrawable":true,"penColor":"FF0000","penWidth":2,"scaleLow":"00FF00","scaleHigh":"FF0000"})"},
    {"Map", decodeAs<KMap>, "{}",
     R"({"caption":"","height":320,"latitudeColumn":"Latitude","longitudeColumn":"Longitude",
         "addressColumn":"Address","titleColumn":"","subtitleColumn":"","colorColumn":"","style":"Standard",
         "showsUserLocation":true,"fitsPins":true,"showsRoute":false,"pinsDraggable":false})",
     R"({"boundTable":"Shops","caption":"c","height":200,"latitudeColumn":"Lat","longitudeColumn":"Lon",
         "addressColumn":"Street","titleColumn":"Name","subtitleColumn":"Kind","colorColumn":"Tint",
         "style":"Satellite","showsUserLocation":false,"fitsPins":false,"showsRoute":true,"pinsDraggable":true,
         "pins":[["Home","","48.1","11.5"]],"startPlace":"Munich"})"},
    {"Model", decodeAs<KModel>, "{}",
     R"({"caption":"","height":320,"file":"","background":"","scaleLow":"","scaleHigh":"","startView":"iso",
         "isTurnable":true,"showsInSpaceButton":false})",
     R"({"boundTable":"Parts","caption":"c","height":100,"file":"engine.usdz","background":"000000",
         "scaleLow":"0000FF","scaleHigh":"FF0000","startView":"selection","isTurnable":false,
         "showsInSpaceButton":true})"},
    {"Camera", decodeAs<KCamera>, "{}",
     R"({"caption":"","height":360,"looksFor":["Barcodes","Text"],"modelFile":"","oncePerValue":true,
         "keepsFrames":false,"highlight":"Frames with names","minimumConfidence":0.5,"usesFrontCamera":false,
         "torch":false})",
     R"({"boundTable":"Finds","caption":"c","height":200,"looksFor":[],"modelFile":"fruit.mlmodel",
         "oncePerValue":false,"keepsFrames":true,"highlight":"Nothing","minimumConfidence":0.8,
         "usesFrontCamera":true,"torch":true})"},
    {"Document", decodeAs<KDocument>, "{}",
     R"({"source":"File","file":"","address":"","column":"","caption":"","height":420,"showsThumbnails":true,
         "showsSearch":true,"showsPageNumber":true,"links":"Open in the viewer"})",
     R"({"source":"Column of the selected row","file":"a.pdf","address":"https://example.com","boundTable":"Docs",
         "column":"File","sourceObjectID":"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9","caption":"c","height":300,
         "showsThumbnails":false,"showsSearch":false,"showsPageNumber":false,"links":"Ask the app"})"},
    {"App", decodeAs<KApp>, R"({"columns":4})", "{}", "{}"},
    {"Areas", decodeAs<KAreaGrid>, "{}", R"({"areaIDs":[],"style":"Cards","columns":2,"showsSubtitle":true})",
     R"({"areaIDs":["00000000-0000-0000-0000-00000000000A"],"style":"Rows","columns":3,"showsSubtitle":false})"},
    {"Settings", decodeAs<KSettingsList>, "{}", R"({"groups":[]})", R"({"groups":["General","Sound"]})"},
};

// The fixture is empty and only ties the table to the tests. Its instances are registered under
// the prefix AllKinds/, so the plain tests further down that use the name ControlCoding form a
// suite of their own.
class ControlCoding : public testing::TestWithParam<CodingCase>
{
};

TEST_P(ControlCoding, DefaultsWriteExactlyTheUnconditionalKeys)
{
    const CodingCase& c = GetParam();
    // No kind is passed in, so the one in the written text has to come from the object itself.
    const auto object = c.decode(withBase(c.minimalIn));
    // Stops the case here when decoding fails, because the next lines dereference the result; the
    // message then shows the reader's own sentence.
    ASSERT_TRUE(object.has_value()) << object.error().sentence().toStdString();
    EXPECT_EQ((*object)->kindName(), QString::fromLatin1(c.kind));
    // Comparing the whole text catches a missing key, an extra key and a changed default alike.
    EXPECT_EQ(text((*object)->encode()), text(withBase(c.defaultsOut, QString::fromLatin1(c.kind))));
}

TEST_P(ControlCoding, EveryKeyAwayFromItsDefaultComesBackUnchanged)
{
    const CodingCase& c = GetParam();
    // Here the kind goes in as well, because the same object serves as input and as expected
    // output.
    const QJsonObject full = withBase(c.full, QString::fromLatin1(c.kind));
    const auto object = c.decode(full);
    ASSERT_TRUE(object.has_value()) << object.error().sentence().toStdString();
    // The test is only as good as the row. A key left at its default would pass even if decode
    // ignored it, and a key that is written only when set would go unnoticed if the row didn't
    // list it. One that is always written fails the comparison when it is left out.
    EXPECT_EQ(text((*object)->encode()), text(full));
}

// Names each instance after its kind instead of a running number, so a failure reads
// AllKinds/ControlCoding and so on, ending in /Slider.
INSTANTIATE_TEST_SUITE_P(AllKinds, ControlCoding, testing::ValuesIn(codingCases),
                         [](const auto& info) { return std::string(info.param.kind); });

// One broken input and the full sentence the user would get for it. A kind may have several rows,
// as Label and ListBox do.
struct FailureCase
{
    // Only names the test and is never compared, but it must be unique within the table.
    const char* name;
    Decoder decode;
    // Just one key is wrong in each row, so it is clear which one the sentence must name. Required
    // keys that aren't under test have to be present: the Label rows on style and type give a
    // text, or that would be missing too.
    const char* ownKeys;
    const char* sentence;
};

// The rows show that nothing is converted: "2" is no whole number, 1.5 is not cut to 1, 1 is not
// true and true is no number. Keys and raw values are matched with their case, so "Text" doesn't
// supply "text" and "elapsed" is not "Elapsed". List positions count from 0, which makes
// rows[1][1] the second cell of the second row. A UUID in braces is refused, although QUuid writes
// that form by default.
const FailureCase failureCases[] = {
    {"LabelWithoutText", decodeAs<KLabel>, R"({"Text":"Hi"})", "The value “text” is missing."},
    {"LabelStyle", decodeAs<KLabel>, R"({"text":"a","style":"Huge"})",
     "The value “style” cannot be read: “Huge” is not one of its known values."},
    {"LabelType", decodeAs<KLabel>, R"({"text":"a","type":"Money"})",
     "The value “type” cannot be read: “Money” is not one of its known values."},
    {"TextFieldScale", decodeAs<KTextField>, R"({"scale":"2"})",
     "The value “scale” should be a whole number."},
    {"TextAreaHeight", decodeAs<KTextArea>, R"({"height":"tall"})", "The value “height” should be a number."},
    {"ButtonWithoutCaption", decodeAs<KButton>, R"({"style":"Plain"})", "The value “caption” is missing."},
    {"SwitchValue", decodeAs<KSwitch>, R"({"value":1})", "The value “value” should be true or false."},
    {"SliderStyle", decodeAs<KSlider>, R"({"style":"Knob"})",
     "The value “style” cannot be read: “Knob” is not one of its known values."},
    {"PickerSegmented", decodeAs<KPicker>, R"({"style":"Segmented"})",
     "The value “style” cannot be read: “Segmented” is not one of its known values."},
    {"PickerOption", decodeAs<KPicker>, R"({"options":["a",2]})", "The value “options[1]” should be a text."},
    {"DatePickerMode", decodeAs<KDatePicker>, R"({"mode":"dateAndTime"})",
     "The value “mode” cannot be read: “dateAndTime” is not one of its known values."},
    {"ImageShape", decodeAs<KImageView>, R"({"shape":"Square"})",
     "The value “shape” cannot be read: “Square” is not one of its known values."},
    {"SpacerHeight", decodeAs<KSpacer>, R"({"height":true})", "The value “height” should be a number."},
    {"TimerFace", decodeAs<KTimer>, R"({"face":"elapsed"})",
     "The value “face” cannot be read: “elapsed” is not one of its known values."},
    {"ListBoxHeadings", decodeAs<KListBox>, R"({"columnHeadings":["A",1]})",
     "The value “columnHeadings[1]” should be a text."},
    {"ListBoxRowCell", decodeAs<KListBox>, R"({"rows":[["a"],["b",3]]})",
     "The value “rows[1][1]” should be a text."},
    {"ListBoxRow", decodeAs<KListBox>, R"({"rows":["a"]})", "The value “rows[0]” should be a list."},
    {"ListBoxGroup", decodeAs<KListBox>, R"({"groupByColumn":1.5})",
     "The value “groupByColumn” should be a whole number."},
    {"CalendarMode", decodeAs<KCalendar>, R"({"mode":"Year"})",
     "The value “mode” cannot be read: “Year” is not one of its known values."},
    {"ChartStyle", decodeAs<KChart>, R"({"style":"Pie"})",
     "The value “style” cannot be read: “Pie” is not one of its known values."},
    {"PhotoGridColumns", decodeAs<KPhotoGrid>, R"({"columns":"3"})",
     "The value “columns” should be a whole number."},
    {"GanttScale", decodeAs<KGantt>, R"({"scale":"Years"})",
     "The value “scale” cannot be read: “Years” is not one of its known values."},
    {"CanvasPenColor", decodeAs<KCanvas>, R"({"penColor":255})", "The value “penColor” should be a text."},
    {"MapStyle", decodeAs<KMap>, R"({"style":"Terrain"})",
     "The value “style” cannot be read: “Terrain” is not one of its known values."},
    {"ModelStartView", decodeAs<KModel>, R"({"startView":"Iso"})",
     "The value “startView” cannot be read: “Iso” is not one of its known values."},
    {"CameraDetector", decodeAs<KCamera>, R"({"looksFor":["Text","QR codes"]})",
     "The value “looksFor[1]” cannot be read: “QR codes” is not one of its known values."},
    {"CameraHighlight", decodeAs<KCamera>, R"({"highlight":"labels"})",
     "The value “highlight” cannot be read: “labels” is not one of its known values."},
    {"DocumentSourceObject", decodeAs<KDocument>,
     R"({"sourceObjectID":"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"})",
     "The value “sourceObjectID” cannot be read: “{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}” is not a UUID."},
    {"DocumentLinks", decodeAs<KDocument>, R"({"links":"Open in Chrome"})",
     "The value “links” cannot be read: “Open in Chrome” is not one of its known values."},
    {"AreaGridIds", decodeAs<KAreaGrid>, R"({"areaIDs":["nope"]})",
     "The value “areaIDs[0]” cannot be read: “nope” is not a UUID."},
    {"AreaGridStyle", decodeAs<KAreaGrid>, R"({"style":"Grid"})",
     "The value “style” cannot be read: “Grid” is not one of its known values."},
    {"SettingsGroups", decodeAs<KSettingsList>, R"({"groups":"General"})",
     "The value “groups” should be a list."},
    {"BaseName", decodeAs<KDivider>, R"({"name":7})", "The value “name” should be a text."},
};

// A fixture of its own, because a parameterised suite has a single parameter type.
class ControlFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(ControlFailure, NamesTheKeyThatCannotBeRead)
{
    const FailureCase& c = GetParam();
    // The kind is left out, since the row already names the decoder.
    QJsonObject object = withBase(c.ownKeys);
    // An own "name" in the case replaces the base one.
    const QJsonObject own = parse(c.ownKeys);
    // Only the name is put back. A row that breaks id, isVisible or isEnabled would need the same
    // step, because withBase replaces those too.
    if (own.contains(u"name")) object.insert(u"name", own.value(u"name"));
    const auto decoded = c.decode(object);
    // Has to be an assertion that ends the test, since error() may only be called on a result that
    // holds no value.
    ASSERT_FALSE(decoded.has_value());
    // The sentences contain curly quotes, so they must be read as UTF-8; Latin-1, which is enough
    // for the kind names, would garble them.
    EXPECT_EQ(decoded.error().sentence(), QString::fromUtf8(c.sentence));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ControlFailure, testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlCoding, LabelStyleWinsOverTheHeadingFlag)
{
    // isHeading is consulted only when there is no style. On writing it follows the style alone,
    // so Big with a true flag is written back as false, and a label read from the flag alone comes
    // out as Heading with the flag true.
    struct Case
    {
        const char* ownKeys;
        KLabel::Style style;
        bool writtenHeading;
    };
    const Case cases[] = {
        {R"({"text":"a","isHeading":true})", KLabel::Style::heading, true},
        {R"({"text":"a","isHeading":false})", KLabel::Style::body, false},
        {R"({"text":"a"})", KLabel::Style::body, false},
        {R"({"text":"a","style":"Big","isHeading":true})", KLabel::Style::big, false},
        {R"({"text":"a","style":"Quiet"})", KLabel::Style::quiet, false},
    };
    for (const Case& c : cases) {
        // KLabel::decode is passed directly, so the result keeps its own type and the style can be
        // read without a cast.
        const auto label = JsonReader::decode(withBase(c.ownKeys), KLabel::decode);
        ASSERT_TRUE(label.has_value()) << c.ownKeys;
        EXPECT_EQ((*label)->style, c.style) << c.ownKeys;
        EXPECT_EQ((*label)->encode().value(u"isHeading").toBool(), c.writtenHeading) << c.ownKeys;
    }
}

// Shows that the keys shared with the text field are read, that the height has its own default,
// and that the kind isn't lost when the object is used as a text field.
TEST(ControlCoding, TextAreaIsATextFieldOfItsOwnKind)
{
    const auto area = JsonReader::decode(withBase(R"({"text":"x","isSearch":true})"), KTextArea::decode);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ((*area)->height, 96);
    EXPECT_EQ((*area)->text, u"x"_qs);
    EXPECT_TRUE((*area)->isSearch);
    // The first star opens the expected, the second the pointer. Both calls below go through the
    // base type, so they must be answered by the real object for it to be saved as a TextArea.
    const KTextField& asField = **area;
    EXPECT_EQ(asField.kind(), ObjectKind::textArea);
    EXPECT_EQ(asField.kindName(), u"TextArea"_qs);
}

TEST(ControlCoding, AreaGridColumnsBelowOneReadAsOne)
{
    // Spelling out std::pair in the first element fixes the type of the list; the bare braces
    // after it convert to the same pair. 0 and -4 are raised to 1, while 1 and 5 stay as they are.
    for (const auto& [json, columns] : {std::pair{R"({"columns":0})", 1},
                                        {R"({"columns":-4})", 1},
                                        {R"({"columns":1})", 1},
                                        {R"({"columns":5})", 5}}) {
        const auto grid = JsonReader::decode(withBase(json), KAreaGrid::decode);
        ASSERT_TRUE(grid.has_value()) << json;
        EXPECT_EQ((*grid)->columns, columns) << json;
    }
}

TEST(ControlCoding, FreshObjectsTakeTheirCreationDefaults)
{
    // A new list box starts with two columns, whereas one read without headings gets a single one,
    // as its row in codingCases shows. The constructor and decode each have their own default
    // here, and changing one must not change the other.
    EXPECT_EQ(KListBox(u"List"_qs).columnHeadings, (QStringList{u"Column 1"_qs, u"Column 2"_qs}));
    const KCalendar calendar(u"Cal"_qs);
    // The end time column is unset in a new calendar, and an unset one is left out altogether
    // instead of being written as empty text.
    EXPECT_EQ(text(calendar.encode()).contains(u"endTimeColumn"), false);
    const KGantt gantt(u"Plan"_qs);
    EXPECT_EQ(gantt.titleColumn, u"Title"_qs);
    EXPECT_EQ(gantt.endColumn, u"End"_qs);
    const KCamera camera(u"Cam"_qs);
    // The same two detectors, in the same order, that a camera gets when it is read without
    // looksFor.
    EXPECT_EQ(camera.looksFor, (QList{KCamera::Detector::barcodes, KCamera::Detector::text}));
    const KDatePicker picker(u"When"_qs, QString());
    // These seconds are 2026-01-01T00:00:00Z, the date that decoding also falls back to. Comparing
    // seconds since the epoch keeps the check independent of the local time zone.
    EXPECT_EQ(picker.date.toSecsSinceEpoch(), 1767225600);
}

TEST(ListOrder, ReadsAndWritesBothKeys)
{
    const auto order = JsonReader::decode(parse(R"({"column":2,"ascending":false})"), ListOrder::decode);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(*order, (ListOrder{2, false}));
    // The keys come out in alphabetical order, so ascending stands before column although it was
    // read second.
    EXPECT_EQ(text(order->encode()), u"{\"ascending\":false,\"column\":2}"_qs);
    // Differs in the direction alone, so equality has to take both fields into account.
    EXPECT_NE(*order, (ListOrder{2, true}));
    // Both keys are required, with no default for either, and a null column counts as unreadable
    // and not as 0.
    for (const char* broken :
         {R"({"column":2})", R"({"ascending":true})", R"({"column":null,"ascending":true})"})
        EXPECT_FALSE(JsonReader::decode(parse(broken), ListOrder::decode).has_value()) << broken;
}

} // namespace
