// The cash shop catalogue built from the table, its reads, showing a product's page, the search, the
// option choice, the shuffled best list and the query adapter.
#include "CashshopTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/IRandomGenerator.h"
#include "client/windows/commerce/AdaptCashshop.h"

#include "net/NetClock.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <utility>
#include <vector>

namespace test {
namespace {

using CashshopCatalogueTest = CashshopTest;

// Draws the test scripts, in order.
class ScriptedDraws final : public IRandomGenerator
{
public:
    // Becomes the program's random generator for as long as the object lives and remembers the one
    // before it. Keep it local to a test, so that the destructor puts the earlier generator back
    // at the end.
    explicit ScriptedDraws(std::vector<int> kDraws) : m_kDraws(std::move(kDraws)), m_pSaved(SetRandomGenerator(this)) {}
    ~ScriptedDraws() override { SetRandomGenerator(m_pSaved); }
    // A copy would restore the earlier generator in its own destructor while this object is still
    // meant to be in use.
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;
    // Past the end of the script it gives 0 and stays where it is, so Used never exceeds the
    // number of scripted draws.
    int Next() override { return m_nNext < m_kDraws.size() ? m_kDraws[m_nNext++] : 0; }
    size_t Used() const { return m_nNext; }

private:
    std::vector<int> m_kDraws;
    size_t m_nNext = 0;
    // Declared last on purpose of order: members are initialised as declared, so the draws and the
    // index are ready before this object is installed as the generator.
    IRandomGenerator* m_pSaved;
};

// A null list and an empty one both give no ids. Where the difference matters, a test compares the
// pointer itself.
std::vector<uint32_t> PackageIds(const std::list<sCashPackage>* pList)
{
    std::vector<uint32_t> kIds;
    if (pList != nullptr) {
        for (const sCashPackage& kPackage : *pList)
            kIds.push_back(kPackage.nPackageID);
    }
    return kIds;
}

} // namespace

TEST_F(CashshopCatalogueTest, HiddenProductsAreKeptApartAndStillNameTheirContents)
{
    const auto& kHidden = m_pModel->GetHiddenProducts();
    ASSERT_EQ(kHidden.size(), 2u);
    EXPECT_EQ(kHidden.count(kHiddenHat), 1u);
    EXPECT_EQ(kHidden.count(kHiddenPotion), 1u);
    EXPECT_EQ(m_pModel->FindProduct(kHiddenHat), nullptr) << "hidden options are no package's options";

    std::wstring strName;
    std::vector<std::pair<uint32_t, int32_t>> kContents;
    // Hidden products cannot be found as options, yet their name and contents can still be read by
    // product id.
    m_pModel->GetProductContents(kHiddenHat, strName, kContents);
    EXPECT_EQ(strName, L"Hidden Hat");
    EXPECT_EQ(kContents, (std::vector<std::pair<uint32_t, int32_t>>{{kHatItem, 1}}));

    EXPECT_EQ(m_pModel->FindPackageById(3, 1, 301), nullptr) << "a package whose options are all hidden is dropped";
    const sCashPackage* pHats = m_pModel->FindPackageById(2, 1, 201);
    ASSERT_NE(pHats, nullptr);
    EXPECT_EQ(pHats->kOptions.size(), 2u);
}

TEST_F(CashshopCatalogueTest, APackageTakesItsFirstShownOptionWithTheRibbonCells)
{
    // The search goes by the month option, but the package found shows the values of its first
    // option, kHat. Any of its options leads to the same package.
    const sCashPackage* pPackage = m_pModel->FindPackage(kHatMonth);
    ASSERT_NE(pPackage, nullptr);
    EXPECT_EQ(pPackage->nPackageID, 201u);
    EXPECT_EQ(pPackage->strName, L"Red Hat");
    EXPECT_EQ(pPackage->strDescription, L"about Red Hat");
    EXPECT_EQ(pPackage->nSelectedProduct, static_cast<uint32_t>(kHat));
    EXPECT_EQ(pPackage->nSalePrice, 500u);
    EXPECT_EQ(pPackage->nListPrice, 600u);
    EXPECT_EQ(pPackage->nDiscountCell, 8u) << "discount 20: 20 / 5 + 4";
    EXPECT_EQ(pPackage->nIconNumber, 1203u);
    EXPECT_EQ(pPackage->nMarkCell, 2u);
    EXPECT_EQ(pPackage->nSaleStart, static_cast<uint32_t>(ParseDateTimeUTC("2026-01-01 00:00:00")));
    EXPECT_EQ(pPackage->nSaleEnd, static_cast<uint32_t>(ParseDateTimeUTC("2026-12-31 23:59:59")));
    // Before any search a package counts as a match, so that nothing is filtered out.
    EXPECT_EQ(pPackage->nSearchMatch, 1);
    EXPECT_EQ(m_pModel->GetPackageName(kHat), L"Red Hat");
    EXPECT_EQ(m_pModel->GetPackageName(20090001), L"") << "a product of a missing sub category";
}

TEST_F(CashshopCatalogueTest, AHomeEntryShowsItsProductsOwnPackage)
{
    // The home entry yields the whole package 201 with both options, not just the one product it
    // names.
    const std::list<sCashPackage>* pHome = m_pModel->GetPackageList(Model::kHomeCategory, 1);
    ASSERT_NE(pHome, nullptr);
    ASSERT_EQ(pHome->size(), 1u);
    EXPECT_EQ(pHome->front().nPackageID, 201u);
    EXPECT_EQ(pHome->front().strName, L"Red Hat");
    EXPECT_EQ(pHome->front().kOptions.size(), 2u);
}

TEST_F(CashshopCatalogueTest, AnEmptySubCategoryListsThePackagesOfTheLaterOnes)
{
    // Sub category 2 has no packages of its own and takes over 231 from the later sub category 3.
    // A sub category that does not exist, such as 9, gives null instead.
    EXPECT_EQ(PackageIds(m_pModel->GetPackageList(2, 2)), (std::vector<uint32_t>{231}));
    // Package 302 is listed twice, at the first and the last place, and 301 is absent because all
    // its options are hidden.
    EXPECT_EQ(PackageIds(m_pModel->GetPackageList(3, 1)),
              (std::vector<uint32_t>{302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 302}));
    EXPECT_EQ(m_pModel->GetPackageList(2, 9), nullptr);
    EXPECT_EQ(m_pModel->GetSubCategory(4, 1), nullptr);
}

TEST_F(CashshopCatalogueTest, TheRecentPurchasesCategoryFollowsTheLargestMainCategory)
{
    // The number is the largest main category plus one, 5 + 1 = 6. The gap at 4 is not filled.
    EXPECT_EQ(m_pModel->GetHistoryCategory(), 6) << "main categories 1, 2, 3 and 5";
    std::map<int, std::wstring> kMains;
    m_pModel->FillMainCategories(kMains);
    EXPECT_EQ(kMains, (std::map<int, std::wstring>{
                          {1, L"Home"}, {2, L"Avatar"}, {3, L"Items"}, {5, L"Events"}, {6, L"Recent purchases"}}));
    std::map<int, std::wstring> kSubs;
    m_pModel->FillSubCategories(6, kSubs);
    EXPECT_EQ(kSubs, (std::map<int, std::wstring>{{1, L"History"}}));
    // The map still holds the history tab from the call before, so an empty result shows that the
    // fill clears its output first.
    m_pModel->FillSubCategories(Model::kHomeCategory, kSubs);
    EXPECT_TRUE(kSubs.empty()) << "the home page has no tabs";
    m_pModel->FillSubCategories(2, kSubs);
    EXPECT_EQ(kSubs, (std::map<int, std::wstring>{{1, L"Hats"}, {2, L"Empty"}, {3, L"Coats"}}));
}

TEST_F(CashshopCatalogueTest, ShowingAProductNotifiesThePageOfItsLastPackage)
{
    struct Case
    {
        int nProduct;
        std::vector<int32_t> kExpected; // main, sub, page, package
    };
    // A page holds nine packages and pages count from 1, so page = index / 9 + 1. Index 8 gives 8
    // / 9 + 1 = 1, index 9 gives 2, and the last place of package 302, index 10, gives 10 / 9 + 1
    // = 2.
    const Case kCases[] = {
        {kPotion, {3, 1, 2, 302}},         // listed at 0 and 10: the last one counts
        {kFiller + 9, {3, 1, 2, 311}},     // index 9
        {kFiller + 8, {3, 1, 1, 310}},     // index 8
        {kCoat, {2, 1, 1, 202}},
    };
    for (const Case& kCase : kCases) {
        m_pObserver->Clear();
        m_pModel->ShowProduct(kCase.nProduct);
        ASSERT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_SHOW_PACKAGE}) << kCase.nProduct;
        EXPECT_EQ(m_pObserver->kNotes[0].second, kCase.kExpected) << kCase.nProduct;
    }
    m_pObserver->Clear();
    m_pModel->ShowProduct(kHiddenHat);
    m_pModel->ShowProduct(20090001);
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "no package offers them";
}

