/*
 * Checks the values that a constant map writes for predefined, object, operator, attribute and
 * bone array entries. A Scene gathers what a draw supplies, such as geometry, properties and
 * effects, and hands it to the map as DrawInputs, while matrices, camera and range values come
 * from the renderer. A test adds its entries, calls UpdateConstantBuffer once the scene is ready,
 * and reads each value back through the place stored in the entry's slot. An entry whose value
 * cannot be produced stays zero and turns the result of the update into a failure, while the
 * entries around it are still written.
 */
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderTimeController.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/image/NiTextureTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Map = NiD3D10ShaderConstantMap;
using Info = NiShaderAttributeInfo;

constexpr uint32_t kConstant = 0x10000000u;
constexpr uint32_t kPredefined = 0x20000000u;
constexpr uint32_t kAttribute = 0x30000000u;
constexpr uint32_t kOperator = 0x50000000u;
constexpr uint32_t kObject = 0x60000000u;
// An operator keeps its operation in the top four bits of its extra. Below it are two entry
// indices of 12 bits each, the first operand in bits 0 to 11 and the second in bits 12 to 23.
constexpr uint32_t kMultiply = 1u << 28;
constexpr uint32_t kAdd = 3u << 28;

// Builds the flags of an object entry with a value of four floats. The object types used below are
// 2 for a point light, 3 for a directional light, 4 for a spot light and 10 for a texture effect.
uint32_t ObjectFlags(uint32_t objectType)
{
    return kObject | NiShaderIndexTables::FlagsFromObjectType(objectType) | Info::ATTRIB_TYPE_POINT4;
}

// What a draw offers, built by each test.
struct Scene {
    // The single triangle makes a valid geometry, which the tests use as the carrier of extra
    // data.
    Scene()
    {
        auto* vertices = test::EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        m_spShape = new NiTriShape(new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1,
                                                      test::EngineArray<uint16_t>({0, 1, 2})));
    }

    // The result points into this Scene, which must therefore outlive the update. Call it after
    // the scene is set up, because a property state replaced later would not be seen. Skin and
    // partition are not filled in here; the bone test sets them itself.
    Map::DrawInputs Inputs()
    {
        Map::DrawInputs inputs;
        inputs.m_pkGeometry = m_spShape;
        inputs.m_pkState = m_spState;
        inputs.m_pkEffects = m_spEffects;
        inputs.m_pkWorld = &m_kWorld;
        inputs.m_pkWorldBound = &m_kBound;
        return inputs;
    }

    // The effect state lists effects without holding them: the scene keeps them.
    void AddEffect(NiDynamicEffect* effect)
    {
        // The reference is taken before the effect is listed. A caller may thus pass a new effect
        // directly, or let its own pointer go as soon as this returns.
        m_kEffects.emplace_back(effect);
        m_spEffects->AddEffect(effect);
    }

    NiPointer<NiTriShape> m_spShape;
    // Declared before m_spEffects and so destroyed after it: the list goes away while the effects
    // it names still exist.
    std::vector<NiPointer<NiDynamicEffect>> m_kEffects;
    NiPointer<NiPropertyState> m_spState = new NiPropertyState;
    NiPointer<NiDynamicEffectState> m_spEffects = new NiDynamicEffectState;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

class D3D10ConstantValues : public test::D3D10RendererFixture {
protected:
    D3D10ConstantValues()
    {
        SetKnownMatrices();
        // The two values span 110 - 10 = 100, the range that the expected fog density is worked
        // out from.
        m_pkRenderer->m_afRangeValues[0] = 10.0f;
        m_pkRenderer->m_afRangeValues[1] = 110.0f;
    }

    // Adds `key` of that kind at register `reg` (with data for constants and attributes).
    static uint32_t Add(Map& map, const char* key, uint32_t flags, uint32_t extra, uint32_t reg,
                        std::vector<float> data = {})
    {
        // Makes sure there is at least one float, so that the pointer passed on is not that of an
        // empty vector.
        data.resize(std::max<size_t>(data.size(), 1));
        // A single 0 counts as no data and gives size 0, as for a call without the last argument.
        // A lone zero therefore cannot be added as a real value this way, whereas four floats give
        // 16 bytes.
        const uint32_t size = data.size() > 1 || data[0] != 0.0f ? uint32_t(data.size() * 4) : 0;
        return map.InsertEntry(key, flags, extra, reg, 0, nullptr, size, 0, data.data(), true);
    }

