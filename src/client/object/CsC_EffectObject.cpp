// CsC_EffectObject's life cycle: construction, the four initialisations, the target, offset and link
// setters, the load step, drawing and the reset before it goes back to its free list.
#include "client/object/CsC_EffectObject.h"

#include "client/object/CsC_AniProp.h"

#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_World.h"
#include "client/ui/ICameraView.h"

#include "engine/main/math/NiMat3.h"

#include <cstdlib>
#include <cstring>

// Sets up an effect object, applies its loaded model and clears it for reuse. The four Init
// methods each run BeginInit, settle the attach flags and a start position, and end in Init with
// kNoModel. The flags in m_dwAttach then steer SourcePosition, FollowOffset and the lifetime
// choice in UpdateEffectLoadState, which works on the base class's load state under the same lock.
// SetTarget comes after an Init method, as it aims from the current position. ResetObject drops
// the queued events and the references to owner, target and links.
const CsC_ClassRTTI CsC_EffectObject::ms_kRTTI = { CSC_EFFECTOBJECT, &CsC_AvObject::ms_kRTTI };

namespace {

// No model-table entry: scale 1, size 100, height 100.
constexpr uint32_t kNoModel = 0xFFFFFFFFu;

// Turns a vector about z by the heading; at a heading of pi/2, (10, 0, 5) becomes (0, -10, 5).
NiPoint3 RotatedByHeading(const NiPoint3& kVector, float fHeading)
{
    NiMat3 kRotation;
    kRotation.MakeZRotation(fHeading);
    return kRotation * kVector;
}

uint32_t FloatAs32Bits(float fValue)
{
    uint32_t dwValue = 0;
    std::memcpy(&dwValue, &fValue, sizeof(dwValue));
    return dwValue;
}

} // namespace

CsC_EffectObject* CsC_AllocEffectObject()
{
    return CsC_EffectObjectPool().Take();
}

CsC_EffectObject::CsC_EffectObject() = default;

CsC_EffectObject::~CsC_EffectObject() = default;

int32_t CsC_EffectObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_EffectObject::GetClassRTTI() const { return &ms_kRTTI; }

// Clears the offset, so a caller that has one must store it after this call, as InitFromTable
// does.
void CsC_EffectObject::BeginInit(CsC_AvObject* pOwner)
{
    m_pOwner.Set(pOwner);
    m_vOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    m_fDelay = 0.0f;
    m_fOwnClock = 0.0f;
    m_fAniSpeed = 1.0f;
}

void CsC_EffectObject::InitAt(CsC_AvObject* pOwner, float fX, float fY, float fZ, const sCREATE_INFO* pCreate)
{
    BeginInit(pOwner);
    m_dwAttach = 0;
    m_eState = STATE_RUNNING;
    m_bHoldEvents = 0;
    Init(0, kNoModel, fX, fY, fZ, 0.0f, pCreate);
}

void CsC_EffectObject::InitOnOwner(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, uint32_t dwAttach)
{
    m_dwAttach = dwAttach;
    BeginInit(pOwner);
    NiPoint3 kPos = pOwner != nullptr ? SourcePosition(pOwner) : NiPoint3(0.0f, 0.0f, 0.0f);
    // AT_OWNER_PITCH is 0x300 and contains the 0x100 bit, so it takes the owner's heading here
    // too.
    const float fHeading = pOwner != nullptr && (dwAttach & AT_OWNER_HEADING) != 0 ? pOwner->GetRotation() : 0.0f;
    if ((dwAttach & AT_OFFSET_MASK) == AT_OFFSET)
        kPos += m_vOffset;
    m_eState = STATE_RUNNING;
    m_bHoldEvents = 0;
    Init(0, kNoModel, kPos.x, kPos.y, kPos.z, fHeading, pCreate);
}

