// The fragment shader built pass by pass as a fragment material builds it: what each sampler semantic
// binds at draw time, blending overrides against the object's own alpha states, programs and constant
// maps of passes, and the shadow-write shader's culling.
#include "TextureTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9ShadowWriteShader.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/math/NiTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::RealRenderer;

namespace {

// Each call makes a new texture object, so the tests can tell by pointer alone which one was
// bound. The pixels do not matter.
NiSourceTexturePtr SmallTexture()
{
    return NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(4, 4),
                                                test::Prefs(2, 2, NiTexture::FormatPrefs::MIPMAP_NO));
}

// The tests share a real renderer, a helper that makes a shader with one pass, and a helper that
// takes that shader through the start of a draw. Results are then read from the shader's pass or
// from the render state manager.
class FragmentShaderFixture : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // renderer that could not be created.
    void SetUp() override { ASSERT_TRUE(m_real.IsValid()) << m_real.Error(); }

    // A fresh shader with one pass, bound to the renderer.
    template <class Shader = NiDX9FragmentShader>
    NiPointer<Shader> MakeShader()
    {
        // The pass is added before EnsureInitialized, and its index must come back as 0. The tests
        // rely on that index when they add samplers, blending and programs.
        NiPointer<Shader> shader = new Shader(NiFragmentShaderInstanceDescriptor());
        uint32_t pass = 99;
        EXPECT_TRUE(shader->AddPass(pass));
        EXPECT_EQ(pass, 0u);
        EXPECT_TRUE(shader->EnsureInitialized());
        return shader;
    }

    // PreProcessPipeline, UpdateForDraw and the first pass's state set-up, as a draw runs them.
    template <class Shader>
    void BeginDraw(Shader& shader, NiPropertyState* properties, NiDynamicEffectState* effects)
    {
        // A default transform and bound are enough, since the checks look at textures and render
        // states and not at positions.
        const NiTransform world;
        const NiBound bound;
        // The steps keep the order of a real draw: a zero result here lets the draw go on,
        // UpdateForDraw follows, and FirstPass must report a pass before its state is set up. An
        // ASSERT in this helper leaves only the helper, so the calling test still runs its own
        // checks after a failure.
        ASSERT_EQ(shader.PreProcessPipeline(nullptr, nullptr, nullptr, properties, effects, world, bound), 0u);
        shader.UpdateForDraw(nullptr, nullptr, nullptr, properties, effects, world, bound);
        ASSERT_GT(shader.FirstPass(), 0u);
        shader.BeginPassState(nullptr, nullptr, nullptr, properties, effects, world, bound);
    }

    // The value comes from the renderer's state manager, through which the passes and properties
    // apply their states.
    DWORD State(D3DRENDERSTATETYPE state) const
    {
        return m_real.Renderer()->GetRenderState()->GetRenderState(state);
    }

    // As a fixture member the renderer outlives the local smart pointers of a test body, so
    // shaders and textures are released while it still exists.
    RealRenderer m_real;
};

} // namespace