TEST_F(CashshopCatalogueTest, TheSearchIsAnExactCaseSensitiveMatchOutsideTheHomePage)
{
    m_pModel->SetSearchText(L"Sword");
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_SEARCH});
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 3)), 0) << "\"Sword\" is not in \"sword Coat\"";
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 1)), 0);
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(Model::kHomeCategory, 1)), 1) << "home is not searched";

    // The search finds text inside a name, so the lower-case word matches \"sword Coat\". It
    // counts once in its own tab and once in the empty tab that borrows the package.
    m_pModel->SetSearchText(L"sword");
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 3)), 1);
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 2)), 1) << "the copy in the empty tab";
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 1)), 0);

    m_pObserver->Clear();
    m_pModel->ClearSearch();
    EXPECT_TRUE(m_pModel->GetSearchText().empty());
    // With no search text all three packages of the tab match again: 201, 202 and 203.
    EXPECT_EQ(Model::CountSearchMatches(m_pModel->GetSubCategory(2, 1)), 3);
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "clearing tells nobody";
    EXPECT_EQ(Model::CountSearchMatches(nullptr), 0);
}

TEST_F(CashshopCatalogueTest, ChoosingAnOptionReplacesTheFirstProductUnlessTheIndexIsPastTheLast)
{
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
    m_pObserver->Clear();
    // The index counts the options of the package that the first product in the purchase list
    // belongs to: 0 is kHat, 1 is kHatMonth.
    m_pModel->SelectPurchaseOption(1);
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kHatMonth}));
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_OPTION_CHANGED});

    m_pObserver->Clear();
    // With two options, 2 is the first index past the end. It and -1 leave the list alone and send
    // no notification.
    m_pModel->SelectPurchaseOption(2);
    m_pModel->SelectPurchaseOption(-1);
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kHatMonth}));
    EXPECT_TRUE(m_pObserver->kNotes.empty());
}

