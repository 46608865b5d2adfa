// The effect parser over effects compiled from text (no device needed): semantics, objects and their
// counters, attributes with colours and ranges, textures, techniques, globals and what gives no
// description.
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"
#include "platform/d3dxfx/D3DXFxCompiler.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Record = NiD3DXEffectParamRecord;

// Holds one compiled effect per test, which TearDown releases. A test should call Load once, since
// a second call would overwrite the pointer to the first effect.
class EffectParser : public testing::Test {
protected:
    void SetUp() override
    {
        NiD3DXEffectParser::CreateObjectPropertyTable();
        // The counters outlast a single test, so without the reset the expected object and map
        // indexes would depend on which tests ran earlier.
        NiD3DXEffectParser::ResetCounters();
    }
    void TearDown() override
    {
        if (m_pkEffect)
            m_pkEffect->Release();
        NiD3DXEffectParser::DestroyObjectPropertyTable();
    }
    // Compiles through the effect compiler interface, which is created without a device and
    // derives from the base interface that the parser reads. The returned pointer is borrowed: the
    // fixture keeps the only reference, so callers must not release it.
    ID3DXBaseEffect* Load(const std::string& source)
    {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* errors = nullptr;
        HRESULT result = FxCreateEffectCompiler(source.c_str(), static_cast<UINT>(source.size()), nullptr, nullptr,
                                                0, &compiler, &errors);
        EXPECT_EQ(result, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors)
            errors->Release();
        m_pkEffect = compiler;
        return compiler;
    }
    // Looks an id up by its full name, so the tests need not hard-code the numbers of the mapping
    // table. The index is an output that the tests ignore.
    uint32_t Predefined(const char* name)
    {
        uint32_t id = 0;
        uint32_t index = 4;
        EXPECT_TRUE(NiShaderMappingTable::FindPredefined(name, id, index)) << name;
        return id;
    }

    test::ShaderReportRecorder m_kReports;
    ID3DXEffectCompiler* m_pkEffect = nullptr;
};

}  // namespace

TEST_F(EffectParser, DecoratedSemanticsBecomePredefinedMappings)
{
    ID3DXBaseEffect* effect = Load("float4x4 A : WorldViewProjIT;\nfloat4x4 B : ViewI;\nfloat4x4 C : WORLDTRANSPOSE;\n"
                                   "float4x4 D : NoSuchThing;\n");
    ASSERT_NE(effect, nullptr);
    const char* expected[] = {"InvWorldViewProjTranspose", "InvView", "WorldTranspose"};
    for (uint32_t i = 0; i < 3; ++i) {
        // Here and in the other tests a record is read before the next one is parsed, and it is
        // never freed by the caller.
        Record* record = NiD3DXEffectParser::ParseParameter(effect, i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->m_uiKind, Record::KIND_PREDEFINED) << i;
        EXPECT_EQ(record->m_uiPredefinedId, Predefined(expected[i])) << expected[i];
        EXPECT_EQ(record->m_uiElementCount, 1u);
    }
    Record* unmatched = NiD3DXEffectParser::ParseParameter(effect, 3);
    ASSERT_NE(unmatched, nullptr);
    EXPECT_EQ(unmatched->m_uiKind, Record::KIND_MATRIX) << "an unknown semantic keeps its value";
    // The effect has four parameters, 0 to 3, so index 4 is the first one past the end and must
    // give null.
    EXPECT_EQ(NiD3DXEffectParser::ParseParameter(effect, 4), nullptr) << "past the last parameter";
}

TEST_F(EffectParser, ObjectsWithoutAnIndexTakeTheCounter)
{
    ID3DXBaseEffect* effect = Load(R"(
float4 P0 : Position < string Object = "PointLight"; >;
float4 P1 : Position < string Object = "PointLight"; >;
float4 P5 : Position < string Object = "PointLight"; int ObjectIndex = 5; >;
float4 P2 < string Object = "pointlight"; string ObjectProperty = "Diffuse"; string Usage = "Undimmed"; >;
float4 D0 : Direction < string Object = "DirectionalLight"; string Space = "Model"; >;
)");
    ASSERT_NE(effect, nullptr);
    // One row per parameter, in the order of declaration. P0 and P1 take 0 and 1 from the counter.
    // P5 brings its own index and leaves the counter alone, so P2 gets 2 and not 6, although it
    // names another property and writes the object type in lower case. D0 is back at 0 because the
    // count is kept for each object type.
    const struct {
        int32_t index;
        uint32_t property;
        uint32_t type;
    } expected[] = {{0, 8, 2}, {1, 8, 2}, {5, 8, 2}, {2, 3, 2}, {0, 11, 3}};
    for (uint32_t i = 0; i < 5; ++i) {
        Record* record = NiD3DXEffectParser::ParseParameter(effect, i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->m_uiKind, Record::KIND_OBJECT) << i;
        EXPECT_EQ(record->m_iObjectIndex, expected[i].index) << i;
        EXPECT_EQ(record->m_uiObjectPropertyId, expected[i].property) << i;
        EXPECT_EQ(record->m_uiObjectType, expected[i].type) << i;
    }
}

