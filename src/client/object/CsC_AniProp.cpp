/*
 * Drives an object's animations and decides which of them may be interrupted. SetActorManager
 * supplies the actor, the player and the sequence table; OnLoaded must come after it, because
 * without a player it returns at once and starts nothing. From then on SetAnimation hands an
 * accepted id to both actor and player, and PostUpdate turns frame time into animation time for
 * the two. The tests further down work with two ids that can differ: m_nAniID is the last accepted
 * request, PlayingAni() is what the player reports now. Where a reaction picker answers kNoAni,
 * the hit gets no animation.
 */
#include "client/object/CsC_AniProp.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_SequencePlayer.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/NiKfmActor.h"

#include <cfloat>
#include <cstdlib>

uint8_t g_bAniUpdateVisible = 1;

namespace {

constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniWalk = 901201;
constexpr int32_t kAniRun = 901202;
constexpr int32_t kAniBattleRun = 901203;
constexpr int32_t kAniHit1 = 901501;
constexpr int32_t kAniHit2 = 901502;
constexpr int32_t kAniStrongHit = 901503;
constexpr int32_t kAniKnockBack = 901504;
constexpr int32_t kAniPartnerAttack = 901505;

bool InRange(int32_t nAniID, int32_t nFirst, int32_t nLast)
{
    return nAniID >= nFirst && nAniID <= nLast;
}

bool IsEvolutionAni(int32_t nAniID)
{
    return InRange(nAniID, 901701, 901703);
}

// Actions whose start would make no sense once the model arrives later.
bool IsForgottenBeforeLoad(int32_t nAniID)
{
    return CsC_AniProp::IsAttackAni(nAniID) || nAniID == 902902 || nAniID == 902906 || nAniID == 902908;
}

} // namespace

// Four blocks of five ids, both ends included. The plain attacks 901301 and 901302 are not skills;
// IsAttackAni adds them, and several tests below differ only in which of the two they use.
bool CsC_AniProp::IsSkillAni(int32_t nAniID)
{
    return InRange(nAniID, 901311, 901315) || InRange(nAniID, 901401, 901405) || InRange(nAniID, 901411, 901415) ||
           InRange(nAniID, 901421, 901425);
}

bool CsC_AniProp::IsAttackAni(int32_t nAniID)
{
    return nAniID == 901301 || nAniID == 901302 || IsSkillAni(nAniID);
}

CsC_AniProp::CsC_AniProp() : CsC_Property(ANIMATION) {}

CsC_AniProp::~CsC_AniProp()
{
    DropModel();
}

// Leaves m_nAniID alone, so callers that want the next model to start with idle must clear it
// themselves, as Reset and FreeResource do. The player is reset while the actor and the table are
// still set.
void CsC_AniProp::DropModel()
{
    if (m_pPlayer != nullptr) {
        m_pPlayer->Reset();
        m_pPlayer.reset();
    }
    m_pTable = nullptr;
    m_spActor = nullptr;
}

void CsC_AniProp::Reset()
{
    m_pOwner = nullptr;
    DropModel();
    m_nAniID = kNoAni;
}

void CsC_AniProp::FreeResource()
{
    DropModel();
    m_nAniID = kNoAni;
}

// The move factors return to 0.002 until OnLoaded works them out from the new owner's model. The
// requested id is not touched here.
void CsC_AniProp::SetOwner(CsC_AvObject* pOwner)
{
    for (float& fFactor : m_fMoveFactor)
        fFactor = kDefaultMoveFactor;
    m_pOwner = pOwner;
    m_spActor = nullptr;
    m_fIdleTimer = pOwner != nullptr ? pOwner->GetIdleDelay() : 0.0f;
    m_fAniTime = 0.0f;
    m_bRandomIdle = 1;
    m_fAniSpeed = 1.0f;
    m_bNextFlag = 1;
}

void CsC_AniProp::SetActorManager(NiKfmActor* pActor, CsC_LoadSequence* pTable)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->Reset();
    m_pPlayer = std::make_unique<CsC_SequencePlayer>();
    m_pPlayer->Init(m_pOwner, pTable);
    m_pPlayer->SetActor(pActor);
    m_pTable = pTable;
    m_spActor = pActor;
}

