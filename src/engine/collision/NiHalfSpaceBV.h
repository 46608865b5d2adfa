#pragma once
// A half-space volume (kind 5): bounded by the plane of the points p with normal . p = constant.
// For the tests the solid side is the one the normal points to. `center` is a point on the plane
// kept from construction; it takes no part in the tests, in equality or in the world transform.
// Default: normal (0, 1, 0), constant 0, centre at the origin.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/main/math/NiPlane.h"

class NiHalfSpaceBV : public NiBoundingVolume {
public:
    NiHalfSpaceBV();
    // The plane through `point` with `normal` (made unit length through SetPlane); centre = point.
    NiHalfSpaceBV(const NiPoint3& point, const NiPoint3& normal);

    const NiPlane& GetPlane() const { return m_kPlane; }
    const NiPoint3& GetNormal() const { return m_kPlane.GetNormal(); }
    float GetConstant() const { return m_kPlane.GetConstant(); }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    // Normalises the normal and divides the constant by the normal's former length, so that the same
    // points stay on the plane. A normal of length 1e-6 or less names no plane: nothing changes.
    void SetPlane(const NiPoint3& normal, float constant);
    void SetPlane(const NiPlane& plane) { SetPlane(plane.GetNormal(), plane.GetConstant()); }

    // Block after the kind: normal, constant, centre. A plane read is taken as read (not normalised).
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) const override;
    int GetType() const override { return HALFSPACE_BV; }
    // normal = R normal, constant = T . normal + s constant; the centre stays.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    NiBoundingVolume* CreateDefault() const override;
    NiBoundingVolume* Clone() const override;
    // Takes the other's plane through SetPlane and keeps its own centre.
    void CopyFrom(const NiBoundingVolume& other) override;
    bool IsEqual(const NiBoundingVolume& other) const override;  // the plane only
    void AddViewerStrings(const char* name, NiDebugStringList& strings) const override;

    static NiBoundingVolume* CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth);

private:
    NiPlane m_kPlane;
    NiPoint3 m_kCenter;
};
