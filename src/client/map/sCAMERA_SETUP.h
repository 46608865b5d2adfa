#pragma once
// The set-up of an orbit camera: nine 32-bit floats in this order. Screens fill one field by field from
// the defaults and hand it to CsGBCamera::Reset or CsGBSubCamera::Reset.

struct sCAMERA_SETUP
{
    float s_fDist;  // eye distance from the target
    float s_fNear;  // near plane distance
    float s_fFar;   // far plane distance
    float s_fFOV;   // vertical field of view, degrees
    float s_fTargetX;
    float s_fTargetY;
    float s_fTargetZ;
    float s_fYaw;   // heading, radians
    float s_fPitch; // radians; the eye's elevation above the target is -pitch

    sCAMERA_SETUP()
        : s_fDist(1000.0f), s_fNear(1.0f), s_fFar(200000.0f), s_fFOV(45.0f), s_fTargetX(0.0f), s_fTargetY(0.0f),
          s_fTargetZ(0.0f), s_fYaw(0.0f), s_fPitch(-1.5707964f)
    {
    }
};
static_assert(sizeof(sCAMERA_SETUP) == 9 * sizeof(float), "nine floats");
