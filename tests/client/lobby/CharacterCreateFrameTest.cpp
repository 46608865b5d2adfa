// The tamer creation window drawn on the device: the first portrait in the tamer grid's first cell.
#include "CharacterCreateTestSupport.h"

#include "client/lobby/CCharacterCreate.h"
#include "client/ui/cGridListBox.h"

#include "support/ui/DeviceTestSupport.h"

#include <memory>

namespace lobbytest {
namespace {

constexpr uint32_t kPortraitColour = 0x3080C0;

using CreationFrameTest = test::DeviceTest<CharacterCreateTest, 1024, 768>;

TEST_F(CreationFrameTest, TheFirstPortraitDrawsInTheTamerGridsFirstCell)
{
    test::WriteTgaOf(m_kFolder, "Lobby/CharacterCreate/TamerIcon_L.tga", 85 * 8, 91,
                     [](uint32_t, uint32_t) { return 0xFF000000u | kPortraitColour; });
    // The part's background black, the selection's glow clear (a missing picture draws as magenta).
    test::WriteTgaOf(m_kFolder, "Lobby/CharacterCreate/ListBack.tga", 512, 592,
                     [](uint32_t, uint32_t) { return 0xFF000000u; });
    test::WriteTgaOf(m_kFolder, "Lobby/CharacterCreate/TamerIcon_glow.tga", 94, 99,
                     [](uint32_t, uint32_t) { return 0x00000000u; });
    auto pWindow = std::make_unique<CCharacterCreate>();
    ASSERT_TRUE(pWindow->BindContents());
    pWindow->Create();
    ASSERT_EQ(3, pWindow->GetTamerGrid()->GetItemCount());

    const NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0, 0, 0, 1), [&] { pWindow->RenderParts(); });
    pWindow.reset();
    ASSERT_NE(nullptr, spScreen);

    // The tamer part stands 530 from the right edge, centred vertically; the grid 70 and 23 into it and
    // the portrait 4 into its cell.
    const int x = kWidth - CCharacterCreate::kTamerPartFromRight + CCharacterCreate::kTamerGridX + 4;
    const int y = (kHeight - CCharacterCreate::kTamerPartHeight) / 2 + CCharacterCreate::kTamerGridY + 4;
    EXPECT_TRUE(test::PixelNear(*spScreen, x + 40, y + 45, kPortraitColour));
    EXPECT_TRUE(test::PixelNear(*spScreen, x - 8, y + 45, 0x000000)) << "left of the grid";
}

} // namespace
} // namespace lobbytest
