/*
 * Turns an object's effect state and properties into fixed-function lighting on the device.
 * SetState picks the lighting switch and the material colour sources, then calls UpdateLights
 * unless the effect state and the lights-in-use flag are those of the last update. UpdateLights
 * marks the enabled lights as unused, walks the object's list to claim lights and refresh their
 * records, then disables what was not claimed and enables what is new. A light's record hangs in
 * its renderer-data slot and is also listed in the map, and every light in the enabled list must
 * have one. DisableAllLights and Reset forget the last effect state, which forces a full update
 * next time.
 */
#include "engine/dx9/NiDX9LightSlotManager.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Stands for "no effect state handled yet"; never a real state.
const NiDynamicEffectState* const kNoState = reinterpret_cast<const NiDynamicEffectState*>(intptr_t(-1));

constexpr float kPi = 3.1415927f;

D3DCOLORVALUE Scaled(const NiColor& color, float dimmer)
{
    return {color.r * dimmer, color.g * dimmer, color.b * dimmer, 1.0f};
}

D3DVECTOR ToVector(const NiPoint3& point)
{
    return {point.x, point.y, point.z};
}

// An ambient sum channel as a byte; anything outside 0-255 becomes 255.
uint32_t AmbientChannel(float component)
{
    // A sum of 0.5 gives 127.5 and is cut to 127; 1.2 gives 306 and becomes 255. NaN fails both
    // comparisons and also ends as 255, so the cast only sees values it can hold.
    const float scaled = std::trunc(component * 255.0f);
    return scaled >= 0.0f && scaled <= 255.0f ? static_cast<uint32_t>(scaled) : 255u;
}

} // namespace

NiDX9LightSlotManager::NiDX9LightSlotManager(NiDX9RenderStateManager* renderState, IDirect3DDevice9* device)
    : m_pkRenderState(renderState), m_pkLastEffects(kNoState)
{
    if (device) {
        device->AddRef();
        m_pkDevice = device;
    }
    // Brings the device states and the remembered modes into step, since SetState later skips
    // calls on the strength of what is remembered.
    Reset();
}

NiDX9LightSlotManager::~NiDX9LightSlotManager()
{
    NiTMapIterator pos = m_kLights.GetFirstPos();
    while (pos) {
        NiLight* light;
        LightRecord* record;
        m_kLights.GetNext(pos, light, record);
        // The lights can outlive the manager, so their slots are cleared before the records go;
        // otherwise they would keep pointers to freed memory.
        light->SetRendererData(nullptr);
        delete record;
    }
    m_kLights.RemoveAll();
    m_kEnabled.RemoveAll();
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

void NiDX9LightSlotManager::Reset()
{
    if (m_pkRenderState) {
        m_pkRenderState->SetRenderState(D3DRS_AMBIENT, 0);
        m_pkRenderState->SetRenderState(D3DRS_LIGHTING, FALSE);
        SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
    }
    // These members mirror the render states set above: source mode 0 stands for all three colours
    // taken from the material.
    m_uiApplyMode = 0;
    m_uiLastSourceMode = 0;
    m_bLastLightsInUse = false;
    m_bLightsInUse = false;
    m_pkLastEffects = kNoState;
}

void NiDX9LightSlotManager::SetMaterialSources(DWORD emissive, DWORD ambient, DWORD diffuse)
{
    m_pkRenderState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, emissive);
    m_pkRenderState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, ambient);
    m_pkRenderState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, diffuse);
}

