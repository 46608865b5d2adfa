/*
 * Rebuilds a camera, or just its position, from the data the current renderer holds, with both
 * public functions reading through one helper that reports a missing renderer.
 */
#include "client/map/CsGBActiveCamera.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiRenderer.h"

namespace {

bool ReadCameraData(NiPoint3& kLocation, NiMat3& kRotation)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr)
        return false;
    NiPoint3 kDirection, kUp, kRight;
    NiFrustum kFrustum;
    NiRect<float> kViewport;
    pRenderer->GetCameraData(kLocation, kDirection, kUp, kRight, kFrustum, kViewport);
    // Direction, up and right are the engine camera's local x, y and z axes, so this column order
    // matters. Without a renderer neither output is written.
    kRotation.SetCol(0, kDirection);
    kRotation.SetCol(1, kUp);
    kRotation.SetCol(2, kRight);
    return true;
}

} // namespace

bool GetActiveCamera(NiCamera& kCamera)
{
    NiPoint3 kLocation;
    NiMat3 kRotation;
    if (!ReadCameraData(kLocation, kRotation))
        return false;
    kCamera.SetRotate(kRotation);
    kCamera.SetTranslate(kLocation);
    kCamera.SetScale(1.0f);
    // Derives the world transform from the local values just set; controllers stay off so they
    // cannot overwrite them.
    kCamera.Update(0.0f, false);
    return true;
}

NiPoint3 GetActiveCameraPos()
{
    NiPoint3 kLocation(0.0f, 0.0f, 0.0f);
    NiMat3 kRotation;
    // The result can be ignored because a failed read leaves the origin set above.
    ReadCameraData(kLocation, kRotation);
    return kLocation;
}
