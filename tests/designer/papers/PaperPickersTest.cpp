// The table and column menus of the repetition, sum and tax editors, the sum's tally and loudness,
// and the repetition that a nested block reads from.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditorTexts.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLabel>
#include <QPdfView>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A sheet over Customers holding one block of the given kind, its card selected.
struct PickersFixture : PaperFixture
{
    KelvasterPaperPtr sheet;
    PaperBlockPtr block;

    explicit PickersFixture(PaperBlockKind kind, bool withTables = true) : PaperFixture(withTables)
    {
        block = std::make_shared<PaperBlock>(kind);
        sheet = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::modern,
                                                 QList<PaperBlockPtr>{block});
        project->papers.append(sheet);
        kv::test::markChanged(*store);
        StoreCore::of(*store).resetHistory();
        PaperFixture::click(card()->titleLabel());
    }

    PaperBlockCard* card() const
    {
        for (PaperBlockCard* made : editor->allCards())
            if (made->block() == block) return made;
        return nullptr;
    }
    InspectorMenu* menu(qsizetype index) const { return card()->menus().value(index); }
    // Picks the entry with the title as a person does in the open menu.
    void pick(qsizetype index, const QString& title) const
    {
        later();
        QAction* entry = PaperFixture::action(menu(index)->menu(), {title});
        ASSERT_NE(entry, nullptr) << title.toStdString();
        entry->trigger();
    }
    QLabel* word(const QString& text) const
    {
        for (QLabel* label : card()->editor()->findChildren<QLabel*>())
            if (label->text() == text) return label;
        return nullptr;
    }
};

QStringList pickerTitles(InspectorMenu* menu)
{
    return PaperFixture::titles(menu->menu());
}

// A table row inside the fixture's repetition over Orders, its card selected; null when no card
// shows it.
PaperBlockCard* tableRowOverOrders(PickersFixture& f, const PaperBlockPtr& row)
{
    f.block->table = u"Orders"_qs;
    f.block->children = {row};
    kv::test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    PaperBlockCard* card = nullptr;
    for (PaperBlockCard* made : f.editor->allCards())
        if (made->block() == row) card = made;
    if (card) PaperFixture::click(card->titleLabel());
    return card;
}

} // namespace

TEST(PaperPickers, TheRepetitionPicksItsTableAndFilterColumnFromTheProject)
{
    PickersFixture f(PaperBlockKind::repeatRows);
    ASSERT_EQ(f.card()->menus().size(), 2);
    InspectorMenu* table = f.menu(0);
    InspectorMenu* filter = f.menu(1);
    EXPECT_EQ(pickerTitles(table), (QStringList{u"—"_qs, u"Customers"_qs, u"Orders"_qs}));
    EXPECT_EQ(table->shownText(), u"—"_qs);
    EXPECT_EQ(pickerTitles(filter), (QStringList{u"every row"_qs})) << "no table chosen";
    EXPECT_EQ(filter->shownText(), u"every row"_qs);
    EXPECT_FALSE(f.word(u"is"_qs)->isVisible());
    EXPECT_FALSE(f.card()->runsFields().first()->isVisible());
    EXPECT_NE(f.word(u"Whatever is inside is repeated once for every row."_qs), nullptr);

    // Clicking opens the menu; the pick writes the table as one undo step.
    PaperFixture::click(table);
    EXPECT_TRUE(table->menu()->isVisible());
    table->menu()->close();
    f.pick(0, u"Orders"_qs);
    EXPECT_EQ(f.block->table, u"Orders"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 1);
    EXPECT_EQ(table->shownText(), u"Orders"_qs);
    EXPECT_EQ(pickerTitles(filter), (QStringList{u"every row"_qs, u"Amount"_qs, u"Date"_qs}));

    f.pick(1, u"Amount"_qs);
    EXPECT_EQ(f.block->keyColumn, u"Amount"_qs);
    ASSERT_TRUE(f.word(u"is"_qs)->isVisible());
    PaperRunsField* value = f.card()->runsFields().first();
    ASSERT_TRUE(value->isVisible());
    f.later();
    QTest::mouseClick(value->wordsButton(), Qt::LeftButton);
    auto* words = qobject_cast<QLineEdit*>(value->runView(0));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->placeholderText(), u"value"_qs);
    words->setFocus();
    QTest::keyClicks(words, u"12"_qs);
    EXPECT_EQ(f.block->keyValue, (QList<PaperRun>{{false, u"12"_qs}}));

    // "every row" hides the value but keeps it; picking a column brings it back.
    f.pick(1, u"every row"_qs);
    EXPECT_EQ(f.block->keyColumn, QString());
    EXPECT_FALSE(value->isVisible());
    EXPECT_EQ(f.block->keyValue, (QList<PaperRun>{{false, u"12"_qs}}));
    f.pick(1, u"Date"_qs);
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(value->runs(), (QList<PaperRun>{{false, u"12"_qs}}));

    // Another table keeps the filter column, shown as missing.
    f.pick(0, u"Customers"_qs);
    EXPECT_EQ(f.block->keyColumn, u"Date"_qs);
    EXPECT_EQ(filter->shownText(), u"—"_qs);
    EXPECT_TRUE(f.word(u"is"_qs)->isVisible());
    EXPECT_EQ(f.store->undoStack().size(), 6) << "one step per pick; the new words and their typing fold";

    // A table row alone inside: it draws as a table.
    f.block->children = {std::make_shared<PaperBlock>(PaperBlockKind::tableRow)};
    kv::test::markChanged(*f.store);
    EXPECT_NE(f.word(u"One table row inside, so it draws as a table with headings and a carry-over."_qs), nullptr);
}

