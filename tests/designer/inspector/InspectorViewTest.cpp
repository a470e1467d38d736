/*
 * Puts an inspector on a real store and checks, after edits made through rows, buttons or the
 * store, that the model, the rows and often the canvas picture agree. Control runs from a
 * selection in the store to rows looked up by key, then to a typed, chosen or clicked edit, and
 * back through the store's revision, build count, undo history or status message. The width tests
 * put a second sidebar on the fixture's store and read the inspector it holds as content. Where a
 * restored model value is read after an undo, the object is looked up again instead of through an
 * earlier pointer. Objects written directly need a fresh selection or `markChanged` before the
 * inspector is read.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/authoring/MapPinEdits.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTextArea.h"
#include "designer/inspector/FittedLabel.h"
#include "designer/inspector/InspectorRowFit.h"
#include "designer/inspector/KindRows.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/inspector/SelectionPanel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Pane.h"
#include "designer/kit/PaneLayout.h"
#include "designer/shell/SidebarView.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {
namespace {

// Gives the order of the form's fields as one list, so that a move can be checked against the
// whole order at once. The screen must have a form.
QStringList inspectorFieldNames(const KScreen& screen)
{
    QStringList names;
    for (const auto& field : screen.scrollForm->fields)
        names.append(field->name);
    return names;
}

// Every widget of the inspector's column that lies outside the scroll area's viewport, a menu too
// narrow for its own text, or a check box whose caption is cut short; empty when the column fits.
QStringList inspectorOverflow(const InspectorView& inspector)
{
    auto* scroll = inspector.findChild<QScrollArea*>(u"inspectorScroll"_qs);
    // A missing or empty scroll area counts as an overflow. A caller that expects an empty list
    // then fails instead of passing with nothing measured.
    if (!scroll || !scroll->widget()) return {u"no scroll area"_qs};
    QStringList out;
    QWidget* viewport = scroll->viewport();
    if (scroll->horizontalScrollBar()->isVisible()) out << u"a horizontal scroll bar"_qs;
    // Measured apart from the scroll bar, since a column can be too wide while its bar stays
    // hidden.
    if (scroll->widget()->width() > viewport->width())
        out << u"column %1 wider than %2"_qs.arg(scroll->widget()->width()).arg(viewport->width());
    for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
        // Hidden widgets may hold geometry from before they were laid out and would give false
        // reports. `isVisibleTo` asks about the ancestors up to the column, so the answer does not
        // hang on the window being on screen.
        if (!widget->isVisibleTo(scroll->widget()) || widget->width() <= 0) continue;
        bool nested = false; // the inside of a list of its own scrolls by itself
        // The climb starts at the widget's parent, so a list with its own scrolling is still
        // measured itself while its contents are skipped.
        for (QWidget* up = widget->parentWidget(); up && up != scroll->widget(); up = up->parentWidget())
            nested = nested || qobject_cast<QAbstractScrollArea*>(up);
        if (nested) continue;
        // `QRect::right()` is left + width - 1. In a viewport 300 wide, a widget 300 wide at 0
        // ends at 299 and passes; moved to 1 it ends at 300 and is reported.
        const QRect place(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        if (place.left() < 0 || place.right() >= viewport->width())
            out << u"%1 %2 at %3..%4 of %5"_qs.arg(QString::fromLatin1(widget->metaObject()->className()),
                                                   widget->objectName())
                       .arg(place.left())
                       .arg(place.right())
                       .arg(viewport->width());
        // A menu can lie wholly inside the viewport and still be squeezed by its row, so its width
        // is also held against its own size hint.
        if (auto* menu = qobject_cast<InspectorMenu*>(widget); menu && menu->width() < menu->sizeHint().width())
            out << u"menu “%1” %2 wide for %3"_qs.arg(menu->shownText()).arg(menu->width()).arg(menu->sizeHint().width());
        // A caption broken over several lines is still whole, so line breaks count as spaces
        // before the comparison; a shortened caption still differs. The text is copied first
        // because `replace` changes the string it is called on.
        if (auto* toggle = qobject_cast<InspectorToggle*>(widget);
            toggle && QString(toggle->shownText()).replace(u'\n', u' ') != toggle->caption())
            out << u"check box “%1” shown as “%2”"_qs.arg(toggle->caption(), toggle->shownText());
    }
    // Findings are gathered instead of stopping at the first, so one failed comparison prints
    // every widget at fault.
    return out;
}

// At the project window's default size the sidebar has its least width; the inspector of every kind
// of object fits it: no widget reaches past the edge, no horizontal scroll bar, no menu and no check
// box caption cut short.
TEST(InspectorView, EveryKindFitsTheSidebarAtTheDefaultWindowSize)
{
    // The fixture puts controls on the form, so the kinds that are the screen, its bars and their
    // items, the form and the app are left out here. Adding 1 to the kind's raw text gives the
    // names looked up below, such as ListBox1 and Timer1.
    QList<std::pair<ObjectKind, QString>> controls;
    for (const ObjectKind kind : allCases<ObjectKind>())
        if (kind != ObjectKind::screen && kind != ObjectKind::navigationBar && kind != ObjectKind::barButton &&
            kind != ObjectKind::tabBar && kind != ObjectKind::tabItem && kind != ObjectKind::scrollForm &&
            kind != ObjectKind::app)
            controls.append({kind, rawText(kind) + u"1"_qs});
    InspectorFixture f(controls);
    // The bar button and the tab bar come in through the store, so the walk over the screen's
    // objects below meets them too.
    f.store->addBarButton(true);
    f.store->addTabBar();
    // A list box as the starters make it: bound to a table of three columns.
    DatabaseTable items;
    items.name = u"Items"_qs;
    for (const QString& column : {u"Name"_qs, u"Quantity"_qs, u"Price"_qs})
        items.columns.append(DatabaseColumn{QUuid::createUuid(), column, ColumnType::text, QString(), 2});
    // The table must be in the schema before the binding, which is given just the table's name.
    f.store->project()->schema.tables.append(items);
    f.store->bindTable(static_cast<KListBox&>(*f.named(u"ListBox1"_qs)), u"Items"_qs);

    SidebarView sidebar(*f.store);
    // The lower end of the range is the narrowest the sidebar gets, so a row that fits here has
    // the least room it must cope with.
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.lower), 900);
    sidebar.show();
    f.store->setSidebarTab(ProjectStore::SidebarTab::inspector);
    // The app belongs to the project and not to the screen, so it is added to the screen's objects
    // by hand.
    QList<KelvasterObjectPtr> objects = f.screen->allObjects();
    objects.append(f.store->project()->app);
    for (const auto& object : objects) {
        f.select(object);
        // Layout work is partly posted to the event loop. Without this turn the widths measured
        // below could be those from before the selection.
        QApplication::processEvents();
        // Asked for again on each round, so no pointer to an inspector is carried from one
        // selection to the next.
        auto* inspector = qobject_cast<InspectorView*>(sidebar.content());
        ASSERT_TRUE(inspector);
        // With KV_INSPECTOR_PICTURES set to a folder, the sidebar is also saved as a picture per
        // kind, such as Label.png, to be looked at by eye. The folder must exist already, since
        // saving creates none. The checks are the same with or without it.
        if (const QString folder = qEnvironmentVariable("KV_INSPECTOR_PICTURES"); !folder.isEmpty())
            sidebar.grab().save(folder + u'/' + object->kindName() + u".png"_qs);
        EXPECT_EQ(inspectorOverflow(*inspector), QStringList()) << object->kindName().toStdString();
    }
    f.select(f.named(u"ListBox1"_qs));
    QApplication::processEvents();
    auto* table = sidebar.findChild<InspectorMenu*>(u"listBoxTable"_qs);
    ASSERT_TRUE(table);
    // The fit alone would also pass with an empty menu, so the bound table's name is read as well.
    EXPECT_EQ(table->shownText(), u"Items");

    // The widest states: a camera with a classifier model of its own, a document with a long file name,
    // a map with a pin of its own.
    const auto camera = std::static_pointer_cast<KCamera>(f.named(u"Camera1"_qs));
    camera->looksFor.append(KCamera::Detector::objects);
    camera->modelFile = u"FruitClassifier.mlmodel"_qs;
    const auto document = std::static_pointer_cast<KDocument>(f.named(u"Document1"_qs));
    const QString longFile = u"Quarterly report of the trading business.pdf"_qs;
    document->file = longFile;
    const auto map = f.named(u"Map1"_qs);
    MapPinEdits::add(static_cast<KMap&>(*map));
    // The camera and the document were written directly, past the store, so the store is told of
    // the change before their rows are shown.
    kv::test::markChanged(*f.store);
    for (const auto& object : {KelvasterObjectPtr(camera), map, KelvasterObjectPtr(document)}) {
        f.select(object);
        QApplication::processEvents();
        auto* inspector = qobject_cast<InspectorView*>(sidebar.content());
        ASSERT_TRUE(inspector);
        // The suffix keeps these pictures from overwriting those of the first round, which use the
        // same kind names.
        if (const QString folder = qEnvironmentVariable("KV_INSPECTOR_PICTURES"); !folder.isEmpty())
            sidebar.grab().save(folder + u'/' + object->kindName() + u"-filled.png"_qs);
        EXPECT_EQ(inspectorOverflow(*inspector), QStringList()) << object->kindName().toStdString();
        if (object == camera) {
            // The model's name has a line of its own under the row's label: it shows whole.
            auto* model = inspector->findChild<FittedLabel*>(u"modelFile"_qs);
            ASSERT_TRUE(model);
            EXPECT_EQ(model->shownText(), camera->modelFile);
        }
    }
    // The document comes last in the loop above and is therefore still selected, which is why its
    // file name can be looked up here. Reordering that list would break this lookup.
    auto* fileName = sidebar.findChild<FittedLabel*>(u"documentFileName"_qs);
    ASSERT_TRUE(fileName);
    EXPECT_EQ(fileName->toolTip(), longFile);
    // The name is too long for the pane and is shortened in the middle: its first letters and its
    // extension stay readable, and the tool tip holds the whole of it.
    EXPECT_TRUE(fileName->shownText().contains(u'…')) << fileName->shownText().toStdString();
    EXPECT_TRUE(fileName->shownText().startsWith(u"Quar")) << fileName->shownText().toStdString();
    EXPECT_TRUE(fileName->shownText().endsWith(u".pdf")) << fileName->shownText().toStdString();

    // A menu too long for the room beside its label goes under it, and back beside it in a wider pane.
    f.select(f.named(u"Timer1"_qs));
    QApplication::processEvents();
    auto* inspector = qobject_cast<InspectorView*>(sidebar.content());
    ASSERT_TRUE(inspector && inspector->row(u"face"_qs));
    InspectorRow* shows = inspector->row(u"face"_qs)->row();
    InspectorRow* every = inspector->row(u"interval"_qs)->row();
    // Two rows of one object at one width come out differently, so stacking is settled row by row
    // and not for the whole pane.
    EXPECT_TRUE(InspectorRowFit::isStacked(*shows));
    EXPECT_FALSE(InspectorRowFit::isStacked(*every));
    QWidget* caption = shows->findChild<QLabel*>(u"rowLabel"_qs);
    QWidget* menu = inspector->row(u"face"_qs)->menu();
    // `geometry()` is relative to the parent widget, so this comparison holds because label and
    // menu sit in the same row.
    EXPECT_LE(caption->geometry().bottom(), menu->geometry().top());
    // The pane is widened and then narrowed again to show that a row can change in both
    // directions. The same row, label and menu pointers are used throughout, so a resize has to
    // move the widgets and not build new ones.
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.upper), 900);
    QApplication::processEvents();
    EXPECT_FALSE(InspectorRowFit::isStacked(*shows));
    EXPECT_LT(caption->geometry().right(), menu->geometry().left());
    EXPECT_EQ(inspectorOverflow(*inspector), QStringList());
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.lower), 900);
    QApplication::processEvents();
    EXPECT_TRUE(InspectorRowFit::isStacked(*shows));
    EXPECT_EQ(inspectorOverflow(*inspector), QStringList());
}

// The sidebar at its least width shows a long name from its first letter, as it was set from the
// store; only the field being typed into keeps its caret (and so its scroll) where the person left it.
TEST(InspectorView, TheNameFieldShowsTheStartOfALongNameUnlessItIsBeingTypedInto)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}});
    // The long name is in place before the sidebar exists, so the field first receives it from the
    // store and not from the keyboard.
    f.store->renameObject(f.screen, u"ScreenNewContactDetailsAndOpeningHours"_qs);
    SidebarView sidebar(*f.store);
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.lower), 900);
    sidebar.show();
    f.store->setSidebarTab(ProjectStore::SidebarTab::inspector);
    // The screen is reached from another object, so its name field is filled by a change of
    // selection.
    f.select(f.named(u"Total"_qs));
    f.select(f.screen);
    QApplication::processEvents();
    auto* inspector = qobject_cast<InspectorView*>(sidebar.content());
    ASSERT_TRUE(inspector && inspector->nameField());
    QLineEdit* edit = inspector->nameField()->edit();
    EXPECT_EQ(edit->text(), u"ScreenNewContactDetailsAndOpeningHours");
    // Longer than the field, even with the label above it: a caret at the end would scroll the first
    // letters out of sight.
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
    // The start of the name is promised for a field without focus, so that condition is confirmed
    // before the caret is read.
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 0);

    // Renamed elsewhere while shown.
    f.store->renameObject(f.screen, u"ScreenNewContactAddressAndOpeningHours"_qs);
    QApplication::processEvents();
    // `edit` is read without a new lookup, so a rename from elsewhere must refresh the standing
    // field and not replace it.
    EXPECT_EQ(edit->text(), u"ScreenNewContactAddressAndOpeningHours");
    EXPECT_EQ(edit->cursorPosition(), 0);

    // Being typed into, a refresh leaves the caret where it is.
    sidebar.activateWindow();
    // Qt gives keyboard focus to a widget in the active window, hence the activation just before.
    edit->setFocus();
    // Position 9 is neither the start nor the end of the name, so a refresh that sent the caret to
    // either would show.
    edit->setCursorPosition(9);
    kv::test::markChanged(*f.store);
    QApplication::processEvents();
    EXPECT_EQ(inspector->nameField()->edit(), edit);
    EXPECT_EQ(edit->cursorPosition(), 9);

    // Renamed with Return: the new name shows from its start.
    edit->selectAll();
    // The whole text is selected, so the first key replaces the old name instead of adding to it.
    QTest::keyClicks(edit, u"ScreenNewContactPhoneNumbers"_qs);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.screen->name, u"ScreenNewContactPhoneNumbers");
    // The field is looked up again after Return, so the checks hold whether the commit refreshed
    // it or built a new one.
    ASSERT_TRUE(inspector->nameField());
    EXPECT_EQ(inspector->nameField()->edit()->text(), u"ScreenNewContactPhoneNumbers");
    EXPECT_EQ(inspector->nameField()->edit()->cursorPosition(), 0);

    // The keyboard stays in the field with the whole name chosen: typing on replaces it.
    QLineEdit* renamed = inspector->nameField()->edit();
    ASSERT_TRUE(renamed->hasFocus());
    // A caret at 0 together with a full selection means that the selection runs from the end back
    // to the start. The first letters stay in view, and the next key still replaces the whole
    // name.
    EXPECT_EQ(renamed->selectedText(), u"ScreenNewContactPhoneNumbers");
    QTest::keyClicks(renamed, u"ScreenContact"_qs);
    QTest::keyClick(renamed, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.screen->name, u"ScreenContact");
}

// An object's name is not cut short while the pane has room for it: beside its label where it fits
// there, else under its label across the width of the pane, and back beside it in a wider pane.
TEST(InspectorView, TheNameRowMakesRoomForTheWholeName)
{
    // One name fits beside its label at the least width and the other does not, so both
    // arrangements are met in the same pane.
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}, {ObjectKind::label, u"LabelInvoicedCaption"_qs}});
    SidebarView sidebar(*f.store);
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.lower), 900);
    sidebar.show();
    f.store->setSidebarTab(ProjectStore::SidebarTab::inspector);
    struct Shown
    {
        InspectorCommitField* field = nullptr;
        InspectorRow* row = nullptr;
        QLabel* caption = nullptr;
    };
    // Lets the layout settle and then finds the field, its row and the row's label afresh. It is
    // called after each change so that no widget from an earlier build is used. If a step of the
    // lookup fails it returns an empty `Shown`, which is why callers test the pointers first.
    const auto shown = [&]() -> Shown {
        QApplication::processEvents();
        auto* inspector = qobject_cast<InspectorView*>(sidebar.content());
        if (!inspector || !inspector->nameField()) return {};
        // Relies on the name field being a direct child of its row; with a widget in between, the
        // cast gives null.
        auto* row = qobject_cast<InspectorRow*>(inspector->nameField()->parentWidget());
        if (!row) return {};
        return {inspector->nameField(), row, row->findChild<QLabel*>(u"rowLabel"_qs)};
    };

    const struct
    {
        QString name;
        bool stacked;
    } cases[] = {{u"Total"_qs, false}, {u"LabelInvoicedCaption"_qs, true}};
    for (const auto& each : cases) {
        f.select(f.named(each.name));
        const Shown name = shown();
        ASSERT_TRUE(name.field && name.caption) << each.name.toStdString();
        EXPECT_EQ(name.field->shownText(), each.name);
        // Total stays beside its label at this width, while LabelInvoicedCaption goes under it.
        EXPECT_EQ(InspectorRowFit::isStacked(*name.row), each.stacked) << each.name.toStdString();
        if (each.stacked) {
            // The label above, the field across the row.
            EXPECT_LE(name.caption->geometry().bottom(), name.field->geometry().top());
            // Equal left edges show that the stacked field starts where the label does, and so
            // gains the room the label took beside it.
            EXPECT_EQ(name.field->geometry().left(), name.caption->geometry().left());
        } else {
            EXPECT_LT(name.caption->geometry().right(), name.field->geometry().left());
        }
    }

    // Renamed to a long name while shown, the row makes room for it at once.
    const auto total = f.named(u"Total"_qs);
    f.select(total);
    // The rename goes through the store while the row is showing the short name, so the row has to
    // change its arrangement without a new selection.
    f.store->renameObject(total, u"LabelOrderTotalCaption"_qs);
    Shown name = shown();
    ASSERT_TRUE(name.field);
    EXPECT_EQ(name.field->shownText(), u"LabelOrderTotalCaption");
    EXPECT_TRUE(InspectorRowFit::isStacked(*name.row));

    // A pane wide enough takes the name beside its label again.
    sidebar.setFixedSize(int(PaneLayout::sidebarRange.upper), 900);
    // The long name is unchanged and the pane alone has grown, so the row must go back by
    // measuring the room and not by the length of the name.
    name = shown();
    EXPECT_FALSE(InspectorRowFit::isStacked(*name.row));
    EXPECT_EQ(name.field->shownText(), u"LabelOrderTotalCaption");
    EXPECT_LT(name.caption->geometry().right(), name.field->geometry().left());
}

// With nothing selected, the pane keeps its title and shows the hint in place of rows, and there
// is no accessory because no object is there to act on.
TEST(InspectorView, ShowsThePlaceholderUntilSomethingIsSelectedAndTheSidebarHoldsIt)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}});
    f.store->select(nullptr);
    EXPECT_EQ(f.inspector->pane()->shownTitle(), u"INSPECTOR");
    ASSERT_TRUE(f.inspector->emptyState());
    EXPECT_EQ(f.inspector->emptyState()->findChild<QLabel*>(u"emptyText"_qs)->text(),
              u"Select an object on the canvas");
    EXPECT_FALSE(f.inspector->accessory());

    // Nothing in the test picks a tab first; the new sidebar already holds an inspector for the
    // store it is given.
    SidebarView sidebar(*f.store);
    EXPECT_TRUE(qobject_cast<InspectorView*>(sidebar.content()));
}

// The text row writes to the label on each key, so no Return is needed. The test follows one
// insertion through the model, the standing field, the picture and the undo.
TEST(InspectorView, TypingIntoALabelsTextChangesTheLabelAndTheCanvasAndOneUndoRestoresBoth)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}, {ObjectKind::button, u"Save"_qs}});
    const auto label = std::static_pointer_cast<KLabel>(f.named(u"Total"_qs));
    // Written directly before the selection, which starts a fresh history, so “Sum” is the state
    // that undo comes back to.
    label->text = u"Sum"_qs;
    f.select(label);
    EXPECT_EQ(f.inspector->rowLabels(),
              (QStringList{u"Name"_qs, u"Visible"_qs, u"Enabled"_qs, u"Text"_qs, u"Style"_qs, u"Holds"_qs}));
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"headerKind"_qs)->text(), u"Label");
    EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"Sum");
    const QImage before = f.picture();
    // Taken after the selection and before the typing, so a later difference could come only from
    // the typing.
    const qint64 builds = f.inspector->buildCount();

    auto* edit = f.inspector->row(u"text"_qs)->textField()->edit();
    edit->setFocus();
    // With the caret after the S, typing “ee” turns “Sum” into “Seeum” and leaves the caret at 1 +
    // 2 = 3. A field that was simply filled again would lose that place.
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, u"ee"_qs);
    EXPECT_EQ(label->text, u"Seeum");
    // Refreshed in place: the same field, still focused, its caret after what was typed.
    EXPECT_EQ(f.inspector->buildCount(), builds);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_TRUE(f.store->hasUnsavedChanges());
    EXPECT_NE(f.picture(), before);

    // Two keys were typed and one undo takes both back, so a run of typing in a field counts as a
    // single step.
    f.store->undo();
    const auto restored = std::static_pointer_cast<KLabel>(f.named(u"Total"_qs));
    EXPECT_EQ(restored->text, u"Sum");
    // `QImage` compares the pixels, so the canvas has to be drawn exactly as it was before the
    // typing.
    EXPECT_EQ(f.picture(), before);
    EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"Sum");
}

TEST(InspectorView, RowsAppearAsTheTypeOrStyleAsksAndWholeNumbersAreCut)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}, {ObjectKind::slider, u"Rate"_qs}});
    const auto label = std::static_pointer_cast<KLabel>(f.named(u"Total"_qs));
    f.select(label);
    auto* holds = f.inspector->row(u"type"_qs)->menu();
    holds->choose(3); // Amount
    EXPECT_EQ(label->type, ColumnType::amount);
    ASSERT_TRUE(f.inspector->row(u"scale"_qs));
    EXPECT_EQ(f.inspector->rowLabels().last(), u"Places");
    // The fraction is cut and not rounded: 3.7 is kept as 3, where rounding would give 4. The
    // field then shows the stored 3 instead of what was typed.
    f.type(u"scale"_qs, u"3.7"_qs, true);
    EXPECT_EQ(label->scale, 3);
    EXPECT_EQ(f.inspector->row(u"scale"_qs)->numberField()->edit()->text(), u"3");

    const auto slider = std::static_pointer_cast<KSlider>(f.named(u"Rate"_qs));
    f.select(slider);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Slider");
    // The step row depends on the style: it is missing for the slider and appears once the second
    // style turns the section into a stepper.
    EXPECT_FALSE(f.inspector->row(u"step"_qs));
    f.inspector->row(u"style"_qs)->menu()->choose(1);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Stepper");
    ASSERT_TRUE(f.inspector->row(u"step"_qs));
    f.type(u"step"_qs, u"5"_qs, true);
    EXPECT_EQ(slider->step, 5);
    f.inspector->row(u"style"_qs)->menu()->choose(0);
    EXPECT_FALSE(f.inspector->row(u"step"_qs));
    // Taking the row away hides the value without clearing it, so the step of 5 is still there if
    // the style is changed back.
    EXPECT_EQ(slider->step, 5);
}

// The store says what each edit changed: a value written on the object shown is read again in
// place, the field typed into keeping its focus; a write that changes the rows its class offers or
// the parts of the section that are no row builds the section anew; an edit of another object
// leaves the rows standing; undo and redo show the project as it was.
TEST(InspectorView, AnEditOfTheObjectShownRefreshesInPlaceUnlessWhatItOffersChanges)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}, {ObjectKind::slider, u"Rate"_qs},
                        {ObjectKind::imageView, u"Logo"_qs}});
    const auto label = std::static_pointer_cast<KLabel>(f.named(u"Total"_qs));
    const auto slider = std::static_pointer_cast<KSlider>(f.named(u"Rate"_qs));
    const auto logo = std::static_pointer_cast<KImageView>(f.named(u"Logo"_qs));
    label->text = u"Total"_qs;
    // Starts the image without a colour behind it, so typing one changes the state of the None
    // button beside the field. That button is no row, and its change is what forces the new build.
    logo->backgroundColor.clear();
    struct Case
    {
        const char* what;
        KelvasterObjectPtr shown;
        std::function<void()> gesture;
        bool rebuilt;
        std::function<void()> check;
    };
    // Set by the first gesture and compared in its check, so the test can tell the same field from
    // a new one holding the same text.
    QLineEdit* typedInto = nullptr;
    // The cases run in order on one fixture and build on each other. The last expects the “My
    // Total” typed in the first, and the undo checks below start from the stepper chosen in the
    // third.
    const Case cases[] = {
        {"a text typed", label,
         [&] {
             typedInto = f.inspector->row(u"text"_qs)->textField()->edit();
             typedInto->setFocus();
             typedInto->setCursorPosition(0);
             QTest::keyClicks(typedInto, u"My "_qs);
         },
         false,
         [&] {
             EXPECT_EQ(label->text, u"My Total");
             EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->edit(), typedInto);
             EXPECT_TRUE(typedInto->hasFocus());
             EXPECT_EQ(typedInto->cursorPosition(), 3);
         }},
        {"a number typed", slider, [&] { f.type(u"maximum"_qs, u"40"_qs, true); }, false,
         [&] {
             EXPECT_EQ(slider->maximum, 40);
             EXPECT_EQ(f.inspector->row(u"maximum"_qs)->numberField()->edit()->text(), u"40");
         }},
        {"a choice that offers another row", slider, [&] { f.inspector->row(u"style"_qs)->menu()->choose(1); },
         true,
         [&] {
             EXPECT_EQ(f.inspector->classSection()->title(), u"Stepper");
             EXPECT_TRUE(f.inspector->row(u"step"_qs));
         }},
        {"a colour that changes the button beside it", logo,
         [&] { f.type(u"backgroundColor"_qs, u"#112233"_qs, true); }, true,
         [&] {
             EXPECT_EQ(logo->backgroundColor, u"112233");
             EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"noColourBehind"_qs)->title(), u"None");
         }},
        {"another object's value", label,
         [&] { f.store->setObjectProperty(slider, u"caption", PropertyValue(u"Rate"_qs)); }, false,
         [&] { EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"My Total"); }},
    };
    for (const Case& c : cases) {
        // Selecting builds the rows, so it is done only when another object is needed, and before
        // the build count is taken. The count then speaks for the gesture alone.
        if (f.inspector->object() != c.shown) f.select(c.shown);
        const qint64 builds = f.inspector->buildCount();
        c.gesture();
        // The comparison asks whether a build happened, not how many, so a gesture that builds the
        // section more than once still counts as rebuilt.
        EXPECT_EQ(f.inspector->buildCount() != builds, c.rebuilt) << c.what;
        c.check();
    }

    // The third case left this object a stepper. Selecting it starts a fresh history, so the one
    // undo below takes back just the return to the slider style.
    f.select(slider);
    f.inspector->row(u"style"_qs)->menu()->choose(0);
    ASSERT_FALSE(f.inspector->row(u"step"_qs));
    f.store->undo();
    EXPECT_EQ(f.inspector->classSection()->title(), u"Stepper");
    EXPECT_TRUE(f.inspector->row(u"step"_qs));
    f.store->redo();
    EXPECT_EQ(f.inspector->classSection()->title(), u"Slider");
    EXPECT_FALSE(f.inspector->row(u"step"_qs));

    f.select(label);
    // The typed text replaces “My Total” as one step, so a single undo brings the old text back
    // whole and a single redo returns “Sum”.
    f.type(u"text"_qs, u"Sum"_qs);
    EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"Sum");
    f.store->undo();
    EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"My Total");
    f.store->redo();
    EXPECT_EQ(f.inspector->row(u"text"_qs)->textField()->text(), u"Sum");
}

TEST(InspectorView, BadInputIsRefusedWithASentenceAndTheLastGoodValueStays)
{
    // Shared by three cases below: a slash, a name of two dots and a backslash are refused with
    // the same sentence.
    const QString storedNameRule =
        u"A name may not be “.” or “..” or hold “/”, “\\” or NUL: the project keeps it as a file name."_qs;
    InspectorFixture f({{ObjectKind::textArea, u"Notes"_qs}, {ObjectKind::label, u"Total"_qs}});
    const auto area = std::static_pointer_cast<KTextArea>(f.named(u"Notes"_qs));
    f.select(area);
    struct Case
    {
        QString key;
        QString typed;
        QString sentence;
    };
    // The first three cases fail in different ways: “tall” is no number, “1e309” is written as one
    // but exceeds the largest double of about 1.8e308, and -20 is a number outside the permitted
    // range. The 250 letters pass the limit of 243 bytes by seven.
    const QList<Case> cases{
        {u"height"_qs, u"tall"_qs, u"“tall” is not a number."_qs},
        {u"height"_qs, u"1e309"_qs, u"“1e309” is too large a number to keep."_qs},
        {u"height"_qs, u"-20"_qs, u"A size cannot be negative."_qs},
        {u"name"_qs, u"   "_qs, u"A name cannot be empty."_qs},
        {u"name"_qs, u"Total"_qs, u"Another object on this screen is already called “Total”."_qs},
        // Names a save could not keep as the name of the file that holds the object's steps.
        {u"name"_qs, u"Notes/Old"_qs, storedNameRule},
        {u"name"_qs, u".."_qs, storedNameRule},
        {u"name"_qs, u"C:\\Notes"_qs, storedNameRule},
        {u"name"_qs, QString(250, u'x'),
         u"A name may be at most 243 bytes long (this one has 250): the project keeps it as a file name."_qs},
    };
    // Taken once before the loop, so the comparison after it covers all the refused inputs
    // together.
    const qint64 revision = f.store->revision();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Several cases share a sentence. Without clearing the message, one left by an earlier
        // case could make a later one pass.
        f.store->setStatusMessage(std::nullopt);
        f.type(c.key, c.typed, true);
        EXPECT_EQ(f.store->statusMessage(), c.sentence);
        // The area starts with a height of 96, which the test does not set, so it has to survive
        // each refusal.
        EXPECT_EQ(area->height, 96);
        EXPECT_EQ(area->name, u"Notes");
    }
    EXPECT_EQ(f.store->revision(), revision);
    // The refused text must also leave the fields: after the last case they show the stored values
    // again.
    EXPECT_EQ(f.inspector->row(u"height"_qs)->numberField()->edit()->text(), u"96");
    EXPECT_EQ(f.inspector->nameField()->draft(), u"Notes");
    EXPECT_FALSE(f.store->hasUnsavedChanges());
}

TEST(InspectorView, ANameTypedWithoutReturnIsKeptWhenTheSelectionMovesOn)
{
    InspectorFixture f({{ObjectKind::textField, u"Customer"_qs}, {ObjectKind::button, u"Save"_qs}});
    const auto field = f.named(u"Customer"_qs);
    f.select(field);
    f.type(u"name"_qs, u"  Client "_qs);
    // Unlike a text row, the name field keeps what is typed as a draft, so the model still has the
    // old name here.
    EXPECT_EQ(field->name, u"Customer");
    // Moving the selection makes the field hand over its draft, and the spaces around it are
    // dropped: “  Client ” is kept as “Client”. The commit must not disturb the new selection,
    // which the next checks read.
    f.store->select(f.named(u"Save"_qs));
    EXPECT_EQ(field->name, u"Client");
    EXPECT_EQ(f.inspector->object(), f.named(u"Save"_qs));
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"headerName"_qs)->text(), u"Save");
}

TEST(InspectorView, ANumberOrColourTypedWithoutReturnIsKeptWhenTheSelectionMovesOn)
{
    InspectorFixture f({{ObjectKind::textArea, u"Notes"_qs}, {ObjectKind::imageView, u"Logo"_qs},
                        {ObjectKind::button, u"Save"_qs}});
    struct Case
    {
        QString object;
        QString key;
        QString typed;
        // Reads the value as text, so a number and a colour can share one comparison. What is
        // typed must therefore be written just as the object gives it back: 140 and 00FF00,
        // without a leading #.
        std::function<QString(const KelvasterObject&)> kept;
    };
    const QList<Case> cases{
        {u"Notes"_qs, u"height"_qs, u"140"_qs,
         [](const KelvasterObject& o) { return QString::number(static_cast<const KTextArea&>(o).height); }},
        {u"Logo"_qs, u"symbolColor"_qs, u"00FF00"_qs,
         [](const KelvasterObject& o) { return static_cast<const KImageView&>(o).symbolColor; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        f.select(f.named(c.object));
        // No Return is pressed, so the value still has to be kept by the change of selection that
        // follows.
        f.type(c.key, c.typed);
        f.store->select(f.named(u"Save"_qs));
        EXPECT_EQ(c.kept(*f.named(c.object)), c.typed);
        EXPECT_EQ(f.inspector->object(), f.named(u"Save"_qs));
        // What was typed is one undo step.
        f.store->undo();
        // The selection at the top of the round started a fresh history, so one undo reaches the
        // typed value and nothing older.
        EXPECT_NE(c.kept(*f.named(c.object)), c.typed);
    }
}

TEST(InspectorView, TakenDownWhileAFieldHoldsTypedTextItDropsTheTextWithoutACrash)
{
    struct Case
    {
        QString object;
        QString key;
        QString typed;
        std::function<QString(const KelvasterObject&)> held;
    };
    const QList<Case> cases{
        {u"Logo"_qs, u"name"_qs, u"Picture"_qs, [](const KelvasterObject& o) { return o.name; }},
        {u"Logo"_qs, u"symbolColor"_qs, u"00FF00"_qs,
         [](const KelvasterObject& o) { return static_cast<const KImageView&>(o).symbolColor; }},
        {u"Notes"_qs, u"height"_qs, u"140"_qs,
         [](const KelvasterObject& o) { return QString::number(static_cast<const KTextArea&>(o).height); }},
    };
    // The inspector is destroyed in each round, so each case needs a fixture of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        InspectorFixture f({{ObjectKind::textArea, u"Notes"_qs}, {ObjectKind::imageView, u"Logo"_qs}});
        const auto object = f.named(c.object);
        f.select(object);
        const QString before = c.held(*object);
        f.type(c.key, c.typed);
        // The typed field must really have the focus, otherwise deleting the inspector would not
        // take down a field in the middle of an edit.
        ASSERT_TRUE(f.inspector->isAncestorOf(QApplication::focusWidget()));
        // A change of the project that arrives while the view's fields go, as a hand-over on focus
        // loss does, must find the view no longer listening.
        QObject::connect(QApplication::focusWidget(), &QObject::destroyed, f.store.get(),
                         [&f] { kv::test::markChanged(*f.store); });
        // Taken down in the middle of typing, as a closing window or the sidebar takes it down.
        delete f.inspector;
        // The fixture still holds this pointer, so it is cleared to keep it from pointing at the
        // deleted view.
        f.inspector = nullptr;
        // The shared pointer keeps the object alive after the view is gone. Its value is the old
        // one: a change of selection keeps a draft, while destroying the view drops it.
        EXPECT_EQ(c.held(*object), before);
    }
}

TEST(InspectorView, TheScreenSectionRetitlesItsBarAndSwitchingTheTabBarOnMakesOne)
{
    InspectorFixture f({{ObjectKind::label, u"Total"_qs}});
    f.select(f.screen);
    EXPECT_EQ(f.inspector->rowLabels(), (QStringList{u"Name"_qs, u"Title"_qs, u"Nav Bar"_qs, u"Tab Bar"_qs,
                                                     u"Spacing"_qs, u"Controls"_qs}));
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"controlCount"_qs)->text(), u"1");
    auto* remove = qobject_cast<ChromeButton*>(f.inspector->accessory());
    ASSERT_TRUE(remove);
    // The fixture was given no further screens, so this is the project's one screen and its delete
    // button is off.
    EXPECT_FALSE(remove->isEnabled());

    const QImage before = f.picture();
    // One edit of the screen's title also sets the title of its navigation bar, which is the part
    // the canvas picture shows changing.
    f.type(u"title"_qs, u"Open orders"_qs);
    EXPECT_EQ(f.screen->title, u"Open orders");
    EXPECT_EQ(f.screen->navigationBar->title, u"Open orders");
    EXPECT_NE(f.picture(), before);
    f.store->undo();
    EXPECT_EQ(f.store->currentScreen()->navigationBar->title, u"Orders");
    EXPECT_EQ(f.picture(), before);

    // After the undo the screen is taken from the store again and not from the fixture's earlier
    // pointer.
    f.select(f.store->currentScreen());
    f.inspector->row(u"showTabBar"_qs)->toggle()->click();
    const auto screen = f.store->currentScreen();
    EXPECT_TRUE(screen->showTabBar);
    ASSERT_TRUE(screen->tabBar);
    EXPECT_EQ(screen->tabBar->items.size(), 1);
    // Switching the tab bar on makes it with one item and also moves the selection to it, so the
    // inspector now shows the bar and no longer the screen.
    EXPECT_EQ(f.inspector->object(), screen->tabBar);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Tab Bar");
    ASSERT_TRUE(f.inspector->accessory());
    EXPECT_EQ(f.inspector->accessory()->findChildren<ChromeButton*>().size(), 1); // delete only
}

TEST(InspectorView, TheBackButtonBoxSaysWhatThePhoneDraws)
{
    InspectorFixture f({{ObjectKind::button, u"Open"_qs}}, {u"Detail"_qs});
    // Index 0 is the fixture's first screen, “Orders”, so the added “Detail” is at index 1.
    const auto detail = f.store->project()->screens[1];
    f.select(detail->navigationBar);
    // No action leads to the screen yet, so there is no earlier screen to go back to and the
    // caption says so.
    EXPECT_EQ(f.inspector->row(u"showsBackButton"_qs)->toggle()->caption(), u"nothing opens this screen yet");
    auto step = std::make_shared<ActionRule>(ActionVerb::openScreen);
    // An action names its target by id. Once the button's tap opens Detail, Orders becomes the
    // screen that the back button returns to, and the caption shows its title.
    step->targetObjectID = detail->id;
    f.named(u"Open"_qs)
        ->setHandler(std::make_shared<EventHandler>(ActionTrigger::tapped, QList<ActionRulePtr>{step}));
    // The handler was set directly on the button, so the store has to be told before the caption
    // can follow.
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.inspector->row(u"showsBackButton"_qs)->toggle()->caption(), u"iOS draws it: “Orders”");
    f.inspector->row(u"showsBackButton"_qs)->toggle()->click();
    EXPECT_FALSE(detail->navigationBar->showsBackButton);
    EXPECT_EQ(f.inspector->row(u"showsBackButton"_qs)->toggle()->caption(), u"hidden");
}

TEST(InspectorView, TheCommonestControlsAreEditedThroughTheirRowsEachEditOneUndoStep)
{
    InspectorFixture f({{ObjectKind::button, u"Save"_qs},
                        {ObjectKind::textField, u"Customer"_qs},
                        {ObjectKind::listBox, u"Orders list"_qs},
                        {ObjectKind::switchControl, u"Paid"_qs}});
    // Each case pairs an edit through a row with a test of the object. The test is used twice: it
    // must be true after the edit and false after the undo, so it has to be false at the start.
    struct Case
    {
        QString object;
        std::function<void()> edit;
        std::function<bool(const KelvasterObject&)> changed;
    };
    const QList<Case> cases{
        {u"Save"_qs, [&] { f.type(u"caption"_qs, u"Keep"_qs); },
         [](const KelvasterObject& o) { return static_cast<const KButton&>(o).caption == u"Keep"; }},
        {u"Save"_qs, [&] { f.inspector->row(u"style"_qs)->menu()->choose(2); },
         [](const KelvasterObject& o) { return static_cast<const KButton&>(o).style == ButtonStyle::plain; }},
        {u"Customer"_qs, [&] { f.type(u"placeholder"_qs, u"Who is it for?"_qs); },
         [](const KelvasterObject& o) {
             return static_cast<const KTextField&>(o).placeholder == u"Who is it for?";
         }},
        {u"Customer"_qs, [&] { f.inspector->row(u"isSearch"_qs)->toggle()->click(); },
         [](const KelvasterObject& o) { return static_cast<const KTextField&>(o).isSearch; }},
        {u"Orders list"_qs, [&] { f.inspector->row(u"showsHeader"_qs)->toggle()->click(); },
         [](const KelvasterObject& o) { return !static_cast<const KListBox&>(o).showsHeader; }},
        {u"Orders list"_qs,
         [&] { f.inspector->row(u"columnHeadings"_qs)->stringList()->addButton()->click(); },
         [](const KelvasterObject& o) { return static_cast<const KListBox&>(o).columnHeadings.size() == 3; }},
        {u"Orders list"_qs, [&] { f.type(u"height"_qs, u"320"_qs, true); },
         [](const KelvasterObject& o) { return static_cast<const KListBox&>(o).height == 320; }},
        {u"Orders list"_qs,
         [&] {
             f.inspector->findChild<QWidget*>(u"designRows"_qs)
                 ->findChildren<ChromeButton*>()
                 .first()
                 ->click();
         },
         [](const KelvasterObject& o) {
             // A new row is named after the count that includes it: a list with two rows gets “Row
             // 3”.
             const auto& list = static_cast<const KListBox&>(o);
             return !list.rows.isEmpty() &&
                    list.rows.last().first() == u"Row "_qs + QString::number(list.rows.size());
         }},
        {u"Paid"_qs, [&] { f.inspector->row(u"value"_qs)->toggle()->click(); },
         [](const KelvasterObject& o) { return static_cast<const KSwitch&>(o).value; }},
        {u"Paid"_qs, [&] { f.inspector->row(u"isVisible"_qs)->toggle()->click(); },
         [](const KelvasterObject& o) { return !o.isVisible; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.toStdString());
        // Selecting starts a fresh history, which is why the undo count below is 1 for each case,
        // even where a whole sentence was typed.
        f.select(f.named(c.object));
        // Taken after the selection, so the edit is all that lies between this picture and the
        // next.
        const QImage before = f.picture();
        c.edit();
        // Stops here if the edit had no effect, since the undo checks below would then say
        // nothing.
        ASSERT_TRUE(c.changed(*f.named(c.object)));
        EXPECT_NE(f.picture(), before);
        EXPECT_EQ(f.store->undoCount(), 1);
        f.store->undo();
        EXPECT_FALSE(c.changed(*f.named(c.object)));
        EXPECT_EQ(f.picture(), before);
    }
}

TEST(InspectorView, APickerSwitchesBetweenTypedOptionsAndATableColumn)
{
    InspectorFixture f({{ObjectKind::picker, u"Kind"_qs}});
    DatabaseTable products;
    products.name = u"Products"_qs;
    products.columns = {DatabaseColumn{QUuid::createUuid(), u"Name"_qs}};
    // The table is in the schema before the picker is selected, so its table menu can offer it.
    f.store->project()->schema.tables.append(products);
    const auto picker = std::static_pointer_cast<KPicker>(f.named(u"Kind"_qs));
    f.select(picker);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Picker");
    f.inspector->row(u"options"_qs)->stringList()->addButton()->click();
    // A new option takes its number from the count after it was added: a picker with two options
    // gets “Option 3”.
    EXPECT_EQ(picker->options.last(), u"Option "_qs + QString::number(picker->options.size()));

    auto* table = f.inspector->row(u"optionsTable"_qs)->menu();
    EXPECT_EQ(table->shownText(), u"Typed in");
    // Entry 0 stands for options typed in and the tables follow, so Products is entry 1. Choosing
    // it replaces the list of typed options with a row for the column.
    table->choose(1);
    EXPECT_EQ(picker->optionsTable, u"Products");
    EXPECT_FALSE(f.inspector->row(u"options"_qs));
    ASSERT_TRUE(f.inspector->row(u"optionsColumn"_qs));
    f.inspector->row(u"optionsColumn"_qs)->menu()->choose(1);
    EXPECT_EQ(picker->optionsColumn, u"Name");
    f.inspector->classSection()->findChild<ChromeButton*>(u"editData"_qs)->click();
    // The button sets a wish on the store instead of opening a window itself, so the test can read
    // it without one.
    EXPECT_TRUE(f.store->wantsDataWindow());
    // The rows have changed since `table` was taken, so the menu is looked up again. Going back to
    // typed options also clears the chosen column, so no column is left without a table.
    f.inspector->row(u"optionsTable"_qs)->menu()->choose(0);
    EXPECT_EQ(picker->optionsColumn, std::nullopt);
    EXPECT_TRUE(f.inspector->row(u"options"_qs));
}

TEST(InspectorView, AnImageViewsColoursAreTypedAsHexAndTheColourBehindCanBeCleared)
{
    InspectorFixture f({{ObjectKind::imageView, u"Logo"_qs}});
    const auto view = std::static_pointer_cast<KImageView>(f.named(u"Logo"_qs));
    f.select(view);
    EXPECT_EQ(f.inspector->rowLabels(),
              (QStringList{u"Name"_qs, u"Visible"_qs, u"Enabled"_qs, u"Symbol"_qs, u"File"_qs, u"Shape"_qs,
                           u"Symbol colour"_qs, u"Behind it"_qs, u"Height"_qs}));
    const QImage before = f.picture();
    f.type(u"symbolColor"_qs, u"#ff0000"_qs, true);
    // The leading # is dropped and the letters are made capitals, so “#ff0000” is stored as
    // “FF0000”.
    EXPECT_EQ(view->symbolColor, u"FF0000");
    EXPECT_NE(f.picture(), before);
    // Clears what earlier edits may have left, so the sentence checked below must come from the
    // refused colour.
    f.store->setStatusMessage(std::nullopt);
    f.type(u"symbolColor"_qs, u"red"_qs, true);
    EXPECT_EQ(f.store->statusMessage(), u"“red” is not a colour: type six hex digits such as 3D8BFF.");
    EXPECT_EQ(view->symbolColor, u"FF0000");
    EXPECT_EQ(f.inspector->row(u"symbolColor"_qs)->colourField()->draft(), u"FF0000");

    auto* none = f.inspector->findChild<ChromeButton*>(u"noColourBehind"_qs);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->title(), u"None");
    none->click();
    EXPECT_EQ(view->backgroundColor, u"");
    // After clearing, the field still shows a colour, E9E9EB. The tick on the button is what tells
    // the cleared state from a chosen one.
    EXPECT_EQ(f.inspector->row(u"backgroundColor"_qs)->colourField()->draft(), u"E9E9EB");
    EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"noColourBehind"_qs)->title(), u"None ✓");
}

TEST(InspectorView, AFileThatIsNoPictureIsRefusedAndTheImageViewKeepsWhatItShows)
{
    InspectorFixture f({{ObjectKind::imageView, u"Logo"_qs}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The project gets a place on disk, because importing a picture copies the file into the
    // project's assets folder.
    f.store->setDocumentURL(folder.filePath(u"Shop"_qs));
    QDir().mkpath(folder.filePath(u"Shop/assets"_qs));
    QDir().mkpath(folder.filePath(u"in"_qs));
    const QString note = folder.filePath(u"in/note.png"_qs);
    {
        // The inner block closes the file, so its text is written out before the import reads it.
        QFile file(note);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is plain text, so the refusal has to come from
        // reading the file and not from its extension.
        file.write("not a picture");
    }
    const QString logo = folder.filePath(u"in/logo.png"_qs);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(logo));
    const auto view = std::static_pointer_cast<KImageView>(f.named(u"Logo"_qs));
    const QString shown = view->imageName;
    f.select(view);
    // Finds the button by its title each time it is needed, since an import may change the rows.
    // It returns null when no button has that title, which the assertion below rules out.
    const auto importButton = [&f]() -> ChromeButton* {
        for (auto* button : f.inspector->findChildren<ChromeButton*>())
            if (button->title() == u"Import Image…") return button;
        return nullptr;
    };
    ASSERT_TRUE(importButton());
    const qint64 revision = f.store->revision();

    // The picker hands out one file for each question, so the answer must be lined up before the
    // click.
    f.picker->answers = {note};
    importButton()->click();
    EXPECT_EQ(f.store->statusMessage(), u"note.png is not a picture this computer can open.");
    EXPECT_EQ(view->imageName, shown);
    // A refused file leaves no trace: the revision stands still and nothing was copied into the
    // assets folder.
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_FALSE(QFile::exists(folder.filePath(u"Shop/assets/note.png"_qs)));

    f.picker->answers = {logo};
    importButton()->click();
    // The accepted picture is stored by its file name alone, and the copy in the assets folder
    // carries the same name.
    EXPECT_EQ(view->imageName, u"logo.png");
    EXPECT_TRUE(QFile::exists(folder.filePath(u"Shop/assets/logo.png"_qs)));
    f.store->undo();
    EXPECT_EQ(std::static_pointer_cast<KImageView>(f.named(u"Logo"_qs))->imageName, shown);
}

TEST(InspectorView, EveryKindOfObjectShowsItsHeaderRowsAndEvents)
{
    QList<std::pair<ObjectKind, QString>> controls;
    for (const ObjectKind kind : allCases<ObjectKind>())
        if (kind != ObjectKind::screen && kind != ObjectKind::navigationBar &&
            kind != ObjectKind::barButton && kind != ObjectKind::tabBar && kind != ObjectKind::tabItem &&
            kind != ObjectKind::scrollForm && kind != ObjectKind::app)
            controls.append({kind, rawText(kind) + u"1"_qs});
    InspectorFixture f(controls);
    // Some kinds cannot be placed on the form, so these calls bring in the bar button and the tab
    // bar with its item.
    f.store->addBarButton(true);
    f.store->addTabBar();
    QList<KelvasterObjectPtr> objects = f.screen->allObjects();
    objects.append(f.store->project()->app);
    // Gathers the kinds met in the loop, so the test can prove at the end that none was left out.
    QSet<ObjectKind> seen;
    for (const auto& object : objects) {
        SCOPED_TRACE(object->kindName().toStdString());
        f.select(object);
        seen.insert(object->kind());
        if (object->kind() == ObjectKind::scrollForm) {
            EXPECT_EQ(f.inspector->object(), f.screen); // a form is selected through its screen
            continue;
        }
        ASSERT_EQ(f.inspector->object(), object);
        EXPECT_EQ(f.inspector->findChild<QLabel*>(u"headerKind"_qs)->text(), object->kindName());
        EXPECT_EQ(f.inspector->rowLabels().first(), u"Name");
        const auto triggers = object->offeredTriggers();
        // One row for each trigger the object offers, so a kind that offers none must show none.
        EXPECT_EQ(f.inspector->findChildren<TriggerRow*>().size(), triggers.size());
    }
    // A kind added to the enum but reached neither by the control list nor by the calls above
    // makes this fail, even if the loop itself passed.
    EXPECT_EQ(seen.size(), qsizetype(allCases<ObjectKind>().size()));

    // A trigger row opens the flow of its trigger.
    f.select(f.named(u"Button1"_qs));
    auto rows = f.inspector->findChildren<TriggerRow*>();
    ASSERT_FALSE(rows.isEmpty());
    // A button without steps still has its trigger row, with “Empty” as the summary. Clicking it
    // names the object and the trigger to the store as the flow to open.
    EXPECT_EQ(rows.first()->summary(), u"Empty");
    rows.first()->click();
    ASSERT_TRUE(f.store->flowTarget());
    EXPECT_EQ(f.store->flowTarget()->objectID, f.named(u"Button1"_qs)->id);
    EXPECT_EQ(f.store->flowTarget()->trigger, rows.first()->trigger());
}

TEST(InspectorView, SeveralSelectedObjectsAreMovedDuplicatedAndDeletedTogether)
{
    InspectorFixture f({{ObjectKind::label, u"A"_qs},
                        {ObjectKind::label, u"B"_qs},
                        {ObjectKind::label, u"C"_qs},
                        {ObjectKind::label, u"D"_qs}});
    f.select(f.named(u"B"_qs));
    // Toggling adds D and keeps B, which swaps the rows of a single object for the panel for
    // several.
    f.store->toggleSelection(f.named(u"D"_qs));
    ASSERT_TRUE(f.inspector->selectionPanel());
    EXPECT_EQ(f.inspector->selectionPanel()->countText(), u"2 objects");
    EXPECT_EQ(f.inspector->selectionPanel()->listedNames(), (QStringList{u"B"_qs, u"D"_qs}));
    ASSERT_TRUE(f.inspector->accessory()); // the primary field's order buttons stay
    // The hint names the key that adds to the selection here, and every button its whole word at
    // the sidebar's least width.
    QStringList hints;
    for (auto* label : f.inspector->selectionPanel()->findChildren<QLabel*>()) hints.append(label->text());
    EXPECT_TRUE(hints.contains(u"Ctrl-click to add or remove"_qs)) << qPrintable(hints.join(u" | "_qs));
    // The least width is set on the inspector itself, and the events are run so that the buttons
    // have their new widths before they are measured.
    f.inspector->setFixedWidth(int(PaneLayout::sidebarRange.lower));
    QApplication::processEvents();
    for (const QString& title : {u"Up"_qs, u"Down"_qs, u"Duplicate"_qs, u"Delete"_qs}) {
        auto* button = f.inspector->selectionPanel()->button(title);
        ASSERT_NE(button, nullptr) << qPrintable(title);
        EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(title) << " is cut";
    }

    f.inspector->selectionPanel()->button(u"Up"_qs)->click();
    // Each selected field passes the one above it: in A B C D, B passes A and D passes C, giving B
    // A D C. The two do not move as one block. Down reverses this and restores the first order.
    EXPECT_EQ(inspectorFieldNames(*f.screen), (QStringList{u"B"_qs, u"A"_qs, u"D"_qs, u"C"_qs}));
    f.inspector->selectionPanel()->button(u"Down"_qs)->click();
    EXPECT_EQ(inspectorFieldNames(*f.screen), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
    f.inspector->selectionPanel()->button(u"Duplicate"_qs)->click();
    // Four fields and copies of the two selected make six; deleting takes two away and leaves
    // four.
    EXPECT_EQ(f.screen->scrollForm->fields.size(), 6);
    f.inspector->selectionPanel()->button(u"Delete"_qs)->click();
    EXPECT_EQ(f.screen->scrollForm->fields.size(), 4);
}

TEST(InspectorView, TheOrderButtonsOfAFieldMoveItAndMarkEvenAtTheTop)
{
    InspectorFixture f({{ObjectKind::label, u"A"_qs}, {ObjectKind::label, u"B"_qs}});
    f.select(f.named(u"A"_qs));
    auto buttons = f.inspector->accessory()->findChildren<ChromeButton*>();
    ASSERT_EQ(buttons.size(), 3);
    const qint64 revision = f.store->revision();
    buttons[0]->click(); // up, already first
    EXPECT_EQ(inspectorFieldNames(*f.screen), (QStringList{u"A"_qs, u"B"_qs}));
    // The order cannot change, yet the move still counts as an edit and raises the revision by
    // one.
    EXPECT_EQ(f.store->revision(), revision + 1);
    // The edit may have replaced the accessory, so the buttons are fetched again before the next
    // click.
    buttons = f.inspector->accessory()->findChildren<ChromeButton*>();
    buttons[1]->click(); // down
    EXPECT_EQ(inspectorFieldNames(*f.screen), (QStringList{u"B"_qs, u"A"_qs}));
}

} // namespace
} // namespace kv::test
