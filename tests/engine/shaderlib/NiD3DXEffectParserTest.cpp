// The effect parser's name rules (object types, object properties, decorated predefined semantics),
// the attribute list, the parameter records made from descriptions and the vector-array packing.
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectArrayPacking.h"
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Fetches the id from the mapping table at run time, so the tests compare ids without spelling out
// their numbers. It uses EXPECT_TRUE because the ASSERT macros return void and cannot stand in a
// function that returns a value. A missing name therefore fails the test, and id is still
// returned, as 0 if the lookup left it alone.
uint32_t PredefinedId(const char* name)
{
    uint32_t id = 0;
    uint32_t index = 4;
    EXPECT_TRUE(NiShaderMappingTable::FindPredefined(name, id, index)) << name;
    return id;
}

// Gives each test that uses it a freshly built property table, because LookupObjectProperty finds
// nothing without one.
class ObjectPropertyTable : public testing::Test {
protected:
    void SetUp() override { NiD3DXEffectParser::CreateObjectPropertyTable(); }
    // Also runs after a test that has destroyed the table itself, so the destroy call has to
    // tolerate a second run.
    void TearDown() override { NiD3DXEffectParser::DestroyObjectPropertyTable(); }
};

}  // namespace

TEST(NiD3DXEffectParser, DecoratedSemanticsFindTheirMapping)
{
    // A trailing I, T or IT, or the words Inverse, Trans and Transpose, are moved to the place the
    // mapping names use, and case is ignored. "WorldViewProjIT" thus has to resolve to
    // "InvWorldViewProjTranspose". The lone "I" is a decoration with no mapping name in front of
    // it and finds nothing.
    const struct {
        const char* semantic;
        const char* expected;  // null: no mapping
    } cases[] = {
        {"WorldViewProjIT", "InvWorldViewProjTranspose"},
        {"ViewI", "InvView"},
        {"WORLDTRANSPOSE", "WorldTranspose"},
        {"invworld", "InvWorld"},
        {"WorldInverse", "InvWorld"},
        {"ViewTrans", "ViewTranspose"},
        {"NotAMapping", nullptr},
        {"I", nullptr},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that an id found for one case cannot pass for the result of
        // the next.
        uint32_t id = 0;
        uint32_t index = 4;
        bool found = NiD3DXEffectParser::FindPredefinedSemantic(c.semantic, id, index);
        EXPECT_EQ(found, c.expected != nullptr) << c.semantic;
        if (c.expected) {
            // Comparing ids makes different spellings meet: "invworld" and "WorldInverse" must
            // both give the id of "InvWorld".
            EXPECT_EQ(id, PredefinedId(c.expected)) << c.semantic;
        }
    }
}

TEST(NiD3DXEffectParser, ObjectTypesByNameInAnyCase)
{
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType("GeneralLight"), 1u);
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType("pointlight"), 2u);
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType("SHADOWSPOTLIGHT"), 7u);
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType("FogMap"), 11u);
    // 0 is the answer for no such type, here as for a null name. "Light" is only a part of
    // "GeneralLight" and "pointlight", so the whole name has to match.
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType("Light"), 0u);
    EXPECT_EQ(NiD3DXEffectParser::GetObjectType(nullptr), 0u);
}

