// The weather: its level stepping toward the level asked for on the client clock and fading out, the
// texture sets, rain's splashes and dimmed light, the layers a steep look hides, and a kind whose models
// are not all there.
#include "MapLightSupport.h"
#include "TerrainMapTest.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBWeather.h"

#include "support/client/FakeClientClock.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using map_test::TerrainMapTest;

constexpr uint32_t STEP_MS = 7000;
constexpr float IDENTITY_VIEW[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Pairs of file path and triangle name. The drawing test expects the names in this same order.
constexpr const char* SNOW_MODELS[][2] = {
    {"Data\\EtcObject\\Weather\\Snow\\Farsnow0002.nif", "SnowFar"},
    {"Data\\EtcObject\\Weather\\Snow\\FarFarsnow0001.nif", "SnowOuter"},
    {"Data\\EtcObject\\Weather\\Snow\\Nearsnow0002.nif", "SnowNear"},
    {"Data\\EtcObject\\Weather\\Snow\\Particlesnow0002.nif", "SnowParticleA"},
    {"Data\\EtcObject\\Weather\\Snow\\Particlesnow0003.nif", "SnowParticleB"},
};
// The order counts: a test leaves out index 1 to break the load after the first model. Layer
// numbers do not follow it, as the first model here goes to layer 2.
constexpr const char* RAIN_MODELS[][2] = {
    {"Data\\EtcObject\\Weather\\Rain\\RainSphere0001.nif", "RainNear"},
    {"Data\\EtcObject\\Weather\\Rain\\RainPlane0001.nif", "RainFar"},
    {"Data\\EtcObject\\Weather\\Rain\\Fog0001.nif", "RainFog"},
    {"Data\\EtcObject\\Weather\\Rain\\Rain_Filip0002.nif", "Splash"},
};

// A model file: a root holding one triangle of the name.
bool WriteModel(const char* szPath, const char* szName)
{
    return map_test::SaveModelFile(szPath, map_test::Node((std::string(szName) + "Root").c_str(), {map_test::Triangle(szName)}));
}

// The default nSkip equals N, an index the loop does not reach, so every model is written. Stops
// at the first file that fails.
template <size_t N> bool WriteModels(const char* const (&aszModels)[N][2], size_t nSkip = N)
{
    for (size_t i = 0; i < N; ++i)
        if (i != nSkip && !WriteModel(aszModels[i][0], aszModels[i][1]))
            return false;
    return true;
}

// The base-map texture of a layer's first geometry, or null.
NiTexture* BoundTexture(int32_t nLayer)
{
    CGeometry* pEntry = g_pWeather->GetLayer(nLayer).GetEntry(0);
    NiGeometry* pGeometry = pEntry != nullptr ? pEntry->GetNiGeometry() : nullptr;
    // The property was asked for by its texturing type, which is what makes the static_cast valid.
    // A gap anywhere along the chain from layer to texture ends in null.
    auto* pTexturing = pGeometry != nullptr ? static_cast<NiTexturingProperty*>(
                                                  pGeometry->GetPropertyByType(NiProperty::TYPE_TEXTURING))
                                            : nullptr;
    NiTexturingProperty::Map* pBase = pTexturing != nullptr ? pTexturing->GetBaseMap() : nullptr;
    return pBase != nullptr ? pBase->GetTexture() : nullptr;
}

std::string FileOf(const NiSourceTexture* pTexture)
{
    return pTexture != nullptr ? std::string(static_cast<const char*>(pTexture->GetFilename())) : std::string();
}

bool EndsWith(const std::string& strText, const std::string& strEnd)
{
    // The length is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than its ending.
    return strText.size() >= strEnd.size() && strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

class WeatherTest : public TerrainMapTest
{
protected:
    WeatherTest()
    {
        CsGBWeather::Create(); // again, so its step clock starts on the fake clock
        // A fixed seed makes the random splash positions the same on each run.
        std::srand(7);
    }

    // One frame at the clock's time.
    void Frame(float fDeltaTime = 0.1f) { g_pWeather->Update(fDeltaTime, IDENTITY_VIEW); }
    // The clock moves by the time and one frame runs.
    void After(uint32_t nMilliseconds)
    {
        // The clock moves first, so the frame already sees the new time.
        m_kClock.uNow += nMilliseconds;
        Frame();
    }
    // The weather of the kind raised to the level, one step per step time.
    void RaiseTo(int32_t nKind, int32_t nLevel)
    {
        g_pWeather->SetKind(nKind);
        g_pWeather->SetTextureSet(0);
        g_pWeather->SetLevel(nLevel);
        // One frame per level, each a full step later, so this reaches nLevel only from level 0.
        // Raising to 3 takes three frames and 21 seconds on the fake clock.
        for (int32_t i = 0; i < nLevel; ++i)
            After(STEP_MS);
    }
    bool EnterMap()
    {
        test::TestMapBuilder kMap = LoadableMap();
        // Flat ground at height 40, so splash heights can be foreseen.
        kMap.FieldHeights().assign(kMap.FieldHeights().size(), 40.0f);
        return kMap.Save(MAP_A) && m_kMng.ChangeMap(1);
    }

    test::FakeClientClock m_kClock{50000};
    map_test::ScopedConstants m_kConstants{{"g_fLightRate", 1}};
};

// The light rate the lights were last scaled by.
float AppliedLightRate()
{
    // Reads the constant the lights were scaled with, which can differ from the rate the light
    // manager holds. -1 marks a constant that gave no value.
    const std::vector<float> kValue = map_test::ScopedConstants::Read("g_fLightRate");
    return kValue.empty() ? -1.0f : kValue[0];
}

TEST_F(WeatherTest, ALevelIsReachedOneStepEverySevenSeconds)
{
    ASSERT_NE(g_pWeather, nullptr);
    g_pWeather->SetKind(CsGBWeather::SNOW);
    g_pWeather->SetTextureSet(0);
    g_pWeather->SetLevel(3);
    EXPECT_TRUE(g_pWeather->IsActive());
    After(STEP_MS - 1);
    EXPECT_EQ(g_pWeather->GetLevel(), 0) << "not at 6999 ms";
    After(1);
    EXPECT_EQ(g_pWeather->GetLevel(), 1);
    After(STEP_MS - 1);
    EXPECT_EQ(g_pWeather->GetLevel(), 1);
    // This completes the second step and the next call the third, since each step is timed from
    // the one before.
    After(1);
    After(STEP_MS);
    EXPECT_EQ(g_pWeather->GetLevel(), 3);
    After(STEP_MS);
    EXPECT_EQ(g_pWeather->GetLevel(), 3) << "the level stays once reached";

    // Only the target is limited here; no time passes, so the level itself does not move.
    g_pWeather->SetLevel(12);
    EXPECT_EQ(g_pWeather->GetTargetLevel(), CsGBWeather::MAX_LEVEL) << "levels above 7 count as 7";
}

TEST_F(WeatherTest, SnowFadesOutInSixStepsAndRainInFourWithTheLightBack)
{
    ASSERT_TRUE(EnterMap());
    struct Case
    {
        int32_t nKind;
        int32_t nSteps;
    };
    for (const Case& kCase : {Case{CsGBWeather::SNOW, 6}, Case{CsGBWeather::RAIN, 4}})
    {
        RaiseTo(kCase.nKind, 3);
        ASSERT_EQ(g_pWeather->GetLevel(), 3);
        g_pWeather->SetLevel(0);
        // Stops one step short of the end. Fading goes on below level 0: snow started at 3 is at
        // -2 after five steps and still active.
        for (int32_t i = 1; i < kCase.nSteps; ++i)
        {
            After(STEP_MS);
            EXPECT_TRUE(g_pWeather->IsActive()) << "kind " << kCase.nKind << " step " << i;
        }
        if (kCase.nKind == CsGBWeather::RAIN)
        {
            EXPECT_LT(AppliedLightRate(), 1.0f) << "the rain dimmed the lights";
        }
        After(STEP_MS);
        EXPECT_FALSE(g_pWeather->IsActive()) << "kind " << kCase.nKind;
        // The level at which the weather ends is negative: 3 - 6 = -3 for snow and 3 - 4 = -1 for
        // rain.
        EXPECT_EQ(g_pWeather->GetLevel(), 3 - kCase.nSteps) << "kind " << kCase.nKind;
        EXPECT_EQ(g_pWeather->GetAnimTime(), 0.0f) << "kind " << kCase.nKind;
        if (kCase.nKind == CsGBWeather::RAIN)
        {
            EXPECT_FLOAT_EQ(AppliedLightRate(), 1.0f) << "the lights are back at full";
        }
        // The next kind has to start from level 0 again, or RaiseTo would not end at 3.
        g_pWeather->Reset();
    }
}

TEST_F(WeatherTest, RainDimsTheLightTowardItsLevelByAtMostAHundredthOfTheFrameTime)
{
    ASSERT_TRUE(EnterMap());
    ASSERT_TRUE(WriteModels(RAIN_MODELS));
    RaiseTo(CsGBWeather::RAIN, 2);
    CsGBLightMng& kLights = g_pTerrainRoot->GetLightMng();
    for (float fDeltaTime : {1.0f, 2.0f, 0.5f, 10.0f, 10.0f})
    {
        // Taken before the frame, as it builds on the current rate. The floor at level 2 is 1 - 2
        // * 0.06 = 0.88. The first three frames lower the rate by 0.01, 0.02 and 0.005; the first
        // frame of 10 would take off 0.1 and is stopped at the floor, where the second one stays.
        const float fExpected = std::max(kLights.GetLightRate() - fDeltaTime * 0.01f, 1.0f - 2 * 0.06f);
        Frame(fDeltaTime);
        EXPECT_NEAR(kLights.GetLightRate(), fExpected, 1e-5f) << fDeltaTime;
        EXPECT_FLOAT_EQ(AppliedLightRate(), kLights.GetLightRate()) << fDeltaTime;
    }
    EXPECT_FLOAT_EQ(kLights.GetLightRate(), 0.88f) << "stopped on the level's rate";
}

TEST_F(WeatherTest, AtLevelTwoThereAreNeverMoreThanEightHundredSplashesOnTheGround)
{
    ASSERT_TRUE(EnterMap());
    ASSERT_TRUE(WriteModels(RAIN_MODELS));
    g_pWeather->SetCentre(NiPoint3(1000.0f, 1000.0f, 40.0f));
    RaiseTo(CsGBWeather::RAIN, 2);
    // The clock stands still during these frames, so the level remains 2 while splashes gather up
    // to the limit.
    for (int32_t i = 0; i < 1000; ++i)
        Frame(0.01f);
    const std::vector<CsGBWeather::sSPLASH>& kSplashes = g_pWeather->GetSplashes();
    EXPECT_EQ(kSplashes.size(), 800u);
    for (const CsGBWeather::sSPLASH& kSplash : kSplashes)
    {
        // Splashes fall within 800 of the centre on both axes: 1000 - 800 = 200 and 1000 + 800 =
        // 1800.
        ASSERT_GE(kSplash.fX, 200.0f);
        ASSERT_LE(kSplash.fX, 1800.0f);
        ASSERT_GE(kSplash.fY, 200.0f);
        ASSERT_LE(kSplash.fY, 1800.0f);
        ASSERT_FLOAT_EQ(kSplash.fZ, g_pTerrainRoot->GetHeight(kSplash.fX, kSplash.fY) + 5.0f);
        // Updating does not age a splash; only drawing does.
        ASSERT_EQ(kSplash.fAge, 0.0f);
    }

    // Drawn splashes age; those older than the splash model's animation go.
    m_pRenderer->m_kDrawn.clear();
    g_pWeather->Render();
    // All are kept because their age was still 0 when this first drawing began. It ages them, so
    // the second one finds them past an animation of length 0.
    EXPECT_EQ(g_pWeather->GetSplashes().size(), 800u);
    g_pWeather->Render();
    EXPECT_TRUE(g_pWeather->GetSplashes().empty()) << "the test model has no animation";
}

TEST_F(WeatherTest, TheHiddenSetUpdatesAndDrawsNothingAndSetOneLoadsItsTextures)
{
    ASSERT_TRUE(WriteModels(SNOW_MODELS));
    RaiseTo(CsGBWeather::SNOW, 3);
    ASSERT_EQ(g_pWeather->GetLevel(), 3);

    g_pWeather->SetTextureSet(3);
    EXPECT_FALSE(g_pWeather->IsVisible());
    const float fAnimTime = g_pWeather->GetAnimTime();
    // A full step's time passes while hidden, which would move the animation on if the update were
    // not skipped.
    After(STEP_MS);
    m_pRenderer->m_kDrawn.clear();
    g_pWeather->Render();
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    EXPECT_EQ(g_pWeather->GetAnimTime(), fAnimTime);

    g_pWeather->SetTextureSet(1);
    EXPECT_TRUE(g_pWeather->IsVisible());
    EXPECT_TRUE(EndsWith(FileOf(g_pWeather->GetPrecipTexture(0)), "Empty01.dds"))
        << FileOf(g_pWeather->GetPrecipTexture(0));
    for (int32_t i = 1; i <= CsGBWeather::MAX_LEVEL; ++i)
    {
        char szEnd[32];
        // The name carries the set first and the level last: set 1 at level 3 is Snow0001_03.dds.
        // Index 0 takes the "Empty" texture of the set.
        std::snprintf(szEnd, sizeof(szEnd), "Snow0001_0%d.dds", i);
        EXPECT_TRUE(EndsWith(FileOf(g_pWeather->GetPrecipTexture(i)), szEnd)) << FileOf(g_pWeather->GetPrecipTexture(i));
    }
    // The level was kept while the weather was hidden, so the newly loaded set is bound at level 3
    // straight away.
    EXPECT_EQ(BoundTexture(0), g_pWeather->GetPrecipTexture(3)) << "the far layer shows level 3";
    EXPECT_EQ(BoundTexture(2), g_pWeather->GetPrecipTexture(3)) << "the near layer shows level 3";

    g_pWeather->SetTextureSet(0);
    EXPECT_TRUE(EndsWith(FileOf(g_pWeather->GetPrecipTexture(2)), "Snow0000_02.dds"));
    EXPECT_TRUE(EndsWith(FileOf(g_pWeather->GetPrecipTexture(0)), "Empty00.dds"));
}

TEST_F(WeatherTest, LookingSteeplyDownHidesTheFarSnowLayersOnly)
{
    ASSERT_TRUE(WriteModels(SNOW_MODELS));
    CsGBCamera kCamera; // becomes g_pCamera
    RaiseTo(CsGBWeather::SNOW, 2);
    struct Case
    {
        float fPitch;
        std::vector<std::string> kDrawn;
    };
    const Case akCases[] = {
        {0.0f, {"SnowFar", "SnowOuter", "SnowNear", "SnowParticleA", "SnowParticleB"}},
        {-0.9f, {"SnowNear", "SnowParticleA", "SnowParticleB"}},
    };
    for (const Case& kCase : akCases)
    {
        kCamera.m_fPitch = kCase.fPitch;
        // Cleared for each pitch, so the names compared come from one Render call.
        m_pRenderer->m_kDrawn.clear();
        g_pWeather->Render();
        EXPECT_EQ(DrawnNames(), kCase.kDrawn) << kCase.fPitch;
    }
}

TEST_F(WeatherTest, ARainModelMissingStopsTheLoadThereAndBindsNoTexture)
{
    ASSERT_TRUE(WriteModels(RAIN_MODELS, 1)); // the second, the far plane, is missing
    g_pWeather->SetTextureSet(0);
    // Choosing the kind is what loads the models. The kind is kept even though the load stops at
    // the missing file.
    g_pWeather->SetKind(CsGBWeather::RAIN);
    EXPECT_EQ(g_pWeather->GetKind(), CsGBWeather::RAIN);
    EXPECT_NE(g_pWeather->GetLayer(2).GetNode(), nullptr) << "the first model loaded";
    EXPECT_EQ(g_pWeather->GetLayer(0).GetNode(), nullptr);
    EXPECT_EQ(g_pWeather->GetLayer(1).GetNode(), nullptr) << "nothing after the missing one";
    EXPECT_EQ(g_pWeather->GetLayer(5).GetNode(), nullptr);
    // Layer 2 has its model, yet no texture: a load that stops early does not get as far as the
    // texture set, so all eight entries checked below stay null.
    EXPECT_EQ(BoundTexture(2), nullptr);
    for (int32_t i = 0; i <= CsGBWeather::MAX_LEVEL; ++i)
        EXPECT_EQ(g_pWeather->GetPrecipTexture(i), nullptr) << i;
}

} // namespace
