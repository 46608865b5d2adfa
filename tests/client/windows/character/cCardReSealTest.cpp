// The seal resealing popup (140) without a connection: opened by the seal master window's quantity picker
// with the chosen count, what it shows, the shortage paths of OK and its confirmation box, dropped icons,
// and the locks it takes and releases.
#include "SealPopupTestSupport.h"

#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/shell/event/GameEventMng.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Inventory slots used by the tests. They differ so that the lock on each one can be checked
// separately.
constexpr int32_t kStones = 5;
constexpr int32_t kCards = 8;
constexpr int32_t kClone = 7;

// Each test puts items into the inventory, opens the popup by the picker or directly by
// OpenReseal, and reads back its slots, labels, printed codes and chat lines.
class cCardReSealTest : public SealPopupTest
{
protected:
    void SetUp() override
    {
        SealPopupTest::SetUp();
        // Fired once the base set-up is done. The counts 50, 51 and 60 used below stay under the
        // 100 given for the Wolf seal.
        FireSealData({{kWolfSeal, 100}, {kBearSeal, 3}}, {});
    }
    // White and red text both have full red, so the green part decides. A missing label answers
    // false, which means that expecting true also proves the label exists.
    bool IsRed(int nSlot)
    {
        const cText* pLabel = Reseal()->GetSlot(nSlot).pLabel.get();
        return pLabel != nullptr && pLabel->GetInfo().fGreen < 0.5f;
    }
    // The seal menu's reseal entry on the seal, the count typed into the picker and its OK.
    void PickCount(int32_t nSealID, const wchar_t* szCount)
    {
        // The seal has to be selected before the event is fired, because the event itself carries
        // no data. The ASSERT checks here end only this helper, so a caller still has to check
        // what it needs afterwards.
        m_kFixture.Contents()->SetSelectedSeal(nSealID);
        g_pGameEventMng->FireEvent(GE_SEAL_RESEAL_MENU, nullptr);
        ASSERT_NE(g_pSeparate, nullptr);
        // The box shows the minimum "1": the first numeral typed behind it replaces it, the rest follow.
        const std::wstring strCount = szCount;
        // For "60" the input text is "16" in the first pass, which leaves 6, and "60" in the
        // second. The picker is updated after each text so that it sees both.
        for (const std::wstring& strTyped : {L"1" + strCount.substr(0, 1), strCount}) {
            g_IMEContext.SetInputMode(true, 64, strTyped.c_str());
            cSeparate::UpdateInstance(g_pSeparate->GetOwnerType(), g_pSeparate->GetOwnerSubID());
        }
        // Checked before the OK, so that a misread text fails here and not later as a wrong popup.
        ASSERT_EQ(g_pSeparate->GetCount(), std::stoi(strCount));
        g_pSeparate->Confirm();
    }
};

TEST_F(cCardReSealTest, ThePickersOkOpensThePopupWithTheChosenCount)
{
    PutItem(kStones, kResealItem, 2);
    PutItem(kCards, kBearSeal, 10);
    // Opened on the Bear cards only so that its closing can be seen after the picker's OK.
    ASSERT_NE(OpenUnseal(kCards), nullptr);
    ASSERT_NE(m_kFixture.Open(), nullptr);
    PickCount(kWolfSeal, L"60");
    // The picker object outlives its OK and only its window is hidden, so the pointer is checked
    // first and the visibility after it.
    ASSERT_NE(g_pSeparate, nullptr);
    EXPECT_FALSE(g_pSeparate->IsShowWindow()) << "the picker closed";
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardIdentify::kWindowType)) << "the unsealing popup closed";
    cCardReSeal* pPopup = Reseal();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->IsShowWindow());
    EXPECT_EQ(pPopup->GetWindowName(), "CardReSeal");
    ASSERT_NE(pPopup->GetTitle(), nullptr);
    EXPECT_STREQ(pPopup->GetTitle()->GetInfo().GetText(), L"Reseal Wolf card");
    EXPECT_EQ(pPopup->GetLabelText(0), L"x60");
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 2");
    // No Wolf card lies in the inventory here, so this stack is made up by the popup from the
    // chosen seal and count.
    const cItemData& kCardStack = pPopup->GetSlot(0).kItem;
    EXPECT_EQ(kCardStack.GetId(), static_cast<uint32_t>(kWolfSeal));
    EXPECT_EQ(kCardStack.GetCount(), 60u);
    EXPECT_EQ(kCardStack.m_nRate, 100);
    EXPECT_EQ(kCardStack.m_nRenewal, 1);
    EXPECT_EQ(pPopup->GetSlot(1).kItem.m_nType, Slot(kStones).m_nType);
    // 60 seals need 2 items while 50 need 1. Owning exactly the needed 2 is enough, so the label
    // is not red.
    EXPECT_EQ(pPopup->GetNeededCount(), 2);
    EXPECT_EQ(pPopup->GetOwnedCount(), 2);
    EXPECT_FALSE(IsRed(1));

}

