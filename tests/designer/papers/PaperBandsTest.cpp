// The head and foot band cards: opening, the switch, the head's name, line, logo and contact lines,
// the foot's columns, page number, stamp and fold marks, and what the printed page makes of them.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperSheetList.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Two new letters over Customers, the second one shown.
struct BandsFixture : PaperFixture
{
    // Handles to the papers themselves, so tests can read the model and also write it past the
    // editor. After such a write markChanged has to tell the store, or the fields go on showing
    // old values.
    KelvasterPaperPtr first;
    KelvasterPaperPtr letter;

    BandsFixture()
    {
        first = store->addPaper(PaperFactory::Purpose::letter, project->schema.table(u"Customers"_qs));
        // The paper added last is the one shown, so swapping these two lines would have the tests
        // type into one paper and check the other.
        letter = store->addPaper(PaperFactory::Purpose::letter, project->schema.table(u"Customers"_qs));
        // Drops the steps made by this setup, so that the tests can count their own from zero.
        StoreCore::of(*store).resetHistory();
    }
    PaperBand* head() const { return editor->headBand(); }
    PaperBand* foot() const { return editor->footBand(); }
    void open(PaperBand* band) const
    {
        // A click on the header toggles the card, so clicking an open one would close it.
        if (!band->isOpen()) PaperFixture::click(band->header());
    }
    // Replaces the field's text as a person does: everything selected, then typed over or erased.
    void type(InspectorTextField* field, const QString& text) const
    {
        // The tests count one undo step for each call of type(), however many keys it sends:
        // typing Fax and then erasing it leaves two steps.
        later();
        QLineEdit* edit = field->edit();
        edit->setFocus();
        edit->selectAll();
        // keyClicks sends nothing for an empty text, which would leave the old text selected but
        // in place. Backspace removes the selection.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    // Has the editor make the PDF anew on each call, so the text returned reflects the edits made
    // up to then. Only the first page is read. The status is checked with EXPECT because gtest's
    // ASSERT can't be used in a function that returns a value.
    QString pdfText()
    {
        QTest::mouseClick(editor->controls()->tryButton(), Qt::LeftButton);
        EXPECT_EQ(editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
        return editor->pdfDocument()->getAllText(0).text();
    }
};

QStringList fieldTexts(const QList<InspectorTextField*>& fields)
{
    QStringList texts;
    for (InspectorTextField* field : fields)
        texts.append(field->text());
    return texts;
}

// A field without a prompt gives an empty string, which is what the {} entries in the expected
// lists stand for.
QStringList fieldPrompts(const QList<InspectorTextField*>& fields)
{
    QStringList prompts;
    for (InspectorTextField* field : fields)
        prompts.append(field->edit()->placeholderText());
    return prompts;
}

} // namespace

TEST(PaperBands, ANewSheetsOpenBandsShowTheirSampleTexts)
{
    BandsFixture f;
    EXPECT_EQ(f.head()->title(), u"Head band"_qs);
    EXPECT_EQ(f.foot()->title(), u"Foot band"_qs);
    EXPECT_EQ(f.head()->chevron()->property("systemImage").toString(), u"chevron.right"_qs);
    f.open(f.head());
    f.open(f.foot());
    EXPECT_EQ(f.head()->chevron()->property("systemImage").toString(), u"chevron.down"_qs);
    EXPECT_TRUE(f.head()->onToggle()->isChecked());
    EXPECT_TRUE(f.foot()->onToggle()->isChecked());

    const QList<InspectorTextField*> head{f.head()->nameField(), f.head()->lineField(), f.head()->logoField()};
    EXPECT_EQ(fieldTexts(head), (QStringList{u"Your company"_qs, u"What you do"_qs, QString()}));
    EXPECT_EQ(fieldPrompts(head), (QStringList{u"name"_qs, u"line"_qs, u"logo"_qs}));
    QList<InspectorTextField*> contact;
    // The expected lists hold five entries, so they also pin the number of contact lines shown.
    for (qsizetype i = 0; i < PaperBand::contactLinesShown; ++i)
        contact.append(f.head()->contactField(i));
    EXPECT_EQ(fieldTexts(contact), (QStringList{u"Street and number"_qs, u"Post code and town"_qs,
                                                u"Telephone"_qs, u"E-mail"_qs, QString()}));
    // Only the first contact line has a prompt, and it speaks for the whole group.
    EXPECT_EQ(fieldPrompts(contact), (QStringList{u"contact"_qs, {}, {}, {}, {}}));

    // Goes column by column, so the field of column c and line l lands at c * 3 + l: Bank, the
    // first line of the second column, is entry 3.
    QList<InspectorTextField*> lines;
    for (qsizetype c = 0; c < 3; ++c)
        for (qsizetype l = 0; l < 3; ++l)
            lines.append(f.foot()->footField(c, l));
    EXPECT_EQ(fieldTexts(lines), (QStringList{u"Your company"_qs, u"Registered office"_qs, {}, u"Bank"_qs,
                                              u"IBAN"_qs, {}, u"Directors"_qs, {}, {}}));
    EXPECT_EQ(fieldPrompts(lines),
              (QStringList{u"column 1"_qs, {}, {}, u"column 2"_qs, {}, {}, u"column 3"_qs, {}, {}}));
    EXPECT_EQ(f.foot()->pageNumberToggle()->caption(), u"Page number on the right"_qs);
    EXPECT_TRUE(f.foot()->pageNumberToggle()->isOn());
    EXPECT_EQ(f.foot()->stampField()->text(), QString());
    EXPECT_EQ(f.foot()->stampField()->edit()->placeholderText(), u"DRAFT"_qs);
    EXPECT_EQ(f.foot()->marksToggle()->caption(), u"Fold marks"_qs);
    EXPECT_TRUE(f.foot()->marksToggle()->isOn());
    EXPECT_TRUE(f.store->undoStack().isEmpty()) << "opening a band changes nothing";
}

TEST(PaperBands, ContactLinesAreWrittenByPositionAndTrimmedAtTheEnd)
{
    struct Case
    {
        const char* what;
        QStringList lines;
        // Counted from zero, so 4 is the fifth line.
        qsizetype index;
        QString text;
        QStringList expected;
    };
    // withLine fills up with empty lines as far as the index, sets the text and then drops empty
    // lines from the end. Clearing index 2 of A, empty, C leaves A and two empty lines, which
    // shrink to A alone. Empty lines before a filled one stay, since they hold its position, and a
    // line of blanks does not count as empty.
    const QList<Case> cases{
        {"fifth of two", {u"A"_qs, u"B"_qs}, 4, u"E"_qs, {u"A"_qs, u"B"_qs, {}, {}, u"E"_qs}},
        {"clear the last", {u"A"_qs, {}, u"C"_qs}, 2, {}, {u"A"_qs}},
        {"clear the first", {u"A"_qs, {}, u"C"_qs}, 0, {}, {{}, {}, u"C"_qs}},
        {"blanks stay", {u"A"_qs}, 1, u"  "_qs, {u"A"_qs, u"  "_qs}},
        {"all cleared", {u"A"_qs}, 0, {}, {}},
        {"empty beyond the end", {u"A"_qs}, 3, {}, {u"A"_qs}},
        {"beyond the fifth kept", {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs}, 2, u"x"_qs,
         {u"1"_qs, u"2"_qs, u"x"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperBand::withLine(c.lines, c.index, c.text), c.expected) << c.what;

    BandsFixture f;
    f.open(f.head());
    // Written past the editor, so markChanged has to announce it before the fields are used. The
    // history is cleared afterwards, so that the count below holds only what is typed.
    f.letter->head.contact = {u"Street"_qs, u"Town"_qs};
    kv::test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    f.type(f.head()->contactField(4), u"Fax"_qs);
    EXPECT_EQ(f.letter->head.contact, (QStringList{u"Street"_qs, u"Town"_qs, {}, {}, u"Fax"_qs}));
    f.type(f.head()->contactField(4), QString());
    // Erasing the fifth line also removes the two empty ones that were only there to keep its
    // place.
    EXPECT_EQ(f.letter->head.contact, (QStringList{u"Street"_qs, u"Town"_qs}));
    EXPECT_EQ(f.store->undoStack().size(), 2);

    // Lines past the fifth are neither shown nor lost.
    f.letter->head.contact = {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs};
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.head()->contactField(4)->text(), u"5"_qs);
    // Typing into a shown line must write back the whole list, not just the five lines that have a
    // field.
    f.type(f.head()->contactField(0), u"One"_qs);
    EXPECT_EQ(f.letter->head.contact,
              (QStringList{u"One"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs}));

    // Name, line and logo are stored as typed, blanks included.
    f.type(f.head()->nameField(), u" Vidozo "_qs);
    f.type(f.head()->lineField(), u"Films"_qs);
    f.type(f.head()->logoField(), u"logo.png"_qs);
    EXPECT_EQ(f.letter->head.name, u" Vidozo "_qs);
    EXPECT_EQ(f.letter->head.line, u"Films"_qs);
    EXPECT_EQ(f.letter->head.logo, u"logo.png"_qs);
    // Takes back the last edit alone: the logo is empty again while the line typed before it
    // stays.
    f.store->undo();
    EXPECT_EQ(f.paper()->head.logo, QString());
    EXPECT_EQ(f.paper()->head.line, u"Films"_qs);
    EXPECT_EQ(f.head()->logoField()->text(), QString()) << "the field follows the undo";
}

TEST(PaperBands, FootColumnsKeepTheirPlaces)
{
    BandsFixture f;
    f.open(f.foot());
    // Both lines of the middle column are erased. The column itself has to stay as an empty one,
    // or Directors would move from the third place to the second.
    f.type(f.foot()->footField(1, 0), QString());
    f.type(f.foot()->footField(1, 1), QString());
    EXPECT_EQ(f.letter->foot.columns,
              (QList<QStringList>{{u"Your company"_qs, u"Registered office"_qs}, {}, {u"Directors"_qs}}));
    EXPECT_EQ(f.store->undoStack().size(), 2);

    f.letter->foot.columns = {{u"Only"_qs}};
    kv::test::markChanged(*f.store);
    // The paper now has a single column; a field beyond it reads as empty.
    EXPECT_EQ(f.foot()->footField(2, 0)->text(), QString());
    // Column 2 does not exist yet, so the columns up to it are created: column 1 empty, and column
    // 2 with an empty first line that keeps VAT ID in second place.
    f.type(f.foot()->footField(2, 1), u"VAT ID"_qs);
    EXPECT_EQ(f.letter->foot.columns, (QList<QStringList>{{u"Only"_qs}, {}, {{}, u"VAT ID"_qs}}));

    // Every column is trimmed, not only the one typed into; blanks are kept.
    EXPECT_EQ(PaperBand::withFootLine({{u"A"_qs, {}}, {u"B"_qs}}, 1, 1, u" "_qs),
              (QList<QStringList>{{u"A"_qs}, {u"B"_qs, u" "_qs}}));
    // The column is created and its empty line trimmed away, but the empty column is kept, so the
    // result is one empty column and not an empty list.
    EXPECT_EQ(PaperBand::withFootLine({}, 0, 0, {}), (QList<QStringList>{{}}));

    // The stamp is stored as typed; the checkboxes write their flags.
    f.type(f.foot()->stampField(), u"COPY "_qs);
    EXPECT_EQ(f.letter->stamp, u"COPY "_qs);
    f.later();
    QTest::mouseClick(f.foot()->pageNumberToggle(), Qt::LeftButton);
    EXPECT_FALSE(f.letter->foot.showsPageNumber);
    f.later();
    QTest::mouseClick(f.foot()->marksToggle(), Qt::LeftButton);
    EXPECT_FALSE(f.letter->showsMarks);
    // Two erased lines, VAT ID, the stamp and the two checkboxes make six. Writing the columns
    // directly and calling markChanged added no step.
    EXPECT_EQ(f.store->undoStack().size(), 6);
}

TEST(PaperBands, FieldsShowWhileTheCardIsOpenAndTheBandOn)
{
    BandsFixture f;
    PaperBand* foot = f.foot();
    EXPECT_FALSE(foot->pageNumberToggle()->isVisible());
    EXPECT_FALSE(foot->stampField()->isVisible());
    f.open(foot);
    EXPECT_TRUE(foot->pageNumberToggle()->isVisible());
    EXPECT_TRUE(foot->stampField()->isVisible());
    EXPECT_TRUE(foot->marksToggle()->isVisible());
    EXPECT_FALSE(f.head()->fields()->isVisible()) << "each band opens on its own";

    // The switch writes the band and marks the change, the card stays open but shows no fields.
    QTest::mouseClick(foot->onToggle(), Qt::LeftButton);
    EXPECT_FALSE(f.letter->foot.isOn);
    EXPECT_EQ(f.store->undoStack().size(), 1);
    EXPECT_TRUE(foot->isOpen());
    EXPECT_FALSE(foot->fields()->isVisible());
    EXPECT_FALSE(foot->stampField()->isVisible());
    f.later();
    QTest::mouseClick(foot->onToggle(), Qt::LeftButton);
    EXPECT_TRUE(f.letter->foot.isOn);
    EXPECT_TRUE(foot->stampField()->isVisible()) << "switched on again, the open card shows its fields";

    // A closed card stays closed when its band is switched; closing changes nothing either.
    f.later();
    // The head was not opened in this test, so this switches the band of a closed card.
    QTest::mouseClick(f.head()->onToggle(), Qt::LeftButton);
    EXPECT_FALSE(f.letter->head.isOn);
    EXPECT_FALSE(f.head()->isOpen());
    PaperFixture::click(foot->header());
    EXPECT_FALSE(foot->isOpen());
    // Foot off, foot on and head off are the three steps; opening and closing cards adds none.
    EXPECT_EQ(f.store->undoStack().size(), 3);

    // An open band stays open on the other sheet, which shows its own values.
    f.open(foot);
    f.open(f.head());
    // The head was switched off on the second letter only, so the check after the change of sheet
    // shows that the switch follows the paper shown.
    f.store->setCurrentPaperID(f.first->id);
    EXPECT_TRUE(foot->isOpen());
    EXPECT_TRUE(f.head()->isOpen());
    EXPECT_TRUE(f.head()->onToggle()->isChecked()) << "the first sheet's head is still on";
    EXPECT_TRUE(f.head()->nameField()->isVisible());
}

TEST(PaperBands, ThePrintedPageShowsWhatTheBandsHold)
{
    BandsFixture f;
    f.open(f.head());
    f.open(f.foot());
    f.type(f.head()->contactField(4), u"Fax 0301"_qs);
    f.type(f.foot()->footField(2, 1), u"Ada Lovelace"_qs);
    f.type(f.foot()->footField(0, 0), u"Vidozo Films"_qs);
    const QString printed = f.pdfText();
    // The first three texts were typed above. Telephone is a sample text left as it was, and the
    // page line comes from the page number, which is on in a new letter.
    for (const QString& text : {u"Fax 0301"_qs, u"Ada Lovelace"_qs, u"Vidozo Films"_qs, u"Telephone"_qs,
                                u"Page 1 of 1"_qs})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();

    // Index 2 is Telephone in the sample contact lines; E-mail follows it and must survive the
    // gap.
    f.type(f.head()->contactField(2), QString());
    f.later();
    // Switching the foot off also takes the page number with it, as the last check shows.
    QTest::mouseClick(f.foot()->onToggle(), Qt::LeftButton);
    const QString again = f.pdfText();
    EXPECT_FALSE(again.contains(u"Telephone"_qs));
    EXPECT_TRUE(again.contains(u"E-mail"_qs)) << "the line after the cleared one stays";
    EXPECT_FALSE(again.contains(u"Ada Lovelace"_qs)) << "a foot band that is off is not printed";
    EXPECT_FALSE(again.contains(u"Page 1 of 1"_qs));
}
