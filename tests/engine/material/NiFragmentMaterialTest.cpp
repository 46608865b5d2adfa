// The fragment material with a test subclass: descriptor buckets, type names, program versions, the
// shader cache and the failed-key table, program caches, the build and fallback loop, uniform
// naming and the binding of uniforms to the passes' constant maps.
#include "FragmentTestRenderer.h"
#include "MaterialGraphSupport.h"
#include "TestProgramCache.h"
#include "support/engine/TestShaderRegistry.h"

#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/material/NiFragmentMaterial.h"
#include "engine/material/NiStandardMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::FragmentTestRenderer;
using test::RecordingConstantMap;
using test::RecordingFragmentShader;
using test::TestProgramCache;
using Pass = NiFragmentMaterial::PassRecord;

namespace {

// Generates m_uiPassCount passes whose vertex and pixel descriptors carry the pass number in word 0
// and whose object offsets the test sets in m_kOffsets; counts the generations.
class TestFragmentMaterial : public NiFragmentMaterial {
public:
    // The numbers 1, 2 and 3 are the vertex, geometry and pixel program versions; they come back
    // as the upper halves 0x1, 0x2 and 0x3 in the program version test.
    explicit TestFragmentMaterial(NiFragmentLibrary* library = nullptr)
        : NiFragmentMaterial(library, NiSharedString("TestFragmentMaterial"), 1, 2, 3, false)
    {
    }

    // The geometry and the states are ignored, which is why the tests can pass null for them. The
    // descriptor is copied even when the answer is false, so a caller has to go by the result and
    // not by the descriptor's content.
    bool ComputeDescriptor(NiGeometry*, NiSkinInstance*, NiPropertyState*, NiDynamicEffectState*,
                           NiMaterialDescriptor& descriptor) override
    {
        descriptor.CopyFrom(m_kNextDescriptor);
        return m_bComputes;
    }
    uint32_t GeneratePassDescriptors(const NiMaterialDescriptor&, PassRecord* passes, uint32_t, uint32_t& passCount)
        override
    {
        // Counted before anything can fail, so refused generations show up too; the failed-key
        // test depends on that to see that a second attempt never gets here.
        ++m_uiGenerations;
        passCount = 0;
        if (m_uiGenerateResult != 0) {
            return m_uiGenerateResult;
        }
        for (uint32_t i = 0; i < m_uiPassCount; ++i) {
            passes[i].m_kVertexDesc = NiMaterialDescriptor(NiSharedString("TestVertex"));
            passes[i].m_kVertexDesc.SetWord(0, i);
            passes[i].m_kPixelDesc = NiMaterialDescriptor(NiSharedString("TestPixel"));
            passes[i].m_kPixelDesc.SetWord(0, i);
            // A pass beyond the end of m_kOffsets gets empty offsets, so tests that do not care
            // about object offsets can leave the vector empty.
            passes[i].m_kObjectOffsets = i < m_kOffsets.size() ? m_kOffsets[i] : ObjectOffsets();
            passes[i].m_bFirstPassOfGroup = i == 0;
        }
        // Written even for a pass count of 0, so the array handed in must have at least one
        // record.
        passes[0].m_bConfigurationFlag = true;
        // Only the second pass overrides blending, which lets a test see that blending is applied
        // pass by pass. With a single pass the switch has no effect.
        if (m_bBlendSecondPass && m_uiPassCount > 1) {
            passes[1].m_bAlphaOverride = true;
            passes[1].m_bAlphaBlend = true;
            passes[1].m_bUsePreviousSrcBlend = true;
            passes[1].m_uiSrcBlend = 0;
            passes[1].m_uiDestBlend = 0;
        }
        passCount = m_uiPassCount;
        return 0;
    }
    // A missing geometry program is no failure, since the passes generated above never describe
    // one. If both other programs are missing, both flags are set.
    uint32_t GetFailureFlags(NiGPUProgram* vertexProgram, NiGPUProgram*, NiGPUProgram* pixelProgram) override
    {
        return (vertexProgram ? 0 : FAIL_VERTEX_PROGRAM) | (pixelProgram ? 0 : FAIL_PIXEL_PROGRAM);
    }
    // The instance descriptor lives on the stack for this call only. With no current renderer the
    // result is null, and the material then gives no shader either.
    NiShaderPtr CreateShader(const NiMaterialDescriptor& descriptor) override
    {
        NiFragmentShaderInstanceDescriptor instance(descriptor);
        return NiRenderer::GetCurrent() ? NiRenderer::GetCurrent()->CreateFragmentShader(&instance) : nullptr;
    }
    // Becomes false when a test makes the shader refuse CreateDeclaration, which ends the build
    // without asking a fallback.
    bool SetupShaderDeclaration(NiShader* shader, const NiMaterialDescriptor&, const PassRecord*, uint32_t) override
    {
        return shader->CreateDeclaration(1, 1) != nullptr;
    }
    bool ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry*) override { return false; }

