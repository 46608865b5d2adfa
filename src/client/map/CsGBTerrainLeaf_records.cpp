// A leaf's map objects: the records of its "_object" block and the map's table objects of its node id.
// Every record is read within its own stated size and within its buffer, so counts in a header never
// read past the bytes that are there.
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/sUSER_DEFINE.h"

#include "base/CsLogFile.h"
#include "client/table/CsTableObjMng.h"
#include "engine/main/object/NiBinaryExtraData.h"

void CsGBTerrainLeaf::ReadObjectBlock(NiNode* pMapRoot)
{
    if (m_Data.nObjectCount == 0 || !pMapRoot)
        return;
    const NiBinaryExtraData* pBlock = FindBlock(pMapRoot, BlockName("_object").c_str());
    if (!pBlock)
    {
        WriteTextLog(g_pCriticalLog, L"Terrain leaf %hs: %u objects and no \"_object\" block", m_szKey,
                     m_Data.nObjectCount);
        return;
    }
    ReadObjectRecords(reinterpret_cast<const char*>(pBlock->GetValue()), pBlock->GetSize(), m_Data.nObjectCount,
                      false);
}

void CsGBTerrainLeaf::ReadTableObjects()
{
    if (!g_pTableObjMng || !g_pTerrainRoot)
        return;
    const CsTableObjMng::sMAP_OBJ* pMap = g_pTableObjMng->FindMap(g_pTerrainRoot->GetMapID());
    const CsTableObjMng::sGROUP* pGroup = pMap ? pMap->FindGroup(m_nNodeID) : nullptr;
    if (!pGroup)
        return;
    m_Data.nObjectCount += static_cast<uint32_t>(pGroup->vecItem.size());
    for (const auto& pItem : pGroup->vecItem)
    {
        if (pItem->pData && pItem->nLength > 0)
            ReadObjectRecords(reinterpret_cast<const char*>(pItem->pData.get()), static_cast<size_t>(pItem->nLength),
                              1, true);
    }
}

void CsGBTerrainLeaf::ReadObjectRecords(const char* pBuffer, size_t nEnd, uint32_t nCount, bool bRaiseMaxID)
{
    size_t nPos = 0;
    CsGBObjectRecord::sRECORD kRecord;
    for (uint32_t i = 0; i < nCount; ++i)
    {
        switch (CsGBObjectRecord::Read(pBuffer, nEnd, nPos, kRecord))
        {
        case CsGBObjectRecord::eREAD::END:
            return;
        case CsGBObjectRecord::eREAD::DAMAGED:
            WriteTextLog(g_pCriticalLog, L"Terrain leaf %hs: a map object record does not fit its size", m_szKey);
            continue;
        case CsGBObjectRecord::eREAD::REFERENCE:
            if (CsGBObject* pObject = g_ObjectResMng.FindObject(static_cast<int32_t>(kRecord.nRefID)))
                AddObject(pObject);
            continue;
        case CsGBObjectRecord::eREAD::FULL:
            break;
        }

        const int32_t nID = kRecord.kInfo.nID;
        if (bRaiseMaxID && g_pTerrainRoot && nID > 0)
        {
            uint32_t& dwMaxID = g_pTerrainRoot->GetInfo().dwMaxObjectID;
            if (static_cast<uint32_t>(nID) > dwMaxID)
                dwMaxID = static_cast<uint32_t>(nID);
        }
        // Whatever the cache makes of the record, the next one starts at this one's stated end.
        CsGBObject* pObject = CsGBObjectRecord::LoadObject(pBuffer, nPos, kRecord);
        if (!pObject)
            continue;
        if ((pObject->GetUserFlags() & UD_ACTOR) != 0 && g_pTerrainRoot)
            g_pTerrainRoot->AddNamedObject(pObject);
        AddObject(pObject);
        pObject->ApplyDarkMapShader();
    }
}
