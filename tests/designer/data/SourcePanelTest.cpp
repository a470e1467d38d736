/*
 * Drives the panel that edits where a table's rows come from, and the write-back panel nested in
 * it, through their widgets. A test seeds a DataFixture with tables, then picks segments or menu
 * entries, types into fields or changes the store directly. It then compares the stored table with
 * what the widgets show, so edits are followed from widget to store and from store to widget.
 * Switches and menus are chosen by position, so the numbers passed to choose() depend on the order
 * of the titles. The last test takes its expectations from TableProperties::rows() instead of
 * spelling them out.
 */
#include "DataFixtures.h"

#include "core/authoring/TableProperties.h"

#include "designer/data/RowSourcePanel.h"
#include "designer/data/WriteBackPanel.h"
#include "designer/kit/SegmentedPicker.h"
#include "storage/KeychainItem.h"
#include "support/Eventually.h"
#include "support/StoreMarks.h"

#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>

using namespace kv;
using namespace kv::test;

namespace {

// Builds the same two columns and single row whatever the kind. The tests lean on this: with a
// pick entry at 0, Name is menu position 1 and Email is 2, and a load that finds nothing must
// still leave one row.
DatabaseTable contacts(TableSource::Kind kind = TableSource::Kind::local)
{
    auto table = dataTable(u"Contacts"_qs, {dataColumn(u"Name"_qs), dataColumn(u"Email"_qs)}, {{u"Ada"_qs, u"a@x"_qs}});
    table.source.kind = kind;
    return table;
}

// Keeps the menu's order, so comparing the result with a list also catches a reordering that would
// shift the positions passed to choose().
QStringList menuTitles(const InspectorMenu& menu)
{
    QStringList titles;
    for (const auto& item : menu.items())
        titles << item.title;
    return titles;
}

} // namespace

TEST(RowSourcePanelTest, ALocalTableSaysItsRowsAreTypedHere)
{
    DataFixture x({contacts()});
    auto* panel = x.sheet->sourcePanel();
    // This order fixes the positions used elsewhere: choose(1) is File and choose(2) is Web.
    EXPECT_EQ(panel->kindSwitch()->titles(), (QStringList{u"Local"_qs, u"File"_qs, u"Web"_qs, u"Cloud"_qs}));
    EXPECT_EQ(panel->kindSwitch()->selected(), 0);
    EXPECT_EQ(panel->captionLabel()->text(), u"Rows typed here."_qs);
    EXPECT_FALSE(panel->loadButton()->isVisible());
    EXPECT_FALSE(panel->spinner()->isVisible());
    EXPECT_TRUE(panel->localRows()->isVisible());
    // The cast is unchecked, so localRows() has to be the QLabel itself and not a container around
    // one.
    EXPECT_EQ(static_cast<QLabel*>(panel->localRows())->text(),
              u"Rows live in data/schema.json and travel with the project."_qs);
    EXPECT_FALSE(panel->webRows()->isVisible());
}

TEST(RowSourcePanelTest, SwitchingTheKindKeepsEveryOtherFieldAndTheRows)
{
    auto table = contacts(TableSource::Kind::web);
    table.source.url = u"https://api.example.com/c.json"_qs;
    table.source.recordsPath = u"items"_qs;
    table.source.lastLoaded = u"2026-03-02T09:00:00.000Z"_qs;
    DataFixture x({table});
    auto* panel = x.sheet->sourcePanel();
    EXPECT_EQ(panel->captionLabel()->text(), u"JSON fetched from a URL."_qs);
    EXPECT_TRUE(panel->loadButton()->isVisible());
    // The stored stamp ends in .000Z, and the label shows it only up to the whole seconds.
    EXPECT_EQ(panel->lastLoadedLabel()->text(), u"last loaded 2026-03-02T09:00:00"_qs);
    panel->kindSwitch()->choose(1);
    EXPECT_EQ(x.table(0).source.kind, TableSource::Kind::file);
    EXPECT_TRUE(panel->fileRows()->isVisible());
    EXPECT_EQ(panel->captionLabel()->text(), u"A CSV or JSON file in the project's data folder."_qs);
    panel->kindSwitch()->choose(2);
    // The table went from web to file and back to web, so it must equal the starting copy as a
    // whole. A switch that cleared the address, the records path or the load stamp would show up
    // here.
    auto expected = table;
    EXPECT_EQ(x.table(0), expected);
    EXPECT_EQ(panel->urlField()->text(), u"https://api.example.com/c.json"_qs);
}