// A factor is the sequence length over the distance covered in one cycle: 0.8 s over 400 units
// gives 0.002. An owner distance of -1 or 0, a missing table or a missing sequence leaves 1/550 in
// place, which also keeps the division away from zero.
void CsC_AniProp::SetMoveFactors()
{
    for (float& fFactor : m_fMoveFactor)
        fFactor = kMoveFactor;
    if (m_pOwner == nullptr)
        return;
    const int32_t anAni[3] = { kAniWalk, kAniRun, kAniBattleRun };
    for (int32_t i = 0; i < 3; ++i) {
        float fDistance = -1.0f;
        switch (i) {
        case 0: fDistance = m_pOwner->GetWalkDistance(); break;
        case 1: fDistance = m_pOwner->GetRunDistance(); break;
        default: fDistance = m_pOwner->GetBattleRunDistance(); break;
        }
        if (fDistance == -1.0f || fDistance == 0.0f || m_pTable == nullptr)
            continue;
        if (const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = m_pTable->GetSequenceInfo(anAni[i]))
            m_fMoveFactor[i] = pInfo->fEndTime / fDistance;
    }
}

void CsC_AniProp::OnLoaded()
{
    if (m_pPlayer == nullptr)
        return;
    m_fAniTime = 0.0f;
    SetMoveFactors();
    std::lock_guard<std::recursive_mutex> kGuard(m_csAni);
    if (m_pTable != nullptr && m_pOwner != nullptr)
        m_pTable->AttachModelEvents(m_pOwner->GetSequenceModelID());
    // An id requested before the load keeps its own speed; just the idle fallback sets the speed
    // to 1.
    if (m_nAniID == kNoAni) {
        m_nAniID = kAniIdle;
        m_fAniSpeed = 1.0f;
    }
    m_pPlayer->SetNext(m_nAniID);
    if (m_spActor != nullptr)
        m_spActor->SetTargetSequence(m_nAniID);
}

int32_t CsC_AniProp::SetAnimation(int32_t nAniID, int32_t, float fSpeed)
{
    if (m_pOwner == nullptr || m_pOwner->IsControlLocked(1))
        return 0;
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_csAni);
        // A repeated request ends here, so it neither restarts the animation nor changes its
        // speed.
        if (nAniID == m_nAniID)
            return 0;
        if (m_pPlayer != nullptr) {
            // The id changes only if the actor accepts the sequence. A model without it stays on
            // its current animation, and m_nAniID keeps naming something the actor can play.
            if (m_spActor != nullptr && m_spActor->SetTargetSequence(nAniID)) {
                m_nAniID = nAniID;
                m_pPlayer->SetNext(nAniID);
            }
        } else if (!IsForgottenBeforeLoad(nAniID)) {
            m_nAniID = nAniID;
        }
    }
    m_fAniSpeed = fSpeed;
    if (m_nAniID == kAniIdle)
        m_fIdleTimer = m_pOwner->GetIdleDelay();
    return 0;
}

NiControllerSequence* CsC_AniProp::RestartAnimation()
{
    if (m_pPlayer == nullptr || m_pOwner == nullptr || !m_pOwner->IsLoaded()) {
        m_fAniTime = 0.0f;
        return nullptr;
    }
    m_pPlayer->Restart();
    if (m_spActor == nullptr)
        return nullptr;
    // Asks for the actor's own current id, not m_nAniID, which holds the latest request.
    NiControllerSequence* pSequence = m_spActor->GetSequence(m_spActor->GetCurrentID());
    if (pSequence != nullptr)
        pSequence->SetLastTime(-FLT_MAX);
    return pSequence;
}

