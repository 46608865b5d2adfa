/*
 * Maintains a bounding sphere from partial samples. Update clears the bound when there are no
 * particles, hands mesh data to UpdateMeshBound, and otherwise boxes one phase's points and wraps
 * the box in a sphere. Both paths keep the same order: PhaseCount, a range check on m_usPhase, a
 * sample stored at that phase, then MergePhases, which unites the samples and steps on. PhaseCount
 * may resize the sphere list through SetUpdateSkip, so the phase is checked and used only after
 * it.
 */
#include "engine/particle/NiPSysBoundUpdateModifier.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiMeshPSysData.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysBoundUpdateModifier, NiPSysModifier);

namespace {

constexpr uint16_t POINTS_PER_PHASE = 50;
constexpr uint16_t MESHES_PER_PHASE = 20;

float RadiusOf(const NiPSysData& data, uint32_t i)
{
    const float* radii = data.GetRadii();
    const float* sizes = data.GetSizes();
    // A missing array counts as 1: radius 2 with size 0.5 gives 1, and with neither array the
    // result is 1.
    return (radii ? radii[i] : 1.0f) * (sizes ? sizes[i] : 1.0f);
}

} // namespace

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier()
{
    SetUpdateSkip(0);
}

NiPSysBoundUpdateModifier::~NiPSysBoundUpdateModifier() = default;

void NiPSysBoundUpdateModifier::SetUpdateSkip(int16_t skip)
{
    m_sUpdateSkip = skip;
    // At least one sphere must exist even for skip 0 or -1, because MergePhases indexes the list
    // without checking that it is empty.
    m_kPhaseSpheres.assign(static_cast<size_t>(std::max<int>(skip, 1)), NiBound());
    m_usPhase = 0;  // the phases it counted are gone
}

void NiPSysBoundUpdateModifier::SetSystem(NiParticleSystem* system)
{
    // m_pkSystem must still name the old system here, so the base call comes last. Clearing before
    // setting leaves the flag on when the same system is attached again.
    if (m_pkSystem) {
        m_pkSystem->SetDynamicBounds(false);
    }
    if (system) {
        system->SetDynamicBounds(true);
    }
    NiPSysModifier::SetSystem(system);
}

uint32_t NiPSysBoundUpdateModifier::PhaseCount(uint16_t active, uint16_t capacity, uint16_t perPhase)
{
    if (m_sUpdateSkip == AUTOMATIC_SKIP) {
        // Capacity 1000 at 50 per phase gives 21. The result replaces -1, so the choice is made
        // once, and later saves and copies carry the chosen number.
        SetUpdateSkip(static_cast<int16_t>(capacity / perPhase + 1));
    }
    // With skip 21 and 120 live particles at 50 per phase, this is min(21, 3), so 3. Skip 0 gives
    // 0, which the next line raises to 1.
    const int phases = std::min<int>(m_sUpdateSkip, active / perPhase + 1);
    return static_cast<uint32_t>(std::max(phases, 1));
}

NiBound NiPSysBoundUpdateModifier::MergePhases(uint32_t phases, const NiPSysData& data)
{
    // Drops samples of phases no longer in use, so they cannot return to the union when the
    // particle count grows again.
    for (size_t i = phases; i < m_kPhaseSpheres.size(); ++i) {
        m_kPhaseSpheres[i] = NiBound();
    }
    NiBound bound = m_kPhaseSpheres[m_usPhase];
    for (uint32_t i = 0; i < phases && i < m_kPhaseSpheres.size(); ++i) {
        // Radius 0 marks a phase with nothing sampled, which must not add its centre to the union.
        if (i != m_usPhase && m_kPhaseSpheres[i].GetRadius() != 0.0f) {
            bound.Merge(m_kPhaseSpheres[i]);
        }
    }
    if (bound.GetRadius() == 0.0f) {
        bound.SetRadius(RadiusOf(data, 0));
    }
    ++m_usPhase;
    if (m_usPhase >= phases) {
        m_usPhase = 0;
    }
    return bound;
}

