/*
 * Exercises the log file on disk: Open settles the path under Log, WriteTextLog formats a wide
 * line and appends it in code page 949, and Delete removes the file. The tests run in a temporary
 * current folder because the log path is relative, then compare the bytes or files they find
 * there.
 */
#include "base/CsLogFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::filesystem::path(text).string();
}

TEST(CsLogFile, AppendsCodePage949LinesWithCrLf)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());

    CsLogFile log;
    // The first flag puts a stamp in the name, the second creates the file at once, still empty.
    log.Open(L"CriticalLog", false, true);
    EXPECT_EQ(L"Log\\CriticalLog.txt", std::wstring(log.GetPath()));
    ASSERT_TRUE(std::filesystem::exists(folder / "Log" / "CriticalLog.txt"));
    EXPECT_EQ("", test::ReadFileBytes(folder / "Log" / "CriticalLog.txt"));

    WriteTextLog(&log, L"g_Dumper Create");
    WriteTextLog(&log, L"인벤정렬실패 : Src = %d, Dest = %d", 3, 17);
    EXPECT_EQ("g_Dumper Create\r\n"
              "\xC0\xCE\xBA\xA5\xC1\xA4\xB7\xC4\xBD\xC7\xC6\xD0 : Src = 3, Dest = 17\r\n",
              test::ReadFileBytes(folder / "Log" / "CriticalLog.txt"));
}

TEST(CsLogFile, CutsLongLinesWithoutSplittingACharacter)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    CsLogFile log;
    log.Open(L"Long", false, false);
    WriteTextLog(&log, L"x%s", std::wstring(400, L'가').c_str()); // 1 + 800 bytes in code page 949
    const std::string bytes = test::ReadFileBytes(folder / "Log" / "Long.txt");
    // The "x" takes 1 byte and 255 characters take 510, which makes 511; a 256th would need 513.
    ASSERT_EQ(511u + 2u, bytes.size()) << "one byte, 255 double-byte characters, CR LF";
    EXPECT_EQ("\r\n", bytes.substr(511));
    EXPECT_EQ("\xB0\xA1", bytes.substr(509, 2));
}

TEST(CsLogFile, KeepsTheFirstPathAndStampsNames)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    CsLogFile log;
    log.Open(L"Report", true, false);
    const std::wstring first = log.GetPath();
    EXPECT_TRUE(std::regex_match(Narrow(first), std::regex(R"(Log\\Report_\d{4}_\d{6}_\d{3}\.txt)"))) << Narrow(first);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / Narrow(first))) << "not created without the flag";
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Log"));

    // The path is settled by the first Open, so this one creates nothing although its create flag
    // is set.
    log.Open(L"Other", false, true);
    EXPECT_EQ(first, log.GetPath());
    EXPECT_FALSE(std::filesystem::exists(folder / "Log" / "Other.txt"));

    // The first write creates the file that Open left out.
    WriteTextLog(&log, L"line");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / Narrow(first)));
    log.Delete();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / Narrow(first)));
}

TEST(CsLogFile, WritesNothingBeforeOpen)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    CsLogFile log;
    WriteTextLog(&log, L"lost");
    WriteTextLog(nullptr, L"lost");
    // Even the folder is missing, because making it is part of Open.
    EXPECT_FALSE(std::filesystem::exists(folder / "Log"));
}

} // namespace
