// The name tables of the shader-constant mappings: names to identifiers and back, the index
// suffix, the tables' lifetime; the object types and the dynamic effect an object mapping reads.
// The test environment builds the tables before the tests run.
#include "SceneTestClasses.h"

#include "support/engine/EngineMemory.h"

#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/render/NiShaderMappingTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>

namespace {

using Table = NiShaderMappingTable;
using test::LiveEngineBlocks;

} // namespace

// The predefined table has 138 names for the 118 identifiers 0 to 117, so twenty names are further
// spellings of an identifier that already has one. The object table has exactly one name for each
// of its thirty identifiers.
TEST(NiShaderMappingTable, TablesHoldEveryNameOfBothVocabularies)
{
    EXPECT_EQ(Table::GetPredefinedEntryCount(), 138u);
    EXPECT_EQ(Table::GetObjectEntryCount(), 30u);
    // Every predefined identifier 0-117 and object identifier 0-29 has a name.
    NiSharedString name;
    // PREDEFINED_MAX is itself a valid identifier, hence the inclusive bound; OBJECT_MAPPING_COUNT
    // below is a count, hence the exclusive one.
    for (uint32_t id = 0; id <= Table::PREDEFINED_MAX; ++id) {
        EXPECT_TRUE(Table::GetPredefinedName(id, name)) << id;
    }
    for (uint32_t id = 0; id < Table::OBJECT_MAPPING_COUNT; ++id) {
        EXPECT_TRUE(Table::GetObjectMappingName(id, name)) << id;
    }
}

// A predefined name may end in an underscore and one figure. The lookup strips that suffix, finds
// the rest in any letter case and hands the figure back as the index.
TEST(NiShaderMappingTable, PredefinedNamesFindTheirIdentifierTypeAndSuffix)
{
    struct Case {
        const char* name;
        bool found;
        uint32_t id;
        uint32_t index;  // preset 4; written only for a suffixed name
        uint32_t type;
    };
    // The suffix can change the type as well: World is a four-by-four matrix, World_3 a
    // three-by-three one, both with identifier 5. The 3 in BoneMatrix3 has no underscore before
    // it, so it is part of the name and the index stays as it was.
    const Case cases[] = {
        {"World", true, 5, 4, Table::ATTRIB_TYPE_MATRIX4},
        {"World_3", true, 5, 3, Table::ATTRIB_TYPE_MATRIX3},
        {"World_4", true, 5, 4, Table::ATTRIB_TYPE_MATRIX4},
        {"wORLDvIEWpROJECTION", true, 11, 4, Table::ATTRIB_TYPE_MATRIX4},
        {"WorldViewProj", true, 11, 4, Table::ATTRIB_TYPE_MATRIX4},
        {"Diffuse", true, 73, 4, Table::ATTRIB_TYPE_POINT4},
        {"SpecularPower", true, 77, 4, Table::ATTRIB_TYPE_POINT4},
        {"TexTransformParallax", true, 92, 4, Table::ATTRIB_TYPE_MATRIX4},
        {"TexTransformNormal_3", true, 88, 3, Table::ATTRIB_TYPE_MATRIX3},
        {"BoneMatrix3", true, 33, 4, Table::ATTRIB_TYPE_MATRIX3},
        {"time_sin_cos_tan", true, 86, 4, Table::ATTRIB_TYPE_POINT4},  // underscore, no figure
        {"TexSizeBase", true, 106, 4, Table::ATTRIB_TYPE_POINT2},
        {"ParallaxOffset", true, 105, 4, Table::ATTRIB_TYPE_FLOAT},
        {"AlphaTestFunction", true, 116, 4, Table::ATTRIB_TYPE_POINT3},
        {"AlphaTestRef", true, 117, 4, Table::ATTRIB_TYPE_FLOAT},
        {"Invalid", true, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},
        {"Skin_World_3", false, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},  // letter after the first underscore
        {"World_12", false, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},      // two figures
        {"_3", false, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},            // nothing before the underscore
        {"Dimmer", false, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},        // an object mapping only
        {"", false, 0, 4, Table::ATTRIB_TYPE_UNDEFINED},
    };
    for (const Case& c : cases) {
        // 999 lies outside the identifiers, so finding it afterwards proves that the lookup wrote
        // nothing.
        uint32_t id = 999;
        uint32_t index = 4;
        EXPECT_EQ(Table::FindPredefined(c.name, id, index), c.found) << c.name;
        EXPECT_EQ(id, c.found ? c.id : 999u) << c.name << ": the identifier is written only on success";
        // A name that is not found leaves the index at 4 too, even one such as _3 that ends in a
        // figure.
        EXPECT_EQ(index, c.index) << c.name;
        // The type lookup takes the full name, suffix included. ATTRIB_TYPE_UNDEFINED does not by
        // itself mean an unknown name, because the known name Invalid gives it too.
        EXPECT_EQ(Table::GetPredefinedTypeByName(c.name), c.type) << c.name;
    }
}

