// A table's source, where its changes go, and a column's type and places are written through their
// rows by the store's setTableProperty and setColumnProperty: one command, one undo step, the key
// named in the edit, and a refusal said on the status line with nothing changed.

#include "store/StoreSupport.h"

#include "core/authoring/TableProperties.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Gives the whole project as it would be saved, so one comparison covers every part of it and not
// only the property under test. Without a snapshot the result is empty.
QByteArray savedBytes(const ProjectStore& store)
{
    const auto snapshot = store.makeSnapshot();
    return snapshot ? snapshot->bytes() : QByteArray();
}

// Returns a reference into the project's own list, so it is good only until that list changes; the
// tests look the table up again after a write, an undo or a redo. An unknown id gives the default
// table below, which is static so that the reference outlives the call.
const DatabaseTable& tableOf(const ProjectStore& store, const QUuid& id)
{
    for (const DatabaseTable& table : store.project()->schema.tables)
        if (table.id == id) return table;
    static const DatabaseTable none;
    return none;
}

// What one write left behind: its return value, the edits signalled while it ran and the undo
// steps it added.
struct Written
{
    bool ok = false;
    QList<StoreEdit> told;
    qint64 undoSteps = 0;
};

// Runs the write as a gesture of its own, far enough after the one before that it cannot fold.
Written gesture(StoreFixture& f, const std::function<bool()>& write)
{
    f.wait(60000);
    Written written;
    // Counted just before the write, so that the difference at the end belongs to this gesture
    // alone.
    const qint64 before = f.store->undoCount();
    const auto connection = QObject::connect(f.store.get(), &ProjectStore::edited, f.store.get(),
                                             [&](const StoreEdit& edit) { written.told.append(edit); });
    written.ok = write();
    // The slot writes into the local `written`, so it must be gone before this function returns;
    // the store lives on and signals again.
    QObject::disconnect(connection);
    written.undoSteps = f.store->undoCount() - before;
    return written;
}

} // namespace

TEST(TablePropertiesStoreTest, EachSourcePropertyIsOneUndoStepNamingItsKey)
{
    NestedFixture n;
    auto project = n.project;
    // Both columns are needed by the cases below: Customer serves as a key column and Changed as
    // the column for changes.
    project->schema.tables.append(makeTable(u"Visits"_qs, {u"Customer"_qs, u"Changed"_qs}));
    StoreFixture f(project);
    const QUuid id = project->schema.tables.last().id;

    // `holds` reads the value back from the typed source, so a case proves that the key reached
    // its own field and that the text was turned into the right enum or map.
    struct Case
    {
        const char* key;
        PropertyValue value;
        std::function<bool(const TableSource&)> holds;
    };
    // Maps are given as flat lists in which names and values alternate, so Authorization followed
    // by Bearer x becomes one header.
    const Case cases[] = {
        {"kind", u"Web"_qs, [](const auto& s) { return s.kind == TableSource::Kind::web; }},
        {"fileName", u"visits.csv"_qs, [](const auto& s) { return s.fileName == u"visits.csv"_qs; }},
        {"url", u"https://example.com/o.json"_qs, [](const auto& s) { return s.url == u"https://example.com/o.json"_qs; }},
        {"method", u"POST"_qs, [](const auto& s) { return s.method == u"POST"_qs; }},
        {"recordsPath", u"results.items"_qs, [](const auto& s) { return s.recordsPath == u"results.items"_qs; }},
        {"headers", QStringList{u"Authorization"_qs, u"Bearer x"_qs},
         [](const auto& s) { return s.headers == QMap<QString, QString>{{u"Authorization"_qs, u"Bearer x"_qs}}; }},
        {"fieldMap", QStringList{u"Customer"_qs, u"who"_qs},
         [](const auto& s) { return s.fieldMap == QMap<QString, QString>{{u"Customer"_qs, u"who"_qs}}; }},
        {"recordType", u"Order"_qs, [](const auto& s) { return s.recordType == u"Order"_qs; }},
        {"keyColumn", u"Customer"_qs, [](const auto& s) { return s.keyColumn == u"Customer"_qs; }},
        {"writeBack.to", u"Cloud"_qs, [](const auto& s) { return s.writeBack.to == WriteBack::Destination::cloud; }},
        {"writeBack.keyColumn", u"Customer"_qs, [](const auto& s) { return s.writeBack.keyColumn == u"Customer"_qs; }},
        {"writeBack.address", u"https://example.com/o"_qs,
         [](const auto& s) { return s.writeBack.address == u"https://example.com/o"_qs; }},
        {"writeBack.tokenName", u"visits"_qs, [](const auto& s) { return s.writeBack.tokenName == u"visits"_qs; }},
        {"writeBack.changedColumn", u"Changed"_qs,
         [](const auto& s) { return s.writeBack.changedColumn == u"Changed"_qs; }},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // If the value were there already, the check after the write would pass without the write
        // having done anything.
        ASSERT_FALSE(c.holds(tableOf(*f.store, id).source)) << c.key << ": the fixture already holds the value";
        // Taken anew for each case, because the values of the cases before stay in the project.
        const QByteArray before = savedBytes(*f.store);
        const Written written = gesture(f, [&] { return f.store->setTableProperty(id, key, c.value); });
        ASSERT_TRUE(written.ok) << c.key << ": " << f.store->statusMessage().value_or(QString()).toStdString();
        EXPECT_TRUE(c.holds(tableOf(*f.store, id).source)) << c.key;
        ASSERT_EQ(written.told.size(), 1) << c.key;
        // Compares the whole edit, so the target, the id and the key must all be right.
        EXPECT_EQ(written.told[0], StoreEdit::ofProjectParts().writing(PropertyTarget::table, id, key)) << c.key;
        EXPECT_EQ(written.undoSteps, 1) << c.key;
        f.store->undo();
        EXPECT_EQ(savedBytes(*f.store), before) << c.key << ": undo brings back the very bytes";
        // Besides testing redo, this leaves the value in place, so the next case starts from a
        // project with one more property set.
        f.store->redo();
        EXPECT_TRUE(c.holds(tableOf(*f.store, id).source)) << c.key << ": redone";
    }
}

