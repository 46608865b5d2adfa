#pragma once
// One material attached to a geometry, with the shader it last gave for that geometry and whether
// that shader must be checked again before the next draw.
//
// Status: STATUS_NO_RECHECK (0) and STATUS_CHECKED (2) reuse the cached shader; STATUS_RECHECK (1)
// asks the material again. A CHECKED entry is also asked again while the geometry's
// default-material flag is set. Held by value in the geometry's entry array; copying adjusts both
// references.

#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiShader.h"

#include <cstdint>

class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;

class NiMaterialEntry {
public:
    static constexpr uint32_t STATUS_NO_RECHECK = 0;
    static constexpr uint32_t STATUS_RECHECK = 1;
    static constexpr uint32_t STATUS_CHECKED = 2;
    static constexpr uint32_t DEFAULT_EXTRA = 0xFFFFFFFF;

    NiMaterialEntry() = default;  // no shader, no material, extra DEFAULT_EXTRA, STATUS_RECHECK
    NiMaterialEntry(NiMaterial* material, uint32_t extra);  // no shader, STATUS_RECHECK

    NiMaterial* GetMaterial() const { return m_spMaterial; }
    NiShader* GetCachedShader() const { return m_spCachedShader; }
    uint32_t GetExtra() const { return m_uiExtra; }
    uint32_t GetStatus() const { return m_uiStatus; }
    void SetStatus(uint32_t status) { m_uiStatus = status; }
    void Release();  // shader and material released, STATUS_RECHECK
    void ReleaseShader() { m_spCachedShader = nullptr; }

    // The cached shader when it needs no new answer from the material (the material confirming it
    // when a check is due); null otherwise. Never asks for a new shader.
    NiShader* GetValidShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                             NiDynamicEffectState* effectState);
    // The shader to draw with: the cached one when no check is due or the material confirms it,
    // else a new one from the material, which is cached and attached to the geometry once. A null
    // answer leaves the entry unchanged and returns null. A successful call ends in STATUS_CHECKED.
    NiShader* GetOrCreateShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                NiDynamicEffectState* effectState);

private:
    bool IsCheckDue(const NiGeometry* geometry) const;

    NiShaderPtr m_spCachedShader;
    NiMaterialPtr m_spMaterial;
    uint32_t m_uiExtra = DEFAULT_EXTRA;
    uint32_t m_uiStatus = STATUS_RECHECK;
};
