/*
 * Tests writing a paper sheet's properties by key: on single blocks, on the head and foot bands,
 * and on the sheet itself. A write goes through the store, which holds the value to the rule of
 * its key and either adjusts and takes it or returns false. A write that changes something shows
 * in the sheet, in the revision, in one edited signal and as one undo step. Sheet supplies the
 * store and the sheet, and its encoded bytes tell whether anything changed.
 */
#include "store/StoreSupport.h"

#include "core/authoring/PaperProperties.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;
using namespace kv::test;

namespace {

// The source counts for images only, yet it is set on every kind, so the table of cases can pass
// {} where it has no meaning.
PaperBlockPtr blockOf(PaperBlockKind kind, PaperImageSource source = PaperImageSource::file)
{
    auto block = std::make_shared<PaperBlock>(kind);
    block->source = source;
    return block;
}

QList<PaperRun> words(const QString& text)
{
    // The flag tells plain words from a placeholder: false is text as typed, true marks a
    // placeholder.
    return {PaperRun{false, text}};
}

// A store over one sheet whose blocks are those given, a repetition holding the last of them.
struct Sheet
{
    // Has to stand before f: make() fills it while f is being built, and a member declared later
    // would not exist yet.
    KelvasterPaperPtr paper;
    StoreFixture f;

    explicit Sheet(QList<PaperBlockPtr> blocks = {}) : f(make(std::move(blocks))) {}
    KelvasterProjectPtr make(QList<PaperBlockPtr> blocks)
    {
        auto project = ProjectStore::untitledProject();
        // The names that cases may use come from here: Name and Price are found, while Cost, Rate
        // or Photo match no column.
        project->schema.tables.append(makeTable(u"Items"_qs, {u"Name"_qs, u"Price"_qs}));
        paper = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Items"_qs, PaperLook::modern);
        auto repetition = blockOf(PaperBlockKind::repeatRows);
        // Given a and b, the sheet holds a and then a repetition with b inside; given a alone,
        // just the repetition with a. The check for an empty list is needed because takeLast must
        // not be called on one.
        if (!blocks.isEmpty()) repetition->children.append(blocks.takeLast());
        paper->blocks = blocks;
        paper->blocks.append(repetition);
        project->papers = {paper};
        return project;
    }
    // Two equal results mean that no encoded field differs, so a test need not list everything
    // that should have stayed the same.
    QByteArray bytes() const { return QJsonDocument(paper->encode()).toJson(QJsonDocument::Compact); }
};

} // namespace

