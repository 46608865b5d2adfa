/*
 * Turns the bytes of a map block into checked records, and full records into live objects. Read
 * checks the stated size, copies the fixed part, and has FitsAfterBody prove that the tail and the
 * extra blocks fit before ReadTail allocates anything. After FULL the position stands behind the
 * tail, and LoadObject continues from there with the same record. The record holds the tail arrays
 * until the next Read or its destructor frees them, unless a new object has taken them over.
 */
#include "client/map/CsGBObjectRecord.h"

#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBSortList.h"
#include "client/map/sUSER_DEFINE.h"

#include "base/CsLogFile.h"

#include <cstring>

namespace CsGBObjectRecord {

namespace {

template <class T> T ReadValue(const char* pBuffer, size_t nPos)
{
    // Copied bytewise because a value may start at any offset of the buffer; the caller has
    // already checked that it lies inside.
    T value;
    std::memcpy(&value, pBuffer + nPos, sizeof(T));
    return value;
}

// Whether the tail and the blocks the stored flags name fit between nPos and nEnd; nPos moves behind
// everything.
bool FitsAfterBody(const char* pBuffer, const CsGBObject::sINFO& kInfo, size_t nPos, size_t nEnd)
{
    const int64_t n = kInfo.nObstacleCount;
    const int64_t m = kInfo.nObstacleVertexCount;
    if (n < 0 || (n > 0 && m < 0))
        return false;
    if (n > 0) {
        // Per obstacle 8 bytes of position and 2 of vertex count, per vertex 8 bytes: n = 2 and m
        // = 8 give 20 + 64 = 84. The 64-bit sum cannot wrap for 32-bit counts.
        const uint64_t nTail = 10u * static_cast<uint64_t>(n) + 8u * static_cast<uint64_t>(m);
        if (nTail > nEnd - nPos)
            return false;
        nPos += static_cast<size_t>(nTail);
    }
    if ((kInfo.nSaveFlags & UD_DARKMAP) != 0) {
        size_t nDark = 0;
        if (!DarkMapBlockSize(pBuffer, nPos, nEnd, nDark))
            return false;
        nPos += nDark;
    }
    if ((kInfo.nSaveFlags & UD_PORTAL) != 0) {
        if (static_cast<size_t>(CsGBObject::PORTAL_BLOCK_SIZE) > nEnd - nPos)
            return false;
    }
    return true;
}

// Copies the tail into arrays of the record; false when the vertex counts do not add up to m.
bool ReadTail(const char* pBuffer, size_t& nPos, CsGBObject::sINFO& kInfo)
{
    const int32_t n = kInfo.nObstacleCount;
    if (n == 0) {
        kInfo.nObstacleVertexCount = 0; // nothing stored, whatever m says
        return true;
    }
    const int32_t m = kInfo.nObstacleVertexCount;
    auto* pPos = new float[2 * static_cast<size_t>(n)];
    auto* pCounts = new uint16_t[n];
    auto* pVertices = new int32_t[2 * static_cast<size_t>(m) + 1];
    std::memcpy(pPos, pBuffer + nPos, 8 * static_cast<size_t>(n));
    nPos += 8 * static_cast<size_t>(n);
    std::memcpy(pCounts, pBuffer + nPos, 2 * static_cast<size_t>(n));
    nPos += 2 * static_cast<size_t>(n);
    std::memcpy(pVertices, pBuffer + nPos, 8 * static_cast<size_t>(m));
    nPos += 8 * static_cast<size_t>(m);
    // The arrays are attached before the sum is checked, so on false the FreeTail in Read still
    // finds them.
    kInfo.pObstaclePos = pPos;
    kInfo.pObstacleVertexCounts = pCounts;
    kInfo.pObstacleVertices = pVertices;
    // AddObstacles walks the vertex array by these counts alone, so they must add up exactly:
    // counts 4 and 3 need m = 7.
    int64_t nSum = 0;
    for (int32_t i = 0; i < n; ++i)
        nSum += pCounts[i];
    return nSum == m;
}

} // namespace

bool DarkMapBlockSize(const char* pBuffer, size_t nPos, size_t nEnd, size_t& nSize)
{
    if (nPos > nEnd || nEnd - nPos < 4)
        return false;
    const uint64_t nUV = ReadValue<uint32_t>(pBuffer, nPos);
    // With 10 coordinates the texel count stands at 4 + 80 = 84; with 16 texels the block then
    // takes 84 + 4 + 48 = 136 bytes. Each count is read only after its own four bytes are known to
    // fit.
    const uint64_t nTexelPos = 4 + 8 * nUV;
    if (nTexelPos + 4 > nEnd - nPos)
        return false;
    const uint64_t nTexels = ReadValue<uint32_t>(pBuffer, nPos + static_cast<size_t>(nTexelPos));
    const uint64_t nTotal = nTexelPos + 4 + 3 * nTexels;
    if (nTotal > nEnd - nPos)
        return false;
    nSize = static_cast<size_t>(nTotal);
    return true;
}

eREAD Read(const char* pBuffer, size_t nBlockEnd, size_t& nPos, sRECORD& kRecord)
{
    // Drops the tail of the previous record, so a caller can use one sRECORD for a whole block.
    CsGBObject::sINFO::FreeTail(kRecord.kInfo);
    if (nPos > nBlockEnd || nBlockEnd - nPos < 8) {
        WriteTextLog(g_pCriticalLog, L"Map object block ends inside a record head");
        return eREAD::END;
    }
    kRecord.nStart = nPos;
    kRecord.nTag = ReadValue<int32_t>(pBuffer, nPos);
    const int32_t nSize = ReadValue<int32_t>(pBuffer, nPos + 4);
    if (nSize < CsGBObject::REFERENCE_SIZE || static_cast<size_t>(nSize) > nBlockEnd - nPos) {
        WriteTextLog(g_pCriticalLog, L"Map object record of size %d ends its block", nSize);
        return eREAD::END;
    }
    kRecord.nEnd = nPos + static_cast<size_t>(nSize);
    if (kRecord.nTag == CsGBObject::TAG_REFERENCE) {
        kRecord.nRefID = ReadValue<uint32_t>(pBuffer, nPos + 8);
        nPos = kRecord.nEnd;
        return eREAD::REFERENCE;
    }
    size_t nBody = nPos + 8;
    if (kRecord.nEnd - nBody < CsGBObject::sINFO::SIZE) {
        nPos = kRecord.nEnd;
        return eREAD::DAMAGED;
    }
    std::memcpy(&kRecord.kInfo, pBuffer + nBody, CsGBObject::sINFO::SIZE);
    // The raw copy brought file bytes into these slots; they are cleared before FreeTail or
    // ReadTail can meet them.
    std::memset(kRecord.kInfo.aArraySlots, 0, sizeof(kRecord.kInfo.aArraySlots));
    nBody += CsGBObject::sINFO::SIZE;
    if (!FitsAfterBody(pBuffer, kRecord.kInfo, nBody, kRecord.nEnd) || !ReadTail(pBuffer, nBody, kRecord.kInfo)) {
        CsGBObject::sINFO::FreeTail(kRecord.kInfo);
        nPos = kRecord.nEnd;
        return eREAD::DAMAGED;
    }
    nPos = nBody;
    return eREAD::FULL;
}

CsGBObject* LoadObject(const char* pBuffer, size_t& nPos, sRECORD& kRecord)
{
    // Taken before CreateObject, which gets the record by writable reference; the extra blocks
    // follow the flags as stored.
    const uint32_t dwStoredFlags = kRecord.kInfo.nSaveFlags;
    size_t nRead = nPos;
    // Set before the cache is asked, so a failed object is skipped and the next record still
    // starts in the right place.
    nPos = kRecord.nEnd;
    CsGBObject* pObject = g_ObjectResMng.CreateObject(kRecord.kInfo);
    if (!pObject)
        return nullptr;
    pObject->LoadExtra(pBuffer, nRead, kRecord.nEnd, dwStoredFlags);
    g_SortList.RegisterIndex(pObject->m_nModelID);
    return pObject;
}

} // namespace CsGBObjectRecord
