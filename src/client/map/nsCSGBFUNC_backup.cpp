/*
 * Saves the material state of a model's triangle geometries, changes it for a fade and later puts
 * it back. BackupMaterial adds one record per geometry to the caller's CsBackupProperty, which
 * owns the records until they are taken or cleared. RestoreMaterial walks the tree again, takes
 * each record by its geometry pointer, writes the saved values back and deletes the record. A
 * backup therefore has to be restored with the same geometry objects it was made from.
 */
#include "client/map/nsCSGBFUNC.h"

#include "client/map/SceneWalk.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriBasedGeom.h"


namespace nsCSGBFUNC {


void CsMaterialProp::Init(NiGeometry* pGeometry)
{
    m_pGeometry = pGeometry;
    m_spVertexColor = nullptr;
}

void CsMaterialProp::Release()
{
    m_spVertexColor = nullptr;
}

// Searches from the front, so of two records for one geometry the older comes back first.
// Ownership passes to the caller, who must release and delete the record.
CsMaterialProp* CsBackupProperty::Take(const NiGeometry* pGeometry)
{
    for (auto it = m_kRecords.begin(); it != m_kRecords.end(); ++it) {
        if ((*it)->m_pGeometry != pGeometry)
            continue;
        CsMaterialProp* pRecord = *it;
        m_kRecords.erase(it);
        return pRecord;
    }
    return nullptr;
}

void CsBackupProperty::Clear()
{
    for (CsMaterialProp* pRecord : m_kRecords) {
        pRecord->Release();
        delete pRecord;
    }
    m_kRecords.clear();
}

void BackupMaterial(NiAVObject* pRoot, float fAlpha, CsBackupProperty& kBackup)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pRecord = new CsMaterialProp;
        pRecord->Init(pGeometry);
        // PropertyOf casts without a check, so the type constant must match the template type.
        if (auto* pAlpha = PropertyOf<NiAlphaProperty>(pGeometry, NiProperty::TYPE_ALPHA)) {
            pRecord->m_bHadAlpha = 1;
            pRecord->m_bAlphaBlend = pAlpha->GetAlphaBlending() ? 1 : 0;
            pRecord->m_bAlphaTest = pAlpha->GetAlphaTesting() ? 1 : 0;
        } else {
            pRecord->m_bHadAlpha = 0;
            // Added so that the geometry has an alpha property during the fade; the cleared
            // m_bHadAlpha tells RestoreMaterial to remove it again.
            pGeometry->AddProperty(new NiAlphaProperty);
        }
        // The smart pointer holds the property once the geometry has let go of it; the record's
        // counted pointer then keeps it until the restore.
        NiPropertyPtr spVertexColor = pGeometry->RemovePropertyByType(NiProperty::TYPE_VERTEX_COLOR);
        pRecord->m_spVertexColor = static_cast<NiVertexColorProperty*>(spVertexColor.Get());
        if (auto* pTexturing = PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING)) {
            pRecord->m_nApplyMode = pTexturing->GetApplyMode();
            pTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        }
        if (auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL)) {
            // The old alpha must be read before it is overwritten: a material at 0.5 faded to 0.2
            // returns to 0.5.
            pRecord->m_fMaterialAlpha = pMaterial->GetAlpha();
            pMaterial->SetAlpha(fAlpha);
            pMaterial->IncRevisionID();
        }
        kBackup.Add(pRecord);
    });
}

void BackupForAlpha(NiAVObject* pRoot, float fAlpha, CsBackupProperty& kBackup)
{
    // The backup comes first so that the records hold the blend flags from before
    // EnableAlphaBlend.
    BackupMaterial(pRoot, fAlpha, kBackup);
    EnableAlphaBlend(pRoot);
}

void RestoreMaterial(NiAVObject* pRoot, CsBackupProperty& kBackup)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        CsMaterialProp* pRecord = kBackup.Take(pGeometry);
        // A geometry without a record, such as one attached after the backup, stays as it is.
        if (pRecord == nullptr)
            return;
        if (pRecord->m_bHadAlpha != 0) {
            if (auto* pAlpha = PropertyOf<NiAlphaProperty>(pGeometry, NiProperty::TYPE_ALPHA)) {
                pAlpha->SetAlphaBlending(pRecord->m_bAlphaBlend != 0);
                pAlpha->SetAlphaTesting(pRecord->m_bAlphaTest != 0);
            }
        } else {
            pGeometry->RemovePropertyByType(NiProperty::TYPE_ALPHA);
        }
        if (pRecord->m_spVertexColor != nullptr)
            pGeometry->AddProperty(pRecord->m_spVertexColor);
        if (auto* pTexturing = PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING))
            pTexturing->SetApplyMode(static_cast<NiTexturingProperty::ApplyMode>(pRecord->m_nApplyMode));
        if (auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL)) {
            // The material's own alpha, not full opacity: a semi-transparent material stays so.
            pMaterial->SetAlpha(pRecord->m_fMaterialAlpha);
            pMaterial->IncRevisionID();
        }
        // Comes after the properties are added or removed, so that it works on the final set.
        pGeometry->RefreshPropertyState();
        pRecord->Release();
        delete pRecord;
    });
}

} // namespace nsCSGBFUNC
