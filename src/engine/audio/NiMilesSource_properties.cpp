// The property setters and getters of a Miles source, and its 3D queries. A 3D property reaches the
// platform only while a type-0 source holds a sample handle; otherwise setters store and return false.
#include "engine/audio/NiMilesSource.h"

#include "engine/audio/NiAudioUnits.h"

#include <algorithm>

// Miles sets a stream's volume and rate through the sample inside the stream. The result is null
// without a handle, so callers test HasHandle first.
HSAMPLE NiMilesSource::VolumeSample() const
{
    return m_hStream ? AIL_stream_sample_handle(m_hStream) : m_hSample;
}

bool NiMilesSource::SetConeData(float innerAngle, float outerAngle, float outerVolume)
{
    m_fConeInnerAngle = innerAngle;
    m_fConeOuterAngle = outerAngle;
    m_fConeOuterVolume = outerVolume;
    // Enabled even when no handle is held, so that the next Play sends the stored cone.
    SetConeEnabled(true);
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_sample_3D_cone(m_hSample, innerAngle, outerAngle, outerVolume);
    return true;
}

void NiMilesSource::GetConeData(float& innerAngle, float& outerAngle, float& outerVolume)
{
    if (Has3DHandle()) {
        AIL_sample_3D_cone(m_hSample, &innerAngle, &outerAngle, &outerVolume);
        return;
    }
    innerAngle = m_fConeInnerAngle;
    outerAngle = m_fConeOuterAngle;
    outerVolume = m_fConeOuterVolume;
}

bool NiMilesSource::SetMinMaxDistance(float minDistance, float maxDistance)
{
    m_fMinDistance = minDistance;
    m_fMaxDistance = maxDistance;
    if (!Has3DHandle()) {
        return false;
    }
    // Miles takes the maximum first, the reverse of this method's parameters; the getter below
    // follows the same order.
    AIL_set_sample_3D_distances(m_hSample, maxDistance, minDistance, 1);
    return true;
}

void NiMilesSource::GetMinMaxDistance(float& minDistance, float& maxDistance)
{
    if (Has3DHandle()) {
        AIL_sample_3D_distances(m_hSample, &maxDistance, &minDistance, nullptr);
        return;
    }
    minDistance = m_fMinDistance;
    maxDistance = m_fMaxDistance;
}

bool NiMilesSource::SetGain(float gain)
{
    m_fGain = gain;
    if (!HasHandle()) {
        return false;
    }
    // A gain of 1.5 is stored as 1.5 but sent as 1.0, so GetGain answers 1.0 while a handle is
    // held and 1.5 otherwise.
    const float level = std::clamp(gain, 0.0f, 1.0f);
    AIL_set_sample_volume_levels(VolumeSample(), level, level);
    return true;
}

float NiMilesSource::GetGain()
{
    if (!HasHandle()) {
        return m_fGain;
    }
    float left = 0.0f, right = 0.0f;
    AIL_sample_volume_levels(VolumeSample(), &left, &right);
    // SetGain sends the same level to both channels, so either one stands for the gain.
    return left;
}

bool NiMilesSource::SetPlaybackRate(int rate)
{
    m_iPlaybackRate = rate;
    if (!HasHandle()) {
        return false;
    }
    AIL_set_sample_playback_rate(VolumeSample(), rate);
    return true;
}

int NiMilesSource::GetPlaybackRate()
{
    return HasHandle() ? AIL_sample_playback_rate(VolumeSample()) : m_iPlaybackRate;
}

bool NiMilesSource::SetPlayTime(float seconds)
{
    m_fPlayTime = seconds;
    // The time is already stored, so false here means it waits for the next Play.
    if (!IsLoaded() || !HasHandle()) {
        return false;
    }
    if (m_hStream) {
        AIL_set_stream_ms_position(m_hStream, NiAudioMilliseconds(seconds));
    } else {
        AIL_set_sample_ms_position(m_hSample, NiAudioMilliseconds(seconds));
    }
    return true;
}

float NiMilesSource::GetPlayTime()
{
    // Without a handle this is the requested start time, not the point the last playback reached.
    if (!HasHandle()) {
        return m_fPlayTime;
    }
    int32_t current = 0;
    if (m_hStream) {
        AIL_stream_ms_position(m_hStream, nullptr, &current);
    } else {
        AIL_sample_ms_position(m_hSample, nullptr, &current);
    }
    // Miles reports whole milliseconds, so 2500 becomes 2.5 seconds.
    return static_cast<float>(current) / 1000.0f;
}

