/*
 * Checks the rules that keep a name or a relative path within a given folder. Text alone decides
 * isSingleComponent() and isPlainRelative(), while resolveInside() also looks at the disk, so a
 * path that reads as harmless is still refused when a link leads it out.
 */
#include "platform/PathSafety.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;

TEST(PathSafety, SingleComponents)
{
    struct Case
    {
        const char* name;
        bool ok;
    };
    // Only "." and ".." are special among names of dots, so "..." passes. A backslash is refused
    // like a slash.
    const Case cases[] = {{"Customers", true}, {"Über uns.csv", true}, {"", false},     {".", false},
                          {"..", false},       {"a/b", false},         {"a\\b", false}, {"...", true}};
    for (const auto& c : cases)
        EXPECT_EQ(PathSafety::isSingleComponent(QString::fromUtf8(c.name)), c.ok) << c.name;
    // Built from a QChar because a C string in the table above would end at the null character.
    EXPECT_FALSE(PathSafety::isSingleComponent(u"a"_qs + QChar(0) + u"b"_qs));
}

TEST(PathSafety, ResolvesInsideItsFolderOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(u"assets/sub"_qs);
    const QString assets = dir.filePath(u"assets"_qs);

    // Only the folder sub exists; the image was never made, so a path can be resolved before its
    // file is there.
    auto ok = PathSafety::resolveInside(assets, u"sub/logo.png"_qs, u"The image"_qs);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, QDir(assets).filePath(u"sub/logo.png"_qs));

    // Leaving the folder is not the only ground for refusal: "./x" and "sub/." stay inside but
    // have a dot component.
    for (const char* bad : {"../secret.txt", "/etc/passwd", "sub/../../x", "a\\b", "", "./x", "/", "sub/."}) {
        auto refused = PathSafety::resolveInside(assets, QString::fromUtf8(bad), u"The image"_qs);
        EXPECT_FALSE(refused.has_value()) << bad;
        // The names refused before any link is followed are the ones that are not plain.
        EXPECT_FALSE(PathSafety::isPlainRelative(QString::fromUtf8(bad))) << bad;
    }
    // Two dots within a longer component, as in "c..d", are allowed.
    for (const QString& plain : {u"sub/logo.png"_qs, u"Screens/HomeScreen.swift"_qs, u"a b/c..d"_qs})
        EXPECT_TRUE(PathSafety::isPlainRelative(plain)) << plain.toStdString();
    EXPECT_FALSE(PathSafety::isPlainRelative(u"nul\u0000inside"_qs));
    EXPECT_EQ(PathSafety::resolveInside(assets, u"../x"_qs, u"The image"_qs).error().description(),
              u"The image points outside its folder, so it is not used."_qs);
}

TEST(PathSafety, RefusesSymlinksLeadingOut)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QDir(dir.path()).mkpath(u"data"_qs);
    const QString data = dir.filePath(u"data"_qs);
    // The file really exists behind the link, so the refusal below cannot be put down to a missing
    // target.
    QFile target(outside.filePath(u"t.csv"_qs));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    ASSERT_TRUE(QFile::link(outside.path(), QDir(data).filePath(u"link"_qs)));
    EXPECT_FALSE(PathSafety::resolveInside(data, u"link/t.csv"_qs, u"The file"_qs));
}
