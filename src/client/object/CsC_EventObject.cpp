/*
 * Holds an event actor still while its state is WAIT, then runs the base update and returns the
 * actor to idle when its scripted path ends. Nothing here leaves WAIT after Init, so the state has
 * to be set from outside.
 */
#include "client/object/CsC_EventObject.h"

#include <cwchar>

const CsC_ClassRTTI CsC_EventObject::ms_kRTTI = { CSC_EVENTOBJECT, &CsC_AvObject::ms_kRTTI };

namespace {
constexpr int32_t kAniIdle = 901101;
}

NiColor CsC_EventActorNameColor()
{
    return NiColor(1.0f, 0.878f, 0.153f);
}

bool CsC_IsScriptedMoving(const CsC_AvObject& kActor)
{
    const CsC_Property* pMove = kActor.GetProp(CsC_Property::MOVE_CONTROL);
    return pMove != nullptr && pMove->IsMoving();
}

int32_t CsC_EventObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_EventObject::GetClassRTTI() const { return &ms_kRTTI; }

void CsC_EventObject::Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                           const sCREATE_INFO* pCreate)
{
    CsC_AvObject::Init(nIDX, nModelID, fX, fY, fZ, fHeading, pCreate);
    m_nEventID = static_cast<int32_t>(nIDX);
    m_eEventState = EVENT_STATE_WAIT;
}

void CsC_EventObject::Update(float fDeltaTime, int32_t nUnused)
{
    if (m_eEventState == EVENT_STATE_WAIT)
        return;
    CsC_AvObject::Update(fDeltaTime, nUnused);
    // Changing the state together with the animation starts idle once, not on each update. An
    // actor set to MOVING without a movement property falls back to idle on its next update.
    if (m_eEventState == EVENT_STATE_MOVING && !CsC_IsScriptedMoving(*this)) {
        SetAnimation(kAniIdle, 1.0f);
        m_eEventState = EVENT_STATE_ACTIVE;
    }
}

bool CsC_EventObject::OnAniEnd(int32_t nAniID)
{
    if (CsC_AvObject::OnAniEnd(nAniID))
        return true;
    SetDefaultAni();
    return false;
}

void CsC_EventObject::SetName(const wchar_t* szName)
{
    // wcsncpy writes no terminator when the name has 31 or more characters, so the last cell is
    // closed by hand. A null name becomes an empty one.
    std::wcsncpy(m_szName, szName != nullptr ? szName : L"", kNameChars - 1);
    m_szName[kNameChars - 1] = L'\0';
}
