#include "client/table/CsNatureMng.h"
#include "client/table/CsPelkoMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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

namespace {

std::wstring Wide(const char* szText)
{
    return std::wstring(szText, szText + std::strlen(szText));
}

// A creature whose every workbook field holds a value.
sINFO FullPelko(uint32_t nId, const wchar_t* szName, int nSeed)
{
    sINFO k = Pelko(nId, szName, 1 + nSeed % 5, { 16 + nSeed, 17, -18 });
    SetText(k.szCol5, "sound_" + std::to_string(nSeed));
    k.fCol6 = 1.5f;
    SetText(k.szCol7, L"effect");
    k.nEvoType = 11 + nSeed;
    k.nCol15 = -15;
    k.nCol17 = 17;
    k.nCol19 = 19000000;
    k.nCol21 = 21;
    k.nCol28 = 3000000000u;
    for (int i = 0; i < 10; ++i)
        k.aCol29[i] = static_cast<int16_t>(-i * 1000 - nSeed);
    k.nCol40 = 200;
    k.nCol42 = -42;
    for (int i = 0; i < 4; ++i)
        k.aCol48[i] = { 4000000000u + static_cast<uint32_t>(i), -51 - i };
    k.aDistance[0] = k.aDistance[1] = k.aDistance[2] = 300.0f;
    SetText(k.szCol81, L"도감 이름");
    k.nStatusMark = nSeed;
    return k;
}

std::vector<test::Cell> PelkoRow(const sINFO& k, bool bKorean)
{
    std::vector<test::Cell> kRow(83);
    kRow[1] = k.nId;
    kRow[2] = k.nModelId;
    kRow[bKorean ? 3 : 4] = std::wstring(k.szName);
    kRow[bKorean ? 4 : 3] = L"other language";
    kRow[5] = Wide(k.szCol5);
    kRow[6] = static_cast<double>(k.fCol6);
    kRow[7] = std::wstring(k.szCol7);
    kRow[8] = k.nStatusMark;
    kRow[11] = k.nEvoType;
    kRow[13] = k.nAttribute;
    kRow[15] = k.nCol15;
    kRow[17] = k.nCol17;
    kRow[19] = k.nCol19;
    kRow[21] = k.nCol21;
    for (size_t i = 0; i < 3; ++i)
        kRow[23 + i] = k.aNature[i];
    kRow[28] = k.nCol28;
    for (size_t i = 0; i < 10; ++i)
        kRow[29 + i] = k.aCol29[i];
    kRow[40] = k.nCol40;
    kRow[42] = k.nCol42;
    for (size_t i = 0; i < 4; ++i) {
        kRow[48 + 4 * i] = k.aCol48[i].nFirst;
        kRow[51 + 4 * i] = k.aCol48[i].nSecond;
    }
    kRow[bKorean ? 81 : 82] = std::wstring(k.szCol81);
    return kRow;
}

sRIDE FullRide(int32_t nId, const wchar_t* szText)
{
    sRIDE k = Ride(nId, static_cast<float>(150) * 0.01f);
    k.nCol2 = -2;
    SetText(k.szCol12, szText);
    k.nCol17 = 17;
    k.aCol13[0] = { 13, -14 };
    k.aCol13[1] = { 15, 16 };
    return k;
}

std::vector<test::Cell> RideRow(const sRIDE& k)
{
    std::vector<test::Cell> kRow(19);
    kRow[0] = k.nId;
    kRow[2] = k.nCol2;
    kRow[12] = std::wstring(k.szCol12);
    for (size_t i = 0; i < 2; ++i) {
        kRow[13 + 2 * i] = k.aCol13[i].nFirst;
        kRow[14 + 2 * i] = k.aCol13[i].nSecond;
    }
    kRow[17] = k.nCol17;
    kRow[18] = 150;
    return kRow;
}

template <typename T> std::vector<test::Cell> TypeRow(const T& k)
{
    return { test::Cell(), k.nId, Wide(k.szName), k.nCol3, k.nCol4, k.nCol5, k.nCol6 };
}

// The workbook form of a set of creature files: every workbook the creature table reads. Decks come
// from the files' deck list (each a group of rows); the elements' descriptions get "\n" written as
// is (no escape rule here).
void WritePelkoWorkbooks(const PelkoFiles& f, bool bKorean)
{
    test::WorkbookWriter kList;
    kList.Sheet(L"Pelko_List").Row(0, { L"heading" }).Row(1, { L"heading" });
    int nRow = 2;
    for (const sINFO& k : f.vecPelko)
        kList.Row(nRow++, PelkoRow(k, bKorean));
    kList.Sheet(L"Data_Exchange").Row(0, { L"heading" });
    nRow = 2;
    for (const auto& vecGroup : f.vecExchangeGroup)
        for (const sDATA_EXCHANGE& k : vecGroup)
            kList.Row(nRow++, { k.nCol0, k.nGroupId, k.nCol2, Wide(k.szCol3), k.nCol4, k.nCol5 });
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Pelko_List")));

    test::WorkbookWriter kRiding;
    kRiding.Sheet(L"QV_Riding");
    nRow = 2;
    for (const sRIDE& k : f.vecRide)
        kRiding.Row(nRow++, RideRow(k));
    ASSERT_TRUE(table_test::SaveWorkbook(kRiding, GetWorkbookPath("QV_Riding")));

    test::WorkbookWriter kElementUI;
    kElementUI.Sheet(L"Pelko_Attribute_Type");
    nRow = 2;
    for (const sATTRIBUTE_TYPE& k : f.vecAttribute)
        kElementUI.Row(nRow++, TypeRow(k));
    kElementUI.Sheet(L"Pelko_Nature_Type");
    nRow = 2;
    for (const sNATURE_TYPE& k : f.vecNature) {
        std::vector<test::Cell> kRow = TypeRow(k);
        kRow.push_back(static_cast<double>(k.fCol7));
        kElementUI.Row(nRow++, kRow);
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kElementUI, GetWorkbookPath("QV_Element_UI")));

