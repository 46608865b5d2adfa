// Fixed-function lights over the recording device: which lights are lit, the ambient sum, the
// effect-state shortcut and Direct3D light index reuse.
#include "engine/dx9/NiDX9LightSlotManager.h"

#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using test::RS;

namespace {

// A device, its render-state manager and a light manager, the lights the test makes outliving it.
class LightFixture {
public:
    // The render-state manager is built from m_device, so m_device must stay declared before it.
    // The light manager is not made here, which lets a test create lights or clear the log first.
    LightFixture()
        : m_device(test::MakeDevice()),
          m_renderState(NiDX9RenderStateManager::Create(nullptr, m_device.Get(), test::CapsOf(m_device.Get()), true))
    {
    }
    // Releases the light manager, then the effect states, then the lights. The render-state
    // manager and the device are members destroyed after this body, so they are still alive while
    // the light manager shuts down.
    ~LightFixture()
    {
        m_lights.reset();  // before the engine lights it names
        m_states.clear();
        m_engineLights.clear();
    }

    // Creates the light manager on first use, and creating it writes render states. Tests that
    // count calls therefore call Lights() once before they clear the log.
    NiDX9LightSlotManager& Lights()
    {
        if (!m_lights) {
            m_lights = std::make_unique<NiDX9LightSlotManager>(m_renderState, m_device.Get());
        }
        return *m_lights;
    }
    test::RecordingDevice& Device() { return *m_device.Get(); }

    // The fixture keeps a reference to each light, so the returned raw pointer stays valid until
    // the fixture is destroyed.
    template <class T>
    T* Make(float dimmer = 1.0f)
    {
        NiPointer<T> light = new T();
        light->SetDimmer(dimmer);
        m_engineLights.push_back(light.Get());
        return light;
    }
    NiDX9RenderStateManager& RenderState() { return *m_renderState; }

    // An effect state of these lights, kept alive with the fixture: the manager recognises the state
    // of the previous object by its address, which a freed state could pass on to a new one.
    NiDynamicEffectState* StateOf(std::initializer_list<NiLight*> lights)
    {
        NiDynamicEffectStatePtr state = new NiDynamicEffectState();
        for (NiLight* light : lights) {
            state->AddEffect(light);
        }
        m_states.push_back(state);
        return state;
    }

    // The light indices the log shows enabled (value 1) or disabled (value 0).
    std::vector<int64_t> Enabled(int64_t value) const
    {
        // Indices come out in call order, so a test can also check the order in which lights were
        // switched.
        std::vector<int64_t> indices;
        for (const test::D3D9Call& call : m_device->Log().Calls("LightEnable")) {
            if (call.args[1] == value) {
                indices.push_back(call.args[0]);
            }
        }
        return indices;
    }

private:
    test::ComRef<test::RecordingDevice> m_device;
    NiDX9RenderStateManagerPtr m_renderState;
    std::vector<NiLightPtr> m_engineLights;
    std::vector<NiDynamicEffectStatePtr> m_states;
    std::unique_ptr<NiDX9LightSlotManager> m_lights;
};

// Reads the Direct3D index from the record that the light manager attaches as renderer data. A
// light without a record gives UINT32_MAX, which lies outside the index range. The cast holds only
// for renderer data set by the light manager.
uint32_t IndexOf(const NiLight* light)
{
    auto* record = static_cast<NiDX9LightSlotManager::LightRecord*>(light->GetRendererData());
    return record ? record->m_uiIndex : UINT32_MAX;
}

} // namespace

TEST(NiDX9LightSlotManager, CreationResetsLightingStates)
{
    LightFixture f;
    f.Device().Log().Clear();
    // This first call constructs the light manager, so the log holds exactly the writes of its
    // creation, in order.
    f.Lights();
    EXPECT_EQ(f.Device().Log().Texts(),
              (std::vector<std::string>{RS(D3DRS_AMBIENT, 0), RS(D3DRS_LIGHTING, FALSE),
                                        RS(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL),
                                        RS(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL),
                                        RS(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL)}));
}

