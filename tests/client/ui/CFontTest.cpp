/*
 * Checks CFont from its size and line-height arithmetic up to whole font files. The CFontTable
 * tests call static functions and need neither the library nor a font file, while the CFontTest
 * cases start with a running library and a created m_kFont from the fixture. Metrics and
 * ExpectEmpty turn a font into values that can be compared, so archive, failed and deleted fonts
 * are judged by the same measure. Faces belong to the library, so a test that stops it deletes its
 * font first.
 */
#include "support/ui/FontTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "pack/PackArchives.h"
#include "support/TableFileWriter.h"
#include "support/TrueTypeFontWriter.h"

#include <windows.h>

#include <string>
#include <vector>

namespace test {
namespace {

// GetFontIndex falls back to index 0 for a size without a face of its own, so 0 means either 7
// points or unlisted. 14 lies between the listed 13 and 15 and still gives 0, not the nearest
// face, as do 6 and 32 just outside the range.
TEST(CFontTable, FontIndexOfEveryPointSize)
{
    struct Case {
        int nPointSize;
        int nIndex;
    };
    const Case akCases[] = {{7, 0},  {8, 1},  {9, 2},  {10, 3}, {11, 4}, {12, 5}, {13, 6}, {15, 7},
                            {19, 8}, {23, 9}, {31, 10}, {14, 0}, {0, 0},  {-1, 0}, {32, 0}, {6, 0}};
    for (const Case& c : akCases)
        EXPECT_EQ(CFont::GetFontIndex(c.nPointSize), c.nIndex) << "point size " << c.nPointSize;
}

// Size and index must be inverse to each other over the valid indices 0 to 10. An index outside
// them, here -1 and 11, gives size 0, which is no listed size.
TEST(CFontTable, FontSizeOfEveryIndex)
{
    const int anSizes[] = {7, 8, 9, 10, 11, 12, 13, 15, 19, 23, 31};
    for (int i = 0; i < CFont::FONT_COUNT; ++i) {
        EXPECT_EQ(CFont::GetFontSize(i), anSizes[i]) << "index " << i;
        EXPECT_EQ(CFont::GetFontIndex(CFont::GetFontSize(i)), i) << "index " << i;
    }
    EXPECT_EQ(CFont::GetFontSize(11), 0);
    EXPECT_EQ(CFont::GetFontSize(-1), 0);
}

TEST(CFontTable, LineHeightAndBaselineOfTheLargestProbeValue)
{
    struct Case {
        long largest;  // 26.6
        int nLineHeight;
        int nBaseline;
    };
    const Case akCases[] = {
        {832, 15, 11},  // 13 pixels
        {0, 2, 1},
        {63, 2, 1},     // the shift truncates
        {64, 3, 2},
        {1280, 22, 16}, // 20 pixels: 24 x 0.75 = 16.5 truncates
    };
    for (const Case& c : akCases) {
        EXPECT_EQ(CFont::CalLineHeight(c.largest), c.nLineHeight) << c.largest;
        EXPECT_EQ(CFont::CalBaseline(CFont::CalLineHeight(c.largest)), c.nBaseline) << c.largest;
    }
}

class CFontTest : public FontTest {
protected:
    // Line heights and baselines of the eleven faces.
    static std::vector<int> Metrics(const CFont& kFont)
    {
        // Line height and baseline alternate, 22 values in index order, so one vector comparison
        // covers both metrics of each face.
        std::vector<int> kOut;
        for (int i = 0; i < CFont::FONT_COUNT; ++i) {
            kOut.push_back(kFont.GetLineHeight(CFont::GetFontSize(i)));
            kOut.push_back(kFont.GetBaseline(CFont::GetFontSize(i)));
        }
        return kOut;
    }
    // Looks at each face slot as well as IsCreated, because the flag alone would not show a face
    // left behind by a Create that failed midway.
    static void ExpectEmpty(const CFont& kFont, const char* what)
    {
        EXPECT_FALSE(kFont.IsCreated()) << what;
        for (int i = 0; i < CFont::FONT_COUNT; ++i)
            EXPECT_EQ(kFont.GetFaceByIndex(i), nullptr) << what << ", face " << i;
    }
};

TEST_F(CFontTest, ResolutionComesFromTheGameWindowsDeviceContext)
{
    m_kFont.Delete();  // the faces belong to the library
    CFont::ReleaseLibrary();
    // The desktop window takes the place of the game window, so the resolution can be compared
    // with the one read from the screen's device context.
    g_hAppWindow = GetDesktopWindow();
    ASSERT_TRUE(CFont::InitLibrary());
    EXPECT_TRUE(CFont::IsLibraryReady());
    HDC hDC = GetDC(nullptr);
    EXPECT_EQ(CFont::GetResolutionX(), GetDeviceCaps(hDC, LOGPIXELSX));
    EXPECT_EQ(CFont::GetResolutionY(), GetDeviceCaps(hDC, LOGPIXELSY));
    ReleaseDC(nullptr, hDC);
    EXPECT_TRUE(CFont::InitLibrary()) << "a second start changes nothing";

    CFont::ReleaseLibrary();
    EXPECT_FALSE(CFont::IsLibraryReady());
    EXPECT_EQ(CFont::GetLibrary(), nullptr);
    // Clearing the handle also keeps this test's window out of later tests, and the library
    // started next is the one TearDown releases.
    g_hAppWindow = nullptr;
    ASSERT_TRUE(CFont::InitLibrary()) << "without a game window the screen is read";
}

TEST_F(CFontTest, BothEditionFontsMakeElevenFacesWithTheLineHeightsOfTheirMetrics)
{
    CFont kLatin;
    MakeFont(kLatin, TestFont::Latin());
    struct Case {
        const CFont* pFont;
        const TestFont* pSource;
        const char* what;
    };
    for (const Case& c : {Case{&m_kFont, &TestFont::Gothic(), "Gothic"}, Case{&kLatin, &TestFont::Latin(), "Latin"}}) {
        ASSERT_TRUE(c.pFont->IsCreated()) << c.what;
        int nPrevious = 0;
        for (int i = 0; i < CFont::FONT_COUNT; ++i) {
            const int nSize = CFont::GetFontSize(i);
            ASSERT_NE(c.pFont->GetFaceByIndex(i), nullptr) << c.what << " face " << i;
            EXPECT_EQ(c.pFont->GetFace(nSize), c.pFont->GetFaceByIndex(i)) << c.what << " face " << i;
            const int nLineHeight = c.pFont->GetLineHeight(nSize);
            EXPECT_EQ(nLineHeight, ExpectedLineHeight(*c.pSource, c.pFont->GetFace(nSize)))
                << c.what << " " << nSize << " points";
            EXPECT_GE(nLineHeight, nPrevious) << c.what << " " << nSize << " points";
            EXPECT_EQ(c.pFont->GetBaseline(nSize), static_cast<int>(nLineHeight * 0.75)) << c.what << " " << nSize;
            nPrevious = nLineHeight;
        }
        EXPECT_GT(c.pFont->GetLineHeight(31), 2 * c.pFont->GetLineHeight(7)) << c.what;
        // An unlisted point size uses the 7-point face.
        EXPECT_EQ(c.pFont->GetFace(14), c.pFont->GetFaceByIndex(0)) << c.what;
        EXPECT_EQ(c.pFont->GetLineHeight(14), c.pFont->GetLineHeight(7)) << c.what;
    }
    // The two faces differ in their vertical metrics, so each measures its own lines.
    EXPECT_NE(m_kFont.GetLineHeight(12), kLatin.GetLineHeight(12));
}

TEST_F(CFontTest, TheSameFileFromTheArchiveAndFromDiskGivesEqualMetrics)
{
    const std::string& kBytes = TestFont::Gothic().Bytes();
    // The archive is opened by a relative path, so the test's folder has to be the current
    // directory before PackInit runs.
    ScopedCurrentDirectory kCwd(m_kFolder.Path());
    ASSERT_TRUE(TableFileSet().Add("data\\font\\gothic.ttf", kBytes).WriteArchive(m_kFolder / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));

    CFont kPacked;
    EXPECT_TRUE(kPacked.Create("data\\font\\gothic.ttf"));
    EXPECT_TRUE(kPacked.IsCreated());
    EXPECT_EQ(Metrics(kPacked), Metrics(m_kFont));
    kPacked.Delete();
    ExpectEmpty(kPacked, "deleted");
    PackShutdown();
}

TEST_F(CFontTest, AFileThatIsNotAWholeFontLeavesTheFontEmpty)
{
    const std::string& kBytes = TestFont::Gothic().Bytes();
    const std::string kText = "This is a text file with a font's name.\r\n";
    // The cut keeps the real beginning of the font, so a check of the first bytes alone would
    // accept it; Create has to notice that the rest is absent.
    const std::string kCut = kBytes.substr(0, kBytes.size() / 2);
    m_kFolder.WriteFile("text.ttf", kText);
    m_kFolder.WriteFile("cut.ttf", kCut);
    ScopedCurrentDirectory kCwd(m_kFolder.Path());
    ASSERT_TRUE(TableFileSet().Add("data\\font\\packedtext.ttf", kText).Add("data\\font\\packedcut.ttf", kCut)
                    .WriteArchive(m_kFolder / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));

    struct Case {
        const char* pcPath;
        const char* what;
    };
    const Case akCases[] = {
        {"text.ttf", "a text file on disk"},
        {"data\\font\\packedtext.ttf", "the same bytes in the archive"},
        {"cut.ttf", "the first half of a font on disk"},
        {"data\\font\\packedcut.ttf", "the first half of a font in the archive"},
        {"missing.ttf", "a file that does not exist"},
        {"", "an empty path"},
        {nullptr, "no path"},
    };
    for (const Case& c : akCases) {
        CFont kFont;
        EXPECT_FALSE(kFont.Create(c.pcPath)) << c.what;
        ExpectEmpty(kFont, c.what);
        kFont.Delete();
        kFont.Delete();
        ExpectEmpty(kFont, c.what);
    }
    // A failed Create on a created font leaves it empty too: nothing of the old faces stays.
    CFont kFont;
    MakeFont(kFont, TestFont::Gothic());
    EXPECT_FALSE(kFont.Create("text.ttf"));
    ExpectEmpty(kFont, "re-created from a text file");
    PackShutdown();
}

TEST_F(CFontTest, AFaceWhoseLinesMeasureManyEmsIsNotMade)
{
    // The probe "g" reaching this many ems below the baseline: the line height follows it.
    struct Case {
        int16_t nDepthEms;
        bool bMade;
    };
    for (const Case& c : {Case{6, true}, Case{12, false}, Case{31, false}}) {
        TrueTypeFontWriter kWriter({"Deep", "Regular", 1024, 896, -256});
        kWriter.Glyph(U'b', 512, {TrueTypeFontWriter::Box(32, 0, 480, 896)});
        // The depth is in font units, 1024 to the em: 6 ems reach down to -6144 and 31 ems to
        // -31744, still within int16_t, whose lowest value is -32768.
        kWriter.Glyph(U'g', 512, {TrueTypeFontWriter::Box(32, static_cast<int16_t>(-1024 * c.nDepthEms), 480, 512)});
        const std::string kPath = m_kFolder.WriteFile("deep.ttf", kWriter.Bytes()).string();
        CFont kFont;
        // Create accepts 6 ems and refuses 12, so the limit lies somewhere between the two.
        EXPECT_EQ(kFont.Create(kPath.c_str()), c.bMade) << c.nDepthEms << " ems";
        if (c.bMade) {
            EXPECT_GT(kFont.GetLineHeight(31), 6 * kFont.GetLineHeight(7) / 2) << "the deep glyph counts";
        } else {
            ExpectEmpty(kFont, "a line many ems tall");
        }
        kFont.Delete();
    }
}

TEST_F(CFontTest, DeleteOfAFontNeverCreatedOrDeletedTwiceDoesNothing)
{
    CFont kNever;
    kNever.Delete();
    ExpectEmpty(kNever, "never created");
    m_kFont.Delete();
    ExpectEmpty(m_kFont, "deleted once");
    m_kFont.Delete();
    ExpectEmpty(m_kFont, "deleted twice");
    MakeFont(m_kFont, TestFont::Gothic());
    EXPECT_TRUE(m_kFont.IsCreated()) << "a deleted font can be created again";
}

} // namespace
} // namespace test
