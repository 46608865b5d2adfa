#pragma once
// Level of detail by distance: the first range (in array order) whose [near, far) holds the
// camera's depth to the centre, measured along the camera's viewing axis and scaled by the camera's
// LOD adjustment. -1 (nothing drawn) when no range holds it.

#include "engine/main/geometry/NiLODData.h"
#include "engine/main/math/NiPoint3.h"

#include <vector>

struct NiLODRange {
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fWorldNear = 0.0f;
    float m_fWorldFar = 0.0f;
};

class NiRangeLODData : public NiLODData {
    NI_DECLARE_STREAMABLE(NiRangeLODData)

public:
    NiRangeLODData() = default;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    const NiPoint3& GetWorldCenter() const { return m_kWorldCenter; }
    unsigned int GetNumRanges() const { return static_cast<unsigned int>(m_kRanges.size()); }
    const NiLODRange& GetRange(unsigned int index) const { return m_kRanges[index]; }
    void AddRange(float nearDistance, float farDistance);  // world values follow at the next update

    int GetLODLevel(const NiCamera& camera, const NiLODNode& node) const override;
    void UpdateWorldLODData(NiLODNode& node) override;
    NiLODData* Duplicate() const override;  // centre and ranges; not the world centre
    int GetLODIndex(int level) const override;

    NiObject* CreateClone(NiCloneContext& context) override;  // as Duplicate, world centre kept
    void LoadFromStream(NifStream& stream) override;  // centre, count, near/far pairs
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // ranges only, not the centres
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiPoint3 m_kCenter;
    NiPoint3 m_kWorldCenter;
    std::vector<NiLODRange> m_kRanges;
};

using NiRangeLODDataPtr = NiPointer<NiRangeLODData>;
