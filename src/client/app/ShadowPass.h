#pragma once
// The shadow pass of the world frame (CInGameMng::RenderWithShadow): its centre, its begin and end, the
// event scene's casters, the NPCs' and pets' casters and the draw of one caster into the shadow map. The
// pass is not wired to the world engine's shadow map yet: each step answers as if there were none (no
// centre, a pass that does not begin, nothing drawn). Main thread only.

#include <cstdint>

class CsC_AvObject;
class NiPoint3;

// The centre of the pass: the character the movement control drives, or the running event scene's
// current object. False without either.
bool GetShadowCentre(NiPoint3& kCentre);
// 1 when the pass began at the centre.
int32_t BeginShadow(const NiPoint3& kCentre);
void EndShadow();
// The running event scene's objects, each drawn into the shadow map. False without a running scene.
bool RenderSceneShadows();
// The NPCs whose shown flag is 1, and the pets.
void RenderNpcShadows();
// Draws one loaded object into the shadow map: when its node draws and lies inside sub-camera 0's
// frustum, with the shadow materials, then its own shaders again.
void DrawShadowCaster(CsC_AvObject* pObject);
