// The partner status window's element and stats tabs drawn on a device with a stencil buffer and read
// back: a gauge at half its value shows its left half only, and the radar's red polygon blends over the
// white one.
#include "PelkoStatusTestSupport.h"

#include "support/TempDir.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <cstring>
#include <memory>

namespace test {
namespace {

constexpr uint32_t kElementBack = 0x2050A0;
constexpr uint32_t kGaugeColour = 0xE0C020;
constexpr uint32_t kStatsBack = 0x204060;

class cPelkoStatusChipDeviceTest : public DeviceTest<FontTest, 1024, 768, true> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768, true>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "PelkoStatus\\Element\\NimbEle_Window.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kElementBack; });
        // The gauges are stencil sprites, read from the game's own interface folder below the current one.
        WriteTgaOf(m_kFolder, "Data\\Interface\\PelkoStatus\\Element\\chip_guage.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kGaugeColour; });
        WriteTgaOf(m_kFolder, "PelkoStatus\\Element\\chip_lens.tga", 16, 16, [](uint32_t, uint32_t) { return 0u; });
        WriteTgaOf(m_kFolder, "PelkoStatus\\Nimb_Ability.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kStatsBack; });
        m_pWorld = std::make_unique<PelkoDeviceWorld>(kChipForm);
        ScopedCurrentDirectory kCwd(m_kFolder.Path());
        m_pWindow = &m_pWorld->MakeWindow();
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWorld.reset();
        DeviceTest<FontTest, 1024, 768, true>::TearDown();
    }
    NiPixelDataPtr Draw(int nTab)
    {
        m_pWindow->SelectTab(nTab);
        float fElapsed = 0.0f;
        m_pWindow->Update(&fElapsed);
        return DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    }
    CPelkoUser& Partner() { return m_pWorld->Partner(); }

    std::unique_ptr<PelkoDeviceWorld> m_pWorld;
    cPelkoStatus* m_pWindow = nullptr;
};

TEST_F(cPelkoStatusChipDeviceTest, AHalfGaugeShowsItsLeftHalf)
{
    const uint16_t anWords[3] = {5000, 0, 0};  // attribute 2 at half; the partner's own is 3
    uint8_t abBytes[6];
    std::memcpy(abBytes, anWords, sizeof(abBytes));
    Partner().SetStartValues(abBytes);
    NiPixelDataPtr spPixels = Draw(cPelkoStatus::TAB_ELEMENT);
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    const CsPoint kGauge = AttributeGaugeAt(2);
    const uint32_t x = static_cast<uint32_t>(kRoot.x + kGauge.x);
    const uint32_t y = static_cast<uint32_t>(kRoot.y + kGauge.y + 2);
    int nShown = 0;
    for (uint32_t i = 0; i < 42; ++i)
        if (PixelNear(*spPixels, x + i, y, kGaugeColour, 8))
            ++nShown;
    EXPECT_EQ(nShown, 21) << "5000 of 10000: 21 of 42 pixels";
    EXPECT_TRUE(PixelNear(*spPixels, x + 2, y, kGaugeColour, 8)) << "the left half";
    EXPECT_TRUE(PixelNear(*spPixels, x + 19, y, kGaugeColour, 8));
    EXPECT_TRUE(PixelNear(*spPixels, x + 23, y, kElementBack, 8)) << "the right half shows the background";
    EXPECT_TRUE(PixelNear(*spPixels, x + 40, y, kElementBack, 8));
}

TEST_F(cPelkoStatusChipDeviceTest, TheRedPolygonBlendsOverTheWhiteOne)
{
    // The form's bases: attack 700, critical 2000 and evasion 3000 reach their axes' ends, defence 40 half
    // of its axis. The current defence and evasion stand at the centre, the rest at their bases.
    CPelkoUser::sUSER_STAT& kStat = *Partner().GetUserStat();
    kStat.SetValue(1, 700);
    kStat.SetValue(2, 40 - 50);
    kStat.SetValue(3, 2000);
    kStat.SetValue(4, 3000 - 7000);
    kStat.SetAttackSpeed(1500);
    NiPixelDataPtr spPixels = Draw(cPelkoStatus::TAB_STATS);
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    const uint32_t cx = static_cast<uint32_t>(kRoot.x + 251);
    const uint32_t cy = static_cast<uint32_t>(kRoot.y + 162);
    // Between the defence and evasion vertices: white only, at 0.9 over the background.
    EXPECT_TRUE(PixelNear(*spPixels, cx + 11, cy + 16, 0xE9ECEF, 10)) << "0.9 white over the background";
    // Between the attack and critical vertices: the red half over the white.
    EXPECT_TRUE(PixelNear(*spPixels, cx + 11, cy - 22, 0xF47678, 10)) << "0.5 red over that";
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kRoot.x + 20), static_cast<uint32_t>(kRoot.y + 290), kStatsBack, 8)) << "outside the radar";
}

} // namespace
} // namespace test