bool NiMilesSource::GetPlayLength(float& seconds)
{
    if (!IsLoaded()) {
        return false;
    }
    if (GetStreamed()) {
        // A stream is open only between Play and the release of its handle, so a loaded stream
        // that is not playing has no known length. On every false return the caller's value is
        // left untouched.
        if (!m_hStream) {
            return false;
        }
        int32_t total = 0;
        AIL_stream_ms_position(m_hStream, &total, nullptr);
        seconds = static_cast<float>(total) / 1000.0f;
        return true;
    }
    AILSOUNDINFO info = {};
    // A record without rate or channels gives no length (and would divide by zero).
    if (!AIL_WAV_info(m_pvSampleData, &info) || info.rate == 0 || info.channels == 0) {
        return false;
    }
    // The sample count covers all channels together, so it is divided by the channel count first:
    // 88200 samples in 2 channels are 44100 frames, which at a rate of 44100 last 1 second.
    const uint32_t frames = info.samples / static_cast<uint32_t>(info.channels);
    seconds = static_cast<float>(frames) / static_cast<float>(info.rate);
    return true;
}

bool NiMilesSource::SetPlayPosition(int bytes)
{
    // Counted in bytes of sample data, not in time. A non-zero value takes precedence over the
    // stored play time when Play starts the sound.
    m_iPlayPosition = bytes;
    if (!IsLoaded() || !HasHandle()) {
        return false;
    }
    if (m_hStream) {
        AIL_set_stream_position(m_hStream, bytes);
    } else {
        AIL_set_sample_position(m_hSample, static_cast<uint32_t>(bytes));
    }
    return true;
}

int NiMilesSource::GetPlayPosition()
{
    if (!HasHandle()) {
        return m_iPlayPosition;
    }
    return m_hStream ? AIL_stream_position(m_hStream) : static_cast<int>(AIL_sample_position(m_hSample));
}

bool NiMilesSource::SetRoomEffectLevel(float level)
{
    m_fRoomEffectLevel = level;
    if (!Has3DHandle()) {
        return false;
    }
    // The dry level is held at 1, so the effect is added to the direct sound and does not replace
    // it.
    AIL_set_sample_reverb_levels(m_hSample, 1.0f, level);
    return true;
}

float NiMilesSource::GetRoomEffectLevel()
{
    if (!Has3DHandle()) {
        return m_fRoomEffectLevel;
    }
    float wet = 0.0f;
    // Null skips the dry level, which SetRoomEffectLevel keeps constant.
    AIL_sample_reverb_levels(m_hSample, nullptr, &wet);
    return wet;
}

bool NiMilesSource::SetOcclusion(float occlusion)
{
    m_fOcclusion = occlusion;
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_sample_occlusion(m_hSample, occlusion);
    return true;
}

float NiMilesSource::GetOcclusion()
{
    // While a 3D handle is held the platform's value is returned, which need not equal the stored
    // one exactly.
    return Has3DHandle() ? AIL_sample_occlusion(m_hSample) : m_fOcclusion;
}

bool NiMilesSource::SetObstruction(float obstruction)
{
    m_fObstruction = obstruction;
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_sample_obstruction(m_hSample, obstruction);
    return true;
}

float NiMilesSource::GetObstruction()
{
    return Has3DHandle() ? AIL_sample_obstruction(m_hSample) : m_fObstruction;
}

NiPoint3 NiMilesSource::GetPosition()
{
    // Without a 3D handle the answer is the origin, not the node's world position, so a zero
    // result does not prove that the source is there.
    if (!Has3DHandle()) {
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    AIL_sample_3D_position(m_hSample, &x, &y, &z);
    return NiPoint3(x, y, -z);
}

void NiMilesSource::GetOrientation(NiPoint3& direction, NiPoint3& up)
{
    // Unlike GetPosition, this leaves both outputs as they were, so callers should initialise
    // them. They must also be two separate vectors, because each z is flipped in place.
    if (!Has3DHandle()) {
        return;
    }
    AIL_sample_3D_orientation(m_hSample, &direction.x, &direction.y, &direction.z, &up.x, &up.y, &up.z);
    direction.z = -direction.z;
    up.z = -up.z;
}

NiPoint3 NiMilesSource::GetVelocity()
{
    if (!Has3DHandle()) {
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    AIL_sample_3D_velocity(m_hSample, &x, &y, &z);
    const float k = NiAudioVelocityScale();
    // Reverses the scaling and z flip of Update3D: with k = 1000, a platform z of -2 comes back as
    // 2000.
    return NiPoint3(x * k, y * k, -z * k);
}

void NiMilesSource::SetOutputProperty(const char* name, const void* value)
{
    // Nothing is stored when no handle is held, and Play does not resend these properties, so they
    // have to be set again after each new handle is acquired.
    if (IsLoaded() && HasHandle()) {
        // The two handle types differ, so both are cast to void* to give the conditional one
        // common type.
        void* handle = m_hStream ? static_cast<void*>(m_hStream) : static_cast<void*>(m_hSample);
        AIL_sample_stage_property(handle, 10, name, nullptr, value, nullptr);
    }
}

void NiMilesSource::GetOutputProperty(const char* name, void* value)
{
    if (IsLoaded() && HasHandle()) {
        void* handle = m_hStream ? static_cast<void*>(m_hStream) : static_cast<void*>(m_hSample);
        // The same Miles call serves for reading: value goes in the slot for the current setting
        // and the new-value slot is null, so nothing changes. Without a handle value is not
        // written.
        AIL_sample_stage_property(handle, 10, name, value, nullptr, nullptr);
    }
}
