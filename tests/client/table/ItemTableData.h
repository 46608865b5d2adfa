/*
 * Builds one set of item records in two forms, the bytes of a table file and the sheets of two
 * workbooks, so that a test can load both and compare the results. WorkbookFile makes the records,
 * ItemListFile::Str turns them into file bytes, WriteItemWorkbooks lays them out as sheets, and
 * ExpectSameItems compares the two loaded tables. The sheet writer takes some cells from the
 * records and others as literals, so a change in WorkbookFile can need a matching change in both
 * later steps. Several sheets also hold rows that have no record, to show that the load drops
 * them.
 */
#pragma once
// Items, type names, time groups, exchanges, accessory options and crystal values written both as
// "ItemList.bin" and as the "QV_Item_List" and "QV_QuestItem_List" workbooks, for the item table's tests and
// the start-up's.

#include "client/table/CsItemMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace item_data {

// All other fields stay zero from the value-initialisation. At most 63 characters of the name are
// copied, so in a field of 64 the last character stays a terminator.
inline CsItemMng::sINFO Item(int32_t nId, const wchar_t* szName, uint16_t nTimeGroup = 0)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = nId;
    std::wcsncpy(kItem.szName, szName, 63);
    kItem.nTimeGroup = nTimeGroup;
    return kItem;
}

// Fills columns 0, 2 and 10 only. Column 1, the counts, the values and nCountUsed stay 0 until the
// caller sets them, as WorkbookFile does.
inline CsItemMng::sEXCHANGE Exchange(int32_t nFirst, int32_t nSecond, uint16_t nMarker)
{
    CsItemMng::sEXCHANGE kExchange{};
    kExchange.nCol0 = nFirst;
    kExchange.nCol2 = nSecond;
    kExchange.nCol10 = nMarker;
    return kExchange;
}

// The code is unsigned and the gauge signed, which lets WorkbookFile use 4000000000 and -60.
struct XaiEntry {
    uint32_t nCode;
    int32_t nGauge;
    uint8_t nCrystal;
};

// The XAI section: the count, then the entries as given (the count may differ from the entries written).
inline std::string XaiSection(int32_t nCount, const std::vector<XaiEntry>& vEntries)
{
    test::TableFileWriter kFile;
    kFile.Count(nCount);
    for (const XaiEntry& e : vEntries)
        kFile.Record(CsItemMng::sXAI_RECORD{ e.nCode, e.nGauge, e.nCrystal });
    return kFile.Str();
}

struct Material {
    int32_t nItemId;
    int32_t nCount;
};

// Writers of the crafting section's levels.
inline void WriteRecipe(test::TableFileWriter& kFile, int32_t nRecipeId, int32_t nResult,
                        const std::vector<Material>& vMaterials)
{
    // Two materials give nine 32-bit values: the two ids, the fixed 1 and 500, the count 2, then
    // an id and a count for each material.
    kFile.I32(nRecipeId).I32(nResult).I32(1).I32(500).Count(static_cast<int32_t>(vMaterials.size()));
    for (const Material& m : vMaterials)
        kFile.I32(m.nItemId).I32(m.nCount);
}

// The sections of an ItemList.bin; each starts empty (a count of 0).
struct ItemListFile {
    std::vector<CsItemMng::sINFO> vItems;
    std::vector<CsItemMng::sTYPE_NAME> vTypeNames;
    std::vector<CsItemMng::sTIME_GROUP_RECORD> vTimeGroups;
    std::vector<std::pair<int32_t, int32_t>> vSubCategoryInfo;
    std::vector<std::pair<int32_t, std::wstring>> vSubCategoryText;
    std::vector<std::pair<int32_t, CsItemMng::sRANK>> vRanks;
    std::vector<int32_t> vAttribute0;
    std::vector<int32_t> vAttribute1;
    std::vector<std::pair<int32_t, CsItemMng::sEXCHANGE>> vExchanges;
    std::vector<std::pair<int32_t, CsItemMng::sACCESSORY_OPTION>> vOptions;
    std::vector<std::pair<int32_t, CsItemMng::sACCESSORY_ENCHANT>> vEnchants;
    // These two sections are kept as finished bytes and appended as they are. Four zero bytes form
    // a 32-bit count of 0, so a section nobody sets still takes its place in the file.
    std::string kMake = std::string(4, '\0');
    std::string kXai = std::string(4, '\0');