TEST_F(ObjectPropertyTable, PropertiesByNameInAnyCase)
{
    // "SpotAttenuation" and "Attenuation" are both listed because one name contains the other: a
    // search for part of a name could return 14 where 15 is meant.
    const struct {
        const char* name;
        uint32_t id;
    } cases[] = {{"Dimmer", 1}, {"diffuse", 6}, {"SpotAttenuation", 14}, {"Attenuation", 15},
                 {"shadowvsmpowerepsilon", 29}, {"TexCoordGen", 22}};
    for (const auto& c : cases) {
        uint32_t id = 0;
        EXPECT_TRUE(NiD3DXEffectParser::LookupObjectProperty(c.name, id)) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    uint32_t id = 0;
    EXPECT_FALSE(NiD3DXEffectParser::LookupObjectProperty("Colour", id));
    // Destroys the table ahead of TearDown to show that a name found a moment ago is then refused,
    // with a false return instead of a crash.
    NiD3DXEffectParser::DestroyObjectPropertyTable();
    EXPECT_FALSE(NiD3DXEffectParser::LookupObjectProperty("Dimmer", id)) << "no table, no properties";
}

TEST(NiD3DXEffectAttributeList, NamesAreUniqueInAnyCase)
{
    NiD3DXEffectAttributeList list;
    EXPECT_TRUE(list.AddBool("Shiny", false, true));
    // The name alone decides: a float is refused because a bool already has the name in another
    // case.
    EXPECT_FALSE(list.AddFloat("SHINY", false, 1.0f, nullptr, nullptr));
    float minimum = 0.0f;
    float maximum = 2.0f;
    // The bounds go in by address, and giving both makes the attribute ranged.
    EXPECT_TRUE(list.AddFloat("Gain", true, 1.5f, &minimum, &maximum));
    // Shiny and Gain; the refused "SHINY" must not have left an entry behind.
    ASSERT_EQ(list.GetCount(), 2u);
    NiShaderAttributeInfo* gain = list.FindByName("gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetAttributeType(), NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT);
    EXPECT_TRUE(gain->IsHidden());
    EXPECT_TRUE(gain->IsRanged());
    float low = 0.0f;
    float high = 0.0f;
    EXPECT_TRUE(gain->GetFloatRange(low, high));
    EXPECT_EQ(high, 2.0f);
    // The list itself keeps the position of the walk: GetFirst starts it, each GetNext moves it on
    // in the order of adding, and null marks the end.
    EXPECT_EQ(list.GetFirst(), list.FindByName("Shiny"));
    EXPECT_EQ(list.GetNext(), gain);
    EXPECT_EQ(list.GetNext(), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetFirst(), nullptr);
}

namespace {

// Builds a record with only its kind and name set. Whatever a test does not fill in keeps the
// record's defaults, and some tests count on that, such as the vector shapes whose bounds stay
// zero.
std::unique_ptr<NiD3DXEffectParamRecord> MakeRecord(uint32_t kind, const char* name)
{
    auto record = std::make_unique<NiD3DXEffectParamRecord>();
    record->m_uiKind = kind;
    record->m_pcName = name;
    return record;
}

}  // namespace

TEST(NiD3DXEffectParamBinding, ScalarRangesNeedDifferentBoundsAndANonZeroMaximum)
{
    // A range counts only when the bounds differ and the maximum is not zero. So -1..0 is not
    // ranged although its bounds differ, 2..2 is not although its maximum is set, and 0..3 is.
    const struct {
        uint32_t kind;
        float minimum;
        float maximum;
        bool ranged;
    } cases[] = {
        {NiD3DXEffectParamRecord::KIND_FLOAT, 1.0f, 1.0f, false},
        {NiD3DXEffectParamRecord::KIND_FLOAT, -1.0f, 0.0f, false},
        {NiD3DXEffectParamRecord::KIND_FLOAT, 0.0f, 3.0f, true},
        {NiD3DXEffectParamRecord::KIND_UNSIGNEDINT, 2.0f, 2.0f, false},
        {NiD3DXEffectParamRecord::KIND_UNSIGNEDINT, 1.0f, 0.0f, false},
        {NiD3DXEffectParamRecord::KIND_UNSIGNEDINT, 1.0f, 9.0f, true},
    };
    for (const auto& c : cases) {
        // A new list for each case, since every case registers the name "Value" and a list refuses
        // a name it already holds.
        NiD3DXEffectAttributeList list;
        auto record = MakeRecord(c.kind, "Value");
        record->m_fMin = c.minimum;
        record->m_fMax = c.maximum;
        record->m_uiMin = static_cast<uint32_t>(c.minimum);
        record->m_uiMax = static_cast<uint32_t>(c.maximum);
        NiD3DXEffectParamBinding binding;
        ASSERT_TRUE(binding.Initialize(*record, &list));
        NiShaderAttributeInfo* attribute = list.FindByName("Value");
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->IsRanged(), c.ranged) << c.kind << " " << c.minimum << ".." << c.maximum;
        // A scalar counts as one element, ranged or not.
        EXPECT_EQ(binding.GetElementCount(), 1u);
    }
}

TEST(NiD3DXEffectParamBinding, VectorShapesGiveTheirAttributeTypes)
{
    // The column count picks the point type, and the colour flag overrides it: three and four
    // columns both become ATTRIB_TYPE_COLOR when it is set.
    const struct {
        uint32_t columns;
        bool color;
        uint32_t type;
    } cases[] = {
        {2, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT2}, {3, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT3},
        {4, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4}, {3, true, NiShaderAttributeInfo::ATTRIB_TYPE_COLOR},
        {4, true, NiShaderAttributeInfo::ATTRIB_TYPE_COLOR},
    };
    for (const auto& c : cases) {
        NiD3DXEffectAttributeList list;
        auto record = MakeRecord(NiD3DXEffectParamRecord::KIND_VECTOR, "Tint");
        record->m_uiRows = 1;
        // With a single row, the number of components equals the number of columns, so both fields
        // take the same value.
        record->m_uiColumns = record->m_uiComponents = c.columns;
        record->m_bColor = c.color;
        record->m_afVector[0] = 0.25f;
        // Set for the narrower shapes too, where index 3 lies beyond their last component.
        record->m_afVector[3] = 0.5f;
        NiD3DXEffectParamBinding binding;
        ASSERT_TRUE(binding.Initialize(*record, &list));
        NiShaderAttributeInfo* attribute = list.FindByName("Tint");
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->GetAttributeType(), c.type) << c.columns << " " << c.color;
        // For a vector this is the number of components, while a scalar gives 1 and an array gives
        // its number of array elements.
        EXPECT_EQ(binding.GetElementCount(), c.columns);
        EXPECT_FALSE(attribute->IsRanged()) << "all bounds zero";
    }

    NiD3DXEffectAttributeList list;
    auto record = MakeRecord(NiD3DXEffectParamRecord::KIND_VECTOR, "Swatch");
    record->m_uiRows = 1;
    record->m_uiColumns = record->m_uiComponents = 3;
    record->m_bColor = true;
    record->m_afVector[0] = 0.5f;
    // Only the first component gets a range, 0..1; the others stay at 0..0. One ranged component
    // is enough for the whole attribute to be ranged.
    record->m_afVectorMax[0] = 1.0f;
    NiD3DXEffectParamBinding binding;
    ASSERT_TRUE(binding.Initialize(*record, &list));
    NiColorRGBA color;
    ASSERT_TRUE(list.FindByName("Swatch")->GetColor(color));
    EXPECT_EQ(color.r, 0.5f);
    // The record never sets a fourth value, so the 1 is filled in on the way and the colour comes
    // out opaque.
    EXPECT_EQ(color.a, 1.0f) << "a three-component colour";
    EXPECT_TRUE(list.FindByName("Swatch")->IsRanged());
}

