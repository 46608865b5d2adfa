#pragma once
// Something in the map that hides what lies wholly behind it as seen from the camera. The occlusion
// culler (NiOcclusionCuller) updates every occluder for the camera each frame and asks them, in turn,
// whether an object's world bound is hidden. PlanarOccluder is the one kind. Main thread.

#include "engine/main/object/NiObject.h"

class NiBound;
class NiCamera;

class Occluder : public NiObject
{
    NI_DECLARE_RTTI

public:
    virtual void Update(NiCamera* pCamera) = 0;
    virtual bool IsOccluded(NiCamera* pCamera, const NiBound& kWorldBound) = 0;
    virtual void SetShown(bool bShow); // nothing here

protected:
    Occluder() = default;
};

using OccluderPtr = NiPointer<Occluder>;
