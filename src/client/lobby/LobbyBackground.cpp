/*
 * Loads a scene file into a caller's node object, starts its looping controllers and then updates,
 * draws and releases it. LoadBackground sets the camera and goes through LoadSceneNode to
 * ReplaceSceneNode, which does the loading; the update and draw steps do nothing while the node is
 * empty.
 */
#include "client/lobby/LobbyBackground.h"

#include "client/lobby/RoomCamera.h"
#include "client/map/CGeometry.h"
#include "client/map/CsNodeObj.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiTimeController.h"

namespace Lobby {

namespace {

constexpr uint32_t kOptionBillboards = 1;

} // namespace

void LoadBackground(CsNodeObj& kNode)
{
    ViewRoom(kBackgroundCameraDistance, kBackgroundCameraFar);
    LoadSceneNode(kNode, kBackgroundFile);
}

void LoadSceneNode(CsNodeObj& kNode, const char* szFile)
{
    // ReplaceSceneNode keeps the old scene on failure; releasing it here makes this variant end
    // empty instead.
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
    // Released only once the new root is known to exist, so a failed load leaves the old scene in
    // place.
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
