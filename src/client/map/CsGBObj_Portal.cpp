/*
 * Carries a portal's id, destination and two points through the map buffer and lets the portal
 * table overrule them on load. Save writes a block after the base record; LoadExtra reads it back
 * when the stored flags announce one, then LookUpTable puts the id on the current map and searches
 * the table by object id. A table hit replaces the loaded values and moves the node. Init has to
 * come before loading, since without a user define the table step is skipped.
 */
#include "client/map/CsGBObj_Portal.h"

#include "client/map/CsGBObjProp.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsMapPortalMng.h"

#include "base/CsMessage.h"
#include "engine/main/scene/NiNode.h"

#include <windows.h>

#include <cstring>

namespace {

// The change message is shown once per run, however many records lack their portal block.
bool s_bChangeMessageShown = false;

} // namespace

void CsGBObj_Portal::ResetPortal()
{
    m_nKind = 0;
    m_nPortalID = 0;
    m_nDestMapID = 0;
    m_vSrc = NiPoint3(0.0f, 0.0f, 500.0f);
    m_vDest = NiPoint3(0.0f, 0.0f, 500.0f);
}

void CsGBObj_Portal::Release()
{
    ResetPortal();
    CsGBObject::Release();
}

void CsGBObj_Portal::Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine)
{
    CsGBObject::Init(pNode, nModelID, kInfo, pUserDefine);
    // The base Init may already have added this property for the camera-alpha flag, and adding it
    // again would replace it.
    if (FindProperty(CsGBObjProp::ABV) == nullptr)
        AddProperty(CsGBObjProp::ABV);
}

int32_t CsGBObj_Portal::GetSaveSize() const
{
    const int32_t nSize = CsGBObject::GetSaveSize();
    return m_bVisit != 0 ? nSize + PORTAL_BLOCK_SIZE : nSize;
}

bool CsGBObj_Portal::Save(char* pBuffer, size_t& nPos)
{
    if (!CsGBObject::Save(pBuffer, nPos))
        return false;
    // Two int32 at offset 0 and six floats at offset 8 make 8 + 24 = 32 bytes, the amount
    // GetSaveSize adds. LoadExtra reads the same layout, so both must change together.
    const int32_t aiBlock[2] = {m_nPortalID, m_nDestMapID};
    const float afBlock[6] = {m_vSrc.x, m_vSrc.y, m_vSrc.z, m_vDest.x, m_vDest.y, m_vDest.z};
    std::memcpy(pBuffer + nPos, aiBlock, sizeof(aiBlock));
    std::memcpy(pBuffer + nPos + sizeof(aiBlock), afBlock, sizeof(afBlock));
    nPos += PORTAL_BLOCK_SIZE;
    return true;
}

int32_t CsGBObj_Portal::NormalisePortalID(int32_t nStoredID, int32_t nMapID)
{
    // On map 7 both 34 and 12034 become 7034: a short number is moved up to the map's thousand, a
    // full id has its thousand replaced. Applying it again to 7034 changes nothing.
    if (nStoredID >= 1000)
        return nMapID * 1000 + nStoredID % 1000;
    return nStoredID + nMapID * 1000;
}

bool CsGBObj_Portal::LoadExtra(const char* pBuffer, size_t& nPos, size_t nEnd, uint32_t dwStoredFlags)
{
    if (!CsGBObject::LoadExtra(pBuffer, nPos, nEnd, dwStoredFlags))
        return false;
    // The flags the record was written with decide whether a block follows, not the model's
    // present flags; otherwise the read position would slip.
    if ((dwStoredFlags & UD_PORTAL) != 0) {
        if (nEnd - nPos < static_cast<size_t>(PORTAL_BLOCK_SIZE))
            return false;
        int32_t aiBlock[2];
        float afBlock[6];
        std::memcpy(aiBlock, pBuffer + nPos, sizeof(aiBlock));
        std::memcpy(afBlock, pBuffer + nPos + sizeof(aiBlock), sizeof(afBlock));
        nPos += PORTAL_BLOCK_SIZE;
        m_nPortalID = aiBlock[0];
        m_nDestMapID = aiBlock[1];
        m_vSrc = NiPoint3(afBlock[0], afBlock[1], afBlock[2]);
        m_vDest = NiPoint3(afBlock[3], afBlock[4], afBlock[5]);
    } else if (!s_bChangeMessageShown) {
        s_bChangeMessageShown = true;
        CsMessageW(MB_OK, TranslateKorToEng(L"%s\n\n오브젝트 속성이 변경 되었습니다. 다시 세이브해주십시오."),
                   ConvertFromCP949(m_Info.szPath));
    }
    if (m_pUserDefine == nullptr)
        return true; // a bare object that only steps over a record
    LookUpTable();
    return true;
}

void CsGBObj_Portal::LookUpTable()
{
    const int32_t nMapID = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetMapID() : 0;
    m_nPortalID = NormalisePortalID(m_nPortalID, nMapID);
    const CsMapPortalMng::sPORTAL_ENTRY* pEntry =
        g_pMapPortalMng != nullptr ? g_pMapPortalMng->FindPortalByObject(nMapID, m_Info.nID) : nullptr;
    if (pEntry == nullptr) {
        // Ids above the limit keep their loaded values, with just the portal id normalised. The
        // others are reported and lose portal id and kind.
        if (m_Info.nID <= TOOL_OBJECT_ID) {
            CsMessageW(MB_OK, TranslateKorToEng(L"근처에 존재 하는 포탈이 없습니다."));
            m_nPortalID = 0;
            m_nKind = 0;
        }
        return;
    }
    const CsMapPortalMng::sPORTAL& kPortal = pEntry->kInfo;
    m_nPortalID = kPortal.nPortalId;
    m_nKind = kPortal.nCol1;
    m_nDestMapID = kPortal.nTriggerKey;
    m_vSrc = NiPoint3(static_cast<float>(kPortal.nCol3), static_cast<float>(kPortal.nCol4),
                      static_cast<float>(kPortal.nCol5));
    m_vDest = NiPoint3(static_cast<float>(kPortal.nCenterX), static_cast<float>(kPortal.nCenterY),
                       static_cast<float>(kPortal.nRadius));
    m_fValue1 = static_cast<float>(kPortal.nPosX);
    m_fValue2 = static_cast<float>(kPortal.nPosY);
    // Only x and y follow the table; the node keeps its placed height. The update then carries the
    // move into the world transform.
    if (NiNode* pNode = GetNode()) {
        NiPoint3 kTranslate = pNode->GetTranslate();
        kTranslate.x = m_vSrc.x;
        kTranslate.y = m_vSrc.y;
        pNode->SetTranslate(kTranslate);
        pNode->Update(0.0f, false);
    }
}
