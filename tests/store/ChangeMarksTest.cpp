/*
 * Checks how nested batches of change marks fold into one. Notes made while batches are open are
 * gathered, an inner close hands back nothing, and the outermost close hands back the combined
 * mark. The cases cover joining screens, the mark of everything swallowing the rest in either
 * order, and a batch in which nothing was noted.
 */
#include "store/ChangeMarks.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(ChangeMarksTest, TheOutermostBatchGivesOneMarkOfWhatItsMarksTouched)
{
    const QUuid one = QUuid::createUuid();
    const QUuid two = QUuid::createUuid();
    using Mark = ChangeMarks::Mark;
    const Mark all = Mark::everything();
    // A mark with no screens is still a mark: noted alone it comes back as itself, not as nullopt,
    // and beside a screen's mark it adds nothing.
    const Mark beside = Mark::of({});
    struct Case
    {
        const char* what;
        QList<Mark> marks;
        std::optional<Mark> expected;
    };
    const Case cases[] = {
        {"nothing marked", {}, std::nullopt},
        {"one screen", {Mark::of({one})}, Mark::of({one})},
        {"one screen twice", {Mark::of({one}), Mark::of({one})}, Mark::of({one})},
        {"two screens", {Mark::of({one}), Mark::of({two})}, Mark::of({one, two})},
        {"the project's own parts, then a screen", {beside, Mark::of({one})}, Mark::of({one})},
        {"the project's own parts alone", {beside, beside}, beside},
        {"a screen, then everything", {Mark::of({one}), all}, all},
        {"everything, then a screen", {all, Mark::of({one})}, all},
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
    marks.note(ChangeMarks::Mark::everything());
    ASSERT_TRUE(marks.close());
    // The mark of everything noted in the first batch must not reach this one.
    marks.open();
    EXPECT_EQ(marks.close(), std::nullopt);
    EXPECT_EQ(marks.close(), std::nullopt) << "a close without an open";
}
