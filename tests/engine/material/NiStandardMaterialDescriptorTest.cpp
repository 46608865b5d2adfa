// The standard material's descriptor of a geometry, from scenes built in code: vertex data, skins,
// properties, maps, lights, texture effects and shadows.
#include "StandardMaterialScene.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/render/NiShadowGenerator.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/render/NiShadowMap.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <gtest/gtest.h>

using test::MakeMap;
using test::MakeShape;
using test::StandardScene;
using M = NiStandardMaterialDescriptor;
using TP = NiTexturingProperty;

namespace {

uint32_t Lights(const M& d)
{
    return d.GetField(M::POINTLIGHTCOUNT) + d.GetField(M::SPOTLIGHTCOUNT) + d.GetField(M::DIRLIGHTCOUNT);
}

} // namespace

TEST(NiStandardMaterialDescriptor, WithoutAPropertyStateThereIsNoDescriptor)
{
    StandardScene scene;
    NiMaterialDescriptor descriptor;
    EXPECT_FALSE(scene.m_spMaterial->ComputeDescriptor(scene.m_spShape, nullptr, nullptr, scene.m_spEffects,
                                                       descriptor));
    EXPECT_EQ(scene.Compute().GetIdentifier(), NiSharedString("NiStandardMaterialDescriptor"));
}

TEST(NiStandardMaterialDescriptor, VertexDataGiveTransformNormalsAndColors)
{
    StandardScene scene;
    scene.m_spShape = MakeShape({.normals = false, .uvSets = 0});
    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::TRANSFORM), 0u);
    EXPECT_EQ(d.GetField(M::NORMAL), 0u);
    EXPECT_EQ(d.GetField(M::VERTEXCOLORS), 0u);

    scene.m_spShape = MakeShape({.normals = true, .tangents = true, .colors = true});
    d = scene.Compute();
    EXPECT_EQ(d.GetField(M::NORMAL), 2u) << "normals, binormals and tangents";
    EXPECT_EQ(d.GetField(M::VERTEXCOLORS), 1u);

    scene.m_spShape = MakeShape({.normals = true});
    EXPECT_EQ(scene.Compute().GetField(M::NORMAL), 1u);
}

TEST(NiStandardMaterialDescriptor, SkinsWithAndWithoutBoneIndices)
{
    StandardScene scene;
    test::AddSkin(scene.m_spShape, 5);  // more bones than one vertex blends: indexed
    EXPECT_EQ(scene.Compute().GetField(M::TRANSFORM), 1u);
    test::AddSkin(scene.m_spShape, 4);
    EXPECT_EQ(scene.Compute().GetField(M::TRANSFORM), 2u);
}

TEST(NiStandardMaterialDescriptor, PropertiesGiveSpecularFogAlphaTestAndVertexColorSource)
{
    StandardScene scene;
    scene.m_spShape = MakeShape({.colors = true});
    NiPointer<NiSpecularProperty> specular = new NiSpecularProperty();
    specular->SetSpecular(true);
    scene.AddProperty(specular);
    NiPointer<NiFogProperty> fog = new NiFogProperty();
    fog->SetFog(true);
    fog->SetFogFunction(NiFogProperty::FogFunction(1));
    scene.AddProperty(fog);
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    alpha->SetAlphaTesting(true);
    alpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    scene.AddProperty(alpha);
    NiPointer<NiVertexColorProperty> colors = new NiVertexColorProperty();
    colors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    scene.AddProperty(colors);

    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::SPECULAR), 1u);
    EXPECT_EQ(d.GetField(M::FOGTYPE), 2u) << "fog function 1";
    EXPECT_EQ(d.GetField(M::ALPHATEST), 1u);
    EXPECT_EQ(d.GetField(M::AMBDIFFEMISSIVE), 1u);
    EXPECT_EQ(d.GetField(M::LIGHTINGMODE), 1u);

    // Test function "always" is no test; without vertex colours the source does not count, the
    // lighting mode still does.
    alpha->SetTestMode(NiAlphaProperty::TEST_ALWAYS);
    fog->SetFogFunction(NiFogProperty::FogFunction(0));
    scene.m_spShape = MakeShape({});
    d = scene.Compute();
    EXPECT_EQ(d.GetField(M::ALPHATEST), 0u);
    EXPECT_EQ(d.GetField(M::FOGTYPE), 1u);
    EXPECT_EQ(d.GetField(M::AMBDIFFEMISSIVE), 0u);
    EXPECT_EQ(d.GetField(M::LIGHTINGMODE), 1u);
}

