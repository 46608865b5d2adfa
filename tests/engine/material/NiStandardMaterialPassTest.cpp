// The standard material's pass: vertex and pixel program descriptors from the material descriptor
// (the lighting cases, environment, parallax, projections), texture-coordinate outputs, the shader
// declaration and vertex inputs, the shader cache over equal descriptors, and the standard material
// every renderer holds.
#include "FragmentTestRenderer.h"
#include "StandardMaterialScene.h"
#include "TestProgramCache.h"
#include "support/engine/VertexInputs.h"

#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::MakeMap;
using test::MakeShape;
using test::StandardScene;
using M = NiStandardMaterialDescriptor;
using V = NiStandardVertexProgramDescriptor;
using P = NiStandardPixelProgramDescriptor;
using TP = NiTexturingProperty;
using Pass = NiFragmentMaterial::PassRecord;
using BitField = NiMaterialDescriptor::BitField;

namespace {

// Turns material descriptors, set by hand or computed from a scene, into a pass and checks what
// reached the vertex and the pixel program. Generate does the conversion and unpacks the first
// pass into a Generated, with typed copies of both program descriptors; most tests change a field
// or a scene property and generate again. The later tests follow the same descriptor onward: to
// the shader declaration, to the vertex inputs and to a shader assembled from program caches.
// Those that create a shader need a renderer object alive first, because the material takes the
// current one.
struct Generated {
    uint32_t result = 0;
    uint32_t count = 0;
    V vertex;
    P pixel;
    Pass pass;
};

// The first entry is unpacked even when generation fails, which is possible because the array is
// allocated at full size beforehand. The typed descriptors therefore mean something only when
// result is 0 and count is at least 1.
Generated Generate(NiStandardMaterial& material, const NiMaterialDescriptor& descriptor)
{
    Generated out;
    std::vector<Pass> passes(NiFragmentMaterial::DEFAULT_MAX_PASSES);
    out.result = material.GeneratePassDescriptors(descriptor, passes.data(), NiFragmentMaterial::DEFAULT_MAX_PASSES,
                                                  out.count);
    out.pass = passes[0];
    out.vertex.CopyFrom(passes[0].m_kVertexDesc);
    out.pixel.CopyFrom(passes[0].m_kPixelDesc);
    return out;
}

// Sets normals and a lighting apply mode so that the light counts take effect. With zero lights,
// per-vertex lighting and no specular it gives a neutral pass, in which an output that appears
// must come from the field a test adds.
M LitDescriptor(uint32_t points, uint32_t spots, uint32_t directionals, bool perVertex, bool specular)
{
    M d;
    d.SetField(M::NORMAL, 1);
    d.SetField(M::APPLYMODE, 1);
    d.SetField(M::POINTLIGHTCOUNT, points);
    d.SetField(M::SPOTLIGHTCOUNT, spots);
    d.SetField(M::DIRLIGHTCOUNT, directionals);
    d.SetField(M::PERVERTEXLIGHTING, perVertex);
    d.SetField(M::SPECULAR, specular);
    return d;
}

} // namespace

TEST(NiStandardMaterialPass, ADescriptorOfAnotherKindGivesNoPass)
{
    StandardScene scene;
    // The kind is told by the descriptor's identifier and not by its C++ type, so a general
    // descriptor with another name is enough to be refused. The refusal has its own failure code
    // and no pass is counted.
    NiMaterialDescriptor other(NiSharedString("SomeOtherDescriptor"));
    const Generated g = Generate(*scene.m_spMaterial, other);
    EXPECT_EQ(g.result, NiFragmentMaterial::FAIL_DESCRIPTOR_KIND);
    EXPECT_EQ(g.count, 0u);
}

