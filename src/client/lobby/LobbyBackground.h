#pragma once
// The animated background of the login, second-password and server-selection screens. Each of those
// contents owns a node object for it: the window's build loads it, the flow hands it the engine time
// every frame, the window's 3D pass draws it and the window's destructor releases it, so every visit
// loads it again. Without the file the node stays empty and the screen simply has no effect.

#include "client/map/CsNodeObj.h"

namespace Lobby {

inline constexpr const char* kBackgroundFile = "Data\\Interface\\Lobby\\BackgroundEff.nif";
inline constexpr float kBackgroundCameraDistance = 2800.0f;
inline constexpr float kBackgroundCameraFar = 100000.0f;

// The game camera to the lobby view (distance 2800, near 1, far 100000, 45 degrees, the origin, yaw and
// pitch 0; limits off, no height offset), then the model of the file into the node: controllers looping
// and started at 0, effect state refreshed, updated at 0. A node held before is released first.
void LoadBackground(CsNodeObj& kNode);
// The model of the file into the node (a node held before is released first): controllers looping and
// started at 0, effect state refreshed, updated at 0. Without the file the node stays empty.
void LoadSceneNode(CsNodeObj& kNode, const char* szFile);
// The same, but a file that cannot be read (or holds no node first) leaves the node as it was: null then,
// else the new scene's root.
NiNode* ReplaceSceneNode(CsNodeObj& kNode, const char* szFile);
// The frame at the engine's accumulated time: the node's scene and its option flags (billboards).
void UpdateBackground(CsNodeObj& kNode, float fTime);
// Draws the node's entries (the window's 3D pass).
void RenderBackground(CsNodeObj& kNode);
// Drops the model and its entries.
void ReleaseBackground(CsNodeObj& kNode);

// The background node of a lobby content and its four steps (the contents of the login, second-password and
// server-selection screens derive from it).
class cBackgroundOwner
{
public:
    void LoadBackground() { Lobby::LoadBackground(m_kBackground); }
    void UpdateBackground(float fTime) { Lobby::UpdateBackground(m_kBackground, fTime); }
    void RenderBackground() { Lobby::RenderBackground(m_kBackground); }
    void ReleaseBackground() { Lobby::ReleaseBackground(m_kBackground); }
    CsNodeObj& GetBackground() { return m_kBackground; }

private:
    CsNodeObj m_kBackground;
};

} // namespace Lobby
