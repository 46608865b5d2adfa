// The boss scene: the portrait row, the warning and emergency states with the music they duck and give
// back, the gate's close-up model and its camera, and the region music after a boss is gone.
#include "client/windows/hud/cBossScene.h"

#include "BossSceneTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/IWorldView.h"
#include "engine/main/scene/NiCamera.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives one boss scene through fake world, portrait, character and sound objects and checks what
// it asks of them, without reading any pixels. A call such as BossAppear or BossGate changes the
// scene, Update then moves its clock, and the tests compare the scene's state with what the fakes
// recorded. The close-up tests add a fake camera and world view and keep a frame of the recording
// renderer open around Render. The last test needs none of this and checks how a model's radius
// picks a height and distance.
constexpr uint32_t kSmall = 1002;  // grade 2
constexpr uint32_t kBoss = 1004;   // grade 4
constexpr uint32_t kOther = 1006;  // grade 6
constexpr int32_t kBossModel = 54004;

class cBossSceneTest : public test::FontTest {
protected:
    // The region music is named before the scene is created, so a test that ends with the region's
    // track has a name to find.
    void SetUp() override
    {
        FontTest::SetUp();
        m_kRegion.szRegionMusic = "Region.mp3";
        m_kScene.Create();
    }
    void TearDown() override
    {
        // Entries and the gate model are given back through the world hooks, so this runs while
        // the fakes and the base fixture are still up.
        m_kScene.ClearBossEntries();
        FontTest::TearDown();
    }
    // Advances the scene in fixed steps: Frames(6.0f) makes twelve updates of 0.5. The small
    // tolerance keeps rounding in the summed time from adding one more step, which would push a
    // test past the six-second limit. A time that is no multiple of the step is overshot.
    void Frames(float fSeconds, float fStep = 0.5f)
    {
        for (float t = 0.0f; t < fSeconds - 1e-4f; t += fStep)
            m_kScene.Update(fStep);
    }
    // Reads the text the portrait's count label holds, not the stored number. An ID without an
    // entry makes at() throw, which fails the test.
    std::wstring CountText(uint32_t nMonsterID) const
    {
        return m_kScene.GetEntries().at(nMonsterID).pCount->GetInfo().GetText();
    }

    test::MonsterSkillTable m_kMonsters{{}, {}, {test::BossMonster(kSmall, 54002, 2), test::BossMonster(kBoss, kBossModel, 4),
                                                 test::BossMonster(kOther, 54006, 6)}};
    test::FakeWorldHost m_kWorld;
    test::PortraitMaker m_kPortraits{m_kWorld};
    test::FakeCharacters m_kRegion; // the player's region music
    test::BossSound m_kSound;
    // Declared last so that it is destroyed first, while the monster table, world, portrait maker
    // and sound are still alive.
    cBossScene m_kScene;
};

TEST_F(cBossSceneTest, AGradeTwoBossComingOutAddsItsPortraitButNoWarning)
{
    m_kScene.BossAppear(kSmall, 7, 5);
    ASSERT_EQ(m_kScene.GetEntries().count(kSmall), 1u);
    EXPECT_EQ(m_kWorld.kPortraitsAsked, std::vector<uint32_t>{54002});
    EXPECT_EQ(CountText(kSmall), L"5");
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_NONE);
    EXPECT_EQ(m_kSound.Plays("Warning.wav"), 0);
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.6f);
}

TEST_F(cBossSceneTest, ABossComingOutWarnsSixSecondsWithTheMusicDucked)
{
    m_kScene.BossAppear(kBoss, 7, 3);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_ALARM);
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.1f) << "min(0.6, 0.1)";
    EXPECT_EQ(m_kSound.Plays("System\\Warning.wav"), 1);

    Frames(6.0f);
    // The limit is strict: after exactly 6.0 seconds the alarm still holds, and the next 0.1 ends
    // it.
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_ALARM) << "six seconds are not yet past";
    m_kScene.Update(0.1f);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_NONE);
    // The volume is back at 0.6 in the same update that ends the alarm.
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.6f) << "faded back to the saved volume";
    EXPECT_EQ(m_kScene.GetRedLight().GetColor().a, 0.0f);
}

