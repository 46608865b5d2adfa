// The gift storage model: the lists of events 143 and 144, the receipts and removals of event 145 with
// their room tests, pending requests and frames at the loopback server, and the window toggle of 141.
#include "GiftStorageTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/ItemRewardContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace test {
namespace {

using Model = ItemRewardContents;

// Drives the gift storage model through its events and checks what follows: its two lists, the
// number of pending receipts, the frame that reaches the loopback server and the message codes
// printed. GiveGifts and GiveCompensations fill the lists, Receipt then asks for a receipt or a
// removal, and Count and GiftId read the outcome. Several tests also compare the bag's bytes from
// before and after a request, because testing for room must leave the inventory unchanged.
class ItemRewardContentsTest : public GiftStorageTest
{
protected:
    size_t Count(int nCode) { return static_cast<size_t>(std::count(Printed().begin(), Printed().end(), nCode)); }
    // Gives 0 both for a key without a record and for a record whose id is 0. A test that must
    // tell a missing record from a cleared one reads GetPaidGift itself.
    uint32_t GiftId(int32_t nKey) const
    {
        const cItemData* pGift = m_pModel->GetPaidGift(nKey);
        return pGift != nullptr ? pGift->GetId() : 0;
    }
};

// Runs the body with no game client, as when no game server is connected.
template <class F> void Offline(F&& fnBody)
{
    // The body has to return normally, since the client pointer is only put back by the line after
    // the call.
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    fnBody();
    net::g_pGame = pGame;
}

// ---------------------------------------------------------------- lists

TEST_F(ItemRewardContentsTest, TheListEventsReplaceTheListsAndAnEmptyOneLeavesThemEmpty)
{
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kGiftB)}});
    GiveCompensations({{0, kRewardOne}});
    EXPECT_EQ(m_pModel->CountPaidGifts(), 2);
    EXPECT_EQ(m_pModel->CountCompensations(), 1);
    // The second event names key 4 alone, so key 0 reading as 0 shows that the new list replaces
    // the old one and is not merged into it.
    GiveGifts({{4, Item(kGiftC)}});
    EXPECT_EQ(GiftId(0), 0u);
    EXPECT_EQ(GiftId(4), kGiftC);

    GiveGifts({});
    GiveCompensations({});
    EXPECT_TRUE(m_pModel->GetPaidGifts().empty());
    EXPECT_TRUE(m_pModel->GetCompensations().empty());
    EXPECT_EQ(m_pModel->GetPaidGift(4), nullptr);
}

TEST_F(ItemRewardContentsTest, RemovingAPaidGiftClearsItAndEmptiesTheListWhenNoneIsLeft)
{
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kGiftB)}});
    // With another gift left, the record is cleared in place: key 0 stays in the list with type 0
    // and the size stays 2. Only the removal of the last gift empties the list, so the size is not
    // the number of gifts still held.
    Receipt(Model::KIND_REMOVE_PAID, 0);
    ASSERT_NE(m_pModel->GetPaidGift(0), nullptr);
    EXPECT_EQ(m_pModel->GetPaidGift(0)->m_nType, 0u);
    EXPECT_EQ(m_pModel->GetPaidGifts().size(), 2u);
    Receipt(Model::KIND_REMOVE_PAID, 1);
    EXPECT_TRUE(m_pModel->GetPaidGifts().empty());
}

TEST_F(ItemRewardContentsTest, RemovingACompensationClearsEveryEntryOfItsRewardId)
{
    GiveCompensations({{0, kRewardOne}, {1, kRewardTwo}, {2, kRewardOne}});
    // The argument is a reward id, not a key as for a paid gift. Reward one sits at keys 0 and 2,
    // and one removal sets both to 0 while keeping their keys.
    Receipt(Model::KIND_REMOVE_COMPENSATION, kRewardOne);
    const Model::Compensations kExpected = {{0, 0}, {1, kRewardTwo}, {2, 0}};
    EXPECT_EQ(m_pModel->GetCompensations(), kExpected);
    Receipt(Model::KIND_REMOVE_COMPENSATION, kRewardTwo);
    EXPECT_TRUE(m_pModel->GetCompensations().empty());
}

TEST_F(ItemRewardContentsTest, ARewardIsFoundInTheGroupOfThePlayersServer)
{
    const CsRewardMng::sINFO* pReward = Model::FindReward(kRewardTwo);
    ASSERT_NE(pReward, nullptr);
    EXPECT_EQ(pReward->nItemId, static_cast<int32_t>(kGiftB));
    EXPECT_EQ(Model::FindReward(kRewardMissing), nullptr);
    // The lookup takes no server argument and follows the account's server id, so moving the
    // account to the next server makes the same reward unknown.
    m_kNet.resist->m_AccountG.nServerID = kServer + 1;
    EXPECT_EQ(Model::FindReward(kRewardTwo), nullptr);
}