TEST_F(EffectParser, AnIncompatibleObjectPropertyIsReported)
{
    // A projection makes no sense for a point light, so the semantic and the object type
    // contradict each other.
    ID3DXBaseEffect* effect = Load("float4x4 Bad : Projection < string Object = \"PointLight\"; >;\n");
    ASSERT_NE(effect, nullptr);
    Record* record = NiD3DXEffectParser::ParseParameter(effect, 0);
    ASSERT_NE(record, nullptr) << "it falls through to a plain value";
    EXPECT_NE(record->m_uiKind, Record::KIND_OBJECT);
    // Exactly one report is expected, so the later attempts to read the parameter as something
    // else must add none.
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].text,
              "NiD3DXEffectParser Error: Semantic specified for incompatible object type on \"Bad\" parameter\n");
    EXPECT_EQ(m_kReports.GetReports()[0].code, 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);
}

TEST_F(EffectParser, AttributesKeepColoursAndRanges)
{
    ID3DXBaseEffect* effect = Load(R"(
float3 Tint : ATTRIBUTE < string UIWidget = "colorswatch"; > = {0.5, 0.25, 1};
float Flat : ATTRIBUTE < float min = 1; float max = 1; > = 1;
float Open : ATTRIBUTE < float uimin = -1; float uimax = 0; > = 0;
float Ranged : ATTRIBUTE < float min = 0; float max = 4; string desc = "Strength"; bool hidden = true; > = 2;
int Steps < string VarType = "attribute"; int min = 1; int max = 8; > = 3;
)");
    ASSERT_NE(effect, nullptr);
    NiD3DXEffectAttributeList attributes;
    // Declared after the attribute list that the bindings are given, so the bindings are destroyed
    // first.
    NiD3DXEffectParamBinding bindings[5];
    for (uint32_t i = 0; i < 5; ++i) {
        Record* record = NiD3DXEffectParser::ParseParameter(effect, i);
        ASSERT_NE(record, nullptr) << i;
        if (i == 3) {
            EXPECT_STREQ(record->m_pcDescription, "Strength");
        }
        // Initialize also enters the attribute into the list. The lookups by name below therefore
        // work after the loop, when the records have been left behind.
        ASSERT_TRUE(bindings[i].Initialize(*record, &attributes)) << i;
    }
    NiShaderAttributeInfo* tint = attributes.FindByName("Tint");
    ASSERT_NE(tint, nullptr);
    // The values alone would be a plain three-float vector. The colour swatch annotation is what
    // turns them into a colour.
    EXPECT_EQ(tint->GetAttributeType(), NiShaderAttributeInfo::ATTRIB_TYPE_COLOR);
    NiColorRGBA colour;
    ASSERT_TRUE(tint->GetColor(colour));
    EXPECT_EQ(colour.g, 0.25f);
    // The parameter has no fourth component, so alpha is filled with 1, while the binding's
    // element count below stays at 3.
    EXPECT_EQ(colour.a, 1.0f) << "three components";
    EXPECT_EQ(bindings[0].GetElementCount(), 3u);
    // A range needs room between its limits, and here both are 1. Open runs from -1 to 0 and still
    // has no range, because a maximum of 0 counts as none.
    EXPECT_FALSE(attributes.FindByName("Flat")->IsRanged()) << "min = max";
    EXPECT_FALSE(attributes.FindByName("Open")->IsRanged()) << "max 0";
    NiShaderAttributeInfo* ranged = attributes.FindByName("Ranged");
    EXPECT_TRUE(ranged->IsRanged());
    EXPECT_TRUE(ranged->IsHidden());
    // Steps is marked by its VarType annotation and has no semantic, yet it must reach the list
    // like the others.
    NiShaderAttributeInfo* steps = attributes.FindByName("Steps");
    ASSERT_NE(steps, nullptr);
    uint32_t low = 0;
    uint32_t high = 0;
    ASSERT_TRUE(steps->GetUnsignedIntRange(low, high));
    EXPECT_EQ(high, 8u);
}

