/*
 * Checks the path helpers: splitting names and parents, creating and deleting folder trees, making
 * paths relative, and judging names and locations. The text helpers run through tables of inputs
 * and expected results. The others work on a temporary folder and look at the disk afterwards,
 * partly because a return value alone doesn't tell success from failure.
 */
#include "base/PathUtil.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

TEST(PathUtil, GetFileNamePartTakesTheTextAfterTheLastSeparator)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"readme.txt", "readme.txt"},
        {"Data\\Model\\a.nif", "a.nif"},
        {"Data/Model\\b.nif", "b.nif"},
        {"Data\\Model/c", "c"},
        {"Data\\", ""},
        {"", ""},
    };
    // Both kinds of slash separate, and the last one of either kind wins; a path that ends in one
    // has an empty name.
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, GetFileNamePart(c.path)) << c.path;
}

TEST(PathUtil, GetParentPathFollowsTheDotAndFolderRules)
{
    const struct {
        const char* path;
        bool folder;
        const char* expected;
    } cases[] = {
        {"Data\\Pack01.hf", false, "Data"},
        {"readme", false, "readme"},
        {"readme.txt", false, ".\\"},
        {"Data\\Model\\a.nif", false, "Data\\Model"},
        {"Data/Model/a.nif", false, "Data/Model"},
        {"Data\\Model", false, "Data\\Model"},    // no dot: nothing qualifies
        {"Data\\Model", true, "Data"},
        {"Data\\Model\\", true, "Data\\Model"},
        {"Data", true, ".\\"},
        {"a.b\\c", false, ".\\"},                  // the separator before the dot does not count
    };
    // Without the folder flag the cut is at the last separator before the last dot. "a.b\c" has
    // its dot at index 1 and no separator before it, so it gives ".\", and a path without a dot is
    // returned unchanged. With the flag the last separator is the cut and dots don't matter.
    for (const auto& c : cases) {
        // The old content shows up in the comparison if the function leaves the output unwritten.
        char narrow[MAX_PATH] = "stale";
        GetParentPath(narrow, sizeof narrow, c.path, c.folder);
        EXPECT_STREQ(c.expected, narrow) << c.path << " folder " << c.folder;

        const std::wstring widePath = std::filesystem::path(c.path).wstring();
        wchar_t wide[MAX_PATH] = L"stale";
        // The size counts characters here, but bytes in the narrow call.
        GetParentPathW(wide, MAX_PATH, widePath.c_str(), c.folder);
        EXPECT_EQ(std::filesystem::path(c.expected).wstring(), std::wstring(wide)) << c.path;
    }
}

TEST(PathUtil, GetParentPathNeverWritesPastTheOutput)
{
    // One element more than the size passed below, so the last "#" reveals a write past the end.
    // The full parent "Data\Model" needs 11 bytes; 5 hold "Data" and its terminator.
    char out[6] = {'#', '#', '#', '#', '#', '#'};
    GetParentPath(out, 5, "Data\\Model\\a.nif", false);
    EXPECT_STREQ("Data", out);
    EXPECT_EQ('#', out[5]);
}

