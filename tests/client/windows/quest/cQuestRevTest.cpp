// The quest accept and complete windows: the checks before accepting, what some quests point to, the
// device's quests, the quest taken and handed in at once, the reward rectangles and the bags kept open.
#include "TalkTestSupport.h"

#include "QuestGameConnection.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cSprite.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/cData_Quest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace test {
namespace {

constexpr uint32_t kGiver = 90001;

class cQuestRevTest : public TalkTest {
protected:
    void TearDown() override
    {
        // The server is stopped only if the test started it, and before the base fixture takes
        // down the objects it works with.
        if (m_bServer)
            m_kNet.Stop();
        TalkTest::TearDown();
    }
    // The loopback game server; the connection brings its own game-event bus and settings.
    void StartServer()
    {
        // The fixture's event bus goes first, so that it and the one brought by the connection do
        // not exist side by side.
        m_pEvents.reset();
        m_kNet.Start();
        // Runs after Start because the connection brings its own settings; from here on the
        // windows read the fixture's settings object again.
        g_pResist = m_pResist.get();
        m_bServer = true;
    }
    QuestGameConnection m_kNet;
    bool m_bServer = false;

    // Opens the window by the type constant of T and then hands it the NPC and the quest. A
    // failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The result may therefore be null, and callers check it before use.
    template <class T> T* OpenDialog(CsC_AvObject* pNpc, uint32_t nQuestID)
    {
        auto* pWindow = dynamic_cast<T*>(g_pGameIF->OpenWindow(T::kWindowType, 0, 0, true));
        EXPECT_NE(pWindow, nullptr);
        if (pWindow != nullptr)
            pWindow->SetQuest(pNpc, nQuestID);
        return pWindow;
    }
    void ClickAction(cQuestDialog& kWindow)
    {
        // The position is taken from the button's current rectangle, 5 pixels in from its corner,
        // so the click still lands if the layout moves the button.
        const CsRect kButton = kWindow.GetActionButton()->GetRect();
        Click(kWindow, CsPoint{ kButton.left + 5, kButton.top + 5 });
    }
    sQUEST_ROW GivenBy(uint32_t nQuestID, uint32_t nNpcID)
    {
        sQUEST_ROW kRow = QuestRow(nQuestID, 0);
        kRow.nGiverNpc = static_cast<int32_t>(nNpcID);
        return kRow;
    }
};

// Goes through two refusals in the same window: first the full quest slots, then the unmet
// precondition. Quests 1 to 20 fill slots 0 to 19, and quest 100 has no precondition, so only the
// full slots can refuse it.
TEST_F(cQuestRevTest, TwentyQuestsInProgressOrUnmetPreconditionsKeepTheWindowOpen)
{
    MakeNpcs({ TalkNpc(kGiver, 0) });
    std::vector<sQUEST_ROW> kRows;
    for (uint32_t n = 1; n <= 20; ++n)
        kRows.push_back(QuestRow(n, 0));
    kRows.push_back(GivenBy(100, kGiver));
    sQUEST_ROW kLocked = GivenBy(101, kGiver);
    kLocked.kPre = { CsQuestMng::sPRECONDITION{ 0, 99, 0 } };  // quest 99 completed first
    kRows.push_back(kLocked);
    LoadQuests(kRows);
    for (int n = 0; n < 20; ++n)
        PutInSlot(n, static_cast<uint32_t>(n + 1));

    cQuestRev* pRev = OpenDialog<cQuestRev>(Npc(kGiver), 100);
    ASSERT_NE(pRev, nullptr);
    ClickAction(*pRev);
    EXPECT_EQ(Printed(), std::vector<int>{ 14002 });
    EXPECT_TRUE(pRev->IsShowWindow());

    // Frees the twentieth slot so that the first refusal no longer applies. The slot is written
    // directly, which is why the progress is rebuilt before the next click.
    m_pData->GetQuest().GetInfo().GetActiveSlots()[19].nQuestID = 0;
    RebuildProgress();
    pRev->SetQuest(Npc(kGiver), 101);
    ClickAction(*pRev);
    // The earlier 14002 is still in the record, so only the latest message is compared.
    EXPECT_EQ(Printed().back(), 14011);
    EXPECT_TRUE(pRev->IsShowWindow());
}

TEST_F(cQuestRevTest, AcceptingSendsTheRequestAndClosesTheWindow)
{
    MakeNpcs({ TalkNpc(kGiver, 0) });
    LoadQuests({ GivenBy(100, kGiver) });
    StartServer();
    cQuestRev* pRev = OpenDialog<cQuestRev>(Npc(kGiver), 100);
    ASSERT_NE(pRev, nullptr);
    EXPECT_EQ(pRev->GetQuestID(), 100u);
    ClickAction(*pRev);
    EXPECT_FALSE(pRev->IsShowWindow());
    // The quest already counts as in progress when the click returns; the test scripts no answer
    // from the server. The request itself carries just the quest id as 16 bits.
    EXPECT_TRUE(m_pData->GetQuest().IsProcessing(100));
    m_kNet.ExpectNext(11002, PayloadBuilder().U16(100).Data());
}

TEST_F(cQuestRevTest, QuestSixTwentyTwoPointsTheArrowAtMapOneHundredAndOne)
{
    MakeNpcs({ TalkNpc(kGiver, 0) });
    LoadQuests({ GivenBy(622, kGiver) });
    cQuestArrow kArrow;
    // The accept action reaches the arrow through the global pointer, so a local arrow stands in
    // for it and the former pointer is kept to be put back at the end.
    cQuestArrow* pSaved = std::exchange(g_pQuestArrow, &kArrow);
    cQuestRev* pRev = OpenDialog<cQuestRev>(Npc(kGiver), 622);
    ASSERT_NE(pRev, nullptr);
    ClickAction(*pRev);
    ASSERT_NE(g_pQuestArrow, nullptr);
    const cQuestArrow::sTARGET* pTarget = g_pQuestArrow->GetTarget();
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->nMapID, 101);
    EXPECT_EQ(pTarget->nType, 3);
    EXPECT_EQ(std::wstring(pTarget->szName), L"Far");
    g_pQuestArrow = pSaved;
}

