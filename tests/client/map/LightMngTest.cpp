// The map lights: a "LightInfo" block and the map character light table turned into light objects,
// the object and character lists, the main light, the light-combination key and "LightCount", a block
// whose count runs past its end, the light rate and its fade, and the engine lights the records make.
#include "MapLightSupport.h"
#include "MapTestSupport.h"

#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBLight_Dir.h"
#include "client/map/CsGBLight_Point.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWorld.h"
#include "client/map/MapGlobals.h"
#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsTableBase.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include "base/CsLogFile.h"

#include "engine/main/scene/NiDynamicEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

using namespace map_test;

namespace {

// Light blocks are put together in memory, hung on a map root and passed to
// CsGBLightMng::LoadLights with a map id; the tests then read back the lists, counts, key and
// named constants the load leaves behind. The fixture gives each test its own manager and
// temporary folder, and its destructor resets the globals that tests point at their own objects. A
// test that needs the character light table, the shadow map or the critical log sets that global
// before it loads. The rate tests change the manager's light rate, and the last tests create light
// objects straight from records, without going through the manager.
constexpr LightSwitches kCharacterDir{.affectsObjects = 0, .affectsCharacters = 1};
constexpr LightSwitches kObjectLight{.affectsObjects = 1};
// Affects neither side, because affectsCharacters is off unless a light switches it on.
constexpr LightSwitches kUnlit{.affectsObjects = 0};

class MapLights : public MapTest {
protected:
    // The lights are cleared first, while the globals still hold what the test gave them. The log
    // pointer goes back to its saved value here, before the member m_kLog is destroyed.
    ~MapLights() override
    {
        m_kLights.Clear();
        g_nLoadMode = 0;
        g_pMapCharLightMng = nullptr;
        g_pCriticalLog = m_pPreviousLog;
        g_pShadowMap = nullptr;
    }