    // Stands in for what a real material would work out from the geometry; changing a word here
    // has the effect of an object whose state has changed.
    NiMaterialDescriptor m_kNextDescriptor{NiSharedString("TestDescriptor")};
    bool m_bComputes = true;
    uint32_t m_uiGenerateResult = 0;
    // The generator does not compare this with the capacity it is given, so a test must stay
    // within GetMaxPassCount, which is 10 for this material.
    uint32_t m_uiPassCount = 1;
    bool m_bBlendSecondPass = false;
    // Indexed by pass number, one list of object offsets for each pass.
    std::vector<ObjectOffsets> m_kOffsets;
    uint32_t m_uiGenerations = 0;
};

// A material with a vertex and a pixel cache that answer every look-up.
struct Fixture {
    Fixture()
        : material(new TestFragmentMaterial()),
          vertexCache(new TestProgramCache("vs_2_0")),
          pixelCache(new TestProgramCache("ps_2_0"))
    {
        vertexCache->m_bAnswerLookups = true;
        pixelCache->m_bAnswerLookups = true;
        // Attached before any test builds a shader, because attaching a different cache later
        // empties the material's shader cache.
        material->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
        material->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);
    }
    // The key goes into word 3, so equal keys make equal descriptors. A test that has already
    // built or failed key 7 has to pass another one to get a real build, because 7 is then
    // answered from the shader cache or the failed table.
    NiShaderPtr Build(uint32_t key = 7)
    {
        NiMaterialDescriptor descriptor(NiSharedString("TestDescriptor"));
        descriptor.SetWord(3, key);
        return material->GetShaderForDescriptor(descriptor);
    }

    // Declared first, so it exists before the material and is destroyed after the material and the
    // caches, as members go in reverse order.
    FragmentTestRenderer renderer;
    NiPointer<TestFragmentMaterial> material;
    NiPointer<TestProgramCache> vertexCache;
    NiPointer<TestProgramCache> pixelCache;
};

// Fallback records of the loop tests.
struct FallbackCall {
    uint32_t flags;
    uint32_t failedPass;
    uint32_t state;
    uint32_t pixelWord1;
};
// The fallbacks are plain functions with no object to write to, so their records are shared by the
// whole file. A test has to clear them before it counts calls.
std::vector<FallbackCall> s_kCalls;
std::vector<FallbackCall> s_kSecondCalls;

// Answers true three times, changing the failed pass each time, then false.
bool ChangeThreeTimes(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass, Pass* passes, uint32_t,
                      uint32_t&, uint32_t& state)
{
    // Recorded before the change below, so the entry shows the passes as the failed build used
    // them.
    s_kCalls.push_back({flags, failedPass, state, passes[failedPass].m_kPixelDesc.GetWord(1)});
    // The state comes from the material's loop and starts at 0, so the calls see 0, 1, 2 and 3,
    // and the fourth gives up without touching the passes.
    if (state == 3) {
        return false;
    }
    ++state;
    // The word is part of the program name, so each rebuild asks the pixel cache for a different
    // program: word 1 becomes 1, then 2, then 3.
    passes[failedPass].m_kPixelDesc.SetWord(1, state);
    return true;
}

bool NeverHelps(const NiMaterialDescriptor&, uint32_t flags, uint32_t failedPass, Pass* passes, uint32_t, uint32_t&,
                uint32_t& state)
{
    s_kSecondCalls.push_back({flags, failedPass, state, passes[failedPass].m_kPixelDesc.GetWord(1)});
    return false;
}

// The identifier text's word 1 of a program name.
uint32_t Word1(const std::string& name)
{
    // A name starts with word 0 as eight hexadecimal digits and one separating character, so word
    // 1 fills positions 9 to 16. A name shorter than 9 characters makes substr throw, and text
    // without leading hexadecimal digits makes stoul throw.
    return static_cast<uint32_t>(std::stoul(name.substr(9, 8), nullptr, 16));
}

// The source decides which kind of binding the material makes. Object type and extra index matter
// for uniforms that belong to a light or another object, and the defaults describe a single value
// tied to none.
NiMaterialResourcePtr Resource(const char* type, const char* semantic, const char* variable, int32_t source,
                               int32_t objectType = 0, int32_t extraIndex = 0, int32_t count = 1)
{
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetType(type);
    resource->SetSemantic(semantic);
    resource->SetVariable(variable);
    resource->SetSource(source);
    resource->SetObjectType(objectType);
    resource->SetExtraIndex(extraIndex);
    resource->SetCount(count);
    return resource;
}

} // namespace

