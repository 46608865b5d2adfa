// The tutorial model and its quest tracker without a server: starting and stopping, the course of the
// tutorial quests through the quest events, the guide the tracker picks, the display of a step, the flow
// hooks and the adapter other contents read.
#include "TutorialTestSupport.h"

#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsQuestMng_records.h"
#include "client/windows/quest/tutorial/CTC_Conditions.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/cIndicatorInfos.h"
#include "client/windows/quest/tutorial/cTutorialQuest.h"
#include "client/windows/quest/tutorial/sTraceData.h"
#include "client/world/quest/cData_Quest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace test {
namespace {

// What the model told its observers: the id and the payload's bytes.
class NoticeRecorder : public IUIContentObserver<CTutorialContents>
{
public:
    // Registers for the listed ids alone, so a notice of another id is not recorded. The recorder
    // keeps a reference to the model and takes itself off in its destructor, so it must be
    // destroyed before the model.
    NoticeRecorder(CTutorialContents& kModel, std::initializer_list<int> kIDs) : m_kModel(kModel)
    {
        for (const int nID : kIDs)
            m_kModel.AddObserver(nID, this);
    }
    ~NoticeRecorder() override { m_kModel.RemoveObserver(this); }

    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        // Copies from the start up to the write position, whatever the read position is, and
        // leaves the stream unread. The copy is needed because the tests look at the bytes after
        // the notification has returned.
        kNotes.emplace_back(nNotifyID, std::vector<uint8_t>(kStream.GetData(), kStream.GetData() + kStream.GetWritePos()));
    }
    // The ids with their first int (the quest id).
    std::vector<std::pair<int, int32_t>> Quests() const
    {
        std::vector<std::pair<int, int32_t>> kOut;
        for (const auto& [nID, kBytes] : kNotes)
            kOut.emplace_back(nID, Int(kBytes, 0));
        // A payload shorter than four bytes appears here with the value -1.
        return kOut;
    }
    static int32_t Int(const std::vector<uint8_t>& kBytes, size_t nAt)
    {
        // Copied with memcpy because offsets in a payload need not be aligned: after a text of
        // five bytes the next number starts at 21. The -1 stays when fewer than four bytes are
        // left at the offset.
        int32_t nValue = -1;
        if (nAt + 4 <= kBytes.size())
            std::memcpy(&nValue, kBytes.data() + nAt, 4);
        return nValue;
    }

    std::vector<std::pair<int, std::vector<uint8_t>>> kNotes;

private:
    CTutorialContents& m_kModel;
};

// A content of another id that answers the same query.
class OtherContents : public IUIContentBase, public ITutorialQuery
{
public:
    int GetContentsID() const override { return CONTENTS_EVENT; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return true; }
};

// The ids set the order of the offers: 100 comes before 101. Quest 100 has one condition the
// client tests itself, quest 101 has none.
constexpr uint32_t kFirst = 100;
constexpr uint32_t kSecond = 101;
// Lower than both tutorial ids and given kind 0 in SetUp. If the kind were not looked at, this
// quest would be offered before 100.
constexpr uint32_t kOrdinary = 50;

class TutorialModel : public TutorialModelTest
{
protected:
    void SetUp() override
    {
        TutorialModelTest::SetUp();
        LoadQuests({ TutorialQuest(kFirst, { ClientCondition(1) }), TutorialQuest(kSecond), QuestRow(kOrdinary, 0) });
    }
    static sQUEST_FILE_ROW QuestRow(uint32_t nID, int32_t nKind)
    {
        sQUEST_FILE_ROW kRow = TutorialQuest(nID);
        kRow.nKind = nKind;
        return kRow;
    }
    void Fire(int nEvent, int32_t nQuestID)
    {
        // The payload is the address of the local parameter, valid just for the length of the
        // call. The tests check results right after it, so they rely on the handlers running
        // inside FireEvent.
        g_pGameEventMng->FireEvent(nEvent, &nQuestID);
    }
    bool Asked()
    {
        // Starts as true, so a false result shows that a handler wrote the answer and not merely
        // that nobody listened.
        bool bRunning = true;
        g_pGameEventMng->FireEvent(CTutorialContents::EVENT_QUERY, &bRunning);
        return bRunning;
    }
};

