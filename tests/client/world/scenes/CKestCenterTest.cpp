// The enchant card scene: what its set-up saves, closes and places, the room's clicks, the terminal view,
// the deal, the countdown, the choice with its refusals and time-outs, the result cards by enchant level
// and what the exit puts back.
#include "KestCenterTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"

#include "engine/main/scene/NiNode.h"

#include "support/MessageBoxRecorder.h"
#include "support/client/RecordingAudioSystem.h"
#include "support/client/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kest_test;
using namespace scene_test;

namespace {

// Plays the enchant card scene from set-up to exit with fakes for camera, sound, world and hooks,
// and compares what those recorded. The scene goes from room to terminal, deal, choice and result,
// and back to the terminal. Two inputs drive it: Wait moves the clock that the countdown and
// result read, while Frame runs one update with a step, a cursor point and a button. A choice
// needs a connected game client to be sent; without one it fails on the spot. DealCards brings a
// test straight to the choice.
constexpr float kPi = 3.14159265f;

int SuccessCards(const CKestCenter& kScene)
{
    int n = 0;
    for (int i = 0; i < CKestCenter::kCardCount; ++i)
        n += kScene.GetCard(i).bSuccess != 0 ? 1 : 0;
    return n;
}

// The sizes are asserted first, since the loop would read past the shorter list. The tolerance is
// absolute: near -99700 neighbouring floats are about 0.008 apart, so large coordinates must match
// exactly.
void ExpectValues(const std::vector<float>& kActual, const std::vector<float>& kExpected, const char* szWhat)
{
    ASSERT_EQ(kActual.size(), kExpected.size()) << szWhat;
    for (size_t i = 0; i < kActual.size(); ++i)
        EXPECT_NEAR(kActual[i], kExpected[i], 1e-4f) << szWhat << " value " << i;
}

TEST_F(KestCenterTest, SetUpSavesAndSilencesTheWorldAndClosesItsWindows)
{
    // The option is switched on and a sound is playing beforehand; otherwise the checks for
    // silence would pass without the scene doing anything.
    g_pResist->m_Global.bAmbient = 1;
    g_pSoundMgr->PlayAmbientSound("Wind.wav");
    ASSERT_EQ(g_pSoundMgr->GetAmbientList().size(), 1u);
    for (int nType : {14, 5, 52, 96})
        OpenShown(nType);

    m_kScene.Init();

    EXPECT_EQ(g_pResist->m_Global.bAmbient, 0) << "the environment sound is off";
    const auto* pWind = static_cast<const test::FakeSource*>(g_pSoundMgr->GetAmbientList().front()->GetSource());
    EXPECT_GT(pWind->stops, 0) << "every sound stopped";
    EXPECT_EQ(g_nSceneMode, CKestCenter::kSceneMode);
    EXPECT_EQ(g_bCharSound, 0);
    EXPECT_EQ(m_pSound->Music(), "Enchant_Room.mp3");
    for (int nType : {14, 5, 52, 96})
        EXPECT_FALSE(Shown(nType)) << "window " << nType;
    // The whole call list is compared, so a changed order or an additional call fails too. The
    // tamer is stopped before the partner.
    EXPECT_EQ(m_kHooks.kCalls, (std::vector<std::string>{"SetMiniMapArrow 0", "RefreshSmallMap"}));
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{"ClearTamerAttackTarget", m_kSeam.Line("StopCharacter", &m_kTamer),
                                                   m_kSeam.Line("StopCharacter", &m_kPartner)}));
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM);
}