TEST_F(cBossSceneTest, WithTheOptionOffABossComingOutDoesNotWarn)
{
    m_kSound.Settings().m_Global.nBossNotice = 0;
    m_kScene.BossAppear(kOther, 7, 3);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_NONE);
    EXPECT_EQ(m_kSound.Plays("Warning.wav"), 0);
}

TEST_F(cBossSceneTest, ATimedWarningLastsItsTime)
{
    m_kScene.StartWarning(2000.0f);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_ALARM);
    // The time is given in milliseconds but the clock counts seconds towards the same limit of
    // six, so 2000 starts it at 6 - 2 = 4. The updates below bring it to 5.9, still warning, and
    // then to 6.1, which ends it.
    EXPECT_FLOAT_EQ(m_kScene.GetWarningTime(), 4.0f);
    m_kScene.Update(1.9f);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_ALARM);
    m_kScene.Update(0.2f);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_NONE);
}

TEST_F(cBossSceneTest, ThePulseRisesToOneAndFallsBack)
{
    m_kScene.StartWarning(6000.0f);
    m_kScene.Update(0.5f);
    // The pulse moves 0.6 in half a second. From 0.6 the second step would reach 1.2 but stops at
    // 1.0 and turns, so the third gives 1.0 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(m_kScene.GetPulse(), 0.6f);
    EXPECT_FLOAT_EQ(m_kScene.GetRedLight().GetColor().a, 0.6f);
    m_kScene.Update(0.5f);
    EXPECT_FLOAT_EQ(m_kScene.GetPulse(), 1.0f);
    m_kScene.Update(0.5f);
    EXPECT_FLOAT_EQ(m_kScene.GetPulse(), 0.4f);
}

TEST_F(cBossSceneTest, ABossGateShowsTheBossOutPlaysItsMusicAndLoadsTheCloseUp)
{
    m_kScene.AddBossEntry(kBoss, 9, 4);
    m_kScene.BossGate(kBoss, 77);
    // The gate overwrites the count of 4 with 0, and the label shows a word in place of a number.
    EXPECT_EQ(m_kScene.GetEntries().at(kBoss).nCount, 0);
    EXPECT_EQ(CountText(kBoss), TranslateKorToEng(L"출현"));
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_EMERGENCY);
    EXPECT_TRUE(m_kScene.IsGateOpen());
    EXPECT_EQ(m_kSound.Music(), "Duza_Duduvuv_ezerera_rozivi.ra3");
    EXPECT_EQ(m_kSound.Plays("System\\Warning.wav"), 1);
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.1f);
    ASSERT_NE(m_kScene.GetBossModel(), nullptr);
    EXPECT_EQ(m_kWorld.kLoaded, std::vector<CsC_Object*>{m_kScene.GetBossModel()})
        << "the model goes to the loader through the world hooks";

    // The pointer is kept because the second gate changes what GetBossModel returns. Afterwards it
    // is only compared, as the object has been handed over for deletion.
    CsC_AvObject* pModel = m_kScene.GetBossModel();
    m_kScene.BossGate(kBoss, 77);
    EXPECT_EQ(m_kWorld.kDeleted, std::vector<CsC_AvObject*>{pModel}) << "a second gate replaces the model";
    m_kScene.ClearBossEntries();
    EXPECT_EQ(m_kScene.GetBossModel(), nullptr);
    EXPECT_EQ(m_kWorld.kDeleted.size(), 2u);
}

TEST_F(cBossSceneTest, WithTheOptionOffABossGateStillEndsAfterSixSecondsAndGivesTheMusicBack)
{
    m_kSound.Settings().m_Global.nBossNotice = 0;
    m_kScene.BossGate(kBoss, 1);
    EXPECT_EQ(m_kScene.GetWarningState(), cBossScene::WARNING_NONE);
    EXPECT_TRUE(m_kScene.IsGateOpen());
    // The option silences the warning state but not the ducking, so the gate has to run its own
    // six seconds or the music would stay at 0.1.
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.1f);
    Frames(6.0f);
    EXPECT_TRUE(m_kScene.IsGateOpen());
    m_kScene.Update(0.1f);
    EXPECT_FALSE(m_kScene.IsGateOpen());
    EXPECT_FLOAT_EQ(m_kSound.MusicVolume(), 0.6f);
}

