// The Direct3D 9 constant map without a device: entries and their mappings, and the values each kind
// hands a program (a program that records them).
#include "ConstantCapture.h"
#include "DrawTestSupport.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiShaderTimeController.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "support/engine/TestShaderRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Map = NiD3DShaderConstantMap;
using Info = NiShaderAttributeInfo;
using test::CapturingProgram;

namespace {

// The kind sits in the bits from KIND_SHIFT up and is combined by OR with an attribute type or
// object flags. Used alone, kConstant leaves the type empty, and the map then derives it from the
// data size.
constexpr uint32_t kConstant = Map::KIND_CONSTANT << Map::KIND_SHIFT;
constexpr uint32_t kObject = Map::KIND_OBJECT << Map::KIND_SHIFT;
constexpr uint32_t kOperator = Map::KIND_OPERATOR << Map::KIND_SHIFT;

// The smallest geometry that can carry extra data: three vertices and one triangle, without
// normals, colours or texture coordinates. The time test needs the object only for that.
NiPointer<NiTriShape> MakeTriangle()
{
    auto* vertices = test::EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    return new NiTriShape(
        new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, test::EngineArray<uint16_t>({0, 1, 2})));
}

// Sets the map into `program` for `geometry` with the given property and effect states.
uint32_t SetAll(Map& map, CapturingProgram& program, NiGeometry* geometry = nullptr,
                const NiPropertyState* state = nullptr, const NiDynamicEffectState* effects = nullptr)
{
    // Statics give each call the same default transform and bound, and they outlive any map or
    // program that receives them.
    static const NiTransform s_kWorld;
    static const NiBound s_kBound;
    return map.SetShaderConstants(&program, geometry, nullptr, nullptr, nullptr, state, effects, s_kWorld, s_kBound, 0,
                                  false);
}

// One register's worth of floats as a vector, so that EXPECT_EQ compares the length as well as the
// values. The comparison is exact, without a tolerance.
std::vector<float> Four(float x, float y, float z, float w)
{
    return {x, y, z, w};
}

} // namespace

// A suffix of one digit names the register count: "World_3" becomes a 3x3 matrix in three
// registers, while plain "World" takes four. "World_12" is not split, so the whole text is looked
// up and no mapping is found.
TEST(NiD3DShaderConstantMap, PredefinedKeysAndTheirRegisterSuffix)
{
    const std::string longKey(260, 'W');
    struct Case {
        std::string key;
        uint32_t result;
        uint32_t type;
        uint32_t registers;
    };
    const Case cases[] = {
        {"World_3", 0, Info::ATTRIB_TYPE_MATRIX3, 3},
        {"World", 0, Info::ATTRIB_TYPE_MATRIX4, 4},
        {"worldviewproj", 0, Info::ATTRIB_TYPE_MATRIX4, 4},  // case ignored
        {"World_12", Map::RESULT_INVALID_MAPPING, 0, 0},      // looked up whole
        {"Invalid", Map::RESULT_INVALID_MAPPING, 0, 0},
        {"NoSuchValue", Map::RESULT_INVALID_MAPPING, 0, 0},
        {longKey, Map::RESULT_INVALID_MAPPING, 0, 0},
        {"MaterialDiffuse", 0, Info::ATTRIB_TYPE_POINT4, 0},
        {"AlphaTestFunction", 0, Info::ATTRIB_TYPE_POINT3, 0},
    };
    for (const Case& c : cases) {
        // A new map for each case, so that no key can meet an entry left by an earlier one.
        NiPointer<Map> map = new Map(nullptr, 0);
        EXPECT_EQ(map->InsertPredefinedEntry(c.key.c_str(), 0, 0, nullptr), c.result) << c.key.substr(0, 20);
        NiShaderConstantEntry* entry = map->GetEntry(c.key.c_str());
        // A refused key must leave no entry behind. The type and register columns of such a case
        // are only fillers, so the remaining checks are skipped.
        if (c.result != 0) {
            EXPECT_EQ(entry, nullptr) << c.key.substr(0, 20);
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(entry->GetAttributeType(), c.type) << c.key;
        // Values that are not matrices report zero registers here, although they are set as four
        // floats later.
        EXPECT_EQ(entry->GetRegisterCount(), c.registers) << c.key;
    }
}

// An entry is identified by its key, ignoring case, together with the extra number in the third
// argument. "TINT" with extra 0 collides with "Tint", whereas "Tint" with extra 1 is a second
// entry.
TEST(NiD3DShaderConstantMap, DuplicateEntriesAreRefused)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    const float value[4] = {1, 2, 3, 4};
    const uint32_t flags = kConstant | Info::ATTRIB_TYPE_POINT4;
    EXPECT_EQ(map->InsertEntry("Tint", flags, 0, 3, 1, nullptr, 16, 4, value, true), 0u);
    EXPECT_EQ(map->InsertEntry("TINT", flags, 0, 3, 1, nullptr, 16, 4, value, true), Map::RESULT_DUPLICATE_ENTRY);
    EXPECT_EQ(map->GetEntryCount(), 1u);
    EXPECT_EQ(map->InsertEntry("Tint", flags, 1, 4, 1, nullptr, 16, 4, value, true), 0u) << "another extra";
    EXPECT_EQ(map->GetEntryCount(), 2u);
    EXPECT_EQ(map->InsertEntry("Tint", 0x70000000u, 2, 4, 1, nullptr, 16, 4, value, true), Map::RESULT_INVALID_MAPPING)
        << "an unknown kind";
    EXPECT_EQ(map->RemoveEntry("Nothing"), Map::RESULT_ENTRY_NOT_FOUND);
    EXPECT_EQ(map->RemoveEntry("tint"), Map::RESULT_ENTRY_NOT_FOUND) << "the last result";
    // Removal empties the slot and moves nothing, so the second "Tint" keeps index 1. Operator
    // entries name their operands by index, and closing the gap would make them point at other
    // entries.
    EXPECT_EQ(map->GetEntryAt(0), nullptr) << "the slot is emptied";
    EXPECT_NE(map->GetEntryAt(1), nullptr);
    EXPECT_EQ(map->GetEntryIndex("Tint"), 1);
}

