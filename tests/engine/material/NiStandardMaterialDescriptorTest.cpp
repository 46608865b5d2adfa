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

#include <array>
#include <cstdio>
#include <string>

using test::MakeMap;
using test::MakeShape;
using test::StandardScene;
using M = NiStandardMaterialDescriptor;
using TP = NiTexturingProperty;

namespace {

// The expected words are written as numbers, field by field from the descriptor's bit layout, never
// through the descriptor's own field constants: a field at the wrong bit fails here. Bits used below:
//   W0: TRANSFORM 0-1, NORMAL 2-3, SPECULAR 4 (0x10), VERTEXCOLORS 5 (0x20), AMBDIFFEMISSIVE 6-7,
//       LIGHTINGMODE 8 (0x100), APPLYMODE 9 (0x200), FOGTYPE 10-11, INPUTUVCOUNT 12-14,
//       PARALLAXMAPCOUNT 15 (0x8000), BASEMAPCOUNT 16, NORMALMAPCOUNT 17, DARKMAPCOUNT 20, DETAILMAPCOUNT 21,
//       BUMPMAPCOUNT 22, GLOSSMAPCOUNT 23, ENVMAPTYPE 25-27, CUSTOMMAP00COUNT-03 28-31
//   W1: DECALMAPCOUNT 1-2, PERVERTEXLIGHTING 3 (0x8), POINTLIGHTCOUNT 4-7, SPOTLIGHTCOUNT 8-11,
//       DIRLIGHTCOUNT 12-15, SHADOWMAPFORLIGHT 16-23, PROJLIGHTMAPCOUNT 24-25, PROJLIGHTMAPTYPES 26-28,
//       PROJLIGHTMAPCLIPPED 29-31
//   W2: PROJSHADOWMAPCOUNT 0-1, PROJSHADOWMAPTYPES 2-4, PROJSHADOWMAPCLIPPED 5-7, MAPUV00-05 from bit 8
//       (four bits each: the set, then 8 for a transform)
//   W3: SHADOWTECHNIQUE 28-29, ALPHATEST 30 (0x40000000)
// The scene's defaults: a triangle with normals and one coordinate set (NORMAL 1, INPUTUVCOUNT 1), the
// default texturing property (modulate: APPLYMODE) and vertex colour property (LIGHTINGMODE), no lights
// (PERVERTEXLIGHTING): W0 0x1304, W1 0x8.
using Words = std::array<uint32_t, 4>;

std::string Hex(const Words& words)
{
    char text[48];
    std::snprintf(text, sizeof text, "%08X %08X %08X %08X", words[0], words[1], words[2], words[3]);
    return text;
}

void ExpectWords(const M& d, const Words& expected, const std::string& what = "")
{
    EXPECT_EQ(Hex({d.GetWord(0), d.GetWord(1), d.GetWord(2), d.GetWord(3)}), Hex(expected)) << what;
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
    ExpectWords(scene.Compute(), {0x300, 0x8, 0, 0}, "rigid, no normals, no colours, no coordinates");

    scene.m_spShape = MakeShape({.normals = true, .tangents = true, .colors = true});
    ExpectWords(scene.Compute(), {0x1328, 0x8, 0, 0}, "normals, binormals and tangents (NORMAL 2), colours");

    scene.m_spShape = MakeShape({.normals = true});
    ExpectWords(scene.Compute(), {0x1304, 0x8, 0, 0}, "normals only");
}

TEST(NiStandardMaterialDescriptor, SkinsWithAndWithoutBoneIndices)
{
    StandardScene scene;
    test::AddSkin(scene.m_spShape, 5);  // more bones than one vertex blends: indexed
    ExpectWords(scene.Compute(), {0x1305, 0x8, 0, 0}, "TRANSFORM 1");
    test::AddSkin(scene.m_spShape, 4);
    ExpectWords(scene.Compute(), {0x1306, 0x8, 0, 0}, "TRANSFORM 2");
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

    // SPECULAR 0x10, VERTEXCOLORS 0x20, AMBDIFFEMISSIVE 1 (0x40), FOGTYPE 2 for fog function 1 (0x800),
    // ALPHATEST in W3.
    ExpectWords(scene.Compute(), {0x1B74, 0x8, 0, 0x40000000});

    // Test function "always" is no test; without vertex colours the source does not count, the
    // lighting mode still does.
    alpha->SetTestMode(NiAlphaProperty::TEST_ALWAYS);
    fog->SetFogFunction(NiFogProperty::FogFunction(0));
    scene.m_spShape = MakeShape({});
    ExpectWords(scene.Compute(), {0x1714, 0x8, 0, 0}, "FOGTYPE 1 (0x400), no alpha test, no colour source");
}

TEST(NiStandardMaterialDescriptor, WithoutNormalsThereAreNoLightsAndNoNormalBasedEnvironmentMap)
{
    // ENVMAPTYPE (bits 25-27) of coordinate generations 0 to 4: 1, 2, 3, 5, 4; kinds 3 to 5 need normals.
    struct Case {
        uint32_t coordinateGeneration;
        uint32_t withNormals;     // W0
        uint32_t withoutNormals;  // W0
    };
    const Case cases[] = {
        {0, 0x02001304, 0x02001300},
        {1, 0x04001304, 0x04001300},
        {2, 0x06001304, 0x1300},
        {3, 0x0A001304, 0x1300},
        {4, 0x08001304, 0x1300},
    };
    for (const Case& c : cases) {
        const std::string what = "generation " + std::to_string(c.coordinateGeneration);
        StandardScene scene;
        scene.AddLight(NiDynamicEffect::POINT_LIGHT);
        scene.AddTextureEffect(NiDynamicEffect::ENVIRONMENT_MAP, c.coordinateGeneration);
        ExpectWords(scene.Compute(), {c.withNormals, 0x18, 0, 0}, what + ": one point light (0x10)");

        scene.m_spShape = MakeShape({.normals = false});
        ExpectWords(scene.Compute(), {c.withoutNormals, 0x8, 0, 0}, what + " without normals: no lights");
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
    // 3 point (0x30), 2 spot (0x200): the ninth light, a spot light, is dropped; 3 directional (0x3000).
    ExpectWords(scene.Compute(), {0x1304, 0x3238, 0, 0});
}

TEST(NiStandardMaterialDescriptor, ReplaceApplyModeCountsNoLights)
{
    StandardScene scene;
    scene.AddLight(NiDynamicEffect::POINT_LIGHT);
    scene.Texturing()->SetBaseMap(MakeMap(0));
    ExpectWords(scene.Compute(), {0x11304, 0x18, 0, 0}, "modulate: APPLYMODE, a base map, one point light");
    scene.Texturing()->SetApplyMode(TP::APPLY_REPLACE);
    ExpectWords(scene.Compute(), {0x11104, 0x8, 0, 0}, "replace: no APPLYMODE and no lights counted");
}

TEST(NiStandardMaterialDescriptor, NormalAndParallaxMapsLightPerPixelOnlyWithLights)
{
    StandardScene scene;
    scene.Texturing()->SetMap(TP::NORMAL_INDEX, MakeMap(0));
    // NORMALMAPCOUNT (0x20000) asks for the tangent frame: NORMAL 2 (0x8).
    ExpectWords(scene.Compute(), {0x21308, 0x8, 0, 0}, "no light: per vertex");

    scene.AddLight(NiDynamicEffect::DIR_LIGHT);
    ExpectWords(scene.Compute(), {0x21308, 0x1000, 0, 0}, "one directional light: per pixel");

    StandardScene parallax;
    parallax.Texturing()->SetMap(TP::PARALLAX_INDEX, MakeMap(0));
    parallax.AddLight(NiDynamicEffect::POINT_LIGHT);
    ExpectWords(parallax.Compute(), {0x9304, 0x10, 0, 0}, "parallax (0x8000) and a point light: per pixel");
    parallax.m_spMaterial->SetForcePerPixelLighting(true);
    parallax.Texturing()->SetMap(TP::PARALLAX_INDEX, nullptr);
    ExpectWords(parallax.Compute(), {0x1304, 0x10, 0, 0}, "forced per pixel");
}

TEST(NiStandardMaterialDescriptor, BumpNeedsAnEnvironmentMapAndGlossSpecularOrOne)
{
    StandardScene scene;
    scene.Texturing()->SetMap(TP::BUMP_INDEX, MakeMap(0));
    scene.Texturing()->SetMap(TP::GLOSS_INDEX, MakeMap(0));
    M d = scene.Compute();
    ExpectWords(d, {0x1304, 0x8, 0, 0}, "neither counts");
    EXPECT_EQ(d.GetTextureCount(), 0u);

    NiPointer<NiSpecularProperty> specular = new NiSpecularProperty();
    specular->SetSpecular(true);
    scene.AddProperty(specular);
    ExpectWords(scene.Compute(), {0x801314, 0x8, 0, 0}, "specular (0x10): the gloss map (0x800000) counts");

    specular->SetSpecular(false);
    scene.AddTextureEffect(NiDynamicEffect::ENVIRONMENT_MAP, 2);  // a sphere map: ENVMAPTYPE 3
    ExpectWords(scene.Compute(), {0x06C01304, 0x8, 0, 0}, "an environment map: bump (0x400000) and gloss count");
}

TEST(NiStandardMaterialDescriptor, MapsCountOnlyWithATextureAndCoordinates)
{
    StandardScene scene;
    auto* empty = new TP::Map();  // no texture
    scene.Texturing()->SetBaseMap(empty);
    scene.Texturing()->SetMap(TP::DARK_INDEX, MakeMap(0));
    scene.Texturing()->SetShaderMap(2, new TP::ShaderMap(new NiSourceTexture(), 0, 7));
    ExpectWords(scene.Compute(), {0x40101304, 0x8, 0, 0}, "no base map; the dark map (0x100000) and shader map 2");

    scene.m_spShape = MakeShape({.uvSets = 0});
    const M d = scene.Compute();
    ExpectWords(d, {0x304, 0x8, 0, 0}, "no coordinates, no maps");
    EXPECT_EQ(d.GetTextureCount(), 0u);
}

TEST(NiStandardMaterialDescriptor, FourDecalsCountThree)
{
    StandardScene scene;
    for (unsigned int decal = 0; decal < 4; ++decal) {
        scene.Texturing()->SetMap(TP::DECAL_BASE + decal, MakeMap(0));
    }
    ASSERT_EQ(scene.Texturing()->GetDecalMapCount(), 4u);
    ExpectWords(scene.Compute(), {0x1304, 0xE, 0, 0}, "DECALMAPCOUNT 3 (0x6)");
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
    // INPUTUVCOUNT 3 (0x3000), base (0x10000), detail (0x200000), shader map 0 (0x10000000), one decal (W1
    // 0x2); slots base set 0, detail set 1 with a transform (0x9), shader map 0 set 1, decal 0 set 2.
    ExpectWords(d, {0x10213304, 0xA, 0x219000, 0});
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
    // INPUTUVCOUNT 7, not spilling into PARALLAXMAPCOUNT; the base map reads set 7, which the geometry has.
    ExpectWords(d, {0x17304, 0x8, 0x700, 0}, "eight sets");

    scene.m_spShape = MakeShape({.uvSets = 2});
    scene.Texturing()->SetBaseMap(MakeMap(5));
    d = scene.Compute();
    ExpectWords(d, {0x12304, 0x8, 0x100, 0}, "two sets: the base map reads set 1");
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
    // Light maps: count 3 (0x03000000), the first perspective (0x04000000) and clipped (0x20000000).
    // Shadow maps: count 1, parallel, clipped (0x20).
    ExpectWords(scene.Compute(), {0x1304, 0x27000008, 0x21, 0});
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
    // One point light (0x10), one directional light (0x1000).
    ExpectWords(scene.Compute(), {0x1304, 0x1018, 0, 0}, "no shadow manager");

    ASSERT_TRUE(NiShadowManager::Create(4));
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    manager->AddShadowGenerator(generator);
    ExpectWords(scene.Compute(), {0x1304, 0x1018, 0, 0}, "the generator is not active");
    ASSERT_TRUE(generator->SetActive(true));

    // SHADOWMAPFORLIGHT bit 1 (0x20000): the directional light comes after the point light; shadows are
    // per pixel; SHADOWTECHNIQUE 2 (0x20000000).
    ExpectWords(scene.Compute(), {0x1304, 0x21010, 0, 0x20000000});

    manager->SetActive(false);
    ExpectWords(scene.Compute(), {0x1304, 0x1018, 0, 0}, "manager switched off");
    manager->SetActive(true);

    generator->SetTechniqueCallbacks(nullptr, nullptr, nullptr);
    ExpectWords(scene.Compute(), {0x1304, 0x1018, 0, 0}, "no map");

    generator->SetActive(false);
    generator = nullptr;
    NiShadowManager::Destroy();
}
