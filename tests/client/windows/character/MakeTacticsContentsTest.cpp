// The hatching model without a game connection: what an item is to the incubator, the automatic
// searches, the refusals of placing and inserting, the insertion checks, nothing moved offline, and the
// game events 209-220 with their queries and notifications.
#include "HatchingTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/world/playerdata/sMONEY.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Adds short readers to the fixture for query answers, printed codes and recorded integer
// arguments.
class MakeTacticsContentsTest : public HatchingTest {
protected:
    int32_t Query(int nEvent)
    {
        // A query that nobody answers leaves -7, which differs from the answers the tests expect;
        // its low byte is 249, so the masked checks notice it too.
        int32_t nAnswer = -7;
        g_pGameEventMng->FireEvent(nEvent, &nAnswer);
        return nAnswer;
    }
    std::vector<int> Printed() const { return m_kMessages.kPrinted; }
    // An argument that was not recorded reads as -999 instead of running past the end of the list.
    int IntArgument(size_t i) const { return i < m_kIntArguments.size() ? m_kIntArguments[i] : -999; }
};

// Records the notifications it is told, in order.
class NotifyRecorder : public IUIContentObserver<MakeTacticsContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream&) override
    {
        kIds.push_back(nNotifyID);
        // The model is read at the moment of the notification, which shows whether the result was
        // stored before or after it. pContents must therefore be set before the recorder is added
        // as an observer.
        kPlayedSeen.push_back(pContents->GetChancePlayed());
    }
    MakeTacticsContents* pContents = nullptr;
    std::vector<int> kIds;
    std::vector<int> kPlayedSeen;
};

TEST_F(MakeTacticsContentsTest, ClassifyingAnItemNamesEggsAndDisksAndRefusesTheRest)
{
    PutItem(0, kEgg);
    PutItem(1, kDisk);
    PutItem(2, kOtherItem);
    struct sCASE
    {
        int32_t nIndex;
        bool bWaiting;
        int32_t nExpected;
        std::vector<int> kMessages;
    };
    // Accepted items answer with their class: 9301 / 100 = 93 for the egg and 17101 / 100 = 171
    // for the disk. A refusal is -1 with one message, and the last row refuses the egg of the
    // first row only because the model is waiting.
    const sCASE kCases[] = {
        {0, false, 93, {}},
        {1, false, 171, {}},
        {2, false, -1, {11014}},
        {3, false, -1, {11014}},  // an empty slot
        {0, true, -1, {10004}},
    };
    for (const sCASE& kCase : kCases) {
        // Cleared in each round so that a case sees only its own messages.
        m_kMessages.kPrinted.clear();
        m_pContents->SetWaiting(kCase.bWaiting ? 1 : 0);
        EXPECT_EQ(m_pContents->ClassifyItem(kCase.nIndex), kCase.nExpected) << kCase.nIndex;
        EXPECT_EQ(Printed(), kCase.kMessages) << kCase.nIndex;
    }
    m_pContents->SetWaiting(0);
    // The backup check takes the disk and refuses the egg, although ClassifyItem accepts both.
    EXPECT_EQ(m_pContents->CheckBackupItem(1), 171);
    EXPECT_EQ(m_pContents->CheckBackupItem(0), -1);
}

TEST_F(MakeTacticsContentsTest, TheEggSearchWrapsStartsOverPastTheOpenSlotsAndClearsTheChance)
{
    m_pData->GetInven().SetOpenSlotCount(21);
    PutItem(3, kEgg);
    PutItem(15, kEgg);
    // A finished chance game sets the played mark, so that the search below has something to
    // clear.
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_END, std::vector<uint8_t>{5}.data());
    ASSERT_EQ(m_pContents->GetChancePlayed(), 1);
    ASSERT_TRUE(m_pContents->FindNextEgg());
    // The stored position is the slot after the hit: the egg in slot 3 gives 4, and the next one
    // in slot 15 gives 16.
    EXPECT_EQ(m_pContents->GetEggSearchPos(), 4);
    EXPECT_EQ(m_pContents->GetChancePlayed(), 0);
    ASSERT_TRUE(m_pContents->FindNextEgg());
    EXPECT_EQ(m_pContents->GetEggSearchPos(), 16);

    // The stored position now lies past the open slots: the walk starts at slot 0.
    m_pData->GetInven().SetOpenSlotCount(10);
    // Position 16 is beyond the 10 open slots, so the walk begins again at slot 0 and finds the
    // egg in slot 3.
    ASSERT_TRUE(m_pContents->FindNextEgg());
    EXPECT_EQ(m_pContents->GetEggSearchPos(), 4);

    // The egg in slot 15 is still there but outside the open slots, so the search fails, prints
    // 20002 and sets its position back to 0.
    Slot(3) = cItemData{};
    m_kMessages.kPrinted.clear();
    EXPECT_FALSE(m_pContents->FindNextEgg());
    EXPECT_EQ(m_pContents->GetEggSearchPos(), 0);
    EXPECT_EQ(Printed(), std::vector<int>{20002});
}

