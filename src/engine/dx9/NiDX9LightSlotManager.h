#pragma once
// Fixed-function lighting. Before each object drawn without vertex shaders, the shader's pipeline
// set-up hands the manager the object's effect state, texturing property and vertex-colour property.
// The manager switches lighting, chooses the material colour sources, gives every engine light its
// own Direct3D light index (one of 4096), keeps a D3DLIGHT9 per light up to date by the light's
// revision, enables at most 8 lights of the object and disables the others, and sets the ambient
// colour from the ambient lights. Render states go through the render-state manager.
//
// Each lit light carries a LightRecord in its renderer-data slot until RemoveLight, ReleaseAll or the
// manager's destruction takes it away. Owned by the renderer; render thread only.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"
#include "engine/system/NiTMapBase.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9RenderStateManager;
class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

class NiDX9LightSlotManager : public NiMemObject {
public:
    static constexpr uint32_t MAX_LIGHT_INDICES = 4096;
    static constexpr uint32_t MAX_ACTIVE_LIGHTS = 8;
    static constexpr float MIN_DIMMER = 0.01f;

    // What a lit light carries.
    struct LightRecord : public NiMemObject {
        D3DLIGHT9 m_kLight;
        uint32_t m_uiRevision;
        uint32_t m_uiIndex;  // the Direct3D light index
        bool m_bNotUsed;     // not taken in the update running now
        bool m_bEnabled;     // enabled on the device
    };

    // The device is the renderer's (given here so the manager can exist before the renderer does).
    NiDX9LightSlotManager(NiDX9RenderStateManager* renderState, IDirect3DDevice9* device);
    ~NiDX9LightSlotManager();  // frees every record and index
    NiDX9LightSlotManager(const NiDX9LightSlotManager&) = delete;
    NiDX9LightSlotManager& operator=(const NiDX9LightSlotManager&) = delete;

    // Lighting off, ambient 0, material sources from the material, last effect state forgotten.
    // At creation and after each device reset.
    void Reset();

    // Lighting and lights for the next object. An object with the same effect state and lighting
    // flag as the previous one costs no light call at all.
    void SetState(const NiDynamicEffectState* effects, const NiTexturingProperty* texturing,
                  const NiVertexColorProperty* vertexColor);

    // Disables every enabled light and forgets the last effect state. At each frame start.
    void DisableAllLights();
    // The light leaves the manager: disabled, its record detached and freed, its index free again.
    void RemoveLight(NiLight* light);
    // RemoveLight for every light that has a record. Before a device reset.
    void ReleaseAll();

    uint32_t GetLightCount() const { return m_kLights.GetCount(); }    // lights with a record
    uint32_t GetEnabledCount() const { return m_kEnabled.GetSize(); }
    bool IsIndexUsed(uint32_t index) const;
    uint32_t GetNextIndexHint() const { return m_uiNextIndex; }

private:
    // Takes the first free index from the hint on, wrapping; -1 when all are taken.
    int32_t AllocateIndex();
    void FreeIndex(uint32_t index);
    void UpdateLights(const NiDynamicEffectState* effects);
    void SetMaterialSources(DWORD emissive, DWORD ambient, DWORD diffuse);
    void Forget(NiLight* light, LightRecord* record);
    static void BuildRecord(LightRecord& record, const NiLight& light);

    NiTPointerMap<NiLight*, LightRecord*> m_kLights;
    NiTLinkedList<NiLight*> m_kEnabled;
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    NiDX9RenderStateManager* m_pkRenderState;
    const NiDynamicEffectState* m_pkLastEffects;
    bool m_bLastLightsInUse = false;
    bool m_bLightsInUse = false;
    uint32_t m_uiApplyMode = 0;
    uint32_t m_uiLastSourceMode = 0;
    uint32_t m_uiNextIndex = 0;
    uint32_t m_auiIndexBits[MAX_LIGHT_INDICES / 32] = {};
};
