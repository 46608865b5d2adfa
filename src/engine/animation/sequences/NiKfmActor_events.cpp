// Registrations, the time-ordered event queue and its dispatch to the receiver.
//
// The queue is rebuilt from the registrations whenever the playing state changes or a queued event
// has passed: each registration asks when its kind of event next happens to its sequence (or to
// every sequence). Queue records are kept for reuse, and the list nodes come from the engine's
// locked node pool, so a rebuild allocates nothing once the records exist.
#include "engine/animation/sequences/NiKfmActor.h"

#include <algorithm>

bool NiKfmActor::AddEventRegistration(uint32_t kind, int32_t id, const char* keyText)
{
    if (kind > EVENT_END_OF_SEQUENCE || (kind == EVENT_TEXT_KEY && (!keyText || !*keyText))) {
        return false;
    }
    // The ID is not checked against the map, so a registration may precede its sequence; until
    // then NextEventTime finds nothing for it. Equal registrations are all kept, and each gets its
    // own event.
    RegistrationPtr registration(new Registration());
    registration->m_uiKind = kind;
    registration->m_iSequenceID = id;
    if (kind == EVENT_TEXT_KEY) {
        registration->m_spMatcher = new TextKeyMatcher(NiSharedString(keyText));
    }
    m_kRegistrations.push_back(registration);
    m_bEventsDirty = true;
    return true;
}

bool NiKfmActor::IsLayered(int32_t id) const
{
    return std::find(m_kLayeredIDs.begin(), m_kLayeredIDs.end(), id) != m_kLayeredIDs.end();
}

void NiKfmActor::ClearEventQueue()
{
    while (!m_kEventQueue.IsEmpty()) {
        Event* event = m_kEventQueue.RemoveHead();
        // The references are dropped so that idle records keep no matcher or text alive.
        event->m_spMatcher = nullptr;
        event->m_kKey = NiSharedString();
        m_kFreeEvents.push_back(event);
    }
    m_fNextEventTime = FLT_MAX;
}

void NiKfmActor::QueueEvent(float time, uint32_t kind, int32_t id, TextKeyMatcher* matcher)
{
    Event* event;
    if (m_kFreeEvents.empty()) {
        event = new Event();
    } else {
        event = m_kFreeEvents.back();
        m_kFreeEvents.pop_back();
    }
    event->m_fTime = time;
    event->m_uiKind = kind;
    event->m_iSequenceID = id;
    event->m_spMatcher = matcher;
    // The matcher remembers the key that NextEventTime has just found; it is copied now because
    // the next search with the same matcher may overwrite it.
    event->m_kKey = matcher ? matcher->GetLastMatchedKey() : NiSharedString();
    // After every event of an earlier or equal time.
    const auto at = std::upper_bound(m_kPendingEvents.begin(), m_kPendingEvents.end(), time,
                                     [](float t, const Event* queued) { return t < queued->m_fTime; });
    // With 1.0, 2.0 and 3.0 pending, a new 2.0 goes in just before 3.0, so events due together
    // keep the order in which they were queued.
    m_kPendingEvents.insert(at, event);
}

void NiKfmActor::RebuildEventQueue()
{
    // Stopped layers go first, because NextEventTime tests for a layer before it looks at the
    // current or next sequence and would judge such an ID by the wrong rule.
    m_kLayeredIDs.erase(std::remove_if(m_kLayeredIDs.begin(), m_kLayeredIDs.end(),
                                       [this](int32_t id) {
                                           NiControllerSequence* sequence = GetSequence(id);
                                           return !sequence || sequence->GetState() == NiControllerSequence::INACTIVE;
                                       }),
                        m_kLayeredIDs.end());
    ClearEventQueue();
    for (const RegistrationPtr& registration : m_kRegistrations) {
        TextKeyMatcher* matcher =
            registration->m_uiKind == EVENT_END_OF_SEQUENCE ? m_spEndMatcher : registration->m_spMatcher;
        if (registration->m_iSequenceID != ANY_SEQUENCE) {
            const float time = NextEventTime(registration->m_uiKind, registration->m_iSequenceID, matcher);
            // Each registration queues at most one event per sequence, the nearest one. A later
            // occurrence is found by the rebuild that follows a dispatch.
            if (time != NO_TIME) {
                QueueEvent(time, registration->m_uiKind, registration->m_iSequenceID, matcher);
            }
            continue;
        }
        NiTMapIterator pos = m_kSequenceMap.GetFirstPos();
        while (pos) {
            int32_t id;
            NiControllerSequence* sequence;
            m_kSequenceMap.GetNext(pos, id, sequence);
            const float time = NextEventTime(registration->m_uiKind, id, matcher);
            if (time != NO_TIME) {
                QueueEvent(time, registration->m_uiKind, id, matcher);
            }
        }
    }
    for (Event* event : m_kPendingEvents) {
        m_kEventQueue.AddTail(event);
    }
    m_kPendingEvents.clear();
    m_fNextEventTime = m_kEventQueue.IsEmpty() ? FLT_MAX : m_kEventQueue.GetHead()->m_fTime;
}