TEST(PathUtil, CreateDirectoryTreeMakesEveryMissingFolder)
{
    test::TempDir folder;
    const std::wstring deep = (folder / "a" / "b" / "c").wstring();
    EXPECT_EQ(0, CreateDirectoryTreeW(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b" / "c"));

    test::ScopedCurrentDirectory inFolder(folder.Path());
    EXPECT_EQ(0, CreateDirectoryTree("x\\y/z"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "x" / "y" / "z"));
    // Folders that exist already are not an error, so the call can be repeated.
    EXPECT_EQ(0, CreateDirectoryTree("x\\y/z"));
}

TEST(PathUtil, CreateDirectoryTreeStopsWhenAFolderCannotBeMade)
{
    test::TempDir folder;
    // A plain file where a folder is needed, so nothing can be created below it.
    folder.WriteFile("file", "not a folder");
    const std::wstring blocked = (folder / "file" / "sub" / "deeper").wstring();
    // The result is 0 here as well as on success, so a caller has to check the folder itself.
    EXPECT_EQ(0, CreateDirectoryTreeW(blocked.c_str())); // returns instead of retrying for ever
    EXPECT_FALSE(std::filesystem::exists(folder / "file" / "sub"));
    EXPECT_EQ(0, CreateDirectoryTreeW(L"Q:\\orv-no-such-drive\\x"));
}

TEST(PathUtil, DeleteDirectoryTreeRemovesEverythingInIt)
{
    test::TempDir folder;
    folder.WriteFile("tree/a.txt", "a");
    folder.WriteFile("tree/sub/b.txt", "b");
    folder.WriteFile("tree/sub/deeper/c.txt", "c");
    const std::wstring readOnly = (folder / "tree" / "sub" / "b.txt").wstring();
    // Windows refuses to delete a read-only file, so the attribute has to be cleared first, and
    // the hidden file must still be found while listing the folder.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    folder.WriteFile("keep.txt", "k");

    // Non-zero means success here, the reverse of what the creating functions suggest with their
    // 0.
    EXPECT_NE(0, DeleteDirectoryTreeW((folder / "tree").wstring().c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder / "tree"));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
    EXPECT_EQ(0, DeleteDirectoryTreeW((folder / "tree").wstring().c_str())) << "nothing left to remove";
}

TEST(PathUtil, MakesPathsInsideTheCurrentFolderRelative)
{
    test::TempDir folder;
    std::filesystem::create_directories(folder / "game" / "Data");
    std::filesystem::create_directories(folder / "gameOther");
    test::ScopedCurrentDirectory inGame(folder / "game");
    char current[MAX_PATH] = {};
    // Takes the spelling that Windows reports, so the absolute cases begin with the same text as
    // the current folder.
    GetCurrentDirectoryA(MAX_PATH, current);
    const std::string base = current;

    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {base + "\\Data\\map.nif", "Data\\map.nif"},
        {base, ""},
        {base + "Other\\x.nif", base + "Other\\x.nif"}, // a sibling folder sharing the prefix
        {"Z:\\elsewhere\\y.nif", "Z:\\elsewhere\\y.nif"},
        {"Data\\relative.nif", "Data\\relative.nif"},
    };
    // A path is shortened only if the current folder is followed by a separator or by the end of
    // the text. "gameOther" starts with "game" but goes on with a letter, so it stays absolute, as
    // do paths elsewhere.
    for (const auto& c : cases) {
        char out[MAX_PATH] = "stale";
        MakePathRelativeToCurrentDirectory(out, sizeof out, c.path.c_str());
        EXPECT_EQ(c.expected, std::string(out)) << c.path;
    }

    std::string upper = base + "\\DATA\\A.NIF";
    // The whole path changes case, including the current folder's part, so an exact comparison
    // would not match. The cast matters because toupper is undefined for negative char values.
    for (char& ch : upper)
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    char out[8] = {};
    MakePathRelativeToCurrentDirectory(out, sizeof out, upper.c_str());
    // The 8 bytes hold 7 characters and the terminator, so "NIF" is lost.
    EXPECT_STREQ("DATA\\A.", out) << "case-insensitive, cut to the output";
}

} // namespace

TEST(PathUtil, APlainFileNameNamesOneEntryOfItsFolder)
{
    const struct
    {
        // A view carries its own length, which lets one case hold a null character in the middle
        // of the name.
        std::wstring_view name;
        bool bPlain;
    } cases[] = {
        {L"Server1", true},     {L"Agu Adult", true}, {L"a.b.c", true},      {L"\xD55C\xAE00", true},
        {L"COM10", true},       {L"console", true},   {L"CONx.txt", true},   {L"", false},
        {L".", false},          {L"..", false},       {L"......", false},    {L"name.", false},
        {L"name ", false},      {L"a\\b", false},     {L"a/b", false},       {L"x:", false},
        {L"a*b", false},        {L"a?b", false},      {L"a\"b", false},      {L"a<b", false},
        {L"a>b", false},        {L"a|b", false},      {L"a\tb", false},      {L"a\x7F", false},
        {std::wstring_view(L"a\0b", 3), false},       {L"CON", false},       {L"con", false},
        {L"NUL.txt", false},    {L"aux .arf", false}, {L"PRN", false},       {L"COM1", false},
        {L"lpt9.x", false},     {L"CONIN$", false},   {L"conout$", false},
    };
    // A device name is refused in either case and also with an extension, even with a space before
    // the dot. It must match as a whole, so "COM10", "console" and "CONx.txt" pass. A dot or space
    // at the end is refused because Windows drops it, and the name would then mean another entry.
    for (const auto& c : cases)
        EXPECT_EQ(c.bPlain, IsPlainFileNameW(c.name)) << std::filesystem::path(std::wstring(c.name)).string();
}

TEST(PathUtil, APathIsInsideAFolderOnlyBelowIt)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    EXPECT_TRUE(IsPathInsideFolderW(L"UserData\\a\\b", L"UserData"));
    // Case, the kind of slash and a separator after the folder make no difference.
    EXPECT_TRUE(IsPathInsideFolderW(L"userdata/a", L"UserData\\"));
    // The relative folder is resolved against the current one, so it can be compared with an
    // absolute path.
    EXPECT_TRUE(IsPathInsideFolderW((folder / "UserData" / "x").wstring().c_str(), L"UserData"));
    EXPECT_FALSE(IsPathInsideFolderW(L"UserData", L"UserData")) << "the folder itself";
    // Dots are resolved before comparing: this path ends up as "x" beside the folder, and the next
    // one climbs to the folder's parent.
    EXPECT_FALSE(IsPathInsideFolderW(L"UserData\\..\\x", L"UserData"));
    EXPECT_FALSE(IsPathInsideFolderW(L"UserData\\a\\..\\..", L"UserData"));
    // A shared prefix is not enough; the folder name has to end there.
    EXPECT_FALSE(IsPathInsideFolderW(L"UserDataX\\a", L"UserData"));
    EXPECT_FALSE(IsPathInsideFolderW(L"", L"UserData"));
    EXPECT_FALSE(IsPathInsideFolderW(nullptr, L"UserData"));
}
