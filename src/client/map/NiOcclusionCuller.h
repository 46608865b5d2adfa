#pragma once
// The game camera's occluders (CsGBCamera owns one culler): planar occluder meshes collected by name from
// loaded models, kept in an engine pointer array whose first empty slot is reused. The camera updates them
// every frame and asks them about each object it is about to draw. Main thread.

#include "client/map/Occluder.h"

#include "engine/system/NiTArray.h"

class NiAVObject;
class NiCamera;

class NiOcclusionCuller : public NiRefObject
{
public:
    NiOcclusionCuller();
    ~NiOcclusionCuller() override;

    // Collects the occluders under the object. A geometry becomes one when it lies directly under a
    // node whose name contains "Occluder" (bGroup) or when its own name contains "PlanarOccluder"; the
    // topmost ancestor of each is app-culled, so the occluder model is never drawn.
    void FindOccluders(NiAVObject* pObject, bool bGroup);
    void Update(NiCamera* pCamera); // every occluder, for the camera
    // True when an occluder, in array order, hides the object's world bound. False for null.
    bool IsOccluded(NiCamera* pCamera, const NiAVObject* pObject) const;
    void RemoveAll();

    unsigned int GetOccluderCount() const { return m_kOccluders.GetEffectiveSize(); }
    Occluder* GetOccluder(unsigned int uIndex) const; // null for an empty or missing slot

private:
    NiTObjectArray<OccluderPtr> m_kOccluders;
};

using NiOcclusionCullerPtr = NiPointer<NiOcclusionCuller>;
