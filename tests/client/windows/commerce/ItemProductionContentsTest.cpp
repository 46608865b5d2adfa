// The crafting model: opening at an NPC, the checks before a request and the request at the server, the
// result applied to the inventory, and closing.
#include "ItemProductionTestSupport.h"

#include "client/network/ItemPayloads.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace test {
namespace {

using Model = CItemProductionContents;
constexpr uint16_t kCraftPacket = 3915;

// Adds to the shared fixture an NPC manager, whose window type the tests can read, and a hook that
// copies the arguments of printed messages.
class ItemProductionContentsTest : public ItemProductionTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates m_pPrinted, which the hook below is attached to.
        ItemProductionTest::SetUp();
        m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);
        // The arguments live only while the code prints: the first one (a name, where there is one) and
        // the second one (a count) are kept.
        m_pPrinted->kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArguments) {
            // The arguments are untyped pointers, so the code decides how they may be read. 11047
            // and 11023 are kept from being read as text, and a null first argument gives an empty
            // name. Each print overwrites both values, so they describe the last message alone.
            m_kFirstText = kArguments[0] != nullptr && nCode != 11047 && nCode != 11023
                               ? static_cast<const wchar_t*>(kArguments[0])
                               : L"";
            m_nSecond = kArguments[1] != nullptr && nCode == Model::MSG_CONFIRM ? *static_cast<int32_t*>(kArguments[1]) : -1;
        };
    }
    void TearDown() override
    {
        // The manager is taken out before the base closes the windows and destroys the model, so
        // closing meets the earlier pointer and not m_kNpcs.
        g_pNpcObjMng = m_pSavedNpcs;
        ItemProductionTest::TearDown();
    }

    // The name the last printed code was given.
    const std::wstring& FirstText() const { return m_kFirstText; }
    // The request 3915 as the server reads it: NPC id, one entry, the recipe and the count.
    static std::vector<uint8_t> Request(uint32_t nNpc, uint32_t nRecipe, uint16_t nCount)
    {
        // The widths matter as much as the order: 4 + 1 + 4 + 2 = 11 bytes, with the count in 16
        // bits.
        return PayloadBuilder().U32(nNpc).U8(1).U32(nRecipe).U16(nCount).Data();
    }
    // Confirms the recipe of the smith's first category and answers the box with OK.
    void ConfirmAndSend(int32_t nRecipe, int nCount)
    {
        m_pModel->ConfirmCraft(1, 10, nRecipe, nCount);
        // Drops the question that ConfirmCraft printed, so what a test finds afterwards comes from
        // the send step.
        Printed().clear();
        Fire(Model::EVENT_SEND);
    }

    // This member and m_pSavedNpcs hide base members of the same names, which hold the CNpc
    // objects and the saved NPC table. The base's methods go on using their own.
    CNpcMng m_kNpcs;
    CNpcMng* m_pSavedNpcs = nullptr;
    std::wstring m_kFirstText;
    int32_t m_nSecond = -1; // the count box 11073 was given
};

// ---------------------------------------------------------------- opening

TEST_F(ItemProductionContentsTest, OpeningAtAnNpcShowsItsTableOnceAndAnotherNpcReplacesIt)
{
    OpenAt(kSmith);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), kSmith);
    // The addresses can be compared because Npc() creates one object per id and returns the same
    // one afterwards.
    EXPECT_EQ(m_pModel->GetNpc(), &Npc(kSmith));
    ASSERT_NE(m_pModel->GetProductionTable(), nullptr);
    EXPECT_EQ(m_pModel->GetProductionTable()->nNpcId, static_cast<int32_t>(kSmith));
    EXPECT_EQ(m_kNpcs.GetWindowType(), Model::kWindowType) << "the NPC's interaction kind";
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_OPEN});

    // The observer's list is not cleared in between, so a second notification would show up as a
    // second entry.
    OpenAt(kSmith);
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_OPEN}) << "the open NPC is no news";

    cItemProductionShop* pWindow = Window();
    OpenAt(kTailor);
    EXPECT_EQ(Window(), pWindow) << "the one window stays open";
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), kTailor);
    EXPECT_EQ(m_pModel->GetProductionTable()->nNpcId, static_cast<int32_t>(kTailor));
    EXPECT_EQ(m_pObserver->kIds, (std::vector<int>{Model::NOTIFY_OPEN, Model::NOTIFY_OPEN}));

    // The stranger is in the NPC table but has no production entry; the tailor's visit must
    // survive the attempt.
    OpenAt(kStranger);
    EXPECT_EQ(m_pModel->GetNpcID(), kTailor) << "an NPC without a production table opens nothing";
    EXPECT_EQ(m_pObserver->kIds.size(), 2u);
}

