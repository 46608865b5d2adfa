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

#include "client/table/CsItemMng.h"

#include <string>

namespace {

// The smallest size of each level in the file (a wide text takes at least its length word).
constexpr size_t kNpcBytes = 2 * sizeof(int32_t);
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

bool ReadSubGroup(CsTableReader& kReader, std::map<int32_t, CsItemMng::sMAKE_SUBGROUP>& mapSubGroup)
{
    int32_t nKey = 0;
    int32_t nId = 0;
    std::wstring kName;
    int32_t nRecipes = 0;
    if (!kReader.Read(nKey) || !kReader.Read(nId) || !ReadBinWideText(kReader, kName) ||
        !kReader.ReadCount(nRecipes, kRecipeBytes))
        return false;

    const auto [it, bNew] = mapSubGroup.try_emplace(nKey);
    if (bNew) {
        it->second.nId = nId;
        it->second.kName = std::move(kName);
    }
    for (int32_t i = 0; i < nRecipes; ++i) {
        CsItemMng::sMAKE_ITEM kItem{};
        if (!ReadRecipe(kReader, kItem))
            return false;
        it->second.vItem.push_back(std::move(kItem));
    }
    return true;
}

bool ReadGroup(CsTableReader& kReader, std::map<int32_t, CsItemMng::sMAKE_GROUP>& mapGroup)
{
    int32_t nKey = 0;
    int32_t nId = 0;
    std::wstring kName;
    int32_t nSubGroups = 0;
    if (!kReader.Read(nKey) || !kReader.Read(nId) || !ReadBinWideText(kReader, kName) ||
        !kReader.ReadCount(nSubGroups, kGroupBytes))
        return false;

    const auto [it, bNew] = mapGroup.try_emplace(nKey);
    if (bNew) {
        it->second.nId = nId;
        it->second.kName = std::move(kName);
    }
    for (int32_t i = 0; i < nSubGroups; ++i)
        if (!ReadSubGroup(kReader, it->second.mapSubGroup))
            return false;
    return true;
}

} // namespace

bool CsItemMng::_LoadMakeBin(CsTableReader& kReader)
{
    int32_t nNpcs = 0;
    if (!kReader.ReadCount(nNpcs, kNpcBytes))
        return false;
    for (int32_t i = 0; i < nNpcs; ++i) {
        int32_t nNpcId = 0;
        int32_t nGroups = 0;
        if (!kReader.Read(nNpcId) || !kReader.ReadCount(nGroups, kGroupBytes))
            return false;
        sMAKE_NPC& kNpc = m_mapMakeNpc[nNpcId];
        kNpc.nNpcId = nNpcId;
        for (int32_t j = 0; j < nGroups; ++j)
            if (!ReadGroup(kReader, kNpc.mapGroup))
                return false;
    }
    return true;
}
