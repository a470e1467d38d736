/*
 * Drives the app settings sheet and its tabs with mouse and key events, then compares the widgets
 * with the project and the store behind them. Each test builds its own SheetsFixture and shows
 * either the whole sheet or a single tab on the fixture's store, so widget, store and project
 * share one state. Edits go in through the widgets or straight through the store's setters, and
 * the tests check that the other side follows. Waiting matters: layout is measured only after
 * test::settled(), and f.settle() comes before an edit or undo whose undo step is looked at by
 * itself.
 */
#include "SheetsSupport.h"

#include "core/authoring/SettingsProperties.h"
#include "core/values/JsonTextBounds.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/sheets/AccessTab.h"
#include "designer/sheets/AppSheetView.h"
#include "designer/sheets/AppTab.h"
#include "designer/sheets/AreasEditor.h"
#include "designer/sheets/CloudTab.h"
#include "../DesignerFixtures.h"
#include "preview/PreviewRuntime.h"
#include "store/StorePreview.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/WidgetFit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::SheetsFixture;

namespace fields {

// The note under a settings row's field in the sheet, as a person reads it.
QLabel* noteOf(const QWidget& sheet, const QString& key)
{
    // Refusal notes share one object name, so the row's key in the dynamic property propertyKey
    // decides which is meant. Hidden notes are found too, because findChildren looks at the whole
    // tree whether shown or not. A key without a note gives null.
    for (auto* note : sheet.findChildren<QLabel*>(u"refusalNote"_qs))
        if (note->property("propertyKey").toString() == key) return note;
    return nullptr;
}

// False in three cases alike: no note for the key, a hidden note, or a visible one without text.
// isVisible() also needs the parents to be shown, so the sheet must be on show before this is
// asked.
bool refusalShown(const QWidget& sheet, const QString& key)
{
    const QLabel* note = noteOf(sheet, key);
    return note && note->isVisible() && !note->text().isEmpty();
}

// A missing note and an empty one both give an empty string, so a caller comparing texts first
// asserts refusalShown.
QString refusal(const QWidget& sheet, const QString& key)
{
    const QLabel* note = noteOf(sheet, key);
    return note ? note->text() : QString();
}

} // namespace fields

// The stored text is matched exactly, letter case included: "Cloud" opens the Cloud tab while
// "cloud" falls back to the App tab, as an empty or unknown text does.
TEST(AppSheetViewTest, OpensOnTheStoredTabAndAnyOtherTextOnTheAppTab)
{
    const std::pair<QString, AppSheetView::Tab> cases[] = {
        {u"Cloud"_qs, AppSheetView::Tab::cloud},   {u"Events"_qs, AppSheetView::Tab::events},
        {u"cloud"_qs, AppSheetView::Tab::app},     {QString(), AppSheetView::Tab::app},
        {u"Nowhere"_qs, AppSheetView::Tab::app},
    };
    // A fresh fixture for each case keeps the tab stored by one case from reaching the next. The
    // text is stored before the sheet is built, so what is tested is the opening, not a later
    // change.
    for (const auto& [stored, tab] : cases) {
        SheetsFixture f;
        f.store->setAppSheetTab(stored);
        auto* sheet = f.show(new AppSheetView(*f.store));
        EXPECT_EQ(sheet->shownTab(), tab) << qPrintable(stored);
        // The enum's value doubles as the segment's index in the strip, so the order of the Tab
        // values must match the order of the titles.
        EXPECT_EQ(sheet->tabStrip()->selected(), qsizetype(tab)) << qPrintable(stored);
        EXPECT_EQ(f.store->appSheetTab(), stored) << "the stored text stays until a tab is picked";
    }
}