TEST_F(cQuestRevTest, QuestOneFortySixOpensTheEggScanForTheNpcWithItsHelpArrow)
{
    // Window creators are registered globally by window type. The former one is kept here and
    // registered again at the end, so that later tests find the registry as it was.
    const UI::WindowCreator pfnSaved = UI::GetWindowCreator(cOvrel_Scan::kWindowType);
    RegisterWindow<cOvrel_Scan>();
    MakeNpcs({ TalkNpc(kGiver, 0) });
    LoadQuests({ GivenBy(146, kGiver) });
    cQuestRev* pRev = OpenDialog<cQuestRev>(Npc(kGiver), 146);
    ASSERT_NE(pRev, nullptr);
    // Calls the follow-up of accepting directly, without the click, so no server is needed and no
    // request is checked.
    pRev->RunAcceptAction(146);
    auto* pScan = cGameInterface::GetShownWindowSafe<cOvrel_Scan>();
    ASSERT_NE(pScan, nullptr);
    EXPECT_EQ(pScan->GetNpc(), Npc(kGiver));
    EXPECT_TRUE(pScan->IsArrowAnimating());
    EXPECT_TRUE(pScan->GetArrow()->IsVisible());
    // Closes and deletes the scan window before the former creator returns, so neither the window
    // nor its creator is left for the next test.
    g_pGameIF->CloseWindow(cOvrel_Scan::kWindowType);
    g_pGameIF->DeleteClosedWindows();
    UI::RegisterWindowCreator(cOvrel_Scan::kWindowType, pfnSaved);
}

