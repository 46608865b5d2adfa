// The item table's workbook mode: the sheets of "QV_Item_List" (and the quest items' "Item" sheet of
// "QV_QuestItem_List"). Crafting recipes and XAI data have their readers with their file sections.

#include "client/table/CsItemMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableMessage.h"
#include "client/table/TableText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <windows.h>

namespace {

// The fields a comment and a sub-category text fill, and the lengths from which their boxes warn.
constexpr int kCommentWarnLength = 511;
// The size of szComment including its closing zero; a comment of 511 characters just fits and
// already warns.
constexpr int kCommentLimit = 512;
constexpr int kSubCategoryWarnLength = 63;
// Sizes the read buffer as well as being the limit shown in the message.
constexpr int kSubCategoryLimit = 64;

// Ids 90000 to 99999 keep a column 39 of 0.
constexpr int32_t kKeepsColumn39Block = 9;

// Opens a sheet of an item workbook and stands before its first data row; a missing workbook shows
// its box and opens nothing, a sheet that does not open reads as empty.
bool OpenItemSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, int nHeadingRows)
{
    if (!WorkbookExists(szPath)) {
        ShowMissingItemWorkbook(szPath);
        return false;
    }
    return kReader.Open(szPath, szSheet) && kReader.SetRow(nHeadingRows);
}

// The model an item of classes 21 to 27 has when its sheet names none.
const char* DefaultModel(uint16_t nClass)
{
    static const char* const kModels[] = { "Head", "Up", "Hand", "Down", "Shoes", "NoneCostume", "Head" };
    // The range test guards the index: class 23 gives entry 2, "Hand", and 27 gives entry 6,
    // "Head" again. Other classes get null, which the caller has to test for.
    return nClass >= 21 && nClass <= 27 ? kModels[nClass - 21] : nullptr;
}

// Reads the cell through a 32-bit value and keeps its low 8 bits, so 300 would become 44.
uint8_t ReadU8(CsExcelReader& kReader, int nColumn)
{
    uint32_t nValue = 0;
    return static_cast<uint8_t>(kReader.GetInt(nColumn, nValue));
}

} // namespace

// The sheet loaders return nothing, so a sheet that is absent or does not open leaves its map
// without those rows and the result is still true.
bool CsItemMng::_LoadExcel()
{
    // The string is a copy of its own, so the later GetWorkbookPath call for the quest workbook
    // cannot change the path used after it.
    const std::string kList = GetWorkbookPath("QV_Item_List");
    _LoadTimeGroupExcel(kList.c_str());
    _LoadItemExcel(kList.c_str());
    // Quest items go into the same map as the others. Being read second, a quest item replaces an
    // ordinary item with the same id.
    _LoadItemExcel(GetWorkbookPath("QV_QuestItem_List"));
    _LoadTypeNameExcel(kList.c_str());
    _LoadSubCategoryExcel(kList.c_str());
    _LoadRankExcel(kList.c_str());
    _LoadAttributeExcel(kList.c_str());
    _LoadExchangeExcel(kList.c_str());
    _LoadAccessoryOptionExcel(kList.c_str());
    _LoadAccessoryEnchantExcel(kList.c_str());
    _LoadMakeExcel();
    ReadXaiData(GetWorkbookPath("QV_Item_List"));
    return true;
}

void CsItemMng::_LoadTimeGroupExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Time_Group", 3))
        return;
    while (kReader.MoveNext()) {
        auto pGroup = std::make_unique<sTIME_GROUP>();
        sTIME_GROUP_RECORD& kRecord = pGroup->kRecord;
        if (kReader.GetInt(1, kRecord.nID) == 0)
            continue;
        int32_t nSeconds = 0;
        // Column 3 gives the whole duration in seconds. When it reads 0, the duration is built
        // from columns 6, 5 and 4: 1 hour, 30 minutes and 15 seconds make 5415.
        if (kReader.GetInt(3, nSeconds) == 0) {
            int32_t nHours = 0, nMinutes = 0, nRest = 0;
            kReader.GetInt(6, nHours);
            kReader.GetInt(5, nMinutes);
            kReader.GetInt(4, nRest);
            nSeconds = nHours * 3600 + nMinutes * 60 + nRest;
            kRecord.nFlag = 1;
        }
        // A group without a duration from either source is not stored, so its id has no entry from
        // this row.
        if (nSeconds == 0)
            continue;
        kRecord.dDuration = nSeconds;
        // The cooldown is tested against its own copy, which must match the record, just as when
        // the group comes from the binary file.
        pGroup->kCooldown.dDuration = kRecord.dDuration;
        const uint32_t nKey = static_cast<uint32_t>(kRecord.nID);
        m_mapTimeGroup[nKey] = std::move(pGroup);
    }
}

