#pragma once
// A point or direction of three floats. A plain value: copied, compared exactly, no tolerances.

#include <cstdint>

class NifStream;

class NiPoint3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const NiPoint3 ZERO;     // the default position wherever one is needed
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;

    constexpr NiPoint3() = default;
    constexpr NiPoint3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    bool operator==(const NiPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const NiPoint3& p) const { return !(*this == p); }

    NiPoint3 operator+(const NiPoint3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    NiPoint3 operator-(const NiPoint3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    NiPoint3 operator-() const { return {-x, -y, -z}; }
    NiPoint3 operator*(float s) const { return {x * s, y * s, z * s}; }
    NiPoint3 operator/(float s) const { const float r = 1.0f / s; return {x * r, y * r, z * r}; }
    NiPoint3& operator+=(const NiPoint3& p) { x += p.x; y += p.y; z += p.z; return *this; }
    NiPoint3& operator-=(const NiPoint3& p) { x -= p.x; y -= p.y; z -= p.z; return *this; }
    NiPoint3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    float Dot(const NiPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    float SqrLength() const { return Dot(*this); }
    float Length() const;
    NiPoint3 Cross(const NiPoint3& p) const { return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x}; }
    // The cross product made unit length; the zero vector when it is 1e-06 long or shorter.
    NiPoint3 UnitCross(const NiPoint3& p) const;

    // Scales to unit length and returns the old length; 1e-06 or shorter becomes zero and returns 0.
    float Normalize();
    // Unit length through the fast square-root table (NiFastSqrtTable); a zero vector stays zero.
    // Differs from Normalize in the last bits.
    void UnitizeFast();

    void LoadBinary(NifStream& stream);  // x, y, z as float32
    void SaveBinary(NifStream& stream) const;
    // "<label> = (x,y,z)" with %g; a NiMemAlloc'd text the caller frees (or hands to a debug list).
    char* DebugString(const char* label) const;
};

inline constexpr NiPoint3 NiPoint3::ZERO(0.0f, 0.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_Z(0.0f, 0.0f, 1.0f);

inline NiPoint3 operator*(float s, const NiPoint3& p)
{
    return p * s;
}
