/*
 * Turns single plan fields, written as JSON, into form controls and checks the result. The untyped
 * make wraps a field in a plan with one screen, reads it with readPlan and gives the field to
 * AIPlanBuilder::control, which returns a control or null and adds its notes to a list. The typed
 * make builds on it, expects no notes and the right kind, and casts the control so that a test can
 * go straight to its properties. Each call reads a plan of its own, so nothing carries over from
 * one test to the next.
 */
#include "ai/AIPlanBuilder.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTextArea.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::AIDesigner;

namespace {

// The control of one plan field, with the notes it left.
struct Made
{
    // Null when the builder makes nothing, as for an unknown kind or a blank name.
    KelvasterObjectPtr control;
    QStringList notes;
};

// Starts from JSON text rather than a filled Plan::Field, so the reader's own rules, such as loose
// flags and loose lists, take part in every result. The text must be one complete field object
// that readPlan accepts.
Made make(const char* fieldJson)
{
    const auto plan = readPlan(QByteArray(R"({"screens":[{"fields":[)") + fieldJson + "]}]}");
    EXPECT_TRUE(plan.has_value()) << fieldJson;
    Made made;
    made.control = AIPlanBuilder::control(plan->screens[0].fields[0], made.notes);
    return made;
}

// Compares the kind before the static cast, so a control of another kind gives null and not a
// pointer of the wrong type. As it also expects empty notes, fields that are refused or remarked
// on go through the untyped make.
template <class T> std::shared_ptr<T> make(const char* fieldJson)
{
    // T cannot be deduced from the argument, so this call picks the untyped overload and does not
    // recurse.
    const Made made = make(fieldJson);
    EXPECT_TRUE(made.notes.isEmpty()) << fieldJson;
    EXPECT_TRUE(made.control && made.control->kind() == T::classKind) << fieldJson;
    return made.control && made.control->kind() == T::classKind ? std::static_pointer_cast<T>(made.control)
                                                                : nullptr;
}

} // namespace

