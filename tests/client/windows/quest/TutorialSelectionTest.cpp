// The indicator set's choice of what the tutorial shows: the quest, state and step from the model's
// notifications, and every frame the record of the innermost passing condition or the step's own.
#include "TutorialTestSupport.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/event/ContentsStream.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceText.h"
#include "client/windows/quest/tutorial/cIndicatorInfos.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

// These values repeat the ids written in the document below: quest 100, map 3, monster 4100.
// Change both together. Quest 200 has no entry there.
constexpr int32_t kQuest = 100;
constexpr int32_t kOtherQuest = 200;
constexpr int32_t kMap = 3;
constexpr int32_t kMonster = 4100;

// Step 0 of the accepted state highlights a monster and holds condition A (map 3) holding condition B
// (no target type: passes while the tamer exists).
constexpr char kDocument[] = R"(<?xml version="1.0"?>
<QUESTINDICATOR>
 <Quest ID="100">
  <Befor><Trace idx="0"><TraceUI Win="Before" Type="Control"/></Trace></Befor>
  <Accept>
   <Trace idx="0">
    <Effect Type="Monster" View="Show" TargetID="4100"/>
    <TraceUI Win="Own0" Type="Control"/>
    <Condition Type="Map" TargetMapIDX="3">
     <TraceUI Win="A" Type="Control"/>
     <Condition Type="ObjectNearCheck"><TraceUI Win="B" Type="Control"/></Condition>
    </Condition>
   </Trace>
   <Trace idx="1"><TraceUI Win="Own1" Type="Control"/></Trace>
   <Trace idx="2"><TraceUI Win="Own2" Type="Control"/></Trace>
  </Accept>
  <Complete><Trace idx="0"><TraceUI Win="Done" Type="Control"/></Trace></Complete>
 </Quest>
</QUESTINDICATOR>)";

// The window names of the pointer notifications (1) the model sent, in order.
class ShownRecorder : public IUIContentObserver<CTutorialContents>
{
public:
    explicit ShownRecorder(CTutorialContents& kModel) : m_kModel(kModel) { m_kModel.AddObserver(1, this); }
    ~ShownRecorder() override { m_kModel.RemoveObserver(this); }
    void Notify(const int&, ContentsStream& kStream) override
    {
        // The window name is the first text of the payload, so one read is enough and the rest of
        // the stream is left alone.
        std::string strName;
        TraceText::Read(kStream, strName);
        kShown.push_back(strName);
    }
    std::vector<std::string> kShown;

private:
    CTutorialContents& m_kModel;
};

class TutorialSelection : public TutorialModelTest
{
protected:
    // The set under test belongs to the fixture and gets its notices from Send, not from the
    // model, which never enters the game here. The model takes the records the set chooses and
    // tells the recorder.
    void SetUp() override
    {
        TutorialModelTest::SetUp();
        m_kFiles.WriteFile("Data/Interface/Tutorial/TutorialIndicator.xml", kDocument);
        m_pSet = std::make_unique<cIndicatorInfos>();
        ASSERT_TRUE(m_pSet->BindContents());
        // LoadIndicatorFile takes no path, so it has to run from the temporary directory the
        // document was written under.
        const ScopedCurrentDirectory kHere(m_kFiles.Path());
        m_pSet->LoadIndicatorFile();
        // Stops the test here if the document was not found or read; otherwise each later check
        // would fail for that one reason.
        ASSERT_NE(m_pSet->FindTrace(kQuest, cIndicatorInfos::STATE_ACCEPTED, 0), nullptr);
        m_pShown = std::make_unique<ShownRecorder>(Model());
        SetTamer(false); // no check of the chain passes: the step's own record shows
    }
    // The recorder and the set go before the base fixture's teardown, because the recorder's
    // destructor calls the model and the set's destructor closes windows and removes highlights.
    void TearDown() override
    {
        SetTamer(true);
        m_pShown.reset();
        m_pSet.reset();
        m_pTerrain.reset();
        TutorialModelTest::TearDown();
    }