TEST(RowSourcePanelTest, TheHeaderLineStoresOneNameAndValuePair)
{
    DataFixture x({contacts(TableSource::Kind::web)});
    auto* field = x.sheet->sourcePanel()->headerField()->edit();
    // The cases run in order on one field. The line "Accept:" follows a complete header, so its
    // empty map also proves that the earlier pair is removed. The split is at the first colon that
    // has a name before it: "a:b:c" gives a and "b:c", while ":a:b" gives a and "b".
    const QList<std::pair<QString, QMap<QString, QString>>> cases{
        {u"Accept: application/json"_qs, {{u"Accept"_qs, u"application/json"_qs}}},
        {u"Accept:"_qs, {}},
        {u"a:b:c"_qs, {{u"a"_qs, u"b:c"_qs}}},
        {u":a:b"_qs, {{u"a"_qs, u"b"_qs}}},
        {u"no colon"_qs, {}},
    };
    for (const auto& [line, headers] : cases) {
        DataFixture::type(field, line);
        EXPECT_EQ(x.table(0).source.headers, headers) << line.toStdString();
    }
    // With several headers the line shows just one. QMap iterates in key order, so Accept comes
    // before X-B even though it is listed second.
    EXPECT_EQ(RowSourcePanel::headerLine({{u"X-B"_qs, u"2"_qs}, {u"Accept"_qs, u"1"_qs}}), u"Accept: 1"_qs);
}

TEST(RowSourcePanelTest, ACloudTableOffersItsColumnsAndWarnsWhileTheAppsCloudIsOff)
{
    DataFixture x({contacts(TableSource::Kind::cloud)});
    auto* panel = x.sheet->sourcePanel();
    EXPECT_EQ(panel->captionLabel()->text(), u"Rows in iCloud — every device signed in to the same account sees them."_qs);
    EXPECT_EQ(panel->recordTypeField()->edit()->placeholderText(), u"Contacts"_qs);
    EXPECT_EQ(menuTitles(*panel->keyColumnMenu()), (QStringList{u"Pick a column"_qs, u"Name"_qs, u"Email"_qs}));
    panel->keyColumnMenu()->choose(2);
    EXPECT_EQ(x.table(0).source.keyColumn, u"Email"_qs);
    // Position 0 is not a column: picking it must store an empty key, not the entry's title.
    panel->keyColumnMenu()->choose(0);
    EXPECT_EQ(x.table(0).source.keyColumn, QString());
    EXPECT_TRUE(panel->cloudNotice()->isVisible());
    EXPECT_EQ(panel->cloudNotice()->text(), u"App ▸ Cloud is off, so nothing goes up. Turn it on there first."_qs);
    x.project->appSettings.cloud.isOn = true;
    // The cloud flag was set straight on the project, so the store is marked as changed before the
    // notice is read again.
    kv::test::markChanged(*x.store);
    EXPECT_FALSE(panel->cloudNotice()->isVisible());
    // Loading a cloud table has nothing to read.
    panel->loadButton()->click();
    // Wait until no table is loading before reading the status, because the load may finish after
    // click() returns.
    EXPECT_TRUE(test::eventually([&] { return x.store->loadingTableIDs().isEmpty(); }));
    EXPECT_EQ(x.store->statusMessage(), u"Contacts: This table has no source to load from."_qs);
    EXPECT_EQ(x.table(0).sampleRows.size(), 1);
}