    // Writes the key in front of the record even where the record repeats it, so a caller gives
    // both: accessory option 3 is the pair of key 3 and a record whose nID is 3.
    template <typename T> static void Keyed(test::TableFileWriter& kFile, const std::vector<std::pair<int32_t, T>>& v)
    {
        kFile.Count(static_cast<int32_t>(v.size()));
        for (const auto& [nKey, kRecord] : v)
            kFile.I32(nKey).Record(kRecord);
    }

    // Nothing in the output names a section, so its place is known only from what precedes it.
    // Reordering these calls, or leaving out an empty section instead of writing its count, would
    // shift the sections that follow.
    std::string Str() const
    {
        test::TableFileWriter kFile;
        kFile.PlainSection(vItems).PlainSection(vTypeNames).PlainSection(vTimeGroups);
        kFile.Count(static_cast<int32_t>(vSubCategoryInfo.size()));
        for (const auto& [nId, nValue] : vSubCategoryInfo)
            kFile.I32(nId).I32(nValue);
        kFile.Count(static_cast<int32_t>(vSubCategoryText.size()));
        for (const auto& [nId, kText] : vSubCategoryText)
            kFile.I32(nId).Bytes().FixedWide(kText, 64);
        Keyed(kFile, vRanks);
        kFile.PlainSection(vAttribute0).PlainSection(vAttribute1);
        Keyed(kFile, vExchanges);
        Keyed(kFile, vOptions);
        Keyed(kFile, vEnchants);
        return kFile.Str() + kMake + kXai;
    }
};

// Widens each char by itself without decoding, so the text has to be ASCII.
inline std::wstring Wide(const char* szText)
{
    return std::wstring(szText, szText + std::strlen(szText));
}

// An item whose every workbook field holds a value; its type, class, sub-class, model and column 39 are
// set by the caller as the load makes them.
inline CsItemMng::sINFO WorkbookItem(int32_t nId, const wchar_t* szName, int nSeed)
{
    // Seeds 0 and 1 give time groups 7 and 8, the two groups that WorkbookFile defines.
    CsItemMng::sINFO k = Item(nId, szName, static_cast<uint16_t>(7 + nSeed));
    k.nCol4 = -4;
    std::wcsncpy(k.szComment, L"첫 줄\n둘째 줄", 511);
    k.nUseKind = 5;
    std::wcsncpy(k.szSecondName, L"별명", 63);
    // Many fields hold their own column number, so a load that reads a neighbouring column
    // produces a mismatch.
    k.nCol19 = 19;
    k.nCol18 = 18;
    k.nCol21 = 21;
    k.nCol23 = 23;
    uint16_t* const aShort[] = { &k.nMaxStack, &k.nRequiredLevel, &k.nCol29, &k.nCol30, &k.nCol31, &k.nCol32,
                                 &k.nDropKind, &k.nCol37,         &k.nCol35, &k.nCol8,  &k.nCol44, &k.nCol59 };
    // Runs the values across the 16-bit limit. With seed 0, index 5 gives 65535, index 6 gives
    // 65536, which the cast turns into 0, and index 11 gives 5. Seed 1 moves each value down by
    // one, so the two items differ here.
    for (size_t i = 0; i < std::size(aShort); ++i)
        *aShort[i] = static_cast<uint16_t>(65530 + i - static_cast<size_t>(nSeed));
    k.nCol36 = -36;
    k.nCol38 = 57;
    std::strcpy(k.szCol40, "col40");
    std::strcpy(k.szCol41, "col41");
    k.nCol42Flag = 1;
    k.nCol43Flag = 0;
    k.nSkillCode = 1001;
    // The maximum sits in column 9 and the minimum in column 10, so each again equals its column
    // number, and swapping the two columns would show.
    k.nRateMin = 10;
    k.nRateMax = 9;
    k.nCol11 = 255;
    k.nBindKind = 46;
    k.nCol49 = 49;
    k.nCol50 = -50;
    k.nCol51 = 51;
    k.nSecondGroupCount = 53;
    k.nChipSlotCount = 54;
    k.nCol52 = 52;
    k.nTimeKind = 55;
    k.nUsePeriodMinutes = 1440;
    k.nCol58 = 58;
    k.nStartsOnFirstUse = 1;
    return k;
}