    // The first value is the quest id. A counter carries two more: the condition index and the
    // count.
    void Send(int nNotifyID, std::initializer_list<int32_t> kValues)
    {
        ContentsStream kStream;
        for (const int32_t nValue : kValues)
            kStream.WriteInt(nValue);
        m_pSet->Notify(nNotifyID, kStream);
    }
    // The loaded map (0: none).
    void LoadMap(int32_t nMapID)
    {
        // The old map is destroyed before the next is built, so two never exist together; with 0
        // none is left.
        m_pTerrain.reset();
        if (nMapID == 0)
            return;
        m_pTerrain = std::make_unique<CsGBTerrainRoot>();
        m_pTerrain->GetInfo().dwMapID = static_cast<uint32_t>(nMapID);
    }
    // Only the manager's pointer changes. The tamer object stays with the characters, so it can be
    // put back.
    void SetTamer(bool bPresent) { g_pCharMng->SetMyTamer(bPresent ? &m_pCharacters->kTamer : nullptr); }
    std::string Shown() const { return m_pShown->kShown.empty() ? "" : m_pShown->kShown.back(); }

    TempDir m_kFiles;
    std::unique_ptr<cIndicatorInfos> m_pSet;
    std::unique_ptr<ShownRecorder> m_pShown;
    std::unique_ptr<CsGBTerrainRoot> m_pTerrain;
};

TEST_F(TutorialSelection, TheInnermostPassingConditionWinsAndARecordIsHandedOnOnlyWhenItChanges)
{
    Send(CTutorialContents::NOTIFY_QUEST_ACCEPTED, {kQuest});
    EXPECT_EQ(m_pSet->GetCurrentState(), cIndicatorInfos::STATE_ACCEPTED);
    EXPECT_EQ(m_pSet->GetCurrentStep(), 0);

    struct sCASE { int32_t nMap; bool bTamer; const char* szShown; };
    // Each row's result differs from the one before it, B, A, Own0, B, so four rows must give
    // exactly four notices from eight frames. Two equal neighbours would break the count below.
    // The last row shows that a failing outer condition does not hide a passing inner one.
    const sCASE kCases[] = {
        {kMap, true, "B"},    // both pass: the inner one
        {kMap, false, "A"},   // only the outer one
        {0, false, "Own0"},   // neither: the step's own
        {0, true, "B"},       // the inner one alone
    };
    for (const sCASE& kCase : kCases) {
        LoadMap(kCase.nMap);
        SetTamer(kCase.bTamer);
        m_pSet->Update(0.1f);
        m_pSet->Update(0.1f);
        EXPECT_EQ(Shown(), kCase.szShown) << "map " << kCase.nMap << ", tamer " << kCase.bTamer;
    }
    EXPECT_EQ(m_pShown->kShown.size(), std::size(kCases)) << "two frames of one choice hand it on once";
}

TEST_F(TutorialSelection, TheCounterOfTheCurrentStepMovesOnAndPastTheLastStepTheDisplayClears)
{
    Send(CTutorialContents::NOTIFY_QUEST_ACCEPTED, {kQuest});
    m_pSet->Update(0.1f);
    EXPECT_EQ(Shown(), "Own0");
    EXPECT_TRUE(g_pCharMng->IsHighlightType(kMonster));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));

    // The index 1 is not the current step 0, so the step stays. It moves on only when quest and
    // index both match.
    Send(CTutorialContents::NOTIFY_QUEST_COUNTER, {kQuest, 1, 1});
    Send(CTutorialContents::NOTIFY_QUEST_COUNTER, {kOtherQuest, 0, 1});
    EXPECT_EQ(m_pSet->GetCurrentStep(), 0) << "another condition or quest changes nothing";

    Send(CTutorialContents::NOTIFY_QUEST_COUNTER, {kQuest, 0, 1});
    EXPECT_EQ(m_pSet->GetCurrentStep(), 1);
    m_pSet->Update(0.1f);
    EXPECT_EQ(Shown(), "Own1");
    // Step 1 has no effect of its own, and moving on to it does not undo those of step 0.
    EXPECT_TRUE(g_pCharMng->IsHighlightType(kMonster)) << "the previous record's highlight stays";

    Send(CTutorialContents::NOTIFY_QUEST_COUNTER, {kQuest, 1, 1});
    // Index 2 is the last step of the accepted state, and there is no step 3 to show. The display
    // clears within the notification, without waiting for an Update.
    Send(CTutorialContents::NOTIFY_QUEST_COUNTER, {kQuest, 2, 1});
    EXPECT_EQ(m_pSet->GetCurrentQuest(), 0) << "past the last step";
    EXPECT_EQ(m_pSet->GetCurrentStep(), -1);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL));
}

