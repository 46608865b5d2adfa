/*
 * Writes small binary help files, feeds them to CsHelp::Load and checks the lists it builds.
 * HelpFile turns Entry, Block and Piece values into bytes, which go on disk as loose files or into
 * an archive. The tests set g_nCountryCode before calling Load, because that code decides whether
 * the Korean or the English path is tried. Loaded entries are then read through the full list and
 * through category lists that point at the same objects. Further tests cover absent files, damaged
 * files and creation through the table system.
 */
#include "client/table/CsHelp.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::SetText;

namespace {

// Input for one text piece. The link target is 32 bits wide because the file stores it so, while
// the loaded piece keeps 16 bits. HelpFile writes constants for the scroll, rectangle, colour and
// font values.
struct Piece {
    std::wstring kText;
    int32_t nLinkTarget = 0;
    int16_t nLinkKind = 0;
};

// Only x varies between blocks; HelpFile writes 6 and 7 after it, which load as nY and nValue.
struct Block {
    std::vector<Piece> kPieces;
    int32_t nX = 0;
};

struct Entry {
    int32_t nNumber = 0;
    std::wstring kTitle;
    int32_t nKind = 0;
    std::vector<Block> kBlocks;
    std::vector<std::string> kImages;
};

// A help file written field by field in the stored order.
std::string HelpFile(const std::vector<Entry>& kEntries, int32_t nLead = 77)
{
    test::TableFileWriter kFile;
    // The lists carry a count and no end mark, so each count has to match the elements written
    // after it or later fields are read from the wrong place.
    kFile.I32(nLead).Count(static_cast<int32_t>(kEntries.size()));
    for (const Entry& kEntry : kEntries) {
        CsHelp::sHEADER kHeader{};
        kHeader.nNumber = kEntry.nNumber;
        SetText(kHeader.szTitle, kEntry.kTitle);
        kHeader.nKind = kEntry.nKind;
        kHeader.nValue1 = 11;
        kHeader.nValue2 = 12;
        kFile.Record(kHeader);
        kFile.I32(60).Count(static_cast<int32_t>(kEntry.kBlocks.size()));
        for (const Block& kBlock : kEntry.kBlocks) {
            kFile.Count(static_cast<int32_t>(kBlock.kPieces.size()));
            for (const Piece& kPiece : kBlock.kPieces) {
                kFile.Bytes().I16(kPiece.nLinkKind);
                kFile.I32(kPiece.nLinkTarget).I32(300);                  // target, scroll
                kFile.I32(1).I32(2).I32(3).I32(4);                       // click rectangle
                kFile.U8(10).U8(20).U8(30);                              // colour
                kFile.Bytes().I16(12);                                   // font size
                kFile.Bytes().I16(-3);                                   // second value
                // The fixed fields before this text take 2 + 8 + 16 + 3 + 2 + 2 = 33 bytes. The
                // malformed-file test uses that sum to reach the text's length, so a field added
                // here must be added there.
                kFile.WideText(kPiece.kText);
            }
            kFile.I32(kBlock.nX).I32(6).I32(7);
        }
        kFile.Count(static_cast<int32_t>(kEntry.kImages.size()));
        for (const std::string& kPath : kEntry.kImages)
            kFile.I32(1).I32(2).I32(3).I32(40).I32(50).Text(kPath);
    }
    return kFile.Str();
}

constexpr const char* kKoreanHelp = "Data\\Interface\\Help\\Help.bin";
constexpr const char* kEnglishHelp = "Data\\Interface\\Help\\HelpEng.bin";

std::string OneEntryFile(const wchar_t* szTitle)
{
    return HelpFile({ Entry{ 1, szTitle, 1, {}, {} } });
}

class HelpTest : public table_test::TableFolderTest {
protected:
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown, so the entries are released
        // here, before the base class undoes its own set-up.
        m_kHelp.Delete();
        TableFolderTest::TearDown();
    }

    std::wstring FirstTitle() const
    {
        // An empty list gives an empty string, so a load that brought no entries fails as a wrong
        // title instead of an access past the end.
        return m_kHelp.GetHelpList().empty() ? L"" : m_kHelp.GetHelpList()[0]->kHeader.szTitle;
    }