TEST(AppSheetViewTest, PickingATabKeepsItInTheStoreWithoutMarkingTheProject)
{
    SheetsFixture f;
    // Marks the sheet as open in the store, which gives the Done button something to clear further
    // down.
    f.store->setShowsAppSheet(true);
    auto* sheet = f.show(new AppSheetView(*f.store));
    EXPECT_EQ(sheet->size(), QSize(620, 760));
    EXPECT_EQ(sheet->tabStrip()->titles(),
              (QStringList{u"App"_qs, u"Events"_qs, u"Areas"_qs, u"Settings"_qs, u"Access"_qs, u"Cloud"_qs}));
    // Taken before the click. An equal revision afterwards shows that the chosen tab is kept
    // beside the project, not in it, so merely looking at a tab never asks the user to save.
    const auto revision = f.store->revision();
    // Segments count from zero, so 4 is Access in the titles above. The click point is in the
    // strip's own coordinates.
    QTest::mouseClick(sheet->tabStrip(), Qt::LeftButton, {}, sheet->tabStrip()->segmentRect(4).center());
    EXPECT_EQ(f.store->appSheetTab(), u"Access"_qs);
    EXPECT_EQ(sheet->shownTab(), AppSheetView::Tab::access);
    EXPECT_NE(qobject_cast<AccessTab*>(sheet->body()), nullptr);
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_FALSE(f.store->hasUnsavedChanges());

    test::click(sheet->doneButton());
    EXPECT_FALSE(f.store->activeSheet().has_value());
    // A second sheet on the same store has nothing from the first one, so the tab it opens on can
    // only come from the store.
    auto* again = f.show(new AppSheetView(*f.store));
    EXPECT_EQ(again->shownTab(), AppSheetView::Tab::access);
}

// App Settings › Areas at the sheet's own size: a tab row shows its screen menu whole beside the
// caption, the symbol and the remove button; the screen picked there, not the next one in the list,
// is the screen the tab opens, in the preview too, and picking it is one undo step.
TEST(AppSheetViewTest, AnAreasTabRowOffersItsScreenMenuWholeAndTheTabOpensThePickedScreen)
{
    SheetsFixture f(test::projectWith({{u"Tasks"_qs, {}}, {u"Notes"_qs, {}}, {u"Appointments"_qs, {}}}));
    // With no areas left over, first() below is certain to be the area added by the click.
    f.project().areas.clear();
    auto* sheet = f.show(new AppSheetView(*f.store));
    QTest::mouseClick(sheet->tabStrip(), Qt::LeftButton, {}, sheet->tabStrip()->segmentRect(2).center());
    auto* areas = qobject_cast<AreasEditor*>(sheet->body());
    ASSERT_NE(areas, nullptr);
    test::click(areas->addButton());
    test::click(areas->addTabButton());
    ASSERT_TRUE(test::settled());
    const auto area = f.project().areas.first();
    ASSERT_EQ(area->tabs.size(), 1);
    EXPECT_EQ(area->tabs[0].screenID, f.project().screens[0]->id) << "the first screen no tab has yet";
    ASSERT_EQ(areas->tabRows().size(), 1);

    const auto& row = areas->tabRows()[0];
    InspectorMenu* menu = row.screen;
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->shownText(), u"Tasks"_qs);
    // The size hint is the width the menu asks for to show its text; anything narrower would cut
    // the name.
    EXPECT_GE(menu->width(), menu->sizeHint().width()) << "the screen's name is cut";
    // With the sheet 620 wide, this leaves 604 for the row.
    const QRect inSheet = sheet->rect().adjusted(0, 0, -16, 0); // left of the scroll bar
    // The parts may sit at different depths, so each is mapped into the sheet's coordinates before
    // comparing. A part must lie wholly inside, in height as well as width, to pass.
    for (QWidget* part : std::initializer_list<QWidget*>{row.caption, row.icon, menu, row.remove}) {
        const QRect shown(part->mapTo(sheet, QPoint(0, 0)), part->size());
        EXPECT_TRUE(inSheet.contains(shown)) << part->metaObject()->className() << " at " << shown.x() << "+"
                                             << shown.width() << " in " << inSheet.width();
    }

    QTest::mouseClick(menu, Qt::LeftButton);
    // The popup need not be open when the click returns, so its visibility is waited for.
    ASSERT_TRUE(test::eventually([&] { return menu->menu()->isVisible(); }));
    QAction* appointments = nullptr;
    // Found by its text, not its position. Appointments is the third screen, so a menu that took
    // the next in the list would land on Notes and fail below.
    for (QAction* action : menu->menu()->actions())
        if (action->text() == u"Appointments"_qs) appointments = action;
    ASSERT_NE(appointments, nullptr);
    // Lets the adding of the area and the tab come to rest first, so the count taken next differs
    // only by the pick.
    f.settle();
    const auto undoSteps = f.store->undoStack().size();
    appointments->trigger();
    // Triggering an action from code does not close its popup, so it is hidden by hand.
    menu->menu()->hide();
    const auto target = f.project().screens[2];
    EXPECT_EQ(area->tabs[0].screenID, target->id);
    EXPECT_EQ(f.store->undoStack().size(), undoSteps + 1);
    // The row is asked for again, so the check also holds if the editor has rebuilt its rows.
    EXPECT_EQ(areas->tabRows()[0].screen->shownText(), u"Appointments"_qs);

    const auto runtime = f.store->runtime()->playing();
    ASSERT_NE(runtime, nullptr);
    // The result stays in a local until the test ends, and the stack is polled instead of read
    // once, since the screen need not have opened when the call returns. The stack must hold the
    // picked screen alone.
    auto opening = runtime->selectAreaTab(0, area, f.store->project());
    EXPECT_TRUE(test::eventuallyEq([&] { return runtime->navigationStack(); }, QList<QUuid>{target->id}));

    // One undo must bring back the first screen and still leave the area and its tab in place;
    // otherwise the pick would have been merged with their adding.
    f.store->undo();
    EXPECT_EQ(f.project().areas.first()->tabs[0].screenID, f.project().screens[0]->id);
}

