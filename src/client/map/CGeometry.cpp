/*
 * Keeps one scene geometry together with its alpha, draw flags, colour mode and shader effects,
 * and supplies such entries by kind. CreateGeometryEntry chooses the kind from the type asked for
 * and from skinning; ReleaseGeometryEntry resets the entry and puts it back on the free list of
 * its own type, or deletes it if that type is not pooled. Effects belong to the entry: blur
 * effects return to a pool of their own, the others are deleted. The geometry itself is only
 * pointed to.
 */
#include "client/map/CGeometry.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/map/sNODE_SHADER.h"
#include "client/object/CsC_FreeList.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <cstring>

namespace {

// The free lists of the pooled kinds. They start empty and are filled only by releases.
CsC_FreeList<CGeometryData> s_kDataPool;
CsC_FreeList<CGeomCharOutLine> s_kCharOutLinePool;
CsC_FreeList<CGeomMeshOutLine> s_kMeshOutLinePool;
CsC_FreeList<CGeomCharOutLine_Gray> s_kCharOutLineGrayPool;
CsC_FreeList<CGeomMeshOutLine_Gray> s_kMeshOutLineGrayPool;

// A range test: it relies on the four outline types standing next to each other in the enum, from
// CHAR_OUTLINE to MESH_OUTLINE_GRAY.
bool IsOutlineType(int32_t nType)
{
    return nType >= CGeometry::CHAR_OUTLINE && nType <= CGeometry::MESH_OUTLINE_GRAY;
}

// Null gives false, because the alpha can be set before the entry has a geometry.
bool BlendsAlpha(const NiGeometry* pGeometry)
{
    if (pGeometry == nullptr)
        return false;
    const auto* pAlpha = static_cast<const NiAlphaProperty*>(pGeometry->GetPropertyByType(NiProperty::TYPE_ALPHA));
    return pAlpha != nullptr && pAlpha->GetAlphaBlending();
}

// Needs a geometry that is not null. A missing property state or depth property counts as writing
// depth.
bool WritesNoDepth(const NiGeometry* pGeometry)
{
    NiPropertyStatePtr spState = pGeometry->GetPropertyState();
    if (spState == nullptr)
        return false;
    const auto* pDepth = static_cast<const NiZBufferProperty*>(spState->GetProperty(NiProperty::TYPE_ZBUFFER));
    return pDepth != nullptr && !pDepth->GetZBufferWrite();
}

// Copies the bits instead of converting the number: 0x3F800000 gives 1.0, where a cast would give
// 1065353216.
float FloatOfBits(uint32_t dwBits)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, &dwBits, sizeof fValue);
    return fValue;
}

} // namespace

CGeometry::~CGeometry()
{
    ClearEffects();
}

void CGeometry::Reset()
{
    m_fAlpha = 1.0f;
    m_dwFlags = 0;
    m_pGeometry = nullptr;
    m_wSavedFlags = 0;
    m_nColorMode = 0;
    ClearEffects();
}

void CGeometry::ClearEffects()
{
    for (sNODE_SHADER_BASE* pEffect : m_kEffects) {
        // Blur effects come from a pool, so they must go back there and not be deleted.
        if (pEffect->GetType() == sNODE_SHADER_BASE::TYPE_BLUR) {
            ReleaseBlurEffect(static_cast<sNODE_SHADER_BLUREFFECT*>(pEffect));
        } else {
            pEffect->Reset();
            delete pEffect;
        }
    }
    m_kEffects.clear();
}

void CGeometry::TakeAlphaBit()
{
    m_dwFlags &= ~FLAG_ALPHA;
    if (BlendsAlpha(m_pGeometry))
        m_dwFlags |= FLAG_ALPHA;
}

void CGeometry::SetGeometry(NiGeometry* pGeometry)
{
    m_pGeometry = pGeometry;
    // Cleared first, since the entry may have held another geometry that wrote no depth.
    m_dwFlags &= ~FLAG_NO_DEPTH_WRITE;
    if (pGeometry != nullptr && WritesNoDepth(pGeometry))
        m_dwFlags |= FLAG_NO_DEPTH_WRITE;
    if (IsOutlineType(GetType()))
        SetAlpha(m_fAlpha);
    // Runs last, so FLAG_ALPHA ends up following the geometry's own blending, whatever SetAlpha
    // did to it.
    TakeAlphaBit();
}

void CGeometry::SetAlpha(float fAlpha)
{
    // Only a repeated opaque value is skipped; a repeated value below 1 still checks the
    // geometry's blending again.
    if (fAlpha >= 1.0f && fAlpha == m_fAlpha)
        return;
    // Cleared before the blending test, so a blending geometry keeps the flag even at full alpha.
    if (fAlpha >= 1.0f)
        m_dwFlags &= ~FLAG_ALPHA;
    if (BlendsAlpha(m_pGeometry))
        m_dwFlags |= FLAG_ALPHA;
    m_fAlpha = fAlpha;
}

