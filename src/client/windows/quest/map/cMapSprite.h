#pragma once
// A sprite of the map windows: its texture rectangle can be set directly (the mini map shows a moving
// cut of one image), its texture clamped at the edges, and it turns about its own centre every frame
// without drifting (the player arrow, the small map's tamer point).

#include "client/ui/cSprite.h"

class cMapSprite : public cSprite
{
public:
    // Texture coordinates of the quad, written whatever was set before.
    void SetTexRect(float fLeft, float fTop, float fRight, float fBottom);
    // The file (a full path, not below the interface folder) as the quad's texture, clamped at the
    // edges; a file that cannot be read leaves the quad without a picture.
    void SetClampedTexture(const char* szPath);
    // The quad turned by the angle (radians) about the sprite's centre.
    void RotateAboutCentre(float fAngle);
};
