/*
 * Checks how objects are read from and written to JSON, and how a scroll form's fields are
 * rearranged. KelvasterObjectFactory::decodeObject picks the class from the "kind" key, while
 * JsonReader::decode runs the decode function of one given class; both return either the object or
 * a JsonError whose path leads to the offending key. The screen tests lay single keys over a valid
 * base screen, so a failure can be traced to the key that was changed. The move and shift tests
 * build a new form for each case, because those calls change the form in place.
 */
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using kv::test::parse;

// Going through JsonReader makes error paths start at the screen, as in
// "scrollForm.fields[0].kind".
std::expected<std::shared_ptr<KScreen>, JsonError> readScreen(const QJsonObject& json)
{
    return JsonReader::decode(json, KScreen::decode);
}

// The extra keys go in last, and QJsonObject::insert replaces an existing key, so a test can swap
// out a whole part such as "scrollForm".
QJsonObject screenJson(const QJsonObject& extra = {})
{
    QJsonObject json{
        {u"kind"_qs, u"Screen"_qs},
        {u"name"_qs, u"Home"_qs},
        {u"title"_qs, u"Home"_qs},
        {u"navigationBar"_qs, parse(R"({"kind":"NavigationBar","name":"NavigationBar","title":"Home"})")},
        {u"scrollForm"_qs, parse(R"({"kind":"ScrollForm","name":"ScrollForm"})")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

TEST(ObjectFactory, EveryKindRoundTripsAsItsOwnClass)
{
    // The loop takes its kinds from the enum, so a kind added there is tested without touching
    // this code.
    for (ObjectKind kind : allCases<ObjectKind>()) {
        KelvasterObjectPtr object = KelvasterObjectFactory::makeNew(kind, u"Thing"_qs);
        // For the screen kind makeNew returns a label, as MakeNewDefaults shows, so a real screen
        // has to be made here or its round trip would go untested.
        if (kind == ObjectKind::screen) object = KScreen::make(u"Thing"_qs, u"Thing"_qs);
        const QJsonObject json = object->encode();
        auto back = KelvasterObjectFactory::decodeObject(json);
        // This must stop the test on failure, because the result is dereferenced below.
        ASSERT_TRUE(back.has_value())
            << rawText(kind).toStdString() << " " << back.error().sentence().toStdString();
        EXPECT_EQ((*back)->kind(), object->kind());
        // Comparing the JSON written again covers the encoded properties of each class without
        // needing an equality operator for it.
        EXPECT_EQ((*back)->encode(), json) << rawText(kind).toStdString();
        EXPECT_EQ((*back)->id, object->id);
    }
}

TEST(ObjectFactory, KindIsReadExactly)
{
    // Kind and name are enough here; the remaining properties may be absent.
    auto divider = KelvasterObjectFactory::decodeObject(parse(R"({"kind":"Divider","name":"Line"})"));
    ASSERT_TRUE(divider.has_value());
    EXPECT_EQ((*divider)->kind(), ObjectKind::divider);
    EXPECT_EQ((*divider)->name, u"Line"_qs);

    // The kind is matched with its capitals, and the error points at the key that held the wrong
    // text.
    auto lower = KelvasterObjectFactory::decodeObject(parse(R"({"kind":"divider","name":"Line"})"));
    ASSERT_FALSE(lower.has_value());
    EXPECT_EQ(lower.error().path, u"kind"_qs);
    auto none = KelvasterObjectFactory::decodeObject(parse(R"({"name":"Line"})"));
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().kind, JsonError::Kind::missingKey);
    // A number as kind is refused, not converted to text.
    EXPECT_FALSE(KelvasterObjectFactory::decodeObject(parse(R"({"kind":3,"name":"Line"})")).has_value());
}

TEST(ObjectFactory, TextAreaStaysATextArea)
{
    KScrollForm form(u"ScrollForm"_qs);
    // The object passes through the form, so this covers the nested path where the form decodes
    // its own fields.
    form.append(KelvasterObjectFactory::makeNew(ObjectKind::textArea, u"Notes"_qs));
    const QJsonObject json = form.encode();
    EXPECT_EQ(json.value(u"fields").toArray().at(0).toObject().value(u"kind").toString(), u"TextArea"_qs);
    auto back = JsonReader::decode(json, KScrollForm::decode);
    ASSERT_TRUE(back.has_value());
    // The cast looks at the class that was really built, which the kind text in the JSON would not
    // prove.
    ASSERT_NE(std::dynamic_pointer_cast<KTextArea>((*back)->fields.at(0)), nullptr);
}

TEST(ObjectFactory, MakeNewDefaults)
{
    // A screen cannot be a field of a form, and asking for one gives a label with the requested
    // name and the usual label text.
    auto header = KelvasterObjectFactory::makeNew(ObjectKind::screen, u"Header"_qs);
    auto label = std::dynamic_pointer_cast<KLabel>(header);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->name, u"Header"_qs);
    EXPECT_EQ(label->text, u"Label"_qs);
    // Equal names must not lead to equal ids, because fields are moved and shifted by id.
    EXPECT_NE(KelvasterObjectFactory::makeNew(ObjectKind::label, u"a"_qs)->id,
              KelvasterObjectFactory::makeNew(ObjectKind::label, u"a"_qs)->id);

    auto picker =
        std::dynamic_pointer_cast<KPicker>(KelvasterObjectFactory::makeNew(ObjectKind::picker, u"p"_qs));
    ASSERT_TRUE(picker);
    // The selected index 0 refers to "Option 1", so a new picker starts with a valid choice.
    EXPECT_EQ(picker->options, (QStringList{u"Option 1"_qs, u"Option 2"_qs, u"Option 3"_qs}));
    EXPECT_EQ(picker->selectedIndex, 0);
    auto camera =
        std::dynamic_pointer_cast<KCamera>(KelvasterObjectFactory::makeNew(ObjectKind::camera, u"c"_qs));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->looksFor,
              (QList<KCamera::Detector>{KCamera::Detector::barcodes, KCamera::Detector::text}));
    // Reading the placeholder from the JSON avoids a cast to the text field's class.
    auto field = KelvasterObjectFactory::makeNew(ObjectKind::textField, u"f"_qs);
    EXPECT_EQ(field->encode().value(u"placeholder").toString(), u"Enter text"_qs);
}

