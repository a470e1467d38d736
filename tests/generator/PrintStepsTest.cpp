// The statements of Make Document: a designed paper over the screen's records, or the screen's
// form as a PDF.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/papers/KelvasterPaper.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Tests place their controls on home after construction and then call code(). The project has one
// table, Orders, and one designed paper, "Invoice", over it, so a step that names any other paper
// finds no design.
struct Printing
{
    KScreenPtr home = screen(u"Home"_qs);
    // home must stay declared above app: members are initialised in declaration order, and this
    // initialiser reads home.
    KelvasterProjectPtr app = project(u"Shop"_qs, {home});

    Printing()
    {
        app->schema.tables = {table(u"Orders"_qs, {u"Customer"_qs, u"Paid"_qs, u"Due"_qs})};
        app->papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern)};
    }

    // The analysis is built anew on each call, so a control placed between two calls shows up in
    // the second result. Only the lines of the compiled step are returned.
    QStringList code(const std::function<void(ActionRule&)>& setup) const
    {
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(ActionVerb::makeDocument, setup), *home, {}).lines;
    }
    // The returned function captures by value because it runs later, inside code(), when these
    // parameters are gone. An omitted option or target stays unset on the rule, which is itself a
    // case the tests cover.
    static std::function<void(ActionRule&)> paper(const QString& name, std::optional<QString> option = {},
                                                  std::optional<QUuid> target = {})
    {
        return [=](ActionRule& r) {
            r.paperName = name;
            r.option = option;
            r.targetObjectID = target;
        };
    }
};

// The lines after the records and chips, for a scope's empty notice and a target's lines.
QStringList printTail(const QString& emptyNotice, const QStringList& targetLines)
{
    // targetLines land inside the branch that has stored the file and before its notice, so an
    // empty list means a step without a target. The file name line has "Invoice" fixed in it, so
    // this serves only steps that print that paper.
    return QStringList{
               u"    if records.isEmpty {"_qs, u"        notice = "_qs + emptyNotice,
               u"    } else if let made = PaperPainter.pdf(sheet, records: records,"_qs,
               u"                                           source: Sheets.source(in: database) { chips[$0] }),"_qs,
               u"              let file = Paper.store(made, named: Paper.fileName(for: \"Invoice\")) {"_qs} +
           targetLines +
           QStringList{
               u"        notice = records.count == 1 ? \"Made \\(file).\""_qs,
               u"                                    : \"Made \\(file) — \\(records.count) of them.\""_qs,
               u"    }"_qs, u"}"_qs};
}

// Both constants carry their own Swift quotes, because printTail joins them directly after the
// assignment to notice.
const QString notOnARow = u"\"This screen is not on a Orders row — nothing to print.\""_qs;
const QString nothingIn = u"\"There is nothing in Orders to print.\""_qs;

} // namespace

// The option's wording picks the expression that yields the records. An unset option and an
// unknown wording both fall back to the selected row, so neither of them prints a whole table by
// accident.
TEST(PrintSteps, ScopesChooseTheRecords)
{
    Printing p;
    place<KChart>(p.home, u"Sales"_qs)->boundTable = u"Sales"_qs; // another table's chart does not count
    place<KListBox>(p.home, u"Order List"_qs, u"orders"_qs);      // other letter case counts

    // The guard yields an empty list both when nothing is selected and when the index is no longer
    // among the shown rows, so the one records.isEmpty check that follows covers both.
    const QStringList selected = {
        u"    let records: [[String: String]] = {"_qs,
        u"        let shown = home.orderList"_qs,
        u"        guard let index = home.orderListSelection, shown.indices.contains(index)"_qs,
        u"        else { return [] }"_qs,
        u"        return [Sheets.record(shown[index])]"_qs,
        u"    }()"_qs};
    // records holds the lines expected straight after the sheet lookup, and emptyNotice the Swift
    // literal for when they yield nothing.
    struct Case
    {
        std::optional<QString> option;
        QStringList records;
        QString emptyNotice;
    };
    // The three cases about a single row share the notice about not being on a row. The three
    // about many rows say that the table has nothing to print, and the last of them reads the
    // database and not the list.
    const Case cases[] = {
        {std::nullopt, selected, notOnARow},
        {u"The selected row"_qs, selected, notOnARow},
        {u"Anything else"_qs, selected, notOnARow},
        {u"The rows the list shows"_qs,
         {u"    let records = home.orderList.map(Sheets.record)"_qs},
         nothingIn},
        {u"The rows the list has found"_qs,
         {u"    let records = home.orderList.map(Sheets.record)"_qs},
         nothingIn},
        {u"Every row in the table"_qs,
         {u"    let records = Sheets.rows(\"Orders\", \"\", \"\", in: database)"_qs},
         nothingIn},
    };
    for (const auto& c : cases) {
        const QStringList lines = p.code(Printing::paper(u"Invoice"_qs, c.option));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), u"if let sheet = Sheets.named(\"Invoice\") {"_qs);
        EXPECT_EQ(lines.mid(1, c.records.size()), c.records) << c.option.value_or(u"none"_qs).toStdString();
        // The lines for the chips stand between the records and this tail, so the tail is looked
        // for as a run and not at a fixed index.
        EXPECT_TRUE(holdsRun(lines, printTail(c.emptyNotice, {})))
            << c.option.value_or(u"none"_qs).toStdString();
    }
}

