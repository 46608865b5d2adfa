// The map tool's writers of a leaf: its node block, its "_data" block (the header with the number of
// object records, then the heights) and its "_object" block (every object of the leaf, a full record
// the first time a pass meets it and a reference record after that); and the objects' tool data.
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBObject.h"

#include <cstring>

namespace {

template <class T> bool Peek(const char* pBuffer, size_t nEnd, size_t nPos, T& value)
{
    if (nPos > nEnd || nEnd - nPos < sizeof(T))
        return false;
    std::memcpy(&value, pBuffer + nPos, sizeof(T));
    return true;
}

} // namespace

void CsGBTerrainLeaf::WriteBlocks(NiNode* pMapRoot)
{
    if (!pMapRoot)
        return;
    CsGBTerrainNode::WriteBlocks(pMapRoot);

    std::vector<char> kObjects;
    uint32_t nRecords = 0;
    for (auto& kEntry : m_aObjectMaps[MAP_ALL])
    {
        CsGBObject* pObject = kEntry.second;
        pObject->PrepareSave();
        size_t nPos = kObjects.size();
        kObjects.resize(nPos + static_cast<size_t>(pObject->GetSaveSize()));
        pObject->Save(kObjects.data(), nPos);
        kObjects.resize(nPos);
        ++nRecords;
    }

    sDATA kHeader = m_Data;
    kHeader.nObjectCount = nRecords;
    std::vector<char> kData(DATA_SIZE + 4 * static_cast<size_t>(m_nHeightCount));
    std::memcpy(kData.data(), &kHeader, DATA_SIZE);
    if (m_nHeightCount != 0)
        std::memcpy(kData.data() + DATA_SIZE, m_pHeights.get(), 4 * static_cast<size_t>(m_nHeightCount));
    ReplaceBlock(pMapRoot, BlockName("_data").c_str(), kData.data(), kData.size());
    ReplaceBlock(pMapRoot, BlockName("_object").c_str(), kObjects.data(), kObjects.size());
}

void CsGBTerrainLeaf::WriteToolObjects(std::vector<char>& kOut)
{
    const size_t nCountPos = kOut.size();
    kOut.resize(nCountPos + sizeof(int32_t));
    int32_t nWritten = 0;
    for (auto& kEntry : m_aObjectMaps[MAP_ALL])
    {
        CsGBObject* pObject = kEntry.second;
        const int32_t nSize = pObject->GetToolSize();
        size_t nPos = kOut.size();
        kOut.resize(nPos + static_cast<size_t>(nSize));
        if (pObject->SaveTool(kOut.data(), nPos) && nSize > 0)
            ++nWritten;
    }
    std::memcpy(kOut.data() + nCountPos, &nWritten, sizeof(nWritten));
}

bool CsGBTerrainLeaf::ReadToolObjects(const char* pBuffer, size_t nEnd, size_t& nPos)
{
    int32_t nCount = 0;
    if (!Peek(pBuffer, nEnd, nPos, nCount) || nCount < 0)
        return false;
    nPos += sizeof(nCount);
    for (int32_t i = 0; i < nCount; ++i)
    {
        int32_t nEntries = 0;
        int32_t nID = 0;
        if (!Peek(pBuffer, nEnd, nPos, nEntries) || !Peek(pBuffer, nEnd, nPos + 4, nID) || nEntries < 0)
            return false;
        const uint64_t nSize = 8 + 8 * static_cast<uint64_t>(nEntries);
        if (nSize > nEnd - nPos)
            return false;
        if (CsGBObject* pObject = FindObject(nID))
            pObject->LoadTool(pBuffer, nPos);
        else
            nPos += static_cast<size_t>(nSize);
    }
    return true;
}
