// The incubator window without a game connection: its modes and labels, the receive, chance and remove
// buttons' refusals and boxes, the result sequence and its messages, the level gauge's courses with a fixed
// frame time, closing while waiting, the music and the portable incubator's lock.
#include "HatchingTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/sMONEY.h"

#include "support/client/NpcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using Gauge = cMakeTactics::sLEVEL_GAUGE;

// Drives the incubator window by its buttons, by game events and by hand-fed insertion results,
// and checks labels, printed message codes, egg state and gauge. A result passes through three
// steps: the grade event brings the new level, OnInsertResult locks the buttons and starts the
// gauge, and ApplyInsertResult changes the egg and prints the message; later frames unlock the
// buttons. The range tests build on the same fixture and add an NPC manager of their own, which
// has to outlive the window holding its NPCs.
class cMakeTacticsTest : public HatchingTest {
protected:
    static std::wstring Text(const cButton* pButton)
    {
        // A missing button or label gives "?", so a comparison fails with a readable text instead
        // of reading through a null pointer.
        return pButton != nullptr && pButton->GetLabel() != nullptr ? pButton->GetLabel()->GetInfo().GetText() : L"?";
    }
    // Expected labels go through the same translation as the window's own, so the tests do not
    // depend on the language shown.
    static std::wstring Word(const wchar_t* szKorean) { return TranslateKorToEng(szKorean); }
    // Frames of the window at 0.1 s.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Update takes the time by pointer, so each frame gets a fresh 0.1 and the total stays
            // exact: 40 frames are 4 seconds.
            float fElapsed = 0.1f;
            m_pIncubator->Update(&fElapsed);
        }
    }
};

