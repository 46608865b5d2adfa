// One frame of the loading screen on Wine's device at 1024 x 768, read back: the map picture centred on
// the screen and, at progress 50, the bar picture over the first half of the 804-pixel bar with the map
// picture still showing over the second half.

#include "LobbyTestSupport.h"

#include "client/lobby/CLoading.h"
#include "client/lobby/LoadingContents.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/ui/cProgressBar.h"

#include "support/ImageFileWriters.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <memory>
#include <vector>

namespace lobbytest {
namespace {

// The map picture's quadrants (0xRRGGBB): top left, top right, bottom left, bottom right.
constexpr uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
constexpr uint32_t kBarColour = 0xFF00FF;
constexpr int kPictureWidth = 64; // stretched over the 1024 x 768 panel
constexpr int kPictureHeight = 48;

// The battle system the loading content binds to: no battle.
class NoBattle final : public LobbyContents<NoBattle, CONTENTS_BATTLE_SYSTEM>, public IBattleSystemQuery
{
public:
    bool IsBattlePlaying() const override { return false; }
    sBATTLE_SETUP GetBattleSetup() const override { return {}; }
    bool IsRegistered() const override { return false; }
};

IUIContentBase* MakeLoadingContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_LOADING:
        return new LoadingContents;
    case CONTENTS_BATTLE_SYSTEM:
        return new NoBattle;
    default:
        return nullptr;
    }
}

// An uncompressed 32-bit picture file of the four quadrant colours.
std::vector<uint8_t> QuadrantPicture()
{
    test::DdsFile kDds;
    kDds.width = kPictureWidth;
    kDds.height = kPictureHeight;
    kDds.formatFlags = 0x41; // masks, with alpha
    kDds.bitCount = 32;
    kDds.masks[0] = 0x00FF0000;
    kDds.masks[1] = 0x0000FF00;
    kDds.masks[2] = 0x000000FF;
    kDds.masks[3] = 0xFF000000;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const uint32_t c = 0xFF000000u | kQuadrants[(y < kPictureHeight / 2 ? 0 : 2) + (x < kPictureWidth / 2 ? 0 : 1)];
            kDds.data.insert(kDds.data.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        }
    }
    return kDds.Bytes();
}

class LoadingFrameBase : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeLoadingContents);
        m_pContents->CreateContents(CONTENTS_BATTLE_SYSTEM);
        m_pContents->CreateContents(CONTENTS_LOADING);
        ASSERT_NE(nullptr, Loading());
        ASSERT_TRUE(Loading()->ConnectContents(m_pContents.get()));
        m_nSavedMap = net::g_nMapID;
        net::g_nMapID = 3;
    }
    void TearDown() override
    {
        net::g_nMapID = m_nSavedMap;
        m_pFakeContents.reset();
        LobbyTest::TearDown();
    }

    LoadingContents* Loading() const
    {
        return dynamic_cast<LoadingContents*>(m_pContents->GetContents(CONTENTS_LOADING));
    }

private:
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    uint32_t m_nSavedMap = 0;
};

using LoadingFrameTest = test::DeviceTest<LoadingFrameBase, 1024, 768>;

TEST_F(LoadingFrameTest, TheMapPictureIsCentredAndTheBarShowsHalfAtProgressFifty)
{
    const std::vector<uint8_t> kPicture = QuadrantPicture();
    m_kFolder.WriteFile("loading/loading_3.dds", kPicture.data(), kPicture.size());
    test::WriteTgaOf(m_kFolder, "loading/Bar.tga", CLoading::kBarWidth, CLoading::kBarHeight,
                     [](uint32_t, uint32_t) { return 0xFF000000u | kBarColour; });
    auto pLoading = std::make_unique<CLoading>();
    ASSERT_TRUE(pLoading->BindContents());
    pLoading->Build();
    ASSERT_NE(nullptr, pLoading->GetProgressBar());
    Loading()->SetProgress(50);
    ASSERT_EQ(50, pLoading->GetProgressBar()->GetValue());

    const NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0, 0, 0, 1), [&] { pLoading->Render(); });
    pLoading.reset();
    ASSERT_NE(nullptr, spScreen);
    ASSERT_EQ(uint32_t(kWidth), spScreen->GetWidth());
    ASSERT_EQ(uint32_t(kHeight), spScreen->GetHeight());

    // The picture's quadrants meet at the screen's centre.
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    constexpr int kIn = 40; // far enough from the seams for the stretched texels to be whole
    EXPECT_TRUE(test::PixelNear(*spScreen, cx - kIn, cy - kIn, kQuadrants[0], 2));
    EXPECT_TRUE(test::PixelNear(*spScreen, cx + kIn, cy - kIn, kQuadrants[1], 2));
    EXPECT_TRUE(test::PixelNear(*spScreen, cx - kIn, cy + kIn, kQuadrants[2], 2));
    EXPECT_TRUE(test::PixelNear(*spScreen, cx + kIn, cy + kIn, kQuadrants[3], 2));

    // The bar: centred, 24 below the "Loading...." line at H - 63; its first half drawn, its second half
    // still the map picture's bottom-right quadrant.
    const int nBarLeft = kWidth / 2 - CLoading::kBarWidth / 2;
    const int nBarY = kHeight - 63 + 24 + CLoading::kBarHeight / 2;
    const int nHalf = CLoading::kBarWidth / 2;
    EXPECT_TRUE(test::PixelNear(*spScreen, nBarLeft + 2, nBarY, kBarColour, 2)) << "the bar's first pixels";
    EXPECT_TRUE(test::PixelNear(*spScreen, nBarLeft + nHalf - 3, nBarY, kBarColour, 2)) << "up to the half";
    EXPECT_FALSE(test::PixelNear(*spScreen, nBarLeft + nHalf + 3, nBarY, kBarColour, 40)) << "not past it";
    // (the picture's own seam lies at the screen's centre: the quadrant's colour is read clear of it)
    EXPECT_TRUE(test::PixelNear(*spScreen, nBarLeft + nHalf + 40, nBarY, kQuadrants[3], 2));
    EXPECT_TRUE(test::PixelNear(*spScreen, nBarLeft + CLoading::kBarWidth - 3, nBarY, kQuadrants[3], 2));
    EXPECT_TRUE(test::PixelNear(*spScreen, nBarLeft - 3, nBarY, kQuadrants[2], 2)) << "nothing left of the bar";
}

} // namespace
} // namespace lobbytest