TEST_F(ItemProductionContentsTest, AnNpcWithoutATableOpensNothing)
{
    OpenAt(kStranger);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
    EXPECT_EQ(m_pModel->GetProductionTable(), nullptr);
    EXPECT_TRUE(m_pObserver->kIds.empty());
    EXPECT_EQ(m_kNpcs.GetWindowType(), CNpcMng::kNoWindow);
}

TEST_F(ItemProductionContentsTest, TheTableIsFoundByTypeCategoryAndRecipe)
{
    OpenAt(kSmith);
    const Model::RecipeList* pBlades = m_pModel->FindCategory(1, 10);
    ASSERT_NE(pBlades, nullptr);
    EXPECT_EQ(pBlades->size(), 2u);
    // Category 30 exists, but under the tailor's type 2; the lookup covers the open NPC's table
    // alone, which is why type 2 fails as well.
    EXPECT_EQ(m_pModel->FindCategory(1, 30), nullptr);
    EXPECT_EQ(m_pModel->FindCategory(2, 10), nullptr);
    const Model::Recipe* pSword = m_pModel->FindRecipe(1, 10, kSwordRecipe);
    ASSERT_NE(pSword, nullptr);
    EXPECT_EQ(pSword->nResultItemId, kSword);
    EXPECT_EQ(m_pModel->FindRecipe(1, 20, kSwordRecipe), nullptr) << "a recipe of another category";
    ASSERT_NE(m_pModel->GetItemRecord(kOre), nullptr);
    EXPECT_EQ(m_pModel->GetItemRecord(12345), nullptr);
    // Two separate stacks show that the count is summed over the slots: 4 + 2 = 6.
    Give(3, kOre, 4);
    Give(9, kOre, 2);
    EXPECT_EQ(m_pModel->GetItemCount(kOre), 6u);
}

// ---------------------------------------------------------------- the request

TEST_F(ItemProductionContentsTest, TheStartAsksWithTheItemNameAndCountAndNeedsAnOpenRecipe)
{
    m_pModel->ConfirmCraft(1, 10, kSwordRecipe, 3);
    EXPECT_TRUE(Printed().empty()) << "nothing while no NPC is open";

    OpenAt(kSmith);
    m_pModel->ConfirmCraft(1, 10, 999, 3);
    EXPECT_TRUE(Printed().empty()) << "a recipe the table lacks";
    m_pModel->ConfirmCraft(1, 10, kSwordRecipe, 3);
    ASSERT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM});
    EXPECT_EQ(FirstText(), L"Sword");
    EXPECT_EQ(m_nSecond, 3);
    // Compares pointers: the selection is the table's own recipe, not a copy of it.
    EXPECT_EQ(m_pModel->GetSelectedRecipe(), m_pModel->FindRecipe(1, 10, kSwordRecipe));
    EXPECT_EQ(m_pModel->GetCount(), 3);
}

// Each row passes the checks before its own and fails at the next one, which fixes their order:
// money, then the materials in recipe order, then room. With 5 ore and 8 wood both are short of 6
// and 9, and the ore is named.
TEST_F(ItemProductionContentsTest, TheChecksBeforeTheRequestStopAtTheFirstShortage)
{
    struct Case
    {
        const char* pName;
        uint64_t nMoney;
        uint32_t nOre;
        uint32_t nWood;
        bool bFull;
        int nCode;            // 0: the request goes out
        const wchar_t* pNamed; // the material 11046 names
    };
    // Three swords: 3000 money, 6 ore, 9 wood.
    const Case kCases[] = {
        {"money one short", 2999, 6, 9, false, Model::MSG_NO_MONEY, nullptr},
        {"both materials short: the first is named", 3000, 5, 8, false, Model::MSG_SHORT_MATERIAL, L"Ore"},
        {"the second material short", 3000, 6, 8, false, Model::MSG_SHORT_MATERIAL, L"Wood"},
        {"no empty slot", 3000, 6, 9, true, Model::MSG_NO_ROOM, nullptr},
    };
    OpenAt(kSmith);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pName);
        // The cases share one inventory, so each starts by emptying it; a count of 0 clears a
        // slot.
        for (int i = 0; i < cData_Inven::kSlotCount; ++i)
            Give(i, 0, 0);
        SetMoney(kCase.nMoney);
        Give(0, kOre, kCase.nOre);
        Give(1, kWood, kCase.nWood);
        if (kCase.bFull)
            FillInventory();
        ConfirmAndSend(kSwordRecipe, 3);
        EXPECT_EQ(Printed(), std::vector<int>{kCase.nCode});
        if (kCase.pNamed != nullptr) {
            EXPECT_EQ(FirstText(), kCase.pNamed);
        }
    }
    // One look after the loop covers the four refused cases together.
    m_kNet.ExpectNothingBeforeMarker();

    // Frees the filler slots but keeps what the last case left: 3000 money, 6 ore and 9 wood. The
    // request therefore goes out with exactly the needed amounts and nothing to spare.
    for (int i = 2; i < cData_Inven::kSlotCount; ++i)
        Give(i, 0, 0);
    ConfirmAndSend(kSwordRecipe, 3);
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNext(kCraftPacket, Request(kSmith, kSwordRecipe, 3));
}

