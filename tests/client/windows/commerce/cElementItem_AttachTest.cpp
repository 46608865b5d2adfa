// The element attach window without a server: socket layouts, the equipment and element checks, placing
// by right click, costs and buttons, the busy refusals and the offline requests that change nothing.
#include "ElementItemTestSupport.h"

#include "client/ui/cButton.h"
#include "client/windows/commerce/ElementItemWindows.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Attach = ElementItemTest;

// Exercises the attach window by putting items straight into the bag and telling the window which
// bag position to use. Equipment is chosen first with SetEquip, then elements are checked or
// placed into its sockets, and UpdateCosts brings the prices and buttons up to date. Results are
// read from the window, from the position locks in the player data and from the last printed
// message. Because messages pile up in one shared list, tests clear it where an older one could
// pass for the expected answer.
TEST_F(Attach, SocketsAreLaidOutByTheirCountAndACountAboveThreeIsHeldToThree)
{
    struct sCASE
    {
        uint32_t nEquipment;
        int nCount;
        // The expected left edge of each socket. A single socket sits at 111, two take the outer
        // places 43 and 180, and three use all of them.
        std::vector<int> kLefts;
    };
    const sCASE kCases[] = {
        {kHelmet, 1, {111}},
        {kArmour, 2, {43, 180}},
        {kGloves, 3, {43, 111, 180}},
        {kManySockets, 3, {43, 111, 180}},
    };
    OpenAttach();
    for (const sCASE& kCase : kCases) {
        // Slot 0 is overwritten for each case, so SetEquip has to be called again to make the
        // window take up the new equipment.
        PutItem(0, kCase.nEquipment);
        m_pAttach->SetEquip(0);
        // Fatal on a mismatch, so the loop below never asks for the rectangle of a socket the
        // window does not have.
        ASSERT_EQ(m_pAttach->GetSocketCount(), kCase.nCount) << kCase.nEquipment;
        for (int s = 0; s < kCase.nCount; ++s) {
            EXPECT_EQ(m_pAttach->GetSocketRect(s).left, kCase.kLefts[static_cast<size_t>(s)]) << kCase.nEquipment;
            EXPECT_EQ(m_pAttach->GetSocketRect(s).top, 165);
            EXPECT_EQ(m_pAttach->GetSocketRect(s).right - m_pAttach->GetSocketRect(s).left, 32);
        }
    }
}

TEST_F(Attach, TheElementCheckAnswersInItsOrder)
{
    OpenAttach();
    // The last two arguments are the count and the rate. Only position 31 has rate 0, which marks
    // an element not yet analysed.
    PutItem(30, kElement121, 1, 5);
    PutItem(31, kElement122, 1, 0);
    PutItem(32, kElement122, 1, 5);
    PutItem(33, kElement127, 1, 5);
    PutItem(34, kElement120, 1, 5);
    int nSocket = -1;
    // Position 32 holds an element that fits the armour further down, so the missing equipment is
    // the only reason for this refusal.
    EXPECT_FALSE(m_pAttach->CheckElement(32, nSocket));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgNoEquipment);

    struct sCASE
    {
        uint32_t nEquipment;
        int nElement;
        int nMessage;  // 0: placed
    };
    const sCASE kCases[] = {
        {kArmour, 30, cElementItem_Attach::kMsgRefused},     // type 121
        {kArmour, 31, cElementItem_Attach::kMsgNotAnalysed}, // rate 0
        {kGloves, 32, cElementItem_Attach::kMsgMisfit},      // 122 on type 23
        {kArmour, 32, 0},                                    // 122 on 22
        {kHelmet, 33, 0},                                    // 127 on 21
        {kHat, 33, 0},                                       // 127 on 27
        {kTrousers, 34, 0},                                  // 120 on 24
        {kTrousers, 33, cElementItem_Attach::kMsgMisfit},    // 127 on 24
    };
    for (const sCASE& kCase : kCases) {
        PutItem(0, kCase.nEquipment);
        m_pAttach->SetEquip(0);
        // Without the clearing, a case that should be accepted would still read the message of the
        // case before it instead of 0.
        m_kMessages.kPrinted.clear();
        // Reset because CheckElement takes the socket by reference and may have changed it; -1
        // names no particular socket.
        nSocket = -1;
        EXPECT_EQ(m_pAttach->CheckElement(kCase.nElement, nSocket), kCase.nMessage == 0) << kCase.nEquipment;
        EXPECT_EQ(LastMessage(), kCase.nMessage) << kCase.nEquipment << " " << kCase.nElement;
    }
}

