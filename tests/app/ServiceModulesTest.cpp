// The keychain, the system's voice and the document board's web engine are modules the program opens
// on first use: built beside the program, each opens with every symbol it needs found and offers its
// entries; one that is missing is said with the folders looked in.

#include "app/WebModule.h"
#include "platform/ProgramModule.h"
#include "platform/SharedLibrary.h"

#include "support/QStringPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

TEST(ServiceModulesTest, EachModuleBuiltBesideTheProgramOpensAndOffersItsEntries)
{
    const struct
    {
        const char* service;
        std::vector<const char*> entries;
    } modules[] = {{"keychain", {"kelvaster_keychain_run"}},
                   {"speech", {"kelvaster_speech_make", "kelvaster_speech_say"}}};
    for (const auto& module : modules) {
        SCOPED_TRACE(module.service);
        const auto path =
            ProgramModule::locate(QString::fromLatin1(module.service), {QStringLiteral(KV_PROGRAM_FOLDER)});
        ASSERT_TRUE(path.has_value()) << path.error().toStdString();
        SharedLibrary library(*path, u"A test"_qs);
        const auto opened = library.open();
        ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
        for (const char* entry : module.entries)
            EXPECT_NE(library.function<void>(entry), nullptr) << entry;
    }
}

TEST(ServiceModulesTest, TheWebModuleBuiltBesideTheProgramMakesWebPageViews)
{
    // Every symbol is resolved as the module opens: those it takes from the program (the board's web
    // page view) are found, or it would not open.
    const auto maker = WebModule::open({QStringLiteral(KV_WEB_MODULE_FOLDER)});
    ASSERT_TRUE(maker.has_value()) << maker.error().toStdString();
    EXPECT_TRUE(static_cast<bool>(*maker));
}

TEST(ServiceModulesTest, AMissingWebModuleIsSaidWithTheFoldersLookedIn)
{
    QTemporaryDir empty;
    const auto maker = WebModule::open({empty.path()});
    ASSERT_FALSE(maker.has_value());
    EXPECT_EQ(maker.error(),
              u"The module kelvaster-web.so is not installed beside the program ("_qs + empty.path() + u")."_qs);
}