void NiDX9LightSlotManager::SetState(const NiDynamicEffectState* effects, const NiTexturingProperty* texturing,
                                     const NiVertexColorProperty* vertexColor)
{
    if (!m_pkRenderState) {
        return;
    }
    if (texturing) {
        m_uiApplyMode = texturing->GetApplyMode();
        const NiTexturingProperty::Map* base = texturing->GetBaseMap();
        // In replace mode with a base texture the object is drawn unlit. The return leaves the
        // enabled lights and the last effect state alone, so they still agree with each other for
        // the next lit object.
        if (base && base->GetTexture() && m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE) {
            m_pkRenderState->SetRenderState(D3DRS_LIGHTING, FALSE);
            return;
        }
    }

    const uint16_t flags = vertexColor ? vertexColor->GetFlags() : NiVertexColorProperty::DEFAULT_FLAGS;
    const uint32_t source = (flags & NiVertexColorProperty::SOURCE_MASK) >> NiVertexColorProperty::SOURCE_POS;
    const uint32_t lighting = (flags & NiVertexColorProperty::LIGHTING_MASK) >> NiVertexColorProperty::LIGHTING_POS;

    if (lighting == 0) {
        // With lighting mode 0, sources 1 and 3 switch lighting off; the other sources go on with
        // lighting on but no light enabled.
        if (source == 1 || source == 3) {
            m_pkRenderState->SetRenderState(D3DRS_LIGHTING, FALSE);
            return;
        }
        m_bLightsInUse = false;
        // Mode 1 is the one that takes the emissive colour from the vertices, so it alone is
        // undone here. Mode 2 stays set and stays remembered, which keeps m_uiLastSourceMode true
        // to the device.
        if (m_uiLastSourceMode == 1) {
            SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            m_uiLastSourceMode = 0;
        }
    } else {
        // The three source states are sent only when the mode differs from the last one, so a run
        // of objects with the same mode costs nothing here.
        if (source != m_uiLastSourceMode) {
            switch (source) {
            case 0:
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
                break;
            case 1:
                SetMaterialSources(D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
                break;
            case 2:
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR1);
                break;
            default:
                break;
            }
            m_uiLastSourceMode = source;
        }
        m_bLightsInUse = true;
    }

    m_pkRenderState->SetRenderState(D3DRS_LIGHTING, TRUE);

    // The effect state is compared by pointer, so a light edited while the same state stays
    // current is not looked at again until another state comes or the last one is forgotten. The
    // flag is compared too, because the same state needs its lights on for one object and off for
    // another.
    if (effects == m_pkLastEffects && m_pkLastEffects != kNoState && m_bLightsInUse == m_bLastLightsInUse) {
        return;
    }
    UpdateLights(effects);
    m_pkLastEffects = effects;
    m_bLastLightsInUse = m_bLightsInUse;
}