// The words are folded in order as hash * 33 + word in 32 bits, and the bucket is the remainder by
// 37: {0, 1, 0, 0} gives 33 * 33 = 1089, and 1089 mod 37 is 16. With 0x10000000 in word 0 the
// product wraps back to 0x10000000, remainder 12; arithmetic without the wrap would give 9.
TEST(NiFragmentMaterial, DescriptorBucketsMultiplyBy33AndWrap)
{
    TestFragmentMaterial material;
    const struct {
        uint32_t words[4];
        uint32_t bucket;
    } cases[] = {
        {{0, 0, 0, 0}, 0},           {{0, 0, 0, 36}, 36}, {{0, 0, 0, 37}, 0}, {{0, 0, 1, 0}, 33},
        {{0, 1, 0, 0}, 16},          {{1, 0, 0, 0}, 10},  {{0x10000000, 0, 0, 0}, 12},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 21},
    };
    for (const auto& c : cases) {
        NiMaterialDescriptor descriptor;
        for (uint32_t w = 0; w < 4; ++w) {
            descriptor.SetWord(w, c.words[w]);
        }
        EXPECT_EQ(material.HashDescriptor(descriptor), c.bucket) << c.words[0] << " " << c.words[3];
    }
}

TEST(NiFragmentMaterial, TypeCodesAndNames)
{
    TestFragmentMaterial material;
    const struct {
        const char* name;
        uint32_t code;
    } codes[] = {{"float", 4},    {"FLOAT2", 5},    {"float3", 6}, {"Float4", 7}, {"float3x3", 8},
                 {"float4x4", 9}, {"sampler", 11},  {"int", 3},    {"uint", 3},   {"bool", 1},
                 {"float4x3", 0}, {"sampler2D", 0}, {"", 0}};
    // Names compare without regard to case, and an unknown name gives 0. That includes "float4x3",
    // which GetTypeName can return, so the two functions are not inverses of each other.
    for (const auto& c : codes) {
        EXPECT_EQ(material.GetTypeCode(c.name), c.code) << c.name;
    }
    EXPECT_EQ(material.GetTypeCode(nullptr), 0u);

    // Code 2 (string) has no HLSL type; 10 (colour) goes up as a float4.
    const char* const names[] = {nullptr,  "bool",     nullptr,    "int",    "float",   "float2", "float3",
                                 "float4", "float4x3", "float4x4", "float4", "sampler", nullptr,  nullptr};
    // The table runs two codes past the sampler's 11, so codes 12 and 13 check that an unknown
    // number gives a null name.
    for (uint32_t code = 0; code < std::size(names); ++code) {
        EXPECT_EQ(material.GetTypeName(code), NiSharedString(names[code])) << "code " << code;
    }
    // A three-row matrix goes up as three four-float rows.
    EXPECT_EQ(material.GetTypeName(material.GetTypeCode("float3x3")), NiSharedString("float4x3"));
    EXPECT_EQ(material.GetTexCoordName(0), NiSharedString("UVSet0"));
    EXPECT_EQ(material.GetTexCoordName(11), NiSharedString("UVSet11"));
}

TEST(NiFragmentMaterial, ProgramVersionsAddTheLibraryVersions)
{
    NiPointer<TestFragmentMaterial> material = new TestFragmentMaterial(new NiFragmentLibrary(1));
    // The upper 16 bits hold the material's own version for the program type and the lower part
    // the sum of the library versions. After the second library, 1 + 5 = 6 gives 0x10006 for
    // vertex programs, while the unknown type 7 adds nothing of its own and leaves 6.
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_VERTEX), 0x10001u);
    material->AddFragmentLibrary(new NiFragmentLibrary(5));
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_VERTEX), 0x10006u);
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_PIXEL), 0x30006u);
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_GEOMETRY), 0x20006u);
    EXPECT_EQ(material->GetProgramVersion(7), 6u);
    EXPECT_EQ(material->GetMaxPassCount(), 10u);
}

TEST(NiFragmentMaterial, FragmentsAreCopiesOfTheFirstOfTheirNameInLibraryOrder)
{
    NiFragmentLibraryPtr first = new NiFragmentLibrary(1);
    NiFragmentLibraryPtr second = new NiFragmentLibrary(1);
    NiMaterialFragmentNodePtr inFirst = test::MakeFragment("Shared", {}, {{"float", "Out"}}, "Out = 1;");
    NiMaterialFragmentNodePtr inSecond = test::MakeFragment("Shared", {}, {{"float", "Out"}}, "Out = 2;");
    NiMaterialFragmentNodePtr onlySecond = test::MakeFragment("Second", {}, {}, "");
    first->AddNode(inFirst);
    second->AddNode(inSecond);
    second->AddNode(onlySecond);
    NiPointer<TestFragmentMaterial> material = new TestFragmentMaterial(first);
    material->AddFragmentLibrary(second);

    NiMaterialFragmentNodePtr shared = material->GetFragment(NiSharedString("Shared"));
    ASSERT_TRUE(shared);
    EXPECT_NE(shared.Get(), inFirst.Get()) << "a copy";
    // Clones share their code blocks, so the block pointer tells which library the copy came from
    // even though both fragments have the same name and resources.
    EXPECT_EQ(shared->GetCodeBlock(0), inFirst->GetCodeBlock(0));
    EXPECT_TRUE(material->GetFragment(NiSharedString("Second")));
    EXPECT_FALSE(material->GetFragment(NiSharedString("Missing")));
}