void CsItemMng::_LoadItemExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Item", 2))
        return;
    const bool bKorean = IsKoreanCountry();
    const bool bCheckComment = g_nCountryCode == 102 || g_nCountryCode == 104;
    while (kReader.MoveNext()) {
        // make_unique zero-fills the record, so the padding and the fields no column fills stay 0.
        auto pItem = std::make_unique<sINFO>();
        sINFO& k = *pItem;
        if (kReader.GetInt(1, k.nID) == 0)
            continue;
        ReadCountryText(kReader, bKorean ? 2 : 3, k.szName);
        ReplaceNewLineEscape(k.szName);
        kReader.GetInt(4, k.nCol4);
        // The length is measured in a buffer of full cell size, because szComment could only show
        // what fits in it. The box is only a warning: the comment is read again below and the item
        // is kept.
        if (bCheckComment) {
            wchar_t szWork[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(45, szWork);
            const int nLength = static_cast<int>(std::wcslen(szWork));
            if (nLength >= kCommentWarnLength)
                TableMessageW(MB_OK, L"itemID = %d, 의 Comment의 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", k.nID,
                           nLength, kCommentLimit);
        }
        ReadCountryText(kReader, 45, k.szComment);
        ReplaceNewLineEscape(k.szComment);

        kReader.GetInt(12, k.nUseKind);
        ReadCountryText(kReader, bKorean ? 14 : 15, k.szSecondName);
        k.nCol19 = ReadU8(kReader, 19);
        kReader.GetInt(18, k.nCol18);
        // Column 16 holds the full type. When it reads 0, the type is column 20 times 100, so
        // class 21 becomes 2100, with sub-class 0.
        if (kReader.GetInt(16, k.nType) == 0) {
            int32_t nClass = 0;
            k.nType = kReader.GetInt(20, nClass) * 100;
        }
        // Class and sub-class are both split from nType, whichever column it came from: 2103 gives
        // 21 and 3. This must come before the model, whose default depends on the class.
        k.nClass = static_cast<uint16_t>(k.nType / 100);
        k.nSubClass = static_cast<uint16_t>(k.nType % 100);
        kReader.GetStringN(5, k.szModel);
        if (k.szModel[0] == '\0')
            if (const char* szDefault = DefaultModel(k.nClass))
                std::strncpy(k.szModel, szDefault, sizeof k.szModel - 1);

        kReader.GetInt(21, k.nCol21);
        k.nCol23 = ReadU8(kReader, 23);
        kReader.GetInt(25, k.nTimeGroup);
        kReader.GetInt(27, k.nMaxStack);
        kReader.GetInt(28, k.nRequiredLevel);
        kReader.GetInt(29, k.nCol29);
        kReader.GetInt(30, k.nCol30);
        kReader.GetInt(31, k.nCol31);
        kReader.GetInt(32, k.nCol32);
        kReader.GetInt(34, k.nDropKind);
        kReader.GetInt(36, k.nCol36);
        kReader.GetInt(37, k.nCol37);
        kReader.GetInt(35, k.nCol35);
        kReader.GetInt(38, k.nCol38);
        // Column 38 must be read first, since a 0 here is replaced by a tenth of it, cut to a
        // whole number: 255 gives 25. Dividing the id by 10000 finds the excepted block, as 95012
        // gives 9.
        if (kReader.GetInt(39, k.nCol39) == 0 && k.nID / 10000 != kKeepsColumn39Block)
            k.nCol39 = static_cast<int32_t>(k.nCol38 * 0.1);
        kReader.GetStringN(40, k.szCol40);
        kReader.GetStringN(41, k.szCol41);
        int32_t nValue = 0;
        // Only a cell of exactly 1 sets these two flags, while nStartsOnFirstUse below is set by
        // any value other than 0.
        k.nCol42Flag = kReader.GetInt(42, nValue) == 1 ? 1 : 0;
        k.nCol43Flag = kReader.GetInt(43, nValue) == 1 ? 1 : 0;
        kReader.GetInt(6, k.nSkillCode);
        // The minimum stands in the column after the maximum, so the column numbers run against
        // the order of the fields.
        k.nRateMin = ReadU8(kReader, 10);
        k.nRateMax = ReadU8(kReader, 9);
        k.nCol11 = ReadU8(kReader, 11);
        kReader.GetInt(8, k.nCol8);
        kReader.GetInt(44, k.nCol44);
        k.nBindKind = ReadU8(kReader, 46);
        kReader.GetInt(49, k.nCol49);
        kReader.GetInt(50, k.nCol50);
        kReader.GetInt(51, k.nCol51);
        k.nSecondGroupCount = ReadU8(kReader, 53);
        k.nChipSlotCount = ReadU8(kReader, 54);
        kReader.GetInt(52, k.nCol52);
        k.nTimeKind = ReadU8(kReader, 55);
        kReader.GetInt(56, k.nUsePeriodMinutes);
        k.nCol58 = ReadU8(kReader, 58);
        kReader.GetInt(59, k.nCol59);
        k.nStartsOnFirstUse = kReader.GetInt(57, nValue) != 0 ? 1 : 0;
        const uint32_t nKey = static_cast<uint32_t>(k.nID);
        // An id met again replaces the earlier item.
        m_mapItem[nKey] = std::move(pItem);
    }
}

