// The achievement window drawn on the device and read back: its frame at (150, 100), and in the list
// (at (340, 170) on the screen, rows 110 apart) a completed row as its background and an open row
// darker under its mask.
#include "AchieveTestSupport.h"

#include "client/windows/character/cAchieve.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kRowBack = 0x20C040;
constexpr uint32_t kRowUnderMask = 0x106020;  // the row's colour half covered by black

AchieveRow Feat(uint32_t nID)
{
    AchieveRow kRow;
    kRow.nID = nID;
    kRow.nType = 103;
    kRow.strName = L"Feat";
    return kRow;
}

class cAchieveDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Achieve\\Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "Achieve\\AchieveBG.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kRowBack; });
        WriteTgaOf(m_kFolder, "Achieve\\AchieveMask.tga", 16, 16, [](uint32_t, uint32_t) { return 0x80000000u; });
        m_pEvents = std::make_unique<GameEventRecorder>();
        m_pFixture = std::make_unique<AchieveWindowFixture>();
        m_pFixture->Start();
        m_pFixture->Tables({Feat(5), Feat(6)}, {5});
        m_pWindow = m_pFixture->Open();
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->SelectCategory(1, 1);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        if (m_pFixture != nullptr)
            m_pFixture->Stop();
        m_pFixture.reset();
        m_pEvents.reset();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    FakeMessageBoxes m_kMessages;
    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<AchieveWindowFixture> m_pFixture;
    cAchieve* m_pWindow = nullptr;
};

TEST_F(cAchieveDeviceTest, AnOpenAchievementIsDrawnDarkerUnderItsMask)
{
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 152, 102, kFrameBack, 2)) << "the window starts at (150, 100)";
    EXPECT_TRUE(PixelNear(*spPixels, 147, 102, 0x000000)) << "nothing left of it";
    EXPECT_TRUE(PixelNear(*spPixels, 340 + 200, 170 + 95, kRowBack, 2)) << "the completed row";
    EXPECT_TRUE(PixelNear(*spPixels, 340 + 200, 280 + 95, kRowUnderMask, 3)) << "the open row under its mask";
}

} // namespace
} // namespace test
