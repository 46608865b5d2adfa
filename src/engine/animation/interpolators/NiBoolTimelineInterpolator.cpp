/*
 * Answers on/off queries like its base class, but also looks at the keys jumped over since the
 * previous search. The search result and the value reported are kept apart, because a pulse
 * changes the second without changing the first.
 */
#include "engine/animation/interpolators/NiBoolTimelineInterpolator.h"

#include "engine/animation/keys/BoolKey.h"

NI_IMPLEMENT_RTTI(NiBoolTimelineInterpolator, NiBoolInterpolator);

bool NiBoolTimelineInterpolator::PassedKeyHolds(bool wanted, uint32_t previous, uint32_t current) const
{
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = KeyArrayView(count, type, stride);
    auto holds = [&](uint32_t i) { return static_cast<const BoolKey*>(GetKeyAt(keys, i, stride))->m_bValue == wanted; };
    if (current > previous) {
        for (uint32_t i = previous + 1; i < current && i < count; ++i) {
            if (holds(i)) {
                return true;
            }
        }
    } else if (current < previous) {
        // Example with 6 keys: going from index 4 back to 1 checks key 5, then key 0. Equal
        // indexes check nothing.
        for (uint32_t i = previous + 1; i < count; ++i) {
            if (holds(i)) {
                return true;
            }
        }
        for (uint32_t i = 0; i < current && i < count; ++i) {
            if (holds(i)) {
                return true;
            }
        }
    }
    return false;
}

bool NiBoolTimelineInterpolator::UpdateBool(float time, NiObjectNET*, bool& value)
{
    const bool search = HasKeysToSearch(time);
    if (search) {
        // Must be saved before the search, which moves the last key index.
        m_uiPreviousIdx = m_uiLastIdx;
        const bool found = SearchKeys(time);
        bool result = found;
        // Example: the value was false at key 1, key 2 is true and key 3 false. Landing on key 3
        // finds false again, but key 2 makes the answer true.
        if (found == m_bPreviousValue && PassedKeyHolds(!found, m_uiPreviousIdx, m_uiLastIdx)) {
            result = !found;
        }
        m_kValue = result ? 1 : 0;
        // Keeps the search's answer, not the reported one; otherwise a pulse right after this one
        // would look like an ordinary change and go unscanned.
        m_bPreviousValue = found;
    }
    return AnswerStoredValue(time, search, value);
}

NiObject* NiBoolTimelineInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBoolTimelineInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBoolTimelineInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBoolInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
