/*
 * Stores a plane and a separate centre point, and moves, copies, compares and streams them. Planes
 * given by callers, clones and copies pass through SetPlane, which keeps the normal at unit
 * length; stream reads and world updates write the plane directly and rely on their input for
 * that.
 */
#include "engine/collision/NiHalfSpaceBV.h"

#include "engine/main/math/NiTransform.h"
#include "engine/main/object/NifStream.h"

NiHalfSpaceBV::NiHalfSpaceBV() : m_kPlane(NiPoint3::UNIT_Y, 0.0f)
{
}

NiHalfSpaceBV::NiHalfSpaceBV(const NiPoint3& point, const NiPoint3& normal)
    : m_kPlane(NiPoint3::UNIT_Y, 0.0f), m_kCenter(point)
{
    // The constant is taken from the normal as given, because SetPlane divides both by the same
    // length. Normal (0, 2, 0) through (0, 3, 0) gives constant 6 and length 2, so the plane
    // becomes (0, 1, 0) with constant 3. A zero normal leaves the default plane set above.
    SetPlane(normal, normal.Dot(point));
}

void NiHalfSpaceBV::SetPlane(const NiPoint3& normal, float constant)
{
    NiPoint3 unit = normal;
    const float length = unit.Normalize();
    if (length == 0.0f) {
        return;
    }
    m_kPlane.SetNormal(unit);
    m_kPlane.SetConstant(constant / length);
}

void NiHalfSpaceBV::LoadFromStream(NifStream& stream)
{
    m_kPlane.LoadBinary(stream);
    m_kCenter.LoadBinary(stream);
}

void NiHalfSpaceBV::SaveToStream(NifStream& stream) const
{
    NiBoundingVolume::SaveToStream(stream);
    m_kPlane.SaveBinary(stream);
    m_kCenter.SaveBinary(stream);
}

void NiHalfSpaceBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world)
{
    if (model.GetType() != HALFSPACE_BV) {
        return;
    }
    const auto& halfSpace = static_cast<const NiHalfSpaceBV&>(model);
    const NiPoint3 normal = world.m_Rotate * halfSpace.GetNormal();
    m_kPlane.SetNormal(normal);
    // The constant scales with the world and shifts by the translation along the rotated normal.
    // With no rotation, scale 2, translation (0, 5, 0), normal (0, 1, 0) and constant 3, it
    // becomes 5 + 6 = 11, which is where the point (0, 3, 0) lands.
    m_kPlane.SetConstant(world.m_Translate.Dot(normal) + world.m_fScale * halfSpace.GetConstant());
}

NiBoundingVolume* NiHalfSpaceBV::CreateDefault() const
{
    return new NiHalfSpaceBV();
}

NiBoundingVolume* NiHalfSpaceBV::Clone() const
{
    auto* copy = new NiHalfSpaceBV();
    copy->SetPlane(m_kPlane);
    copy->m_kCenter = m_kCenter;
    return copy;
}

void NiHalfSpaceBV::CopyFrom(const NiBoundingVolume& other)
{
    if (other.GetType() != HALFSPACE_BV) {
        return;
    }
    SetPlane(static_cast<const NiHalfSpaceBV&>(other).m_kPlane);
}

bool NiHalfSpaceBV::IsEqual(const NiBoundingVolume& other) const
{
    if (other.GetType() != HALFSPACE_BV) {
        return false;
    }
    return m_kPlane == static_cast<const NiHalfSpaceBV&>(other).m_kPlane;
}

void NiHalfSpaceBV::AddViewerStrings(const char* name, NiDebugStringList& strings) const
{
    strings.Add(DebugStringText(name, "HALFSPACE_BV"));
}

// The depth argument goes unused because a half-space holds no nested volumes. The caller owns the
// result.
NiBoundingVolume* NiHalfSpaceBV::CreateFromStreamBlock(NifStream& stream, unsigned int)
{
    auto* halfSpace = new NiHalfSpaceBV();
    halfSpace->LoadFromStream(stream);
    return halfSpace;
}