// Object names ignore letter case as well, but an underscore and figure are not stripped, so
// Dimmer_1 is unknown. The two vocabularies are numbered apart: Diffuse is 6 here and 73 among the
// predefined names.
TEST(NiShaderMappingTable, ObjectNamesFindTheirIdentifierWithoutSuffixHandling)
{
    struct Case {
        const char* name;
        bool found;
        uint32_t id;
    };
    const Case cases[] = {
        {"Invalid", true, 0},
        {"Dimmer", true, 1},
        {"diffuse", true, 6},
        {"WorldTransform", true, 12},
        {"ShadowMap", true, 26},
        {"SHADOWVSMPOWEREPSILON", true, 29},
        {"Dimmer_1", false, 0},
        {"MaterialDiffuse", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t id = 999;
        EXPECT_EQ(Table::FindObjectMapping(c.name, id), c.found) << c.name;
        EXPECT_EQ(id, c.found ? c.id : 999u) << c.name;
    }
}

// Where several names share an identifier, the reverse lookup gives the first in the table: 11
// gives WorldViewProj although WorldViewProjection finds it too, and 73 gives MaterialDiffuse, not
// Diffuse. 118 and 30 are the first values past each range.
TEST(NiShaderMappingTable, IdentifiersGiveTheirFirstName)
{
    struct Case {
        bool predefined;
        uint32_t id;
        const char* name;  // null: no entry
    };
    const Case cases[] = {
        {true, 0, "Invalid"},
        {true, 1, "Proj"},
        {true, 11, "WorldViewProj"},
        {true, 73, "MaterialDiffuse"},
        {true, 88, "TexTransformNormal"},
        {true, 95, "InvTexTransformParallaxTranspose"},
        {true, 117, "AlphaTestRef"},
        {true, 118, nullptr},
        {false, 6, "Diffuse"},
        {false, 29, "ShadowVSMPowerEpsilon"},
        {false, 30, nullptr},
    };
    for (const Case& c : cases) {
        // The preset text shows whether a failed lookup leaves the caller's string alone.
        NiSharedString name("untouched");
        const bool found =
            c.predefined ? Table::GetPredefinedName(c.id, name) : Table::GetObjectMappingName(c.id, name);
        EXPECT_EQ(found, c.name != nullptr) << c.id;
        EXPECT_STREQ(name.CStr(), c.name ? c.name : "untouched") << c.id;
    }
}

TEST(NiShaderMappingTable, SplitIndexSuffixNeedsRoomForAFullName)
{
    char small[258];
    uint32_t index = 4;
    // The stripped name would fit easily in 258 characters. The call is refused for the size of
    // the buffer, not the length of this name, and the index is left unwritten.
    EXPECT_FALSE(Table::SplitIndexSuffix("World_3", small, sizeof(small), index));
    EXPECT_EQ(index, 4u);

    char out[Table::NAME_BUFFER_SIZE];
    EXPECT_TRUE(Table::SplitIndexSuffix("World_3", out, sizeof(out), index));
    EXPECT_STREQ(out, "World");
    EXPECT_EQ(index, 3u);

    // A name longer than the buffer is refused rather than written past its end.
    const std::string tooLong(Table::NAME_BUFFER_SIZE, 'W');
    EXPECT_FALSE(Table::SplitIndexSuffix(tooLong.c_str(), out, sizeof(out), index));
    uint32_t id = 999;
    // The full lookup refuses the same name and writes no identifier.
    EXPECT_FALSE(Table::FindPredefined(tooLong.c_str(), id, index));
    EXPECT_EQ(id, 999u);
}

// The tables are shared by the whole test program, so this test must put them back before it ends.
// It uses only EXPECT checks up to that point: an ASSERT that failed would return early and leave
// later tests without tables.
TEST(NiShaderMappingTable, LookupsFailWithoutTheTablesAndShutdownFreesThem)
{
    const uint64_t liveWithTables = LiveEngineBlocks();
    Table::Shutdown();
    EXPECT_LT(LiveEngineBlocks(), liveWithTables) << "the tables and their names are freed";
    // The level without tables is what the second shutdown is compared with further down.
    const uint64_t liveWithout = LiveEngineBlocks();

    // Without tables the counts are zero and each lookup fails without writing its output, so
    // callers need no separate check that the tables exist.
    EXPECT_EQ(Table::GetPredefinedEntryCount(), 0u);
    EXPECT_EQ(Table::GetObjectEntryCount(), 0u);
    uint32_t id = 999;
    uint32_t index = 4;
    NiSharedString name;
    EXPECT_FALSE(Table::FindPredefined("World", id, index));
    EXPECT_FALSE(Table::FindObjectMapping("Dimmer", id));
    EXPECT_EQ(id, 999u);
    EXPECT_EQ(Table::GetPredefinedTypeByName("World"), Table::ATTRIB_TYPE_UNDEFINED);
    EXPECT_FALSE(Table::GetPredefinedName(5, name));
    EXPECT_FALSE(Table::GetObjectMappingName(1, name));
    // The string was never assigned, so it is still null after both failed lookups.
    EXPECT_TRUE(name.IsNull());

    // Initialize has to work again after a shutdown, and World must get the same identifier as
    // before.
    Table::Initialize();
    EXPECT_TRUE(Table::FindPredefined("World", id, index));
    EXPECT_EQ(id, 5u);
    Table::Shutdown();
    EXPECT_EQ(LiveEngineBlocks(), liveWithout) << "a second build and free leaves nothing behind";
    Table::Initialize();  // as the environment expects
    EXPECT_EQ(LiveEngineBlocks(), liveWithTables);
}

namespace {

using test::TestProjectedEffect;

// The object is a point light whatever type is passed in. That suffices because FindEffect goes by
// the stored effect type, so the same class can stand in for spot and shadow-casting lights.
NiPointer<NiPointLight> PointLight(uint8_t effectType, bool on = true)
{
    NiPointer<NiPointLight> light = new NiPointLight();
    light->SetEffectType(effectType);
    light->SetSwitch(on);
    return light;
}

} // namespace

// The position in the array is the type number. Types 5 to 7 have no name, and neither have 0 and
// 12, the values just outside the named kinds.
TEST(NiShaderMappingTable, ObjectTypesNameLightsAndTextureEffectsButNotShadowCasters)
{
    const char* expected[] = {nullptr,     "GeneralLight",   "PointLight",         "DirectionalLight",
                              "SpotLight", nullptr,          nullptr,              nullptr,
                              "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap", "FogMap", nullptr};
    for (uint32_t type = 0; type < std::size(expected); ++type) {
        if (expected[type]) {
            EXPECT_STREQ(Table::GetObjectTypeName(type), expected[type]) << type;
        } else {
            EXPECT_EQ(Table::GetObjectTypeName(type), nullptr) << type;
        }
    }
}

// A light is sought in two walks: the first counts lights of the exact type that are on, and the
// second, run when the first finds none at the index, counts those of the matching shadow-casting
// type. Asking for a shadow-casting type directly finds it too.
TEST(NiShaderMappingTable, FindEffectCountsLightsOfTheKindThenTheirShadowCastingKind)
{
    // Lights enter the state's list in construction order (their effect indices).
    NiPointer<NiPointLight> plain = PointLight(NiDynamicEffect::POINT_LIGHT);
    NiPointer<NiPointLight> casting = PointLight(Table::OBJECT_SHADOW_POINT_LIGHT);
    NiPointer<NiPointLight> off = PointLight(NiDynamicEffect::POINT_LIGHT, false);
    NiPointer<NiPointLight> spot = PointLight(NiDynamicEffect::SPOT_LIGHT);

    NiDynamicEffectStatePtr onlyCasting = new NiDynamicEffectState();
    onlyCasting->AddEffect(casting);
    EXPECT_EQ(Table::FindEffect(onlyCasting, Table::OBJECT_POINT_LIGHT, 0), casting.Get())
        << "found by the second walk";
    EXPECT_EQ(Table::FindEffect(onlyCasting, Table::OBJECT_SHADOW_POINT_LIGHT, 0), casting.Get());
    EXPECT_EQ(Table::FindEffect(onlyCasting, Table::OBJECT_SHADOW_DIRECTIONAL_LIGHT, 0), nullptr);

    NiDynamicEffectStatePtr both = new NiDynamicEffectState();
    both->AddEffect(plain);
    both->AddEffect(casting);
    both->AddEffect(off);
    both->AddEffect(spot);
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_POINT_LIGHT, 0), plain.Get());
    // Index 1 is past the single plain light that is on, and the second walk starts again at zero
    // with a single casting light. Had the count run on, the casting light would be found here.
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_POINT_LIGHT, 1), nullptr)
        << "each walk counts afresh: one plain light, then one casting light";
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_SHADOW_POINT_LIGHT, 0), casting.Get());
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_SHADOW_POINT_LIGHT, 1), nullptr);
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_SPOT_LIGHT, 0), spot.Get());
    // General lights: every light that is on and of type 1 or more.
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_GENERAL_LIGHT, 0), plain.Get());
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_GENERAL_LIGHT, 1), casting.Get());
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_GENERAL_LIGHT, 2), spot.Get()) << "the light that is off is skipped";
    EXPECT_EQ(Table::FindEffect(both, Table::OBJECT_GENERAL_LIGHT, 3), nullptr);
}

