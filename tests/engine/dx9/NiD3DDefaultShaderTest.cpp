// The renderer's default shader (the passes it builds under the device's limits, a textured quad
// drawn and read back, the bone limit of skinned partitions), the error shader, and what a renderer
// binds at start-up and lets go at shutdown.
#include "DrawTestSupport.h"
#include "TextureTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ImageFileWriters.h"
#include "support/TempDir.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DShaderBinding.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9ErrorShader.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using test::RealRenderer;
using test::ScopedRegistry;

namespace {

// Checked downcast through the engine's own type information. A null object or one of another type
// gives null; the null test has to come first because the type is read from the object. No
// reference is added, so the caller must keep the object alive.
template <class T, class From> T* As(From* object)
{
    return object && T::ms_kRTTI.IsBaseOf(object->GetType()) ? static_cast<T*>(object) : nullptr;
}

// Shortens the preference passed with the test textures: no mipmaps, so only the top level is in
// play.
constexpr uint32_t kMipNo = NiTexture::FormatPrefs::MIPMAP_NO;

// A 4x4 texture with an alpha channel (its data's format is not the one that means "no data").
NiSourceTexturePtr EffectTexture()
{
    return NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(4, 4), test::Prefs(2, 2, kMipNo));
}

// Makes a new Map on each call, so slots that show the same texture still have separate Map
// objects. Callers hand the result straight to a texturing property and keep no pointer of their
// own.
NiTexturingProperty::Map* MapOf(NiTexture* texture)
{
    return new NiTexturingProperty::Map(texture, 0);
}

// One stage as "<T|->.<COLOROP>[D]": with or without a texture, its colour operation, and D when
// the second colour argument is the diffuse colour.
std::string DescribeStage(const NiD3DPassStage* stage)
{
    // The results of the two lookups are not checked, so the starting values matter. D3DTA_DIFFUSE
    // is itself 0, the value arg2 starts with, so a D in the text means that arg2 is 0 after the
    // lookup, not that the state was certainly set.
    DWORD op = 0;
    DWORD arg2 = 0;
    bool saved = false;
    stage->GetStateList()->GetStageState(D3DTSS_COLOROP, op, saved);
    stage->GetStateList()->GetStageState(D3DTSS_COLORARG2, arg2, saved);
    std::string name;
    switch (op) {
    case D3DTOP_SELECTARG1:
        name = "SEL1";
        break;
    case D3DTOP_SELECTARG2:
        name = "SEL2";
        break;
    case D3DTOP_MODULATE:
        name = "MOD";
        break;
    case D3DTOP_MODULATE2X:
        name = "MOD2X";
        break;
    case D3DTOP_ADD:
        name = "ADD";
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        name = "BTA";
        break;
    // An operation without a short name prints as its number, so an unexpected one shows up in the
    // failure text instead of vanishing.
    default:
        name = std::to_string(op);
        break;
    }
    return std::string(stage->GetTexture() ? "T." : "-.") + name + (arg2 == D3DTA_DIFFUSE ? "D" : "");
}

// The passes as "stage stage | [src,dst] stage | ...": later passes with their D3DBLEND pair, or
// [-] when they do not blend.
std::string DescribePasses(const NiD3DDefaultShader& shader)
{
    // Turns the built passes into one string, so a whole pass layout can be compared at once. The
    // blend pair is printed as D3DBLEND numbers: [2,2] is ONE, ONE and adds; [1,3] is ZERO,
    // SRCCOLOR and multiplies what is already drawn; [5,6] blends by source alpha; [5,2] adds
    // scaled by source alpha.
    std::string text;
    for (uint32_t p = 0; p < shader.GetPassCount(); ++p) {
        const NiD3DShaderPass* pass = shader.GetPass(p);
        // The first pass gets no bracket, since its blending belongs to the object's properties
        // and not to the layout.
        if (p > 0) {
            text += " | ";
            DWORD source = 0;
            DWORD dest = 0;
            bool saved = false;
            // A pass may have no state list, and both factors must be present. With either one
            // missing the pass is shown as [-].
            const NiD3DRenderStateList* states = pass->GetRenderStateList();
            if (states && states->GetRenderState(D3DRS_SRCBLEND, source, saved) &&
                states->GetRenderState(D3DRS_DESTBLEND, dest, saved)) {
                text += "[" + std::to_string(source) + "," + std::to_string(dest) + "] ";
            } else {
                text += "[-] ";
            }
        }
        // GetCurrentStage serves as the number of stages filled so far, so the loop covers just
        // the stages in use.
        for (uint32_t s = 0; s < pass->GetCurrentStage(); ++s) {
            text += (s > 0 ? " " : "") + DescribeStage(pass->GetStage(s));
        }
    }
    return text;
}

// One row of the table: the device limits (blend stages, textures, decal blending), then the maps,
// effects and fog of the object, then the layout expected in the notation of DescribePasses.
struct BuildCase
{
    const char* name;
    uint32_t blendStages;
    uint32_t textures;
    bool decalBlend;
    uint16_t applyMode;
    bool base;
    uint32_t projectedLights;
    uint32_t decals;
    bool fog;
    uint32_t shadows;
    bool environment;
    bool glow;
    const char* expected;
};

} // namespace

