#include "designer/kit/StatusPill.h"

#include "designer/ManualTimer.h"
#include "designer/kit/Symbol.h"

#include <QLabel>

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
    struct Case
    {
        QString message;
        QString symbol;
    };
    const Case cases[] = {{u"Saved My App"_qs, u"checkmark.circle.fill"_qs},
                          {u"Opened Orders"_qs, u"checkmark.circle.fill"_qs},
                          {u"Imported Sales."_qs, u"checkmark.circle.fill"_qs},
                          {u"Added Report"_qs, u"checkmark.circle.fill"_qs},
                          {u"Undo"_qs, u"arrow.uturn.backward"_qs},
                          {u"Redo"_qs, u"arrow.uturn.forward"_qs},
                          {u"Reading 4 parts\u2026"_qs, u"info.circle"_qs},
                          {u"Could not save: the disk is full"_qs, u"exclamationmark.triangle.fill"_qs},
                          {u"Undoing is not possible"_qs, u"exclamationmark.triangle.fill"_qs},
                          {u"Save the project first, then images have somewhere to live."_qs,
                           u"exclamationmark.triangle.fill"_qs}};
    for (const auto& c : cases) {
        PillFixture f;
        f.set(c.message);
        EXPECT_EQ(f.pill->systemImage(), c.symbol) << c.message.toStdString();
        // The glyph shown is the symbol's own, not the warning's.
        const auto labels = f.pill->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), Symbol::glyph(c.symbol)) << c.message.toStdString();
    }
}
