// The character selection window drawn on the device: the slot list's items at their place.
#include "CharacterSelectTestSupport.h"

#include "client/lobby/CCharacterSelect.h"

#include "support/ui/DeviceTestSupport.h"

#include <memory>

namespace lobbytest {
namespace {

constexpr uint32_t kItemColour = 0x40A060;

using CharacterFrameTest = test::DeviceTest<CharacterSelectTest, 1024, 768>;

TEST_F(CharacterFrameTest, SixSlotItemsDrawTheirBackgroundAtTheListsPlaceOnTheRight)
{
    test::WriteTgaOf(m_kFolder, "Lobby/CharacterSelect/CharSelectBT.tga", 296, 4 * CCharacterSelect::kItemHeight,
                     [](uint32_t, uint32_t) { return 0xFF000000u | kItemColour; });
    SetServerSlots(6, 0);
    SendList({Character(0, 80001)});
    m_pFlows->Update();
    auto pWindow = std::make_unique<CCharacterSelect>();
    ASSERT_TRUE(pWindow->BindContents());
    pWindow->Create();
    ASSERT_EQ(6, pWindow->GetSlotList()->GetItemCount());

    const NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0, 0, 0, 1), [&] { pWindow->RenderParts(); });
    pWindow.reset();
    ASSERT_NE(nullptr, spScreen);

    // The list part stands 340 from the right edge, centred vertically; its items start 62 below it.
    const int nListX = kWidth - CCharacterSelect::kListFromRight;
    const int nItemsY = (kHeight - CCharacterSelect::kListHeight) / 2 + 62;
    for (int i = 0; i < CCharacterSelect::kVisibleSlots; ++i) {
        const int y = nItemsY + i * CCharacterSelect::kItemHeight;
        // Right of the icon and below the labels only the item's background draws.
        EXPECT_TRUE(test::PixelNear(*spScreen, nListX + 12 + 150, y + 76, kItemColour)) << "item " << i;
        EXPECT_TRUE(test::PixelNear(*spScreen, nListX + 12 + 290, y + 2, kItemColour)) << "item " << i;
    }
    // Left of the list nothing draws.
    EXPECT_TRUE(test::PixelNear(*spScreen, nListX - 4, nItemsY + 40, 0x000000));
    EXPECT_TRUE(test::PixelNear(*spScreen, nListX + 12 + 60, nItemsY - 4, 0x000000)) << "above the first item";
}

} // namespace
} // namespace lobbytest
