/*
 * Keeps a small companion model attached to another character. InitFromTable finds the creature
 * record, runs the base initialisation, then stores the owner and places the pet beside it. After
 * that, each Update recomputes position and rotation from the owner before the base update runs.
 * The record also supplies the model id and the movement distances.
 */
#include "client/world/characters/CPat.h"

#include "client/object/CsC_AniProp.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CharacterPools.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiNode.h"

#include <cstdlib>

const CsC_ClassRTTI CPat::ms_kRTTI = { CHAR_CLASS_PAT, &CsC_AvObject::ms_kRTTI };

namespace {

constexpr int32_t kAniStand = 901103;
constexpr int32_t kAniLook = 901104;
constexpr int32_t kAniWalk = 901201;
constexpr float kBehind = 10.0f;
constexpr float kLeft = 30.0f;
constexpr float kHeightFactor = 0.1f;

} // namespace

int32_t CPat::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CPat::GetClassRTTI() const { return &ms_kRTTI; }

void CPat::InitFromTable(CsC_AvObject* pOwner, uint32_t nIDX, uint32_t nCreatureID, float fX, float fY, float fZ,
                         float fHeading, const sCREATE_INFO* pCreate)
{
    // Looked up ahead of the base Init, so a GetModelID call made during it already answers from
    // the new record.
    m_pTableInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID) : nullptr;
    CsC_AvObject::Init(nIDX, nCreatureID, fX, fY, fZ, fHeading, pCreate);
    // Set after the base Init and before PlaceOnOwner, which replaces the position given by fX, fY
    // and fZ when there is an owner.
    m_pOwner = pOwner;
    PlaceOnOwner();
}

void CPat::ResetObject()
{
    CsC_AvObject::ResetObject();
    m_pOwner = nullptr;
    m_pTableInfo = nullptr;
}

void CPat::PlaceOnOwner()
{
    if (CsC_AniProp* pAni = GetAniProp())
        pAni->m_bRandomIdle = 1;
    if (m_pOwner == nullptr)
        return;
    const NiPoint3& kAt = m_pOwner->GetPos();
    // An owner of model size 20 at scale 1.5 puts the pet 2 * 30 = 60 units further along y.
    SetPos(kAt.x, kAt.y + 2.0f * (m_pOwner->m_fModelSize * m_pOwner->GetScale()), kAt.z + m_pOwner->GetToolHeight());
    SetRotation(m_pOwner->GetRotation(), true);
}

void CPat::FollowOwnerBone()
{
    if (m_pOwner == nullptr || !m_pOwner->IsLoaded())
        return;
    const NiAVObject* pBone = m_pOwner->GetRoot() != nullptr
                                  ? m_pOwner->GetRoot()->FindByName(NiSharedString(kShoulderBone))
                                  : nullptr;
    if (pBone == nullptr) {
        SetPos(m_pOwner->GetPos());
    } else {
        const NiPoint3& kBone = pBone->GetWorldTranslate();
        const NiPoint3& kDir = m_pOwner->GetDir();
        // The left direction is the owner's direction turned a quarter: (-y, x). For an owner
        // facing (0, 1) the pet lands at x - 30 and y - 10 from the bone. A tool height of 100
        // lifts it by 10.
        SetPos(kBone.x - kBehind * kDir.x - kLeft * kDir.y, kBone.y - kBehind * kDir.y + kLeft * kDir.x,
               kBone.z + kHeightFactor * m_pOwner->GetToolHeight());
    }
    SetRotation(m_pOwner->GetRotation(), true);
}

void CPat::Update(float fDeltaTime, int32_t nUnused)
{
    // Runs before the base update so that it works with this frame's place rather than the last
    // one.
    FollowOwnerBone();
    CsC_AvObject::Update(fDeltaTime, nUnused);
}

void CPat::SetMoveAni()
{
    SetAnimation(kAniWalk, 1.0f);
}

uint32_t CPat::GetModelID()
{
    // A pet shown outside the creature table (the lobby's) keeps the model it was made with.
    return m_pTableInfo != nullptr ? m_pTableInfo->nModelId : m_nModelID;
}

// Gives exactly 3 or 4, with nothing in between.
float CPat::GetIdleDelay() { return static_cast<float>(std::rand() % 2 + 3); }
// One remainder in five picks the stand; the other four pick the look animation.
int32_t CPat::GetIdleAniID() { return std::rand() % 5 == 0 ? kAniStand : kAniLook; }
float CPat::GetWalkDistance() { return DistanceOf(m_pTableInfo, 0); }
float CPat::GetRunDistance() { return DistanceOf(m_pTableInfo, 1); }
float CPat::GetBattleRunDistance() { return DistanceOf(m_pTableInfo, 2); }
