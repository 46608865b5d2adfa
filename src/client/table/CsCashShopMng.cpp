#include "client/table/CsCashShopMng.h"

#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"
#include "client/table/TableSection.h"

CsCashShopMng* g_pCashShopMng = nullptr;

namespace {

// The smallest size of each level in the file (a text takes at least its length word).
constexpr size_t kBlockBytes = 2 * sizeof(int32_t);                       // key or id, and a count
constexpr size_t kNamedBlockBytes = 3 * sizeof(int32_t);                  // id, name, count
constexpr size_t kItemBytes = 2 * 4 + 1 + 4 + 64 + 64 + 8 * 4 + 4;       // texts, flag ... pair count
constexpr size_t kPairBytes = sizeof(uint32_t) + sizeof(int32_t);
constexpr size_t kLinkBytes = 2 * sizeof(int32_t);

bool ReadItem(CsTableReader& kReader, CsCashShopMng::sITEM& kItem)
{
    int32_t nPairs = 0;
    if (!ReadBinWideText(kReader, kItem.kName) || !ReadBinWideText(kReader, kItem.kExtraText) ||
        !kReader.Read(kItem.nDisplay) || !kReader.Read(kItem.nShopItemId) || !kReader.Read(kItem.szStartTime) ||
        !kReader.Read(kItem.szEndTime) || !kReader.Read(kItem.aValue) || !kReader.ReadCount(nPairs, kPairBytes))
        return false;
    TerminateFixedText(kItem.szStartTime);
    TerminateFixedText(kItem.szEndTime);
    kItem.vContents.resize(static_cast<size_t>(nPairs));
    for (auto& [nFirst, nSecond] : kItem.vContents)
        if (!kReader.Read(nFirst) || !kReader.Read(nSecond))
            return false;
    return true;
}

bool ReadProduct(CsTableReader& kReader, std::vector<CsCashShopMng::sPRODUCT>& vProduct)
{
    CsCashShopMng::sPRODUCT kProduct;
    int32_t nItems = 0;
    if (!kReader.Read(kProduct.nProductId) || !kReader.ReadCount(nItems, kItemBytes))
        return false;
    kProduct.vItem.resize(static_cast<size_t>(nItems));
    for (CsCashShopMng::sITEM& kItem : kProduct.vItem)
        if (!ReadItem(kReader, kItem))
            return false;
    vProduct.push_back(std::move(kProduct));
    return true;
}

bool ReadSubCategory(CsTableReader& kReader, CsCashShopMng::sCATEGORY& kCategory)
{
    int32_t nId = 0;
    std::wstring kName;
    int32_t nProducts = 0;
    if (!kReader.Read(nId) || !ReadBinWideText(kReader, kName) || !kReader.ReadCount(nProducts, kBlockBytes))
        return false;
    CsCashShopMng::sSUB_CATEGORY& kSub = kCategory.mapSubCategory[nId];
    kSub.kName = std::move(kName);
    for (int32_t i = 0; i < nProducts; ++i)
        if (!ReadProduct(kReader, kSub.vProduct))
            return false;
    return true;
}

bool ReadCategory(CsTableReader& kReader, CsCashShopMng::SHOP& kShop)
{
    int32_t nId = 0;
    std::wstring kName;
    int32_t nSubCategories = 0;
    if (!kReader.Read(nId) || !ReadBinWideText(kReader, kName) || !kReader.ReadCount(nSubCategories, kNamedBlockBytes))
        return false;
    CsCashShopMng::sCATEGORY& kCategory = kShop[nId];
    kCategory.kName = std::move(kName);
    for (int32_t i = 0; i < nSubCategories; ++i)
        if (!ReadSubCategory(kReader, kCategory))
            return false;
    return true;
}

} // namespace

const CsCashShopMng::SHOP* CsCashShopMng::GetShop(int32_t nShopKey) const
{
    return FindEntry(m_mapShop, nShopKey);
}

const std::vector<CsCashShopMng::sWEB_LINK>* CsCashShopMng::GetWebLinks(int32_t nShopKey) const
{
    return FindEntry(m_mapWebLink, nShopKey);
}

// The table system destroys the manager right after this; emptying here also lets a failed load leave
// the table empty.
void CsCashShopMng::Delete()
{
    m_mapWebLink.clear();
    m_mapShop.clear();
}

bool CsCashShopMng::_ReadFile(CsTableReader& kReader)
{
    const bool bShops = ReadGroupedSection(
        kReader, kNamedBlockBytes, [this](int32_t nKey) -> SHOP& { return m_mapShop[nKey]; },
        [&](SHOP& kShop) { return ReadCategory(kReader, kShop); });
    return bShops && ReadGroupedLists(kReader, m_mapWebLink, kLinkBytes, [&](sWEB_LINK& kLink) {
               return ReadBinText(kReader, kLink.kFirst) && ReadBinText(kReader, kLink.kSecond);
           });
}

bool CsCashShopMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

bool CsCashShopMng::_OnMissingFile(const char* /*szPath*/)
{
    return false; // this table reports nothing itself: the start-up's own failure message follows
}