TEST(NiD3DXEffectParamBinding, GlobalsRegisterTheirTypeAndSize)
{
    test::ShaderReportRecorder recorder;  // its registry keeps the global constants
    auto record = MakeRecord(NiD3DXEffectParamRecord::KIND_VECTOR, "SunColour");
    // This flag sends the parameter to the shader registry instead of the attribute list, which is
    // why the list stays empty below.
    record->m_bGlobal = true;
    record->m_uiRows = 1;
    record->m_uiColumns = record->m_uiComponents = 3;
    record->m_afVector[2] = 7.0f;
    NiD3DXEffectAttributeList list;
    NiD3DXEffectParamBinding binding;
    ASSERT_TRUE(binding.Initialize(*record, &list));
    EXPECT_EQ(list.GetCount(), 0u) << "a global is no attribute";
    EXPECT_TRUE(binding.IsGlobal());
    NiSharedString name("SunColour");
    NiShaderGlobalConstant* constant = NiShaderRegistry::FindByKey(name);
    ASSERT_NE(constant, nullptr);
    uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(name, size, data));
    // Three float components of 4 bytes each.
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(static_cast<const float*>(data)[2], 7.0f);
    // Comes after the value has been read, because releasing the binding also takes the constant
    // out of the registry; the check that follows looks the name up afresh.
    binding.Release();
    EXPECT_EQ(NiShaderRegistry::FindByKey(name), nullptr) << "the binding's registration is dropped";
}

