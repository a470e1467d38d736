// The program's own modules are found beside the program or in the installed library folder, and
// a missing one is said with the folders looked in.

#include "platform/ProgramModule.h"

#include "support/QStringPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

// Builds two folders and asks locate() for three modules: one held properly only by the second
// folder, one held by both and one held by neither.
TEST(ProgramModuleTest, TheFirstFolderHoldingTheModuleIsTakenAndAMissingOneIsSaid)
{
    QTemporaryDir root;
    const QString first = root.filePath(u"first"_qs);
    const QString second = root.filePath(u"second"_qs);
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    // Leaves an empty file, closed when the QFile goes out of scope. That is enough because
    // locate() only finds a module and does not load it.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(second + u"/kelvaster-speech.so"_qs));
    // A folder of the module's name is not the module.
    ASSERT_TRUE(QDir().mkpath(first + u"/kelvaster-speech.so"_qs));

    const auto found = ProgramModule::locate(u"speech"_qs, {first, second});
    ASSERT_TRUE(found.has_value()) << found.error().toStdString();
    // The result is a canonical path, so the expected one is made canonical too; otherwise a link
    // in the temporary directory's own path would make them differ.
    EXPECT_EQ(*found, QFileInfo(second + u"/kelvaster-speech.so"_qs).canonicalFilePath());

    ASSERT_TRUE(touch(first + u"/kelvaster-keychain.so"_qs));
    ASSERT_TRUE(touch(second + u"/kelvaster-keychain.so"_qs));
    // With the module in both folders, the order of the list decides.
    EXPECT_EQ(ProgramModule::locate(u"keychain"_qs, {first, second}),
              QFileInfo(first + u"/kelvaster-keychain.so"_qs).canonicalFilePath());

    // The message names the folders in the order they were given.
    const auto missing = ProgramModule::locate(u"pdf"_qs, {first, second});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), u"The module kelvaster-pdf.so is not installed beside the program ("_qs +
                                   first + u", "_qs + second + u")."_qs);
}

TEST(ProgramModuleTest, TheProgramLooksInItsOwnFolderAndTheInstalledLibraryFolder)
{
    const QStringList folders = ProgramModule::folders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
    // The slash matters: without it, a sibling folder whose name merely begins like the program's
    // folder would pass. The library folder is thus written starting from the program's own.
    EXPECT_TRUE(folders[1].startsWith(QCoreApplication::applicationDirPath() + u'/'))
        << folders[1].toStdString();
    EXPECT_TRUE(folders[1].endsWith(u"/kelvaster"_qs)) << folders[1].toStdString();
}