void NiDX9LightSlotManager::UpdateLights(const NiDynamicEffectState* effects)
{
    // Everything enabled counts as unused until the walk below claims it again. If lights are not
    // in use or there is no effect state, nothing is claimed and all of them are disabled.
    for (NiTListIterator pos = m_kEnabled.GetHeadPos(); pos;) {
        NiLight* light = m_kEnabled.GetNext(pos);
        static_cast<LightRecord*>(light->GetRendererData())->m_bNotUsed = true;
    }

    NiColor ambient;
    if (m_bLightsInUse && effects) {
        uint32_t taken = 0;
        // Every light is walked: ambient lights listed after the eighth directional, point or spot
        // light still add to the ambient colour.
        for (const NiDynamicEffectState::ListItem* item = effects->GetLightList(); item; item = item->m_pkNext) {
            if (!item->m_pkItem || !item->m_pkItem->IsLight()) {
                continue;
            }
            auto* light = static_cast<NiLight*>(item->m_pkItem);
            // A light that is switched off or dimmed below 0.01 is passed over before the count,
            // so it does not use up one of the eight places.
            if (!light->GetSwitch() || light->GetDimmer() < MIN_DIMMER) {
                continue;
            }
            if (light->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT) {
                const float dimmer = light->GetDimmer();
                const NiColor& color = light->GetAmbientColor();
                ambient.r += dimmer * color.r;
                ambient.g += dimmer * color.g;
                ambient.b += dimmer * color.b;
                continue;
            }
            if (taken >= MAX_ACTIVE_LIGHTS) {
                continue;
            }
            // A null slot means the light was never lit here or its record was taken away; it then
            // gets an index and a record, both kept after the light is disabled.
            auto* record = static_cast<LightRecord*>(light->GetRendererData());
            bool rebuilt = false;
            if (!record) {
                const int32_t index = AllocateIndex();
                // With all 4096 indices taken the light is left out of this update and does not
                // count as taken.
                if (index < 0) {
                    continue;
                }
                record = new LightRecord;
                record->m_uiIndex = static_cast<uint32_t>(index);
                record->m_bEnabled = false;
                record->m_bNotUsed = false;
                light->SetRendererData(record);
                m_kLights.SetAt(light, record);
                BuildRecord(*record, *light);
                rebuilt = true;
            } else if (record->m_uiRevision != light->GetRevisionID()) {
                BuildRecord(*record, *light);
                rebuilt = true;
            }
            if (rebuilt && m_pkDevice) {
                m_pkDevice->SetLight(record->m_uiIndex, &record->m_kLight);
            }
            // A light enabled by an earlier update is already listed; a second entry would make
            // later passes handle it twice.
            if (!m_kEnabled.FindPos(light)) {
                m_kEnabled.AddHead(light);
            }
            record->m_bNotUsed = false;
            ++taken;
        }
    }

    // Disabling comes before enabling so that the device never has to hold old and new lights
    // together: going from eight lights to eight others would otherwise reach sixteen for a
    // moment.
    for (NiTListIterator pos = m_kEnabled.GetHeadPos(); pos;) {
        NiLight* light = m_kEnabled.Get(pos);
        auto* record = static_cast<LightRecord*>(light->GetRendererData());
        if (record->m_bNotUsed) {
            if (m_pkDevice) {
                m_pkDevice->LightEnable(record->m_uiIndex, FALSE);
            }
            record->m_bEnabled = false;
            // The loop has no step of its own and relies on RemovePos to move pos on to the
            // following entry.
            m_kEnabled.RemovePos(pos);
        } else {
            pos = m_kEnabled.GetNextPos(pos);
        }
    }
    for (NiTListIterator pos = m_kEnabled.GetHeadPos(); pos;) {
        NiLight* light = m_kEnabled.GetNext(pos);
        auto* record = static_cast<LightRecord*>(light->GetRendererData());
        // Lights kept from the previous object are already on, so only newcomers cost a device
        // call.
        if (!record->m_bEnabled) {
            if (m_pkDevice) {
                m_pkDevice->LightEnable(record->m_uiIndex, TRUE);
            }
            record->m_bEnabled = true;
        }
    }

    // The ambient sum is written on every update, so ambient light from the previous object does
    // not linger.
    m_pkRenderState->SetRenderState(D3DRS_AMBIENT, 0xFF000000u | AmbientChannel(ambient.r) << 16 |
                                                       AmbientChannel(ambient.g) << 8 | AmbientChannel(ambient.b));
}

void NiDX9LightSlotManager::BuildRecord(LightRecord& record, const NiLight& light)
{
    D3DLIGHT9& d3d = record.m_kLight;
    // Fields that a light type does not set, or that a failed type cast leaves out, stay zero.
    std::memset(&d3d, 0, sizeof d3d);
    auto* object = const_cast<NiLight*>(&light);
    switch (light.GetEffectType()) {
    case 2:
    case 5:
    case 4:
    case 7: {
        const bool spot = light.GetEffectType() == 4 || light.GetEffectType() == 7;
        d3d.Type = spot ? D3DLIGHT_SPOT : D3DLIGHT_POINT;
        d3d.Position = ToVector(light.GetWorldTranslate());
        if (const auto* point = NiTypeCastTo<NiPointLight>(object)) {
            d3d.Attenuation0 = point->GetConstantAttenuation();
            d3d.Attenuation1 = point->GetLinearAttenuation();
            d3d.Attenuation2 = point->GetQuadraticAttenuation();
        }
        // This is the largest range Direct3D 9 accepts, so attenuation alone limits how far the
        // light reaches.
        d3d.Range = std::sqrt(FLT_MAX);
        if (spot) {
            if (const auto* spotLight = NiTypeCastTo<NiSpotLight>(object)) {
                d3d.Direction = ToVector(spotLight->GetWorldDirection());
                // Phi is the full outer cone angle in radians, and the spot angle is used as half
                // of it in degrees: 30 gives 30 * pi / 90, about 1.047, a cone of 60 degrees.
                d3d.Phi = spotLight->GetSpotAngle() * kPi / 90.0f;
                d3d.Falloff = spotLight->GetSpotExponent();
            }
            // With an inner cone of zero the falloff runs from the axis out to the edge.
            d3d.Theta = 0.0f;
        }
        break;
    }
    case 3:
    case 6:
        d3d.Type = D3DLIGHT_DIRECTIONAL;
        if (const auto* directional = NiTypeCastTo<NiDirectionalLight>(object)) {
            d3d.Direction = ToVector(directional->GetWorldDirection());
        }
        break;
    default:  // no Direct3D light type: the device refuses the light
        break;
    }
    const float dimmer = light.GetDimmer();
    // D3DLIGHT9 has no intensity field, so the dimmer is multiplied into the colours.
    d3d.Diffuse = Scaled(light.GetDiffuseColor(), dimmer);
    d3d.Specular = Scaled(light.GetSpecularColor(), dimmer);
    d3d.Ambient = Scaled(light.GetAmbientColor(), dimmer);
    // Storing the revision marks the record as current; the next update compares against it.
    record.m_uiRevision = light.GetRevisionID();
}