// A stand-in for the chance game's window (126).
class ChanceWindowStandIn : public cBaseWindow
{
public:
    int GetWindowType() const override { return 126; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 10, 10, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};

// A plain function, because the window factory is given its address. Each call makes a new window
// and hands it to the caller.
cBaseWindow* MakeChanceStandIn()
{
    return new ChanceWindowStandIn;
}

TEST_F(cMakeTacticsTest, WithoutAnEggTheWindowSearchesAndOffersNothingElse)
{
    OpenIncubator();
    ASSERT_NE(m_pIncubator, nullptr);
    EXPECT_TRUE(m_pIncubator->IsNoEggMode());
    // With no egg to take out, the remove button has only its cancelling role left.
    EXPECT_TRUE(m_pIncubator->IsCancelMode());
    EXPECT_EQ(Text(m_pIncubator->GetDataButton()), Word(L"자동등록"));
    EXPECT_STREQ(m_pIncubator->GetDataButton()->GetName(), "RegistItem");
    EXPECT_FALSE(m_pIncubator->GetReceiveButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetGradeButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetChanceButton()->IsEnable());
    EXPECT_EQ(Text(m_pIncubator->GetBackupButton()), Word(L"백업디스크 등록"));
    EXPECT_NEAR(m_pIncubator->GetRootClient().x, 150, 1);
    EXPECT_NEAR(m_pIncubator->GetRootClient().y, 190, 1);
}

TEST_F(cMakeTacticsTest, AnEggsLevelChoosesCancelOrRemoveAndReceiveFromLevelThree)
{
    struct sCASE
    {
        uint32_t nLevel;
        const wchar_t* szRemove;
        const char* pcRemoveName;
        bool bReceive;
        bool bChance;
    };
    // The rows sit on the limits. Level 0 has no data to lose and cancels, while higher levels
    // remove; receiving starts at 3; the chance game is still offered at 3 and no longer at 4.
    const sCASE kCases[] = {
        {0, L"취소", "TacticeCancel", false, true},
        {2, L"제거", "ItemRemove", false, true},
        {3, L"제거", "ItemRemove", true, true},
        {4, L"제거", "ItemRemove", true, false},
    };
    for (const sCASE& kCase : kCases) {
        Restore(kEgg, kCase.nLevel, kDisk);
        OpenIncubator();
        ASSERT_NE(m_pIncubator, nullptr);
        EXPECT_FALSE(m_pIncubator->IsNoEggMode());
        EXPECT_EQ(Text(m_pIncubator->GetRemoveButton()), Word(kCase.szRemove)) << kCase.nLevel;
        EXPECT_STREQ(m_pIncubator->GetRemoveButton()->GetName(), kCase.pcRemoveName);
        EXPECT_EQ(m_pIncubator->GetReceiveButton()->IsEnable(), kCase.bReceive) << kCase.nLevel;
        EXPECT_EQ(m_pIncubator->GetChanceButton()->IsEnable(), kCase.bChance) << kCase.nLevel;
        EXPECT_STREQ(m_pIncubator->GetDataButton()->GetName(), "InsertDataBtn");
        EXPECT_EQ(Text(m_pIncubator->GetBackupButton()), Word(L"등록 취소"));
        EXPECT_EQ(m_pContents->GetGradeCount(), 2);
        EXPECT_EQ(m_pContents->GetTopLevel(), 5);
        // No frame has run since opening, so the gauge stands at the egg's level at once instead
        // of climbing to it.
        EXPECT_EQ(m_pIncubator->GetGauge().nLevel, static_cast<int32_t>(kCase.nLevel));
        g_pGameIF->CloseWindow(cMakeTactics::kWindowType, 0, true);
        // The whole interface is rebuilt between cases, so the next window is created from scratch
        // with the next egg and does not reuse this one. The window pointer is stale until the
        // incubator is opened again.
        cGameInterface::DestroyGameIF();
        ASSERT_NE(cGameInterface::Create(), nullptr);
    }
}

TEST_F(cMakeTacticsTest, TheGradeButtonTurnsTheDataLabelRoundTheEggsGrades)
{
    Restore(kEgg, 1);
    OpenIncubator();
    const std::wstring strData = Word(L"DATA 입력");
    EXPECT_EQ(Text(m_pIncubator->GetDataButton()), Word(L"하급") + L" " + strData);
    Click(m_pIncubator->GetGradeButton());
    EXPECT_EQ(m_pContents->GetGrade(), 1);
    EXPECT_EQ(Text(m_pIncubator->GetDataButton()), Word(L"중급") + L" " + strData);
    // This egg has two grades, so the second press goes from 1 back to 0.
    Click(m_pIncubator->GetGradeButton());
    EXPECT_EQ(m_pContents->GetGrade(), 0) << "wrapped";
}

TEST_F(cMakeTacticsTest, RemovingAnEggWithDataAsksFirstAndTheTutorialRefusesIt)
{
    Restore(kEgg, 2);
    OpenIncubator();
    Click(m_pIncubator->GetRemoveButton());
    // The press prints the question and does nothing more: the egg is still there until the answer
    // comes.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{20004});
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));

    SetTutorialRunning(true);
    m_kMessages.kPrinted.clear();
    // Called directly, past the button and its question, to show that the tutorial's refusal lies
    // in the removal itself.
    m_pIncubator->DiscardEgg(true);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30412});
    EXPECT_EQ(m_pContents->GetEggItem(), static_cast<int32_t>(kEgg));
}

TEST_F(cMakeTacticsTest, ReceivingNeedsAFreeMercenaryPlaceAndThenAsksTheName)
{
    Restore(kEgg, 3);
    OpenIncubator();
    Click(m_pIncubator->GetReceiveButton());
    // No mercenary place is open yet, so the press ends with the message and the name is never
    // asked.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{20007});
    EXPECT_FALSE(cCreateName::IsInstanceOf(cMakeTactics::kWindowType, 0));

    m_pData->GetTactics().SetOpenSlotCount(1);
    Click(m_pIncubator->GetReceiveButton());
    EXPECT_TRUE(cCreateName::IsInstanceOf(cMakeTactics::kWindowType, 0)) << "the naming dialog of window 64";
    // The dialog is a shared instance outside the window, so it is deleted here and cannot show up
    // in a later test.
    cCreateName::DeleteInstance();
}

