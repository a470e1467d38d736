/*
 * Loads libraries at run time and fills function pointers by name, checking both the success and
 * the wording of each failure. A SharedLibrary is constructed without an error even for an absent
 * file; bind() is where the failure comes out.
 */
#include "platform/SharedLibrary.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace kv;

TEST(SharedLibraryTest, AMissingLibraryIsSaidWithTheServiceThatNeedsIt)
{
    SharedLibrary library("libkelvaster-absent.so.7", u"Reading aloud"_qs);
    void (*function)() = nullptr;
    const auto bound = library.bind({KV_LIBRARY_FUNCTION(function)});
    ASSERT_FALSE(bound.has_value());
    // Only the beginning and end are compared, leaving the text between them open.
    EXPECT_TRUE(bound.error().startsWith(
        u"Reading aloud needs the library libkelvaster-absent.so.7, which could not be loaded"_qs))
        << bound.error().toStdString();
    EXPECT_TRUE(bound.error().endsWith(u"Install it to use this."_qs)) << bound.error().toStdString();
    EXPECT_FALSE(library.isOpen());
    EXPECT_EQ(function, nullptr);
    // Asked again, it says the same without trying again.
    EXPECT_EQ(library.open().error(), bound.error());
}

TEST(SharedLibraryTest, FunctionsAreFoundByNameAndMissingOnesAreNamed)
{
    SharedLibrary library("libz.so.1", u"Compression"_qs);
    // Inside decltype the name still means the function from zlib.h; the local pointer hides it
    // only from its declarator on. The pointer must keep that name, since the library is searched
    // for it.
    decltype(&zlibVersion) zlibVersion = nullptr;
    decltype(&crc32) crc32 = nullptr;
    ASSERT_TRUE(library.bind({KV_LIBRARY_FUNCTION(zlibVersion), KV_LIBRARY_FUNCTION(crc32)}).has_value());
    ASSERT_NE(zlibVersion, nullptr);
    EXPECT_STREQ(zlibVersion(), ZLIB_VERSION);
    const unsigned char text[] = "123456789";
    // The check value of the standard CRC-32 over "123456789".
    EXPECT_EQ(crc32(0, text, 9), 0xCBF43926u);
    EXPECT_TRUE(library.isOpen());
    EXPECT_TRUE(SharedLibrary::isLoadedInProcess("libz.so.1"));

    // Both names are absent so that the message shows every missing function is gathered, not just
    // the first.
    void (*kelvasterAbsentOne)() = nullptr;
    void (*kelvasterAbsentTwo)() = nullptr;
    const auto bound =
        library.bind({KV_LIBRARY_FUNCTION(kelvasterAbsentOne), KV_LIBRARY_FUNCTION(kelvasterAbsentTwo)});
    ASSERT_FALSE(bound.has_value());
    EXPECT_EQ(bound.error(), u"Compression cannot use the library libz.so.1: it lacks kelvasterAbsentOne, "
                             u"kelvasterAbsentTwo."_qs);
    EXPECT_FALSE(SharedLibrary::isLoadedInProcess("libkelvaster-absent.so.7"));
}