TEST(WriteBackPanelTest, EachDestinationShowsItsRowsAndTheProblemSentence)
{
    auto table = contacts(TableSource::Kind::file);
    DataFixture x({table});
    auto* panel = x.sheet->sourcePanel()->writeBackPanel();
    EXPECT_TRUE(panel->noneCaption()->isVisible());
    EXPECT_FALSE(panel->keyRow()->isVisible());
    // The table has no key column yet, but that is a problem only once a destination is chosen.
    EXPECT_FALSE(panel->problemLabel()->isVisible());

    panel->destinationMenu()->choose(3); // iCloud
    EXPECT_EQ(x.table(0).source.writeBack.to, WriteBack::Destination::cloud);
    // Two things are wrong at this point: there is no key column, and the rows come from a file
    // and not from iCloud. The label shows one sentence at a time, the missing key first, and the
    // second appears once a key is picked.
    EXPECT_EQ(panel->problemLabel()->text(),
              u"Contacts writes back but names no key column — nothing says which row the other side means."_qs);
    EXPECT_EQ(menuTitles(*panel->keyColumnMenu()), (QStringList{u"— pick a column —"_qs, u"Name"_qs, u"Email"_qs}));
    panel->keyColumnMenu()->choose(2);
    EXPECT_EQ(panel->problemLabel()->text(), u"Contacts writes back to iCloud but does not read from it — the rows "
                                             "would go up and never come down."_qs);
    EXPECT_TRUE(panel->changedRow()->isVisible());

    panel->destinationMenu()->choose(1); // the web
    // The key picked for iCloud survives the change of destination.
    EXPECT_EQ(x.table(0).source.writeBack.keyColumn, u"Email"_qs);
    EXPECT_EQ(panel->problemLabel()->text(), u"Contacts writes back to the web with no address."_qs);
    EXPECT_EQ(panel->addressField()->edit()->placeholderText(), u"https://docs.example.com/contacts"_qs);
    EXPECT_EQ(panel->keyHint()->text(), u"The column the server knows a row by."_qs);
    DataFixture::type(x.sheet->sourcePanel()->fileNameField()->edit(), u"c.csv"_qs);
    // With a web source that has a URL, the write-back address may stay empty: the problem goes
    // away and the placeholder says the source's URL is used.
    x.sheet->sourcePanel()->kindSwitch()->choose(2);
    DataFixture::type(x.sheet->sourcePanel()->urlField()->edit(), u"https://api.example.com/c"_qs);
    EXPECT_FALSE(panel->problemLabel()->isVisible());
    EXPECT_EQ(panel->addressField()->edit()->placeholderText(), u"same as the URL above"_qs);

    panel->destinationMenu()->choose(2); // the calendar
    EXPECT_EQ(panel->keyHint()->text(), u"The column holding the event's own identifier, which Load Calendar writes."_qs);
    EXPECT_FALSE(panel->webRows()->isVisible());
    // A key stored in another letter case is no problem, though the menu compares exactly.
    auto lower = x.table(0);
    lower.source.writeBack.keyColumn = u"email"_qs;
    // No column is called Stamp, so this plants a different problem. Seeing its sentence instead
    // of one about the key shows that "email" was accepted for the column Email.
    lower.source.writeBack.changedColumn = u"Stamp"_qs;
    x.store->updateTable(lower);
    EXPECT_EQ(panel->keyColumnMenu()->shownText(), u"—"_qs);
    EXPECT_EQ(panel->problemLabel()->text(), u"Contacts watches the column Stamp for changes, which the table does not have."_qs);
}

TEST(WriteBackPanelTest, KeepStoresTheCredentialInTheKeychainUnderTheShownTablesName)
{
    auto first = contacts(TableSource::Kind::web);
    first.source.writeBack.to = WriteBack::Destination::web;
    auto second = first;
    // The copy carries the first table's id, so it needs its own before a selection by id can tell
    // the two apart.
    second.id = QUuid::createUuid();
    second.name = u"Leads"_qs;
    second.source.writeBack.tokenName = u"leads-token"_qs;
    DataFixture x({first, second});
    auto* panel = x.sheet->sourcePanel()->writeBackPanel();
    EXPECT_FALSE(panel->keepButton()->isEnabled());
    DataFixture::type(panel->tokenNameField()->edit(), u"crm"_qs);
    EXPECT_EQ(x.table(0).source.writeBack.tokenName, u"crm"_qs);
    // A name alone is not enough: the button needs both a token name and a value.
    EXPECT_FALSE(panel->keepButton()->isEnabled());
    DataFixture::type(panel->tokenValueField(), u"s3cret"_qs);
    EXPECT_TRUE(panel->keepButton()->isEnabled());
    // The value outlives a change of table and is kept under the name the table now shown gives.
    x.sheet->setSelectedTableID(x.table(1).id);
    EXPECT_EQ(panel->tokenValueField()->text(), u"s3cret"_qs);
    // Taken after the token name was typed, since that edits the table. From here on only the
    // click is measured, and keeping a credential must not count as a change to the project.
    const auto revision = x.store->revision();
    panel->keepButton()->click();
    KeychainItem keychain(x.keychain);
    EXPECT_EQ(keychain.read(KeychainAccount::writeBack(u"leads-token"_qs)).value(), std::optional<QString>(u"s3cret"_qs));
    // The outer value() unwraps the read's result, and the empty optional inside means that
    // nothing is stored under this name.
    EXPECT_EQ(keychain.read(KeychainAccount::writeBack(u"crm"_qs)).value(), std::optional<QString>());
    EXPECT_EQ(panel->tokenValueField()->text(), QString());
    // The sheet exposes the typed value as well, so it has to be emptied together with the field.
    EXPECT_EQ(x.sheet->tokenValue(), QString());
    EXPECT_FALSE(panel->keepButton()->isEnabled());
    EXPECT_EQ(x.store->revision(), revision);
    // Nothing of the value reaches the project.
    EXPECT_FALSE(QJsonDocument(x.table(1).encode()).toJson().contains("s3cret"));
}

