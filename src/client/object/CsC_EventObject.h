#pragma once
// The actors of a scripted event scene: CsC_EventObject (a plain model) and, in CsC_EventTamerObject.h,
// the tamer actor built from costume parts. The event player creates them, names them and sets them
// active; an actor stays frozen (not even updated) until then. An actor sent along a scripted path
// (state 2) goes back to the idle animation once its scripted-movement property reports that the path
// no longer moves it.

#include "client/object/CsC_AvObject.h"

#include <cstddef>
#include <cstdint>

// The states of an event actor.
enum eEVENT_ACTOR_STATE : int32_t {
    EVENT_STATE_WAIT = 0,   // created, not started: neither updated nor moved
    EVENT_STATE_ACTIVE = 1,
    EVENT_STATE_MOVING = 2, // walking a scripted path
};

// The name colour of every event actor.
NiColor CsC_EventActorNameColor();

class CsC_EventObject : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;
    static constexpr size_t kNameChars = 32;

    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    // The base Init; the index is the actor id in its scene, and the actor waits to be started.
    void Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
              const sCREATE_INFO* pCreate) override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    bool IsUrgentLoad() override { return false; }
    // The base answer; an animation the base does not follow up returns the actor to its default.
    bool OnAniEnd(int32_t nAniID) override;
    NiColor GetNameColor() override { return CsC_EventActorNameColor(); }
    const wchar_t* GetName() override { return m_szName; }

    // Copies a name (cut to 31 characters).
    void SetName(const wchar_t* szName);

    int32_t m_nEventID = 0;
    int32_t m_eEventState = EVENT_STATE_WAIT;
    wchar_t m_szName[kNameChars] = {};
};

// Whether an actor's scripted-movement property still moves it (false without one).
bool CsC_IsScriptedMoving(const CsC_AvObject& kActor);
