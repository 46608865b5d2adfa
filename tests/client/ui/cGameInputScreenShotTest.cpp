// Screenshots: a JPEG of the screen in the working folder's "ScreenShot", named by the local time, with
// the full path shown; a renderer that cannot write one shows nothing.
#include "support/ui/DeviceTestSupport.h"

#include "client/ui/cGameInput.h"
#include "support/client/FakeMessageBoxes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {
namespace {

// The size in a JPEG's first start-of-frame segment; false when the file is no JPEG or has none.
bool JpegSize(const std::filesystem::path& kFile, int& nWidth, int& nHeight)
{
    std::ifstream kIn(kFile, std::ios::binary);
    const std::vector<unsigned char> kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    if (kBytes.size() < 4 || kBytes[0] != 0xFF || kBytes[1] != 0xD8)
        return false;
    size_t i = 2;
    while (i + 9 < kBytes.size() && kBytes[i] == 0xFF) {
        const unsigned char uMarker = kBytes[i + 1];
        const size_t uLength = (size_t{kBytes[i + 2]} << 8) | kBytes[i + 3];
        if (uMarker >= 0xC0 && uMarker <= 0xC2) {
            nHeight = (kBytes[i + 5] << 8) | kBytes[i + 6];
            nWidth = (kBytes[i + 7] << 8) | kBytes[i + 8];
            return true;
        }
        i += 2 + uLength;
    }
    return false;
}

// Runs the test in its own folder as the working folder.
template <class Base>
class ScreenShotFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_kSavedFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_kWork.Path());
        m_kMessages.kOnPrint = [this](int nCode, void* P1) {
            m_kShown.emplace_back(nCode, static_cast<const wchar_t*>(P1));
        };
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_kSavedFolder);
        Base::TearDown();
    }

    TempDir m_kWork;
    std::filesystem::path m_kSavedFolder;
    FakeMessageBoxes m_kMessages;
    std::vector<std::pair<int, std::wstring>> m_kShown;
};

using GameInputScreenShotTest = ScreenShotFixture<UITest>;
using GameInputScreenShotDeviceTest = ScreenShotFixture<DeviceUITest>;

TEST_F(GameInputScreenShotDeviceTest, WritesAJpegOfTheScreenAndShowsItsPath)
{
    ASSERT_NE(DrawFrame(NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), [] {}), nullptr);
    if (!cGameInput::TakeScreenShot(2009, 7, 3, 12, 5, 9)) {
        EXPECT_TRUE(m_kShown.empty()) << "a screenshot not written is not announced";
        GTEST_SKIP() << "Wine's D3DX cannot write JPEG files on this display";
    }
    const std::filesystem::path kFile = m_kWork.Path() / "ScreenShot" / "090703_120509.jpg";
    int nWidth = 0, nHeight = 0;
    ASSERT_TRUE(JpegSize(kFile, nWidth, nHeight)) << kFile.string();
    EXPECT_EQ(kSize, nWidth);
    EXPECT_EQ(kSize, nHeight);
    ASSERT_EQ(1u, m_kShown.size());
    EXPECT_EQ(cGameInput::MSG_SCREENSHOT, m_kShown[0].first);
    EXPECT_EQ(std::filesystem::current_path().wstring() + L"\\ScreenShot\\090703_120509.jpg", m_kShown[0].second);
}

TEST_F(GameInputScreenShotTest, ARendererThatCannotWriteShowsNothing)
{
    EXPECT_FALSE(cGameInput::TakeScreenShot(2009, 7, 3, 12, 5, 9));
    EXPECT_TRUE(m_kShown.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_kWork.Path() / "ScreenShot")) << "the folder is made first";
}

} // namespace
} // namespace test