void NiPSysBoundUpdateModifier::Update(float, NiPSysData* data)
{
    if (!data) {
        return;
    }
    const uint16_t active = data->GetActiveVertexCount();
    if (active == 0 || !data->GetVertices()) {
        data->SetBound(NiBound());
        m_usPhase = 0;
        return;
    }
    // Tested before the point path, because mesh particles are bounded by their meshes and not by
    // their positions.
    if (auto* meshData = NiTypeCastTo<NiMeshPSysData>(data)) {
        UpdateMeshBound(meshData);
        return;
    }
    const uint32_t phases = PhaseCount(active, data->GetVertexCount(), POINTS_PER_PHASE);
    if (m_usPhase >= phases) {
        m_usPhase = 0;  // fewer particles, fewer phases
    }
    const NiPoint3* positions = data->GetVertices();
    // Particle 0 seeds the box in every phase, but its radius counts only in phase 0, where the
    // loop visits it.
    NiPoint3 low = positions[0];
    NiPoint3 high = positions[0];
    // With 3 phases, phase 1 visits particles 1, 4, 7 and so on.
    for (uint32_t i = m_usPhase; i < active; i += phases) {
        const float r = RadiusOf(*data, i);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], positions[i][axis] - r);
            high[axis] = std::max(high[axis], positions[i][axis] + r);
        }
    }
    const NiPoint3 extent = high - low;
    // Half the box's diagonal reaches its corners: a box of 2 by 2 by 1 has diagonal 3 and gets
    // radius 1.5.
    m_kPhaseSpheres[m_usPhase] = NiBound((low + high) * 0.5f, extent.Length() * 0.5f);
    data->SetBound(MergePhases(phases, *data));
}

void NiPSysBoundUpdateModifier::UpdateMeshBound(NiMeshPSysData* data)
{
    NiNode* container = data->GetContainerNode();
    if (!container) {
        return;
    }
    const uint16_t active = data->GetActiveVertexCount();
    const uint32_t phases = PhaseCount(active, data->GetVertexCount(), MESHES_PER_PHASE);
    if (m_usPhase >= phases) {
        m_usPhase = 0;  // fewer particles, fewer phases
    }
    NiBound sample;
    bool first = true;
    auto merge = [&sample, &first](const NiAVObject* mesh) {
        if (!mesh) {
            return;  // a particle without a mesh adds nothing
        }
        if (first) {
            sample = mesh->GetWorldBound();
            first = false;
        } else {
            sample.Merge(mesh->GetWorldBound());
        }
    };
    // Mesh 0 joins every sample, as particle 0 does for points. Phase 0 meets it again in the
    // loop, which adds nothing new.
    merge(container->GetAt(0));
    for (uint32_t i = m_usPhase; i < active; i += phases) {
        merge(container->GetAt(i));
    }
    m_kPhaseSpheres[m_usPhase] = sample;
    // The sampled bounds are in world space, so the union goes to the container's world bound and
    // the data's own bound is left as it was.
    container->SetWorldBound(MergePhases(phases, *data));
}

// --- copies and the NIF block ---

NiObject* NiPSysBoundUpdateModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysBoundUpdateModifier();
    CopyMembers(copy, context);
    // Sizes the copy's own sphere list and starts it at phase 0; the samples gathered so far are
    // not carried over.
    copy->SetUpdateSkip(m_sUpdateSkip);
    return copy;
}

void NiPSysBoundUpdateModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    int16_t skip = 0;
    stream.Read(skip);
    SetUpdateSkip(skip);
}

void NiPSysBoundUpdateModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_sUpdateSkip);
}

bool NiPSysBoundUpdateModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    // The phase and the spheres are running state and do not count towards equality.
    return m_sUpdateSkip == static_cast<const NiPSysBoundUpdateModifier*>(other)->m_sUpdateSkip;
}

void NiPSysBoundUpdateModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringShort("Update Skip", m_sUpdateSkip));
}
