// The help window drawn on the device and read back: a body picture that stands half above the body's
// top is clipped by the stencil mask, its inside half in the picture's colour, its outside half showing
// the window's background.
#include "HelpEventTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cHelpText.h"

#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint32_t kBackground = 0x2040A0;
constexpr uint32_t kPicture = 0xC02020;

class cHelpTextDeviceTest : public DeviceTest<HelpEventTest, 1024, 768, true> {
protected:
    void SetUp() override
    {
        DeviceTest<HelpEventTest, 1024, 768, true>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Help\\Win.tga", 64, 64, [](uint32_t, uint32_t) { return 0xFF000000u | kBackground; });
        // Pictures of the body come from the game's own interface folder, below the current directory.
        WriteTgaOf(m_kFolder, "Data\\Interface\\Help\\Picture.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kPicture; });
    }
};

TEST_F(cHelpTextDeviceTest, ABodyPictureIsClippedToTheBody)
{
    // The picture: 60 x 40 at (10, -20) in the body, so its upper half stands above the body's top.
    LoadHelp({HelpRecord{1, L"그림", 50, {}, {HelpImage{0, 10, -20, 60, 40, "Help\\Picture.tga"}}}});
    ASSERT_FALSE(HasFatalFailure());
    auto* pHelp = static_cast<cHelpText*>(g_pGameIF->OpenWindow(cHelpText::kWindowType));
    ASSERT_NE(pHelp, nullptr);
    {
        ScopedCurrentDirectory kCwd(m_kFolder.Path());
        pHelp->SelectTopic(1);
    }
    ASSERT_EQ(pHelp->GetBody().GetElementCount(), 1);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { pHelp->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The window at (2, 160); the body at (105, 40) in it: the picture spans x 117-177, y 180-220.
    EXPECT_TRUE(PixelNear(*spPixels, 140, 210, kPicture, 2)) << "inside the body: the picture";
    EXPECT_TRUE(PixelNear(*spPixels, 140, 190, kBackground, 2)) << "above the body: the window's background";
    EXPECT_TRUE(PixelNear(*spPixels, 190, 210, kBackground, 2)) << "beside the picture";
    // Its textures go while the device that made them still stands.
    g_pGameIF->DeleteWindow(pHelp);
}

} // namespace
} // namespace test