TEST(NiStandardMaterialDescriptor, WithoutNormalsThereAreNoLightsAndNoNormalBasedEnvironmentMap)
{
    struct Case {
        uint32_t coordinateGeneration;
        uint32_t withNormals;
        uint32_t withoutNormals;
    };
    const Case cases[] = {
        {NiTextureEffect::WORLD_PARALLEL, M::ENVMAP_WORLD_PARALLEL, M::ENVMAP_WORLD_PARALLEL},
        {NiTextureEffect::WORLD_PERSPECTIVE, M::ENVMAP_WORLD_PERSPECTIVE, M::ENVMAP_WORLD_PERSPECTIVE},
        {NiTextureEffect::SPHERE_MAP, M::ENVMAP_SPHERE, 0},
        {NiTextureEffect::SPECULAR_CUBE_MAP, M::ENVMAP_SPECULAR_CUBE, 0},
        {NiTextureEffect::DIFFUSE_CUBE_MAP, M::ENVMAP_DIFFUSE_CUBE, 0},
    };
    for (const Case& c : cases) {
        StandardScene scene;
        scene.AddLight(NiDynamicEffect::POINT_LIGHT);
        scene.AddTextureEffect(NiDynamicEffect::ENVIRONMENT_MAP, c.coordinateGeneration);
        M d = scene.Compute();
        EXPECT_EQ(d.GetField(M::POINTLIGHTCOUNT), 1u);
        EXPECT_EQ(d.GetField(M::ENVMAPTYPE), c.withNormals) << "generation " << c.coordinateGeneration;

        scene.m_spShape = MakeShape({.normals = false});
        d = scene.Compute();
        EXPECT_EQ(Lights(d), 0u);
        EXPECT_EQ(d.GetField(M::ENVMAPTYPE), c.withoutNormals) << "generation " << c.coordinateGeneration;
    }
}

TEST(NiStandardMaterialDescriptor, NineLightsCountEightPointsFirstThenDirectionalThenSpot)
{
    StandardScene scene;
    for (uint8_t type : {NiDynamicEffect::SPOT_LIGHT, NiDynamicEffect::DIR_LIGHT, NiDynamicEffect::POINT_LIGHT}) {
        for (int i = 0; i < 3; ++i) {
            scene.AddLight(type);
        }
    }
    const M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::POINTLIGHTCOUNT), 3u);
    EXPECT_EQ(d.GetField(M::DIRLIGHTCOUNT), 3u);
    EXPECT_EQ(d.GetField(M::SPOTLIGHTCOUNT), 2u) << "the ninth light (a spot light) is dropped";
    EXPECT_EQ(d.GetField(M::PERVERTEXLIGHTING), 1u);
}

TEST(NiStandardMaterialDescriptor, ReplaceApplyModeCountsNoLights)
{
    StandardScene scene;
    scene.AddLight(NiDynamicEffect::POINT_LIGHT);
    scene.Texturing()->SetBaseMap(MakeMap(0));
    EXPECT_EQ(scene.Compute().GetField(M::APPLYMODE), 1u);
    scene.Texturing()->SetApplyMode(TP::APPLY_REPLACE);
    const M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::APPLYMODE), 0u);
    EXPECT_EQ(Lights(d), 0u);
    EXPECT_EQ(d.GetField(M::BASEMAPCOUNT), 1u);
}

TEST(NiStandardMaterialDescriptor, NormalAndParallaxMapsLightPerPixelOnlyWithLights)
{
    StandardScene scene;
    scene.Texturing()->SetMap(TP::NORMAL_INDEX, MakeMap(0));
    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::NORMALMAPCOUNT), 1u);
    EXPECT_EQ(d.GetField(M::NORMAL), 2u) << "a normal map asks for the tangent frame";
    EXPECT_EQ(d.GetField(M::PERVERTEXLIGHTING), 1u) << "no light";

    scene.AddLight(NiDynamicEffect::DIR_LIGHT);
    d = scene.Compute();
    EXPECT_EQ(d.GetField(M::PERVERTEXLIGHTING), 0u);

    StandardScene parallax;
    parallax.Texturing()->SetMap(TP::PARALLAX_INDEX, MakeMap(0));
    parallax.AddLight(NiDynamicEffect::POINT_LIGHT);
    EXPECT_EQ(parallax.Compute().GetField(M::PERVERTEXLIGHTING), 0u);
    parallax.m_spMaterial->SetForcePerPixelLighting(true);
    parallax.Texturing()->SetMap(TP::PARALLAX_INDEX, nullptr);
    EXPECT_EQ(parallax.Compute().GetField(M::PERVERTEXLIGHTING), 0u) << "forced";
}

