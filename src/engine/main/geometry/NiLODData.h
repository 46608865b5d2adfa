#pragma once
// What a level-of-detail node consults to choose its child: given the culling camera, a level
// (a child index, -1 for none). Distance ranges in NiRangeLODData, projected size in NiScreenLODData.

#include "engine/main/object/NiObject.h"

class NiCamera;
class NiLODNode;

class NiLODData : public NiObject {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added after NiObject's, in this order ---
    virtual int GetLODLevel(const NiCamera& camera, const NiLODNode& node) const = 0;
    virtual void UpdateWorldLODData(NiLODNode& node) = 0;  // after the node's world transform changed
    virtual NiLODData* Duplicate() const = 0;              // a new independent copy
    virtual int GetLODIndex(int level) const = 0;

    bool IsEqualTo(const NiObject* other) const override;  // the base holds nothing: always true
};

using NiLODDataPtr = NiPointer<NiLODData>;