TEST_F(cMakeTacticsTest, TheChanceButtonWaitsForTheLeastLevelAndAsksWithTheCost)
{
    Restore(kEgg, 2);
    OpenIncubator();
    // The button is enabled at level 2 although the press is refused. The least level is checked
    // on pressing, not by greying the button out.
    ASSERT_TRUE(m_pIncubator->GetChanceButton()->IsEnable());
    Click(m_pIncubator->GetChanceButton());
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30542}) << "below grade 0's confirmation level";

    // The window stays open while the egg changes below it, so the level is read afresh at each
    // press: 2 was refused, 3 is accepted.
    Restore(kEgg, 3);
    m_kMessages.kPrinted.clear();
    int64_t nCost = 0;
    // The cost is passed as a pointer to a money value, so its total is copied out during the call
    // and not kept as a pointer.
    m_kMessages.kOnPrintAll = [&nCost](int nCode, const std::array<void*, 5>& kArguments) {
        if (nCode == cMakeTactics::kMsgChanceCost && kArguments[0] != nullptr)
            nCost = static_cast<const sMONEY*>(kArguments[0])->GetTotal();
    };
    m_pIncubator->OnChanceButton();
    ASSERT_EQ(m_kMessages.kPrinted, std::vector<int>{30540});
    EXPECT_EQ(nCost, 4 * 5000);
    // The hook holds a reference to the local cost and must be gone before that variable is.
    m_kMessages.kOnPrintAll = nullptr;

    // A chance result turns the button off and shows its line until the next insertion result.
    uint8_t nResult = 6;
    g_pGameEventMng->FireEvent(net::GE_INCUBATOR_END, &nResult);
    EXPECT_FALSE(m_pIncubator->GetChanceButton()->IsEnable());
    ASSERT_EQ(m_pIncubator->GetChanceText().GetSize(), 1);
    // The next insertion result clears the chance line at once, but the button stays off because
    // the result sequence now holds the lock.
    m_pIncubator->OnInsertResult(cMakeTactics::RESULT_FAILED);
    EXPECT_FALSE(m_pIncubator->GetChanceButton()->IsEnable());
    EXPECT_EQ(m_pIncubator->GetChanceText().GetSize(), 0);
    m_pIncubator->ApplyInsertResult();
    // Four seconds are enough for the gauge to finish its course and its colour fade, which the
    // unlocking waits for.
    Frames(40);
    EXPECT_TRUE(m_pIncubator->GetChanceButton()->IsEnable()) << "back once the result played";
}

TEST_F(cMakeTacticsTest, TheResultSequenceLocksTheButtonsUntilTheAnimationAndTheGaugeEnd)
{
    Restore(kEgg, 1);
    OpenIncubator();
    int32_t nLevel = 2;
    // The new level arrives ahead of the result and is only remembered. The egg itself keeps level
    // 1 until the result is applied.
    g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);
    m_pIncubator->OnInsertResult(cMakeTactics::RESULT_SUCCESS);
    EXPECT_FALSE(m_pIncubator->GetDataButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetRemoveButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetBackupButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetGradeButton()->IsEnable());
    // Three seconds are well past the one second a level takes to rise, so the gauge is at rest
    // and only the animation still holds the buttons.
    Frames(30);
    EXPECT_EQ(m_pIncubator->GetGauge().nLevel, 2) << "the gauge rose and rests";
    EXPECT_FALSE(m_pIncubator->GetDataButton()->IsEnable()) << "the animation has not ended";
    // Called by hand in place of the animation's end. It is the step that raises the egg's level
    // and prints the message.
    m_pIncubator->ApplyInsertResult();
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20009);
    EXPECT_EQ(m_pContents->GetEggLevel(), 2u);
    // Applying the result does not unlock by itself. The next Update finds both the animation and
    // the gauge finished and turns the buttons on.
    Frames(1);
    EXPECT_TRUE(m_pIncubator->GetDataButton()->IsEnable());
    EXPECT_TRUE(m_pIncubator->GetGradeButton()->IsEnable());
    EXPECT_FALSE(m_pIncubator->GetReceiveButton()->IsEnable()) << "level 2";
    EXPECT_EQ(Text(m_pIncubator->GetRemoveButton()), Word(L"제거"));
}

