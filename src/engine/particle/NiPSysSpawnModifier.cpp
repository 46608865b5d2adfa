/*
 * Turns one source particle into children in this modifier's own system, which may differ from the
 * source's. SpawnFrom applies the generation limit and the spawn chance, picks a count and calls
 * SpawnOne for each child. SpawnOne converts the source's position and velocity, takes a slot,
 * draws speed, direction and life span, copies the optional arrays and hands the slot to the
 * system's InitNewParticle. Update and Initialize are empty, so nothing happens until another
 * object calls in.
 */
#include "engine/particle/NiPSysSpawnModifier.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysRandom.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysSpawnModifier, NiPSysModifier);

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

// The rotation that carries +z towards the source direction v (|v| = speed), chosen by
// a = (d x v) . (v x z) for the drawn local direction d. The first form carries +z onto
// (-vx, -vy, vz) / |v|, the second onto v / |v|; effects are authored against both.
NiMat3 SourceFrame(const NiPoint3& v, float speed, const NiPoint3& d)
{
    const float a = d.Dot(v) * v.z - d.z * speed * speed;
    // A v along the z axis, or a zero v, makes a = 0, so this test also keeps the divisions by v.x
    // * v.x + v.y * v.y and by speed away from zero.
    if (a > 0.0001f || a < -0.0001f) {
        const NiMat3 m(NiPoint3(0.0f, 0.0f, v.x), NiPoint3(0.0f, 0.0f, v.y), NiPoint3(-v.x, -v.y, 0.0f));
        // k is chosen so that +z ends with the z component v.z / speed. For v = (3, 0, 4) and d =
        // +z, a is 16 - 25 = -9, k is 1 / 9, and that component is 1 - 1 / 5 = 0.8.
        const float k = (speed - v.z) / (v.x * v.x + v.y * v.y);
        const NiMat3 mm = m * m * k;
        const float inverseSpeed = 1.0f / speed;
        if (a > 0.0001f) {
            return NiMat3::IDENTITY + (m + mm) * inverseSpeed;
        }
        return NiMat3::IDENTITY - (m - mm) * inverseSpeed;
    }
    // For a v pointing straight down, the negated identity turns +z into -z. It also flips the
    // local x and y, which leaves a cone about the axis unchanged.
    return v.z < 0.0f ? NiMat3::IDENTITY * -1.0f : NiMat3::IDENTITY;
}

} // namespace

void NiPSysSpawnModifier::Update(float, NiPSysData*)
{
}

void NiPSysSpawnModifier::Initialize(NiPSysData*, uint16_t)
{
}

void NiPSysSpawnModifier::SpawnFrom(float time, float spawnTime, uint16_t sourceIndex, NiParticleSystem* sourceSystem)
{
    NiPSysData* source = sourceSystem ? sourceSystem->GetPSysData() : nullptr;
    if (!source || sourceIndex >= source->GetVertexCount()) {
        return;
    }
    // With a limit of 1, a generation 0 particle spawns but its generation 1 children do not. The
    // test comes before any draw.
    if (source->GetParticleInfo()[sourceIndex].m_usGeneration >= m_usNumSpawnGenerations) {
        return;
    }
    // The draw can reach 1 but not pass it, so a fraction of 1 is never refused; a fraction of 0
    // still passes on a draw of exactly 0.
    if (m_fPercentageSpawned < NiPSysUnitRandom()) {
        return;
    }
    // The count is rounded to the nearest whole number: minimum 2, maximum 5 and a draw of 0.6
    // give f = 1.8, so 2 + 1, then one more for the 0.8, makes 4. A draw of 1 gives f = 3 and
    // stops at 5.
    const float f = static_cast<float>(m_usMaxNumToSpawn - m_usMinNumToSpawn) * NiPSysUnitRandom();
    int count = m_usMinNumToSpawn + static_cast<int>(f);
    if (std::fmod(f, 1.0f) > 0.5f) {
        ++count;
    }
    auto children = static_cast<uint16_t>(count);
    // Once the chance has passed there is at least one child, even with minimum and maximum both
    // 0.
    if (children == 0) {
        children = 1;
    }
    for (uint16_t i = 0; i < children; ++i) {
        if (!SpawnOne(time, spawnTime, sourceIndex, sourceSystem)) {
            return;  // the pool is full: the rest would find it full too
        }
    }
}