TEST_F(TutorialModel, WithoutTheTamersFlagNothingStartsAndTheQueryAnswersFalse)
{
    // Every bit but the lowest is set, which shows that bit 0 alone decides whether the tutorial
    // starts.
    SetTutorialWord(0xFFFFFFFE);
    EnterGame();
    EXPECT_TRUE(Model().IsStopped());
    for (int nEvent = 339; nEvent <= 345; ++nEvent)
        EXPECT_FALSE(g_pGameEventMng->HasEvent(nEvent)) << nEvent;
    // The query is answered although none of the quest events above has a handler, so its handler
    // does not depend on the tutorial having started.
    EXPECT_FALSE(Asked());
    EXPECT_EQ(Model().GetTutorialQuest(), nullptr);
    bool* pNull = nullptr;
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_QUERY, pNull); // nothing written, nothing breaks
}

TEST_F(TutorialModel, WithEveryTutorialQuestCompletedItStaysStopped)
{
    SetTutorialWord(1);
    // Quest 50 is still open, yet the tutorial stays stopped: quests of another kind do not count
    // as left to do.
    Complete(kFirst);
    Complete(kSecond);
    // Attached before the game is entered, so that a notice sent during the start would be caught
    // as well.
    NoticeRecorder kNotes(Model(), { 2, 3, 7 });
    EnterGame();
    EXPECT_TRUE(Model().IsStopped());
    EXPECT_TRUE(kNotes.kNotes.empty());
    EXPECT_FALSE(g_pGameEventMng->HasEvent(CTutorialContents::EVENT_ACCEPTED));
    EXPECT_FALSE(Asked());
}

TEST_F(TutorialModel, TheTutorialFollowsItsQuestsFromTheFirstOfferToTheLastCompletion)
{
    SetTutorialWord(1);
    NoticeRecorder kNotes(Model(), { 2, 3, 4, 5, 6, 7, 8 });

    // One act and the exact notices it must cause, in order. Each step builds on the state the one
    // before it left, so the rows cannot be reordered or run alone.
    struct sSTEP
    {
        const char* szWhat;
        std::function<void()> fnAct;
        std::vector<std::pair<int, int32_t>> kNotes;
    };
    // Quest id, condition index and count: condition 0 of quest 100 now stands at 1. It is
    // declared outside the table because the step's lambda takes it by reference.
    ContentsStream kCounter;
    kCounter.WriteInt(kFirst);
    kCounter.WriteInt(0);
    kCounter.WriteInt(1);
    // The ids seen here are 3 offered, 4 accepted, 6 counter, 7 ready and 8 completed. The counter
    // event is passed on as 6 and nothing more; it is the Update after it that finishes the
    // condition and brings the first 7. Event 343 then brings a second 7 for the same quest.
    const sSTEP kSteps[] = {
        { "the first quest that can be taken is offered", [&] { EnterGame(); }, { { 3, kFirst } } },
        { "accepted", [&] { ASSERT_TRUE(m_pData->GetQuest().AcceptQuest(*g_pQuestMng->FindQuest(kFirst))); },
          { { 4, kFirst } } },
        { "a counter", [&] { g_pGameEventMng->FireEvent(344, &kCounter); }, { { 6, kFirst } } },
        { "the condition the client tests finishes: every condition met",
          [&] { Model().Update(0.1f); }, { { 7, kFirst } } },
        { "ready", [&] { Fire(343, kFirst); }, { { 7, kFirst } } },
        { "completed: the tracker, told before other observers, offers the next quest",
          [&] {
              // Quest 100 has held slot 0 since it was accepted. With no server to do it, the slot
              // is emptied and the quest marked completed by hand, before event 342 makes the
              // tracker look for the next quest.
              m_pData->GetQuest().GetInfo().GetActiveSlots()[0] = {};
              Complete(kFirst);
              Fire(342, kFirst);
          },
          { { 3, kSecond }, { 8, kFirst } } },
        { "the last quest is completed", [&] { Complete(kSecond); Fire(342, kSecond); }, { { 8, kSecond } } },
    };
    for (const sSTEP& kStep : kSteps) {
        SCOPED_TRACE(kStep.szWhat);
        // Emptied before each act, so a row lists its own notices and not those of earlier steps.
        kNotes.kNotes.clear();
        // An ASSERT inside a step returns from its lambda alone. The loop goes on, and the
        // comparison below then shows what the step did not send.
        kStep.fnAct();
        EXPECT_EQ(kNotes.Quests(), kStep.kNotes);
        // Checked after the first step alone: entering the game is what creates the tracker and
        // the indicator set and turns the query's answer to true.
        if (&kStep == &kSteps[0]) {
            EXPECT_TRUE(Asked());
            ASSERT_NE(Model().GetTutorialQuest(), nullptr);
            ASSERT_NE(Model().GetIndicatorInfos(), nullptr);
        }
    }
    EXPECT_TRUE(Model().IsStopped()) << "no tutorial quest is left";
    EXPECT_NE(Model().GetTutorialQuest(), nullptr) << "what it owns stays until the game is left";
    // Stopping at the last completion and releasing are two separate things: the tracker and the
    // indicator set survive the first and go here.
    Model().OnGameLeave();
    EXPECT_EQ(Model().GetTutorialQuest(), nullptr);
    EXPECT_EQ(Model().GetIndicatorInfos(), nullptr);
}

