// Playing a controller sequence: activation and deactivation, the per-update state machine
// (easing, transitions, morph synchronisation), local time and the traffic with the blend
// interpolators.
#include "engine/animation/sequences/NiControllerSequence.h"

#include <cmath>

namespace {

// Partner chains are built only through Activate, which refuses loops; the walk is still bounded so
// that a chain set up by hand cannot hang it.
constexpr unsigned int MAX_PARTNER_CHAIN = 65536;

} // namespace

// --- activation ---

bool NiControllerSequence::PartnerChainReaches(const NiControllerSequence* start) const
{
    unsigned int steps = 0;
    for (const NiControllerSequence* sequence = start; sequence; sequence = sequence->m_pkPartner) {
        if (sequence == this || ++steps > MAX_PARTNER_CHAIN) {
            return true;
        }
    }
    return false;
}

bool NiControllerSequence::Activate(int priority, bool startOver, float weight, float easeInTime,
                                    NiControllerSequence* syncTo, bool transition)
{
    if (m_eState != INACTIVE) {
        return false;
    }
    m_pkPartner = nullptr;
    if (syncTo) {
        if (syncTo->m_pkPartner && PartnerChainReaches(syncTo->m_pkPartner)) {
            return false;
        }
        if (!SharesMorphKeys(syncTo)) {
            return false;
        }
        m_pkPartner = syncTo;
    }

    JoinBlends(priority);
    m_fSeqWeight = weight;
    if (easeInTime > 0.0f) {
        m_fStartTime = NO_TIME;  // taken from the next update
        m_fEndTime = easeInTime;
        m_eState = transition ? TRANSDEST : EASINGIN;
    } else {
        m_eState = ANIMATING;
    }
    if (startOver) {
        m_fOffset = NO_TIME;
    }
    m_fLastTime = NO_TIME;
    NotifyStateObservers();
    return true;
}

bool NiControllerSequence::Deactivate(float easeOutTime, bool transition)
{
    if (m_eState == INACTIVE) {
        return false;
    }
    if (easeOutTime > 0.0f) {
        m_fStartTime = NO_TIME;
        m_fEndTime = easeOutTime;
        m_eState = transition ? TRANSSOURCE : EASINGOUT;
    } else {
        // Fold the frequency-scaled clock into the offset: a later Activate without startOver then
        // goes on as if the sequence had kept running at its frequency.
        if (m_fLastTime != NO_TIME) {
            m_fOffset += m_fAccumulatedTime / m_fFrequency - m_fLastTime;
        }
        m_eState = INACTIVE;
        m_fDestFrame = NO_TIME;
        m_pkPartner = nullptr;
        LeaveBlends();
    }
    NotifyStateObservers();
    return true;
}

// --- update ---