TEST_F(EffectParser, BareTexturesBecomeShaderMaps)
{
    ID3DXBaseEffect* effect = Load("texture First;\ntexture Second;\ntexture Base < string NTM = \"base\"; >;\n"
                                   "texture Missing < string name = \"no_such_file.dds\"; >;\n");
    ASSERT_NE(effect, nullptr);
    const struct {
        const char* map;
        int32_t index;
    } expected[] = {{"shader", 0}, {"shader", 1}, {"base", -1}, {"shader", 2}};
    // Textures without a map or a usable file are numbered as shader maps in the order they
    // appear. Base names its own map, so it has index -1 and uses up no number. Missing loses its
    // file name, counts as bare and therefore gets 2.
    for (uint32_t i = 0; i < 4; ++i) {
        Record* record = NiD3DXEffectParser::ParseParameter(effect, i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->m_uiKind, Record::KIND_TEXTURE);
        EXPECT_STREQ(record->m_pcMapName, expected[i].map) << i;
        EXPECT_EQ(record->m_iMapIndex, expected[i].index) << i;
        EXPECT_EQ(record->m_pcFileName, nullptr) << "a file that cannot be opened is dropped";
    }
}

TEST_F(EffectParser, TextureFileNamesLeavingTheDataFoldersAreRefused)
{
    ID3DXBaseEffect* effect = Load("texture Up < string name = \"../secret.dds\"; >;\n"
                                   "texture Rooted < string name = \"C:/windows/x.dds\"; >;\n");
    ASSERT_NE(effect, nullptr);
    const char* names[] = {"../secret.dds", "C:/windows/x.dds"};
    for (uint32_t i = 0; i < 2; ++i) {
        Record* record = NiD3DXEffectParser::ParseParameter(effect, i);
        ASSERT_NE(record, nullptr) << i;
        // A relative name whose file cannot be opened is dropped, as the test above shows. These
        // names are kept instead, so the refusal happens at IsLoadableFileName and no other
        // texture takes their place.
        ASSERT_NE(record->m_pcFileName, nullptr) << "kept unprobed, so that its load is refused";
        EXPECT_STREQ(record->m_pcFileName, names[i]);
        NiD3DXEffectParamBinding binding;
        ASSERT_TRUE(binding.Initialize(*record, nullptr));
        EXPECT_FALSE(NiD3DXEffectParamBinding::IsLoadableFileName(binding.GetFileName())) << names[i];
    }
    // A relative path may use backslashes. A name that starts at a network share is refused, and
    // so is a null name.
    EXPECT_TRUE(NiD3DXEffectParamBinding::IsLoadableFileName("Textures\\stone.dds"));
    EXPECT_FALSE(NiD3DXEffectParamBinding::IsLoadableFileName("\\\\server\\share\\x.dds"));
    EXPECT_FALSE(NiD3DXEffectParamBinding::IsLoadableFileName(nullptr));
}

TEST_F(EffectParser, TechniquesReadTheirAnnotationsAndShaderVersions)
{
    ID3DXBaseEffect* effect = Load(R"(
float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR { return 1; }
technique Old < string NBTMethod = "max"; int Implementation = 2; string ShaderName = "Glass"; bool UsesNiRenderState = true; >
{ pass A { VertexShader = compile vs_2_0 VS(); } pass B { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_2_0 PS(); } }
technique Plain < string NBTMethod = "ATI"; int NBTSourceUV = 1; > { pass P { } }
)");
    ASSERT_NE(effect, nullptr);
    // The two passes differ on purpose: the first has only a 2.0 vertex shader, the second a 3.0
    // vertex shader and a 2.0 pixel shader.
    NiD3DXEffectTechniqueRecord* old = NiD3DXEffectParser::ParseTechnique(effect, 0);
    ASSERT_NE(old, nullptr);
    // The annotation says "max", a deprecated value that still maps to a method and causes the one
    // warning checked below.
    EXPECT_EQ(old->m_uiNBTMethod, 0x1000u);
    EXPECT_STREQ(old->m_pcShaderName, "Glass");
    EXPECT_STREQ(old->m_pcTechniqueName, "Old");
    EXPECT_EQ(old->m_uiImplementation, 2u);
    EXPECT_TRUE(old->m_bUsesNiRenderState);
    // No source set is given for this technique, and 0xFFFF stands for that. The second technique
    // gives 1.
    EXPECT_EQ(old->m_uiNBTSourceUV, 0xFFFFu);
    // Direct3D packs a version as 0xFFFE for vertex or 0xFFFF for pixel shaders, then the major
    // and the minor number in one byte each, so vs_3_0 is 0xFFFE0300. The maximum is taken for
    // each shader kind separately.
    EXPECT_EQ(old->m_uiVertexShaderVersion, 0xFFFE0300u) << "the highest of the passes";
    EXPECT_EQ(old->m_uiPixelShaderVersion, 0xFFFF0200u);
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].text, "NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                                                "\"NBTMethod\" annotation specified on \"Old\" technique");
    // The warning carries an extra code of 1, whereas the parser's error in the incompatible
    // object test carries 0.
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);

    NiD3DXEffectTechniqueRecord* plain = NiD3DXEffectParser::ParseTechnique(effect, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_uiNBTMethod, 0x3000u);
    EXPECT_EQ(plain->m_uiNBTSourceUV, 1u);
    // Without a ShaderName annotation the technique's own name is used.
    EXPECT_STREQ(plain->m_pcShaderName, "Plain");
    // The only pass is empty, so there is no pixel shader and the version stays 0.
    EXPECT_EQ(plain->m_uiPixelShaderVersion, 0u);
    EXPECT_EQ(NiD3DXEffectParser::ParseTechnique(effect, 2), nullptr);
}

