/*
 * Covers the commands that bring files and paper into a project: import for tables, trysheet for
 * printing a paper, addtest for a test sentence and paper for a photographed form. The tests write
 * their input files into the fixture's own folder, send the command, and compare the answer with
 * the state of the store. For failures they also check that the answer's error agrees with the
 * status message the store shows.
 */
#include "remote/RemoteSupport.h"
#include "support/FormPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Builds the command through QJsonDocument instead of a raw string, so that file paths and paper
// names are escaped properly.
QByteArray commandWith(const QJsonObject& command)
{
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(RemoteSheetsTest, ImportReadsTheChosenCandidatesIntoTables)
{
    RemoteFixture f;
    const QString csv = f.dir.filePath(u"people.csv"_qs);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name,Age\nAda,36\nBob,41\n");
    // Closed before the command is sent, so that the buffered text is on disk when the import
    // reads it.
    file.close();

    const QJsonObject answer = f.sendAndWait(commandWith({{u"cmd"_qs, u"import"_qs}, {u"file"_qs, csv}}));
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool()) << compact(answer);
    EXPECT_FALSE(answer.contains(u"result"_qs)) << "the import's keys stand beside ok";
    EXPECT_EQ(answer.value(u"kind"_qs), u"delimited"_qs);
    EXPECT_TRUE(answer.value(u"note"_qs).isString());
    const QJsonArray tables = answer.value(u"tables"_qs).toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonObject table = tables.first().toObject();
    // The table is looked up by the name in the answer, not by one assumed from the file name, to
    // show that what was reported really is in the project.
    EXPECT_TRUE(f.store->project()->schema.table(table.value(u"name"_qs).toString()));
    // The file has three lines, and the first holds the column names: Ada and Bob make two rows.
    EXPECT_EQ(table.value(u"rows"_qs), 2);
    EXPECT_EQ(table.value(u"total"_qs), 2);
    QStringList columns;
    for (const auto& column : table.value(u"columns"_qs).toArray())
        columns.append(column.toObject().value(u"name"_qs).toString());
    EXPECT_TRUE(columns.contains(u"Name"_qs) && columns.contains(u"Age"_qs))
        << columns.join(u","_qs).toStdString();
}

TEST(RemoteSheetsTest, ImportRefusals)
{
    RemoteFixture f;
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "import"})"),
              parse(R"({"ok": false, "error": "import needs a file"})"));
    const QJsonObject missing =
        f.sendAndWait(commandWith({{u"cmd"_qs, u"import"_qs}, {u"file"_qs, f.dir.filePath(u"none.csv"_qs)}}));
    // The file was never written. The error must be the store's own status message, or be absent
    // if the store has none.
    EXPECT_EQ(missing.value(u"ok"_qs), false);
    EXPECT_EQ(missing.value(u"error"_qs),
              f.store->statusMessage() ? QJsonValue(*f.store->statusMessage()) : QJsonValue())
        << compact(missing);

    const QString csv = f.dir.filePath(u"people.csv"_qs);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name,Age\nAda,36\n");
    file.close();
    // The file itself is good, but the tables key names a candidate it does not hold, so nothing
    // is chosen and the command fails.
    const QJsonObject none = f.sendAndWait(commandWith(
        {{u"cmd"_qs, u"import"_qs}, {u"file"_qs, csv}, {u"tables"_qs, QJsonArray{u"Nothing"_qs}}}));
    EXPECT_EQ(none.value(u"ok"_qs), false) << "nothing chosen, nothing arrives";
}

