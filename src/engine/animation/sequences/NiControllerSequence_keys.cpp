// A controller sequence's text keys: finding key times, the next time a key is reached, and the
// "morph:" keys through which one sequence follows the phase of another.
#include "engine/animation/sequences/NiControllerSequence.h"

#include <cstring>

namespace {

// Activate accepts a sync partner only if SharesMorphKeys finds the same morph texts on both
// sides, and Update then uses MapMorphTime to turn the partner's place between two morph keys into
// a time in this clip. Text lookups scan from the front, so the first match wins. Questions about
// the current position go through LocalTime with remember off, so asking does not advance a clock.
// NO_TIME answers a null matcher, name or source, and a text that no key matches.
constexpr char MORPH_PREFIX[] = "morph:";
// The terminator is left out: with it, strncmp would accept nothing but the bare prefix.
constexpr size_t MORPH_PREFIX_LENGTH = sizeof(MORPH_PREFIX) - 1;

bool IsMorphKey(const NiTextKey& key)
{
    const char* text = key.GetText().CStr();
    return text && std::strncmp(text, MORPH_PREFIX, MORPH_PREFIX_LENGTH) == 0;
}

uint32_t KeyCount(const NiTextKeyExtraData* keys)
{
    // Null key data counts as empty, so the loops here need no null check of their own.
    return keys ? keys->GetNumKeys() : 0;
}

} // namespace

const NiTextKey* NiControllerSequence::FindKeyWithText(const NiTextKeyExtraData* keys, const char* text)
{
    if (!text) {
        return nullptr;
    }
    for (uint32_t i = 0; i < KeyCount(keys); ++i) {
        const char* keyText = keys->GetKeyAt(i).GetText().CStr();
        if (keyText && std::strcmp(keyText, text) == 0) {
            // The pointer refers to the key inside the key data, so it must not outlive that data.
            return &keys->GetKeyAt(i);
        }
    }
    return nullptr;
}

// --- morph keys ---

bool NiControllerSequence::SharesMorphKeys(const NiControllerSequence* other) const
{
    if (!other || !m_spTextKeys || !other->m_spTextKeys || KeyCount(m_spTextKeys) == 0) {
        return false;
    }
    bool otherHasMorphKeys = false;
    for (uint32_t i = 0; i < KeyCount(other->m_spTextKeys); ++i) {
        const NiTextKey& key = other->m_spTextKeys->GetKeyAt(i);
        if (IsMorphKey(key)) {
            otherHasMorphKeys = true;
            if (!FindKeyWithText(m_spTextKeys, key.GetText())) {
                return false;
            }
        }
    }
    if (!otherHasMorphKeys) {
        return false;
    }
    // The reverse pass catches a key that exists only here: with morph:a and morph:b here but just
    // morph:a in the other, the first pass succeeds and this one refuses.
    bool hasMorphKeys = false;
    for (uint32_t i = 0; i < KeyCount(m_spTextKeys); ++i) {
        const NiTextKey& key = m_spTextKeys->GetKeyAt(i);
        if (IsMorphKey(key)) {
            hasMorphKeys = true;
            if (!FindKeyWithText(other->m_spTextKeys, key.GetText())) {
                return false;
            }
        }
    }
    return hasMorphKeys;
}

