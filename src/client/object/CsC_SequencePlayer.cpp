/*
 * Drives an object's animation clock. SetNext only notes a request; the next Update takes it up,
 * calls Start to load the timing, events and shader keys of the new animation from the table, then
 * advances the clock, fires the events that are due and handles the end of a pass. The largest
 * float in the start time marks a start that is still to come, which is also how a restart of the
 * same animation is asked for.
 */
#include "client/object/CsC_SequencePlayer.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/object/NiSharedString.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdlib>

CsC_SequencePlayer::CsC_SequencePlayer() = default;

void CsC_SequencePlayer::Init(CsC_AvObject* pOwner, CsC_LoadSequence* pTable)
{
    m_pOwner = pOwner;
    m_pTable = pTable;
    m_nEventCursor = -1;
    m_fTime = 0.0f;
    m_fStartTime = 0.0f;
    m_fEndTime = 0.0f;
    m_fCarry = 0.0f;
    m_kPlayState = sPLAY_STATE{};
}

// Clearing m_kOnceKeys lets once-per-player events fire again; Init leaves those keys alone.
void CsC_SequencePlayer::Reset()
{
    m_nCurAni = -1;
    m_nReqAni = -1;
    m_pOwner = nullptr;
    m_pTable = nullptr;
    m_pActor = nullptr;
    m_pInfo = nullptr;
    m_pHitEvents = nullptr;
    m_nLastEndedAni = 0;
    m_kOnceKeys.clear();
    m_bShaderApplied = 0;
}

// SetNext with the id already requested changes nothing, so a replay goes through the pending
// mark; the carry is dropped to begin at time 0.
void CsC_SequencePlayer::Restart()
{
    m_fStartTime = kPendingStart;
    m_nReqAni = m_nCurAni;
    m_nLastEndedAni = 0;
    m_fCarry = 0.0f;
}

const CsC_LoadSequence::sTEXTKEY_EVENT* CsC_SequencePlayer::NextEvent()
{
    if (m_pInfo == nullptr || m_nEventCursor < 0 || m_nEventCursor >= static_cast<int32_t>(m_pInfo->kEvents.size()))
        return nullptr;
    return m_pInfo->kEvents[static_cast<size_t>(m_nEventCursor++)];
}

void CsC_SequencePlayer::Start(float fStartTime)
{
    m_fStartTime = fStartTime;
    m_nCurAni = m_nReqAni;
    m_nLastEndedAni = 0;
    m_fTime = m_fCarry * 1.1f;

    m_pInfo = m_pTable != nullptr ? m_pTable->GetSequenceInfo(m_nCurAni) : nullptr;
    // Without sequence data the clock runs on with no events and an end it doesn't reach; the
    // owner gets no start call and the shader keys stay as they were.
    if (m_pInfo == nullptr) {
        m_bLoop = 1;
        m_fEndTime = kPendingStart;
        m_nEventCursor = -1;
        return;
    }
    if (m_pOwner != nullptr)
        m_pOwner->OnAniStart(m_nCurAni);
    // Update adds this same first step to the clock right after, so the end is moved by it: length
    // 2.0 and a step of 0.05 give 2.04, which is 0.01 early.
    m_fEndTime = m_pInfo->fEndTime + fStartTime - 0.01f;
    m_bLoop = m_pInfo->nCycleType == 0 ? 1 : 0;
    m_nRepeatLeft = m_pInfo->nRepeatCount;
    if (!m_pInfo->kEvents.empty()) {
        m_nEventCursor = 0;
        m_nHitCount = m_pInfo->nHitCount;
        m_pHitEvents = &m_pInfo->kHitEvents;
        m_nHitSoundIndex = m_pInfo->nHitSoundIndex;
    } else {
        m_nEventCursor = -1;
        m_nHitCount = 0;
    }
    ApplyShaderKeys();
}

// Relies on m_pInfo being set, which Start makes sure of by returning early without it. When the
// owner isn't loaded yet, the keys are not tried again until the next Start.
void CsC_SequencePlayer::ApplyShaderKeys()
{
    if (m_pOwner == nullptr || !m_pOwner->IsLoaded())
        return;
    CsC_NodeHolder* pHolder = m_pOwner->GetNodeHolder();
    if (pHolder == nullptr)
        return;
    const int32_t nEntries = pHolder->GetEntryCount();
    bool bChanged = false;
    // The previous animation's keys are undone first.
    if (m_bShaderApplied != 0 && nEntries > 0) {
        for (int32_t i = 0; i < nEntries; ++i)
            if (CsC_GeomEntry* pEntry = pHolder->GetEntry(i))
                pEntry->ResetShaderEffect();
        bChanged = true;
    }
    for (const CsC_LoadSequence::sTEXTKEY_SHADER* pKey : m_pInfo->kShaderKeys) {
        if (pKey->nType == SHADER_KEY_OUTLINE) {
            for (int32_t i = 0; i < nEntries; ++i)
                if (CsC_GeomEntry* pEntry = pHolder->GetEntry(i))
                    pEntry->SetFlags(pEntry->GetFlags() | kOutlineFlag);
            m_bShaderApplied = 1;
            bChanged = true;
        } else if (pKey->nType == SHADER_KEY_BLUR) {
            // The extra zero byte ends the name even when it fills the whole field.
            char szName[sizeof pKey->szNodeName + 1] = {};
            std::memcpy(szName, pKey->szNodeName, sizeof pKey->szNodeName);
            NiNode* pRoot = m_pOwner->GetRoot();
            NiAVObject* pNode = pRoot != nullptr ? pRoot->FindByName(NiSharedString(szName)) : nullptr;
            if (pNode == nullptr)
                continue;
            for (int32_t i = 0; i < nEntries; ++i) {
                CsC_GeomEntry* pEntry = pHolder->GetEntry(i);
                if (pEntry == nullptr || pEntry->GetGeometry() != pNode)
                    continue;
                pEntry->SetFlags(pEntry->GetFlags() | kBlurFlag);
                pEntry->AddBlur(pKey->adwParam[1], pKey->adwParam[2], pKey->adwParam[3], pKey->adwParam[0]);
                m_bShaderApplied = 1;
                bChanged = true;
                break;
            }
        }
    }
    if (bChanged)
        pHolder->ApplyShaders();
}

