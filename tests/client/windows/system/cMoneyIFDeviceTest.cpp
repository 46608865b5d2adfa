// A breakdown widget with its box drawn on the device over a cleared screen and read back: the box's
// picture around the line and each unit icon's picture at its place in the line.
#include "client/windows/system/cMoneyIF.h"

#include "client/ui/cString.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kBox = 0x2040C0;
constexpr uint32_t kTera = 0xC02020;
constexpr uint32_t kMega = 0x20C020;
constexpr uint32_t kBit = 0xC0C020;

class cMoneyIFDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [this](const char* pcName, uint32_t uColour) {
            WriteTgaOf(m_kFolder, pcName, 8, 8, [uColour](uint32_t, uint32_t) { return 0xFF000000u | uColour; });
        };
        Solid("Money\\Money_Box.tga", kBox);
        Solid("Money\\Money_Tera.tga", kTera);
        Solid("Money\\Money_Mega.tga", kMega);
        Solid("Money\\Money_Bit.tga", kBit);
        Solid("Money\\Event_Bit.tga", kBit);
        m_kHost.pSecondFont = &m_kFont;
        cString::CreateElementPools();
        cMoneyIF::CreateSharedSprites();
    }
    void TearDown() override
    {
        m_kMoney.Delete();
        cMoneyIF::DeleteSharedSprites();
        m_kHost.pSecondFont = nullptr;
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    cMoneyIF m_kMoney;
};

TEST_F(cMoneyIFDeviceTest, TheBoxAndEachUnitIconShowTheirPictures)
{
    constexpr int x = 100;
    constexpr int y = 100;
    m_kMoney.Init(cMoneyIF::DISPLAY_BREAKDOWN, sMONEY(1, 5, 20), true, 1.0f, 1.0f, 1.0f, 0, 9);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kMoney.Render(x, y); });
    ASSERT_NE(spPixels, nullptr);

    EXPECT_TRUE(PixelNear(*spPixels, x + 140, y + 18, kBox, 2)) << "the box's lower right";
    EXPECT_TRUE(PixelNear(*spPixels, x + 150, y + 10, 0x000000)) << "right of the box";

    // The icons stand where the line puts them: each element after the widths before it, 12 x 12 at
    // point size 9 (offset 9 / 6 - 1 = 0).
    const uint32_t auExpected[] = {kTera, kMega, kBit};
    int nRunning = x;
    int nIcon = 0;
    for (const cString::sELEMENT* pElement : m_kMoney.GetText()->GetElements()) {
        if (pElement->GetType() == cString::SPRITE) {
            ASSERT_LT(nIcon, 3);
            EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(nRunning + 6), static_cast<uint32_t>(y + 6),
                                  auExpected[nIcon], 2))
                << "icon " << nIcon << " at x " << nRunning;
            ++nIcon;
        }
        nRunning += pElement->m_nWidth;
    }
    EXPECT_EQ(nIcon, 3);
}

} // namespace
} // namespace test
