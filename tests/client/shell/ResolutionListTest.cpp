// The display-mode list over a scripted adapter, and the settings' resolution check that reads it.
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/cResolution.h"

#include "shared/GlobalSettingsFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Stands in for the graphics adapter: a test fills in the modes and sample counts, and
// cResolution::Build reads them through the interface. GetMode does no range check, so nIndex must
// be below GetModeCount.
class ScriptedAdapter : public cResolution::IDisplayAdapter
{
public:
    std::vector<sDISPLAY_MODE> kModes;
    std::set<uint32_t> kSamples{0}; // the sample counts offered (0: none)

    uint32_t GetModeCount() override { return static_cast<uint32_t>(kModes.size()); }
    bool GetMode(uint32_t nIndex, sDISPLAY_MODE& kMode) override
    {
        kMode = kModes[nIndex];
        return true;
    }
    bool SupportsMultiSample(uint32_t nSamples) override { return kSamples.count(nSamples) != 0; }
};

constexpr uint32_t kX8R8G8B8 = 22;

// Holds the settings that Build and ValidateResolution correct, along with the real desktop size
// of the machine the test runs on. Expected values are built from that size, because it differs
// between machines.
class ResolutionListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kResist.SetGlobalDefaults();
        int nWidth = 0;
        int nHeight = 0;
        GetDesktopSize(nWidth, nHeight);
        m_nDesktopWidth = static_cast<uint32_t>(nWidth);
        m_nDesktopHeight = static_cast<uint32_t>(nHeight);
    }
    void TearDown() override
    {
        // A test may leave this pointing at a list on its own stack, which is gone by now. The
        // screen size is global too and goes back to fixed values for the next test.
        g_pResolution = nullptr;
        g_nScreenWidth = 1024;
        g_nScreenHeight = 768;
    }

    cResist m_kResist;
    uint32_t m_nDesktopWidth = 0;
    uint32_t m_nDesktopHeight = 0;
};

TEST_F(ResolutionListTest, OneRecordPerSizeOfAtLeast1024By768InTheAdaptersOrder)
{
    ScriptedAdapter kAdapter;
    // Of the six modes, 800x600 and 1024x600 are too small and the 75 Hz mode repeats 1280x1024.
    // That leaves 1280x1024, 1024x768 and 1920x1080 at indices 0 to 2.
    kAdapter.kModes = {{1280, 1024, 60, kX8R8G8B8}, {800, 600, 60, kX8R8G8B8},  {1024, 600, 60, kX8R8G8B8},
                       {1280, 1024, 75, kX8R8G8B8}, {1024, 768, 60, kX8R8G8B8}, {1920, 1080, 60, kX8R8G8B8}};
    cResolution kList;
    kList.Build(kAdapter);
    ASSERT_EQ(3, kList.GetModeCount());
    EXPECT_EQ(1280u, kList.GetMode(0)->Width);
    EXPECT_EQ(60u, kList.GetMode(0)->RefreshRate) << "the first enumerated of the size";
    EXPECT_EQ(1024u, kList.GetMode(1)->Width);
    EXPECT_EQ(1920u, kList.GetMode(2)->Width);
    // An index past the end or below zero gives null instead of reading outside the list.
    EXPECT_EQ(nullptr, kList.GetMode(3));
    EXPECT_EQ(nullptr, kList.GetMode(-1));
    EXPECT_EQ(1, kList.GetModeIndex(1024, 768));
    EXPECT_EQ(-1, kList.GetModeIndex(800, 600));
    EXPECT_EQ(-1, kList.GetModeIndex(1024, 600));
    EXPECT_EQ(nullptr, kList.FindMode(1600, 900));
    EXPECT_EQ(kList.GetMode(2), kList.FindMode(1920, 1080));
    kList.ReleaseModes();
    EXPECT_EQ(0, kList.GetModeCount());
}