// Runs each row on a renderer of its own, because the limits are taken from the caps when the
// renderer starts. The row's properties and effects are built, the passes are made from them and
// their description is compared.
TEST(NiD3DDefaultShader, BuildPassesUnderTheDevicesLimits)
{
    // Example: three projected lights on a device with 2 textures. Two lights fill the first pass
    // as "T.SEL1 T.ADD", the third needs an adding pass "[2,2] T.SEL1", and the base map then
    // multiplies the summed light in "[1,3] T.SEL1". With 8 textures, two lights and the base map
    // fit in a single pass.
    const BuildCase cases[] = {
        {"base map, replace", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 0, false, 0, false, false,
         "T.SEL1"},
        {"base map, modulate", 8, 8, true, NiTexturingProperty::APPLY_MODULATE, true, 0, 0, false, 0, false, false,
         "T.MODD"},
        {"two projected lights, base, modulate, 8 textures", 8, 8, true, NiTexturingProperty::APPLY_MODULATE, true, 2,
         0, false, 0, false, false, "T.SEL1 T.ADD T.MOD -.MOD"},
        {"three projected lights, base, replace, 2 textures", 8, 2, true, NiTexturingProperty::APPLY_REPLACE, true, 3,
         0, false, 0, false, false, "T.SEL1 T.ADD | [2,2] T.SEL1 | [1,3] T.SEL1"},
        {"fog with one pass adds nothing", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 0, true, 0, false,
         false, "T.SEL1"},
        {"fog with several passes adds the fog colour last", 8, 2, true, NiTexturingProperty::APPLY_REPLACE, true, 3, 0,
         true, 0, false, false, "T.SEL1 T.ADD | [2,2] T.SEL1 | [1,3] T.SEL1 | [5,2] -.SEL1"},
        {"decal blended in the same pass", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 1, false, 0, false,
         false, "T.SEL1 T.BTA"},
        {"decal without the blend capability: a pass of its own", 8, 8, false, NiTexturingProperty::APPLY_REPLACE, true,
         0, 1, false, 0, false, false, "T.SEL1 | [5,6] T.SEL1"},
        {"decals of a modulated object: a pass each", 8, 8, true, NiTexturingProperty::APPLY_MODULATE, true, 0, 2,
         false, 0, false, false, "T.MODD | [5,6] T.MODD | [5,6] T.MODD"},
        {"two projected shadows: a darkening pass", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 0, false,
         2, false, false, "T.SEL1 | [1,3] T.SEL1 T.MOD"},
        {"environment map: an added pass", 8, 8, true, NiTexturingProperty::APPLY_MODULATE, true, 0, 0, false, 0, true,
         false, "T.MODD | [2,2] T.SEL1"},
        {"glow map: an added pass", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 0, false, 0, false, true,
         "T.SEL1 | [2,2] T.SEL1"},
        {"environment and glow share the added pass", 8, 8, true, NiTexturingProperty::APPLY_REPLACE, true, 0, 0, false,
         0, true, true, "T.SEL1 | [2,2] T.SEL1 T.ADD"},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        RealRenderer real([&](D3DCAPS9& caps) {
            caps.MaxTextureBlendStages = c.blendStages;
            caps.MaxSimultaneousTextures = c.textures;
            // The bit is set or cleared explicitly, so a row does not depend on what the caps held
            // before.
            if (c.decalBlend) {
                caps.TextureOpCaps |= D3DTEXOPCAPS_BLENDTEXTUREALPHA;
            } else {
                caps.TextureOpCaps &= ~DWORD(D3DTEXOPCAPS_BLENDTEXTUREALPHA);
            }
        });
        if (!real.IsValid()) {
            // GTEST_SKIP leaves the whole test, so rows after the first one without a renderer are
            // not tried either.
            GTEST_SKIP() << real.Error();
        }
        NiD3DDefaultShader* shader = real.Renderer()->GetDefaultShader();
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetDecalBlendCapability(), c.decalBlend);
        EXPECT_EQ(NiD3DShaderPass::GetMaxSimultaneousTextures(), c.textures) << "the limits come from the caps";

        NiSourceTexturePtr texture = EffectTexture();
        NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
        texturing->SetApplyMode(NiTexturingProperty::ApplyMode(c.applyMode));
        if (c.base) {
            texturing->SetBaseMap(MapOf(texture));
        }
        // Decals take consecutive map slots starting at DECAL_BASE; two decals use DECAL_BASE and
        // DECAL_BASE + 1.
        for (uint32_t d = 0; d < c.decals; ++d) {
            texturing->SetMap(NiTexturingProperty::DECAL_BASE + d, MapOf(texture));
        }
        if (c.glow) {
            texturing->SetMap(NiTexturingProperty::GLOW_INDEX, MapOf(texture));
        }
        NiPropertyStatePtr properties = new NiPropertyState();
        properties->SetProperty(texturing);
        // A fog property is attached in every row and merely switched off where the row has no
        // fog, so the fog rows differ in the switch alone.
        NiPointer<NiFogProperty> fog = new NiFogProperty();
        fog->SetFog(c.fog);
        properties->SetProperty(fog);

        // Holds a reference to each effect for as long as the row runs. Shadows and the
        // environment map go in here as well, despite the name.
        std::vector<NiPointer<NiTextureEffect>> lights;
        NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
        for (uint32_t l = 0; l < c.projectedLights; ++l) {
            NiPointer<NiTextureEffect> light = new NiTextureEffect();
            light->SetEffectTexture(texture);
            light->SetTextureType(NiDynamicEffect::PROJECTED_LIGHT);
            effects->AddEffect(light);
            lights.push_back(light);
        }
        for (uint32_t l = 0; l < c.shadows; ++l) {
            NiPointer<NiTextureEffect> shadow = new NiTextureEffect();
            shadow->SetEffectTexture(texture);
            shadow->SetTextureType(NiDynamicEffect::PROJECTED_SHADOW);
            effects->AddEffect(shadow);
            lights.push_back(shadow);
        }
        if (c.environment) {
            NiPointer<NiTextureEffect> environment = new NiTextureEffect();
            environment->SetEffectTexture(texture);
            environment->SetTextureType(NiDynamicEffect::ENVIRONMENT_MAP);
            environment->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
            effects->AddEffect(environment);
            lights.push_back(environment);
        }

        auto buffer = std::make_unique<NiDX9GeometryBufferData>();
        // Puts 2 into the texture-set field of the flags. BuildPasses gets no geometry here, so
        // the buffer data is its source for this number.
        buffer->SetFlags(2u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
        // 0 means success. Asserting it here keeps a failed build from being reported as a
        // puzzling layout mismatch.
        ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
        EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::PROJ_LIGHTS), c.projectedLights);
        EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::PROJ_SHADOWS), c.shadows);
        EXPECT_EQ(DescribePasses(*shader), c.expected);
        // Lets the passes go while the renderer, the texture and the properties they were built
        // from still exist; those locals are destroyed at the end of the row.
        shader->ReleasePasses();
    }
}