TEST(NiStandardMaterialPass, OnePassNamedAndFlaggedWithTheMaterialsFieldsCopied)
{
    M d;
    d.SetField(M::TRANSFORM, 1);
    d.SetField(M::NORMAL, 2);
    d.SetField(M::VERTEXCOLORS, 1);
    d.SetField(M::AMBDIFFEMISSIVE, 2);
    d.SetField(M::LIGHTINGMODE, 1);
    // Fog is split between the programs: the vertex program receives the type, 2, while the pixel
    // program only learns that fog is on, 1.
    d.SetField(M::FOGTYPE, 2);
    d.SetField(M::ALPHATEST, 1);
    d.SetField(M::GLOWMAPCOUNT, 1);
    d.SetField(M::DECALMAPCOUNT, 2);
    d.SetField(M::PROJLIGHTMAPCOUNT, 2);
    // Bit mask with one bit for each projected light map, so with two maps 0b10 marks only the
    // second one.
    d.SetField(M::PROJLIGHTMAPTYPES, 0b10);
    d.SetField(M::PROJSHADOWMAPCOUNT, 1);
    d.SetField(M::SHADOWMAPFORLIGHT, 0xFF);  // no shadow manager: not copied
    StandardScene scene;
    const Generated g = Generate(*scene.m_spMaterial, d);
    ASSERT_EQ(g.result, 0u);
    EXPECT_EQ(g.count, 1u);
    EXPECT_EQ(g.pass.m_kVertexDesc.GetIdentifier(), NiSharedString("NiStandardVertexProgramDescriptor"));
    EXPECT_EQ(g.pass.m_kPixelDesc.GetIdentifier(), NiSharedString("NiStandardPixelProgramDescriptor"));
    EXPECT_TRUE(g.pass.m_bConfigurationFlag);
    // A generated pass opens its group and has no blending of its own. Passes added later by the
    // fallbacks are the ones that override blending.
    EXPECT_TRUE(g.pass.m_bFirstPassOfGroup);
    EXPECT_FALSE(g.pass.m_bAlphaOverride);

    EXPECT_EQ(g.vertex.GetField(V::TRANSFORM), 1u);
    EXPECT_EQ(g.vertex.GetField(V::NORMAL), 2u);
    EXPECT_EQ(g.vertex.GetField(V::VERTEXCOLORS), 1u);
    EXPECT_EQ(g.vertex.GetField(V::FOGTYPE), 2u);
    EXPECT_EQ(g.vertex.GetField(V::PROJLIGHTMAPCOUNT), 2u);
    EXPECT_EQ(g.vertex.GetField(V::PROJSHADOWMAPCOUNT), 1u);
    EXPECT_EQ(g.vertex.GetField(V::AMBDIFFEMISSIVE), 2u);
    EXPECT_EQ(g.pixel.GetField(P::FOGENABLED), 1u);
    EXPECT_EQ(g.pixel.GetField(P::ALPHATEST), 1u);
    EXPECT_EQ(g.pixel.GetField(P::GLOWMAPCOUNT), 1u);
    EXPECT_EQ(g.pixel.GetField(P::DECALMAPCOUNT), 2u);
    EXPECT_EQ(g.pixel.GetField(P::PROJLIGHTMAPTYPES), 0b10u);
    EXPECT_EQ(g.pixel.GetField(P::LIGHTINGMODE), 1u);
    // The material descriptor asked for shadows on eight lights, but no shadow manager exists in
    // this test, so the pass asks for none.
    EXPECT_EQ(g.pixel.GetField(P::SHADOWMAPFORLIGHT), 0u);
}