TEST_F(CashshopCatalogueTest, TheBestListShufflesThePackagesOnSaleWithTheScriptedDraws)
{
    ScriptedDraws kDraws({5, 0, 32767, 7, 1, 2, 9, 3, 4, 8, 6});
    // The old entry must vanish, since the result replaces the list.
    std::list<int> kBest = {99};
    m_pModel->GetShuffledBest(3, 1, kBest);
    // For each index i from 1 on, the element swaps places with the one at draw % (i + 1).
    // Starting from 302, 303, 304, the draw 5 gives 5 % 2 = 1 and moves nothing, then 0 % 3 = 0
    // swaps 304 with 302. Eleven packages take ten draws, which leaves the 6 for the next call.
    EXPECT_EQ(kBest, (std::list<int>{304, 309, 308, 310, 311, 303, 306, 307, 302, 302, 305}));
    EXPECT_EQ(kDraws.Used(), 10u) << "one 15-bit draw per later element";

    m_pModel->GetShuffledBest(2, 1, kBest);
    EXPECT_EQ(kBest.size(), 2u) << "package 203's sale has ended";
    // Two packages need one draw: 6 % 2 = 0, so 202 changes places with 201.
    EXPECT_EQ(kBest.front(), 202) << "the next draw (6) swaps the two";

    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    // The list still holds two packages here, so the output has to be cleared even when no package
    // qualifies.
    m_pModel->GetShuffledBest(3, 1, kBest);
    net::g_pGame = pGame;
    EXPECT_TRUE(kBest.empty()) << "nothing is on sale without a game connection";
}

TEST_F(CashshopCatalogueTest, TheBannerListIsTheTablesListOfThisEdition)
{
    const auto* pBanners = m_pModel->GetBannerList();
    ASSERT_NE(pBanners, nullptr);
    ASSERT_EQ(pBanners->size(), 1u);
    EXPECT_EQ((*pBanners)[0].kSecond, "https://shop.example/banner");
    // The edition is looked up at each call, so the change takes effect without rebuilding the
    // catalogue.
    m_pConfig->SetServiceType(4);
    EXPECT_EQ(m_pModel->GetBannerList(), nullptr) << "service type 4 reads the second shop, which has none";
}

// ---------------------------------------------------------------- query adapter

TEST_F(CashshopCatalogueTest, TheAdapterBindsOnlyTheCashShopAndForwardsTheContents)
{
    AdaptCashshop kAdapter;
    std::wstring strName = L"kept";
    std::vector<std::pair<uint32_t, int32_t>> kContents = {{1, 1}};
    kAdapter.GetProductContents(kGiftBox, strName, kContents);
    EXPECT_EQ(strName, L"kept") << "unbound: the outputs stay";
    EXPECT_EQ(kContents.size(), 1u);

    // Neither null nor contents of another kind may bind, and after both refusals the adapter is
    // still unbound.
    EXPECT_FALSE(kAdapter.SetContents(nullptr));
    EXPECT_FALSE(kAdapter.SetContents(Contents(CONTENTS_FRIEND_LIST)));
    EXPECT_EQ(kAdapter.GetContents(), nullptr);
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));

    // The entry {1, 1} from before is gone: a successful read replaces the contents and does not
    // append to them.
    kAdapter.GetProductContents(kGiftBox, strName, kContents);
    EXPECT_EQ(strName, L"Gift Box");
    EXPECT_EQ(kContents, (std::vector<std::pair<uint32_t, int32_t>>{{kGemItem, 3}}));
    strName = L"kept";
    kAdapter.GetProductContents(20090001, strName, kContents);
    EXPECT_EQ(strName, L"kept") << "an unknown product leaves the outputs";
}

} // namespace test