TEST(NiDX9LightSlotManager, EightLightsAreLitAndAmbientLightsAfterThemStillCount)
{
    LightFixture f;
    NiDynamicEffectStatePtr state = new NiDynamicEffectState();
    std::vector<NiPointLight*> points;
    for (int i = 0; i < 9; ++i) {
        points.push_back(f.Make<NiPointLight>());
        state->AddEffect(points.back());
    }
    NiAmbientLight* ambient = f.Make<NiAmbientLight>();  // made last: listed after the nine
    ambient->SetAmbientColor(NiColor(0.5f, 0.25f, 1.0f));
    state->AddEffect(ambient);

    // Makes the manager now, so its creation writes are cleared from the log and do not mix with
    // those of SetState.
    f.Lights();
    f.Device().Log().Clear();
    f.Lights().SetState(state, nullptr, nullptr);
    EXPECT_EQ(f.Device().Log().Count("SetLight"), 8u);
    EXPECT_EQ(f.Enabled(TRUE).size(), 8u);
    EXPECT_EQ(f.Lights().GetEnabledCount(), 8u);
    EXPECT_EQ(points[8]->GetRendererData(), nullptr) << "the ninth light is not lit";
    // Channels are truncated when packed: 0.5 * 255 = 127.5 gives 7F, 0.25 * 255 = 63.75 gives 3F
    // and 1.0 gives FF, under an alpha of FF.
    EXPECT_EQ(f.Device().Log().Texts("SetRenderState").back(), RS(D3DRS_AMBIENT, 0xFF7F3FFF))
        << "the ambient light after the ninth still adds to the ambient colour";
}

TEST(NiDX9LightSlotManager, DimLightsAreSkipped)
{
    LightFixture f;
    // The cut-off lies between these two dimmers: 0.005 is skipped and 0.01 is still lit. The
    // third light has full dimmer, so only its switch can exclude it.
    NiPointLight* dim = f.Make<NiPointLight>(0.005f);
    NiPointLight* faint = f.Make<NiPointLight>(0.01f);
    NiPointLight* off = f.Make<NiPointLight>();
    off->SetSwitch(false);
    f.Lights();
    f.Device().Log().Clear();
    f.Lights().SetState(f.StateOf({dim, faint, off}), nullptr, nullptr);
    EXPECT_EQ(f.Device().Log().Count("SetLight"), 1u);
    EXPECT_EQ(dim->GetRendererData(), nullptr);
    EXPECT_NE(faint->GetRendererData(), nullptr);
    EXPECT_EQ(off->GetRendererData(), nullptr);
}

TEST(NiDX9LightSlotManager, ReplaceModeBaseTexturesTurnLightingOff)
{
    NiTexturingPropertyPtr replace = new NiTexturingProperty();
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(new NiPixelData(2, 2, NiPixelFormat::RGBA32));
    replace->SetFirstMapTexture(texture);
    replace->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    NiTexturingPropertyPtr modulate = new NiTexturingProperty();
    modulate->SetFirstMapTexture(texture);
    // Has the replace mode but no base texture, which shows that the mode alone does not turn
    // lighting off.
    NiTexturingPropertyPtr untextured = new NiTexturingProperty();
    untextured->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);

    struct Case {
        const char* what;
        NiTexturingProperty* texturing;
        uint16_t vertexColorFlags;
        DWORD lighting;
    };
    // Bit 0x0008 selects full lighting, and without it only emissive lighting applies. Bits 0x0010
    // and 0x0020 choose what vertex colours feed: emissive, or ambient and diffuse. So 0x0028 is
    // lit with ambient and diffuse taken from the vertices.
    const Case cases[] = {
        {"replace, lit vertex colours", replace, 0x0008, FALSE},
        {"replace, ambient and diffuse from vertex colours", replace, 0x0028, FALSE},
        {"modulate, lit", modulate, 0x0008, TRUE},
        {"replace mode without a texture", untextured, 0x0008, TRUE},
        {"emissive lighting, vertex colours as emissive", nullptr, 0x0010, FALSE},
        {"emissive lighting, vertex colours ignored", nullptr, 0x0000, TRUE},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so neither the lighting state nor a light record carries
        // over.
        LightFixture f;
        NiPointLight* light = f.Make<NiPointLight>();
        NiVertexColorPropertyPtr vertexColor = new NiVertexColorProperty();
        vertexColor->SetFlags(c.vertexColorFlags);
        // Creation leaves lighting FALSE, so a case expecting FALSE would pass without any work.
        // Lighting is first turned on with a different light, and the light under test still has
        // no record.
        f.Lights().SetState(f.StateOf({f.Make<NiPointLight>()}), nullptr, nullptr);  // lighting on first
        ASSERT_EQ(f.RenderState().GetRenderState(D3DRS_LIGHTING), DWORD(TRUE));
        f.Device().Log().Clear();
        f.Lights().SetState(f.StateOf({light}), c.texturing, vertexColor);
        EXPECT_EQ(f.RenderState().GetRenderState(D3DRS_LIGHTING), c.lighting) << c.what;
        if (c.lighting == FALSE) {
            EXPECT_EQ(f.Device().Log().Count("SetLight"), 0u) << c.what << ": no light work";
            EXPECT_EQ(light->GetRendererData(), nullptr) << c.what;
        }
    }
}

