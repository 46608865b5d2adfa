// The tutorial beside the NPC talk window: the pointer at a talk row (and, for a window step, the other
// rows greyed first), and the window check of a condition naming the talk window's NPC.
#include "TalkTestSupport.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceText.h"
#include "client/windows/quest/tutorial/cTraceBase.h"
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"
#include "client/windows/quest/tutorial/sTraceData.h"
#include "client/world/characters/CNpc.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

// Supplies what these tests share: opening the pointer with a hand-made step, running one frame,
// and reading whether a talk row is greyed. Row colours and the pointer's place are read only
// after a frame has run.
class TutorialTalk : public TalkTest
{
protected:
    // The pointer opened with a step aimed at the talk window.
    cTutorialTraceWindow* OpenPointer(int nKind, int nValue, int nValueSub)
    {
        auto* pPointer = dynamic_cast<cTutorialTraceWindow*>(g_pGameIF->OpenWindow(WT_TUTORIAL_TRACE));
        if (pPointer == nullptr)
            return nullptr;
        sTraceData kStep;
        kStep.strWindowName = "Talk";
        kStep.nTargetKind = nKind;
        kStep.nTargetValue = nValue;
        kStep.nTargetValueSub = nValueSub;
        ContentsStream kStream;
        // The step goes through a stream because Notify takes its data that way; the window gets
        // its target from the text written here and not from the struct.
        TraceText::WriteTarget(kStream, kStep);
        pPointer->Notify(CTutorialContents::NOTIFY_TRACE, kStream);
        return pPointer;
    }
    static void Frame(cBaseWindow& kWindow)
    {
        float fElapsed = 0.1f;
        kWindow.Update(&fElapsed);
    }
    static bool IsGreyed(const cTalk& kTalk, int nRow)
    {
        // A negative row or one without a string counts as not greyed, so a test expecting false
        // must first make sure the row exists.
        if (nRow < 0 || kTalk.GetRows().GetString(nRow) == nullptr)
            return false;
        // Only the red component of the row's first text element is compared with the grey, which
        // is enough to tell the two states apart here.
        const auto* pText = dynamic_cast<const cString::sTEXT*>(
            kTalk.GetRows().GetString(nRow)->FindElementByType(cString::TEXT));
        return pText != nullptr && pText->m_kText.GetInfo().fRed == cTalk::kFocusGrey;
    }
};

TEST_F(TutorialTalk, ThePointerStandsLeftOfTheTalkRowsIconAndHidesWithoutTheRow)
{
    MakeNpcs({TalkNpc(90001, 13)});
    cTalk* pTalk = OpenTalk(Npc(90001));
    ASSERT_NE(pTalk, nullptr);
    pTalk->Render();
    const std::optional<CsRect> kIcon = pTalk->GetMenuRect(154);
    ASSERT_TRUE(kIcon.has_value());

    // Action 154 is the row whose icon was just measured, so the expected place can be worked out
    // from that rectangle: 50 pixels to the left (10 - 60) and 11 above its top.
    cTutorialTraceWindow* pPointer = OpenPointer(sTraceData::TARGET_QUEST, 154, 0);
    ASSERT_NE(pPointer, nullptr);
    Frame(*pPointer);
    EXPECT_TRUE(pPointer->IsVisible());
    // The icon is 22 high: (22 - 45) / 2 truncates to -11.
    EXPECT_EQ(pPointer->GetRootClient(), (CsPoint{kIcon->left + 10 - 60, kIcon->top - 11}));

    // The second call retargets the pointer that is already open: its result is dropped and the
    // checks go on using the first one.
    OpenPointer(sTraceData::TARGET_QUEST, 55, 0);
    Frame(*pPointer);
    EXPECT_FALSE(pPointer->IsVisible()) << "no row of the action";
}

TEST_F(TutorialTalk, AWindowStepGreysTheOtherActionRowsFirst)
{
    MakeNpcs({TalkNpc(90002, 6)});
    cTalk* pTalk = OpenTalk(Npc(90002));
    ASSERT_NE(pTalk, nullptr);
    const int nOther = FindRow(*pTalk, 75);
    // Without this a missing row would pass the check for "not greyed" below, since IsGreyed also
    // answers false for a negative row.
    ASSERT_GE(nOther, 0);
    EXPECT_FALSE(IsGreyed(*pTalk, nOther));
    // The step names action 55, so the row of action 75 is one of the others and must turn grey on
    // the first frame.
    cTutorialTraceWindow* pPointer = OpenPointer(sTraceData::TARGET_WINDOW, 55, 0);
    ASSERT_NE(pPointer, nullptr);
    Frame(*pPointer);
    EXPECT_TRUE(IsGreyed(*pTalk, nOther)) << "another action's row";
}

TEST_F(TutorialTalk, TheTalkWindowCheckNeedsItsNpcOrTheEventNpc)
{
    MakeNpcs({TalkNpc(7, 1), TalkNpc(8, 1), TalkNpc(94000, 1)}); // 94000: the tamer's event NPC
    auto pByID = MakeTraceCheck(R"(<Condition Type="UI" Win="Talk" TargetID="7"/>)");
    auto pDevice = MakeTraceCheck(R"(<Condition Type="UI" Win="Talk" TargetType="Vokar"/>)");
    ASSERT_NE(pByID, nullptr);
    ASSERT_NE(pDevice, nullptr);
    int32_t nQuest = 100;
    EXPECT_FALSE(pByID->Check(&nQuest)) << "no talk window";

    OpenTalk(Npc(7));
    EXPECT_TRUE(pByID->Check(&nQuest));
    EXPECT_FALSE(pDevice->Check(&nQuest));
    // The open window is given another NPC without being reopened, so the same check must answer
    // from the window's present target.
    Talk()->SetTarget(Npc(8), false);
    EXPECT_FALSE(pByID->Check(&nQuest));
    ASSERT_NE(TalkWindows::EventNpc(), nullptr);
    // The two checks swap answers: the event NPC satisfies the one with a target type and fails
    // the one that asks for id 7.
    Talk()->SetTarget(TalkWindows::EventNpc(), false);
    EXPECT_TRUE(pDevice->Check(&nQuest));
    EXPECT_FALSE(pByID->Check(&nQuest));
}

TEST_F(TutorialTalk, TheQuestAcceptCheckNeedsItsNpcAndTheCurrentQuest)
{
    MakeNpcs({TalkNpc(7, 1), TalkNpc(8, 1)});
    LoadQuests({QuestRow(100, 7)});
    auto pCheck = MakeTraceCheck(R"(<Condition Type="UI" Win="QuestRev" TargetID="7"/>)");
    ASSERT_NE(pCheck, nullptr);
    auto* pOffer = dynamic_cast<cQuestRev*>(g_pGameIF->OpenWindow(WT_QUEST_REV));
    ASSERT_NE(pOffer, nullptr);
    pOffer->SetQuest(Npc(7), 100);
    ASSERT_EQ(pOffer->GetQuestID(), 100u);
    int32_t nQuest = 100;
    EXPECT_TRUE(pCheck->Check(&nQuest));
    // The number passed by address is compared with the quest on offer: the window still holds
    // 100, so 101 fails although the NPC is right.
    nQuest = 101;
    EXPECT_FALSE(pCheck->Check(&nQuest)) << "another quest than the tutorial's current one";
    nQuest = 100;
    // Now the quest matches and only the NPC differs, which shows that both have to hold.
    pOffer->SetQuest(Npc(8), 100);
    EXPECT_FALSE(pCheck->Check(&nQuest)) << "another NPC offers it";
}

} // namespace
} // namespace test