TEST_F(TutorialModel, TheCounterStreamReachesTheObserversAsFired)
{
    SetTutorialWord(1);
    EnterGame();
    NoticeRecorder kNotes(Model(), { 6 });
    ContentsStream kCounter;
    // Quest 7 is not in the table, and its counter is handed on all the same: the model does not
    // check the id before it notifies.
    kCounter.WriteInt(7);
    kCounter.WriteInt(2);
    kCounter.WriteInt(5);
    // Eight of the twelve bytes count as read already. The observers must still get all twelve,
    // and the firer must find its position at 8 afterwards.
    kCounter.SetReadPos(8);
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_COUNTER, &kCounter);
    ASSERT_EQ(kNotes.kNotes.size(), 1U);
    const std::vector<uint8_t>& kBytes = kNotes.kNotes[0].second;
    EXPECT_EQ(kBytes.size(), 12U);
    EXPECT_EQ(NoticeRecorder::Int(kBytes, 0), 7);
    EXPECT_EQ(NoticeRecorder::Int(kBytes, 4), 2);
    EXPECT_EQ(NoticeRecorder::Int(kBytes, 8), 5);
    EXPECT_EQ(kCounter.GetReadPos(), 8U) << "the firer's stream is left as it was";
    // The recorder listens for 6 alone, so the size check after the loop speaks for counter
    // notices. For the other events the loop shows that a null payload is survived.
    for (int nEvent = 340; nEvent <= 345; ++nEvent)
        g_pGameEventMng->FireEvent(nEvent, nullptr); // null payloads are ignored
    EXPECT_EQ(kNotes.kNotes.size(), 1U);
}

TEST_F(TutorialModel, ASkipClosesTheQuestWindowsAndClearsTheFlagOnce)
{
    // Bit 0 starts the tutorial, bits 1 and 4 are there to be kept: 0x13 without bit 0 is the 0x12
    // expected after the skip.
    SetTutorialWord(0x13);
    EnterGame();
    // The windows must be open before the skip, otherwise the checks that they are closed would
    // hold without it.
    for (const int nType : { 54, 59, 60 })
        ASSERT_NE(g_pGameIF->OpenWindow(nType, 0, 0, false), nullptr);
    // While the tutorial runs, a request to give up a quest is answered with a message. Exactly
    // one is expected, and after the skip the same event must print nothing.
    Fire(339, kFirst);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ CTutorialContents::kGiveUpRefused });

    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_SKIP, nullptr);
    EXPECT_TRUE(Model().IsStopped());
    EXPECT_FALSE(Asked());
    // A skip releases the tracker at once, unlike the completion of the last quest, after which it
    // stays until the game is left.
    EXPECT_EQ(Model().GetTutorialQuest(), nullptr);
    for (const int nType : { 54, 59, 60 })
        EXPECT_FALSE(g_pGameIF->IsShowWindow(nType)) << nType;
    EXPECT_EQ(m_pCharacters->kTamer.GetStartWord(), 0x12U);
    for (int nEvent = 339; nEvent <= 345; ++nEvent)
        EXPECT_FALSE(g_pGameEventMng->HasEvent(nEvent)) << nEvent;

    // Removes the refusal printed before the skip, so that an empty list means no new answer.
    m_kMessages.kPrinted.clear();
    Fire(339, kFirst);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "after a skip the give-up is not answered";
    // The second skip must leave the word alone. Toggling bit 0 again would give 0x13, and
    // subtracting one again would give 0x11.
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_SKIP, nullptr);
    EXPECT_EQ(m_pCharacters->kTamer.GetStartWord(), 0x12U);
}