TEST_F(MakeTacticsContentsTest, TheDiskSearchLooksAtEveryOpenSlotOnceFromAfterItsLastHit)
{
    m_pData->GetInven().SetOpenSlotCount(21);
    PutItem(2, kDisk);
    PutItem(7, kWeakDisk);
    // A weak disk counts as a hit as well; the search does not look at the egg's level.
    ASSERT_TRUE(m_pContents->FindNextBackupDisk());
    EXPECT_EQ(m_pContents->GetBackupSearchPos(), 3);
    ASSERT_TRUE(m_pContents->FindNextBackupDisk());
    EXPECT_EQ(m_pContents->GetBackupSearchPos(), 8);
    // From position 8 no disk is left up to slot 20, so the walk passes the end and meets slot 2
    // again.
    ASSERT_TRUE(m_pContents->FindNextBackupDisk());
    EXPECT_EQ(m_pContents->GetBackupSearchPos(), 3) << "wrapped round to the first disk";

    // While waiting each disk found says so and the walk goes on, once round.
    m_pContents->SetWaiting(1);
    m_kMessages.kPrinted.clear();
    // Starting at 3, the walk meets slot 7 and then slot 2. Each prints 10004, and 30504 follows
    // because neither was accepted.
    EXPECT_FALSE(m_pContents->FindNextBackupDisk());
    EXPECT_EQ(Printed(), (std::vector<int>{10004, 10004, 30504}));
    EXPECT_EQ(m_pContents->GetBackupSearchPos(), 0);
}

TEST_F(MakeTacticsContentsTest, WithoutAConnectionPlacingInsertingAndReturningMoveNothing)
{
    PutItem(4, kEgg, 3);
    PutItem(5, kDisk);
    // Both items would be accepted otherwise, so the answer comes from the missing connection, and
    // neither slot may lose a unit.
    EXPECT_EQ(m_pContents->PlaceEgg(4, 0), MakeTacticsContents::PLACE_OFFLINE);
    EXPECT_EQ(m_pContents->PlaceBackupDisk(5, 0), MakeTacticsContents::PLACE_OFFLINE);
    EXPECT_EQ(Slot(4).GetCount(), 3u);
    EXPECT_EQ(Slot(5).GetCount(), 1u);
    EXPECT_EQ(m_pContents->GetEggItem(), 0);
    EXPECT_EQ(m_pContents->GetBackupItem(), 0);

    // The restore arrives as an event and works without a connection, which gives the insert,
    // return and hatch calls below an egg and a disk to act on.
    Restore(kEgg, 1, kDisk);
    PutItem(6, kDataLow, 5);
    int32_t nPending = 1;
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nPending);
    // Five units cover the two that grade 0 needs, so the local check passes and the offline
    // answer below is not caused by missing data.
    ASSERT_FALSE(m_pContents->CheckInsertData());
    EXPECT_EQ(m_pContents->SendInsertData(0), MakeTacticsContents::INSERT_OFFLINE);
    EXPECT_EQ(Slot(6).GetCount(), 5u) << "no data consumed";
    // A send that failed must not leave the model waiting, since no reply would come to release
    // it.
    EXPECT_EQ(m_pContents->IsWaiting(), 0);
    EXPECT_EQ(m_pContents->GetPendingLevel(), 1) << "no level announced";
    EXPECT_FALSE(m_pContents->ReturnEgg(0));
    EXPECT_FALSE(m_pContents->ReturnBackupDisk(0));
    EXPECT_FALSE(m_pContents->RemoveEgg(0));
    EXPECT_FALSE(m_pContents->SendHatch(L"Name", 0));
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
    EXPECT_EQ(m_pContents->GetBackupItem(), static_cast<int32_t>(kDisk));
    // These are the three eggs of slot 4; a returned egg would make it four.
    EXPECT_EQ(m_pData->GetInven().GetCountAll(kEgg), 3u) << "no egg came back";
}