TEST(PaperPickers, TheMenusFollowTablesAndColumnsAsTheProjectChanges)
{
    PickersFixture f(PaperBlockKind::repeatRows);
    f.pick(0, u"Orders"_qs);
    f.pick(1, u"Amount"_qs);

    // Renamed: the stored names stay, the menus show them as missing and offer the new names.
    f.project->schema.tables[1].name = u"Sales"_qs;
    f.project->schema.tables[1].columns[0].name = u"Price"_qs;
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.block->table, u"Orders"_qs);
    EXPECT_EQ(f.menu(0)->shownText(), u"—"_qs);
    EXPECT_EQ(pickerTitles(f.menu(0)), (QStringList{u"—"_qs, u"Customers"_qs, u"Sales"_qs}));
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"every row"_qs})) << "no table bears the stored name";

    // Two tables of one name: the first one's columns, letter case counting.
    DatabaseTable twin;
    twin.name = u"Customers"_qs;
    twin.columns.append(DatabaseColumn{});
    twin.columns.last().name = u"Other"_qs;
    f.project->schema.tables.append(twin);
    kv::test::markChanged(*f.store);
    f.pick(0, u"Customers"_qs);
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"every row"_qs, u"Name"_qs, u"City"_qs}));
    f.block->table = u"customers"_qs;
    kv::test::markChanged(*f.store);
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"every row"_qs}));
}

TEST(PaperPickers, AProjectWithoutTablesOffersOnlyNone)
{
    PickersFixture f(PaperBlockKind::sum, false);
    EXPECT_EQ(pickerTitles(f.menu(2)), (QStringList{u"—"_qs}));
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"—"_qs}));
}