// The "Item" row of an item; columns 16 and 20 (the type) and 38, 39 are the caller's.
inline std::vector<test::Cell> ItemRow(const CsItemMng::sINFO& k, bool bKorean)
{
    std::vector<test::Cell> kRow(60);
    kRow[1] = k.nID;
    std::wstring kName = k.szName;
    // A line break goes into the cell as a backslash and an n, which the load has to turn back.
    // The replacement contains no line break itself, so searching again from the start comes to an
    // end.
    for (size_t i = kName.find(L'\n'); i != std::wstring::npos; i = kName.find(L'\n'))
        kName.replace(i, 1, L"\\n");
    // The name goes into the column of the chosen language and a different text into the other
    // one, so reading the wrong language fails the comparison.
    kRow[bKorean ? 2 : 3] = kName;
    kRow[bKorean ? 3 : 2] = L"other language";
    kRow[4] = k.nCol4;
    kRow[5] = Wide(k.szModel);
    kRow[6] = k.nSkillCode;
    kRow[8] = k.nCol8;
    kRow[9] = k.nRateMax;
    kRow[10] = k.nRateMin;
    kRow[11] = k.nCol11;
    kRow[12] = k.nUseKind;
    kRow[bKorean ? 14 : 15] = std::wstring(k.szSecondName);
    kRow[18] = k.nCol18;
    kRow[19] = k.nCol19;
    kRow[21] = k.nCol21;
    kRow[23] = k.nCol23;
    kRow[25] = k.nTimeGroup;
    // The two arrays run in parallel and the loop takes its length from this one, so a new field
    // needs its column at the same index: nCol37 and 37 are both at index 7.
    const uint16_t aShort[] = { k.nMaxStack, k.nRequiredLevel, k.nCol29, k.nCol30, k.nCol31, k.nCol32,
                                k.nDropKind, k.nCol37,         k.nCol35, k.nCol44, k.nCol59 };
    const size_t aColumn[] = { 27, 28, 29, 30, 31, 32, 34, 37, 35, 44, 59 };
    for (size_t i = 0; i < std::size(aShort); ++i)
        kRow[aColumn[i]] = aShort[i];
    kRow[36] = k.nCol36;
    kRow[38] = k.nCol38;
    kRow[40] = Wide(k.szCol40);
    kRow[41] = Wide(k.szCol41);
    kRow[42] = k.nCol42Flag;
    kRow[43] = k.nCol43Flag ? 2 : 0; // only 1 sets the flag
    std::wstring kComment = k.szComment;
    for (size_t i = kComment.find(L'\n'); i != std::wstring::npos; i = kComment.find(L'\n'))
        kComment.replace(i, 1, L"\\n");
    kRow[45] = kComment;
    kRow[46] = k.nBindKind;
    kRow[49] = k.nCol49;
    kRow[50] = k.nCol50;
    kRow[51] = k.nCol51;
    kRow[52] = k.nCol52;
    kRow[53] = k.nSecondGroupCount;
    kRow[54] = k.nChipSlotCount;
    kRow[55] = k.nTimeKind;
    kRow[56] = k.nUsePeriodMinutes;
    // The cell holds 5 where the record holds 1, so the tables match only if the load reduces a
    // non-zero cell to 1.
    kRow[57] = k.nStartsOnFirstUse ? 5 : 0;
    kRow[58] = k.nCol58;
    return kRow;
}

