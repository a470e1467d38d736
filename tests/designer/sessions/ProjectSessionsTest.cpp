#include "designer/sessions/ProjectSessions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kv;

TEST(ProjectSessionsTest, FrontFollowsRegistrationAndFallsBackToTheLastRegistered)
{
    ProjectSessions sessions;
    EXPECT_EQ(sessions.front(), nullptr);
    ProjectStore a, b, c;
    const QUuid A = QUuid::createUuid(), B = QUuid::createUuid(), C = QUuid::createUuid();
    sessions.registerStore(&a, A);
    EXPECT_EQ(sessions.front(), &a);
    sessions.registerStore(&b, B);
    EXPECT_EQ(sessions.front(), &b);
    EXPECT_EQ(sessions.order(), (QList<QUuid>{A, B}));

    // Closing B while A is in front leaves A in front.
    sessions.setFrontID(A);
    sessions.registerStore(&c, C);
    sessions.setFrontID(A);
    sessions.close(B);
    EXPECT_EQ(sessions.frontID(), A);
    // Closing the front window hands the front to the last registered one.
    sessions.close(A);
    EXPECT_EQ(sessions.frontID(), C);
    EXPECT_EQ(sessions.storesInWindowOrder(), (QList<ProjectStore*>{&c}));
    // Closing an id that was never registered changes nothing.
    sessions.close(QUuid::createUuid());
    EXPECT_EQ(sessions.order(), (QList<QUuid>{C}));
    // A front id without a store falls back to the last store in window order.
    sessions.setFrontID(QUuid::createUuid());
    EXPECT_EQ(sessions.front(), &c);
}

TEST(ProjectSessionsTest, RegisteringTwiceKeepsOneEntryAndNotifiesOnlyOnChange)
{
    ProjectSessions sessions;
    ProjectStore first, second;
    const QUuid id = QUuid::createUuid();
    sessions.registerStore(&first, id);
    QSignalSpy order(&sessions, &ProjectSessions::orderChanged);
    QSignalSpy front(&sessions, &ProjectSessions::frontIDChanged);
    sessions.registerStore(&second, id);
    EXPECT_EQ(sessions.order().size(), 1);
    EXPECT_EQ(sessions.front(), &second);
    EXPECT_EQ(order.count(), 0);
    sessions.setFrontID(id);
    EXPECT_EQ(front.count(), 0);
}

TEST(ProjectSessionsTest, EqualLaunchesWaitUnderTheirOwnIds)
{
    ProjectSessions sessions;
    const ProjectSessions::Launch launch{ProjectSessions::Launch::Example{}};
    const QUuid first = sessions.enqueue(launch);
    const QUuid second = sessions.enqueue(launch);
    EXPECT_NE(first, second);
    EXPECT_EQ(sessions.takeLaunch(first), launch);
    EXPECT_EQ(sessions.takeLaunch(first), std::nullopt);
    EXPECT_TRUE(sessions.pending().contains(second));
}
