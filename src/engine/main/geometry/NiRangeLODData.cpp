/*
 * Picks a detail level by testing the camera's depth to a centre point against a list of near and
 * far distances. Each range holds its distances twice, as given and scaled to the world.
 * UpdateWorldLODData derives the world centre and world distances from the node's transform, and
 * GetLODLevel reads only those results. After the centre or the node's transform changes, the
 * update therefore has to run before the next selection. Only the local values are streamed.
 */
#include "engine/main/geometry/NiRangeLODData.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiLODNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

NI_IMPLEMENT_RTTI(NiRangeLODData, NiLODData);

void NiRangeLODData::AddRange(float nearDistance, float farDistance)
{
    // The world distances start as the local ones, which is right for a scale of 1 until the first
    // update.
    m_kRanges.push_back({nearDistance, farDistance, nearDistance, farDistance});
}

int NiRangeLODData::GetLODLevel(const NiCamera& camera, const NiLODNode& /*node*/) const
{
    // The absolute value makes a centre behind the camera count like one in front. With a viewing
    // direction of (0, 0, 1), an offset of (3, 0, -10) and an adjustment of 2, the depth is 20;
    // the sideways 3 adds nothing.
    const float depth = std::fabs(camera.GetWorldDirection().Dot(m_kWorldCenter - camera.GetWorldTranslate()))
                        * camera.GetLODAdjust();
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        // The near end is included and the far end is not, so ranges 0 to 10 and 10 to 20 meet
        // without a gap and depth 10 selects index 1. Where ranges overlap, the earlier entry
        // wins.
        if (m_kRanges[i].m_fWorldNear <= depth && depth < m_kRanges[i].m_fWorldFar) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void NiRangeLODData::UpdateWorldLODData(NiLODNode& node)
{
    const float scale = node.GetWorldScale();
    // The centre is scaled, then rotated, then moved. At scale 2 a centre of (1, 0, 0) in an
    // unrotated node at (5, 0, 0) lands at (7, 0, 0), and a range of 10 to 50 becomes 20 to 100.
    m_kWorldCenter = node.GetWorldTranslate() + node.GetWorldRotate() * (m_kCenter * scale);
    for (NiLODRange& range : m_kRanges) {
        range.m_fWorldNear = range.m_fNear * scale;
        range.m_fWorldFar = range.m_fFar * scale;
    }
}

NiLODData* NiRangeLODData::Duplicate() const
{
    auto* copy = new NiRangeLODData();
    copy->m_kCenter = m_kCenter;
    // The world distances travel with the ranges, though the world centre stays at its default
    // until an update or until CreateClone sets it.
    copy->m_kRanges = m_kRanges;
    return copy;
}

int NiRangeLODData::GetLODIndex(int level) const
{
    if (m_kRanges.empty()) {
        return -1;
    }
    // The (k+1)-th distinct near distance in increasing order, scanning the array each time.
    const int k = std::min(std::max(level, 0), static_cast<int>(m_kRanges.size()) - 1);
    float chosenNear = std::numeric_limits<float>::lowest();
    int chosen = -1;
    // Each step moves to the first entry whose near distance exceeds the last one chosen. For near
    // distances 0, 0, 10, level 0 gives index 0, and levels 1 and 2 both give index 2, because a
    // step that finds nothing larger keeps the previous choice.
    for (int step = 0; step <= k; ++step) {
        for (size_t i = 0; i < m_kRanges.size(); ++i) {
            if (m_kRanges[i].m_fNear > chosenNear) {
                chosen = static_cast<int>(i);
                chosenNear = m_kRanges[i].m_fNear;
                break;
            }
        }
    }
    return chosen;
}

NiObject* NiRangeLODData::CreateClone(NiCloneContext& /*context*/)
{
    auto* copy = static_cast<NiRangeLODData*>(Duplicate());
    // With the world centre carried over, the clone can be asked for a level before its own first
    // update.
    copy->m_kWorldCenter = m_kWorldCenter;
    return copy;
}

void NiRangeLODData::LoadFromStream(NifStream& stream)
{
    NiLODData::LoadFromStream(stream);
    stream.Read(m_kCenter.x);
    stream.Read(m_kCenter.y);
    stream.Read(m_kCenter.z);
    uint32_t count = 0;
    // One entry in the file is two floats, near and far. When the count is refused the ranges held
    // before stay, although the centre has already been replaced.
    if (!stream.ReadCount(count, 2 * sizeof(float))) {
        return;
    }
    m_kRanges.resize(count);
    for (NiLODRange& range : m_kRanges) {
        stream.Read(range.m_fNear);
        stream.Read(range.m_fFar);
        // World distances are not in the file, so they start from the local ones, as in AddRange.
        range.m_fWorldNear = range.m_fNear;
        range.m_fWorldFar = range.m_fFar;
    }
}

void NiRangeLODData::SaveToStream(NifStream& stream)
{
    NiLODData::SaveToStream(stream);
    stream.Write(m_kCenter.x);
    stream.Write(m_kCenter.y);
    stream.Write(m_kCenter.z);
    stream.Write(static_cast<uint32_t>(m_kRanges.size()));
    for (const NiLODRange& range : m_kRanges) {
        stream.Write(range.m_fNear);
        stream.Write(range.m_fFar);
    }
}

bool NiRangeLODData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other) || !NiLODData::IsEqualTo(other)) {
        return false;
    }
    const auto& ranges = static_cast<const NiRangeLODData*>(other)->m_kRanges;
    if (ranges.size() != m_kRanges.size()) {
        return false;
    }
    // Order matters: the same ranges listed differently are unequal. World distances are left out,
    // so two objects under nodes of different scale can still match.
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].m_fNear != m_kRanges[i].m_fNear || ranges[i].m_fFar != m_kRanges[i].m_fFar) {
            return false;
        }
    }
    return true;
}

void NiRangeLODData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiLODData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiRangeLODData::ms_kRTTI.GetName()));
    strings.Add(m_kCenter.DebugString("m_kCenter"));
    strings.Add(m_kWorldCenter.DebugString("m_kWorldCenter"));
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        constexpr size_t SIZE = 96;
        // If the buffer cannot be allocated, only this range's line is left out.
        if (char* line = static_cast<char*>(NiMemAlloc(SIZE))) {
            SafeFormat(line, SIZE, "range[%d] = %g   %g", static_cast<int>(i),
                       static_cast<double>(m_kRanges[i].m_fNear), static_cast<double>(m_kRanges[i].m_fFar));
            strings.Add(line);
        }
    }
}
