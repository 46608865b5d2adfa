#pragma once
// A camera with an orthographic view volume, kept so that files holding it load, save and clone.
// Streams exactly as NiCamera. It keeps two object arrays that nothing in the game fills; a loaded
// camera starts with both empty.

#include "engine/main/scene/NiCamera.h"
#include "engine/system/NiTArray.h"

class NiScreenSpaceCamera : public NiCamera {
    NI_DECLARE_STREAMABLE(NiScreenSpaceCamera)

public:
    using ObjectArray = NiTObjectArray<NiObjectPtr>;

    NiScreenSpaceCamera();  // the NiCamera defaults with an orthographic frustum; world data built

    ObjectArray& GetObjectArray(unsigned int which) { return which == 0 ? m_kFirstObjects : m_kSecondObjects; }

    // --- NiObject operations ---
    // The copy holds a clone of every element of both arrays at the same index.
    NiObject* CreateClone(NiCloneContext& context) override;
    void CloneFixup(NiCloneContext& context) override;  // the camera's, then every element's

private:
    ObjectArray m_kFirstObjects{5, 5};
    ObjectArray m_kSecondObjects{5, 5};
};

using NiScreenSpaceCameraPtr = NiPointer<NiScreenSpaceCamera>;
