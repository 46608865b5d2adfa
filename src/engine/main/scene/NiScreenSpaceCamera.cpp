/*
 * Sets up a camera with an orthographic frustum that also holds two arrays of objects. Cloning
 * deep-copies both arrays, and the later fixup pass visits their elements.
 */
#include "engine/main/scene/NiScreenSpaceCamera.h"

NI_IMPLEMENT_RTTI(NiScreenSpaceCamera, NiCamera);

NiScreenSpaceCamera::NiScreenSpaceCamera()
{
    // The frustum is read, changed and stored back, so its other values stay as NiCamera set them.
    NiFrustum frustum = GetViewFrustum();
    frustum.m_bOrtho = true;
    SetViewFrustum(frustum);
    UpdateWorldData();
    UpdateWorldBound();
}

NiObject* NiScreenSpaceCamera::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiScreenSpaceCamera();
    CopyMembers(copy, context);
    const ObjectArray* sources[] = {&m_kFirstObjects, &m_kSecondObjects};
    ObjectArray* targets[] = {&copy->m_kFirstObjects, &copy->m_kSecondObjects};
    for (int a = 0; a < 2; ++a) {
        // The copy gets the source's allocated size, then each element's clone goes to the same
        // index; holes are skipped.
        targets[a]->SetSize(sources[a]->GetAllocatedSize());
        for (unsigned int i = 0; i < sources[a]->GetSize(); ++i) {
            if (NiObject* element = sources[a]->GetAt(i)) {
                targets[a]->SetAt(i, element->CreateClone(context));
            }
        }
    }
    return copy;
}

void NiScreenSpaceCamera::CloneFixup(NiCloneContext& context)
{
    NiCamera::CloneFixup(context);
    for (const ObjectArray* array : {&m_kFirstObjects, &m_kSecondObjects}) {
        for (unsigned int i = 0; i < array->GetSize(); ++i) {
            if (NiObject* element = array->GetAt(i)) {
                // Called on the original elements, as each one finds its clone through the
                // context.
                element->CloneFixup(context);
            }
        }
    }
}