TEST_F(TutorialModel, LoadingPausesTheTutorialAndOtherFlowsDoNot)
{
    SetTutorialWord(1);
    // In progress before the game is entered, so the tracker starts with an active record whose
    // condition can run. That condition finishes the first time it runs, which makes IsFinished a
    // test of paused or not.
    PutInProgress(0, kFirst);
    EnterGame();
    const sTutorialQuestInfo* pRecord = Model().GetTutorialQuest()->FindActive(kFirst);
    ASSERT_NE(pRecord, nullptr);
    // Refers into a record the tracker owns. It stays usable here because nothing below ends the
    // quest or leaves the game.
    const IF_TRequireCondition& kCondition = *pRecord->kConditions.at(0);

    Model().OnGameHide();
    Model().OnGameCovered(CTutorialContents::kLoadingFlow);
    Model().Update(0.1f);
    EXPECT_FALSE(kCondition.IsFinished()) << "paused under the loading flow";
    // The game is not shown again in between: covering it with flow 10 is enough to lift the pause
    // the loading flow had set.
    Model().OnGameHide();
    Model().OnGameCovered(10);
    Model().Update(0.1f);
    EXPECT_TRUE(kCondition.IsFinished()) << "the organisation centre runs over the game";
}

TEST_F(TutorialModel, AStepOpensTheGuideAndThePointerAndHighlightsItsTargets)
{
    NoticeRecorder kNotes(Model(), { 0, 1 });
    sTraceData kStep;
    kStep.strTooltipImage = "Tutorial\\step1.tga";
    kStep.strWindowName = "Talk";
    kStep.nTargetKind = sTraceData::TARGET_QUEST;
    kStep.nTargetValue = 9;
    kStep.nTargetValueSub = 4;
    // The last field switches the highlight on with 1 and off with 0. Type 4200 is switched on and
    // then off, so it ends dark; in the reverse order it would stay lit.
    kStep.kEffects = { { sTraceEffect::kMonster, 4100, 1 }, { sTraceEffect::kMonster, 4200, 1 },
                       { sTraceEffect::kMonster, 4200, 0 } };
    Model().ShowTraceData(&kStep);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_TUTORIAL));
    cBaseWindow* pPointer = g_pGameIF->GetWindow(WT_TUTORIAL_TRACE);
    ASSERT_NE(pPointer, nullptr);
    EXPECT_TRUE(pPointer->IsShowWindow());
    EXPECT_TRUE(pPointer->IsPassive());
    EXPECT_TRUE(pPointer->IsStayOnTop());
    EXPECT_TRUE(g_pCharMng->IsHighlightType(4100));
    EXPECT_FALSE(g_pCharMng->IsHighlightType(4200)) << "effects apply in order";

    ASSERT_EQ(kNotes.kNotes.size(), 2U);
    EXPECT_EQ(kNotes.kNotes[0].first, 0);
    // The text has 18 characters, so the whole payload is 22 bytes: a four-byte count and the
    // characters without a terminating zero.
    const std::string strImage = "Tutorial\\step1.tga";
    std::vector<uint8_t> kImage(4);
    const auto nSize = static_cast<uint32_t>(strImage.size());
    std::memcpy(kImage.data(), &nSize, 4);
    kImage.insert(kImage.end(), strImage.begin(), strImage.end());
    EXPECT_EQ(kNotes.kNotes[0].second, kImage) << "a byte count and the bytes";
    EXPECT_EQ(kNotes.kNotes[1].first, 1);
    // Offsets: count 4 at 0, "Talk" at 4, the kind at 8, count 5 at 12, "empty" at 16, the target
    // value at 21 and its second value at 25, 29 bytes in all. The word "empty" is sent for a text
    // that this step does not set.
    const std::vector<uint8_t>& kTrace = kNotes.kNotes[1].second;
    // "Talk", kind 3, "empty", 9, 4
    ASSERT_EQ(kTrace.size(), 4U + 4 + 4 + 4 + 5 + 4 + 4);
    EXPECT_EQ(NoticeRecorder::Int(kTrace, 0), 4);
    EXPECT_EQ(std::string(kTrace.begin() + 4, kTrace.begin() + 8), "Talk");
    EXPECT_EQ(NoticeRecorder::Int(kTrace, 8), sTraceData::TARGET_QUEST);
    EXPECT_EQ(NoticeRecorder::Int(kTrace, 12), 5);
    EXPECT_EQ(std::string(kTrace.begin() + 16, kTrace.begin() + 21), "empty");
    EXPECT_EQ(NoticeRecorder::Int(kTrace, 21), 9);
    EXPECT_EQ(NoticeRecorder::Int(kTrace, 25), 4);

    kNotes.kNotes.clear();
    kStep.strTooltipImage.clear();
    // Switches off the highlight the first step left on. The pointer window stays, and the guide
    // closes because the picture's name is now empty; no notice 0 is sent for it.
    kStep.kEffects = { { sTraceEffect::kMonster, 4100, 0 } };
    Model().ShowTraceData(&kStep);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL)) << "a step without a picture";
    EXPECT_FALSE(g_pCharMng->IsHighlightType(4100));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
    ASSERT_EQ(kNotes.kNotes.size(), 1U);
    EXPECT_EQ(kNotes.kNotes[0].first, 1);

    // Opens the guide again first. It was closed by the step before, so without this the last
    // check would hold whatever a null step did.
    kStep.strTooltipImage = "Tutorial\\step2.tga";
    Model().ShowTraceData(&kStep);
    Model().ShowTraceData(nullptr);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL_TRACE));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_TUTORIAL));
}