TEST_F(Attach, ARightClickedElementGoesToTheFreeSocketAndASecondFindsNone)
{
    cItemData kArmourWithOwn{};
    kArmourWithOwn.m_nType = cItemData::PackType(kArmour, 1);
    // The armour has two sockets and arrives with the first one filled, which leaves exactly one
    // for the elements below.
    kArmourWithOwn.m_nSocket[0] = static_cast<uint16_t>(kElement122b);
    kArmourWithOwn.m_aBytes14[0] = 9;
    m_pData->GetInven().SetSlot(0, kArmourWithOwn);
    PutItem(20, kElement122, 1, 5);
    PutItem(21, kElement122, 1, 6);
    OpenAttach();
    // Equipment and elements go in by the same call; the window tells them apart by the item. The
    // equipment must go first, since elements are refused without it.
    ASSERT_TRUE(HandElementItem(cElementItem_Attach::kWindowType, 0));
    // A socket's source is kOwn when the equipment brought the element with it, and otherwise the
    // bag position of the element placed there, as with 20 below.
    EXPECT_EQ(m_pAttach->GetSocketSource(0), cElementItem_Attach::kOwn);
    EXPECT_TRUE(HandElementItem(cElementItem_Attach::kWindowType, 20));
    EXPECT_EQ(m_pAttach->GetSocketSource(1), 20);
    EXPECT_TRUE(m_pData->IsLockedPos(20));
    m_kMessages.kPrinted.clear();
    // Socket 0 holds the armour's own element and socket 1 the one from position 20, so the second
    // element finds no room.
    EXPECT_FALSE(m_pAttach->CanAcceptItem(21));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgNoSocket);
    // The own element's socket cannot be chosen.
    int nSocket = 0;
    EXPECT_FALSE(m_pAttach->CheckElement(21, nSocket));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgNoSocket);
}

TEST_F(Attach, TypeThirtyOneAndOtherTypesAreRefused)
{
    PutItem(0, kBadge);
    PutItem(1, kNotElement);
    OpenAttach();
    EXPECT_FALSE(m_pAttach->CanAcceptItem(0));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgRefused);
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_pAttach->CanAcceptItem(1));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgRefused);
    EXPECT_FALSE(m_pAttach->HasEquip());
}

TEST_F(Attach, CostsAndButtonsFollowThePlacedElementsAndTheMoney)
{
    PutItem(0, kGloves);
    PutItem(20, kElement120, 1, 5);   // value 100
    PutItem(21, kElement120, 1, 5);
    OpenAttach();
    m_pAttach->SetEquip(0);
    m_pAttach->UpdateCosts();
    EXPECT_EQ(m_pAttach->GetAttachCost(), 0u);
    EXPECT_FALSE(m_pAttach->GetAttachButton()->IsEnable()) << "nothing placed";
    // Sockets 0 and 2 are used and the middle one stays empty, so the cost must be gathered from
    // all sockets and not stop at the first gap.
    m_pAttach->PlaceElement(20, 0);
    m_pAttach->PlaceElement(21, 2);
    SetMoney(99);
    m_pAttach->UpdateCosts();
    // Two elements of value 100 come to 100 together, half of their summed value. Money of 99 is
    // one short, and exactly 100 is enough.
    EXPECT_EQ(m_pAttach->GetAttachCost(), 100u);
    EXPECT_FALSE(m_pAttach->GetAttachButton()->IsEnable());
    SetMoney(100);
    m_pAttach->UpdateCosts();
    EXPECT_TRUE(m_pAttach->GetAttachButton()->IsEnable());
    // Money is not the obstacle here: detaching also needs a selected socket.
    EXPECT_FALSE(m_pAttach->GetDetachButton()->IsEnable()) << "no socket selected";
}