// App Settings › Areas with the trading example's captions and symbols: each tab's caption and its
// symbol's name show whole in the sheet's width, and nothing else of the tab is cut.
TEST(AppSheetViewTest, AnAreasTabsCaptionsAndSymbolsShowWhole)
{
    SheetsFixture f(test::projectWith({{u"ScreenCustomers"_qs, {}}, {u"ScreenOrders"_qs, {}}, {u"ScreenMap"_qs, {}}}));
    f.project().areas.clear();
    auto* sheet = f.show(new AppSheetView(*f.store));
    QTest::mouseClick(sheet->tabStrip(), Qt::LeftButton, {}, sheet->tabStrip()->segmentRect(2).center());
    auto* areas = qobject_cast<AreasEditor*>(sheet->body());
    ASSERT_NE(areas, nullptr);
    test::click(areas->addButton());
    for (int i = 0; i < 3; ++i) test::click(areas->addTabButton());
    const auto area = f.project().areas.first();
    ASSERT_EQ(area->tabs.size(), 3);
    const std::pair<QString, QString> tabs[] = {{u"Customers"_qs, u"person.2"_qs},
                                                {u"Orders"_qs, u"checkmark.seal"_qs},
                                                {u"Übersicht"_qs, u"person.crop.circle.badge.checkmark"_qs}};
    // Written through the store instead of typed, as this test is about what fits, not about
    // editing.
    for (qsizetype i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.store->setAreaTabProperty(area->id, area->tabs[i].id, u"caption", tabs[i].first));
        ASSERT_TRUE(f.store->setAreaTabProperty(area->id, area->tabs[i].id, u"icon", tabs[i].second));
    }
    // The widths below mean something only once the layout has caught up with the new texts.
    ASSERT_TRUE(test::settled());
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& row = areas->tabRows()[i];
        EXPECT_EQ(row.icon->shownName(), tabs[i].second);
        // The first two whole; the longest name there is shortened, whole in its tooltip.
        EXPECT_EQ(row.icon->chip()->toolTip(), i < 2 ? QString() : tabs[i].second);
        if (i < 2) {
            EXPECT_GE(row.icon->chip()->width(), row.icon->chip()->sizeHint().width());
        }
        // Measured in the field's own font: the caption has to be at least 8 pixels narrower than
        // the field to count as whole.
        const QFontMetrics metrics(row.caption->edit()->font());
        EXPECT_LE(metrics.horizontalAdvance(tabs[i].first), row.caption->edit()->width() - 8);
    }
    // Goes over the whole sheet, not only the rows measured above. No faults give no lines, hence
    // the comparison with an empty text.
    test::WidgetFit fit;
    EXPECT_EQ(test::lines(fit.faults(*sheet)), "");
}

