#pragma once
// The tamer actor of a scripted event scene: a part object (its costume parts come from the scene's
// entry) with the event actor's id, state and name (see CsC_EventObject.h). Its loads are urgent, and it
// answers server time 0, so a timed costume item shows its default part.

#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_PartObject.h"

class CsC_EventTamerObject : public CsC_PartObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    bool IsUrgentLoad() override { return true; }
    int32_t GetServerTime() override { return 0; }
    NiColor GetNameColor() override { return CsC_EventActorNameColor(); }
    const wchar_t* GetName() override { return m_szName; }

    // Slot 85: the part object's Init, the parts (with the body model), then the actor id; the actor
    // waits to be started.
    virtual void InitEventTamer(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                                const sCREATE_INFO* pCreate, const PartSet& kParts);

    // Copies a name (cut to 31 characters).
    void SetName(const wchar_t* szName);

    int32_t m_nEventID = 0;
    int32_t m_eEventState = EVENT_STATE_WAIT;
    wchar_t m_szName[CsC_EventObject::kNameChars] = {};
};
