// The quest notification button: the notice's flight at two resolutions, clicks that do nothing, and the
// talk window it opens with the device's event NPC.
#include "TalkTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/QuestWindows.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/cVokarQuest.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Shared steps for the tests below. Time moves only when RunTo calls Update by hand, and the
// windows go through g_pGameIF, so a test that opens a second one has to close the first.
class cVokarQuestTest : public TalkTest {
protected:
    cVokarQuest* OpenButton()
    {
        auto* pButton = dynamic_cast<cVokarQuest*>(g_pGameIF->OpenWindow(cVokarQuest::kWindowType, 0, 0, false));
        EXPECT_NE(pButton, nullptr);
        return pButton;
    }
    // Frames of 0.1 s until the time (in tenths) has passed; the notice's position after them.
    static CsPoint RunTo(cVokarQuest& kButton, int& nTenths, int nUntil)
    {
        // nTenths is the caller's clock, so calls continue from one another: RunTo to 19 and then
        // to 25 runs 19 frames and then 6 more.
        for (; nTenths < nUntil; ++nTenths) {
            float fElapsed = 0.1f;
            kButton.Update(&fElapsed);
        }
        return kButton.GetNoticePos();
    }
    void ClickButton(cVokarQuest& kButton)
    {
        const CsPoint kRoot = kButton.GetRootClient();
        // The click is placed relative to the root client position, so it lands on the same spot
        // of the window at any resolution.
        Click(kButton, CsPoint{ kRoot.x + 20, kRoot.y + 20 });
    }
};

struct sFLIGHT_CASE
{
    int nWidth;
    int nHeight;
    CsPoint kStart;
    CsPoint kEnd;
};

TEST_F(cVokarQuestTest, TheNoticeStandsTwoSecondsThenFliesToTheCorner)
{
    // The start keeps its distance from the screen's centre (512 - 416 = 96 and 640 - 544 = 96),
    // the end its distance from the right and bottom edges (1024 - 738 = 286 and 1280 - 994 =
    // 286).
    const sFLIGHT_CASE kCases[] = { { 1024, 768, { 416, 98 }, { 738, 646 } }, { 1280, 1024, { 544, 226 }, { 994, 902 } } };
    for (const sFLIGHT_CASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nWidth);
        SetScreen(kCase.nWidth, kCase.nHeight);
        cVokarQuest* pButton = OpenButton();
        ASSERT_NE(pButton, nullptr);
        pButton->StartAppear();
        int nTenths = 0;
        EXPECT_EQ(pButton->GetNoticePos(), kCase.kStart);
        // 1.9 s is the last frame clearly before the two seconds are over; a check at exactly 20
        // frames would depend on float rounding.
        EXPECT_EQ(RunTo(*pButton, nTenths, 19), kCase.kStart);
        EXPECT_EQ(pButton->GetPhase(), cVokarQuest::PHASE_STAND);
        EXPECT_FALSE(pButton->GetButton()->IsVisible());
        // Float sums end the flight at 2.4 s or 2.5 s.
        EXPECT_EQ(RunTo(*pButton, nTenths, 25), kCase.kEnd);
        EXPECT_EQ(pButton->GetPhase(), cVokarQuest::PHASE_BUTTON);
        EXPECT_TRUE(pButton->GetButton()->IsVisible());
        g_pGameIF->CloseWindow(cVokarQuest::kWindowType);
        g_pGameIF->DeleteClosedWindows();
    }
}

TEST_F(cVokarQuestTest, ClicksBeforeTheButtonOrDuringADialogueDoNothing)
{
    // The device NPC is there from the start, so the first click fails because of the phase and
    // not for want of a partner.
    MakeNpcs({ TalkNpc(94000, 0, L"Device") });
    cVokarQuest* pButton = OpenButton();
    ASSERT_NE(pButton, nullptr);
    ClickButton(*pButton);
    EXPECT_EQ(Talk(), nullptr) << "no clicks while the notice flies";

    int nTenths = 0;
    RunTo(*pButton, nTenths, 25);
    ASSERT_EQ(pButton->GetPhase(), cVokarQuest::PHASE_BUTTON);
    cTalk* pOther = OpenTalk(nullptr);
    ASSERT_NE(pOther, nullptr);
    EXPECT_FALSE(pButton->OpenDeviceTalk()) << "a talk window is shown";
    // The other talk window has to be gone first, or Talk() below could return it instead of the
    // one the click opens.
    g_pGameIF->CloseWindow(cTalk::kWindowType);
    g_pGameIF->DeleteClosedWindows();

    ClickButton(*pButton);
    ASSERT_NE(Talk(), nullptr);
    EXPECT_EQ(Talk()->GetTarget(), static_cast<CsC_AvObject*>(m_pCharacters->kNpcs.GetEventNpc()));
}

TEST_F(cVokarQuestTest, AReadyDeviceQuestOpensTheTalkAtOnce)
{
    MakeNpcs({ TalkNpc(94000, 0, L"Device") });
    sQUEST_ROW kReady = QuestRow(22, 2);
    kReady.nGiverKind = 1;
    kReady.nTurnIn = 2;
    LoadQuests({ kReady });
    PutInSlot(0, 22);
    // Checks the set-up first: the quest in slot 0 has to count as a ready device quest, or the
    // missing talk window below would prove nothing.
    ASSERT_TRUE(cVokarQuest::HasReadyDeviceQuest());
    // No frame is run and no click is made here, so both windows have to come from this one call.
    QuestWindows::ShowQuestButton();
    ASSERT_NE(cGameInterface::GetShownWindowSafe<cVokarQuest>(), nullptr);
    ASSERT_NE(Talk(), nullptr);
    EXPECT_EQ(Talk()->GetTarget(), static_cast<CsC_AvObject*>(m_pCharacters->kNpcs.GetEventNpc()));
}

} // namespace
} // namespace test