bool NiPSysSpawnModifier::SpawnOne(float time, float spawnTime, uint16_t sourceIndex, NiParticleSystem* sourceSystem)
{
    // SpawnOne is public and can be called without SpawnFrom, so it repeats the source checks and
    // adds the one for its own system.
    NiPSysData* data = m_pkSystem ? m_pkSystem->GetPSysData() : nullptr;
    NiPSysData* source = sourceSystem ? sourceSystem->GetPSysData() : nullptr;
    if (!data || !source || sourceIndex >= source->GetVertexCount()) {
        return false;
    }
    NiPoint3 position = source->GetVertices()[sourceIndex];
    NiPoint3 velocity = source->GetParticleInfo()[sourceIndex].m_kVelocity;
    const uint16_t sourceGeneration = source->GetParticleInfo()[sourceIndex].m_usGeneration;
    // Particles of another system are in that system's space, so they go through world space into
    // this one's. Within a single system no conversion is needed.
    if (sourceSystem != m_pkSystem) {
        const NiTransform& sourceWorld = sourceSystem->GetWorldTransform();
        position = sourceWorld.TransformPoint(position);
        velocity = sourceWorld.TransformVector(velocity);
        NiTransform inverse;
        m_pkSystem->GetWorldTransform().Invert(inverse);
        position = inverse.TransformPoint(position);
        velocity = inverse.TransformVector(velocity);
    }

    const uint16_t index = data->AddParticle();
    if (index == NiPSysData::NO_PARTICLE) {
        return false;
    }
    const float age = time - spawnTime;
    const float sourceSpeed = velocity.Length();
    const float r1 = NiPSysUnitRandom();
    const float r2 = NiPSysUnitRandom();
    const float r3 = NiPSysUnitRandom();
    // r1 is never negative, so a positive chaos only speeds children up: 0.5 gives 1 to 1.5 times
    // the source speed. All three values are drawn even when both chaos settings are 0.
    const float speed = (m_fSpawnSpeedChaos * r1 + 1.0f) * sourceSpeed;
    // A direction chaos of 0.25 allows up to pi / 4, or 45 degrees, away from the source
    // direction; 1 allows any angle.
    const float declination = m_fSpawnDirChaos * r2 * PI;
    const float planar = r3 * TWO_PI;
    const NiPoint3 local(std::cos(planar) * std::sin(declination), std::sin(planar) * std::sin(declination),
                         std::cos(declination));
    const NiMat3 frame = SourceFrame(velocity, sourceSpeed, local);

    NiParticleInfo& info = data->GetParticleInfo()[index];
    info.m_kVelocity = (frame * local) * speed;
    info.m_fAge = age;
    // The variation is the full width of the range, not a plus-or-minus amount: life span 2 with
    // variation 1 gives 1.5 to 2.5.
    info.m_fLifeSpan = (NiPSysUnitRandom() - 0.5f) * m_fLifeSpanVar + m_fLifeSpan;
    // SpawnFrom admits only generations below a 16-bit limit, so through it this sum cannot wrap.
    info.m_usGeneration = static_cast<uint16_t>(sourceGeneration + 1);

    data->GetVertices()[index] = position;
    // Each optional array is copied only when both systems have it; otherwise this method leaves
    // the child's entry alone.
    if (data->GetColors() && source->GetColors()) {
        data->GetColors()[index] = source->GetColors()[sourceIndex];
    }
    if (data->GetRadii() && source->GetRadii()) {
        data->GetRadii()[index] = source->GetRadii()[sourceIndex];
    }
    if (data->GetSizes() && source->GetSizes()) {
        data->GetSizes()[index] = source->GetSizes()[sourceIndex];
    }
    if (data->GetRotationAxes() && source->GetRotationAxes()) {
        data->GetRotationAxes()[index] = source->GetRotationAxes()[sourceIndex];
    }
    if (data->GetRotationAngles() && source->GetRotationAngles()) {
        data->GetRotationAngles()[index] = source->GetRotationAngles()[sourceIndex];
    }
    if (data->GetRotationSpeeds() && source->GetRotationSpeeds()) {
        data->GetRotationSpeeds()[index] = source->GetRotationSpeeds()[sourceIndex];
    }
    // This is the spawn time, so the next update covers the child's whole life so far: at time 10
    // with spawn time 9.75, age is 0.25 and the stamp 9.75.
    info.m_fLastUpdate = time - age;
    // Called last, so the system finds the child's fields already filled in.
    m_pkSystem->InitNewParticle(index);
    return true;
}

