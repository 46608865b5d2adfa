#include "client/table/CsNatureMng.h"
#include "client/table/CsPelkoMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using sINFO = CsPelkoMng::sINFO;
using sRIDE = CsPelkoMng::sRIDE;
using sATTRIBUTE_TYPE = CsPelkoMng::sATTRIBUTE_TYPE;
using sNATURE_TYPE = CsPelkoMng::sNATURE_TYPE;
using sELEMENT = CsPelkoMng::sELEMENT;
using sEXCEPTION = CsPelkoMng::sEXCEPTION;
using sBOOK_DECK = CsPelkoMng::sBOOK_DECK;
using sCOMPOSITION = CsPelkoMng::sCOMPOSITION;
using sDATA_EXCHANGE = CsPelkoMng::sDATA_EXCHANGE;

sINFO Pelko(uint32_t nId, const wchar_t* szName, int32_t nAttribute = 1, std::array<int32_t, 3> aNature = {})
{
    sINFO kPelko{};
    kPelko.nId = nId;
    kPelko.nModelId = nId + 1000;
    SetText(kPelko.szName, szName);
    kPelko.nAttribute = nAttribute;
    for (size_t i = 0; i < 3; ++i)
        kPelko.aNature[i] = aNature[i];
    kPelko.aDistance[2] = 300.0f;
    kPelko.nStatusMark = 3;
    return kPelko;
}

template <typename T> T WithId(int32_t nId, const wchar_t* szName)
{
    T kRecord{};
    kRecord.nId = nId;
    SetText(kRecord.szName, szName);
    return kRecord;
}

sRIDE Ride(int32_t nId, float fValue)
{
    sRIDE kRide{};
    kRide.nId = nId;
    kRide.fCol18 = fValue;
    kRide.aCol13[1].nSecond = 9;
    return kRide;
}

sDATA_EXCHANGE Exchange(int32_t nGroupId, int32_t nValue)
{
    sDATA_EXCHANGE kEntry{};
    kEntry.nCol0 = nValue;
    kEntry.nGroupId = nGroupId;
    SetText(kEntry.szCol3, "file.nif");
    return kEntry;
}

sCOMPOSITION Composition(int32_t nValue)
{
    sCOMPOSITION kEntry{};
    kEntry.nCol3 = nValue;
    return kEntry;
}

struct Deck {
    uint16_t nId;
    std::vector<sCOMPOSITION> vecEntry;
};

// The five creature files.
struct PelkoFiles {
    std::vector<sINFO> vecPelko;
    std::vector<sRIDE> vecRide;
    std::vector<sATTRIBUTE_TYPE> vecAttribute;
    std::vector<sNATURE_TYPE> vecNature;
    std::vector<sELEMENT> vecElement;
    std::vector<sEXCEPTION> vecException;
    std::vector<sBOOK_DECK> vecBookDeck;
    std::vector<Deck> vecDeck;
    std::vector<std::vector<sDATA_EXCHANGE>> vecExchangeGroup;

    test::TableFileSet Files(const std::string& kFolder) const
    {
        test::TableFileWriter kList, kRide, kElement, kBook, kExchange;
        kList.PlainSection(vecPelko);
        kRide.PlainSection(vecRide);
        kElement.PlainSection(vecAttribute).PlainSection(vecNature);
        kBook.PlainSection(vecElement).PlainSection(vecException).PlainSection(vecBookDeck);
        kBook.Count(static_cast<int32_t>(vecDeck.size()));
        for (const Deck& kDeck : vecDeck) {
            kBook.U16(kDeck.nId).U16(static_cast<uint16_t>(kDeck.vecEntry.size()));
            for (const sCOMPOSITION& kEntry : kDeck.vecEntry)
                kBook.Record(kEntry);
        }
        kExchange.Count(static_cast<int32_t>(vecExchangeGroup.size()));
        for (const auto& vecGroup : vecExchangeGroup)
            kExchange.PlainSection(vecGroup);

        test::TableFileSet kFiles;
        kFiles.Add(kFolder + "\\Pelko_List.bin", kList.Str())
            .Add(kFolder + "\\Ride.bin", kRide.Str())
            .Add(kFolder + "\\New_Element.bin", kElement.Str())
            .Add(kFolder + "\\Pelko_Book.bin", kBook.Str())
            .Add(kFolder + "\\Data_Exchange.bin", kExchange.Str());
        return kFiles;
    }
};

