/*
 * Builds the shop tree and the web links, either from the nested binary file or from workbooks.
 * The binary path goes down level by level, each reader handing its child list to the next, and
 * any failed read ends the whole load. The workbook path must create categories and sub-categories
 * first, because the product sheets only look them up and drop what has no place. The two paths
 * treat a repeated product id differently: the file adds a second product, while the workbook adds
 * to the first.
 */
#include "client/table/CsCashShopMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <string>

CsCashShopMng* g_pCashShopMng = nullptr;

namespace {

// The smallest size of each level in the file (a text takes at least its length word).
constexpr size_t kBlockBytes = 2 * sizeof(int32_t);                       // key or id, and a count
constexpr size_t kNamedBlockBytes = 3 * sizeof(int32_t);                  // id, name, count
// 177 bytes: 8 for two empty texts, 1 flag, 4 id, 128 for the times, 32 for the values and 4 for
// the pair count. A change to the fields that ReadItem takes must be made here too.
constexpr size_t kItemBytes = 2 * 4 + 1 + 4 + 64 + 64 + 8 * 4 + 4;       // texts, flag ... pair count
constexpr size_t kPairBytes = sizeof(uint32_t) + sizeof(int32_t);
constexpr size_t kLinkBytes = 2 * sizeof(int32_t);

bool ReadItem(CsTableReader& kReader, CsCashShopMng::sITEM& kItem)
{
    int32_t nPairs = 0;
    // The chain reads in file order and stops at the first failure, so its order is part of the
    // format. The pair count comes last because the pairs follow it directly.
    if (!ReadBinWideText(kReader, kItem.kName) || !ReadBinWideText(kReader, kItem.kExtraText) ||
        !kReader.Read(kItem.nDisplay) || !kReader.Read(kItem.nShopItemId) || !kReader.Read(kItem.szStartTime) ||
        !kReader.Read(kItem.szEndTime) || !kReader.Read(kItem.aValue) || !kReader.ReadCount(nPairs, kPairBytes))
        return false;
    TerminateFixedText(kItem.szStartTime);
    TerminateFixedText(kItem.szEndTime);
    kItem.vContents.resize(static_cast<size_t>(nPairs));
    // The bindings refer to the pair inside the vector, so the reads fill it in place.
    for (auto& [nFirst, nSecond] : kItem.vContents)
        if (!kReader.Read(nFirst) || !kReader.Read(nSecond))
            return false;
    return true;
}

bool ReadProduct(CsTableReader& kReader, std::vector<CsCashShopMng::sPRODUCT>& vProduct)
{
    // The product is built apart and appended only when all its items were read, so a failure
    // never leaves a half-filled product in the list.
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
    // The entry is made only after id, name and count were read, so a block cut short there adds
    // no nameless sub-category. Products of a repeated id join those already present.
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
    // The web links follow the shops in the file, so they are read only after the shop section has
    // been taken completely. Asking the map with [] makes a new shop or returns the one already
    // there.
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

namespace {

// The product of the id in a list (front to back), appended without items when absent.
CsCashShopMng::sPRODUCT& ProductOf(std::vector<CsCashShopMng::sPRODUCT>& vProduct, int32_t nProductId)
{
    const auto it = std::find_if(vProduct.begin(), vProduct.end(),
                                 [nProductId](const CsCashShopMng::sPRODUCT& k) { return k.nProductId == nProductId; });
    if (it != vProduct.end())
        return *it;
    // The reference returned for a new or found product holds only until the next append to the
    // same list, which may move the products; callers use it at once.
    vProduct.push_back(CsCashShopMng::sPRODUCT{ nProductId, {} });
    return vProduct.back();
}

} // namespace

bool CsCashShopMng::_LoadExcel()
{
    // Copied: the second getter overwrites the shared path buffer.
    const std::string kPath = GetCashShopWorkbookPath();
    _LoadExcel(kPath.c_str(), 0);
    if (g_nCountryCode == 102) {
        const std::string kSecond = GetSecondCashShopWorkbookPath();
        _LoadExcel(kSecond.c_str(), 1);
    }
    return true;
}

bool CsCashShopMng::_LoadExcel(const char* szPath, int32_t nShopKey)
{
    // The shop is created before the workbook is opened, so GetShop gives an empty map, not null,
    // for a shop whose workbook could not be read.
    SHOP& kShop = m_mapShop[nShopKey];
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Category") || !kReader.SetRow(2))
        return false;
    while (kReader.MoveNext()) {
        int32_t nId = 0;
        // An id of 0, such as an empty cell gives, ends the list; rows below it are not read.
        if (kReader.GetSignedInt(0, nId) == 0)
            break;
        std::wstring kName;
        kReader.GetWText(2, kName);
        kShop.try_emplace(nId, sCATEGORY{ std::move(kName), {} });  // the first row of an id wins
    }
    // The n-th category by id takes its sub-categories from the n-th group of three columns from 4 on.
    int nGroup = 0;
    for (auto& [nCategoryId, kCategory] : kShop) {
        // The map runs in ascending id order, whatever the order of the rows: with categories 1, 2
        // and 3 the sub-category ids come from columns 4, 7 and 10, each name from the column
        // after. Adding a category with a lower id therefore shifts the columns of those behind
        // it.
        const int nColumn = 4 + 3 * nGroup++;
        // Each column group is read from the top, so the reader goes back to the first data row
        // for every category.
        if (!kReader.SetRow(2))
            break;
        while (kReader.MoveNext()) {
            int32_t nSubId = 0;
            if (kReader.GetSignedInt(nColumn, nSubId) == 0)
                break;
            std::wstring kName;
            kReader.GetWText(nColumn + 1, kName);
            kCategory.mapSubCategory.try_emplace(nSubId, sSUB_CATEGORY{ std::move(kName), {} });
        }
    }

    if (!kReader.Open(szPath, "Main") || !kReader.SetRow(2))
        return false;
    if (!kShop.empty()) {
        // All rows of this sheet belong to the category with the lowest id; the sheet names only
        // the sub-category.
        sCATEGORY& kFirst = kShop.begin()->second;
        while (kReader.MoveNext()) {
            int32_t nSubId = 0;
            uint32_t nProductId = 0;
            if (kReader.GetSignedInt(4, nSubId) == 0)
                break;
            // A missing product id skips the row, whereas a missing sub-category id above ends the
            // sheet.
            if (kReader.GetInt(2, nProductId) == 0)
                continue;
            // [] adds a nameless sub-category if the "Category" sheet had none of this id. The
            // product gets no items yet; a product sheet fills it when its items fall in the same
            // sub-category.
            ProductOf(kFirst.mapSubCategory[nSubId].vProduct, static_cast<int32_t>(nProductId));
        }
    }

    if (!kReader.Open(szPath, "Best") || !kReader.SetRow(2))
        return false;
    if (!kShop.empty()) {
        // The whole sheet goes into sub-category 4 of the first category, which is made here if
        // absent, even when the sheet has no rows.
        std::vector<sPRODUCT>& vBest = kShop.begin()->second.mapSubCategory[4].vProduct;
        while (kReader.MoveNext()) {
            uint32_t nProductId = 0;
            if (kReader.GetInt(2, nProductId) == 0)
                break;
            ProductOf(vBest, static_cast<int32_t>(nProductId));
        }
    }
    kReader.Close();

    // The sheet order sets the order in which new products are appended. It has to follow the
    // steps above, since ReadProductSheet never creates a category or sub-category.
    for (const char* szSheet : { "Tamer", "Pelko", "Avatar", "Packages" })
        ReadProductSheet(szPath, szSheet, kShop);
    // [] makes the list even when the sheet does not open, so GetWebLinks then gives an empty list
    // instead of null.
    ReadWebLinkSheet(szPath, "Weblink", m_mapWebLink[nShopKey]);
    return true;
}

void CsCashShopMng::ReadProductSheet(const char* szPath, const char* szSheet, SHOP& kShop)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nProductId = 0, nShopItemId = 0, nFirst = 0;
        // A 0 as product id here, or as shop item id below, ends the sheet, so a gap in the rows
        // hides everything after it.
        if (kReader.GetInt(3, nProductId) == 0)
            break;
        sITEM kItem;
        if (kReader.GetInt(2, nShopItemId) == 0)
            break;
        kItem.nShopItemId = static_cast<int32_t>(nShopItemId);
        kReader.GetSignedInt(1, kItem.aValue[0]);
        if (IsKoreanCountry())
            kReader.GetWText(4, kItem.kName);
        else if (g_nCountryCode >= 102 && g_nCountryCode <= 106)
            kReader.GetWText(5, kItem.kName);
        kReader.GetBool(6, kItem.nDisplay);
        kReader.GetStringN(7, kItem.szStartTime);
        kReader.GetStringN(8, kItem.szEndTime);
        // Value 0 came from column 1; values 1 to 7 come from columns 9 to 15, right after the two
        // times.
        for (int i = 1; i < kValueCount; ++i)
            kReader.GetSignedInt(8 + i, kItem.aValue[i]);
        // The pairs run until a first value of 0; past the sheet's last column every cell reads 0.
        for (int nColumn = 19; kReader.GetInt(nColumn, nFirst) != 0; nColumn += 3) {
            // A pair spans three columns and the middle one is not read: 19 and 21, then 22 and
            // 24.
            int32_t nSecond = 0;
            kReader.GetSignedInt(nColumn + 2, nSecond);
            kItem.vContents.emplace_back(nFirst, nSecond);
        }
        kReader.GetWText(43, kItem.kExtraText);

        // Shop item id 20150003 gives category 2 and, from 2015 % 100, sub-category 15. The
        // millions digit plays no part in either.
        sCATEGORY* pCategory = FindEntry(kShop, static_cast<int32_t>(nShopItemId / 10000000u));
        if (pCategory == nullptr)
            continue;
        sSUB_CATEGORY* pSub = FindEntry(pCategory->mapSubCategory, static_cast<int32_t>(nShopItemId / 10000u % 100u));
        if (pSub == nullptr)
            continue;
        // Rows with the same product id in one sub-category become variants of one product, in row
        // order.
        ProductOf(pSub->vProduct, static_cast<int32_t>(nProductId)).vItem.push_back(std::move(kItem));
    }
}

void CsCashShopMng::ReadWebLinkSheet(const char* szPath, const char* szSheet, std::vector<sWEB_LINK>& vLink)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint8_t nUsed = 0;
        // An unset flag skips just this row, but a flagged row with an empty first text ends the
        // sheet.
        if (kReader.GetBool(0, nUsed) == 0)
            continue;
        sWEB_LINK kLink;
        kReader.GetText(1, kLink.kFirst);
        if (kLink.kFirst.empty())
            break;
        kReader.GetText(2, kLink.kSecond);
        vLink.push_back(std::move(kLink));
    }
}
