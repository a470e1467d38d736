/*
 * Checks PaperFactory, which builds the blocks of a paper from the names and types of a database
 * table's columns. Most cases make a table with paperTable, hand it to the factory and compare the
 * outcome of describe, which flattens the block tree into lines of text, with the lines expected.
 * Since describe leaves out empty fields, a field the factory sets by mistake fails the comparison
 * just as a missing one does. Other cases call the searches for an amount, a tax rate or a table
 * of lines directly. The tests share only constants, so their order does not matter.
 */
#include "ai/PaperFactory.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Keeps the columns in the order given, which matters because the factory's choices depend on it.
// Only a column named pointsAtColumn gets the pointer; with the last two arguments left out, the
// named columns point nowhere.
DatabaseTable paperTable(const QString& name, const QList<std::pair<QString, ColumnType>>& columns,
                    const QString& pointsAtColumn = {}, const QString& pointsAt = {})
{
    DatabaseTable t;
    t.name = name;
    for (const auto& [n, type] : columns) {
        DatabaseColumn c;
        c.name = n;
        c.type = type;
        if (n == pointsAtColumn) c.pointsAt = pointsAt;
        t.columns.append(c);
    }
    return t;
}

// Runs as text: a chip in braces, plain text as it is.
QString runs(const QList<PaperRun>& list)
{
    QString out;
    // Runs are joined without a separator, so the space in "Invoice {Number}" has to come from the
    // plain run itself. How a text is cut into runs cannot be seen in the result; a test that
    // cares must count them.
    for (const auto& run : list)
        out += run.isChip ? u'{' + run.text + u'}' : run.text;
    return out;
}

// One block per line with the fields the factory sets, children indented under their block.
QStringList describe(const QList<PaperBlockPtr>& blocks, const QString& indent = {})
{
    QStringList out;
    for (const auto& b : blocks) {
        // The kind comes first on the line, after the indent, so a test can recognise a block by
        // how its line starts.
        QString line = indent + rawText(b->kind);
        if (!b->text.isEmpty()) line += u" text="_qs + runs(b->text);
        if (!b->label.isEmpty()) line += u" label="_qs + b->label;
        if (!b->value.isEmpty()) line += u" value="_qs + runs(b->value);
        if (!b->table.isEmpty()) line += u" table="_qs + b->table;
        // The key value shows only together with its column: column Invoice with a chip Number
        // gives " key=Invoice={Number}".
        if (!b->keyColumn.isEmpty()) line += u" key="_qs + b->keyColumn + u'=' + runs(b->keyValue);
        if (!b->column.isEmpty()) line += u" column="_qs + b->column;
        if (!b->rateColumn.isEmpty()) line += u" rate="_qs + b->rateColumn;
        if (b->isEmphasised) line += u" emphasised"_qs;
        // Each line of an address gets its own bar, so {Company} above {PLZ} {Ort} reads "
        // |{Company} |{PLZ} {Ort}".
        for (const auto& l : b->lines)
            line += u" |"_qs + runs(l);
        // A trailing column is marked with ">", as in "[Nr 0.16 >]". QString::number rounds to six
        // significant digits, so a width of 0.3 prints as 0.3 and not with its binary remainder.
        for (const auto& c : b->columns)
            line +=
                u" ["_qs + c.heading + u' ' + QString::number(c.width) + (c.isTrailing ? u" >]"_qs : u"]"_qs);
        out.append(line);
        // Children follow their parent at once, two spaces deeper. The last line of a result can
        // therefore belong to a child, such as the tableRow inside repeatRows.
        out += describe(b->children, indent + u"  "_qs);
    }
    return out;
}

const auto T = ColumnType::text;
const auto A = ColumnType::amount;

} // namespace

TEST(PaperFactoryTest, PurposesReadOnlyTheirExactRawValues)
{
    using PaperFactory::Purpose;
    EXPECT_EQ(enumFromRaw<Purpose>(u"form"), Purpose::form);
    // Raw values are matched with their case, so the capital R is enough to find no purpose.
    EXPECT_EQ(enumFromRaw<Purpose>(u"Report"), std::nullopt);
    const auto all = allCases<Purpose>();
    // The order counts as well as the members, so a purpose added, removed or moved fails here.
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(QList<Purpose>(all.begin(), all.end()),
              (QList<Purpose>{Purpose::report, Purpose::form, Purpose::letter}));
    // The hash must be that of the raw text under the same seed, not one of the enum's number.
    EXPECT_EQ(PaperFactory::qHash(Purpose::letter, 7), qHash(u"letter"_qs, 7));
}

