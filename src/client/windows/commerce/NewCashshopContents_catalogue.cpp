// The cash shop catalogue: its build from the cash shop table, the viewers' reads, the search, showing a
// product's page, the shuffled best list and the purchase history.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IRandomGenerator.h"
#include "client/table/CsUITextMng.h"
#include "client/windows/commerce/CashShopRecords.h"

#include "net/NetClock.h"

#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kServiceTypeSecondShop = 4; // the edition whose catalogue is the table's second shop
constexpr char kRecentPurchasesKey[] = "CASHSHOP_WINDOW_MAINTAB_RECENT_PURCHASES";
constexpr char kPurchaseHistoryKey[] = "CASHSHOP_WINDOW_SUBTAB_PURCHASES_HISTORY";

// Both the catalogue build and the banner list take their key from here, so they read the same
// shop. Without a service config the key falls back to 0.
int32_t ShopKey()
{
    return g_pServiceConfig != nullptr && g_pServiceConfig->IsServiceType(kServiceTypeSecondShop) ? 1 : 0;
}

// The parsed time is narrowed to 32 unsigned bits, the same form IsOnSale gives the server time
// before comparing the two.
uint32_t SaleTime(const char* szText) { return static_cast<uint32_t>(ParseDateTimeUTC(szText)); }

// The option's name, texts, period, prices and ribbons become the package's.
void SelectOption(sCashPackage& kPackage, const sCashProduct& kProduct)
{
    kPackage.strName = kProduct.kName;
    kPackage.strDescription = kProduct.kExtraText;
    kPackage.nSaleStart = SaleTime(kProduct.szStartTime);
    kPackage.nSaleEnd = SaleTime(kProduct.szEndTime);
    kPackage.nIconNumber = CashShopRecords::IconNumber(kProduct);
    kPackage.nSalePrice = CashShopRecords::SalePrice(kProduct);
    kPackage.nListPrice = CashShopRecords::ListPrice(kProduct);
    kPackage.nDiscountCell = CashShopRecords::DiscountCell(CashShopRecords::DiscountValue(kProduct));
    kPackage.nMarkCell = CashShopRecords::MarkValue(kProduct);
    // Only the selection changes here; nPackageID stays the id of the group, which need not equal
    // the id of any option in it.
    kPackage.nSelectedProduct = CashShopRecords::ProductID(kProduct);
}

