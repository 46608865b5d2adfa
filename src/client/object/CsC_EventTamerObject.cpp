/*
 * Gives a costume-part actor the same wait, move and idle cycle as CsC_EventObject, repeated here
 * because the class derives from CsC_PartObject. InitEventTamer has to run before the actor is
 * started, since it puts the state back to WAIT.
 */
#include "client/object/CsC_EventTamerObject.h"

#include <cwchar>

const CsC_ClassRTTI CsC_EventTamerObject::ms_kRTTI = { CSC_EVENTTAMEROBJECT, &CsC_PartObject::ms_kRTTI };

namespace {
constexpr int32_t kAniIdle = 901101;
}

int32_t CsC_EventTamerObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_EventTamerObject::GetClassRTTI() const { return &ms_kRTTI; }

void CsC_EventTamerObject::InitEventTamer(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ,
                                          float fHeading, const sCREATE_INFO* pCreate, const PartSet& kParts)
{
    // The base Init comes first, so SetParts works on an object that already has its index, model
    // and position.
    CsC_PartObject::Init(nIDX, nModelID, fX, fY, fZ, fHeading, pCreate);
    SetParts(kParts, true);
    m_nEventID = static_cast<int32_t>(nIDX);
    m_eEventState = EVENT_STATE_WAIT;
}

void CsC_EventTamerObject::Update(float fDeltaTime, int32_t nUnused)
{
    if (m_eEventState == EVENT_STATE_WAIT)
        return;
    CsC_PartObject::Update(fDeltaTime, nUnused);
    // Also true when there is no movement property, so MOVING then lasts for a single update.
    if (m_eEventState == EVENT_STATE_MOVING && !CsC_IsScriptedMoving(*this)) {
        SetAnimation(kAniIdle, 1.0f);
        m_eEventState = EVENT_STATE_ACTIVE;
    }
}

void CsC_EventTamerObject::SetName(const wchar_t* szName)
{
    std::wcsncpy(m_szName, szName != nullptr ? szName : L"", CsC_EventObject::kNameChars - 1);
    m_szName[CsC_EventObject::kNameChars - 1] = L'\0';
}