TEST(NiD3DDefaultShader, PassesBuiltAgainAfterAReleaseAreTheSame)
{
    // A two-pass build leaves two slots behind; the next builds (one pass, then two) must not take
    // their first pass for an added, blending one.
    RealRenderer real([](D3DCAPS9& caps) { caps.MaxSimultaneousTextures = 2; });
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiD3DDefaultShader* shader = real.Renderer()->GetDefaultShader();
    NiSourceTexturePtr texture = EffectTexture();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(texture));
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);
    NiPointer<NiDynamicEffectState> none = new NiDynamicEffectState();
    NiPointer<NiTexturingProperty> glowing = new NiTexturingProperty();
    glowing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    glowing->SetBaseMap(MapOf(texture));
    glowing->SetMap(NiTexturingProperty::GLOW_INDEX, MapOf(texture));
    NiPropertyStatePtr glowingProperties = new NiPropertyState();
    glowingProperties->SetProperty(glowing);
    auto buffer = std::make_unique<NiDX9GeometryBufferData>();
    buffer->SetFlags(1u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);

    // Two-pass and one-pass builds alternate, so each build after the first follows one with a
    // different number of passes. Both changes, growing and shrinking, happen more than once on
    // the same shader.
    const struct {
        NiPropertyState* properties;
        const char* expected;
    } builds[] = {
        {glowingProperties, "T.SEL1 | [2,2] T.SEL1"},
        {properties, "T.SEL1"},
        {glowingProperties, "T.SEL1 | [2,2] T.SEL1"},
        {properties, "T.SEL1"},
    };
    for (const auto& build : builds) {
        // Releasing before the build also clears whatever the shader held when the loop began.
        shader->ReleasePasses();
        ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), build.properties, none), 0);
        EXPECT_EQ(DescribePasses(*shader), build.expected);
        // The first pass may have no state list at all, which passes as well. What must not appear
        // is a destination blend factor left over from an earlier adding pass.
        const NiD3DRenderStateList* first = shader->GetPass(0)->GetRenderStateList();
        DWORD value = 0;
        bool saved = false;
        EXPECT_FALSE(first && first->GetRenderState(D3DRS_DESTBLEND, value, saved))
            << "the first pass blends as its properties say";
    }
    shader->ReleasePasses();
}

// Expects three passes: the light alone, then base and detail multiplied in, then the shadow. The
// second pass already uses both textures the device allows, so the shadow cannot be added to it.
TEST(NiD3DDefaultShader, AShadowThatFindsTheBasePassFullGetsAPassOfItsOwn)
{
    // Two textures: a projected light takes the first pass, base and detail fill the darkening pass
    // the shadow would join.
    RealRenderer real([](D3DCAPS9& caps) { caps.MaxSimultaneousTextures = 2; });
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiD3DDefaultShader* shader = real.Renderer()->GetDefaultShader();
    NiSourceTexturePtr texture = EffectTexture();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(texture));
    texturing->SetMap(NiTexturingProperty::DETAIL_INDEX, MapOf(texture));
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
    std::vector<NiPointer<NiTextureEffect>> kept;
    // One effect of each type, both kept in the vector so that they outlive the build. The same
    // texture serves both, since only the layout matters.
    for (auto type : {NiDynamicEffect::PROJECTED_LIGHT, NiDynamicEffect::PROJECTED_SHADOW}) {
        kept.push_back(new NiTextureEffect());
        kept.back()->SetEffectTexture(texture);
        kept.back()->SetTextureType(type);
        effects->AddEffect(kept.back());
    }
    auto buffer = std::make_unique<NiDX9GeometryBufferData>();
    buffer->SetFlags(2u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
    ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
    const std::string passes = DescribePasses(*shader);
    EXPECT_EQ(shader->GetPassCount(), 3u) << passes;
    // Cuts the text at the last separator, so only the final pass is compared: a multiplying pass
    // with the shadow's single stage. The full text is printed on failure to show where the shadow
    // went instead.
    EXPECT_EQ(passes.substr(passes.rfind('|')), "| [1,3] T.SEL1") << passes;
    shader->ReleasePasses();
}

