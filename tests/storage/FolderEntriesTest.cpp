// Putting two entries in each other's places at one instant.

#include "storage/FolderEntries.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;
using kv::test::readFile;
using kv::test::writeFile;

TEST(FolderEntries, ExchangeSwapsTwoFoldersWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a"_qs);
    const QString b = dir.filePath(u"b"_qs);
    writeFile(a + u"/new.txt"_qs, "new");
    writeFile(b + u"/old.txt"_qs, "old");
    ASSERT_TRUE(FolderEntries::exchange(a, b));
    EXPECT_EQ(readFile(b + u"/new.txt"_qs), QByteArray("new"));
    EXPECT_EQ(readFile(a + u"/old.txt"_qs), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(b + u"/old.txt"_qs));
}

TEST(FolderEntries, ExchangeWithNothingThereMovesNothing)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a"_qs);
    writeFile(a + u"/new.txt"_qs, "new");
    EXPECT_FALSE(FolderEntries::exchange(a, dir.filePath(u"missing"_qs)));
    EXPECT_EQ(readFile(a + u"/new.txt"_qs), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"missing"_qs)));
}
