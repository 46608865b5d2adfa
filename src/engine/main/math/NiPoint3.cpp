/*
 * Holds the length-based, stream and text operations of the three-float vector. Normalize and
 * UnitCross share one minimum length, below which they give zero instead of dividing, while
 * UnitizeFast rejects only a squared length of exactly zero.
 */
#include "engine/main/math/NiPoint3.h"

#include "engine/main/math/NiFastSqrtTable.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float MIN_LENGTH = 1e-06f;

} // namespace

float NiPoint3::Length() const
{
    return std::sqrt(SqrLength());
}

NiPoint3 NiPoint3::UnitCross(const NiPoint3& p) const
{
    NiPoint3 cross = Cross(p);
    const float length = cross.Length();
    // Parallel or very short inputs end below the limit; dividing there would blow rounding noise
    // up into an arbitrary direction.
    if (length > MIN_LENGTH) {
        return cross / length;
    }
    return ZERO;
}

float NiPoint3::Normalize()
{
    const float length = Length();
    if (length > MIN_LENGTH) {
        *this = *this / length;
        return length;
    }
    *this = ZERO;
    return 0.0f;
}

void NiPoint3::UnitizeFast()
{
    const float lengthSquared = SqrLength();
    // The square can underflow to zero for a tiny nonzero vector, which is then cleared too. A
    // vector such as (1e-10, 0, 0) is still scaled up, where Normalize would zero it.
    if (lengthSquared == 0.0f) {
        *this = ZERO;
        return;
    }
    *this *= 1.0f / NiFastSqrtTable::Sqrt(lengthSquared);
}

void NiPoint3::LoadBinary(NifStream& stream)
{
    stream.Read(x);
    stream.Read(y);
    stream.Read(z);
}

void NiPoint3::SaveBinary(NifStream& stream) const
{
    stream.Write(x);
    stream.Write(y);
    stream.Write(z);
}

char* NiPoint3::DebugString(const char* label) const
{
    const char* text = label ? label : "";
    const size_t size = std::strlen(text) + 64;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        SafeFormat(line, size, "%s = (%g,%g,%g)", text, static_cast<double>(x), static_cast<double>(y),
                   static_cast<double>(z));
    }
    return line;
}
