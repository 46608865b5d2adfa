// A map object in a map buffer: its full or reference record, the blocks after its tail, and the map
// tools' list.
#include "client/map/CsGBObject.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/sUSER_DEFINE.h"

#include <cstring>

namespace {

// Copying bytes lets nPos be unaligned. The width written is that of the argument's type, so
// callers cast a size_t to int32_t first.
template <class T> void Put(char* pBuffer, size_t& nPos, const T& value)
{
    std::memcpy(pBuffer + nPos, &value, sizeof(T));
    nPos += sizeof(T);
}

template <class T> T Get(const char* pBuffer, size_t& nPos)
{
    T value;
    std::memcpy(&value, pBuffer + nPos, sizeof(T));
    nPos += sizeof(T);
    return value;
}

} // namespace

void CsGBObject::PrepareSave()
{
    // A reference record carries no options, so only an object due for a full record captures.
    // This has to run before GetSaveSize, since a new option makes the record larger, and an
    // option already present is kept as it is.
    if (m_bVisit == 0 || (GetUserFlags() & UD_DARKMAP) == 0 || FindOption(CsGBObjOpt::DARKMAP) != nullptr)
        return;
    if (auto* pDarkMap = static_cast<CsGBObjOpt_DarkMap*>(AddOption(CsGBObjOpt::DARKMAP)))
        pDarkMap->Capture();
}

int32_t CsGBObject::GetSaveSize() const
{
    if (m_bVisit == 0)
        return REFERENCE_SIZE;
    // The 8 bytes are the tag and the size field itself.
    return static_cast<int32_t>(8 + sINFO::SIZE + sINFO::TailSize(m_Info)) + GetOptionsSaveSize();
}

bool CsGBObject::Save(char* pBuffer, size_t& nPos)
{
    // Asked before the mark is cleared; afterwards GetSaveSize would answer with the size of a
    // reference.
    const int32_t nSize = GetSaveSize();
    if (m_bVisit == 0) {
        Put(pBuffer, nPos, TAG_REFERENCE);
        Put(pBuffer, nPos, nSize);
        Put(pBuffer, nPos, m_Info.nID);
        return false;
    }
    // From here until the mark is set again, another Save of this object writes only a reference
    // with its ID.
    m_bVisit = 0;
    Put(pBuffer, nPos, TAG_FULL);
    Put(pBuffer, nPos, nSize);
    // The slots are zeroed in a copy, so the live m_Info keeps its own.
    sINFO kHead;
    std::memcpy(&kHead, &m_Info, sINFO::SIZE);
    std::memset(kHead.aArraySlots, 0, sizeof(kHead.aArraySlots));
    std::memcpy(pBuffer + nPos, &kHead, sINFO::SIZE);
    nPos += sINFO::SIZE;
    const size_t n = m_Info.nObstacleCount > 0 ? static_cast<size_t>(m_Info.nObstacleCount) : 0;
    if (n != 0) {
        const size_t m = static_cast<size_t>(m_Info.nObstacleVertexCount);
        // Three arrays back to back: 2 obstacles with 8 vertices in all take 16 + 4 + 64 = 84
        // bytes.
        std::memcpy(pBuffer + nPos, m_Info.pObstaclePos, 8 * n);
        nPos += 8 * n;
        std::memcpy(pBuffer + nPos, m_Info.pObstacleVertexCounts, 2 * n);
        nPos += 2 * n;
        std::memcpy(pBuffer + nPos, m_Info.pObstacleVertices, 8 * m);
        nPos += 8 * m;
    }
    SaveOptions(pBuffer, nPos);
    return true;
}

bool CsGBObject::LoadExtra(const char* pBuffer, size_t& nPos, size_t nEnd, uint32_t dwStoredFlags)
{
    // The stored flags tell which blocks are in the buffer, the current ones whether they are
    // wanted. An unwanted block must still be stepped over, or the next read starts inside it.
    const uint32_t dwFlags = GetUserFlags();
    if ((dwStoredFlags & UD_DARKMAP) != 0 && !LoadDarkMap(pBuffer, nPos, nEnd, (dwFlags & UD_DARKMAP) != 0))
        return false;
    if (dwStoredFlags != dwFlags && GetType() != PORTAL && (dwStoredFlags & UD_PORTAL) != 0) {
        if (nEnd - nPos < static_cast<size_t>(PORTAL_BLOCK_SIZE))
            return false;
        nPos += PORTAL_BLOCK_SIZE;
    }
    return true;
}

bool CsGBObject::LoadDarkMap(const char* pBuffer, size_t& nPos, size_t nEnd, bool bWanted)
{
    size_t nSize = 0;
    if (!CsGBObjectRecord::DarkMapBlockSize(pBuffer, nPos, nEnd, nSize))
        return false; // no option is made of a block that does not fit its record
    if (bWanted) {
        CsGBObjOpt* pDarkMap = AddOption(CsGBObjOpt::DARKMAP);
        // The option reads with its own cursor; nPos moves by the block's measured size, however
        // much Load consumed.
        size_t nRead = nPos;
        if (pDarkMap != nullptr && !pDarkMap->Load(pBuffer, nRead, nEnd)) {
            ReleaseOptions();
            return false;
        }
    }
    nPos += nSize;
    return true;
}

int32_t CsGBObject::GetToolSize() const
{
    if (m_bVisit == 0 || m_ToolList.empty())
        return 0;
    return static_cast<int32_t>(8 + 8 * m_ToolList.size());
}

bool CsGBObject::SaveTool(char* pBuffer, size_t& nPos)
{
    // Both early returns write nothing, in line with GetToolSize's 0, which must be asked for
    // before the mark is cleared here.
    const bool bWasVisit = m_bVisit != 0;
    m_bVisit = 0;
    if (!bWasVisit)
        return true;
    if (m_ToolList.empty())
        return false;
    Put(pBuffer, nPos, static_cast<int32_t>(m_ToolList.size()));
    Put(pBuffer, nPos, m_Info.nID);
    for (const auto& kEntry : m_ToolList) {
        Put(pBuffer, nPos, kEntry.first);
        Put(pBuffer, nPos, kEntry.second);
    }
    return true;
}

void CsGBObject::LoadTool(const char* pBuffer, size_t& nPos)
{
    m_bVisit = 0;
    const int32_t nCount = Get<int32_t>(pBuffer, nPos);
    const int32_t nID = Get<int32_t>(pBuffer, nPos);
    if (m_pToolHeader) {
        m_pToolHeader[0] = nCount;
        m_pToolHeader[1] = nID;
    }
    // The entries are stepped over, not loaded: a count of 3 moves nPos 24 bytes past the header.
    if (nCount > 0)
        nPos += 8 * static_cast<size_t>(nCount);
}
