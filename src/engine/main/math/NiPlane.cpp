/*
 * Classifies points by the sign of their offset from the plane, and streams the plane as its
 * normal followed by its constant, an order that loading and saving must share.
 */
#include "engine/main/math/NiPlane.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

int NiPlane::WhichSide(const NiPoint3& point) const
{
    const float distance = Distance(point);
    if (distance > 0.0f) {
        return POSITIVE_SIDE;
    }
    if (distance < 0.0f) {
        return NEGATIVE_SIDE;
    }
    // Reached for an exact zero and also for a NaN distance, which fails both comparisons.
    return NO_SIDE;
}

void NiPlane::LoadBinary(NifStream& stream)
{
    m_kNormal.LoadBinary(stream);
    stream.Read(m_fConstant);
}

void NiPlane::SaveBinary(NifStream& stream) const
{
    m_kNormal.SaveBinary(stream);
    stream.Write(m_fConstant);
}

char* NiPlane::DebugString() const
{
    // Four numbers of up to 12 characters, 6 of punctuation and the terminator need 55 bytes.
    constexpr size_t SIZE = 96;
    char* line = static_cast<char*>(NiMemAlloc(SIZE));
    if (line) {
        SafeFormat(line, SIZE, "(%g,%g,%g), %g", static_cast<double>(m_kNormal.x), static_cast<double>(m_kNormal.y),
                   static_cast<double>(m_kNormal.z), static_cast<double>(m_fConstant));
    }
    return line;
}
