// Targets and transitions: each Update moves the actor one step towards the target sequence.
#include "engine/animation/sequences/NiKfmActor.h"

#include "engine/animation/NiAnimationLibrary.h"

// Only records the request; Update does the switching. False covers both an unchanged target and
// an ID missing from m_kSequenceMap. NO_SEQUENCE skips the lookup because it is the request to
// stop. The looked-up pointer is not kept, so Update fetches the sequence again and handles a null
// one.
bool NiKfmActor::SetTargetSequence(int32_t id)
{
    NiControllerSequence* sequence = nullptr;
    if (id == m_iTargetID || (id != NO_SEQUENCE && !m_kSequenceMap.Lookup(id, sequence))) {
        return false;
    }
    m_iTargetID = id;
    m_bEventsDirty = true;
    return true;
}

void NiKfmActor::Update(float time)
{
    m_fCurrentTime = time;
    DispatchEvents();

    if (m_eTransitionState != TRANSITION_NONE) {
        // This must come before the end test below. After a long frame `time` may already be past
        // m_fTransEndTime, and the transition would then finish without StartBlend having run.
        // Restarting the window at `time` keeps the full duration: with a key at 2.0, an end of
        // 2.25 and an Update at 2.1, the blend runs from 2.1 to 2.35.
        if (m_bBlendWaiting && time >= m_fTransStartTime) {
            const float duration = m_fTransEndTime - m_fTransStartTime;
            if (m_spManager) {
                m_spManager->StartBlend(m_pkCurSequence, m_pkNextSequence, duration, m_kWaitingTargetKey, 0, 1.0f,
                                        1.0f, nullptr);
            }
            m_fTransStartTime = time;
            m_fTransEndTime = time + duration;
            m_bBlendWaiting = false;
        }
        if (m_fTransEndTime < time) {
            m_eTransitionState = TRANSITION_NONE;
            m_iCurSequenceID = m_iNextSequenceID;
            m_pkCurSequence = m_pkNextSequence;
            m_pkNextSequence = nullptr;
            m_iNextSequenceID = NO_SEQUENCE;
            m_bEventsDirty = true;
        }
        // A running transition is not interrupted: m_iTargetID is read only below, so a target set
        // meanwhile is looked at from the first Update after the one that ends the transition.
        return;
    }

    if (m_fNextEventTime < time) {
        // Cleared first so that the test at the end rebuilds again only if StartTransition sets
        // the flag in this same call.
        m_bEventsDirty = false;
        RebuildEventQueue();
    }

    int32_t wanted = m_iTargetID;
    // False means the chain is still holding its present step. While a chain is active `wanted`
    // comes from the chain, so a newly set target has to wait until the chain has run out.
    if (m_bChainActive && !ChooseChainStep(time, wanted)) {
        return;
    }

    const int32_t current = m_iCurSequenceID;
    if (wanted == current) {
        // nothing to change
    } else if (wanted == NO_SEQUENCE) {
        // Called while m_iCurSequenceID still holds the old ID; on activation below the ID is
        // stored before the callbacks run.
        CallSwitchCallbacks(EVENT_DEACTIVATED, current);
        m_iCurSequenceID = NO_SEQUENCE;
        if (m_pkCurSequence) {
            m_pkCurSequence->Deactivate(0.0f, false);
            m_pkCurSequence = nullptr;
        }
        return;
    } else if (current == NO_SEQUENCE) {
        NiControllerSequence* sequence = GetSequence(wanted);
        if (!sequence) {
            return;  // a clone's ID whose sequence its manager lacks: nothing to play
        }
        sequence->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        m_pkCurSequence = sequence;
        m_iCurSequenceID = wanted;
        CallSwitchCallbacks(EVENT_ACTIVATED, wanted);
        if (m_spManager) {
            m_spManager->Update(time);
        }
        // Rebuilding and dispatching here lets events due at the activation time go out now
        // instead of on the next Update.
        m_bEventsDirty = false;
        RebuildEventQueue();
        DispatchEvents();
        return;
    } else {
        bool found = false;
        // HasTransition writes `found` only for a known source, hence both tests. Without a
        // transition nothing changes and the request is tried again on the next Update.
        if (m_spKfm->HasTransition(current, wanted, found) == NiKfmFile::KFM_SUCCESS && found) {
            StartTransition(wanted, time);
        }
    }

    if (m_bEventsDirty) {
        m_bEventsDirty = false;
        RebuildEventQueue();
    }
}

