#include "client/lobby/LobbyBackground.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsNodeObj.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiTimeController.h"

namespace Lobby {

namespace {

constexpr uint32_t kOptionBillboards = 1;

void ResetCamera()
{
    if (g_pCamera == nullptr)
        return;
    sCAMERA_SETUP kSetup;
    kSetup.s_fDist = kBackgroundCameraDistance;
    kSetup.s_fNear = 1.0f;
    kSetup.s_fFar = kBackgroundCameraFar;
    kSetup.s_fFOV = 45.0f;
    kSetup.s_fTargetX = kSetup.s_fTargetY = kSetup.s_fTargetZ = 0.0f;
    kSetup.s_fYaw = 0.0f;
    kSetup.s_fPitch = 0.0f;
    g_pCamera->Reset(&kSetup); // also turns both limits off
    g_pCamera->m_fHeightOffset = 0.0f;
    if (NiNode* pTarget = g_pCamera->GetTargetNode())
        pTarget->Update(0.0f);
}

} // namespace

void LoadBackground(CsNodeObj& kNode)
{
    ResetCamera();
    LoadSceneNode(kNode, kBackgroundFile);
}

void LoadSceneNode(CsNodeObj& kNode, const char* szFile)
{
    if (ReplaceSceneNode(kNode, szFile) == nullptr)
        kNode.Release();
}

NiNode* ReplaceSceneNode(CsNodeObj& kNode, const char* szFile)
{
    NifStream kStream;
    if (!kStream.LoadFile(szFile))
        return nullptr;
    NiNode* pRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (pRoot == nullptr)
        return nullptr;
    kNode.Release();
    nsCSGBFUNC::SetTimeControllers(pRoot, 0, NiTimeController::LOOP);
    kNode.SetNode(pRoot, CGeometry::DATA, false);
    pRoot->ApplyToControllersRecursive(&NiTimeController::Start, 0.0f);
    pRoot->RefreshEffectState();
    pRoot->Update(0.0f);
    return pRoot;
}

void UpdateBackground(CsNodeObj& kNode, float fTime)
{
    NiNode* const pRoot = kNode.GetNode();
    if (pRoot == nullptr)
        return;
    pRoot->Update(fTime);
    kNode.ApplyOptionFlags(pRoot, kOptionBillboards, fTime);
}

void RenderBackground(CsNodeObj& kNode)
{
    if (kNode.GetNode() != nullptr)
        kNode.Render();
}

void ReleaseBackground(CsNodeObj& kNode)
{
    kNode.Release();
}

} // namespace Lobby