// The object gets more textures than one semantic can name, each one distinct. Each case then asks
// for a single semantic and instance and checks which texture the draw put on the stage.
TEST_F(FragmentShaderFixture, SamplerSemanticsBindTheObjectsTexturesAtDrawTime)
{
    std::vector<NiSourceTexturePtr> standard;
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    // The loop includes PARALLAX_INDEX, so every standard slot up to it holds its own texture and
    // a semantic that picks a neighbouring slot is caught.
    for (uint32_t slot = 0; slot <= NiTexturingProperty::PARALLAX_INDEX; ++slot) {
        standard.push_back(SmallTexture());
        // The parallax slot takes its own map class, built here without a texture. That is why
        // SetTexture follows for all slots, though for the plain maps it only repeats the
        // constructor's texture.
        NiTexturingProperty::Map* map = slot == NiTexturingProperty::PARALLAX_INDEX
                                            ? new NiTexturingProperty::ParallaxMap()
                                            : new NiTexturingProperty::Map(standard.back(), 0);
        map->SetTexture(standard.back());
        texturing->SetMap(slot, map);
    }
    std::vector<NiSourceTexturePtr> decals = {SmallTexture(), SmallTexture()};
    for (uint32_t d = 0; d < decals.size(); ++d) {
        // Decals live in the same slots as the standard maps, counted from DECAL_BASE: decal 1 is
        // slot DECAL_BASE + 1.
        texturing->SetMap(NiTexturingProperty::DECAL_BASE + d, new NiTexturingProperty::Map(decals[d], 0));
    }
    std::vector<NiSourceTexturePtr> shaderMaps = {SmallTexture(), SmallTexture()};
    for (uint32_t s = 0; s < shaderMaps.size(); ++s) {
        // Shader maps are set by an index of their own, apart from the standard slots, and the
        // semantic "Shader" with instance 1 must find index 1.
        texturing->SetShaderMap(s, new NiTexturingProperty::ShaderMap(shaderMaps[s], 0, s));
    }
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(texturing);

    // Projected shadows: an inactive one, then two active ones.
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState();
    std::vector<NiPointer<NiTextureEffect>> kept;
    // The effect is kept in a list as well as added to the state, because the lambda returns a raw
    // texture pointer that must stay valid until the cases are compared.
    auto addEffect = [&](uint32_t type, bool on) {
        NiPointer<NiTextureEffect> effect = new NiTextureEffect();
        effect->SetEffectTexture(SmallTexture());
        effect->SetTextureType(type);
        effect->SetSwitch(on);
        effects->AddEffect(effect);
        kept.push_back(effect);
        return effect->GetEffectTexture();
    };
    // The inactive shadow comes first on purpose. Instances count only active effects, so
    // "ProjectedShadow" 1 is the third one added; if the inactive one counted, it would be the
    // second.
    addEffect(NiDynamicEffect::PROJECTED_SHADOW, false);
    addEffect(NiDynamicEffect::PROJECTED_SHADOW, true);
    NiTexture* thirdShadow = addEffect(NiDynamicEffect::PROJECTED_SHADOW, true);
    NiTexture* light = addEffect(NiDynamicEffect::PROJECTED_LIGHT, true);
    NiTexture* environment = addEffect(NiDynamicEffect::ENVIRONMENT_MAP, true);
    NiTexture* fogMap = addEffect(NiDynamicEffect::FOG_MAP, true);

    // accepted is the answer of AddPassSampler, and bound is what the stage holds once a draw has
    // begun. The two are separate: a known semantic with nothing to bind is accepted and leaves
    // the stage empty.
    struct Case {
        const char* semantic;
        uint32_t instance;
        bool accepted;
        NiTexture* bound;
    };
    // The mixed spellings "parallax", "BASE" and "Glow" show that semantics are matched without
    // regard to case. Null rows cover an instance past the last texture or effect, and a semantic
    // with no source on this object.
    const Case cases[] = {
        {"parallax", 0, true, standard[NiTexturingProperty::PARALLAX_INDEX]},
        {"BASE", 0, true, standard[NiTexturingProperty::BASE_INDEX]},
        {"Glow", 0, true, standard[NiTexturingProperty::GLOW_INDEX]},
        {"Decal", 1, true, decals[1]},
        {"Decal", 2, true, nullptr},  // two decals only
        {"Shader", 1, true, shaderMaps[1]},
        {"Shader", 3, true, nullptr},  // two shader maps only
        {"ProjectedShadow", 1, true, thirdShadow},
        {"ProjectedLight", 0, true, light},
        {"ProjectedLight", 1, true, nullptr},
        {"EnvironmentMap", 0, true, environment},
        {"FogMap", 0, true, fogMap},
        {"PointShadow", 0, true, nullptr},  // no light casts a shadow
        {"Sparkle", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.semantic) + " " + std::to_string(c.instance));
        // A new shader for each case keeps the sampler at index 0 and the result on stage 0, with
        // nothing left from the case before.
        NiPointer<NiDX9FragmentShader> shader = MakeShader();
        uint32_t sampler = 99;
        EXPECT_EQ(shader->AddPassSampler(0, sampler, NiSharedString(c.semantic), c.instance), c.accepted);
        // The index is written even when the semantic is refused, because the stage has been added
        // by then.
        EXPECT_EQ(sampler, 0u);
        // AddPassSampler sees no properties or effects; they arrive only here, so the same shader
        // can serve objects with different textures.
        BeginDraw(*shader, properties, effects);
        NiD3DPassStage* stage = shader->GetPass(0)->GetStage(0);
        ASSERT_NE(stage, nullptr) << "an unknown semantic still leaves its stage";
        EXPECT_EQ(stage->GetTexture(), c.bound);
    }

    NiPointer<NiDX9FragmentShader> shader = MakeShader();
    uint32_t sampler = 0;
    EXPECT_FALSE(shader->AddPassSampler(1, sampler, NiSharedString("Base"), 0)) << "no such pass";
    EXPECT_TRUE(shader->AddPassSampler(0, sampler, NiSharedString("Base"), 0));
    // A second sampler on the same pass gets the next index: two stages, so index 1.
    EXPECT_TRUE(shader->AddPassSampler(0, sampler, NiSharedString("Dark"), 0));
    EXPECT_EQ(sampler, 1u) << "the pass's stage count - 1";

    // A pass with no free stage position refuses the sampler.
    const uint32_t blendStages = NiD3DShaderPass::GetMaxTextureBlendStages();
    const uint32_t textures = NiD3DShaderPass::GetMaxSimultaneousTextures();
    const uint32_t samplers = NiD3DShaderPass::GetMaxSamplers();
    // With the sampler limit at 2 and two stages already in the pass, the third sampler has no
    // place, and the count must stay at 2.
    NiD3DShaderPass::SetDeviceLimits(blendStages, textures, 2);
    EXPECT_FALSE(shader->AddPassSampler(0, sampler, NiSharedString("Detail"), 0));
    EXPECT_EQ(shader->GetPass(0)->GetStageCount(), 2u);
    // The checks above do not stop the test on failure, so this restore is reached either way and
    // later tests see the real limits.
    NiD3DShaderPass::SetDeviceLimits(blendStages, textures, samplers);
}