TEST_F(KestCenterTest, SetUpPlacesTheCameraInTheRoom)
{
    m_kScene.Init();
    // The target lies 300 above the room, which stands at -100000. The height offset of 120 is
    // given to the camera separately and is not part of these values.
    ExpectValues(m_kCamera.Last("target"), {-200.0f, -1400.0f, -99700.0f, 0.0f}, "target, before the offset");
    ExpectValues(m_kCamera.Last("rotation"), {0.27f, -0.02f}, "yaw and pitch");
    ExpectValues(m_kCamera.Last("range"), {300.0f, 2000.01f}, "distance range");
    ExpectValues(m_kCamera.Last("offset"), {120.0f}, "height offset");
    ExpectValues(m_kCamera.Last("current distance"), {2000.0f}, "at once");
    ExpectValues(m_kCamera.Last("distance"), {2000.0f}, "the room view");
    EXPECT_GE(m_kCamera.nNodeUpdates, 1);
    EXPECT_EQ(m_kCamera.Count("material colour"), 2) << "both highlights";
    ExpectValues(m_kCamera.Last("material colour"), {1.0f, 1.0f, 1.0f}, "white");
    ASSERT_NE(m_kScene.GetRoom(), nullptr);
    EXPECT_FLOAT_EQ(m_kScene.GetRoom()->GetRoot()->GetTranslate().z, -100000.0f);
}

TEST_F(KestCenterTest, PedestalPartnersStandOnTheBoxesScaledToTheirSize)
{
    m_kScene.Init();
    ASSERT_EQ(m_kCopies.size(), 2u);
    NiAVObject* pBox = m_kScene.GetRoom()->GetRoot()->FindByName("Pelko_Box01");
    ASSERT_NE(pBox, nullptr);
    const float fRadius = pBox->GetWorldBound().GetRadius();
    ASSERT_GT(fRadius, 0.0f);
    // The partner is scaled until its size equals the diameter of the box's bounding sphere. The
    // radius is asserted above 0 first, as a scale of 0 would make the comparison meaningless.
    const float fScale = 2.0f * fRadius / kPartnerSize;
    for (int i = 0; i < 2; ++i) {
        const PedestalPartner& kCopy = *m_kCopies[i];
        EXPECT_EQ(m_kScene.GetPedestal(i), &kCopy);
        EXPECT_FLOAT_EQ(kCopy.GetPos().x, kBoxPos[i].x);
        EXPECT_FLOAT_EQ(kCopy.GetPos().y, kBoxPos[i].y);
        // The box position is relative to the room, so the room's -100000 is added, and the
        // partner stands a further 150 lower.
        EXPECT_FLOAT_EQ(kCopy.GetPos().z, kBoxPos[i].z - 100150.0f);
        EXPECT_NEAR(kCopy.GetScale(), fScale, 1e-4f) << "both take the first box's scale";
        EXPECT_EQ(kCopy.kAnimations, (std::vector<std::pair<int32_t, float>>{{CKestCenter::kPedestalAni, 1.0f}}));
    }
}

class KestCenterBareRoomTest : public KestCenterTest
{
protected:
    // The fixture asks this when it builds its room, so the scene finds no boxes to stand partners
    // on.
    bool WithPedestals() const override { return false; }
};

TEST_F(KestCenterBareRoomTest, ARoomWithoutPedestalsHasNoPartnersButItsCamera)
{
    m_kScene.Init();
    EXPECT_TRUE(m_kCopies.empty());
    EXPECT_EQ(m_kScene.GetPedestal(0), nullptr);
    EXPECT_EQ(m_kCamera.Count("target"), 1);
}

TEST_F(KestCenterTest, AMissingRoomModelIsToldAndLeavesNoCameraAndNothingToPick)
{
    // The file is removed after the fixture has prepared it and before Init loads it.
    std::filesystem::remove(std::filesystem::current_path() / "Data/etcobject/KestCenter/F_KEST_base.nif");
    // Takes the place of the real message box, which would hold up the test until someone closed
    // it.
    test::MessageBoxRecorder kBoxes;
    m_kScene.Init();
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_NE(kBoxes.Boxes()[0].text.find(L"Data/etcobject/KestCenter/F_KEST_base.nif"), std::wstring::npos);
    EXPECT_EQ(kBoxes.Boxes()[0].text.find(L"경로"), std::wstring::npos) << "the text is translated";
    EXPECT_EQ(m_kScene.GetRoom(), nullptr);
    EXPECT_EQ(m_kCamera.Count("target"), 0);
    EXPECT_TRUE(m_kCopies.empty());
    EXPECT_EQ(g_nSceneMode, CKestCenter::kSceneMode);

    // The fake world would report a hit, so the empty pick list shows that the scene does not even
    // ask without a room.
    m_kWorld.kHits = {"ehchant_terminal"};
    Frame(0.1f, {500, 400}, CCursor::PRIMARY_UP);
    EXPECT_TRUE(m_kWorld.kPicked.empty());
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM);
}

