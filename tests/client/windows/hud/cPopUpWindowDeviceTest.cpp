// A menu drawn on the device near the right edge and read back: its frame stands left of the point, and
// the selection bar stands behind the hovered item.
#include "client/windows/common/cPopUpWindow.h"

#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <climits>
#include <memory>
#include <string>

namespace test {
namespace {

constexpr uint32_t kFrame = 0x3060A0;
constexpr uint32_t kBar = 0xA03020;

class cPopUpWindowDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int nPart = 1; nPart <= 9; ++nPart)
            WriteTgaOf(m_kFolder, "Control_G\\Popup\\N2Dlg" + std::to_string(nPart) + ".tga", 16, 16,
                       [](uint32_t, uint32_t) { return 0xFF000000u | kFrame; });
        WriteTgaOf(m_kFolder, "Talk\\Common_Seletbar.tga", 8, 8, [](uint32_t, uint32_t) { return 0xFF000000u | kBar; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
        m_pMenu = std::make_unique<cPopUpWindow>();
        m_pMenu->Create();
    }
    void TearDown() override
    {
        // The menu's textures go before the device does.
        m_pMenu.reset();
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        if (g_pStringParser != nullptr) {
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cPopUpWindow> m_pMenu;
    std::unique_ptr<CCursor> m_pCursor;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

TEST_F(cPopUpWindowDeviceTest, AMenuAtTheRightEdgeShowsItsFrameLeftOfThePointAndTheBarBehindTheHoveredItem)
{
    m_pMenu->SetPopup(950, 100, 150, 0, cPopUpWindow::KIND_SEAL, 1, 0);
    m_pMenu->Render();  // places the frame (the drawing that counts follows)
    const CsPoint kDrawn = m_pMenu->GetDrawnPos();
    const CsPoint kSize = m_pMenu->GetFrameSize();
    ASSERT_EQ(kDrawn.x, 950 - kSize.x);

    // The cursor over the last item, whose hit box starts where the walk over the lines arrives.
    int y = kDrawn.y + 7;
    for (const cString* pLine : m_pMenu->GetLines().GetList()) {
        if (pLine->m_anTag[0] == 2)
            break;
        y += pLine->GetMaxSize().y + cPopUpWindow::LINE_GAP;
    }
    m_pCursor->SetPos({kDrawn.x + 20, y + 2});
    m_pCursor->SetButtonState(CCursor::NONE);
    ASSERT_EQ(m_pMenu->Update_ForMouse(), 1);
    ASSERT_TRUE(m_pMenu->IsHover());
    const CsPoint kHover = m_pMenu->GetHoverPos();

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pMenu->Render(); });
    ASSERT_NE(spPixels, nullptr);
    const auto At = [](int x, int y) { return std::make_pair(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); };
    const auto [fx, fy] = At(kDrawn.x + 3, kDrawn.y + 3);
    EXPECT_TRUE(PixelNear(*spPixels, fx, fy, kFrame, 2)) << "the frame's corner, left of the point";
    const auto [ox, oy] = At(955, kDrawn.y + 3);
    EXPECT_TRUE(PixelNear(*spPixels, ox, oy, 0x000000)) << "nothing right of the point";
    const auto [bx, by] = At(kHover.x + kSize.x - 20, kHover.y + 11);
    EXPECT_TRUE(PixelNear(*spPixels, bx, by, kBar, 4)) << "the selection bar (tinted 0.98) behind the item";
}

} // namespace
} // namespace test