TEST(NiD3DXEffectParamBinding, TexturesChooseTheirSource)
{
    // Shared by the records below, so looking a name up in it shows which textures became
    // attributes.
    NiD3DXEffectAttributeList list;
    auto bare = MakeRecord(NiD3DXEffectParamRecord::KIND_TEXTURE, "Ramp");
    bare->m_pcMapName = "shader";
    bare->m_iMapIndex = 1;
    NiD3DXEffectParamBinding shaderMap;
    ASSERT_TRUE(shaderMap.Initialize(*bare, &list));
    // The id is the base of the map kind plus the map index, here MAP_SHADER plus 1. The attribute
    // stores only the index, so its slot below is 1.
    EXPECT_EQ(shaderMap.GetTextureMapId(), NiD3DXEffectParamBinding::MAP_SHADER + 1);
    uint32_t slot = 0;
    const char* file = nullptr;
    ASSERT_NE(list.FindByName("Ramp"), nullptr);
    EXPECT_TRUE(list.FindByName("Ramp")->GetTexture(slot, file));
    EXPECT_EQ(slot, 1u);

    auto base = MakeRecord(NiD3DXEffectParamRecord::KIND_TEXTURE, "Diffuse");
    base->m_pcMapName = "Base";
    NiD3DXEffectParamBinding baseMap;
    ASSERT_TRUE(baseMap.Initialize(*base, &list));
    EXPECT_EQ(baseMap.GetTextureMapId(), NiD3DXEffectParamBinding::MAP_BASE);
    EXPECT_EQ(list.FindByName("Diffuse"), nullptr) << "only shader maps are attributes";

    auto procedural = MakeRecord(NiD3DXEffectParamRecord::KIND_TEXTURE, "Noise");
    procedural->m_pcFunctionName = "MakeNoise";
    NiD3DXEffectParamBinding function;
    ASSERT_TRUE(function.Initialize(*procedural, &list));
    // A procedural texture has no file, so the file name carries the function's name. The record
    // names no target, and "tx_1_0" is the default.
    EXPECT_STREQ(function.GetFileName(), "MakeNoise");
    EXPECT_STREQ(function.GetTargetName(), "tx_1_0");

    auto nothing = MakeRecord(NiD3DXEffectParamRecord::KIND_TEXTURE, "Empty");
    NiD3DXEffectParamBinding none;
    EXPECT_FALSE(none.Initialize(*nothing, &list)) << "neither file, function, object nor map";

    EXPECT_EQ(NiD3DXEffectParamBinding::GetTextureMapId("decal", 2), NiD3DXEffectParamBinding::MAP_DECAL + 2);
    EXPECT_EQ(NiD3DXEffectParamBinding::GetTextureMapId("PARALLAX", 0), NiD3DXEffectParamBinding::MAP_PARALLAX);
}