TEST(RemoteSheetsTest, AnUnreadableFileAfterAnImportIsAFailureOfItsOwn)
{
    RemoteFixture f;
    const QString csv = f.dir.filePath(u"people.csv"_qs);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name,Age\nAda,36\n");
    file.close();
    // Three inputs that each fail in a different way: a document file that holds plain text, a
    // path where nothing was written, and a folder whose name ends in .csv.
    const QString notATable = f.dir.filePath(u"notes.docx"_qs);
    QFile notes(notATable);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a table");
    notes.close();
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(u"folder.csv"_qs));
    // A successful import comes first, so that the failures after it run against a store that
    // already has a new table and a status message.
    ASSERT_TRUE(
        f.sendAndWait(commandWith({{u"cmd"_qs, u"import"_qs}, {u"file"_qs, csv}})).value(u"ok"_qs).toBool());
    const QStringList tablesAfterImport = f.store->project()->schema.tableNames();

    for (const QString& name : {u"notes.docx"_qs, u"none.csv"_qs, u"folder.csv"_qs}) {
        // Clears the message of the import before. Without this, a failure that sets no message of
        // its own would pass on the strength of an old one.
        f.store->setStatusMessage(std::nullopt);
        const QJsonObject answer =
            f.sendAndWait(commandWith({{u"cmd"_qs, u"import"_qs}, {u"file"_qs, f.dir.filePath(name)}}));
        ASSERT_TRUE(f.store->statusMessage()) << qPrintable(name);
        EXPECT_EQ(answer, (QJsonObject{{u"ok"_qs, false}, {u"error"_qs, *f.store->statusMessage()}}))
            << qPrintable(name) << " " << compact(answer);
        // A failed import must neither add a table nor take away the one that arrived earlier.
        EXPECT_EQ(f.store->project()->schema.tableNames(), tablesAfterImport) << qPrintable(name);
    }
}

TEST(RemoteSheetsTest, TrySheetPrintsAPaperByName)
{
    RemoteFixture f;
    // The sample project has no papers, so the list at the end of the message is empty.
    EXPECT_EQ(f.send(R"({"cmd": "trysheet"})"),
              parse(R"({"ok": false, "error": "No sheet called that — the project has: "})"));
    const auto paper =
        f.store->addPaper(PaperFactory::Purpose::report, f.store->project()->schema.table(u"Tasks"_qs));
    ASSERT_TRUE(paper);
    const QJsonObject wrong = f.send(R"({"cmd": "trysheet", "name": "Elsewhere"})");
    // Now that one paper exists, the message names it, which tells the sender what could have been
    // asked for.
    EXPECT_EQ(
        wrong,
        parse(("{\"ok\": false, \"error\": \"No sheet called that — the project has: " + paper->name + "\"}")
                  .toUtf8()));
    // The name is sent in capitals and the answer gives it as the paper spells it, so papers are
    // found whatever the letter case.
    const QJsonObject printed =
        f.send(commandWith({{u"cmd"_qs, u"trysheet"_qs}, {u"name"_qs, paper->name.toUpper()}}));
    ASSERT_TRUE(printed.value(u"ok"_qs).toBool()) << compact(printed);
    const QJsonObject result = printed.value(u"result"_qs).toObject();
    EXPECT_EQ(result.value(u"sheet"_qs), paper->name);
    EXPECT_TRUE(QFileInfo::exists(result.value(u"path"_qs).toString()));
    // The answer repeats the store's status message, with an empty text if there is none.
    EXPECT_EQ(result.value(u"said"_qs), f.store->statusMessage().value_or(QString()));
}

TEST(RemoteSheetsTest, AddTestNeedsASentence)
{
    RemoteFixture f;
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "addtest", "text": ""})"),
              parse(R"({"ok": false, "error": "addtest needs a text"})"));
    const QJsonObject added =
        f.sendAndWait(R"({"cmd": "addtest", "text": "Tapping ButtonSaveContact shows Contact saved."})");
    ASSERT_TRUE(added.value(u"ok"_qs).toBool()) << compact(added);
    EXPECT_EQ(added.value(u"result"_qs).toObject().value(u"sentence"_qs),
              u"Tapping ButtonSaveContact shows Contact saved."_qs);
    // The refused empty sentence added nothing, so the one that was accepted is the project's
    // single test.
    EXPECT_EQ(f.store->project()->tests.size(), 1);
}