    // The floats of entry `index` after the fill, `count` of them from its start.
    std::vector<float> ValueOf(const Map& map, uint32_t index, size_t count) const
    {
        // The start word packs a register and a component: register 1, component 2 is float 1 * 4
        // + 2 = 6. The entry must have been placed and the buffer filled before this is called.
        const uint32_t start = map.GetSlot(index)->m_uiStart;
        const size_t first = Map::PlaceRegisters(start) * 4 + Map::PlaceComponents(start);
        return Contents<float>(map.GetBufferHolder()->m_spStream->GetBuffer(), first,
                               count);
    }
};

// --- predefined values, one table ---

struct ValueCase {
    const char* name;
    const char* key;
    // Runs before the draw inputs are taken and may be null when the default scene will do. It
    // also gets the renderer, because some values come from there.
    std::function<void(Scene&, test::TestD3D10Renderer&)> prepare;
    // When false, the update must report failure and leave the entry's floats at zero.
    bool written;
    // Only the floats listed are compared, so a case may give fewer than the entry has: the
    // transposed projection lists 12 of its 16.
    std::vector<float> expected;  // from the entry's start
};

class PredefinedValue : public D3D10ConstantValues, public testing::WithParamInterface<ValueCase> {};

TEST_P(PredefinedValue, IsWrittenAsItsMappingSays)
{
    const ValueCase& c = GetParam();
    Scene scene;
    if (c.prepare) {
        c.prepare(scene, *m_pkRenderer);
    }
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Add(*map, c.key, kPredefined, 0, 0), Map::RESULT_SUCCESS);
    // Its sevens differ from the zeros of an unwritten entry, so the check below cannot pass by
    // chance.
    ASSERT_EQ(Add(*map, "after", kConstant, 0, 0, {7, 7, 7, 7}), Map::RESULT_SUCCESS);
    const Map::DrawInputs inputs = scene.Inputs();
    EXPECT_EQ(map->UpdateConstantBuffer(inputs), c.written ? Map::RESULT_SUCCESS : Map::RESULT_FAILED);
    EXPECT_EQ(ValueOf(*map, 1, 4), (std::vector<float>{7, 7, 7, 7})) << "the entry after it is written either way";
    if (!c.written) {
        EXPECT_EQ(ValueOf(*map, 0, 4), (std::vector<float>{0, 0, 0, 0})) << "nothing written";
        return;
    }
    const std::vector<float> actual = ValueOf(*map, 0, c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        // Sines and quotients are rounded, so the values need only agree closely.
        EXPECT_NEAR(actual[i], c.expected[i], 1e-5f) << i;
    }
}

void SetTime(Scene& scene, float t)
{
    // The time is read from extra data on the geometry under the controller's name. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(scene.m_spShape->AddExtraData(NiShaderTimeController::UPDATE_TIME_NAME, new NiFloatExtraData(t)));
}

void AddAmbient(Scene& scene, const NiColor& color, float dimmer)
{
    NiPointer<NiAmbientLight> light = new NiAmbientLight;
    light->SetAmbientColor(color);
    light->SetDimmer(dimmer);
    // The scene keeps the light alive after the local pointer is gone.
    scene.AddEffect(light);
}

// The density expected from this is 1 / (range * depth): with the fixture's range of 100 and a
// depth of 0.5, 1 / 50 = 0.02. A depth of 0 has no such quotient, and the entry fails.
void SetFog(Scene& scene, float depth)
{
    NiPointer<NiFogProperty> fog = new NiFogProperty;
    fog->SetDepth(depth);
    scene.m_spState->SetProperty(fog);
}

// The reference is a byte, and the shader receives it divided by 255, so 255 becomes 1.0.
void SetAlpha(Scene& scene, uint32_t function, uint8_t reference)
{
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    alpha->SetTestMode(NiAlphaProperty::TestFunction(function));
    alpha->SetTestRef(reference);
    scene.m_spState->SetProperty(alpha);
}