TEST_F(TutorialSelection, GivingUpOrCompletingAnotherQuestLeavesTheDisplayAndTheCurrentOneClearsIt)
{
    Send(CTutorialContents::NOTIFY_QUEST_ACCEPTED, {kQuest});
    m_pSet->Update(0.1f);
    // Both notices name quest 200 while 100 is shown, so quest, step and display must stay as they
    // are.
    for (const int nNotifyID : {CTutorialContents::NOTIFY_QUEST_GIVEN_UP, CTutorialContents::NOTIFY_QUEST_COMPLETED}) {
        Send(nNotifyID, {kOtherQuest});
        EXPECT_EQ(m_pSet->GetCurrentQuest(), kQuest) << nNotifyID;
        EXPECT_EQ(m_pSet->GetCurrentStep(), 0) << nNotifyID;
    }
    Send(CTutorialContents::NOTIFY_QUEST_COMPLETED, {kQuest});
    EXPECT_EQ(m_pSet->GetCurrentQuest(), 0);
    EXPECT_EQ(m_pSet->GetShownData(), nullptr);
    // Clearing takes the highlights of the shown record back, whereas moving from one step to the
    // next leaves them.
    EXPECT_FALSE(g_pCharMng->IsHighlightType(kMonster)) << "the shown record's highlights removed";
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
}

TEST_F(TutorialSelection, AQuestInProgressStartsAtItsFirstUnmetCondition)
{
    LoadQuests({TutorialQuest(kQuest, {ClientCondition(1), ClientCondition(1), ClientCondition(1)})});
    PutInProgress(0, kQuest);
    // Conditions 0 and 1 now stand at their target and condition 2 at zero, so the quest must
    // resume at step 2. A freshly accepted quest starts at step 0 instead.
    m_pData->GetQuest().SetCounter(kQuest, 0, 1);
    m_pData->GetQuest().SetCounter(kQuest, 1, 1);
    Send(CTutorialContents::NOTIFY_QUEST_IN_PROGRESS, {kQuest});
    EXPECT_EQ(m_pSet->GetCurrentState(), cIndicatorInfos::STATE_ACCEPTED);
    EXPECT_EQ(m_pSet->GetCurrentStep(), 2);
    Send(CTutorialContents::NOTIFY_QUEST_OFFERED, {kQuest});
    EXPECT_EQ(m_pSet->GetCurrentState(), cIndicatorInfos::STATE_BEFORE);
    Send(CTutorialContents::NOTIFY_QUEST_READY, {kQuest});
    EXPECT_EQ(m_pSet->GetCurrentState(), cIndicatorInfos::STATE_COMPLETE);
    // The step does not carry over from the accepted state: it was 2 there and is 0 here.
    EXPECT_EQ(m_pSet->GetCurrentStep(), 0);
}

TEST_F(TutorialSelection, TheSetsDestructionClosesTheWindowsAndRemovesTheShownHighlights)
{
    Send(CTutorialContents::NOTIFY_QUEST_ACCEPTED, {kQuest});
    m_pSet->Update(0.1f);
    ASSERT_TRUE(g_pCharMng->IsHighlightType(kMonster));
    ASSERT_TRUE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
    // Destroys the set while the windows and managers still exist, so its cleanup can be seen. The
    // reset in TearDown then finds an empty pointer and does nothing.
    m_pSet.reset();
    EXPECT_FALSE(g_pCharMng->IsHighlightType(kMonster));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
}

} // namespace
} // namespace test