TEST_F(Attach, TheDetachCostIsOneAndAHalfTimesTheValue)
{
    cItemData kEquip{};
    kEquip.m_nType = cItemData::PackType(test::kArmour, 1);
    kEquip.m_nSocket[1] = static_cast<uint16_t>(kElement122);  // value 301
    kEquip.m_aBytes14[1] = 4;
    m_pData->GetInven().SetSlot(0, kEquip);
    SetMoney(451);
    OpenAttach()->SetEquip(0);
    m_pAttach->SelectSocket(1);
    m_pAttach->UpdateCosts();
    // 301 * 1.5 = 451.5, cut down to 451. Owning exactly that enables the button, and 450 disables
    // it.
    EXPECT_EQ(m_pAttach->GetDetachCost(), 451u);
    EXPECT_TRUE(m_pAttach->GetDetachButton()->IsEnable());
    SetMoney(450);
    m_pAttach->UpdateCosts();
    EXPECT_FALSE(m_pAttach->GetDetachButton()->IsEnable());
}

TEST_F(Attach, OfflineTheRequestsSendNothingAndChangeNothing)
{
    cItemData kEquip{};
    kEquip.m_nType = cItemData::PackType(test::kArmour, 1);
    kEquip.m_nSocket[1] = static_cast<uint16_t>(kElement122);
    kEquip.m_aBytes14[1] = 4;
    m_pData->GetInven().SetSlot(0, kEquip);
    PutItem(20, kElement122, 2, 5);
    // Plenty of money, so a lack of it cannot be why nothing changes.
    SetMoney(10000);
    OpenAttach()->SetEquip(0);
    m_pAttach->PlaceElement(20, 0);
    m_pAttach->Attach();
    m_pAttach->SelectSocket(1);
    m_pAttach->Detach();
    m_pAttach->RequestRemove(0);
    EXPECT_EQ(m_pAttach->GetPending(), 0);
    EXPECT_EQ(Money(), 10000);
    EXPECT_EQ(Slot(0).m_nSocket[0], 0);
    EXPECT_EQ(Slot(0).m_nSocket[1], kElement122);
    // Both elements of the stack are still there: placing one only refers to the position and
    // takes nothing from it.
    EXPECT_EQ(Slot(20).GetCount(), 2u);
    // With positions 0 and 20 in use, 1 is the first empty one, where a lock for the detached
    // element would show.
    EXPECT_FALSE(m_pData->IsLockedPos(1)) << "no detach target locked";
    EXPECT_TRUE(m_kTamer.kAnimations.empty());
}

TEST_F(Attach, ADetachWithAFullBagIsRefused)
{
    cItemData kEquip{};
    kEquip.m_nType = cItemData::PackType(test::kArmour, 1);
    kEquip.m_nSocket[0] = static_cast<uint16_t>(kElement122);
    m_pData->GetInven().SetSlot(0, kEquip);
    FillInventory(kNotElement);
    // The money is ample and a filled socket is selected, which leaves the full bag as the reason
    // for the refusal.
    SetMoney(10000);
    OpenAttach()->SetEquip(0);
    m_pAttach->SelectSocket(0);
    m_pAttach->Detach();
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgBagFull);
}

TEST_F(Attach, AWarehouseIconIsRefusedAndTheToolItemsStayLocked)
{
    PutItem(10, kAttachTool);
    PutItem(11, kCheckTool);
    OpenAttach();
    EXPECT_TRUE(m_pData->IsLockedPos(10));
    // Each window locks its own tool only; the check window's tool stays free while this one is
    // open.
    EXPECT_FALSE(m_pData->IsLockedPos(11));
    // The first argument tells where the icon comes from; 2 is not the inventory, so the drop is
    // refused whatever the position holds.
    EXPECT_FALSE(m_pAttach->OnDropIcon(2, 1005, 1));
    EXPECT_EQ(LastMessage(), cElementItem_Attach::kMsgNotInventory);
    EXPECT_TRUE(m_pAttach->Close(false));
    EXPECT_FALSE(m_pData->IsLockedPos(10));
}

} // namespace
} // namespace test