// Every write of a block's property takes its row's rule; a value the row refuses leaves the block
// as it was and says why.
TEST(PaperPropertiesTest, BlockRowsCarryTheirRules)
{
    struct Case
    {
        // Printed with a failed check, since the loop would not show otherwise which case it was.
        const char* what;
        PaperBlockKind kind;
        PaperImageSource source;
        QString key;
        PropertyValue value;
        // A number out of range is still taken and moved to the nearest bound, as a width of 2.5
        // becomes 1.0. An unknown name, a malformed list or a value of the wrong type is refused.
        bool takes;
        // Left empty for refused values. The loop calls it for taken ones only, as calling an
        // empty std::function throws.
        std::function<void(const PaperBlock&)> check;
    };
    const QList<Case> cases{
        {"a QR code's text follows its content", PaperBlockKind::image, PaperImageSource::qr, u"imageName"_qs,
         u"https://kelva.example/7"_qs, true,
         [](const PaperBlock& b) {
             // For a code, one write lands in two fields: the content in imageName, and the same
             // words as a single run in text.
             EXPECT_EQ(b.imageName, u"https://kelva.example/7"_qs);
             EXPECT_EQ(b.text, words(u"https://kelva.example/7"_qs));
         }},
        {"a barcode's too", PaperBlockKind::image, PaperImageSource::barcode, u"imageName"_qs, u"4006381333931"_qs,
         true, [](const PaperBlock& b) { EXPECT_EQ(b.text, words(u"4006381333931"_qs)); }},
        {"an emptied code carries no text", PaperBlockKind::image, PaperImageSource::qr, u"imageName"_qs, QString(),
         true, [](const PaperBlock& b) { EXPECT_TRUE(b.text.isEmpty()); }},
        {"a file's name leaves the text alone", PaperBlockKind::image, PaperImageSource::file, u"imageName"_qs,
         u"logo.png"_qs, true,
         [](const PaperBlock& b) {
             EXPECT_EQ(b.imageName, u"logo.png"_qs);
             // The loop puts this word into every block before the write, so finding it here shows
             // that a file's name does not spill over into the text as a code's content does.
             EXPECT_EQ(b.text, words(u"kept"_qs));
         }},
        {"a width above the page is the page", PaperBlockKind::image, PaperImageSource::file, u"imageWidth"_qs, 2.5,
         true, [](const PaperBlock& b) { EXPECT_EQ(b.imageWidth, 1.0); }},
        {"a width below a twentieth is a twentieth", PaperBlockKind::image, PaperImageSource::file,
         u"imageWidth"_qs, 0.0, true, [](const PaperBlock& b) { EXPECT_EQ(b.imageWidth, 0.05); }},
        {"a spacer is at most 60 pt", PaperBlockKind::spacer, {}, u"height"_qs, 80.0, true,
         [](const PaperBlock& b) { EXPECT_EQ(b.height, 60.0); }},
        {"and no less than none", PaperBlockKind::spacer, {}, u"height"_qs, -4.0, true,
         [](const PaperBlock& b) { EXPECT_EQ(b.height, 0.0); }},
        {"a tally by its raw name", PaperBlockKind::sum, {}, u"tally"_qs, u"count"_qs, true,
         [](const PaperBlock& b) { EXPECT_EQ(b.tally, PaperTally::count); }},
        {"no tally of another name", PaperBlockKind::sum, {}, u"tally"_qs, u"median"_qs, false, {}},
        {"words and a placeholder", PaperBlockKind::heading, {}, u"text"_qs,
         QStringList{u"text"_qs, u"Invoice "_qs, u"chip"_qs, u"Number"_qs}, true,
         [](const PaperBlock& b) {
             // The list is read two entries at a time, the kind and then the words: "text" gives a
             // run with false, "chip" one with true.
             EXPECT_EQ(b.text, (QList<PaperRun>{{false, u"Invoice "_qs}, {true, u"Number"_qs}}));
         }},
        {"runs come in pairs", PaperBlockKind::heading, {}, u"text"_qs, QStringList{u"text"_qs}, false, {}},
        {"of a known kind", PaperBlockKind::heading, {}, u"text"_qs, QStringList{u"bold"_qs, u"Hi"_qs}, false, {}},
        {"an address's lines, an empty one among them", PaperBlockKind::address, {}, u"lines"_qs,
         QStringList{u"line"_qs, {}, u"chip"_qs, u"Name"_qs, u"line"_qs, {}, u"line"_qs, {}, u"text"_qs, u"Kiel"_qs},
         true,
         [](const PaperBlock& b) {
             // "line" is a marker that opens an address line, and its partner is empty. The ten
             // entries read as line, chip Name, line, line, text Kiel: the second line is followed
             // at once by the third and so stays empty.
             EXPECT_EQ(b.lines, (QList<QList<PaperRun>>{{{true, u"Name"_qs}}, {}, words(u"Kiel"_qs)}));
         }},
        {"a line opens every address line", PaperBlockKind::address, {}, u"lines"_qs,
         QStringList{u"text"_qs, u"Kiel"_qs}, false, {}},
        {"a table row's columns in fours", PaperBlockKind::tableRow, {}, u"columns"_qs,
         QStringList{u"Item"_qs, u"Name"_qs, u"0.3"_qs, u"leading"_qs, u"Price"_qs, u"Price"_qs, u"0.16"_qs,
                     u"trailing"_qs},
         true,
         [](const PaperBlock& b) {
             // Four entries make a column: heading, source column, width and side, with "leading"
             // read as false and "trailing" as true. Item is no column of the table and passes all
             // the same, as only the source is looked up there.
             EXPECT_EQ(b.columns, (QList<PaperColumn>{{u"Item"_qs, u"Name"_qs, 0.3, false},
                                                      {u"Price"_qs, u"Price"_qs, 0.16, true}}));
         }},
        {"a width that is no number", PaperBlockKind::tableRow, {}, u"columns"_qs,
         QStringList{u"Item"_qs, u"Name"_qs, u"wide"_qs, u"leading"_qs}, false, {}},
        {"a table by its name", PaperBlockKind::repeatRows, {}, u"table"_qs, u"Items"_qs, true,
         [](const PaperBlock& b) { EXPECT_EQ(b.table, u"Items"_qs); }},
        {"a table no table bears names nothing", PaperBlockKind::repeatRows, {}, u"table"_qs, u"Orders"_qs,
         false, {}},
        {"no table at all", PaperBlockKind::repeatRows, {}, u"table"_qs, QString(), true,
         [](const PaperBlock& b) { EXPECT_TRUE(b.table.isEmpty()); }},
        {"a column of the sheet's table, which the block reads", PaperBlockKind::sum, {}, u"column"_qs,
         u"Price"_qs, true, [](const PaperBlock& b) { EXPECT_EQ(b.column, u"Price"_qs); }},
        {"a column it has not names nothing", PaperBlockKind::sum, {}, u"column"_qs, u"Cost"_qs, false, {}},
        {"a rate column too", PaperBlockKind::tax, {}, u"rateColumn"_qs, u"Rate"_qs, false, {}},
        {"the column a repetition filters by", PaperBlockKind::repeatRows, {}, u"keyColumn"_qs, u"Nope"_qs,
         false, {}},
        {"a table row's source columns", PaperBlockKind::tableRow, {}, u"columns"_qs,
         QStringList{u"Item"_qs, u"Name"_qs, u"0.3"_qs, u"leading"_qs, u"Cost"_qs, u"Cost"_qs, u"0.16"_qs,
                     u"trailing"_qs},
         false, {}},
        {"a picture from a cell is named by its column", PaperBlockKind::image, PaperImageSource::cell,
         u"imageName"_qs, u"Name"_qs, true, [](const PaperBlock& b) { EXPECT_EQ(b.imageName, u"Name"_qs); }},
        {"one no column bears names nothing", PaperBlockKind::image, PaperImageSource::cell, u"imageName"_qs,
         u"Photo"_qs, false, {}},
        {"a heading has no label", PaperBlockKind::heading, {}, u"label"_qs, u"Total"_qs, false, {}},
        {"a spacer's line is a flag", PaperBlockKind::spacer, {}, u"hasRule"_qs, u"yes"_qs, false, {}},
    };
    for (const Case& c : cases) {
        auto block = blockOf(c.kind, c.source);
        block->text = words(u"kept"_qs);
        // The block ends up inside the repetition, so the store has to find its id among the
        // children and not just in the sheet's own list.
        Sheet sheet({block});
        auto& store = *sheet.f.store;
        const QByteArray before = sheet.bytes();
        const qint64 revision = store.revision();
        // Cleared, so that a message found after a refusal must come from this write.
        store.setStatusMessage(std::nullopt);
        EXPECT_EQ(store.setPaperBlockProperty(sheet.paper, block->id, c.key, c.value), c.takes) << c.what;
        if (c.takes) {
            // Read through the pointer made above, so the write has to change the block in place
            // and not put a copy in its stead.
            c.check(*block);
            // A value the block had already is no change.
            EXPECT_EQ(store.revision(), revision + (sheet.bytes() != before ? 1 : 0)) << c.what;
        } else {
            // A refusal leaves no trace in the sheet or the revision; the warning is its only
            // effect checked here.
            EXPECT_EQ(sheet.bytes(), before) << c.what;
            EXPECT_EQ(store.revision(), revision) << c.what;
            EXPECT_TRUE(store.statusMessage().has_value()) << c.what;
            EXPECT_EQ(store.statusKind(), ProjectStore::StatusKind::warning) << c.what;
        }
    }
}

