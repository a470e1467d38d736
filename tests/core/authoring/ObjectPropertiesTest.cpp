/*
 * Tests the property table behind the inspector: which rows an object shows, what a write accepts
 * and what a refused write says. A property is found by its key, read and written through that
 * entry, and a write returns either a follow-up for the caller or an error text. Rows shown depend
 * on the object's current values, so several tests write one property and then ask for the section
 * again. Later tests cover name rules and walk over all object kinds to compare their properties
 * with a list or a trait.
 */
#include "core/authoring/ObjectProperties.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv {
namespace {

// Labels in the order in which the section shows its rows, so tests can compare the whole list or
// just its first or last entry.
QStringList propertyLabels(const ObjectSection& section)
{
    QStringList labels;
    for (const auto* row : section.rows)
        labels.append(row->label);
    return labels;
}

// Writes by key, as most tests here need it. An unknown key comes back as an error instead of a
// null pointer, so a mistyped key fails the calling test with its name in the error. Otherwise the
// result of write is passed on unchanged.
std::expected<PropertyFollowUp, QString> setProperty(KelvasterObject& object, const QString& key,
                                                     const PropertyValue& value)
{
    const auto* property = ObjectProperties::find(object, key);
    if (!property) return std::unexpected(u"no property "_qs + key);
    return ObjectProperties::write(*property, object, value);
}

TEST(ObjectProperties, ATextPropertyTakesAtMostItsLongestText)
{
    KLabel label(u"Total"_qs, u"0"_qs);
    // Exactly at the limit, which must still be accepted; the next text is far beyond it.
    const QString longest(ObjectProperties::longestPropertyText, u'x');
    ASSERT_TRUE(setProperty(label, u"text"_qs, longest));
    EXPECT_EQ(label.text.size(), ObjectProperties::longestPropertyText);
    const QString over = QString(4 * 1024 * 1024, u'y');
    const auto refused = setProperty(label, u"text"_qs, over);
    ASSERT_FALSE(refused);
    // The numbers are formatted with the default locale, as the digit grouping in the message
    // depends on it. They are written out here, so changing the limit means changing this text
    // too: 4 * 1024 * 1024 is 4194304.
    EXPECT_EQ(refused.error(), u"A text here may hold at most %1 characters, and this one has %2. Keep a longer "
                               "text in a table or a document."_qs.arg(QLocale().toString(qsizetype(100000)),
                                                                      QLocale().toString(qsizetype(4194304))));
    // A refused write must leave the former text whole, not cut the new one to fit.
    EXPECT_EQ(label.text, longest);
}

TEST(ObjectProperties, RowsAppearAsTheTypeStyleOrFaceAsksAndHiddenRowsKeepTheirValue)
{
    KLabel label(u"Total"_qs, u"0"_qs);
    EXPECT_EQ(ObjectProperties::section(label).title, u"Label");
    EXPECT_EQ(propertyLabels(ObjectProperties::section(label)),
              (QStringList{u"Text"_qs, u"Style"_qs, u"Holds"_qs}));
    ASSERT_TRUE(setProperty(label, u"type"_qs, rawText(ColumnType::amount)));
    // Written while its row is showing, so that the check below can prove that hiding the row does
    // not reset the value.
    ASSERT_TRUE(setProperty(label, u"scale"_qs, 3.0));
    EXPECT_EQ(propertyLabels(ObjectProperties::section(label)),
              (QStringList{u"Text"_qs, u"Style"_qs, u"Holds"_qs, u"Places"_qs}));
    ASSERT_TRUE(setProperty(label, u"type"_qs, rawText(ColumnType::text)));
    EXPECT_EQ(ObjectProperties::section(label).rows.size(), 3);
    // Going back to plain text removes the Places row but keeps the 3, so choosing an amount again
    // would find the earlier setting.
    EXPECT_EQ(label.scale, 3);

    KSlider slider(u"Rate"_qs);
    EXPECT_EQ(ObjectProperties::section(slider).title, u"Slider");
    // The style changes both the section's title and its rows, so the section has to be fetched
    // again after the write; one fetched earlier would not show the change.
    ASSERT_TRUE(setProperty(slider, u"style"_qs, u"Stepper"_qs));
    const ObjectSection stepper = ObjectProperties::section(slider);
    EXPECT_EQ(stepper.title, u"Stepper");
    EXPECT_EQ(propertyLabels(stepper).last(), u"Step");

    KTimer timer(u"Clock"_qs);
    EXPECT_EQ(ObjectProperties::section(timer).rows.size(), 3);
    // Choosing a face adds two rows, Caption and Size, after the three that a timer starts with.
    ASSERT_TRUE(setProperty(timer, u"face"_qs, u"Clock"_qs));
    EXPECT_EQ(
        propertyLabels(ObjectProperties::section(timer)),
        (QStringList{u"Fires every"_qs, u"Starts on its own"_qs, u"Shows"_qs, u"Caption"_qs, u"Size"_qs}));

    KTextArea area(u"Notes"_qs);
    const ObjectSection areaSection = ObjectProperties::section(area);
    EXPECT_EQ(areaSection.title, u"TextArea");
    EXPECT_EQ(propertyLabels(areaSection).first(), u"Caption");
    EXPECT_EQ(propertyLabels(areaSection).last(), u"Height");
    KTextField field(u"Name"_qs);
    EXPECT_EQ(ObjectProperties::section(field).title, u"TextField");
    // Height belongs to the text area alone. The plain text field has no such property at all,
    // which is different from having it and hiding its row.
    EXPECT_FALSE(ObjectProperties::find(field, u"height"_qs));
}

TEST(ObjectProperties, NumberSettersClampCutAndRefuse)
{
    struct Case
    {
        ObjectKind kind;
        QString key;
        double given;
        std::optional<double> stored; // none: refused
    };
    const double huge = std::numeric_limits<double>::infinity();
    const QList<Case> cases{
        {ObjectKind::timer, u"interval"_qs, 0.2, 1},
        {ObjectKind::timer, u"interval"_qs, -3, 1},
        {ObjectKind::timer, u"interval"_qs, 2.5, 2.5},
        {ObjectKind::label, u"scale"_qs, 2.7, 2},
        {ObjectKind::label, u"scale"_qs, -0.4, 0},
        {ObjectKind::tabBar, u"selectedIndex"_qs, 2.9, 2},
        {ObjectKind::tabBar, u"selectedIndex"_qs, 1e300, std::nullopt},
        {ObjectKind::textArea, u"height"_qs, -5, std::nullopt},
        {ObjectKind::spacer, u"height"_qs, huge, std::nullopt},
        {ObjectKind::slider, u"minimum"_qs, -50, -50},
        {ObjectKind::listBox, u"height"_qs, 320, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((rawText(c.kind) + u"."_qs + c.key).toStdString());
        // The factory does not make tab bars, as they belong to their screen, so this one kind is
        // built by hand.
        const KelvasterObjectPtr object =
            c.kind == ObjectKind::tabBar
                ? std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList<std::shared_ptr<KTabItem>>{})
                : KelvasterObjectFactory::makeNew(c.kind, u"Thing"_qs);
        const auto* property = ObjectProperties::find(*object, c.key);
        ASSERT_TRUE(property);
        // Taken before the write, so that a refusal can be shown to leave the value as it was.
        const PropertyValue before = property->read(*object);
        const auto written = ObjectProperties::write(*property, *object, c.given);
        if (c.stored) {
            // The message after << is evaluated only when the assertion fails. That matters here,
            // since error() may be called only on a result that holds no value.
            ASSERT_TRUE(written.has_value()) << written.error().toStdString();
            // Numbers are read back as double even where the object stores a whole number;
            // std::get would throw on another type.
            EXPECT_EQ(std::get<double>(property->read(*object)), *c.stored);
        } else {
            ASSERT_FALSE(written.has_value());
            EXPECT_EQ(property->read(*object), before);
        }
    }
    KTextArea area(u"Notes"_qs);
    // The wording is checked apart from the table above, which only tells accepted from refused.
    EXPECT_EQ(setProperty(area, u"height"_qs, -5.0).error(), u"A size cannot be negative.");
    EXPECT_EQ(setProperty(area, u"height"_qs, huge).error(), u"That number is too large to keep.");
}

TEST(ObjectProperties, SettersWithSideEffectsAndConversions)
{
    auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    // The screen's title is passed on to its navigation bar. The other way round it is not: the
    // write to the bar below leaves the screen's title alone.
    ASSERT_TRUE(setProperty(*screen, u"title"_qs, u"Open orders"_qs));
    EXPECT_EQ(screen->title, u"Open orders");
    EXPECT_EQ(screen->navigationBar->title, u"Open orders");
    ASSERT_TRUE(setProperty(*screen->navigationBar, u"title"_qs, u"Bar only"_qs));
    EXPECT_EQ(screen->title, u"Open orders");

    // A tab bar is made by the window's command; the setter only says so.
    EXPECT_EQ(setProperty(*screen, u"showTabBar"_qs, true), PropertyFollowUp::addTabBar);
    EXPECT_TRUE(screen->showTabBar);
    screen->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList<std::shared_ptr<KTabItem>>{});
    EXPECT_EQ(setProperty(*screen, u"showTabBar"_qs, true), PropertyFollowUp::none);
    // A dotted key reaches a property of the screen's form through the screen itself.
    ASSERT_TRUE(setProperty(*screen, u"scrollForm.spacing"_qs, 20.0));
    EXPECT_EQ(screen->scrollForm->spacing, 20);
    EXPECT_TRUE(ObjectProperties::section(*screen).rows.size() == 4);
    EXPECT_TRUE(ObjectProperties::commonRows(*screen).isEmpty());
    EXPECT_EQ(ObjectProperties::commonRows(*screen->navigationBar).size(), 2);

