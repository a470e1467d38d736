// The keychain and the system's voice are modules the program opens on first use: built beside the
// program, each opens with every symbol it needs found and offers its entries.

#include "platform/ProgramModule.h"
#include "platform/SharedLibrary.h"

#include "support/QStringPrinting.h"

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
