/*
 * Records a geometry's world matrix at each Apply and sends a stored one to the shaders as the
 * start of the trail. Apply does nothing until Init has succeeded, and ReleaseBlurEffect frees the
 * ring before the record returns to the pool. The shader constants are global, so the next Apply
 * of another record replaces them.
 */
#include "client/map/sNODE_SHADER.h"

#include "client/map/CGeometry.h"
#include "client/object/CsC_FreeList.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"

namespace {

CsC_FreeList<sNODE_SHADER_BLUREFFECT> s_kBlurPool;

} // namespace

sNODE_SHADER_BLUREFFECT* TakeBlurEffect()
{
    return s_kBlurPool.Take();
}

void ReleaseBlurEffect(sNODE_SHADER_BLUREFFECT* pRecord)
{
    if (pRecord == nullptr)
        return;
    pRecord->Reset();
    s_kBlurPool.Release(pRecord);
}

void DestroyBlurEffectPool()
{
    s_kBlurPool.Destroy();
}

bool sNODE_SHADER_BLUREFFECT::Init(float fA, float fB, float fC, int32_t nCapacity)
{
    // Frees an earlier ring, so Init can be called again; after a refused capacity the record has
    // no ring.
    Reset();
    if (nCapacity < 1 || nCapacity > MAX_CAPACITY)
        return false;
    m_fA = fA;
    m_fB = fB;
    m_fC = fC;
    m_nCapacity = nCapacity;
    m_pMatrices = new float[nCapacity][16]();
    Restart();
    return true;
}

void sNODE_SHADER_BLUREFFECT::Reset()
{
    delete[] m_pMatrices;
    m_pMatrices = nullptr;
    m_nCapacity = 0;
    Restart();
}

void sNODE_SHADER_BLUREFFECT::Restart()
{
    // Matrices left in the ring are not sent after this, because each slot is written again before
    // the read index reaches it.
    m_nWriteIndex = 0;
    m_nReadIndex = -1;
}

void sNODE_SHADER_BLUREFFECT::Apply(CGeometry* pEntry)
{
    NiGeometry* pGeometry = pEntry != nullptr ? pEntry->GetNiGeometry() : nullptr;
    if (pGeometry == nullptr || m_pMatrices == nullptr)
        return;

    // Row-vector form: rows 0-2 the rotation's columns times the scale, row 3 the translation.
    const NiTransform& kWorld = pGeometry->GetWorldTransform();
    float* pSlot = m_pMatrices[m_nWriteIndex];
    for (int nRow = 0; nRow < 3; ++nRow) {
        const NiPoint3 kAxis = kWorld.m_Rotate.GetCol(nRow) * kWorld.m_fScale;
        pSlot[nRow * 4 + 0] = kAxis.x;
        pSlot[nRow * 4 + 1] = kAxis.y;
        pSlot[nRow * 4 + 2] = kAxis.z;
        pSlot[nRow * 4 + 3] = 0.0f;
    }
    pSlot[12] = kWorld.m_Translate.x;
    pSlot[13] = kWorld.m_Translate.y;
    pSlot[14] = kWorld.m_Translate.z;
    pSlot[15] = 1.0f;
    ++m_nWriteIndex;

    // Must run before the write index wraps, or the first fill would go unnoticed. With capacity
    // 3, draws 1 and 2 send slot 0 while the read index is -1. Draw 3 fills slot 2 and sets the
    // index to 0; draw 4 overwrites slot 0 and moves the index to 1, the matrix of draw 2.
    if (m_nReadIndex == -1) {
        if (m_nWriteIndex >= m_nCapacity)
            m_nReadIndex = 0;
    } else {
        ++m_nReadIndex;
    }
    if (m_nWriteIndex >= m_nCapacity)
        m_nWriteIndex = 0;
    if (m_nReadIndex >= m_nCapacity)
        m_nReadIndex = 0;

    // The matrix stored capacity draws ago (slot 0 until the ring has filled once).
    const float* pOldest = m_pMatrices[m_nReadIndex == -1 ? 0 : m_nReadIndex];
    NiShaderRegistry::SetGlobalConstant(NiSharedString("LastWorld"), 16 * sizeof(float), pOldest);
    const float afBlur[4] = {m_fA, m_fB, m_fC, 0.0f};
    NiShaderRegistry::SetGlobalConstant(NiSharedString("BlurEffect"), sizeof afBlur, afBlur);
}