// These values need no geometry, property or light, so they are set from the map alone. The floats
// are compared exactly: rounding a coefficient here or in the engine fails the test.
TEST(NiD3DShaderConstantMap, TaylorCoefficientsAreSetExactly)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    ASSERT_EQ(map->InsertPredefinedEntry("TaylorSin", 0, 0, nullptr), 0u);
    ASSERT_EQ(map->InsertPredefinedEntry("TaylorCos", 0, 1, nullptr), 0u);
    CapturingProgram program;
    EXPECT_EQ(SetAll(*map, program), 0u);
    ASSERT_NE(program.Find("TaylorSin"), nullptr);
    ASSERT_NE(program.Find("TaylorCos"), nullptr);
    EXPECT_EQ(program.Find("TaylorSin")->values, Four(1.0f, -0.16161616f, 0.0083333f, -0.00019841f));
    EXPECT_EQ(program.Find("TaylorCos")->values, Four(-0.5f, -0.041666664f, -0.0013888889f, 2.4801588e-05f));
}

TEST(NiD3DShaderConstantMap, TimeNeedsTheUpdateTimeExtraData)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    const char* keys[] = {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"};
    // The loop index is also the register, which gives the five keys registers 0 to 4.
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(map->InsertPredefinedEntry(keys[i], 0, i, nullptr), 0u) << keys[i];
    }
    NiPointer<NiTriShape> shape = MakeTriangle();
    CapturingProgram without;
    // Five entries fail and the result is still 1, so the return value is a failure flag and not a
    // count. The reason is read from GetLastSetResult.
    EXPECT_EQ(SetAll(*map, without, shape), 1u);
    EXPECT_EQ(map->GetLastSetResult(), Map::RESULT_ENTRY_NOT_FOUND);
    EXPECT_TRUE(without.sets.empty()) << "nothing set";

    const float t = 0.5f;
    // The time is found on the geometry by the name of this extra data, so the same map succeeds
    // once the shape carries it.
    ASSERT_TRUE(shape->AddExtraData(NiShaderTimeController::UPDATE_TIME_NAME, new NiFloatExtraData(t)));
    CapturingProgram with;
    EXPECT_EQ(SetAll(*map, with, shape), 0u);
    ASSERT_EQ(with.sets.size(), 5u);
    // A single time value is repeated in all four components. Only "time_sin_cos_tan" packs four
    // different values into the register.
    EXPECT_EQ(with.Find("time")->values, Four(t, t, t, t));
    // std::sin of a float is computed in single precision. The exact comparison holds only while
    // the map does the same.
    EXPECT_EQ(with.Find("sin_time")->values, Four(std::sin(t), std::sin(t), std::sin(t), std::sin(t)));
    EXPECT_EQ(with.Find("cos_time")->values, Four(std::cos(t), std::cos(t), std::cos(t), std::cos(t)));
    EXPECT_EQ(with.Find("tan_time")->values, Four(std::tan(t), std::tan(t), std::tan(t), std::tan(t)));
    EXPECT_EQ(with.Find("time_sin_cos_tan")->values, Four(t, std::sin(t), std::cos(t), std::tan(t)));
}

