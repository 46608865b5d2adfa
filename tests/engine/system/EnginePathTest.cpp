// Path helpers, folder creation and bounded string copies.
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

// Checks path and string helpers against tables of inputs and expected results, then against real
// folders in a temporary directory. The helpers that rewrite a path work in place, so table rows
// are first copied into a writable array. Buffer sizes matter throughout, but overflow is handled
// in two ways: path conversion returns 0 and leaves an empty string, while string copies keep what
// fits.
TEST(EnginePath, IsRelativePathLooksAtTheFirstTwoCharacters)
{
    // A lone backslash is relative but a backslash followed by x is not, because the decision
    // needs two characters. A drive needs a letter before the colon, so "1:x" counts as relative.
    const struct {
        const char* path;
        bool relative;
    } cases[] = {
        {"", true}, {"x", true}, {"\\", true}, {"..\\x", true}, {"data\\x.nif", true}, {"1:x", true},
        {"C:x", false}, {"c:\\x", false}, {"/x", false}, {"\\x", false}, {"\\\\server\\share", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
    }
    EXPECT_TRUE(IsRelativePath(nullptr));
}

TEST(EnginePath, AConfinedPathHasNoRootNoDriveAndNoDotDotFolder)
{
    // Only a whole component equal to ".." climbs out, so "a..b" passes, while "a/../x" is refused
    // even though it would fold to "x". "C:x" does not climb but names a drive, so not climbing is
    // not enough to be confined.
    const struct {
        const char* path;
        bool climbsOut;
        bool confined;
    } cases[] = {
        {"", false, true},
        {"x.vsh", false, true},
        {"Shaders/x.vsh", false, true},
        {"a..b\\..c", false, true},
        {"..", true, false},
        {"..\\x", true, false},
        {"a/../x", true, false},
        {"a\\..", true, false},
        {"C:x", false, false},
        {"c:\\x", false, false},
        {"\\x", false, false},
        {"/x", false, false},
        {"\\\\server\\share\\x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathClimbsOut(c.path), c.climbsOut) << c.path;
        EXPECT_EQ(IsConfinedPath(c.path), c.confined) << c.path;
    }
    EXPECT_FALSE(PathClimbsOut(nullptr));
    EXPECT_FALSE(IsConfinedPath(nullptr));
}

TEST(EnginePath, StandardizePathTurnsSlashesAndDropsDoubledSeparators)
{
    // A leading pair of separators marks a server path and survives, while later runs shrink to
    // one. The result reports whether the text changed, so a path already in standard form gives
    // false.
    const struct {
        const char* in;
        const char* out;
        bool changed;
    } cases[] = {
        {"a//b/", "a\\b\\", true},
        {"\\\\server\\share", "\\\\server\\share", false},
        {"//server//share", "\\\\server\\share", true},
        {"a\\\\\\b", "a\\b", true},
        {"C:\\data\\x.nif", "C:\\data\\x.nif", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        char path[64];
        std::strcpy(path, c.in);
        EXPECT_EQ(StandardizePath(path), c.changed) << c.in;
        EXPECT_STREQ(path, c.out) << c.in;
    }
    EXPECT_FALSE(StandardizePath(nullptr));
}

TEST(EnginePath, SkipPathRootFindsTheEndOfTheRoot)
{
    // For a server path the root ends after the server name, so the share is part of the rest.
    // With nothing after the root the result is an empty string, not null.
    const struct {
        const char* path;
        const char* rest;
    } cases[] = {
        {"\\\\server\\share\\x", "share\\x"}, {"\\\\server", ""}, {"\\x\\y", "x\\y"},
        {"C:x", "x"}, {"C:\\x", "x"}, {"x\\y", "x\\y"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(SkipPathRoot(c.path), c.rest) << c.path;
    }
}

TEST(EnginePath, DotAndDotDotDirectoriesFoldAway)
{
    // Each ".." removes the folder before it, but leading ones have nothing to remove and stay: in
    // "..\..\a\b\..\c" only "b" goes, leaving "..\..\a\c".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"x\\a\\..\\b", "x\\b"},
        {"a\\..\\b", "b"},
        {"..\\..\\a\\b\\..\\c", "..\\..\\a\\c"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"a/./b", "a\\b"},
        {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
        {"C:\\game\\data\\..\\Data\\x.nif", "C:\\game\\Data\\x.nif"},
    };
    for (const auto& c : cases) {
        char path[64];
        std::strcpy(path, c.in);
        RemoveDotDotDirectories(path);
        EXPECT_STREQ(path, c.out) << c.in;
    }
}

TEST(EnginePath, ConvertToAbsolutePathJoinsAndFoldsOrFailsEmpty)
{
    char out[64];
    // The result is the length without the terminator: "C:\game\Data\x.nif" has 18 characters. A
    // base that already ends in a separator gets no second one.
    EXPECT_EQ(ConvertToAbsolutePath(out, sizeof(out), "data\\..\\Data\\x.nif", "C:\\game"), 18u);
    EXPECT_STREQ(out, "C:\\game\\Data\\x.nif");
    EXPECT_EQ(ConvertToAbsolutePath(out, sizeof(out), "x.nif", "C:\\game\\"), 13u);
    EXPECT_STREQ(out, "C:\\game\\x.nif");

    char small[8] = "keep";
    // The joined path needs 13 characters plus a terminator, and the buffer has 8. The old text is
    // cleared so that it cannot be taken for a path.
    EXPECT_EQ(ConvertToAbsolutePath(small, sizeof(small), "x.nif", "C:\\game"), 0u);
    EXPECT_STREQ(small, "");

    char inPlace[16] = "a\\..\\b.nif";
    EXPECT_EQ(ConvertToAbsolutePathInPlace(inPlace, sizeof(inPlace), "C:\\g"), 10u);
    EXPECT_STREQ(inPlace, "C:\\g\\b.nif");
    char tooSmall[12] = "long\\name";
    // The buffer must hold the joined path, not just its input: here that is 19 characters plus a
    // terminator against 12. On failure the input is lost too.
    EXPECT_EQ(ConvertToAbsolutePathInPlace(tooSmall, sizeof(tooSmall), "C:\\folder"), 0u);
    EXPECT_STREQ(tooSmall, "");
}

TEST(EnginePath, AnEmptyBaseMeansTheCurrentFolder)
{
    test::TempDir dir;
    // Declared after the temporary folder and so destroyed before it, since Windows does not
    // delete a folder that is still current.
    test::ScopedCurrentDirectory cwd(dir.Path());
    char current[260];
    ASSERT_TRUE(GetCurrentDirectoryPath(current, sizeof(current)));
    std::string expected = std::string(current) + "\\x\\y.nif";

    char out[600];
    EXPECT_EQ(ConvertToAbsolutePath(out, sizeof(out), "x\\z\\..\\y.nif", nullptr), expected.size());
    EXPECT_EQ(std::string(out), expected);
    char path[600] = "x\\y.nif";
    EXPECT_EQ(MakeAbsoluteFromCurrentDirectory(path, sizeof(path)), expected.size());
    EXPECT_EQ(std::string(path), expected);
}

TEST(EngineCreateDirectoryTree, CreatesEveryMissingFolder)
{
    test::TempDir dir;
    // Mixed slashes and a trailing separator must not matter to the tree creation.
    std::string nested = dir.Narrow() + "\\a\\b/c\\";
    EXPECT_TRUE(EngineCreateDirectoryTree(nested.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    EXPECT_TRUE(EngineDirectoryExists((dir.Narrow() + "\\a\\b").c_str()));
    EXPECT_TRUE(EngineCreateDirectoryTree(nested.c_str())) << "an existing tree is fine";

    std::string tooLong = dir.Narrow() + "\\" + std::string(260, 'x');
    EXPECT_FALSE(EngineCreateDirectoryTree(tooLong.c_str()));

    dir.WriteFile("file", "x");
    EXPECT_FALSE(EngineCreateDirectoryTree((dir.Narrow() + "\\file\\sub").c_str())) << "a file is in the way";
}

TEST(EngineString, CopiesAndAppendsAreCutToTheBuffer)
{
    char buffer[8];
    EXPECT_EQ(EngineStrcpy(buffer, sizeof(buffer), "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    // Eight bytes hold seven characters and the terminator, so "abc" plus "defgh" loses its "h".
    // The cut is silent, and a further append to the full buffer changes nothing.
    EXPECT_STREQ(AppendString(buffer, sizeof(buffer), "defgh"), "abcdefg");
    EXPECT_STREQ(AppendString(buffer, sizeof(buffer), "z"), "abcdefg");
    EXPECT_STREQ(EngineStrcpy(buffer, sizeof(buffer), "0123456789"), "0123456");
    char bytes[4] = {1, 2, 3, 4};
    char copy[4] = {};
    EngineMemcpy(copy, bytes, 4);
    EXPECT_EQ(std::memcmp(copy, bytes, 4), 0);
}

TEST(EngineString, EqualNoCaseFoldsOnlyAsciiLettersAndNeverMatchesNull)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // "[" and "{" differ by the same bit 0x20 as upper and lower case letters, as do the bytes C4
    // and E4, so folding by that bit alone would match them wrongly.
    const Case cases[] = {
        {"ZEnable", "zenable", true}, {"", "", true},        {"abc", "abcd", false}, {"a_b", "A_B", true},
        {"[", "{", false},            {"\xC4", "\xE4", false}, {nullptr, "", false},   {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineStrEqualNoCase(c.a, c.b), c.equal) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
    }
}