TEST(AppSheetViewTest, TheAppTabWritesWhatIsTypedWhenTheEditEndsAndUndoShowsAtOnce)
{
    SheetsFixture f;
    // An empty display name lets the placeholder show, and the placeholder is what carries the
    // project's name here.
    f.project().appSettings.displayName.clear();
    auto* tab = f.show(new AppTab(*f.store));
    const QString name = f.project().name;
    EXPECT_EQ(tab->displayNameField()->edit()->placeholderText(), name);

    // The typing goes after the text already there, so the field now reads the name followed by X.
    // The project keeps the old name until Return, while the placeholder beside it already
    // follows.
    test::typeInto(tab->projectField()->edit(), u"X"_qs);
    EXPECT_EQ(f.project().name, name) << "kept when the edit ends";
    EXPECT_EQ(tab->displayNameField()->edit()->placeholderText(), name + u"X"_qs) << "follows the typing";
    QTest::keyClick(tab->projectField()->edit(), Qt::Key_Return);
    EXPECT_EQ(f.project().name, name + u"X"_qs);
    EXPECT_EQ(tab->displayNameField()->edit()->placeholderText(), name + u"X"_qs);
    f.settle();

    // The last argument ends the edit, so the value is in the project on the next line. The
    // version further down is typed without it and needs the Tab key.
    test::retype(tab->bundleField()->edit(), u"Com.My App"_qs, true);
    EXPECT_EQ(f.project().bundleIdentifier, u"Com.My App"_qs) << "stored exactly as typed";
    EXPECT_EQ(tab->bundleField()->edit()->placeholderText(), u"com.yourcompany.app"_qs);
    f.settle();

    test::retype(tab->versionField()->edit(), u"2.0 beta"_qs);
    // Leaving the field for the next one ends the edit as Return does.
    QTest::keyClick(tab->versionField()->edit(), Qt::Key_Tab);
    EXPECT_EQ(f.project().appSettings.version, u"2.0 beta"_qs);
    tab->animationMenu()->choose(2);
    EXPECT_EQ(f.project().appSettings.animation, ScreenAnimation::slide);
    test::click(tab->portraitToggle());
    EXPECT_FALSE(f.project().appSettings.supportsPortrait);
    EXPECT_FALSE(tab->portraitToggle()->isOn());
    // Sets the portrait switch apart from what follows, so the single undo below is about that
    // switch.
    f.settle();

    f.store->undo();
    EXPECT_TRUE(f.project().appSettings.supportsPortrait);
    EXPECT_TRUE(tab->portraitToggle()->isOn()) << "the tab shows the undone value at once";
    EXPECT_EQ(tab->currencyField()->edit()->placeholderText(), AppTab::currencyPlaceholder());
    EXPECT_TRUE(f.project().appSettings.currency.isEmpty());
}

