/*
 * Checks the road from a photographed form to a finished app, stage by stage. Recognised pieces
 * become lines of tab-separated cells, the rules turn lines into a Paper, a language model may add
 * to it, and the Paper is planned and built into a project with notes. Several tests enter in the
 * middle by handing lines to made(), while the picture test uses a CannedRecognizer and the model
 * tests a FakeModel whose state and reply they set. Both fakes keep what they were asked across
 * calls, so the order of steps within a test matters.
 */
#include "ai/PaperToApp.h"

#include "ai/PaperSupport.h"
#include "ai/SpokenPlan.h"
#include "core/models/objects/KListBox.h"
#include "support/FakeOnDeviceModel.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace kv;
using namespace kv::PaperToApp;

namespace {

// A piece whose box has its centre `centre` from the top of the picture.
RecognizedText piece(const char16_t* text, double x, double centre, double height)
{
    // The box is given by its lower edge, counted from the bottom of the picture, so a centre
    // counted from the top has to be turned over. Centre 0.2 with height 0.04 gives 1.0 - 0.2 -
    // 0.02 = 0.78; the box reaches up to 0.82 and its middle, 0.8, is 0.2 from the top.
    return RecognizedText{QString::fromUtf16(text), x, 1.0 - centre - height / 2, 0.1, height};
}

// Runs makeApp to its end through test::finish, so a test gets the outcome or the failure as a
// plain value. Handing over a model is not enough to have it asked: useModel must be true as well.
std::expected<Outcome, AppFailure> made(const QStringList& lines, bool useModel = false,
                                        std::shared_ptr<OnDeviceModel> model = nullptr)
{
    return test::finish(makeApp(lines, useModel, std::move(model)));
}

QStringList screenNames(const KelvasterProject& project)
{
    QStringList names;
    for (const auto& screen : project.screens)
        names.append(screen->name);
    return names;
}

} // namespace

TEST(PaperToAppTest, PiecesBecomeLinesTopToBottomAndCellsLeftToRight)
{
    struct Case
    {
        const char* what;
        QList<RecognizedText> pieces;
        QStringList lines;
    };
    // The last three cases pin the tolerance. Centres 0.25 and 0.625 are 0.375 apart, which is 0.6
    // of the height 0.625, and that already breaks the line; 0.62 is 0.37 away and does not. In
    // the slanted case b is 0.025 from a and joins it, but c, though only 0.025 from b, is 0.05
    // from a and starts a new line: the distance is taken from the line's first piece, not from
    // its neighbour.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"blank pieces are dropped and open no line; a cell keeps its inner spaces",
         {piece(u"  \t ", 0.1, 0.1, 0.04), piece(u" \tKunde Meier  ", 0.1, 0.3, 0.04)},
         {u"Kunde Meier"_qs}},
        {"lines top to bottom, cells left to right, whatever the recogniser's order",
         {piece(u"Summe", 0.1, 0.8, 0.04), piece(u"Menge", 0.5, 0.21, 0.04),
          piece(u"Artikel", 0.1, 0.2, 0.04)},
         {u"Artikel\tMenge"_qs, u"Summe"_qs}},
        {"a small text near a tall one's centre joins its line",
         {piece(u"Tall", 0.1, 0.2, 0.1), piece(u"small", 0.6, 0.25, 0.02)},
         {u"Tall\tsmall"_qs}},
        {"a slanted line breaks where it has drifted from its first piece",
         {piece(u"a", 0.1, 0.1, 0.05), piece(u"b", 0.4, 0.125, 0.05), piece(u"c", 0.7, 0.15, 0.05)},
         {u"a\tb"_qs, u"c"_qs}},
        {"a distance of exactly the tolerance starts a line",
         {piece(u"a", 0.1, 0.25, 0.625), piece(u"b", 0.5, 0.625, 0.625)},
         {u"a"_qs, u"b"_qs}},
        {"a distance just under the tolerance does not",
         {piece(u"a", 0.1, 0.25, 0.625), piece(u"b", 0.5, 0.62, 0.625)},
         {u"a\tb"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.pieces), c.lines) << c.what;
}

