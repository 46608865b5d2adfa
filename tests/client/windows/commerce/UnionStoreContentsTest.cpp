// The consignment storage model: the money split, the shop's place and keeper, the storage events and
// queries, the requests and the move of the collected storage into the bag.
#include "UnionStoreTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/AdaptUnionStore.h"

#include <utility>

namespace test {
namespace {

using Model = UnionStoreContents;

class UnionStoreContentsTest : public UnionStoreTest
{
protected:
    static int32_t AskInt(int nEvent)
    {
        int32_t nValue = -5;
        Fire(nEvent, &nValue);
        return nValue;
    }
};

TEST_F(UnionStoreContentsTest, TheMoneyIsSplitIntoTeraMegaAndBit)
{
    m_pModel->SetMoney(1234567890);
    EXPECT_EQ(m_pModel->GetMoney().nTera, 1234);
    EXPECT_EQ(m_pModel->GetMoney().nMega, 567);
    EXPECT_EQ(m_pModel->GetMoney().nBit, 890);

    // Event 299 carries the total as two 32-bit halves, low first.
    const uint64_t nTotal = 5000000000ULL + 7;
    int32_t anHalves[2] = {static_cast<int32_t>(nTotal & 0xFFFFFFFFu), static_cast<int32_t>(nTotal >> 32)};
    Fire(Model::EVENT_MONEY, anHalves);
    EXPECT_EQ(m_pModel->GetMoney().GetTotal(), 5000000007LL);
    EXPECT_EQ(m_pModel->GetMoney().nTera, 5000);
}

TEST_F(UnionStoreContentsTest, TheAdapterSeesAShopOnlyWhileItsPlaceIsKnown)
{
    AdaptUnionStore kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    EXPECT_FALSE(kAdapter.HasShop()) << "no place on construction";
    Place(7, 100.5f, 200.25f, 3, Model::kKeepKeeper);
    EXPECT_TRUE(kAdapter.HasShop());
    EXPECT_EQ(m_pModel->GetShopMap(), 7);
    EXPECT_EQ(m_pModel->GetShopX(), 100.5f);
    EXPECT_EQ(m_pModel->GetShopY(), 200.25f);
    EXPECT_EQ(m_pModel->GetShopChannel(), 3);
    Fire(Model::EVENT_CLOSED);
    EXPECT_FALSE(kAdapter.HasShop());
    EXPECT_EQ(m_pModel->GetShopChannel(), 0);

    // The reset of the player data leaves no shop behind (it used to place one on map 1, which refused
    // every consignment licence and blocked the server relocation).
    Place(7, 1.0f, 2.0f, 3, kShopKind);
    ASSERT_TRUE(kAdapter.HasShop());
    Fire(Model::EVENT_RESET);
    EXPECT_FALSE(kAdapter.HasShop());
    EXPECT_EQ(m_pModel->GetShopMap(), 0);
    EXPECT_EQ(m_pModel->GetShopX(), 0.0f);
    EXPECT_EQ(m_pModel->GetShopY(), 0.0f);
    EXPECT_EQ(m_pModel->GetShopChannel(), 0);
    EXPECT_EQ(m_pModel->GetKeeperModel(), 0);
}

TEST_F(UnionStoreContentsTest, TheKeeperComesFromTheShopKindsCreature)
{
    struct Case
    {
        int32_t nKind;
        int32_t nExpected; // the keeper model after event 301, starting from 0
    };
    const Case kCases[] = {
        {kShopKind, static_cast<int32_t>(kKeeper)},
        {kStrayKind, 0},   // the creature table lacks the kind's creature
        {99, 0},           // the base settings lack the kind
        {Model::kKeepKeeper, 0},
    };
    for (const Case& kCase : kCases) {
        Fire(Model::EVENT_CLOSED);
        int32_t nKind = kCase.nKind;
        Fire(Model::EVENT_KEEPER, &nKind);
        EXPECT_EQ(m_pModel->GetKeeperModel(), kCase.nExpected) << "kind " << kCase.nKind;
    }

    // A placing with kind -1 (the one the shop's own opening fires) keeps the keeper the licence set.
    int32_t nKind = kShopKind;
    Fire(Model::EVENT_KEEPER, &nKind);
    Place(9, 5.0f, 6.0f, 1, Model::kKeepKeeper);
    EXPECT_EQ(m_pModel->GetKeeperModel(), static_cast<int32_t>(kKeeper));
    nKind = kStrayKind;
    Fire(Model::EVENT_KEEPER, &nKind);
    EXPECT_EQ(m_pModel->GetKeeperModel(), static_cast<int32_t>(kKeeper)) << "a missing creature changes nothing";
}

TEST_F(UnionStoreContentsTest, TheQueriesAnswerThePlaceAndTheKeeper)
{
    EXPECT_EQ(AskInt(Model::EVENT_ASK_MAP), 0);
    Place(12, 29802.0f, 22283.0f, 2, kShopKind);
    EXPECT_EQ(AskInt(Model::EVENT_ASK_MAP), 12);
    EXPECT_EQ(AskInt(Model::EVENT_ASK_KEEPER), static_cast<int32_t>(kKeeper));
    float afPosition[2] = {-1.0f, -1.0f};
    Fire(Model::EVENT_ASK_POSITION, afPosition);
    EXPECT_EQ(afPosition[0], 29802.0f);
    EXPECT_EQ(afPosition[1], 22283.0f);
}

TEST_F(UnionStoreContentsTest, StoredRecordsAreKeptInOrderUntilTheStorageIsCleared)
{
    Store(kGem, 3);
    Store(kOre, 40);
    m_pModel->SetMoney(77);
    ASSERT_EQ(m_pModel->GetItemCount(), 2);
    EXPECT_EQ(m_pModel->GetItem(0)->GetId(), static_cast<uint32_t>(kGem));
    EXPECT_EQ(m_pModel->GetItem(1)->GetCount(), 40u);
    EXPECT_EQ(m_pModel->GetItem(2), nullptr);
    EXPECT_EQ(m_pModel->GetItem(-1), nullptr);
    Fire(Model::EVENT_CLEAR);
    EXPECT_EQ(m_pModel->GetItemCount(), 0);
    EXPECT_EQ(m_pModel->GetMoney().GetTotal(), 0);
}

TEST_F(UnionStoreContentsTest, TheStorageListOfTheServerAppendsItsNonEmptyRecords)
{
    Store(kOre, 1); // an earlier list is replaced
    cItemData kGemRecord{};
    kGemRecord.m_nType = cItemData::PackType(kGem, 2);
    cItemData kOreRecord{};
    kOreRecord.m_nType = cItemData::PackType(kOre, 9);
    m_kNet.Deliver(protocol::TypeUnionStoreList,
                   PayloadBuilder().U32(100).U64(1234567890).I32(3).Rec(kGemRecord).Rec(cItemData{}).Rec(kOreRecord));
    ASSERT_EQ(m_pModel->GetItemCount(), 2);
    EXPECT_EQ(m_pModel->GetItem(0)->GetCount(), 2u);
    EXPECT_EQ(m_pModel->GetItem(1)->GetId(), static_cast<uint32_t>(kOre));
    EXPECT_EQ(m_pModel->GetMoney().nTera, 1234);
    EXPECT_EQ(m_pModel->GetMoney().nMega, 567);
    EXPECT_EQ(m_pModel->GetMoney().nBit, 890);
}

TEST_F(UnionStoreContentsTest, EachRequestSendsItsMessage)
{
    EXPECT_TRUE(m_pModel->Request(Model::REQUEST_LIST));
    m_kNet.ExpectNext(protocol::TypeUnionStoreList, {});
    EXPECT_TRUE(m_pModel->Request(Model::REQUEST_WITHDRAW));
    m_kNet.ExpectNext(protocol::TypeUnionStoreEnd, {});
    Store(kGem, 1);
    EXPECT_TRUE(m_pModel->Request(Model::REQUEST_COLLECT));
    m_kNet.ExpectNext(protocol::TypeUnionStoreRefresh, {});
    EXPECT_EQ(m_pModel->GetItemCount(), 0) << "the collection empties the stored records first";
    EXPECT_FALSE(m_pModel->Request(3));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(UnionStoreContentsTest, WithoutAGameConnectionNothingIsRequestedOrChanged)
{
    Store(kGem, 1);
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    EXPECT_FALSE(m_pModel->Request(Model::REQUEST_LIST));
    EXPECT_FALSE(m_pModel->Request(Model::REQUEST_COLLECT));
    net::g_pGame = pGame;
    EXPECT_EQ(m_pModel->GetItemCount(), 1);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(UnionStoreContentsTest, MovingIntoAFullBagKeepsTheRecordsAndMovesTheMoney)
{
    FillInventory();
    SetPlayerMoney(1000);
    Store(kGem, 3);
    Store(kOre, 5);
    m_pModel->SetMoney(2500);
    EXPECT_TRUE(m_pModel->MoveAllToInventory());
    EXPECT_EQ(PlayerMoney(), 3500u);
    EXPECT_EQ(m_pModel->GetMoney().GetTotal(), 0);
    ASSERT_EQ(m_pModel->GetItemCount(), 2);
    EXPECT_EQ(m_pModel->GetItem(0)->GetCount(), 3u);
    EXPECT_EQ(m_pModel->GetItem(1)->GetCount(), 5u);
    EXPECT_EQ(Owned(kGem), 0u);
}

TEST_F(UnionStoreContentsTest, MovingKeepsOnlyWhatDidNotFit)
{
    // Every slot full but one stack of 8 gems (stack 10) and an empty slot 83.
    FillInventory();
    Give(0, kGem, 8);
    Give(83, 0, 0);
    Store(kOre, 5);  // takes the empty slot
    Store(0, 0);     // an empty record stays empty
    Store(kGem, 15); // 2 onto the stack, 13 left over
    EXPECT_TRUE(m_pModel->MoveAllToInventory());
    EXPECT_EQ(Owned(kOre), 5u);
    EXPECT_EQ(Owned(kGem), 10u);
    ASSERT_EQ(m_pModel->GetItemCount(), 3);
    EXPECT_EQ(m_pModel->GetItem(0)->m_nType, 0u) << "a record moved whole is cleared";
    EXPECT_EQ(m_pModel->GetItem(1)->m_nType, 0u);
    EXPECT_EQ(m_pModel->GetItem(2)->GetCount(), 13u);

    Fire(Model::EVENT_CLEAR);
    Store(kOre, 1);
    EXPECT_FALSE(m_pModel->MoveAllToInventory()) << "everything fitted";
}

} // namespace
} // namespace test