TEST_F(KestCenterTest, ReleasingOverTheTerminalTurnsToIt)
{
    m_kScene.Init();
    m_kWorld.kHits = {"ehchant_terminal"};
    Frame(0.1f, {500, 400});
    EXPECT_EQ(m_kScene.GetHover(), CKestCenter::HOVER_TERMINAL);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM) << "hovering only";
    // A hit on the terminal ends the search: the exit is not tried, unlike in a frame where the
    // terminal is missed.
    EXPECT_EQ(m_kWorld.kPicked, (std::vector<std::string>{"ehchant_terminal"}));
    ExpectValues(m_kWorld.Last("pick ehchant_terminal"), {500.0f, 400.0f}, "the cursor point");

    Frame(0.1f, {500, 400}, CCursor::PRIMARY_UP);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_TERMINAL);
    EXPECT_EQ(m_kScene.GetHover(), CKestCenter::HOVER_NONE);
    EXPECT_FALSE(m_kScene.AreWindowsOpened());
    ExpectValues(m_kCamera.Last("distance"), {300.0f}, "the terminal view");
}

TEST_F(KestCenterTest, OnlyTheMouseOverNoWindowPicks)
{
    m_kScene.Init();
    m_kWorld.kHits = {"ehchant_terminal"};
    g_pCursor->SetButtonState(CCursor::PRIMARY_UP);
    // Update is called directly, with 1 as its second argument for a mouse that is over a window.
    // The hit and the released button are both there, so this argument alone keeps the scene from
    // picking.
    m_kScene.Update(0.1f, 1);
    EXPECT_TRUE(m_kWorld.kPicked.empty());
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM);
}

TEST_F(KestCenterTest, ReleasingOverTheExitClosesTheWindowsAndPopsTheFlowAtOnce)
{
    m_kScene.Init();
    m_kWorld.kHits = {"exit"};
    Frame(0.1f, {20, 30});
    EXPECT_EQ(m_kScene.GetHover(), CKestCenter::HOVER_EXIT);
    EXPECT_EQ(m_kWorld.kPicked, (std::vector<std::string>{"ehchant_terminal", "exit"})) << "the terminal first";
    EXPECT_FALSE(g_pFlowMgr->HasQueuedCommand());

    OpenShown(WT_ENCHANT_TACTICS);
    OpenShown(WT_INVENTORY, 0);
    OpenShown(WT_INVENTORY, 1);
    // The partner's update count tells whether the frame went on after the click: leaving the
    // scene returns before the partners are updated.
    const int nUpdates = m_kCopies[0]->nUpdates;
    Frame(0.1f, {20, 30}, CCursor::PRIMARY_UP);
    EXPECT_FALSE(Shown(WT_ENCHANT_TACTICS));
    EXPECT_FALSE(Shown(WT_INVENTORY, 0));
    EXPECT_FALSE(Shown(WT_INVENTORY, 1));
    EXPECT_EQ(m_kScene.GetHover(), CKestCenter::HOVER_NONE);
    EXPECT_TRUE(g_pFlowMgr->HasQueuedCommand()) << "the flow is popped in the same frame";
    EXPECT_EQ(m_kCopies[0]->nUpdates, nUpdates) << "the frame ends there";

    m_kWorld.kHits.clear();
    Frame(0.1f, {20, 30});
    EXPECT_EQ(m_kScene.GetHover(), CKestCenter::HOVER_NONE);
}