TEST(ObjectFactory, BoundTablesAndListedRows)
{
    // A document has a boundTable member of its own, but the free function boundTable does not
    // report it, so the document does not count as bound.
    KDocument document(u"Doc"_qs);
    document.boundTable = u"Files"_qs;
    EXPECT_EQ(boundTable(document), std::nullopt);
    EXPECT_FALSE(isBound(document));
    // Being bound and listing rows are separate questions: a map can have a table and still not
    // list its rows.
    KMap map(u"Map"_qs, u"Places"_qs);
    EXPECT_TRUE(isBound(map));
    EXPECT_FALSE(listsRows(map));
    // Having a table name is what counts, not its text: a list given an empty name is bound, and
    // one given no name is not.
    KListBox list(u"List"_qs, QString());
    EXPECT_TRUE(isBound(list));
    EXPECT_TRUE(listsRows(list));
    EXPECT_FALSE(listsRows(KListBox(u"Unbound"_qs)));
}

TEST(Screen, TabBarPresenceAndShowingAreIndependent)
{
    // Without the optional keys there is no tab bar, the navigation bar is shown, and an unset
    // folder is left out when writing.
    auto plain = readScreen(screenJson());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ((*plain)->tabBar, nullptr);
    EXPECT_TRUE((*plain)->showNavigationBar);
    EXPECT_FALSE((*plain)->encode().contains(u"folder"));

    // The flag does not create a tab bar, so code that reads showTabBar must still check the
    // pointer for null. Writing the screen does not add the key either.
    auto shown = readScreen(screenJson({{u"showTabBar"_qs, true}}));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE((*shown)->showTabBar);
    EXPECT_EQ((*shown)->tabBar, nullptr);
    EXPECT_FALSE((*shown)->encode().contains(u"tabBar"));

    // Each required key is removed in turn from an otherwise valid screen, and the error path must
    // name exactly that key.
    for (const char* missing : {"navigationBar", "scrollForm", "title"}) {
        QJsonObject json = screenJson();
        json.remove(QString::fromUtf8(missing));
        auto result = readScreen(json);
        ASSERT_FALSE(result.has_value()) << missing;
        EXPECT_EQ(result.error().path, QString::fromUtf8(missing));
    }

    // "Slide" is not a known kind. One bad field fails the whole screen, and the path runs from
    // the outer key through the array index to the inner one.
    auto badField = readScreen(
        screenJson({{u"scrollForm"_qs,
                     parse(R"({"kind":"ScrollForm","name":"F","fields":[{"kind":"Slide","name":"s"}]})")}}));
    ASSERT_FALSE(badField.has_value());
    EXPECT_EQ(badField.error().path, u"scrollForm.fields[0].kind"_qs);
}