TEST_F(EffectParser, GlobalsAndParametersWithoutADescription)
{
    float big[300] = {};
    (void)big;
    ID3DXBaseEffect* effect = Load(R"(
float3 SunDir < string VarType = "GLOBAL"; > = {1, 2, 3};
float Skipped : StandardsGlobal = 1;
float Many[300];
int4 Ints;
float2 Pair : GLOBAL = {4, 5};
)");
    ASSERT_NE(effect, nullptr);
    Record* sun = NiD3DXEffectParser::ParseParameter(effect, 0);
    ASSERT_NE(sun, nullptr);
    EXPECT_TRUE(sun->m_bGlobal);
    NiD3DXEffectAttributeList attributes;
    NiD3DXEffectParamBinding binding;
    // For a global parameter Initialize also registers a constant under the parameter's name, with
    // the initial value from the effect. The lookups below depend on it.
    ASSERT_TRUE(binding.Initialize(*sun, &attributes));
    NiShaderGlobalConstant* constant = NiShaderRegistry::FindByKey(NiSharedString("SunDir"));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetAttributeType(), NiShaderAttributeInfo::ATTRIB_TYPE_POINT3);
    uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(NiSharedString("SunDir"), size, data));
    // Three floats of four bytes each. The data is read before the binding is released, since that
    // removes the constant.
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(static_cast<const float*>(data)[1], 2.0f);
    binding.Release();
    EXPECT_EQ(NiShaderRegistry::FindByKey(NiSharedString("SunDir")), nullptr) << "the binding's registration is dropped";

    EXPECT_EQ(NiD3DXEffectParser::ParseParameter(effect, 1), nullptr) << "StandardsGlobal";
    EXPECT_EQ(NiD3DXEffectParser::ParseParameter(effect, 2), nullptr) << "more than 256 elements";
    EXPECT_EQ(NiD3DXEffectParser::ParseParameter(effect, 3), nullptr) << "a vector of integers";
    // Three parameters in a row gave no record. This one must still parse, so a refusal must not
    // affect what follows.
    Record* pair = NiD3DXEffectParser::ParseParameter(effect, 4);
    ASSERT_NE(pair, nullptr);
    // Pair becomes global through its semantic and SunDir through its VarType annotation, so both
    // spellings are covered.
    EXPECT_TRUE(pair->m_bGlobal) << "the GLOBAL semantic";
    EXPECT_EQ(pair->m_uiKind, Record::KIND_VECTOR);
    EXPECT_EQ(pair->m_afVector[1], 5.0f);
}

TEST_F(EffectParser, FloatArraysReadTheirValuesAndRanges)
{
    ID3DXBaseEffect* effect = Load(R"(
float3 Offsets[2] : ATTRIBUTE < float3 max[2] = {1,1,1, 2,2,2}; > = {1,2,3, 4,5,6};
float Scalars[3] : ATTRIBUTE = {7, 8, 9};
)");
    ASSERT_NE(effect, nullptr);
    Record* offsets = NiD3DXEffectParser::ParseParameter(effect, 0);
    ASSERT_NE(offsets, nullptr);
    EXPECT_EQ(offsets->m_uiKind, Record::KIND_FLOATARRAY);
    EXPECT_EQ(offsets->m_uiElementCount, 2u);
    // Elements are stored three floats apart and not padded to four, so the second element begins
    // at index 3.
    const float packed[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(offsets->m_afArray[i], packed[i]) << i;
    // Index 3 is the first float of the second maximum, (2, 2, 2). With padding to four floats it
    // would fall on the unused slot of the first element.
    EXPECT_EQ(offsets->m_afArrayMax[3], 2.0f) << "packed like the values";
    Record* scalars = NiD3DXEffectParser::ParseParameter(effect, 1);
    ASSERT_NE(scalars, nullptr);
    EXPECT_EQ(scalars->m_uiKind, Record::KIND_FLOATARRAY);
    EXPECT_EQ(scalars->m_afArray[2], 9.0f);
}
