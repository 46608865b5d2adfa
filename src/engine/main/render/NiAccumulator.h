#pragma once
// Collects the geometry a culling pass found visible and decides when it is drawn. Once per frame
// and view: BeginAccumulation(camera), one or more AddVisibleArray, EndAccumulation.

#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/object/NiObject.h"

class NiCamera;

class NiAccumulator : public NiObject {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added after NiObject's, in this order ---
    virtual void BeginAccumulation(const NiCamera* camera);  // stores the camera
    virtual void EndAccumulation();                          // clears the camera
    virtual void AddVisibleArray(NiVisibleArray& visible) = 0;

    const NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    NiAccumulator() = default;

    const NiCamera* m_pkCamera = nullptr;  // not a reference
};

using NiAccumulatorPtr = NiPointer<NiAccumulator>;