PelkoFiles FullPelkoFiles()
{
    PelkoFiles kFiles;
    kFiles.vecPelko = { Pelko(31001, L"첫째", 2, { 16, 17, 18 }), Pelko(31002, L"둘째", 3, { 20, 21, 22 }),
                        Pelko(31001, L"dropped", 5) };
    kFiles.vecRide = { Ride(31001, 0.5f), Ride(31001, 9.0f) };
    kFiles.vecAttribute = { sATTRIBUTE_TYPE{}, sATTRIBUTE_TYPE{} };
    SetText(kFiles.vecAttribute[0].szName, "Vaccine");
    SetText(kFiles.vecAttribute[1].szName, "dropped");
    kFiles.vecNature = { sNATURE_TYPE{} };
    kFiles.vecNature[0].nId = 16;
    kFiles.vecNature[0].fCol7 = 0.25f;
    kFiles.vecElement = { WithId<sELEMENT>(7, L"불"), WithId<sELEMENT>(7, L"dropped") };
    kFiles.vecException = { WithId<sEXCEPTION>(31002, L"예외") };
    sBOOK_DECK kDeck{};
    kDeck.nId = 0xFFFE;
    SetText(kDeck.szName, L"덱");
    kDeck.aValue6[2] = -6;
    kFiles.vecBookDeck = { kDeck };
    kFiles.vecDeck = { { 3, { Composition(1), Composition(2) } },
                       { 5, { Composition(3) } },
                       { 3, { Composition(9) } } };
    kFiles.vecExchangeGroup = { { Exchange(10, 1), Exchange(11, 2) }, { Exchange(10, 3) } };
    return kFiles;
}

class PelkoTest : public table_test::TableFolderTest {
protected:
    void TearDown() override
    {
        m_kTable.Delete();
        m_kNature.Delete();
        g_pNatureMng = m_pSavedNature;
        TableFolderTest::TearDown();
    }

    bool LoadLoose(const PelkoFiles& kFiles)
    {
        WriteLoose(kFiles.Files(kBin));
        return m_kTable.Load(kBin, FT_FILE);
    }

    CsPelkoMng m_kTable;
    CsNatureMng m_kNature;
    CsNatureMng* m_pSavedNature = g_pNatureMng;
};

} // namespace

TEST_F(PelkoTest, EveryMapOfTheFiveFilesKeepsTheFirstRecordOfAKey)
{
    ASSERT_TRUE(LoadLoose(FullPelkoFiles()));
    const sINFO* pPelko = FindRecord(m_kTable.GetPelkoMap(), 31001);
    ASSERT_NE(pPelko, nullptr);
    EXPECT_STREQ(pPelko->szName, L"첫째");
    EXPECT_EQ(pPelko->nAttribute, 2);
    EXPECT_EQ(m_kTable.GetModelId(31001), 32001u);
    EXPECT_EQ(m_kTable.GetStatusMark(31002), 3);
    EXPECT_EQ(m_kTable.GetModelId(1), 0u);
    EXPECT_EQ(m_kTable.GetStatusMark(1), 0);

    ASSERT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetRideMap(), 31001)->fCol18, 0.5f);
    EXPECT_EQ(FindRecord(m_kTable.GetRideMap(), 31001)->aCol13[1].nSecond, 9);
    ASSERT_NE(FindRecord(m_kTable.GetAttributeTypeMap(), 0), nullptr);
    EXPECT_STREQ(FindRecord(m_kTable.GetAttributeTypeMap(), 0)->szName, "Vaccine");
    ASSERT_NE(FindRecord(m_kTable.GetNatureTypeMap(), 16), nullptr);
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetNatureTypeMap(), 16)->fCol7, 0.25f);
    EXPECT_STREQ(FindRecord(m_kTable.GetElementMap(), 7)->szName, L"불");
    EXPECT_STREQ(FindRecord(m_kTable.GetExceptionMap(), 31002)->szName, L"예외");
    ASSERT_NE(FindRecord(m_kTable.GetBookDeckMap(), 0xFFFE), nullptr);
    EXPECT_EQ(FindRecord(m_kTable.GetBookDeckMap(), 0xFFFE)->aValue6[2], -6);
}

