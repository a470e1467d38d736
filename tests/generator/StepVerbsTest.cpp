// The statements of the verbs that set a control or a setting and of the feedback verbs.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// A screen with one control of each class the verbs treat differently. Tests may change the
// controls after it is built, because code() analyses the project anew at each call.
struct Form
{
    KScreenPtr home = screen(u"Home"_qs);
    std::shared_ptr<KTextField> name = place<KTextField>(home, u"Name"_qs);
    std::shared_ptr<KLabel> heading = place<KLabel>(home, u"Heading"_qs, u"Hi"_qs);
    // This label starts out empty, and the constructor's step is what lets later statements write
    // to home.status. Heading gets no such step and stays fixed text.
    std::shared_ptr<KLabel> status = place<KLabel>(home, u"Status"_qs, u""_qs);
    std::shared_ptr<KSwitch> paid = place<KSwitch>(home, u"Paid"_qs, u"Paid"_qs);
    std::shared_ptr<KSlider> size = place<KSlider>(home, u"Size"_qs);
    std::shared_ptr<KPicker> colour = place<KPicker>(home, u"Colour"_qs, QStringList{u"Red"_qs});
    std::shared_ptr<KDatePicker> due = place<KDatePicker>(home, u"Due"_qs, u"Due"_qs);
    KelvasterProjectPtr app = project(u"App"_qs, {home});

    Form()
    {
        // A step that writes the status label makes it a written label.
        handle(*name, ActionTrigger::tapped, {step(ActionVerb::setText, [this](ActionRule& r) {
                   // This step is the only one held by a handler. The steps that code() makes are
                   // never added to the project, so they can't turn a label into a written one
                   // themselves.
                   r.targetObjectID = status->id;
               })});
    }

    // Builds a loose step of the verb, lets setup fill it in and returns the Swift lines for it on
    // the home screen, with no inputs in scope. An empty list means the verb writes nothing for
    // that target.
    QStringList code(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {}) const
    {
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *home, {}).lines;
    }
};

} // namespace

TEST(StepVerbs, TextGoesIntoEachControlByItsClass)
{
    Form f;
    const SwiftGenerator analysis(*f.app);
    // The "v" is a Swift expression and not a text, so it lands in the statements without quotes.
    // Each class then converts it to what its state holds.
    const auto assign = [&](const KelvasterObject& object) {
        return swiftgen::assignText(analysis, u"v"_qs, object).lines;
    };
    EXPECT_EQ(assign(*f.name), QStringList{u"home.name = v"_qs});
    EXPECT_TRUE(assign(*f.heading).isEmpty()) << "a label no step writes";
    EXPECT_EQ(assign(*f.status), QStringList{u"home.status = v"_qs});
    // The text is trimmed and lowercased before the lookup, so " Ja " switches it on, and a word
    // outside the list switches it off.
    EXPECT_EQ(assign(*f.paid),
              QStringList{u"home.paid = [\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"]"
                          u".contains(v.trimmingCharacters(in: .whitespaces).lowercased())"_qs});
    EXPECT_EQ(assign(*f.size), QStringList{u"home.size = Calc.number(v)"_qs});
    // A date picker keeps the text of its day, as a cell holds it.
    EXPECT_EQ(assign(*f.due), QStringList{u"home.due = PickerText.dayText(from: v, or: home.due)"_qs});
    // The name of the options member is asked of the generator, so the test does not depend on how
    // it is spelled.
    const QString options = analysis.optionsProperty(*f.colour, *f.home, false);
    // The picker's state is the index of an option. The value is evaluated once into wanted,
    // inside a do block that keeps the name from clashing with other steps of the same method. If
    // no option matches, the choice stays as it was.
    EXPECT_EQ(assign(*f.colour),
              (QStringList{u"do {"_qs, u"    let wanted = v"_qs, u"    if let match = "_qs + options + u".firstIndex(where: {"_qs,
                           u"            $0.compare(wanted, options: .caseInsensitive) == .orderedSame }) {"_qs,
                           u"    home.colour = match"_qs, u"    }"_qs, u"}"_qs}));

    // The column's type decides how a number is written as text: an amount uses its scale, here 2
    // places, an integer uses 0 places, and a value with no known column goes through Calc.text.
    DatabaseColumn amount;
    amount.type = ColumnType::amount;
    amount.scale = 2;
    DatabaseColumn count;
    count.type = ColumnType::integer;
    EXPECT_EQ(swiftgen::columnText(u"x"_qs, amount), u"Calc.decimalText(x, places: 2)"_qs);
    EXPECT_EQ(swiftgen::columnText(u"x"_qs, count), u"Calc.decimalText(x, places: 0)"_qs);
    EXPECT_EQ(swiftgen::columnText(u"x"_qs, std::nullopt), u"Calc.text(x)"_qs);
}

