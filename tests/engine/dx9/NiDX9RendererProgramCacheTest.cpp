// Renderer start-up and the engine's standard material: with no shader requirement above the
// device's versions it gets a vertex and a pixel program cache for the device's profiles; with one,
// the renderer's own default material takes its place and it gets none.
#include "CacheTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiDX9GPUProgramCache.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/material/NiStandardMaterial.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <filesystem>
#include <string>

using test::RealRenderer;

namespace {

// Checks what a starting renderer does with the material that a factory function hands it. The
// fixture sets a temporary working directory and installs the factory before a test makes its
// renderer, because the renderer takes both up while it starts. The tests then look at the program
// caches hanging on that material. One test destroys its first renderer and starts a second on the
// same folder, so what it finds there must have come from disk. TearDown puts the static settings
// back, as they would otherwise reach the tests that follow.
NiMaterial* MakeStandardMaterial()
{
    NiFragmentLibraryPtr library = CreateStandardFragmentLibrary();
    return new NiStandardMaterial(library, false);
}

class StandardMaterialStartup : public testing::Test {
protected:
    void SetUp() override
    {
        NiMaterial::SetDefaultWorkingDirectory(m_temp.Narrow().c_str());
        NiRenderer::SetInitialDefaultMaterialFactory(&MakeStandardMaterial);
    }
    // Runs after the test body, when the renderers local to it are already gone, and before m_temp
    // is destroyed, so the default directory stops naming the folder before the folder's owner
    // goes.
    void TearDown() override
    {
        NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
        NiMaterial::SetDefaultWorkingDirectory(nullptr);
        // The registry may be null here: teardown also runs after a failed assertion, including
        // the one in the last test that expects a registry. Zero takes back the requirement that
        // test sets.
        if (NiDX9ShaderRegistry* registry = NiDX9ShaderRegistry::GetDX9Instance()) {
            registry->SetRequiredPixelShaderVersion(0);
            registry->SetRequiredVertexShaderVersion(0);
        }
    }

