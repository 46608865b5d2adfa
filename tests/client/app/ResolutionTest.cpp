// The display-mode list made from the test display's adapter, and the settings it corrects.
#include "EngineTestSupport.h"

#include "client/app/engine/CreateResolution.h"
#include "client/shell/cResolution.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Adds the release of the display-mode list to the engine fixture.
class ResolutionTest : public app_test::EngineTest
{
protected:
    // Releases the list before the engine goes, also when a failed assertion left the test early.
    // After a full run the list is already gone, so this is then a second release.
    void TearDown() override
    {
        ReleaseResolution();
        app_test::EngineTest::TearDown();
    }
};

TEST_F(ResolutionTest, TheTestDisplayOffersOneSizeAndFourSamples)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    struct Case
    {
        uint32_t uSaved;
        uint32_t uKept;
    };
    // The offered values are 0 and 196608. The saved 458752 and 65536 are not among them and
    // become 196608, while 196608 and 0 are offered and stay as they are.
    for (const Case& kCase : {Case{458752, 196608}, Case{65536, 196608}, Case{196608, 196608}, Case{0, 0}}) {
        SCOPED_TRACE(kCase.uSaved);
        m_pResist->m_Global.nAntiAlias = kCase.uSaved;
        // Set again in each round, because CreateResolution has overwritten the size with 1024 by
        // 768 in the round before.
        m_pResist->m_Global.nScreenWidth = 1280;
        m_pResist->m_Global.nScreenHeight = 1024;
        CreateResolution();
        ASSERT_NE(nullptr, g_pResolution);
        ASSERT_EQ(1, g_pResolution->GetModeCount());
        EXPECT_EQ(1024u, g_pResolution->GetMode(0)->Width);
        EXPECT_EQ(768u, g_pResolution->GetMode(0)->Height);
        EXPECT_EQ((std::map<uint32_t, uint8_t>{{0, 1}, {196608, 1}}), g_pResolution->GetMultiSampleMap());
        EXPECT_EQ(kCase.uKept, m_pResist->m_Global.nAntiAlias);
        EXPECT_EQ(1024u, m_pResist->m_Global.nScreenWidth) << "a size the adapter lacks is reset";
        EXPECT_EQ(768u, m_pResist->m_Global.nScreenHeight);
        ReleaseResolution();
        EXPECT_EQ(nullptr, g_pResolution);
    }
}

} // namespace
