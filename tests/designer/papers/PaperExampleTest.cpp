// The trading-business example's Invoice in the paper editor: its bands, a picture added to it and
// the trial print. KV_SCREENSHOTS=<folder> saves the editor's picture for a person to look at.

#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/papers/PaperEditor.h"
#include "store/ProjectStore.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperControlsRow.h"
#include "samples/VidozoExampleBuilder.h"
#include "support/Eventually.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The test opens the example's Invoice in a PaperEditor, changes it through the widgets as a
// person would, and checks the sheet's data, the card's texts and finally the trial's PDF. The
// editor works on the same invoice object that the test holds, so typed words can be read straight
// from it. Later steps rest on earlier ones: the contact line typed into the head is searched for
// in the print. This helper saves the editor's picture, and does nothing unless the environment
// variable names a folder.
void paperExampleShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KV_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    // A viewer asks for its pages when it is painted and shows them once they arrive: rendered on
    // this thread, they have all arrived when the event loop has settled.
    for (auto* renderer : widget->findChildren<QPdfPageRenderer*>())
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    // This first picture is thrown away; painting is what makes the viewer ask for its pages.
    widget->grab();
    EXPECT_TRUE(test::settled());
    // By now the pages are there, so this second picture shows them.
    widget->grab().save(folder + u"/papers-"_qs + name + u".png"_qs);
}

} // namespace

TEST(PaperExample, TheInvoiceShowsItsBandsAndTakesAPicture)
{
    ProjectStore store(VidozoExample::build(true), std::nullopt);
    const KelvasterPaperPtr invoice = KelvasterPaper::named(store.project()->papers, u"Invoice"_qs);
    ASSERT_NE(invoice, nullptr);
    // Chosen before the editor is built, so that it opens on the Invoice.
    store.setCurrentPaperID(invoice->id);
    StoreCore::of(store).resetHistory();
    // Declared after the store it refers to, and so destroyed before it.
    PaperEditor editor(store);
    editor.resize(1360, 900);
    editor.show();
    QApplication::setActiveWindow(&editor);
    // Focus and key events need a window that is really on screen, so nothing is clicked or typed
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

    PaperBand* head = editor.headBand();
    PaperBand* foot = editor.footBand();
    QTest::mouseClick(head->header(), Qt::LeftButton, {}, head->header()->rect().center());
    QTest::mouseClick(foot->header(), Qt::LeftButton, {}, foot->header()->rect().center());
    EXPECT_EQ(head->nameField()->text(), invoice->head.name);
    // value() yields an empty string past the end of the list, so fields beyond the stored contact
    // lines must be empty.
    for (qsizetype i = 0; i < PaperBand::contactLinesShown; ++i)
        EXPECT_EQ(head->contactField(i)->text(), invoice->head.contact.value(i));
    // The same holds twice here: a missing column gives an empty list, whose every line is then an
    // empty string.
    for (qsizetype c = 0; c < PaperBand::footColumnsShown; ++c)
        for (qsizetype l = 0; l < PaperBand::footLinesShown; ++l)
            EXPECT_EQ(foot->footField(c, l)->text(), invoice->foot.columns.value(c).value(l));

    QLineEdit* fifth = head->contactField(4)->edit();
    fifth->setFocus();
    QTest::keyClicks(fifth, u"VAT no. DE 123 456 789"_qs);
    // No Return and no change of focus follows the typing, so the field must write its text to the
    // sheet as it is typed.
    EXPECT_EQ(invoice->head.contact.value(4), u"VAT no. DE 123 456 789"_qs);

    // A picture added at the end opens selected; it becomes a QR code of the invoice's payment link.
    QMenu* add = editor.addBlockMenu();
    QAction* picture = nullptr;
    // Found by its text, so the menu may be reordered; a missing entry leaves null and stops the
    // test below.
    for (QAction* action : add->actions())
        if (action->text() == u"Picture"_qs) picture = action;
    ASSERT_NE(picture, nullptr);
    picture->trigger();
    PaperBlockCard* card = editor.cards().last();
    // The calls that follow use the picture's own fields, so any other kind of block ends the test
    // here.
    ASSERT_EQ(card->block()->kind, PaperBlockKind::image);
    EXPECT_TRUE(card->editor()->isVisible());
    for (QAction* action : card->sourceMenu()->menu()->actions())
        if (action->text() == u"qr"_qs) action->trigger();
    // Once the source is "qr", the picture's name field holds the code's content, and its caption
    // changes to match.
    QLineEdit* content = card->pictureNameField()->edit();
    content->setFocus();
    QTest::keyClicks(content, u"https://pay.example/INV-2026-0017"_qs);
    EXPECT_EQ(card->pictureNameCaption()->text(), u"Content"_qs);
    EXPECT_EQ(card->summaryLabel()->text(), u"qr · https://pay.example/INV-2026-0017"_qs);

    QTest::mouseClick(editor.controls()->tryButton(), Qt::LeftButton);
    const QString said = store.statusMessage().value_or(QString());
    EXPECT_TRUE(said.startsWith(u"Invoice — "_qs)) << said.toStdString();
    // Text can be read from the document only once it is loaded.
    ASSERT_EQ(editor.pdfDocument()->status(), QPdfDocument::Status::Ready);
    // Page 0 is the first page, where the head must carry the line typed above.
    EXPECT_TRUE(editor.pdfDocument()->getAllText(0).text().contains(u"VAT no. DE 123 456 789"_qs));
    paperExampleShot(&editor, u"invoice"_qs);
    // Scrolls whichever area holds the foot band, so that the second picture shows it.
    for (QScrollArea* area : editor.findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->isAncestorOf(foot)) area->ensureWidgetVisible(foot, 0, 0);
    paperExampleShot(&editor, u"invoice-foot"_qs);
}