TEST(PaperToAppTest, APictureFileIsReadOrRefusedWithItsName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The pieces are given with the lower one first, so the lines expected further down also show
    // that readPicture sorts them and does not just pass them on.
    test::CannedRecognizer recognizer;
    recognizer.pieces = {piece(u"Kunde: Meier", 0.1, 0.2, 0.04), piece(u"LIEFERSCHEIN", 0.1, 0.1, 0.05)};

    // Plain text under a picture's name: the content has to decide, not the ending.
    const QString text = folder.filePath(u"notes.png"_qs);
    test::writeFile(text, "Kunde: Meier\n");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString good = folder.filePath(u"form.png"_qs);
    ASSERT_TRUE(picture.save(good));
    // A PNG's signature and header chunk take 33 bytes, so the first 60 still announce a picture
    // while its data breaks off. This is why the file is refused with another sentence than the
    // text file.
    const QString cut = folder.filePath(u"cut.png"_qs);
    test::writeFile(cut, test::readFile(good).left(60));

    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
    // A readPicture that opened the path without looking at its kind first could hang the test
    // instead of failing it.
    const QString pipe = folder.filePath(u"pipe.png"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const std::pair<QString, QString> refused[] = {
        {text, u"notes.png is not a picture this computer can open."_qs},
        {pipe, u"pipe.png is not a picture this computer can open."_qs},
        {folder.filePath(u"missing.jpg"_qs), u"missing.jpg is not a picture this computer can open."_qs},
        {cut, u"cut.png could not be drawn."_qs},
    };
    // The error holds one of several failure types, so std::get also checks that this is the
    // road's own Failure and not the recogniser's. The ASSERT has to come first, because error()
    // may not be asked of a result that has a value.
    for (const auto& [path, sentence] : refused) {
        const auto read = readPicture(path, recognizer);
        ASSERT_FALSE(read.has_value()) << path.toStdString();
        EXPECT_EQ(std::get<Failure>(read.error()), Failure::unreadable(sentence));
        EXPECT_EQ(description(read.error()), sentence);
    }
    // This has to stand before the good picture is read: it shows that none of the refused files
    // got as far as the recogniser.
    EXPECT_TRUE(recognizer.asked.isEmpty());

    const auto lines = readPicture(good, recognizer);
    EXPECT_EQ(lines, (QStringList{u"LIEFERSCHEIN"_qs, u"Kunde: Meier"_qs}));
    // Stops the test unless there is exactly one entry, since the next check reads the first one.
    ASSERT_EQ(recognizer.asked.size(), 1);
    EXPECT_EQ(recognizer.asked[0],
              (TextRecognizer::Settings{
                  TextRecognizer::Settings::Level::accurate, true, {u"de-DE"_qs, u"en-US"_qs}}));

    // The recogniser's own failure comes through unchanged.
    recognizer.failure = TextRecognizer::Failure{u"The recogniser broke."_qs};
    const auto failed = readPicture(good, recognizer);
    ASSERT_FALSE(failed.has_value());
    // The recogniser's failure keeps its own type inside the error, and std::get throws if it was
    // wrapped into the other Failure.
    EXPECT_EQ(std::get<TextRecognizer::Failure>(failed.error()), *recognizer.failure);
    EXPECT_EQ(description(failed.error()), u"The recogniser broke."_qs);

    EXPECT_EQ(Failure::nothingFound().description(),
              u"No text was found on the picture \u2014 try a sharper, straighter photo."_qs);
}

TEST(PaperToAppTest, TheModelIsToldTheLinesAndItsAnswerIsMergedWhenItCanBeRead)
{
    // The rules take the last line for a table's header; the model sees a field in it.
    const QStringList lines{u"Lieferschein Nr 5"_qs, u"Kunde: Meier"_qs,
                            u"Tel : 0301\tFax: 0302\tMail: x"_qs};
    // What the rules find alone is the measure for the rest of the test: each answer that cannot
    // be used must leave exactly this paper.
    const Paper rules = readByRules(lines);
    const auto model = std::make_shared<test::FakeModel>();

    // Not available, whatever the reason: the rules stand and the model is not asked.
    for (const auto state :
         {OnDeviceModel::Availability::notEligible, OnDeviceModel::Availability::turnedOff,
          OnDeviceModel::Availability::notReady, OnDeviceModel::Availability::otherReason}) {
        // The reply set here could be read and would change the title, so an answer used in spite
        // of the state would show up as a difference from the rules.
        model->state = state;
        model->reply =
            uR"({"title":"Lieferschein","fields":[{"caption":"Telefon","example":"1"}],"tableColumns":[]})"_qs;
        EXPECT_EQ(test::finish(readWithModel(lines, rules, model)), rules);
    }
    EXPECT_TRUE(model->prompts.isEmpty());
    EXPECT_EQ(test::finish(readWithModel(lines, rules, nullptr)), rules);

    model->state = OnDeviceModel::Availability::available;
    // The expected merge is the rules' paper with the model's title and one more field. The
    // model's caption " tel: " comes out as "Tel", the way the paper writes it, while its example
    // " 1" keeps the leading space.
    Paper merged = rules;
    merged.title = u"Lieferschein"_qs;
    merged.fields.append({u"Tel"_qs, u" 1"_qs});
    // After the good answer come no answer, no JSON, a missing tableColumns, a field without an
    // example, a title that is a number, and a column that is not text. One wrong part spoils the
    // whole answer: the usable title "Lieferschein" is not taken over from the broken ones either.
    const std::pair<std::optional<QString>, Paper> answers[] = {
        {u"Here it is: {\"title\":\"Lieferschein\",\"fields\":[{\"caption\":\" tel: \",\"example\":\" 1\"}],"
         u"\"tableColumns\":[]}"_qs,
         merged},
        {std::nullopt, rules},
        {u"no JSON"_qs, rules},
        {uR"({"title":"Lieferschein","fields":[]})"_qs, rules},
        {uR"({"title":"Lieferschein","fields":[{"caption":"Telefon"}],"tableColumns":[]})"_qs, rules},
        {uR"({"title":5,"fields":[],"tableColumns":[]})"_qs, rules},
        {uR"({"title":"Lieferschein","fields":[],"tableColumns":["Kunde",3]})"_qs, rules},
    };
    for (const auto& [reply, paper] : answers) {
        model->reply = reply;
        EXPECT_EQ(test::finish(readWithModel(lines, rules, model)), paper)
            << reply.value_or(u"none"_qs).toStdString();
    }
    // Every line goes in as it is, one under the other, then the shape of the answer.
    EXPECT_EQ(model->prompt, SpokenPlan::withAnswerShape(lines.join(u'\n'), modelAnswerShape()));
    // Written out by hand, so that tabs, line breaks and the empty line before the shape are
    // checked without the help of withAnswerShape.
    EXPECT_TRUE(
        model->prompt.startsWith(u"Lieferschein Nr 5\nKunde: Meier\nTel : 0301\tFax: 0302\tMail: x\n\n"_qs));
    EXPECT_EQ(model->instructions, modelInstructions());
    // The instructions say what comes in, what to answer in the order of the answer's shape, and
    // that nothing is invented.
    const QString& told = modelInstructions();
    // Each search begins behind the phrase found before, which turns a check for presence into one
    // for order. A missing phrase leaves the position where it was, so the ones after it are still
    // checked properly.
    qsizetype from = 0;
    for (const QString& phrase : {u"line by line"_qs, u"separated by tabs"_qs, u"heading"_qs, u"fields"_qs,
                                  u"caption exactly"_qs, u"example value"_qs, u"column headings"_qs,
                                  u"Never invent a caption"_qs, u"leave the table empty"_qs}) {
        const qsizetype at = told.indexOf(phrase, from);
        EXPECT_GE(at, 0) << "lacks, or has out of order, " << phrase.toStdString();
        if (at >= 0) from = at + phrase.size();
    }

    // The shape is JSON and names the properties in the order they are to be answered.
    const QString& shape = modelAnswerShape();
    EXPECT_TRUE(QJsonDocument::fromJson(shape.toUtf8()).isObject());
    // The colon and brace after the name find the place where a property is defined, not a mere
    // mention of it, for example in a list of names. indexOf gives -1 for a missing one, and since
    // title must be at least 0 and each position larger than the last, the chain below catches
    // that as well.
    const qsizetype title = shape.indexOf(u"\"title\":{"_qs);
    const qsizetype fields = shape.indexOf(u"\"fields\":{"_qs);
    const qsizetype caption = shape.indexOf(u"\"caption\":{"_qs);
    const qsizetype example = shape.indexOf(u"\"example\":{"_qs);
    const qsizetype columns = shape.indexOf(u"\"tableColumns\":{"_qs);
    EXPECT_TRUE(title >= 0 && title < fields && fields < caption && caption < example && example < columns)
        << shape.toStdString();
    EXPECT_TRUE(
        shape.contains(u"What the paper is \u2014 its heading, like 'Lieferschein' or 'Timesheet'."_qs));

    // No lines: the model is still asked.
    model->prompts.clear();
    // The reply is still the last broken one from the table above, so the empty paper comes back
    // unchanged; the prompt count proves that the model was asked.
    EXPECT_EQ(test::finish(readWithModel({}, Paper{}, model)), Paper{});
    EXPECT_EQ(model->prompts.size(), 1);
}

TEST(PaperToAppTest, NothingOnThePaperMakesNoApp)
{
    // A sheet without any lines and one with only a heading, signature places and a greeting end
    // in the same failure: text that yields neither field nor table does not make an app.
    for (const QStringList& lines : {QStringList{}, QStringList{u"LIEFERSCHEIN"_qs, u"Unterschrift"_qs,
                                                                u"Ort, Datum ________"_qs, u"Danke"_qs}}) {
        const auto outcome = made(lines);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(std::get<Failure>(outcome.error()), Failure::nothingFound());
        EXPECT_EQ(description(outcome.error()),
                  u"No text was found on the picture \u2014 try a sharper, straighter photo."_qs);
    }
}

TEST(PaperToAppTest, ListScreensLoadTheirRecordsWhenTheyOpen)
{
    // Only a table and no single field, so the first of the two tables expected below has no
    // columns, and its screens have no list to load.
    const QStringList lines{u"Artikel\tMenge\tPreis"_qs, u"Äpfel\t3\t1,50"_qs};
    const auto outcome = made(lines);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->lines, lines);
    EXPECT_EQ(outcome->paper, readByRules(lines));
    const KelvasterProject& project = *outcome->result.project;

    ASSERT_EQ(project.schema.tables.size(), 2);
    EXPECT_EQ(project.schema.tables[0].name, u"Form"_qs);
    EXPECT_TRUE(project.schema.tables[0].columns.isEmpty());
    EXPECT_TRUE(project.schema.tables[0].sampleRows.isEmpty());
    EXPECT_EQ(project.schema.tables[1].name, u"FormLines"_qs);
    EXPECT_EQ(project.schema.tables[1].sampleRows, (QList<QStringList>{{u"Äpfel"_qs, u"3"_qs, u"1,50"_qs}}));
    EXPECT_EQ(screenNames(project), (QStringList{u"ScreenFormList"_qs, u"ScreenNewForm"_qs,
                                                 u"ScreenFormLines"_qs, u"ScreenNewFormLines"_qs}));

    for (const auto& screen : project.screens) {
        const auto opening = screen->handler(ActionTrigger::opening);
        // The list is looked for in the first place of the scroll form. The check for emptiness is
        // needed because first() may not be called on an empty list.
        const auto list = screen->scrollForm->fields.isEmpty()
                              ? nullptr
                              : std::dynamic_pointer_cast<KListBox>(screen->scrollForm->fields.first());
        // Screens that do not begin with a list must not have an opening handler at all.
        if (!list) {
            EXPECT_EQ(opening, nullptr) << screen->name.toStdString();
            continue;
        }
        ASSERT_NE(opening, nullptr) << screen->name.toStdString();
        EXPECT_EQ(screen->handlers.size(), 1);
        ASSERT_EQ(opening->steps.size(), 1);
        const ActionRule& load = *opening->steps[0];
        EXPECT_EQ(load.verb, ActionVerb::loadRecords);
        EXPECT_EQ(load.targetObjectID, list->id);
        EXPECT_EQ(load.targetTable, list->boundTable);
        EXPECT_TRUE(load.boolValue);
        EXPECT_TRUE(load.stringValue.isEmpty());
        // These parts of the step are optional; together with the checks above this shows that the
        // load carries nothing beyond its list, its table and the flag.
        EXPECT_FALSE(load.condition || load.sourceObjectID || load.columnName || load.option);
    }
}