// The rows read back what they wrote, so a window bound to a key shows the value stored.
TEST(PaperPropertiesTest, ValuesReadBackAsWritten)
{
    // One block carries fields that belong to several kinds. The conversions get a field's value
    // alone, so the kind plays no part.
    PaperBlock block(PaperBlockKind::address);
    // The awkward parts are a run of one space, a line without runs, and braces in plain words.
    // Trimming, dropping what is empty or taking the braces for a placeholder would each break the
    // comparison.
    block.lines = {{{true, u"Name"_qs}, {false, u" "_qs}}, {}, {{false, u"{x}"_qs}}};
    // A third has no finite decimal form, so a width cut to a few digits on the way would not come
    // back equal.
    block.columns = {{u"A"_qs, u"B"_qs, 1.0 / 3.0, true}};
    // A run without words has to survive too, in front of the placeholder.
    block.keyValue = {{false, QString()}, {true, u"Id"_qs}};
    EXPECT_EQ(PaperBlockProperties::linesFrom(PaperBlockProperties::linesValue(block.lines)), block.lines);
    EXPECT_EQ(PaperBlockProperties::columnsFrom(PaperBlockProperties::columnsValue(block.columns)), block.columns);
    EXPECT_EQ(PaperBlockProperties::runsFrom(PaperBlockProperties::runsValue(block.keyValue)), block.keyValue);
    EXPECT_EQ(PaperBlockProperties::linesFrom({}), QList<QList<PaperRun>>());
}