void CsItemMng::_LoadTypeNameExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Data", 2))
        return;
    while (kReader.MoveNext()) {
        auto pType = std::make_unique<sTYPE_NAME>();
        // The "Data" sheet also carries the sub-categories in columns 2 to 4, so a row without a
        // type id is passed over and does not end the loop.
        if (kReader.GetInt(25, pType->nTypeID) == 0)
            continue;
        ReadCountryText(kReader, 26, pType->szName);
        const uint32_t nKey = pType->nTypeID;
        m_mapTypeName[nKey] = std::move(pType);
    }
}

void CsItemMng::_LoadSubCategoryExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Data", 2))
        return;
    const bool bWide = ReadsWideCells();
    while (kReader.MoveNext()) {
        int32_t nID = 0, nValue = 0;
        if (kReader.GetInt(2, nID) == 0)
            continue;
        wchar_t szText[kSubCategoryLimit] = {};
        ReadCountryText(kReader, 4, szText);
        const int nLength = static_cast<int>(std::wcslen(szText));
        // szText has room for 63 characters and its zero, so a length of 63 means the buffer is
        // full and the cell's text may have been longer. The check is left out when wide cells are
        // read.
        if (!bWide && nLength >= kSubCategoryWarnLength)
            TableMessageW(MB_OK, L"ItemList.xls_Data시트\n소분류ID = %d, 의 소분류 타입 설명 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                       nID, nLength, kSubCategoryLimit);
        m_mapSubCategoryText[nID] = szText;
        // The text is stored even when empty, but the value only when it is not 0. An id can
        // therefore have a text and no entry in m_mapSubCategoryInfo.
        if (kReader.GetInt(3, nValue) != 0)
            m_mapSubCategoryInfo[nID] = nValue;
    }
}

void CsItemMng::_LoadRankExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Item_Rank", 2))
        return;
    while (kReader.MoveNext()) {
        auto pRank = std::make_unique<sRANK>();
        uint32_t nKey = 0;
        // Rows are not skipped for their key: those reading 0 share the entry 0, where the last
        // one stays.
        kReader.GetInt(1, nKey);
        kReader.GetInt(4, pRank->nCol4);
        kReader.GetInt(5, pRank->nRank);
        m_mapRank[nKey] = std::move(pRank);
    }
}