TEST(PaperFactoryTest, ReportListsFiveColumnsAndTotalsTheNetAmount)
{
    // Seven columns go in and the first five come out, in table order, so Day and Note are cut.
    // Integer, amount and decimal columns become trailing with width 0.16, text columns get 0.3.
    const auto t = paperTable(u"Orders"_qs, {{u"Nr"_qs, ColumnType::integer},
                                        {u"Customer"_qs, T},
                                        {u"Price"_qs, A},
                                        {u"Net amount"_qs, A},
                                        {u"Weight"_qs, ColumnType::decimal},
                                        {u"Day"_qs, ColumnType::date},
                                        {u"Note"_qs, T}});
    // The sum line has no indent because it is a block after repeatRows, not a child repeated with
    // the rows. It has no key either, since a report covers the table and not the lines of one
    // record.
    EXPECT_EQ(
        describe(PaperFactory::report(t, u"Monthly orders"_qs)),
        (QStringList{
            u"heading text=Monthly orders"_qs, u"valueLine label=As at value={@Today}"_qs,
            u"repeatRows table=Orders"_qs,
            u"  tableRow [Nr 0.16 >] [Customer 0.3] [Price 0.16 >] [Net amount 0.16 >] [Weight 0.16 >]"_qs,
            u"sum label=Total table=Orders column=Net amount emphasised"_qs}));
}

// The row block is made even without cells, so the structure stays the same; only the sum depends
// on finding an amount column.
TEST(PaperFactoryTest, ReportWithoutColumnsHasNoTotal)
{
    EXPECT_EQ(describe(PaperFactory::report(paperTable(u"Empty"_qs, {}), u"R"_qs)),
              (QStringList{u"heading text=R"_qs, u"valueLine label=As at value={@Today}"_qs,
                           u"repeatRows table=Empty"_qs, u"  tableRow"_qs}));
}

TEST(PaperFactoryTest, AmountColumnPrefersTotalWordsElseTheLastAmount)
{
    struct Case
    {
        QList<std::pair<QString, ColumnType>> columns;
        std::optional<QString> expected;
    };
    // The type is tested before the name: Total as a decimal gives nothing. Among amounts a total
    // word beats the position, so Summe brutto wins over the later Extra, while Price and Fee hold
    // no such word and the last one, Fee, is taken. Netweight shows that "net" inside a longer
    // word does not win.
    const QList<Case> cases{
        {{{u"Price"_qs, A}, {u"Net amount"_qs, A}}, u"Net amount"_qs},
        {{{u"Price"_qs, A}, {u"Fee"_qs, A}}, u"Fee"_qs},
        {{{u"Total"_qs, ColumnType::decimal}}, std::nullopt},
        {{{u"Netweight"_qs, A}, {u"Summe brutto"_qs, A}, {u"Extra"_qs, A}}, u"Summe brutto"_qs},
    };
    // A failure prints the number of columns to point at the case. The first two cases both have
    // two, so there the expected names tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(PaperFactory::amountColumn(paperTable(u"X"_qs, c.columns)), c.expected) << c.columns.size();
}

// Unlike the amount words, these parts count anywhere in a name: Customer contains "ust" and
// Separate contains "rate". A new column name can therefore turn the end of a form from a plain
// total into a tax block.
TEST(PaperFactoryTest, TaxRateIsAPlainSubstringTest)
{
    EXPECT_EQ(PaperFactory::taxRateColumn(paperTable(u"L"_qs, {{u"Amount"_qs, A}, {u"Customer"_qs, T}})),
              u"Customer"_qs);
    // The search does not weigh matches against each other: Separate stands first and is returned
    // although VAT follows.
    EXPECT_EQ(PaperFactory::taxRateColumn(paperTable(u"L"_qs, {{u"Separate"_qs, T}, {u"VAT"_qs, T}})),
              u"Separate"_qs);
    EXPECT_EQ(PaperFactory::taxRateColumn(paperTable(u"L"_qs, {{u"Amount"_qs, A}})), std::nullopt);
}