void CsC_EffectObject::InitFromTable(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, const sEVENT* pEntry,
                                     const sFLIGHT* pFlight)
{
    // The default description has nKind 1, so a null pFlight also leads into the projectile branch
    // below.
    m_Flight = pFlight != nullptr ? *pFlight : sFLIGHT{};
    BeginInit(pOwner);
    m_pTarget.Clear();
    if (pEntry != nullptr) {
        m_dwAttach = pEntry->dwFlags;
        m_vOffset = NiPoint3(pEntry->afOffset[0], pEntry->afOffset[1], pEntry->afOffset[2]);
        for (size_t i = 0; i < 5; ++i)
            m_adwTableValue[i] = FloatAs32Bits(pEntry->afParam[i]);
        m_dwTableExtra = FloatAs32Bits(pEntry->afParam[5]);
        m_dFadeTime = pEntry->afParam[6];
    } else {
        m_dwAttach = 0;
        m_dFadeTime = 0.0;
    }
    NiPoint3 kPos = pOwner != nullptr ? SourcePosition(pOwner) : NiPoint3(0.0f, 0.0f, 0.0f);
    if (m_Flight.nKind == 1) {
        m_fFlightTime = 0.0f;
        m_fEventTime = 0.0f;
        m_fEventOffset = 0.0f;
        // Only the mode nibble is replaced: 0x1110 becomes 0x1120, keeping the heading and offset
        // choices.
        m_dwAttach = (m_dwAttach & ~AT_MODE_MASK) | AT_FLIGHT;
    }
    const bool bOwnerHeading = pOwner != nullptr && (m_dwAttach & AT_OWNER_HEADING) != 0;
    const float fHeading = bOwnerHeading ? pOwner->GetRotation() : 0.0f;
    if ((m_dwAttach & AT_OFFSET_MASK) == AT_OFFSET)
        kPos += bOwnerHeading ? RotatedByHeading(m_vOffset, fHeading) : m_vOffset;
    m_eState = STATE_RUNNING;
    m_bHoldEvents = 0;
    Init(0, kNoModel, kPos.x, kPos.y, kPos.z, fHeading, pCreate);
}

void CsC_EffectObject::InitLink(CsC_AvObject* pOwner, const sCREATE_INFO* pCreate, const NiPoint3& kPos)
{
    BeginInit(pOwner);
    m_vAimOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    m_vLaunchPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_vCurveStart = NiPoint3(0.0f, 0.0f, 0.0f);
    m_vCurveEnd = NiPoint3(0.0f, 0.0f, 0.0f);
    m_fLinkScale = 0.0f;
    m_fFlightTime = 0.0f;
    m_fEventTime = 0.0f;
    m_fEventOffset = 0.0f;
    m_fDelay = 1.5f;
    m_dFadeTime = 1.0;
    // AT_LINK lies inside AT_SOURCE_MASK, so SourcePosition falls to its default and gives the
    // owner's plain position. The life nibble is 0, so the lifetime comes from the model once it
    // is applied.
    m_dwAttach = AT_LINK | AT_FLIGHT;
    m_eState = STATE_RUNNING;
    Init(0, kNoModel, kPos.x, kPos.y, kPos.z, 0.0f, pCreate);
}

// The aim is fixed from both objects' positions at this moment, so the effect must already be
// placed. A null target only clears the reference and leaves the earlier aim values.
void CsC_EffectObject::SetTarget(CsC_AvObject* pTarget)
{
    m_pTarget.Set(pTarget);
    if (pTarget == nullptr)
        return;
    m_vAimOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    if (m_Flight.nCurve == kCurveRandomSide) {
        NiPoint3 kSide(static_cast<float>(std::rand() % 100 - 50), static_cast<float>(std::rand() % 110 - 55),
                       static_cast<float>(std::rand() % 20 - 10));
        kSide.Normalize();
        NiPoint3 kToward = pTarget->GetPos() - GetPos();
        kToward.z = 0.0f;
        kToward.Normalize();
        // Pushes the aim 200 units past the target along the level line from the effect, plus a
        // sideways shift that grows with the target's size.
        m_vAimOffset = kSide * (pTarget->m_fModelSize * pTarget->GetScale()) + kToward * 200.0f;
    }
    // Lifts the aim from the target's position to the height of its centre: with z 10 and centre z
    // 60, 50 is added.
    m_vAimOffset.z += pTarget->GetCenterPos().z - pTarget->GetPos().z;
    const NiPoint3 kAim = pTarget->GetPos() + m_vAimOffset;
    LookAtPoint(kAim);
    m_fFlightLength = (kAim - GetPos()).Length();
    m_vLaunchPos = GetPos();
    m_vCurveStart = GetCenterPos();
    m_vCurveEnd = pTarget->GetCenterPos();
}

void CsC_EffectObject::SetOffset(float fX, float fY, float fZ)
{
    const NiPoint3 kOffset(fX, fY, fZ);
    // The stored position already contains m_fHeightOffset and SetPos adds it again, so it is
    // taken off first. With z 30, height offset 2 and the offset's z going from 0 to 5, SetPos
    // gets 33 and stores 35.
    SetPos(GetPos() + (kOffset - m_vOffset) - NiPoint3(0.0f, 0.0f, m_fHeightOffset));
    m_vOffset = kOffset;
}

void CsC_EffectObject::SetLink(CsC_AvObject* pA, CsC_AvObject* pB)
{
    m_pLinkA.Set(pA);
    m_pLinkB.Set(pB);
}

