// The option page frame drawn on the device and read back: the list of an open combo is drawn after every
// row, so it covers the combo of the row below, which shows where the list is closed.
#include "OptionTestSupport.h"

#include "support/ui/DeviceTestSupport.h"

#include "client/ui/cComboBox.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

constexpr uint32_t kPageColour = 0x203060;
constexpr uint32_t kHeadColour = 0x20C040;
constexpr uint32_t kListColour = 0xC02020;

class OptionBaseDeviceTest : public DeviceTest<OptionTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<OptionTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [this](const std::string& kName, uint32_t uColour) {
            WriteTgaOf(m_kFolder, kName, 16, 16, [uColour](uint32_t, uint32_t) { return 0xFF000000u | uColour; });
        };
        Solid("MainOption\\Base\\Win.tga", kPageColour);
        Solid("Control_G\\ComboBox\\Combo.tga", kHeadColour);
        for (int i = 1; i <= 9; ++i)
            Solid("Control_G\\Popup\\NDlg" + std::to_string(i) + ".tga", kListColour);
    }
    void TearDown() override
    {
        // The page's pictures go while their device lives.
        cGameInterface::DestroyGameIF();
        DeviceTest<OptionTest, 1024, 768>::TearDown();
    }
};

TEST_F(OptionBaseDeviceTest, AnOpenListCoversTheRowBelow)
{
    constexpr const wchar_t* kTexts[] = {L"사용 안함", L"사용"};
    constexpr float kColours[][3] = {{0.98f, 0.98f, 0.98f}, {0.98f, 0.98f, 0.98f}};
    constexpr int kValues[] = {0, 1};
    StubOptionPage::s_fnFill = [&](cOptionBase& kPage) {
        for (int i = 0; i < 3; ++i)
            kPage.AddTitle(L"기타사항", 0);
        kPage.AddCombo(L"소리", 2, kTexts, kColours, kValues, 1, 3);
        kPage.AddCombo(L"소리", 2, kTexts, kColours, kValues, 1, 4);
    };
    StubOptionPage* pPage = Open<StubOptionPage>();
    ASSERT_NE(pPage, nullptr);
    NiPixelDataPtr spClosed = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pPage] { pPage->Render(); });
    ASSERT_NE(spClosed, nullptr);
    // Row 4's combo head, right of its text: 180 into the head, halfway down.
    const CsPoint kRow4 = pPage->FindCombo(4)->pCombo->GetClient();
    const auto x = static_cast<uint32_t>(kRow4.x + 180);
    const auto y = static_cast<uint32_t>(kRow4.y + 13);
    EXPECT_TRUE(PixelNear(*spClosed, x, y, kHeadColour, 2)) << "row 4's head while the list is closed";
    const CsPoint kPageAt = pPage->GetRootClient();
    EXPECT_TRUE(PixelNear(*spClosed, static_cast<uint32_t>(kPageAt.x + 20), static_cast<uint32_t>(kPageAt.y + 300),
                          kPageColour, 2));

    ClickControl(*pPage->FindCombo(3)->pCombo, *pPage);
    ASSERT_EQ(pPage->GetOpenCombo(), pPage->FindCombo(3));
    NiPixelDataPtr spOpen = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pPage] { pPage->Render(); });
    ASSERT_NE(spOpen, nullptr);
    EXPECT_TRUE(PixelNear(*spOpen, x, y, kListColour, 2)) << "the open list covers row 4";
    const CsPoint kRow3 = pPage->FindCombo(3)->pCombo->GetClient();
    EXPECT_TRUE(PixelNear(*spOpen, static_cast<uint32_t>(kRow3.x + 180), static_cast<uint32_t>(kRow3.y + 13),
                          kHeadColour, 2))
        << "row 3's own head";
}

} // namespace
} // namespace test