// Uses the layout of the table's fog row with several passes: two lights, the third light added,
// the base map multiplied in, and a last pass that adds the fog colour. Here the fog states of
// each pass are checked rather than the stages.
TEST(NiD3DDefaultShader, FogStepFogsThePassesThatTheBlendsLetThrough)
{
    RealRenderer real([](D3DCAPS9& caps) { caps.MaxSimultaneousTextures = 2; });
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiD3DDefaultShader* shader = real.Renderer()->GetDefaultShader();
    NiSourceTexturePtr texture = EffectTexture();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(texture));
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);
    NiPointer<NiFogProperty> fog = new NiFogProperty();
    fog->SetFog(true);
    properties->SetProperty(fog);
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
    std::vector<NiPointer<NiTextureEffect>> lights;
    // No texture type is set, so the effects keep the one they are created with. The four passes
    // asserted below depend on that type being a projected light.
    for (int l = 0; l < 3; ++l) {
        lights.push_back(new NiTextureEffect());
        lights.back()->SetEffectTexture(texture);
        effects->AddEffect(lights.back());
    }
    auto buffer = std::make_unique<NiDX9GeometryBufferData>();
    buffer->SetFlags(1u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
    ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
    ASSERT_EQ(shader->GetPassCount(), 4u);
    // (ONE, ONE) is fogged; (ZERO, SRCCOLOR) takes the fog off every earlier pass and keeps its own.
    const bool fogged[] = {false, false, true, true};
    // The state in the pass's list must agree with what IsPassFogged reports, and it must be
    // present even where it is FALSE, so that fog left on by an earlier draw cannot leak into the
    // pass.
    for (uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(shader->IsPassFogged(p), fogged[p]) << "pass " << p;
        DWORD value = 0;
        bool saved = false;
        ASSERT_TRUE(shader->GetPass(p)->GetRenderStateList()->GetRenderState(D3DRS_FOGENABLE, value, saved));
        EXPECT_EQ(value, DWORD(fogged[p])) << "pass " << p;
    }
    DWORD color = 0;
    bool saved = false;
    // Fogging the multiplying pass towards black scales its colour by the part of the object the
    // fog leaves visible, and the multiplication carries this over to everything drawn before.
    // With a quarter fog, 0.75 of the light and base colour remains, which is why passes 0 and 1
    // go without fog.
    ASSERT_TRUE(shader->GetPass(2)->GetRenderStateList()->GetRenderState(D3DRS_FOGCOLOR, color, saved));
    EXPECT_EQ(color, 0xFF000000u) << "fogged passes fade to black";
    // Only this last pass uses the real fog colour. Had the earlier passes used it too, it would
    // be multiplied or added more than once.
    ASSERT_TRUE(shader->GetPass(3)->GetRenderStateList()->GetRenderState(D3DRS_FOGCOLOR, color, saved));
    EXPECT_EQ(color, real.Renderer()->GetRenderState()->GetFogColor()) << "the last pass adds the fog colour";

    // Missing inputs build nothing.
    shader->ReleasePasses();
    // A null buffer and null properties are each tried alone with the other inputs valid. The
    // passes were released just before, so the count of 0 shows that neither failed call left a
    // partial pass behind.
    EXPECT_EQ(shader->BuildPasses(nullptr, nullptr, properties, effects), NiD3DDefaultShader::BUILD_FAILED);
    EXPECT_EQ(shader->BuildPasses(nullptr, buffer.get(), nullptr, effects), NiD3DDefaultShader::BUILD_FAILED);
    EXPECT_EQ(shader->GetPassCount(), 0u);
}