// Every settings row the sheet shows as a text field: a text typed over a kept one, keystroke by
// keystroke, is kept whole when the edit ends or not at all; never a part of it on the way. A text
// the row refuses leaves the value before, shown in the field, and the note under the field says why.
TEST(AppSheetViewTest, EverySettingsTextIsKeptWholeWhenItsEditEndsOrNotAtAllAndTheSheetSaysWhy)
{
    SheetsFixture f;
    f.project().appSettings.cloud.isOn = true; // the container's row is offered
    auto* sheet = f.show(new AppSheetView(*f.store));
    // Collected anew on each call, because picking another tab changes what the sheet shows.
    // Fields without a key or not visible are left out, so a row found here is one a person could
    // type into.
    const auto fieldsOnShow = [&] {
        QHash<QString, InspectorTextField*> fields;
        for (auto* field : sheet->findChildren<InspectorTextField*>())
            if (const QString key = field->property("propertyKey").toString(); !key.isEmpty() && field->isVisible())
                fields.insert(key, field);
        return fields;
    };
    // The typed texts: one a currency refuses that begins with one it takes, one no three-letter
    // code is, and a name longer than a project file keeps one (put in whole, as a paste would).
    const QStringList typed = {u"gbpx"_qs, u"2.0 beta"_qs};
    // One character past the limit, the shortest name that is too long.
    const QString overlong(JsonTextBounds::longestName + 1, u'n');
    QSet<QString> seen;
    for (const auto& [tabIndex, tabName] : {std::pair{0, u"App"_qs}, std::pair{5, u"Cloud"_qs}}) {
        QTest::mouseClick(sheet->tabStrip(), Qt::LeftButton, {}, sheet->tabStrip()->segmentRect(tabIndex).center());
        ASSERT_EQ(f.store->appSheetTab(), tabName);
        ASSERT_TRUE(test::settled());
        for (const auto& row : SettingsProperties::rows()) {
            if (row.field != PropertyField::text) continue;
            InspectorTextField* field = fieldsOnShow().value(row.key);
            // The row belongs to a tab not on show now. Skipping is quiet, which is why the
            // visited keys are gathered and checked after the loops.
            if (!field) continue;
            seen.insert(row.key);
            for (const QString& text : typed + QStringList{overlong}) {
                SCOPED_TRACE((row.key + u" ← "_qs + text.left(12)).toStdString());
                // A kept value to type over: the row's own hint, else the text the row holds.
                const QString valid = row.hint.isEmpty() ? u"Kept"_qs : row.hint;
                // A row may refuse this text as well; then it keeps what it held, and that becomes
                // the value to compare with.
                if (f.store->setSettingsProperty(row.key, valid)) f.settle();
                const PropertyValue before = row.valueIn(f.project(), f.project());
                QLineEdit* edit = field->edit();
                edit->setFocus();
                // With everything selected, the first key replaces the kept text instead of adding
                // to it.
                edit->selectAll();
                // The short texts go in key by key so the project can be checked after each
                // character; the overlong one goes in at once and has no steps between to check.
                if (text.size() > 40) {
                    edit->insert(text);
                    emit edit->textEdited(text);
                } else {
                    for (const QChar c : text) {
                        QTest::keyClicks(edit, QString(c));
                        // The telling case is "gbpx" in the currency row: after three keys the
                        // field reads "gbp", which the row would take, yet the project must still
                        // hold the earlier value.
                        EXPECT_EQ(row.valueIn(f.project(), f.project()), before) << "kept before the edit ends";
                    }
                }
                QTest::keyClick(edit, Qt::Key_Return);
                const PropertyValue after = row.valueIn(f.project(), f.project());
                // What the row makes of the whole text, as another window writing it would.
                KelvasterProject whole = f.project();
                // Writing to the copy leaves the fixture's project alone while the row's own rules
                // decide whether the text is taken.
                const bool takes = PropertyTable::write(row, whole, whole, PropertyValue(text)).has_value();
                if (takes) {
                    // Compared with the copy and not with the typed text, since a row may change
                    // what it stores: the currency turns "gbp" into "GBP".
                    EXPECT_EQ(after, row.valueIn(whole, whole)) << "the whole text";
                    EXPECT_FALSE(fields::refusalShown(*sheet, row.key));
                } else {
                    EXPECT_EQ(after, before) << "nothing of a refused text";
                    EXPECT_EQ(field->text(), std::get<QString>(before)) << "the field shows what is kept";
                    ASSERT_TRUE(fields::refusalShown(*sheet, row.key));
                    // The note repeats the store's status message, so the sheet and the store give
                    // the same reason.
                    EXPECT_EQ(fields::refusal(*sheet, row.key), f.store->statusMessage().value_or(QString()));
                }
                f.settle();
            }
        }
    }
    // Guards against a loop that skipped its rows and passed without checking them. The
    // container's row proves that the Cloud tab was visited too.
    EXPECT_TRUE(seen.contains(u"currency"_qs) && seen.contains(u"cloud.container"_qs) && seen.contains(u"name"_qs));

    // The currency's own words, where "gbpx" was typed.
    QTest::mouseClick(sheet->tabStrip(), Qt::LeftButton, {}, sheet->tabStrip()->segmentRect(0).center());
    // The loops ended on the Cloud tab, so the App tab has to be back in place before its body is
    // cast.
    ASSERT_TRUE(test::settled());
    auto* tab = qobject_cast<AppTab*>(sheet->body());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(f.store->setSettingsProperty(u"currency", u"CHF"_qs));
    f.settle();
    test::retype(tab->currencyField()->edit(), u"gbpx"_qs, true);
    EXPECT_EQ(f.project().appSettings.currency, u"CHF"_qs);
    EXPECT_EQ(tab->currencyField()->text(), u"CHF"_qs);
    EXPECT_EQ(tab->refusalNote(u"currency"_qs)->text(),
              u"A currency is a three-letter code such as EUR, USD or CHF, or nothing for the currency of the "
              u"phone's region."_qs);
    EXPECT_TRUE(tab->refusalNote(u"currency"_qs)->isVisible());
    test::retype(tab->currencyField()->edit(), u"euro"_qs, true);
    EXPECT_EQ(f.project().appSettings.currency, u"CHF"_qs) << "four letters are no code";
    test::retype(tab->currencyField()->edit(), u"gbp"_qs, true);
    EXPECT_EQ(f.project().appSettings.currency, u"GBP"_qs);
    EXPECT_EQ(tab->currencyField()->text(), u"GBP"_qs);
    EXPECT_FALSE(tab->refusalNote(u"currency"_qs)->isVisible()) << "a text kept takes the note away";

    // A text typed and left by closing the sheet is kept too.
    test::retype(tab->versionField()->edit(), u"3.1"_qs);
    test::click(sheet->doneButton());
    EXPECT_EQ(f.project().appSettings.version, u"3.1"_qs);
}