TEST(NiStandardMaterialPass, ShadowsReachThePixelProgramOnlyWithARunningShadowManager)
{
    M d = LitDescriptor(2, 0, 0, true, false);
    d.SetField(M::SHADOWMAPFORLIGHT, 0b10);
    d.SetField(M::SHADOWTECHNIQUE, 3);
    StandardScene scene;
    ASSERT_TRUE(NiShadowManager::Create(1));
    // Makes slot 3 stand for technique identifier 9. The material descriptor stores the slot and
    // the pass must store the identifier, so the two numbers differ on purpose.
    NiShadowManager::GetShadowManager()->SetTechniqueId(3, 9);
    Generated g = Generate(*scene.m_spMaterial, d);
    EXPECT_EQ(g.pixel.GetField(P::SHADOWMAPFORLIGHT), 0b10u);
    EXPECT_EQ(g.pixel.GetField(P::SHADOWTECHNIQUE), 9u) << "the technique's identifier, not its slot";

    NiShadowManager::GetShadowManager()->SetActive(false);
    // Same descriptor, same manager, now inactive: both shadow fields fall to 0. The state of the
    // manager is read at generation, not when the material descriptor is made.
    g = Generate(*scene.m_spMaterial, d);
    EXPECT_EQ(g.pixel.GetField(P::SHADOWMAPFORLIGHT), 0u);
    EXPECT_EQ(g.pixel.GetField(P::SHADOWTECHNIQUE), 0u);
    // The manager is reached through a static accessor and would outlive the test. Left running,
    // it would make later tests, such as those that expect a zero shadow mask, depend on the order
    // of execution.
    NiShadowManager::Destroy();
}