// One write, one undo step; the edit names the property written, and an undo brings back the
// sheet's bytes as they were.
TEST(PaperPropertiesTest, EachWriteIsOneUndoStepNamingItsKey)
{
    auto code = blockOf(PaperBlockKind::image, PaperImageSource::qr);
    Sheet sheet({code});
    auto& store = *sheet.f.store;
    // Copied out, because sheet.paper is set anew in the loop while the sheet's id stays the same.
    const QUuid paperID = sheet.paper->id;
    // Head and foot share one target and the sheet's id, so the key has to name the band as well:
    // the foot's stamp is told as foot.stamp, spelled out in its case below.
    const auto band = [](PaperBandKind kind, const QString& key) { return PaperBandProperties::writtenKey(kind, key); };
    struct Case
    {
        const char* what;
        std::function<bool()> write;
        PropertyTarget target;
        QUuid id;
        QString key;
    };
    // The writes capture by reference and so use the sheet as it is when they run, after earlier
    // cases have set sheet.paper anew. The ids beside them are copied when the list is made, so
    // they have to hold through undo and redo.
    const QList<Case> cases{
        {"a block's property", [&] { return store.setPaperBlockProperty(sheet.paper, code->id, u"imageName", u"K-7"_qs); },
         PropertyTarget::paperBlock, code->id, u"imageName"_qs},
        {"the head's name",
         [&] { return store.setPaperBandProperty(sheet.paper, PaperBandKind::head, u"name", u"Kelva"_qs); },
         PropertyTarget::paperBand, paperID, band(PaperBandKind::head, u"name"_qs)},
        {"the foot's stamp",
         [&] { return store.setPaperBandProperty(sheet.paper, PaperBandKind::foot, u"stamp", u"DRAFT"_qs); },
         PropertyTarget::paperBand, paperID, u"foot.stamp"_qs},
        {"the sheet's look", [&] { return store.setPaperProperty(sheet.paper, u"look", u"ledger"_qs); },
         PropertyTarget::paper, paperID, u"look"_qs},
    };
    for (const Case& c : cases) {
        sheet.f.wait(2000);
        // Taken afresh for each case: all share one store and each ends with a redo, so the sheet
        // carries the writes of the cases before.
        const QByteArray before = sheet.bytes();
        const qint64 steps = store.undoCount();
        QList<StoreEdit> told;
        // Listens during the write only. The connection is cut before undo and redo, so that
        // nothing they tell can upset the count of one.
        const auto connection = QObject::connect(&store, &ProjectStore::edited, &store,
                                                 [&](const StoreEdit& edit) { told.append(edit); });
        ASSERT_TRUE(c.write()) << c.what;
        QObject::disconnect(connection);
        ASSERT_EQ(told.size(), 1) << c.what;
        EXPECT_EQ(told.first(), StoreEdit::ofPaper(paperID).writing(c.target, c.id, c.key)) << c.what;
        EXPECT_TRUE(told.first().wrote(c.target, c.id, c.key)) << c.what;
        EXPECT_EQ(store.undoCount(), steps + 1) << c.what;
        // Gives the check after the undo its worth: had the write changed nothing, the bytes would
        // match without the undo doing any work.
        EXPECT_NE(sheet.bytes(), before) << c.what;
        store.undo();
        // Fetched from the project again, so that the bytes compared are those the store holds
        // after the undo, and not those of a sheet it may have replaced.
        sheet.paper = store.project()->papers.first();
        EXPECT_EQ(sheet.bytes(), before) << c.what;
        store.redo();
        sheet.paper = store.project()->papers.first();
        // Flattened, the sheet is the repetition followed by its child, so the last block is the
        // code.
        code = flattenBlocks(sheet.paper->blocks).last();
    }
}