// A missing source is not treated alike for all values. The time fails without its extra data, and
// so do the two light values that have no value at all, but a missing alpha or material property
// counts as zeros and is written with success.
INSTANTIATE_TEST_SUITE_P(
    D3D10ShaderConstantMap, PredefinedValue,
    testing::Values(
        // The switch is set without a reflection: the plain projection is written transposed.
        ValueCase{"ProjectionTransposedByTheSwitch", "Projection", nullptr, true, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, -1}},
        ValueCase{"ProjectionTransposeWrittenPlain", "ProjectionTranspose", nullptr, true,
                  {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0}},
        ValueCase{"TimeWithoutItsExtraDataFails", "time", nullptr, false, {}},
        ValueCase{"TimeSinCosTan", "time_sin_cos_tan", [](Scene& s, auto&) { SetTime(s, 0.5f); }, true,
                  {0.5f, std::sin(0.5f), std::cos(0.5f), std::tan(0.5f)}},
        ValueCase{"SinTimeInAllFour", "sin_time", [](Scene& s, auto&) { SetTime(s, 0.5f); }, true,
                  {std::sin(0.5f), std::sin(0.5f), std::sin(0.5f), std::sin(0.5f)}},
        ValueCase{"LightPosWSHasNoValue", "LightPosWS", nullptr, false, {}},
        ValueCase{"LightDirOSHasNoValue", "LightDirOS", nullptr, false, {}},
        ValueCase{"AmbientLightSumsColourTimesDimmer", "AmbientLight",
                  [](Scene& s, auto&) {
                      // This light adds (0.5, 0.25, 0) and the next one (0, 0.25, 0.25), which
                      // sums to (0.5, 0.5, 0.25). The fourth component is 1 and is not part of the
                      // sum.
                      AddAmbient(s, NiColor(1.0f, 0.5f, 0.0f), 0.5f);
                      AddAmbient(s, NiColor(0.0f, 1.0f, 1.0f), 0.25f);
                  },
                  true, {0.5f, 0.5f, 0.25f, 1.0f}},
        ValueCase{"FogDensityIsOneOverRangeTimesDepth", "FogDensity", [](Scene& s, auto&) { SetFog(s, 0.5f); }, true,
                  {0.02f, 0.02f, 0.02f, 0.02f}},
        ValueCase{"FogDensityWithZeroDepthFails", "FogDensity", [](Scene& s, auto&) { SetFog(s, 0.0f); }, false, {}},
        ValueCase{"FogDensityWithZeroRangeFails", "FogDensity",
                  [](Scene& s, test::TestD3D10Renderer& r) {
                      SetFog(s, 0.5f);
                      // Equal range values leave a span of 0, which the density would have to
                      // divide by.
                      r.m_afRangeValues[0] = r.m_afRangeValues[1];
                  },
                  false, {}},
        ValueCase{"AlphaTestFunctionAsAVector", "AlphaTestFunction", [](Scene& s, auto&) { SetAlpha(s, 4, 0); }, true,
                  {0, 1, 1}},
        ValueCase{"AlphaTestFunctionWithoutPropertyIsZero", "AlphaTestFunction", nullptr, true, {0, 0, 0}},
        ValueCase{"AlphaTestRefOverTwoFiftyFive", "AlphaTestRef", [](Scene& s, auto&) { SetAlpha(s, 0, 255); }, true,
                  {1.0f}},
        ValueCase{"MaterialPowerInAllFour", "MaterialPower",
                  [](Scene& s, auto&) {
                      NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
                      material->SetShineness(8.0f);
                      s.m_spState->SetProperty(material);
                  },
                  true, {8, 8, 8, 8}},
        ValueCase{"MaterialWithoutPropertyIsZerosAndWritten", "MaterialDiffuse",
                  [](Scene& s, auto&) { s.m_spState = nullptr; }, true, {0, 0, 0, 0}},
        ValueCase{"InverseOfASingularWorldFails", "InvWorld",
                  [](Scene&, test::TestD3D10Renderer& r) { std::memset(r.GetWorldMatrix(), 0, 16 * sizeof(float)); },
                  false, {}},
        ValueCase{"EyePosIsTheCameraRowThree", "EyePos",
                  [](Scene&, test::TestD3D10Renderer& r) {
                      // Elements 12 to 15 are the fourth row of the row-major camera matrix, which
                      // is row three when counting from zero.
                      r.m_afCamera[12] = 4, r.m_afCamera[13] = 5, r.m_afCamera[14] = 6, r.m_afCamera[15] = 1;
                  },
                  true, {4, 5, 6, 1}}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST_F(D3D10ConstantValues, TheInverseTextureTransformsAreNotInverted)
{
    Scene scene;
    auto* base = new NiTexturingProperty::Map();
    // The scale and offset make the matrix differ from its transpose. With an identity transform
    // all four entries would be equal, and the comparisons below would not tell them apart.
    base->SetTextureTransform(new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2.0f, 4.0f),
                                                     NiPoint2(0.0f, 0.0f), NiTextureTransform::METHOD_SCALE_OUTSIDE));
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    texturing->SetBaseMap(base);
    scene.m_spState->SetProperty(texturing);
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // The position in this list is the entry's index in the map, which the comparisons below use.
    const char* keys[4] = {"TexTransformBase", "InvTexTransformBase", "TexTransformBaseTranspose",
                           "InvTexTransformBaseTranspose"};
    for (const char* key : keys) {
        ASSERT_EQ(Add(*map, key, kPredefined, 0, 0), Map::RESULT_SUCCESS) << key;
    }
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    EXPECT_EQ(ValueOf(*map, 1, 16), ValueOf(*map, 0, 16));
    EXPECT_EQ(ValueOf(*map, 3, 16), ValueOf(*map, 2, 16));
    EXPECT_NE(ValueOf(*map, 0, 16), ValueOf(*map, 2, 16)) << "a scaled transform differs from its transpose";
}