TEST_F(MakeTacticsContentsTest, PlacingIsRefusedOverAnEggWithDataOrWithTheBagFull)
{
    PutItem(0, kEggOneGrade);
    Restore(kEgg, 1);
    // Level 1 means data has already gone into the held egg, so another egg may not replace it.
    EXPECT_EQ(m_pContents->PlaceEgg(0, 0), MakeTacticsContents::PLACE_REFUSED);
    EXPECT_EQ(Printed(), std::vector<int>{20003});

    Restore(kEgg, 0);
    // The held egg is now at level 0 and could be exchanged, but both open slots are taken and it
    // would have nowhere to go.
    m_pData->GetInven().SetOpenSlotCount(2);
    PutItem(1, kOtherItem);
    m_kMessages.kPrinted.clear();
    EXPECT_EQ(m_pContents->PlaceEgg(0, 0), MakeTacticsContents::PLACE_REFUSED);
    EXPECT_EQ(Printed(), std::vector<int>{11015});
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg)) << "the held egg stays";
    EXPECT_EQ(Slot(0).GetCount(), 1u);

    m_kMessages.kPrinted.clear();
    // Slot 9 is empty and also lies past the two open slots; this refusal prints nothing.
    EXPECT_EQ(m_pContents->PlaceEgg(9, 0), MakeTacticsContents::PLACE_REFUSED) << "an empty slot";
    EXPECT_TRUE(Printed().empty());
}

TEST_F(MakeTacticsContentsTest, AWeakDiskCannotProtectAnEggFromLevelFour)
{
    PutItem(0, kWeakDisk);
    // Level 4 is the first level at which a disk of subtype 2 is refused.
    Restore(kEgg, 4);
    EXPECT_EQ(m_pContents->PlaceBackupDisk(0, 0), MakeTacticsContents::PLACE_REFUSED);
    // Asserted rather than expected, because the next line reads the arguments of this very
    // message.
    ASSERT_EQ(Printed(), std::vector<int>{30659});
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(m_kMessages.kLastArguments[0])), L"Weak disk");
    EXPECT_EQ(Slot(0).GetCount(), 1u);
}

TEST_F(MakeTacticsContentsTest, TheInsertionCheckRefusesByStateAndPassesWithEnoughData)
{
    struct sCASE
    {
        const char* pcName;
        uint32_t nEgg;
        uint32_t nLevel;
        int32_t nGrade;
        uint32_t nData;  // units of data 8001 and of 8002 held
        bool bWaiting;
        bool bRefused;
        std::vector<int> kMessages;
    };
    // The egg record decides the rows. Grade 0 takes two units of 8001, so one is refused and two
    // pass; it ends at level 4, where 30674 tells that grade 1 still goes on. Grade 1 takes one
    // unit of 8002 and ends at level 5 with 20005, and so does the egg with a single grade, whose
    // only maximum is 5.
    const sCASE kCases[] = {
        {"waiting", kEgg, 1, 0, 5, true, true, {10004}},
        {"too few data", kEgg, 1, 0, 1, false, true, {20006}},
        {"enough data", kEgg, 1, 0, 2, false, false, {}},
        {"grade 0 at its maximum, grade 1 left", kEgg, 4, 0, 5, false, true, {30674}},
        {"grade 1 at its maximum", kEgg, 5, 1, 5, false, true, {20005}},
        {"the only grade at its maximum", kEggOneGrade, 5, 0, 5, false, true, {20005}},
        {"grade 1 below its maximum", kEgg, 3, 1, 1, false, false, {}},
    };
    for (const sCASE& kCase : kCases) {
        // The same two slots are overwritten in every round, so the amounts do not add up from
        // case to case.
        PutItem(10, kDataLow, kCase.nData);
        PutItem(11, kDataMid, kCase.nData);
        Restore(kCase.nEgg, kCase.nLevel);
        m_pContents->SetTopLevel(5);
        m_pContents->SetGrade(kCase.nGrade);
        m_pContents->SetWaiting(kCase.bWaiting ? 1 : 0);
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(m_pContents->CheckInsertData(), kCase.bRefused) << kCase.pcName;
        EXPECT_EQ(Printed(), kCase.kMessages) << kCase.pcName;
    }
    // The last row leaves grade 1 of the first egg selected, and its record asks for one unit.
    EXPECT_EQ(m_pContents->GetRequiredDataCount(), 1) << "grade 1 takes one item";
}