// ---------------------------------------------------------------- paid gifts

TEST_F(ItemRewardContentsTest, ReceivingAllStopsAtAPcRoomItemOutsideAPcRoomAndLeavesTheBagAsItWas)
{
    m_pData->GetInven().SetSlot(0, Item(kFiller, 5));
    const std::vector<uint8_t> kBefore = InventoryBytes();
    // The PC-room item lies between two ordinary gifts. All three must remain afterwards: the
    // request is refused as a whole, and gift 0 is not taken before the refusal.
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kPcRoomItem)}, {2, Item(kGiftB)}});
    Receipt(Model::KIND_RECEIVE_PAID, Model::kEveryOne, 0, 1);
    EXPECT_EQ(Count(Model::kMsgPcRoomOnly), 1u);
    EXPECT_EQ(InventoryBytes(), kBefore);
    EXPECT_EQ(Pending(Model::kReceiptRequest), 0);
    EXPECT_EQ(m_pModel->CountPaidGifts(), 3);
    EXPECT_FALSE(m_kNet.Game().GetCloseFlag());
    ExpectNothingSent();
}

TEST_F(ItemRewardContentsTest, ReceivingAllWithRoomForTwoOfThreeShowsNoRoomAndSendsNothing)
{
    // Two slots stay free while the three gifts need three, so the request fails as a whole and
    // does not take the two that would fit.
    FillInventory(2);
    const std::vector<uint8_t> kBefore = InventoryBytes();
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kGiftB)}, {2, Item(kGiftC)}});
    Receipt(Model::KIND_RECEIVE_PAID, Model::kEveryOne, 0, 1);
    EXPECT_EQ(Count(Model::kMsgNoRoom), 1u);
    EXPECT_EQ(InventoryBytes(), kBefore);
    EXPECT_EQ(Pending(Model::kReceiptRequest), 0);
    ExpectNothingSent();
}

TEST_F(ItemRewardContentsTest, ReceivingAllSendsOneFrameWithTheKeysInKeyOrderAndHoldsTheSends)
{
    m_pData->GetPcRoom().nFlag = 1;  // the PC-room item may come too
    FillInventory(3);
    // The keys are given out of order and key 4 holds an empty record. That record is skipped,
    // which leaves the count 3 and the keys 2, 5, 9 in the frame, each as a 16-bit value.
    GiveGifts({{9, Item(kGiftA)}, {2, Item(kPcRoomItem)}, {4, cItemData{}}, {5, Item(kGiftB)}});
    Receipt(Model::KIND_RECEIVE_PAID, Model::kEveryOne, 0, 1);
    m_kNet.ExpectNext(protocol::TypeCashTake, ByteWriter().U16(3).U16(2).U16(5).U16(9).Data());
    // Paid gifts register one pending receipt per gift, here 3, while a request for several
    // rewards registers a single one.
    EXPECT_EQ(Pending(Model::kReceiptRequest), 3);
    EXPECT_TRUE(m_kNet.Game().GetCloseFlag());
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(m_pModel->CountPaidGifts(), 3) << "the server's answers remove them";
}

TEST_F(ItemRewardContentsTest, WithoutAGameClientNoReceiptIsRegisteredOrSentAndTheGiftsStay)
{
    GiveGifts({{0, Item(kGiftA)}, {1, Item(kGiftB)}});
    GiveCompensations({{0, kRewardOne}});
    // Covers both receipt kinds, each for a single entry and for all of them. The single gift
    // matters most, because its record is otherwise cleared as soon as the request goes out.
    Offline([] {
        Receipt(Model::KIND_RECEIVE_PAID, Model::kEveryOne, 0, 1);
        Receipt(Model::KIND_RECEIVE_PAID, 1);
        Receipt(Model::KIND_RECEIVE_COMPENSATION, kRewardOne, 1);
        Receipt(Model::KIND_RECEIVE_COMPENSATION, Model::kEveryOne, 0, 1);
    });
    EXPECT_EQ(Pending(Model::kReceiptRequest), 0);
    EXPECT_EQ(m_pModel->CountPaidGifts(), 2);
    EXPECT_EQ(GiftId(1), kGiftB);
    ExpectNothingSent();
}

// The frame of one gift is the receive-all frame with one key: a count of 1, then the key.
TEST_F(ItemRewardContentsTest, ReceivingOneGiftSendsItsKeyAndClearsItsRecord)
{
    GiveGifts({{3, Item(kGiftA)}, {4, Item(kGiftB)}});
    Receipt(Model::KIND_RECEIVE_PAID, 4);
    m_kNet.ExpectNext(protocol::TypeCashTake, ByteWriter().U16(1).U16(4).Data());
    // The record is cleared at once, without waiting for the server's answer. Receiving all gifts
    // differs: there the records stay until the answers remove them.
    EXPECT_EQ(GiftId(4), 0u);
    EXPECT_EQ(GiftId(3), kGiftA);
}