    // The critical log of the test, in its own folder.
    std::string ReadLog() const
    {
        // Opened as binary so that the "\r\n" at the end of a log line arrives unchanged; text
        // mode on Windows would turn it into "\n" and the comparison with the whole file would
        // fail.
        std::ifstream kFile(m_kDir.Path() / "Log" / "CriticalLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kFile), {});
    }

    // Declared ahead of m_kCwd, which takes its path, and therefore destroyed after it.
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsLogFile m_kLog;
    CsLogFile* m_pPreviousLog = g_pCriticalLog;
    // Stands before m_kLights so that the constants are there when the manager is built and
    // outlive it.
    ScopedConstants m_kConstants{{"LightCount", 1}, {"g_fLightRate", 1}};
    CsGBLightMng m_kLights;
};

float LightCountConstant()
{
    // A constant without a value gives -1, which no test expects, so a missing constant fails the
    // comparison instead of reading element 0 of an empty vector.
    const std::vector<float> kValue = ScopedConstants::Read("LightCount");
    return kValue.empty() ? -1.0f : kValue[0];
}

float LightRateConstant()
{
    const std::vector<float> kValue = ScopedConstants::Read("g_fLightRate");
    return kValue.empty() ? -1.0f : kValue[0];
}

// Two character directional lights are the limit. The third gets no object and joins no list, yet
// GetLightCount still includes its record: 3 counted against 2 made, while the "LightCount"
// constant follows the 2.
TEST_F(MapLights, OfThreeDirectionalLightsOnCharactersTwoAreMadeAndAllThreeCounted)
{
    const std::string kBlock =
        LightBlock(3).Directional(kCharacterDir).Directional(kCharacterDir).Directional(kCharacterDir).Str();
    m_kLights.LoadLights(MapRoot(kBlock), 1);
    EXPECT_EQ(m_kLights.GetAllLights().size(), 2u);
    EXPECT_EQ(m_kLights.GetCharacterLights().size(), 2u);
    EXPECT_EQ(m_kLights.GetCharacterDirCount(), 2);
    EXPECT_EQ(LightCountConstant(), 2.0f);
    EXPECT_EQ(m_kLights.GetLightCount(), 3) << "the refused light is still counted";
}

TEST_F(MapLights, TheObjectLayerGetsTheLoadedMapsCharacterLightsOnly)
{
    // This world exists before any terrain root does. It finds the root's lights later without
    // being told of them, because it looks the root up at the call.
    CsGBWorld kWorld;
    std::vector<NiLight*> kNone;
    kWorld.GetMapLights(kNone);
    EXPECT_TRUE(kNone.empty()) << "no map loaded";

    CsGBTerrainRoot kRoot; // g_pTerrainRoot
    kRoot.GetLightMng().LoadLights(MapRoot(LightBlock(2).Directional(kCharacterDir).Directional(kObjectLight).Str()), 1);
    std::vector<NiLight*> kLights;
    kWorld.GetMapLights(kLights);
    ASSERT_EQ(kLights.size(), 1u);
    EXPECT_EQ(kLights[0], kRoot.GetLightMng().GetCharacterLights().front()->GetNiLight());
}

// The first digit is the number of directional lights on objects, the second only says whether a
// point light on objects exists. Two directional lights give "20", but two point lights give "01",
// not "02".
TEST_F(MapLights, TheCombinationKeyCountsObjectDirectionalLightsAndAnyObjectPointLight)
{
    const struct {
        const char* what;
        std::string block;
        const char* key;
    } rows[] = {
        {"one of each", LightBlock(2).Directional(kObjectLight).Point(kObjectLight).Str(), "11"},
        {"none on objects", LightBlock(2).Directional(kCharacterDir).Point(kUnlit).Str(), "00"},
        {"two directional", LightBlock(2).Directional(kObjectLight).Directional(kObjectLight).Str(), "20"},
        {"two points", LightBlock(2).Point(kObjectLight).Point(kObjectLight).Str(), "01"},
    };
    for (const auto& row : rows) {
        // Each row gets a fresh manager, so no light of an earlier row can enter the key.
        CsGBLightMng kLights;
        kLights.LoadLights(MapRoot(row.block), 1);
        EXPECT_STREQ(kLights.GetComboKey(), row.key) << row.what;
    }
}

TEST_F(MapLights, TableLightsOfTheMapIdAreAddedForCharacters)
{
    // Value-initialised, so every switch not set below is 0; that is why the point light made from
    // the table has s_bAffectsObjects 0.
    CsMapCharLightMng::sLIGHT kLight{};
    kLight.nSwitch1 = 1; // affects characters
    kLight.nSwitch3 = 1; // enabled
    test::TableFileWriter kFile;
    kFile.Count(1).Count(3);
    // Two records belong to map 7, one of each type, and the third to map 8, which the load for
    // map 7 has to pass over.
    for (auto [nMapId, nType] : {std::pair{7, 0}, std::pair{7, 1}, std::pair{8, 0}}) {
        kLight.nMapId = nMapId;
        kLight.nType = nType;
        // The type is written ahead of the record because the record's length depends on it: type
        // 0 takes the directional size, type 1 the point size.
        kFile.I32(nType);
        kFile.Bytes().Bytes(&kLight, nType == 0 ? CsMapCharLightMng::kDirectionalLightSize
                                                : CsMapCharLightMng::kPointLightSize);
    }
    test::TableFileSet().Add("Bin\\MapCharLight.bin", kFile.Str()).WriteLoose(m_kDir.Path());
    CsMapCharLightMng kTable;
    ASSERT_TRUE(kTable.Load("Bin", FT_FILE));
    g_pMapCharLightMng = &kTable;

    m_kLights.LoadLights(MapRoot(LightBlock(1).Directional(kObjectLight).Str()), 7);
    EXPECT_EQ(m_kLights.GetLightCount(), 3) << "one block light and the two of map 7";
    ASSERT_EQ(m_kLights.GetCharacterLights().size(), 2u);
    EXPECT_EQ(m_kLights.GetCharacterLights()[0]->GetInfo().s_nType, 0);
    EXPECT_EQ(m_kLights.GetCharacterLights()[1]->GetInfo().s_nType, 1);
    EXPECT_EQ(m_kLights.GetCharacterLights()[1]->GetInfo().s_bAffectsObjects, 0);
    EXPECT_EQ(m_kLights.GetCharacterPointCount(), 1);
    // One, although three lights are counted: the constant covers the directional lights on
    // characters, here the table's type 0 record, and leaves out the block's object light and the
    // point light.
    EXPECT_EQ(LightCountConstant(), 1.0f);
    // Cleared here because kTable is a local and is gone by the time the fixture's destructor
    // clears the manager.
    m_kLights.Clear();
}

TEST_F(MapLights, ACountBeyondTheBlockReadsWhatIsThereAndLogsOnce)
{
    m_kLog.Open(L"CriticalLog", false, true);
    g_pCriticalLog = &m_kLog;
    m_kLights.LoadLights(MapRoot(LightBlock(100).Directional(kObjectLight).Str()), 1);
    EXPECT_EQ(m_kLights.GetAllLights().size(), 1u);
    EXPECT_EQ(m_kLights.GetLightCount(), 1);
    // The whole file is compared, so a second log line would fail the test as well as a wrong
    // text.
    EXPECT_EQ(ReadLog(), "Map lights: \"LightInfo\" ends after 1 of 100 lights\r\n");
}

// Dropping the last byte leaves the directional record whole and the point record one byte short.
// The short one is neither made nor counted, and the key's second digit stays 0.
TEST_F(MapLights, ARecordCutInsideItsBlockIsNotRead)
{
    const std::string kCut = LightBlock(2).Directional(kObjectLight).Point(kObjectLight).Str();
    m_kLights.LoadLights(MapRoot(kCut.substr(0, kCut.size() - 1)), 1);
    ASSERT_EQ(m_kLights.GetAllLights().size(), 1u);
    EXPECT_EQ(m_kLights.GetLightCount(), 1);
    EXPECT_STREQ(m_kLights.GetComboKey(), "10");
}

TEST_F(MapLights, ARecordOfAnotherTypeHasNoBlockAndTheReadingGoesOn)
{
    // Type 5 is followed directly by the next record. A reader that skipped a block for it would
    // start inside the point record and lose that light too. Like a refused light, the record is
    // counted without an object, hence 2 counted and 1 made.
    const std::string kBlock = LightBlock(2).Record(LightInfo(5, kObjectLight)).Point(kObjectLight).Str();
    m_kLights.LoadLights(MapRoot(kBlock), 1);
    ASSERT_EQ(m_kLights.GetAllLights().size(), 1u);
    EXPECT_NE(dynamic_cast<CsGBLight_Point*>(m_kLights.GetAllLights()[0]), nullptr);
    EXPECT_EQ(m_kLights.GetLightCount(), 2);
}

// Records 0 and 2 are both marked as main light; the last one read wins, which is index 2.
TEST_F(MapLights, AMainLightListedLaterReplacesAnEarlierOne)
{
    const LightSwitches kMain{.mainLight = 1};
    m_kLights.LoadLights(MapRoot(LightBlock(3).Directional(kMain).Point(kObjectLight).Directional(kMain).Str()), 1);
    ASSERT_EQ(m_kLights.GetAllLights().size(), 3u);
    EXPECT_EQ(m_kLights.GetMainLight(), m_kLights.GetAllLights()[2]);
}

TEST_F(MapLights, ADisabledLightIsKeptButJoinsNoList)
{
    // Both the character and the main light switch are on, so the empty lists and the null main
    // light can only come from enabled being 0.
    const LightSwitches kDisabled{.enabled = 0, .affectsCharacters = 1, .mainLight = 1};
    m_kLights.LoadLights(MapRoot(LightBlock(1).Point(kDisabled).Str()), 1);
    EXPECT_EQ(m_kLights.GetAllLights().size(), 1u);
    EXPECT_TRUE(m_kLights.GetObjectLights().empty());
    EXPECT_TRUE(m_kLights.GetCharacterLights().empty());
    EXPECT_EQ(m_kLights.GetMainLight(), nullptr);
}

TEST_F(MapLights, AMapWithoutTheBlockHasNoLightsAndKeyZeroZero)
{
    NiPointer<NiNode> spRoot = new NiNode();
    m_kLights.LoadLights(spRoot, 1);
    EXPECT_TRUE(m_kLights.GetAllLights().empty());
    EXPECT_STREQ(m_kLights.GetComboKey(), "00");
    // The load publishes the count even when it finds no block, so no value of an earlier map
    // stays behind.
    EXPECT_EQ(LightCountConstant(), 0.0f);
}

TEST_F(MapLights, ClearingTheLightsTakesTheShadowLightAlong)
{
    CsGBShadowMap kShadowMap;
    // The shadow map and the load mode are in place before LoadLights, since the main light is
    // handed to the shadow map during the load.
    g_pShadowMap = &kShadowMap;
    g_nLoadMode = 3;
    m_kLights.LoadLights(MapRoot(LightBlock(1).Directional({.mainLight = 1}).Str()), 1);
    ASSERT_EQ(kShadowMap.GetLight(), m_kLights.GetMainLight());
    m_kLights.Clear();
    EXPECT_EQ(kShadowMap.GetLight(), nullptr) << "it pointed into the freed list";
    EXPECT_EQ(m_kLights.GetLightCount(), 0);
    // kShadowMap dies at the end of this test, before the fixture's destructor calls Clear, so the
    // global may not point at it any longer.
    g_pShadowMap = nullptr;
}

TEST_F(MapLights, AttachedLightsAreEffectsOfTheNodeOnce)
{
    m_kLights.LoadLights(
        MapRoot(LightBlock(3).Directional(kObjectLight).Point(kCharacterDir).Directional(kCharacterDir).Str()), 1);
    NiPointer<NiNode> spObject = new NiNode();
    m_kLights.AttachObjectLights(spObject);
    // Attaching the same lights again adds no second entry: the effect list still has 1 light.
    m_kLights.AttachObjectLights(spObject);
    EXPECT_EQ(spObject->GetEffectList().GetSize(), 1u);
    NiPointer<NiNode> spCharacter = new NiNode();
    m_kLights.AttachCharacterLights(spCharacter);
    EXPECT_EQ(spCharacter->GetEffectList().GetSize(), 2u);
    // A null node is accepted; the check is that the call returns.
    m_kLights.AttachCharacterLights(nullptr);
}

// --- light rate ---

TEST_F(MapLights, FadingTheRateStepsDownAndStopsExactlyOnTheTarget)
{
    m_kLights.LoadLights(MapRoot(LightBlock(1).Directional(kObjectLight).Str()), 1);
    float fExpected = 1.0f;
    int nCalls = 0;
    // Comparing floats with != works here because the last step lands on the target value itself.
    // The limit of 30 calls ends the loop should that ever fail.
    while (m_kLights.GetLightRate() != 0.82f && nCalls < 30) {
        m_kLights.FadeLightRate(0.01f, 0.82f);
        ++nCalls;
        fExpected = std::max(fExpected - 0.01f, 0.82f);
        EXPECT_NEAR(m_kLights.GetLightRate(), fExpected, 1e-6f) << "call " << nCalls;
        EXPECT_GE(m_kLights.GetLightRate(), 0.82f);
        EXPECT_EQ(LightRateConstant(), m_kLights.GetLightRate()) << "the constant follows every change";
    }
    EXPECT_EQ(nCalls, 19) << "in floats 18 steps leave 0.8200002";
    m_kLights.FadeLightRate(0.01f, 0.82f);
    EXPECT_EQ(m_kLights.GetLightRate(), 0.82f) << "then nothing changes";
}

// The direction comes from which side of the target the rate is on. From 1.0 it goes to 0.7, then
// 0.4 would pass the target and becomes 0.5; upwards 0.9 becomes 0.6. No lights are loaded, so the
// rate also moves with an empty list.
TEST_F(MapLights, FadingUpStopsOnTheTargetToo)
{
    m_kLights.FadeLightRate(0.3f, 0.5f);
    EXPECT_EQ(m_kLights.GetLightRate(), 0.7f);
    m_kLights.FadeLightRate(0.3f, 0.5f);
    EXPECT_EQ(m_kLights.GetLightRate(), 0.5f);
    m_kLights.FadeLightRate(0.4f, 0.6f);
    EXPECT_EQ(m_kLights.GetLightRate(), 0.6f) << "never beyond it from below";
}

// The record's diffuse 0.3 and ambient 0.9 are halved to 0.15 and 0.45. Setting each colour raises
// the revision by one, hence the 2. Unlike FadeLightRate, SetLightRate leaves the stored rate
// alone.
TEST_F(MapLights, SettingTheRateScalesDiffuseAndAmbientAndRaisesTheirRevisions)
{
    m_kLights.LoadLights(MapRoot(LightBlock(1).Point(kObjectLight).Str()), 1);
    NiLight* pLight = m_kLights.GetAllLights()[0]->GetNiLight();
    const uint32_t uRevision = pLight->GetRevisionID();
    m_kLights.SetLightRate(0.5f);
    EXPECT_EQ(pLight->GetDiffuseColor(), NiColor(0.15f, 0.15f, 0.15f));
    EXPECT_EQ(pLight->GetAmbientColor(), NiColor(0.45f, 0.45f, 0.45f));
    EXPECT_EQ(pLight->GetRevisionID(), uRevision + 2);
    EXPECT_EQ(LightRateConstant(), 0.5f);
    EXPECT_EQ(m_kLights.GetLightRate(), 1.0f) << "the stored rate stays";
}

// --- light objects ---

TEST_F(MapLights, APointRecordGivesItsAttenuationsAndPositionButNoRange)
{
    sLIGHT_POINT_INFO kPoint;
    kPoint.s_afPosition[0] = 10.0f;
    kPoint.s_afPosition[1] = 20.0f;
    kPoint.s_afPosition[2] = 30.0f;
    kPoint.s_fConstant = 0.25f;
    kPoint.s_fLinear = 0.5f;
    kPoint.s_fQuadratic = 0.125f;
    kPoint.s_fRange = 500.0f;
    CsGBLight_Point kLight;
    kLight.Create(LightInfo(sLIGHT_INFO::POINT, kObjectLight), kPoint);
    auto* pLight = static_cast<NiPointLight*>(kLight.GetNiLight());
    EXPECT_EQ(pLight->GetConstantAttenuation(), 0.25f);
    EXPECT_EQ(pLight->GetLinearAttenuation(), 0.5f);
    EXPECT_EQ(pLight->GetQuadraticAttenuation(), 0.125f);
    // The test makes no update call, so Create itself has to bring the world position up to date.
    EXPECT_EQ(pLight->GetWorldTranslate(), NiPoint3(10.0f, 20.0f, 30.0f)) << "updated at once";
    EXPECT_EQ(kLight.GetPointInfo().s_fRange, 500.0f) << "kept in the copy only";
    EXPECT_EQ(pLight->GetDiffuseColor(), NiColor(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(pLight->GetAmbientColor(), NiColor(0.9f, 0.9f, 0.9f));
}

TEST_F(MapLights, ADirectionalRecordsRotationBecomesTheLightsLocalRotation)
{
    sLIGHT_DIR_INFO kDir;
    // A quarter turn about the x axis, stored row by row. It is not symmetric: entry 5, row 1
    // column 2, is -1 and entry 7, row 2 column 1, is 1, so a transposed copy would be noticed.
    const float afRotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    std::copy(std::begin(afRotation), std::end(afRotation), kDir.s_afRotation);
    CsGBLight_Dir kLight;
    kLight.Create(LightInfo(sLIGHT_INFO::DIRECTIONAL, kObjectLight), kDir);
    const NiMat3& kRotation = kLight.GetNiLight()->GetRotate();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kRotation.GetEntry(i / 3, i % 3), afRotation[i]) << "entry " << i;
    EXPECT_EQ(kLight.GetNiLight()->GetWorldRotate(), kRotation) << "updated at once";
}

// Before Create there is no engine light, but the records already hold usable defaults, so
// GetNiLight can be null while GetInfo and GetDirInfo are readable.
TEST_F(MapLights, ANewDirectionalLightHoldsTheRecordDefaults)
{
    CsGBLight_Dir kLight;
    EXPECT_EQ(kLight.GetNiLight(), nullptr);
    EXPECT_EQ(kLight.GetInfo().s_bEnabled, 1);
    EXPECT_EQ(kLight.GetInfo().s_bReserved6, 1);
    EXPECT_EQ(kLight.GetInfo().s_fDimmer, 1.0f);
    EXPECT_EQ(kLight.GetDirInfo().s_afRotation[1], -1.0f);
    EXPECT_EQ(kLight.GetDirInfo().s_afKept[2], 8000.0f);
    EXPECT_EQ(kLight.GetDirInfo().s_nKept, 6);
}

} // namespace
