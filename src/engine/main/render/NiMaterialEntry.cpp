/*
 * Decides whether a geometry can keep its cached shader or must get one from its material.
 * GetValidShader only tests the cached shader, while GetOrCreateShader may replace it and attach
 * the new one to the geometry. Both depend on the status and on the geometry's default-material
 * flag.
 */
#include "engine/main/render/NiMaterialEntry.h"

#include "engine/main/geometry/NiGeometry.h"

NiMaterialEntry::NiMaterialEntry(NiMaterial* material, uint32_t extra) : m_spMaterial(material), m_uiExtra(extra) {}

void NiMaterialEntry::Release()
{
    m_spCachedShader = nullptr;
    m_spMaterial = nullptr;
    m_uiStatus = STATUS_RECHECK;
}

bool NiMaterialEntry::IsCheckDue(const NiGeometry* geometry) const
{
    return m_uiStatus == STATUS_RECHECK ||
           (m_uiStatus == STATUS_CHECKED && geometry && geometry->GetDefaultMaterialNeedsUpdateFlag());
}

NiShader* NiMaterialEntry::GetValidShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                          NiDynamicEffectState* effectState)
{
    // A due check ends in null here without asking the material; GetOrCreateShader is the call
    // that settles it.
    if (!m_spCachedShader || m_uiStatus == STATUS_RECHECK) {
        return nullptr;
    }
    if (m_uiStatus == STATUS_CHECKED && geometry && geometry->GetDefaultMaterialNeedsUpdateFlag()) {
        return nullptr;
    }
    if (!m_spMaterial) {
        // With no material there is nobody to confirm the shader, so the cached one stands.
        return m_spCachedShader;
    }
    return m_spMaterial->IsShaderCurrent(m_spCachedShader, geometry, skin, propertyState, effectState, m_uiExtra)
               ? m_spCachedShader.Get()
               : nullptr;
}

NiShader* NiMaterialEntry::GetOrCreateShader(NiGeometry* geometry, NiSkinInstance* skin,
                                             NiPropertyState* propertyState, NiDynamicEffectState* effectState)
{
    if (!m_spMaterial) {
        return m_spCachedShader;
    }
    if (m_spCachedShader && !IsCheckDue(geometry)) {
        // This also turns STATUS_NO_RECHECK into STATUS_CHECKED, so from the next call on the
        // geometry's flag can trigger a check.
        m_uiStatus = STATUS_CHECKED;
        return m_spCachedShader;
    }
    const bool stillCurrent =
        m_spCachedShader &&
        m_spMaterial->IsShaderCurrent(m_spCachedShader, geometry, skin, propertyState, effectState, m_uiExtra);
    if (!stillCurrent) {
        NiShaderPtr shader = m_spMaterial->GetCurrentShader(geometry, skin, propertyState, effectState, m_uiExtra);
        if (!shader) {
            // The status is left alone, so a check that was due is still due on the next call.
            return nullptr;
        }
        // The material may return the same shader again, which must not be attached a second time.
        if (shader != m_spCachedShader) {
            m_spCachedShader = shader;
            m_spCachedShader->AttachToGeometry(geometry);
        }
    }
    m_uiStatus = STATUS_CHECKED;
    return m_spCachedShader;
}
