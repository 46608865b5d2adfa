#pragma once
// Level of detail by projected size: the sphere's radius seen from the camera (divided by the
// distance for a perspective camera), scaled to the frustum and the camera's LOD adjustment, picks
// the first level whose proportion it reaches. Proportions are meant in decreasing order; a camera
// inside the sphere always gets level 0.

#include "engine/main/math/NiBound.h"
#include "engine/main/geometry/NiLODData.h"

#include <vector>

class NiScreenLODData : public NiLODData {
    NI_DECLARE_STREAMABLE(NiScreenLODData)

public:
    NiScreenLODData() = default;

    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& bound) { m_kBound = bound; }  // radius 0: taken from the node once
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    unsigned int GetNumProportions() const { return static_cast<unsigned int>(m_afProportions.size()); }
    float GetProportion(unsigned int index) const { return m_afProportions[index]; }
    void AddProportion(float proportion) { m_afProportions.push_back(proportion); }

    int GetLODLevel(const NiCamera& camera, const NiLODNode& node) const override;
    void UpdateWorldLODData(NiLODNode& node) override;
    NiLODData* Duplicate() const override;
    int GetLODIndex(int level) const override;  // 0 below 0, else at most the proportion count

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // bound, world bound, proportions
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiBound m_kBound;
    NiBound m_kWorldBound;
    std::vector<float> m_afProportions;
};

using NiScreenLODDataPtr = NiPointer<NiScreenLODData>;