TEST_F(cMakeTacticsTest, AppliedResultsSpeakByLevelAndKind)
{
    struct sCASE
    {
        int32_t nResult;
        int32_t nNewLevel;
        int nMessage;
        bool bSound;
    };
    // Result 3 picks its message by the new level, 20007 plus the level: level 1 gives 20008 and
    // level 5 gives 20012. The sound joins in from level 3. Results 2 and 4 have one silent
    // message each.
    const sCASE kCases[] = {
        {3, 1, 20008, false}, {3, 2, 20009, false}, {3, 3, 20010, true}, {3, 4, 20011, true}, {3, 5, 20012, true},
        {2, 0, 20016, false}, {4, 0, 30503, false},
    };
    Restore(kEgg, 0);
    OpenIncubator();
    for (const sCASE& kCase : kCases) {
        // The egg starts one level below the new one, so each success is a single step. Level 0 is
        // kept at 0, since 0 - 1 would become a huge unsigned level.
        Restore(kEgg, static_cast<uint32_t>(kCase.nNewLevel > 0 ? kCase.nNewLevel - 1 : 0));
        int32_t nLevel = kCase.nNewLevel;
        g_pGameEventMng->FireEvent(net::GE_TACTICS_GRADE, &nLevel);
        m_kHost.kPlayed.clear();
        m_pIncubator->OnInsertResult(kCase.nResult);
        m_pIncubator->ApplyInsertResult();
        EXPECT_EQ(m_kMessages.kPrinted.back(), kCase.nMessage) << kCase.nNewLevel;
        EXPECT_EQ(m_pIncubator->GetPendingResult(), cMakeTactics::RESULT_NONE);
        // Exactly one play counts as sounded, so a sound started twice would fail the case as
        // well.
        const bool bSounded = std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(),
                                         std::string("System\\Tactics_success.wav")) == 1;
        EXPECT_EQ(bSounded, kCase.bSound) << kCase.nNewLevel;
    }
    // None of the results so far took the egg away, the failed ones included. Only the broken
    // result below empties the incubator.
    EXPECT_FALSE(m_pIncubator->IsNoEggMode());

    m_pIncubator->OnInsertResult(cMakeTactics::RESULT_BROKEN);
    m_pIncubator->ApplyInsertResult();
    EXPECT_EQ(m_kMessages.kPrinted.back(), 20015);
    EXPECT_TRUE(m_pIncubator->IsNoEggMode());
    EXPECT_EQ(m_pContents->GetEggItem(), 0);
}