    test::WorkbookWriter kBook;
    kBook.Sheet(L"Data");
    nRow = 2;
    for (const sELEMENT& k : f.vecElement)
        kBook.Row(nRow++, { k.nId, bKorean ? std::wstring(k.szName) : L"other", std::wstring(k.szName), k.nCol3,
                            bKorean ? std::wstring(k.szDesc) : L"other", std::wstring(k.szDesc) });
    kBook.Sheet(L"Exception_Pelko");
    nRow = 2;
    for (const sEXCEPTION& k : f.vecException)
        kBook.Row(nRow++, { test::Cell(), k.nId, bKorean ? std::wstring(k.szName) : L"other", std::wstring(k.szName) });
    kBook.Sheet(L"Book_Deck");
    nRow = 2;
    for (const sBOOK_DECK& k : f.vecBookDeck) {
        std::vector<test::Cell> kRow(24);
        kRow[0] = 1;
        kRow[1] = k.nId;
        kRow[bKorean ? 2 : 3] = std::wstring(k.szName);
        kRow[bKorean ? 4 : 5] = std::wstring(k.szDesc);
        for (size_t c = 0; c < 3; ++c) {
            kRow[6 + 6 * c] = k.aValue1[c];
            kRow[7 + 6 * c] = k.aValue2[c];
            kRow[8 + 6 * c] = k.aValue3[c];
            kRow[9 + 6 * c] = k.aValue4[c];
            kRow[10 + 6 * c] = k.aValue5[c];
            kRow[11 + 6 * c] = k.aValue6[c];
        }
        kBook.Row(nRow++, kRow);
    }
    kBook.Sheet(L"Composition_Deck");
    nRow = 2;
    for (const Deck& kDeck : f.vecDeck)
        for (const sCOMPOSITION& k : kDeck.vecEntry)
            kBook.Row(nRow++, { kDeck.nId, L"조합", L"combination", k.nCol3, std::wstring(k.szCol4), k.nCol5, k.nCol6,
                                std::wstring(k.szCol7) });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
}