TEST_F(TutorialModel, TheAdapterBindsOnlyTheTutorial)
{
    AdaptTutorialQuest kAdapter;
    EXPECT_FALSE(kAdapter.IsTutorialRunning()) << "unbound";
    EXPECT_FALSE(kAdapter.SetContents(nullptr));
    OtherContents kOther;
    // The refusal must rest on the contents id, as this object does offer the query and would
    // answer true.
    EXPECT_FALSE(kAdapter.SetContents(&kOther));
    // Bound while the tutorial is still stopped. The same binding answers true after the start and
    // false after the skip, so the adapter asks the model at each call and keeps no copy of the
    // answer.
    EXPECT_TRUE(kAdapter.SetContents(&Model()));
    SetTutorialWord(1);
    EnterGame();
    EXPECT_TRUE(kAdapter.IsTutorialRunning());
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_SKIP, nullptr);
    EXPECT_FALSE(kAdapter.IsTutorialRunning());
}

// --- the tracker ---

class TutorialTracker : public TutorialModelTest
{
protected:
    // Valid after Start only: the model has no tracker before the game is entered, and the pointer
    // is not checked here.
    cTutorialQuest& Tracker() { return *Model().GetTutorialQuest(); }
    static std::vector<int32_t> Pending(const cTutorialQuest& kTracker)
    {
        return { kTracker.GetPending().begin(), kTracker.GetPending().end() };
    }
    static std::vector<int32_t> Active(const cTutorialQuest& kTracker)
    {
        std::vector<int32_t> kIDs;
        for (const auto& pRecord : kTracker.GetActive())
            kIDs.push_back(pRecord->nQuestID);
        return kIDs;
    }
    // Enters the game through OnGameEnter and does not show it. Tests that run conditions call
    // OnGameShow themselves, so they can attach a recorder or change the data first.
    void Start()
    {
        SetTutorialWord(1);
        Model().OnGameEnter();
        ASSERT_NE(Model().GetTutorialQuest(), nullptr);
    }
};