void NiDX9LightSlotManager::DisableAllLights()
{
    // Records and indices are kept, so an unchanged light can be enabled again later without
    // another SetLight.
    while (!m_kEnabled.IsEmpty()) {
        NiLight* light = m_kEnabled.RemoveHead();
        auto* record = static_cast<LightRecord*>(light->GetRendererData());
        if (m_pkDevice) {
            m_pkDevice->LightEnable(record->m_uiIndex, FALSE);
        }
        record->m_bEnabled = false;
    }
    m_pkLastEffects = kNoState;
}

void NiDX9LightSlotManager::Forget(NiLight* light, LightRecord* record)
{
    if (m_pkDevice) {
        m_pkDevice->LightEnable(record->m_uiIndex, FALSE);
    }
    // The light leaves the enabled list before its slot is cleared, because the passes over that
    // list use the record without a null test. The map is left to the caller.
    m_kEnabled.Remove(light);
    light->SetRendererData(nullptr);
    FreeIndex(record->m_uiIndex);
    delete record;
}

void NiDX9LightSlotManager::RemoveLight(NiLight* light)
{
    if (!light) {
        return;
    }
    auto* record = static_cast<LightRecord*>(light->GetRendererData());
    if (!record) {
        return;
    }
    m_kLights.Remove(light);
    Forget(light, record);
}

void NiDX9LightSlotManager::ReleaseAll()
{
    NiTMapIterator pos = m_kLights.GetFirstPos();
    while (pos) {
        NiLight* light;
        LightRecord* record;
        m_kLights.GetNext(pos, light, record);
        // GetNext has already moved pos on, and Forget does not touch the map, so the walk stays
        // valid; the map is emptied afterwards in one go.
        Forget(light, record);
    }
    m_kLights.RemoveAll();
}

int32_t NiDX9LightSlotManager::AllocateIndex()
{
    for (uint32_t step = 0; step < MAX_LIGHT_INDICES; ++step) {
        // The search begins at the hint and wraps: with a hint of 4095 it tries 4095, then 0.
        // Index 70 is bit 6 of word 2.
        const uint32_t index = (m_uiNextIndex + step) % MAX_LIGHT_INDICES;
        uint32_t& word = m_auiIndexBits[index / 32];
        const uint32_t bit = 1u << (index % 32);
        if (!(word & bit)) {
            word |= bit;
            // Moving the hint past the taken index means a freed index is normally not handed out
            // again until the search comes round to it.
            m_uiNextIndex = (index + 1) % MAX_LIGHT_INDICES;
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

void NiDX9LightSlotManager::FreeIndex(uint32_t index)
{
    if (index < MAX_LIGHT_INDICES) {
        // The hint is not moved back; the wrapping search finds the freed index in time.
        m_auiIndexBits[index / 32] &= ~(1u << (index % 32));
    }
}

bool NiDX9LightSlotManager::IsIndexUsed(uint32_t index) const
{
    return index < MAX_LIGHT_INDICES && (m_auiIndexBits[index / 32] & (1u << (index % 32))) != 0;
}