// The tables of WriteItemWorkbooks, every workbook field of its items set.
inline ItemListFile WorkbookFile(const wchar_t* szName)
{
    ItemListFile f;
    CsItemMng::sINFO kSword = WorkbookItem(15000, szName, 0);
    std::wcsncpy(kSword.szName, L"긴\n검", 63);
    // Class and sub-class follow from the type: 2104 is 21 * 100 + 4.
    kSword.nType = 2104;
    kSword.nClass = 21;
    kSword.nSubClass = 4;
    std::strcpy(kSword.szModel, "sword");
    kSword.nCol39 = 5; // 0 in the sheet: column 38 (57) / 10
    CsItemMng::sINFO kCap = WorkbookItem(95000, L"모자", 1);
    kCap.nType = 2100; // column 16 empty, column 20 is 21
    kCap.nClass = 21;
    std::strcpy(kCap.szModel, "Head"); // no model: class 21's
    kCap.nCol39 = 0;                   // ids 90000-99999 keep 0
    f.vItems = { kSword, kCap };
    CsItemMng::sTYPE_NAME kType{};
    kType.nTypeID = 2100;
    std::wcsncpy(kType.szName, szName, 31);
    f.vTypeNames = { kType };
    f.vTimeGroups = { { 7, 1, 3750.0 }, { 8, 0, 10.0 } };
    f.vSubCategoryInfo = { { 2100, 3 }, { 2104, 55 } };
    // Type 2100 has a value but an empty text, while 2105 has a text but no entry in
    // vSubCategoryInfo, because its value in the sheet is 0.
    f.vSubCategoryText = { { 2100, L"" }, { 2104, szName }, { 2105, L"값 없음" } };
    f.vRanks = { { 15000, { 1, 4 } }, { 95000, { 65535, 0 } } };
    f.vAttribute0 = { 10, 20 };
    f.vAttribute1 = { -30 };
    CsItemMng::sEXCHANGE kExchange = Exchange(100, 200, 9);
    kExchange.nCol1 = 2;
    kExchange.aCount[0] = 5;
    kExchange.aCount[2] = 3;
    kExchange.aValue[2] = 65535;
    kExchange.nCountUsed = 2; // counts 5, 0, 3, 0
    CsItemMng::sEXCHANGE kOther = Exchange(-1, 300, 1);
    kOther.nCol1 = 65535;
    kOther.aCount[3] = 1;
    kOther.nCountUsed = 1;
    // The key is the record's column 1, here 2 and 65535, so it must change together with nCol1.
    f.vExchanges = { { 2, kExchange }, { 65535, kOther } };
    CsItemMng::sACCESSORY_OPTION kOption{};
    kOption.nID = 3;
    kOption.nCol1 = 1;
    kOption.nCol2 = 2;
    for (int i = 0; i < CsItemMng::sACCESSORY_OPTION::kOptionCount; ++i)
        kOption.aOption[i] = { static_cast<uint16_t>(i + 1), 0, -i, 100 * i };
    f.vOptions = { { 3, kOption } };
    f.vEnchants = { { 3, { 3, 1, 4 } }, { -2, { -2, 65535, 0 } } };
    // 4000000000 does not fit a signed 32-bit integer and 255 is the largest 8-bit value, so a
    // load through a narrower or signed type would show.
    f.kXai = XaiSection(2, { { 7001, 50, 2 }, { 4000000000u, -60, 255 } });
    return f;
}