TEST_F(ItemProductionContentsTest, ACostAbove32BitsIsComparedWhole)
{
    // 3 axes at 2,000,000,000 cost 6,000,000,000, which a 32-bit product would read as 1,705,032,704.
    OpenAt(kSmith);
    // Three axes need one ore each, so the materials suffice and money alone decides.
    Give(0, kOre, 3);
    // 5,000,000,000 lies between the wrapped product and the true cost, so a 32-bit comparison
    // would let this request through.
    SetMoney(5000000000ull);
    ConfirmAndSend(kAxeRecipe, 3);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_MONEY});
    m_kNet.ExpectNothingBeforeMarker();

    // Exactly the cost is enough.
    SetMoney(6000000000ull);
    ConfirmAndSend(kAxeRecipe, 3);
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNext(kCraftPacket, Request(kSmith, kAxeRecipe, 3));
}

TEST_F(ItemProductionContentsTest, NothingIsSentWithoutARecipeOrACount)
{
    OpenAt(kSmith);
    SetMoney(100000);
    Give(0, kOre, 10);
    Give(1, kWood, 10);
    // No recipe has been confirmed yet. Money and materials are plentiful, so the missing choice
    // is what stops the request.
    Fire(Model::EVENT_SEND);
    ConfirmAndSend(kSwordRecipe, 0);
    // ConfirmAndSend clears the list, so this speaks for the second attempt; the network check
    // below covers both.
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- the result

TEST_F(ItemProductionContentsTest, AResultAddsTheItemsTakesTheMaterialsAndSetsTheMoney)
{
    OpenAt(kSmith);
    SetMoney(10000);
    Give(0, kOre, 10);
    Give(1, kWood, 10);
    m_pObserver->kIds.clear();
    net::sSTORE_INFO kResult;
    // nA is the crafted item, nB how many arrive and nC their expiry. nD is the new total of
    // money, not a price, and each pair names a material and the amount to take.
    kResult.nA = kSword;
    kResult.nB = 4;
    kResult.nC = 1234567;
    kResult.nD = 6000;
    kResult.nE = 4;
    kResult.nF = 0;
    kResult.kPairs = {{kOre, 8}, {kWood, 3}};
    Printed().clear();
    Fire(Model::EVENT_RESULT, &kResult);

    EXPECT_EQ(Owned(kSword), 4u);
    const int32_t nSlot = m_pData->GetInven().FindItem(kSword);
    ASSERT_NE(nSlot, cData_Inven::kNotFound);
    EXPECT_EQ(m_pData->GetInven().GetSlot(nSlot)->m_nEndTime, 1234567) << "the expiry";
    // 10 - 8 = 2 ore and, below, 10 - 3 = 7 wood.
    EXPECT_EQ(Owned(kOre), 2u);
    EXPECT_EQ(Owned(kWood), 7u);
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 6000);
    // kCounts was not cleared before the event, so the exact list also shows that opening and the
    // Give calls told no counts. The order is fixed: first the crafted item, then the materials as
    // the result lists them.
    EXPECT_EQ(m_pObserver->kCounts, (std::vector<std::pair<int32_t, int32_t>>{{kSword, 4}, {kOre, 2}, {kWood, 7}}))
        << "the crafted item's and each material's new count";
    // Searched for and not compared by position, so the money notification may come anywhere among
    // the others.
    EXPECT_NE(std::find(m_pObserver->kIds.begin(), m_pObserver->kIds.end(), Model::NOTIFY_MONEY),
              m_pObserver->kIds.end());
    // Only the first two messages are fixed; more may follow.
    ASSERT_GE(Printed().size(), 2u);
    EXPECT_EQ(Printed()[0], Model::MSG_RESULT);
    EXPECT_EQ(Printed()[1], 11047) << "the gain notice for four";
}