TEST(NiDX9LightSlotManager, MaterialSourcesFollowTheVertexColourSource)
{
    LightFixture f;
    NiPointLight* light = f.Make<NiPointLight>();
    // All three calls below pass this same state, so the material sources must follow the vertex
    // colour property even when the set of lights has not changed.
    NiDynamicEffectState* state = f.StateOf({light});
    NiVertexColorPropertyPtr vertexColor = new NiVertexColorProperty();
    f.Lights();
    f.Device().Log().Clear();
    vertexColor->SetFlags(0x0028);  // lit, ambient and diffuse from vertex colours
    f.Lights().SetState(state, nullptr, vertexColor);
    vertexColor->SetFlags(0x0018);  // lit, emissive from vertex colours
    f.Lights().SetState(state, nullptr, vertexColor);
    vertexColor->SetFlags(0x0000);  // emissive lighting, vertex colours ignored: back to the material
    f.Lights().SetState(state, nullptr, vertexColor);
    std::vector<std::string> sources;
    // SetState also writes other render states, so only the three material sources are collected.
    for (const test::D3D9Call& call : f.Device().Log().Calls("SetRenderState")) {
        if (call.args[0] == D3DRS_EMISSIVEMATERIALSOURCE || call.args[0] == D3DRS_AMBIENTMATERIALSOURCE ||
            call.args[0] == D3DRS_DIFFUSEMATERIALSOURCE) {
            sources.push_back(call.Text());
        }
    }
    // Only changes reach the device. The first step sends no emissive source because creation
    // already set it to the material. The second moves all three, and the last only has to move
    // emissive back.
    EXPECT_EQ(sources, (std::vector<std::string>{RS(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1),
                                                 RS(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1),
                                                 RS(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1),
                                                 RS(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL),
                                                 RS(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL),
                                                 RS(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL)}));
}