float NiKfmActor::NextEventTime(uint32_t kind, int32_t id, TextKeyMatcher* matcher)
{
    NiControllerSequence* sequence = GetSequence(id);
    if (!sequence) {
        return NO_TIME;
    }
    const float now = m_fCurrentTime;
    const bool planned = m_eTransitionState != TRANSITION_NONE;
    if (kind == EVENT_TEXT_KEY || kind == EVENT_END_OF_SEQUENCE) {
        if (IsLayered(id)) {
            if (sequence->GetState() == NiControllerSequence::INACTIVE) {
                return NO_TIME;
            }
            const float key = sequence->NextKeyTime(matcher, now);
            if (key == NO_TIME || key < now ||
                (sequence->GetState() == NiControllerSequence::EASINGOUT && key > sequence->GetEndTime())) {
                return NO_TIME;
            }
            return key;
        }
        if (id == m_iCurSequenceID) {
            const float key = sequence->NextKeyTime(matcher, now);
            // Once a transition is planned, the current sequence counts only up to its start. With
            // a start at 5.0, a key at 5.0 is kept and one at 5.2 is dropped; for the next
            // sequence a key at 5.0 counts too.
            if (key == NO_TIME || key < now || (planned && key > m_fTransStartTime)) {
                return NO_TIME;
            }
            // A clamped sequence resting on its last key keeps answering "now".
            if (key == now && sequence->FindKeyTime(matcher) == sequence->GetEndKeyTime()) {
                // An event timed now is due at once, so queuing it would report the same key again
                // after every rebuild.
                return NO_TIME;
            }
            return key;
        }
        if (id == m_iNextSequenceID && planned && sequence->GetState() != NiControllerSequence::INACTIVE) {
            // The destination runs from the transition on (a waiting blend's destination has no clock
            // yet and is not predicted); its keys before the start do not count.
            const float key = sequence->NextKeyTime(matcher, now);
            if (key == NO_TIME || key < now || key < m_fTransStartTime) {
                return NO_TIME;
            }
            return key;
        }
        return NO_TIME;
    }
    if (kind == EVENT_ACTIVATED) {
        if (IsLayered(id)) {
            // For a layer, the end of easing in is the moment it counts as activated.
            return sequence->GetState() == NiControllerSequence::EASINGIN && sequence->GetEndTime() >= now
                       ? sequence->GetEndTime()
                       : NO_TIME;
        }
        if (id == m_iNextSequenceID && planned && m_fTransEndTime >= now) {
            return m_fTransEndTime;
        }
        return NO_TIME;
    }
    if (kind == EVENT_DEACTIVATED) {
        if (IsLayered(id)) {
            return sequence->GetState() == NiControllerSequence::EASINGOUT && sequence->GetEndTime() >= now
                       ? sequence->GetEndTime()
                       : NO_TIME;
        }
        // FLT_MAX is what ResetState leaves as the start, meaning that none is set, so it gives no
        // event.
        if (id == m_iCurSequenceID && planned && m_fTransStartTime >= now && m_fTransStartTime != FLT_MAX) {
            return m_fTransStartTime;
        }
    }
    return NO_TIME;
}

void NiKfmActor::DispatchEvents()
{
    if (!m_pkReceiver) {
        return;
    }
    bool dispatched = false;
    // At time 2.0 a queue of 1.5, 2.0 and 2.4 sends the first two and keeps the third.
    while (!m_kEventQueue.IsEmpty() && m_kEventQueue.GetHead()->m_fTime <= m_fCurrentTime) {
        // The record stays at the head during the call. If it is no longer there afterwards, the
        // receiver has altered the queue, for instance through ResetState, and the loop must not
        // remove anything more.
        Event* event = m_kEventQueue.GetHead();
        const float time = event->m_fTime;
        const int32_t id = event->m_iSequenceID;
        switch (event->m_uiKind) {
        case EVENT_ACTIVATED:
            m_pkReceiver->OnActivated(this, id, m_fCurrentTime, time);
            break;
        case EVENT_DEACTIVATED:
            m_pkReceiver->OnDeactivated(this, id, m_fCurrentTime, time);
            break;
        case EVENT_TEXT_KEY:
            m_pkReceiver->OnTextKey(this, id, event->m_kKey, event->m_spMatcher, m_fCurrentTime, time);
            break;
        default:
            m_pkReceiver->OnEndOfSequence(this, id, m_fCurrentTime, time);
            break;
        }
        dispatched = true;
        if (!m_kEventQueue.IsEmpty() && m_kEventQueue.GetHead() == event) {
            m_kEventQueue.RemoveHead();
            event->m_spMatcher = nullptr;
            event->m_kKey = NiSharedString();
            m_kFreeEvents.push_back(event);
        } else {
            break;  // the receiver changed the queue: it is rebuilt
        }
    }
    if (dispatched) {
        // The sent events may recur, and only a rebuild finds their next time.
        m_bEventsDirty = true;
        m_fNextEventTime = m_kEventQueue.IsEmpty() ? FLT_MAX : m_kEventQueue.GetHead()->m_fTime;
    }
}

void NiKfmActor::CallSwitchCallbacks(uint32_t kind, int32_t id)
{
    if (!m_pkReceiver) {
        return;
    }
    NiControllerSequence* sequence = nullptr;
    // A registration for every sequence matches only IDs in the map; one made for exactly this ID
    // matches even if the map lacks it.
    const bool known = m_kSequenceMap.Lookup(id, sequence);
    for (const RegistrationPtr& registration : m_kRegistrations) {
        if (registration->m_uiKind != kind ||
            !(registration->m_iSequenceID == id || (registration->m_iSequenceID == ANY_SEQUENCE && known))) {
            continue;
        }
        // These calls bypass the queue, so both times are the present one. The receiver is called
        // once per matching registration, and a kind other than EVENT_ACTIVATED goes out as a
        // deactivation, so the kind must be one of those two.
        if (kind == EVENT_ACTIVATED) {
            m_pkReceiver->OnActivated(this, id, m_fCurrentTime, m_fCurrentTime);
        } else {
            m_pkReceiver->OnDeactivated(this, id, m_fCurrentTime, m_fCurrentTime);
        }
    }
}
