// The editors the played phone opens over its fields, date pickers and menu pickers: what is typed
// there is what the play takes, the editor stays on its field, readable, whatever the zoom, and
// goes with its field.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/values/CellText.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PickerPopup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {


// Whether the editor shows the whole of its text in a line at least as tall as its font's.
::testing::AssertionResult readable(const QLineEdit& editor)
{
    const QFontMetrics metrics(editor.font());
    const int textWidth = metrics.horizontalAdvance(editor.text());
    if (textWidth >= editor.contentsRect().width() || metrics.height() > editor.height())
        return ::testing::AssertionFailure() << "\"" << editor.text().toStdString() << "\" needs " << textWidth
                                             << "x" << metrics.height() << " in " << editor.width() << "x"
                                             << editor.height();
    return ::testing::AssertionSuccess();
}

struct TypedDate
{
    KDatePicker::Mode mode;
    const char* typed;
    QDateTime expected; // from the picker's designed moment, 2026-01-01 00:00 UTC
};

TEST(FieldEditors, ADateOrTimeTypedIntoThePlayedPickerIsTheDateItHoldsAndReadsAtTwiceTheSize)
{
    const QDate day(2026, 1, 1);
    const QList<TypedDate> cases = {
        {KDatePicker::Mode::time, "10:15", QDateTime(day, QTime(10, 15), QTimeZone::utc())},
        {KDatePicker::Mode::time, "11:00", QDateTime(day, QTime(11, 0), QTimeZone::utc())},
        {KDatePicker::Mode::date, "2025-12-24", QDateTime(QDate(2025, 12, 24), QTime(0, 0), QTimeZone::utc())},
        {KDatePicker::Mode::dateAndTime, "2026-07-01 08:05",
         QDateTime(QDate(2026, 7, 1), QTime(8, 5), QTimeZone::utc())},
    };
    for (const TypedDate& row : cases) {
        SCOPED_TRACE(row.typed);
        Played p;
        auto picker = std::static_pointer_cast<KDatePicker>(p.f.add(ObjectKind::datePicker));
        picker->mode = row.mode;
        CanvasFixture::wire(*picker, ActionTrigger::valueChanged, ActionVerb::playSound);
        p.start(2.0, QSize(900, 1000));
        const auto chip = p.hit(CanvasHit::Action::datePicker, picker);
        ASSERT_TRUE(chip);
        p.stage().clickAt(chip->rect.center());
        QLineEdit* editor = p.stage().dateEditor();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(readable(*editor)) << "as it opens";
        QTest::keyClicks(editor, QString::fromUtf8(row.typed));
        EXPECT_TRUE(readable(*editor)) << "as typed";
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(p.stage().dateEditor(), nullptr);
        EXPECT_EQ(p.f.runtime->dateValue(*picker), row.expected);
        ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"PlaySound"_qs); }));
    }
}

TEST(FieldEditors, ThePickersArrowsStepItsDateAndUnreadableTextChangesNothing)
{
    Played p;
    auto picker = std::static_pointer_cast<KDatePicker>(p.f.add(ObjectKind::datePicker));
    picker->mode = KDatePicker::Mode::dateAndTime;
    p.start(1.0, QSize(900, 1000));
    const QDateTime designed = p.f.runtime->dateValue(*picker);
    p.stage().clickAt(p.hit(CanvasHit::Action::datePicker, picker)->rect.center());
    QLineEdit* editor = p.stage().dateEditor();
    ASSERT_TRUE(editor);
    editor->setCursorPosition(2);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->text(), u"2026-01-02 00:00"_qs);
    editor->setCursorPosition(14);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->text(), u"2026-01-01 23:59"_qs);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(p.stage().dateEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->dateValue(*picker), QDateTime(QDate(2026, 1, 1), QTime(23, 59), QTimeZone::utc()))
        << "leaving the editor keeps what it holds";

    p.stage().clickAt(p.hit(CanvasHit::Action::datePicker, picker)->rect.center());
    editor = p.stage().dateEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"soon"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(p.f.runtime->dateValue(*picker), QDateTime(QDate(2026, 1, 1), QTime(23, 59), QTimeZone::utc()));
    EXPECT_NE(designed, p.f.runtime->dateValue(*picker));
}

