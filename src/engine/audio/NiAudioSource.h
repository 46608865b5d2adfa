#pragma once
// A sound source in the scene graph: one sound file with every property of how it plays, and the fade
// of its gain over time. The kind is fixed at construction: TYPE_3D sources are placed in the world
// (position, velocity, cone, distances); TYPE_AMBIENT sources are not, and may stream from disk.
//
// Every source registers itself with the audio system when made and leaves it when destroyed; the
// system updates it each frame and unloads it at its shutdown. Destroy a source only through its
// last reference (or when it was never referenced).
//
// Setters of the platform-bound properties store the value and return false when it could not reach
// the platform (no handle yet); the stored value is applied at the next Play.
//
// Files: NiAudioSource.cpp (properties, fade), NiAudioSource_stream.cpp (NIF block, equality).

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <string>

class NiAudioSource : public NiAVObject {
    NI_DECLARE_RTTI

public:
    enum Type : int32_t { TYPE_3D = 0, TYPE_AMBIENT = 1 };
    enum Status : int32_t {
        DONE = 0,
        PLAYING = 1,
        STOPPED = 2,
        FREE = 3,
        PLAYING_RELEASED = 4,
        NOT_SET = 6,
    };
    // Bits of the flag word.
    static constexpr uint16_t CONE_ENABLED = 0x0001;
    static constexpr uint16_t LOADED = 0x0002;
    static constexpr uint16_t STREAMED = 0x0004;
    static constexpr uint16_t ALLOW_SHARING = 0x0008;

    ~NiAudioSource() override;  // leaves the audio system's list

    // --- the virtual operations added after NiAVObject's, in this order ---
    // TYPE_3D or TYPE_AMBIENT (GetType is the run-time type query).
    virtual int GetSourceType() const { return m_iType; }
    virtual void SetAllowSharing(bool allow) { SetSourceFlag(ALLOW_SHARING, allow); }
    virtual bool GetAllowSharing() const { return (m_usFlags & ALLOW_SHARING) != 0; }
    virtual void SetStreamed(bool streamed) { SetSourceFlag(STREAMED, streamed); }
    virtual bool GetStreamed() const { return (m_usFlags & STREAMED) != 0; }
    // The base ignores the name already set; otherwise marks the source unloaded and stores the name
    // and its bare file name (GetLocalName).
    virtual void SetFilename(const char* fileName);
    // Null when none is set (an empty name counts as none).
    virtual const char* GetFilename() const { return m_kFilename.empty() ? nullptr : m_kFilename.c_str(); }
    virtual const char* GetLocalName() const { return m_kLocalName.empty() ? nullptr : m_kLocalName.c_str(); }
    virtual bool Load();    // base: true when named and not loaded; loads nothing
    virtual bool Unload();  // base: ReleaseHandle when loaded
    virtual bool SetConeData(float innerAngle, float outerAngle, float outerVolume) = 0;
    virtual void GetConeData(float& innerAngle, float& outerAngle, float& outerVolume) = 0;
    virtual void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }
    virtual const NiPoint3& GetDirection() const { return m_kDirection; }
    virtual void SetUp(const NiPoint3& up) { m_kUp = up; }
    virtual const NiPoint3& GetUp() const { return m_kUp; }
    virtual bool SetMinMaxDistance(float minDistance, float maxDistance) = 0;
    virtual void GetMinMaxDistance(float& minDistance, float& maxDistance) = 0;
    virtual bool SetGain(float gain) = 0;
    virtual float GetGain() = 0;
    // From the current gain to `gain`, starting at `startTime` (application seconds) over `duration`.
    virtual bool FadeToGain(float gain, float startTime, float duration);
    virtual bool SetPlaybackRate(int rate) = 0;
    virtual int GetPlaybackRate() = 0;
    virtual void SetLoopCount(int count) { m_iLoopCount = count; }
    virtual int GetLoopCount() const { return m_iLoopCount; }
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual void Rewind() = 0;
    virtual int GetStatus() = 0;
    virtual bool SetPlayTime(float seconds) = 0;
    virtual float GetPlayTime() = 0;
    virtual bool GetPlayLength(float& seconds) = 0;
    virtual bool SetPlayPosition(int bytes) = 0;
    virtual int GetPlayPosition() = 0;
    // The scene-graph update (world transform), then the fade.
    virtual void Update(float time);
    virtual bool SetRoomEffectLevel(float level) = 0;
    virtual float GetRoomEffectLevel() = 0;
    virtual bool SetOcclusion(float occlusion) = 0;
    virtual float GetOcclusion() = 0;
    virtual bool SetObstruction(float obstruction) = 0;
    virtual float GetObstruction() = 0;
    virtual NiPoint3 GetPosition() = 0;
    virtual void GetOrientation(NiPoint3& direction, NiPoint3& up) = 0;
    virtual void SetVelocity(const NiPoint3& velocity) { m_kVelocity = velocity; }
    virtual NiPoint3 GetVelocity() { return m_kVelocity; }
    virtual void SetLoaded(bool loaded) { SetSourceFlag(LOADED, loaded); }
    virtual bool IsLoaded() const { return (m_usFlags & LOADED) != 0; }
    virtual void ReleaseHandle() {}
    virtual void SetConeEnabled(bool enabled) { SetSourceFlag(CONE_ENABLED, enabled); }
    virtual bool IsConeEnabled() const { return (m_usFlags & CONE_ENABLED) != 0; }

    // --- NiObject operations ---
    // The 22 fields after the NiAVObject block; a type-0 block of 20.2.1.8 or older carries one more
    // string, which is skipped. The source is unloaded afterwards (SetFilename).
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // Exact fields, and the float fields within 0.1 percent of this source's value.
    bool IsEqualTo(const NiObject* other) const override;

    // The fade's stored values.
    float GetFadeStartGain() const { return m_fFadeStartGain; }
    float GetFadeEndGain() const { return m_fFadeEndGain; }
    float GetFadeStartTime() const { return m_fFadeStartTime; }
    float GetFadeDuration() const { return m_fFadeDuration; }

protected:
    explicit NiAudioSource(int type);

    void CopyMembers(NiAudioSource* copy, NiCloneContext& context);
    void SetSourceFlag(uint16_t bit, bool on) { m_usFlags = on ? (m_usFlags | bit) : (m_usFlags & ~bit); }
    // Every default of a new source; flags cleared through their setters.
    void Reset();
    // Replaces both names: `fileName` and its bare file name.
    void StoreFilename(const char* fileName);

    uint16_t m_usFlags = 0;
    std::string m_kFilename;
    std::string m_kLocalName;  // name and extension, without drive and folders
    int32_t m_iType = TYPE_3D;
    int32_t m_iLoopCount = 1;
    float m_fConeInnerAngle = 0.0f;
    float m_fConeOuterAngle = 0.0f;
    float m_fConeOuterVolume = 0.0f;
    NiPoint3 m_kDirection{-1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUp{0.0f, 1.0f, 0.0f};
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fGain = 0.0f;  // as requested, not clamped
    int32_t m_iPlaybackRate = 0;
    float m_fPlayTime = 0.0f;
    int32_t m_iPlayPosition = 0;
    float m_fRoomEffectLevel = 0.0f;
    float m_fOcclusion = 0.0f;
    float m_fObstruction = 0.0f;
    float m_fFadeStartGain = 0.0f;
    float m_fFadeEndGain = 0.0f;
    float m_fFadeStartTime = -1.0f;  // -1: no fade pending
    float m_fFadeDuration = 0.0f;
    NiPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
};

using NiAudioSourcePtr = NiPointer<NiAudioSource>;
