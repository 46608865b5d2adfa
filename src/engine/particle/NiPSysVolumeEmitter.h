#pragma once
// The base of the emitters that place particles inside a volume around an emitter object of the
// scene. The volume lives in the emitter object's space; placement carries the local point and
// the velocity into the system's space. Without an emitter object (link -1 in the file) the
// volume sits at the system's own origin.
//
// The emitter object is a plain pointer: it must outlive the emitter (a load keeps it only when the
// loaded graph owns it).

#include "engine/main/math/NiTransform.h"
#include "engine/particle/NiPSysEmitter.h"

class NiAVObject;

class NiPSysVolumeEmitter : public NiPSysEmitter {
    NI_DECLARE_RTTI

public:
    // --- the virtual operation added after NiPSysEmitter's ---
    // Draws a local point q: position = transform applied to q, velocity = transform's rotation
    // applied to velocity.
    virtual void PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity) = 0;

    // The emitter object's space in the system's space (identity without an emitter object).
    void PlaceNewParticle(NiPoint3& position, NiParticleInfo& info) override;

    NiAVObject* GetEmitterObj() const { return m_pkEmitterObj; }
    void SetEmitterObj(NiAVObject* object) { m_pkEmitterObj = object; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;   // the emitter object's link
    void ResolveLinks(NifStream& stream) override;     // a scene object, or the load fails
    bool RegisterForSave(NifStream& stream) override;  // and the emitter object
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // both or neither have an emitter object
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // "Emitter Object"
    void CloneFixup(NiCloneContext& context) override;  // the emitter object's copy, when copied too

protected:
    NiPSysVolumeEmitter() = default;
    void CopyMembers(NiPSysVolumeEmitter* copy, NiCloneContext& context);

    NiAVObject* m_pkEmitterObj = nullptr;  // not a reference
};