TEST(TablePropertiesStoreTest, ARefusedValueChangesNothingAndSaysWhy)
{
    NestedFixture n;
    auto project = n.project;
    project->schema.tables.append(makeTable(u"Visits"_qs, {u"Customer"_qs}));
    StoreFixture f(project);
    const QUuid id = project->schema.tables.last().id;

    // `said` is the full sentence expected on the status line, so a change of wording in the store
    // has to be made here too.
    struct Case
    {
        const char* key;
        PropertyValue value;
        QString said;
    };
    // The refusals differ in kind: a word outside the choices, a column the table lacks, a list of
    // odd length that cannot form pairs, a truth value where text is wanted, and a key that does
    // not exist.
    const Case cases[] = {
        {"kind", u"Ftp"_qs, u"“Ftp” is not one of the choices."_qs},
        {"method", u"PUT"_qs, u"“PUT” is not one of the choices."_qs},
        {"writeBack.to", u"Mail"_qs, u"“Mail” is not one of the choices."_qs},
        {"writeBack.keyColumn", u"Price"_qs, u"The table Visits has no column called Price."_qs},
        {"headers", QStringList{u"Accept"_qs}, u"A map is given in pairs: a name, then its value."_qs},
        {"url", true, u"That is not a text."_qs},
        {"colour", u"red"_qs, u"A table has no property “colour”."_qs},
    };
    for (const Case& c : cases) {
        const QByteArray before = savedBytes(*f.store);
        const Written written =
            gesture(f, [&] { return f.store->setTableProperty(id, QString::fromLatin1(c.key), c.value); });
        EXPECT_FALSE(written.ok) << c.key;
        EXPECT_EQ(f.store->statusMessage(), c.said) << c.key;
        // A refused write must send no edit at all, or listeners would react to a change that did
        // not happen.
        EXPECT_TRUE(written.told.isEmpty()) << c.key;
        EXPECT_EQ(written.undoSteps, 0) << c.key;
        EXPECT_EQ(savedBytes(*f.store), before) << c.key;
    }
    // A fresh random id belongs to no table, so this fails before the value matters.
    EXPECT_FALSE(f.store->setTableProperty(QUuid::createUuid(), u"url", u"x"_qs)) << "no such table";
}

