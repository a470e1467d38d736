#include "platform/PathSafety.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;

TEST(PathSafety, SingleComponents)
{
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {{"Customers", true}, {"Über uns.csv", true}, {"", false},  {".", false},
                          {"..", false},       {"a/b", false},         {"a\\b", false}, {"...", true}};
    for (const auto& c : cases)
        EXPECT_EQ(PathSafety::isSingleComponent(QString::fromUtf8(c.name)), c.ok) << c.name;
    EXPECT_FALSE(PathSafety::isSingleComponent(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

TEST(PathSafety, ResolvesInsideItsFolderOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("assets/sub"));
    const QString assets = dir.filePath(QStringLiteral("assets"));

    auto ok = PathSafety::resolveInside(assets, QStringLiteral("sub/logo.png"), QStringLiteral("The image"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, QDir(assets).filePath(QStringLiteral("sub/logo.png")));

    for (const char* bad : {"../secret.txt", "/etc/passwd", "sub/../../x", "a\\b", "", "./x"}) {
        auto refused = PathSafety::resolveInside(assets, QString::fromUtf8(bad), QStringLiteral("The image"));
        EXPECT_FALSE(refused.has_value()) << bad;
    }
    EXPECT_EQ(PathSafety::resolveInside(assets, QStringLiteral("../x"), QStringLiteral("The image")).error().description(),
              QStringLiteral("The image points outside its folder, so it is not used."));
}

TEST(PathSafety, RefusesSymlinksLeadingOut)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QFile target(outside.filePath(QStringLiteral("t.csv")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    ASSERT_TRUE(QFile::link(outside.path(), QDir(data).filePath(QStringLiteral("link"))));
    EXPECT_FALSE(PathSafety::resolveInside(data, QStringLiteral("link/t.csv"), QStringLiteral("The file")));
}