TEST_F(MakeTacticsContentsTest, AnEggWithoutARecordIsRefusedWithTheFixedBox)
{
    MessageBoxRecorder kBoxes;
    // Item 9303 is in the item table but has no egg record, so there are no data counts to check
    // against.
    Restore(kEggUnhatchable, 0);
    EXPECT_TRUE(m_pContents->CheckInsertData());
    ASSERT_EQ(kBoxes.Count(), 1u);
    // The expected text goes through TranslateKorToEng as well, so the comparison does not depend
    // on what the translation returns.
    EXPECT_EQ(kBoxes.Boxes().back().text, std::wstring(TranslateKorToEng(L"현재는 부화 할 수 없는 용병알입니다.")));
}

TEST_F(MakeTacticsContentsTest, TheConfirmationLevelOpensBox30054)
{
    Restore(kEgg, 3);
    m_pContents->SetGrade(0);
    // False means that the box was opened instead of passing. Grade 0 asks from level 3, so level
    // 3 stops here and level 2 below passes.
    EXPECT_FALSE(m_pContents->CheckConfirmLevel());
    EXPECT_EQ(Printed(), std::vector<int>{30054});
    Restore(kEgg, 2);
    EXPECT_TRUE(m_pContents->CheckConfirmLevel());
    // The confirmation level of grade 1 is 0, which means no question at all rather than a
    // question from level 0.
    m_pContents->SetGrade(1);
    Restore(kEgg, 4);
    EXPECT_TRUE(m_pContents->CheckConfirmLevel()) << "grade 1 never asks";
}

TEST_F(MakeTacticsContentsTest, TheRestoreOverwritesOnlyIdsLevelAndExpiryAndIgnoresALevelPastFive)
{
    // The rates are marked beforehand, because the event carries none and a restore that reset the
    // whole record would lose them.
    m_pContents->GetEggRecord()->m_nRate = 9;
    m_pContents->GetBackupRecord()->m_nRate = 4;
    sHATCH_VALUES kValues;
    kValues.aValue[0] = kEgg;
    kValues.aValue[1] = 7000;
    kValues.aValue[2] = 2;
    kValues.aValue[3] = kDisk;
    kValues.aValue[4] = 8000;
    g_pGameEventMng->FireEvent(net::GE_HATCH_VALUES, &kValues);
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
    EXPECT_EQ(m_pContents->GetEggLevel(), 2u);
    EXPECT_EQ(m_pContents->GetEggRecord()->m_nEndTime, 7000);
    EXPECT_EQ(m_pContents->GetEggRecord()->m_nRate, 9) << "the rest stays";
    EXPECT_EQ(m_pContents->GetBackupItem(), static_cast<int32_t>(kDisk));
    EXPECT_EQ(m_pContents->GetBackupRecord()->m_nEndTime, 8000);
    EXPECT_EQ(m_pContents->GetBackupRecord()->m_nRate, 4);

    // Level 6 comes with a different egg id, which shows that the whole event is dropped and not
    // just its level.
    kValues.aValue[2] = 6;
    kValues.aValue[0] = kEggOneGrade;
    g_pGameEventMng->FireEvent(net::GE_HATCH_VALUES, &kValues);
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg)) << "a level the gauge has no top for";

    // The insertion failure's restore while the window is closed: the egg broke.
    g_pGameEventMng->FireEvent(net::GE_HATCH_VALUES, std::vector<uint32_t>(5, 0).data());
    // Five zeros mean neither egg nor disk, so both records end up empty.
    EXPECT_EQ(m_pContents->GetEggItem(), 0);
    EXPECT_EQ(m_pContents->GetBackupItem(), 0);

    int32_t nFlag = 3;
    g_pGameEventMng->FireEvent(net::GE_HATCH_RESULT, &nFlag);
    EXPECT_EQ(m_pContents->GetFlagByte(), 3);
}