// Alternates between two states. With no step time set, the front ID is the sequence just reached:
// it is removed and its leaving time is set. Once that time has passed, the new front becomes
// `wanted` but stays queued until it has been reached. For 1 to 4 through 2 and 3 the queue is 2,
// 3, 4; arriving at 2 leaves 3, 4, and 3 is requested next. Arriving at 4 empties the queue and
// ends the chain.
bool NiKfmActor::ChooseChainStep(float time, int32_t& wanted)
{
    if (m_fChainStepTime != NO_TIME) {
        if (time <= m_fChainStepTime) {
            return false;
        }
        wanted = m_kChainIDs.empty() ? m_iTargetID : m_kChainIDs.front();
        m_fChainStepTime = NO_TIME;
        return true;
    }
    if (m_kChainIDs.empty()) {
        m_bChainActive = false;
        return true;
    }
    wanted = m_kChainIDs.front();
    float duration = m_kChainDurations.front();
    m_kChainIDs.erase(m_kChainIDs.begin());
    m_kChainDurations.erase(m_kChainDurations.begin());
    if (m_kChainIDs.empty()) {
        m_bChainActive = false;
        m_fChainStepTime = NO_TIME;
        return true;
    }
    if (duration == NiKfmFile::CHAIN_UNTIL_END) {
        NiControllerSequence* sequence = GetSequence(wanted);
        const float end = sequence ? sequence->NextKeyTime(NiAnimationLibraryEndKeyText(), time) : NO_TIME;
        // With no end key ahead, the -1 makes the next line use the present time, so the chain
        // moves on instead of waiting for a key that will not come.
        duration = end == NO_TIME ? -1.0f : end - time - CHAIN_END_LEAD;
    }
    // The test above is `time <= m_fChainStepTime`, so even a zero or negative duration holds the
    // step until an Update with a later time.
    m_fChainStepTime = duration < 0.0f ? time : time + duration;
    return false;
}

void NiKfmActor::StartTransition(int32_t wanted, float time)
{
    NiKfmFile::Transition* transition = m_spKfm->GetTransition(m_iCurSequenceID, wanted);
    NiControllerSequence* next = GetSequence(wanted);
    int32_t nextID = wanted;
    if (transition && transition->m_uiType == NiKfmFile::TYPE_CHAIN) {
        m_kChainIDs.clear();
        m_kChainDurations.clear();
        for (const NiKfmFile::ChainEntry& entry : transition->m_kChainEntries) {
            m_kChainIDs.push_back(entry.m_iSequenceID);
            m_kChainDurations.push_back(entry.m_fDuration);
        }
        // The target closes the queue, so arriving there empties it; its duration is therefore not
        // used.
        m_kChainIDs.push_back(wanted);
        m_kChainDurations.push_back(NiKfmFile::CHAIN_UNTIL_END);
        nextID = m_kChainIDs.front();
        next = GetSequence(nextID);
        transition = m_spKfm->GetTransition(m_iCurSequenceID, nextID);
        if (!transition) {
            // The description lists no way into the chain's first sequence: cross-fade into it.
            transition = const_cast<NiKfmFile::Transition*>(m_spKfm->GetDefaultNonSyncTransition());
        }
        m_fChainStepTime = NO_TIME;
        m_bChainActive = true;
    }
    if (!transition || !next || !m_pkCurSequence || !m_spManager) {
        return;  // nothing to move to: the request stays and is tried again
    }

    m_kWaitingTargetKey = NiSharedString();
    m_fTransStartTime = time;
    if (transition->m_uiType == NiKfmFile::TYPE_BLEND && !transition->m_kBlendPairs.empty()) {
        m_pkCurSequence->Update(time, false);
        m_fTransStartTime = FLT_MAX;
        // Picks the nearest start key still ahead, together with its target key. At time 1.0 with
        // keys at 1.8 and 1.4 the start moves from FLT_MAX to 1.8 and then to 1.4. A pair without
        // a start key ends the search and starts at once.
        for (const NiKfmFile::BlendPair& pair : transition->m_kBlendPairs) {
            if (pair.m_kStartKey.IsNull()) {
                m_fTransStartTime = time;
                m_kWaitingTargetKey = pair.m_kTargetKey;
                break;
            }
            const float key = m_pkCurSequence->NextKeyTime(pair.m_kStartKey, time);
            if (key != NO_TIME && key >= time && key < m_fTransStartTime) {
                m_fTransStartTime = key;
                m_kWaitingTargetKey = pair.m_kTargetKey;
            }
        }
        if (m_fTransStartTime == FLT_MAX) {
            // No start key of the current sequence is ahead: start at once rather than never.
            m_fTransStartTime = time;
            m_kWaitingTargetKey = transition->m_kBlendPairs.front().m_kTargetKey;
        }
    }
    m_fTransEndTime = transition->m_fDuration + m_fTransStartTime;
    next->Update(time, false);
    m_fSourceTimeAtTransition = m_pkCurSequence->GetLastLocalTime();

    switch (transition->m_uiType) {
    case NiKfmFile::TYPE_BLEND:
        // Exact comparison is fine because an immediate start is a copy of `time`. A later key
        // leaves StartBlend to Update, which watches m_bBlendWaiting.
        if (time == m_fTransStartTime) {
            m_spManager->StartBlend(m_pkCurSequence, next, transition->m_fDuration, m_kWaitingTargetKey, 0, 1.0f, 1.0f,
                                    nullptr);
        } else {
            m_bBlendWaiting = true;
        }
        m_eTransitionState = TRANSITION_BLEND;
        break;
    case NiKfmFile::TYPE_MORPH:
        m_spManager->StartMorph(m_pkCurSequence, next, transition->m_fDuration, 0, 1.0f, 1.0f);
        m_eTransitionState = TRANSITION_MORPH;
        break;
    default:
        // Cross-fade; also for a chain nested as a chain's first step, which has no timing of its own.
        m_spManager->StartCrossFade(m_pkCurSequence, next, transition->m_fDuration, 0, true, 1.0f, nullptr);
        m_eTransitionState = TRANSITION_CROSSFADE;
        break;
    }
    // For a chain this is its first step, not the requested target; m_iTargetID is left as it was.
    m_pkNextSequence = next;
    m_iNextSequenceID = nextID;
    m_bEventsDirty = true;
}