TEST_F(FragmentShaderFixture, PassBlendingOverridesOnlyWhatItIsAskedTo)
{
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    // The object's factors differ from those given to the pass (SRCALPHA and ONE), so each value
    // read after the draw shows whether it came from the object or from the pass.
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCCOLOR);
    NiPropertyStatePtr properties = new NiPropertyState();
    properties->SetProperty(alpha);

    // statesInPass is how many render states the pass itself records. A kept factor is not
    // recorded, which is what lets the object's value through.
    struct Case {
        const char* name;
        bool enable, keepSource, keepDestination;
        DWORD blendEnable, source, destination;
        uint32_t statesInPass;
    };
    // The enable state is always recorded, and each replaced factor adds one: "set both" gives 3
    // and "keep source" gives 2. The "off" row asks to replace both factors but records only 1,
    // since with blending off the factors are left alone.
    const Case cases[] = {
        {"keep both", true, true, true, TRUE, D3DBLEND_DESTCOLOR, D3DBLEND_INVSRCCOLOR, 1},
        {"set both", true, false, false, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 3},
        {"keep source", true, true, false, TRUE, D3DBLEND_DESTCOLOR, D3DBLEND_ONE, 2},
        {"off", false, false, false, FALSE, D3DBLEND_DESTCOLOR, D3DBLEND_INVSRCCOLOR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<NiDX9FragmentShader> shader = MakeShader();
        shader->SetConfigurationFlag(true);  // the object's property states apply first
        ASSERT_TRUE(shader->SetPassBlending(0, c.enable, c.keepSource, NiAlphaProperty::ALPHA_SRCALPHA,
                                            c.keepDestination, NiAlphaProperty::ALPHA_ONE));
        // Counted before the draw, so the number covers only what SetPassBlending stored in the
        // pass.
        EXPECT_EQ(shader->GetPass(0)->GetRenderStateList()->GetPlainCount(), c.statesInPass);
        BeginDraw(*shader, properties, nullptr);
        EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), c.blendEnable);
        EXPECT_EQ(State(D3DRS_SRCBLEND), c.source);
        EXPECT_EQ(State(D3DRS_DESTBLEND), c.destination);
    }
    NiPointer<NiDX9FragmentShader> shader = MakeShader();
    // The shader has only pass 0, so an index of 1 is refused.
    EXPECT_FALSE(shader->SetPassBlending(1, true, true, NiAlphaProperty::ALPHA_ONE, true, NiAlphaProperty::ALPHA_ONE));
}