// The shader sorts the effects of a state into lists and keeps them for later builds with the same
// state. This test pins down when those lists are read again, using one effect that counts as a
// plain light and three that must not.
TEST(NiD3DDefaultShader, EffectListsAreRefilledForANewStateAndAfterTheFrameStart)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiD3DDefaultShader* shader = real.Renderer()->GetDefaultShader();
    NiSourceTexturePtr texture = EffectTexture();
    NiPointer<NiTextureEffect> light = new NiTextureEffect();
    light->SetEffectTexture(texture);
    NiPointer<NiTextureEffect> off = new NiTextureEffect();
    off->SetEffectTexture(texture);
    // Switched off, this effect must be missing from the lists although it has a texture.
    off->SetSwitch(false);
    NiPointer<NiTextureEffect> clipped = new NiTextureEffect();
    clipped->SetEffectTexture(texture);
    // The clipping plane moves the effect to the clipped list; it must not be counted in both.
    clipped->SetClippingPlaneEnable(true);
    NiPointer<NiTextureEffect> bare = new NiTextureEffect(); // no texture
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
    for (NiTextureEffect* effect : {light.Get(), off.Get(), clipped.Get(), bare.Get()}) {
        effects->AddEffect(effect);
    }
    NiPropertyStatePtr properties = new NiPropertyState();
    auto buffer = std::make_unique<NiDX9GeometryBufferData>();
    ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
    EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::PROJ_LIGHTS), 1u) << "switched on, with a texture";
    EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::CLIPPED_PROJ_LIGHTS), 1u);

    // The same state is not read again, until the frame starts.
    effects->RemoveEffect(light);
    shader->ReleasePasses();
    ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
    // The light is gone from the state but still counted: ReleasePasses drops the passes, not the
    // effect lists.
    EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::PROJ_LIGHTS), 1u);
    // BeginFrame is what makes the lists stale. The steps are otherwise the same as in the build
    // before, so the change from 1 to 0 can come from nothing else.
    shader->BeginFrame();
    shader->ReleasePasses();
    ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
    EXPECT_EQ(shader->GetEffectCount(NiD3DDefaultShader::PROJ_LIGHTS), 0u);
    shader->ReleasePasses();
}

// Follows one texture from a file on disk to the pixels on screen, with no shader or material
// assigned to the shape, so that the renderer's default has to draw it.
TEST(NiD3DDefaultShader, ATexturedQuadWithoutAShaderOfItsOwnIsDrawnAndReadsBack)
{
    ScopedRegistry registry;
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    // 2x2 true colour, top-down: red, green / blue, white.
    test::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.depth = 24;
    // Bit 5 of the TGA descriptor marks the first row as the top one. Without it the rows would be
    // read bottom-up and red and green would trade places with blue and white.
    tga.descriptor = 0x20;
    const uint32_t texels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (uint32_t texel : texels) {
        // TGA stores blue first, so the low byte goes in first: 0xFF0000 is written as 00 00 FF.
        tga.pixels.insert(tga.pixels.end(), {uint8_t(texel), uint8_t(texel >> 8), uint8_t(texel >> 16)});
    }
    test::TempDir dir;
    const std::vector<uint8_t> bytes = tga.Bytes();
    const std::string path = dir.WriteFile("quad.tga", bytes.data(), bytes.size()).string();
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str(), test::Prefs(6, 3, kMipNo));
    ASSERT_NE(texture, nullptr);

    // The quad at x = 5 fills the test camera's view; screen right is +y, screen up is +z.
    auto* vertices = test::EngineArray<NiPoint3>({{5, -1, -1}, {5, -1, 1}, {5, 1, -1}, {5, 1, 1}});
    // u grows with world y and v falls with world z, so the picture stands upright: vertex 0 at
    // (y, z) = (-1, -1) is the lower left corner and gets (0, 1).
    auto* uvs = test::EngineArray<NiPoint2>({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3});
    NiPointer<NiTriShape> quad =
        new NiTriShape(new NiTriShapeData(4, vertices, nullptr, nullptr, uvs, 1, 0, 2, indices));
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    auto* base = MapOf(texture);
    // Each texel is stretched over a quarter of the view. Nearest filtering keeps the quarters in
    // pure colours, which the exact comparisons below need.
    base->SetFilterMode(NiTexturingProperty::FILTER_NEAREST);
    texturing->SetBaseMap(base);
    NiPointer<NiStencilProperty> stencil = new NiStencilProperty();
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH); // whatever the winding
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);
    properties->SetProperty(stencil);
    // Gives the shape its property state directly, since it hangs under no node that would pass
    // one down.
    quad->UpdatePropertiesDownward(properties);

    ASSERT_TRUE(test::BeginTestFrame(*real.Renderer(), NiColorRGBA(0, 0, 0, 1)));
    real.Renderer()->RenderShape(quad);
    ASSERT_TRUE(test::EndTestFrame(*real.Renderer()));
    NiPixelDataPtr pixels = real.Renderer()->TakeScreenShot(nullptr);
    ASSERT_NE(pixels, nullptr);
    // Each sample lies well inside a different quarter, away from the edges where two texels meet.
    // The order matches the file: upper left, upper right, lower left, lower right.
    EXPECT_EQ(test::RgbAt(*pixels, 64, 64), texels[0]);
    EXPECT_EQ(test::RgbAt(*pixels, 192, 64), texels[1]);
    EXPECT_EQ(test::RgbAt(*pixels, 64, 192), texels[2]);
    EXPECT_EQ(test::RgbAt(*pixels, 192, 192), texels[3]);
}