// With no list on the screen, the record is put together from the controls whose name or caption
// leads to a column of the paper's table.
TEST(PrintSteps, AScreenWithoutAListPrintsItsForm)
{
    Printing p;
    place<KTextField>(p.home, u"Order Customer"_qs); // the name ends in the column's
    // A column holds text, so the switch's Bool is written out as "yes" or "no".
    place<KSwitch>(p.home, u"Settled"_qs, u"Paid"_qs);
    place<KDatePicker>(p.home, u"Due"_qs, u"Due"_qs, KDatePicker::defaultDate(), KDatePicker::Mode::time);
    place<KTextField>(p.home, u"Remark"_qs); // no column of that name
    // Five lines are the opening, one line for each of the three columns and the closing. An entry
    // for Remark would push the closing bracket out of the slice and fail the comparison.
    EXPECT_EQ(p.code(Printing::paper(u"Invoice"_qs)).mid(1, 5),
              (QStringList{u"    let records: [[String: String]] = [["_qs,
                           u"        \"Customer\": home.orderCustomer,"_qs,
                           u"        \"Paid\": (home.settled ? \"yes\" : \"no\"),"_qs,
                           u"        \"Due\": home.due,"_qs, u"    ]]"_qs}));

    // A second field captioned like a column takes it over instead of naming it twice.
    place<KTextField>(p.home, u"Buyer"_qs, QString(), u"Customer"_qs);
    // home.buyer takes over the first entry although Buyer was placed last, so the entry is
    // replaced where it stands. A Swift dictionary literal with the same key twice would stop the
    // app at run time.
    EXPECT_EQ(
        p.code(Printing::paper(u"Invoice"_qs)).mid(1, 5),
        (QStringList{u"    let records: [[String: String]] = [["_qs, u"        \"Customer\": home.buyer,"_qs,
                     u"        \"Paid\": (home.settled ? \"yes\" : \"no\"),"_qs,
                     u"        \"Due\": home.due,"_qs, u"    ]]"_qs}));

    // When no control matches a column, the list of records is empty instead of holding one blank
    // record, so the generated code takes its notice branch and makes no file.
    Printing bare;
    place<KTextField>(bare.home, u"Remark"_qs);
    const QStringList lines = bare.code(Printing::paper(u"Invoice"_qs));
    EXPECT_EQ(lines.at(1), u"    let records: [[String: String]] = []"_qs);
    EXPECT_TRUE(holdsRun(lines, printTail(notOnARow, {})));
}

// Chips are gathered from the screen's controls first, then the variables, then the preferences. A
// name already taken by an earlier source is not added again.
TEST(PrintSteps, ChipsTakeEachNameOnceAndTargetsGetTheFile)
{
    Printing p;
    place<KTextField>(p.home, u"Customer"_qs);
    // This variable shares its name with the text field above, so the expected run has "Customer"
    // once, read from home and not from variables.
    ProjectVariable customer;
    customer.name = u"Customer"_qs;
    ProjectVariable count;
    count.name = u"Count"_qs;
    p.app->variables = {customer, count};
    AppPreference vat;
    vat.name = u"Vat Rate"_qs;
    p.app->preferences = {vat};
    const auto document = place<KDocument>(p.home, u"Viewer"_qs);
    const auto note = place<KTextField>(p.home, u"Note"_qs);

    // The table scope is chosen because this screen has no list. The document is the target here
    // and also supplies a chip of its own.
    const QStringList lines =
        p.code(Printing::paper(u"Invoice"_qs, u"Every row in the table"_qs, document->id));
    EXPECT_TRUE(holdsRun(
        lines, {u"    var chips: [String: String] = [:]"_qs,
                u"    chips.updateValue(home.customer, forKey: \"Customer\")"_qs,
                u"    chips.updateValue(home.viewerLink, forKey: \"Viewer\")"_qs,
                u"    chips.updateValue(home.note, forKey: \"Note\")"_qs,
                u"    chips.updateValue(variables.countField, forKey: \"Count\")"_qs,
                u"    chips.updateValue(preferences.vatRate, forKey: \"Vat Rate\")"_qs}))
        << lines.join(u'\n').toStdString();
    // A document target is given the file's address and is also put back to page 1, as it may have
    // been further on in the file it showed before.
    EXPECT_TRUE(holdsRun(lines, printTail(nothingIn, {u"        home.viewerAddress = file"_qs,
                                                      u"        home.viewerPage = 1"_qs})));
    // A text field as the target takes the file name as its value, so one line is enough.
    EXPECT_TRUE(holdsRun(p.code(Printing::paper(u"Invoice"_qs, u"Every row in the table"_qs, note->id)),
                         printTail(nothingIn, {u"        home.note = file"_qs})));
}