NiObject* NiPSysSpawnModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysSpawnModifier();
    CopyMembers(copy, context);
    copy->m_usNumSpawnGenerations = m_usNumSpawnGenerations;
    copy->m_fPercentageSpawned = m_fPercentageSpawned;
    copy->m_usMinNumToSpawn = m_usMinNumToSpawn;
    copy->m_usMaxNumToSpawn = m_usMaxNumToSpawn;
    copy->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    copy->m_fSpawnDirChaos = m_fSpawnDirChaos;
    copy->m_fLifeSpan = m_fLifeSpan;
    copy->m_fLifeSpanVar = m_fLifeSpanVar;
    return copy;
}

void NiPSysSpawnModifier::LoadFromStream(NifStream& stream)
{
    // The reads must keep the order of SaveToStream, base part first, as no field is tagged.
    NiPSysModifier::LoadFromStream(stream);
    stream.Read(m_usNumSpawnGenerations);
    stream.Read(m_fPercentageSpawned);
    stream.Read(m_usMinNumToSpawn);
    stream.Read(m_usMaxNumToSpawn);
    stream.Read(m_fSpawnSpeedChaos);
    stream.Read(m_fSpawnDirChaos);
    stream.Read(m_fLifeSpan);
    stream.Read(m_fLifeSpanVar);
}

void NiPSysSpawnModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_usNumSpawnGenerations);
    stream.Write(m_fPercentageSpawned);
    stream.Write(m_usMinNumToSpawn);
    stream.Write(m_usMaxNumToSpawn);
    stream.Write(m_fSpawnSpeedChaos);
    stream.Write(m_fSpawnDirChaos);
    stream.Write(m_fLifeSpan);
    stream.Write(m_fLifeSpanVar);
}

bool NiPSysSpawnModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* modifier = static_cast<const NiPSysSpawnModifier*>(other);
    return m_usNumSpawnGenerations == modifier->m_usNumSpawnGenerations &&
           m_fPercentageSpawned == modifier->m_fPercentageSpawned &&
           m_usMinNumToSpawn == modifier->m_usMinNumToSpawn && m_usMaxNumToSpawn == modifier->m_usMaxNumToSpawn &&
           m_fSpawnSpeedChaos == modifier->m_fSpawnSpeedChaos && m_fSpawnDirChaos == modifier->m_fSpawnDirChaos &&
           m_fLifeSpan == modifier->m_fLifeSpan && m_fLifeSpanVar == modifier->m_fLifeSpanVar;
}

void NiPSysSpawnModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("Num Spawn Generations", m_usNumSpawnGenerations));
    strings.Add(DebugStringFloat("Percentage Spawned", m_fPercentageSpawned));
    strings.Add(DebugStringUShort("Min Num to Spawn", m_usMinNumToSpawn));
    strings.Add(DebugStringUShort("Max Num to Spawn", m_usMaxNumToSpawn));
    strings.Add(DebugStringFloat("Spawn Speed Chaos", m_fSpawnSpeedChaos));
    strings.Add(DebugStringFloat("Spawn Dir Chaos", m_fSpawnDirChaos));
    strings.Add(DebugStringFloat("Life Span", m_fLifeSpan));
    strings.Add(DebugStringFloat("Life Span Variation", m_fLifeSpanVar));
}