TEST(PaperFactoryTest, LineTableIsFoundByPointerThenByName)
{
    const auto invoices = paperTable(u"Invoices"_qs, {{u"Number"_qs, T}});
    const auto byName = paperTable(u"Items"_qs, {{u"INVOICE"_qs, T}});
    // The pointer says "invoices" while the table is called Invoices, so this also fixes that
    // pointers are compared without regard to case.
    const auto byPointer = paperTable(u"Lines"_qs, {{u"Ref"_qs, T}}, u"Ref"_qs, u"invoices"_qs);
    // byName stands before byPointer in the list and would link by its INVOICE column. That Lines
    // is found shows that pointers are looked for in the whole list before names are tried.
    const auto lines = PaperFactory::lineTable(invoices, {invoices, byName, byPointer});
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->table.name, u"Lines"_qs);
    EXPECT_EQ(lines->linkColumn, u"Ref"_qs);

    // Without a pointer the column name decides: Invoices loses its final s, and Invoice matches
    // INVOICE without regard to case.
    const auto named = PaperFactory::lineTable(invoices, {byName, invoices});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->linkColumn, u"INVOICE"_qs);

    // An upper-case final S is no plural: only the whole name links.
    const auto upper = paperTable(u"INVOICES"_qs, {});
    // Cutting the plural looks at the case of the s, but comparing names does not. INVOICES stays
    // whole, so the column INVOICE fails here, while "invoices" in the next check fits.
    EXPECT_FALSE(PaperFactory::lineTable(upper, {upper, byName}));
    EXPECT_TRUE(PaperFactory::lineTable(upper, {paperTable(u"Items"_qs, {{u"invoices"_qs, T}})}));
    // The table itself never holds its own lines.
    EXPECT_FALSE(PaperFactory::lineTable(invoices, {paperTable(u"Invoices"_qs, {{u"Invoice"_qs, T}})}));
}

TEST(PaperFactoryTest, FormWithLinesAndTaxEndsWithANetTaxBlock)
{
    // The first column, Number, identifies the record in the heading and in the keys. Company, PLZ
    // and Ort go to the address, and the date and the timestamp become value lines, but the time
    // column Clock does not appear.
    const auto invoices = paperTable(u"Invoices"_qs, {{u"Number"_qs, T},
                                                 {u"Company"_qs, T},
                                                 {u"PLZ"_qs, T},
                                                 {u"Ort"_qs, T},
                                                 {u"Issued"_qs, ColumnType::date},
                                                 {u"Clock"_qs, ColumnType::time},
                                                 {u"Paid at"_qs, ColumnType::timestamp}});
    // Lines is linked by name, through Invoice. Its amount and its VAT rate together make the last
    // block a tax block instead of a sum.
    const auto lines =
        paperTable(u"Lines"_qs, {{u"Invoice"_qs, T}, {u"Amount"_qs, A}, {u"VAT rate"_qs, ColumnType::decimal}});
    // The same key stands on repeatRows and on the tax block, so that the net amount is taken from
    // the very lines that are printed.
    EXPECT_EQ(describe(PaperFactory::form(invoices, {invoices, lines}, u"Invoice"_qs)),
              (QStringList{
                  u"address |{Company} |{PLZ} {Ort}"_qs, u"heading text=Invoice {Number}"_qs,
                  u"valueLine label=Issued value={Issued}"_qs, u"valueLine label=Paid at value={Paid at}"_qs,
                  u"paragraph text=Dear Sir or Madam, we are pleased to invoice you for the following."_qs,
                  u"repeatRows table=Lines key=Invoice={Number}"_qs,
                  u"  tableRow [Invoice 0.3] [Amount 0.16 >] [VAT rate 0.16 >]"_qs,
                  u"tax label=Net table=Lines key=Invoice={Number} column=Amount rate=VAT rate"_qs}));
}