TEST_F(KestCenterTest, TheRoomViewTurnsUpWhileTheCameraComesCloser)
{
    m_kScene.Init();
    m_kCamera.SetCameraRotation(0.0f, -0.5f);
    m_kCamera.fDistance = 1000.0f; // closer than the room view's 2000
    Frame(0.5f);
    // A turn is speed x time x 1.8. Yaw goes from 0 to 0.22 x 0.5 x 1.8 = 0.198 and pitch from
    // -0.5 to -0.5 + 0.018 = -0.482.
    ExpectValues(m_kCamera.Last("rotation"), {0.22f * 0.5f * 1.8f, -0.5f + 0.02f * 0.5f * 1.8f}, "one step");
    // A full step would overshoot both angles, yaw to 0.458 and pitch to -0.012, so the result
    // shows the clamp.
    m_kCamera.SetCameraRotation(0.26f, -0.03f);
    Frame(0.5f);
    ExpectValues(m_kCamera.Last("rotation"), {0.27f, -0.02f}, "held at the room's angles");
    const int nTurns = m_kCamera.Count("rotation");
    m_kCamera.fDistance = 2000.0f;
    Frame(0.5f);
    EXPECT_EQ(m_kCamera.Count("rotation"), nTurns) << "there: no turn";
}

TEST_F(KestCenterTest, TheTerminalViewOpensTheEnchantAndBagWindowsOnceWhenClose)
{
    m_kScene.Init();
    m_kWorld.kHits = {"ehchant_terminal"};
    Frame(0.1f, {500, 400}, CCursor::PRIMARY_UP);
    ASSERT_EQ(m_kScene.GetState(), CKestCenter::STATE_TERMINAL);
    m_kCamera.fDistance = 1000.0f;
    m_kCamera.SetCameraRotation(0.27f, -0.02f);
    Frame(0.1f);
    // Yaw turns back by 0.22 x 0.18 = 0.0396 to 0.2304, while pitch is already stopped at its
    // limit.
    ExpectValues(m_kCamera.Last("rotation"), {0.27f - 0.22f * 0.18f, 0.02f}, "turning down, pitch held at 0.02");
    EXPECT_FALSE(Shown(WT_ENCHANT_TACTICS));

    m_kCamera.fDistance = 400.9f; // 400 is not below 300 + 100
    // The windows open below a distance of 400, the terminal view's 300 plus 100: 400.9 is still
    // too far and 399.9 is close enough.
    Frame(0.1f);
    EXPECT_FALSE(m_kScene.AreWindowsOpened());
    m_kCamera.fDistance = 399.9f;
    Frame(0.1f);
    EXPECT_TRUE(m_kScene.AreWindowsOpened());
    ASSERT_TRUE(Shown(WT_ENCHANT_TACTICS));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Shown(WT_INVENTORY, i));
        EXPECT_EQ(static_cast<PlainWindow*>(m_kManager.GetWindow(WT_INVENTORY, i))->nOpenValue, i);
    }
    // The camera is still close enough, so it is the opened flag that keeps the window from coming
    // back after the player closes it.
    m_kManager.CloseWindow(WT_ENCHANT_TACTICS);
    Frame(0.1f);
    EXPECT_FALSE(Shown(WT_ENCHANT_TACTICS)) << "opened once";
}