TEST_F(PelkoTest, CompositionDecksAndDataExchangeGroupsAreRebuilt)
{
    ASSERT_TRUE(LoadLoose(FullPelkoFiles()));
    const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(m_kTable.GetCompositionDeckMap(), 3);
    ASSERT_NE(pDeck, nullptr);
    ASSERT_EQ(pDeck->vecEntry.size(), 2u) << "the later deck 3 is dropped";
    EXPECT_EQ(pDeck->vecEntry[1].nCol3, 2);
    EXPECT_STREQ(pDeck->szName, L"") << "a deck read from the file has no name";
    ASSERT_NE(FindRecord(m_kTable.GetCompositionDeckMap(), 5), nullptr);
    EXPECT_EQ(FindRecord(m_kTable.GetCompositionDeckMap(), 5)->vecEntry.size(), 1u);

    const auto& kExchange = m_kTable.GetDataExchangeMap();
    ASSERT_EQ(kExchange.size(), 2u);
    ASSERT_EQ(kExchange.at(10).size(), 2u) << "entries go to their own group id, whatever file group holds them";
    EXPECT_EQ(kExchange.at(10)[0].nCol0, 1);
    EXPECT_EQ(kExchange.at(10)[1].nCol0, 3);
    EXPECT_EQ(kExchange.at(11)[0].nCol0, 2);
    EXPECT_STREQ(kExchange.at(11)[0].szCol3, "file.nif");
}

TEST(CsPelkoMng, ReservedPartnerIdsAreThoseFrom31001To31004)
{
    EXPECT_FALSE(CsPelkoMng::IsReservedPartnerId(31000));
    EXPECT_TRUE(CsPelkoMng::IsReservedPartnerId(31001));
    EXPECT_TRUE(CsPelkoMng::IsReservedPartnerId(31004));
    EXPECT_FALSE(CsPelkoMng::IsReservedPartnerId(31005));

    sINFO kPelko{};
    const std::pair<int32_t, bool> kSpecial[] = { { 10, false }, { 11, true }, { 16, true }, { 17, false } };
    for (const auto& [nType, bSpecial] : kSpecial) {
        kPelko.nEvoType = nType;
        EXPECT_EQ(kPelko.IsSpecialEvoType(), bSpecial) << nType;
        EXPECT_EQ(kPelko.IsEvoType16(), nType == 16) << nType;
    }
}

TEST_F(PelkoTest, AttributeMatchupFollowsTheTableOfBothAttributes)
{
    PelkoFiles kFiles;
    for (uint32_t nAttribute = 0; nAttribute <= 6; ++nAttribute)
        kFiles.vecPelko.push_back(Pelko(100 + nAttribute, L"", static_cast<int32_t>(nAttribute)));
    ASSERT_TRUE(LoadLoose(kFiles));

    // Row a (attribute of A), column b (attribute of B), for a and b from 0 to 6.
    const int kExpected[7][7] = {
        //  b: 0  1  2  3  4  5  6
        { 0, 0, 0, 0, 0, 1, 0 }, // a = 0
        { 0, 2, 1, 1, 1, 1, 0 }, // a = 1
        { 0, 0, 2, 0, 1, 1, 0 }, // a = 2
        { 0, 0, 1, 2, 0, 1, 0 }, // a = 3
        { 0, 0, 0, 1, 2, 1, 0 }, // a = 4
        { 0, 0, 0, 0, 0, 2, 0 }, // a = 5
        { 0, 0, 0, 0, 0, 1, 0 }, // a = 6
    };
    for (uint32_t a = 0; a <= 6; ++a)
        for (uint32_t b = 0; b <= 6; ++b)
            EXPECT_EQ(m_kTable.GetAttributeMatchup(100 + a, 100 + b), kExpected[a][b]) << "a " << a << " b " << b;
    EXPECT_EQ(m_kTable.GetAttributeMatchup(999, 105), 0) << "an absent creature has no matchup";
    EXPECT_EQ(m_kTable.GetAttributeMatchup(105, 999), 0);
}