    CsHelp m_kHelp;
};

} // namespace

TEST_F(HelpTest, ReadsEntriesWithTheirPagesAndFilesThemByCategory)
{
    // Kind 1 is used by the first and the last entry, so its category list must skip the three
    // between them. Kinds 2, 3 and 4 occur once each, which shows that 2 is left out of the
    // categories.
    const std::vector<Entry> kEntries = {
        { 1, L"전투", 1, { Block{ { Piece{ L"첫 조각" }, Piece{ L"링크", 0x12345, 1 } }, 5 } }, { "Data\\a.tga" } },
        { 2, L"종류 2", 2, {}, {} },
        { 3, L"셋", 3, {}, { "b.tga", "c.tga" } },
        { 4, L"넷", 4, {}, {} },
        { 5, L"또 하나", 1, {}, {} },
    };
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, HelpFile(kEntries)));
    g_nCountryCode = 100;
    ASSERT_TRUE(m_kHelp.Load(FT_FILE));

    EXPECT_EQ(m_kHelp.GetLeadValue(), 77);
    ASSERT_EQ(m_kHelp.GetHelpList().size(), 5u);
    const CsHelp::sHELP& kFirst = *m_kHelp.GetHelpList()[0];
    EXPECT_STREQ(kFirst.kHeader.szTitle, L"전투");
    EXPECT_EQ(kFirst.kHeader.nValue2, 12);
    EXPECT_EQ(kFirst.kPage.nValue, 60);
    ASSERT_EQ(kFirst.kPage.vecString.size(), 1u);
    const CsHelp::sSTRING& kBlock = *kFirst.kPage.vecString[0];
    EXPECT_EQ(kBlock.GetKind(), CsHelp::ELEMENT_STRING);
    EXPECT_EQ(kBlock.nX, 5);
    EXPECT_EQ(kBlock.nY, 6);
    EXPECT_EQ(kBlock.nValue, 7);
    ASSERT_EQ(kBlock.vecPiece.size(), 2u);
    const CsHelp::sSTRING::sPIECE& kLink = kBlock.vecPiece[1];
    EXPECT_EQ(kLink.kText, L"링크");
    EXPECT_EQ(kLink.nLinkKind, CsHelp::LINK_ENTRY);
    EXPECT_EQ(kLink.nLinkTarget, 0x2345) << "the link target keeps its low 16 bits";
    EXPECT_EQ(kLink.nLinkScroll, 300);
    EXPECT_EQ(kLink.aRect[3], 4);
    EXPECT_EQ(kLink.aColor[2], 30);
    EXPECT_EQ(kLink.nFontSize, 12);
    EXPECT_EQ(kLink.nValue2, -3);
    ASSERT_EQ(kFirst.kPage.vecImage.size(), 1u);
    const CsHelp::sIMAGE& kImage = *kFirst.kPage.vecImage[0];
    EXPECT_EQ(kImage.GetKind(), CsHelp::ELEMENT_IMAGE);
    EXPECT_EQ(kImage.nClickable, 1);
    EXPECT_EQ(kImage.nX, 2);
    EXPECT_EQ(kImage.nHeight, 50);
    EXPECT_EQ(kImage.kPath, "Data\\a.tga");
    EXPECT_EQ(m_kHelp.GetHelpList()[2]->kPage.vecImage.size(), 2u);

    ASSERT_EQ(m_kHelp.GetCategoryList(1).size(), 2u);
    // Comparing addresses proves that a category list borrows the entry owned by the main list and
    // holds no copy. Such pointers are good only as long as that entry exists.
    EXPECT_EQ(m_kHelp.GetCategoryList(1)[1], m_kHelp.GetHelpList()[4].get());
    ASSERT_EQ(m_kHelp.GetCategoryList(3).size(), 1u);
    EXPECT_EQ(m_kHelp.GetCategoryList(3)[0]->kHeader.nNumber, 3);
    ASSERT_EQ(m_kHelp.GetCategoryList(4).size(), 1u);
    EXPECT_TRUE(m_kHelp.GetCategoryList(2).empty()) << "kind 2 is in the entry list only";
}

