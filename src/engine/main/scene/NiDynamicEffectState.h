#pragma once
// The dynamic effects that reach one piece of geometry: lights sorted by effect index, projected
// lights, projected shadows, one environment map and one fog map. Built by the nodes on the way down
// (NiNode::PushLocalEffects), kept by geometry, read by the renderer and the shaders.
//
// Names effects without counting references: every effect named must outlive the state. Not
// streamed, cloned or compared; changed only while being built, by the building thread.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <initializer_list>

class NiDynamicEffect;

class NiDynamicEffectState : public NiRefObject {
public:
    // One cell of an effect list, from the engine allocator.
    struct ListItem : public NiMemObject {
        ListItem* m_pkNext = nullptr;
        NiDynamicEffect* m_pkItem = nullptr;
    };

    NiDynamicEffectState() = default;
    ~NiDynamicEffectState() override;  // frees the list cells only
    NiDynamicEffectState(const NiDynamicEffectState&) = delete;
    NiDynamicEffectState& operator=(const NiDynamicEffectState&) = delete;

    // A new state with the same flag, the same lists in the same order and the same maps.
    NiDynamicEffectState* Copy() const;

    // A light joins the light list (ascending index, no duplicates); a texture effect joins the list
    // or slot of its texture type and sets the texture-effects flag. Null is ignored.
    void AddEffect(NiDynamicEffect* effect);
    // Takes the effect out; the flag then says whether anything texture-based remains (a light
    // leaves the flag alone). Maps are cleared only when they are this very effect.
    void RemoveEffect(NiDynamicEffect* effect);

    bool GetMultiTexture() const { return m_bMultiTexture; }  // the texture-effects flag
    const ListItem* GetLightList() const { return m_pkLightList; }
    const ListItem* GetProjLightList() const { return m_pkProjLightList; }
    const ListItem* GetProjShadowList() const { return m_pkProjShadowList; }
    NiDynamicEffect* GetEnvironmentMap() const { return m_pkEnvMap; }
    NiDynamicEffect* GetFogMap() const { return m_pkFogMap; }

    // Calls `visit` (NiDynamicEffect*) for every effect: lights, projected lights, projected
    // shadows, then the environment and the fog map.
    template <class F>
    void ForEachEffect(F&& visit) const;

    static uint32_t CountList(const ListItem* list);

private:
    static void InsertSorted(ListItem*& list, NiDynamicEffect* effect);
    static void RemoveByIndex(ListItem*& list, const NiDynamicEffect* effect);
    static ListItem* CopyList(const ListItem* list);
    static void FreeList(ListItem*& list);
    void UpdateMultiTexture();

    bool m_bMultiTexture = false;
    ListItem* m_pkLightList = nullptr;
    ListItem* m_pkProjLightList = nullptr;
    ListItem* m_pkProjShadowList = nullptr;
    NiDynamicEffect* m_pkEnvMap = nullptr;
    NiDynamicEffect* m_pkFogMap = nullptr;
};

using NiDynamicEffectStatePtr = NiPointer<NiDynamicEffectState>;

template <class F>
void NiDynamicEffectState::ForEachEffect(F&& visit) const
{
    for (const ListItem* list : {m_pkLightList, m_pkProjLightList, m_pkProjShadowList}) {
        for (const ListItem* item = list; item; item = item->m_pkNext) {
            visit(item->m_pkItem);
        }
    }
    if (m_pkEnvMap) {
        visit(m_pkEnvMap);
    }
    if (m_pkFogMap) {
        visit(m_pkFogMap);
    }
}