TEST(NiFragmentMaterial, UniformNames)
{
    TestFragmentMaterial material;
    NiPointer<NiMaterialNode> uniforms = new NiMaterialNode();

    uint32_t clippingPlane = 0;
    ASSERT_TRUE(NiShaderMappingTable::FindObjectMapping("WorldClippingPlane", clippingPlane));
    // The name is g_, the prefix and the mapping name, followed by the index unless that is 1.
    // Index 0 does get its digit, unlike the sampler and the standard material's names further
    // down, where 0 is the one left out.
    const char* expected[] = {"g_ProjLightMapWorldClippingPlane0", "g_ProjLightMapWorldClippingPlane",
                              "g_ProjLightMapWorldClippingPlane2"};
    for (uint32_t index = 0; index < 3; ++index) {
        NiMaterialResource* plane = material.AddObjectUniform(uniforms, clippingPlane, 10, index, "ProjLightMap", 1);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->GetVariable(), NiSharedString(expected[index]));
        EXPECT_EQ(plane->GetSemantic(), NiSharedString("WorldClippingPlane"));
        EXPECT_EQ(plane->GetType(), NiSharedString("float4"));
        EXPECT_EQ(plane->GetSource(), NiMaterialResource::SOURCE_OBJECT);
        EXPECT_EQ(plane->GetObjectType(), 10);
        EXPECT_EQ(plane->GetExtraIndex(), static_cast<int32_t>(index));
    }
    // A null prefix simply drops out of the name; index 1 again adds no number.
    EXPECT_EQ(material.AddObjectUniform(uniforms, clippingPlane, 10, 1, nullptr, 1)->GetVariable(),
              NiSharedString("g_WorldClippingPlane"));
    EXPECT_EQ(material.AddObjectUniform(uniforms, 200, 10, 1, "X", 1), nullptr) << "no such mapping";

    NiMaterialResource* base = material.AddTextureSampler(uniforms, "Base", 0, 0, 0);
    EXPECT_EQ(base->GetVariable(), NiSharedString("Base"));
    EXPECT_EQ(base->GetType(), NiSharedString("sampler2D"));
    // The arguments after the name are the sampler kind, the index and the object type: 1 makes a
    // samplerCUBE, 2 is appended to the variable but not to the semantic, and 8 is stored as the
    // object type.
    NiMaterialResource* cube = material.AddTextureSampler(uniforms, "Decal", 1, 2, 8);
    EXPECT_EQ(cube->GetVariable(), NiSharedString("Decal2"));
    EXPECT_EQ(cube->GetSemantic(), NiSharedString("Decal"));
    EXPECT_EQ(cube->GetType(), NiSharedString("samplerCUBE"));
    EXPECT_EQ(cube->GetSource(), NiMaterialResource::SOURCE_PREDEFINED);
    EXPECT_EQ(cube->GetExtraIndex(), 2);
    EXPECT_EQ(cube->GetObjectType(), 8);

    // Predefined: "World" (5); three rows make a float4x3. The base names no index, the standard
    // material appends one other than 0.
    NiMaterialResource* world = material.AddPredefinedUniform(uniforms, 5, 3, 1, 2);
    EXPECT_EQ(world->GetVariable(), NiSharedString("g_World"));
    EXPECT_EQ(world->GetType(), NiSharedString("float4x3"));
    EXPECT_EQ(world->GetSemantic(), NiSharedString("World"));
    EXPECT_EQ(world->GetExtraIndex(), 2);
    // The variable name identifies a uniform within the node. g_World already exists, so the
    // existing resource comes back although another index was asked for.
    EXPECT_EQ(material.AddPredefinedUniform(uniforms, 5, 3, 1, 0), world) << "the same variable twice";
    NiStandardMaterialPtr standard = new NiStandardMaterial(nullptr, false);
    EXPECT_EQ(standard->AddPredefinedUniform(uniforms, 5, 4, 1, 2)->GetVariable(), NiSharedString("g_World2"));
    // Index 0 leaves the name at g_World, so the standard material meets the resource the base
    // material added, even though that one was made with three rows and four are asked for here.
    EXPECT_EQ(standard->AddPredefinedUniform(uniforms, 5, 4, 1, 0), world);

    // The number 7 is a type code as in GetTypeCode, which gives float4; the 6 below gives float3
    // in the same way.
    NiMaterialResource* attribute = material.AddAttributeUniform(uniforms, "Tint", 7, 1);
    EXPECT_EQ(attribute->GetType(), NiSharedString("float4"));
    EXPECT_EQ(attribute->GetVariable(), NiSharedString("Tint"));
    EXPECT_EQ(attribute->GetSource(), NiMaterialResource::SOURCE_ATTRIBUTE);
    NiMaterialResource* global = material.AddGlobalUniform(uniforms, "WindDirection", 6, 1);
    EXPECT_EQ(global->GetType(), NiSharedString("float3"));
    EXPECT_EQ(global->GetSource(), NiMaterialResource::SOURCE_GLOBAL);
}