TEST(NiStandardMaterialPass, LightingCases)
{
    StandardScene scene;
    // "replace": no lights anywhere.
    M replace = LitDescriptor(2, 1, 1, true, true);
    replace.SetField(M::APPLYMODE, 0);
    Generated g = Generate(*scene.m_spMaterial, replace);
    // The flag is set although no lights are left. It separates colour settled in the vertex
    // program from lighting left to the pixel program, and is 1 here and in the per-vertex case
    // but 0 in both per-pixel cases.
    EXPECT_EQ(g.vertex.GetField(V::VERTEXLIGHTSONLY), 1u);
    // Both counts are unsigned, so a zero sum means that neither program has a point light.
    EXPECT_EQ(g.vertex.GetField(V::POINTLIGHTCOUNT) + g.pixel.GetField(P::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(g.vertex.GetField(V::SPECULAR), 0u);
    EXPECT_EQ(g.pixel.GetField(P::APPLYAMBIENT), 0u);

    // Per vertex: the vertex program lights.
    g = Generate(*scene.m_spMaterial, LitDescriptor(2, 1, 3, true, true));
    // The counts 2, 1 and 3 differ, so a mix-up between kinds of light would show.
    EXPECT_EQ(g.vertex.GetField(V::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(g.vertex.GetField(V::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(g.vertex.GetField(V::DIRLIGHTCOUNT), 3u);
    EXPECT_EQ(g.vertex.GetField(V::SPECULAR), 1u);
    EXPECT_EQ(g.vertex.GetField(V::VERTEXLIGHTSONLY), 1u);
    EXPECT_EQ(g.pixel.GetField(P::POINTLIGHTCOUNT), 0u);
    // Ambient and emissive belong to whichever program does the lighting. If the pixel program
    // applied them as well, they would be counted twice.
    EXPECT_EQ(g.pixel.GetField(P::APPLYAMBIENT), 0u);
    EXPECT_EQ(g.pixel.GetField(P::APPLYEMISSIVE), 0u);
    EXPECT_EQ(g.pixel.GetField(P::PERVERTEXLIGHTING), 1u);

    // Per pixel with lights: world position, normal and view go to the pixel program.
    g = Generate(*scene.m_spMaterial, LitDescriptor(2, 1, 3, false, true));
    EXPECT_EQ(g.pixel.GetField(P::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(g.pixel.GetField(P::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(g.pixel.GetField(P::DIRLIGHTCOUNT), 3u);
    EXPECT_EQ(g.vertex.GetField(V::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(g.pixel.GetField(P::APPLYAMBIENT), 1u);
    EXPECT_EQ(g.pixel.GetField(P::APPLYEMISSIVE), 1u);
    // The vertex program must write exactly what the pixel program reads, so these outputs and the
    // inputs checked below are two halves of one rule. Setting only one side would leave the pixel
    // program with an unwritten input.
    for (BitField field : {V::OUTPUTWORLDVIEW, V::OUTPUTWORLDPOS, V::OUTPUTWORLDNBT}) {
        EXPECT_EQ(g.vertex.GetField(field), 1u);
    }
    for (BitField field : {P::WORLDVIEW, P::WORLDPOSITION, P::WORLDNORMAL}) {
        EXPECT_EQ(g.pixel.GetField(field), 1u);
    }
    EXPECT_EQ(g.vertex.GetField(V::VERTEXLIGHTSONLY), 0u);

    // Per pixel without lights or specular: the vertex program does no lighting either.
    g = Generate(*scene.m_spMaterial, LitDescriptor(0, 0, 0, false, false));
    EXPECT_EQ(g.vertex.GetField(V::VERTEXLIGHTSONLY), 0u);
    // Position and view are passed along only for lights or specular. Without either they would
    // take up interpolators for nothing.
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDPOS), 0u);
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDVIEW), 0u);
    // Ambient stays in the pixel program even with no lights, because the choice depends on the
    // per-pixel mode and not on the number of lights.
    EXPECT_EQ(g.pixel.GetField(P::APPLYAMBIENT), 1u);
}

TEST(NiStandardMaterialPass, ReplaceApplyModeSceneDrawsVertexLightsOnly)
{
    StandardScene scene;
    scene.AddLight(NiDynamicEffect::POINT_LIGHT);
    // Reaches the replace case through the scene's texturing property, so it also checks that the
    // computed descriptor carries the apply mode on to the pass.
    scene.Texturing()->SetApplyMode(TP::APPLY_REPLACE);
    const Generated g = Generate(*scene.m_spMaterial, scene.Compute());
    EXPECT_EQ(g.vertex.GetField(V::VERTEXLIGHTSONLY), 1u);
    EXPECT_EQ(g.vertex.GetField(V::POINTLIGHTCOUNT), 0u);
}

TEST(NiStandardMaterialPass, EnvironmentParallaxAndClippedProjections)
{
    StandardScene scene;
    M d = LitDescriptor(0, 0, 0, true, false);
    // The pass has no lights and no specular, so the view and world frame outputs below are caused
    // by the environment map alone.
    d.SetField(M::ENVMAPTYPE, M::ENVMAP_SPECULAR_CUBE);
    Generated g = Generate(*scene.m_spMaterial, d);
    EXPECT_EQ(g.vertex.GetField(V::ENVMAPTYPE), 5u) << "without a normal map the vertex program projects it";
    EXPECT_EQ(g.pixel.GetField(P::ENVMAPTYPE), 5u);
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDVIEW), 0u);

    d.SetField(M::NORMALMAPCOUNT, 1);
    g = Generate(*scene.m_spMaterial, d);
    // With a normal map the reflection direction differs from pixel to pixel, so the vertex
    // program cannot compute it. It passes the world frame and the view instead, and its own
    // environment type becomes 0.
    EXPECT_EQ(g.vertex.GetField(V::ENVMAPTYPE), 0u) << "with one the pixel program does";
    EXPECT_EQ(g.pixel.GetField(P::ENVMAPTYPE), 5u);
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDNBT), 1u);
    EXPECT_EQ(g.pixel.GetField(P::WORLDNBT), 1u);
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDVIEW), 1u);
    EXPECT_EQ(g.pixel.GetField(P::WORLDVIEW), 1u);

    d.SetField(M::ENVMAPTYPE, M::ENVMAP_DIFFUSE_CUBE);
    // A diffuse cube is looked up by the normal alone, so the view vector is not needed even with
    // the normal map still set.
    EXPECT_EQ(Generate(*scene.m_spMaterial, d).pixel.GetField(P::WORLDVIEW), 0u);

    M parallax = LitDescriptor(0, 0, 0, true, false);
    parallax.SetField(M::PARALLAXMAPCOUNT, 1);
    g = Generate(*scene.m_spMaterial, parallax);
    // Parallax shifts the coordinates along the view direction in tangent space, so it asks for a
    // tangent-space view as well as the world frame.
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTTANGENTVIEW), 1u);
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDNBT), 1u);
    EXPECT_EQ(g.pixel.GetField(P::WORLDNBT), 1u);

    M clipped = LitDescriptor(0, 0, 0, true, false);
    clipped.SetField(M::PROJSHADOWMAPCOUNT, 1);
    clipped.SetField(M::PROJSHADOWMAPCLIPPED, 1);
    g = Generate(*scene.m_spMaterial, clipped);
    // Clipping a projection is decided from the position of the pixel in the world, so the
    // position must be passed on although there is no light to need it.
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTWORLDPOS), 1u);
    EXPECT_EQ(g.pixel.GetField(P::WORLDPOSITION), 1u);
}