    auto& bar = *screen->navigationBar;
    // Colours are stored in one form, six upper-case digits without the leading sign, so "#ff8000"
    // becomes "FF8000". A text that is no such number is refused and the former colour stays.
    ASSERT_TRUE(setProperty(bar, u"tintColor"_qs, u"#ff8000"_qs));
    EXPECT_EQ(bar.tintColor, u"FF8000");
    EXPECT_EQ(setProperty(bar, u"tintColor"_qs, u"orange"_qs).error(),
              u"“orange” is not a colour: type six hex digits such as 3D8BFF.");
    EXPECT_EQ(bar.tintColor, u"FF8000");

    KLabel label(u"Total"_qs, u""_qs);
    // A style that does not exist is refused and does not fall back to a default; the label keeps
    // the style it had.
    EXPECT_FALSE(setProperty(label, u"style"_qs, u"Huge"_qs).has_value());
    EXPECT_EQ(label.style, KLabel::Style::body);

    KDatePicker picker(u"Due"_qs, u"Due"_qs, QDateTime(QDate(2026, 1, 1), QTime(14, 30), QTimeZone::utc()));
    // Only the day is replaced. The time of 14:30 and the UTC zone come from the value already in
    // the picker, so a write of a bare date must not reset them to midnight or local time.
    ASSERT_TRUE(setProperty(picker, u"date"_qs, QDate(2026, 5, 17)));
    EXPECT_EQ(picker.date, QDateTime(QDate(2026, 5, 17), QTime(14, 30), QTimeZone::utc()));
}