TEST(NiFragmentMaterial, EqualDescriptorsGetOneShaderAndACacheChangeEmptiesTheCache)
{
    Fixture f;
    NiShaderPtr first = f.Build();
    ASSERT_TRUE(first);
    EXPECT_EQ(f.Build().Get(), first.Get());
    EXPECT_EQ(f.renderer.m_uiShadersMade, 1u);
    EXPECT_EQ(f.material->GetCachedShaderCount(), 1u);
    // Word 3 is left at 0 here while Build uses 7, so this is a second key and adds a second
    // cached shader.
    EXPECT_TRUE(f.material->PrecacheDescriptor(NiMaterialDescriptor(NiSharedString("TestDescriptor"))));
    EXPECT_EQ(f.material->GetCachedShaderCount(), 2u);

    // Attaching the cache that is already in place must not throw away shaders, since the programs
    // they were built from are still the right ones.
    f.material->AttachProgramCache(f.pixelCache, NiGPUProgram::PROGRAM_PIXEL);
    EXPECT_EQ(f.material->GetCachedShaderCount(), 2u) << "the same cache again";
    EXPECT_EQ(f.Build().Get(), first.Get());

    NiPointer<TestProgramCache> other = new TestProgramCache("ps_2_0");
    // A different cache object counts as a change even though it is made for the same target, so
    // shaders built from the old cache's programs are dropped.
    f.material->AttachProgramCache(other, NiGPUProgram::PROGRAM_PIXEL);
    EXPECT_EQ(f.material->GetCachedShaderCount(), 0u) << "another cache";
    EXPECT_EQ(f.material->GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL), other.Get());
    f.material->AttachProgramCache(f.pixelCache, 3);
    EXPECT_EQ(f.material->GetCacheForProgramType(3), nullptr) << "no such program type";
}