// A change from elsewhere must refresh its own widget without rebuilding the tab or refilling the
// field being typed into, which would cost the user the focus, the caret and the unfinished text.
TEST(AppSheetViewTest, ASettingWrittenElsewhereShowsInPlaceWhileAFieldIsTypedInto)
{
    SheetsFixture f;
    f.project().appSettings.version = u"1.0"_qs;
    f.project().appSettings.supportsLandscape = false;
    auto* tab = f.show(new AppTab(*f.store));
    auto* typed = tab->versionField()->edit();
    // Added to the stored "1.0", this makes "1.05". The caret is then moved from the end to
    // position 1, so a refilled field would show in the text or in the caret.
    test::typeInto(typed, u"5"_qs);
    ASSERT_TRUE(typed->hasFocus());
    typed->setCursorPosition(1);

    // Written as another window or the remote control writes it, while the version has the caret.
    ASSERT_TRUE(f.store->setSettingsProperty(u"build", u"42"_qs));
    EXPECT_EQ(tab->buildField()->text(), u"42"_qs);
    ASSERT_TRUE(f.store->setSettingsProperty(u"supportsLandscape", true));
    EXPECT_TRUE(tab->landscapeToggle()->isOn());
    ASSERT_TRUE(f.store->setSettingsProperty(u"animation", u"Fade"_qs));
    EXPECT_EQ(tab->animationMenu()->shownText(), u"Fade"_qs);
    EXPECT_TRUE(typed->hasFocus());
    EXPECT_EQ(typed->cursorPosition(), 1);
    // The project still holds "1.0" as the edit has not ended; refreshing this field from it would
    // have dropped the 5.
    EXPECT_EQ(typed->text(), u"1.05"_qs);

    // A value the row refuses leaves the project and the menu as they were.
    EXPECT_FALSE(f.store->setSettingsProperty(u"animation", u"Spin"_qs));
    EXPECT_EQ(f.project().appSettings.animation, ScreenAnimation::fade);
    EXPECT_EQ(tab->animationMenu()->shownText(), u"Fade"_qs);
}