TEST(ObjectProperties, APickerTakesTypedOptionsOrATablesColumn)
{
    KelvasterProject::Parts parts;
    DatabaseTable products;
    products.name = u"Products"_qs;
    products.columns = {DatabaseColumn{QUuid::createUuid(), u"Name"_qs},
                        DatabaseColumn{QUuid::createUuid(), u"Price"_qs}};
    parts.schema.tables = {products};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    KPicker picker(u"Kind"_qs, {u"Small"_qs, u"Large"_qs});
    // Without a table the picker offers its typed options as the last row; once a table is chosen,
    // the last row is the column instead.
    EXPECT_EQ(propertyLabels(ObjectProperties::section(picker)),
              (QStringList{u"Style"_qs, u"Caption"_qs, u"Selected"_qs, u"From table"_qs, u"Options"_qs}));
    const auto* table = ObjectProperties::find(picker, u"optionsTable"_qs);
    ASSERT_TRUE(table);
    QStringList titles;
    // The choices depend on the project: one entry for typed options comes first, followed by the
    // project's tables.
    for (const auto& choice : table->choicesFor(*project, picker))
        titles.append(choice.title);
    EXPECT_EQ(titles, (QStringList{u"Typed in"_qs, u"Products"_qs}));

    // Set directly on the object before there is a table, to see whether choosing one clears it.
    picker.optionsColumn = u"Name"_qs;
    ASSERT_TRUE(setProperty(picker, u"optionsTable"_qs, u"Products"_qs));
    EXPECT_EQ(picker.optionsColumn, u"Name"); // a new table keeps the column
    EXPECT_EQ(propertyLabels(ObjectProperties::section(picker)).last(), u"Column");
    const auto* column = ObjectProperties::find(picker, u"optionsColumn"_qs);
    // One more than the two columns of Products, so the list holds a further choice besides the
    // column names.
    EXPECT_EQ(column->choicesFor(*project, picker).size(), 3);
    // Writing an empty text returns to typed options. It clears table and column together, so no
    // column is left without its table, and the typed options are still there because choosing a
    // table never touched them.
    ASSERT_TRUE(setProperty(picker, u"optionsTable"_qs, QString()));
    EXPECT_EQ(picker.optionsTable, std::nullopt);
    EXPECT_EQ(picker.optionsColumn, std::nullopt);
    EXPECT_EQ(picker.options, (QStringList{u"Small"_qs, u"Large"_qs}));
    ASSERT_TRUE(setProperty(picker, u"style"_qs, u"Segments"_qs));
    EXPECT_EQ(ObjectProperties::section(picker).title, u"Segments");
}