// The bone limit belongs to the default shader, not to the shape or the renderer. The same skinned
// shape is drawn directly, in a batch and with another shader, and the draw calls are counted each
// time.
TEST(NiD3DDefaultShader, APartitionWithMoreBonesThanTheDeviceBlendsIsSkipped)
{
    ScopedRegistry registry;
    RealRenderer real([](D3DCAPS9& caps) { caps.MaxVertexBlendMatrices = 4; });
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer& renderer = *real.Renderer();
    // Triangle 1 is moved by bones 0-4 (two per vertex), triangle 2 by bone 5 alone: a partition of
    // five bones and one of one.
    auto* vertices =
        test::EngineArray<NiPoint3>({{5, -1, -1}, {5, -1, 1}, {5, 1, -1}, {5, 1, 1}, {5, 0, 1}, {5, 1, 0}});
    auto* colors = test::EngineArray<NiColorRGBA>(6, NiColorRGBA(1, 0, 0, 1));
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 3, 4, 5});
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(6, vertices, nullptr, colors, nullptr, 0, 0, 2, indices));
    NiPointer<NiNode> root = new NiNode();
    std::vector<NiPointer<NiNode>> boneNodes;
    NiAVObject* bones[6];
    for (int b = 0; b < 6; ++b) {
        boneNodes.push_back(new NiNode());
        bones[b] = boneNodes.back();
    }
    NiPointer<NiSkinData> skinData = new NiSkinData(6, NiTransform());
    // Each entry is a vertex index and a weight, and the weights of a vertex add up to 1: vertex 0
    // takes 0.5 from bone 0 and 0.5 from bone 1, vertex 1 the same from bones 2 and 3, and vertex
    // 2 takes 1.0 from bone 4.
    const NiSkinData::BoneVertData v0[1] = {{0, 0.5f}};
    const NiSkinData::BoneVertData v0b[1] = {{0, 0.5f}};
    const NiSkinData::BoneVertData v1[1] = {{1, 0.5f}};
    const NiSkinData::BoneVertData v1b[1] = {{1, 0.5f}};
    const NiSkinData::BoneVertData v2[1] = {{2, 1.0f}};
    const NiSkinData::BoneVertData rest[3] = {{3, 1.0f}, {4, 1.0f}, {5, 1.0f}};
    skinData->SetBoneVertData(0, 1, v0);
    skinData->SetBoneVertData(1, 1, v0b);
    skinData->SetBoneVertData(2, 1, v1);
    skinData->SetBoneVertData(3, 1, v1b);
    skinData->SetBoneVertData(4, 1, v2);
    // Bone 5 alone moves vertices 3 to 5, so the second triangle shares no bone with the first.
    skinData->SetBoneVertData(5, 3, rest);
    NiPointer<NiSkinInstance> skin = new NiSkinInstance(skinData, root, bones);
    NiPointer<NiSkinPartition> partition = new NiSkinPartition();
    // The 5 and the 2 fit the first triangle, which has five bones and at most two per vertex. All
    // six bones do not fit into one partition of five, so the triangles end up apart.
    ASSERT_TRUE(
        partition->MakePartitions(static_cast<NiTriBasedGeomData*>(shape->GetModelData()), skinData, 5, 2, false));
    ASSERT_EQ(partition->GetPartitionCount(), 2u);
    // Takes the larger of the two bone counts, so the test does not care which partition comes
    // first.
    ASSERT_EQ(std::max(partition->GetPartitions()[0].m_usBones, partition->GetPartitions()[1].m_usBones), 5u);
    skin->SetSkinPartition(partition);
    shape->SetSkinInstance(skin);
    ASSERT_EQ(renderer.GetMaxVertexBlendMatrices(), 4u);

    // Draws the shape in a frame of its own and returns its number of indexed draws. The log is
    // cleared after the frame begins and read before it ends, so draws made by the frame handling
    // are not counted. It uses EXPECT because ASSERT cannot return from a function that yields a
    // value.
    auto draws = [&] {
        EXPECT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0, 0, 0, 1)));
        real.Device()->Log().Clear();
        renderer.RenderShape(shape);
        const size_t count = real.Device()->Log().Calls("DrawIndexedPrimitive").size();
        EXPECT_TRUE(test::EndTestFrame(renderer));
        return count;
    };
    // With a limit of 4, the partition of five bones is left out and the one with a single bone is
    // drawn.
    EXPECT_EQ(draws(), 1u) << "the default shader draws only the partition it can blend";

    ASSERT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0, 0, 0, 1)));
    renderer.BeginBatch(nullptr, nullptr);
    renderer.AddToBatch(shape);
    EXPECT_EQ(renderer.GetBatchShader(), renderer.GetDefaultShader());
    // Both partitions enter the batch; the one with too many bones is dropped only when EndBatch
    // draws. The log is cleared in between, so the single draw comes from EndBatch.
    EXPECT_EQ(renderer.GetBatchEntryCount(), 2u);
    real.Device()->Log().Clear();
    renderer.EndBatch();
    EXPECT_EQ(real.Device()->Log().Calls("DrawIndexedPrimitive").size(), 1u) << "a batch skips it too";
    ASSERT_TRUE(test::EndTestFrame(renderer));

    // This shader does no bone blending of its own, and the renderer must not apply the default
    // shader's limit on its behalf, so both partitions are drawn.
    NiPointer<test::VertexColorShader> own = new test::VertexColorShader();
    ASSERT_TRUE(own->Initialize());
    test::DrawWith(shape, own);
    EXPECT_EQ(draws(), 2u) << "a shader of its own draws both";
}