TEST_F(MakeTacticsContentsTest, TheLevelEventStoresOrAppliesAndTheQueriesAnswer)
{
    Restore(kEgg, 0);
    int32_t nLevel = 4;
    // The event has two uses: a level up to five is kept as pending, and -1 moves the pending
    // level into the egg. Here 4 is stored, 9 is ignored, and -1 then raises the egg from 0 to 4.
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);
    EXPECT_EQ(m_pContents->GetPendingLevel(), 4);
    EXPECT_EQ(m_pContents->GetEggLevel(), 0u) << "4 only stores";
    EXPECT_EQ(Query(GE_HATCH_LEVEL_QUERY), 0);
    // Only the low byte is compared; the rest of the answer, preset to -7, stays out of the check.
    EXPECT_EQ(Query(GE_HATCH_CONTENT_QUERY) & 0xFF, 1) << "a level-0 egg is an egg";
    EXPECT_EQ(Query(GE_HATCH_EGG_QUERY), static_cast<int32_t>(kEgg));

    nLevel = 9;
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);
    EXPECT_EQ(m_pContents->GetPendingLevel(), 4) << "a level past five is ignored";
    nLevel = -1;
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);
    EXPECT_EQ(m_pContents->GetEggLevel(), 4u);
    EXPECT_EQ(Query(GE_HATCH_LEVEL_QUERY), 4);

    // Without an egg the content and egg queries both answer 0, so the content answer is what
    // tells a level-0 egg from none.
    m_pContents->ClearEggRecord();
    EXPECT_EQ(Query(GE_HATCH_CONTENT_QUERY) & 0xFF, 0);
    EXPECT_EQ(Query(GE_HATCH_EGG_QUERY), 0);
}

TEST_F(MakeTacticsContentsTest, TheChanceGameStartTakesItsCostAndTheStepsAreStored)
{
    Restore(kEgg, 3);
    m_pData->GetInven().SetMoney(50000, false);
    NotifyRecorder kObserver;
    kObserver.pContents = m_pContents;
    // The recorder listens to all five ids, so an extra notification from one of these events
    // would show up in the list.
    for (int nId = 0; nId <= 4; ++nId)
        m_pContents->AddObserver(nId, &kObserver);

    sINCUBATOR_START kStart;
    kStart.nValue = 1500;
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_START, &kStart);
    EXPECT_EQ(m_pContents->GetFirstColumnLimit(), 1500);
    // The egg of level 3 costs 4 * 5000 = 20000, which leaves 30000 of the 50000.
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 50000 - 4 * 5000);

    sINCUBATOR_STEP kStep;
    kStep.nFlag = 1;
    kStep.nStep = 2;
    kStep.nValue = 900;
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_STEP, &kStep);
    EXPECT_EQ(m_pContents->GetColumnFlag(), 1);
    EXPECT_EQ(m_pContents->GetNextColumn(), 2);
    EXPECT_EQ(m_pContents->GetNextColumnLimit(), 900);
    uint16_t nTimeout = 700;
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_TIMEOUT, &nTimeout);
    EXPECT_EQ(m_pContents->GetTimeoutColumnLimit(), 700);
    // Start, step and timeout notify with 0, 1 and 2, in the order they were fired.
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{0, 1, 2}));
    // The recorder is local while the model lives until TearDown, so it must be taken off before
    // it goes out of scope.
    m_pContents->RemoveObserver(&kObserver);

    // A local total below the cost ends at 0.
    m_pData->GetInven().SetMoney(1000, false);
    // 1000 - 20000 would be negative; the total stops at 0 and the game still starts.
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_START, &kStart);
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 0);
}