// The bands keep no empty lines at their ends; a foot column reached past the others grows the
// columns without moving them.
TEST(PaperPropertiesTest, BandLinesAreTrimmedAndColumnsKeepTheirPlaces)
{
    Sheet sheet;
    auto& store = *sheet.f.store;
    ASSERT_TRUE(store.setPaperBandProperty(sheet.paper, PaperBandKind::head, u"contact",
                                           QStringList{u"Kiel"_qs, {}, u" "_qs, {}, {}}));
    // Only the two empty lines at the end go. The line with a space is not empty, so it stays and
    // keeps the empty one before it in place.
    EXPECT_EQ(sheet.paper->head.contact, (QStringList{u"Kiel"_qs, {}, u" "_qs}));
    // Emptied on the field itself, so that the key below reaches past the end: its number counts
    // from zero, and index 2 needs two empty columns before it.
    sheet.paper->foot.columns = {};
    ASSERT_TRUE(store.setPaperBandProperty(sheet.paper, PaperBandKind::foot, u"columns.2", QStringList{u"IBAN"_qs, {}}));
    EXPECT_EQ(sheet.paper->foot.columns, (QList<QStringList>{{}, {}, {u"IBAN"_qs}}));
    ASSERT_TRUE(store.setPaperBandProperty(sheet.paper, PaperBandKind::foot, u"isOn", false));
    EXPECT_FALSE(sheet.paper->foot.isOn);
    EXPECT_TRUE(sheet.paper->head.isOn) << "the head's switch is its own";
    EXPECT_FALSE(store.setPaperBandProperty(sheet.paper, PaperBandKind::head, u"stamp", u"DRAFT"_qs))
        << "the stamp is shown with the foot";
    // Index 3 is refused where 2 was taken, even with no lines to write.
    EXPECT_FALSE(store.setPaperBandProperty(sheet.paper, PaperBandKind::foot, u"columns.3", QStringList()));
}

TEST(PaperPropertiesTest, TheSheetsAccentIsSixHexDigits)
{
    Sheet sheet;
    auto& store = *sheet.f.store;
    ASSERT_TRUE(store.setPaperProperty(sheet.paper, u"accent", u" #0ea5a4"_qs));
    // The space and the # are dropped and the letters raised, so the accent is stored as six bare
    // capitals and digits.
    EXPECT_EQ(sheet.paper->accent, u"0EA5A4"_qs);
    // One is no hex number, one is a digit short and one has two too many. None is cut or padded
    // to fit, and the accent set before stays.
    for (const QString& refused : {u"blue"_qs, u"0EA5A"_qs, u"0EA5A4FF"_qs}) {
        EXPECT_FALSE(store.setPaperProperty(sheet.paper, u"accent", refused)) << refused.toStdString();
        EXPECT_EQ(sheet.paper->accent, u"0EA5A4"_qs);
    }
    ASSERT_TRUE(store.setPaperProperty(sheet.paper, u"density", u"airy"_qs));
    EXPECT_EQ(sheet.paper->density, PaperDensity::airy);
    EXPECT_FALSE(store.setPaperProperty(sheet.paper, u"tableName", u"Orders"_qs)) << "no table is called so";
    EXPECT_EQ(store.statusMessage(), u"There is no table called Orders."_qs);
    EXPECT_EQ(sheet.paper->tableName, u"Items"_qs);
    // An empty name is not an unknown table: it takes the sheet off its table and is accepted.
    ASSERT_TRUE(store.setPaperProperty(sheet.paper, u"tableName", QString()));
    EXPECT_TRUE(sheet.paper->tableName.isEmpty());
    // Steps name their sheet, so a bare write here would leave them pointing at a name no sheet
    // has. renamePaper changes both together.
    EXPECT_FALSE(store.setPaperProperty(sheet.paper, u"name", u"Bill"_qs)) << "a sheet is renamed with its steps";
}