const sCashProduct* FindOption(const sCashPackage& kPackage, uint32_t nProductID)
{
    for (const sCashProduct* pOption : kPackage.kOptions) {
        if (pOption != nullptr && CashShopRecords::ProductID(*pOption) == nProductID)
            return pOption;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- building

void NewCashshopContents::BuildCatalogue()
{
    // The order matters: every table category must be in place before RefreshCatalogue, because
    // home entries look up packages in the other categories, and the history category comes last
    // because its id is derived from the highest one present.
    if (g_pCashShopMng == nullptr)
        return;
    // Cleared before the shop is looked up, so a missing shop leaves no hidden products from an
    // earlier build.
    m_HiddenProducts.clear();
    const CsCashShopMng::SHOP* pShop = g_pCashShopMng->GetShop(ShopKey());
    if (pShop == nullptr)
        return;
    for (const auto& [nMainID, kTable] : *pShop)
        AddTableCategory(nMainID, kTable);
    RefreshCatalogue();
    AddHistoryCategory();
}

// Turns one table category into catalogue entries, with one package for each product group. The
// packages and m_HiddenProducts keep pointers to the table's own product records, so the table
// must outlive them and its product vectors must not be rebuilt while they are in use.
void NewCashshopContents::AddTableCategory(int nMainID, const CsCashShopMng::sCATEGORY& kTable)
{
    // try_emplace leaves an existing entry alone, so a category id that is already present keeps
    // its name and gains the new packages.
    auto [itMain, bNewMain] = m_Catalogue.try_emplace(nMainID);
    if (bNewMain)
        itMain->second.strName = kTable.kName;
    for (const auto& [nSubID, kTableSub] : kTable.mapSubCategory) {
        auto [itSub, bNewSub] = itMain->second.kSubCategories.try_emplace(nSubID);
        if (bNewSub)
            itSub->second.strName = kTableSub.kName;
        for (const CsCashShopMng::sPRODUCT& kGroup : kTableSub.vProduct) {
            sCashPackage kPackage;
            kPackage.nPackageID = static_cast<uint32_t>(kGroup.nProductId);
            bool bSelected = false;
            for (const sCashProduct& kProduct : kGroup.vItem) {
                if (!CashShopRecords::IsShown(kProduct)) {
                    // Hidden options never reach kOptions, so FindProduct cannot see them; this
                    // map lets GetProductContents still answer for them.
                    m_HiddenProducts[kProduct.nShopItemId] = &kProduct;
                    continue;
                }
                // The first shown option gives the package its name, prices and sale period. With
                // options A hidden, B shown and C shown, B is selected and kOptions holds B and C.
                if (!bSelected) {
                    SelectOption(kPackage, kProduct);
                    bSelected = true;
                }
                kPackage.kOptions.push_back(&kProduct);
            }
            // Home entries stand for a product whatever the group holds; elsewhere a group whose options
            // are all hidden shows nothing.
            if (nMainID == kHomeCategory || bSelected)
                itSub->second.kPackages.push_back(std::move(kPackage));
        }
    }
}

// Runs once all table categories are added. Home entries are replaced by copies of the packages
// they name, and in the other categories empty sub categories are filled from the later ones.
void NewCashshopContents::RefreshCatalogue()
{
    for (auto& [nMainID, kMain] : m_Catalogue) {
        if (nMainID == kHomeCategory) {
            // A home entry's id names a product: it shows that product's own package.
            for (auto& [nSubID, kSub] : kMain.kSubCategories) {
                for (sCashPackage& kPackage : kSub.kPackages) {
                    // The lookup goes by the category encoded in the id, so it normally leads out
                    // of the home category to the real package.
                    const sCashPackage* pReal = FindPackage(static_cast<int>(kPackage.nPackageID));
                    // An entry without a match keeps its own fields, and one that finds itself
                    // needs no copy. The copy also takes over nPackageID, so the home entry then
                    // carries the id of the real group, and later changes to the real package do
                    // not reach it.
                    if (pReal != nullptr && pReal != &kPackage)
                        kPackage = *pReal;
                }
            }
            continue;
        }
        // A sub category left empty lists the packages of every later one.
        for (auto it = kMain.kSubCategories.begin(); it != kMain.kSubCategories.end(); ++it) {
            // Going forward keeps the filling free of repeats. With sub categories 1 and 2 empty
            // and 3 holding C, 1 takes C from 3 while 2 is still empty, then 2 takes C. Going
            // backward would fill 2 first and give 1 the package twice. An empty last sub category
            // stays empty.
            if (!it->second.kPackages.empty())
                continue;
            for (auto itLater = std::next(it); itLater != kMain.kSubCategories.end(); ++itLater) {
                for (const sCashPackage& kPackage : itLater->second.kPackages)
                    it->second.kPackages.push_back(kPackage);
            }
        }
    }
}

void NewCashshopContents::AddHistoryCategory()
{
    // One past the highest category id, so it cannot collide with a table category: if the last
    // one is 7, the history becomes 8. With an empty catalogue the member keeps the value it had.
    if (!m_Catalogue.empty())
        m_nHistoryCategory = m_Catalogue.rbegin()->first + 1;
    auto [itMain, bNew] = m_Catalogue.try_emplace(m_nHistoryCategory);
    if (!bNew)
        return;
    itMain->second.strName = GetUIText(kRecentPurchasesKey);
    // operator[] creates the sub category here. AddHistoryPackage and OnHistory find their list
    // through it and do nothing when it is absent.
    itMain->second.kSubCategories[kHistorySubCategory].strName = GetUIText(kPurchaseHistoryKey);
}

// ---------------------------------------------------------------- reads

const std::vector<CsCashShopMng::sWEB_LINK>* NewCashshopContents::GetBannerList() const
{
    return g_pCashShopMng != nullptr ? g_pCashShopMng->GetWebLinks(ShopKey()) : nullptr;
}

void NewCashshopContents::FillMainCategories(std::map<int, std::wstring>& kOut) const
{
    kOut.clear();
    // The walk starts at the home category and follows key order, so an id below it is not listed,
    // and a catalogue without a home category gives an empty result.
    for (auto it = m_Catalogue.find(kHomeCategory); it != m_Catalogue.end(); ++it)
        kOut[it->first] = it->second.strName;
}

void NewCashshopContents::FillSubCategories(int nMainID, std::map<int, std::wstring>& kOut) const
{
    kOut.clear();
    const auto itMain = m_Catalogue.find(nMainID);
    // The home category reports no sub categories although the catalogue holds some for it.
    if (nMainID == kHomeCategory || itMain == m_Catalogue.end())
        return;
    for (const auto& [nSubID, kSub] : itMain->second.kSubCategories)
        kOut[nSubID] = kSub.strName;
}

// Returns a pointer into the catalogue rather than a copy, and null when either id is unknown.
// Writes through it change what all later reads see, which is how the history list is filled.
sCashSubCategory* NewCashshopContents::GetSubCategory(int nMainID, int nSubID)
{
    const auto itMain = m_Catalogue.find(nMainID);
    if (itMain == m_Catalogue.end())
        return nullptr;
    const auto itSub = itMain->second.kSubCategories.find(nSubID);
    return itSub != itMain->second.kSubCategories.end() ? &itSub->second : nullptr;
}

std::list<sCashPackage>* NewCashshopContents::GetPackageList(int nMainID, int nSubID)
{
    sCashSubCategory* pSub = GetSubCategory(nMainID, nSubID);
    return pSub != nullptr ? &pSub->kPackages : nullptr;
}

int NewCashshopContents::CountSearchMatches(const sCashSubCategory* pSub)
{
    if (pSub == nullptr)
        return 0;
    int nCount = 0;
    for (const sCashPackage& kPackage : pSub->kPackages)
        nCount += kPackage.nSearchMatch != 0 ? 1 : 0;
    return nCount;
}

// Matches on the options a package offers, not on its package id; FindPackageById is the
// counterpart for the latter. The first package that offers the product is returned.
sCashPackage* NewCashshopContents::FindPackageIn(int nMainID, int nSubID, int nProductID)
{
    std::list<sCashPackage>* pList = GetPackageList(nMainID, nSubID);
    if (pList == nullptr)
        return nullptr;
    for (sCashPackage& kPackage : *pList) {
        if (kPackage.HasOption(static_cast<uint32_t>(nProductID)))
            return &kPackage;
    }
    return nullptr;
}

// The product id itself tells the main and sub category, so only that one list is searched. A
// product that also appears in the home category, in the history or in a filled-up sub category is
// therefore found in its own place.
sCashPackage* NewCashshopContents::FindPackage(int nProductID)
{
    const uint32_t nID = static_cast<uint32_t>(nProductID);
    return FindPackageIn(CashShopRecords::MainCategoryOf(nID), CashShopRecords::SubCategoryOf(nID), nProductID);
}

const sCashPackage* NewCashshopContents::FindPackage(int nProductID) const
{
    // The cast only lets both versions share one lookup; that lookup changes nothing in the
    // object.
    return const_cast<NewCashshopContents*>(this)->FindPackage(nProductID);
}

// Returns the option record with exactly this id, even when another option of the package is the
// selected one. Hidden products give null.
const sCashProduct* NewCashshopContents::FindProduct(int nProductID) const
{
    const sCashPackage* pPackage = FindPackage(nProductID);
    return pPackage != nullptr ? FindOption(*pPackage, static_cast<uint32_t>(nProductID)) : nullptr;
}

sCashPackage* NewCashshopContents::FindPackageById(int nMainID, int nSubID, int nPackageID)
{
    std::list<sCashPackage>* pList = GetPackageList(nMainID, nSubID);
    if (pList == nullptr)
        return nullptr;
    for (sCashPackage& kPackage : *pList) {
        if (kPackage.nPackageID == static_cast<uint32_t>(nPackageID))
            return &kPackage;
    }
    return nullptr;
}

std::wstring NewCashshopContents::GetPackageName(int nProductID) const
{
    const sCashPackage* pPackage = FindPackage(nProductID);
    return pPackage != nullptr ? pPackage->strName : std::wstring();
}

// Looks among the shown options first and then among the hidden products. If neither knows the id,
// both outputs keep what the caller had in them.
void NewCashshopContents::GetProductContents(int nProductID, std::wstring& strName,
                                             std::vector<std::pair<uint32_t, int32_t>>& kContents) const
{
    const sCashProduct* pProduct = FindProduct(nProductID);
    if (pProduct == nullptr) {
        const auto it = m_HiddenProducts.find(nProductID);
        pProduct = it != m_HiddenProducts.end() ? it->second : nullptr;
    }
    if (pProduct == nullptr)
        return;
    strName = pProduct->kName;
    kContents = pProduct->vContents;
}

// Both ends count as on sale: with a period of 100 to 200, times 100 and 200 pass and 201 does
// not. Without a game connection there is no server time to compare with, so nothing is on sale.
bool NewCashshopContents::IsOnSale(const sCashPackage& kPackage)
{
    if (net::g_pGame == nullptr)
        return false;
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    return nNow >= kPackage.nSaleStart && nNow <= kPackage.nSaleEnd;
}

// The result holds package ids, not product ids, and leaves out packages outside their sale
// period. An unknown category gives an empty list.
void NewCashshopContents::GetShuffledBest(int nMainID, int nSubID, std::list<int>& kOut) const
{
    kOut.clear();
    const std::list<sCashPackage>* pList = const_cast<NewCashshopContents*>(this)->GetPackageList(nMainID, nSubID);
    if (pList == nullptr)
        return;
    std::vector<int> kIds;
    for (const sCashPackage& kPackage : *pList) {
        if (IsOnSale(kPackage))
            kIds.push_back(static_cast<int>(kPackage.nPackageID));
    }
    // The classic random shuffle: each later element swaps with one drawn among those before it and
    // itself; a draw is built from 15-bit values while the range exceeds 32767.
    constexpr unsigned long kDrawBits = 15;
    constexpr unsigned long kDrawMax = (1ul << kDrawBits) - 1;
    // nIndex is the number of elements taking part so far, so the loop starts at 2, and a list of
    // none or one is left as it is.
    for (size_t nIndex = 2; nIndex <= kIds.size(); ++nIndex) {
        unsigned long nRange = kDrawMax;
        unsigned long nDraw = static_cast<unsigned long>(GetRandom()) & kDrawMax;
        // With 32768 ids, the last step finds the range 32767 too small and adds a second draw,
        // which widens it to 1073741823. The test against ~0ul ends the loop once every bit is
        // set, as shifting could not widen the range further.
        for (; nRange < nIndex && nRange != ~0ul; nRange = nRange << kDrawBits | kDrawMax)
            nDraw = nDraw << kDrawBits | (static_cast<unsigned long>(GetRandom()) & kDrawMax);
        // The remainder lies between 0 and nIndex - 1, so an element may stay where it is. For
        // nIndex 3 and a draw of 7, 7 % 3 is 1 and the third element swaps with the second.
        std::swap(kIds[nIndex - 1], kIds[nDraw % nIndex]);
    }
    kOut.insert(kOut.end(), kIds.begin(), kIds.end());
}

// ---------------------------------------------------------------- showing and searching

void NewCashshopContents::ShowProduct(int nProductID)
{
    const uint32_t nID = static_cast<uint32_t>(nProductID);
    const int nMainID = CashShopRecords::MainCategoryOf(nID);
    const int nSubID = CashShopRecords::SubCategoryOf(nID);
    const std::list<sCashPackage>* pList = GetPackageList(nMainID, nSubID);
    if (pList == nullptr)
        return;
    // Every package counts toward the page, matching the search or not; the last one offering the
    // product wins.
    int nIndex = 0;
    int nFound = -1;
    uint32_t nPackageID = 0;
    for (const sCashPackage& kPackage : *pList) {
        if (kPackage.HasOption(nID)) {
            nFound = nIndex;
            nPackageID = kPackage.nPackageID;
        }
        ++nIndex;
    }
    if (nFound < 0)
        return;
    // The page number starts at 1: the integer division gives 0 for the first kPackagesPerPage
    // packages, and adding one makes that page 1.
    NotifyValues(NOTIFY_SHOW_PACKAGE, {nMainID, nSubID, nFound / kPackagesPerPage + 1, static_cast<int32_t>(nPackageID)});
}

// With no search every package counts as a match, so the marks are set to 1 and not to 0. Home
// packages are left out here and in SetSearchText. Listeners are not told; SetSearchText does that
// itself.
void NewCashshopContents::ClearSearch()
{
    m_strSearch.clear();
    for (auto& [nMainID, kMain] : m_Catalogue) {
        if (nMainID == kHomeCategory)
            continue;
        for (auto& [nSubID, kSub] : kMain.kSubCategories) {
            for (sCashPackage& kPackage : kSub.kPackages)
                kPackage.nSearchMatch = 1;
        }
    }
}

void NewCashshopContents::SetSearchText(const std::wstring& strText)
{
    // Resetting first means that an empty text needs no further work: all packages already match.
    ClearSearch();
    m_strSearch = strText;
    if (!strText.empty()) {
        for (auto& [nMainID, kMain] : m_Catalogue) {
            if (nMainID == kHomeCategory)
                continue;
            for (auto& [nSubID, kSub] : kMain.kSubCategories) {
                // A plain substring test on the package name, so upper and lower case must agree,
                // and names of options that are not selected are not searched.
                for (sCashPackage& kPackage : kSub.kPackages)
                    kPackage.nSearchMatch = kPackage.strName.find(strText) != std::wstring::npos ? 1 : 0;
            }
        }
    }
    NotifyEmpty(NOTIFY_SEARCH);
}

// ---------------------------------------------------------------- history

void NewCashshopContents::AddHistoryPackage(int nProductID)
{
    std::list<sCashPackage>* pHistory = GetPackageList(m_nHistoryCategory, kHistorySubCategory);
    const sCashPackage* pPackage = FindPackage(nProductID);
    if (pHistory == nullptr || pPackage == nullptr)
        return;
    // The history gets its own copy, so selecting the bought option and its prices does not alter
    // the package shown in the catalogue. The name and the texts stay those of the package.
    sCashPackage kCopy = *pPackage;
    if (const sCashProduct* pOption = FindOption(kCopy, static_cast<uint32_t>(nProductID))) {
        kCopy.nSelectedProduct = CashShopRecords::ProductID(*pOption);
        kCopy.nSalePrice = CashShopRecords::SalePrice(*pOption);
        kCopy.nListPrice = CashShopRecords::ListPrice(*pOption);
    }
    pHistory->push_back(std::move(kCopy));
}

bool NewCashshopContents::AddToHistory(int nProductID)
{
    // While a history request is under way nothing is added, because OnHistory replaces the whole
    // id list with the one in the answer. The return value tells the caller whether the id was
    // taken.
    if (m_History.nState == REQUEST_SENT || nProductID == 0)
        return false;
    m_History.kIds.push_back(nProductID);
    AddHistoryPackage(nProductID);
    return true;
}

void NewCashshopContents::OnHistory(void* pPayload)
{
    const auto* pList = static_cast<const sCASHSHOP_LIST*>(pPayload);
    if (pList == nullptr)
        return;
    // A zero value sets the state back to REQUEST_NONE, not REQUEST_ANSWERED, and drops the ids.
    if (pList->nValue == 0) {
        m_History.kIds.clear();
        m_History.nState = REQUEST_NONE;
        NotifyEmpty(NOTIFY_HISTORY);
        return;
    }
    m_History.nState = REQUEST_ANSWERED;
    m_History.kIds.clear();
    for (const uint32_t nID : pList->listValue)
        m_History.kIds.push_back(static_cast<int>(nID));
    std::list<sCashPackage>* pHistory = GetPackageList(m_nHistoryCategory, kHistorySubCategory);
    if (pHistory == nullptr)
        return;
    // The packages are rebuilt from the ids in the order received. An id whose package is not in
    // the catalogue stays in kIds but adds no package.
    pHistory->clear();
    for (const int nID : m_History.kIds)
        AddHistoryPackage(nID);
    NotifyEmpty(NOTIFY_HISTORY);
}
