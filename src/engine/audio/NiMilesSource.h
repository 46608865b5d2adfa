#pragma once
// A sound source over the sound platform layer. A loaded whole-file source holds the file image (or
// its decoded image) as sample data, shared with its clones; while it plays it holds a platform
// sample handle bound to that data. A streamed ambient source reads nothing at Load and opens a
// platform stream at Play. The handle is given back by Stop, Unload, a new file name, and by the
// first Update after the sound ended.
//
// Files: NiMilesSource.cpp (loading, playing, status, update), NiMilesSource_properties.cpp (the
// property setters and getters and the 3D queries).

#include "engine/audio/NiAudioSource.h"
#include "platform/miles/Miles.h"

class NiMilesSource : public NiAudioSource {
    NI_DECLARE_RTTI

public:
    explicit NiMilesSource(int type = TYPE_3D);  // sharing allowed
    ~NiMilesSource() override;                   // Unload first
    static NiObject* CreateObject() { return new NiMilesSource(TYPE_3D); }

    void SetAllowSharing(bool allow) override;  // a streamed source keeps false
    void SetStreamed(bool streamed) override;   // ambient sources only; streaming clears sharing
    // The same name: nothing while a handle is held; otherwise the held data are freed and the
    // source is unloaded. Another name unloads first.
    void SetFilename(const char* fileName) override;
    bool Load() override;
    bool Unload() override;
    bool SetConeData(float innerAngle, float outerAngle, float outerVolume) override;
    void GetConeData(float& innerAngle, float& outerAngle, float& outerVolume) override;
    bool SetMinMaxDistance(float minDistance, float maxDistance) override;
    void GetMinMaxDistance(float& minDistance, float& maxDistance) override;
    bool SetGain(float gain) override;  // stored as given; the platform gets it clamped to 0..1
    float GetGain() override;
    bool SetPlaybackRate(int rate) override;
    int GetPlaybackRate() override;
    void SetLoopCount(int count) override;  // also to the platform while playing
    bool Play() override;
    bool Stop() override;
    void Rewind() override;
    int GetStatus() override;
    bool SetPlayTime(float seconds) override;
    float GetPlayTime() override;
    // False when not loaded, or (whole-file) when the data give no length.
    bool GetPlayLength(float& seconds) override;
    bool SetPlayPosition(int bytes) override;
    int GetPlayPosition() override;
    void Update(float time) override;
    bool SetRoomEffectLevel(float level) override;
    float GetRoomEffectLevel() override;
    bool SetOcclusion(float occlusion) override;
    float GetOcclusion() override;
    bool SetObstruction(float obstruction) override;
    float GetObstruction() override;
    NiPoint3 GetPosition() override;
    void GetOrientation(NiPoint3& direction, NiPoint3& up) override;
    NiPoint3 GetVelocity() override;
    void ReleaseHandle() override;

    virtual void SetOutputProperty(const char* name, const void* value);
    virtual void GetOutputProperty(const char* name, void* value);
    virtual NiPoint3 GetStoredVelocity() const { return m_kVelocity; }

    bool HasHandle() const { return m_hSample || m_hStream; }
    HSAMPLE GetSampleHandle() const { return m_hSample; }
    HSTREAM GetStreamHandle() const { return m_hStream; }
    const void* GetSampleData() const { return m_pvSampleData; }
    int GetStatusWord() const { return m_iStatusWord; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the sample data
    bool IsEqualTo(const NiObject* other) const override;     // also the same sample data

protected:
    void CopyMembers(NiMilesSource* copy, NiCloneContext& context);

private:
    void AcquireHandle();
    void Update3D();
    bool Has3DHandle() const { return m_hSample && m_iType == TYPE_3D; }
    // The sample that carries volume and rate: the stream's own for a stream.
    HSAMPLE VolumeSample() const;
    // Frees the sample data unless another registered source holds the same block; data becomes null.
    void FreeSampleData();
    bool LoadWholeFile3D();

    HSAMPLE m_hSample = nullptr;
    HSTREAM m_hStream = nullptr;
    void* m_pvSampleData = nullptr;  // platform memory (AIL_mem_free_lock)
    int m_iStatusWord = 6;
};

using NiMilesSourcePtr = NiPointer<NiMilesSource>;