void CsC_SequencePlayer::FireEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent, int32_t nIndex)
{
    if (m_pOwner == nullptr)
        return;
    // m_nLastEndedAni equals the current id once a pass has ended, so from the second pass on the
    // event is held back.
    if ((pEvent->dwFlags & CsC_LoadSequence::sTEXTKEY_EVENT::ONCE_PER_PLAYING) != 0) {
        if (m_nCurAni == m_nLastEndedAni)
            return;
    } else if ((pEvent->dwFlags & CsC_LoadSequence::sTEXTKEY_EVENT::ONCE_PER_PLAYER) != 0) {
        // Animation 901301 with event index 2 gives 901301003; the keys of two animations stay
        // apart for indexes up to 999.
        const int32_t nKey = m_nCurAni * 1000 + nIndex + 1;
        if (std::find(m_kOnceKeys.begin(), m_kOnceKeys.end(), nKey) != m_kOnceKeys.end())
            return;
        m_kOnceKeys.push_back(nKey);
    }
    m_pOwner->OnAniEvent(m_nCurAni, pEvent, &m_kPlayState);
}

bool CsC_SequencePlayer::Update(float fDeltaTime)
{
    bool bStarted = false;
    if (m_nNextAni != m_nReqAni) {
        m_nReqAni = m_nNextAni;
        m_fStartTime = kPendingStart;
        // Effects that end with the animation go with it.
        if (CsC_EffectProp* pEffects = m_pOwner != nullptr ? m_pOwner->GetEffectProp() : nullptr)
            pEffects->RemoveAniEffects();
    }
    if (m_fStartTime == kPendingStart) {
        Start(fDeltaTime);
        bStarted = true;
    }
    m_fCarry = 0.0f;
    m_fTime += fDeltaTime;

    // Stops at the first event that isn't due, so the events have to be in time order.
    while (m_pInfo != nullptr && m_nEventCursor != -1 && m_nEventCursor < static_cast<int32_t>(m_pInfo->kEvents.size())) {
        const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent = m_pInfo->kEvents[static_cast<size_t>(m_nEventCursor)];
        if (pEvent->fTime > m_fTime)
            break;
        const int32_t nIndex = m_nEventCursor++;
        FireEvent(pEvent, nIndex);
    }

    if (m_fEndTime <= m_fTime) {
        m_nLastEndedAni = m_nCurAni;
        if (m_bLoop != 0) {
            m_fTime -= m_fEndTime;
            if (m_nEventCursor != -1)
                m_nEventCursor = 0;
        } else {
            // Counts passes: 3 goes to 2 and then 1 with a replay each time, and ends at 0; a
            // count of 0 or 1 plays once.
            if (m_nRepeatLeft > 0)
                --m_nRepeatLeft;
            if (m_nRepeatLeft > 0) {
                m_fTime -= m_fEndTime;
                if (m_nEventCursor != -1)
                    m_nEventCursor = 0;
                NiControllerSequence* pSequence = m_pActor != nullptr ? m_pActor->GetSequence(m_nCurAni) : nullptr;
                if (pSequence != nullptr)
                    pSequence->SetLastTime(-FLT_MAX);
            } else {
                // The part of the clock past the end is kept: end 1.5 and clock 1.6 leave 0.1,
                // which Start turns into 0.11. An end of zero can't be divided by, so it carries
                // nothing.
                m_fCarry = m_fEndTime > 0.0f ? m_fTime - std::floor(m_fTime / m_fEndTime) * m_fEndTime : 0.0f;
                if (m_pOwner != nullptr)
                    m_pOwner->OnAniEnd(m_nCurAni);
            }
        }
    }
    return bStarted;
}

int32_t CsC_SequencePlayer::PickAttackAni(int32_t nObjectKind)
{
    if (nObjectKind == 12 && m_pTable != nullptr && m_pTable->HasSequence(901505))
        return 901505;
    // These two ids are returned without asking the table.
    return (std::rand() % 2) == 0 ? 901301 : 901302;
}