TEST_F(FragmentShaderFixture, PassProgramsAndConstantMapsByKind)
{
    NiPointer<NiDX9FragmentShader> shader = MakeShader();
    EXPECT_TRUE(shader->IsPassConfigurable());
    // The map is created on the first request and stored in the pass, so a repeated request must
    // return the same pointer. Geometry programs have no map, and neither has a pass that does not
    // exist.
    NiShaderConstantMap* vertexMap = shader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_NE(vertexMap, nullptr);
    EXPECT_EQ(shader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_VERTEX), vertexMap) << "made once";
    EXPECT_EQ(shader->GetPass(0)->GetVertexConstantMap(), vertexMap);
    EXPECT_NE(shader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_PIXEL), nullptr);
    EXPECT_EQ(shader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_GEOMETRY), nullptr);
    EXPECT_EQ(shader->GetPassConstantMap(1, NiGPUProgram::PROGRAM_VERTEX), nullptr);

    const char vertexText[] = "vs_2_0\ndcl_position v0\nmov oPos, v0\n";
    const char pixelText[] = "ps_2_0\nmov oC0, c0\n";
    // The length is sizeof less one, which leaves the terminating zero of the literal out of the
    // assembler source.
    NiPointer<NiD3DVertexShader> vertex = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        vertexText, sizeof(vertexText) - 1, "v.vsh", "FragmentTestVertex", nullptr, nullptr, nullptr, 0, false);
    NiPointer<NiD3DPixelShader> pixel = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
        pixelText, sizeof(pixelText) - 1, "p.psh", "FragmentTestPixel", nullptr, nullptr);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(pixel, nullptr);
    // kind starts at 7 so that both answers, 1 for pixel and 0 for vertex, must really be written.
    // SetPassProgram works out the slot from the program itself; the caller does not name it.
    uint32_t kind = 7;
    EXPECT_TRUE(shader->SetPassProgram(0, pixel, kind));
    EXPECT_EQ(kind, 1u);
    EXPECT_TRUE(shader->SetPassProgram(0, vertex, kind));
    EXPECT_EQ(kind, 0u);
    // Both slots are read after the second call, which shows that setting the vertex program left
    // the pixel program in place.
    EXPECT_EQ(shader->GetPass(0)->GetVertexShader(), vertex);
    EXPECT_EQ(shader->GetPass(0)->GetPixelShader(), pixel);
    EXPECT_FALSE(shader->SetPassProgram(1, vertex, kind));

    // The declaration is made through the renderer and becomes the shader's.
    NiShaderDeclaration* declaration = shader->CreateDeclaration(3, 1);
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(shader->GetVertexDeclaration(), declaration);
}

