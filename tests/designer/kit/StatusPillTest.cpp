#include "designer/kit/StatusPill.h"

#include "designer/ManualTimer.h"
#include "designer/kit/Symbol.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "store/ProjectStore.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct PillFixture
{
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    test::ManualTimer* timer = nullptr;
    std::optional<QString> message; // stands for the store's status message
    std::unique_ptr<StatusPill> pill;

    PillFixture()
    {
        auto owned = std::make_unique<test::ManualTimer>(clock);
        timer = owned.get();
        pill = std::make_unique<StatusPill>([this] { set(std::nullopt); }, std::move(owned));
    }
    void set(std::optional<QString> text)
    {
        message = std::move(text);
        pill->setMessage(message);
    }
};

} // namespace

TEST(StatusPillTest, AMessageGoesAfterItsTimeUnchanged)
{
    PillFixture f;
    f.set(u"Undo"_qs);
    f.timer->advanceTo(2399);
    EXPECT_EQ(f.message, u"Undo"_qs);
    f.timer->advanceTo(2400);
    EXPECT_EQ(f.message, std::nullopt);
    EXPECT_FALSE(f.pill->isVisible());
}

TEST(StatusPillTest, ASentenceThatNamesAFolderStaysLongEnoughToBeRead)
{
    PillFixture f;
    const QString sentence = u"No file manager answered. The folder is /home/ann/Projects/Shop.kelvaster."_qs;
    f.set(sentence);
    f.timer->advanceTo(4000);
    EXPECT_EQ(f.message, sentence);
    f.timer->advanceTo(12000);
    EXPECT_EQ(f.message, std::nullopt);
}

// Every sentence stays a moment and a half to be noticed plus 60 ms for each of its letters, a slow
// reader's pace, so that a folder's name can be read to its end.
TEST(StatusPillTest, ALongSentenceStaysUntilASlowReaderHasReadItsEnd)
{
    const QString sentences[] = {
        u"No file manager answered. The folder is /tmp/w/run/AB.kelvaster."_qs,
        u"Saved Shop."_qs,
        u"Could not save Shop: the disk is full."_qs,
        u"No file manager answered. The folder is /home/ann/Projects/Customers and Quotes/Sales 2026.kelvaster."_qs,
    };
    for (const QString& sentence : sentences) {
        PillFixture f;
        f.set(sentence);
        const int read = std::min<int>(1500 + 60 * int(sentence.size()), 12000);
        f.timer->advanceTo(std::max(read, 2400) - 1);
        EXPECT_EQ(f.message, sentence);
        f.timer->advanceTo(12000);
        EXPECT_EQ(f.message, std::nullopt);
    }
}

TEST(StatusPillTest, ADifferentMessageStartsItsOwnWaitAndTheSameTextDoesNot)
{
    PillFixture different;
    different.set(u"Undo"_qs);
    different.clock->now = 1000;
    different.set(u"Redo"_qs);
    different.timer->advanceTo(2400);
    EXPECT_EQ(different.message, u"Redo"_qs);
    different.timer->advanceTo(3400);
    EXPECT_EQ(different.message, std::nullopt);

    PillFixture same;
    same.set(u"Undo"_qs);
    same.clock->now = 1000;
    same.set(u"Undo"_qs);
    same.timer->advanceTo(2400);
    EXPECT_EQ(same.message, std::nullopt);
}

TEST(StatusPillTest, EachKindOfMessageShowsItsOwnSymbol)
{
    using Kind = StatusPill::Kind;
    struct Case
    {
        QString message;
        Kind kind;
        QString symbol;
    };
    const Case cases[] = {{u"Saved My App"_qs, Kind::success, u"checkmark.circle.fill"_qs},
                          {u"Deleted the table Sales."_qs, Kind::success, u"checkmark.circle.fill"_qs},
                          {u"Undo"_qs, Kind::undo, u"arrow.uturn.backward"_qs},
                          {u"Redo"_qs, Kind::redo, u"arrow.uturn.forward"_qs},
                          {u"Reading 4 parts\u2026"_qs, Kind::progress, u"info.circle"_qs},
                          {u"Could not save: the disk is full"_qs, Kind::warning, u"exclamationmark.triangle.fill"_qs},
                          {u"Saved is a word this warning starts with"_qs, Kind::warning,
                           u"exclamationmark.triangle.fill"_qs}};
    for (const auto& c : cases) {
        PillFixture f;
        f.message = c.message;
        f.pill->setMessage(c.message, c.kind);
        EXPECT_EQ(f.pill->systemImage(), c.symbol) << c.message.toStdString();
        // The glyph shown is the symbol's own, not the warning's.
        const auto labels = f.pill->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), Symbol::glyph(c.symbol)) << c.message.toStdString();
    }
    // The same words told as another kind change the symbol.
    PillFixture f;
    f.pill->setMessage(u"Done"_qs, Kind::warning);
    f.pill->setMessage(u"Done"_qs, Kind::success);
    EXPECT_EQ(f.pill->systemImage(), u"checkmark.circle.fill"_qs);
}

