/*
 * Transforms arrays of points and vectors through two function pointers, one for full transforms
 * and one for rotations alone. NiInstallPointTransforms passes the processor kind to
 * NiSelectPointTransforms, which sets both pointers together; calls made earlier use the plain
 * loops. The fast routines work in groups of four, and the one for points also merges the scale
 * into the matrix beforehand. Adding scaled points and unitizing vectors bypass the pointers.
 */
#include "engine/main/math/NiPointArrays.h"

#include "engine/main/object/NiProcessorKind.h"
#include "engine/main/math/NiTransform.h"

namespace {

using PointsRoutine = void (*)(uint16_t, const NiPoint3*, NiPoint3*, const NiTransform&);
using VectorsRoutine = void (*)(uint16_t, const NiPoint3*, NiPoint3*, const NiMat3&);

void TransformPointsPlain(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiTransform& transform)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Rotation first, then scale, then translation: with no rotation, scale 2 and translation
        // (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 5).
        out[i] = transform.m_Rotate * in[i] * transform.m_fScale + transform.m_Translate;
    }
}

void TransformVectorsPlain(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiMat3& rotation)
{
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = rotation * in[i];
    }
}

inline NiPoint3 Affine(const NiMat3& m, const NiPoint3& t, const NiPoint3& p)
{
    return {m.m_afEntry[0][0] * p.x + m.m_afEntry[0][1] * p.y + m.m_afEntry[0][2] * p.z + t.x,
            m.m_afEntry[1][0] * p.x + m.m_afEntry[1][1] * p.y + m.m_afEntry[1][2] * p.z + t.y,
            m.m_afEntry[2][0] * p.x + m.m_afEntry[2][1] * p.y + m.m_afEntry[2][2] * p.z + t.z};
}

void TransformPointsFast(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiTransform& transform)
{
    // Scaling the matrix once saves three multiplications per point. The different order of
    // rounding can change the last bits compared with the plain routine.
    const NiMat3 scaled = transform.m_Rotate * transform.m_fScale;
    const NiPoint3& t = transform.m_Translate;
    uint32_t i = 0;
    // Takes whole groups only: a count of 10 handles 0 to 7 here and leaves 8 and 9 to the loop
    // below.
    for (; i + 4 <= count; i += 4) {
        // All four are read before any is written, so `out` may be the same array as `in`. Arrays
        // that overlap at an offset can give results different from the plain loop.
        const NiPoint3 p0 = in[i];
        const NiPoint3 p1 = in[i + 1];
        const NiPoint3 p2 = in[i + 2];
        const NiPoint3 p3 = in[i + 3];
        out[i] = Affine(scaled, t, p0);
        out[i + 1] = Affine(scaled, t, p1);
        out[i + 2] = Affine(scaled, t, p2);
        out[i + 3] = Affine(scaled, t, p3);
    }
    for (; i < count; ++i) {
        out[i] = Affine(scaled, t, in[i]);
    }
}

void TransformVectorsFast(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiMat3& rotation)
{
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const NiPoint3 p0 = in[i];
        const NiPoint3 p1 = in[i + 1];
        const NiPoint3 p2 = in[i + 2];
        const NiPoint3 p3 = in[i + 3];
        out[i] = rotation * p0;
        out[i + 1] = rotation * p1;
        out[i + 2] = rotation * p2;
        out[i + 3] = rotation * p3;
    }
    for (; i < count; ++i) {
        out[i] = rotation * in[i];
    }
}

// The table that start-up fills; plain until then.
PointsRoutine g_pfnTransformPoints = TransformPointsPlain;
VectorsRoutine g_pfnTransformVectors = TransformVectorsPlain;

} // namespace

void NiTransformPoints(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiTransform& transform)
{
    g_pfnTransformPoints(count, in, out, transform);
}

void NiTransformVectors(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiMat3& rotation)
{
    g_pfnTransformVectors(count, in, out, rotation);
}

void NiInstallPointTransforms()
{
    NiSelectPointTransforms(NiGetProcessorKind());
}

void NiSelectPointTransforms(uint32_t processorKind)
{
    // Relies on the numeric order of the kinds: both ends are included, and any value outside the
    // range selects the plain routines.
    const bool fast = processorKind >= NI_PROCESSOR_PLAIN && processorKind <= NI_PROCESSOR_3DNOW;
    g_pfnTransformPoints = fast ? TransformPointsFast : TransformPointsPlain;
    g_pfnTransformVectors = fast ? TransformVectorsFast : TransformVectorsPlain;
}

bool NiUsesFastPointTransforms()
{
    // Testing one pointer is enough, since both are always switched together.
    return g_pfnTransformPoints == TransformPointsFast;
}

void NiAddScaledPoints(uint32_t count, NiPoint3* out, const NiPoint3* in, float k)
{
    for (uint32_t i = 0; i < count; ++i) {
        // With `out` equal to `in`, each point becomes 1 + k times itself.
        out[i] += in[i] * k;
    }
}

void NiUnitizeVectors(uint32_t count, void* vectors, uint32_t stride)
{
    auto* bytes = static_cast<unsigned char*>(vectors);
    for (uint32_t i = 0; i < count; ++i) {
        // The stride is in bytes, so vectors can sit inside larger records: with a stride of 32,
        // vector 2 starts at byte 64. Widening before the multiplication keeps large offsets from
        // wrapping at 32 bits where size_t is wider.
        reinterpret_cast<NiPoint3*>(bytes + static_cast<size_t>(i) * stride)->UnitizeFast();
    }
}
