// cIni and the program's folder and title.
#include "net/ProgramPath.h"
#include "net/cIni.h"

#include "support/net/NetLogTail.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

// Checks how an ini path is chosen and how values survive a trip through the file, then the
// program's title and folder. A bare file name becomes a path under "./", a name with a drive is
// used as given, and no name falls back to the program's own. Since relative paths follow the
// current directory, the tests move into temporary folders before they write.
TEST(cIni, RoundTripsValuesInTheCurrentDirectory)
{
    test::TempDir kFolder;
    test::ScopedCurrentDirectory kInside(kFolder.Path());
    {
        // The inner scope ends this object before the file is read from disk below.
        cIni kIni("settings.ini");
        EXPECT_STREQ(kIni.GetPath(), "./settings.ini");
        kIni.SetInt("network", "port", 7029);
        kIni.SetInt("network", "offset", -15);
        EXPECT_EQ(kIni.GetInt("network", "port"), 7029);
        EXPECT_EQ(kIni.GetInt("network", "offset"), -15);
        // Numbers are stored as text, so the same value can be read either way. A missing value
        // reads as 0 or as an empty string.
        EXPECT_STREQ(kIni.GetString("network", "port"), "7029");
        EXPECT_EQ(kIni.GetInt("network", "missing"), 0);
        EXPECT_STREQ(kIni.GetString("other", "missing"), "");
    }
    const std::string kFile = test::ReadFileBytes(kFolder / "settings.ini");
    EXPECT_NE(kFile.find("[network]"), std::string::npos) << kFile;
    EXPECT_NE(kFile.find("port=7029"), std::string::npos) << kFile;
}

TEST(cIni, UsesANameWithADriveAsThePath)
{
    test::TempDir kFolder;
    kFolder.WriteFile("given.ini", std::string("[network]\r\nip=127.0.0.1\r\nport=7029\r\n"));
    const std::string kPath = (kFolder / "given.ini").string();
    // The colon is what this case depends on: without a drive in the path the test would exercise
    // the relative form.
    ASSERT_NE(kPath.find(':'), std::string::npos);

    cIni kIni(kPath.c_str());
    EXPECT_EQ(kPath, kIni.GetPath());
    EXPECT_STREQ(kIni.GetString("network", "ip"), "127.0.0.1");
    EXPECT_EQ(kIni.GetInt("network", "port"), 7029);
}

TEST(cIni, WithoutANameUsesTheIniNamedLikeTheProgram)
{
    // Built before the directory changes, yet the file appears in the new one: the relative path
    // is resolved when a value is written.
    cIni kIni;
    EXPECT_STREQ(kIni.GetPath(), "./test_net.ini");

    test::TempDir kFolder;
    test::ScopedCurrentDirectory kInside(kFolder.Path());
    kIni.SetInt("s", "k", 3);
    EXPECT_TRUE(std::filesystem::exists(kFolder / "test_net.ini"));
}

TEST(ProgramPath, TitleIsTheProgramFileName)
{
    EXPECT_STREQ(GetProgramTitle(), "./test_net.exe");
    // Compares the two pointers, not the text.
    EXPECT_EQ(GetProgramTitle(), GetProgramTitle()) << "built once and kept";
    char szTitle[64];
    CopyProgramTitle(szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "./test_net.exe");
    // Room for four characters and the terminator, so the title is cut to "./te".
    char szShort[5];
    CopyProgramTitle(szShort, sizeof(szShort));
    EXPECT_STREQ(szShort, "./te");
}

TEST(ProgramPath, SetCurDirMovesToTheProgramFolderAndLogsIt)
{
    test::TempDir kElsewhere;
    test::ScopedCurrentDirectory kInside(kElsewhere.Path());
    nettest::LogTail kTail;
    // The current directory was moved elsewhere first, so ending in the program's folder is the
    // work of this call.
    SetCurDir2ExeFilePos();

    char szModule[MAX_PATH];
    GetModuleFileNameA(nullptr, szModule, MAX_PATH);
    const std::string kFolder = std::filesystem::path(szModule).parent_path().string();
    char szCurrent[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szCurrent);
    EXPECT_EQ(std::string(szCurrent), kFolder);

    // The log doubles backslashes, so C:\a is expected as C:\\a.
    std::string kDoubled;
    for (char c : kFolder)
        kDoubled += (c == '\\') ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(kTail.Tail(), "SetCurDir2ExeFilePos TARGET(" + kDoubled + ")\r\n");
}
