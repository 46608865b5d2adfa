#include "client/app/ShadowPass.h"

// Until the pass is wired, no step finds a shadow map: there is no centre, so the controller never
// begins a pass, and nothing is drawn into one.

bool GetShadowCentre(NiPoint3& /*kCentre*/)
{
    return false;
}

int32_t BeginShadow(const NiPoint3& /*kCentre*/)
{
    return 0;
}

void EndShadow() {}

bool RenderSceneShadows()
{
    return false;
}

void RenderNpcShadows() {}

void DrawShadowCaster(CsC_AvObject* /*pObject*/) {}