TEST(NiDX9LightSlotManager, TheSameEffectStateCostsNothingUntilLightsAreDisabled)
{
    LightFixture f;
    NiPointLight* a = f.Make<NiPointLight>();
    NiPointLight* b = f.Make<NiPointLight>();
    NiDynamicEffectState* state = f.StateOf({a, b});
    f.Lights().SetState(state, nullptr, nullptr);
    f.Device().Log().Clear();

    // The state is the one just applied, so the manager neither rebuilds nor enables any light.
    f.Lights().SetState(state, nullptr, nullptr);
    EXPECT_EQ(f.Device().Log().Count("LightEnable"), 0u);
    EXPECT_EQ(f.Device().Log().Count("SetLight"), 0u);

    f.Lights().DisableAllLights();
    EXPECT_EQ(f.Enabled(FALSE).size(), 2u);
    EXPECT_EQ(f.Lights().GetEnabledCount(), 0u);
    f.Device().Log().Clear();
    // DisableAllLights must also make the manager forget the last state. Otherwise this call would
    // take the shortcut and leave both lights off.
    f.Lights().SetState(state, nullptr, nullptr);
    // The order is part of the check: b is enabled before a, the reverse of the list given to
    // StateOf.
    EXPECT_EQ(f.Enabled(TRUE), (std::vector<int64_t>{IndexOf(b), IndexOf(a)}));
    EXPECT_EQ(f.Device().Log().Count("SetLight"), 0u) << "records are kept while the revisions stand";

    // Another object with only one of the lights: the other is disabled.
    f.Device().Log().Clear();
    // Light b is still enabled from the previous call, so it needs no LightEnable. Only a, which
    // is not in the new state, is switched off.
    f.Lights().SetState(f.StateOf({b}), nullptr, nullptr);
    EXPECT_EQ(f.Enabled(FALSE), (std::vector<int64_t>{IndexOf(a)}));
    EXPECT_TRUE(f.Enabled(TRUE).empty());

    // A changed light is rebuilt; the unchanged one is not.
    a->IncRevisionID();
    f.Device().Log().Clear();
    // The state differs from the last one applied, so its lights are examined again and the new
    // revision of a is noticed. The record of b is still current and is not sent.
    f.Lights().SetState(state, nullptr, nullptr);
    ASSERT_EQ(f.Device().Log().Count("SetLight"), 1u);
    EXPECT_EQ(f.Device().Log().Calls("SetLight")[0].args[0], IndexOf(a));
}

TEST(NiDX9LightSlotManager, LightRecordsFollowTheLightKind)
{
    LightFixture f;
    NiPointLight* point = f.Make<NiPointLight>(0.5f);
    point->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    point->SetConstantAttenuation(0.25f);
    point->SetQuadraticAttenuation(0.125f);
    point->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.0f));
    point->Update(0.0f);
    NiSpotLight* spot = f.Make<NiSpotLight>();
    spot->SetSpotAngle(45.0f);
    spot->SetSpotExponent(2.0f);
    spot->Update(0.0f);
    NiDirectionalLight* directional = f.Make<NiDirectionalLight>();
    directional->Update(0.0f);

    f.Lights();
    f.Device().Log().Clear();
    f.Lights().SetState(f.StateOf({point, spot, directional}), nullptr, nullptr);
    // The calls are expected in the order of the list, so index 0 is the point light, 1 the spot
    // light and 2 the directional light.
    const auto calls = f.Device().Log().Calls("SetLight");
    ASSERT_EQ(calls.size(), 3u);
    const D3DLIGHT9 p = calls[0].DataAs<D3DLIGHT9>().at(0);
    EXPECT_EQ(p.Type, D3DLIGHT_POINT);
    EXPECT_EQ(p.Position.x, 1.0f);
    EXPECT_EQ(p.Position.z, 3.0f);
    EXPECT_EQ(p.Attenuation0, 0.25f);
    // The test sets no linear attenuation, so this 1 comes from the light's default.
    EXPECT_EQ(p.Attenuation1, 1.0f);
    EXPECT_EQ(p.Attenuation2, 0.125f);
    // The square root of FLT_MAX is the largest range Direct3D 9 accepts, so distance is limited
    // by the attenuation factors alone.
    EXPECT_EQ(p.Range, std::sqrt(FLT_MAX));
    // Diffuse (1, 0.5, 0) times the dimmer 0.5 gives 0.5 and 0.25. Alpha is not scaled and stays
    // 1.
    EXPECT_EQ(p.Diffuse.r, 0.5f) << "scaled by the dimmer";
    EXPECT_EQ(p.Diffuse.g, 0.25f);
    EXPECT_EQ(p.Diffuse.a, 1.0f);
    const D3DLIGHT9 s = calls[1].DataAs<D3DLIGHT9>().at(0);
    EXPECT_EQ(s.Type, D3DLIGHT_SPOT);
    EXPECT_EQ(s.Theta, 0.0f);
    // Direct3D wants the full cone angle in radians, while the engine stores half of it in
    // degrees: 2 * 45 * pi / 180 = 45 * pi / 90. Theta 0 leaves no fully lit inner cone.
    EXPECT_FLOAT_EQ(s.Phi, 45.0f * 3.1415927f / 90.0f);
    EXPECT_EQ(s.Falloff, 2.0f);
    // The spot light was never rotated, so its direction is the engine's default, the positive x
    // axis.
    EXPECT_EQ(s.Direction.x, 1.0f);
    const D3DLIGHT9 d = calls[2].DataAs<D3DLIGHT9>().at(0);
    EXPECT_EQ(d.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(d.Direction.x, 1.0f);
}