TEST(PaperFactoryTest, FormEndsWhereTheLinesRunOut)
{
    // Id is the only column, so it supplies the key value {Id} in the cases below, and Order in
    // each Items table is the link.
    const auto orders = paperTable(u"Orders"_qs, {{u"Id"_qs, T}});
    // Lines with an amount only: an emphasised total.
    const auto withAmount =
        PaperFactory::form(orders, {paperTable(u"Items"_qs, {{u"Order"_qs, T}, {u"Sum"_qs, A}})}, u"O"_qs);
    EXPECT_EQ(describe(withAmount).last(),
              u"sum label=Total table=Items key=Order={Id} column=Sum emphasised"_qs);
    // Lines without an amount: the table of lines is the end.
    const auto noAmount =
        describe(PaperFactory::form(orders, {paperTable(u"Items"_qs, {{u"Order"_qs, T}})}, u"O"_qs));
    // The row is a child of repeatRows, hence the indent; a sum or tax block would have come after
    // it without one.
    EXPECT_EQ(noAmount.last(), u"  tableRow [Order 0.3]"_qs);
    // No line table: the greeting is the end.
    EXPECT_TRUE(describe(PaperFactory::form(orders, {orders}, u"O"_qs)).last().startsWith(u"paragraph"_qs));
}

// With no first column the chip Nr stands in for the record's number. The title is empty, so the
// heading text is only the space before the chip and the chip itself.
TEST(PaperFactoryTest, FormWithoutColumnsUsesNrAndDefaultAddress)
{
    EXPECT_EQ(describe(PaperFactory::form(paperTable(u"Bills"_qs, {}), {}, {})),
              (QStringList{
                  u"address |{Company} |{Name} |{Street} |{Post code} {Town}"_qs, u"heading text= {Nr}"_qs,
                  u"paragraph text=Dear Sir or Madam,"_qs}));
}

TEST(PaperFactoryTest, FormGreetingSpeaksOfAnInvoiceOnlyWhereItBillsPricedLines)
{
    struct Case
    {
        QString table;
        QList<DatabaseTable> others;
        QString greeting;
    };
    // An amount in the lines is needed for the invoice wording but is not enough: Orders and
    // Employees both have lines with an amount Total and differ only in names, yet only Orders
    // invoices. Without a line table the greeting ends at the comma.
    const QList<Case> cases{
        // A member's form prints one record: nothing is invoiced.
        {u"Members"_qs, {}, u"paragraph text=Dear Sir or Madam,"_qs},
        // A delivery note's items carry quantities, no amount.
        {u"DeliveryNotes"_qs,
         {paperTable(u"DeliveryItems"_qs, {{u"DeliveryNote"_qs, T}, {u"Quantity"_qs, ColumnType::integer}})},
         u"paragraph text=Dear Sir or Madam, we are pleased to send you the following."_qs},
        {u"Invoices"_qs,
         {paperTable(u"InvoiceItems"_qs, {{u"Invoice"_qs, T}, {u"Price"_qs, A}})},
         u"paragraph text=Dear Sir or Madam, we are pleased to invoice you for the following."_qs},
        {u"Orders"_qs,
         {paperTable(u"OrderLines"_qs, {{u"Order"_qs, T}, {u"Total"_qs, A}})},
         u"paragraph text=Dear Sir or Madam, we are pleased to invoice you for the following."_qs},
        // An employee's expense claims are priced, but the form bills nobody.
        {u"Employees"_qs,
         {paperTable(u"ExpenseClaims"_qs, {{u"Employee"_qs, T}, {u"Total"_qs, A}})},
         u"paragraph text=Dear Sir or Madam, we are pleased to send you the following."_qs},
    };
    for (const auto& c : cases) {
        const auto table = paperTable(c.table, {{u"Number"_qs, T}});
        const auto blocks = describe(PaperFactory::form(table, c.others, u"Form"_qs));
        const auto paragraphs = blocks.filter(u"paragraph"_qs);
        // ASSERT stops the test here because first() must not be called on an empty list. The
        // table name in the message tells which case it was.
        ASSERT_EQ(paragraphs.size(), 1) << c.table.toStdString();
        EXPECT_EQ(paragraphs.first(), c.greeting) << c.table.toStdString();
    }
}

