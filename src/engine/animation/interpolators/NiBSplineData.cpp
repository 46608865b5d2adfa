/*
 * Owns two independent pools of control points, one of floats and one of 16-bit values, from which
 * channels are cut by a starting index, the handle. An evaluation asks the basis for the four
 * influencing points, decodes them first if they are compact, and sums them with the basis
 * weights. HoldsChannel is the range test for a channel; the evaluations themselves do not check.
 * Setting, loading and destroying release the arrays held before.
 */
#include "engine/animation/interpolators/NiBSplineData.h"

#include "engine/main/math/NiDequantizeShorts.h"
#include "engine/main/object/NifStream.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiBSplineData, NiObject);

namespace {

// The result belongs to the caller and comes from NiMemAlloc, so it must be released with
// NiMemFree. Bytes are copied raw, which suits only trivially copyable types.
template <class T>
T* CopyArray(const T* values, uint32_t count)
{
    if (count == 0 || !values) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    std::memcpy(copy, values, sizeof(T) * count);
    return copy;
}

// out[k] = sum over j of basis value j x points[j x d + k]: `points` are the four influencing
// control points, one after the other.
void WeightPoints(const float* points, float* out, uint32_t dimension, const NiBSplineBasisData& basis)
{
    // The first point assigns rather than adds, so out needs no clearing beforehand.
    for (uint32_t k = 0; k < dimension; ++k) {
        out[k] = basis.GetValue(0) * points[k];
    }
    for (uint32_t j = 1; j < 4; ++j) {
        for (uint32_t k = 0; k < dimension; ++k) {
            out[k] += basis.GetValue(j) * points[j * dimension + k];
        }
    }
}

} // namespace

NiBSplineData::~NiBSplineData()
{
    FreeArrays();
}

void NiBSplineData::FreeArrays()
{
    // Pointers and counts are reset together, so the object is a valid empty one afterwards and
    // can be filled again by a load.
    NiMemFree(m_pfControlPoints);
    NiMemFree(m_psCompactControlPoints);
    m_pfControlPoints = nullptr;
    m_psCompactControlPoints = nullptr;
    m_uiControlPointCount = 0;
    m_uiCompactControlPointCount = 0;
}

void NiBSplineData::SetControlPoints(const float* values, uint32_t count)
{
    // The old array goes before the copy is made, so values must not point into it.
    NiMemFree(m_pfControlPoints);
    m_pfControlPoints = CopyArray(values, count);
    // A null source with a non-zero count gives no array, and the count must then be 0 as well.
    m_uiControlPointCount = m_pfControlPoints ? count : 0;
}

void NiBSplineData::SetCompactControlPoints(const int16_t* values, uint32_t count)
{
    NiMemFree(m_psCompactControlPoints);
    m_psCompactControlPoints = CopyArray(values, count);
    m_uiCompactControlPointCount = m_psCompactControlPoints ? count : 0;
}

bool NiBSplineData::HoldsChannel(uint32_t handle, uint32_t quantity, uint32_t dimension, bool compact) const
{
    if (handle == INVALID_HANDLE || dimension == 0 || dimension > MAX_DIMENSION) {
        return false;
    }
    // The handle counts single values, not points: handle 8 with 10 points of dimension 4 ends at
    // 48, so the pool needs at least 48 values. The 64-bit sum keeps a large handle from wrapping
    // round to a small end.
    const uint64_t end = uint64_t{handle} + uint64_t{quantity} * dimension;
    return end <= (compact ? m_uiCompactControlPointCount : m_uiControlPointCount);
}

void NiBSplineData::EvalFloatChannel(float u, float* out, uint32_t dimension, NiBSplineBasisData* basis,
                                     uint32_t handle) const
{
    int32_t first = 0;
    int32_t last = 0;
    // This must come before the weighting, which reads the weights that the call leaves in the
    // shared basis.
    basis->EvaluateBasis(u, first, last);
    // With handle 8, dimension 4 and first 2 the points start at value 16, and values 16 to 31 are
    // read.
    WeightPoints(m_pfControlPoints + handle + static_cast<uint32_t>(first) * dimension, out, dimension, *basis);
}

void NiBSplineData::EvalCompactChannel(float u, float* out, uint32_t dimension, NiBSplineBasisData* basis,
                                       uint32_t handle, float offset, float halfRange) const
{
    int32_t first = 0;
    int32_t last = 0;
    basis->EvaluateBasis(u, first, last);
    float points[4 * MAX_DIMENSION] = {};
    const uint32_t count = 4 * (dimension < MAX_DIMENSION ? dimension : MAX_DIMENSION);
    // Only the four influencing points are decoded, into a local buffer, so the stored shorts stay
    // unchanged. The buffer starts at the first of them, so the weighting needs no further offset.
    NiDequantizeShorts(m_psCompactControlPoints + handle + static_cast<uint32_t>(first) * dimension, offset,
                       halfRange, points, count);
    WeightPoints(points, out, dimension, *basis);
}

void NiBSplineData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // Emptying first means that a failed count read leaves no old data behind: failure at the
    // first count gives two empty pools, failure at the second keeps just the floats.
    FreeArrays();
    uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(float))) {
        return;
    }
    if (count > 0) {
        m_pfControlPoints = static_cast<float*>(NiMemAlloc(sizeof(float) * count));
        stream.ReadArray(m_pfControlPoints, count);
        m_uiControlPointCount = count;
    }
    if (!stream.ReadCount(count, sizeof(int16_t))) {
        return;
    }
    if (count > 0) {
        m_psCompactControlPoints = static_cast<int16_t*>(NiMemAlloc(sizeof(int16_t) * count));
        // The shorts pass through the unsigned array call bit for bit, so negative values survive;
        // saving does the same.
        stream.ReadArray(reinterpret_cast<uint16_t*>(m_psCompactControlPoints), count);
        m_uiCompactControlPointCount = count;
    }
}

void NiBSplineData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiControlPointCount);
    if (m_uiControlPointCount > 0) {
        stream.WriteArray(m_pfControlPoints, m_uiControlPointCount);
    }
    stream.Write(m_uiCompactControlPointCount);
    if (m_uiCompactControlPointCount > 0) {
        stream.WriteArray(reinterpret_cast<const uint16_t*>(m_psCompactControlPoints), m_uiCompactControlPointCount);
    }
}

bool NiBSplineData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiBSplineData*>(other);
    if (data->m_uiControlPointCount != m_uiControlPointCount ||
        data->m_uiCompactControlPointCount != m_uiCompactControlPointCount) {
        return false;
    }
    // Floats are compared by value, so 0 and -0 match and a NaN makes even identical data unequal.
    // The shorts below can be compared as bytes.
    for (uint32_t i = 0; i < m_uiControlPointCount; ++i) {
        if (m_pfControlPoints[i] != data->m_pfControlPoints[i]) {
            return false;
        }
    }
    // With a count of 0 both pointers are null, and memcmp must not be given those.
    return m_uiCompactControlPointCount == 0 ||
           std::memcmp(m_psCompactControlPoints, data->m_psCompactControlPoints,
                       sizeof(int16_t) * m_uiCompactControlPointCount) == 0;
}

void NiBSplineData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiControlPointCount", m_uiControlPointCount));
    strings.Add(DebugStringUInt("m_uiCompactControlPointCount", m_uiCompactControlPointCount));
}