TEST_F(HelpTest, LinkTargetsKeepOnlyTheirLow16Bits)
{
    // Each target is cut to 16 bits and read as signed: 0x10007 loses its upper half and becomes
    // 7, 0xFFFF becomes -1, and 0x7FFF8000 keeps 0x8000, which is -32768.
    const int32_t kTargets[] = { 7, 0x10007, 0xFFFF, -1, 0x7FFF8000 };
    const int16_t kExpected[] = { 7, 7, -1, -1, static_cast<int16_t>(0x8000) };
    Block kBlock;
    for (int32_t nTarget : kTargets)
        kBlock.kPieces.push_back(Piece{ L"x", nTarget, 1 });
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, HelpFile({ Entry{ 1, L"t", 0, { kBlock }, {} } })));
    g_nCountryCode = 100;
    ASSERT_TRUE(m_kHelp.Load(FT_FILE));
    const auto& kPieces = m_kHelp.GetHelpList().at(0)->kPage.vecString.at(0)->vecPiece;
    ASSERT_EQ(kPieces.size(), std::size(kTargets));
    for (size_t i = 0; i < kPieces.size(); ++i)
        EXPECT_EQ(kPieces[i].nLinkTarget, kExpected[i]) << kTargets[i];
}

TEST_F(HelpTest, APageWithoutBlocksOrPicturesTakesOnlyItsThreeValues)
{
    const std::string kFile = HelpFile({ Entry{ 1, L"빈", 0, {}, {} }, Entry{ 2, L"다음", 0, {}, {} } });
    // The first 8 bytes are the lead value and the entry count. Each entry adds a 144-byte header
    // and 12 bytes for the page value, a zero block count and a zero picture count, so two entries
    // give 320 bytes.
    EXPECT_EQ(kFile.size(), 8u + 2 * (144 + 12));
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, kFile));
    g_nCountryCode = 101;
    ASSERT_TRUE(m_kHelp.Load(FT_FILE));
    ASSERT_EQ(m_kHelp.GetHelpList().size(), 2u);
    EXPECT_STREQ(m_kHelp.GetHelpList()[1]->kHeader.szTitle, L"다음");
}

TEST_F(HelpTest, ACountryWithOnlyTheKoreanFileLoadsIt)
{
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, OneEntryFile(L"한국어")));
    // 100 reads the Korean file directly; 102 prefers the English one, as the next test shows, and
    // reaches the Korean file only because the English one is absent.
    for (int nCountry : { 100, 102, 106 }) {
        g_nCountryCode = nCountry;
        ASSERT_TRUE(m_kHelp.Load(FT_FILE)) << nCountry;
        EXPECT_EQ(FirstTitle(), L"한국어") << nCountry;
        m_kHelp.Delete();
    }
}

TEST_F(HelpTest, EachCountryPrefersItsOwnFile)
{
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, OneEntryFile(L"한국어")).Add(kEnglishHelp, OneEntryFile(L"English")));
    struct Case {
        int nCountry;
        const wchar_t* szTitle;
    };
    // With both files present the title tells which one was read. The Delete after each round
    // keeps a title from the previous country from satisfying the next check.
    for (const Case& c : { Case{ 100, L"한국어" }, Case{ 101, L"한국어" }, Case{ 102, L"English" }, Case{ 104, L"English" } }) {
        g_nCountryCode = c.nCountry;
        ASSERT_TRUE(m_kHelp.Load(FT_FILE)) << c.nCountry;
        EXPECT_EQ(FirstTitle(), c.szTitle) << c.nCountry;
        m_kHelp.Delete();
    }
}

TEST_F(HelpTest, WithoutAFileOnlyMode2Fails)
{
    g_nCountryCode = 103;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kHelp.Load(FT_FILE));
    // The casts give the list one element type, which the loop needs. These modes accept the
    // absence of a file and leave the table empty, while FT_FILE reports it as a failure.
    for (int nMode : { int(FT_EXCEL), int(FT_FILEPACK), 1 })
        EXPECT_TRUE(m_kHelp.Load(nMode)) << nMode;
    EXPECT_TRUE(m_kHelp.GetHelpList().empty());
    EXPECT_EQ(kBoxes.Count(), 0u) << "the help table shows no box";
}