TEST(AIPlanControlsTest, KindWordsAreMatchedIgnoringLetterCaseOnly)
{
    struct Case
    {
        const char* field;
        std::optional<ObjectKind> kind;
    };
    // Several words may lead to one kind: Timeline and schedule both give a gantt. Only letter
    // case is forgiven, so "list box" with its blank and the plural "Labels" find nothing.
    const Case cases[] = {
        {R"({"kind":"ListBox","name":"A"})", ObjectKind::listBox},
        {R"({"kind":"LISTBOX","name":"A"})", ObjectKind::listBox},
        {R"({"kind":"stepper","name":"A"})", ObjectKind::slider},
        {R"({"kind":"Image","name":"A"})", ObjectKind::imageView},
        {R"({"kind":"Timeline","name":"A"})", ObjectKind::gantt},
        {R"({"kind":"schedule","name":"A"})", ObjectKind::gantt},
        {R"({"kind":"SettingsList","name":"A"})", ObjectKind::settingsList},
        {R"({"kind":"hub","name":"A"})", ObjectKind::areaGrid},
        {R"({"kind":"Divider","name":"A"})", ObjectKind::divider},
        {R"({"kind":"Spacer","name":"A"})", ObjectKind::spacer},
        {R"({"kind":"Switch","name":"A"})", ObjectKind::switchControl},
        {R"({"kind":"list box","name":"A"})", std::nullopt},
        {R"({"kind":"Labels","name":"A"})", std::nullopt},
        {R"({"kind":"Map","name":"A"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const Made made = make(c.field);
        // Ends the test on a mismatch, so the kind below is never read through a null control.
        ASSERT_EQ(made.control != nullptr, c.kind.has_value()) << c.field;
        if (c.kind) {
            EXPECT_EQ(made.control->kind(), *c.kind) << c.field;
        }
    }
    // The note quotes the name without its outer blanks, but keeps the kind in the plan's letter
    // case.
    EXPECT_EQ(make(R"({"kind":"Map","name":" Where "})").notes,
              QStringList{u"Left out \"Where\": there is no control called Map."_qs});

    // A blank name makes nothing and notes nothing.
    const Made blank = make(R"({"kind":"Label","name":" \t"})");
    EXPECT_FALSE(blank.control);
    EXPECT_TRUE(blank.notes.isEmpty());
    EXPECT_EQ(make(R"({"kind":"Label","name":"\t Total "})").control->name, u"Total"_qs);
}

TEST(AIPlanControlsTest, TextControlsTakeTheirTextsFromTheField)
{
    // The heading flag is loose, so the text "yes" counts as true. Without the key the label stays
    // in body style.
    const auto label = make<KLabel>(R"({"kind":"label","name":"L","text":"Hello","heading":"yes"})");
    EXPECT_EQ(label->text, u"Hello"_qs);
    EXPECT_EQ(label->style, KLabel::Style::heading);
    EXPECT_EQ(make<KLabel>(R"({"kind":"label","name":"L"})")->style, KLabel::Style::body);

    const auto area =
        make<KTextArea>(R"({"kind":"TextArea","name":"Notes","placeholder":"Type","caption":"Notes"})");
    EXPECT_EQ(area->height, 96);
    EXPECT_EQ(area->placeholder, u"Type"_qs);
    EXPECT_FALSE(area->isRequired);

    struct ButtonCase
    {
        const char* field;
        const char16_t* caption;
        ButtonStyle style;
    };
    // The caption wins over the text, the text stands in for a missing caption, and with neither
    // the button reads "Button". An unknown style such as "fancy" gives a filled button and leaves
    // no note.
    for (const ButtonCase& c : {
             ButtonCase{R"({"kind":"Button","name":"B","caption":"Go","text":"Run"})", u"Go",
                        ButtonStyle::filled},
             ButtonCase{R"({"kind":"Button","name":"B","text":"Run","style":"PLAIN"})", u"Run",
                        ButtonStyle::plain},
             ButtonCase{R"({"kind":"Button","name":"B","style":"fancy"})", u"Button", ButtonStyle::filled},
         }) {
        const auto button = make<KButton>(c.field);
        EXPECT_EQ(button->caption, QString::fromUtf16(c.caption)) << c.field;
        EXPECT_EQ(button->style, c.style) << c.field;
    }

    const auto picker = make<KPicker>(R"({"kind":"Picker","name":"P"})");
    EXPECT_EQ(picker->options, (QStringList{u"One"_qs, u"Two"_qs}));
    EXPECT_EQ(picker->style, KPicker::Style::menu);
    // A single text is read as a list of one, so "A" replaces both placeholder options.
    EXPECT_EQ(make<KPicker>(R"({"kind":"Picker","name":"P","options":"A","style":"Segmented"})")->options,
              QStringList{u"A"_qs});

    const auto date = make<KDatePicker>(R"({"kind":"DatePicker","name":"D","caption":"Due"})");
    EXPECT_EQ(date->date, KDatePicker::defaultDate());
    EXPECT_EQ(date->mode, KDatePicker::Mode::date);

    // The field's text names the picture; without it the name falls back to "photo".
    const auto image = make<KImageView>(R"({"kind":"ImageView","name":"I","text":"person"})");
    EXPECT_EQ(image->imageName, u"person"_qs);
    EXPECT_EQ(image->height, 120);
    EXPECT_EQ(make<KImageView>(R"({"kind":"image","name":"I"})")->imageName, u"photo"_qs);
}

TEST(AIPlanControlsTest, ListBoxesTakeHeadingsGroupingAndHeight)
{
    const auto plain = make<KListBox>(R"({"kind":"ListBox","name":"L"})");
    // A missing columns key gives one placeholder heading, while the empty list further down gives
    // none. The builder therefore has to tell an absent list from an empty one.
    EXPECT_EQ(plain->columnHeadings, QStringList{u"Column 1"_qs});
    EXPECT_FALSE(plain->boundTable.has_value());
    EXPECT_EQ(plain->height, 200);
    EXPECT_FALSE(plain->fillsHeight);
    EXPECT_TRUE(plain->rows.isEmpty());

    EXPECT_TRUE(make<KListBox>(R"({"kind":"ListBox","name":"L","columns":[]})")->columnHeadings.isEmpty());

    const auto grouped =
        make<KListBox>(R"({"kind":"ListBox","name":"L","table":"Jobs","columns":["Title","Town"],
                                            "groupByColumn":"Town","height":300,"fills":true})");
    EXPECT_EQ(grouped->boundTable, u"Jobs"_qs);
    // Stored as an index counted from zero: in Title, Town the second heading has index 1.
    EXPECT_EQ(grouped->groupByColumn, 1);
    EXPECT_EQ(grouped->height, 300);
    EXPECT_TRUE(grouped->fillsHeight);
    // Column names are matched with their letter case, unlike kind words. "town" does not find
    // "Town", and the list stays ungrouped without a note.
    EXPECT_FALSE(make<KListBox>(R"({"kind":"ListBox","name":"L","columns":["Town"],"groupByColumn":"town"})")
                     ->groupByColumn.has_value());
}

TEST(AIPlanControlsTest, SlidersStartAtTheirMinimum)
{
    const auto slider = make<KSlider>(R"({"kind":"Slider","name":"S","minimum":5})");
    EXPECT_EQ(slider->minimum, 5);
    // The value follows the minimum when the plan gives none, which keeps it inside the range 5 to
    // 100.
    EXPECT_EQ(slider->value, 5);
    EXPECT_EQ(slider->maximum, 100);
    EXPECT_EQ(slider->step, 1);
    EXPECT_EQ(slider->style, KSlider::Style::slider);
    // The kind word Stepper settles the style, and a contrary style key does not undo it. Under
    // the kind Slider the style key decides.
    EXPECT_EQ(make<KSlider>(R"({"kind":"Stepper","name":"S","style":"slider"})")->style,
              KSlider::Style::stepper);
    EXPECT_EQ(make<KSlider>(R"({"kind":"Slider","name":"S","style":"Stepper"})")->style,
              KSlider::Style::stepper);
}