    // As a fixture member it outlives the renderers made in a test body, so two renderers in one
    // test share its files.
    test::TempDir m_temp;
};

TEST_F(StandardMaterialStartup, TheInitialStandardMaterialGetsACacheOfEachKindForTheDevicesProfiles)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiDX9Renderer* renderer = real.Renderer();
    // The cast is unchecked and relies on MakeStandardMaterial being the installed factory.
    auto* material = static_cast<NiStandardMaterial*>(renderer->GetInitialDefaultMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(renderer->GetDefaultMaterial(), material);

    std::string vertexProfile = D3DXGetVertexShaderProfile(renderer->GetD3DDevice());
    const std::string pixelProfile = D3DXGetPixelShaderProfile(renderer->GetD3DDevice());
    // Direct3D 9 pairs vs_3_0 only with ps_3_0. On a device reporting vs_3_0 beside ps_2_b, for
    // example, the vertex cache is expected to use vs_2_a.
    if (vertexProfile == "vs_3_0" && pixelProfile != "ps_3_0") {
        vertexProfile = "vs_2_a";
    }
    // The material looks a cache up by program type, while the cache reports a kind of its own, so
    // both values are kept side by side.
    struct Kind {
        NiGPUProgram::ProgramType type;
        uint32_t kind;
        std::string profile;
    };
    const Kind kinds[] = {
        {NiGPUProgram::PROGRAM_VERTEX, NiDX9GPUProgramCache::KIND_VERTEX, vertexProfile},
        {NiGPUProgram::PROGRAM_PIXEL, NiDX9GPUProgramCache::KIND_PIXEL, pixelProfile},
    };
    for (const Kind& k : kinds) {
        // The dynamic cast gives null for a missing cache and for one of another class, so the
        // assertion covers both.
        auto* cache = dynamic_cast<NiDX9GPUProgramCache*>(material->GetCacheForProgramType(k.type));
        ASSERT_NE(cache, nullptr) << k.kind;
        EXPECT_EQ(cache->GetProgramKind(), k.kind);
        EXPECT_EQ(cache->GetVersionStamp(), material->GetProgramVersion(k.type));
        EXPECT_STREQ(cache->GetShaderProfile().CStr(), k.profile.c_str());
        // With the pixel profile ps_3_0 this is "NiStandardMaterial_ps_3_0_DX9.cache". Having the
        // profile in the name keeps caches for different profiles in separate files.
        EXPECT_EQ(std::string(cache->GetCacheFileName()), "NiStandardMaterial_" + k.profile + "_DX9.cache");
        EXPECT_STREQ(cache->GetWorkingDirectory(), NiMaterial::GetDefaultWorkingDirectory());
        // The engine's settings, in order: write at once, write the sources, load now, not locked.
        EXPECT_TRUE(cache->GetWriteImmediately());
        EXPECT_TRUE(cache->GetWriteSourceFiles());
        EXPECT_FALSE(cache->IsLocked());
        EXPECT_FALSE(cache->IsLoaded()) << "no cache file yet";
    }
    EXPECT_EQ(material->GetCacheForProgramType(NiGPUProgram::PROGRAM_GEOMETRY), nullptr);
}

TEST_F(StandardMaterialStartup, ASecondRendererLoadsWhatTheFirstCompiledWithoutCompiling)
{
    constexpr char kSource[] = "float4 Color;\nfloat4 Main() : COLOR { return Color; }\n";
    // Declared outside the block because the file check needs the profile after the first renderer
    // is gone.
    std::string pixelProfile;
    {
        RealRenderer first;
        ASSERT_TRUE(first.IsValid()) << first.Error();
        auto* material = static_cast<NiStandardMaterial*>(first.Renderer()->GetInitialDefaultMaterial());
        NiGPUProgramCache* cache = material->GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL);
        ASSERT_NE(cache, nullptr);
        pixelProfile = cache->GetShaderProfile().CStr();
        NiGPUProgramCache::UniformList uniforms;
        // Describes the one uniform kSource declares. The second renderer must report the same
        // count from the stored entry.
        uniforms.Add(test::MakeUniform("float4", "Color"));
        ASSERT_NE(cache->GenerateProgram("Flat", kSource, uniforms), nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(m_temp / ("NiStandardMaterial_" + pixelProfile + "_DX9.cache")));
    EXPECT_TRUE(std::filesystem::exists(m_temp / "NiStandardMaterial" / "Flat-P.hlsl")) << "the source is kept";

    // Made before the second renderer, so that a compile during start-up counts as well as one
    // during the lookup.
    test::CountingHlslCreator counter;
    RealRenderer second;
    ASSERT_TRUE(second.IsValid()) << second.Error();
    auto* material = static_cast<NiStandardMaterial*>(second.Renderer()->GetInitialDefaultMaterial());
    NiGPUProgramCache* cache = material->GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL);
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->IsLoaded());
    // Starts empty, so the one uniform counted below was filled in by the lookup.
    NiGPUProgramCache::UniformList uniforms;
    bool failed = false;
    EXPECT_NE(cache->FindCachedProgram("Flat", uniforms, failed), nullptr);
    EXPECT_EQ(uniforms.GetCount(), 1u);
    EXPECT_EQ(counter.m_uiCompiles, 0u);
}

TEST_F(StandardMaterialStartup, ARequirementAboveTheDeviceLeavesTheStandardMaterialWithoutCaches)
{
    NiDX9ShaderRegistry* registry = NiDX9ShaderRegistry::GetDX9Instance();
    ASSERT_NE(registry, nullptr);
    // Set before the renderer exists, since the choice of material is made at start-up. Pixel
    // shader 9.0 lies above what Direct3D 9 devices offer, whose highest model is 3.0.
    registry->SetRequiredPixelShaderVersion(NiDX9ShaderRegistry::CreatePixelShaderVersion(9, 0));
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiDX9Renderer* renderer = real.Renderer();
    auto* material = static_cast<NiStandardMaterial*>(renderer->GetInitialDefaultMaterial());
    ASSERT_NE(material, nullptr);
    // The standard material is still held as the initial one, but it is no longer the default.
    EXPECT_EQ(renderer->GetDefaultMaterial(), renderer->GetRendererDefaultMaterial());
    // The requirement named pixel shaders alone, yet the vertex cache is missing too: the two
    // kinds are given or withheld together.
    EXPECT_EQ(material->GetCacheForProgramType(NiGPUProgram::PROGRAM_VERTEX), nullptr);
    EXPECT_EQ(material->GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL), nullptr);
}

} // namespace
