// The relocation's background scene and the game camera it borrows while the pages are open.

#include "client/lobby/CServerRelocateContents.h"

#include "client/lobby/LobbyBackground.h"
#include "client/lobby/RoomCamera.h"
#include "client/map/CsGBCamera.h"

namespace {
constexpr float kSceneFar = 10000.0f;
} // namespace

void CServerRelocateContents::LoadScene()
{
    Lobby::LoadSceneNode(m_kScene, kSceneFile);
    // Fills the two saved distances before the range is narrowed to 0 to 1 below. In the other
    // order the narrowed range would be saved, and Leave would give that back to the world camera.
    Lobby::SetRoomCamera(0.0f, kSceneFar, m_fSavedMinDistance, m_fSavedMaxDistance);
    if (g_pCamera != nullptr)
        g_pCamera->SetDistanceRange(0.0f, 1.0f);
}

void CServerRelocateContents::UpdateScene(float fTime)
{
    if (NiNode* pRoot = m_kScene.GetNode())
        pRoot->Update(fTime);
}

void CServerRelocateContents::RenderScene()
{
    Lobby::RenderBackground(m_kScene);
}

void CServerRelocateContents::Leave()
{
    Reset();
    Lobby::RestoreWorldCamera(m_fSavedMinDistance, m_fSavedMaxDistance);
    Lobby::ReleaseBackground(m_kScene);
    // Reset leaves the item position alone, so it is cleared here.
    m_nItemPos = -1;
}