float NiControllerSequence::MapMorphTime(NiControllerSequence* source, float sourceTime)
{
    if (!source) {
        return NO_TIME;
    }
    const float sourceLocal = source->LocalTime(sourceTime, false);

    // The source's morph keys around its local time.
    const NiTextKeyExtraData* sourceKeys = source->m_spTextKeys;
    // This scan relies on keys in ascending time. A key exactly at the source's time becomes next,
    // so the position is then the full segment.
    const NiTextKey* first = nullptr;
    const NiTextKey* last = nullptr;
    const NiTextKey* previous = nullptr;
    const NiTextKey* next = nullptr;
    for (uint32_t i = 0; i < KeyCount(sourceKeys); ++i) {
        const NiTextKey& key = sourceKeys->GetKeyAt(i);
        if (!IsMorphKey(key)) {
            continue;
        }
        first = first ? first : &key;
        last = &key;
        if (key.GetTime() < sourceLocal) {
            previous = &key;
        } else if (!next) {
            next = &key;
        }
    }
    if (!first) {
        return sourceLocal;  // no morph key to follow: nothing to map
    }

    // The source's position between its two morph keys, wrapping over the end of the clip.
    const float sourceSpan = source->m_fEndKeyTime - source->m_fBeginKeyTime;
    float segmentStart = 0.0f;
    float segmentSpan = 0.0f;
    bool wrapped = false;
    // With a clip of 0 to 2 and morph keys at 0.5 and 1.5, local time 0.1 lies in the segment from
    // -0.5 to 0.5, and 1.8 in the one from 1.5 to 2.5.
    if (next) {
        if (previous) {
            segmentStart = previous->GetTime();
        } else {
            segmentStart = last->GetTime() - sourceSpan;
            previous = last;
        }
        segmentSpan = next->GetTime() - segmentStart;
    } else {
        segmentStart = previous->GetTime();
        segmentSpan = (sourceSpan + first->GetTime()) - segmentStart;
        next = first;
        wrapped = true;
    }
    const float position = sourceLocal - segmentStart;

    // The same two keys in this sequence.
    const NiTextKey* from = FindKeyWithText(m_spTextKeys, previous->GetText());
    const NiTextKey* to = FindKeyWithText(m_spTextKeys, next->GetText());
    const float span = m_fEndKeyTime - m_fBeginKeyTime;
    float start = 0.0f;
    float end = 0.0f;
    // Both ends being one key means the segment is a whole cycle: it starts at the key if the
    // source has passed it, and otherwise ends there.
    if (from && from == to) {
        start = from->GetTime();
        end = from->GetTime();
        if (wrapped) {
            end += span;
        } else {
            start -= span;
        }
    } else {
        end = to ? to->GetTime() : 0.0f;
        start = from ? from->GetTime() : 0.0f;
        // The segment runs over the end of this clip: start 1.5 and end 0.5 in a clip of 2 become
        // 1.5 to 2.5.
        if (end < start) {
            end += span;
        }
    }

    // Two morph keys at one moment leave no segment: take its start.
    const float fraction = segmentSpan != 0.0f ? position / segmentSpan : 0.0f;
    float result = start + (end - start) * fraction;
    // An unwrapped segment can end outside the clip, so the result is folded back by one span,
    // such as 2.1 to 0.1 in a clip of 0 to 2.
    if (result < m_fBeginKeyTime) {
        result += span;
    } else if (result > m_fEndKeyTime) {
        result -= span;
    }
    return result;
}

// --- key times ---

float NiControllerSequence::FindKeyTime(TextKeyMatcher* matcher) const
{
    if (!matcher) {
        return NO_TIME;
    }
    for (uint32_t i = 0; i < KeyCount(m_spTextKeys); ++i) {
        const NiTextKey& key = m_spTextKeys->GetKeyAt(i);
        if (matcher->IsKeyMatch(key.GetText())) {
            return key.GetTime();
        }
    }
    return NO_TIME;
}

float NiControllerSequence::KeyTime(const NiSharedString& name) const
{
    if (name.IsNull()) {
        return NO_TIME;
    }
    const TextKeyMatcherPtr matcher(new TextKeyMatcher(name));
    return FindKeyTime(matcher);
}

float NiControllerSequence::NextKeyTime(TextKeyMatcher* matcher, float time)
{
    if (!matcher) {
        return NO_TIME;
    }
    const float local = LocalTime(time + m_fOffset, false);
    const bool loops = m_uiCycleType == LOOP;
    float keyTime = m_fBeginKeyTime;
    bool matched = false;
    bool ahead = false;
    for (uint32_t i = 0; i < KeyCount(m_spTextKeys); ++i) {
        const NiTextKey& key = m_spTextKeys->GetKeyAt(i);
        if (!matcher->IsKeyMatch(key.GetText())) {
            continue;
        }
        // A key exactly at the current position counts as reached now, which makes the result
        // equal to time.
        if (local <= key.GetTime()) {
            keyTime = key.GetTime();
            ahead = true;
            break;
        }
        if (loops && !matched) {
            keyTime = key.GetTime();  // the first match, reached again in the next cycle
        }
        matched = true;
    }
    if (!matched && !ahead) {
        return NO_TIME;
    }
    // In a clip of 0 to 2 at local 1.5, a key at 0.5 becomes 2.5, one clip second ahead.
    if (!ahead && loops) {
        keyTime += m_fEndKeyTime - m_fBeginKeyTime;
    }
    // Clip seconds become caller seconds: a key 1.0 ahead at frequency 2 is reached at time + 0.5.
    return time + (keyTime - local) / m_fFrequency;
}

float NiControllerSequence::NextKeyTime(const NiSharedString& name, float time)
{
    if (name.IsNull()) {
        return NO_TIME;
    }
    const TextKeyMatcherPtr matcher(new TextKeyMatcher(name));
    return NextKeyTime(matcher, time);
}