TEST(NiD3DShaderConstantMap, AlphaTestFunctionFlags)
{
    // The row is the number of the test function and the columns are the first three components.
    // Function 3, for example, must arrive as (1, 0, 0, 1), as the fourth component is 1 for each
    // function.
    const float expected[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                  {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
    NiPointer<Map> map = new Map(nullptr, 1);
    ASSERT_EQ(map->InsertPredefinedEntry("AlphaTestFunction", 0, 0, nullptr), 0u);
    ASSERT_EQ(map->InsertPredefinedEntry("AlphaTestRef", 0, 1, nullptr), 0u);
    for (uint32_t function = 0; function < 8; ++function) {
        // The property, state and program are new in each round, so Find can return only what this
        // function produced. The map stays the same and takes the property from the state at each
        // call.
        NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
        alpha->SetTestMode(NiAlphaProperty::TestFunction(function));
        alpha->SetTestRef(51);
        NiPointer<NiPropertyState> state = new NiPropertyState;
        state->SetProperty(alpha);
        CapturingProgram program;
        EXPECT_EQ(SetAll(*map, program, nullptr, state), 0u);
        ASSERT_NE(program.Find("AlphaTestFunction"), nullptr);
        EXPECT_EQ(program.Find("AlphaTestFunction")->values,
                  Four(expected[function][0], expected[function][1], expected[function][2], 1.0f))
            << "function " << function;
        // The reference is scaled from a byte to the range 0 to 1: 51 / 255 = 0.2.
        EXPECT_FLOAT_EQ(program.Find("AlphaTestRef")->values[0], 0.2f);
    }
    CapturingProgram none;
    // A missing alpha property is no failure, whereas a missing update time is one. Code that
    // checks the result of a draw relies on this difference.
    EXPECT_EQ(SetAll(*map, none), 0u) << "no alpha property: nothing to set, no failure";
    EXPECT_TRUE(none.sets.empty());
}

TEST(NiD3DShaderConstantMap, ConstantLayoutsByComponentCount)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    const float two[2] = {1, 2};
    const float three[3] = {3, 4, 5};
    const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // No attribute type is given, so it follows from the size in bytes: 8 bytes are two floats and
    // give POINT2, 36 bytes are nine floats and give MATRIX3.
    ASSERT_EQ(map->InsertConstantEntry("Two", kConstant, 0, 0, 1, nullptr, 8, 4, two, true), 0u);
    ASSERT_EQ(map->InsertConstantEntry("Three", kConstant, 0, 1, 1, nullptr, 12, 4, three, true), 0u);
    ASSERT_EQ(map->InsertConstantEntry("Nine", kConstant, 0, 2, 3, nullptr, 36, 4, nine, true), 0u);
    EXPECT_EQ(map->GetEntry("Two")->GetAttributeType(), Info::ATTRIB_TYPE_POINT2) << "from the size";
    EXPECT_EQ(map->GetEntry("Nine")->GetAttributeType(), Info::ATTRIB_TYPE_MATRIX3);
    CapturingProgram program;
    EXPECT_EQ(SetAll(*map, program), 0u);
    // Each layout is filled up to whole registers in its own way. Two floats are repeated, three
    // get a 1 as the fourth component, and each row of a 3x3 matrix gets a 0, so nine floats
    // become twelve.
    EXPECT_EQ(program.Find("Two")->values, Four(1, 2, 1, 2));
    EXPECT_EQ(program.Find("Three")->values, Four(3, 4, 5, 1));
    EXPECT_EQ(program.Find("Nine")->values, (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));

    // A stride of 0 (as a file may give it) names no component count: nothing is set.
    NiPointer<Map> broken = new Map(nullptr, 0);
    // The entry is accepted at insertion; the unusable stride only shows when the constants are
    // set.
    ASSERT_EQ(broken->InsertConstantEntry("Zero", kConstant | Info::ATTRIB_TYPE_FLOAT, 0, 0, 1, nullptr, 4, 0, two,
                                          true),
              0u);
    CapturingProgram nothing;
    EXPECT_EQ(SetAll(*broken, nothing), 1u);
    EXPECT_EQ(broken->GetLastSetResult(), Map::RESULT_NOTHING_TO_SET);
    EXPECT_TRUE(nothing.sets.empty());
}

TEST(NiD3DShaderConstantMap, OperatorsCombineTwoEntries)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    // A translation by (10, 20, 30) in row-vector form, and the point (1, 2, 3, 1).
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    const float vector[4] = {1, 2, 3, 1};
    const float nine[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The order of insertion fixes the indices that the operator entry uses, so a new entry placed
    // before these would change its operands.
    ASSERT_EQ(map->InsertConstantEntry("M", kConstant, 0, 0, 4, nullptr, 64, 4, matrix, true), 0u);     // index 0
    ASSERT_EQ(map->InsertConstantEntry("V", kConstant, 0, 4, 1, nullptr, 16, 4, vector, true), 0u);     // index 1
    ASSERT_EQ(map->InsertConstantEntry("M3", kConstant, 0, 5, 3, nullptr, 36, 4, nine, true), 0u);      // index 2
    // The operator code starts at bit 28 of the operand word. Below it, bits 0 to 11 hold the
    // index of the first operand, and the second index starts at bit 12.
    const uint32_t multiply = 1u << 28;
    // The first operand is index 1 (V) and the second index 0 (M), which gives V x M. With the
    // translation in the last row, x becomes 1 + 10 = 11, y 2 + 20 = 22 and z 3 + 30 = 33, while w
    // stays 1.
    ASSERT_EQ(map->InsertOperatorEntry("VxM", kOperator | Info::ATTRIB_TYPE_POINT4, 1 | (0 << 12) | multiply, 10, 1,
                                       nullptr),
              0u);
    CapturingProgram program;
    EXPECT_EQ(SetAll(*map, program), 0u);
    ASSERT_NE(program.Find("VxM"), nullptr);
    EXPECT_EQ(program.Find("VxM")->values, Four(11, 22, 33, 1)) << "the vector transformed by the matrix";

    NiPointer<Map> three = new Map(nullptr, 0);
    ASSERT_EQ(three->InsertConstantEntry("M3", kConstant, 0, 5, 3, nullptr, 36, 4, nine, true), 0u);
    ASSERT_EQ(three->InsertConstantEntry("V", kConstant, 0, 4, 1, nullptr, 16, 4, vector, true), 0u);
    // In this map M3 has index 0 and V index 1. The entry itself is valid and is accepted; the 3x3
    // operand is turned down only when the values are combined.
    ASSERT_EQ(three->InsertOperatorEntry("Op", kOperator | Info::ATTRIB_TYPE_POINT4, 0 | (1 << 12) | multiply, 10, 1,
                                         nullptr),
              0u);
    CapturingProgram threeProgram;
    EXPECT_EQ(SetAll(*three, threeProgram), 1u);
    EXPECT_EQ(three->GetLastSetResult(), Map::RESULT_NOTHING_TO_SET) << "a 3x3 operand";
    EXPECT_EQ(threeProgram.Find("Op"), nullptr) << "nothing set";

    // An operand index beyond the array, or at an emptied slot, names no operand.
    for (uint32_t operand : {4095u, 0u}) {
        NiPointer<Map> missing = new Map(nullptr, 0);
        ASSERT_EQ(missing->InsertConstantEntry("V", kConstant, 0, 4, 1, nullptr, 16, 4, vector, true), 0u);
        ASSERT_EQ(missing->InsertConstantEntry("W", kConstant, 0, 5, 1, nullptr, 16, 4, vector, true), 0u);
        ASSERT_EQ(missing->InsertOperatorEntry("Op", kOperator | Info::ATTRIB_TYPE_POINT4,
                                               operand | (1 << 12) | (3u << 28), 10, 1, nullptr),
                  0u);
        // The entry is removed after the operator was inserted, so the operator still holds index
        // 0 and meets an empty slot. W stays at index 1, which leaves the first operand as the
        // only missing one.
        if (operand == 0) {
            missing->RemoveEntry("V");
        }
        CapturingProgram missingProgram;
        EXPECT_EQ(SetAll(*missing, missingProgram), 1u);
        EXPECT_EQ(missing->GetLastSetResult(), Map::RESULT_NOTHING_TO_SET) << operand;
        EXPECT_EQ(missingProgram.Find("Op"), nullptr);
    }
}

TEST(NiD3DShaderConstantMap, ObjectEntriesReadTheirLight)
{
    // The object type is turned into flag bits that join the kind, so the entry knows which sort
    // of light to look for in the effect state.
    const uint32_t point = NiShaderIndexTables::FlagsFromObjectType(2);  // point lights
    NiPointer<Map> map = new Map(nullptr, 0);
    ASSERT_EQ(map->InsertObjectEntry("Diffuse", kObject | point, 0, 0, nullptr), 0u);
    ASSERT_EQ(map->InsertObjectEntry("Attenuation", kObject | point, 0, 1, nullptr), 0u);
    // An unknown object mapping is refused at insertion, so it adds no entry that could fail
    // during the set calls below.
    ASSERT_EQ(map->InsertObjectEntry("NoSuchMapping", kObject | point, 0, 2, nullptr), Map::RESULT_INVALID_MAPPING);
    const float after[4] = {7, 7, 7, 7};
    ASSERT_EQ(map->InsertConstantEntry("After", kConstant, 0, 5, 1, nullptr, 16, 4, after, true), 0u);

    // No light: the defaults are set, the call fails, and the entries after it are still set.
    NiPointer<NiDynamicEffectState> none = new NiDynamicEffectState;
    CapturingProgram program;
    EXPECT_EQ(SetAll(*map, program, nullptr, nullptr, none), 1u);
    EXPECT_EQ(map->GetLastSetResult(), Map::RESULT_EFFECT_MISSING);
    ASSERT_NE(program.Find("Diffuse"), nullptr);
    // The defaults are a black colour with alpha 1 and an attenuation with only the constant term.
    // The program therefore gets defined values even though the call reports a failure.
    EXPECT_EQ(program.Find("Diffuse")->values, Four(0, 0, 0, 1));
    EXPECT_EQ(program.Find("Attenuation")->values, Four(1, 0, 0, 0));
    ASSERT_NE(program.Find("After"), nullptr);

    NiPointer<NiPointLight> light = new NiPointLight;
    light->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    light->SetDimmer(0.5f);
    light->SetConstantAttenuation(1.0f);
    light->SetLinearAttenuation(2.0f);
    light->SetQuadraticAttenuation(3.0f);
    NiPointer<NiDynamicEffectState> lit = new NiDynamicEffectState;
    // The light reaches the map only through the effect state passed to the call, so the same
    // entries serve both the unlit and the lit case.
    lit->AddEffect(light);
    CapturingProgram litProgram;
    EXPECT_EQ(SetAll(*map, litProgram, nullptr, nullptr, lit), 0u);
    // The dimmer scales red, green and blue but not alpha: 1 x 0.5 = 0.5, 0.5 x 0.5 = 0.25 and
    // 0.25 x 0.5 = 0.125. The attenuation below is passed on undimmed.
    EXPECT_EQ(litProgram.Find("Diffuse")->values, Four(0.5f, 0.25f, 0.125f, 1.0f)) << "colour x dimmer";
    EXPECT_EQ(litProgram.Find("Attenuation")->values, Four(1, 2, 3, 0));

    // "ShadowMap" carries no value.
    NiPointer<Map> shadow = new Map(nullptr, 0);
    // The name is a known mapping and is accepted at insertion. Setting it fails even though the
    // light is present, and nothing reaches the program.
    ASSERT_EQ(shadow->InsertObjectEntry("ShadowMap", kObject | point, 0, 0, nullptr), 0u);
    CapturingProgram shadowProgram;
    EXPECT_EQ(SetAll(*shadow, shadowProgram, nullptr, nullptr, lit), 1u);
    EXPECT_EQ(shadow->GetLastSetResult(), Map::RESULT_ENTRY_NOT_FOUND);
    EXPECT_TRUE(shadowProgram.sets.empty());
}

TEST(NiD3DShaderConstantMap, ARefusedValueIsResult80)
{
    NiPointer<Map> map = new Map(nullptr, 0);
    const float value[4] = {1, 2, 3, 4};
    ASSERT_EQ(map->InsertConstantEntry("C", kConstant, 0, 0, 1, nullptr, 16, 4, value, true), 0u);
    CapturingProgram program;
    // The program turns down the value, so the failure comes from the receiving side and not from
    // the entry. The map must pass it on as RESULT_SET_FAILED.
    program.refuse = true;
    EXPECT_EQ(SetAll(*map, program), 1u);
    EXPECT_EQ(map->GetLastSetResult(), Map::RESULT_SET_FAILED);
}

TEST(NiD3DShaderConstantMap, GlobalEntriesHoldTheirOwnRegistration)
{
    // The registry must exist before the static NiShaderRegistry calls below, since they work on
    // the global constants it holds.
    NiPointer<test::TestShaderRegistry> registry = new test::TestShaderRegistry;
    const NiSharedString name("SunColor");
    const float first[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The material side: registers the constant, hands the live data to the map, drops its own.
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(name, Info::ATTRIB_TYPE_POINT4, 16, first));
    uint32_t size = 0;
    const void* live = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(name, size, live));
    NiPointer<Map> map = new Map(nullptr, 1);
    // The entry gets the registry's live pointer with a final argument of false and adds a
    // registration of its own. That is why the constant survives when the test releases its
    // registration on the next line.
    ASSERT_EQ(map->InsertGlobalEntry("SunColor", Info::ATTRIB_TYPE_POINT4, 0, 2, 1, nullptr, 16, 16, live, false), 0u);
    NiShaderRegistry::ReleaseGlobalConstant(name);
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), 1u) << "the entry's registration";
    ASSERT_NE(NiShaderRegistry::FindByKey(name), nullptr);

    // A larger value reallocates the constant's buffer: the entry reads the current one.
    const float larger[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The value grows from 16 to 32 bytes, so the pointer in live may no longer be valid and must
    // not be read after this. The entry still covers 16 bytes and sets the first four floats, 1 to
    // 4.
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(name, 32, larger));
    CapturingProgram program;
    EXPECT_EQ(SetAll(*map, program), 0u);
    ASSERT_NE(program.Find("SunColor"), nullptr);
    EXPECT_EQ(program.Find("SunColor")->values, Four(1, 2, 3, 4));

    EXPECT_EQ(map->RemoveEntry("SunColor"), 0u);
    EXPECT_EQ(NiShaderRegistry::FindByKey(name), nullptr) << "the last registration went with the entry";

    // The map's end releases what its global entries still hold.
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(name, Info::ATTRIB_TYPE_POINT4, 16, first));
    NiPointer<Map> other = new Map(nullptr, 0);
    ASSERT_EQ(other->InsertGlobalEntry("SunColor", Info::ATTRIB_TYPE_POINT4, 0, 0, 1, nullptr, 16, 16, first, true),
              0u);
    // One registration belongs to the test and one to the entry of the second map.
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), 2u);
    // Dropping the last reference destroys the map, which must give back exactly the one
    // registration its entry held.
    other = nullptr;
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), 1u);
    NiShaderRegistry::ReleaseGlobalConstant(name);
    // The registry is let go only after the last registration is released. The first map is still
    // alive here, but its global entry was removed above, so its end has nothing left to release.
    registry = nullptr;
}