TEST(NiDX9LightSlotManager, AllIndicesCanBeTakenAndAreReusedFromTheHint)
{
    LightFixture f;
    std::vector<NiPointLight*> lights;
    for (uint32_t i = 0; i < NiDX9LightSlotManager::MAX_LIGHT_INDICES; ++i) {
        lights.push_back(f.Make<NiPointLight>());
    }
    // Lights are applied in groups of eight because no more than eight are lit for one state. A
    // larger group would leave some lights without an index.
    for (size_t first = 0; first < lights.size(); first += 8) {
        f.Lights().SetState(f.StateOf({lights[first], lights[first + 1], lights[first + 2], lights[first + 3],
                                       lights[first + 4], lights[first + 5], lights[first + 6], lights[first + 7]}),
                            nullptr, nullptr);
    }
    EXPECT_EQ(f.Lights().GetLightCount(), NiDX9LightSlotManager::MAX_LIGHT_INDICES);
    EXPECT_EQ(IndexOf(lights[0]), 0u);
    EXPECT_EQ(IndexOf(lights[4095]), 4095u);
    // After index 4095 the hint returns to 0, so the next search begins at the start of the range.
    EXPECT_EQ(f.Lights().GetNextIndexHint(), 0u) << "the hint wrapped";

    NiPointLight* extra = f.Make<NiPointLight>();
    f.Lights().SetState(f.StateOf({extra}), nullptr, nullptr);
    EXPECT_EQ(extra->GetRendererData(), nullptr) << "no index left: not lit";

    // Index 100 is freed before 50, yet 50 is handed out first: the search goes upward from the
    // hint and ignores the order of removal.
    f.Lights().RemoveLight(lights[100]);
    f.Lights().RemoveLight(lights[50]);
    EXPECT_FALSE(f.Lights().IsIndexUsed(50));
    // Needs a new state object. The earlier one, in which this light got no index, was the last
    // applied and would be taken for unchanged.
    f.Lights().SetState(f.StateOf({extra}), nullptr, nullptr);
    EXPECT_EQ(IndexOf(extra), 50u) << "the first free index from the hint";
    NiPointLight* another = f.Make<NiPointLight>();
    f.Lights().SetState(f.StateOf({another}), nullptr, nullptr);
    // The search goes on after 50 and passes the used indices 51 to 99, so it finds 100 and leaves
    // the hint at 101.
    EXPECT_EQ(IndexOf(another), 100u);

    // Drops all records at once: the counts fall to 0, the lights lose their renderer data and the
    // indices become free.
    f.Lights().ReleaseAll();
    EXPECT_EQ(f.Lights().GetLightCount(), 0u);
    EXPECT_EQ(f.Lights().GetEnabledCount(), 0u);
    EXPECT_EQ(lights[7]->GetRendererData(), nullptr);
    EXPECT_FALSE(f.Lights().IsIndexUsed(4095));
    EXPECT_FALSE(f.Lights().IsIndexUsed(100));

    // Fresh lights continue from the hint, not from 0.
    NiPointLight* next = f.Make<NiPointLight>();
    f.Lights().Reset();
    f.Lights().SetState(f.StateOf({next}), nullptr, nullptr);
    // Neither ReleaseAll nor Reset moves the hint. It still stands at 101 although index 0 is free
    // as well.
    EXPECT_EQ(IndexOf(next), 101u);
}