TEST_F(cBossSceneTest, AGateForAMonsterThatIsNoBossOnlyMarksItOut)
{
    m_kScene.BossGate(kSmall, 1);
    // No entry was added beforehand: the gate itself creates one, with count 0.
    EXPECT_EQ(m_kScene.GetEntries().at(kSmall).nCount, 0);
    EXPECT_FALSE(m_kScene.IsGateOpen());
    EXPECT_EQ(m_kScene.GetBossModel(), nullptr);
    EXPECT_TRUE(m_kSound.Music().empty());
    EXPECT_TRUE(m_kScene.HasAppearedBoss());
}

TEST_F(cBossSceneTest, RemovingABossPlaysTheRegionMusicAgain)
{
    m_kScene.BossGate(kBoss, 1);
    // The gate had started the boss's own track, so the region's track below proves a switch back.
    m_kScene.RemoveBossEntry(kBoss);
    EXPECT_EQ(m_kScene.GetEntries().count(kBoss), 0u);
    EXPECT_EQ(m_kSound.Music(), "Region.mp3");
    EXPECT_FALSE(m_kScene.HasAppearedBoss());
    ASSERT_EQ(m_kWorld.kPortraitsReleased.size(), 1u);
}

TEST_F(cBossSceneTest, CountsFiveNoneAndTwoDrawTwoPortraitsFromTheRight)
{
    m_kScene.AddBossEntry(kSmall, 1, 5);
    m_kScene.AddBossEntry(kBoss, 1, 0);
    m_kScene.AddBossEntry(kOther, 1, 2);
    const auto kPlaces = m_kScene.GetRowPlaces();
    ASSERT_EQ(kPlaces.size(), 2u);
    // The boss with count 0 gets no place. The other two stand 37 pixels apart, in ascending ID
    // order from the right.
    EXPECT_EQ(kPlaces[0], std::make_pair(kSmall, g_nScreenWidth - 230));
    EXPECT_EQ(kPlaces[1], std::make_pair(kOther, g_nScreenWidth - 267));
    EXPECT_TRUE(m_kScene.HasAppearedBoss());
}

TEST_F(cBossSceneTest, ACountChangesOnlyWhenItDiffersAndAnExistingEntryKeepsItsPortrait)
{
    m_kScene.AddBossEntry(kSmall, 1, 5);
    m_kScene.AddBossEntry(kSmall, 2, 4);
    EXPECT_EQ(m_kWorld.kPortraitsAsked.size(), 1u);
    // Adding the same monster again updates only the count, from 5 to 4. The value stays at the
    // first call's 1 and no second portrait is asked for.
    EXPECT_EQ(m_kScene.GetEntries().at(kSmall).nValue, 1u);
    EXPECT_EQ(CountText(kSmall), L"4");
    // An ID without an entry yields null and creates nothing to return.
    EXPECT_EQ(m_kScene.SetBossCount(4242, 1), nullptr);
}

TEST_F(cBossSceneTest, ClearingReleasesEveryPortraitReference)
{
    m_kScene.AddBossEntry(kSmall, 1, 5);
    m_kScene.AddBossEntry(kBoss, 1, 0);
    m_kScene.AddBossEntry(kOther, 1, 2);
    m_kScene.ClearBossEntries();
    EXPECT_TRUE(m_kScene.GetEntries().empty());
    EXPECT_EQ(m_kWorld.kPortraitsReleased.size(), 3u);
    EXPECT_FALSE(m_kScene.HasAppearedBoss());
}