TEST_F(cMakeTacticsTest, TheGaugeFollowsItsCoursesAtAFixedFrameTime)
{
    // From level 2 (top 103): one level is 33 pixels, risen at 33 pixels a second.
    const auto Run = [](Gauge& kGauge, int nFrames) {
        for (int i = 0; i < nFrames; ++i)
            kGauge.Update(0.1f);
    };
    Gauge kRise;
    kRise.Jump(2);
    kRise.Start(Gauge::RISE);
    EXPECT_EQ(kRise.afTargetColour, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    // The level is reached after about 10 frames. The two extra ones show that the bar stops on
    // its mark: 1.2 seconds at full speed would carry it 39.6 pixels, past 70.
    Run(kRise, 12);
    EXPECT_EQ(kRise.nState, Gauge::IDLE);
    EXPECT_EQ(kRise.nLevel, 3);
    // The top is measured downwards and follows 169 - 33 x level, so level 3 gives 169 - 99 = 70
    // and level 0 gives 169.
    EXPECT_FLOAT_EQ(kRise.fTop, 70.0f);
    EXPECT_EQ(kRise.afTargetColour, (std::array<float, 4>{0.239f, 1.0f, 1.0f, 1.0f}));
    Run(kRise, 12);
    // IDLE only means the bar has stopped moving; the colour may still be fading. Update returns
    // true once both are over.
    EXPECT_TRUE(kRise.Update(0.1f)) << "rests once the fade ended";

    // Frames until the state is reached; false when it is not within the limit.
    const auto RunUntil = [](Gauge& kGauge, int32_t nState, int nLimit) {
        for (int i = 0; i < nLimit; ++i) {
            // The state is tested before each update, so the gauge is left in the very frame that
            // reached it and the waiting times below are counted from their start. The last test
            // after the loop covers a change made by the final update.
            if (kGauge.nState == nState)
                return true;
            kGauge.Update(0.1f);
        }
        return kGauge.nState == nState;
    };

    Gauge kFallBack;
    kFallBack.Jump(2);
    kFallBack.Start(Gauge::RISE_FALL_BACK);
    ASSERT_TRUE(RunUntil(kFallBack, Gauge::FALLING, 12));
    EXPECT_EQ(kFallBack.nLevel, 3);
    EXPECT_FLOAT_EQ(kFallBack.fTop, 70.0f);
    Run(kFallBack, 5);
    EXPECT_FLOAT_EQ(kFallBack.fTop, 70.0f) << "waits 0.6 s";
    // That makes 0.9 seconds in all. The wait takes 0.6 and the 33 pixels at 7 x 33 = 231 a second
    // take about 0.14, so the fall is over by then.
    Run(kFallBack, 4);
    EXPECT_EQ(kFallBack.nState, Gauge::IDLE) << "falls back at seven times the speed";
    EXPECT_EQ(kFallBack.nLevel, 2);
    EXPECT_FLOAT_EQ(kFallBack.fTop, 103.0f);

    Gauge kDrop;
    kDrop.Jump(2);
    kDrop.Start(Gauge::RISE_DROP);
    ASSERT_TRUE(RunUntil(kDrop, Gauge::DROPPING, 12));
    EXPECT_EQ(kDrop.afTargetColour, (std::array<float, 4>{0.7f, 0.0f, 0.0f, 1.0f}));
    Run(kDrop, 15);
    EXPECT_FLOAT_EQ(kDrop.fTop, 70.0f) << "waits 1.6 s";
    // That makes 2.6 seconds in all: 1.6 of waiting and 99 / 118.8, about 0.83, of falling.
    Run(kDrop, 11);
    EXPECT_EQ(kDrop.nState, Gauge::IDLE) << "99 pixels at 1.2 x 99 a second";
    // Unlike the fall back, which returns to the level before the rise, the drop goes all the way
    // down, from 70 to 169.
    EXPECT_EQ(kDrop.nLevel, 0);
    EXPECT_FLOAT_EQ(kDrop.fTop, 169.0f);
}

TEST_F(cMakeTacticsTest, ClosingIsRefusedWhileWaitingAndTheForcedCloseEndsTheWait)
{
    OpenIncubator();
    m_pContents->SetWaiting(1);
    // Even with true passed, Close gives way to the wait and returns false, leaving the window on
    // screen.
    EXPECT_FALSE(m_pIncubator->Close(true));
    EXPECT_TRUE(m_pIncubator->IsShowWindow());
    // The wait has to be ended before the window is closed, since Close refuses as long as it is
    // set.
    m_pIncubator->OnUnlockAll();
    EXPECT_EQ(m_pContents->IsWaiting(), 0);
    EXPECT_FALSE(m_pIncubator->IsShowWindow());
}

TEST_F(cMakeTacticsTest, EscapeLeavesTheChanceGameItsKey)
{
    const UI::WindowCreator pfnSaved = UI::GetWindowCreator(WT_MINIGAME);
    UI::RegisterWindowCreator(WT_MINIGAME, &MakeChanceStandIn);
    OpenIncubator();
    g_pGameIF->OpenWindow(WT_MINIGAME);
    // False means the key was not used, so it stays free for the chance game, and the incubator
    // remains open behind it.
    EXPECT_FALSE(m_pIncubator->OnEscape());
    EXPECT_TRUE(m_pIncubator->IsShowWindow());
    g_pGameIF->CloseWindow(WT_MINIGAME);
    EXPECT_TRUE(m_pIncubator->OnEscape());
    EXPECT_FALSE(m_pIncubator->IsShowWindow());
    UI::RegisterWindowCreator(WT_MINIGAME, pfnSaved);
}

TEST_F(cMakeTacticsTest, TheMusicIsLoweredAndThePortableIncubatorLockedWhileOpen)
{
    m_pResist->m_Global.fMusicVolume = 0.8f;
    // The item is in place before the window opens, because opening is what locks its position.
    PutItem(5, kPortableIncubator);
    OpenIncubator();
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusicVolume(), 0.1f);
    EXPECT_TRUE(m_pData->IsLockedPos(5));
    g_pGameIF->CloseWindow(cMakeTactics::kWindowType);
    // Destroying the interface makes sure the closed window is really deleted before the volume
    // and the lock are checked.
    cGameInterface::DestroyGameIF();
    // The window was deleted with the interface, so the fixture's pointer is cleared and not left
    // dangling.
    m_pIncubator = nullptr;
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusicVolume(), 0.8f) << "faded back";
    EXPECT_FALSE(m_pData->IsLockedPos(5));
    ASSERT_NE(cGameInterface::Create(), nullptr);
}