TEST(ObjectProperties, AListBoxsDesignRowsGrowWithItsHeadings)
{
    KListBox list(u"Orders"_qs);
    list.columnHeadings = {u"Number"_qs, u"Customer"_qs};
    // The third row is one cell short on purpose. Assigning to the fields directly pads nothing;
    // that happens when headings are written through the property.
    list.rows = {{u"1"_qs, u"Ada"_qs}, {u"2"_qs, u"Bo"_qs}, {u"3"_qs}};
    ObjectProperties::addListBoxRow(list);
    // The new row is numbered by its position, 3 + 1 = 4, and filled with empty cells up to the
    // two headings.
    EXPECT_EQ(list.rows.last(), (QStringList{u"Row 4"_qs, QString()}));
    ASSERT_TRUE(
        setProperty(list, u"columnHeadings"_qs, QStringList{u"Number"_qs, u"Customer"_qs, u"Total"_qs}));
    // A third heading pads each row to three cells, including the one that began with a single
    // cell.
    EXPECT_EQ(list.rows[2], (QStringList{u"3"_qs, QString(), QString()}));
    ASSERT_TRUE(setProperty(list, u"columnHeadings"_qs, QStringList{u"Number"_qs}));
    // Fewer headings do not cut the rows, so the text in the hidden cells returns when the
    // headings do.
    EXPECT_EQ(list.rows[0].size(), 3); // never shortened
    ObjectProperties::removeListBoxRow(list);
    EXPECT_EQ(list.rows.size(), 3);
    list.fillsHeight = true;
    // The property is still found, but cannot be edited while the list box fills the height by
    // itself.
    EXPECT_FALSE(ObjectProperties::find(list, u"height"_qs)->isEditable(list));
}

// nameRefusal returns the reason why an object may not take a name, or nullopt when it may.
// Controls are compared with the others on their screen, and screens with the other screens, so
// "Total" on Orders does not block "Total" on Customers. The object itself is left out of the
// comparison, which lets it keep its own name.
TEST(ObjectProperties, NamesMustBeFilledAndFreeOnTheirScreen)
{
    KelvasterProject::Parts parts;
    auto orders = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    auto customers = KScreen::make(u"Customers"_qs, u"Customers"_qs);
    auto total = KelvasterObjectFactory::makeNew(ObjectKind::label, u"Total"_qs);
    auto count = KelvasterObjectFactory::makeNew(ObjectKind::label, u"Count"_qs);
    orders->scrollForm->append(total);
    orders->scrollForm->append(count);
    auto other = KelvasterObjectFactory::makeNew(ObjectKind::label, u"Other"_qs);
    customers->scrollForm->append(other);
    parts.screens = {orders, customers};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);

    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *count, u""_qs), u"A name cannot be empty.");
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *count, u"Total"_qs),
              u"Another object on this screen is already called “Total”.");
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *other, u"Total"_qs), std::nullopt);
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *count, u"Count"_qs), std::nullopt);
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *customers, u"Orders"_qs),
              u"Another screen is already called “Orders”.");
    // Letter case and the form of an accent do not tell names apart; an object may recase its own.
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *count, u"TOTAL"_qs),
              u"Another object on this screen is already called “Total”.");
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *customers, u"orders"_qs),
              u"Another screen is already called “Orders”.");
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *count, u"COUNT"_qs), std::nullopt);
    // The same word written two ways: one accented character here, and below a plain e followed by
    // a combining accent. The first letter differs in case as well, so the names match only if
    // both differences are ignored. The message quotes the name already in use, not the one typed.
    other->name = u"Caf\u00e9"_qs;
    auto decomposed = KelvasterObjectFactory::makeNew(ObjectKind::label, u"Menu"_qs);
    customers->scrollForm->append(decomposed);
    EXPECT_EQ(ObjectProperties::nameRefusal(*project, *decomposed, u"cafe\u0301"_qs),
              u"Another object on this screen is already called “Caf\u00e9”.");
}

