#include "store/ChangeMarks.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(ChangeMarksTest, TheOutermostBatchGivesOneMarkOfWhatItsMarksTouched)
{
    const QUuid one = QUuid::createUuid();
    const QUuid two = QUuid::createUuid();
    using Marks = QList<std::optional<QUuid>>;
    struct Case
    {
        const char* what;
        Marks marks;
        std::optional<ChangeMarks::Mark> expected;
    };
    const Case cases[] = {
        {"nothing marked", {}, std::nullopt},
        {"one screen", {one}, ChangeMarks::Mark{one}},
        {"one screen twice", {one, one}, ChangeMarks::Mark{one}},
        {"two screens", {one, two}, ChangeMarks::Mark{std::nullopt}},
        {"a screen, then everything", {one, std::nullopt}, ChangeMarks::Mark{std::nullopt}},
        {"everything, then a screen", {std::nullopt, one}, ChangeMarks::Mark{std::nullopt}},
    };
    for (const Case& c : cases) {
        ChangeMarks marks;
        marks.open();
        marks.open();
        for (const auto& mark : c.marks)
            marks.note(mark);
        EXPECT_EQ(marks.close(), std::nullopt) << c.what << ": the inner batch marks nothing";
        EXPECT_TRUE(marks.isOpen());
        EXPECT_EQ(marks.close(), c.expected) << c.what;
        EXPECT_FALSE(marks.isOpen());
    }
}

TEST(ChangeMarksTest, ABatchStartsEmptyAfterTheOneBefore)
{
    ChangeMarks marks;
    marks.open();
    marks.note(std::nullopt);
    ASSERT_TRUE(marks.close());
    marks.open();
    EXPECT_EQ(marks.close(), std::nullopt);
    EXPECT_EQ(marks.close(), std::nullopt) << "a close without an open";
}