TEST(PaperFactoryTest, AddressLinesFromRoles)
{
    struct Case
    {
        QList<std::pair<QString, ColumnType>> columns;
        QString expected; // the lines as the address block shows them
    };
    // Lines follow the role and not the column order: Contact is the last column of the long case
    // but prints second, under the company. Post code and town share one line, and when only City
    // exists it stands there alone. A role without a column leaves no gap.
    const QList<Case> cases{
        {{{u"Name"_qs, T}, {u"Contact person"_qs, T}}, u"address |{Name} |{Contact person}"_qs},
        {{{u"Name"_qs, T}}, u"address |{Name}"_qs},
        {{{u"PLZ"_qs, T}, {u"Ort"_qs, T}}, u"address |{PLZ} {Ort}"_qs},
        {{{u"City"_qs, T}}, u"address |{City}"_qs},
        {{{u"Firma"_qs, T},
          {u"Straße"_qs, T},
          {u"Zip code"_qs, T},
          {u"Home town"_qs, T},
          {u"Land"_qs, T},
          {u"Contact"_qs, T}},
         u"address |{Firma} |{Contact} |{Straße} |{Zip code} {Home town} |{Land}"_qs},
        // A word inside another word does not count.
        {{{u"Username"_qs, T}, {u"Portfolio"_qs, T}},
         u"address |{Company} |{Name} |{Street} |{Post code} {Town}"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe({PaperFactory::addressBlock(paperTable(u"T"_qs, c.columns))}).first(), c.expected);
    // addressLines reports that no column has a role, and addressBlock answers that with the
    // default lines. Having no table at all leads to the same default.
    EXPECT_FALSE(PaperFactory::addressLines(paperTable(u"T"_qs, {{u"Note"_qs, T}})));
    EXPECT_EQ(describe({PaperFactory::addressBlock(std::nullopt)}).first(),
              u"address |{Company} |{Name} |{Street} |{Post code} {Town}"_qs);
}

TEST(PaperFactoryTest, LetterHasAddressDateSubjectAndBody)
{
    // Note has no address role, so the default address appears even though a table was given.
    const auto blocks = PaperFactory::letter(paperTable(u"People"_qs, {{u"Note"_qs, T}}));
    EXPECT_EQ(describe(blocks),
              (QStringList{
                  u"address |{Company} |{Name} |{Street} |{Post code} {Town}"_qs,
                  u"valueLine value={@Today}"_qs, u"heading text=Subject"_qs,
                  u"paragraph text=Dear Sir or Madam,\n\nthis is what it is about.\n\nYours faithfully"_qs}));
    // The joined text above would look the same with any split, so the count of runs is checked
    // separately: greeting, body and closing are three runs.
    ASSERT_EQ(blocks[3]->text.size(), 3);
    EXPECT_TRUE(blocks[1]->label.isEmpty());
}

TEST(PaperFactoryTest, NewPaperHasPlaceholderBandsAndItsPurposesBlocks)
{
    const DatabaseTable invoices = paperTable(u"Invoices"_qs, {{u"Nr"_qs, T}, {u"Net"_qs, A}});
    const auto report = PaperFactory::newPaper(PaperFactory::Purpose::report, u"Open"_qs, invoices,
                                               {invoices}, PaperLook::classic);
    EXPECT_EQ(report->name, u"Open"_qs);
    EXPECT_EQ(report->tableName, u"Invoices"_qs);
    EXPECT_EQ(report->look, PaperLook::classic);
    // The name and the four contact lines do not come from the table or the paper's name; they are
    // the same placeholder text the foot begins with.
    EXPECT_EQ(report->head.name, u"Your company"_qs);
    EXPECT_EQ(report->head.contact.size(), 4);
    EXPECT_EQ(report->foot.columns, (QList<QStringList>{{u"Your company"_qs, u"Registered office"_qs},
                                                        {u"Bank"_qs, u"IBAN"_qs},
                                                        {u"Directors"_qs}}));
    // Only the blocks depend on the purpose, and they must equal what report builds on its own
    // from the same table and title.
    EXPECT_EQ(describe(report->blocks), describe(PaperFactory::report(invoices, u"Open"_qs)));

    // A form needs a record to print. Without a table, newPaper falls back to the blocks of a
    // letter for an empty table, and tableName stays empty.
    const auto withoutTable =
        PaperFactory::newPaper(PaperFactory::Purpose::form, u"Form"_qs, std::nullopt, {}, PaperLook::modern);
    EXPECT_TRUE(withoutTable->tableName.isEmpty());
    EXPECT_EQ(describe(withoutTable->blocks), describe(PaperFactory::letter(DatabaseTable{})));
}
