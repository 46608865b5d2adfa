#pragma once
// A map object flagged "pt": a portal. Its stored block carries the portal and destination; on load
// the portal id is normalised to the loaded map and the map portal table, looked up by the object's
// id, gives kind, destination and position.

#include "client/map/CsGBObject.h"

#include "engine/main/math/NiPoint3.h"

class CsGBObj_Portal : public CsGBObject
{
public:
    // Objects above this id are made by the map tools: no table record is expected for them.
    static constexpr int32_t TOOL_OBJECT_ID = 2000000000;

    CsGBObj_Portal() { ResetPortal(); }

    int32_t GetType() const override { return PORTAL; }
    void Release() override;
    void Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine) override;
    int32_t GetSaveSize() const override;
    bool Save(char* pBuffer, size_t& nPos) override;
    bool LoadExtra(const char* pBuffer, size_t& nPos, size_t nEnd, uint32_t dwStoredFlags) override;

    // The stored portal id on the map: p mod 1000 on the map's thousand.
    static int32_t NormalisePortalID(int32_t nStoredID, int32_t nMapID);

    int32_t m_nKind = 0;
    int32_t m_nPortalID = 0;
    int32_t m_nDestMapID = 0;
    NiPoint3 m_vSrc;
    NiPoint3 m_vDest;
    float m_fValue1 = 0.0f;
    float m_fValue2 = 0.0f;

private:
    void ResetPortal();
    void LookUpTable();
};