void CGeometry::ResetShaderEffect()
{
    ClearEffects();
    m_nColorMode = 0;
}

// The first blur in the list, or null when the entry has none.
void* CGeometry::GetBlurRecord() const
{
    for (sNODE_SHADER_BASE* pEffect : m_kEffects)
        if (pEffect->GetType() == sNODE_SHADER_BASE::TYPE_BLUR)
            return pEffect;
    return nullptr;
}

NiAVObject* CGeometry::GetGeometry() const
{
    return m_pGeometry;
}

void CGeometry::RestartBlend()
{
    for (sNODE_SHADER_BASE* pEffect : m_kEffects)
        if (pEffect->GetType() == sNODE_SHADER_BASE::TYPE_BLUR)
            static_cast<sNODE_SHADER_BLUREFFECT*>(pEffect)->Restart();
}

void CGeometry::AddBlur(uint32_t dwA, uint32_t dwB, uint32_t dwC, uint32_t dwCapacity)
{
    sNODE_SHADER_BLUREFFECT* pBlur = TakeBlurEffect();
    // The first three arguments carry float bits in integers; the capacity is a real integer. When
    // Init fails, the effect goes back to its pool and the entry stays unchanged.
    if (!pBlur->Init(FloatOfBits(dwA), FloatOfBits(dwB), FloatOfBits(dwC), static_cast<int32_t>(dwCapacity))) {
        ReleaseBlurEffect(pBlur);
        return;
    }
    AddEffect(pBlur);
}

void CGeometry::DrawGeometry()
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (m_pGeometry == nullptr || pRenderer == nullptr)
        return;
    m_pGeometry->RenderImmediate(pRenderer);
}

CGeomTR::~CGeomTR() = default;

// Returns null for an unknown type. The character outlines are for skinned geometry; without
// skinning the mesh outline of the same colour kind is handed out instead.
CGeometry* CreateGeometryEntry(NiGeometry* pGeometry, int32_t nType)
{
    const bool bSkinned = nsCSGBFUNC::IsSkinned(pGeometry);
    switch (nType) {
    case CGeometry::DATA:
        return s_kDataPool.Take();
    case CGeometry::TR:
        return new CGeomTR;
    case CGeometry::CHAR_OUTLINE:
        // The cast gives both branches a common pointer type.
        return bSkinned ? static_cast<CGeometry*>(s_kCharOutLinePool.Take()) : s_kMeshOutLinePool.Take();
    case CGeometry::CHAR_OUTLINE_GRAY:
        return bSkinned ? static_cast<CGeometry*>(s_kCharOutLineGrayPool.Take()) : s_kMeshOutLineGrayPool.Take();
    case CGeometry::MESH_OUTLINE:
        return s_kMeshOutLinePool.Take();
    case CGeometry::MESH_OUTLINE_GRAY:
        return s_kMeshOutLineGrayPool.Take();
    default:
        return nullptr;
    }
}

void ReleaseGeometryEntry(CGeometry* pEntry)
{
    if (pEntry == nullptr)
        return;
    // Done before pooling, so a reused entry carries no geometry, flags or effects from its last
    // use.
    pEntry->Reset();
    // Goes by the entry's own type, not the type once asked for, so a mesh outline handed out for
    // a character request returns to the mesh list.
    switch (pEntry->GetType()) {
    case CGeometry::DATA:
        s_kDataPool.Release(static_cast<CGeometryData*>(pEntry));
        return;
    case CGeometry::CHAR_OUTLINE:
        s_kCharOutLinePool.Release(static_cast<CGeomCharOutLine*>(pEntry));
        return;
    case CGeometry::CHAR_OUTLINE_GRAY:
        s_kCharOutLineGrayPool.Release(static_cast<CGeomCharOutLine_Gray*>(pEntry));
        return;
    case CGeometry::MESH_OUTLINE:
        s_kMeshOutLinePool.Release(static_cast<CGeomMeshOutLine*>(pEntry));
        return;
    case CGeometry::MESH_OUTLINE_GRAY:
        s_kMeshOutLineGrayPool.Release(static_cast<CGeomMeshOutLine_Gray*>(pEntry));
        return;
    default:
        // Reached by CGeomTR entries, which are made with new and have no free list.
        delete pEntry;
        return;
    }
}

void DestroyGeometryPools()
{
    s_kDataPool.Destroy();
    s_kCharOutLinePool.Destroy();
    s_kMeshOutLinePool.Destroy();
    s_kCharOutLineGrayPool.Destroy();
    s_kMeshOutLineGrayPool.Destroy();
    // Pooled entries gave up their effects when they were reset, so destroying them above needs
    // nothing from the blur pool.
    DestroyBlurEffectPool();
}
