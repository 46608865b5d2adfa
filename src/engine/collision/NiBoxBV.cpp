// NiBoxBV: data, local coordinates and contact normals, world transform, copies, stream block and
// viewer strings. The fit to points is in NiBoxBV_fit.cpp.
#include "engine/collision/NiBoxBV.h"

#include "engine/main/math/NiTransform.h"
#include "engine/main/object/NifStream.h"

#include <cfloat>
#include <cmath>

NiBoxBV::NiBoxBV() : m_akAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z}, m_afExtent{1.0f, 1.0f, 1.0f}
{
}

// Nothing is normalised or checked here. The axes must already be unit length and mutually
// perpendicular, because LocalCoordinates uses plain dot products.
NiBoxBV::NiBoxBV(const float extents[3], const NiPoint3& center, const NiPoint3& axis0, const NiPoint3& axis1,
                 const NiPoint3& axis2)
    : m_kCenter(center), m_akAxis{axis0, axis1, axis2}, m_afExtent{extents[0], extents[1], extents[2]}
{
}

NiPoint3 NiBoxBV::LocalCoordinates(const NiPoint3& point) const
{
    const NiPoint3 offset = point - m_kCenter;
    return {offset.Dot(m_akAxis[0]), offset.Dot(m_akAxis[1]), offset.Dot(m_akAxis[2])};
}

bool NiBoxBV::ContainsPoint(const NiPoint3& point) const
{
    const NiPoint3 local = LocalCoordinates(point);
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that a NaN coordinate counts as outside. A negative extent
        // makes the box contain no point.
        if (!(std::fabs(local[i]) <= m_afExtent[i])) {
            return false;
        }
    }
    return true;
}

NiPoint3 NiBoxBV::ContactNormal(int faceFlag0, int faceFlag1, int faceFlag2, const NiPoint3& w) const
{
    const int flags[3] = {faceFlag0, faceFlag1, faceFlag2};
    const bool still = w == NiPoint3::ZERO;
    NiPoint3 normal = NiPoint3::ZERO;
    int counted = 0;
    for (int i = 0; i < 3; ++i) {
        // Skips axes the motion does not run along. At an edge with flags (1, 1, 0) and w along
        // axis 1 only, the result is axis 1 alone, not the diagonal.
        if (!still && !(std::fabs(w.Dot(m_akAxis[i])) > FLT_EPSILON)) {
            continue;
        }
        if (flags[i] > 0) {
            normal += m_akAxis[i];
            ++counted;
        } else if (flags[i] < 0) {
            normal -= m_akAxis[i];
            ++counted;
        }
    }
    // A single counted axis is already unit length. With flags (1, 1, 0) and w zero, two axes are
    // summed to length 1.414, and normalising gives about 0.707 along each.
    if (counted != 1) {
        normal.Normalize();
    }
    return normal;
}

// Reads the fields in the order SaveToStream writes them, without the kind, which must have been
// consumed before this call.
void NiBoxBV::LoadFromStream(NifStream& stream)
{
    m_kCenter.LoadBinary(stream);
    for (NiPoint3& axis : m_akAxis) {
        axis.LoadBinary(stream);
    }
    stream.ReadArray(m_afExtent, 3);
}

void NiBoxBV::SaveToStream(NifStream& stream) const
{
    NiBoundingVolume::SaveToStream(stream);
    m_kCenter.SaveBinary(stream);
    for (const NiPoint3& axis : m_akAxis) {
        axis.SaveBinary(stream);
    }
    stream.WriteArray(m_afExtent, 3);
}

void NiBoxBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world)
{
    // A model of another kind leaves this box unchanged; the test also makes the downcast below
    // valid.
    if (model.GetType() != BOX_BV) {
        return;
    }
    const auto& box = static_cast<const NiBoxBV&>(model);
    m_kCenter = world.TransformPoint(box.m_kCenter);
    for (int i = 0; i < 3; ++i) {
        // The axes are only rotated, so they stay unit length, and the scale goes into the
        // extents: with scale 2 a half-length of 1.5 becomes 3.
        m_akAxis[i] = world.m_Rotate * box.m_akAxis[i];
        m_afExtent[i] = world.m_fScale * box.m_afExtent[i];
    }
}

NiBoundingVolume* NiBoxBV::CreateDefault() const
{
    return new NiBoxBV();
}

NiBoundingVolume* NiBoxBV::Clone() const
{
    return new NiBoxBV(m_afExtent, m_kCenter, m_akAxis[0], m_akAxis[1], m_akAxis[2]);
}

void NiBoxBV::CopyFrom(const NiBoundingVolume& other)
{
    if (other.GetType() != BOX_BV) {
        return;
    }
    const auto& box = static_cast<const NiBoxBV&>(other);
    m_kCenter = box.m_kCenter;
    for (int i = 0; i < 3; ++i) {
        m_akAxis[i] = box.m_akAxis[i];
        m_afExtent[i] = box.m_afExtent[i];
    }
}

// Compares the stored representation, axis by axis with no tolerance on the extents. The same
// solid described with its axes in another order counts as different.
bool NiBoxBV::IsEqual(const NiBoundingVolume& other) const
{
    if (other.GetType() != BOX_BV) {
        return false;
    }
    const auto& box = static_cast<const NiBoxBV&>(other);
    if (m_kCenter != box.m_kCenter) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (m_akAxis[i] != box.m_akAxis[i] || m_afExtent[i] != box.m_afExtent[i]) {
            return false;
        }
    }
    return true;
}

void NiBoxBV::AddViewerStrings(const char* name, NiDebugStringList& strings) const
{
    strings.Add(DebugStringText(name, "BOX_BV"));
}

// The reader CreateTables installs for BOX_BV. The depth argument is unused, since a box contains
// no nested volumes. The caller receives a newly allocated box.
NiBoundingVolume* NiBoxBV::CreateFromStreamBlock(NifStream& stream, unsigned int)
{
    auto* box = new NiBoxBV();
    box->LoadFromStream(stream);
    return box;
}
