/*
 * Picks a level of detail from how large a bounding sphere appears to the camera.
 * UpdateWorldLODData brings the model-space bound into world space, taking it from the node's
 * children when its radius is 0, and GetLODLevel then measures that world bound, so the update has
 * to run first. The level found is an index into the proportions, or their count when none is
 * reached. Both bounds and the proportions are saved, loaded, compared and duplicated together.
 */
#include "engine/main/geometry/NiScreenLODData.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiLODNode.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cmath>

NI_IMPLEMENT_RTTI(NiScreenLODData, NiLODData);

namespace {

void ReadBound(NifStream& stream, NiBound& bound)
{
    // Zeroed so that the bound is never built from uninitialised values if the read fails.
    float values[4] = {};
    stream.ReadArray(values, 4);
    bound.SetCenterAndRadius(NiPoint3(values[0], values[1], values[2]), values[3]);
}

void WriteBound(NifStream& stream, const NiBound& bound)
{
    const NiPoint3& c = bound.GetCenter();
    const float values[4] = {c.x, c.y, c.z, bound.GetRadius()};
    stream.WriteArray(values, 4);
}

} // namespace

// With radius 5 at distance 50, a perspective frustum 1 wide and 1 high and an adjustment of 1,
// the size is 5 / 50 * 2 = 0.2. Proportions 0.5 and 0.1 then give level 1, the first that is not
// above 0.2.
int NiScreenLODData::GetLODLevel(const NiCamera& camera, const NiLODNode& /*node*/) const
{
    const float distance = (m_kWorldBound.GetCenter() - camera.GetWorldTranslate()).Length();
    float radius = m_kWorldBound.GetRadius();
    // Also keeps the division below away from a distance of 0.
    if (radius > distance || distance <= 1e-06f) {
        return 0;  // the camera is inside the sphere
    }
    const NiFrustum& frustum = camera.GetViewFrustum();
    // In an orthographic view the size does not depend on the distance, so the radius stays as it
    // is.
    if (!frustum.m_bOrtho) {
        radius /= distance;
    }
    // The larger of the two factors belongs to the narrower side of the frustum, so the sphere is
    // measured against that side.
    const float size = camera.GetLODAdjust() * radius
                       * std::max(2.0f / (frustum.m_fRight - frustum.m_fLeft), 2.0f / (frustum.m_fTop - frustum.m_fBottom));
    for (size_t i = 0; i < m_afProportions.size(); ++i) {
        if (m_afProportions[i] <= size) {
            return static_cast<int>(i);
        }
    }
    // No proportion was reached, so the result is one past the last index: n proportions tell n +
    // 1 levels apart.
    return static_cast<int>(m_afProportions.size());
}

void NiScreenLODData::UpdateWorldLODData(NiLODNode& node)
{
    // A radius of 0 marks a bound not yet known. Once the code below has stored a non-zero one,
    // later calls end here and no longer look at the children.
    if (m_kBound.GetRadius() != 0.0f) {
        m_kWorldBound.Transform(m_kBound, node.GetWorldTransform());
        return;
    }
    // No bound given: take the children's once and keep it in the node's model space.
    node.UpdateStaleChildren();
    m_kWorldBound.SetRadius(0.0f);
    for (unsigned int i = 0; i < node.GetArrayCount(); ++i) {
        // Child slots may be empty.
        if (const NiAVObject* child = node.GetAt(i)) {
            m_kWorldBound.Merge(child->GetWorldBound());
        }
    }
    NiTransform inverse;
    // The merged sphere is in world space; the inverse of the node's transform takes it back to
    // model space, so it can follow the node when that moves.
    node.GetWorldTransform().Invert(inverse);
    m_kBound.Transform(m_kWorldBound, inverse);
}

NiLODData* NiScreenLODData::Duplicate() const
{
    auto* copy = new NiScreenLODData();
    copy->m_kBound = m_kBound;
    copy->m_kWorldBound = m_kWorldBound;
    copy->m_afProportions = m_afProportions;
    return copy;
}

int NiScreenLODData::GetLODIndex(int level) const
{
    if (level < 0) {
        return 0;
    }
    // The count itself is a valid result, since GetLODLevel returns it when no proportion is
    // reached.
    return std::min(level, static_cast<int>(m_afProportions.size()));
}

NiObject* NiScreenLODData::CreateClone(NiCloneContext& /*context*/)
{
    return Duplicate();
}

void NiScreenLODData::LoadFromStream(NifStream& stream)
{
    NiLODData::LoadFromStream(stream);
    ReadBound(stream, m_kBound);
    ReadBound(stream, m_kWorldBound);
    uint32_t count = 0;
    // The count is checked against the stream before the vector is resized by it.
    if (!stream.ReadCount(count, sizeof(float))) {
        return;
    }
    m_afProportions.resize(count);
    if (count > 0) {
        stream.ReadArray(m_afProportions.data(), count);
    }
}

void NiScreenLODData::SaveToStream(NifStream& stream)
{
    NiLODData::SaveToStream(stream);
    WriteBound(stream, m_kBound);
    WriteBound(stream, m_kWorldBound);
    const auto count = static_cast<uint32_t>(m_afProportions.size());
    stream.Write(count);
    if (count > 0) {
        stream.WriteArray(m_afProportions.data(), count);
    }
}

bool NiScreenLODData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other) || !NiLODData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiScreenLODData*>(other);
    return m_kBound == data->m_kBound && m_kWorldBound == data->m_kWorldBound && m_afProportions == data->m_afProportions;
}

void NiScreenLODData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiLODData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiScreenLODData::ms_kRTTI.GetName()));
    strings.Add(m_kBound.DebugString("Bound"));
    strings.Add(m_kWorldBound.DebugString("World Bound"));
    for (size_t i = 0; i < m_afProportions.size(); ++i) {
        constexpr size_t SIZE = 64;
        // A line whose memory cannot be had is left out, and the rest are still added.
        if (char* line = static_cast<char*>(NiMemAlloc(SIZE))) {
            SafeFormat(line, SIZE, "Proportion[%d] = %g", static_cast<int>(i), static_cast<double>(m_afProportions[i]));
            strings.Add(line);
        }
    }
}