// The store hands each message with its kind: what real commands say shows the symbol of what
// they did, whatever word the message starts with.
TEST(StatusPillTest, TheStoresCommandsSayWhatKindOfMessageTheyGive)
{
    auto screen = KScreen::make(u"Home"_qs, u"Home"_qs);
    auto detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    auto label = std::make_shared<KLabel>(u"Total"_qs, u"Sum"_qs);
    screen->scrollForm->fields = {label};
    DatabaseTable sales;
    sales.name = u"Sales"_qs;
    sales.columns = {DatabaseColumn{.name = u"Amount"_qs, .type = ColumnType::amount},
                     DatabaseColumn{.name = u"Day"_qs}};
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, {.screens = {screen, detail}});
    project->schema.tables = {sales};
    ProjectStore store(project, std::nullopt);
    PillFixture f;
    QObject::connect(&store, &ProjectStore::statusMessageChanged, f.pill.get(),
                     [&] { f.pill->setMessage(store.statusMessage(), store.statusKind()); });
    const QString done = u"checkmark.circle.fill"_qs;
    const QString warning = u"exclamationmark.triangle.fill"_qs;
    struct Case
    {
        const char* what;
        std::function<void()> command;
        QString message;
        QString symbol;
    };
    const Case cases[] = {
        {"a table deleted", [&] { store.deleteTable(store.project()->schema.tables.first()); },
         u"Deleted the table Sales."_qs, done},
        {"undone", [&] { store.undo(); }, u"Undo"_qs, u"arrow.uturn.backward"_qs},
        {"redone", [&] { store.redo(); }, u"Redo"_qs, u"arrow.uturn.forward"_qs},
        {"a control copied",
         [&] {
             store.select(store.project()->screens.first()->scrollForm->fields.first());
             store.copySelection();
         },
         u"Copied Total"_qs, done},
        {"a column named twice",
         [&] {
             store.undo();
             store.renameColumn(u"Day"_qs, u"amount"_qs, u"Sales"_qs);
         },
         u"Sales already has a column called Amount."_qs, warning},
        {"a screen removed", [&] { store.deleteScreen(store.project()->screens.last()); }, u"Removed Detail"_qs, done},
        {"the last screen kept", [&] { store.deleteScreen(store.project()->screens.first()); },
         u"An app needs at least one screen."_qs, warning},
    };
    for (const Case& c : cases) {
        c.command();
        EXPECT_EQ(store.statusMessage(), c.message) << c.what;
        EXPECT_EQ(f.pill->message(), c.message) << c.what;
        EXPECT_EQ(f.pill->systemImage(), c.symbol) << c.what;
    }
}

TEST(StatusPillTest, ItsShadowLooksAsADropShadowOfTheSameBlurAndOffset)
{
    // The pill on a light window, once with its own shadow and once with a drop shadow effect of
    // the same colour, blur and offset: a person sees no difference.
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF3, 0xEF));
    window.setPalette(palette);
    window.resize(520, 140);
    StatusPill pill({}, std::make_unique<test::ManualTimer>(std::make_shared<test::ManualClock>()), &window);
    pill.setMessage(u"Opened Vidozo — 23 screens, 29 tables, 4 areas"_qs, StatusPill::Kind::success);
    pill.move(40, 30);
    const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    auto* reference = new QGraphicsDropShadowEffect;
    reference->setColor(QColor(0, 0, 0, 64));
    reference->setBlurRadius(14);
    reference->setOffset(0, 5);
    pill.setGraphicsEffect(reference);
    const QImage dropped = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    ASSERT_EQ(own.size(), dropped.size());
    // Around the pill, where only the shadow falls, and over it, where the pill paints itself.
    int around = 0;
    int over = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QRgb a = own.pixel(x, y);
            const QRgb b = dropped.pixel(x, y);
            int& largest = pill.geometry().contains(x, y) ? over : around;
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    // A few levels of 255 where the two round differently (a shadow missing, or dropped or blurred
    // otherwise, differs by tens), and the pill's text drawn straight rather than through a picture.
    EXPECT_LE(around, 6);
    EXPECT_LE(over, 6);
    // The shadow is there: below the pill the window is darker than far from it.
    const QPoint below(pill.geometry().center().x(), pill.geometry().bottom() + 4);
    EXPECT_LT(qRed(own.pixel(below)), qRed(own.pixel(5, 5)) - 8);
}