// A photographed form is read off the picture and built into an app; the open project stays as it
// was unless the command adopts the app.
TEST(RemoteSheetsTest, PaperReadsAPhotographedFormIntoAnApp)
{
    RemoteFixture f;
    const QString path = f.dir.filePath(u"delivery.png"_qs);
    // Seven lines of text are drawn. The tabs part the columns of the table, and the last line
    // fits neither a field nor the table.
    ASSERT_TRUE(formPicture({u"DELIVERY NOTE"_qs, u"Customer: Miller"_qs, u"Date: 12.3.24"_qs,
                             u"Item\tQuantity\tPrice"_qs, u"Apples\t3\t1.50"_qs, u"Pears\t12\t2.00"_qs,
                             u"Page 1 of 2"_qs})
                    .save(path));
    const QString before = f.store->project()->name;
    const QJsonObject answer =
        f.sendAndWait(commandWith({{u"cmd"_qs, u"paper"_qs}, {u"file"_qs, path}, {u"model"_qs, false}}));
    ASSERT_EQ(answer.value(u"ok"_qs), QJsonValue(true)) << QJsonDocument(answer).toJson().toStdString();
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    // Ten keys in all, nine of which are looked at below; a key added to the answer has to be
    // counted here.
    EXPECT_EQ(result.keys().size(), 10);
    EXPECT_EQ(result.value(u"title"_qs), u"Delivery Note"_qs);
    // A line with a colon becomes a field: "Customer: Miller" gives the caption Customer and the
    // example Miller.
    EXPECT_EQ(result.value(u"fields"_qs).toArray(),
              (QJsonArray{QJsonObject{{u"caption"_qs, u"Customer"_qs}, {u"example"_qs, u"Miller"_qs}},
                          QJsonObject{{u"caption"_qs, u"Date"_qs}, {u"example"_qs, u"12.3.24"_qs}}}));
    EXPECT_EQ(result.value(u"tableColumns"_qs).toArray(), (QJsonArray{u"Item"_qs, u"Quantity"_qs, u"Price"_qs}));
    // Apples and Pears; the line with Item, Quantity and Price gives the column names and is not
    // counted.
    EXPECT_EQ(result.value(u"tableRows"_qs), QJsonValue(2));
    EXPECT_EQ(result.value(u"unplaced"_qs).toArray(), QJsonArray{u"Page 1 of 2"_qs});
    EXPECT_EQ(result.value(u"lines"_qs).toArray().size(), 7);
    // One table for the note with its fields, and a second for the lines of the table on the
    // paper.
    EXPECT_EQ(result.value(u"tables"_qs).toArray(), (QJsonArray{u"DeliveryNote"_qs, u"DeliveryNoteLines"_qs}));
    EXPECT_EQ(result.value(u"screens"_qs).toArray().size(), 4);
    EXPECT_TRUE(result.value(u"problems"_qs).isArray());
    EXPECT_EQ(f.store->project()->name, before) << "not adopted";

    // The same picture again, now with adopt set: the open project takes the name of the app that
    // was read, which the first run had left alone.
    const QJsonObject adopted = f.sendAndWait(
        commandWith({{u"cmd"_qs, u"paper"_qs}, {u"file"_qs, path}, {u"model"_qs, false}, {u"adopt"_qs, true}}));
    ASSERT_EQ(adopted.value(u"ok"_qs), QJsonValue(true));
    EXPECT_EQ(f.store->project()->name, u"Delivery Note"_qs);
}

TEST(RemoteSheetsTest, PaperRefusals)
{
    RemoteFixture f;
    const QString blank = f.dir.filePath(u"blank.png"_qs);
    // A form without lines gives an empty picture of the given size: it can be opened, but there
    // is no text to find.
    ASSERT_TRUE(formPicture({}, QSize(400, 300)).save(blank));
    const QString text = f.dir.filePath(u"note.png"_qs);
    {
        // The braces end the file's life here, which closes it and writes out its text before the
        // command reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // Each message belongs to a later stage: no file given, a file that is not a picture, a
    // picture without text.
    const struct
    {
        QJsonObject command;
        QString error;
    } cases[] = {
        {{{u"cmd"_qs, u"paper"_qs}}, u"paper needs a file"_qs},
        {{{u"cmd"_qs, u"paper"_qs}, {u"file"_qs, text}},
         u"note.png is not a picture this computer can open."_qs},
        {{{u"cmd"_qs, u"paper"_qs}, {u"file"_qs, blank}},
         u"No text was found on the picture \u2014 try a sharper, straighter photo."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.sendAndWait(commandWith(c.command)),
                  (QJsonObject{{u"ok"_qs, false}, {u"error"_qs, c.error}}))
            << c.error.toStdString();
}