TEST(NiStandardMaterialPass, MapsOnOneSetShareAnOutputAndATransformGetsItsOwn)
{
    StandardScene scene;
    scene.Texturing()->SetBaseMap(MakeMap(0));
    scene.Texturing()->SetMap(TP::DETAIL_INDEX, MakeMap(0));
    Generated g = Generate(*scene.m_spMaterial, scene.Compute());
    // Both maps read set 0 without a transform, so one output serves them and both point to output
    // 0.
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTUVCOUNT), 1u);
    EXPECT_EQ(g.pixel.GetMapTexCoordSet(0), 0);
    EXPECT_EQ(g.pixel.GetMapTexCoordSet(1), 0);

    scene.Texturing()->SetMap(TP::DETAIL_INDEX, MakeMap(0, true));
    g = Generate(*scene.m_spMaterial, scene.Compute());
    // Transformed coordinates differ from the plain ones even on the same set, so the detail map
    // gets output 1 while the base map keeps output 0.
    EXPECT_EQ(g.vertex.GetField(V::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(g.pixel.GetMapTexCoordSet(0), 0);
    EXPECT_EQ(g.pixel.GetMapTexCoordSet(1), 1);
    uint32_t set = 99;
    bool transformed = false;
    // Output 1 still reads input set 0; only the transform sets it apart from output 0.
    g.vertex.GetOutputUV(1, set, transformed);
    EXPECT_EQ(set, 0u);
    EXPECT_TRUE(transformed);
}

TEST(NiStandardMaterialPass, PassThroughOutputsFollowAscendingSetsThenTransformsInMapOrder)
{
    // Maps in order: set 2, set 0 transformed, set 1, set 2 transformed, set 0.
    const NiStandardMaterial::MapUV maps[] = {
        {0, 2, false}, {1, 0, true}, {2, 1, false}, {3, 2, true}, {4, 0, false},
    };
    V vertex;
    P pixel;
    vertex.SetOutputUV(11, 7, true);  // a stale entry past the outputs is cleared
    NiStandardMaterial::AssignTexCoords(maps, 5, vertex, pixel);
    // The plain sets 0, 1 and 2 take outputs 0, 1 and 2 in ascending order. The transformed maps
    // follow in map order: map 1 gets output 3 and map 3 gets output 4. So map 0 on set 2 reads
    // output 2, and map 4 on set 0 reads output 0.
    const int32_t expectedOutputs[] = {2, 3, 1, 4, 0};
    for (uint32_t map = 0; map < 5; ++map) {
        EXPECT_EQ(pixel.GetMapTexCoordSet(map), expectedOutputs[map]) << "map " << map;
    }
    EXPECT_EQ(vertex.GetField(V::OUTPUTUVCOUNT), 5u);
    const struct {
        uint32_t set;
        bool transformed;
    } outputs[] = {{0, false}, {1, false}, {2, false}, {0, true}, {2, true}, {0, false}};
    // Goes one past the five outputs in use: the sixth must read as set 0 without a transform, the
    // cleared state.
    for (uint32_t output = 0; output < 6; ++output) {
        uint32_t set = 99;
        bool transformed = true;
        vertex.GetOutputUV(output, set, transformed);
        EXPECT_EQ(set, outputs[output].set) << "output " << output;
        EXPECT_EQ(transformed, outputs[output].transformed) << "output " << output;
    }
    // Entry 11 held set 7 with a transform before the call. Leftovers must be cleared because a
    // program is found by its descriptor's text, and two passes that need the same program would
    // otherwise get different names.
    uint32_t set = 99;
    bool transformed = true;
    vertex.GetOutputUV(11, set, transformed);
    EXPECT_EQ(set, 0u);
    EXPECT_FALSE(transformed);

    // Uses the descriptor that still holds five outputs, so this also checks that the count is
    // reset and not merely left alone. A null list is accepted together with a count of 0.
    NiStandardMaterial::AssignTexCoords(nullptr, 0, vertex, pixel);
    EXPECT_EQ(vertex.GetField(V::OUTPUTUVCOUNT), 0u) << "no map, no output";
}

TEST(NiStandardMaterialPass, DeclarationAndVertexInputsOfASkinnedNormalMappedGeometry)
{
    test::FragmentTestRenderer renderer;
    StandardScene scene;
    scene.m_spShape = MakeShape({.normals = true, .tangents = true, .colors = true, .uvSets = 2});
    test::AddSkin(scene.m_spShape, 5);
    // The map reads set 1, the second of the shape's two sets. Both sets are declared below, so
    // the declaration follows what the geometry has and not what the maps use.
    scene.Texturing()->SetMap(TP::NORMAL_INDEX, MakeMap(1));
    const M d = scene.Compute();
    // The descriptor must say skinned (1) and normals with a tangent frame (2) before the
    // declaration is worth checking, as the blend and tangent entries follow from these fields.
    ASSERT_EQ(d.GetField(M::TRANSFORM), 1u);
    ASSERT_EQ(d.GetField(M::NORMAL), 2u);

    NiShaderPtr shader = scene.m_spMaterial->CreateShader(d);
    ASSERT_TRUE(shader);
    // The shader must exist first, since the finished declaration is attached to it and read back
    // from there.
    ASSERT_TRUE(scene.m_spMaterial->SetupShaderDeclaration(shader, d, nullptr, 0));
    auto* recording = static_cast<test::RecordingFragmentShader*>(shader.Get());
    NiShaderDeclaration* declaration = recording->m_spDeclaration;
    ASSERT_TRUE(declaration);
    EXPECT_EQ(declaration->GetEntriesPerStream(), 15u);
    EXPECT_EQ(declaration->GetStreamCount(), 1u);
    using Decl = NiShaderDeclaration;
    const struct {
        int32_t parameter;
        uint32_t type;
    } expected[] = {
        {Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3},   {Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT3},
        {Decl::SHADERPARAM_BLENDINDICES, Decl::SPTYPE_UBYTE4}, {Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3},
        {Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR},    {Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2},
        {Decl::SHADERPARAM_TEXCOORD0 + 1, Decl::SPTYPE_FLOAT2}, {Decl::SHADERPARAM_BINORMAL, Decl::SPTYPE_FLOAT3},
        {Decl::SHADERPARAM_TANGENT, Decl::SPTYPE_FLOAT3},
    };
    // The order of the entries counts as well as their types: skinning data comes directly after
    // the position, and the binormal stands before the tangent.
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        const NiVertexInputEntry* entry = declaration->GetEntry(i, 0);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->m_iParameter, expected[i].parameter) << "entry " << i;
        EXPECT_EQ(entry->m_uiDataType, expected[i].type) << "entry " << i;
    }
    // Nine entries are in use out of fifteen per stream, and the first free one must be marked as
    // unused so that a reader of the stream knows where to stop.
    EXPECT_EQ(declaration->GetEntry(9, 0)->m_iParameter, Decl::SHADERPARAM_NONE);

    NiVertexInputEntry inputs[NiShaderDeclaration::MAX_INPUTS];
    EXPECT_TRUE(scene.m_spMaterial->ListVertexInputs(scene.m_spShape, 0, inputs));
    // The list made from the geometry must agree with the declaration made from the descriptor,
    // entry for entry, or the vertex data would be bound to the wrong inputs.
    EXPECT_EQ(test::InputNames(inputs), (std::vector<std::string>{"POSITION 0", "BLENDWEIGHT 0", "BLENDINDICES 0",
                                                                  "NORMAL 0", "COLOR 0", "TEXCOORD 0", "TEXCOORD 1",
                                                                  "BINORMAL 0", "TANGENT 0"}));
    EXPECT_EQ(inputs[2].m_uiDataType, uint32_t{Decl::SPTYPE_UBYTE4});
    EXPECT_EQ(inputs[7].m_iParameter, Decl::SHADERPARAM_BINORMAL);

    // A rigid geometry without normals: position and its coordinates only.
    StandardScene plain;
    plain.m_spShape = MakeShape({.normals = false, .uvSets = 1});
    NiShaderPtr plainShader = plain.m_spMaterial->CreateShader(plain.Compute());
    ASSERT_TRUE(plain.m_spMaterial->SetupShaderDeclaration(plainShader, plain.Compute(), nullptr, 0));
    NiShaderDeclaration* small = static_cast<test::RecordingFragmentShader*>(plainShader.Get())->m_spDeclaration;
    // Entries close up when an attribute is absent: the coordinates move to index 1 and leave no
    // gap where the blend data, normal and colour stood in the skinned case.
    EXPECT_EQ(small->GetEntry(0, 0)->m_iParameter, Decl::SHADERPARAM_POSITION);
    EXPECT_EQ(small->GetEntry(1, 0)->m_iParameter, Decl::SHADERPARAM_TEXCOORD0);
    EXPECT_EQ(small->GetEntry(2, 0)->m_iParameter, Decl::SHADERPARAM_NONE);
}