// A picker on a sheet: the sheet closes while a date is typed, and the editor goes with it, the
// date typed kept as a click elsewhere keeps it.
TEST(FieldEditors, TheDateEditorGoesWithItsPickersSheet)
{
    Played p;
    auto sheet = std::make_shared<KScreen>(u"ScreenVisit"_qs, u"Visit"_qs,
                                           std::make_shared<KNavigationBar>(u"NavigationBarVisit"_qs, u"Visit"_qs),
                                           std::make_shared<KScrollForm>(u"ScrollFormVisit"_qs));
    auto when = std::make_shared<KDatePicker>(u"DatePickerWhen"_qs, u"When"_qs);
    sheet->scrollForm->fields = {when};
    p.f.project->screens.append(sheet);
    p.start(1.0, QSize(900, 1000));
    p.f.runtime->setModalScreenID(sheet->id);
    settle();
    const auto chip = p.hit(CanvasHit::Action::datePicker, when);
    ASSERT_TRUE(chip);
    p.stage().clickAt(chip->rect.center());
    QLineEdit* editor = p.stage().dateEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"2026-05-17"_qs);
    p.f.runtime->setModalScreenID(std::nullopt);
    settle();
    EXPECT_EQ(p.stage().dateEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->dateValue(*when), QDateTime(QDate(2026, 5, 17), QTime(0, 0), QTimeZone::utc()));
}

// By keys alone: Tab reaches the picker, the first figure typed opens its editor, Return sets the time.
TEST(FieldEditors, ATimeTypedOnThePickersPlaceByKeysAloneIsTheTimeItHolds)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto picker = std::static_pointer_cast<KDatePicker>(p.f.add(ObjectKind::datePicker));
    picker->mode = KDatePicker::Mode::time;
    QLineEdit* before = playBelowAField(window, p.f, p.view);
    ASSERT_NE(before, nullptr);
    before->setFocus();
    for (int i = 0; i < 20 && !(p.stage().keyPlace() && p.stage().keyPlace()->object == picker); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    ASSERT_TRUE(p.stage().keyPlace() && p.stage().keyPlace()->object == picker);
    // Each key goes where the keyboard is, as the platform sends it.
    for (const QChar key : u"10:15"_qs) QTest::keyClicks(QApplication::focusWidget(), QString(key));
    ASSERT_TRUE(p.stage().dateEditor());
    EXPECT_EQ(p.stage().dateEditor()->text(), u"10:15"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(p.stage().dateEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->dateValue(*picker), QDateTime(QDate(2026, 1, 1), QTime(10, 15), QTimeZone::utc()));
    EXPECT_TRUE(p.stage().hasFocus()) << "the keyboard stays on the phone";
}

// Tab in the date editor keeps the date typed and goes on to the place after the picker; Shift+Tab
// goes back to the place before it, a field, which opens to the keys, and a date half typed changes
// nothing.
TEST(FieldEditors, TabInTheDateEditorKeepsTheDateAndGoesOnOrBack)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto field = p.f.add(ObjectKind::textField);
    auto picker = std::static_pointer_cast<KDatePicker>(p.f.add(ObjectKind::datePicker));
    picker->mode = KDatePicker::Mode::date;
    auto button = p.f.add(ObjectKind::button);
    QLineEdit* before = playBelowAField(window, p.f, p.view);
    ASSERT_NE(before, nullptr);
    before->setFocus();
    const auto keyOn = [&](const KelvasterObjectPtr& object) {
        return p.stage().keyPlace() && p.stage().keyPlace()->object == object;
    };
    for (int i = 0; i < 20 && !keyOn(picker); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    ASSERT_TRUE(keyOn(picker));
    for (const QChar key : u"2026-05-06"_qs) QTest::keyClicks(QApplication::focusWidget(), QString(key));
    ASSERT_NE(p.stage().dateEditor(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), p.stage().dateEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(p.stage().dateEditor(), nullptr);
    const QDateTime typed(QDate(2026, 5, 6), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(p.f.runtime->dateValue(*picker), typed);
    EXPECT_TRUE(keyOn(button));
    EXPECT_TRUE(p.stage().hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(keyOn(picker));
    QTest::keyClicks(QApplication::focusWidget(), u"2"_qs);
    ASSERT_EQ(QApplication::focusWidget(), p.stage().dateEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(p.stage().dateEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->dateValue(*picker), typed);
    EXPECT_TRUE(keyOn(field));
    ASSERT_NE(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.stage().lineEditor());
}

// A search field being typed into while the zoom changes: the editor goes with the field, at the
// new size, and keeps its text.
TEST(FieldEditors, AFieldsEditorFollowsItsFieldThroughZoomChanges)
{
    Played p;
    auto search = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    search->isSearch = true;
    p.f.add(ObjectKind::listBox);
    p.start(1.0, QSize(900, 1000));
    p.stage().clickAt(p.hit(CanvasHit::Action::textField, search)->rect.center());
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"Ann"_qs);
    for (const double zoom : {1.5, 1.25, 2.0, 1.0}) {
        SCOPED_TRACE(zoom);
        p.f.store->setZoom(zoom);
        settle();
        ASSERT_EQ(p.stage().lineEditor(), editor);
        const auto field = p.hit(CanvasHit::Action::textField, search);
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->rect.toAlignedRect().contains(editor->geometry()))
            << "the editor lies outside its field";
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), u"Ann"_qs);
        EXPECT_TRUE(readable(*editor));
        const QFontMetrics metrics(editor->font());
        EXPECT_GT(metrics.height(), field->rect.height() * 0.4) << "the text is not drawn at the phone's size";
    }
    // Another phone: the field moves, and the editor with it.
    p.f.store->setDeviceSize(DeviceSize::iPhoneSE1);
    settle();
    const auto field = p.hit(CanvasHit::Action::textField, search);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->rect.toAlignedRect().contains(editor->geometry())) << "the editor stayed on the other phone";
    EXPECT_EQ(p.f.runtime->textValues().value(search->id), u"Ann"_qs);
}

