/*
 * Reads, writes, copies, compares and transforms a sphere volume. Where a method takes another
 * volume, it checks the kind before the cast; one of a different kind changes nothing or compares
 * unequal. The world sphere is computed afresh from a model sphere at each update, so rounding
 * does not build up over repeated updates.
 */
#include "engine/collision/NiSphereBV.h"

#include "engine/main/math/NiTransform.h"
#include "engine/main/object/NifStream.h"

#include <cmath>

void NiSphereBV::LoadFromStream(NifStream& stream)
{
    m_kCenter.LoadBinary(stream);
    stream.Read(m_fRadius);
}

void NiSphereBV::SaveToStream(NifStream& stream) const
{
    // The base part goes first; LoadFromStream starts at the centre, so whatever the base writes
    // must have been read before it is called.
    NiBoundingVolume::SaveToStream(stream);
    m_kCenter.SaveBinary(stream);
    stream.Write(m_fRadius);
}

void NiSphereBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world)
{
    if (model.GetType() != SPHERE_BV) {
        return;
    }
    const auto& sphere = static_cast<const NiSphereBV&>(model);
    m_kCenter = world.TransformPoint(sphere.m_kCenter);
    m_fRadius = world.m_fScale * sphere.m_fRadius;
}

NiBoundingVolume* NiSphereBV::CreateDefault() const
{
    return new NiSphereBV();
}

NiBoundingVolume* NiSphereBV::Clone() const
{
    return new NiSphereBV(m_kCenter, m_fRadius);
}

void NiSphereBV::CopyFrom(const NiBoundingVolume& other)
{
    if (other.GetType() != SPHERE_BV) {
        return;
    }
    const auto& sphere = static_cast<const NiSphereBV&>(other);
    m_kCenter = sphere.m_kCenter;
    m_fRadius = sphere.m_fRadius;
}

bool NiSphereBV::IsEqual(const NiBoundingVolume& other) const
{
    if (other.GetType() != SPHERE_BV) {
        return false;
    }
    const auto& sphere = static_cast<const NiSphereBV&>(other);
    // Exact float comparison: spheres that differ by rounding alone are unequal.
    return m_kCenter == sphere.m_kCenter && m_fRadius == sphere.m_fRadius;
}

void NiSphereBV::AddViewerStrings(const char* name, NiDebugStringList& strings) const
{
    strings.Add(DebugStringText(name, "SPHERE_BV"));
    strings.Add(m_kCenter.DebugString("     center"));
    // Cuts towards zero: 2.789 becomes 278.9, then 278, then 2.78.
    const float shownRadius = std::trunc(m_fRadius * 100.0f) / 100.0f;
    strings.Add(DebugStringFloat("     radius", shownRadius));
}

NiBoundingVolume* NiSphereBV::CreateFromStreamBlock(NifStream& stream, unsigned int)
{
    auto* sphere = new NiSphereBV();
    sphere->LoadFromStream(stream);
    return sphere;
}

NiBoundingVolume* NiSphereBV::CreateFromReadOnlyBlock(NifStream& stream, unsigned int)
{
    NiPoint3 points[3];
    // All three points and all three floats are read, though only one of each is kept, so that the
    // stream ends up past them.
    for (NiPoint3& point : points) {
        point.LoadBinary(stream);
    }
    float values[3] = {};
    stream.ReadArray(values, 3);
    return new NiSphereBV(points[0], values[2]);
}