// "Nowhere" matches no paper of the project, so the step takes the other path and lays out the
// form's fields as a PDF, provided it has a target.
TEST(PrintSteps, WithoutADesignedPaperTheFormBecomesAPdf)
{
    Printing p;
    // The quotes in the title must come out escaped in both places where the generated Swift uses
    // it, the PDF's title and the file name.
    p.home->title = u"Order \"A\""_qs;
    const auto name = place<KTextField>(p.home, u"Name"_qs, QString(), u"Name"_qs);
    const auto viewer = place<KDocument>(p.home, u"Viewer"_qs);
    const auto other = screen(u"Receipt"_qs);
    // The screen has to belong to the project for its id in sourceObjectID to be found.
    p.app->screens.append(other);

    const QStringList lines = p.code(Printing::paper(u"Nowhere"_qs, {}, viewer->id));
    // The whole output is compared, so it also shows that the viewer, which receives the file,
    // adds no part to the paper: Name is the only field listed.
    EXPECT_EQ(lines, (QStringList{u"let paper = Paper.pdf(title: \"Order \\\"A\\\"\","_qs,
                                  u"                      subtitle: \"Shop\" + \" · \" + Paper.today(),"_qs,
                                  u"                      parts: ["_qs,
                                  u"    .field(\"Name\", home.name),"_qs, u"])"_qs,
                                  u"if let paper, let made = Paper.store(paper, named: Paper.fileName(for: "
                                  u"\"Order \\\"A\\\"\")) {"_qs,
                                  u"    home.viewerAddress = made"_qs, u"    home.viewerPage = 1"_qs,
                                  u"    notice = \"Made \\(made).\""_qs, u"}"_qs}))
        << lines.join(u'\n').toStdString();
    // The step may print another screen, under that screen's title, into an ordinary control.
    const QStringList elsewhere = p.code([&](ActionRule& r) {
        r.targetObjectID = name->id;
        r.sourceObjectID = other->id;
    });
    // The title follows the screen being printed, while the target is still written through home,
    // the screen the step runs on.
    EXPECT_EQ(elsewhere.first(), u"let paper = Paper.pdf(title: \"Receipt\","_qs);
    EXPECT_TRUE(holdsRun(elsewhere, {u"    home.name = made"_qs, u"    notice = \"Made \\(made).\""_qs}));
    EXPECT_TRUE(p.code(Printing::paper(u"Nowhere"_qs)).isEmpty()) << "neither paper nor target";
}

// A screen a list's row fills prints that row as the table holds it now, its form's fields laid
// over it (a switch in the words a saved record holds), as the preview prints it.
TEST(PrintSteps, AScreenARowFillsPrintsThatRowWithItsFormOverIt)
{
    Printing p;
    // The label adds nothing to the record: the five lines expected below assign only the switch's
    // column.
    place<KLabel>(p.home, u"Label1"_qs, QString());
    place<KSwitch>(p.home, u"Settled"_qs, u"Paid"_qs);
    auto lists = screen(u"All Orders"_qs);
    p.app->screens.append(lists);
    auto list = place<KListBox>(lists, u"Order List"_qs, u"Orders"_qs);
    // This handler on the other screen is what makes home a screen that a row fills: its target is
    // the list and its source is the screen whose form is filled. home has no list of its own.
    handle(*list, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
               r.targetObjectID = list->id;
               r.sourceObjectID = p.home->id;
           })});
    const QStringList lines = p.code(Printing::paper(u"Invoice"_qs, u"The record on this screen"_qs));
    // The row is looked up again by id, so changes saved since it was opened are printed; if it is
    // gone from the table, the copy on the screen is used. The switch is assigned after the row,
    // so its value replaces the stored one.
    EXPECT_EQ(lines.mid(1, 5),
              (QStringList{u"    var record: [String: String] = home.editingRecord.map { showing in"_qs,
                           u"        Sheets.record(database.orders.first(where: { $0.id == showing.id }) ?? showing)"_qs,
                           u"    } ?? [:]"_qs, u"    record[\"Paid\"] = (home.settled ? \"yes\" : \"no\")"_qs,
                           u"    let records: [[String: String]] = record.isEmpty ? [] : [record]"_qs}));
    EXPECT_TRUE(holdsRun(lines, printTail(notOnARow, {})));
}