TEST(AppSheetViewTest, TheIconIsRemovedOrImportedOnlyIntoASavedProjectAndTheSheetSaysSo)
{
    SheetsFixture f;
    // Names an image that does not exist. The tab then falls back to the symbol but still offers
    // the remove button, so the dangling name can be cleared.
    f.project().appSettings.iconAsset = u"gone.png"_qs;
    auto* tab = f.show(new AppTab(*f.store));
    EXPECT_FALSE(tab->showsIconImage()) << "a missing file shows the symbol";
    ASSERT_TRUE(tab->removeButton()->isVisible());
    test::click(tab->removeButton());
    EXPECT_TRUE(f.project().appSettings.iconAsset.isEmpty());
    EXPECT_FALSE(tab->removeButton()->isVisible());

    // The fixture's project has not been saved, so the import ends with this message. The message
    // has to appear in the sheet as well as in the store.
    test::click(tab->importButton());
    EXPECT_EQ(f.store->statusMessage(), u"Save the project first, then images have somewhere to live."_qs);
    ASSERT_NE(tab->refusalNote(u"iconAsset"_qs), nullptr);
    EXPECT_TRUE(tab->refusalNote(u"iconAsset"_qs)->isVisible()) << "said in the sheet, under the icon";
    EXPECT_EQ(tab->refusalNote(u"iconAsset"_qs)->text(), u"Save the project first, then images have somewhere to live."_qs);
}

