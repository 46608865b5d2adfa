#pragma once
// An oriented box volume (kind 1): centre, three unit axes and the half-lengths along them.
// Default: the axis-aligned cube of half-length 1 at the origin.

#include "engine/collision/NiBoundingVolume.h"

class NiBoxBV : public NiBoundingVolume {
public:
    NiBoxBV();
    NiBoxBV(const float extents[3], const NiPoint3& center, const NiPoint3& axis0, const NiPoint3& axis1,
            const NiPoint3& axis2);

    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetAxis(int i) const { return m_akAxis[i]; }
    float GetExtent(int i) const { return m_afExtent[i]; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    void SetAxis(int i, const NiPoint3& axis) { m_akAxis[i] = axis; }  // taken as given (unit length expected)
    void SetExtent(int i, float extent) { m_afExtent[i] = extent; }

    // The point's offset from the centre along the three axes (its box-local coordinates).
    NiPoint3 LocalCoordinates(const NiPoint3& point) const;
    // Whether the point lies in the box, faces included (every |local coordinate| <= extent).
    bool ContainsPoint(const NiPoint3& point) const;
    // The outward normal at a contact point on the surface, from the point's face flags (-1 on the
    // face at -extent, +1 at +extent, 0 between) and the relative motion w of the other shape. Only
    // axes along which w moves (|w . axis| > 2^-23) count, all of them when w is exactly zero; the
    // counted axes are summed with their signs, and a sum of other than one axis is made unit
    // length (NiPoint3::Normalize). A point inside the box (all flags 0) gives the zero vector.
    NiPoint3 ContactNormal(int faceFlag0, int faceFlag1, int faceFlag2, const NiPoint3& w) const;

    // Block after the kind: centre, axis 0, 1, 2, extent 0, 1, 2.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) const override;
    int GetType() const override { return BOX_BV; }
    // centre = s R c + T, axis i = R axis i, extent i = s extent i.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    NiBoundingVolume* CreateDefault() const override;
    NiBoundingVolume* Clone() const override;
    void CopyFrom(const NiBoundingVolume& other) override;
    bool IsEqual(const NiBoundingVolume& other) const override;
    void AddViewerStrings(const char* name, NiDebugStringList& strings) const override;

    // A new box round the points, or null for none (the count is taken as 16 bits).
    // When the points span no volume along a coordinate axis (all share an x, a y or a z), the box is
    // axis-aligned round them, with half-length 0.1 along every axis they do not spread along.
    // Otherwise the axes are the eigenvectors of the points' covariance (NiMat3::EigenSolveSymmetric,
    // whose order and signs decide the axis order) and the box is the tightest along them.
    static NiBoxBV* CreateFittedToPoints(unsigned int count, const NiPoint3* points);

    static NiBoundingVolume* CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth);

private:
    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3];
};
