#pragma once
// The texture-stage and sampler states of one pass stage, in two groups: plain and saved. A state is
// present in at most one group; setting it with the other save flag moves it. Apply writes every
// present state through the render-state manager's cache.
//
// Lists come from a pool that only grows (CreatePool / DestroyPool at library start-up and
// shutdown); it is not locked: render thread only.

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTObjectPool.h"

#include <d3d9.h>

#include <cstdint>

class NiD3DStageStateList : public NiMemObject {
public:
    static constexpr uint32_t STAGE_STATES = NiDX9RenderStateManager::STAGE_STATES;      // 0-32
    static constexpr uint32_t SAMPLER_STATES = NiDX9RenderStateManager::SAMPLER_STATES;  // engine 0-13

    // --- pool ---
    static void CreatePool();
    static void DestroyPool();
    static NiTObjectPool<NiD3DStageStateList>* GetPool();
    static NiD3DStageStateList* GetFreeList();  // pooled flag set; a new list without the pool
    static void ReturnList(NiD3DStageStateList* list);  // pooled: cleared and back; else deleted

    // --- contents (out-of-range indices are ignored) ---
    void SetStageState(uint32_t state, DWORD value, bool save);
    // `useMapValue` is kept with the value for the shaders that read it; Apply ignores it.
    void SetSamplerState(uint32_t engineIndex, DWORD value, bool save, bool useMapValue = false);
    bool GetStageState(uint32_t state, DWORD& value, bool& saved) const;  // plain group first
    bool GetSamplerState(uint32_t engineIndex, DWORD& value, bool& saved, bool& useMapValue) const;
    void RemoveStageState(uint32_t state);
    void RemoveSamplerState(uint32_t engineIndex);
    void ClearAll();
    bool IsPooled() const { return m_bPooled; }

    // Writes every present state of `stage` (texture-stage states only below the blend-stage count).
    void Apply(NiDX9RenderStateManager& manager, uint32_t stage, uint32_t blendStageCount) const;

private:
    struct Entry {
        DWORD m_uiValue = 0;
        bool m_bPresent = false;
        bool m_bUseMapValue = false;  // sampler states only
    };
    enum Group { PLAIN = 0, SAVED = 1 };

    bool m_bPooled = false;
    Entry m_akStage[2][STAGE_STATES];
    Entry m_akSampler[2][SAMPLER_STATES];
};
