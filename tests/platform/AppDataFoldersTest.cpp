/*
 * Points the data and temporary folder variables at throwaway directories and checks where the
 * program's folders land, when they are made, who may enter them and what is refused. The first
 * test compares path() with ensure(): the one only names a folder, the other makes it. The second
 * calls privateTemporaryFolder() again and again on one name while the entry under that name
 * changes, so its steps depend on their order.
 */
#include "platform/AppDataFolders.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using kv::test::ScopedEnv;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &info);
    // The mask drops the file type bits, so the result compares directly with 0700. Because lstat
    // does not follow links, a link would give its own mode. If the call fails, the zeroed struct
    // gives 0, which no caller expects.
    return info.st_mode & 0777;
}

} // namespace

TEST(AppDataFolders, LiveUnderTheUsersDataFolder)
{
    QTemporaryDir data;
    ScopedEnv env("XDG_DATA_HOME", QFile::encodeName(data.path()));
    struct Case
    {
        AppDataFolders::Folder folder;
        const char* name;
    };
    const Case cases[] = {{AppDataFolders::Folder::samples, "Samples"},
                          {AppDataFolders::Folder::remote, "Remote"},
                          {AppDataFolders::Folder::reports, "Reports"},
                          {AppDataFolders::Folder::player, "Player"},
                          {AppDataFolders::Folder::unsaved, "Unsaved"}};
    EXPECT_EQ(AppDataFolders::root(), data.path() + u"/Kelvaster Zoruri"_qs);
    for (const auto& c : cases) {
        const QString expected = data.path() + u"/Kelvaster Zoruri/"_qs + QString::fromUtf8(c.name);
        EXPECT_EQ(AppDataFolders::path(c.folder), expected);
        // Must come before ensure(), as it shows that asking for the path made nothing.
        EXPECT_FALSE(QFileInfo::exists(expected));
        EXPECT_EQ(AppDataFolders::ensure(c.folder), expected);
        EXPECT_TRUE(QFileInfo(expected).isDir());
        // Only this user may look into the designer's folders, the one above them included.
        for (const QString& made : {expected, AppDataFolders::root()})
            EXPECT_EQ(QFileInfo(made).permissions() &
                          (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                           QFile::WriteOther | QFile::ExeOther),
                      QFile::Permissions())
                << made.toStdString();
    }

    // A file where the folder belongs is reported, not used.
    QDir(data.path()).mkpath(u"blocked"_qs);
    // A plain file takes the name of the root folder, so no folder can be made beneath it,
    // whatever rights the user running the test has.
    QFile file(data.filePath(u"blocked/Kelvaster Zoruri"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScopedEnv blocked("XDG_DATA_HOME", QFile::encodeName(data.filePath(u"blocked"_qs)));
    const auto refused = AppDataFolders::ensure(AppDataFolders::Folder::remote);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(),
              u"The folder “%1/blocked/Kelvaster Zoruri/Remote” could not be made."_qs.arg(data.path()));
}

TEST(AppDataFolders, TemporaryWorkIsPrivate)
{
    QTemporaryDir tmp;
    ScopedEnv env("TMPDIR", QFile::encodeName(tmp.path()));
    // The name ends in the numeric user id, so user 1000 gets kelvaster-zoruri-1000 and two users
    // sharing a temporary directory do not meet.
    const QString expected = tmp.path() + u"/kelvaster-zoruri-%1"_qs.arg(::getuid());

    const auto made = AppDataFolders::privateTemporaryFolder();
    ASSERT_TRUE(made) << made.error().description().toStdString();
    EXPECT_EQ(*made, expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    // Opened up by someone: closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0777), 0);
    EXPECT_EQ(AppDataFolders::privateTemporaryFolder(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    // Where the tests may hand the folder to someone else, a folder of another user is refused.
    if (::getuid() == 0) {
        // Only root can give a folder away, hence the condition. Root could still write into it,
        // so the refusal has to come from comparing the owner, not from a failed access.
        ASSERT_EQ(::chown(QFile::encodeName(expected).constData(), 65534, 65534), 0);
        auto foreign = AppDataFolders::privateTemporaryFolder();
        ASSERT_FALSE(foreign);
        EXPECT_EQ(foreign.error().description(),
                  u"The temporary folder “%1” cannot be used: it belongs to another user."_qs.arg(expected));
    }

    // A link or a file prepared under the name is refused.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    // The link leads to a real folder of the same user, so a check that followed it would find
    // nothing wrong. The link itself has to be noticed.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected));
    auto refused = AppDataFolders::privateTemporaryFolder();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(),
              u"The temporary folder “%1” cannot be used: it is not a folder."_qs.arg(expected));

    // Removes the link and not the folder it leads to, which frees the name for the plain file
    // made next.
    ASSERT_TRUE(QFile::remove(expected));
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(AppDataFolders::privateTemporaryFolder());
}