// --- object values ---

TEST_F(D3D10ConstantValues, ObjectValuesComeFromTheEffectOfTheirTypeAndIndex)
{
    Scene scene;
    NiPointer<NiPointLight> point = new NiPointLight;
    NiPointer<NiDirectionalLight> directional = new NiDirectionalLight;
    NiPointer<NiTextureEffect> projector = new NiTextureEffect;
    projector->SetTextureCoordGen(4);
    scene.AddEffect(point);
    scene.AddEffect(directional);
    scene.AddEffect(projector);

    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // The extra of 0 asks for the first effect of the given type. Here the type is the point
    // light's, so the entry finds a light, but one without a cone.
    ASSERT_EQ(Add(*map, "SpotAttenuation", ObjectFlags(2), 0, 0), Map::RESULT_SUCCESS);
    ASSERT_EQ(Add(*map, "WorldPosition", ObjectFlags(3), 0, 0), Map::RESULT_SUCCESS);
    ASSERT_EQ(Add(*map, "TexCoordGen", ObjectFlags(10), 0, 0), Map::RESULT_SUCCESS);
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    EXPECT_EQ(ValueOf(*map, 0, 4), (std::vector<float>{-1, -1, 0, 0})) << "not a spot light";
    // A directional light has no position, so a point 1048576 units back against its direction
    // takes its place, with 1 as the fourth component.
    const NiPoint3 away = directional->GetWorldDirection() * -1048576.0f;
    EXPECT_EQ(ValueOf(*map, 1, 4), (std::vector<float>{away.x, away.y, away.z, 1.0f}));
    EXPECT_EQ(ValueOf(*map, 2, 1), (std::vector<float>{1.0f})) << "generation 4";
}

TEST_F(D3D10ConstantValues, ASpotLightsAttenuationIsOuterCosineInnerCosineAndExponent)
{
    Scene scene;
    NiPointer<NiSpotLight> spot = new NiSpotLight;
    spot->SetSpotAngle(60.0f);
    spot->SetInnerSpotAngle(30.0f);
    spot->SetSpotExponent(2.0f);
    scene.AddEffect(spot);
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Add(*map, "SpotAttenuation", ObjectFlags(4), 0, 0), Map::RESULT_SUCCESS);
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    const std::vector<float> value = ValueOf(*map, 0, 4);
    // The angles are in degrees and are used whole, not halved: 60 gives a cosine of 0.5. The
    // outer angle comes first, the inner one second.
    EXPECT_NEAR(value[0], std::cos(60.0f * 3.1415927f / 180.0f), 1e-6f);
    EXPECT_NEAR(value[1], std::cos(30.0f * 3.1415927f / 180.0f), 1e-6f);
    EXPECT_EQ(value[2], 2.0f);
    EXPECT_EQ(value[3], 0.0f);
}