TEST(NiStandardMaterialPass, WithoutARendererThereIsNoShader)
{
    StandardScene scene;
    // Guards the premise. A renderer still current from an earlier test would let the shader be
    // created and make the check below fail for an unrelated reason.
    ASSERT_EQ(NiRenderer::GetCurrent(), nullptr);
    EXPECT_FALSE(scene.m_spMaterial->CreateShader(scene.Compute()));
}

TEST(NiStandardMaterial, EqualDescriptorsShareOneShaderBuiltFromTheCachesPrograms)
{
    test::FragmentTestRenderer renderer;
    StandardScene scene;
    NiPointer<test::TestProgramCache> vertexCache = new test::TestProgramCache("vs_2_0");
    NiPointer<test::TestProgramCache> pixelCache = new test::TestProgramCache("ps_2_0");
    // Makes the caches hand out programs by name, so the material can finish a shader without
    // compiling source.
    vertexCache->m_bAnswerLookups = true;
    pixelCache->m_bAnswerLookups = true;
    scene.m_spMaterial->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
    scene.m_spMaterial->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);
    scene.AddLight(NiDynamicEffect::POINT_LIGHT);
    scene.Texturing()->SetBaseMap(MakeMap(0));

    // A second geometry whose descriptor comes out equal to the first. The shader is shared
    // through the descriptor, not through the shape.
    NiPointer<NiTriShape> other = MakeShape({});
    NiShaderPtr first = scene.m_spMaterial->GetCurrentShader(scene.m_spShape, nullptr, scene.m_spProperties,
                                                             scene.m_spEffects, 0);
    NiShaderPtr second =
        scene.m_spMaterial->GetCurrentShader(other, nullptr, scene.m_spProperties, scene.m_spEffects, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    // Equal pointers alone would not show that a spare shader had been made and thrown away, so
    // the number made by the renderer is checked too.
    EXPECT_EQ(renderer.m_uiShadersMade, 1u);
    EXPECT_TRUE(first->IsInitialized());
    auto* recording = static_cast<test::RecordingFragmentShader*>(first.Get());
    ASSERT_EQ(recording->m_kPasses.size(), 1u);
    EXPECT_TRUE(recording->m_bConfigurationFlag);

    // The programs are the ones the caches hold under the pass descriptors' identifiers.
    const Generated g = Generate(*scene.m_spMaterial, scene.Compute());
    char name[NiMaterialDescriptor::IDENTIFIER_LENGTH + 1];
    // The identifier text is the key for a program in its cache, and the buffer has one character
    // more than the text for the terminator. The scene has not changed since the shader was made,
    // so generating again gives the same names.
    g.vertex.ToIdentifierString(name, sizeof(name));
    EXPECT_EQ(static_cast<test::TestGPUProgram*>(recording->m_kPasses[0].programs[0].Get())->m_kName, name);
    g.pixel.ToIdentifierString(name, sizeof(name));
    EXPECT_EQ(static_cast<test::TestGPUProgram*>(recording->m_kPasses[0].programs[1].Get())->m_kName, name);

    EXPECT_TRUE(scene.m_spMaterial->IsShaderCurrent(first, other, nullptr, scene.m_spProperties, scene.m_spEffects, 0));
    // One more light changes the computed descriptor, so the shader that was current for this
    // geometry no longer is. A null shader is never current.
    scene.AddLight(NiDynamicEffect::DIR_LIGHT);
    EXPECT_FALSE(
        scene.m_spMaterial->IsShaderCurrent(first, other, nullptr, scene.m_spProperties, scene.m_spEffects, 0));
    EXPECT_FALSE(scene.m_spMaterial->IsShaderCurrent(nullptr, other, nullptr, scene.m_spProperties,
                                                     scene.m_spEffects, 0));
}