// Files whose records are what the workbook mode makes of the same rows: no repeated keys, every field
// filled, decks named in the workbook only.
PelkoFiles WorkbookPelkoFiles(const wchar_t* szName)
{
    PelkoFiles f;
    f.vecPelko = { FullPelko(31001, szName, 1), FullPelko(4000000000u, L"큰 번호", 2) };
    f.vecRide = { FullRide(31001, szName), FullRide(static_cast<int32_t>(4000000000u), L"") };
    f.vecAttribute = { sATTRIBUTE_TYPE{}, sATTRIBUTE_TYPE{} };
    f.vecAttribute[0].nId = 1;
    f.vecAttribute[1].nId = 2;
    SetText(f.vecAttribute[0].szName, std::string(63, 'v'));
    f.vecAttribute[1].nCol6 = -6;
    f.vecNature = { sNATURE_TYPE{} };
    f.vecNature[0].nId = 16;
    SetText(f.vecNature[0].szName, "Fire");
    f.vecNature[0].fCol7 = 0.25f;
    f.vecNature[0].nCol3 = 3;
    f.vecElement = { WithId<sELEMENT>(7, szName) };
    f.vecElement[0].nCol3 = 65535;
    SetText(f.vecElement[0].szDesc, L"옵션 설명");
    f.vecException = { WithId<sEXCEPTION>(31002, szName) };
    sBOOK_DECK kDeck{};
    kDeck.nId = 3;
    SetText(kDeck.szName, szName);
    SetText(kDeck.szDesc, L"덱 설명");
    kDeck.aValue1[0] = 1;
    kDeck.aValue4[2] = 65535;
    kDeck.aValue5[1] = -5;
    kDeck.aValue6[2] = 6000000;
    f.vecBookDeck = { kDeck };
    sCOMPOSITION kEntry = Composition(-1);
    SetText(kEntry.szCol4, L"재료");
    kEntry.nCol5 = 5;
    kEntry.nCol6 = 6;
    SetText(kEntry.szCol7, L"결과");
    f.vecDeck = { { 3, { kEntry, Composition(2) } } };
    sDATA_EXCHANGE kExchange = Exchange(10, 1);
    kExchange.nCol2 = -2;
    kExchange.nCol4 = -4;
    kExchange.nCol5 = 5;
    f.vecExchangeGroup = { { kExchange, Exchange(10, 3) }, { Exchange(-11, 2) } };
    return f;
}

} // namespace

