/*
 * Keeps the device material in step with the engine's material properties. SetMaterial selects a
 * property's record and decides whether the device needs it, and Apply sends it later, so several
 * selections before one Apply cost a single device call. The dirty flag links the two, and the
 * current pointer refers to a record held in a property's slot.
 */
#include "engine/dx9/NiDX9MaterialCache.h"

#include "engine/main/scene/NiMaterialProperty.h"

namespace {

D3DCOLORVALUE ToColor(const NiColor& color, float alpha)
{
    return {color.r, color.g, color.b, alpha};
}

void Fill(NiDX9MaterialRecord& record, const NiMaterialProperty& material)
{
    // Direct3D keeps an alpha in each colour, so the property's single alpha goes into all four.
    const float alpha = material.GetAlpha();
    record.m_kMaterial.Diffuse = ToColor(material.GetDiffuseColor(), alpha);
    record.m_kMaterial.Ambient = ToColor(material.GetAmbientColor(), alpha);
    record.m_kMaterial.Specular = ToColor(material.GetSpecularColor(), alpha);
    record.m_kMaterial.Emissive = ToColor(material.GetEmittance(), alpha);
    record.m_kMaterial.Power = material.GetShineness();
    record.m_uiRevision = material.GetRevisionID();
}

} // namespace

void NiDX9MaterialCache::SetMaterial(NiMaterialProperty* material)
{
    if (!material) {
        return;
    }
    auto* record = static_cast<NiDX9MaterialRecord*>(material->GetRendererData());
    if (!record) {
        record = new NiDX9MaterialRecord;
        Fill(*record, *material);
        material->SetRendererData(record);
        m_bDirty = true;
    } else if (record->m_uiRevision != material->GetRevisionID()) {
        Fill(*record, *material);
        m_bDirty = true;
    }
    // Compared by record, so selecting the same unchanged property again sends nothing.
    if (record != m_pkCurrent) {
        m_pkCurrent = record;
        m_bDirty = true;
    }
}

void NiDX9MaterialCache::Apply(IDirect3DDevice9* device)
{
    // Leaving early keeps the dirty flag, so a pending change waits for a later call.
    if (!m_bDirty || !device || !m_pkCurrent) {
        return;
    }
    m_bDirty = false;
    device->SetMaterial(&m_pkCurrent->m_kMaterial);
}

void NiDX9MaterialCache::Purge(NiMaterialProperty* material)
{
    if (!material) {
        return;
    }
    auto* record = static_cast<NiDX9MaterialRecord*>(material->GetRendererData());
    if (!record) {
        return;
    }
    material->SetRendererData(nullptr);
    // The current pointer must be dropped before the record is freed, or Apply would read freed
    // memory.
    if (record == m_pkCurrent) {
        m_pkCurrent = nullptr;
    }
    delete record;
}