TEST(NiStandardMaterial, EveryRendererHoldsOneWithTheStandardFallbacksAndNoCaches)
{
    NiPointer<test::FragmentTestRenderer> renderer = new test::FragmentTestRenderer();
    NiMaterial* initial = renderer->GetInitialDefaultMaterial();
    // The type is checked before the cast below, since the accessor returns only the base material
    // type.
    ASSERT_TRUE(initial && NiStandardMaterial::ms_kRTTI.IsBaseOf(initial->GetType()));
    auto* material = static_cast<NiStandardMaterial*>(initial);
    EXPECT_EQ(material->GetName(), NiSharedString("NiStandardMaterial"));
    EXPECT_EQ(material->GetFallbackFunctionCount(), 9u);
    // The order of registration is checked at both ends. Light splitting comes first, and the
    // longest combination, which also gives up shadows and parallax, comes last.
    EXPECT_EQ(material->GetFallbackFunction(0), &NiStandardMaterial::FallbackSplitPixelLights);
    EXPECT_EQ(material->GetFallbackFunction(8), &NiStandardMaterial::FallbackNoShadowsNoParallaxSplitPixelLights);
    EXPECT_EQ(material->GetFragmentLibraryCount(), 1u);
    EXPECT_TRUE(material->GetFragment(NiSharedString("TransformPosition")));
    EXPECT_EQ(material->GetCacheForProgramType(NiGPUProgram::PROGRAM_VERTEX), nullptr);
    EXPECT_TRUE(renderer->m_kProgramCacheRequests.empty()) << "made without program caches";
    // The upper 16 bits hold a number specific to the program type and the lower bits hold 1, so
    // the vertex value is 16 * 65536 + 1 = 1048577. The geometry program has an upper part of 0.
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_VERTEX), (16u << 16) + 1);
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_PIXEL), (26u << 16) + 1);
    EXPECT_EQ(material->GetProgramVersion(NiGPUProgram::PROGRAM_GEOMETRY), 1u);

    // Without caches nothing is built, and the key is not tried again.
    StandardScene scene;
    NiShaderPtr shader = material->GetCurrentShader(scene.m_spShape, nullptr, scene.m_spProperties,
                                                    scene.m_spEffects, 0);
    EXPECT_FALSE(shader);
    EXPECT_EQ(material->GetFailedDescriptorCount(), 1u);

    // A material made with program caches asks the current renderer for them.
    NiStandardMaterialPtr cached = new NiStandardMaterial(NiFragmentLibraryPtr(new NiFragmentLibrary(3)), true);
    // Exactly one request in total: the renderer's own material made none, and the new one asked
    // from inside its constructor. The renderer therefore has to exist before such a material is
    // created.
    ASSERT_EQ(renderer->m_kProgramCacheRequests.size(), 1u);
    EXPECT_EQ(renderer->m_kProgramCacheRequests[0], cached.Get());
}
