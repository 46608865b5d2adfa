// The map tool's side of the quadtree's blocks: the node blocks written back into the map root, and the
// objects' tool data written and read leaf after leaf. The game never calls them; they are the exact
// inverses of the readers, so a map read and written again keeps its bytes.
#include "client/map/CsGBTerrainNode.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/scene/NiNode.h"

void CsGBTerrainNode::ReplaceBlock(NiNode* pMapRoot, const char* szName, const void* pBytes, size_t nSize)
{
    if (!pMapRoot)
        return;
    pMapRoot->RemoveExtraDataByName(szName);
    if (nSize == 0)
        return;
    auto* pBlock = new NiBinaryExtraData;
    pBlock->SetValue(static_cast<uint32_t>(nSize), pBytes);
    pMapRoot->AddExtraData(szName, pBlock);
}

void CsGBTerrainNode::WriteBlocks(NiNode* pMapRoot)
{
    ReplaceBlock(pMapRoot, m_szKey, &m_Block, sizeof(m_Block));
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->WriteBlocks(pMapRoot);
}

void CsGBTerrainNode::WriteToolObjects(std::vector<char>& kOut)
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->WriteToolObjects(kOut);
}

bool CsGBTerrainNode::ReadToolObjects(const char* pBuffer, size_t nEnd, size_t& nPos)
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild && !pChild->ReadToolObjects(pBuffer, nEnd, nPos))
            return false;
    return true;
}
