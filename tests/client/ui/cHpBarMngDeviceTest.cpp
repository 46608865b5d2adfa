// The window manager's overlays on the device: two overlapping HP bars at different depths and a balloon,
// drawn by cGameInterface::Render and read back with the near bar over the far one.
#include "support/ui/DeviceTestSupport.h"
#include "GameInterfaceTestSupport.h"

#include "client/ui/cHpBarMng.h"
#include "client/ui/cTalkBalloon.h"

#include "support/client/FakeWorldView.h"

#include <filesystem>

namespace test {
namespace {

constexpr uint32_t kFar = 1;
constexpr uint32_t kNear = 2;
constexpr uint32_t kShop = 3;

class cHpBarMngDeviceTest : public DeviceTest<GameInterfaceTest> {
protected:
    void SetUp() override
    {
        DeviceTest<GameInterfaceTest>::SetUp();
        for (const char* pcFolder : {"HpBar", "TargetWindow", "Balloone"})
            std::filesystem::create_directories(m_kFolder.Path() / pcFolder);
        auto solid = [](uint32_t uColor) { return [uColor](uint32_t, uint32_t) { return uColor; }; };
        WriteTgaOf(m_kFolder, "HpBar/Hp_Bar.tga", 4, 4, solid(0x00000000u));  // a clear frame
        WriteTgaOf(m_kFolder, "TargetWindow/MonsterBar.tga", 4, 4, solid(0xFFFF0000u));
        WriteTgaOf(m_kFolder, "TargetWindow/Dsbar2.tga", 4, 4, solid(0xFF00FF00u));
        for (const char* pcPiece : {"Balloone/Balloone5_1.tga", "Balloone/Balloone5_2.tga", "Balloone/Balloone5_3.tga"})
            WriteTgaOf(m_kFolder, pcPiece, 4, 4, solid(0xFFFFFFFFu));  // a sign drawn in the same frame
        m_pResist->m_Global.bGauges = 1;
        // The fake projection: the anchor's (x, y) on screen, depth from its height above the ground.
        m_kView.fnProject = [](const NiPoint3& p) { return NiPoint3(p.x, p.y, p.z / 1000.0f); };
        Put(kFar, 100.0f, 100.0f, 700.0f);
        Put(kNear, 120.0f, 102.0f, 100.0f);
        Put(kShop, 400.0f, 400.0f, 100.0f);
    }
    void TearDown() override
    {
        // The bars' and balloons' textures go before the device does.
        DestroyHpBarMng();
        DestroyTalkBalloon();
        DeviceTest<GameInterfaceTest>::TearDown();
    }
    void Put(uint32_t nID, float x, float y, float fHeight)
    {
        UI::sWORLD_OBJECT& kObject = m_kView.Object(UI::OBJECT_CHARACTER, nID);
        kObject.nClassID = 15;
        kObject.kPos = {x, y, 0.0f};
        kObject.fHeight = fHeight;
        kObject.bLoaded = kObject.bRender = true;
        kObject.fHpRatio = 1.0f;
        kObject.fDsRatio = 1.0f;
    }

    FakeWorldView m_kView;
};

TEST_F(cHpBarMngDeviceTest, TheNearBarCoversTheFarOneWhereTheyOverlap)
{
    g_pHpBarMng->Add(0, kFar);   // red fill 75-125 x 101-105, depth 0.723
    g_pHpBarMng->Add(2, kNear);  // green fill 95-145 x 103-107, depth 0.123
    sBALLOON* pSign = g_pTalkBalloon->SetBalloon(4, kShop, L"", true, UI::OBJECT_SHOP, sBALLOON::kNoExpiry);
    ASSERT_NE(pSign, nullptr);
    pSign->fAlpha = 1.0f;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 80, 102, 0xFA0000, 2)) << "the far bar alone";
    EXPECT_TRUE(PixelNear(*spPixels, 140, 106, 0x00FA00, 2)) << "the near bar alone";
    EXPECT_TRUE(PixelNear(*spPixels, 110, 104, 0x00FA00, 2)) << "the near bar over the far one";
}

} // namespace
} // namespace test