TEST_F(ResolutionListTest, AnUnsupportedAntiAliasingLevelBecomesTheLowestSupportedOne)
{
    struct Case
    {
        std::set<uint32_t> kSamples;
        uint32_t uSaved;
        uint32_t uAfter;
    };
    // The settings store a code, not a sample count: 65536 belongs to 2 samples and 196608 to 4.
    // With {0, 4, 8} offered, the saved 327680 is not available and becomes 196608, the lowest
    // level above none. With {0} alone it falls to 0, and a saved 0 stays 0 even where 4 samples
    // are offered.
    for (const Case& kCase : {Case{{0, 2}, 458752, 65536}, Case{{0, 2, 4}, 458752, 65536},
                              Case{{0, 4, 8}, 327680, 196608}, Case{{0, 2}, 65536, 65536}, Case{{0}, 458752, 0},
                              Case{{0, 4}, 0, 0}}) {
        SCOPED_TRACE(kCase.uSaved);
        ScriptedAdapter kAdapter;
        kAdapter.kSamples = kCase.kSamples;
        m_kResist.m_Global.nAntiAlias = kCase.uSaved;
        cResolution kList;
        // Build takes only the adapter, yet it also corrects the saved level in the settings.
        kList.Build(kAdapter);
        EXPECT_EQ(kCase.uAfter, m_kResist.m_Global.nAntiAlias);
        // The map has a code for each count offered, including 0 for no anti-aliasing, each with
        // the value 1.
        std::map<uint32_t, uint8_t> kExpected;
        for (uint32_t uSamples : kCase.kSamples)
            kExpected[cResolution::MultiSampleCode(uSamples)] = 1;
        EXPECT_EQ(kExpected, kList.GetMultiSampleMap());
    }
}

TEST_F(ResolutionListTest, ASavedSizeTheListLacksIsReset)
{
    ScriptedAdapter kAdapter;
    kAdapter.kModes = {{m_nDesktopWidth, m_nDesktopHeight, 60, kX8R8G8B8}, {1600, 1200, 60, kX8R8G8B8}};
    m_kResist.m_Global.nScreenWidth = 1600;
    m_kResist.m_Global.nScreenHeight = 1200;
    {
        cResolution kList;
        kList.Build(kAdapter);
        EXPECT_EQ(1600u, m_kResist.m_Global.nScreenWidth) << "listed: kept";
    }
    // 1280x1024 is not among the two scripted modes, so the next Build must replace it.
    m_kResist.m_Global.nScreenWidth = 1280;
    m_kResist.m_Global.nScreenHeight = 1024;
    cResolution kList;
    kList.Build(kAdapter);
    // The expected size comes from the same defaults function, given the desktop size read in
    // SetUp.
    sGLOBAL_OPTION kDefaults;
    SetGlobalOptionDefaults(kDefaults, static_cast<int>(m_nDesktopWidth), static_cast<int>(m_nDesktopHeight));
    EXPECT_EQ(kDefaults.nScreenWidth, m_kResist.m_Global.nScreenWidth);
    EXPECT_EQ(kDefaults.nScreenHeight, m_kResist.m_Global.nScreenHeight);
}

TEST_F(ResolutionListTest, ValidateResolutionStoresTheDesktopOrTheFirstModeWhenTheWindowSizeIsMissing)
{
    ScriptedAdapter kAdapter;
    kAdapter.kModes = {{1600, 1200, 60, kX8R8G8B8}, {m_nDesktopWidth, m_nDesktopHeight, 60, kX8R8G8B8}};
    cResolution kList;
    kList.Build(kAdapter);
    g_pResolution = &kList;

    // 1x2 is a marker that no mode has. It survives only if the check looks at the window's size
    // in the globals and leaves the saved size alone.
    m_kResist.m_Global.nScreenWidth = 1;
    m_kResist.m_Global.nScreenHeight = 2;
    g_nScreenWidth = 1600;
    g_nScreenHeight = 1200;
    EXPECT_TRUE(m_kResist.ValidateResolution());
    EXPECT_EQ(1u, m_kResist.m_Global.nScreenWidth) << "the window's size is listed: nothing changes";

    // 1366x700 is in neither list, so both checks from here on return false and store a
    // replacement size.
    g_nScreenWidth = 1366;
    g_nScreenHeight = 700;
    EXPECT_FALSE(m_kResist.ValidateResolution());
    EXPECT_EQ(m_nDesktopWidth, m_kResist.m_Global.nScreenWidth) << "the desktop's size is listed";
    EXPECT_EQ(m_nDesktopHeight, m_kResist.m_Global.nScreenHeight);

    cResolution kWithoutDesktop;
    ScriptedAdapter kOther;
    // Adding 16 to both sides keeps the desktop's size out of this list, which leaves the first
    // mode as the fallback.
    kOther.kModes = {{m_nDesktopWidth + 16, m_nDesktopHeight + 16, 60, kX8R8G8B8}, {1600, 1200, 60, kX8R8G8B8}};
    kWithoutDesktop.Build(kOther);
    g_pResolution = &kWithoutDesktop;
    EXPECT_FALSE(m_kResist.ValidateResolution());
    EXPECT_EQ(m_nDesktopWidth + 16, m_kResist.m_Global.nScreenWidth) << "else the first mode";
    EXPECT_EQ(m_nDesktopHeight + 16, m_kResist.m_Global.nScreenHeight);
}

} // namespace
