/*
 * Plays one planned animation on a model and then freezes it. InitFromTable raises a start flag,
 * SetAnimationPlan stores the animation and its times, and the first Update after loading starts
 * playback; later updates advance or pin the animation clock and pose the actor and scene nodes
 * from it. Setting a plan does not raise the flag, so an animation planned after that start needs
 * a direct StartAnimation call.
 */
#include "client/world/scenes/cTacticsObject.h"

#include "client/object/CsC_AniProp.h"
#include "client/world/characters/CharacterPools.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/scene/NiNode.h"

const CsC_ClassRTTI cTacticsObject::ms_kRTTI = { CHAR_CLASS_TACTICS, &CsC_AvObject::ms_kRTTI };

int32_t cTacticsObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* cTacticsObject::GetClassRTTI() const { return &ms_kRTTI; }

void cTacticsObject::InitFromTable(uint32_t nModelID, float fX, float fY, float fZ, float fHeading, int32_t,
                                   const sCREATE_INFO* pCreate)
{
    CsC_AvObject::Init(0, nModelID, fX, fY, fZ, fHeading, pCreate);
    m_bStart = 1;
}

void cTacticsObject::SetAnimationPlan(int32_t nAniID, float fStartTime, float fEndTime)
{
    m_nAniID = nAniID;
    m_fStartTime = fStartTime;
    m_fEndTime = fEndTime;
    m_fTimer = 0.0f;
}

void cTacticsObject::StartAnimation()
{
    SetAnimation(m_nAniID, 1.0f);
    if (CsC_AniProp* pAni = GetAniProp())
        pAni->SetAniTime(m_fStartTime);
    m_bStart = 0;
}

void cTacticsObject::Update(float fDeltaTime, int32_t)
{
    // Counted before the load check, so loading uses up display time: with an end time of 2.0 and
    // a load of 2.5 seconds, the first loaded update goes straight to the held pose.
    m_fTimer += fDeltaTime;
    if (UpdateLoadState() == 0)
        return;
    if (m_bStart != 0)
        StartAnimation();
    for (int32_t nKind : { CsC_Property::ALPHA, CsC_Property::EFFECT })
        if (CsC_Property* pProperty = GetProp(nKind))
            pProperty->PostUpdate(fDeltaTime);

    CsC_AniProp* pAni = GetAniProp();
    if (pAni == nullptr)
        return;
    if (m_fEndTime > m_fTimer)
        pAni->PostUpdate(fDeltaTime);
    else
        pAni->SetAniTime(HoldTime());
    PoseAt(pAni->GetAniTime());
}

// Start 1.5 with end 4.0 holds 4.0; start 1.5 with end 0 holds 1.5.
float cTacticsObject::HoldTime() const
{
    // An end before the start (an end of 0 included) keeps the start pose.
    return m_fEndTime > m_fStartTime ? m_fEndTime : m_fStartTime;
}

void cTacticsObject::PoseAt(float fTime)
{
    if (NiKfmActor* pActor = GetAniProp()->GetActor())
        pActor->Update(fTime);
    if (NiNode* pRoot = GetNodeIfLoaded())
        pRoot->UpdateSelective(fTime);
}