TEST(AppSheetViewTest, SwitchingAnAccessOnShowsTheDefaultSentenceUntilItIsEdited)
{
    SheetsFixture f;
    // Starts with every access off, so the capability found at index 0 later is the one switched
    // on here.
    f.project().capabilities.clear();
    auto* tab = f.show(new AccessTab(*f.store));
    for (const auto& block : tab->blocks()) {
        EXPECT_FALSE(block.toggle->isOn());
        EXPECT_FALSE(block.usage->isVisible());
    }
    const auto& camera = tab->block(AppCapability::Kind::camera);
    test::click(camera.toggle);
    ASSERT_EQ(f.project().capabilities.size(), 1);
    EXPECT_EQ(f.project().capabilities[0].kind, AppCapability::Kind::camera);
    // The default sentence is only shown, not stored: an empty description in the project stands
    // for it.
    EXPECT_TRUE(f.project().capabilities[0].usageDescription.isEmpty());
    ASSERT_TRUE(camera.usage->isVisible());
    const QString sentence = u"This app uses the camera to scan codes, read text and take pictures."_qs;
    EXPECT_EQ(camera.usage->text(), sentence);
    f.settle();

    // Typing goes on from the default sentence, so the whole sentence with the mark is stored. No
    // Return is sent: unlike the App tab's fields, this one writes while it is typed into.
    test::typeInto(camera.usage->edit(), u"!"_qs);
    EXPECT_EQ(f.project().capabilities[0].usageDescription, sentence + u"!"_qs);
    // Clearing the field stores an empty description, which is the same state as never having
    // edited it.
    test::retype(camera.usage->edit(), QString());
    EXPECT_TRUE(f.project().capabilities[0].usageDescription.isEmpty());
    EXPECT_EQ(camera.usage->text(), sentence) << "an empty sentence shows the default again";

    const auto& photos = tab->block(AppCapability::Kind::photos);
    test::click(photos.toggle);
    EXPECT_TRUE(photos.photosNote->isVisible());
    EXPECT_EQ(photos.photosNote->text(), u"Choosing a photo needs no permission — this line is not shown."_qs);

    test::click(tab->unlockToggle());
    EXPECT_TRUE(f.project().appSettings.requiresUnlock);
    tab->fallbackMenu()->choose(1);
    EXPECT_EQ(f.project().appSettings.intelligenceFallback, IntelligenceFallback::stop);
    EXPECT_EQ(tab->fallbackMenu()->shownText(), u"Stop and say so"_qs);

    // Switching off takes the capability out of the project and hides its sentence, though photos
    // stays switched on.
    test::click(camera.toggle);
    EXPECT_FALSE(f.project().hasCapability(AppCapability::Kind::camera));
    EXPECT_FALSE(camera.usage->isVisible());
}

// The check of the name runs on the text in the field at each stage, while the project gets the
// container only when the edit ends.
TEST(AppSheetViewTest, TheCloudTabNamesWhatIsWrongWithTheContainerAsItIsTyped)
{
    SheetsFixture f;
    f.project().bundleIdentifier = u"com.example.contacts"_qs;
    auto* tab = f.show(new CloudTab(*f.store));
    EXPECT_FALSE(tab->containerRow()->isVisible());
    EXPECT_FALSE(tab->problem()->isVisible());
    test::click(tab->cloudToggle());
    EXPECT_TRUE(f.project().appSettings.cloud.isOn);
    ASSERT_TRUE(tab->containerRow()->isVisible());
    // The suggested name is "iCloud." followed by the bundle identifier set above.
    EXPECT_EQ(tab->containerField()->edit()->placeholderText(), u"iCloud.com.example.contacts"_qs);
    EXPECT_FALSE(tab->problem()->isVisible());

    // The keys add up in one field: it reads "iCloud", then "iCloud.", then "iCloud.x". The first
    // lacks the dot, the second has nothing after it, and the third is accepted, so the problem
    // goes away.
    const std::pair<QString, QString> typed[] = {
        {u"iCloud"_qs, u"A CloudKit container is named iCloud.something — iCloud is not."_qs},
        {u"."_qs, u"The container needs a name after iCloud."_qs},
        {u"x"_qs, QString()},
    };
    for (const auto& [keys, problem] : typed) {
        test::typeInto(tab->containerField()->edit(), keys);
        EXPECT_EQ(tab->problem()->isVisible(), !problem.isEmpty()) << qPrintable(keys);
        if (!problem.isEmpty()) {
            EXPECT_EQ(tab->problem()->text(), problem);
        }
    }
    EXPECT_TRUE(f.project().appSettings.cloud.container.isEmpty()) << "kept when the edit ends";
    QTest::keyClick(tab->containerField()->edit(), Qt::Key_Return);
    EXPECT_EQ(f.project().appSettings.cloud.container, u"iCloud.x"_qs);
    EXPECT_FALSE(tab->problem()->isVisible());

    // Switching the cloud off hides the row but leaves the container's name in the project.
    test::click(tab->cloudToggle());
    EXPECT_FALSE(tab->containerRow()->isVisible());
    EXPECT_EQ(f.project().appSettings.cloud.container, u"iCloud.x"_qs) << "kept for switching on again";
}

} // namespace
} // namespace kv
