#pragma once
// The listener: where the sound is heard from. Its place is its world translation and rotation, which
// the sound manager writes from the camera every frame; direction and up are local vectors turned by
// the world rotation when sent. The audio system owns the one listener.

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiPoint3.h"

class NiAudioListener : public NiAVObject {
    NI_DECLARE_RTTI

public:
    NiAudioListener();  // direction (1, 0, 0), up (0, 1, 0), identity local transform

    // --- the virtual operations added after NiAVObject's, in this order ---
    virtual void OnStartup() {}
    virtual void SetDirection(const NiPoint3& direction) = 0;
    virtual const NiPoint3& GetDirection() const { return m_kDirection; }
    virtual void SetUp(const NiPoint3& up) = 0;
    virtual const NiPoint3& GetUp() const { return m_kUp; }
    virtual void Update() = 0;  // sends place, orientation and velocity to the platform
    virtual NiPoint3 GetPosition() = 0;
    virtual NiPoint3 GetVelocity() = 0;
    virtual void GetOrientation(NiPoint3& direction, NiPoint3& up) = 0;
    virtual void OnShutdown() {}  // the audio system's Shutdown calls it

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // direction, up (the velocity is not stored)
    bool RegisterForSave(NifStream& stream) override;  // also registers the audio system
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;

protected:
    NiPoint3 m_kDirection{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUp{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};  // always zero: sent as such on every update
};

using NiAudioListenerPtr = NiPointer<NiAudioListener>;