// Every property of a table is a field of the source panel or the write-back panel made from its
// row: shown exactly while the row is offered, under the row's label, with the row's placeholder,
// help and choices, for every kind of source and every destination of the changes.
TEST(RowSourcePanelTest, EveryTableRowIsAFieldWithItsRowsTextsWhileItIsOffered)
{
    DataFixture x({contacts()});
    auto* panel = x.sheet->sourcePanel();
    qsizetype checked = 0;
    for (const TableSource::Kind kind : allCases<TableSource::Kind>()) {
        for (const WriteBack::Destination to : allCases<WriteBack::Destination>()) {
            // Starting from the stored table keeps its id, so updateTable replaces that table on
            // each pass and only the kind and destination differ.
            auto table = x.table(0);
            table.source.kind = kind;
            table.source.writeBack.to = to;
            x.store->updateTable(table);
            const DatabaseTable& shown = x.table(0);
            const std::string where = rawText(kind).toStdString() + "/" + rawText(to).toStdString();
            for (const TableProperty& row : TableProperties::rows()) {
                const std::string what = where + " " + row.key.toStdString();
                // A field beside another's (the method beside the address) stands on that line.
                QWidget* line = panel->line(row.key);
                // Recorded before the fallback below fills in line. A field that shares another's
                // line is not required to show its own label there.
                const bool ownLine = line != nullptr;
                if (!line && panel->field(row.key)) line = panel->field(row.key)->parentWidget();
                const bool offered = row.isOffered(*x.project, shown);
                QStringList choices;
                // Worked out before the offered check, because the kind switch and the destination
                // menu are compared in every combination.
                for (const auto& choice : row.choicesFor(*x.project, shown)) choices.append(choice.title);
                // The headings' switch and menu.
                if (row.key == u"kind"_qs) {
                    EXPECT_EQ(panel->kindSwitch()->titles(), choices) << what;
                    continue;
                }
                if (row.key == u"writeBack.to"_qs) {
                    EXPECT_EQ(menuTitles(*panel->writeBackPanel()->destinationMenu()), choices) << what;
                    continue;
                }
                if (!line) {
                    EXPECT_FALSE(offered) << what << ": offered and shown nowhere";
                    continue;
                }
                // isVisibleTo asks whether the line would show if the sheet did, so the answer
                // does not depend on the sheet being on screen.
                EXPECT_EQ(line->isVisibleTo(x.sheet.get()), offered) << what;
                if (!offered) continue;
                ++checked;
                QStringList texts;
                // The search is recursive, so labels nested deeper in the line count too, such as
                // a help text.
                for (const QLabel* label : line->findChildren<QLabel*>()) texts.append(label->text());
                if (ownLine) {
                    EXPECT_TRUE(texts.contains(row.label)) << what;
                }
                if (const QString help = row.helpFor(*x.project, shown); !help.isEmpty()) {
                    EXPECT_TRUE(texts.contains(help)) << what << ": " << help.toStdString();
                }
                // A field that is neither a text field nor a menu gets only the visibility, label
                // and help checks.
                if (auto* text = qobject_cast<InspectorTextField*>(panel->field(row.key))) {
                    EXPECT_EQ(text->edit()->placeholderText(), row.hintFor(*x.project, shown)) << what;
                } else if (auto* menu = qobject_cast<InspectorMenu*>(panel->field(row.key))) {
                    EXPECT_EQ(menuTitles(*menu), choices) << what;
                }
            }
        }
    }
    // Keeps the test from passing emptily if no rows were offered. The count is of offered rows
    // per combination, so one property can add to it many times.
    EXPECT_GT(checked, 30);
}
