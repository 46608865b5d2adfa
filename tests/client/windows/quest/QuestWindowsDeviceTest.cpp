// The quest list drawn on the device and read back: the selection bar behind the selected entry's row,
// none behind its group header.
#include "QuestWindowsTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/quest/cQuestList.h"

#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint32_t kWindowBack = 0x204080;
constexpr uint32_t kBarColour = 0xC0A020;
constexpr uint32_t kTolerance = 6;  // the UI's 0.98 tint

class QuestWindowsDeviceTest : public DeviceTest<QuestWindowsTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<QuestWindowsTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "QuestList\\Quest_Listwin.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kWindowBack; });
        WriteTgaOf(m_kFolder, "Talk\\Common_Seletbar.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBarColour; });
        // The window manager again, now that the device is the renderer: its fixed windows are made on it.
        cGameInterface::DestroyGameIF();
        ASSERT_NE(cGameInterface::Create(), nullptr);
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<QuestWindowsTest, 1024, 768>::TearDown();
    }
};

TEST_F(QuestWindowsDeviceTest, TheSelectionBarStandsBehindTheSelectedEntryOnly)
{
    LoadQuests({ QuestRow(31, 0) });
    PutInSlot(0, 31);
    cQuestList* pList = OpenList(31);
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetSelectedQuestID(), 31u);
    const CsPoint kHeader = pList->GetRowPoint(cQuestList::SECTION_SUB, 0);
    const CsPoint kEntry = pList->GetRowPoint(cQuestList::SECTION_SUB, 1);
    ASSERT_GT(kEntry.y, kHeader.y);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pList] { pList->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The bar is 275 pixels wide from 2 pixels right of the row and starts 4 pixels above it; near its right
    // end no text of the row covers it.
    const uint32_t x = static_cast<uint32_t>(kEntry.x + 2 + 260);
    EXPECT_TRUE(PixelNear(*spPixels, x, static_cast<uint32_t>(kEntry.y + 4), kBarColour, kTolerance))
        << "the selected entry's row";
    EXPECT_TRUE(PixelNear(*spPixels, x, static_cast<uint32_t>(kHeader.y + 4), kWindowBack, kTolerance))
        << "the header's row shows the window";
}

} // namespace
} // namespace test