TEST(NiStandardMaterialDescriptor, BumpNeedsAnEnvironmentMapAndGlossSpecularOrOne)
{
    StandardScene scene;
    scene.Texturing()->SetMap(TP::BUMP_INDEX, MakeMap(0));
    scene.Texturing()->SetMap(TP::GLOSS_INDEX, MakeMap(0));
    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::BUMPMAPCOUNT), 0u);
    EXPECT_EQ(d.GetField(M::GLOSSMAPCOUNT), 0u);
    EXPECT_EQ(d.GetTextureCount(), 0u);

    NiPointer<NiSpecularProperty> specular = new NiSpecularProperty();
    specular->SetSpecular(true);
    scene.AddProperty(specular);
    d = scene.Compute();
    EXPECT_EQ(d.GetField(M::BUMPMAPCOUNT), 0u);
    EXPECT_EQ(d.GetField(M::GLOSSMAPCOUNT), 1u);

    specular->SetSpecular(false);
    scene.AddTextureEffect(NiDynamicEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP);
    d = scene.Compute();
    EXPECT_EQ(d.GetField(M::BUMPMAPCOUNT), 1u);
    EXPECT_EQ(d.GetField(M::GLOSSMAPCOUNT), 1u);
}

TEST(NiStandardMaterialDescriptor, MapsCountOnlyWithATextureAndCoordinates)
{
    StandardScene scene;
    auto* empty = new TP::Map();  // no texture
    scene.Texturing()->SetBaseMap(empty);
    scene.Texturing()->SetMap(TP::DARK_INDEX, MakeMap(0));
    scene.Texturing()->SetShaderMap(2, new TP::ShaderMap(new NiSourceTexture(), 0, 7));
    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::BASEMAPCOUNT), 0u);
    EXPECT_EQ(d.GetField(M::DARKMAPCOUNT), 1u);
    EXPECT_EQ(d.GetField(M::CUSTOMMAP02COUNT), 1u);
    EXPECT_EQ(d.GetField(M::INPUTUVCOUNT), 1u);

    scene.m_spShape = MakeShape({.uvSets = 0});
    d = scene.Compute();
    EXPECT_EQ(d.GetTextureCount(), 0u) << "no coordinates, no maps";
    EXPECT_EQ(d.GetField(M::APPLYMODE), 1u);
}

TEST(NiStandardMaterialDescriptor, FourDecalsCountThree)
{
    StandardScene scene;
    for (unsigned int decal = 0; decal < 4; ++decal) {
        scene.Texturing()->SetMap(TP::DECAL_BASE + decal, MakeMap(0));
    }
    ASSERT_EQ(scene.Texturing()->GetDecalMapCount(), 4u);
    EXPECT_EQ(scene.Compute().GetField(M::DECALMAPCOUNT), 3u);
}

TEST(NiStandardMaterialDescriptor, CoordinateSlotsFollowTheMapOrder)
{
    StandardScene scene;
    scene.m_spShape = MakeShape({.uvSets = 3});
    scene.Texturing()->SetMap(TP::DECAL_BASE, MakeMap(2));
    scene.Texturing()->SetShaderMap(0, new TP::ShaderMap(new NiSourceTexture(), 1, 0));
    scene.Texturing()->SetMap(TP::DETAIL_INDEX, MakeMap(1, true));
    scene.Texturing()->SetBaseMap(MakeMap(0));
    const M d = scene.Compute();
    // Base, detail, shader map 0, decal 0.
    const struct {
        uint32_t set;
        bool transformed;
    } expected[] = {{0, false}, {1, true}, {1, false}, {2, false}};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        uint32_t set = 99;
        bool transformed = false;
        d.GetTextureUsage(slot, set, transformed);
        EXPECT_EQ(set, expected[slot].set) << "slot " << slot;
        EXPECT_EQ(transformed, expected[slot].transformed) << "slot " << slot;
    }
}