TEST_F(TutorialTracker, QuestsAreSortedIntoCompletedActiveAndPendingInIdOrder)
{
    // The rows stand out of id order, while both lists must come out sorted. Quest 5 is completed
    // and must appear in neither of them.
    LoadQuests({ TutorialQuest(30), TutorialQuest(10, { ClientCondition(1), { 1, 5, 2, 0, 0, 0 } }),
                 TutorialQuest(20), TutorialQuest(5), TutorialQuest(40, { ClientCondition(9) }) });
    Complete(5);
    PutInProgress(0, 10);
    PutInProgress(1, 40);
    Start();
    EXPECT_EQ(Active(Tracker()), (std::vector<int32_t>{ 10, 40 }));
    EXPECT_EQ(Pending(Tracker()), (std::vector<int32_t>{ 20, 30 }));
    const sTutorialQuestInfo* pRecord = Tracker().FindActive(10);
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->kConditions.size(), 2U);
    EXPECT_NE(dynamic_cast<CTC_QuestAccpet*>(pRecord->kConditions.at(0).get()), nullptr);
    // The exact type is compared because a dynamic_cast to the base would also succeed for a
    // derived condition that does advance.
    EXPECT_EQ(typeid(*pRecord->kConditions.at(1)), typeid(IF_TRequireCondition)) << "another kind never advances";
    EXPECT_EQ(pRecord->kConditions.at(1)->GetTargetCount(), 2);
}

TEST_F(TutorialTracker, AConditionAlreadyAtItsTargetIsNeverRunNorReported)
{
    LoadQuests({ TutorialQuest(10, { ClientCondition(1, 1), ClientCondition(9, 1) }) });
    PutInProgress(0, 10);
    // The count equals the target of 1 and is written before Start, so the tracker finds condition
    // 1 already met when it builds the record.
    m_pData->GetQuest().GetInfo().GetActiveSlots()[0].anCondition[1] = 1;
    m_pData->GetQuest().Rebuild();
    Start();
    NoticeRecorder kNotes(Model(), { 6, 7 });
    const IF_TRequireCondition& kDone = *Tracker().FindActive(10)->kConditions.at(1);
    EXPECT_TRUE(kDone.IsReported());
    EXPECT_FALSE(kDone.IsStarted()) << "never run";
    Model().OnGameShow();
    Model().Update(0.1f);
    // Condition 0 finishes in this frame, and with condition 1 met from the start the quest is
    // ready. The recorder listens for 6 too, and none comes.
    EXPECT_EQ(kNotes.Quests(), (std::vector<std::pair<int, int32_t>>{ { 7, 10 } })) << "only the open one reported";
    Model().Update(0.1f);
    EXPECT_EQ(kNotes.kNotes.size(), 1U) << "a reported condition runs no more";
}

TEST_F(TutorialTracker, AReportWithoutPlayerDataIsTriedAgainNextFrame)
{
    LoadQuests({ TutorialQuest(10, { ClientCondition(1) }) });
    PutInProgress(0, 10);
    Start();
    Model().OnGameShow();
    // Takes the player data away for one frame. No ASSERT may stand between here and the restoring
    // line, since its return would leave the global null for the teardown.
    CDataMng* pData = std::exchange(g_pDataMng, nullptr);
    Model().Update(0.1f);
    const IF_TRequireCondition& kCondition = *Tracker().FindActive(10)->kConditions.at(0);
    // Finished and reported are separate states: the condition keeps its result while the report
    // fails, and the next frame needs to repeat the report alone.
    EXPECT_TRUE(kCondition.IsFinished());
    EXPECT_FALSE(kCondition.IsReported());
    g_pDataMng = pData;
    Model().Update(0.1f);
    EXPECT_TRUE(kCondition.IsReported());
    EXPECT_EQ(m_pData->GetQuest().GetInfo().GetActiveSlots()[0].anCondition[0], 1);
}

TEST_F(TutorialTracker, AGivenUpQuestGoesToTheEndOfPendingAfterTheIndicatorSetHeardIt)
{
    LoadQuests({ TutorialQuest(10, { ClientCondition(9) }), TutorialQuest(20), TutorialQuest(30) });
    PutInProgress(0, 10);
    Start();
    NoticeRecorder kNotes(Model(), { 3 });
    int32_t nQuestID = 10;
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_GIVEN_UP, &nQuestID);
    // Quest 10 goes behind 30 and is not sorted back by id, so the next offer is 20. In id order
    // the quest just given up would be offered again at once.
    EXPECT_EQ(Pending(Tracker()), (std::vector<int32_t>{ 20, 30, 10 }));
    EXPECT_TRUE(Active(Tracker()).empty());
    EXPECT_EQ(kNotes.Quests(), (std::vector<std::pair<int, int32_t>>{ { 3, 20 } }));
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_GIVEN_UP, &nQuestID);
    EXPECT_EQ(Pending(Tracker()).size(), 3U) << "a quest no longer active changes nothing";
}