TEST(NiD3DXEffectParamBinding, FloatArraysTakeTheirElementForm)
{
    // An element takes rows x columns x 4 bytes: 1x3 gives 12, and 2x2 gives 16 and is treated as
    // a POINT4. The colour flag changes the type of a 1x4 element but not its size.
    const struct {
        uint32_t rows;
        uint32_t columns;
        bool color;
        uint32_t elementType;
        uint32_t elementSize;
    } cases[] = {
        {1, 1, false, NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT, 4},
        {1, 2, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT2, 8},
        {1, 3, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT3, 12},
        {1, 4, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 16},
        {1, 4, true, NiShaderAttributeInfo::ATTRIB_TYPE_COLOR, 16},
        {2, 2, false, NiShaderAttributeInfo::ATTRIB_TYPE_POINT4, 16},
    };
    for (const auto& c : cases) {
        NiD3DXEffectAttributeList list;
        auto record = MakeRecord(NiD3DXEffectParamRecord::KIND_FLOATARRAY, "Weights");
        record->m_uiRows = c.rows;
        record->m_uiColumns = c.columns;
        record->m_uiElementCount = 5;
        record->m_bColor = c.color;
        NiD3DXEffectParamBinding binding;
        ASSERT_TRUE(binding.Initialize(*record, &list));
        uint32_t type = 0;
        uint32_t size = 0;
        uint32_t count = 0;
        ASSERT_TRUE(list.FindByName("Weights")->GetArrayInfo(type, size, count));
        EXPECT_EQ(type, c.elementType) << c.rows << "x" << c.columns;
        EXPECT_EQ(size, c.elementSize);
        EXPECT_EQ(count, 5u);
        EXPECT_EQ(binding.GetElementCount(), 5u);
    }
}

TEST(NiD3DXEffectArrayPacking, PackAndUnpackRoundTrip)
{
    // Five elements of four floats. No value is zero, so a zero after unpacking can only be
    // padding.
    const float wide[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (uint32_t columns = 1; columns <= 4; ++columns) {
        float packed[20] = {};
        ASSERT_TRUE(NiD3DXEffectPackArray(wide, packed, columns, 5));
        // With three columns, element 1 sits at packed[3] to packed[5] and must hold 5, 6 and 7,
        // the first three values of the second wide element.
        for (uint32_t element = 0; element < 5; ++element)
            for (uint32_t c = 0; c < columns; ++c)
                EXPECT_EQ(packed[element * columns + c], wide[element * 4 + c]);
        // Left uninitialised on purpose: the zeros expected in the unused columns have to be
        // written by the unpacking itself.
        float unpacked[20];
        ASSERT_TRUE(NiD3DXEffectUnpackArray(packed, unpacked, columns, 5));
        for (uint32_t i = 0; i < 20; ++i)
            EXPECT_EQ(unpacked[i], (i % 4) < columns ? wide[i] : 0.0f) << columns << " " << i;
        // Source and destination are the same buffer here, so the direction matters. Packing moves
        // values towards the front and can run forwards; unpacking moves them back and has to
        // start at the last element. With two columns, unpacking element 0 first would write its
        // zeros over indices 2 and 3, where packed element 1 still waits.
        float inPlace[20];
        std::copy(std::begin(wide), std::end(wide), inPlace);
        ASSERT_TRUE(NiD3DXEffectPackArray(inPlace, inPlace, columns, 5));
        ASSERT_TRUE(NiD3DXEffectUnpackArray(inPlace, inPlace, columns, 5));
        for (uint32_t i = 0; i < 20; ++i)
            EXPECT_EQ(inPlace[i], unpacked[i]) << "in place, " << columns << " " << i;
    }
    float out[4];
    // Only widths from 1 to 4 are accepted. One element of width 5 would need five floats and out
    // has four, so the refusal has to come before any write.
    EXPECT_FALSE(NiD3DXEffectPackArray(wide, out, 5, 1));
    EXPECT_FALSE(NiD3DXEffectUnpackArray(wide, out, 0, 1));
}