float CsC_AniProp::GetMoveAniSpeed()
{
    int32_t nIndex = -1;
    switch (m_nAniID) {
    case kAniWalk: nIndex = 0; break;
    case kAniRun: nIndex = 1; break;
    case kAniBattleRun: nIndex = 2; break;
    default: return 1.0f;
    }
    if (m_pOwner == nullptr)
        return 1.0f;
    // The path property, when the owner has one, walks at its own current speed.
    const CsC_AvObject::sBASE_STAT* pStat = m_pOwner->GetBaseStat();
    float fSpeed = pStat != nullptr ? pStat->GetMoveSpeed() : kDefaultMoveSpeed;
    if (const CsC_PathProp* pPath = CsC_GetPathProp(m_pOwner))
        fSpeed = pPath->GetSpeed();
    // With a factor of 0.002, a speed of 400 and scale 1 the result is 0.8: a 0.8 s cycle then
    // takes one second and covers its 400 units. Scale 2 halves it, as a larger model covers more
    // ground per cycle.
    return fSpeed * m_fMoveFactor[nIndex] / m_pOwner->GetScale();
}

void CsC_AniProp::PostUpdate(float fDeltaTime)
{
    if (m_pOwner == nullptr || !m_pOwner->IsLoaded())
        return;
    const float fFactor = GetMoveAniSpeed() * m_fAniSpeed;
    // A product of zero, such as a walk at speed 0, leaves the frame time unscaled, so the
    // animation runs on at normal pace instead of freezing.
    if (fFactor != 0.0f)
        fDeltaTime *= fFactor;
    m_fAniTime += fDeltaTime;
    if (m_pPlayer == nullptr)
        return;

    if (m_bRandomIdle != 0 && m_nAniID == kAniIdle) {
        m_fIdleTimer -= fDeltaTime;
        if (m_fIdleTimer < 0.0f) {
            SetAnimation(m_pOwner->GetIdleAniID(), 0, 1.0f);
            // Rearmed here even if the pick was 901101 itself, since SetAnimation returns early
            // for the current id. Otherwise the timer would stay below zero and a new pick would
            // follow every frame.
            m_fIdleTimer = m_pOwner->GetIdleDelay();
        }
    }
    // The player advances for hidden objects too. Their actor and nodes are updated only in frames
    // where this returns true, which saves the work in between.
    const bool bChanged = m_pPlayer->Update(fDeltaTime);

    if (m_pOwner->m_bVisible != 0) {
        if (g_bAniUpdateVisible == 1 && m_spActor != nullptr)
            m_spActor->Update(m_fAniTime);
    } else if (bChanged) {
        if (m_spActor != nullptr)
            m_spActor->Update(m_fAniTime);
        if (NiNode* pRoot = m_pOwner->GetNodeIfLoaded())
            pRoot->UpdateSelective(m_fAniTime);
    }
}

// The 0.99 makes the answer about one percent longer than the plain quotient: a 1.98 s sequence
// with divisor 2 gives 1.0, not 0.99.
float CsC_AniProp::GetAniLength(int32_t nAniID, float fDivisor)
{
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = m_pTable != nullptr ? m_pTable->GetSequenceInfo(nAniID) : nullptr;
    return pInfo != nullptr ? pInfo->fEndTime / (fDivisor * 0.99f) : 0.0f;
}

bool CsC_AniProp::GetAniEvents(int32_t nAniID, const std::vector<CsC_LoadSequence::sTEXTKEY_EVENT*>*& pEvents,
                               int32_t& nCount)
{
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = m_pTable != nullptr ? m_pTable->GetSequenceInfo(nAniID) : nullptr;
    if (pInfo == nullptr)
        return false;
    // Points into the table's entry, not to a copy, so it must not outlive the table. On a false
    // return both outputs keep their old values.
    pEvents = &pInfo->kEvents;
    nCount = static_cast<int32_t>(pInfo->kEvents.size());
    return true;
}

float CsC_AniProp::GetEventTime(int32_t nAniID, int32_t nIndex, float fDivisor)
{
    const CsC_LoadSequence::sSEQUENCE_INFO* pInfo = m_pTable != nullptr ? m_pTable->GetSequenceInfo(nAniID) : nullptr;
    if (pInfo == nullptr || nIndex < 0 || nIndex >= static_cast<int32_t>(pInfo->kEvents.size()))
        return 0.0f;
    return pInfo->kEvents[static_cast<size_t>(nIndex)]->fTime / fDivisor;
}

int32_t CsC_AniProp::PlayingAni() const
{
    return m_pPlayer != nullptr ? m_pPlayer->GetCurAni() : kNoAni;
}