TEST(PaperPickers, TheSumPicksItsTallyColumnTableAndLoudness)
{
    PickersFixture f(PaperBlockKind::sum);
    // tally, column, table, filter column
    ASSERT_EQ(f.card()->menus().size(), 4);
    EXPECT_EQ(pickerTitles(f.menu(0)),
              (QStringList{u"Total"_qs, u"How many"_qs, u"Average"_qs, u"Smallest"_qs, u"Largest"_qs}));
    EXPECT_EQ(f.menu(0)->shownText(), u"Total"_qs);
    EXPECT_EQ(f.menu(1)->shownText(), u"—"_qs);
    EXPECT_EQ(f.menu(2)->shownText(), u"—"_qs);
    EXPECT_EQ(f.menu(3)->shownText(), u"every row"_qs);
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"—"_qs}));
    EXPECT_EQ(pickerTitles(f.menu(3)), (QStringList{u"every row"_qs}));
    EXPECT_FALSE(f.word(u"is"_qs)->isVisible());
    // The table stands on a line of its own, "In", so that each menu keeps its room.
    ASSERT_NE(f.word(u"In"_qs), nullptr);
    ASSERT_EQ(f.card()->toggles().size(), 1);
    InspectorToggle* loud = f.card()->toggles().first();
    EXPECT_EQ(loud->caption(), u"Loud"_qs);
    EXPECT_FALSE(loud->isOn());

    f.pick(2, u"Orders"_qs);
    EXPECT_EQ(pickerTitles(f.menu(1)), (QStringList{u"—"_qs, u"Amount"_qs, u"Date"_qs}));
    EXPECT_EQ(pickerTitles(f.menu(3)), (QStringList{u"every row"_qs, u"Amount"_qs, u"Date"_qs}));
    f.pick(1, u"Amount"_qs);
    f.pick(0, u"How many"_qs);
    EXPECT_EQ(f.block->tally, PaperTally::count);
    EXPECT_EQ(f.block->column, u"Amount"_qs);
    EXPECT_EQ(f.card()->summaryLabel()->text(), u" · How many of Amount"_qs);

    f.later();
    PaperFixture::click(loud);
    EXPECT_TRUE(f.block->isEmphasised);
    EXPECT_TRUE(loud->isOn());
    EXPECT_EQ(f.store->undoStack().size(), 4);

    // Picking the entry already chosen is no change.
    const qint64 revision = f.store->revision();
    f.pick(1, u"Amount"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 4);
    EXPECT_EQ(f.store->revision(), revision);
}

TEST(PaperPickers, TheTaxPicksNetAndRateColumnsOfItsOwnTable)
{
    PickersFixture f(PaperBlockKind::tax);
    // net, rate, table, filter column
    ASSERT_EQ(f.card()->menus().size(), 4);
    const QString note = u"Mixed rates on one sheet are listed one under the other, and the last line is the gross."_qs;
    ASSERT_NE(f.word(note), nullptr);
    EXPECT_TRUE(f.word(note)->isVisible());
    ASSERT_NE(f.word(u"At"_qs), nullptr);
    ASSERT_NE(f.word(u"In"_qs), nullptr);

    f.pick(2, u"Orders"_qs);
    f.pick(0, u"Amount"_qs);
    f.pick(1, u"Date"_qs);
    EXPECT_EQ(f.block->table, u"Orders"_qs);
    EXPECT_EQ(f.block->column, u"Amount"_qs);
    EXPECT_EQ(f.block->rateColumn, u"Date"_qs);
    EXPECT_EQ(f.card()->summaryLabel()->text(), u"Amount at Date"_qs);

    // Another table: the stored net column stays and shows as missing.
    f.pick(2, u"Customers"_qs);
    EXPECT_EQ(f.block->column, u"Amount"_qs);
    EXPECT_EQ(f.menu(0)->shownText(), u"—"_qs);
    EXPECT_EQ(pickerTitles(f.menu(0)), (QStringList{u"—"_qs, u"Name"_qs, u"City"_qs}));
    EXPECT_EQ(f.store->undoStack().size(), 4);
    f.store->undo();
    EXPECT_EQ(f.store->currentPaper()->blocks.first()->table, u"Orders"_qs);
}

