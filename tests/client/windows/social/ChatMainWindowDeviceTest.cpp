// The main chat panel drawn by the window manager on the device and read back: a chat line's text lies
// inside its row.
#include "ChatWindowsTestSupport.h"

#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

class ChatMainWindowDeviceTest : public DeviceTest<ChatWindowsTest, 1024, 768>
{
protected:
    void TearDown() override
    {
        // The panels' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<ChatWindowsTest, 1024, 768>::TearDown();
    }
};

TEST_F(ChatMainWindowDeviceTest, AChatLineIsDrawnInsideTheFirstRow)
{
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 0, 100, 500);
    MakeInterface();
    m_kChat.m_pChat->AddChatLine(L"Other : hello there", ChatContents::KIND_NORMAL, 0);
    const std::vector<ChatBase::sDRAWN_ROW> kRows = Main()->DrawnRows();
    ASSERT_EQ(kRows.size(), 1u);
    const CsPoint ptRow = kRows.front().ptPos;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    int nLit = 0;
    for (int y = ptRow.y; y < ptRow.y + ChatBase::kRowHeight; ++y)
        for (int x = ptRow.x; x < ptRow.x + ChatBase::kRowWidth; ++x)
            nLit += PixelNear(*spPixels, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0x000000, 40) ? 0 : 1;
    EXPECT_GT(nLit, 20) << "text texels in the row at " << ptRow.x << "," << ptRow.y;
}

} // namespace
} // namespace test
