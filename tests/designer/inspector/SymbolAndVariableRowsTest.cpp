/*
 * Checks two kinds of inspector content: the variables group of a screen, and the rows that pick a
 * symbol from a browser. Both tests work through mouse clicks and key presses, then compare the
 * stored value, the undo count and what the inspector shows. Undo can replace objects with copies,
 * so the tests keep ids rather than pointers, and fetch objects, editors and fields again after
 * it.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/ProjectVariable.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/GroupHeader.h"
#include "designer/common/OwnerVariablesEditors.h"
#include "designer/common/VariableRow.h"
#include "designer/kit/SymbolBrowser.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Returns copies in project order. A caller has to ask again after each edit or undo, and the
// screen is given by id because the id stays the same when undo swaps the object.
QList<ProjectVariable> symbolRowsScreenVariables(const ProjectStore& store, const QUuid& screenID)
{
    QList<ProjectVariable> own;
    for (const auto& variable : store.project()->variables)
        if (variable.scope == ProjectVariable::Scope::screen(screenID)) own.append(variable);
    return own;
}

// Visibility is judged relative to the inspector, so a header counts even if the inspector's own
// window is not shown, while groups hidden inside it are left out.
QStringList symbolRowsGroupTitles(const QWidget& inspector)
{
    QStringList titles;
    for (const auto* header : inspector.findChildren<GroupHeader*>())
        if (header->isVisibleTo(&inspector)) titles.append(header->title());
    return titles;
}

TEST(InspectorVariables, AScreenShowsItsVariablesAndEachAddOrRenameIsOneUndoStep)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}});
    f.select(f.named(u"Total"_qs));
    EXPECT_FALSE(symbolRowsGroupTitles(*f.inspector).contains(u"Variables"_qs));
    EXPECT_EQ(f.inspector->findChild<ScreenVariablesEditor*>(), nullptr);

    f.select(f.screen);
    EXPECT_EQ(symbolRowsGroupTitles(*f.inspector), (QStringList{u"Object"_qs, u"Screen"_qs, u"Variables"_qs,
                                                                u"Events"_qs}));
    auto* editor = f.inspector->findChild<ScreenVariablesEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->scope(), ProjectVariable::Scope::screen(f.screen->id));
    // With no variables the button carries the long title and the hint is shown. Once a row exists
    // the title shortens to "Add", and undoing the only add brings the long title back.
    EXPECT_EQ(editor->addButton()->title(), u"Add a variable");
    EXPECT_TRUE(editor->hint()->isVisibleTo(f.inspector));

    // An unchanged build count proves that the add did not rebuild the inspector, which is also
    // why the editor pointer may still be used right after the click.
    const qint64 builds = f.inspector->buildCount();
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    ASSERT_EQ(symbolRowsScreenVariables(*f.store, f.screen->id).size(), 1);
    EXPECT_EQ(f.store->undoCount(), 1);
    EXPECT_EQ(f.inspector->buildCount(), builds) << "the editor refreshes in place";
    ASSERT_EQ(editor->rows().size(), 1);
    EXPECT_EQ(editor->addButton()->title(), u"Add");
    f.store->undo();
    EXPECT_TRUE(symbolRowsScreenVariables(*f.store, f.screen->id).isEmpty());
    // Undo brings back a copy of the screen, which the inspector shows afresh.
    editor = f.inspector->findChild<ScreenVariablesEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->rows().isEmpty());
    EXPECT_EQ(editor->addButton()->title(), u"Add a variable");

    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    ASSERT_EQ(editor->rows().size(), 1);
    // The generated name is kept before the rename, as the value that undo must restore.
    const QString first = symbolRowsScreenVariables(*f.store, f.screen->id).first().name;
    // Forgets the add, so the count below covers the rename alone.
    StoreCore::of(*f.store).resetHistory();
    QLineEdit* name = editor->rows().first()->nameField()->edit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Running total"_qs);
    // Return commits the name. The 13 typed characters of "Running total" make one undo step
    // together, not one each.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(symbolRowsScreenVariables(*f.store, f.screen->id).first().name, u"Running total");
    EXPECT_EQ(f.store->undoCount(), 1);
    f.store->undo();
    EXPECT_EQ(symbolRowsScreenVariables(*f.store, f.screen->id).first().name, first);
    editor = f.inspector->findChild<ScreenVariablesEditor*>();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->rows().size(), 1);
    EXPECT_EQ(editor->rows().first()->nameField()->edit()->text(), first);
}

// Opens the row's symbol browser with a click, searches and clicks the symbol's cell.
void symbolRowsPick(InspectorFixture& f, const QString& key, const QString& search, const QString& symbol)
{
    auto* row = f.inspector->row(key);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on and its own checks fail as well.
    ASSERT_TRUE(row) << key.toStdString();
    SymbolField* field = row->symbolField();
    ASSERT_TRUE(field) << key.toStdString();
    // A symbol row offers no plain text field, so the browser is the way to set its value here.
    EXPECT_EQ(row->textField(), nullptr);
    QTest::mouseClick(field->chip(), Qt::LeftButton);
    ASSERT_TRUE(field->isBrowsing());
    QTest::keyClicks(field->browser()->searchField(), search);
    auto* cell = field->browser()->cell(symbol);
    ASSERT_TRUE(cell) << symbol.toStdString();
    QTest::mouseClick(cell, Qt::LeftButton);
}

TEST(InspectorSymbols, IconAndSymbolRowsPickFromTheBrowserEachPickOneUndoStep)
{
    InspectorFixture f({{ObjectKind::imageView, u"Logo"_qs}});
    f.store->addBarButton(true);
    f.store->addTabBar();
    // Undo brings back a copy of the project, so the objects are looked up by id each time.
    const QUuid buttonID = f.screen->navigationBar->rightButtons.first()->id;
    const QUuid tabID = f.screen->tabBar->items.first()->id;
    const QUuid viewID = f.named(u"Logo"_qs)->id;
    // Looks in the store's present project on each call, so it also finds the copies that undo
    // brings in.
    const auto current = [&](const QUuid& id) { return f.store->project()->object(id); };
    // Two of the objects share the key "icon", so a case needs the id as well. The reader casts
    // without a check, so it must match the type of the object behind that id.
    struct Case
    {
        QUuid id;
        QString key;
        std::function<QString(const KelvasterObject&)> stored;
    };
    const QList<Case> cases{
        {buttonID, u"icon"_qs,
         [](const KelvasterObject& o) { return static_cast<const KBarButton&>(o).icon.value_or(u"<none>"_qs); }},
        {tabID, u"icon"_qs, [](const KelvasterObject& o) { return static_cast<const KTabItem&>(o).icon; }},
        {viewID, u"imageName"_qs,
         [](const KelvasterObject& o) { return static_cast<const KImageView&>(o).imageName; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " of " + current(c.id)->kindName().toStdString());
        f.select(current(c.id));
        const QString before = c.stored(*current(c.id));
        // The picture is compared twice: it must change after the pick and be identical again
        // after the undo. As each round undoes its own pick, the next one starts from the original
        // project.
        const QImage picture = f.picture();
        symbolRowsPick(f, c.key, u"heart"_qs, u"heart.fill"_qs);
        EXPECT_EQ(c.stored(*current(c.id)), u"heart.fill");
        EXPECT_EQ(f.store->undoCount(), 1);
        EXPECT_NE(f.picture(), picture);
        auto* field = f.inspector->row(c.key)->symbolField();
        EXPECT_FALSE(field->isBrowsing());
        EXPECT_EQ(field->shownName(), u"heart.fill");
        f.store->undo();
        EXPECT_EQ(c.stored(*current(c.id)), before);
        ASSERT_TRUE(f.inspector->row(c.key));
        // An unset icon is shown as "Choose…", so the marker has to be translated before
        // comparing. Stored names are shown as they are.
        EXPECT_EQ(f.inspector->row(c.key)->symbolField()->shownName(),
                  before == u"<none>" ? u"Choose…"_qs : before);
        EXPECT_EQ(f.picture(), picture);
    }

    // Only the bar button's icon may be emptied: cleared, it is stored as no icon.
    f.select(current(buttonID));
    // Gives the button an icon first, so there is something to clear, and the reset below leaves
    // the clearing as the only step in the history.
    symbolRowsPick(f, u"icon"_qs, u"cart"_qs, u"cart"_qs);
    EXPECT_EQ(static_cast<const KBarButton&>(*current(buttonID)).icon, u"cart"_qs);
    StoreCore::of(*f.store).resetHistory();
    auto* field = f.inspector->row(u"icon"_qs)->symbolField();
    ASSERT_TRUE(field->clearButton()->isVisibleTo(f.inspector));
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(static_cast<const KBarButton&>(*current(buttonID)).icon, std::nullopt);
    EXPECT_EQ(f.store->undoCount(), 1);
    EXPECT_EQ(f.inspector->row(u"icon"_qs)->symbolField()->shownName(), u"Choose…");
    f.select(current(tabID));
    // A tab item's icon is a plain string with no unset state, so its row must not offer the clear
    // button.
    EXPECT_FALSE(f.inspector->row(u"icon"_qs)->symbolField()->clearButton()->isVisibleTo(f.inspector));
}

} // namespace
} // namespace kv::test