TEST(PaperPickers, TheEnclosingTableIsTheInnermostRepetitionsTable)
{
    auto row = std::make_shared<PaperBlock>(PaperBlockKind::tableRow);
    auto inner = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    inner->table = u"Items"_qs;
    inner->children = {row};
    auto outer = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    outer->table = u"Orders"_qs;
    outer->children = {std::make_shared<PaperBlock>(PaperBlockKind::heading), inner};
    auto unnamed = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    auto alone = std::make_shared<PaperBlock>(PaperBlockKind::sum);
    unnamed->children = {alone};
    const QList<PaperBlockPtr> blocks{outer, unnamed};
    EXPECT_EQ(PaperBlockCard::enclosingTable(blocks, row->id), u"Items"_qs);
    EXPECT_EQ(PaperBlockCard::enclosingTable(blocks, inner->id), u"Orders"_qs);
    EXPECT_EQ(PaperBlockCard::enclosingTable(blocks, alone->id), QString()) << "a repetition without a table";
    EXPECT_EQ(PaperBlockCard::enclosingTable(blocks, outer->id), std::nullopt) << "a block at the top";
}

TEST(PaperPickers, ATableRowEditsItsColumnsOverTheRepetitionsTable)
{
    PickersFixture f(PaperBlockKind::repeatRows);
    auto row = std::make_shared<PaperBlock>(PaperBlockKind::tableRow);
    PaperBlockCard* card = tableRowOverOrders(f, row);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->menus().isEmpty()) << "no columns yet";

    ChromeButton* another = nullptr;
    for (ChromeButton* button : card->editor()->findChildren<ChromeButton*>())
        if (button->title() == u"Another column"_qs) another = button;
    ASSERT_NE(another, nullptr);
    for (int press = 0; press < 3; ++press) {
        f.later();
        QTest::mouseClick(another, Qt::LeftButton);
    }
    ASSERT_EQ(row->columns.size(), 3);
    for (const PaperColumn& column : row->columns) {
        EXPECT_EQ(column.width, 0.2);
        EXPECT_EQ(column.heading, QString());
        EXPECT_FALSE(column.isTrailing);
    }
    ASSERT_EQ(card->menus().size(), 3);
    // The repetition's table, not the sheet's.
    EXPECT_EQ(pickerTitles(card->menus().at(1)), (QStringList{u"—"_qs, u"Amount"_qs, u"Date"_qs}));

    f.later();
    PaperFixture::action(card->menus().at(2)->menu(), {u"Date"_qs})->trigger();
    EXPECT_EQ(row->columns.at(2).column, u"Date"_qs);
    auto* heading = card->editor()->findChildren<InspectorTextField*>().value(2);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->edit()->placeholderText(), u"Heading"_qs);
    f.later();
    heading->edit()->setFocus();
    QTest::keyClicks(heading->edit(), u"When"_qs);
    EXPECT_EQ(row->columns.at(2).heading, u"When"_qs);
    f.later();
    PaperFixture::click(card->toggles().at(0));
    EXPECT_EQ(row->columns.at(0).isTrailing, true);
    EXPECT_EQ(row->columns.at(2).isTrailing, false);

    // Removing the middle column moves the third up; its row shows it.
    f.later();
    QTest::mouseClick(card->editor()->findChildren<QToolButton*>().value(1), Qt::LeftButton);
    ASSERT_EQ(row->columns.size(), 2);
    EXPECT_EQ(row->columns.at(1).heading, u"When"_qs);
    EXPECT_EQ(card->menus().size(), 2);
    EXPECT_EQ(card->menus().at(1)->shownText(), u"Date"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 7);

    // Without a table on the repetition the columns offer only none.
    f.block->table.clear();
    kv::test::markChanged(*f.store);
    EXPECT_EQ(pickerTitles(card->menus().at(1)), (QStringList{u"—"_qs}));
    EXPECT_EQ(card->menus().at(1)->shownText(), u"—"_qs);
}