TEST_F(cQuestRevTest, AQuestTakenAndHandedInAtOnceIsGivenUpWhenTheHandInFails)
{
    MakeNpcs({ TalkNpc(kGiver, 0) });
    sQUEST_ROW kAtOnce = GivenBy(200, kGiver);
    kAtOnce.bDropAtLogin = true;  // the accept-on-completion byte
    kAtOnce.kRewards = { CsQuestMng::sREWARD{ 0, 2, static_cast<int32_t>(kTicketItem), 1 } };
    LoadQuests({ kAtOnce });
    // With one open slot, already taken by the coin, the ticket reward cannot be placed and the
    // hand-in has to fail.
    m_pData->GetInven().SetOpenSlotCount(1);
    PutItem(0, kCoinItem, 1);  // no free slot for the reward
    StartServer();
    cQuestComp* pComp = OpenDialog<cQuestComp>(Npc(kGiver), 200);
    ASSERT_NE(pComp, nullptr);
    ClickAction(*pComp);
    // One click sends two messages in this order: 11002 takes the quest and 11003 hands it in.
    // After the failure the quest must not remain in progress, or the player would keep a quest
    // that was never meant to stay in a slot.
    m_kNet.ExpectNext(11002, PayloadBuilder().U16(200).Data());
    m_kNet.ExpectNext(11003, PayloadBuilder().U16(200).Data());
    EXPECT_FALSE(m_pData->GetQuest().IsProcessing(200));
    EXPECT_FALSE(pComp->IsShowWindow());
}

TEST_F(cQuestRevTest, WithoutExperienceOrMoneyTheFirstItemStandsAtNinety)
{
    MakeNpcs({ TalkNpc(kGiver, 0) });
    sQUEST_ROW kRow = GivenBy(300, kGiver);
    kRow.kRewards = { CsQuestMng::sREWARD{ 0, 2, static_cast<int32_t>(kTicketItem), 1 },
                      CsQuestMng::sREWARD{ 0, 2, static_cast<int32_t>(kCoinItem), 2 } };
    LoadQuests({ kRow });
    cQuestRev* pRev = OpenDialog<cQuestRev>(Npc(kGiver), 300);
    ASSERT_NE(pRev, nullptr);
    ASSERT_EQ(pRev->GetRewardCount(), 2);
    // The slot is 32 pixels square: 90 to 122 across and 236 to 268 down.
    const CsRect kFirst = pRev->GetRewardSlot(0).rcSlot;
    EXPECT_EQ(kFirst.left, 90);
    EXPECT_EQ(kFirst.top, 236);
    EXPECT_EQ(kFirst.right, 122);
    EXPECT_EQ(kFirst.bottom, 268);
    // The sum gives 129, which is 39 to the right of the first slot: the 32 pixels of the slot
    // plus a gap of 7. The first slot's 90 is the same sum without that step, 32 + 58.
    EXPECT_EQ(pRev->GetRewardSlot(1).rcSlot.left, 32 + 7 + 32 + 58);
}

TEST_F(cQuestRevTest, TheDeviceDialogueHasNoDistanceAndAMapNpcsHas)
{
    MakeNpcs({ TalkNpc(kGiver, 0), TalkNpc(94000, 0) });
    LoadQuests({ GivenBy(100, kGiver) });
    cQuestRev* pRev = OpenDialog<cQuestRev>(m_pCharacters->kNpcs.GetEventNpc(), 100);
    ASSERT_NE(pRev, nullptr);
    EXPECT_FALSE(pRev->IsRangeChecked());
    // Far beyond the reach of an ordinary NPC, so the window survives the update only because its
    // range is not checked.
    m_pCharacters->kTamer.SetPos(5000.0f, 0.0f, 0.0f);
    float fElapsed = 0.1f;
    pRev->Update(&fElapsed);
    EXPECT_TRUE(pRev->IsShowWindow());
    EXPECT_EQ(g_pNpcObjMng->GetWindowType(), 59);

    // The first window has to be gone before the next one opens; otherwise the second half could
    // get the same window with the device's state still in it.
    g_pGameIF->CloseWindow(cQuestRev::kWindowType);
    g_pGameIF->DeleteClosedWindows();
    cQuestRev* pOther = OpenDialog<cQuestRev>(Npc(kGiver), 100);
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(pOther->IsRangeChecked());
    // The tamer is still at x 5000, so with the NPC at the origin one update is enough to close
    // the window.
    Npc(kGiver)->SetPos(0.0f, 0.0f, 0.0f);
    pOther->Update(&fElapsed);
    EXPECT_FALSE(pOther->IsShowWindow());
}

} // namespace
} // namespace test
