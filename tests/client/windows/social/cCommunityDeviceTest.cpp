// The guild window drawn on the device and read back: the guild's mark picture, read from the guild-mark
// folder under the guild id and the server id, stands at (14, 47) of the window only while the player's
// label carries the guild-mark flag; the combos of the guild window and the rank setting window are drawn
// where the windows put them.
#include "client/network/CommunityPayloads.h"
#include "GuildTestSupport.h"

#include "client/shell/CServiceConfig.h"
#include "client/ui/cComboBox.h"
#include "client/windows/social/GuildRankWindows.h"
#include "client/windows/social/cCommunity.h"
#include "client/world/characters/cCharLabel.h"
#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace test {
namespace {

constexpr uint32_t kMarkColour = 0x20C040;
constexpr int kGuildID = 7;
constexpr int kServerID = 100;

// A 24-bit bottom-up BMP of one colour.
void WriteSolidBmp(const std::filesystem::path& kPath, int nSize, uint32_t uColour)
{
    const uint32_t uRow = static_cast<uint32_t>((nSize * 3 + 3) & ~3);
    const uint32_t uPixels = uRow * static_cast<uint32_t>(nSize);
    std::vector<uint8_t> kFile(54 + uPixels, 0);
    const auto Put32 = [&kFile](size_t n, uint32_t u) {
        for (int i = 0; i < 4; ++i)
            kFile[n + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
    };
    kFile[0] = 'B';
    kFile[1] = 'M';
    Put32(2, static_cast<uint32_t>(kFile.size()));
    Put32(10, 54);
    Put32(14, 40);
    Put32(18, static_cast<uint32_t>(nSize));
    Put32(22, static_cast<uint32_t>(nSize));
    kFile[26] = 1;
    kFile[28] = 24;
    Put32(34, uPixels);
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x) {
            const size_t n = 54 + static_cast<size_t>(y) * uRow + static_cast<size_t>(x) * 3;
            kFile[n] = static_cast<uint8_t>(uColour);
            kFile[n + 1] = static_cast<uint8_t>(uColour >> 8);
            kFile[n + 2] = static_cast<uint8_t>(uColour >> 16);
        }
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream(kPath, std::ios::binary).write(reinterpret_cast<const char*>(kFile.data()),
                                                 static_cast<std::streamsize>(kFile.size()));
}

class CommunityDeviceTest : public DeviceTest<GuildTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<GuildTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The mark is read from the program's folder: the test works in a folder of its own.
        m_kSavedFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_kWork.Path());
        WriteSolidBmp(m_kWork.Path() / "Data" / "NP" / "Guildmark" / "7_100.bmp", 54, kMarkColour);
        m_kConfig.SetCurrentServer(kServerID, L"Test");
        LogInAs(3);
        m_pOwnTamer->GetLabel()->SetGuildID(kGuildID);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        if (m_pWindow != nullptr)
            m_pWindow->Destroy();
        m_pWindow.reset();
        if (!m_kSavedFolder.empty())
            std::filesystem::current_path(m_kSavedFolder);
        DeviceTest<GuildTest, 1024, 768>::TearDown();
    }
    NiPixelDataPtr DrawWindow()
    {
        m_pWindow = std::make_unique<cCommunity>();
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Open(0, false);
        return DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    }

    CServiceConfig m_kConfig;
    TempDir m_kWork;
    std::filesystem::path m_kSavedFolder;
    std::unique_ptr<cCommunity> m_pWindow;
};

TEST_F(CommunityDeviceTest, TheGuildMarkIsDrawnWithTheLabelsFlag)
{
    m_pOwnTamer->GetLabel()->SetGuildMarkShown(true);
    NiPixelDataPtr spPixels = DrawWindow();
    ASSERT_NE(spPixels, nullptr);
    ASSERT_NE(m_pWindow->GetMark(), nullptr);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 14 + 2, kRoot.y + 47 + 2, kMarkColour, 6)) << "the mark's corner";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 14 + 51, kRoot.y + 47 + 51, kMarkColour, 6)) << "the mark's end";
    EXPECT_FALSE(PixelNear(*spPixels, kRoot.x + 14 + 56, kRoot.y + 47 + 27, kMarkColour, 6)) << "right of it";
}

TEST_F(CommunityDeviceTest, NoMarkWithoutTheFlagOrWithoutItsPicture)
{
    NiPixelDataPtr spPixels = DrawWindow();
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(m_pWindow->GetMark(), nullptr);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    EXPECT_FALSE(PixelNear(*spPixels, kRoot.x + 14 + 27, kRoot.y + 47 + 27, kMarkColour, 6));
    m_pWindow->Destroy();

    // The flag with another guild's id: its picture does not exist.
    m_pOwnTamer->GetLabel()->SetGuildMarkShown(true);
    m_pOwnTamer->GetLabel()->SetGuildID(8);
    spPixels = DrawWindow();
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(m_pWindow->GetMark(), nullptr);
}

TEST_F(CommunityDeviceTest, TheCombosAreDrawnAtTheirPlacesOfTheWindows)
{
    ASSERT_NE(DrawWindow(), nullptr);
    ASSERT_NE(m_pWindow->GetViewCombo(), nullptr);
    const CsPoint kRoot = m_pWindow->GetRootClient();
    EXPECT_EQ((CsPoint{kRoot.x + 278, kRoot.y + 248}), m_pWindow->GetViewCombo()->GetClient());
    // Drawn again after the window moved, it moves with it.
    m_pWindow->SetPosition(150, 120);
    DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    const CsPoint kMoved = m_pWindow->GetRootClient();
    EXPECT_EQ((CsPoint{kMoved.x + 278, kMoved.y + 248}), m_pWindow->GetViewCombo()->GetClient());

    cGuildSet kSet;
    kSet.Open(0, false);
    DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&kSet] { kSet.Render(); });
    ASSERT_NE(kSet.GetRankCombo(), nullptr);
    const CsPoint kSetRoot = kSet.GetRootClient();
    EXPECT_EQ((CsPoint{kSetRoot.x + 15, kSetRoot.y + 40}), kSet.GetRankCombo()->GetClient());
    kSet.Destroy();
}

} // namespace
} // namespace test
