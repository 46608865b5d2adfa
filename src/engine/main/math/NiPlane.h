#pragma once
// The points p with normal . p = constant.

#include "engine/main/math/NiPoint3.h"

class NifStream;

class NiPlane {
public:
    enum Side : int {
        NO_SIDE = 0,        // on the plane (exactly)
        POSITIVE_SIDE = 1,  // normal . p - constant > 0
        NEGATIVE_SIDE = 2,
    };

    constexpr NiPlane() = default;  // all zero
    constexpr NiPlane(const NiPoint3& normal, float constant) : m_kNormal(normal), m_fConstant(constant) {}
    NiPlane(const NiPoint3& normal, const NiPoint3& point) : m_kNormal(normal), m_fConstant(normal.Dot(point)) {}

    const NiPoint3& GetNormal() const { return m_kNormal; }
    float GetConstant() const { return m_fConstant; }
    void SetNormal(const NiPoint3& normal) { m_kNormal = normal; }
    void SetConstant(float constant) { m_fConstant = constant; }
    float Distance(const NiPoint3& point) const { return m_kNormal.Dot(point) - m_fConstant; }
    int WhichSide(const NiPoint3& point) const;

    bool operator==(const NiPlane& other) const
    {
        return m_kNormal == other.m_kNormal && m_fConstant == other.m_fConstant;
    }
    bool operator!=(const NiPlane& other) const { return !(*this == other); }

    void LoadBinary(NifStream& stream);  // normal (three float32), constant
    void SaveBinary(NifStream& stream) const;
    // "(nx,ny,nz), c": the text has no label. NiMemAlloc'd.
    char* DebugString() const;

private:
    NiPoint3 m_kNormal;
    float m_fConstant = 0.0f;
};