TEST(ObjectProperties, EachCompanionOfTheInspectorRidesOnItsPropertysRow)
{
    using E = PropertyExtra;
    using K = ObjectKind;
    // A property is identified by kind and key together, since one key such as boundTable carries
    // different companions in different kinds.
    struct Companion
    {
        K kind;
        QString key;
        E extra;
    };
    const Companion companions[] = {
        {K::navigationBar, u"showsBackButton"_qs, E::backButtonCaption},
        {K::map, u"showsUserLocation"_qs, E::locationCaption},
        {K::map, u"startPlace"_qs, E::mapPins},
        {K::map, u"pinsDraggable"_qs, E::mapBanner},
        {K::chart, u"boundTable"_qs, E::dataLine},
        {K::gantt, u"boundTable"_qs, E::dataLine},
        {K::photoGrid, u"boundTable"_qs, E::dataLine},
        {K::picker, u"optionsTable"_qs, E::dataLine},
        {K::calendar, u"boundTable"_qs, E::calendarTable},
        {K::canvas, u"boundTable"_qs, E::canvasTable},
        {K::model, u"boundTable"_qs, E::modelTable},
        {K::camera, u"boundTable"_qs, E::cameraTable},
        {K::model, u"file"_qs, E::modelFile},
        {K::listBox, u"columnHeadings"_qs, E::listBoxColumns},
        {K::document, u"source"_qs, E::documentFile},
        {K::camera, u"looksFor.Faces"_qs, E::cameraFaces},
        {K::timer, u"interval"_qs, E::seconds},
        {K::imageView, u"imageName"_qs, E::imageFile},
        {K::imageView, u"backgroundColor"_qs, E::noColourBehind},
        {K::picker, u"optionsColumn"_qs, E::optionsColumnHelp},
    };
    // Every property of every class: the listed ones carry their companion, all others none.
    // One object of every kind a control can be, and a screen with its bars and form.
    const auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    QList<KelvasterObjectPtr> objects{screen, screen->navigationBar, screen->scrollForm};
    for (const K kind : allCases<K>())
        if (const auto object = KelvasterObjectFactory::makeNew(kind, u"Object"_qs); object->kind() == kind)
            objects.append(object);
    qsizetype found = 0;
    for (const auto& object : objects) {
        const K kind = object->kind();
        // Uses all() and not section(), whose rows depend on the object's present values; a
        // companion on a row that is hidden at first would be missed.
        for (const ObjectProperty* property : ObjectProperties::all(*object)) {
            E expected = E::none;
            for (const Companion& c : companions)
                if (c.kind == kind && c.key == property->key) {
                    expected = c.extra;
                    // Counted because the comparison below sees only properties that exist. If a
                    // listed key were renamed in its class, nothing would match it and a property
                    // without a companion would still pass; only the total then falls short.
                    ++found;
                }
            EXPECT_EQ(property->extra, expected) << rawText(kind).toStdString() << " " << property->key.toStdString();
        }
    }
    EXPECT_EQ(found, qsizetype(std::size(companions))) << "a listed property is missing from its class";
}

// Compares two separate sources, the bindsTable trait and what an object really keeps after a
// table is written to it. A kind fails if it has the binding without the trait, or the trait
// without the binding.
TEST(ObjectProperties, AKindBindsATableExactlyWhenItsTraitSaysSo)
{
    for (const ObjectKind kind : allCases<ObjectKind>()) {
        const auto object = KelvasterObjectFactory::makeNew(kind, u"Object"_qs);
        if (object->kind() != kind) continue; // a screen's parts are made with their screen
        // A list box chooses its table in a row of its own; every other class in its property table.
        if (kind == ObjectKind::listBox) {
            // The cast relies on the check above that the object is of the kind asked for.
            static_cast<KListBox&>(*object).boundTable = u"Orders"_qs;
        } else if (const auto* property = ObjectProperties::find(*object, u"boundTable")) {
            ASSERT_TRUE(ObjectProperties::write(*property, *object, u"Orders"_qs)) << rawText(kind).toStdString();
        }
        EXPECT_EQ(boundTable(*object).has_value(), bindsTable(kind)) << rawText(kind).toStdString();
    }
}

// The document's help names what this build shows documents with, never a program it has not.
TEST(ObjectProperties, TheDocumentsHelpNamesOnlyWhatShowsDocumentsHere)
{
    const auto document = KelvasterObjectFactory::makeNew(ObjectKind::document, u"Manual"_qs);
    const QString footer = ObjectProperties::section(*document).footer;
    EXPECT_TRUE(footer.contains(u"LibreOffice"_qs));
    // The search is case-sensitive and looks for parts of words: "pages" as an ordinary word may
    // appear in the help, "Pages" with a capital may not, not even at the start of a sentence.
    for (const QString& absent : {u"QuickLook"_qs, u"Pages"_qs, u"Numbers"_qs, u"Keynote"_qs})
        EXPECT_FALSE(footer.contains(absent)) << absent.toStdString();
}

} // namespace
} // namespace kv
