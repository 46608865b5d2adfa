// The talk scene drawn on Wine's device at 1024 x 768 and read back: the dim over the world, the black bar
// at the top and the text box over the bottom bar.
#include "SceneTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/world/scenes/cTalkScene.h"

#include "support/client/FakeWorld.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace scene_test;

namespace {

// Drives a real cTalkScene on the drawing device with test actors, so that its frames and camera
// placements can be checked. The scene takes its tables, strings, actors and interface manager
// from globals that SetUp fills first and TearDown puts back last.
class TalkSceneDeviceTest : public test::DeviceTest<test::FontTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        test::DeviceTest<test::FontTest, 1024, 768>::SetUp();
        SetSceneCharacters(m_kSeam, &m_kTamer, &m_kPartner);
        m_kReleases.KeepDeleted();
        // A failed or skipped base set-up stops here with m_pScene still null, and TearDown reads
        // that as nothing to undo.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTga("Scene\\Win.tga", 8, 8); // white
        cString::CreateElementPools();
        cStringParser::Create();
        // Speaker 0 and slot 0 name no actor, so this scene can be rendered without waiting for
        // models.
        CsSceneDataMng::sSCENE kScene = Scene(5, L"Title", 1, "", 7, 3);
        kScene.vecLine = {Line(0, {0}, 0, L"Nobody speaks.")};
        // Portrait slots 1 and 4 hold the tamer and the partner.
        CsSceneDataMng::sSCENE kPortraits = Scene(6, L"Faces", 1, "", 7, 4);
        kPortraits.vecLine = {Line(cTalkScene::kTamerActor,
                                   {cTalkScene::kTamerActor, 0, 0, cTalkScene::kPartnerActor, 0}, 0, L"Look.")};
        // Only the tamer gets an actor record. The partner has none, so its portrait distance has
        // to come from its model height.
        m_pTables = std::make_unique<SceneTables>(
            std::vector<CsSceneDataMng::sSCENE>{kScene, kPortraits},
            std::vector<CsSceneDataMng::sTARGET>{Actor(cTalkScene::kTamerActor, 80001, L"Me", 300.0f, 1.0f)});
        // The holds must be in place before the two Release calls below, which put the test's own
        // actors on the free lists for the scene to take.
        m_pTamerList = std::make_unique<FreeListHold<CsC_EventTamerObject>>(CsC_EventTamerObjectPool());
        m_pModelList = std::make_unique<FreeListHold<CsC_EventObject>>(CsC_EventObjectPool());
        CsC_EventTamerObjectPool().Release(&m_kTamerActor);
        CsC_EventObjectPool().Release(&m_kPartnerActor);
        m_pSavedManager = g_pGameIF;
        g_pGameIF = &m_kManager;
        m_pScene = std::make_unique<cTalkScene>();
        m_pScene->Init();
    }
    void TearDown() override
    {
        if (m_pScene != nullptr) {
            // The scene goes first, while the free lists, the tables and the string pools it works
            // with still exist.
            m_pScene.reset();
            m_pTamerList.reset();
            m_pModelList.reset();
            g_pGameIF = m_pSavedManager;
            g_nSceneMode = 0;
            m_pTables.reset();
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        test::DeviceTest<test::FontTest, 1024, 768>::TearDown();
    }

    test::FakeWorld m_kWorld;
    test::FakeWorldView m_kView;
    test::FakeCameraView m_kCamera;
    StandingCharacter m_kTamer{L"Hero", 80001, NiPoint3(0.0f, 0.0f, 0.0f)};
    StandingCharacter m_kPartner{L"Agu", 31001, NiPoint3(0.0f, 0.0f, 0.0f)};
    test::FakeCharacters m_kSeam;
    TestEventTamer m_kTamerActor;
    std::unique_ptr<FreeListHold<CsC_EventTamerObject>> m_pTamerList;
    std::unique_ptr<FreeListHold<CsC_EventObject>> m_pModelList;
    TestEventObject m_kPartnerActor;
    test::FakeWorldHost m_kReleases;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<SceneTables> m_pTables;
    std::unique_ptr<cTalkScene> m_pScene;
};

TEST_F(TalkSceneDeviceTest, TheDimTheTopBarAndTheTextBoxLieAtTheirPlaces)
{
    m_pScene->Start(5);
    ASSERT_TRUE(m_pScene->IsPlaying());
    // The background's green 0.8 is 204 of 255. At half strength that is 102, the middle of the 90
    // to 115 range expected at (500, 400).
    NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0.0f, 0.8f, 0.0f, 1.0f), [&] { m_pScene->Render(); });
    ASSERT_NE(spScreen, nullptr);
    struct sPOINT
    {
        uint32_t x;
        uint32_t y;
        int nGreenMin;
        int nGreenMax;
        // Red tells the white text box from the green world. The other points give 0 here, which
        // accepts any red.
        int nRedMin;
        const char* szWhat;
    } const kPoints[] = {
        {500, 60, 0, 8, 0, "the top bar (0 to 153) is black"},
        {500, 400, 90, 115, 0, "the world shows through the dim at half strength"},
        {500, 700, 240, 255, 240, "the text box (from 584) is drawn over the bottom bar"},
    };
    for (const sPOINT& kPoint : kPoints) {
        // The packed colour has red in bits 16 to 23 and green in bits 8 to 15.
        const uint32_t uRgb = test::RgbAt(*spScreen, kPoint.x, kPoint.y);
        const int r = int((uRgb >> 16) & 0xFF);
        const int g = int((uRgb >> 8) & 0xFF);
        EXPECT_GE(g, kPoint.nGreenMin) << kPoint.szWhat;
        EXPECT_LE(g, kPoint.nGreenMax) << kPoint.szWhat;
        EXPECT_GE(r, kPoint.nRedMin) << kPoint.szWhat;
    }
}

TEST_F(TalkSceneDeviceTest, ThePortraitsAreDrawnThroughSlotCameraElevenInTheirOrder)
{
    m_pScene->Start(6);
    ASSERT_TRUE(m_pScene->IsPlaying());
    ASSERT_NE(m_pScene->GetPortraitTarget(0), nullptr) << "the device makes 1024 x 768 targets";
    // Both actors have to be loaded before the Update, because the scene becomes ready only in an
    // update that finds every model there.
    m_kTamerActor.MarkLoaded();
    m_kPartnerActor.MarkLoaded();
    m_pScene->Update(0.1f);
    ASSERT_TRUE(m_pScene->IsReady());
    m_kView.kObject.bLoaded = true;
    // The returned picture is not needed: the fake camera records one placement for each portrait
    // drawn, in drawing order.
    DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { m_pScene->Render(); });
    // Slot 4 (the partner, turned 0.2) before slot 1 (the tamer, turned 0.4), each at its distance.
    ASSERT_EQ(m_kCamera.kPlacements.size(), 2u);
    EXPECT_FLOAT_EQ(m_kCamera.kPlacements[0].kPlacement.fYaw, 0.2f);
    // The partner's distance is the value PartnerPortraitDistance gives for a model height of 100.
    EXPECT_NEAR(m_kCamera.kPlacements[0].kPlacement.fDistance, 122.47f, 0.01f);
    EXPECT_FLOAT_EQ(m_kCamera.kPlacements[1].kPlacement.fYaw, 0.4f);
    // The tamer's distance is the 300 of its actor record.
    EXPECT_FLOAT_EQ(m_kCamera.kPlacements[1].kPlacement.fDistance, 300.0f);
    EXPECT_FLOAT_EQ(m_kCamera.kPlacements[1].kPlacement.fPitch, -0.3f);
    m_pScene->End();
}

} // namespace
