/*
 * Maintains the optional axis, angle and speed arrays of the particle data. Initialize fills one
 * new particle's entries from the settings and the shared random source, and Update later advances
 * the angles by the stored speeds without looking at the settings again. The order of draws in
 * Initialize is part of the behaviour, since a scripted source replays it. A new setting has to be
 * added to the clone, load, save, compare and debug methods alike.
 */
#include "engine/particle/NiPSysRotationModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysRandom.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysRotationModifier, NiPSysModifier);

namespace {

constexpr uint32_t NIF_VERSION_20_0_0_2 = NifPackVersion(20, 0, 0, 2);  // variations and the sign flag
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float TEN_PI = 31.415928f;

} // namespace

void NiPSysRotationModifier::Update(float time, NiPSysData* data)
{
    float* angles = data->GetRotationAngles();
    const float* speeds = data->GetRotationSpeeds();
    // Either array may be absent, and turning needs both.
    if (!angles || !speeds) {
        return;
    }
    const NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        float angle = angles[i] + (time - infos[i].m_fLastUpdate) * speeds[i];
        // The cut at 10 pi limits the loop below to a few subtractions however long the step was:
        // 7.0 wraps to about 0.717, while 40.0 restarts at 0.
        if (angle > TEN_PI) {
            angle = 0.0f;
        } else {
            while (angle > TWO_PI) {
                angle -= TWO_PI;
            }
        }
        angles[i] = angle;
    }
}

void NiPSysRotationModifier::Initialize(NiPSysData* data, uint16_t index)
{
    if (NiPoint3* axes = data->GetRotationAxes()) {
        if (m_bRandomInitialAxis) {
            const float r1 = NiPSysUnitRandom();
            const float r2 = NiPSysUnitRandom();
            // r1 sets the angle from +z and r2 the turn around it, while rho keeps the axis at
            // unit length: r1 = 0.5 and r2 = 0.25 give about (0, 1, 0).
            const float z = std::cos(PI * r1);
            const float rho = std::sqrt(1.0f - z * z);
            const float around = TWO_PI * r2;
            axes[index] = NiPoint3(std::cos(around) * rho, std::sin(around) * rho, z);
        } else {
            axes[index] = m_kInitialAxis;
        }
    }
    float* angles = data->GetRotationAngles();
    // Without angles the speed is not set either, and none of the draws below are made.
    if (!angles) {
        return;
    }
    // Both values are drawn even when the variations are 0, so changing a variation does not shift
    // later draws. An angle of 1 with variation 0.5 starts between 0.5 and 1.5.
    const float s1 = NiPSysSymmetricRandom();
    const float s2 = NiPSysSymmetricRandom();
    angles[index] = m_fInitialRotAngleVar * s1 + m_fInitialRotAngle;
    float speed = m_fInitialRotSpeedVar * s2 + m_fInitialRotSpeed;
    // The third draw happens only with the flag set. Of the 32768 possible values, 0 to 16383
    // negate the speed, exactly half.
    if (m_bRandomRotSpeedSign && NiPSysUnitRandom() <= 0.5f) {
        speed = -speed;
    }
    // Tested after the draws, so a missing speed array does not change how many are taken.
    if (float* speeds = data->GetRotationSpeeds()) {
        speeds[index] = speed;
    }
}

NiObject* NiPSysRotationModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysRotationModifier();
    CopyMembers(copy, context);
    copy->m_fInitialRotSpeed = m_fInitialRotSpeed;
    copy->m_fInitialRotSpeedVar = m_fInitialRotSpeedVar;
    copy->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
    copy->m_fInitialRotAngle = m_fInitialRotAngle;
    copy->m_fInitialRotAngleVar = m_fInitialRotAngleVar;
    copy->m_bRandomInitialAxis = m_bRandomInitialAxis;
    copy->m_kInitialAxis = m_kInitialAxis;
    return copy;
}

void NiPSysRotationModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    stream.Read(m_fInitialRotSpeed);
    // An older file leaves these four at the values they already had, which are the defaults in a
    // fresh object. The sign flag comes after the angles in the file, unlike in the class.
    if (stream.GetFileVersion() >= NIF_VERSION_20_0_0_2) {
        stream.Read(m_fInitialRotSpeedVar);
        stream.Read(m_fInitialRotAngle);
        stream.Read(m_fInitialRotAngleVar);
        stream.Read(m_bRandomRotSpeedSign);
    }
    stream.Read(m_bRandomInitialAxis);
    m_kInitialAxis.LoadBinary(stream);
}

void NiPSysRotationModifier::CompleteLoad(NifStream& stream)
{
    NiPSysModifier::CompleteLoad(stream);
    if (stream.GetFileVersion() >= NIF_VERSION_20_0_0_2 || !m_pkSystem) {
        return;
    }
    NiPSysData* data = m_pkSystem->GetPSysData();
    float* speeds = data ? data->GetRotationSpeeds() : nullptr;
    // speeds is also null when there is no data, so testing it first keeps data from being
    // dereferenced.
    for (uint16_t i = 0; speeds && i < data->GetActiveVertexCount(); ++i) {
        speeds[i] = m_fInitialRotSpeed;
    }
}

void NiPSysRotationModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_fInitialRotSpeed);
    stream.Write(m_fInitialRotSpeedVar);
    stream.Write(m_fInitialRotAngle);
    stream.Write(m_fInitialRotAngleVar);
    stream.Write(m_bRandomRotSpeedSign);
    stream.Write(m_bRandomInitialAxis);
    m_kInitialAxis.SaveBinary(stream);
}

bool NiPSysRotationModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    // The cast checks nothing itself and relies on the base comparison having passed.
    const auto* modifier = static_cast<const NiPSysRotationModifier*>(other);
    return m_fInitialRotSpeed == modifier->m_fInitialRotSpeed &&
           m_fInitialRotSpeedVar == modifier->m_fInitialRotSpeedVar &&
           m_bRandomRotSpeedSign == modifier->m_bRandomRotSpeedSign &&
           m_fInitialRotAngle == modifier->m_fInitialRotAngle &&
           m_fInitialRotAngleVar == modifier->m_fInitialRotAngleVar &&
           m_bRandomInitialAxis == modifier->m_bRandomInitialAxis && m_kInitialAxis == modifier->m_kInitialAxis;
}

void NiPSysRotationModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Initial Rotation Speed", m_fInitialRotSpeed));
    strings.Add(DebugStringFloat("Initial Rotation Speed Variation", m_fInitialRotSpeedVar));
    strings.Add(DebugStringBool("Random Rot Speed Sign", m_bRandomRotSpeedSign));
    strings.Add(DebugStringFloat("Initial Rotation Angle", m_fInitialRotAngle));
    strings.Add(DebugStringFloat("Initial Rotation Angle Variation", m_fInitialRotAngleVar));
    strings.Add(DebugStringBool("Random Initial Axis", m_bRandomInitialAxis));
    strings.Add(m_kInitialAxis.DebugString("Initial Axis"));
}