TEST_F(D3D10ConstantValues, ObjectValuesWithoutASourceFail)
{
    Scene scene;
    // The texture effect is the only effect in the scene, so entries that ask for a light of type
    // 2 find none.
    scene.AddEffect(new NiTextureEffect);
    for (const char* key : {"ShadowMap", "Dimmer", "WorldDirection"}) {
        // Each key gets a map of its own, because a single failing entry fails the whole update
        // and would hide how the others fared.
        NiD3D10ShaderConstantMapPtr map = new Map(0);
        // WorldDirection does find an effect of its type, but a texture effect gives no value for
        // it, so this key fails for another reason than the other two.
        const uint32_t type = std::string(key) == "WorldDirection" ? 10 : 2;  // the projector, or no light
        ASSERT_EQ(Add(*map, key, ObjectFlags(type), 0, 0), Map::RESULT_SUCCESS) << key;
        EXPECT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_FAILED) << key;
    }
}

// --- operators ---

TEST_F(D3D10ConstantValues, OperatorsCombineTwoOtherEntries)
{
    Scene scene;
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // A translation by (10, 20, 30) in row-vector form, the point (1, 2, 3, 1) and the scalar 5.
    ASSERT_EQ(Add(*map, "M", kConstant, 0, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}), 0u);  // 0
    // The trailing numbers are the entry indices that the operators below refer to.
    ASSERT_EQ(Add(*map, "V", kConstant, 0, 0, {1, 2, 3, 1}), 0u);                                         // 1
    // The temporary vector ends with this statement, so the 5 that is added later must come from
    // the map's own copy.
    ASSERT_EQ(map->InsertEntry("S", kConstant | Info::ATTRIB_TYPE_FLOAT, 0, 0, 0, nullptr, 4, 4,
                               std::vector<float>{5}.data(), true),
              0u);  // 2
    // Operand 1 is V and operand 0 is M, so the row vector stands left of the matrix: (1 + 10, 2 +
    // 20, 3 + 30, 1).
    ASSERT_EQ(Add(*map, "VxM", kOperator | Info::ATTRIB_TYPE_POINT4, 1 | (0 << 12) | kMultiply, 0), 0u);  // 3
    // Operand 2 is the scalar 5 and operand 1 is V. The fourth component takes part too, so 1
    // becomes 6.
    ASSERT_EQ(Add(*map, "SplusV", kOperator | Info::ATTRIB_TYPE_POINT4, 2 | (1 << 12) | kAdd, 0), 0u);    // 4
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    EXPECT_EQ(ValueOf(*map, 3, 4), (std::vector<float>{11, 22, 33, 1})) << "the vector transformed by the matrix";
    EXPECT_EQ(ValueOf(*map, 4, 4), (std::vector<float>{6, 7, 8, 6})) << "the scalar added to each component";
}

TEST_F(D3D10ConstantValues, AnOperandIndexOutsideTheMapFailsTheEntry)
{
    Scene scene;
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Add(*map, "V", kConstant, 0, 0, {1, 2, 3, 1}), 0u);
    // 4095 is the largest index that 12 bits can hold, far beyond the two entries here. The first
    // operand is valid, so the failure is due to the second alone.
    ASSERT_EQ(Add(*map, "Op", kOperator | Info::ATTRIB_TYPE_POINT4, 0 | (4095u << 12) | kAdd, 0), 0u);
    EXPECT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_FAILED);
    EXPECT_EQ(ValueOf(*map, 0, 4), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(ValueOf(*map, 1, 4), (std::vector<float>{0, 0, 0, 0}));
}

// --- attributes ---

TEST_F(D3D10ConstantValues, AttributesReadTheGeometrysExtraDataElseTheirOwnData)
{
    Scene scene;
    // This value differs from the entry's own 1, so the result shows which of the two was used.
    ASSERT_TRUE(scene.m_spShape->AddExtraData("Shine", new NiFloatExtraData(2.5f)));
    ASSERT_TRUE(scene.m_spShape->AddExtraData("Label", new NiStringExtraData("text")));
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(map->InsertEntry("Shine", kAttribute | Info::ATTRIB_TYPE_FLOAT, 0, 0, 0, nullptr, 4, 4,
                               std::vector<float>{1}.data(), true),
              0u);
    ASSERT_EQ(map->InsertEntry("Missing", kAttribute | Info::ATTRIB_TYPE_FLOAT, 0, 0, 0, nullptr, 4, 4,
                               std::vector<float>{9}.data(), true),
              0u);
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    EXPECT_EQ(ValueOf(*map, 0, 1), (std::vector<float>{2.5f}));
    EXPECT_EQ(ValueOf(*map, 1, 1), (std::vector<float>{9.0f})) << "the entry's own data stands in";

    // The string gets a separate map, since its failure would otherwise become the result of the
    // update checked above.
    NiD3D10ShaderConstantMapPtr text = new Map(0);
    // Extra data of this name exists but is a string. The entry then fails, and its own four bytes
    // do not stand in as they did for the missing name.
    ASSERT_EQ(text->InsertEntry("Label", kAttribute | Info::ATTRIB_TYPE_STRING, 0, 0, 0, nullptr, 4, 4,
                                std::vector<float>{1}.data(), true),
              0u);
    EXPECT_EQ(text->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_FAILED) << "a string cannot be written";
}