// Each change of a field's text reaches the play at once in the stored form of its type, and fires
// its Text Changes once, while the editor keeps the draft as typed (a half-typed "1," can be
// finished). Return in a text area, which Qt reports twice, is one change.
TEST(FieldEditors, TypingStoresEachChangeInItsTypesFormAndFiresOnceWhileTheDraftStays)
{
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::decimal;
    CanvasFixture::wire(*field, ActionTrigger::editingEnded, ActionVerb::showAlert);
    CanvasFixture::wire(*field, ActionTrigger::textChanged, ActionVerb::playSound);
    p.start();
    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"3"_qs);
    EXPECT_EQ(editor->text(), u"3");
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), canonicalText(ColumnType::decimal, u"3", 2).value());
    QTest::keyClicks(editor, u","_qs);
    EXPECT_EQ(editor->text(), u"3,") << "the draft stays as typed";
    QTest::keyClicks(editor, u"5"_qs);
    EXPECT_EQ(editor->text(), u"3,5");
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), canonicalText(ColumnType::decimal, u"3,5", 2).value());
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.count(u"PlaySound"_qs) == 3; }));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"ShowAlert"_qs); }));
    settle();
    EXPECT_EQ(p.f.performer->performed.count(u"PlaySound"_qs), 3) << "Return is no change of the text";

    auto area = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textArea));
    CanvasFixture::wire(*area, ActionTrigger::textChanged, ActionVerb::playHaptic);
    p.stage().refresh();
    p.tap(CanvasHit::Action::textArea, area);
    QPlainTextEdit* lines = p.stage().areaEditor();
    ASSERT_TRUE(lines);
    QTest::keyClicks(lines, u"a"_qs);
    QTest::keyClick(lines, Qt::Key_Return);
    // An empty line: Qt reports this line break twice.
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, u"b"_qs);
    settle();
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.count(u"PlayHaptic"_qs) >= 4; }));
    settle();
    EXPECT_EQ(p.f.performer->performed.count(u"PlayHaptic"_qs), 4) << "one firing per change";
    EXPECT_EQ(p.f.runtime->textValues().value(area->id), u"a\n\nb");
}

// The stage goes (its window closing, its project closing) while a field still has the keyboard:
// what was typed is kept in the play, and a change of the play while Qt takes the stage's children
// down (an editor's last word on losing the focus) reaches nothing of the stage that is gone.
TEST(FieldEditors, TakingTheStageDownWhileAFieldIsTypedIntoKeepsWhatWasTyped)
{
    struct LastWord final : QObject
    {
        std::function<void()> said;
        ~LastWord() override { said(); }
    };
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::decimal;
    field->scale = 2;
    auto other = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    auto sheet = std::make_shared<KScreen>(u"ScreenNewOrder"_qs, u"New Order"_qs,
                                           std::make_shared<KNavigationBar>(u"NavigationBarNew"_qs, u"New"_qs),
                                           std::make_shared<KScrollForm>(u"ScrollFormNew"_qs));
    p.f.project->screens.append(sheet);
    p.start();
    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    editor->setFocus();
    QTest::keyClicks(editor, u"3"_qs);
    auto* last = new LastWord;
    last->said = [&] {
        p.f.runtime->setTextValue(u"late"_qs, *other);
        p.f.runtime->setModalScreenID(sheet->id);
    };
    // Made after the editor, so Qt takes it down after the editor too.
    last->setParent(&p.stage());
    delete &p.stage();
    settle();
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"3.00");
    EXPECT_EQ(p.f.runtime->textValues().value(other->id), u"late");
}

