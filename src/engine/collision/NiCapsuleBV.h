#pragma once
// A capsule volume (kind 2): the points within `radius` of a core segment. Stored as centre, unit
// direction, extent (half-length along the direction, caps included) and radius; the core segment
// runs from segmentOrigin = centre - (extent - radius) direction over segmentDirection =
// 2 (extent - radius) direction, and every setter keeps it current.
// Default: centre at the origin, direction (1, 0, 0), extent 1, radius 1 (a sphere).

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiSquaredDistance.h"

class NiCapsuleBV : public NiBoundingVolume {
public:
    NiCapsuleBV();
    NiCapsuleBV(float radius, float extent, const NiPoint3& center, const NiPoint3& direction);

    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    float GetExtent() const { return m_fExtent; }
    float GetRadius() const { return m_fRadius; }
    const NiPoint3& GetSegmentOrigin() const { return m_kSegmentOrigin; }
    const NiPoint3& GetSegmentDirection() const { return m_kSegmentDirection; }  // origin to far end
    NiSegment GetSegment() const { return {m_kSegmentOrigin, m_kSegmentDirection}; }

    void SetCenter(const NiPoint3& center);
    void SetDirection(const NiPoint3& direction);  // taken as given (unit length expected)
    void SetExtent(float extent);
    void SetRadius(float radius);

    // Block after the kind: centre, direction, extent, radius.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) const override;
    int GetType() const override { return CAPSULE_BV; }
    // centre = s R c + T, direction = R direction, extent and radius times s.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    NiBoundingVolume* CreateDefault() const override;
    NiBoundingVolume* Clone() const override;
    void CopyFrom(const NiBoundingVolume& other) override;
    // Compares the core segment and the radius.
    bool IsEqual(const NiBoundingVolume& other) const override;
    void AddViewerStrings(const char* name, NiDebugStringList& strings) const override;

    static NiBoundingVolume* CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth);

private:
    void UpdateSegment();

    NiPoint3 m_kCenter;
    NiPoint3 m_kDirection;
    float m_fExtent = 1.0f;
    float m_fRadius = 1.0f;
    NiPoint3 m_kSegmentOrigin;
    NiPoint3 m_kSegmentDirection;
};