// Both item workbooks with every sheet the item table reads, holding f's records; kList holds the other
// tables' sheets of the item list workbook.
inline void WriteItemWorkbooks(const ItemListFile& f, int nCountry, bool bWithXai = true,
                               test::WorkbookWriter kList = {})
{
    // Countries up to 101 use the Korean columns. The code below indexes f directly, so f needs at
    // least two items, one type name and three sub-category texts.
    const bool bKorean = nCountry <= 101;
    test::WorkbookWriter kQuest;
    kList.Sheet(L"Time_Group").Row(0, { L"heading" });
    // Columns 4, 5 and 6 count as seconds, minutes and hours when column 3 is 0: 30 + 2 * 60 + 1 *
    // 3600 = 3750 for group 7. Group 8 has 10 in column 3, which wins over its three ones. The row
    // with id 0 between them must not end the sheet.
    kList.Row(3, { test::Cell(), 7, test::Cell(), 0, 30, 2, 1 })
        .Row(4, { test::Cell(), 0, test::Cell(), 99 })
        .Row(5, { test::Cell(), 8, test::Cell(), 10, 1, 1, 1 })
        .Row(6, { test::Cell(), 9, test::Cell(), 0, 0, 0, 0 }); // no duration: not stored
    kList.Sheet(L"Item").Row(0, { L"heading" });
    std::vector<test::Cell> kSword = ItemRow(f.vItems[0], bKorean);
    // A filled column 16 is the whole type and wins over column 20, so the 99 there must have no
    // effect.
    kSword[16] = 2104;
    kSword[20] = 99;
    kList.Row(2, kSword).Row(3, { test::Cell(), 0, L"id 0" });
    kQuest.Sheet(L"Item").Row(0, { L"heading" });
    std::vector<test::Cell> kCap = ItemRow(f.vItems[1], bKorean);
    // With the model cell empty, the expected "Head" can come only from the class. Column 16 is
    // empty as well, so the type is column 20 times 100: 21 gives 2100.
    kCap[5] = test::Cell();
    kCap[20] = 21;
    kQuest.Row(2, kCap);

    kList.Sheet(L"Data").Row(0, { L"heading" });
    // One sheet carries two independent lists: sub-categories in columns 2 to 4 and type names in
    // columns 25 and 26.
    std::vector<test::Cell> kData(27);
    kData[2] = 2100;
    kData[3] = 3;
    kData[25] = f.vTypeNames[0].nTypeID;
    kData[26] = std::wstring(f.vTypeNames[0].szName);
    kList.Row(2, kData);
    kList.Row(3, { test::Cell(), test::Cell(), 2104, 55, f.vSubCategoryText[1].second })
        .Row(4, { test::Cell(), test::Cell(), 2105, 0, f.vSubCategoryText[2].second })
        .Row(5, { test::Cell(), test::Cell(), 0, 7, L"id 0" });
    // 65536 cut to 16 bits would be 0, which is why ExpectSameItems also asks for type name 0 and
    // expects none.
    kList.Set(5, 25, 65536).Set(5, 26, L"type 65536: skipped");

    kList.Sheet(L"Item_Rank").Row(0, { L"heading" });
    int nRow = 2;
    for (const auto& [nKey, kRank] : f.vRanks)
        kList.Row(nRow++, { test::Cell(), nKey, test::Cell(), test::Cell(), kRank.nCol4, kRank.nRank });
    kList.Sheet(L"Attribute_Data").Row(0, { L"heading" });
    // Column 0 is the kind, column 1 the key and column 6 the value. The two rows of kind 0 are
    // kept apart, so the load cannot rely on a kind's rows being adjacent.
    kList.Row(2, { 0, 0, test::Cell(), test::Cell(), test::Cell(), test::Cell(), 10 })
        .Row(3, { 1, 0, test::Cell(), test::Cell(), test::Cell(), test::Cell(), -30 })
        .Row(4, { 2, 1, test::Cell(), test::Cell(), test::Cell(), test::Cell(), 99 }) // kind 2: skipped
        .Row(5, { 0, 1, test::Cell(), test::Cell(), test::Cell(), test::Cell(), 20 });
    kList.Sheet(L"Item_Exchange").Row(0, { L"heading" });
    nRow = 2;
    // Counts and values alternate from column 3, and the fourth count is in column 9 with no value
    // after it, so aValue[3] must stay 0 in the records.
    for (const auto& [nKey, k] : f.vExchanges)
        kList.Row(nRow++, { k.nCol0, k.nCol1, k.nCol2, k.aCount[0], k.aValue[0], k.aCount[1], k.aValue[1], k.aCount[2],
                            k.aValue[2], k.aCount[3], k.nCol10 });
    // The second row is filled in, so a load that merely skipped the 0 row would gain an exchange
    // with key 6.
    kList.Row(nRow, { 0, 7, 7 }).Row(nRow + 1, { 5, 6, 7, 8 }); // column 0 of 0 ends the sheet
    kList.Sheet(L"Accessory_Option").Row(0, { L"heading" });
    nRow = 2;
    for (const auto& [nKey, k] : f.vOptions) {
        std::vector<test::Cell> kRow(51);
        kRow[0] = k.nID;
        kRow[1] = k.nCol1;
        kRow[2] = k.nCol2;
        // Each option takes three cells from column 3 on; the last, at index 15, fills columns 48
        // to 50 of the 51.
        for (size_t i = 0; i < 16; ++i) {
            kRow[3 + 3 * i] = k.aOption[i].nKind;
            kRow[4 + 3 * i] = k.aOption[i].nMin;
            kRow[5 + 3 * i] = k.aOption[i].nMax;
        }
        kList.Row(nRow++, kRow);
    }
    kList.Sheet(L"Accessory_Enchant").Row(0, { L"heading" });
    nRow = 2;
    // The 77s stand in columns that no field of the record comes from, so picking one up breaks
    // the comparison.
    for (const auto& [nKey, k] : f.vEnchants)
        kList.Row(nRow++, { k.nID, k.nCol1, 77, 77, k.nCol4 });
    kList.Sheet(L"Item_Make").Row(0, { L"heading" });
    // Without the flag the sheet is absent altogether, not just empty.
    if (bWithXai) {
        kList.Sheet(L"XAI_Data").Row(0, { L"heading" });
        kList.Row(2, { 7001, test::Cell(), 50, 2 }).Row(3, { 4000000000u, test::Cell(), -60, 255 });
    }
    // A failed assertion returns from this function only; the caller keeps running unless it
    // checks for a fatal failure.
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Item_List")));
    ASSERT_TRUE(table_test::SaveWorkbook(kQuest, GetWorkbookPath("QV_QuestItem_List")));
}