TEST_F(cCardReSealTest, WithoutTheSealMasterWindowThePickerOnlyCloses)
{
    // The seal master window is not opened here. The picker still comes up from the event alone,
    // but its OK has no popup to open.
    m_kFixture.Contents()->SetSelectedSeal(kWolfSeal);
    g_pGameEventMng->FireEvent(GE_SEAL_RESEAL_MENU, nullptr);
    ASSERT_NE(g_pSeparate, nullptr);
    g_pSeparate->Confirm();
    EXPECT_FALSE(g_pSeparate->IsShowWindow());
    EXPECT_EQ(Reseal(), nullptr);
}

TEST_F(cCardReSealTest, OneResealItemForSixtySealsIsTooFew)
{
    PutItem(kStones, kResealItem, 1);
    cCardReSeal* pPopup = OpenReseal(kWolfSeal, 60);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(IsRed(1));
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 2");
    // The shortage prints 30650 with the item's name and adds a chat line. The single printed code
    // shows that the confirmation 30657 did not come up as well.
    Click(pPopup, pPopup->GetOkButton());
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], (std::pair<int, std::wstring>{30650, L"Reseal stone"}));
    EXPECT_EQ(ChatLines(), std::vector<std::wstring>{L"You do not have enough reseal items."});
}

TEST_F(cCardReSealTest, WithoutResealItemsThePlaceholderStandsInRed)
{
    cCardReSeal* pPopup = OpenReseal(kWolfSeal, 50);
    ASSERT_NE(pPopup, nullptr);
    // Slot 1 shows a reseal item with count 1 although none is owned. Only HasConsumedItem tells
    // this placeholder from a real item, so the icon must not be read as ownership.
    EXPECT_FALSE(pPopup->HasConsumedItem());
    EXPECT_EQ(pPopup->GetSlot(1).kItem.GetId(), kResealItem);
    EXPECT_EQ(pPopup->GetSlot(1).kItem.GetCount(), 1u);
    EXPECT_TRUE(IsRed(1));
    EXPECT_EQ(pPopup->GetLabelText(1), L"Needed: 1");
    Click(pPopup, pPopup->GetOkButton());
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], (std::pair<int, std::wstring>{30650, L"Reseal stone"}));
    EXPECT_EQ(ChatLines(), std::vector<std::wstring>{L"You do not have enough reseal items."});
}

TEST_F(cCardReSealTest, EnoughItemsAskForConfirmation)
{
    PutItem(kStones, kResealItem, 2);
    cCardReSeal* pPopup = OpenReseal(kWolfSeal, 51);
    ASSERT_NE(pPopup, nullptr);
    // With enough items OK prints only the confirmation 30657, which names the card and not the
    // reseal item, and the chat stays empty.
    Click(pPopup, pPopup->GetOkButton());
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], (std::pair<int, std::wstring>{30657, L"Wolf card"}));
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_FALSE(pPopup->OnDropIcon(CCursor::ICON_INVENTORY, kStones, 1)) << "nothing is dropped here";
}

TEST_F(cCardReSealTest, ClosingReleasesTheCardAndItemLocksOnly)
{
    PutItem(kStones, kResealItem, 2);
    PutItem(kCards, kWolfSeal, 3);
    PutItem(kClone, kCloneItem, 1);
    // Locked by the test before the popup opens, as a lock the popup does not own. If closing
    // cleared every lock, the last check would fail.
    g_pDataMng->LockPos(kClone);
    cCardReSeal* pPopup = OpenReseal(kWolfSeal, 60);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kStones));
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kCards)) << "the cards in the inventory wait too";
    Click(pPopup, pPopup->GetCloseButton());
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardReSeal::kWindowType));
    EXPECT_FALSE(g_pDataMng->IsLockedPos(kStones));
    EXPECT_FALSE(g_pDataMng->IsLockedPos(kCards));
    EXPECT_TRUE(g_pDataMng->IsLockedPos(kClone));
}

} // namespace
} // namespace test