TEST_F(D3D10ConstantValues, AttributesAskTheGeometrysCacheFirst)
{
    Scene scene;
    ASSERT_TRUE(scene.m_spShape->AddExtraData("Shine", new NiFloatExtraData(2.5f)));
    NiExtraData* shine = nullptr;
    uint32_t position = 0;
    ASSERT_TRUE(NiFindExtraDataPosition(*scene.m_spShape, NiSharedString("Shine"), shine, position));
    NiPointer<NiSCMExtraData> cache = new NiSCMExtraData(1, 0, 0);
    // The key is made from register 3, the register under which the entry is added below; the
    // lookup depends on the two agreeing.
    ASSERT_TRUE(cache->Append(0, NiSCMExtraData::MakeKey(3, 0), shine, position));
    // The cache is itself extra data on the geometry, stored under its own shared name.
    ASSERT_TRUE(scene.m_spShape->AddExtraData(NiSCMExtraData::GetSharedName(), cache));

    NiD3D10ShaderConstantMapPtr map = new Map(0);  // a vertex program's map: the cache's row 0
    ASSERT_EQ(map->InsertEntry("Shine", kAttribute | Info::ATTRIB_TYPE_FLOAT, 0, 3, 0, nullptr, 4, 4,
                               std::vector<float>{1}.data(), true),
              0u);
    ASSERT_EQ(map->UpdateConstantBuffer(scene.Inputs()), Map::RESULT_SUCCESS);
    EXPECT_EQ(ValueOf(*map, 0, 1), (std::vector<float>{2.5f}));
    // The value would be 2.5 without the cache as well, so only the cursor, moved on by one, shows
    // which way the lookup went.
    EXPECT_EQ(cache->GetCursor(0), 1u) << "the lookup went through the cache";
}

// --- bone arrays ---

TEST_F(D3D10ConstantValues, BoneMatricesFollowThePartitionsBonesAndRefuseOnesTheSkinLacks)
{
    test::TwoPartitionSkin skin;
    // Three registers per bone make 12 floats, the stride used to find a bone's matrix below.
    m_pkRenderer->CalculateBoneMatrices(skin.m_spSkin, NiTransform(), false, 3, false);
    const float* matrices = NiD3D10Renderer::GetBoneMatrices(skin.m_spSkin);
    ASSERT_NE(matrices, nullptr);
    Scene scene;
    Map::DrawInputs inputs = scene.Inputs();
    inputs.m_pkSkin = skin.m_spSkin;
    // A reference to the skin's own partition, so the change of its bone list further down is seen
    // through `inputs` as well.
    NiSkinPartition::Partition& partition = skin.Partitions()[1];
    inputs.m_pkPartition = &partition;

    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Add(*map, "BoneMatrix3", kPredefined, 2u << 16, 0), Map::RESULT_SUCCESS);
    ASSERT_EQ(map->UpdateConstantBuffer(inputs), Map::RESULT_SUCCESS);
    // The partition lists bones by their index in the skin. The first matrix in the buffer must be
    // the one of this skin bone, which need not be bone 0.
    const uint16_t bone = partition.m_pusBones[0];
    EXPECT_EQ(ValueOf(*map, 0, 12), std::vector<float>(matrices + bone * 12, matrices + bone * 12 + 12));

    uint16_t damaged[1] = {7};
    uint16_t* bones = partition.m_pusBones;
    partition.m_pusBones = damaged;
    // An EXPECT lets the test go on after a failure, so the bone list is put back in either case.
    EXPECT_EQ(map->UpdateConstantBuffer(inputs), Map::RESULT_FAILED) << "bone 7 of a two-bone skin";
    // The local array goes out of scope before the skin does, so the partition must not be left
    // pointing at it.
    partition.m_pusBones = bones;
}

} // namespace
