// The seal card unsealing popup (139) without a connection: what it shows for a card stack and the unseal
// items (needed counts, owned counts over every subtype, the placeholder), the shortage paths of OK, the
// check it asks the seal model, the hover tooltip, dropped icons, and the locks it takes and releases.
#include "SealPopupTestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

// Fills inventory slots with seal cards and unseal stones, opens the popup on the card slot and
// checks what it shows, says and locks. Opening does most of the work: it looks for a stone to
// place, compares the owned count with the needed one, writes the labels and locks the positions
// used. The items must therefore be in their slots before OpenUnseal is called. The OK button then
// either reports a shortage or passes the request on to the seal model, which asks for
// confirmation or refuses.
constexpr int32_t kCards = 3;
constexpr int32_t kStones = 5;
constexpr int32_t kOtherStones = 6;
constexpr int32_t kClone = 7;

class cCardIdentifyTest : public SealPopupTest
{
protected:
    // Judges by the green part alone, which is low in a red text. A slot without a label counts as
    // not red.
    bool IsRed(int nSlot)
    {
        const cText* pLabel = Unseal()->GetSlot(nSlot).pLabel.get();
        return pLabel != nullptr && pLabel->GetInfo().fGreen < 0.5f;
    }
};

TEST_F(cCardIdentifyTest, OneUnsealItemPerStartedFiftyCards)
{
    const struct
    {
        uint32_t nCards;
        int32_t nNeeded;
    } kCases[] = {{1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}};
    // The need is the card count divided by 50, rounded up: 50 cards need 1 stone, 51 already need
    // 2.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.nCards);
        EXPECT_EQ(cSealCardPopup::NeededItems(static_cast<int32_t>(kCase.nCards)), kCase.nNeeded);
        PutItem(kCards, kWolfSeal, kCase.nCards);
        // Five stones cover the largest need of 3, so no case may turn red.
        PutItem(kStones, kUnsealItem, 5);
        ASSERT_NE(OpenUnseal(kCards), nullptr);
        EXPECT_EQ(Unseal()->GetNeededCount(), kCase.nNeeded);
        EXPECT_EQ(Unseal()->GetLabelText(cSealCardPopup::SLOT_ITEM), L"Needed: " + std::to_wstring(kCase.nNeeded));
        EXPECT_FALSE(IsRed(cSealCardPopup::SLOT_ITEM));
        // The counts are worked out on opening, so each case needs a newly opened popup.
        g_pGameIF->CloseWindow(cCardIdentify::kWindowType);
    }
    EXPECT_EQ(cSealCardPopup::NeededItems(0), 0);
}

TEST_F(cCardIdentifyTest, TheStackAndTheStonesAreShownWithTitleAndLabels)
{
    // 60 cards need 2 stones and exactly 2 are there, the smallest stock without a shortage.
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 2);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetWindowName(), "CardIdentify");
    EXPECT_EQ(pPopup->GetRootClient().x, 512);
    // The popup is centred on the 768 high screen: half of its height of 247 is 123.5, hence the
    // tolerance of 1.
    EXPECT_NEAR(pPopup->GetRootClient().y, 384 - 123, 1) << "placed through the anchored layout";
    EXPECT_EQ(pPopup->GetRootSize(), (CsPoint{317, 247}));
    ASSERT_NE(pPopup->GetTitle(), nullptr);
    EXPECT_STREQ(pPopup->GetTitle()->GetInfo().GetText(), L"Unseal Wolf card");
    EXPECT_EQ(pPopup->GetCardIndex(), kCards);
    EXPECT_EQ(pPopup->GetSlot(0).kItem.m_nType, Slot(kCards).m_nType);
    EXPECT_EQ(pPopup->GetSlot(1).kItem.m_nType, Slot(kStones).m_nType);
    EXPECT_EQ(pPopup->GetLabelText(0), L"x60");
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 2");
    EXPECT_TRUE(pPopup->HasConsumedItem());
    EXPECT_EQ(pPopup->GetOwnedCount(), 2);
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_EQ(std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), std::string("System\\interface_person_01.wav")), 2)
        << "one placing sound for the cards, one for the stones";
}

TEST_F(cCardIdentifyTest, StonesOfAnotherSubtypeCountAsOwned)
{
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 1);
    // One stone of each subtype makes 2, just what 60 cards need; counting the placed stack alone
    // would leave a shortage.
    PutItem(kOtherStones, kUnsealOther, 1);
    ASSERT_NE(OpenUnseal(kCards), nullptr);
    EXPECT_EQ(Unseal()->GetOwnedCount(), 2);
    EXPECT_EQ(Unseal()->GetNeededCount(), 2) << "no shortage";
    EXPECT_FALSE(IsRed(cSealCardPopup::SLOT_ITEM));
}

TEST_F(cCardIdentifyTest, TooFewStonesTurnTheLabelRedAndOkRefuses)
{
    PutItem(kCards, kWolfSeal, 51);
    PutItem(kStones, kUnsealItem, 1);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(IsRed(cSealCardPopup::SLOT_ITEM));
    // A shortage is kept as -1 in place of the needed count, so this value cannot be used as a
    // number of stones afterwards.
    EXPECT_EQ(pPopup->GetNeededCount(), -1);
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 2") << "the count before the check";
    // This line comes from opening the popup; the click on OK below adds its own.
    EXPECT_EQ(ChatLines(), std::vector<std::wstring>{L"You do not have enough unseal items."});
    EXPECT_EQ(m_kEvents.kChatLines.back().nCode, 3339);

    Click(pPopup, pPopup->GetOkButton());
    EXPECT_EQ(ChatLines().back(), L"Not enough items.");
    ASSERT_FALSE(Printed().empty());
    EXPECT_EQ(Printed().back(), (std::pair<int, std::wstring>{30650, L"Unseal stone"}));
    EXPECT_EQ(SealCount(kWolfSeal), 0) << "nothing registered";
}