TEST_F(MakeTacticsContentsTest, TheChanceResultTellsTheGameBeforeAndTheWindowAfterItIsStored)
{
    RecordIntArguments(2);
    NotifyRecorder kObserver;
    kObserver.pContents = m_pContents;
    m_pContents->AddObserver(MakeTacticsContents::NOTIFY_CHANCE_ENDING, &kObserver);
    m_pContents->AddObserver(MakeTacticsContents::NOTIFY_CHANCE_RESULT, &kObserver);
    struct sCASE
    {
        uint8_t nResult;
        int nStep;
    };
    // The second printed argument is a signed step. The low results here print the result minus 4
    // (0 gives -4, 2 gives -2), the high ones the result minus 3 (5 gives 2, 7 gives 4), so no
    // case prints 0.
    for (const sCASE& kCase : {sCASE{2, -2}, sCASE{5, 2}, sCASE{0, -4}, sCASE{7, 4}}) {
        // Put back to 0 in each round; otherwise the mark of the previous result would hide that
        // id 3 is sent before the new one is stored.
        m_pContents->SetChancePlayed(0);
        kObserver.kIds.clear();
        kObserver.kPlayedSeen.clear();
        uint8_t nResult = kCase.nResult;
        g_pGameEventMng->FireEvent(net::GE_INCUBATOR_END, &nResult);
        EXPECT_EQ(kObserver.kIds, (std::vector<int>{3, 4}));
        // Id 3 still sees the game as not played, and id 4 sees it played.
        EXPECT_EQ(kObserver.kPlayedSeen, (std::vector<int>{0, 1}));
        EXPECT_EQ(m_pContents->GetChanceResult(), kCase.nResult);
        ASSERT_EQ(m_kMessages.kPrinted.back(), 30541);
        EXPECT_EQ(IntArgument(0), kCase.nResult);
        EXPECT_EQ(IntArgument(1), kCase.nStep);
    }
    m_pContents->RemoveObserver(&kObserver);

    // This event sets both values directly: the played mark goes back to 0 while the result
    // becomes 6.
    sTACTICS_FLAG kState;
    kState.nFlag = 0;
    kState.nValue = 6;
    g_pGameEventMng->FireEvent(net::GE_TACTICS_FLAG, &kState);
    EXPECT_EQ(m_pContents->GetChancePlayed(), 0);
    EXPECT_EQ(m_pContents->GetChanceResult(), 6);
}

TEST_F(MakeTacticsContentsTest, ARefusedChanceGamePrintsByCodeAndOnlyLogsAnUnknownOne)
{
    MessageBoxRecorder kBoxes;
    RecordIntArguments(1);
    struct sCASE
    {
        uint8_t nCode;
        std::vector<int> kMessages;
    };
    // Code 1 prints the server's value as its argument, hence the 12 checked below. Code 9 is
    // unknown and must print nothing.
    const sCASE kCases[] = {{1, {30543}}, {2, {20005}}, {3, {30542}}, {9, {}}};
    for (const sCASE& kCase : kCases) {
        m_kMessages.kPrinted.clear();
        sINCUBATOR_RESULT kResult;
        kResult.nResult = kCase.nCode;
        kResult.nValue = 12;
        g_pGameEventMng->FireEvent(net::GE_INCUBATOR_RESULT, &kResult);
        EXPECT_EQ(Printed(), kCase.kMessages) << int(kCase.nCode);
        if (kCase.nCode == 1) {
            EXPECT_EQ(IntArgument(0), 12);
        }
    }
    EXPECT_EQ(kBoxes.Count(), 0u) << "a server value never opens a box";
}

TEST_F(MakeTacticsContentsTest, TheTutorialAdapterAnswersThroughContent36)
{
    EXPECT_FALSE(m_pContents->IsTutorialRunning());
    SetTutorialRunning(true);
    EXPECT_TRUE(m_pContents->IsTutorialRunning());
    EXPECT_FALSE(m_pContents->ConnectContents(nullptr)) << "no registry, no binding";
    EXPECT_FALSE(m_pContents->IsTutorialRunning());
    // Connecting again with the real registry restores the binding before the fixture is taken
    // down.
    EXPECT_TRUE(m_pContents->ConnectContents(m_pRegistry.get()));
}

} // namespace
} // namespace test