TEST(AIPlanControlsTest, AreaGridsReadTheirColumnsFromAWholeNumber)
{
    struct Case
    {
        const char* columns;
        qint64 expected;
    };
    // The number arrives as the text of a loose list, so 3 and "3" are the same. Whole numbers
    // below 1 are raised to 1, as 0 and -2 show. Text that is no whole number, an empty list and
    // null all give 2. A plus sign is accepted, but a leading blank is not, so " 3" also ends at
    // 2.
    for (const Case& c : {Case{R"(["3"])", 3}, Case{"[3]", 3}, Case{R"(["+4"])", 4}, Case{"[0]", 1},
                          Case{R"(["-2"])", 1}, Case{R"(["many"])", 2}, Case{R"([" 3"])", 2},
                          Case{R"(["3.5"])", 2}, Case{"[]", 2}, Case{"null", 2}}) {
        // The joined QByteArray lives until the end of this full expression, long enough for the
        // pointer that constData() hands out.
        const auto grid = make<KAreaGrid>(
            (QByteArray(R"({"kind":"Areas","name":"A","columns":)") + c.columns + "}").constData());
        EXPECT_EQ(grid->columns, c.expected) << c.columns;
        EXPECT_EQ(grid->style, KAreaGrid::Style::cards);
        EXPECT_TRUE(grid->showsSubtitle);
        EXPECT_TRUE(grid->areaIDs.isEmpty());
    }
    const auto rows =
        make<KAreaGrid>(R"({"kind":"AreaGrid","name":"A","style":"rows","showsSubtitle":false})");
    EXPECT_EQ(rows->style, KAreaGrid::Style::rows);
    EXPECT_FALSE(rows->showsSubtitle);
}

TEST(AIPlanControlsTest, BoundControlsTakeTheirColumnsInOrder)
{
    // Columns are handed out by position: Day becomes the date, At the time, and the properties
    // left over stay empty.
    const auto calendar = make<KCalendar>(
        R"({"kind":"Calendar","name":"C","table":"Visits","columns":["Day","At"],"fills":true})");
    EXPECT_EQ(calendar->boundTable, u"Visits"_qs);
    EXPECT_EQ(calendar->dateColumn, u"Day"_qs);
    EXPECT_EQ(calendar->timeColumn, u"At"_qs);
    EXPECT_EQ(calendar->titleColumn, QString());
    EXPECT_EQ(calendar->subtitleColumn, QString());
    EXPECT_EQ(calendar->endTimeColumn, QString());
    // The field asks to fill the height, yet a calendar does not take that up, while the gantt and
    // the chart below do.
    EXPECT_FALSE(calendar->fillsHeight);

    const auto gantt = make<KGantt>(R"({"kind":"Gantt","name":"G","table":"Tasks","fills":true})");
    EXPECT_EQ(gantt->titleColumn, u"Title"_qs);
    EXPECT_EQ(gantt->startColumn, u"Start"_qs);
    EXPECT_EQ(gantt->endColumn, u"End"_qs);
    EXPECT_EQ(gantt->groupColumn, QString());
    EXPECT_TRUE(gantt->fillsHeight);
    // All six positions at once: title, start, end, group, progress, after. The first three
    // replace the defaults seen above.
    const auto full =
        make<KGantt>(R"({"kind":"Gantt","name":"G","columns":["T","S","E","Crew","Done","After"]})");
    EXPECT_EQ((QStringList{full->titleColumn, full->startColumn, full->endColumn, full->groupColumn,
                           full->progressColumn, full->afterColumn}),
              (QStringList{u"T"_qs, u"S"_qs, u"E"_qs, u"Crew"_qs, u"Done"_qs, u"After"_qs}));

    // A chart takes its columns from keys of their own and not from positions in a list.
    const auto chart =
        make<KChart>(R"({"kind":"Chart","name":"C","table":"Sales","labelColumn":"Month","valueColumn":"Sum",
                         "style":"Line","fills":true})");
    EXPECT_EQ(chart->boundTable, u"Sales"_qs);
    EXPECT_EQ(chart->labelColumn, u"Month"_qs);
    EXPECT_EQ(chart->style, KChart::Style::line);
    EXPECT_EQ(chart->height, 220);
    EXPECT_TRUE(chart->fillsHeight);

    const auto grid =
        make<KPhotoGrid>(R"({"kind":"PhotoGrid","name":"P","table":"Pics","imageColumn":"Photo"})");
    EXPECT_EQ(grid->imageColumn, u"Photo"_qs);
    EXPECT_EQ(grid->columns, 3);
    EXPECT_EQ(grid->height, 260);
    EXPECT_FALSE(grid->fillsHeight);
}