// The close-up over a loaded model drawn in a frame of the recording renderer: slot camera 12 turned, then
// placed beside the model; the model and its effects drawn with it over a cleared depth buffer.
class cBossSceneCloseUpTest : public cBossSceneTest {
protected:
    void SetUp() override
    {
        cBossSceneTest::SetUp();
        m_kCamera.pSubCamera = m_pSlot;
        // The turned camera looks along (0.6, 0.8, 0).
        NiMat3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.6f, 0.8f, 0.0f));  // direction
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));  // up
        kRotate.SetCol(2, NiPoint3(0.8f, -0.6f, 0.0f)); // right
        m_spCamera->SetRotate(kRotate);
        m_spCamera->SetTranslate(NiPoint3(5.0f, 6.0f, 7.0f));
        // Update carries the new rotation and position into the camera's world transform.
        m_spCamera->Update(0.0f);
        m_kCamera.pPlacedCamera = m_spCamera;
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
        // A camera unlike the close-up's, so the tests can tell whether Render put it back.
        m_spRenderer->SetCameraData(kScreenEye, NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                                    NiPoint3(1.0f, 0.0f, 0.0f), NiFrustum(0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 10.0f, true),
                                    NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    }
    void TearDown() override
    {
        // Closes in the reverse order of SetUp: the render target group first, then the frame
        // around it.
        m_spRenderer->EndRenderTargetGroup();
        m_spRenderer->EndFrame();
        cBossSceneTest::TearDown();
    }
    // A gate's model standing at (300, -200, 40), facing 1.2, scale 2, model height 120: its square of
    // half size 50 has a bounding radius of about 141 (height 150, distance 800).
    CsC_AvObject* OpenGateWithModel(bool bLoaded)
    {
        m_kScene.BossGate(kBoss, 1);
        CsC_AvObject* pModel = m_kScene.GetBossModel();
        if (pModel == nullptr)
            return nullptr;
        pModel->SetPos(300.0f, -200.0f, 40.0f);
        pModel->SetRotation(1.2f);
        pModel->SetScale(2.0f);
        pModel->m_fModelHeight = 120.0f;
        // Without this delivery the model exists but counts as still loading.
        if (bLoaded)
            test::DeliverModel(*pModel, test::SquareModel(50.0f, NiColor(1.0f, 0.5f, 0.0f)));
        return pModel;
    }

    const NiPoint3 kScreenEye{1.0f, 2.0f, 3.0f};
    test::FakeWorldView m_kView;
    test::FakeCameraView m_kCamera;
    // A made-up address with no object behind it: it may be passed on and compared, never
    // dereferenced.
    CsGBSubCamera* const m_pSlot = reinterpret_cast<CsGBSubCamera*>(0x2000);
    NiPointer<NiCamera> m_spCamera = new NiCamera;
};

