#pragma once
// Places particles in a box centred on the emitter object's origin: width along x, height
// along y, depth along z. Draws: three, the first for z and the last for x.

#include "engine/particle/NiPSysVolumeEmitter.h"

class NiPSysBoxEmitter : public NiPSysVolumeEmitter {
    NI_DECLARE_STREAMABLE(NiPSysBoxEmitter)

public:
    NiPSysBoxEmitter() = default;

    float GetEmitterWidth() const { return m_fEmitterWidth; }
    void SetEmitterWidth(float value) { m_fEmitterWidth = value; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float value) { m_fEmitterHeight = value; }
    float GetEmitterDepth() const { return m_fEmitterDepth; }
    void SetEmitterDepth(float value) { m_fEmitterDepth = value; }

    void PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // "Width", "Height", "Depth"
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fEmitterWidth = 0.0f;
    float m_fEmitterHeight = 0.0f;
    float m_fEmitterDepth = 0.0f;
};

using NiPSysBoxEmitterPtr = NiPointer<NiPSysBoxEmitter>;
