// NiBoxBV: data, world transform, copies, stream block and viewer strings. The fit to points is in
// NiBoxBV_fit.cpp.
#include "engine/collision/NiBoxBV.h"

#include "engine/main/NiTransform.h"
#include "engine/main/NifStream.h"

NiBoxBV::NiBoxBV() : m_akAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z}, m_afExtent{1.0f, 1.0f, 1.0f}
{
}

NiBoxBV::NiBoxBV(const float extents[3], const NiPoint3& center, const NiPoint3& axis0, const NiPoint3& axis1,
                 const NiPoint3& axis2)
    : m_kCenter(center), m_akAxis{axis0, axis1, axis2}, m_afExtent{extents[0], extents[1], extents[2]}
{
}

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
    if (model.GetType() != BOX_BV) {
        return;
    }
    const auto& box = static_cast<const NiBoxBV&>(model);
    m_kCenter = world.TransformPoint(box.m_kCenter);
    for (int i = 0; i < 3; ++i) {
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

NiBoundingVolume* NiBoxBV::CreateFromStreamBlock(NifStream& stream, unsigned int)
{
    auto* box = new NiBoxBV();
    box->LoadFromStream(stream);
    return box;
}