TEST_F(KestCenterTest, TheDealPlacesTheCardsAndStartsTheCountdown)
{
    m_kScene.Init();
    m_kManager.SetInterfaceShown(true);
    m_kScene.StartShuffle();
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_DEAL);
    EXPECT_FALSE(m_kManager.IsInterfaceShown());
    EXPECT_EQ(m_pSound->Plays("Card_Select.mp3"), 1);
    EXPECT_EQ(m_kScene.GetTimerRemaining(), CKestCenter::kChooseTime);
    // Seven columns 140 apart hold cards 130 wide, with i % 7 as the column. Both rows start
    // stacked on the middle column at 447, so nLeft is where a card is going and fX where it is
    // now.
    const int kLefts[] = {27, 167, 307, 447, 587, 727, 867};
    for (int i = 0; i < CKestCenter::kCardCount; ++i) {
        const sENCHANT_CARD& kCard = m_kScene.GetCard(i);
        EXPECT_EQ(kCard.nLeft, kLefts[i % 7]) << i;
        EXPECT_EQ(kCard.nRight, kCard.nLeft + 130) << i;
        EXPECT_EQ(kCard.nTop, i < 7 ? 30 : 586) << i;
        EXPECT_EQ(kCard.nBottom, kCard.nTop + 190) << i;
        EXPECT_FLOAT_EQ(kCard.fX, 447.0f) << i;
        EXPECT_FLOAT_EQ(kCard.fY, static_cast<float>(kCard.nTop)) << i;
    }

    Frame(0.016f);
    EXPECT_FLOAT_EQ(m_kScene.GetCard(3).fX, 447.0f);
    EXPECT_FLOAT_EQ(m_kScene.GetCard(10).fX, 447.0f);
    // The outer columns are 420 from the middle, (27 - 447) / 30 = -14 a frame. The middle column
    // has no way to go, so cards 3 and 10 stay where they are.
    EXPECT_FLOAT_EQ(m_kScene.GetCard(0).fX, 447.0f - 14.0f) << "a thirtieth of the way a frame";
    EXPECT_FLOAT_EQ(m_kScene.GetCard(6).fX, 447.0f + 14.0f);
    int nFrames = 1;
    // The limit of 100 frames ends the loop if the deal does not finish. Each turn also moves the
    // clock by 16, so the countdown has lost more than 400 by the end unless it is restarted.
    while (m_kScene.GetState() == CKestCenter::STATE_DEAL && nFrames < 100) {
        Wait(16);
        Frame(0.016f);
        ++nFrames;
    }
    EXPECT_GE(nFrames, 30) << "the outer cards need thirty frames";
    EXPECT_LE(nFrames, 31) << "the last step may land a hair short and snap one frame later";
    ASSERT_EQ(m_kScene.GetState(), CKestCenter::STATE_CHOOSE);
    for (int i = 0; i < CKestCenter::kCardCount; ++i)
        EXPECT_FLOAT_EQ(m_kScene.GetCard(i).fX, static_cast<float>(kLefts[i % 7])) << i;
    EXPECT_EQ(m_kScene.GetTimerRemaining(), CKestCenter::kChooseTime) << "the countdown starts afresh";
    EXPECT_EQ(m_kScene.GetHoverCard(), -1);
    EXPECT_EQ(m_kScene.GetChosenCard(), -1);
}

TEST_F(KestCenterTest, TheCountdownCountsEachSecondAndShrinksItsNumeral)
{
    DealCards();
    Wait(1); // 9999 left
    m_kScene.Render();
    // The size is a third of what is left of the current second: 9999 % 1000 = 999 gives 333, and
    // 9500 gives 500 / 3 = 166 with the fraction dropped. The single millisecond waited above
    // matters, as a full 10000 would leave a remainder of 0.
    EXPECT_EQ(m_kScene.GetNumerals()->GetSize().x, 333);
    EXPECT_EQ(m_pSound->Plays("Card_Count.mp3"), 1);
    Wait(499); // 9500
    m_kScene.Render();
    EXPECT_EQ(m_kScene.GetNumerals()->GetSize().x, 166);
    EXPECT_EQ(m_pSound->Plays("Card_Count.mp3"), 1) << "once a second";
    for (int i = 0; i < 9; ++i) {
        Wait(1000);
        m_kScene.Render();
    }
    EXPECT_EQ(m_kScene.GetTimerRemaining(), 500u);
    // A sound belongs to a change of the whole second. The first render plays 9, the second is
    // still within 9 and is silent, and the nine in the loop go from 8500 down to 500, which is 8
    // to 0. The last four seconds use the other sound.
    EXPECT_EQ(m_pSound->Plays("Card_Count.mp3"), 6) << "9 to 4";
    EXPECT_EQ(m_pSound->Plays("Card_Count_B.mp3"), 4) << "3 to 0";
    // Two renders before the loop and nine in it, each drawing the sorted list once.
    EXPECT_EQ(m_kCamera.nSortListDraws, 11);
}

TEST_F(KestCenterTest, AClickOnACardSendsItThroughTheEnchantWindow)
{
    Connect();
    DealCards();
    Frame(0.1f, CardPoint(9));
    EXPECT_EQ(m_kScene.GetHoverCard(), 9);
    // Hovering marks the card without sending it; the request goes out on the release.
    EXPECT_TRUE(m_kHooks.kEnchantCards.empty());
    Frame(0.1f, CardPoint(9), CCursor::PRIMARY_UP);
    EXPECT_EQ(m_kScene.GetChosenCard(), 9);
    EXPECT_EQ(m_kHooks.kEnchantCards, (std::vector<int32_t>{9}));
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    Frame(0.1f, {5, 5});
    EXPECT_EQ(m_kScene.GetHoverCard(), -1);
}

