#pragma once
// One playing (or cached) sound: an audio-system source the sound owns, when it was last cloned, and
// the object it belongs to. The cache keeps a loaded template per file name; what plays is a clone
// sharing the template's sample data.

#include "engine/audio/NiAudioSource.h"
#include "engine/system/NiMemObject.h"

class CSound : public NiMemObject {
public:
    CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    virtual ~CSound();

    // Source of the kind (0 placed in the world, 1 not) for folder + "\" + file, loaded; a leading ".\" or
    // "./" of the file is dropped, no file means the folder itself. A path over 259 characters or a
    // file that cannot be loaded still gives a sound: its source plays nothing. Placed sounds take the
    // ambient gain, the others the effect gain (0 when starting silent).
    void Load(const char* szFolder, const char* szFileName, int nKind, bool bLoop, bool bStartSilent,
              float fMinDistance, float fMaxDistance);
    // The last use becomes fGameTime; the new sound's source is a clone of this one's.
    CSound* Clone(float fGameTime);
    void Play();
    void Stop();
    void SetPosition(float x, float y, float z);
    void FadeTo(float fGain, float fStartTime, float fDuration);
    void SetGain(float fGain);
    float GetGain() const;
    // The file name without its folder equals szFileName exactly.
    bool IsFile(const char* szFileName) const;
    // Done playing, or never loaded (such a source never plays).
    bool IsFinished() const;

    NiAudioSource* GetSource() const { return m_spSource; }
    float m_fLastUse = 0.0f;
    const void* m_pOwner = nullptr;  // compared by address only

private:
    NiAudioSourcePtr m_spSource;
};