// Plain attacks and the skill blocks from 901411 and 901421 still count as free.
bool CsC_AniProp::IsFreeAni() const
{
    return !(InRange(m_nAniID, 901311, 901315) || InRange(m_nAniID, 901401, 901405) || IsEvolutionAni(m_nAniID));
}

// Plain attacks may be broken off, skills and evolution may not. CanBreakAniEx refuses plain
// attacks as well but lets evolution be broken.
bool CsC_AniProp::CanBreakAni() const
{
    return m_pPlayer != nullptr && !IsSkillAni(m_nAniID) && !IsEvolutionAni(m_nAniID);
}

bool CsC_AniProp::CanBreakAniEx() const
{
    return m_pPlayer != nullptr && !IsAttackAni(m_nAniID);
}

// Checks the request first, because an attack may be requested while the player still reports the
// animation before it. After that only idle, walking, running, the two light hits and 901505 give
// way. CanHitReactEx accepts whatever is playing except attacks and evolution.
bool CsC_AniProp::CanHitReact() const
{
    if (m_pPlayer == nullptr || IsAttackAni(m_nAniID))
        return false;
    const int32_t nPlaying = PlayingAni();
    return InRange(nPlaying, 901101, 901104) || InRange(nPlaying, kAniWalk, kAniBattleRun) || nPlaying == kAniHit1 ||
           nPlaying == kAniHit2 || nPlaying == kAniPartnerAttack;
}

bool CsC_AniProp::CanHitReactEx() const
{
    if (m_pPlayer == nullptr || IsAttackAni(m_nAniID))
        return false;
    const int32_t nPlaying = PlayingAni();
    return !IsAttackAni(nPlaying) && !IsEvolutionAni(nPlaying);
}

// Alternates between the two hits, because SetAnimation ignores an id that is already current and
// a second hit in a row would not show. From any other non-attack animation the choice is random.
int32_t CsC_AniProp::GetHitAniID() const
{
    if (m_pPlayer != nullptr) {
        const int32_t nPlaying = PlayingAni();
        if (IsAttackAni(nPlaying))
            return kNoAni;
        if (nPlaying == kAniHit1)
            return kAniHit2;
        if (nPlaying == kAniHit2)
            return kAniHit1;
    }
    return (std::rand() & 1) != 0 ? kAniHit2 : kAniHit1;
}

int32_t CsC_AniProp::GetStrongHitAniID() const
{
    if (m_pPlayer == nullptr)
        return kAniStrongHit;
    const int32_t nPlaying = PlayingAni();
    // Running ids 901202 to 901204 suppress the reaction, while walking, 901201, lies outside the
    // range and still gives it. GetKnockAniID follows the same rule.
    return InRange(nPlaying, kAniRun, 901204) || IsAttackAni(nPlaying) ? kNoAni : kAniStrongHit;
}

int32_t CsC_AniProp::GetKnockAniID() const
{
    if (m_pPlayer == nullptr)
        return kAniKnockBack;
    const int32_t nPlaying = PlayingAni();
    return InRange(nPlaying, kAniRun, 901204) || IsAttackAni(nPlaying) ? kNoAni : kAniKnockBack;
}

// Less strict than GetKnockAniID: only a playing skill holds it off, so runs and plain attacks are
// cut short.
int32_t CsC_AniProp::GetKnockBackAniID() const
{
    if (m_pPlayer == nullptr)
        return kAniKnockBack;
    return IsSkillAni(PlayingAni()) ? kNoAni : kAniKnockBack;
}

bool CsC_AniProp::IsActionRunning() const
{
    if (m_pPlayer == nullptr)
        return false;
    const bool bAction = InRange(m_nAniID, 901401, 901405) || InRange(m_nAniID, 901411, 901415) ||
                         InRange(m_nAniID, 901421, 901425) || m_nAniID == kAniHit1 || m_nAniID == kAniHit2;
    // The id alone is not enough, since m_nAniID keeps the action's id after its sequence has
    // reached the end.
    return bAction && m_pPlayer->GetTime() < m_pPlayer->GetEndTime();
}

bool CsC_AniProp::IsGroupAni() const
{
    return InRange(m_nAniID, 901801, 901805);
}