TEST_F(cCardIdentifyTest, WithoutStonesTheFirstUnsealItemOfTheTableStandsInRed)
{
    PutItem(kCards, kWolfSeal, 20);
    PutItem(kOtherStones, kUnsealOther, 4);  // another subtype is no unseal item to place
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    // No stack could be placed, so the slot shows an item made up for display: one piece with rate
    // 100 and renewal 1. HasConsumedItem tells it from a real stack.
    const cItemData& kShown = pPopup->GetSlot(1).kItem;
    EXPECT_EQ(kShown.GetId(), kUnsealItem) << "the lowest id of type 191, subtype 1";
    EXPECT_EQ(kShown.GetCount(), 1u);
    EXPECT_EQ(kShown.m_nRate, 100);
    EXPECT_EQ(kShown.m_nRenewal, 1);
    EXPECT_FALSE(pPopup->HasConsumedItem());
    // Red although four stones of the other subtype are owned, because none of them can be placed.
    EXPECT_TRUE(IsRed(cSealCardPopup::SLOT_ITEM));
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 1");

    Click(pPopup, pPopup->GetOkButton());
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], (std::pair<int, std::wstring>{30650, L"Unseal stone"}));
    // Unlike a stack that is too small, having no stone to place writes no chat line, neither on
    // opening nor on OK.
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(cCardIdentifyTest, OkAsksTheSealModelWhichAsksForConfirmation)
{
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 2);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    Click(pPopup, pPopup->GetOkButton());
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], (std::pair<int, std::wstring>{30656, L"Wolf card"})) << "event 233 reached the model";

    // The model refuses what would pass the master count.
    FireSealCount(GE_SEAL_UNSEALED, kWolfSeal, 2990);
    // With 2990 already registered the 60 cards would make 3050, so the same click now ends in a
    // refusal.
    Click(pPopup, pPopup->GetOkButton());
    EXPECT_EQ(Printed().back().first, 30651);

    // A disabled popup answers 10004.
    pPopup->SetEnableWindow(false);
    Click(pPopup, pPopup->GetOkButton());
    EXPECT_EQ(Printed().back().first, 10004);
    EXPECT_FALSE(pPopup->Close(true)) << "a disabled popup stays";
    // A disabled popup refuses to close, so it is enabled again before the test ends.
    pPopup->SetEnableWindow(true);
}

TEST_F(cCardIdentifyTest, HoveringASlotAsksForItsItemTooltip)
{
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 2);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    WindowMouse(pPopup, {205, 110}, CCursor::NONE);
    const cTooltip* pTooltip = g_pTooltipMng->GetTooltip();
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), static_cast<int>(kUnsealItem));
    EXPECT_EQ(pTooltip->GetRequestValue(0), cCardIdentify::kWindowType);
    // The tooltip hangs at a fixed offset from the popup's root, (201, 104), and not at the mouse
    // position (205, 110).
    EXPECT_EQ(pTooltip->GetAnchor(), (CsPoint{pPopup->GetRootClient().x + 201, pPopup->GetRootClient().y + 104}));
    EXPECT_EQ(pPopup->GetSlot(1).nState, 2);
    EXPECT_EQ(pPopup->GetSlot(0).nState, 0);
    // Moving off the slot must reset its state from 2 to 0.
    WindowMouse(pPopup, {150, 110}, CCursor::NONE);
    EXPECT_EQ(pPopup->GetSlot(1).nState, 0);
}

TEST_F(cCardIdentifyTest, ADroppedInventoryItemIsSwallowed)
{
    PutItem(kCards, kWolfSeal, 60);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    const uint32_t nBefore = pPopup->GetSlot(1).kItem.m_nType;
    // True means the drop was taken, though nothing is placed; a warehouse icon is left for others
    // to handle.
    EXPECT_TRUE(pPopup->OnDropIcon(CCursor::ICON_INVENTORY, kStones, 1));
    EXPECT_FALSE(pPopup->OnDropIcon(CCursor::ICON_WAREHOUSE, kStones, 1));
    EXPECT_EQ(pPopup->GetSlot(1).kItem.m_nType, nBefore) << "nothing placed";
}

TEST_F(cCardIdentifyTest, ClosingReleasesOnlyItsOwnLocks)
{
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 2);
    PutItem(kClone, kCloneItem, 1);
    g_pDataMng->LockPos(kClone);  // as the enchant window holds its clone
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kCards));
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kStones));

    Click(pPopup, pPopup->GetCloseButton());
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardIdentify::kWindowType));
    EXPECT_FALSE(g_pDataMng->IsLockedPos(kCards));
    EXPECT_FALSE(g_pDataMng->IsLockedPos(kStones));
    // The popup must unlock the positions it locked one by one; releasing all locks would free an
    // item another window still holds.
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kClone)) << "the clone's position stays locked";
}

} // namespace
} // namespace test