TEST(NiStandardMaterialDescriptor, EightCoordinateSetsCountSevenAndMissingSetsReadTheLast)
{
    StandardScene scene;
    scene.m_spShape = MakeShape({.uvSets = 8});
    scene.Texturing()->SetBaseMap(MakeMap(7));
    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::INPUTUVCOUNT), 7u);
    EXPECT_EQ(d.GetField(M::PARALLAXMAPCOUNT), 0u) << "the count must not spill into the next field";

    scene.m_spShape = MakeShape({.uvSets = 2});
    scene.Texturing()->SetBaseMap(MakeMap(5));
    d = scene.Compute();
    uint32_t set = 99;
    bool transformed = true;
    d.GetTextureUsage(0, set, transformed);
    EXPECT_EQ(set, 1u) << "set 5 does not exist: the last set there is";
    EXPECT_FALSE(transformed);
}

TEST(NiStandardMaterialDescriptor, ProjectedMapsGiveTypesAndClippingAtMostThree)
{
    StandardScene scene;
    scene.AddTextureEffect(NiDynamicEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PERSPECTIVE, true);
    scene.AddTextureEffect(NiDynamicEffect::PROJECTED_LIGHT, NiTextureEffect::SPHERE_MAP);  // not projected
    scene.AddTextureEffect(NiDynamicEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PARALLEL)->SetSwitch(false);
    for (int i = 0; i < 3; ++i) {
        scene.AddTextureEffect(NiDynamicEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PARALLEL);
    }
    scene.AddTextureEffect(NiDynamicEffect::PROJECTED_SHADOW, NiTextureEffect::WORLD_PARALLEL, true);
    const M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::PROJLIGHTMAPCOUNT), 3u);
    EXPECT_EQ(d.GetField(M::PROJLIGHTMAPTYPES), 0b001u);
    EXPECT_EQ(d.GetField(M::PROJLIGHTMAPCLIPPED), 0b001u);
    EXPECT_EQ(d.GetField(M::PROJSHADOWMAPCOUNT), 1u);
    EXPECT_EQ(d.GetField(M::PROJSHADOWMAPTYPES), 0u);
    EXPECT_EQ(d.GetField(M::PROJSHADOWMAPCLIPPED), 1u);
}

namespace {

NiShadowMap* s_pkShadowMap = nullptr;

unsigned int OneMap(NiShadowGenerator*)
{
    return 1;
}

NiShadowMap* TheMap(NiShadowGenerator*, unsigned int)
{
    return s_pkShadowMap;
}

} // namespace

TEST(NiStandardMaterialDescriptor, ShadowsNeedARunningManagerAndAnActiveGeneratorWithMaps)
{
    StandardScene scene;
    scene.AddLight(NiDynamicEffect::POINT_LIGHT);
    NiDynamicEffect* directional = scene.AddLight(NiDynamicEffect::DIR_LIGHT);
    NiShadowGeneratorPtr generator = new NiShadowGenerator(directional);
    generator->SetTechniqueCallbacks(&OneMap, &TheMap, nullptr);
    generator->SetTechniqueSlot(2);
    EXPECT_EQ(scene.Compute().GetField(M::SHADOWMAPFORLIGHT), 0u) << "no shadow manager";

    ASSERT_TRUE(NiShadowManager::Create(4));
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    manager->AddShadowGenerator(generator);
    EXPECT_EQ(scene.Compute().GetField(M::SHADOWMAPFORLIGHT), 0u) << "the generator is not active";
    ASSERT_TRUE(generator->SetActive(true));

    M d = scene.Compute();
    EXPECT_EQ(d.GetField(M::DIRLIGHTCOUNT), 1u) << "a shadow-casting directional light is still one";
    EXPECT_EQ(d.GetField(M::SHADOWMAPFORLIGHT), 0b10u) << "the directional light comes after the point light";
    EXPECT_EQ(d.GetField(M::SHADOWTECHNIQUE), 2u);
    EXPECT_EQ(d.GetField(M::PERVERTEXLIGHTING), 0u) << "shadows are per pixel";

    manager->SetActive(false);
    EXPECT_EQ(scene.Compute().GetField(M::SHADOWMAPFORLIGHT), 0u) << "manager switched off";
    manager->SetActive(true);

    generator->SetTechniqueCallbacks(nullptr, nullptr, nullptr);
    EXPECT_EQ(scene.Compute().GetField(M::SHADOWMAPFORLIGHT), 0u) << "no map";

    generator->SetActive(false);
    generator = nullptr;
    NiShadowManager::Destroy();
}