// Environment and fog maps are single, so the index does not matter for them, whereas projected
// lights and shadows are counted by index. In each case an effect that is switched off is passed
// over.
TEST(NiShaderMappingTable, FindEffectTakesTextureEffectsThatAreOn)
{
    NiPointer<TestProjectedEffect> environment = new TestProjectedEffect(NiDynamicEffect::ENVIRONMENT_MAP);
    NiPointer<TestProjectedEffect> fog = new TestProjectedEffect(NiDynamicEffect::FOG_MAP);
    // Made before the other shadow, so it takes index 0 until it is switched off.
    NiPointer<TestProjectedEffect> darkShadow = new TestProjectedEffect(NiDynamicEffect::PROJECTED_SHADOW);
    NiPointer<TestProjectedEffect> shadow = new TestProjectedEffect(NiDynamicEffect::PROJECTED_SHADOW);
    NiPointer<TestProjectedEffect> projected = new TestProjectedEffect(NiDynamicEffect::PROJECTED_LIGHT);
    NiPointer<NiPointLight> light = PointLight(NiDynamicEffect::POINT_LIGHT);

    NiDynamicEffectStatePtr state = new NiDynamicEffectState();
    // The element type is spelled out because the pointers are of different classes and only
    // convert to the common base when it is named.
    for (NiDynamicEffect* effect : std::initializer_list<NiDynamicEffect*>{environment, fog, darkShadow, shadow,
                                                                            projected, light}) {
        state->AddEffect(effect);
    }
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_ENVIRONMENT_MAP, 0), environment.Get());
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_FOG_MAP, 3), fog.Get()) << "one map: the index is not used";
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_PROJECTED_LIGHT_MAP, 0), projected.Get());
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_PROJECTED_SHADOW_MAP, 1), shadow.Get());

    // The switches change after the effects were added, so the lookups must read them at the time
    // of the call.
    environment->SetSwitch(false);
    darkShadow->SetSwitch(false);
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_ENVIRONMENT_MAP, 0), nullptr) << "switched off";
    // With the first shadow off, the second moves from index 1 to index 0, and index 1 is left
    // empty.
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_PROJECTED_SHADOW_MAP, 0), shadow.Get())
        << "projected shadows that are off do not count";
    EXPECT_EQ(Table::FindEffect(state, Table::OBJECT_PROJECTED_SHADOW_MAP, 1), nullptr);

    // Neither 0 nor 12 is a kind of object, so nothing is found although the state is full of
    // effects.
    EXPECT_EQ(Table::FindEffect(state, 0, 0), nullptr);
    EXPECT_EQ(Table::FindEffect(state, 12, 0), nullptr);
    // A null state is accepted and simply finds nothing.
    EXPECT_EQ(Table::FindEffect(nullptr, Table::OBJECT_POINT_LIGHT, 0), nullptr);
    NiDynamicEffectStatePtr empty = new NiDynamicEffectState();
    EXPECT_EQ(Table::FindEffect(empty, Table::OBJECT_ENVIRONMENT_MAP, 0), nullptr) << "no map at all";
}