void CsItemMng::_LoadAttributeExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Attribute_Data", 2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKind = 0, nKey = 0, nValue = 0;
        // The kind indexes the array of maps, so a row outside 0 to kAttributeKinds - 1 must be
        // dropped before the access below. The || makes sure nKind is filled before its second
        // test.
        if (kReader.GetInt(0, nKind) < 0 || nKind >= kAttributeKinds)
            continue;
        // The key comes from column 1, whereas the binary sections number their values by
        // position. The two reads use separate columns, so it does not matter which runs first.
        m_mapAttributeData[nKind][kReader.GetInt(1, nKey)] = kReader.GetInt(6, nValue);
    }
}

void CsItemMng::_LoadExchangeExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Item_Exchange", 2))
        return;
    while (kReader.MoveNext()) {
        auto pExchange = std::make_unique<sEXCHANGE>();
        sEXCHANGE& k = *pExchange;
        if (kReader.GetInt(0, k.nCol0) == 0)
            break;  // the first row of 0 ends the sheet
        kReader.GetInt(1, k.nCol1);
        kReader.GetInt(2, k.nCol2);
        // Counts and values alternate across the columns: i = 1 reads its count from column 5 and
        // its value from column 6, and the fourth count has no value. nCountUsed starts at 0 in
        // the zero-filled record and counts the filled cells, not the last position: 5, 0, 2, 0
        // gives 2.
        for (int i = 0; i < 4; ++i)
            if (kReader.GetInt(3 + 2 * i, k.aCount[i]) != 0)
                ++k.nCountUsed;
        for (int i = 0; i < 3; ++i)
            kReader.GetInt(4 + 2 * i, k.aValue[i]);
        kReader.GetInt(10, k.nCol10);
        // Exchanges are stored under column 1, not under the column 0 value that ends the sheet,
        // so a repeated column 1 replaces the earlier exchange.
        const uint32_t nKey = k.nCol1;
        m_mapExchange[nKey] = std::move(pExchange);
    }
}

void CsItemMng::_LoadAccessoryOptionExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Accessory_Option", 2))
        return;
    while (kReader.MoveNext()) {
        auto pOption = std::make_unique<sACCESSORY_OPTION>();
        kReader.GetInt(0, pOption->nID);
        kReader.GetInt(1, pOption->nCol1);
        kReader.GetInt(2, pOption->nCol2);
        // Each option takes three columns in a row, from 3, 4 and 5 for the first to 48, 49 and 50
        // for the sixteenth. An option's place in the array is its place in the row, as empty ones
        // are not closed up.
        for (int i = 0; i < sACCESSORY_OPTION::kOptionCount; ++i) {
            kReader.GetInt(3 + 3 * i, pOption->aOption[i].nKind);
            kReader.GetInt(4 + 3 * i, pOption->aOption[i].nMin);
            kReader.GetInt(5 + 3 * i, pOption->aOption[i].nMax);
        }
        const uint32_t nKey = static_cast<uint32_t>(pOption->nID);
        m_mapAccessoryOption[nKey] = std::move(pOption);
    }
}

void CsItemMng::_LoadAccessoryEnchantExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenItemSheet(kReader, szPath, "Accessory_Enchant", 2))
        return;
    while (kReader.MoveNext()) {
        auto pEnchant = std::make_unique<sACCESSORY_ENCHANT>();
        kReader.GetInt(0, pEnchant->nID);
        kReader.GetInt(1, pEnchant->nCol1);
        kReader.GetInt(4, pEnchant->nCol4);
        // The id is both kept in the record and used as the map key, and a later row with the same
        // id replaces the earlier settings.
        const uint32_t nKey = static_cast<uint32_t>(pEnchant->nID);
        m_mapAccessoryEnchant[nKey] = std::move(pEnchant);
    }
}
