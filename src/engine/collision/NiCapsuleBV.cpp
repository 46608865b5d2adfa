/*
 * Holds a capsule's centre, direction, extent and radius together with the core segment derived
 * from them. The constructors, setters, loading, copying and the world update all end in
 * UpdateSegment, because the contact solvers measure from the segment and not from the four source
 * values. A world-space capsule is refilled from its model-space counterpart by UpdateWorldData,
 * so it never accumulates transforms.
 */
#include "engine/collision/NiCapsuleBV.h"

#include "engine/main/math/NiTransform.h"
#include "engine/main/object/NifStream.h"

NiCapsuleBV::NiCapsuleBV() : m_kDirection(NiPoint3::UNIT_X)
{
    UpdateSegment();
}

NiCapsuleBV::NiCapsuleBV(float radius, float extent, const NiPoint3& center, const NiPoint3& direction)
    : m_kCenter(center), m_kDirection(direction), m_fExtent(extent), m_fRadius(radius)
{
    UpdateSegment();
}

void NiCapsuleBV::SetCenter(const NiPoint3& center)
{
    m_kCenter = center;
    UpdateSegment();
}

void NiCapsuleBV::SetDirection(const NiPoint3& direction)
{
    m_kDirection = direction;
    UpdateSegment();
}

void NiCapsuleBV::SetExtent(float extent)
{
    m_fExtent = extent;
    UpdateSegment();
}

void NiCapsuleBV::SetRadius(float radius)
{
    m_fRadius = radius;
    UpdateSegment();
}

void NiCapsuleBV::UpdateSegment()
{
    // Half the core's length, without the caps. Extent 3 and radius 1 about the origin along (1,
    // 0, 0) give 2: the core starts at (-2, 0, 0) and spans (4, 0, 0). Equal extent and radius
    // shrink it to a point, a sphere.
    const float halfCore = m_fExtent - m_fRadius;
    m_kSegmentOrigin = m_kCenter - m_kDirection * halfCore;
    m_kSegmentDirection = m_kDirection * (2.0f * halfCore);
}

void NiCapsuleBV::LoadFromStream(NifStream& stream)
{
    // The fields must be read in the order SaveToStream writes them after its base call.
    m_kCenter.LoadBinary(stream);
    m_kDirection.LoadBinary(stream);
    stream.Read(m_fExtent);
    stream.Read(m_fRadius);
    UpdateSegment();
}

void NiCapsuleBV::SaveToStream(NifStream& stream) const
{
    NiBoundingVolume::SaveToStream(stream);
    m_kCenter.SaveBinary(stream);
    m_kDirection.SaveBinary(stream);
    stream.Write(m_fExtent);
    stream.Write(m_fRadius);
}

void NiCapsuleBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world)
{
    // Another kind leaves this volume as it was; the check is also what makes the cast below
    // valid.
    if (model.GetType() != CAPSULE_BV) {
        return;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(model);
    m_kCenter = world.TransformPoint(capsule.m_kCenter);
    // The direction is rotated but not scaled, so it keeps its length. The scale goes into extent
    // and radius instead: scale 2 turns 3 and 1 into 6 and 2.
    m_kDirection = world.m_Rotate * capsule.m_kDirection;
    m_fExtent = world.m_fScale * capsule.m_fExtent;
    m_fRadius = world.m_fScale * capsule.m_fRadius;
    UpdateSegment();
}

NiBoundingVolume* NiCapsuleBV::CreateDefault() const
{
    return new NiCapsuleBV();
}

NiBoundingVolume* NiCapsuleBV::Clone() const
{
    // The constructor takes the radius before the extent; both are floats, so a mix-up would still
    // compile.
    return new NiCapsuleBV(m_fRadius, m_fExtent, m_kCenter, m_kDirection);
}

void NiCapsuleBV::CopyFrom(const NiBoundingVolume& other)
{
    if (other.GetType() != CAPSULE_BV) {
        return;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(other);
    m_kCenter = capsule.m_kCenter;
    m_kDirection = capsule.m_kDirection;
    m_fExtent = capsule.m_fExtent;
    m_fRadius = capsule.m_fRadius;
    UpdateSegment();
}

bool NiCapsuleBV::IsEqual(const NiBoundingVolume& other) const
{
    if (other.GetType() != CAPSULE_BV) {
        return false;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(other);
    // The comparison is exact, without tolerance. Two capsules with the same centre and with
    // extent equal to radius match whatever their directions, since both cores have zero length.
    return m_kSegmentOrigin == capsule.m_kSegmentOrigin && m_kSegmentDirection == capsule.m_kSegmentDirection &&
           m_fRadius == capsule.m_fRadius;
}

void NiCapsuleBV::AddViewerStrings(const char* name, NiDebugStringList& strings) const
{
    strings.Add(DebugStringText(name, "CAPSULE_BV"));
}

NiBoundingVolume* NiCapsuleBV::CreateFromStreamBlock(NifStream& stream, unsigned int)
{
    auto* capsule = new NiCapsuleBV();
    capsule->LoadFromStream(stream);
    return capsule;
}
