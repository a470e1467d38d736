/*
 * Builds the store, clock and host window the sheet tests work in, and sends real mouse and key
 * events through QTest. An editor is first placed in the window and made active, so that it can
 * take the focus typing needs. The click and typing helpers run the queued events before and after
 * their input, so a test can read the result straight away.
 */
#include "SheetsSupport.h"

#include "designer/kit/SheetKit.h"
#include "samples/AddressBookExample.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kv::test {

SheetsFixture::SheetsFixture(KelvasterProjectPtr project)
{
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    // The demo is built for the day the clock shows, so the two agree whatever day the tests run.
    if (!project) project = AddressBookExample::build(QDate(2026, 3, 2));
    ProjectStore::Services services;
    services.clock = clock;
    store = std::make_unique<ProjectStore>(project, std::nullopt, services);
    if (!project->screens.isEmpty()) store->setCurrentScreenID(project->screens.first()->id);
    window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    window->resize(900, 900);
}

SheetsFixture::~SheetsFixture()
{
    // The window owns the placed editors, which were built over the store, so it goes while the
    // store still lives.
    window.reset();
}

void SheetsFixture::place(QWidget* editor)
{
    editor->setParent(window.get());
    window->layout()->addWidget(editor);
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The history is cleared once the editor is up, so undo starts from the test's own edits.
    StoreCore::of(*store).resetHistory();
    settle();
}

QImage SheetsFixture::picture() const
{
    return window->grab().toImage();
}

void click(QWidget* widget)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(widget, nullptr);
    // Widgets made since the last click are shown once the events queued for them have run.
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
}

void typeInto(QLineEdit* edit, const QString& text, bool pressReturn)
{
    QCoreApplication::processEvents();
    edit->setFocus(Qt::OtherFocusReason);
    // Setting the cursor also drops a selection, so the keys add to the text.
    edit->setCursorPosition(int(edit->text().size()));
    QTest::keyClicks(edit, text);
    if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void retype(QLineEdit* edit, const QString& text, bool pressReturn)
{
    QCoreApplication::processEvents();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // Typing an empty string sends no key, so the selected text needs a Backspace to go.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString shownTexts(const QWidget* widget)
{
    QStringList texts;
    for (const auto* label : widget->findChildren<QLabel*>())
        if (label->isVisibleTo(widget->window()) && label->isVisible() && !label->text().isEmpty())
            texts << sheets::plainText(label);
    return texts.join(u'\n');
}

} // namespace kv::test