TEST_F(cBossSceneCloseUpTest, SlotCameraTwelveStandsBesideTheModelAndTheRenderersCameraComesBack)
{
    CsC_AvObject* pModel = OpenGateWithModel(true);
    ASSERT_NE(pModel, nullptr);
    ASSERT_TRUE(pModel->IsLoaded());
    // Drops the calls made by SetUp, including its own SetCameraData, so the counts below belong
    // to Render alone.
    m_spRenderer->m_kCalls.clear();
    m_kScene.Render();

    EXPECT_EQ(m_kCamera.kSubCameraSlots, std::vector<int32_t>{12});
    ASSERT_EQ(m_kCamera.kPlacements.size(), 2u) << "turned to learn its direction, then placed";
    for (const auto& kPlaced : m_kCamera.kPlacements) {
        EXPECT_EQ(kPlaced.pCamera, m_pSlot);
        EXPECT_FLOAT_EQ(kPlaced.kPlacement.fYaw, 1.2f - 0.7f);
        EXPECT_FLOAT_EQ(kPlaced.kPlacement.fPitch, -0.05f);
        EXPECT_FALSE(kPlaced.kPlacement.bLookAlong);
        EXPECT_FLOAT_EQ(kPlaced.kPlacement.fDistance, 800.0f);
        EXPECT_FLOAT_EQ(kPlaced.kPlacement.fAspectWidth, 1024.0f);
        EXPECT_FLOAT_EQ(kPlaced.kPlacement.fAspectHeight, 768.0f);
    }
    // Shift (tan(0.27) x 800 + 240 x 0.55) x (1024 / 768 x 0.625) = 294.505 along (0.6, 0.8, 0).
    const NiPoint3& kTarget = m_kCamera.kPlacements[1].kPlacement.kTarget;
    // The shift is taken off along the view direction: 300 - 176.7 = 123.3 for x and -200 - 235.6
    // = -435.6 for y. That direction is known only after the first placement, hence the two
    // placements.
    EXPECT_NEAR(kTarget.x, 300.0f - 0.6f * 294.505f, 0.01f);
    EXPECT_NEAR(kTarget.y, -200.0f - 0.8f * 294.505f, 0.01f);
    // The model's own height of 40, plus 150 chosen by its radius, plus a fixed 10.
    EXPECT_NEAR(kTarget.z, 40.0f + 150.0f + 10.0f, 0.01f);

    ASSERT_EQ(m_kView.kPreviewDraws.size(), 1u);
    EXPECT_EQ(m_kView.kPreviewDraws[0].pObject, pModel);
    EXPECT_EQ(m_kView.kPreviewDraws[0].eMode, UI::ePREVIEW_DRAW::WITH_VALUE);
    EXPECT_TRUE(m_kView.kPreviewDraws[0].bEffects) << "the gate effects with the model";
    EXPECT_EQ(m_spRenderer->CallCount("Do_ClearBuffer"), 1u);
    EXPECT_EQ(m_spRenderer->m_uiLastClearFlags, NiRenderer::CLEAR_ZBUFFER) << "only the depth buffer";
    EXPECT_EQ(m_spRenderer->CallCount("Do_SetCameraData"), 2u) << "the close-up camera, then the one before";
    EXPECT_EQ(m_spRenderer->m_kCamera.location, kScreenEye);
    EXPECT_EQ(m_spRenderer->m_kCamera.direction, NiPoint3(0.0f, 0.0f, 1.0f));
}

TEST_F(cBossSceneCloseUpTest, NothingIsDrawnBeforeTheModelLoadsOrWithoutTheSlotCamera)
{
    OpenGateWithModel(false);
    m_kScene.Render();
    EXPECT_TRUE(m_kCamera.kPlacements.empty()) << "a model still loading";
    EXPECT_TRUE(m_kView.kPreviewDraws.empty());

    // Removes the unloaded model so that the second case differs only in the absent slot camera.
    m_kScene.ClearBossEntries();
    m_kCamera.pSubCamera = nullptr;
    OpenGateWithModel(true);
    m_spRenderer->m_kCalls.clear();
    m_kScene.Render();
    EXPECT_TRUE(m_kCamera.kPlacements.empty()) << "no game camera";
    EXPECT_TRUE(m_kView.kPreviewDraws.empty());
    EXPECT_EQ(m_spRenderer->CallCount("Do_ClearBuffer"), 0u);
    EXPECT_EQ(m_spRenderer->m_kCamera.location, kScreenEye);
}

TEST(cBossSceneCloseUp, TheModelRadiusChoosesHeightAndDistance)
{
    const struct
    {
        float fRadius;
        float fHeight;
        float fDistance;
    } kCases[] = {{0.0f, 100, 400},    {119.9f, 100, 400},  {120.0f, 150, 800},   {499.0f, 170, 800},
                  {600.0f, 400, 1500}, {899.0f, 500, 1800}, {1799.0f, 600, 2200}, {1800.0f, 900, 2400}};
    // Each limit belongs to the upper range: 119.9 still gives 100 and 400, while 120 gives 150
    // and 800. Height and distance change at different radii, as 120 and 499 share a distance but
    // not a height.
    for (const auto& kCase : kCases) {
        // Both start at zero, a value no row expects, so an output left unwritten fails.
        float fHeight = 0.0f;
        float fDistance = 0.0f;
        cBossScene::GetCloseUpPlace(kCase.fRadius, fHeight, fDistance);
        EXPECT_EQ(fHeight, kCase.fHeight) << kCase.fRadius;
        EXPECT_EQ(fDistance, kCase.fDistance) << kCase.fRadius;
    }
}

} // namespace