TEST(StepVerbs, ControlVerbsNeedATargetOfTheRightClass)
{
    Form f;
    // The target is captured by reference, which holds because the returned function is used
    // within the same statement. The extra setup runs last, so it can override what is set here.
    const auto on = [](const KelvasterObject& target, std::function<void(ActionRule&)> more = {}) {
        return [&target, more](ActionRule& r) {
            r.targetObjectID = target.id;
            // Each step gets this text, even where the verb should ignore it: the switch below
            // takes only boolValue and the slider only numberValue, while the date picker does use
            // "Blue".
            r.stringValue = u"Blue"_qs;
            if (more) more(r);
        };
    };
    EXPECT_EQ(f.code(ActionVerb::setText, on(*f.name)), QStringList{u"home.name = \"Blue\""_qs});
    EXPECT_EQ(f.code(ActionVerb::setValue, on(*f.paid, [](ActionRule& r) { r.boolValue = false; })),
              QStringList{u"home.paid = false"_qs});
    EXPECT_EQ(f.code(ActionVerb::setValue, on(*f.size, [](ActionRule& r) { r.numberValue = 7; })),
              QStringList{u"home.size = 7.0"_qs});
    EXPECT_EQ(f.code(ActionVerb::setValue, on(*f.due)),
              QStringList{u"home.due = PickerText.dayText(from: \"Blue\", or: home.due)"_qs});
    // A verb that doesn't fit the target's class gives no lines at all, as here, for clearing a
    // switch and for toggling a text field.
    EXPECT_TRUE(f.code(ActionVerb::setValue, on(*f.heading)).isEmpty());
    EXPECT_EQ(f.code(ActionVerb::clearText, on(*f.name)), QStringList{u"home.name = \"\""_qs});
    EXPECT_TRUE(f.code(ActionVerb::clearText, on(*f.paid)).isEmpty());
    // A date picker goes back to its designed date, as in the preview.
    f.due->date = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    // In time mode only the time of the designed date is kept, so the literal is "09:30" and the
    // day drops out.
    f.due->mode = KDatePicker::Mode::time;
    EXPECT_EQ(f.code(ActionVerb::clearText, on(*f.due)), QStringList{u"home.due = \"09:30\""_qs});
    EXPECT_EQ(f.code(ActionVerb::toggleValue, on(*f.paid)), QStringList{u"home.paid.toggle()"_qs});
    EXPECT_TRUE(f.code(ActionVerb::toggleValue, on(*f.name)).isEmpty());
    // The slider's state is a number, so it is turned into text before it goes into the field.
    EXPECT_EQ(f.code(ActionVerb::copyValue, on(*f.name, [&](ActionRule& r) { r.sourceObjectID = f.size->id; })),
              QStringList{u"home.name = String(home.size)"_qs});
    // A setting the project doesn't have gives no statement, rather than an assignment to a member
    // that would not compile.
    EXPECT_TRUE(f.code(ActionVerb::setSetting, [](ActionRule& r) { r.targetPreference = u"Gone"_qs; }).isEmpty());
}

