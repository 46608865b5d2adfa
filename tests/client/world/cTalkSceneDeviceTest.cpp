// The talk scene drawn on Wine's device at 1024 x 768 and read back: the dim over the world, the black bar
// at the top and the text box over the bottom bar.
#include "SceneTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cStringParser.h"
#include "client/world/cTalkScene.h"

#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldViewHooks.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scene_test;

namespace {

// Each test gets one cTalkScene over tables that hold a single scene, number 5, with one line of
// text. The game interface pointer is exchanged for the fixture's own manager while the scene
// exists.
class TalkSceneDeviceTest : public test::DeviceTest<test::FontTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        test::DeviceTest<test::FontTest, 1024, 768>::SetUp();
        // When the base set-up fails or skips, nothing below is made and m_pScene stays null.
        // TearDown relies on that to know what there is to undo.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTga("Scene\\Win.tga", 8, 8); // white
        cStringParser::Create();
        CsSceneDataMng::sSCENE kScene = Scene(5, L"Title", 1, "", 7, 3);
        kScene.vecLine = {Line(0, {0}, 0, L"Nobody speaks.")};
        m_pTables = std::make_unique<SceneTables>(std::vector<CsSceneDataMng::sSCENE>{kScene},
                                                  std::vector<CsSceneDataMng::sTARGET>{});
        m_pSavedManager = g_pGameIF;
        g_pGameIF = &m_kManager;
        m_pScene = std::make_unique<cTalkScene>();
        m_pScene->Init();
    }
    void TearDown() override
    {
        if (m_pScene != nullptr) {
            // The scene goes first, while the interface pointer, the tables and the string parser
            // it was made over are still there. Only then are those put back or released.
            m_pScene.reset();
            g_pGameIF = m_pSavedManager;
            // The scene mode is a global, so it is cleared here to keep a scene still playing at
            // the end of one test from reaching the next.
            g_nSceneMode = 0;
            m_pTables.reset();
            cStringParser::Destroy();
        }
        test::DeviceTest<test::FontTest, 1024, 768>::TearDown();
    }

    test::FakeWorld m_kWorld;
    test::FakeWorldViewHooks m_kView;
    SceneCharacterSeam m_kSeam{nullptr, nullptr};
    ReleaseRecorder m_kReleases;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<SceneTables> m_pTables;
    std::unique_ptr<cTalkScene> m_pScene;
};

TEST_F(TalkSceneDeviceTest, TheDimTheTopBarAndTheTextBoxLieAtTheirPlaces)
{
    m_pScene->Start(5);
    ASSERT_TRUE(m_pScene->IsPlaying());
    // The frame is cleared to pure green at 0.8, which is 204 of 255. Dimmed to half it reads
    // about 102, inside the limits 90 to 115 below.
    NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0.0f, 0.8f, 0.0f, 1.0f), [&] { m_pScene->Render(); });
    ASSERT_NE(spScreen, nullptr);
    struct sPOINT
    {
        uint32_t x;
        uint32_t y;
        int nGreenMin;
        int nGreenMax;
        // Only a lower limit is kept for red. The green background has none, so 240 in both
        // channels tells the white text box from the world behind it, and 0 leaves red unchecked.
        int nRedMin;
        const char* szWhat;
    } const kPoints[] = {
        {500, 60, 0, 8, 0, "the top bar (0 to 153) is black"},
        {500, 400, 90, 115, 0, "the world shows through the dim at half strength"},
        {500, 700, 240, 255, 240, "the text box (from 584) is drawn over the bottom bar"},
    };
    for (const sPOINT& kPoint : kPoints) {
        const uint32_t uRgb = test::RgbAt(*spScreen, kPoint.x, kPoint.y);
        const int r = int((uRgb >> 16) & 0xFF);
        const int g = int((uRgb >> 8) & 0xFF);
        EXPECT_GE(g, kPoint.nGreenMin) << kPoint.szWhat;
        EXPECT_LE(g, kPoint.nGreenMax) << kPoint.szWhat;
        EXPECT_GE(r, kPoint.nRedMin) << kPoint.szWhat;
    }
}

} // namespace