// A quest without conditions has nothing to watch, so it gets no active record; quest 20 with its
// one condition does.
TEST_F(TutorialTracker, AQuestAcceptedWithoutConditionsLeavesPendingButIsNotTracked)
{
    LoadQuests({ TutorialQuest(10), TutorialQuest(20, { ClientCondition(9) }) });
    Start();
    PutInProgress(0, 10);
    PutInProgress(1, 20);
    int32_t nQuestID = 10;
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_ACCEPTED, &nQuestID);
    nQuestID = 20;
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_ACCEPTED, &nQuestID);
    EXPECT_TRUE(Pending(Tracker()).empty());
    EXPECT_EQ(Active(Tracker()), std::vector<int32_t>{ 20 });
    nQuestID = 30;
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_ACCEPTED, &nQuestID); // no entry: nothing
    EXPECT_EQ(Active(Tracker()), std::vector<int32_t>{ 20 });
}

TEST_F(TutorialTracker, TheGuideOffersTheFirstQuestWhoseStartNpcIsHereAndQuest1462DespiteItsPreconditions)
{
    constexpr int32_t kHereNpc = 90005;
    constexpr int32_t kAwayNpc = 90006;
    // The old set is destroyed before the new one is built. A plain assignment would build the new
    // one while the old one still lives and run the old destructor last.
    m_pCharacters.reset();
    m_pCharacters = std::make_unique<TutorialCharacters>(std::vector<int32_t>{ kHereNpc });
    auto AtNpc = [](uint32_t nID, int32_t nNpc) {
        sQUEST_FILE_ROW kRow = TutorialQuest(nID);
        kRow.nGiverKind = 0;
        kRow.nGiverNpc = nNpc;
        return kRow;
    };
    sQUEST_FILE_ROW kLocked = AtNpc(1462, kHereNpc);
    kLocked.kPre = { CsQuestMng::sPRECONDITION{ 1, 999, 0 } }; // a tamer level it does not have
    sQUEST_FILE_ROW kLockedOther = AtNpc(1463, kHereNpc);
    kLockedOther.kPre = kLocked.kPre;
    // Quest 1000 is passed over because its NPC is elsewhere. Of those at the NPC that is here,
    // 1462 and 1463 share a precondition that fails, and 1500 has none.
    LoadQuests({ AtNpc(1000, kAwayNpc), kLocked, kLockedOther, AtNpc(1500, kHereNpc) });
    Start();
    NoticeRecorder kNotes(Model(), { 3 });
    // Start has made its own choice before the recorder was attached, so the guide is asked to
    // choose again.
    Tracker().RefreshGuide();
    EXPECT_EQ(kNotes.Quests(), (std::vector<std::pair<int, int32_t>>{ { 3, 1462 } }));

    kNotes.kNotes.clear();
    // The exception for 1462 belongs to the guide's own choice. As an offer it is refused just
    // like 1463, and 1500 passes.
    Tracker().OnQuestOfferable(1462);
    Tracker().OnQuestOfferable(1463);
    EXPECT_TRUE(kNotes.kNotes.empty()) << "an offer needs the preconditions";
    Tracker().OnQuestOfferable(1500);
    EXPECT_EQ(kNotes.Quests(), (std::vector<std::pair<int, int32_t>>{ { 3, 1500 } }));
}

TEST_F(TutorialTracker, AnOfferWhileAQuestIsActiveChangesNothing)
{
    LoadQuests({ TutorialQuest(10, { ClientCondition(9) }), TutorialQuest(20) });
    PutInProgress(0, 10);
    Start();
    NoticeRecorder kNotes(Model(), { 2, 3, 7 });
    int32_t nQuestID = 20;
    // Quest 20 is pending and could be taken, but quest 10 is active, so the guide must not move
    // to it.
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_OFFERABLE, &nQuestID);
    EXPECT_TRUE(kNotes.kNotes.empty());
    Model().OnGameShow();
    EXPECT_EQ(kNotes.Quests(), (std::vector<std::pair<int, int32_t>>{ { 2, 10 } })) << "the active quest is in progress";
}

} // namespace
} // namespace test
