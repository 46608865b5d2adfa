// The option base and the dark map's life and block.
#include "client/map/CsGBObjOpt.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/sUSER_DEFINE.h"

#include "base/CsLogFile.h"

#include <cstring>

CsGBPool<CsGBObjOpt_DarkMap>* g_pDarkMapPool = nullptr;

namespace {

// Copies raw bytes, so nPos needs no alignment. Nothing checks the buffer's end here: the caller
// must have sized it with GetSaveSize.
template <class T> void Put(char* pBuffer, size_t& nPos, const T& value)
{
    std::memcpy(pBuffer + nPos, &value, sizeof(T));
    nPos += sizeof(T);
}

// Goes through memcpy because a block may start at an unaligned offset. The caller checks the
// bounds first.
uint32_t ReadU32(const char* pBuffer, size_t nPos)
{
    uint32_t nValue = 0;
    std::memcpy(&nValue, pBuffer + nPos, sizeof(nValue));
    return nValue;
}

} // namespace

// --- base ---

void CsGBObjOpt::Release()
{
    m_pOwner = nullptr;
    m_pUserDefine = nullptr;
}

void CsGBObjOpt::Init(CsGBObject* pOwner)
{
    m_pOwner = pOwner;
    m_pUserDefine = pOwner != nullptr ? pOwner->GetUserDefine() : nullptr;
}

// --- dark map ---

void CsGBObjOpt_DarkMap::Free()
{
    // The null m_pUV matters beyond freeing memory: Capture takes it as the sign to size both
    // arrays anew.
    m_pUV.reset();
    m_nUVCount = 0;
    m_pTexel.reset();
    m_nTexelCount = 0;
}

void CsGBObjOpt_DarkMap::Release()
{
    Free();
    CsGBObjOpt::Release();
}

void CsGBObjOpt_DarkMap::Rebuild()
{
    // Without this, Capture would keep the old pair count even if the meshes now have other vertex
    // counts.
    Free();
    Capture();
}

int32_t CsGBObjOpt_DarkMap::GetSide() const
{
    const auto* pRecord =
        m_pUserDefine != nullptr ? static_cast<const sUDD_DARKMAP*>(m_pUserDefine->Find(UDD_DARKMAP)) : nullptr;
    return pRecord != nullptr ? pRecord->nSize : 0;
}

bool CsGBObjOpt_DarkMap::Load(const char* pBuffer, size_t& nPos, size_t nEnd)
{
    Free();
    // Map data: both counts must fit what is left before anything is made of them.
    size_t nSize = 0;
    if (!CsGBObjectRecord::DarkMapBlockSize(pBuffer, nPos, nEnd, nSize)) {
        WriteTextLog(g_pCriticalLog, L"Dark map runs past its record");
        return false;
    }
    const uint64_t nUV = ReadU32(pBuffer, nPos);
    // Offset of the texel count from the block's start: with 3 pairs it is 4 + 24 = 28, so the
    // texels themselves begin at 32.
    const uint64_t nTexelAt = 4 + 8 * nUV;
    const uint64_t nTexels = ReadU32(pBuffer, nPos + static_cast<size_t>(nTexelAt));
    if (nUV > INT32_MAX || nTexels > INT32_MAX)
        return false;
    m_nUVCount = static_cast<int32_t>(nUV);
    m_pUV = std::make_unique<NiPoint2[]>(static_cast<size_t>(nUV));
    std::memcpy(static_cast<void*>(m_pUV.get()), pBuffer + nPos + 4, static_cast<size_t>(8 * nUV));
    m_nTexelCount = static_cast<int32_t>(nTexels);
    m_pTexel = std::make_unique<uint8_t[]>(static_cast<size_t>(3 * nTexels));
    std::memcpy(m_pTexel.get(), pBuffer + nPos + static_cast<size_t>(nTexelAt) + 4, static_cast<size_t>(3 * nTexels));
    // Moved on before Apply, which may drop the arrays again: the block counts as read either way.
    nPos += nSize;
    if (m_pUserDefine != nullptr)
        Apply();
    return true;
}

int32_t CsGBObjOpt_DarkMap::GetSaveSize()
{
    // Refreshes the counts the size is made from. Save does not capture, so call this first and
    // change nothing in between.
    if (m_pUserDefine != nullptr)
        Capture();
    // The 8 is the two counts. For 100 pairs and a side of 16: 8 + 800 + 768 = 1576 bytes.
    return 8 + 8 * m_nUVCount + 3 * m_nTexelCount;
}

void CsGBObjOpt_DarkMap::Save(char* pBuffer, size_t& nPos)
{
    Put(pBuffer, nPos, static_cast<uint32_t>(m_nUVCount));
    // An empty array may be a null pointer, which must not reach memcpy even for zero bytes.
    if (m_nUVCount > 0) {
        std::memcpy(pBuffer + nPos, m_pUV.get(), 8 * static_cast<size_t>(m_nUVCount));
        nPos += 8 * static_cast<size_t>(m_nUVCount);
    }
    Put(pBuffer, nPos, static_cast<uint32_t>(m_nTexelCount));
    if (m_nTexelCount > 0) {
        std::memcpy(pBuffer + nPos, m_pTexel.get(), 3 * static_cast<size_t>(m_nTexelCount));
        nPos += 3 * static_cast<size_t>(m_nTexelCount);
    }
}
