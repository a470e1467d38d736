// The designer program opens its web engine module with the first web page on the document board.

#include "app/WebModule.h"

#include "support/QStringPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

TEST(WebModuleTest, TheModuleBuiltBesideTheProgramOpensWithEverySymbolFound)
{
    // Every symbol is resolved as the module opens: those it takes from the program (the board's web
    // page view) are found, or it would not open.
    const auto maker = WebModule::open({QStringLiteral(KV_WEB_MODULE_FOLDER)});
    ASSERT_TRUE(maker.has_value()) << maker.error().toStdString();
    EXPECT_TRUE(static_cast<bool>(*maker));
}

TEST(WebModuleTest, AMissingModuleIsSaidWithTheFoldersLookedIn)
{
    QTemporaryDir empty;
    const auto maker = WebModule::open({empty.path()});
    ASSERT_FALSE(maker.has_value());
    EXPECT_EQ(maker.error(), u"The web engine module kelvaster-web.so is not installed beside the program ("_qs +
                                 empty.path() + u")."_qs);
}

TEST(WebModuleTest, TheProgramLooksInItsOwnFolderAndTheInstalledLibraryFolder)
{
    const QStringList folders = WebModule::folders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
    EXPECT_TRUE(folders[1].startsWith(QCoreApplication::applicationDirPath() + u'/')) << folders[1].toStdString();
    EXPECT_TRUE(folders[1].endsWith(u"/kelvaster"_qs)) << folders[1].toStdString();
}
