#pragma once
// The shadow pass of the world frame (CInGameMng::RenderWithShadow) over the world engine's shadow map
// (g_pShadowMap): its centre, its begin and end, the event scene's casters, the NPCs' casters and the
// draw of one caster into the shadow map. Without a shadow map, a shadow light or a game camera the
// pass does not begin and nothing is drawn. Main thread only.

#include <cstdint>
#include <functional>

class CsC_AvObject;
class NiPoint3;

// A caster handed on by the walks below (the in-game controller's load check, then DrawShadowCaster).
using ShadowCastFn = std::function<void(CsC_AvObject*)>;

// The centre of the pass: the character the movement control drives (the event scenes keep no current
// object of their own). False without one.
bool GetShadowCentre(NiPoint3& kCentre);
// 1 when the shadow map began its pass at the centre, else 0.
int32_t BeginShadow(const NiPoint3& kCentre);
// The shadow map's pass ends and the frame's render target (the post effect's scene target while one
// is on) is taken up again.
void EndShadow();
// While an event scene runs: each of its actors to fnCast, and true. False otherwise.
bool RenderSceneShadows(const ShadowCastFn& fnCast);
// The NPCs whose shown flag is set, each to fnCast.
void RenderNpcShadows(const ShadowCastFn& fnCast);
// Draws one loaded object into the shadow map: when its node draws and lies inside sub-camera 0's
// frustum, its geometry with the shadow map's caster materials (the character material on skinned
// geometry), then its own shaders again.
void DrawShadowCaster(CsC_AvObject* pObject);
