// The item table's crafting recipes: section 12 of "ItemList.bin".
//
//   int32 NPC count (0 or less: nothing follows)
//   per NPC:          int32 NPC id, int32 category count
//   per category:     int32 key, int32 id, wide text name, int32 sub-category count
//   per sub-category: int32 key, int32 id, wide text name, int32 recipe count
//   per recipe:       int32 recipe id, result item id, result count, price; int32 material count
//   per material:     int32 item id, int32 count
//
// An NPC, category or sub-category met again adds to the entry made the first time it was met (its id
// and name stay); recipes are appended in file order.
//
// The workbook's sheet "Item_Make" holds one recipe a row from row 4: NPC (column 0), category (2, named
// by 3 or 4), sub-category (5, named by 6 or 7), recipe id (1), result item (8), result count (10), price
// (12), then up to ten materials (item id 13 + 3i, count 15 + 3i) ended by the first item id of 0.

#include "client/table/CsItemMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <string>
#include <utility>

namespace {

// The smallest size of each level in the file (a wide text takes at least its length word).
constexpr size_t kGroupBytes = 4 * sizeof(int32_t);
constexpr size_t kRecipeBytes = 5 * sizeof(int32_t);
constexpr size_t kMaterialBytes = 2 * sizeof(int32_t);

bool ReadRecipe(CsTableReader& kReader, CsItemMng::sMAKE_ITEM& kItem)
{
    int32_t nMaterials = 0;
    if (!kReader.Read(kItem.nRecipeId) || !kReader.Read(kItem.nResultItemId) || !kReader.Read(kItem.nResultCount) ||
        !kReader.Read(kItem.nPrice) || !kReader.ReadCount(nMaterials, kMaterialBytes))
        return false;
    // The crafting window has room for ten materials; more cannot come from the workbook either.
    if (nMaterials > CsItemMng::sMAKE_ITEM::kMaxMaterials) {
        kReader.Fail();
        return false;
    }
    kItem.vMaterial.resize(static_cast<size_t>(nMaterials));
    for (CsItemMng::sMAKE_MATERIAL& kMaterial : kItem.vMaterial)
        if (!kReader.Read(kMaterial.nItemId) || !kReader.Read(kMaterial.nCount))
            return false;
    return true;
}

// A named level: int32 key, int32 id, wide text name, int32 count, then that many items through
// readItem(entry). A key met again adds to the entry made the first time (its id and name stay).
template <typename TEntry, typename ReadItem>
bool ReadNamedLevel(CsTableReader& kReader, std::map<int32_t, TEntry>& kMap, size_t nSmallestItem, ReadItem&& readItem)
{
    int32_t nKey = 0;
    int32_t nId = 0;
    std::wstring kName;
    int32_t nItems = 0;
    if (!kReader.Read(nKey) || !kReader.Read(nId) || !ReadBinWideText(kReader, kName) ||
        !kReader.ReadCount(nItems, nSmallestItem))
        return false;

    const auto [it, bNew] = kMap.try_emplace(nKey);
    if (bNew) {
        it->second.nId = nId;
        it->second.kName = std::move(kName);
    }
    for (int32_t i = 0; i < nItems; ++i)
        if (!readItem(it->second))
            return false;
    return true;
}

bool ReadSubGroup(CsTableReader& kReader, std::map<int32_t, CsItemMng::sMAKE_SUBGROUP>& mapSubGroup)
{
    return ReadNamedLevel(kReader, mapSubGroup, kRecipeBytes, [&](CsItemMng::sMAKE_SUBGROUP& kSubGroup) {
        CsItemMng::sMAKE_ITEM kItem{};
        if (!ReadRecipe(kReader, kItem))
            return false;
        kSubGroup.vItem.push_back(std::move(kItem));
        return true;
    });
}

bool ReadMakeGroup(CsTableReader& kReader, std::map<int32_t, CsItemMng::sMAKE_GROUP>& mapGroup)
{
    return ReadNamedLevel(kReader, mapGroup, kGroupBytes, [&](CsItemMng::sMAKE_GROUP& kGroup) {
        return ReadSubGroup(kReader, kGroup.mapSubGroup);
    });
}

} // namespace

bool CsItemMng::_LoadMakeBin(CsTableReader& kReader)
{
    return ReadGroupedSection(
        kReader, kGroupBytes,
        [this](int32_t nNpcId) -> sMAKE_NPC& {
            sMAKE_NPC& kNpc = m_mapMakeNpc[nNpcId];
            kNpc.nNpcId = nNpcId;
            return kNpc;
        },
        [&](sMAKE_NPC& kNpc) { return ReadMakeGroup(kReader, kNpc.mapGroup); });
}

namespace {

// A level's name from the Korean column (countries 100, 101) or the local one (102 to 106); other
// countries leave it empty.
std::wstring ReadLevelName(CsExcelReader& kReader, int nKoreanColumn)
{
    if (!IsWorkbookCountry())
        return std::wstring();
    wchar_t szName[CsExcelReader::kCellBufferSize];
    ReadCountryText(kReader, g_nCountryCode <= 101 ? nKoreanColumn : nKoreanColumn + 1, szName);
    return szName;
}

} // namespace

void CsItemMng::_LoadMakeExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Item_List");
    if (!WorkbookExists(kPath.c_str())) {
        ShowMissingItemWorkbook(kPath.c_str());
        return;
    }
    CsExcelReader kReader;
    if (!kReader.Open(kPath.c_str(), "Item_Make")) {
        ShowMissingSheetOfFile(kPath.c_str(), "Item_Make");
        return;
    }
    if (!kReader.SetRow(3))  // three heading rows
        return;
    while (kReader.MoveNext()) {
        int32_t nNpcId = 0, nGroupId = 0, nSubGroupId = 0;
        kReader.GetInt(0, nNpcId);
        kReader.GetInt(2, nGroupId);
        kReader.GetInt(5, nSubGroupId);

        sMAKE_NPC& kNpc = m_mapMakeNpc[nNpcId];
        kNpc.nNpcId = nNpcId;
        const auto [itGroup, bNewGroup] = kNpc.mapGroup.try_emplace(nGroupId);
        sMAKE_GROUP& kGroup = itGroup->second;
        if (bNewGroup) {
            kGroup.nId = nGroupId;
            kGroup.kName = ReadLevelName(kReader, 3);
        }
        const auto [itSubGroup, bNewSubGroup] = kGroup.mapSubGroup.try_emplace(nSubGroupId);
        sMAKE_SUBGROUP& kSubGroup = itSubGroup->second;
        if (bNewSubGroup) {
            kSubGroup.nId = nSubGroupId;
            kSubGroup.kName = ReadLevelName(kReader, 6);
        }

        sMAKE_ITEM& kItem = kSubGroup.vItem.emplace_back();
        kReader.GetInt(1, kItem.nRecipeId);
        kReader.GetInt(8, kItem.nResultItemId);
        kReader.GetInt(10, kItem.nResultCount);
        kReader.GetInt(12, kItem.nPrice);
        for (int i = 0; i < sMAKE_ITEM::kMaxMaterials; ++i) {
            sMAKE_MATERIAL kMaterial{};
            if (kReader.GetInt(13 + 3 * i, kMaterial.nItemId) == 0)
                break;
            kReader.GetInt(15 + 3 * i, kMaterial.nCount);
            kItem.vMaterial.push_back(kMaterial);
        }
    }
}
