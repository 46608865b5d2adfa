/*
 * Implements the part of a sound source that does not depend on the platform: defaults, names, the
 * loaded flag, cloning and the gain fade. A new source enters the audio system's list and its
 * destructor takes it out again. FadeToGain only records a fade; the Update call of each frame
 * then moves the gain along it through the virtual SetGain, so a back end sees every step.
 */
#include "engine/audio/NiAudioSource.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/main/object/NiPathSplitter.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiAudioSource, NiAVObject);

NiAudioSource::NiAudioSource(int type)
{
    m_usFlags = 0;
    Reset();
    m_iType = type;
    // The system gets a bare pointer to an object still under construction, so AddSource may store
    // it but not call its virtual operations.
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->AddSource(this);
    }
}

NiAudioSource::~NiAudioSource()
{
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->RemoveSource(this);
    }
}

void NiAudioSource::Reset()
{
    m_iLoopCount = 1;
    m_fConeInnerAngle = m_fConeOuterAngle = m_fConeOuterVolume = 0.0f;
    m_kDirection = NiPoint3(-1.0f, 0.0f, 0.0f);
    m_kUp = NiPoint3(0.0f, 1.0f, 0.0f);
    m_fMinDistance = m_fMaxDistance = 0.0f;
    m_fGain = 0.0f;
    m_iPlaybackRate = 0;
    m_fPlayTime = 0.0f;
    m_iPlayPosition = 0;
    m_fRoomEffectLevel = m_fOcclusion = m_fObstruction = 0.0f;
    m_fFadeStartGain = m_fFadeEndGain = 0.0f;
    m_fFadeStartTime = -1.0f;
    m_fFadeDuration = 0.0f;
    m_kVelocity = NiPoint3(0.0f, 0.0f, 0.0f);
    // Plain flag writes: a back end's overrides must not run while the object is being built.
    NiAudioSource::SetStreamed(false);
    NiAudioSource::SetAllowSharing(false);
    NiAudioSource::SetLoaded(false);
    NiAudioSource::SetConeEnabled(false);
}

void NiAudioSource::StoreFilename(const char* fileName)
{
    m_kFilename = fileName ? fileName : "";
    // Cleared before the early returns, so a failed split cannot leave the bare name of the
    // previous file.
    m_kLocalName.clear();
    if (m_kFilename.empty()) {
        return;
    }
    NiPathSplitter splitter;
    if (!splitter.Split(m_kFilename.c_str())) {
        return;  // a part too long for a path: no bare name
    }
    // With drive and folders blanked, Join yields only name and extension: "C:\sounds\rain.wav"
    // becomes "rain.wav".
    splitter.m_acDrive[0] = '\0';
    splitter.m_acDir[0] = '\0';
    char bare[260];
    if (splitter.Join(bare, sizeof(bare))) {
        m_kLocalName = bare;
    }
}

void NiAudioSource::SetFilename(const char* fileName)
{
    // The comparison is exact, including case. Setting the same name again keeps the loaded state.
    if (GetFilename() && fileName && m_kFilename == fileName) {
        return;
    }
    SetLoaded(false);
    StoreFilename(fileName);
}

bool NiAudioSource::Load()
{
    return GetFilename() && !IsLoaded();
}

bool NiAudioSource::Unload()
{
    if (!IsLoaded()) {
        return false;
    }
    ReleaseHandle();
    return true;
}

bool NiAudioSource::FadeToGain(float gain, float startTime, float duration)
{
    // The start gain is taken now, not at startTime: a gain set in between is overridden once the
    // fade begins. A second call replaces a running fade and continues from the current gain.
    m_fFadeStartGain = GetGain();
    m_fFadeEndGain = gain;
    m_fFadeStartTime = startTime;
    m_fFadeDuration = duration;
    return true;
}

void NiAudioSource::Update(float time)
{
    NiAVObject::Update(time, true);
    // The exact comparison works because -1 is assigned, not computed. It also means that a fade
    // cannot start at time -1.
    if (m_fFadeStartTime == -1.0f || time < m_fFadeStartTime) {
        return;
    }
    const float end = m_fFadeStartTime + m_fFadeDuration;
    // A fade without a positive duration ends at its start (there is no fraction to take).
    if (time <= end && m_fFadeDuration > 0.0f) {
        // Example: from gain 0.2 to 1.0, start 10, duration 4. At time 11, f is 0.25 and the gain
        // becomes 0.4.
        const float f = (time - m_fFadeStartTime) / m_fFadeDuration;
        SetGain(m_fFadeStartGain + f * (m_fFadeEndGain - m_fFadeStartGain));
        return;
    }
    // Frames seldom land exactly on the end, so the final gain is set outright. Clearing the start
    // time then stops later updates from overwriting a gain set by the caller.
    SetGain(m_fFadeEndGain);
    m_fFadeStartTime = -1.0f;
    m_fFadeDuration = 0.0f;
}

void NiAudioSource::CopyMembers(NiAudioSource* copy, NiCloneContext& context)
{
    NiAVObject::CopyMembers(copy, context);
    copy->m_iType = m_iType;
    copy->SetFilename(GetFilename());
    copy->SetStreamed(GetStreamed());
    copy->SetAllowSharing(GetAllowSharing());
    // Must follow SetFilename, which clears the loaded flag when it stores a new name.
    copy->SetLoaded(IsLoaded());
    copy->m_kDirection = m_kDirection;
    copy->m_kUp = m_kUp;
    if (IsConeEnabled()) {
        float inner = 0.0f, outer = 0.0f, volume = 0.0f;
        GetConeData(inner, outer, volume);
        copy->SetConeData(inner, outer, volume);
    }
    float minDistance = 0.0f, maxDistance = 0.0f;
    GetMinMaxDistance(minDistance, maxDistance);
    copy->SetMinMaxDistance(minDistance, maxDistance);
    copy->SetGain(GetGain());
    copy->m_iLoopCount = m_iLoopCount;
    copy->m_iPlaybackRate = m_iPlaybackRate;
    copy->m_fPlayTime = m_fPlayTime;
    copy->m_iPlayPosition = m_iPlayPosition;
    copy->m_fRoomEffectLevel = m_fRoomEffectLevel;
    copy->m_fOcclusion = m_fOcclusion;
    copy->m_fObstruction = m_fObstruction;
    copy->m_fFadeStartGain = m_fFadeStartGain;
    copy->m_fFadeEndGain = m_fFadeEndGain;
    // The start time is absolute, so a copy made in mid-fade runs in step with its original.
    copy->m_fFadeStartTime = m_fFadeStartTime;
    copy->m_fFadeDuration = m_fFadeDuration;
    copy->SetVelocity(m_kVelocity);
}