TEST_F(FragmentShaderFixture, TheRendererMakesShadersWithACopyOfTheDescriptor)
{
    // The descriptor is a local of the caller. The shader keeps its own copy, so its descriptor
    // has another address but can still be cast to the fragment type.
    NiFragmentShaderInstanceDescriptor descriptor;
    NiPointer<NiShader> fragment = m_real.Renderer()->CreateFragmentShader(&descriptor);
    NiPointer<NiShader> shadow = m_real.Renderer()->CreateShadowWriteShader(&descriptor);
    ASSERT_NE(fragment, nullptr);
    ASSERT_NE(shadow, nullptr);
    // Comparing the type pointers demands exactly this class; a derived class would not pass.
    EXPECT_EQ(fragment->GetType(), &NiDX9FragmentShader::ms_kRTTI);
    EXPECT_EQ(shadow->GetType(), &NiDX9ShadowWriteShader::ms_kRTTI);
    EXPECT_NE(fragment->GetInstanceDescriptor(), &descriptor);
    EXPECT_NE(NiFragmentShaderInstanceDescriptor::Cast(fragment->GetInstanceDescriptor()), nullptr);
    EXPECT_FALSE(fragment->IsInitialized()) << "bound to the renderer only by Initialize";
    // Without a descriptor no shader is made.
    EXPECT_EQ(m_real.Renderer()->CreateFragmentShader(nullptr), nullptr);
}

TEST_F(FragmentShaderFixture, ShadowWritesCullOppositeToOrdinaryDrawing)
{
    NiDX9RenderStateManager* manager = m_real.Renderer()->GetRenderState();
    struct Case {
        NiStencilProperty::DrawMode mode;
        bool inverted;
        bool switchOn;
        DWORD expected;
    };
    // Take DRAW_CCW_OR_BOTH without reversal: ordinary drawing culls CW, as the row with the
    // switch off shows, so the shadow write culls CCW. Reversal swaps both answers, and DRAW_BOTH
    // culls nothing in either case.
    const Case cases[] = {
        {NiStencilProperty::DRAW_CCW_OR_BOTH, false, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CCW_OR_BOTH, true, true, D3DCULL_CW},
        {NiStencilProperty::DRAW_CCW, false, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_CW, false, true, D3DCULL_CW},
        {NiStencilProperty::DRAW_CW, true, true, D3DCULL_CCW},
        {NiStencilProperty::DRAW_BOTH, false, true, D3DCULL_NONE},
        {NiStencilProperty::DRAW_BOTH, true, true, D3DCULL_NONE},
        {NiStencilProperty::DRAW_CCW_OR_BOTH, false, false, D3DCULL_CW},  // as ordinary drawing culls
        {NiStencilProperty::DRAW_CW, true, false, D3DCULL_CW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.inverted ? " inverted" : "") + (c.switchOn ? "" : " switch off"));
        NiPointer<NiStencilProperty> stencil = new NiStencilProperty();
        stencil->SetDrawMode(c.mode);
        NiPropertyStatePtr properties = new NiPropertyState();
        properties->SetProperty(stencil);
        // Reversal and the switch belong to the manager and the renderer, not to the shader, so
        // both are set before the ordinary and the shadow drawing are compared.
        manager->SetCullReversal(c.inverted);
        m_real.Renderer()->SetShadowWriteCulling(c.switchOn);

        // Ordinary drawing of the same object, for comparison.
        manager->UpdateRenderState(properties);
        // The ordinary mode is copied now, because the shadow shader's draw below writes the same
        // render state in the same manager.
        const DWORD ordinary = manager->GetRenderState(D3DRS_CULLMODE);
        // The two modes can only differ when one side is culled and the switch is on. DRAW_BOTH
        // gives D3DCULL_NONE both times, and with the switch off the shadow write culls like
        // ordinary drawing.
        if (c.mode != NiStencilProperty::DRAW_BOTH && c.switchOn) {
            EXPECT_NE(ordinary, c.expected);
        }

        NiPointer<NiDX9ShadowWriteShader> shader = MakeShader<NiDX9ShadowWriteShader>();
        // The expected mode depends on the object's stencil property, so the shader is told to
        // apply the object's property states.
        shader->SetConfigurationFlag(true);
        BeginDraw(*shader, properties, nullptr);
        EXPECT_EQ(manager->GetRenderState(D3DRS_CULLMODE), c.expected);
    }
    // The last row leaves reversal on and the switch off, so both are put back.
    manager->SetCullReversal(false);
    m_real.Renderer()->SetShadowWriteCulling(true);
}