TEST_F(ItemRewardContentsTest, ReceivingOneGiftWhileSendsAreHeldKeepsItsRecord)
{
    GiveGifts({{3, Item(kGiftA)}});
    // While sends are held no request goes out, so the record must stay. Clearing it would drop
    // the gift from the list although nobody asked the server for it.
    HoldSends(true);
    Receipt(Model::KIND_RECEIVE_PAID, 3);
    EXPECT_EQ(GiftId(3), kGiftA);
    ExpectNothingSent();
}

TEST_F(ItemRewardContentsTest, APcRoomGiftOutsideAPcRoomIsRefusedAndKept)
{
    GiveGifts({{0, Item(kPcRoomItem)}});
    Receipt(Model::KIND_RECEIVE_PAID, 0);
    EXPECT_EQ(Count(Model::kMsgPcRoomOnly), 1u);
    EXPECT_EQ(GiftId(0), kPcRoomItem);
    ExpectNothingSent();
}

// ---------------------------------------------------------------- compensations

TEST_F(ItemRewardContentsTest, ReceivingOneRewardTestsTheRoomRegistersTheReceiptAndSendsCountAndId)
{
    const std::vector<uint8_t> kBefore = InventoryBytes();
    GiveCompensations({{0, kRewardTwo}});
    Receipt(Model::KIND_RECEIVE_COMPENSATION, kRewardTwo, 1);
    // Rewards travel as 8-bit values, unlike the 16-bit keys of paid gifts, and the value sent is
    // the reward id, not the list key 0.
    m_kNet.ExpectNext(protocol::TypeItemRewardTake, ByteWriter().U8(1).U8(kRewardTwo).Data());
    EXPECT_EQ(Pending(Model::kReceiptRequest), 1);
    EXPECT_EQ(InventoryBytes(), kBefore);
}

TEST_F(ItemRewardContentsTest, ARewardThatDoesNotFitShowsNoRoomAndSendsNothing)
{
    FillInventory(1);  // reward two is two gifts of one per slot
    // This test lists no compensation itself: the model works out the room needed from the reward
    // id in the request.
    Receipt(Model::KIND_RECEIVE_COMPENSATION, kRewardTwo, 1);
    EXPECT_EQ(Count(Model::kMsgNoRoom), 1u);
    // An id without a reward entry also ends with no pending receipt and no frame.
    Receipt(Model::KIND_RECEIVE_COMPENSATION, kRewardMissing, 1);
    EXPECT_EQ(Pending(Model::kReceiptRequest), 0);
    ExpectNothingSent();
}

TEST_F(ItemRewardContentsTest, ReceivingAllRewardsSendsTheirNumberAndIdsInKeyOrder)
{
    // Key order is 1, 2, 3, 5. Key 2 holds 0, the mark of a removed entry, and is skipped, which
    // leaves three ids. The id at key 5 has no reward entry but is still counted and sent, unlike
    // in a request for that id alone.
    GiveCompensations({{3, kRewardTwo}, {1, kRewardOne}, {2, 0}, {5, kRewardMissing}});
    Receipt(Model::KIND_RECEIVE_COMPENSATION, Model::kEveryOne, 0, 1);
    m_kNet.ExpectNext(protocol::TypeItemRewardTake,
                      ByteWriter().U8(3).U8(kRewardOne).U8(kRewardTwo).U8(kRewardMissing).Data());
    EXPECT_EQ(Pending(Model::kReceiptRequest), 1);
}

TEST_F(ItemRewardContentsTest, ReceivingAllRewardsStopsWhenTheirItemsTogetherDoNotFit)
{
    FillInventory(2);  // one and two gifts: three slots
    // Each reward would fit into the two free slots by itself, so the refusal shows that the room
    // is tested for all of them together.
    GiveCompensations({{0, kRewardOne}, {1, kRewardTwo}});
    Receipt(Model::KIND_RECEIVE_COMPENSATION, Model::kEveryOne, 0, 1);
    EXPECT_EQ(Count(Model::kMsgNoRoom), 1u);
    ExpectNothingSent();
}

// ---------------------------------------------------------------- the toggle

TEST_F(ItemRewardContentsTest, TheToggleOpensTheWindowClosesItWhenShownAndRefusesWhileTheTutorialRuns)
{
    m_pTutorial->bRunning = true;
    Fire(Model::EVENT_TOGGLE);
    EXPECT_EQ(Count(Model::kMsgTutorial), 1u);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(Model::kWindowType));

    m_pTutorial->bRunning = false;
    Fire(Model::EVENT_TOGGLE);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(Model::kWindowType));
    // The same event closes the window now because it is shown; the event itself carries no wish
    // to open or close.
    Fire(Model::EVENT_TOGGLE);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(Model::kWindowType));
}

} // namespace
} // namespace test