TEST(TablePropertiesStoreTest, TheRemoteModeStoresAScriptsMethodAsWritten)
{
    NestedFixture n;
    auto project = n.project;
    project->schema.tables.append(makeTable(u"Visits"_qs, {u"Customer"_qs}));
    StoreFixture f(project);
    const QUuid id = project->schema.tables.last().id;
    // The same value is refused in the default mode, as the test above shows; the remote mode lets
    // it through without holding it against the choices.
    EXPECT_TRUE(f.store->setTableProperty(id, u"method", u"PUT"_qs, PropertyWriteMode::remote));
    EXPECT_EQ(tableOf(*f.store, id).source.method, u"PUT"_qs);
}

TEST(TablePropertiesStoreTest, AColumnsTypeRespellsItsCellsAndItsPlacesStayBetweenTheRowsEnds)
{
    NestedFixture n;
    auto project = n.project;
    // The cell with spaces and a fraction can be read as a number, the word cannot; the two take
    // different paths when the type changes.
    project->schema.tables.append(
        makeTable(u"Visits"_qs, {u"Customer"_qs, u"Count"_qs}, {{u"Ann"_qs, u" 3.6 "_qs}, {u"Bob"_qs, u"many"_qs}}));
    StoreFixture f(project);
    const QUuid table = project->schema.tables.last().id;
    const QUuid count = project->schema.tables.last().columns[1].id;

    // Changing the type also rewrites cells, yet it has to count as one undo step and one edit
    // that names the column, not the table.
    const Written typed = gesture(f, [&] { return f.store->setColumnProperty(table, count, u"type", u"integer"_qs); });
    ASSERT_TRUE(typed.ok) << f.store->statusMessage().value_or(QString()).toStdString();
    EXPECT_EQ(typed.undoSteps, 1);
    ASSERT_EQ(typed.told.size(), 1);
    EXPECT_EQ(typed.told[0], StoreEdit::ofProjectParts().writing(PropertyTarget::column, count, u"type"_qs));
    const DatabaseTable& visits = tableOf(*f.store, table);
    EXPECT_EQ(visits.columns[1].type, ColumnType::integer);
    // " 3.6 " loses its spaces and is rounded to 4, while "many" is kept because it does not read
    // as a number.
    EXPECT_EQ(visits.sampleRows, (QList<QStringList>{{u"Ann"_qs, u"4"_qs}, {u"Bob"_qs, u"many"_qs}}))
        << "a cell that reads as the type is spelled as it; one that does not stays as typed";
    EXPECT_EQ(visits.columns[0].type, ColumnType::text) << "the other column keeps its type";

    struct Case
    {
        double places;
        qint64 held;
    };
    // 4.9 is cut to 4 and not rounded to 5, unlike the cell above; 9 is brought down to the upper
    // end 6 and -2 up to 0. Values out of range are thus accepted and adjusted, not refused.
    for (const Case& c : {Case{3, 3}, Case{4.9, 4}, Case{9, 6}, Case{-2, 0}}) {
        ASSERT_TRUE(f.store->setColumnProperty(table, count, u"scale", c.places)) << c.places;
        EXPECT_EQ(tableOf(*f.store, table).columns[1].scale, c.held) << c.places;
    }
    // The limits are read from the property's row, which ties the clamping seen above to the range
    // declared there.
    const auto* scale = PropertyTable::find(ColumnProperties::rows(), u"scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->minimum, 0.0);
    EXPECT_EQ(scale->maximum, 6.0);

    // A type has no nearest value to fall back on, so an unknown one is refused where an excessive
    // scale was adjusted.
    EXPECT_FALSE(f.store->setColumnProperty(table, count, u"type", u"money"_qs));
    EXPECT_EQ(f.store->statusMessage(), u"“money” is not one of the choices."_qs);
    EXPECT_FALSE(f.store->setColumnProperty(table, QUuid::createUuid(), u"type", u"text"_qs)) << "no such column";
}
