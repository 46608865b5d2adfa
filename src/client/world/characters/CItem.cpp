/*
 * Places a dropped item on the current terrain and remembers who owns it. Init checks that a
 * terrain exists and that the point lies inside it before changing the object, so a false result
 * leaves the item as it was and the caller has to dispose of it. The remaining methods answer the
 * base class's questions about class, id and name colour.
 */
#include "client/world/characters/CItem.h"

#include "client/object/CsC_World.h"
#include "client/world/characters/CObjSlotTable.h"
#include "client/world/characters/CharacterPools.h"

#include "base/CsLogFile.h"

const CsC_ClassRTTI CItem::ms_kRTTI = { CHAR_CLASS_ITEM, &CsC_AvObject::ms_kRTTI };

CItem* AsItem(CsC_AvObject* pObject)
{
    return dynamic_cast<CItem*>(pObject);
}

int32_t CItem::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CItem::GetClassRTTI() const { return &ms_kRTTI; }

int32_t CItem::GetID()
{
    return GetObjectUID(this);
}

NiColor CItem::GetNameColor()
{
    return NiColor(20.0f / 255.0f, 20.0f / 255.0f, 233.0f / 255.0f);
}

bool CItem::Init(uint32_t nIDX, uint32_t nItemID, int32_t nX, int32_t nY, const sCREATE_INFO* pCreate, uint32_t nOwner)
{
    CsC_World& kWorld = CsC_GetWorld();
    CsC_World::sTERRAIN_BOUNDS kBounds;
    // This has to come first: kBounds is used only once the call has succeeded.
    if (!kWorld.GetTerrainBounds(kBounds)) {
        WriteTextLog(g_pCriticalLog, L"현재 지형이 NULL 임에도 Item 생성 정보가 들어옴");
        return false;
    }
    const float fX = static_cast<float>(nX);
    const float fY = static_cast<float>(nY);
    if (fX < kBounds.fMinX || fY < kBounds.fMinY || fX > kBounds.fMaxX || fY > kBounds.fMaxY) {
        WriteTextLog(g_pCriticalLog, L"지형의 크기를 벋어 났다. 지형 ID = %d\n, x = %d\n y =%d",
                     static_cast<int32_t>(kWorld.GetMapID()), nX, nY);
        return false;
    }
    m_nOwner = nOwner;
    // The height is read from the terrain after the bounds test, so it is asked only for points
    // inside. Items have a heading of 0.
    CsC_AvObject::Init(nIDX, nItemID, fX, fY, kWorld.GetHeight(fX, fY), 0.0f, pCreate);
    return true;
}