void NiControllerSequence::Update(float time, bool updateInterpolators)
{
    if (m_eState == INACTIVE) {
        return;
    }
    if (m_fOffset == NO_TIME) {
        m_fOffset = -time;  // the sequence's own time starts at 0 now
    }
    if (m_fStartTime == NO_TIME) {
        m_fStartTime = time;
        m_fEndTime += time;  // the stored duration becomes an absolute time
    }

    float weightFactor = 1.0f;
    float easeFactor = 1.0f;
    switch (m_eState) {
    case EASINGIN:
        if (time < m_fEndTime) {
            easeFactor = (time - m_fStartTime) / (m_fEndTime - m_fStartTime);
        } else {
            ChangeState(ANIMATING);
        }
        break;
    case EASINGOUT:
        if (time < m_fEndTime) {
            easeFactor = (m_fEndTime - time) / (m_fEndTime - m_fStartTime);
        } else {
            Deactivate(0.0f, false);
            return;
        }
        break;
    case TRANSDEST:
        if (time < m_fEndTime) {
            weightFactor = (time - m_fStartTime) / (m_fEndTime - m_fStartTime);
        } else {
            if (m_fDestFrame != NO_TIME) {
                m_fOffset = m_fDestFrame - time;  // play on from the frame it was held at
                m_fDestFrame = NO_TIME;
            }
            ChangeState(ANIMATING);
        }
        break;
    case MORPHSOURCE:
        if (m_pkPartner) {
            // Start the destination at the phase matching this sequence's position between its
            // morph keys.
            NiControllerSequence* partner = m_pkPartner;
            partner->m_fOffset = partner->MapMorphTime(this, time + m_fOffset) / partner->m_fFrequency - time;
        }
        ChangeState(TRANSSOURCE);
        [[fallthrough]];
    case TRANSSOURCE:
        if (time < m_fEndTime) {
            weightFactor = (m_fEndTime - time) / (m_fEndTime - m_fStartTime);
        } else {
            Deactivate(0.0f, true);
            return;
        }
        break;
    default:  // ANIMATING
        break;
    }

    if (!updateInterpolators) {
        return;
    }

    float sampleTime = 0.0f;
    if (m_fDestFrame != NO_TIME) {
        sampleTime = m_fDestFrame;
    } else if (m_pkPartner) {
        NiControllerSequence* partner = m_pkPartner;
        if (partner->m_fLastTime != partner->m_fOffset + time) {
            partner->Update(time, false);
        }
        sampleTime = MapMorphTime(partner, time + partner->m_fOffset) / m_fFrequency;
    } else {
        sampleTime = time + m_fOffset;
    }
    const float local = LocalTime(sampleTime, true);
    PushBlendValues(m_fSeqWeight * weightFactor, easeFactor, local);
}

float NiControllerSequence::LocalTime(float time, bool remember)
{
    float delta = time;
    float base = 0.0f;
    if (m_fLastTime != NO_TIME) {
        delta = time - m_fLastTime;
        base = m_fAccumulatedTime;
    }
    const float scaled = m_fFrequency * delta + base;

    float result = scaled;
    if (m_uiCycleType == LOOP) {
        const float span = m_fEndKeyTime - m_fBeginKeyTime;
        if (span == 0.0f) {
            result = m_fBeginKeyTime;
        } else if (scaled != m_fEndKeyTime) {  // the end itself stays the end, not the begin
            result = std::fmod(scaled - m_fBeginKeyTime, span) + m_fBeginKeyTime;
            if (result < m_fBeginKeyTime) {
                result += span;
            }
        }
    }
    if (result > m_fEndKeyTime) {
        result = m_fEndKeyTime;
    } else if (result < m_fBeginKeyTime) {
        result = m_fBeginKeyTime;
    }

    if (remember) {
        m_fAccumulatedTime = scaled;
        m_fLastTime = time;
        m_fLastLocalTime = result;
    }
    return result;
}

// --- blend traffic ---

void NiControllerSequence::JoinBlends(int priority)
{
    const auto itemPriority = static_cast<int8_t>(priority);
    for (InterpolatorEntry& entry : m_kEntries) {
        if (entry.m_spInterpolator && entry.m_pkBlendInterp) {
            entry.m_ucBlendIdx = entry.m_pkBlendInterp->AddItem(entry.m_spInterpolator, 0.0f, itemPriority, 1.0f);
        }
    }
}

void NiControllerSequence::LeaveBlends()
{
    for (InterpolatorEntry& entry : m_kEntries) {
        if (entry.m_pkBlendInterp) {
            entry.m_pkBlendInterp->RemoveItem(entry.m_ucBlendIdx);  // the returned reference goes at once
        }
    }
}

void NiControllerSequence::PushBlendValues(float weight, float ease, float localTime)
{
    for (InterpolatorEntry& entry : m_kEntries) {
        NiBlendInterpolator* blend = entry.m_pkBlendInterp;
        if (!blend) {
            continue;
        }
        // The blend ignores weight and ease for its single item and marks its weights changed only
        // when a value changes.
        blend->ChangeItemWeight(entry.m_ucBlendIdx, weight);
        blend->ChangeItemEase(entry.m_ucBlendIdx, ease);
        blend->ChangeItemTime(entry.m_ucBlendIdx, localTime);
    }
}
