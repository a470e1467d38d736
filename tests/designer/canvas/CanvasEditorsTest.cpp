// The editors the played phone opens over its fields and date pickers: what is typed there is what
// the play takes, and the editor stays on its field, readable, whatever the zoom.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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

TEST(CanvasEditors, ADateOrTimeTypedIntoThePlayedPickerIsTheDateItHoldsAndReadsAtTwiceTheSize)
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

TEST(CanvasEditors, ThePickersArrowsStepItsDateAndUnreadableTextChangesNothing)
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
TEST(CanvasEditors, TheDateEditorGoesWithItsPickersSheet)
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
TEST(CanvasEditors, ATimeTypedOnThePickersPlaceByKeysAloneIsTheTimeItHolds)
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

// A search field being typed into while the zoom changes: the editor goes with the field, at the
// new size, and keeps its text.
TEST(CanvasEditors, AFieldsEditorFollowsItsFieldThroughZoomChanges)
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

} // namespace
} // namespace kv::test