TEST_F(cMakeTacticsTest, DropsTakeOnlyInventoryIconsAndWithoutAConnectionPlaceNothing)
{
    PutItem(3, kEgg);
    OpenIncubator();
    EXPECT_FALSE(m_pIncubator->OnDropIcon(CCursor::ICON_WAREHOUSE, 3, 1));
    const CsPoint kRoot = m_pIncubator->GetRootClient();
    // The drop call is given no position; the target is found from the cursor. The slot's
    // rectangle is relative to the window, so the root is added, and 4 pixels more put the cursor
    // inside it.
    m_pCursor->SetPos({kRoot.x + cMakeTactics::BackupSlot().left + 4, kRoot.y + cMakeTactics::BackupSlot().top + 4});
    // True means the drop was handled, not that it succeeded: the item stays in the inventory and
    // no egg is set.
    EXPECT_TRUE(m_pIncubator->OnDropIcon(CCursor::ICON_INVENTORY, 3, 1));
    EXPECT_EQ(m_pContents->GetEggItem(), 0);
    EXPECT_EQ(Slot(3).GetCount(), 1u);
    EXPECT_EQ(m_pIncubator->GetGauge().nState, Gauge::IDLE) << "no gauge move";
}

// The incubator at an NPC of the NPC manager and the portable one it makes, with the tamer where the test
// puts it.
class cMakeTacticsRangeTest : public cMakeTacticsTest {
protected:
    void SetUp() override
    {
        cMakeTacticsTest::SetUp();
        m_pTable = std::make_unique<npc_test::ScopedNpcTable>(
            std::vector<npc_test::sNPC_ROW>{npc_test::NpcRow(90126, CNpc::kTypeHatching), npc_test::NpcRow(90005, CNpc::kTypeHatching)});
        ASSERT_TRUE(m_pTable->bLoaded);
        m_kManager.Init();
        // The global manager is replaced by the test's own, and the old pointer is kept so that
        // TearDown can restore it.
        m_pSavedManager = std::exchange(g_pNpcObjMng, &m_kManager);
        m_kSeam.kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
        m_kSeam.pTamer = m_pTamer.get();
    }
    void TearDown() override
    {
        // The window goes while the NPCs it holds still live.
        if (g_pGameIF != nullptr && g_pGameIF->GetWindow(cMakeTactics::kWindowType) != nullptr) {
            // A wait left over from a test would make the window refuse to close, so it is ended
            // first.
            m_pContents->SetWaiting(0);
            g_pGameIF->CloseWindow(cMakeTactics::kWindowType, 0, true);
        }
        m_pIncubator = nullptr;
        // The order matters: deleting the interface deletes the window, then the NPCs it pointed
        // to go, and only after them the global pointer and the table they were made from.
        cGameInterface::DestroyGameIF();
        m_kManager.Destroy();
        g_pNpcObjMng = m_pSavedManager;
        m_pTable.reset();
        cMakeTacticsTest::TearDown();
    }

