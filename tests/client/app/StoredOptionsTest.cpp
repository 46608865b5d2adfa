// The start-up's options step: the settings record's graphics options into the world engine's values, the
// weather level into the weather and the voice switch into the characters' voices.
#include "client/app/startup/StoredOptions.h"

#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBWeather.h"
#include "client/map/MapGlobals.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeClientClock.h"

#include "SavedOptionValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the world engine and the characters hold, in one line.
std::string Values()
{
    // Dereferences g_pWeather without a null check, so it can be called only while the fixture's
    // weather exists. Joining the values lets one comparison cover the whole state, and a failure
    // prints all of it.
    return "filter " + std::to_string(g_nTextureFilter) + ", shadow " + std::to_string(g_bShadow) + ", outline " +
           std::to_string(g_bOutLine) + ", cell objects " + std::to_string(g_bCellObject) + ", voice " +
           std::to_string(g_bCharSound) + ", weather " + std::to_string(g_pWeather->GetTextureSet()) +
           (g_pWeather->IsVisible() ? " shown" : " hidden");
}

class StoredOptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine starts before the weather is created and is shut down after the weather is
        // destroyed.
        EngineStartup(&m_kHolder);
        CsGBWeather::Create();
    }
    void TearDown() override
    {
        CsGBWeather::Destroy();
        EngineShutdown();
    }

    app_test::SavedOptionValues m_kSaved;
    // Being a member, the holder is destroyed after TearDown, so it outlives EngineShutdown.
    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    test::FakeClientClock m_kClock{1000};
};

TEST_F(StoredOptionsTest, TheStoredOptionsBecomeTheWorldEnginesValues)
{
    struct sCASE
    {
        uint32_t nDetail, nShadow;
        uint8_t bCartoon, bGrass, bVoice;
        uint32_t nWeather;
        const char* szValues;
    };
    // The third row tells two rules apart: shadow 2 gives 0, because only 1 counts as on, while
    // the bytes 7, 9 and 4 each give 1. Weather 3 is hidden; 2 and 0 are shown.
    const sCASE akCases[] = {
        {2, 1, 1, 1, 1, 2, "filter 2, shadow 1, outline 1, cell objects 1, voice 1, weather 2 shown"},
        {5, 0, 0, 0, 0, 3, "filter 5, shadow 0, outline 0, cell objects 0, voice 0, weather 3 hidden"},
        {1, 2, 7, 9, 4, 0, "filter 1, shadow 0, outline 1, cell objects 1, voice 1, weather 0 shown"}, // only 1 is on
    };
    cResist kResist;
    // The same record serves all rows, and each row writes all six fields, so nothing carries over
    // from the row before.
    for (const sCASE& kCase : akCases) {
        sGLOBAL_OPTION& kGlobal = kResist.m_Global;
        kGlobal.nTextureDetail = kCase.nDetail;
        kGlobal.nShadow = kCase.nShadow;
        kGlobal.bCartoon = kCase.bCartoon;
        kGlobal.bGrass = kCase.bGrass;
        kGlobal.bVoice = kCase.bVoice;
        kGlobal.nWeather = kCase.nWeather;
        ApplyStoredOptions();
        EXPECT_EQ(Values(), kCase.szValues);
    }
}

TEST_F(StoredOptionsTest, WithoutSettingsNothingChanges)
{
    // ApplyStoredOptions takes no argument and looks for the record through g_pResist, so a record
    // left by another test would spoil this case.
    ASSERT_EQ(g_pResist, nullptr);
    const std::string strBefore = Values();
    ApplyStoredOptions();
    EXPECT_EQ(Values(), strBefore);
}

} // namespace