void CsC_EffectObject::ResetObject()
{
    CsC_AvObject::ResetObject();
    m_HitEvents.clear();
    m_OtherEvents.clear();
    m_pOwner.Clear();
    m_pTarget.Clear();
    m_pLinkA.Clear();
    m_pLinkB.Clear();
}

bool CsC_EffectObject::UpdateEffectLoadState()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    if (GetModelLoaded() == 0) {
        if (m_nLoadState == kLoadedState)
            return true;
        if ((m_nLoadState & LS_MODEL_APPLIED) == 0 || !IsPartsReady())
            return false;
        m_nLoadState |= LS_PARTS_READY;
    } else {
        if ((m_nLoadState & LS_LOADER_DONE) == 0)
            return false;
        ApplyLoadedModel(CSC_EFFECTOBJECT);
        NiNode* pRoot = GetRoot();
        if ((m_nLoadState & LS_DELETING) == 0 && pRoot != nullptr) {
            // Needs the applied model's controllers. Life value 0 takes their longest end time as
            // the lifetime, 1 makes them loop, and other values do neither.
            if ((m_dwAttach & AT_LIFE_MASK) == 0)
                m_fLifeTime = CsC_GetWorld().GetLongestEndTime(pRoot);
            else if ((m_dwAttach & AT_LIFE_MASK) == AT_LOOP)
                CsC_GetWorld().SetControllersLoop(pRoot);
        }
        m_nLoadState |= LS_MODEL_APPLIED;
        if (IsPartsReady())
            m_nLoadState |= LS_PARTS_READY;
        AddModelLoaded(-1);
        OnModelApplied();
    }
    if (m_nLoadState != kLoadedState)
        return false;
    // Only the animation property is told, where the base class tells each one. Later calls return
    // at the top, so it is not told again for the same load.
    if (CsC_Property* pAnimation = m_pProp[CsC_Property::ANIMATION])
        pAnimation->OnLoaded();
    return true;
}

void CsC_EffectObject::ApplyPendingLoads()
{
    UpdateEffectLoadState();
}

int32_t CsC_EffectObject::Render()
{
    if (m_bEnableRender == 0 || m_bVisible == 0)
        return 0;
    m_pNode->Render();
    return 1;
}

float CsC_EffectObject::GetEffectClock()
{
    return m_pProp[CsC_Property::ANIMATION] != nullptr ? GetAnimationTime() : m_fOwnClock;
}

void CsC_EffectObject::AdvanceAnimation(float fDeltaTime)
{
    CsC_Property* pAnimation = m_pProp[CsC_Property::ANIMATION];
    if (pAnimation == nullptr) {
        m_fOwnClock += fDeltaTime * m_fAniSpeed;
        return;
    }
    // The effect's own speed (an attack's rate, 1 for links) drives its animation.
    if (CsC_AniProp* pAni = GetAniProp())
        pAni->SetAniSpeed(m_fAniSpeed);
    const uint8_t bVisible = m_bVisible;
    // PostUpdate runs as if the effect were visible, so its clock goes on off screen; the real
    // value is put back for Render.
    m_bVisible = 1;
    pAnimation->PostUpdate(fDeltaTime);
    m_bVisible = bVisible;
}

// Expects a non-null owner. With a tool height of 80, AT_SOURCE_HALF raises the position by 40 and
// AT_SOURCE_TOP by 80.
NiPoint3 CsC_EffectObject::SourcePosition(CsC_AvObject* pOwner)
{
    const NiPoint3& kPos = pOwner->GetPos();
    switch (m_dwAttach & AT_SOURCE_MASK) {
    case AT_SOURCE_CENTER:
        return pOwner->GetCenterPos();
    case AT_SOURCE_HALF:
        return NiPoint3(kPos.x, kPos.y, kPos.z + pOwner->GetToolHeight() * 0.5f);
    case AT_SOURCE_TOP:
        return NiPoint3(kPos.x, kPos.y, kPos.z + pOwner->GetToolHeight());
    default:
        return kPos;
    }
}

NiPoint3 CsC_EffectObject::FollowOffset(CsC_AvObject* pOwner)
{
    if ((m_dwAttach & AT_OFFSET_MASK) != AT_OFFSET)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    // Tested before the camera, because AT_OWNER_PITCH (0x300) contains both bits and has to
    // follow the owner.
    if ((m_dwAttach & AT_OWNER_HEADING) != 0)
        return RotatedByHeading(m_vOffset, pOwner->GetRotation());
    if ((m_dwAttach & AT_FACE_CAMERA) != 0)
        return RotatedByHeading(m_vOffset, UI::GetCameraView().GetCameraHeading());
    return m_vOffset;
}