TEST_F(KestCenterTest, ARefusedSendAfterAClickShowsTheWaitMessage)
{
    Connect();
    DealCards();
    // The call is still made and recorded; this sets just its answer. A refusal leaves the scene
    // in the choice, so the player can pick again.
    m_kHooks.bEnchantSent = false;
    Frame(0.1f, CardPoint(2), CCursor::PRIMARY_UP);
    EXPECT_EQ(m_kHooks.kEnchantCards, (std::vector<int32_t>{2}));
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{CKestCenter::kRefusedMessage}));
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_CHOOSE);
}

TEST_F(KestCenterTest, WithoutAGameClientAChoiceFailsAtOnce)
{
    DealCards();
    Frame(0.1f, CardPoint(4), CCursor::PRIMARY_UP);
    EXPECT_TRUE(m_kHooks.kEnchantCards.empty());
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_RESULT);
    EXPECT_EQ(m_kScene.GetResult(), 0);
    EXPECT_EQ(m_kScene.GetCard(4).bSuccess, 0) << "the chosen card fails";
}

TEST_F(KestCenterTest, TheTimeOutWithoutAPartnerSendsOnceAndGoesBackToTheTerminal)
{
    Connect();
    // The time-out chooses a card by a random number modulo the card count, here 19 % 14 = 5.
    test::ScriptedRandom kRandom({19});
    DealCards();
    m_kHooks.bEnchantSent = false;
    // With no partner selected an answer can't be expected, so the scene gives up the choice. With
    // a partner selected the same refusal keeps it waiting, as a later test shows.
    m_kHooks.bEnchantPartnerSelected = false;
    Wait(CKestCenter::kChooseTime);
    Frame(0.1f);
    EXPECT_EQ(m_kHooks.kEnchantCards, (std::vector<int32_t>{19 % 14}));
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "no message on the time-out";
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_TERMINAL);
    EXPECT_TRUE(m_kManager.IsInterfaceShown());
    Frame(0.1f);
    EXPECT_EQ(m_kHooks.kEnchantCards.size(), 1u);
}

TEST_F(KestCenterTest, TheTimeOutWhileARequestWaitsSendsNothingMoreAndTheAnswerEndsTheChoice)
{
    Connect();
    DealCards();
    // The click's request is accepted and stays open. The time-out must then send nothing, or one
    // choice would be requested twice.
    Frame(0.1f, CardPoint(2), CCursor::PRIMARY_UP);
    ASSERT_EQ(m_kHooks.kEnchantCards, (std::vector<int32_t>{2}));
    Wait(CKestCenter::kChooseTime);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(m_kHooks.kEnchantCards, (std::vector<int32_t>{2})) << "no further call";
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_CHOOSE);
    m_kScene.ShowSuccess(0);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_RESULT);
}

TEST_F(KestCenterTest, TheTimeOutWithARefusalBesideASelectedPartnerWaitsWithoutSendingAgain)
{
    Connect();
    DealCards();
    // The partner is still selected here. A second frame runs after the time-out to show that the
    // refused request is not repeated in each frame.
    m_kHooks.bEnchantSent = false;
    Wait(CKestCenter::kChooseTime);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(m_kHooks.kEnchantCards.size(), 1u);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_CHOOSE);
}

TEST_F(KestCenterTest, TheTimeOutWithoutAGameClientFails)
{
    DealCards();
    Wait(CKestCenter::kChooseTime);
    Frame(0.1f);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_RESULT);
    EXPECT_EQ(m_kScene.GetResult(), 0);
}