TEST(NiFragmentMaterial, MaterialOperationsComputeTheDescriptor)
{
    Fixture f;
    NiShaderPtr shader = f.material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(shader);
    // The check computes the descriptor again and compares it with the shader's, so it holds only
    // as long as m_kNextDescriptor stays the same.
    EXPECT_TRUE(f.material->IsShaderCurrent(shader, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(f.material->PrecacheShader(nullptr, nullptr, nullptr, nullptr));
    // One changed word is enough: the shader itself is untouched but no longer fits what would be
    // computed now.
    f.material->m_kNextDescriptor.SetWord(0, 1);
    EXPECT_FALSE(f.material->IsShaderCurrent(shader, nullptr, nullptr, nullptr, nullptr, 0));
    f.material->m_bComputes = false;
    EXPECT_FALSE(f.material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(f.material->PrecacheShader(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(f.material->GetFailedDescriptorCount(), 0u) << "no descriptor, nothing tried";

    // Unloading empties the shader cache and the program caches; the folder goes to each cache.
    f.pixelCache->AddFailedProgram(NiSharedString("x"));
    f.material->UnloadShaders();
    EXPECT_EQ(f.material->GetCachedShaderCount(), 0u);
    EXPECT_TRUE(f.pixelCache->m_kFailed.empty());
    f.material->SetWorkingDirectory("Shaders");
    EXPECT_STREQ(f.vertexCache->GetWorkingDirectory(), "Shaders");
    EXPECT_STREQ(f.pixelCache->GetWorkingDirectory(), "Shaders");
}

TEST(NiFragmentMaterial, AKeyWhosePassesCannotBeGeneratedIsTriedOnce)
{
    Fixture f;
    f.material->m_uiGenerateResult = NiFragmentMaterial::FAIL_DESCRIPTOR_KIND;
    EXPECT_FALSE(f.Build());
    EXPECT_EQ(f.material->m_uiGenerations, 1u);
    EXPECT_FALSE(f.Build());
    EXPECT_EQ(f.material->m_uiGenerations, 1u) << "answered from the failed table";
    NiMaterialDescriptor failed(NiSharedString("TestDescriptor"));
    // The name matches but word 3 is still 0, so this is not the key that failed; the table goes
    // by the whole descriptor.
    EXPECT_FALSE(f.material->IsDescriptorFailed(failed));
    failed.SetWord(3, 7);
    EXPECT_TRUE(f.material->IsDescriptorFailed(failed));
    EXPECT_EQ(f.material->GetFailedDescriptorCount(), 1u);

    f.material->m_uiGenerateResult = 0;
    f.material->m_uiPassCount = 0;
    // A successful generation that yields no pass counts as a failure too. Key 8 is needed because
    // 7 would be answered from the failed table without generating again.
    EXPECT_FALSE(f.Build(8)) << "no pass";
    EXPECT_EQ(f.material->GetFailedDescriptorCount(), 2u);
    // Passes are generated before a shader is requested, so neither failure costs a shader.
    EXPECT_EQ(f.renderer.m_uiShadersMade, 0u);
}

TEST(NiFragmentMaterial, WithoutFallbacksOneFailedBuildGivesNull)
{
    Fixture f;
    f.pixelCache->m_kFailName = [](const std::string&) { return true; };
    EXPECT_FALSE(f.Build());
    EXPECT_EQ(f.material->m_uiGenerations, 1u);
    // The shader is made before its programs are fetched, so one is counted although the build
    // fails.
    EXPECT_EQ(f.renderer.m_uiShadersMade, 1u);
    // The counter belongs to the class, so 0 also requires that no test before this one has left a
    // shader alive.
    EXPECT_EQ(RecordingFragmentShader::ms_iLiving, 0) << "the half-built shader is gone";
    EXPECT_EQ(f.material->GetFailedDescriptorCount(), 1u);
}

TEST(NiFragmentMaterial, AFallbackIsAppliedUntilItGivesUpThenTheNextStartsFromFreshPasses)
{
    Fixture f;
    s_kCalls.clear();
    s_kSecondCalls.clear();
    EXPECT_EQ(f.material->AddFallbackFunction(&ChangeThreeTimes), 0u);
    // Null still takes up a number, which is why the next function is reported as 2.
    EXPECT_EQ(f.material->AddFallbackFunction(nullptr), 1u);  // skipped
    EXPECT_EQ(f.material->AddFallbackFunction(&NeverHelps), 2u);
    f.pixelCache->m_kFailName = [](const std::string&) { return true; };

    EXPECT_FALSE(f.Build());
    // Build 1 on fresh passes, three rebuilds on the changed ones, then fresh passes for the next.
    ASSERT_EQ(f.pixelCache->m_kLookups.size(), 5u);
    // Word 1 of the pixel program asked for in each build: 0 on fresh passes, 1 to 3 after the
    // changes by ChangeThreeTimes, and 0 again because the next function must not inherit those
    // changes.
    const uint32_t words[] = {0, 1, 2, 3, 0};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Word1(f.pixelCache->m_kLookups[i]), words[i]) << "build " << i;
    }
    ASSERT_EQ(s_kCalls.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s_kCalls[i].state, i);
        EXPECT_EQ(s_kCalls[i].flags, NiFragmentMaterial::FAIL_PIXEL_PROGRAM);
        EXPECT_EQ(s_kCalls[i].failedPass, 0u);
    }
    ASSERT_EQ(s_kSecondCalls.size(), 1u);
    EXPECT_EQ(s_kSecondCalls[0].state, 0u) << "each function starts with state 0";
    EXPECT_EQ(s_kSecondCalls[0].pixelWord1, 0u) << "on freshly generated passes";
    // Rebuilds on changed passes do not generate again, so five builds take fewer than five
    // generations. The shader count below does follow the builds, one for each.
    EXPECT_EQ(f.material->m_uiGenerations, 3u);
    EXPECT_EQ(f.renderer.m_uiShadersMade, 5u);
    EXPECT_EQ(RecordingFragmentShader::ms_iLiving, 0);

    // A fallback that helps: the changed passes build.
    s_kCalls.clear();
    // Words 0 and 1 are refused. The first call changes 0 to 1, which still fails, the second
    // changes 1 to 2, which builds, and so two calls are expected.
    f.pixelCache->m_kFailName = [](const std::string& name) { return Word1(name) < 2; };
    NiShaderPtr shader = f.Build(9);
    ASSERT_TRUE(shader);
    EXPECT_EQ(s_kCalls.size(), 2u);
}

TEST(NiFragmentMaterial, PassesGetBlendingProgramsAndTheFailedPassIsReported)
{
    Fixture f;
    f.material->m_uiPassCount = 3;
    f.material->m_bBlendSecondPass = true;
    NiShaderPtr shader = f.Build();
    ASSERT_TRUE(shader);
    // The cast is valid because FragmentTestRenderer makes no other kind of shader.
    auto* recording = static_cast<RecordingFragmentShader*>(shader.Get());
    ASSERT_EQ(recording->m_kPasses.size(), 3u);
    EXPECT_TRUE(recording->m_bConfigurationFlag);
    EXPECT_FALSE(recording->m_kPasses[0].blendingSet);
    EXPECT_TRUE(recording->m_kPasses[1].blendingSet);
    EXPECT_TRUE(recording->m_kPasses[1].blendEnable);
    EXPECT_TRUE(recording->m_kPasses[1].usePreviousSource);
    EXPECT_EQ(recording->m_kPasses[1].sourceBlend, 0u);
    for (const auto& pass : recording->m_kPasses) {
        EXPECT_TRUE(pass.programs[0]);
        EXPECT_TRUE(pass.programs[1]);
    }

    // The third pass's vertex program fails: flags 4 for pass 2.
    s_kCalls.clear();
    f.material->AddFallbackFunction(&ChangeThreeTimes);
    // Names begin with word 0, which holds the pass number, so this refuses only the vertex
    // program of pass 2 and lets passes 0 and 1 through.
    f.vertexCache->m_kFailName = [](const std::string& name) { return name.rfind("00000002", 0) == 0; };
    // The fallback changes only the pixel descriptor, which cannot cure a missing vertex program,
    // so the build ends in null after the fallback gives up.
    EXPECT_FALSE(f.Build(8));
    ASSERT_FALSE(s_kCalls.empty());
    EXPECT_EQ(s_kCalls[0].flags, NiFragmentMaterial::FAIL_VERTEX_PROGRAM);
    EXPECT_EQ(s_kCalls[0].failedPass, 2u);
}

TEST(NiFragmentMaterial, ShaderRefusalsFailTheKey)
{
    struct Case {
        const char* refuse;
        bool configurable;
        bool fallbackCalled;
        uint32_t flags;
    };
    // The first two refusals end the build without asking a fallback, so their flags are not
    // checked; the other three reach the fallback with the flag shown. The third row refuses
    // through the configurable switch instead of a method name. All five leave the key in the
    // failed table.
    const Case cases[] = {
        {"SetPassBlending", true, false, 0},
        {"CreateDeclaration", true, false, 0},
        {"", false, true, NiFragmentMaterial::FAIL_SHADER_REFUSED},
        {"SetPassProgram", true, true, NiFragmentMaterial::FAIL_SHADER_REFUSED},
        {"GetPassConstantMap", true, true, NiFragmentMaterial::FAIL_CONSTANT},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Two passes with blending on the second are needed because the material calls
        // SetPassBlending only for a pass that overrides it; with one pass that row would build.
        f.material->m_uiPassCount = 2;
        f.material->m_bBlendSecondPass = true;
        f.renderer.m_kRefuse = {c.refuse};
        f.renderer.m_bConfigurable = c.configurable;
        s_kCalls.clear();
        f.material->AddFallbackFunction(&NeverHelps);
        s_kSecondCalls.clear();
        EXPECT_FALSE(f.Build()) << c.refuse;
        EXPECT_EQ(!s_kSecondCalls.empty(), c.fallbackCalled) << c.refuse;
        if (c.fallbackCalled && !s_kSecondCalls.empty()) {
            EXPECT_EQ(s_kSecondCalls[0].flags, c.flags) << c.refuse;
        }
        EXPECT_EQ(f.material->GetFailedDescriptorCount(), 1u) << c.refuse;
    }

    // A pass the shader does not add is skipped, not failed.
    {
        Fixture skipped;
        skipped.renderer.m_kRefuse = {"AddPass"};
        // The build succeeds with an empty pass list, so a non-null shader does not prove that it
        // has passes.
        NiShaderPtr shader = skipped.Build();
        ASSERT_TRUE(shader);
        EXPECT_TRUE(static_cast<RecordingFragmentShader*>(shader.Get())->m_kPasses.empty());
    }

    // Without a renderer there is no shader.
    NiPointer<TestFragmentMaterial> alone = new TestFragmentMaterial();
    EXPECT_FALSE(alone->GetShaderForDescriptor(NiMaterialDescriptor(NiSharedString("TestDescriptor"))));
}

TEST(NiFragmentMaterial, UniformsAreBoundByTheirSource)
{
    // Declared ahead of the fixtures, so the registry is still there while their materials and
    // shaders are destroyed.
    NiPointer<test::TestShaderRegistry> registry = new test::TestShaderRegistry();
    const NiSharedString wind("WindDirection");
    // Type code 6 is a float3, hence 12 bytes. Registering it before the build gives the material
    // an existing buffer to bind.
    ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(wind, 6, 12, nullptr));  // someone else's registration
    const void* liveBuffer = NiShaderRegistry::FindByKey(wind)->GetData();
    ASSERT_NE(liveBuffer, nullptr);

    Fixture f;
    f.material->m_uiPassCount = 2;
    // For the second pass's pixel program, objects of type 2 start at index 3 and those of type 10
    // at index 2. The first pass gets an empty list, so its indices stay unshifted.
    NiFragmentMaterial::ObjectOffsets offsets(2);
    offsets[0].m_uiProgramType = NiGPUProgram::PROGRAM_PIXEL;
    offsets[0].m_uiObjectType = 2;
    offsets[0].m_uiOffset = 3;
    offsets[1].m_uiProgramType = NiGPUProgram::PROGRAM_PIXEL;
    offsets[1].m_uiObjectType = 10;
    offsets[1].m_uiOffset = 2;
    f.material->m_kOffsets = {{}, offsets};
    // Six uniforms split two ways: the object, predefined matrix, attribute and global ones become
    // four constant-map entries, while the two samplers go into the pass's sampler list.
    f.pixelCache->m_kUniforms[""] = {
        Resource("float4", "WorldPosition", "g_PointWorldPosition", NiMaterialResource::SOURCE_OBJECT, 2, 1),
        Resource("float4x4", "Bone", "g_Bone", NiMaterialResource::SOURCE_PREDEFINED, 0, 1, 20),
        Resource("sampler2D", "ProjectedLight", "ProjectedLight1", NiMaterialResource::SOURCE_PREDEFINED, 10, 1),
        Resource("sampler2D", "Base", "Base", NiMaterialResource::SOURCE_PREDEFINED, 0, 0),
        Resource("float4", "Tint", "Tint", NiMaterialResource::SOURCE_ATTRIBUTE),
        Resource("float3", "WindDirection", "WindDirection", NiMaterialResource::SOURCE_GLOBAL),
    };
    NiShaderPtr shader = f.Build();
    ASSERT_TRUE(shader);
    auto* recording = static_cast<RecordingFragmentShader*>(shader.Get());
    ASSERT_EQ(recording->m_kPasses.size(), 2u);

    // A failing ASSERT returns from the lambda only, so the other pass is still checked; the
    // lambda has to return void for that.
    const auto checkPass = [&](uint32_t pass, uint32_t lightFirst, uint32_t projectionFirst) {
        RecordingConstantMap* map = recording->m_kPasses[pass].constantMaps[NiGPUProgram::PROGRAM_PIXEL];
        ASSERT_TRUE(map);
        ASSERT_EQ(map->m_kEntries.size(), 4u);
        const RecordingConstantMap::Entry& object = map->m_kEntries[0];
        EXPECT_EQ(object.call, "Object");
        EXPECT_EQ(object.key, "WorldPosition");
        EXPECT_EQ(object.variable, "g_PointWorldPosition");
        // The uniform's own index 1 plus the pass's offset for type 2: 1 in the first pass, 1 + 3
        // = 4 in the second.
        EXPECT_EQ(object.extra, 1 + lightFirst) << "pass " << pass;
        EXPECT_EQ(object.flags, 0x60000200u);
        const RecordingConstantMap::Entry& predefined = map->m_kEntries[1];
        EXPECT_EQ(predefined.call, "Predefined");
        // The bone array has 20 elements from index 1, packed as 20 * 65536 + 1 = 1310721.
        EXPECT_EQ(predefined.extra, (20u << 16) + 1) << "count in the upper half";
        const RecordingConstantMap::Entry& attribute = map->m_kEntries[2];
        EXPECT_EQ(attribute.call, "Attribute");
        EXPECT_EQ(attribute.flags, 0x30000007u);
        // Four floats of 4 bytes; the float3 global below has 12.
        EXPECT_EQ(attribute.dataSize, 16u);
        const RecordingConstantMap::Entry& global = map->m_kEntries[3];
        EXPECT_EQ(global.call, "Global");
        EXPECT_EQ(global.flags, 0x40000006u);
        EXPECT_EQ(global.dataSize, 12u);
        EXPECT_EQ(global.data, liveBuffer) << "the registry's own buffer, not a copy";
        const auto& samplers = recording->m_kPasses[pass].samplers;
        ASSERT_EQ(samplers.size(), 2u);
        // Samplers shift by the offset of their object type: ProjectedLight has type 10 and index
        // 1, so it becomes 1 and then 1 + 2 = 3. Base has type 0, which no offset names, and stays
        // at 0 in both passes.
        EXPECT_EQ(samplers[0], std::make_pair(std::string("ProjectedLight"), 1 + projectionFirst));
        EXPECT_EQ(samplers[1], std::make_pair(std::string("Base"), 0u));
    };
    checkPass(0, 0, 0);
    checkPass(1, 3, 2);
    // Two registrations here would mean the material had kept one, and the constant would then
    // outlive the release at the end of the test.
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(wind), 1u) << "the material's own went again";

    // A "sampler" attribute and a map that refuses an entry fail the constant step.
    Fixture refusing;
    s_kSecondCalls.clear();
    refusing.material->AddFallbackFunction(&NeverHelps);
    refusing.pixelCache->m_kUniforms[""] = {Resource("sampler", "S", "S", NiMaterialResource::SOURCE_ATTRIBUTE)};
    EXPECT_FALSE(refusing.Build());
    ASSERT_EQ(s_kSecondCalls.size(), 1u);
    EXPECT_EQ(s_kSecondCalls[0].flags, NiFragmentMaterial::FAIL_CONSTANT);

    Fixture full;
    // The attribute itself is valid here; it is the map's answer that makes the build fail, which
    // shows that the material checks the result of adding an entry.
    full.renderer.m_uiMapResult = NiShaderConstantMap::RESULT_DUPLICATE;
    full.pixelCache->m_kUniforms[""] = {Resource("float4", "Tint", "Tint", NiMaterialResource::SOURCE_ATTRIBUTE)};
    EXPECT_FALSE(full.Build());

    Fixture literal;
    literal.pixelCache->m_kUniforms[""] = {Resource("float", "", "", NiMaterialResource::SOURCE_STATIC)};
    EXPECT_FALSE(literal.Build()) << "a literal never reaches a constant map";

    NiShaderRegistry::ReleaseGlobalConstant(wind);
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(wind), 0u);
}