TEST_F(PelkoTest, TheWorkbooksLoadTheSameTablesAsTheFiles)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const PelkoFiles f = WorkbookPelkoFiles(nCountry == 100 ? L"아구몬" : L"我们的龙");
        WriteLoose(f.Files(szBin));
        WritePelkoWorkbooks(f, nCountry == 100);

        CsPelkoMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        table_test::ExpectSameRecords(kFileTable.GetPelkoMap(), kWorkbook.GetPelkoMap());
        table_test::ExpectSameRecords(kFileTable.GetRideMap(), kWorkbook.GetRideMap());
        table_test::ExpectSameRecords(kFileTable.GetAttributeTypeMap(), kWorkbook.GetAttributeTypeMap());
        table_test::ExpectSameRecords(kFileTable.GetNatureTypeMap(), kWorkbook.GetNatureTypeMap());
        table_test::ExpectSameRecords(kFileTable.GetElementMap(), kWorkbook.GetElementMap());
        table_test::ExpectSameRecords(kFileTable.GetExceptionMap(), kWorkbook.GetExceptionMap());
        table_test::ExpectSameRecords(kFileTable.GetBookDeckMap(), kWorkbook.GetBookDeckMap());
        const CsPelkoMng::sCOMPOSITION_DECK* pFileDeck = FindRecord(kFileTable.GetCompositionDeckMap(), 3);
        const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(kWorkbook.GetCompositionDeckMap(), 3);
        ASSERT_NE(pDeck, nullptr);
        ASSERT_NE(pFileDeck, nullptr);
        EXPECT_EQ(kWorkbook.GetCompositionDeckMap().size(), 1u);
        table_test::ExpectSameRecordList(pFileDeck->vecEntry, pDeck->vecEntry);
        EXPECT_STREQ(pDeck->szName, nCountry == 100 ? L"조합" : L"combination") << "the workbook names its decks";
        ASSERT_EQ(kWorkbook.GetDataExchangeMap().size(), 2u);
        for (const auto& [nGroup, vecEntry] : kFileTable.GetDataExchangeMap())
            table_test::ExpectSameRecordList(vecEntry, kWorkbook.GetDataExchangeMap().at(nGroup));
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(PelkoTest, WorkbookRulesOfTheListDistancesAndRiding)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    f.vecPelko.push_back(FullPelko(31003, L"after the empty id", 3));
    f.vecRide.push_back(FullRide(77, L"no such creature"));
    WritePelkoWorkbooks(f, true);
    test::WorkbookWriter kList;
    kList.Sheet(L"Pelko_List");
    kList.Row(2, PelkoRow(f.vecPelko[0], true)).Row(3, PelkoRow(f.vecPelko[1], true));
    kList.Row(4, { test::Cell(), test::Cell(), 5, L"an empty id ends the list" }).Row(5, PelkoRow(f.vecPelko[2], true));
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Pelko_List")));
    test::WorkbookWriter kAni;
    kAni.Sheet(L"QV_PelkoANI");
    kAni.Row(2, { 31001, test::Cell(), test::Cell(), test::Cell(), 120.5, 240, 0 })
        .Row(3, { 0, 1, 1, 1, 1, 1, 1 })
        .Row(4, { 31003, test::Cell(), test::Cell(), test::Cell(), 1, 1, 1 })
        .Row(5, { 4000000000u, test::Cell(), test::Cell(), test::Cell(), 10, 20, 30 });
    ASSERT_TRUE(table_test::SaveWorkbook(kAni, GetWorkbookPath("QV_PelkoANI")));

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    EXPECT_EQ(m_kTable.GetPelkoMap().size(), 2u) << "the list ends at its first empty id";
    const sINFO* pPelko = FindRecord(m_kTable.GetPelkoMap(), 31001);
    ASSERT_NE(pPelko, nullptr);
    EXPECT_FLOAT_EQ(pPelko->aDistance[0], 120.5f);
    EXPECT_FLOAT_EQ(pPelko->aDistance[1], 240.0f);
    EXPECT_FLOAT_EQ(pPelko->aDistance[2], 240.0f) << "a third distance of 0 takes the second";
    EXPECT_FLOAT_EQ(FindRecord(m_kTable.GetPelkoMap(), 4000000000u)->aDistance[2], 30.0f);
    EXPECT_EQ(FindRecord(m_kTable.GetRideMap(), 77), nullptr) << "riding of a creature not in the list";
    EXPECT_NE(FindRecord(m_kTable.GetRideMap(), 31001), nullptr);
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text,
              L"QV_PelkoANI.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = 31003");
    EXPECT_EQ(kBoxes.Boxes()[1].text,
              L"QV_Riding.xls 에 존재 하지만 QV_Pelko_List.xls 에 존재 하지 않는 펠코이 있습니다.\nPelko ID = 77");
}

