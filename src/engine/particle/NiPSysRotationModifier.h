#pragma once
// Gives new particles a rotation axis, angle and speed, and turns live particles by speed x elapsed
// time every update. An angle past 10 pi becomes 0; otherwise angles are brought below 2 pi.
// Negative angles are left as they are (particles live seconds).

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"

class NiPSysRotationModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysRotationModifier)

public:
    NiPSysRotationModifier() = default;

    float GetInitialRotSpeed() const { return m_fInitialRotSpeed; }
    void SetInitialRotSpeed(float value) { m_fInitialRotSpeed = value; }
    float GetInitialRotSpeedVar() const { return m_fInitialRotSpeedVar; }
    void SetInitialRotSpeedVar(float value) { m_fInitialRotSpeedVar = value; }
    bool GetRandomRotSpeedSign() const { return m_bRandomRotSpeedSign; }
    void SetRandomRotSpeedSign(bool value) { m_bRandomRotSpeedSign = value; }
    float GetInitialRotAngle() const { return m_fInitialRotAngle; }
    void SetInitialRotAngle(float value) { m_fInitialRotAngle = value; }
    float GetInitialRotAngleVar() const { return m_fInitialRotAngleVar; }
    void SetInitialRotAngleVar(float value) { m_fInitialRotAngleVar = value; }
    bool GetRandomInitialAxis() const { return m_bRandomInitialAxis; }
    void SetRandomInitialAxis(bool value) { m_bRandomInitialAxis = value; }
    const NiPoint3& GetInitialAxis() const { return m_kInitialAxis; }
    void SetInitialAxis(const NiPoint3& value) { m_kInitialAxis = value; }

    void Update(float time, NiPSysData* data) override;
    // Draws: two for a random axis (when the data have axes); then (when the data have angles) the
    // angle, the speed and, with a random sign, one more.
    void Initialize(NiPSysData* data, uint16_t index) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // Files before 20.0.0.2 hold only the speed, the random-axis flag and the axis.
    void LoadFromStream(NifStream& stream) override;
    // Files up to 20.0.0.1: the system's live particles get the initial rotation speed.
    void CompleteLoad(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the full layout
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fInitialRotSpeed = 0.0f;
    float m_fInitialRotSpeedVar = 0.0f;
    bool m_bRandomRotSpeedSign = false;
    float m_fInitialRotAngle = 0.0f;
    float m_fInitialRotAngleVar = 0.0f;
    bool m_bRandomInitialAxis = true;
    NiPoint3 m_kInitialAxis{1.0f, 0.0f, 0.0f};
};

using NiPSysRotationModifierPtr = NiPointer<NiPSysRotationModifier>;