TEST(Screen, FormSpacingAndBars)
{
    // A missing spacing gives 14, while an explicit 0 is kept, so the default must depend on the
    // key being absent and not on the value being zero.
    EXPECT_EQ(JsonReader::decode(parse(R"({"kind":"ScrollForm","name":"F"})"), KScrollForm::decode)
                  .value()
                  ->spacing,
              14);
    EXPECT_EQ(
        JsonReader::decode(parse(R"({"kind":"ScrollForm","name":"F","spacing":0})"), KScrollForm::decode)
            .value()
            ->spacing,
        0);

    auto bar = JsonReader::decode(parse(R"({"kind":"NavigationBar","name":"N","title":"T"})"),
                                  KNavigationBar::decode);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ((*bar)->tintColor, u"007AFF"_qs);
    EXPECT_TRUE((*bar)->showsBackButton);
    // These keys are written even when they hold defaults or empty lists.
    for (const char* key : {"title", "tintColor", "leftButtons", "rightButtons", "showsBackButton"})
        EXPECT_TRUE((*bar)->encode().contains(QString::fromUtf8(key))) << key;

    auto button =
        JsonReader::decode(parse(R"({"kind":"BarButton","name":"B","caption":"Save"})"), KBarButton::decode);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ((*button)->style, BarButtonStyle::plain);
    EXPECT_FALSE((*button)->encode().contains(u"icon"));
    // An unknown style fails the whole button; only a missing style falls back to plain.
    EXPECT_FALSE(JsonReader::decode(parse(R"({"kind":"BarButton","name":"B","caption":"S","style":"done"})"),
                                    KBarButton::decode));

    // A tab item differs from a bar button in that it gets the icon "square" when none is given
    // and writes it out. An unset link is still left out.
    auto item =
        JsonReader::decode(parse(R"({"kind":"TabItem","name":"I","caption":"Home"})"), KTabItem::decode);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ((*item)->icon, u"square"_qs);
    EXPECT_TRUE((*item)->encode().contains(u"icon"));
    EXPECT_FALSE((*item)->encode().contains(u"linkedScreenID"));

    // The selected index is 0 although there are no items, so selectedItem must check the range
    // and return null.
    auto tabs = JsonReader::decode(parse(R"({"kind":"TabBar","name":"T"})"), KTabBar::decode);
    ASSERT_TRUE(tabs.has_value());
    EXPECT_EQ((*tabs)->selectedIndex, 0);
    EXPECT_TRUE((*tabs)->items.isEmpty());
    EXPECT_EQ((*tabs)->selectedItem(), nullptr);
}