TEST_F(PelkoTest, WithoutACreatureListEveryRidingRowIsTaken)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    WritePelkoWorkbooks(f, true);
    std::filesystem::remove(std::filesystem::current_path() / GetWorkbookPath("QV_Pelko_List"));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    EXPECT_TRUE(m_kTable.GetPelkoMap().empty());
    EXPECT_EQ(m_kTable.GetRideMap().size(), 2u);
    EXPECT_TRUE(m_kTable.GetDataExchangeMap().empty()) << "a sheet that is not there gives no entry";
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(PelkoTest, CompositionDeckGroupsAndALaterGroupOfAnIdReplacesTheEarlier)
{
    g_nCountryCode = 100;
    struct Case {
        const char* szName;
        std::vector<int> vecRowDeck;     // the deck id of each row (its entry value is the row index)
        std::vector<uint16_t> vecDeck;   // the decks stored
        std::vector<std::vector<int32_t>> vecEntries;  // their entries
    };
    const Case kCases[] = {
        { "3, 3, 5", { 3, 3, 5 }, { 3, 5 }, { { 0, 1 }, { 2 } } },
        { "3, 5, 3", { 3, 5, 3 }, { 3, 5 }, { { 2 }, { 1 } } },
        { "3, 5, 5, 3, 3", { 3, 5, 5, 3, 3 }, { 3, 5 }, { { 3, 4 }, { 1, 2 } } },
        { "0 and 9 (no book deck) are skipped", { 3, 0, 3, 9, 3 }, { 3 }, { { 0, 2, 4 } } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szName);
        PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
        f.vecBookDeck.push_back(f.vecBookDeck[0]);
        f.vecBookDeck[1].nId = 5;
        f.vecDeck.clear();
        WritePelkoWorkbooks(f, true);
        test::WorkbookWriter kBook;
        kBook.Sheet(L"Data").Sheet(L"Exception_Pelko").Sheet(L"Book_Deck");
        kBook.Row(2, { 1, 3 }).Row(3, { 1, 5 }).Row(4, { 0, 9 });
        kBook.Sheet(L"Composition_Deck");
        for (size_t i = 0; i < c.vecRowDeck.size(); ++i)
            kBook.Row(2 + static_cast<int>(i), { c.vecRowDeck[i], L"덱 이름", test::Cell(), static_cast<int>(i) });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));

        ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
        const auto& kDecks = m_kTable.GetCompositionDeckMap();
        ASSERT_EQ(kDecks.size(), c.vecDeck.size());
        for (size_t d = 0; d < c.vecDeck.size(); ++d) {
            const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(kDecks, c.vecDeck[d]);
            ASSERT_NE(pDeck, nullptr) << c.vecDeck[d];
            EXPECT_STREQ(pDeck->szName, L"덱 이름");
            std::vector<int32_t> vecValues;
            for (const sCOMPOSITION& k : pDeck->vecEntry)
                vecValues.push_back(k.nCol3);
            EXPECT_EQ(vecValues, c.vecEntries[d]) << "deck " << c.vecDeck[d];
        }
        m_kTable.Delete();
    }
}

TEST_F(PelkoTest, AMissingCreatureBookSheetFailsTheWorkbookLoadWithItsBox)
{
    g_nCountryCode = 100;
    for (const wchar_t* szMissing : { L"Data", L"Exception_Pelko", L"Book_Deck", L"Composition_Deck" }) {
        SCOPED_TRACE(szMissing);
        WritePelkoWorkbooks(WorkbookPelkoFiles(L"아구몬"), true);
        test::WorkbookWriter kBook;
        for (const wchar_t* szSheet : { L"Data", L"Exception_Pelko", L"Book_Deck", L"Composition_Deck" })
            if (std::wstring(szSheet) != szMissing)
                kBook.Sheet(szSheet).Row(2, { 1, 1 });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kBin, FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, std::wstring(L"GameData\\Korea\\QV_Pelko_Book.xls\n") + szMissing +
                                              L" 시트 오픈 실패. Excel 수정이 필요합니다.");
        EXPECT_EQ(m_kTable.GetPelkoMap().size(), 2u) << "what came before the book stays";
        EXPECT_TRUE(m_kTable.GetDataExchangeMap().empty()) << "nothing after the book is read";
        m_kTable.Delete();
    }
}

TEST_F(PelkoTest, ATooLongOptionDescriptionShowsItsBoxAndIsCut)
{
    g_nCountryCode = 100;
    PelkoFiles f = WorkbookPelkoFiles(L"아구몬");
    std::wstring kLong(600, L'가');
    WritePelkoWorkbooks(f, true);
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Data").Row(2, { 7, L"불", test::Cell(), 1, kLong }).Row(3, { 8, L"물", test::Cell(), 1, std::wstring(511, L'x') });
    kBook.Sheet(L"Exception_Pelko").Sheet(L"Book_Deck").Sheet(L"Composition_Deck");
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u) << "511 characters fit";
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"GameData\\Korea\\QV_Pelko_Book.xls\nData 시트의 옵션설명 문자열이 너무 깁니다. \n"
                                      L"현재길이 : 600 / 제한길이 : 512");
    ASSERT_NE(FindRecord(m_kTable.GetElementMap(), 7), nullptr);
    EXPECT_EQ(std::wstring(FindRecord(m_kTable.GetElementMap(), 7)->szDesc), std::wstring(511, L'가'));
}