TEST(StepVerbs, FeedbackVerbs)
{
    Form f;
    // The inner function captures the text by value, since it runs after the outer one has
    // returned and its parameter is gone.
    const auto text = [](const QString& value) { return [value](ActionRule& r) { r.stringValue = value; }; };
    // An empty fixed text is known while generating, so the default "Alert" is written straight
    // in.
    EXPECT_EQ(f.code(ActionVerb::showAlert, text({})), QStringList{u"alert = \"Alert\""_qs});
    EXPECT_EQ(f.code(ActionVerb::showAlert, text(u"Done"_qs)), QStringList{u"alert = \"Done\""_qs});
    // The field's text is known only when the app runs, so the check for an empty message moves
    // into the Swift code. The let reads the field once for both the check and the alert.
    EXPECT_EQ(f.code(ActionVerb::showAlert,
                     [&](ActionRule& r) {
                         ValueRef ref;
                         ref.objectID = f.name->id;
                         r.valueRef = ref;
                     }),
              (QStringList{u"let message = home.name"_qs, u"alert = message.isEmpty ? \"Alert\" : message"_qs}));
    EXPECT_EQ(f.code(ActionVerb::playSound, text(u"Glass"_qs)), QStringList{u"Feedback.sound(1104)"_qs});
    // An empty name gives the same sound as "Glass".
    EXPECT_EQ(f.code(ActionVerb::playSound, text({})), QStringList{u"Feedback.sound(1104)"_qs});
    EXPECT_EQ(f.code(ActionVerb::playSound, text(u"Tink"_qs)), QStringList{u"Feedback.sound(1057)"_qs});
    // URL(string:) returns an optional, so a text that is no URL opens nothing.
    EXPECT_EQ(f.code(ActionVerb::openURL, text(u"https://x"_qs)),
              (QStringList{u"if let url = URL(string: \"https://x\") {"_qs, u"    UIApplication.shared.open(url, options: [:], completionHandler: nil)"_qs,
                           u"}"_qs}));
    // Visibility has a member of its own beside the control's value, so hiding the field leaves
    // its text alone.
    EXPECT_EQ(f.code(ActionVerb::setVisible,
                     [&](ActionRule& r) {
                         r.targetObjectID = f.name->id;
                         r.boolValue = false;
                     }),
              QStringList{u"home.nameVisible = false"_qs});
    EXPECT_TRUE(f.code(ActionVerb::fetchURL, [&](ActionRule& r) { r.targetObjectID = f.paid->id; }).isEmpty());
    // The request has to be awaited, hence the Task around it. If it fails, or the data is not
    // UTF-8, the flatMap gives nil and the label is set to the empty text, replacing what it
    // showed.
    EXPECT_EQ(f.code(ActionVerb::fetchURL,
                     [&](ActionRule& r) {
                         r.targetObjectID = f.status->id;
                         r.stringValue = u"https://x"_qs;
                     }),
              (QStringList{u"if let url = URL(string: \"https://x\") {"_qs, u"Task {"_qs,
                           u"    let response = try? await URLSession.shared.data(from: url)"_qs,
                           u"    home.status = response.flatMap { String(data: $0.0, encoding: .utf8) } ?? \"\""_qs,
                           u"}"_qs, u"}"_qs}));
    // The field's column type picks the format of the time, here "date"; the label below has none
    // and gets "timestamp".
    f.name->type = ColumnType::date;
    EXPECT_EQ(f.code(ActionVerb::putTheTimeIn, [&](ActionRule& r) { r.targetObjectID = f.name->id; }),
              QStringList{u"home.name = Clock.now(as: \"date\")"_qs});
    EXPECT_EQ(f.code(ActionVerb::putTheTimeIn, [&](ActionRule& r) { r.targetObjectID = f.status->id; }),
              QStringList{u"home.status = Clock.now(as: \"timestamp\")"_qs});
}

