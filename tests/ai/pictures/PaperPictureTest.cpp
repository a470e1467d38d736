/*
 * Draws paper forms as images, saves them in a temporary folder and takes them through text
 * recognition to a finished project. The lines readPicture returns go unchanged into makeApp, so
 * what the second step is tested on is what the recognizer really read. The ASSERT checks stand
 * before a result is dereferenced, and test::finish gives the outcome of makeApp to look into.
 */
#include "ai/PaperToApp.h"

#include "core/models/objects/KListBox.h"
#include "support/FormPicture.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;
using namespace kv::PaperToApp;

TEST(PaperPictureTest, APhotographedFormBecomesAnApp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"delivery.png"_qs);
    ASSERT_TRUE(test::formPicture({u"DELIVERY NOTE"_qs, u"Customer: Miller"_qs, u"Date: 12.3.24"_qs,
                                   u"Item\tQuantity\tPrice"_qs, u"Apples\t3\t1.50"_qs, u"Pears\t12\t2.00"_qs,
                                   u"Page 1 of 2"_qs})
                    .save(path));

    const auto lines = readPicture(path, *TextRecognizer::system());
    ASSERT_TRUE(lines.has_value()) << description(lines.error()).toStdString();
    // The cells of a table row come back joined by tabs, in the form they were drawn from, and the
    // lines keep their order from top to bottom.
    EXPECT_EQ(*lines, (QStringList{u"DELIVERY NOTE"_qs, u"Customer: Miller"_qs, u"Date: 12.3.24"_qs,
                                   u"Item\tQuantity\tPrice"_qs, u"Apples\t3\t1.50"_qs, u"Pears\t12\t2.00"_qs,
                                   u"Page 1 of 2"_qs}));

    const auto outcome = test::finish(makeApp(*lines, false, nullptr));
    ASSERT_TRUE(outcome.has_value());
    const KelvasterProject& project = *outcome->result.project;
    EXPECT_EQ(project.name, u"Delivery Note"_qs);
    ASSERT_EQ(project.schema.tables.size(), 2);
    const DatabaseTable& notes = project.schema.tables[0];
    EXPECT_EQ(notes.name, u"DeliveryNote"_qs);
    EXPECT_EQ(notes.columnNames(), (QStringList{u"Customer"_qs, u"Date"_qs}));
    // The date is read day first and its short year as 2024, so 12.3.24 is kept as 2024-03-12.
    EXPECT_EQ(notes.sampleRows, (QList<QStringList>{{u"Miller"_qs, u"2024-03-12"_qs}}));
    const DatabaseTable& items = project.schema.tables[1];
    EXPECT_EQ(items.name, u"DeliveryNoteLines"_qs);
    EXPECT_EQ(items.columnNames(), (QStringList{u"Item"_qs, u"Quantity"_qs, u"Price"_qs}));
    EXPECT_EQ(items.sampleRows.size(), 2);

    QStringList screens;
    for (const auto& screen : project.screens) {
        screens.append(screen->name);
        // The isEmpty check must come before first(). A screen whose first field is a list has an
        // opening handler, and the others have none.
        const bool lists = !screen->scrollForm->fields.isEmpty() &&
                           std::dynamic_pointer_cast<KListBox>(screen->scrollForm->fields.first());
        EXPECT_EQ(screen->handler(ActionTrigger::opening) != nullptr, lists) << screen->name.toStdString();
    }
    EXPECT_EQ(screens, (QStringList{u"ScreenDeliveryNoteList"_qs, u"ScreenNewDeliveryNote"_qs,
                                    u"ScreenDeliveryNoteLines"_qs, u"ScreenNewDeliveryNoteLines"_qs}));
    EXPECT_EQ(outcome->result.notes.value(outcome->result.notes.size() - 1),
              u"Lines on the paper that became nothing: \u201CPage 1 of 2\u201D"_qs);
}

TEST(PaperPictureTest, ABlankPhotoFindsNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"blank.jpg"_qs);
    ASSERT_TRUE(test::formPicture({}, QSize(400, 300)).save(path));
    const auto lines = readPicture(path, *TextRecognizer::system());
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->isEmpty());
    const auto outcome = test::finish(makeApp(*lines, false, nullptr));
    ASSERT_FALSE(outcome.has_value());
    // A blank picture is a successful read of no lines; the failure comes from makeApp.
    EXPECT_EQ(std::get<Failure>(outcome.error()), Failure::nothingFound());
}