// Columns that name a column the table no longer has stay as they are until another is picked: the
// entry can still be headed, aligned and removed, and another of its columns picked, even when every
// entry is stale.
TEST(PaperPickers, ATableRowWhoseColumnsAreGoneCanStillBeEdited)
{
    PickersFixture f(PaperBlockKind::repeatRows);
    auto row = std::make_shared<PaperBlock>(PaperBlockKind::tableRow);
    row->columns = {PaperColumn{u"Was"_qs, u"Gone"_qs, 0.2, false}, PaperColumn{u"Also"_qs, u"Lost"_qs, 0.2, false},
                    PaperColumn{u"Third"_qs, u"Vanished"_qs, 0.2, false}};
    PaperBlockCard* card = tableRowOverOrders(f, row);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->menus().size(), 3);
    EXPECT_EQ(card->menus().at(0)->shownText(), u"—"_qs);

    auto* heading = card->editor()->findChildren<InspectorTextField*>().value(0);
    ASSERT_NE(heading, nullptr);
    f.later();
    heading->edit()->setFocus();
    heading->edit()->end(false);
    QTest::keyClicks(heading->edit(), u"!"_qs);
    EXPECT_EQ(row->columns.at(0).heading, u"Was!"_qs);
    f.later();
    PaperFixture::click(card->toggles().at(1));
    EXPECT_TRUE(row->columns.at(1).isTrailing);
    // The minus removes its own entry.
    f.later();
    QTest::mouseClick(card->editor()->findChildren<QToolButton*>().value(1), Qt::LeftButton);
    ASSERT_EQ(row->columns.size(), 2);
    EXPECT_EQ(row->columns.at(1).column, u"Vanished"_qs);
    // Another column picked for a stale entry; the other keeps its name.
    f.later();
    PaperFixture::action(card->menus().at(1)->menu(), {u"Amount"_qs})->trigger();
    EXPECT_EQ(row->columns.at(1).column, u"Amount"_qs);
    EXPECT_EQ(row->columns.at(0).column, u"Gone"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 4);
    EXPECT_FALSE(f.store->statusMessage().has_value()) << f.store->statusMessage().value_or(QString()).toStdString();
}

// Beside a trial's pages the card is narrow: the menus of a Sum and a Tax keep the room their
// choice needs, "Net from" is read whole, and a table row's "right" keeps its word.
TEST(PaperPickers, BesideATrialTheMenusAndCaptionsReadWhole)
{
    for (const PaperBlockKind kind : {PaperBlockKind::sum, PaperBlockKind::tax}) {
        SCOPED_TRACE(titleOf(kind).toStdString());
        PickersFixture f(kind);
        f.pick(2, u"Orders"_qs);
        f.pick(kind == PaperBlockKind::sum ? 1 : 0, u"Amount"_qs);
        f.editor->resize(1040, 700);
        f.editor->show();
        QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
        ASSERT_TRUE(f.editor->pdfView() && f.editor->pdfView()->isVisible());
        QApplication::processEvents();
        for (InspectorMenu* menu : f.card()->menus()) {
            if (!menu->isVisibleTo(f.card())) continue;
            EXPECT_GE(menu->width(), menu->sizeHint().width()) << menu->shownText().toStdString();
        }
        if (kind == PaperBlockKind::tax) {
            QLabel* caption = f.word(u"Net from"_qs);
            ASSERT_NE(caption, nullptr);
            EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        }
    }
    PickersFixture f(PaperBlockKind::repeatRows);
    const auto row = std::make_shared<PaperBlock>(PaperBlockKind::tableRow);
    row->columns = {PaperColumn{u"Amount"_qs, u"Amount"_qs, 0.3, true}};
    PaperBlockCard* card = tableRowOverOrders(f, row);
    ASSERT_NE(card, nullptr);
    f.editor->resize(1040, 700);
    f.editor->show();
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    QApplication::processEvents();
    const auto toggles = card->toggles();
    ASSERT_FALSE(toggles.isEmpty());
    EXPECT_EQ(toggles.first()->caption(), u"right"_qs);
    EXPECT_GE(toggles.first()->width(), toggles.first()->sizeHint().width());
    for (InspectorMenu* menu : card->menus())
        EXPECT_GE(menu->width(), menu->sizeHint().width()) << menu->shownText().toStdString();
}