// The header comes from the table's columns in their order, and each row lists its values in that
// same order, so the two must stay in step. Rows are taken from home.orderList, not from the
// table.
TEST(StepVerbs, SharingAListWritesTheRowsItShowsAsCsv)
{
    Form f;
    auto list = place<KListBox>(f.home, u"Order list"_qs, u"Orders"_qs);
    // Bound to no table, this list has no columns to write, so sharing it gives no lines.
    auto loose = place<KListBox>(f.home, u"Loose"_qs);
    f.app->schema.tables.append(table(u"Orders"_qs, {u"Status"_qs, u"Total"_qs}));
    EXPECT_EQ(f.code(ActionVerb::shareFile, [&](ActionRule& r) { r.targetObjectID = list->id; }),
              QStringList{u"Feedback.share(file: Feedback.csv(\"Orders\", columns: [\"Status\", \"Total\"], rows: "
                          u"home.orderList.map { row in [row.status, row.total] }))"_qs});
    EXPECT_TRUE(f.code(ActionVerb::shareFile, [&](ActionRule& r) { r.targetObjectID = loose->id; }).isEmpty());
}

TEST(TableTexts, CalendarEventsFillTheirColumns)
{
    KCalendar calendar(u"Diary"_qs, u"Bookings"_qs);
    calendar.dateColumn = u"Day"_qs;
    calendar.titleColumn = u"Subject"_qs;
    // With no time column the keys hold no pair for the time, only those for the date and the
    // title.
    calendar.timeColumn.clear();
    const auto keys = swiftgen::calendarEventKeys(calendar);
    EXPECT_EQ(keys, (QList<std::pair<QString, QString>>{{u"Day"_qs, u"date"_qs}, {u"Subject"_qs, u"title"_qs}}));
    auto app = project(u"App"_qs, {});
    const SwiftGenerator analysis(*app);
    // Every column passed in gets an argument, in the order given. Room is filled by no event key
    // and gets the empty text, so the row is still complete.
    EXPECT_EQ(swiftgen::eventRowArguments(analysis, {u"Day"_qs, u"Subject"_qs, u"Room"_qs}, keys, u"Bookings"_qs),
              (QStringList{u"day: event[\"date\"] ?? \"\""_qs, u"subject: event[\"title\"] ?? \"\""_qs,
                           u"room: \"\""_qs}));
    // Day now serves as both date and time column, and the pair for the time comes first. The keys
    // fetched earlier are a separate value and do not change.
    calendar.timeColumn = u"Day"_qs;
    EXPECT_EQ(swiftgen::calendarEventKeys(calendar).first(), (std::pair{u"Day"_qs, u"time"_qs}));
    EXPECT_TRUE(swiftgen::eventRowArguments(analysis, {}, keys, u"Bookings"_qs).isEmpty());
    EXPECT_FALSE(swiftgen::rowsForModel(analysis, std::nullopt));
    // The model reads the table as the preview hands it over: a header, then a line a row.
    EXPECT_FALSE(swiftgen::rowsForModel(analysis, u"Orders"_qs));
    // Until now the project had no table Orders, which is why the call above gave nothing. The
    // next line builds a new generator, so the changed schema is the one analysed.
    app->schema.tables = {table(u"Orders"_qs, {u"Item"_qs, u"Unit price"_qs})};
    // At most 60 rows are handed over. The header keeps the column's name, while the member is
    // unitPrice: a row of Pen and 2 gives "Item | Unit price", a line break, then "Pen | 2". An
    // empty table gives the header alone.
    EXPECT_EQ(swiftgen::rowsForModel(SwiftGenerator(*app), u"Orders"_qs),
              u"([\"Item | Unit price\"] + database.orders.prefix(60).map { [$0.item, $0.unitPrice]"
              u".joined(separator: \" | \") }).joined(separator: \"\\n\")"_qs);
}
