// The description's composition and give-up, the way-finding set-up and the helper panel's blocks.
#include "QuestWindowsTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/QuestLines.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestFindWay.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace test {
namespace {

// Sprites and other elements are passed over, so a header line that opens with a picture still
// gives its caption. A line with no text element gives an empty string.
std::wstring FirstText(const cString& kLine)
{
    for (const cString::sELEMENT* pElement : kLine.GetElements())
        if (pElement->GetType() == cString::TEXT)
            return static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
    return L"";
}

// Lines are searched one at a time, so a phrase that the window broke over two lines is not found.
bool HasText(const cStringList& kList, const wchar_t* szText)
{
    for (const cString* pLine : kList.GetList())
        if (pLine->FindText(szText))
            return true;
    return false;
}

using QuestPanelsTest = QuestWindowsTest;

// The code's number counts from 1: %cc1 and %mc1 read condition 0, whose required count is the
// third value, 10. The record is changed in place between the two calls, so the expansion has to
// take the progress afresh: 3 of 10 comes out in colour 790, and 10 of 10 switches to 090.
TEST_F(QuestPanelsTest, ConditionCodesColourTheCountsByProgress)
{
    sQUEST_ROW kRow = QuestRow(31, 0);
    kRow.szHelper = L"%cc1/%mc1";
    kRow.kConditions = { { 0, 9, 10, 0, 0, 0 } };
    LoadQuests({ kRow });
    cQuestProcess* pProcess = PutInSlot(0, 31);
    ASSERT_NE(pProcess, nullptr);
    pProcess->listCondition[0].nProgress = 3;
    EXPECT_EQ(QuestLines::ExpandHelper(*g_pQuestMng->FindQuest(31), *pProcess), L"@<tc:790>3/10@</tc>");
    pProcess->listCondition[0].nProgress = 10;
    EXPECT_EQ(QuestLines::ExpandHelper(*g_pQuestMng->FindQuest(31), *pProcess), L"@<tc:090>10/10@</tc>");
}

// The helper text parses into three lines, but the quest has two conditions. The description is
// expected to hold "one", then "one" and "two" for the conditions; "three" has no condition to go
// with and must not appear.
TEST_F(QuestPanelsTest, TwoConditionsAndThreeHelperLinesKeepTheFirstLineAsParsed)
{
    sQUEST_ROW kRow = QuestRow(31, 0);
    kRow.szHelper = L"one\ntwo\nthree";
    kRow.kConditions = { { 3, 0, 1, 0, 0, 0 }, { 3, 0, 1, 0, 0, 0 } };
    LoadQuests({ kRow });
    ASSERT_NE(PutInSlot(0, 31), nullptr);
    OpenList(31);
    ASSERT_NE(Description(), nullptr);
    const cStringList& kText = Description()->GetTextList();
    // The first hit is kept, since "one" occurs twice. Taking the last hit would shift both
    // offsets below by a line, and nOne + 1 would then be "two".
    int nOne = -1;
    for (int i = 0; i < kText.GetSize(); ++i)
        if (kText.GetString(i)->FindText(L"one") && nOne < 0)
            nOne = i;
    ASSERT_GE(nOne, 0);
    EXPECT_EQ(FirstText(*kText.GetString(nOne + 1)), L"one") << "condition 0 takes parser line 0";
    EXPECT_EQ(FirstText(*kText.GetString(nOne + 2)), L"two") << "condition 1 takes parser line 1";
    EXPECT_FALSE(HasText(kText, L"three"));
}

TEST_F(QuestPanelsTest, ADeviceQuestShowsVokarAndNoPlace)
{
    sQUEST_ROW kRow = QuestRow(31, 5);
    // With these two values the description is expected to name Vokar and to leave out the
    // location line.
    kRow.nGiverKind = 1;
    kRow.nTurnIn = 2;
    LoadQuests({ kRow });
    PutInSlot(0, 31);  // kind 5 gets no progress record: the description shows it all the same
    OpenList(31);
    ASSERT_NE(Description(), nullptr);
    const cStringList& kText = Description()->GetTextList();
    EXPECT_TRUE(HasText(kText, L"Reward:")) << "the dictionary's English";
    EXPECT_TRUE(HasText(kText, L"Vokar"));
    EXPECT_FALSE(HasText(kText, L"Location:"));
    for (const cString* pLine : kText.GetList()) {
        if (pLine->FindText(L"Type:")) {
            EXPECT_EQ(pLine->GetElementCount(), 1) << "kind 5 shows only the label";
        }
    }
}

// Items 100 to 106 are offered and six slots exist, so slot 5 holds 105 and item 106 is dropped.
// No reward here gives experience, which therefore stays 0.
TEST_F(QuestPanelsTest, SevenItemRewardsFillSixSlots)
{
    sQUEST_ROW kRow = QuestRow(31, 0);
    for (int i = 0; i < 7; ++i)
        kRow.kRewards.push_back({ 0, 2, 100 + i, 1 });
    // The second value, 3 instead of the items' 2, makes this an evolution reward. Its third
    // value, 4, comes back as the evolution slot ID, so it is found even though the items before
    // it have already filled the six slots.
    kRow.kRewards.push_back({ 0, 3, 4, 0 });
    LoadQuests({ kRow });
    ASSERT_NE(PutInSlot(0, 31), nullptr);
    OpenList(31);
    cQuestDiscript* pDescription = Description();
    ASSERT_NE(pDescription, nullptr);
    EXPECT_EQ(pDescription->GetRewardCount(), 6);
    const CsRect& kSlot = pDescription->GetRewardSlot(2).rcSlot;
    // The rectangle is compared as one array so that a failure prints all four edges. The slot is
    // 32 pixels square: 112 to 144 and 377 to 409.
    EXPECT_EQ((std::array<int, 4>{ kSlot.left, kSlot.top, kSlot.right, kSlot.bottom }),
              (std::array<int, 4>{ 112, 377, 144, 409 }));
    EXPECT_EQ(pDescription->GetRewardSlot(5).kItem.GetId(), 105u);
    EXPECT_EQ(pDescription->GetEvolutionSlotID(), 4);
    EXPECT_EQ(pDescription->GetEvolutionButton(), nullptr) << "no partner, no evolution button";
    EXPECT_EQ(pDescription->GetExperience(), 0);
}

// The same button is clicked for a quest of kind 7 and then for one of kind 0. The first must fire
// the event with the quest's ID and print nothing; the second must bring up the confirmation code
// and leave the event count at 1.
TEST_F(QuestPanelsTest, GivingUpATutorialQuestFiresTheEventOnly)
{
    LoadQuests({ QuestRow(31, 7), QuestRow(32, 0) });
    PutInSlot(0, 31);
    PutInSlot(1, 32);
    std::vector<int32_t> kFired;
    struct sRECORDER
    {
        std::vector<int32_t>* pOut;
        // The ID is copied out of the payload during the call, so nothing depends on how long the
        // firer keeps it.
        void On(void* pPayload) { pOut->push_back(*static_cast<int32_t*>(pPayload)); }
    } kRecorder{ &kFired };
    g_pGameEventMng->AddEvent(cQuestDiscript::kTutorialGiveUpEvent, &kRecorder, &sRECORDER::On);
    cQuestList* pList = OpenList(31);
    ASSERT_NE(pList, nullptr);
    cQuestDiscript* pDescription = Description();
    ASSERT_NE(pDescription, nullptr);
    ASSERT_NE(pDescription->GetGiveUpButton(), nullptr);
    // The rectangle is copied and its centre serves both clicks, so the button has to stay where
    // it is when the selection moves to quest 32.
    const CsRect kButton = pDescription->GetGiveUpButton()->GetRect();
    const CsPoint kGiveUp{ (kButton.left + kButton.right) / 2, (kButton.top + kButton.bottom) / 2 };
    Click(*pDescription, kGiveUp);
    EXPECT_EQ(kFired, std::vector<int32_t>{ 31 });
    EXPECT_TRUE(Printed().empty()) << "no confirmation box";

    pList->SelectQuest(32);
    Click(*pDescription, kGiveUp);
    EXPECT_EQ(Printed(), std::vector<int>{ cQuestDiscript::kGiveUpCode });
    EXPECT_EQ(kFired.size(), 1u);
    // The event manager holds the recorder's address, so the subscription has to go before this
    // local object does.
    g_pGameEventMng->RemoveOwnerEvents(&kRecorder);
}

// The listed types are refused even with a target of 1. Types 4 and 0 are the ones a way can be
// found for, and here they are refused for want of their tables, so no call in this test succeeds.
TEST_F(QuestPanelsTest, AWayIsFoundOnlyForNpcAndMonsterConditions)
{
    cQuestFindWay kWay;
    for (int nType : { 2, 3, 5, 8, 9 })
        EXPECT_FALSE(kWay.Setup(1, nType, 1)) << "type " << nType;
    EXPECT_FALSE(kWay.Setup(1, 4, 0)) << "no NPC table";
    EXPECT_FALSE(kWay.Setup(1, 0, 0)) << "no monster table";
}

TEST_F(QuestPanelsTest, TheHelperShowsKindBlocksInItsOrderWithReadyQuestsFirst)
{
    const int32_t kKinds[] = { 1, 0, 4, 2, 3, 7, 6, 5, 8 };
    std::vector<sQUEST_ROW> kRows;
    // The kinds are dealt out backwards: slot 0 gets kind 8 and slot 8 gets kind 1. The expected
    // order is thus the reverse of the slot order and cannot come about by walking the slots. Nine
    // kinds go in and seven headers come out, as the last two of kKinds, 5 and 8, get no block.
    for (uint32_t i = 0; i < 9; ++i)
        kRows.push_back(QuestRow(60 + i, kKinds[8 - i]));
    kRows[8].kConditions = { { 3, 0, 1, 0, 0, 0 } };  // the main quest of slot 8 is not ready
    kRows.push_back(QuestRow(80, 1, L"G", L"Ready"));
    LoadQuests(kRows);
    for (int i = 0; i < 9; ++i)
        PutInSlot(i, 60 + static_cast<uint32_t>(i));
    // Slot 12 lies behind slot 8, so this quest can lead the main block only by being ready.
    PutInSlot(12, 80);
    // The flag is set by hand after the last PutInSlot, because that call rebuilds the progress
    // records.
    Progress(80)->bAllDone = 1;
    Helper()->ResetHelperList();
    std::vector<std::wstring> kHeaders;
    std::vector<std::wstring> kMainTitles;
    const cStringList& kLines = Helper()->GetList();
    for (const cString* pLine : kLines.GetList()) {
        // A header is told from a quest line by the sprite it starts with. The count is tested
        // first because an empty line has no element 0.
        if (pLine->GetElementCount() > 0 && pLine->GetElement(0)->GetType() == cString::SPRITE)
            kHeaders.push_back(FirstText(*pLine));
    }
    EXPECT_EQ(kHeaders, (std::vector<std::wstring>{ L"Main Quest", L"Sub Quest", L"Event Quest", L"Daily Quest",
                                                    L"Repeatable Quest", L"Tutorial Quest", L"Fusion Evolution Quest" }));
    // The main block: header, the ready quest of slot 12, then the quest of slot 8 (kind 1).
    ASSERT_GE(kLines.GetSize(), 3);
    EXPECT_TRUE(kLines.GetString(1)->FindText(L"Ready")) << "the ready quest comes first";
}

TEST_F(QuestPanelsTest, TheHelperHeightFollowsItsLinesUpTo340)
{
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    Helper()->ResetHelperList();
    EXPECT_LT(Helper()->GetPanelHeight(), 330);
    EXPECT_TRUE(Helper()->IsShowWindow());
    Helper()->SetPanelShown(false);
    // The point asked about is the panel's own corner, so the refusal comes from the panel being
    // hidden and not from the position.
    EXPECT_FALSE(Helper()->IsInWindow(Helper()->GetRootClient())) << "hidden by the list's check box";
    // The slot is emptied directly while the shown flag set by PutInSlot is still 1; the reset has
    // to notice this and clear the flag.
    m_pData->GetQuest().GetInfo().GetActiveSlots()[0].nQuestID = 0;
    Helper()->ResetHelperList();
    EXPECT_EQ(m_pResist->m_AccountC.aQuestShown[0], 0) << "an empty slot loses its flag";
    EXPECT_FALSE(Helper()->IsShowWindow()) << "nothing tracked";
}

TEST_F(QuestPanelsTest, ASlotQuestWithoutProgressIsLoggedAndRepaired)
{
    // The capture must exist before the reset below, which writes the log entry.
    CriticalLogCapture kLog;
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    // The records are dropped while slot 0 still names quest 31, which is the mismatch the helper
    // has to repair.
    m_pData->GetQuest().ClearProcessing();
    ASSERT_EQ(Progress(31), nullptr);
    Helper()->ResetHelperList();
    EXPECT_NE(kLog.Text().find("cQuestHelper::_ResetHelperString"), std::string::npos);
    EXPECT_EQ(m_pData->GetQuest().GetInfo().GetActiveSlots()[0].nQuestID, 0) << "the slot is cleared";
    EXPECT_TRUE(Printed().empty()) << "no box";
}

} // namespace
} // namespace test
