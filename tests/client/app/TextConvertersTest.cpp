/*
 * Checks the conversions between wide text, UTF-8 and code page 949. The converters are called
 * directly first, then through the base library's ConvertToMultiByte and ConvertToWide, which
 * reach them only between InstallAppText and RemoveAppText.
 */
#include "client/app/services/TextConverters.h"
#include "client/app/AppInstall.h"

#include "base/StringConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The same five characters in three encodings: 9 bytes in UTF-8, where a Hangul syllable takes
// three, and 7 in code page 949, where it takes two.
const std::string kUtf8 = "\xED\x95\x9C\xEA\xB8\x80 ok"; // "한글 ok"
const std::string kCp949 = "\xC7\xD1\xB1\xDB ok";
const std::wstring kWide = L"한글 ok";

TEST(TextConverters, ConvertWholeTexts)
{
    std::string narrow = "old";
    WideToUtf8(kWide, narrow);
    EXPECT_EQ(kUtf8, narrow);
    WideToCp949(kWide, narrow);
    EXPECT_EQ(kCp949, narrow);
    std::wstring wide = L"old";
    Utf8ToWide(kUtf8, wide);
    EXPECT_EQ(kWide, wide);
    Cp949ToWide(kCp949, wide);
    EXPECT_EQ(kWide, wide);
    Cp949ToWide(std::string("a\0b", 3), wide);
    EXPECT_EQ(std::wstring(L"a\0b", 3), wide) << "explicit lengths: an inner zero is converted too";
}

TEST(TextConverters, AnEmptySourceLeavesTheDestination)
{
    // An empty source is no way to clear a string: the old content stays.
    std::string narrow = "kept";
    WideToUtf8(L"", narrow);
    WideToCp949(L"", narrow);
    EXPECT_EQ("kept", narrow);
    std::wstring wide = L"kept";
    Utf8ToWide("", wide);
    Cp949ToWide("", wide);
    EXPECT_EQ(L"kept", wide);
}

TEST(TextConverters, InstalledTheyServeTheWholeProgram)
{
    InstallAppText();
    std::string narrow;
    ConvertToMultiByte(kWide, narrow);
    EXPECT_EQ(kCp949, narrow);
    std::wstring wide;
    ConvertToWide(wide, kCp949);
    EXPECT_EQ(kWide, wide);
    // The installation is process-wide, so it is undone here.
    RemoveAppText();
    std::wstring unchanged = L"kept";
    ConvertToWide(unchanged, kCp949);
    EXPECT_EQ(L"kept", unchanged) << "removed: the base converter leaves the output";
}

} // namespace