// The workbook table holds the file table's records, names, groups, ranks, attributes and crystal values
// (the time group lookup is not const).
inline void ExpectSameItems(CsItemMng& kFileTable, CsItemMng& kWorkbook)
{
    table_test::ExpectSameRecords(kFileTable.GetItemMap(), kWorkbook.GetItemMap());
    table_test::ExpectSameRecords(kFileTable.GetExchangeMap(), kWorkbook.GetExchangeMap());
    table_test::ExpectSameRecords(kFileTable.GetAccessoryOptionMap(), kWorkbook.GetAccessoryOptionMap());
    table_test::ExpectSameRecords(kFileTable.GetAccessoryEnchantMap(), kWorkbook.GetAccessoryEnchantMap());
    ASSERT_NE(kWorkbook.GetTypeName(2100), nullptr);
    EXPECT_STREQ(kWorkbook.GetTypeName(2100), kFileTable.GetTypeName(2100));
    EXPECT_EQ(kWorkbook.GetTypeName(0), nullptr);
    for (int32_t nGroup : { 7, 8 }) {
        ASSERT_NE(kWorkbook.GetTimeGroupEntry(nGroup), nullptr) << nGroup;
        // Compares the records byte for byte; the duration is then compared by itself, which
        // prints the two numbers on a mismatch.
        EXPECT_EQ(std::memcmp(kWorkbook.GetTimeGroupEntry(nGroup), kFileTable.GetTimeGroupEntry(nGroup),
                              sizeof(CsItemMng::sTIME_GROUP_RECORD)),
                  0)
            << nGroup;
        EXPECT_EQ(kWorkbook.GetTimeGroupEntry(nGroup)->kCooldown.dDuration,
                  kFileTable.GetTimeGroupEntry(nGroup)->kCooldown.dDuration);
    }
    EXPECT_FALSE(kWorkbook.HasTimeGroup(9)) << "a group without a duration";
    // Covers a value with an empty text, both filled, a text without a value, and the id 0 that
    // the sheet holds but the load must skip.
    for (int32_t nId : { 2100, 2104, 2105, 0 }) {
        EXPECT_EQ(kWorkbook.GetSubCategoryInfo(nId), kFileTable.GetSubCategoryInfo(nId)) << nId;
        const wchar_t* szFile = kFileTable.GetSubCategoryText(nId);
        const wchar_t* szBook = kWorkbook.GetSubCategoryText(nId);
        ASSERT_EQ(szFile == nullptr, szBook == nullptr) << nId;
        if (szFile != nullptr) {
            EXPECT_STREQ(szFile, szBook) << nId;
        }
    }
    for (int32_t nKey : { 15000, 95000 })
        EXPECT_EQ(kWorkbook.GetItemRank(nKey), kFileTable.GetItemRank(nKey)) << nKey;
    for (const auto& [nKind, nKey] : { std::pair{ 0, 0 }, std::pair{ 0, 1 }, std::pair{ 1, 0 } }) {
        ASSERT_NE(kWorkbook.FindAttributeData(nKind, nKey), nullptr) << nKind << "/" << nKey;
        EXPECT_EQ(*kWorkbook.FindAttributeData(nKind, nKey), *kFileTable.FindAttributeData(nKind, nKey));
    }
    // The skipped row has key 1, so storing it under kind 1 by mistake would make this lookup
    // succeed.
    EXPECT_EQ(kWorkbook.FindAttributeData(1, 1), nullptr) << "the row of kind 2 is skipped";
    for (uint32_t nCode : { 7001u, 4000000000u }) {
        ASSERT_NE(kWorkbook.FindXaiInfo(nCode), nullptr) << nCode;
        EXPECT_EQ(kWorkbook.FindXaiInfo(nCode)->nGauge, kFileTable.FindXaiInfo(nCode)->nGauge);
        EXPECT_EQ(kWorkbook.FindXaiInfo(nCode)->nCrystal, kFileTable.FindXaiInfo(nCode)->nCrystal);
    }
}

} // namespace item_data