TEST(PaperToAppTest, TheLinesThatBecameNothingAreTheLastNote)
{
    const QStringList lines{u"Kunde: Meier"_qs, u"Seite 1 von 2"_qs, u"IBAN\tDE12"_qs};
    const auto outcome = made(lines);
    ASSERT_TRUE(outcome.has_value());
    // Builds the same paper once more to get the builder's own notes, so the test does not depend
    // on their wording, only on the extra note coming after them.
    const QStringList builderNotes = AIPlanBuilder::build(*plan(outcome->paper)).notes;
    EXPECT_EQ(outcome->result.notes,
              builderNotes +
                  QStringList{u"Lines on the paper that became nothing: \u201CSeite 1 von 2\u201D, "
                              u"\u201CIBAN DE12\u201D"_qs});

    // Both lines become fields here, so nothing is left over and no note is added, not even an
    // empty one.
    const auto tidy = made({u"Kunde: Meier"_qs, u"Datum: 1.2.24"_qs});
    ASSERT_TRUE(tidy.has_value());
    EXPECT_EQ(tidy->result.notes, AIPlanBuilder::build(*plan(tidy->paper)).notes);
}

TEST(PaperToAppTest, TheModelAddsToTheAppOnlyWhenAskedAndAvailable)
{
    const QStringList lines{u"Kunde: Meier"_qs, u"Name: a\tOrt: b\tTel: c"_qs};
    const auto model = std::make_shared<test::FakeModel>();
    model->reply = uR"({"title":"","fields":[{"caption":"Tel","example":"c"}],"tableColumns":[]})"_qs;

    // Three ways to go without the model: none given, one given but not asked for, and one asked
    // for but not ready. All three must give the same paper, notes and screens.
    const auto plain = made(lines);
    const auto unasked = made(lines, false, model);
    model->state = OnDeviceModel::Availability::notReady;
    const auto unavailable = made(lines, true, model);
    ASSERT_TRUE(plain && unasked && unavailable);
    EXPECT_TRUE(model->prompts.isEmpty());
    for (const auto* other : {&*unasked, &*unavailable}) {
        EXPECT_EQ(other->paper, plain->paper);
        EXPECT_EQ(other->result.notes, plain->result.notes);
        EXPECT_EQ(screenNames(*other->result.project), screenNames(*plain->result.project));
    }

    model->state = OnDeviceModel::Availability::available;
    const auto helped = made(lines, true, model);
    ASSERT_TRUE(helped.has_value());
    // The runs before left no prompt, so the one counted here belongs to this run.
    EXPECT_EQ(model->prompts.size(), 1);
    EXPECT_EQ(helped->paper.fields, (QList<Field>{{u"Kunde"_qs, u"Meier"_qs}, {u"Tel"_qs, u"c"_qs}}));
    // The model's field must not stop at the paper: it has to arrive as a column of the first
    // table.
    EXPECT_EQ(helped->result.project->schema.tables[0].columnNames(), (QStringList{u"Kunde"_qs, u"Tel"_qs}));
}