// The error shader picks a bright colour and a small offset for each draw. The test reads both
// back from the shader, checks their ranges and compares the colour with the pixel on screen.
TEST(NiDX9ErrorShader, DrawsInANewOpaqueColourAndShakesTheObject)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer& renderer = *real.Renderer();
    auto* shader = As<NiDX9ErrorShader>(renderer.GetErrorShader());
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(static_cast<const char*>(shader->GetName()), "NiDX9ErrorShader");
    EXPECT_TRUE(shader->IsDefaultImplementation());
    ASSERT_NE(shader->GetVertexDeclaration(), nullptr) << "positions only";

    auto* vertices = test::EngineArray<NiPoint3>({{5, -1, -1}, {5, -1, 1}, {5, 1, -1}, {5, 1, 1}});
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3, 2, 1, 0, 3, 1, 2}); // both windings
    NiPointer<NiTriShape> quad =
        new NiTriShape(new NiTriShapeData(4, vertices, nullptr, nullptr, nullptr, 0, 0, 4, indices));
    // Computes the world bound and world transform that the checks below read; the radius is the
    // scale for the allowed shake.
    quad->Update(0.0f);
    const float radius = quad->GetWorldBound().GetRadius();
    // The corners lie about 1.41 from the centre, so a radius of 1 or less would mean the bound is
    // not up to date and the shake limit below would be meaningless.
    ASSERT_GT(radius, 1.0f);
    test::DrawWith(quad, shader);

    std::vector<uint32_t> colors;
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0, 0, 0, 1)));
        renderer.RenderShape(quad);
        ASSERT_TRUE(test::EndTestFrame(renderer));
        const uint32_t color = shader->GetLastColor();
        colors.push_back(color);
        EXPECT_EQ(color >> 24, 0xFFu) << "opaque";
        // Walks the blue, green and red bytes. At 128 or more in each, the object cannot be
        // mistaken for the black background.
        for (int shift : {0, 8, 16}) {
            EXPECT_GE((color >> shift) & 0xFF, 128u) << "frame " << frame;
        }
        const NiPoint3 moved = shader->GetLastTransform().m_Translate - quad->GetWorldTransform().m_Translate;
        for (float axis : {moved.x, moved.y, moved.z}) {
            // The offset may reach a tenth of the radius along each axis, about 0.14 here. The
            // small extra term allows for rounding in the subtraction.
            EXPECT_LE(std::fabs(axis), 0.1f * radius + 1e-5f) << "frame " << frame;
        }
        NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
        ASSERT_NE(pixels, nullptr);
        // The quad reaches 1 unit to each side of the centre, so the largest shake still leaves
        // the middle pixel covered. The mask removes the alpha byte, which the screen value does
        // not carry.
        EXPECT_EQ(test::RgbAt(*pixels, 128, 128), color & 0xFFFFFF) << "frame " << frame;
    }
    std::sort(colors.begin(), colors.end());
    // unique only removes neighbours that are equal, hence the sort before it. More than one
    // distinct colour in six frames is enough, so a chance repeat does not fail the test.
    EXPECT_GT(std::unique(colors.begin(), colors.end()) - colors.begin(), 1) << "a new colour on every draw";

    // The two inputs give both ends of the channel range, 128 and 255, the same lower bound that
    // the frames are checked against.
    EXPECT_EQ(NiDX9ErrorShader::ChannelFrom(0), 128u);
    EXPECT_EQ(NiDX9ErrorShader::ChannelFrom(32767), 255u);
}

// Checks the links a new renderer sets up between itself, its shaders, its default material and
// the static renderer pointers, then destroys it and checks that each side has let go.
TEST(NiDX9Renderer, StartsWithItsDefaultShaderErrorShaderAndMaterialAndLetsThemGo)
{
    ScopedRegistry registry;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    // The counted pointer keeps the shader alive past the renderer, so its state can still be
    // inspected after Destroy. The material below is held for the same reason, and the raw pointer
    // to it relies on that reference.
    NiPointer<NiD3DDefaultShader> shader = renderer->GetDefaultShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_TRUE(renderer->IsShaderRegistered(shader));
    EXPECT_NE(As<NiDX9ErrorShader>(renderer->GetErrorShader()), nullptr);
    NiMaterialPtr material = renderer->GetRendererDefaultMaterial();
    auto* single = As<NiSingleShaderMaterial>(material.Get());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetShader(), shader.Get());
    EXPECT_TRUE(single->GetKeepShader());
    EXPECT_EQ(renderer->GetDefaultMaterial(), material.Get()) << "no engine default material in this program";
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(3, test::EngineArray<NiPoint3>({{5, 0, 0}, {5, 0, 1}, {5, 1, 0}}), nullptr,
                                          nullptr, nullptr, 0, 0, 1, test::EngineArray<uint16_t>({0, 1, 2})));
    // Skin, properties and effects are null: the single-shader material must hand out its shader
    // without looking at them.
    NiShaderPtr drawing =
        material->GetCurrentShader(shape, nullptr, nullptr, nullptr, NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    EXPECT_EQ(drawing.Get(), shader.Get()) << "the default material draws with the default shader";

    EXPECT_EQ(NiD3DShaderBinding::GetAttachedRenderer(), renderer);
    EXPECT_EQ(NiD3DShaderPass::GetD3DRenderer(), renderer);
    // Created by the test and not by the renderer, so it shows that shutdown also reaches programs
    // that outside code still holds.
    NiPointer<NiD3DVertexShader> program = new NiD3DVertexShader(renderer);
    EXPECT_EQ(program->GetD3DDevice(), renderer->GetD3DDevice());

    // The local renderer pointer must not be used after this; the remaining checks go through the
    // statics and the objects held by reference.
    real.Destroy();
    EXPECT_EQ(NiD3DShaderBinding::GetAttachedRenderer(), nullptr);
    EXPECT_EQ(NiD3DShaderPass::GetD3DRenderer(), nullptr);
    EXPECT_EQ(program->GetD3DRenderer(), nullptr) << "programs let the device go";
    EXPECT_EQ(program->GetD3DDevice(), nullptr);
    EXPECT_EQ(shader->GetD3DRenderer(), nullptr);
    EXPECT_EQ(single->GetShader(), nullptr) << "the material dropped its shader";
}