// A higher level leaves fewer success cards. The chosen card shows the real result and the others
// fill up the number: at level 5 a success is the chosen card and 8 more, a failure is 9 others.
// The results are shown one after another without a new deal, so each call has to clear the cards
// of the one before.
TEST_F(KestCenterTest, ResultsTurnTheCardsByTheEnchantLevel)
{
    struct sCASE
    {
        int32_t nLevel;
        bool bSuccess;
        int nCards;
    } const kCases[] = {{3, true, 12},  {5, true, 9},  {7, true, 6},  {10, true, 3},
                        {3, false, 12}, {5, false, 9}, {7, false, 6}, {10, false, 3}};
    Connect();
    DealCards();
    Frame(0.1f, CardPoint(4), CCursor::PRIMARY_UP);
    ASSERT_EQ(m_kScene.GetChosenCard(), 4);
    // A fixed seed makes the choice of the other cards the same in each run.
    std::srand(20261216);
    for (const sCASE& kCase : kCases) {
        m_kSeam.kPartnerEnchantLevels[2] = kCase.nLevel;
        if (kCase.bSuccess)
            m_kScene.ShowSuccess(2);
        else
            m_kScene.ShowFail(2);
        EXPECT_EQ(SuccessCards(m_kScene), kCase.nCards) << "level " << kCase.nLevel << " success " << kCase.bSuccess;
        EXPECT_EQ(m_kScene.GetCard(4).bSuccess, kCase.bSuccess ? 1 : 0) << "level " << kCase.nLevel;
        EXPECT_EQ(m_kScene.GetResult(), kCase.bSuccess ? 1 : 0);
    }
    // A stat kind outside 0 to 3: 11 more on a success, 12 on a failure, whatever the level.
    m_kSeam.kPartnerEnchantLevels[0] = 10;
    // Level 10 would give 3 cards if kind 7 were read as kind 0. The chosen card and 11 others
    // make the 12.
    m_kScene.ShowSuccess(7);
    EXPECT_EQ(SuccessCards(m_kScene), 12);
    m_kScene.ShowFail(7);
    EXPECT_EQ(SuccessCards(m_kScene), 12);
}

TEST_F(KestCenterTest, AResultPlaysItsEffectAndSoundAndEndsAfterFiveSeconds)
{
    Connect();
    DealCards();
    m_kScene.ShowSuccess(1);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_RESULT);
    const PedestalPartner& kFirst = *m_kCopies[0];
    ASSERT_EQ(kFirst.kEffects.size(), 1u);
    EXPECT_EQ(kFirst.kEffects[0].kFile, "System\\Tactics_success.nif");
    EXPECT_FLOAT_EQ(kFirst.kEffects[0].fScale, 2.0f);
    EXPECT_EQ(kFirst.kEffects[0].dwAttach, 16u);
    EXPECT_TRUE(m_kCopies[1]->kEffects.empty());
    EXPECT_EQ(m_pSound->Plays("Enchant_Success.mp3"), 1);
    EXPECT_TRUE(m_kScene.GetAni(CKestCenter::ANI_SUCCESS_BANNER)->IsPlaying());

    Wait(4999);
    Frame(0.1f);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_RESULT);
    EXPECT_FALSE(m_kManager.IsInterfaceShown());
    // The result lasts until 5000 have passed, so 4999 is still inside and one more ends it.
    Wait(1);
    Frame(0.1f);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_TERMINAL);
    EXPECT_TRUE(m_kManager.IsInterfaceShown());

    m_kScene.ShowFail(1);
    EXPECT_EQ(kFirst.kEffects.back().kFile, "System\\Tactics_enchant_fail.nif");
    EXPECT_EQ(m_pSound->Plays("Enchant_Fail.mp3"), 1);
    // Adds the same effect as a failed result but with a sound of its own, and makes the third
    // effect in all: one success and two failures.
    m_kScene.PlayFailEffect();
    EXPECT_EQ(kFirst.kEffects.size(), 3u);
    EXPECT_EQ(kFirst.kEffects.back().kFile, "System\\Tactics_enchant_fail.nif");
    EXPECT_EQ(m_pSound->Plays("Tactics_Fail.wav"), 1);
}

