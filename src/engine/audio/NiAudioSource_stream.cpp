// The NIF block of a sound source and the comparison of two sources.
#include "engine/audio/NiAudioSource.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/NiMemObject.h"

#include <cmath>
#include <cstring>

namespace {

// The last version whose type-0 source blocks end with one more string.
constexpr uint32_t NIF_VERSION_SOURCE_TRAILING_STRING = NifPackVersion(20, 2, 1, 8);

// |a - b| <= |0.001 a|: a zero value must match exactly.
bool Near(float a, float b)
{
    // The tolerance scales with the first argument: for a = 200 it is 0.2, so 200.1 matches and
    // 200.3 does not. Swapping the arguments can change the answer close to the limit.
    return std::fabs(a - b) <= std::fabs(0.001f * a);
}

bool Near(const NiPoint3& a, const NiPoint3& b)
{
    // Each component has its own tolerance, so a zero component must match exactly however long
    // the vector is.
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

}  // namespace

// Reads the fields in the order SaveToStream writes them; a field added, dropped or moved in one
// must change in the other, or everything after it is misread.
void NiAudioSource::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    // The saved word may carry the LOADED bit of the source that was written. SetFilename below
    // clears it, unless this source already holds the same name.
    stream.Read(m_usFlags);
    stream.Read(m_iType);
    char* fileName = stream.ReadCString();
    SetFilename(fileName);
    // The name has been copied into m_kFilename by now, so the buffer from ReadCString can go.
    NiMemFree(fileName);
    bool flag = false;
    // Streaming and sharing are stored twice, as bits of the flag word and as separate booleans.
    // The booleans are applied later and win.
    stream.Read(flag);
    SetStreamed(flag);
    stream.Read(flag);
    SetAllowSharing(flag);
    m_kDirection.LoadBinary(stream);
    m_kUp.LoadBinary(stream);
    float inner = 0.0f, outer = 0.0f, volume = 0.0f;
    stream.Read(inner);
    stream.Read(outer);
    stream.Read(volume);
    // The three cone values are read in either case to keep the stream position right, but applied
    // only when the flag word has the cone bit.
    if (m_usFlags & CONE_ENABLED) {
        SetConeData(inner, outer, volume);
    }
    float minDistance = 0.0f, maxDistance = 0.0f;
    stream.Read(minDistance);
    stream.Read(maxDistance);
    SetMinMaxDistance(minDistance, maxDistance);
    float gain = 0.0f;
    stream.Read(gain);
    SetGain(gain);
    stream.Read(m_iLoopCount);
    stream.Read(m_iPlaybackRate);
    stream.Read(m_fPlayTime);
    stream.Read(m_iPlayPosition);
    stream.Read(m_fRoomEffectLevel);
    stream.Read(m_fOcclusion);
    stream.Read(m_fObstruction);
    stream.Read(m_fFadeStartGain);
    stream.Read(m_fFadeEndGain);
    stream.Read(m_fFadeStartTime);
    stream.Read(m_fFadeDuration);
    m_kVelocity.LoadBinary(stream);
    // The type read above decides here, and the version limit is inclusive. Leaving the string
    // unread would put the stream at the wrong place for whatever follows.
    if (stream.GetFileVersion() <= NIF_VERSION_SOURCE_TRAILING_STRING && m_iType == TYPE_3D) {
        NiMemFree(stream.ReadCString());
    }
}