TEST_F(PelkoTest, NatureMatchupMapsTheRelationAtItsBoundaries)
{
    // A's nature value i is 16; B's nature values run 16 + i, so the relation is entry i of nature 16.
    const std::pair<int16_t, int> kCases[] = { { -21, 4 }, { -20, 1 }, { -1, 1 }, { 0, 2 },  { 10, 2 },
                                               { 11, 0 },  { 20, 0 },  { 21, 3 },  { 500, 3 } };
    CsNatureMng::sNATURE kNature{};
    kNature.nNature = 16;
    PelkoFiles kFiles;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        kNature.aValue[i] = kCases[i].first;
        const int32_t nTarget = static_cast<int32_t>(16 + i);
        kFiles.vecPelko.push_back(Pelko(static_cast<uint32_t>(200 + i), L"", 1, { nTarget, nTarget, nTarget }));
    }
    kFiles.vecPelko.push_back(Pelko(100, L"", 1, { 16, 16, 16 }));
    test::TableFileWriter kNatureFile;
    kNatureFile.Count(1).Record(kNature);
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\Nature.bin", kNatureFile.Str()));
    ASSERT_TRUE(m_kNature.Load(kBin, FT_FILE));
    g_pNatureMng = &m_kNature;
    ASSERT_TRUE(LoadLoose(kFiles));

    for (size_t i = 0; i < std::size(kCases); ++i)
        for (int nIndex = 0; nIndex < 3; ++nIndex)
            EXPECT_EQ(m_kTable.GetNatureMatchup(100, static_cast<uint32_t>(200 + i), nIndex), kCases[i].second)
                << "relation " << kCases[i].first << " index " << nIndex;

    // What cannot be looked up counts as a relation of 0.
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 999, 0), 2);
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, 3), 2);
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, -1), 2);
    g_pNatureMng = nullptr;
    EXPECT_EQ(m_kTable.GetNatureMatchup(100, 200, 0), 2);
}

TEST_F(PelkoTest, AMissingThirdFileFailsWithItsPathAndKeepsTheFilesBeforeIt)
{
    test::TableFileSet kFiles = FullPelkoFiles().Files(kBin);
    WriteLoose(kFiles);
    ASSERT_TRUE(std::filesystem::remove(m_kDir / "Data\\Bin\\Korea_Tr\\New_Element.bin"));

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\New_Element.bin 파일이 존재 하지 않습니다.");
    EXPECT_NE(FindRecord(m_kTable.GetPelkoMap(), 31001), nullptr) << "the creature list stays loaded";
    EXPECT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    EXPECT_TRUE(m_kTable.GetElementMap().empty()) << "nothing after the missing file is read";
}

TEST_F(PelkoTest, ACompositionDeckLongerThanItsFileFailsCleanly)
{
    PelkoFiles kFiles = FullPelkoFiles();
    kFiles.vecDeck = { { 3, { Composition(1) } } };
    test::TableFileSet kSet = kFiles.Files(kBin);
    WriteLoose(kSet);
    // Rewrite the book file with an entry count of 40 for its one deck.
    test::TableFileWriter kBook;
    kBook.PlainSection(kFiles.vecElement).PlainSection(kFiles.vecException).PlainSection(kFiles.vecBookDeck);
    kBook.Count(1).U16(3).U16(40).Record(Composition(1));
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\Pelko_Book.bin", kBook.Str()));

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    EXPECT_TRUE(m_kTable.GetPelkoMap().empty()) << "a malformed file leaves the whole table empty";
    EXPECT_TRUE(m_kTable.GetCompositionDeckMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(PelkoTest, TheTableSystemLoadsTheFiveFilesFromTheArchive)
{
    OpenArchives(test::TableFileSet(), FullPelkoFiles().Files("Data\\Bin\\Taiwan"));
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_PELKO }), FT_FILEPACK, 105));
    ASSERT_NE(g_pPelkoMng, nullptr);
    EXPECT_EQ(g_pPelkoMng->GetModelId(31002), 32002u);
    EXPECT_EQ(g_pPelkoMng->GetDataExchangeMap().size(), 2u);
    CsTableMng::Delete();
    EXPECT_EQ(g_pPelkoMng, nullptr);
}