    FakeWorldHost m_kHooks{npc_test::QueuesNpcsAndItems};
    FakeCharacters m_kSeam;
    npc_test::ScopedMapNpcs m_kPlacements;
    CNpcMng m_kManager;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pTable;
    CNpcMng* m_pSavedManager = nullptr;
};

TEST_F(cMakeTacticsRangeTest, AtAnNpcTheWindowClosesOnce500Away)
{
    m_kManager.CreateNpc(5, 90005);
    CNpc* pNpc = m_kManager.GetNpc(90005);
    ASSERT_NE(pNpc, nullptr);
    OpenIncubator();
    m_pIncubator->SetTarget(pNpc, false);
    EXPECT_EQ(m_pIncubator->GetNpcID(), 90005u);
    // The limit counts as away, as it does in the evolution store: 499 keeps the window open and
    // 500 closes it.
    m_kSeam.kMyTamerPos = NiPoint3(499.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_TRUE(m_pIncubator->IsShowWindow());
    EXPECT_EQ(m_kManager.GetWindowType(), cMakeTactics::kWindowType) << "the open-NPC-window mark";
    m_kSeam.kMyTamerPos = NiPoint3(500.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_FALSE(m_pIncubator->IsShowWindow());
    // Closing must also clear the manager's mark, or the NPC would still be taken for one with its
    // window open.
    EXPECT_EQ(m_kManager.GetWindowType(), CNpcMng::kNoWindow);
}

TEST_F(cMakeTacticsRangeTest, ThePortableIncubatorStandsAtTheTamerAndClosesTheWindowOnce5000Away)
{
    OpenIncubator();
    // With no NPC given and the portable flag set, the window makes its own incubator model at the
    // tamer's place, here the origin, and measures the distance from there.
    m_pIncubator->SetTarget(nullptr, true);
    ASSERT_NE(m_pIncubator->GetPortableModel(), nullptr);
    // The model belongs to the NPC manager under a slot of its own; the window only points to it.
    EXPECT_EQ(m_pIncubator->GetPortableModel(), m_kManager.GetNpc(cMakeTactics::kPortableSlot));
    EXPECT_EQ(m_pIncubator->GetNpcID(), 0u) << "the requests name no NPC";
    m_kSeam.kMyTamerPos = NiPoint3(4999.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_TRUE(m_pIncubator->IsShowWindow());
    m_kSeam.kMyTamerPos = NiPoint3(5000.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_FALSE(m_pIncubator->IsShowWindow());
    // The window put this NPC into the manager, so it has to take it out again when it closes,
    // even when the range check is what closes it.
    EXPECT_EQ(m_kManager.GetNpc(cMakeTactics::kPortableSlot), nullptr) << "the portable incubator is taken away";
}

} // namespace
} // namespace test