TEST_F(KestCenterTest, TheSecondPartnerMovesAndShowsOnlyWithASelectedPartnerInTheEnchantWindow)
{
    m_kScene.Init();
    for (auto& pCopy : m_kCopies)
        pCopy->MarkLoaded();
    struct sCASE
    {
        bool bShown;
        bool bSelected;
        // True in the last case alone: the window open without a partner, or a partner selected
        // without the window, is not enough.
        bool bSecond;
    } const kCases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const sCASE& kCase : kCases) {
        if (kCase.bShown)
            OpenShown(WT_ENCHANT_TACTICS);
        else
            m_kManager.CloseWindow(WT_ENCHANT_TACTICS);
        m_kHooks.bEnchantPartnerSelected = kCase.bSelected;
        // Counts are taken anew for each case, so a case is judged by its own frame. The first
        // partner is updated whatever the window shows.
        const int nFirst = m_kCopies[0]->nUpdates;
        const int nSecond = m_kCopies[1]->nUpdates;
        const int nSecondDrawn = m_kCopies[1]->nRenders;
        Frame(0.1f);
        m_kScene.Render();
        EXPECT_EQ(m_kCopies[0]->nUpdates, nFirst + 1);
        EXPECT_EQ(m_kCopies[1]->nUpdates, nSecond + (kCase.bSecond ? 1 : 0)) << kCase.bShown << kCase.bSelected;
        EXPECT_EQ(m_kCopies[1]->nRenders, nSecondDrawn + (kCase.bSecond ? 1 : 0));
    }
}

TEST_F(KestCenterTest, ReturningToTheRoomClosesTheBags)
{
    m_kScene.Init();
    m_kWorld.kHits = {"ehchant_terminal"};
    Frame(0.1f, {500, 400}, CCursor::PRIMARY_UP);
    OpenShown(WT_INVENTORY, 0);
    OpenShown(WT_INVENTORY, 1);
    m_kScene.ReturnToRoom();
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM);
    EXPECT_FALSE(Shown(WT_INVENTORY, 0));
    EXPECT_FALSE(Shown(WT_INVENTORY, 1));
    ExpectValues(m_kCamera.Last("distance"), {2000.0f}, "the room view");
}

TEST_F(KestCenterTest, ExitPutsTheWorldBack)
{
    // Init saves this setting and switches it off, so the 1 found after the exit has been put back
    // from the saved value.
    g_pResist->m_Global.bAmbient = 1;
    m_kScene.Init();
    // Drops the calls that Init made, so the lists below hold those of the exit.
    m_kHooks.kCalls.clear();
    m_kSeam.kCalls.clear();
    m_kScene.Exit();

    EXPECT_EQ(g_nSceneMode, 0);
    // The last value is the pitch in radians: -90 degrees + 72 degrees = -18 degrees. The yaw
    // before it is half a turn.
    ExpectValues(m_kCamera.Last("reset"),
                 {1000.0f, 1.0f, 200000.0f, 45.0f, 0.0f, 0.0f, 0.0f, kPi, -kPi / 2.0f + 1.2566371f}, "reset");
    ExpectValues(m_kCamera.Last("range"), {250.0f, 1500.0f}, "the saved range");
    ExpectValues(m_kCamera.Last("pitch limit"), {-0.6108652f, 1.2217305f}, "pitch limits");
    ExpectValues(m_kCamera.Last("speeds"), {1.5f, 1.5f}, "speeds");
    EXPECT_EQ(g_pResist->m_Global.bAmbient, 1);
    EXPECT_EQ(g_bCharSound, 1) << "the voice option";
    EXPECT_EQ(m_pSound->Plays("Region.mp3"), 1);
    EXPECT_EQ(m_pSound->Music(), "Position.mp3");
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{"ShowPartnerLevelEffect", "DeleteTempCharacter copy 1",
                                                   "DeleteTempCharacter copy 2"}));
    // The scene lets go of the partner it has deleted, so a later look-up finds null and not a
    // dead pointer.
    EXPECT_EQ(m_kScene.GetPedestal(0), nullptr);
    EXPECT_EQ(m_kHooks.kCalls, (std::vector<std::string>{"SetMiniMapArrow 1", "RefreshSmallMap"}));
}

} // namespace