// Checks the stage that cuts a projected light or shadow off at its clipping plane. Its texture
// coordinate is computed by hand from the view matrix and the stage's own transform, then compared
// with the distance measured in world space.
TEST(NiD3DDefaultShader, AClippedLightsClipStageMeasuresTheDistanceFromItsPlane)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer& renderer = *real.Renderer();
    const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
    // The camera stands away from the origin, so a stage transform that ignored the view's
    // translation would give a wrong distance.
    renderer.SetCameraData(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                           NiPoint3(0.0f, 1.0f, 0.0f), frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    NiD3DDefaultShader* shader = renderer.GetDefaultShader();
    NiSourceTexturePtr texture = EffectTexture();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(MapOf(texture));
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);
    // The normal has length 1 (0.36 + 0.64), so the dot product minus the constant is a true
    // distance. For this plane and the point below: 0.6 * -1 + 0.8 * 5 - 2 = 1.4, which gives u =
    // 1.9 for a light and -0.9 for a shadow.
    const NiPlane plane(NiPoint3(0.0f, 0.6f, 0.8f), 2.0f);
    const NiPoint3 world(4.0f, -1.0f, 5.0f);

    for (uint32_t type : {uint32_t(NiDynamicEffect::PROJECTED_LIGHT), uint32_t(NiDynamicEffect::PROJECTED_SHADOW)}) {
        SCOPED_TRACE(type);
        NiPointer<NiTextureEffect> effect = new NiTextureEffect();
        effect->SetEffectTexture(texture);
        effect->SetTextureType(type);
        effect->SetClippingPlaneEnable(true);
        effect->SetModelClippingPlane(plane);
        // Derives the world clipping plane from the model one set above; the comparison below
        // reads the world plane.
        effect->Update(0.0f);
        NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
        effects->AddEffect(effect);
        auto buffer = std::make_unique<NiDX9GeometryBufferData>();
        buffer->SetFlags(1u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
        // Marks the shader's effect lists as stale, so the second round reads its own effect state
        // instead of reusing what the first round filled in.
        shader->BeginFrame();
        ASSERT_EQ(shader->BuildPasses(nullptr, buffer.get(), properties, effects), 0);
        const bool light = type == NiDynamicEffect::PROJECTED_LIGHT;
        EXPECT_EQ(DescribePasses(*shader), light ? "T.SEL1 T.MOD T.MOD" : "T.SEL1 | [1,3] T.SEL1 T.ADD");
        // A light goes ahead of the base map in the first pass, a shadow into a darkening pass
        // after it. In both cases stage 0 holds the projected texture and stage 1 the clip.
        const NiD3DPassStage* clip = shader->GetPass(light ? 0 : 1)->GetStage(1);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetTexture(), renderer.GetTwoTexelTexture());
        // The upper 16 bits select how coordinates are generated and the lower ones a coordinate
        // set, which is masked out here. Camera-space position as the input is why the check below
        // works with a point in camera space.
        EXPECT_EQ(clip->GetTexCoordIndex() & 0xFFFF0000u, DWORD(D3DTSS_TCI_CAMERASPACEPOSITION));

        // A world point seen from the camera: u is its signed distance from the plane plus one half
        // (negated for shadows).
        const D3DMATRIX& view = renderer.GetViewMatrix();
        float camera[3];
        for (int j = 0; j < 3; ++j) {
            // Direct3D multiplies row vectors from the left, so a coordinate sums down a column
            // and the translation sits in row 3.
            camera[j] = world.x * view.m[0][j] + world.y * view.m[1][j] + world.z * view.m[2][j] + view.m[3][j];
        }
        const D3DMATRIX& m = clip->GetTextureTransform();
        // Only the first column is needed, because the clip looks at u alone.
        const float u = camera[0] * m.m[0][0] + camera[1] * m.m[1][0] + camera[2] * m.m[2][0] + m.m[3][0];
        const NiPlane& worldPlane = effect->GetWorldClippingPlane();
        const float distance = worldPlane.GetNormal().Dot(world) - worldPlane.GetConstant();
        EXPECT_NEAR(u, (light ? distance : -distance) + 0.5f, 1e-4f);
        // At a distance of 0 a light and a shadow would both give 0.5 and the sign change would go
        // untested.
        EXPECT_NE(distance, 0.0f);
        shader->ReleasePasses();
    }
}
