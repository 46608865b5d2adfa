/*
 * Advances once the tamer stands inside a radius around a map object. Begin looks the object up
 * and marks it with the goal sequence; Test on arrival, or the destructor, puts it back to idle.
 */
#include "client/windows/quest/tutorial/CTC_Conditions.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "client/shell/formula/GameFormula.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"

CTC_MovePosition::~CTC_MovePosition()
{
    if (g_pDataMng != nullptr)
        CsC_GetWorld().SetMapObjectAnimation(m_nObjectID, kIdleSequence);
}

void CTC_MovePosition::Init(const int32_t* pFirst, const int32_t* /*pSecond*/)
{
    if (pFirst != nullptr)
        m_nObjectID = *pFirst;
}

bool CTC_MovePosition::Begin()
{
    float fSize = 0.0f;
    if (!CsC_GetWorld().GetMapObjectPlacement(m_nObjectID, m_fTargetX, m_fTargetY, fSize))
        return false;
    // A size of 400 gives a radius of 100, and a distance of exactly 100 does not count yet.
    m_fRadius = fSize / 4.0f;
    // Tested before the animation changes, so a failed start leaves the object's sequence as it
    // was.
    if (g_pDataMng == nullptr)
        return false;
    CsC_GetWorld().SetMapObjectAnimation(m_nObjectID, kGoalSequence);
    return IF_TRequireCondition::Begin();
}

void CTC_MovePosition::Update(float /*fFrameTime*/) { UpdateWithTest(); }

void CTC_MovePosition::Test()
{
    const CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    if (pTamer == nullptr)
        return;
    const NiPoint3& kPos = pTamer->GetPos();
    if (GameFormula::GetDistance2D(kPos.x, kPos.y, m_fTargetX, m_fTargetY) >= m_fRadius)
        return;
    CsC_GetWorld().SetMapObjectAnimation(m_nObjectID, kIdleSequence);
    Advance();
}