// The text being typed is drawn once, by the editor laid over the field: the picture under the
// editor holds the field's ground alone. A step that empties the field, or a sheet that goes
// away with the field on it, takes the editor away, and what the step left stays.
TEST(FieldEditors, TypedTextIsDrawnOnceAndTheEditorGoesWithItsField)
{
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::integer;
    auto sheet = std::make_shared<KScreen>(u"ScreenNewOrder"_qs, u"New Order"_qs,
                                           std::make_shared<KNavigationBar>(u"NavigationBarNew"_qs, u"New"_qs),
                                           std::make_shared<KScrollForm>(u"ScrollFormNew"_qs));
    auto amount = std::make_shared<KTextField>(u"TextFieldAmount"_qs, u"Amount"_qs);
    sheet->scrollForm->fields = {amount};
    p.f.project->screens.append(sheet);
    p.start();

    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"880"_qs);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"880"_qs);
    const QImage drawn = wholePicture(p.stage(), true);
    const QRect under = editor->geometry();
    QSet<QRgb> colours;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            colours.insert(drawn.pixel(x, y));
    EXPECT_EQ(colours.size(), 1) << "the drawing under the editor holds more than the field's ground";

    // A step empties the field while its editor is open: the editor goes, the field stays empty.
    p.f.runtime->setTextValue(QString(), *field);
    settle();
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), QString());

    // A field of a sheet: the sheet closes, and its editor with it.
    p.f.runtime->setModalScreenID(sheet->id);
    settle();
    p.tap(CanvasHit::Action::textField, amount);
    editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"12"_qs);
    p.f.runtime->setModalScreenID(std::nullopt);
    settle();
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(amount->id), u"12"_qs);
}

// The options of a played picker read at the phone's zoom: twice as large at 200 % as at 100 %.
TEST(FieldEditors, APickersListGrowsWithThePhonesZoom)
{
    const auto rowAt = [](double zoom) {
        Played p;
        auto picker = std::static_pointer_cast<KPicker>(p.f.add(ObjectKind::picker));
        picker->options = {u"Open"_qs, u"Done"_qs};
        picker->style = KPicker::Style::menu;
        p.start(zoom);
        p.tap(CanvasHit::Action::menuPicker, picker);
        auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
        if (!list) return 0.0;
        const double height = QFontMetricsF(list->font()).height();
        list->close();
        settle();
        return height / p.stage().scale();
    };
    const double atOne = rowAt(1.0);
    const double atTwo = rowAt(2.0);
    ASSERT_GT(atOne, 0.0) << "a list opens";
    // Measured in the phone's points, the text is the same size at either zoom.
    EXPECT_NEAR(atTwo, atOne, atOne * 0.15);
}

// A picker of 215 countries opens one column that scrolls, below the picker and inside the screen,
// with the chosen country marked; a click takes the country and fires the picker's event.
TEST(FieldEditors, ALongPickerOpensAListThatScrollsNotAMenuOfColumns)
{
    Played p;
    QStringList countries;
    for (int i = 1; i <= 215; ++i) countries.append(u"Country "_qs + QString::number(i));
    auto picker = std::static_pointer_cast<KPicker>(p.f.add(ObjectKind::picker));
    picker->options = countries;
    picker->style = KPicker::Style::menu;
    picker->selectedIndex = 3;
    CanvasFixture::wire(*picker, ActionTrigger::valueChanged, ActionVerb::showAlert);
    p.start();
    const auto place = p.hit(CanvasHit::Action::menuPicker, picker);
    ASSERT_TRUE(place);
    p.tap(CanvasHit::Action::menuPicker, picker);
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr) << "a list, not a menu";
    ASSERT_EQ(list->count(), 215);
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(list->item(214)->text(), u"Country 215"_qs);
    // One column: every row starts at the same left edge, and the list scrolls for the rest.
    EXPECT_EQ(list->visualItemRect(list->item(0)).left(), list->visualItemRect(list->item(214)).left());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    const int row = list->sizeHintForRow(0);
    EXPECT_LE(list->height(), PickerPopup::visibleRows * row + 2 * list->frameWidth());
    const QRect screen = list->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(list->geometry())) << "inside the screen";
    const QPoint pickerBottom = p.stage().mapToGlobal(place->rect.bottomLeft().toPoint());
    EXPECT_GE(list->geometry().top(), pickerBottom.y()) << "below the picker";
    // Every country reads whole.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));

    list->scrollToItem(list->item(199));
    const QRect chosen = list->visualItemRect(list->item(199));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chosen.center());
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 199);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed == QStringList{u"ShowAlert"_qs}; }));

    // By keyboard: Down and Return take the next country; Escape leaves the choice as it was.
    p.tap(CanvasHit::Action::menuPicker, picker);
    list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 199);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 200);
    p.tap(CanvasHit::Action::menuPicker, picker);
    list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 200);
}

} // namespace
} // namespace kv::test
