#pragma once
// A sphere volume (kind 0): centre and radius. Default: the unit sphere at the origin.

#include "engine/collision/NiBoundingVolume.h"

class NiSphereBV : public NiBoundingVolume {
public:
    NiSphereBV() = default;
    NiSphereBV(const NiPoint3& center, float radius) : m_kCenter(center), m_fRadius(radius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    void SetRadius(float radius) { m_fRadius = radius; }

    // Block after the kind: centre, radius.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) const override;
    int GetType() const override { return SPHERE_BV; }
    // centre = s R c + T, radius = s r.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    NiBoundingVolume* CreateDefault() const override;
    NiBoundingVolume* Clone() const override;
    void CopyFrom(const NiBoundingVolume& other) override;
    bool IsEqual(const NiBoundingVolume& other) const override;
    // The kind line, "     center = (x,y,z)" and "     radius = %g" with the radius cut (not
    // rounded) to two decimals.
    void AddViewerStrings(const char* name, NiDebugStringList& strings) const override;

    // The stream reader of kind 0, and that of kind 3: three points A, B, C and three floats
    // f0, f1, f2 make the sphere with centre A and radius f2 (the rest is read and dropped).
    static NiBoundingVolume* CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth);
    static NiBoundingVolume* CreateFromReadOnlyBlock(NifStream& stream, unsigned int unionDepth);

private:
    NiPoint3 m_kCenter;
    float m_fRadius = 1.0f;
};
