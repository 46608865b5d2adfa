// Path record and file locator.
#include "engine/main/object/NiFileLocator.h"
#include "engine/main/object/NiPathSplitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Checks two helpers for file paths: one cuts a path into drive, directory, name and extension and
// joins them again, the other proposes places to look for a file. The parts are open character
// buffers, so a caller can split, replace one part and join. The locator keeps its place between
// calls: GetNextPath is called until it returns false, and Reset starts the series again.
TEST(NiPathSplitter, SplitThenJoinGivesThePathBackAndRespectsTheBufferSize)
{
    NiPathSplitter parts;
    ASSERT_TRUE(parts.Split("C:\\Data\\Shaders\\Water.nsf"));
    EXPECT_STREQ(parts.m_acDrive, "C:");
    EXPECT_STREQ(parts.m_acDir, "\\Data\\Shaders\\");
    EXPECT_STREQ(parts.m_acFname, "Water");
    EXPECT_STREQ(parts.m_acExt, ".nsf");

    char out[64];
    std::strcpy(out, "untouched");
    // The path has 2 + 14 + 5 + 4 = 25 characters and needs 26 bytes with its terminator. A
    // refused join leaves the output as it was.
    EXPECT_FALSE(parts.Join(out, 25));
    EXPECT_STREQ(out, "untouched");
    ASSERT_TRUE(parts.Join(out, 26));
    EXPECT_STREQ(out, "C:\\Data\\Shaders\\Water.nsf");

    std::strcpy(parts.m_acFname, "Ripple");
    std::strcpy(parts.m_acExt, ".NSB");
    EXPECT_FALSE(parts.Join(out, 26));
    ASSERT_TRUE(parts.Join(out, 27));
    EXPECT_STREQ(out, "C:\\Data\\Shaders\\Ripple.NSB");
}

TEST(NiPathSplitter, JoinAddsMissingSeparatorAndPoint)
{
    NiPathSplitter parts;
    std::strcpy(parts.m_acDir, "Data");
    std::strcpy(parts.m_acFname, "a");
    std::strcpy(parts.m_acExt, "NSB");
    char out[32];
    ASSERT_TRUE(parts.Join(out, sizeof(out)));
    EXPECT_STREQ(out, "Data\\a.NSB");
}

// Only the name is too long, yet the drive, which would fit, is cleared too, so no half-filled
// record is left after a failure.
TEST(NiPathSplitter, APartTooLongForItsBufferEmptiesEverything)
{
    const std::string longName = "C:\\dir\\" + std::string(300, 'n') + ".ext";
    NiPathSplitter parts;
    EXPECT_FALSE(parts.Split(longName.c_str()));
    EXPECT_STREQ(parts.m_acDrive, "");
    EXPECT_STREQ(parts.m_acFname, "");
}

TEST(NiFileLocator, ProposesTheFourCandidatesInOrder)
{
    NiFileLocator locator;
    locator.SetFilePath("Textures/Stone.dds");
    locator.SetReferencePath("C:\\Game\\Models\\Rock.nif");
    std::vector<std::string> candidates;
    char out[260];
    while (locator.GetNextPath(out, sizeof(out))) {
        candidates.emplace_back(out);
    }
    const std::vector<std::string> expected = {
        "Textures\\Stone.dds",
        "Stone.dds",
        "C:\\Game\\Models\\Textures\\Stone.dds",
        "C:\\Game\\Models\\Stone.dds",
    };
    EXPECT_EQ(candidates, expected);

    locator.Reset();
    ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
    EXPECT_STREQ(out, "Textures\\Stone.dds");
}

TEST(NiFileLocator, ACandidateThatDoesNotFitStillUsesItsStep)
{
    NiFileLocator locator;
    locator.SetFilePath("Textures\\Stone.dds");
    char out[10];
    std::strcpy(out, "prev");
    // The result says that a candidate was due, not that it was written. A caller has to expect
    // its buffer unchanged here, and the next call moves on to "Stone.dds", whose 9 characters and
    // terminator fill the 10 bytes exactly.
    EXPECT_TRUE(locator.GetNextPath(out, sizeof(out))) << "the stored path needs 19 bytes";
    EXPECT_STREQ(out, "prev");
    ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
    EXPECT_STREQ(out, "Stone.dds");
}