void NiAudioSource::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    stream.Write(m_usFlags);
    stream.Write(m_iType);
    // A source without a name passes null here, since GetFilename reports an empty name that way.
    stream.WriteString(GetFilename());
    stream.Write(GetStreamed());
    stream.Write(GetAllowSharing());
    m_kDirection.SaveBinary(stream);
    m_kUp.SaveBinary(stream);
    float inner = 0.0f, outer = 0.0f, volume = 0.0f;
    // Written even when the cone is disabled, because the loader expects three values regardless
    // of the flag.
    GetConeData(inner, outer, volume);
    stream.Write(inner);
    stream.Write(outer);
    stream.Write(volume);
    float minDistance = 0.0f, maxDistance = 0.0f;
    GetMinMaxDistance(minDistance, maxDistance);
    stream.Write(minDistance);
    stream.Write(maxDistance);
    // Gain, cone and distances come from the getters, which may ask the platform. A source saved
    // in mid-fade therefore stores its current gain next to the fade's own start and end values.
    stream.Write(GetGain());
    stream.Write(m_iLoopCount);
    stream.Write(m_iPlaybackRate);
    // The members are written directly, without GetPlayTime or GetPlayPosition, so saving does not
    // ask the back end how far a sound has played.
    stream.Write(m_fPlayTime);
    stream.Write(m_iPlayPosition);
    stream.Write(m_fRoomEffectLevel);
    stream.Write(m_fOcclusion);
    stream.Write(m_fObstruction);
    stream.Write(m_fFadeStartGain);
    stream.Write(m_fFadeEndGain);
    stream.Write(m_fFadeStartTime);
    stream.Write(m_fFadeDuration);
    m_kVelocity.SaveBinary(stream);
}

bool NiAudioSource::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    // The getters of a playing source ask the platform; they are not const.
    auto* self = const_cast<NiAudioSource*>(this);
    // The cast is valid only after the base comparison has passed.
    auto* source = const_cast<NiAudioSource*>(static_cast<const NiAudioSource*>(other));
    const char* name = GetFilename();
    const char* otherName = source->GetFilename();
    // The first test settles the case of one missing name, so strcmp sees two real strings. Two
    // unnamed sources count as equal here.
    if ((name == nullptr) != (otherName == nullptr) || (name && std::strcmp(name, otherName) != 0)) {
        return false;
    }
    // Discrete properties and the two local vectors must match exactly. The loaded flag counts
    // too: a loaded source differs from one just read from its block, which is unloaded.
    if (m_iType != source->m_iType || GetStreamed() != source->GetStreamed() ||
        GetAllowSharing() != source->GetAllowSharing() || IsLoaded() != source->IsLoaded() ||
        !(m_kDirection == source->m_kDirection) || !(m_kUp == source->m_kUp) ||
        m_iLoopCount != source->m_iLoopCount || IsConeEnabled() != source->IsConeEnabled() ||
        m_iPlaybackRate != source->m_iPlaybackRate || m_iPlayPosition != source->m_iPlayPosition) {
        return false;
    }
    // Both sources have the same cone state at this point, so testing one is enough. Values of a
    // disabled cone are ignored.
    if (IsConeEnabled()) {
        float a[3] = {}, b[3] = {};
        self->GetConeData(a[0], a[1], a[2]);
        source->GetConeData(b[0], b[1], b[2]);
        if (!Near(a[0], b[0]) || !Near(a[1], b[1]) || !Near(a[2], b[2])) {
            return false;
        }
    }
    float minA = 0.0f, maxA = 0.0f, minB = 0.0f, maxB = 0.0f;
    self->GetMinMaxDistance(minA, maxA);
    source->GetMinMaxDistance(minB, maxB);
    // This source is the first argument throughout, so its values set the tolerances.
    return Near(minA, minB) && Near(maxA, maxB) && Near(self->GetGain(), source->GetGain()) &&
           Near(m_fPlayTime, source->m_fPlayTime) && Near(m_fRoomEffectLevel, source->m_fRoomEffectLevel) &&
           Near(m_fOcclusion, source->m_fOcclusion) && Near(m_fObstruction, source->m_fObstruction) &&
           Near(m_fFadeStartGain, source->m_fFadeStartGain) && Near(m_fFadeEndGain, source->m_fFadeEndGain) &&
           Near(m_fFadeStartTime, source->m_fFadeStartTime) && Near(m_fFadeDuration, source->m_fFadeDuration) &&
           Near(m_kVelocity, source->m_kVelocity);
}