TEST_F(HelpTest, ThePackModeReadsArchiveZeroWhenItHoldsTheCountrysFile)
{
    // Three different titles for the same path show which source was read: archive 0 in pack mode,
    // the loose file in file mode, and archive 1 in neither.
    WriteLoose(test::TableFileSet().Add(kEnglishHelp, OneEntryFile(L"loose")));
    OpenArchives(test::TableFileSet().Add(kEnglishHelp, OneEntryFile(L"archive 0")),
                 test::TableFileSet().Add(kEnglishHelp, OneEntryFile(L"archive 1")));
    g_nCountryCode = 105;
    ASSERT_TRUE(m_kHelp.Load(FT_FILEPACK));
    EXPECT_EQ(FirstTitle(), L"archive 0");
    m_kHelp.Delete();
    ASSERT_TRUE(m_kHelp.Load(FT_FILE));
    EXPECT_EQ(FirstTitle(), L"loose");
}

TEST_F(HelpTest, ThePackModeFallsBackToTheLooseFiles)
{
    WriteLoose(test::TableFileSet().Add(kKoreanHelp, OneEntryFile(L"loose Korean")));
    // Country 102 wants the English file. The archive's Korean file is not used as a substitute;
    // the search moves to the loose files, and there the Korean one is accepted.
    OpenArchives(test::TableFileSet().Add(kKoreanHelp, OneEntryFile(L"archive Korean")), test::TableFileSet());
    g_nCountryCode = 102;
    ASSERT_TRUE(m_kHelp.Load(FT_FILEPACK));
    EXPECT_EQ(FirstTitle(), L"loose Korean") << "the archive lacks the country's file: the loose files stand in";
}

TEST_F(HelpTest, AMalformedFileFailsEveryModeAndLeavesTheTableEmpty)
{
    const std::string kGood = HelpFile({ Entry{ 1, L"t", 1, { Block{ { Piece{ L"abc" } }, 0 } }, { "p" } } });
    std::string kHugeText = kGood;
    // The offset adds the lead value and entry count (8), the header (144), the page value and
    // block count (8), the piece count (4) and the piece's fixed fields (33). The length grows
    // from 3 to 127 units, or 254 bytes, with under 50 left.
    kHugeText[8 + 144 + 8 + 4 + 33] = 0x7F; // the piece's text length: far beyond the file
    // In order: the last byte lost, one byte too many, the oversized text length, and a file that
    // stops two bytes into its entry count.
    const std::string kCases[] = { kGood.substr(0, kGood.size() - 1), kGood + "z", kHugeText,
                                   HelpFile({}, 0).substr(0, 6) };
    g_nCountryCode = 100;
    for (const std::string& kBytes : kCases) {
        WriteLoose(test::TableFileSet().Add(kKoreanHelp, kBytes));
        // FT_EXCEL succeeds without a file but fails here, so it reads the same binary file and
        // only tolerates its absence.
        for (int nMode : { FT_FILE, FT_EXCEL }) {
            EXPECT_FALSE(m_kHelp.Load(nMode)) << nMode;
            EXPECT_TRUE(m_kHelp.GetHelpList().empty());
            EXPECT_TRUE(m_kHelp.GetCategoryList(1).empty());
        }
    }
}

TEST_F(HelpTest, TheTableSystemLoadsItWhenTheStartUpSetsItsFlag)
{
    WriteLoose(test::TableFileSet().Add(kEnglishHelp, OneEntryFile(L"English")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_HELP }), FT_FILE, 104));
    EXPECT_EQ(g_pHelp, nullptr) << "its flag starts at 0";
    CsTableMng::SetStartUpUseFlags();
    // The rows are collected again after the flags were set. The first call succeeded without
    // creating the table, so success alone does not mean that g_pHelp exists.
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_HELP }), FT_FILE, 104));
    ASSERT_NE(g_pHelp, nullptr);
    ASSERT_EQ(g_pHelp->GetHelpList().size(), 1u);
    EXPECT_STREQ(g_pHelp->GetHelpList()[0]->kHeader.szTitle, L"English");
}