TEST_F(ItemProductionContentsTest, AResultOfNothingStillTakesTheMaterialsAndTellsTheCounts)
{
    OpenAt(kSmith);
    SetMoney(10000);
    Give(0, kOre, 10);
    net::sSTORE_INFO kResult;
    kResult.nA = kSword;
    kResult.nB = 0;
    kResult.nD = 9000;
    kResult.nE = 3;
    kResult.nF = 1;
    kResult.kPairs = {{kOre, 6}};
    std::vector<std::vector<int32_t>> kResultArguments;
    // Replaces the fixture's hook for this test, so the name has to be stored here as well. The
    // numbers are copied at once because the pointers are good only during the print.
    m_pPrinted->kOnPrintAll = [&](int nCode, const std::array<void*, 5>& kArguments) {
        if (nCode != Model::MSG_RESULT)
            return;
        m_kFirstText = static_cast<const wchar_t*>(kArguments[0]);
        kResultArguments.push_back({*static_cast<int32_t*>(kArguments[1]), *static_cast<int32_t*>(kArguments[2]),
                                    *static_cast<int32_t*>(kArguments[3])});
    };
    Printed().clear();
    Fire(Model::EVENT_RESULT, &kResult);

    EXPECT_EQ(Owned(kSword), 0u);
    EXPECT_EQ(Owned(kOre), 4u);
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 9000);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_RESULT}) << "no gain notice for nothing gained";
    EXPECT_EQ(FirstText(), L"Sword");
    // Traced from the result: nB = 0, nF = 1 and nE - nF = 3 - 1 = 2.
    EXPECT_EQ(kResultArguments, (std::vector<std::vector<int32_t>>{{0, 1, 2}}))
        << "received, the second count, asked for minus the second count";
}

TEST_F(ItemProductionContentsTest, AResultAppliesAsTheServerSendsIt)
{
    OpenAt(kSmith);
    SetMoney(100);
    Give(0, kOre, 5);
    // The payload carries the fields in the order nA, nB, nC, nD, nE, nF, then the number of pairs
    // and the pairs. Money alone is 64 bits wide. The total becomes 77 whatever it was before, and
    // the ore falls from 5 to 3.
    m_kNet.Deliver(3982, PayloadBuilder().U32(kSword).U32(2).U32(0).U64(77).U32(2).U32(0).U32(1).U32(kOre).U32(2));
    EXPECT_EQ(Owned(kSword), 2u);
    EXPECT_EQ(Owned(kOre), 3u);
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 77);
}

// ---------------------------------------------------------------- closing

TEST_F(ItemProductionContentsTest, ClosingEndsTheVisitAndStopsPassingCountsOn)
{
    OpenAt(kSmith);
    // Leaves the question open, so that Close has a box to take down and a selection to forget.
    m_pModel->ConfirmCraft(1, 10, kSwordRecipe, 1);
    m_pPrinted->kClosed.clear();
    m_pObserver->kIds.clear();
    m_pModel->Close();
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_CLOSE});
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_CONFIRM});
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
    EXPECT_EQ(m_pModel->GetNpc(), nullptr);
    EXPECT_EQ(m_pModel->GetProductionTable(), nullptr);
    EXPECT_EQ(m_pModel->GetSelectedRecipe(), nullptr);

    // The event carries the item id by address, so the variable must outlive the call.
    uint32_t nItem = kOre;
    Fire(Model::EVENT_ITEM_CHANGED, &nItem);
    Fire(Model::EVENT_MONEY_CHANGED);
    EXPECT_EQ(m_pObserver->kIds, std::vector<int>{Model::NOTIFY_CLOSE}) << "30 and 31 no longer reach the model";

    OpenAt(kSmith);
    EXPECT_TRUE(Shown()) << "the same NPC opens again after a close";
}

TEST_F(ItemProductionContentsTest, EventTwentySevenAndTheGameFlowEndTheVisit)
{
    OpenAt(kSmith);
    Fire(Model::EVENT_CLOSE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);

    OpenAt(kTailor);
    m_pPrinted->kClosed.clear();
    m_pModel->OnGameLeave();
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
    EXPECT_EQ(m_pModel->GetProductionTable(), nullptr);
    // No craft was confirmed during this visit, yet the box is closed all the same: leaving the
    // game does so without asking whether it is open.
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_CONFIRM});
}

} // namespace
} // namespace test