TEST(Screen, MovingShiftingAndInsertingFields)
{
    // A new form with the fields a, b, c and d, so no case sees the moves of an earlier one.
    auto formWith = [] {
        auto form = std::make_shared<KScrollForm>(u"F"_qs);
        for (const char* n : {"a", "b", "c", "d"})
            form->append(std::make_shared<KLabel>(QString::fromUtf8(n), QString()));
        return form;
    };
    auto names = [](const KScrollForm& form) {
        QString s;
        for (const auto& f : form.fields)
            s += f->name;
        return s;
    };
    // The target is a gap counted before the field is taken out. For b at index 1, gaps 1 and 2
    // both leave the order alone, gap 3 gives "acbd" and gap 4 puts it last. Targets out of range
    // are clamped, so 99 means the end and -5 the front.
    struct Move
    {
        qint64 target;
        const char* expected;
    };
    for (const Move& m : {Move{1, "abcd"}, Move{2, "abcd"}, Move{0, "bacd"}, Move{4, "acdb"},
                          Move{99, "acdb"}, Move{-5, "bacd"}, Move{3, "acbd"}}) {
        auto form = formWith();
        form->move(form->fields[1]->id, m.target);
        EXPECT_EQ(names(*form), QString::fromUtf8(m.expected)) << m.target;
    }
    // Unlike a move, a shift past either end is ignored and not clamped: an enormous offset leaves
    // b where it is. Adding the largest qint64 to index 1 would overflow, so the range has to be
    // checked without that sum.
    struct Shift
    {
        int index;
        qint64 offset;
        const char* expected;
    };
    for (const Shift& s : {Shift{3, 1, "abcd"}, Shift{0, -1, "abcd"}, Shift{1, 1, "acbd"},
                           Shift{1, std::numeric_limits<qint64>::max(), "abcd"},
                           Shift{1, std::numeric_limits<qint64>::min(), "abcd"}}) {
        auto form = formWith();
        form->shift(form->fields[s.index]->id, s.offset);
        EXPECT_EQ(names(*form), QString::fromUtf8(s.expected)) << s.index << " " << s.offset;
    }
    auto form = formWith();
    // Insert positions are clamped like move targets: -1 becomes the front, and anything beyond
    // the size becomes the end.
    form->insert(std::make_shared<KLabel>(u"x"_qs, QString()), -1);
    form->insert(std::make_shared<KLabel>(u"y"_qs, QString()), form->fields.size() + 5);
    EXPECT_EQ(names(*form), u"xabcdy"_qs);
    // An id that no field has leaves the form unchanged.
    form->move(QUuid::createUuid(), 0);
    EXPECT_EQ(names(*form), u"xabcdy"_qs);
}

TEST(Screen, AllObjectsWalksInItsFixedOrder)
{
    auto screen = KScreen::make(u"S"_qs, u"S"_qs);
    // A new screen yields itself, its navigation bar and its scroll form.
    EXPECT_EQ(screen->allObjects().size(), 3);
    screen->navigationBar->leftButtons.append(std::make_shared<KBarButton>(u"L"_qs, u"L"_qs));
    screen->navigationBar->rightButtons.append(std::make_shared<KBarButton>(u"R1"_qs, u"R1"_qs));
    screen->navigationBar->rightButtons.append(std::make_shared<KBarButton>(u"R2"_qs, u"R2"_qs));
    screen->scrollForm->append(std::make_shared<KLabel>(u"F1"_qs, QString()));
    screen->scrollForm->append(std::make_shared<KLabel>(u"F2"_qs, QString()));
    screen->tabBar = std::make_shared<KTabBar>(
        u"T"_qs, 0, QList<std::shared_ptr<KTabItem>>{std::make_shared<KTabItem>(u"I"_qs, u"I"_qs)});
    // Hiding the tab bar must not drop it or its items from the walk.
    screen->showTabBar = false;
    QStringList names;
    for (const auto& o : screen->allObjects())
        names << o->name;
    // Each container comes before its contents, left buttons come before right ones, and the tab
    // bar with its items comes last.
    EXPECT_EQ(names, (QStringList{u"S"_qs, u"NavigationBar"_qs, u"L"_qs, u"R1"_qs, u"R2"_qs, u"ScrollForm"_qs,
                                  u"F1"_qs, u"F2"_qs, u"T"_qs, u"I"_qs}));
}
