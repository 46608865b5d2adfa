// The seal master window's card view: the seal's card model read and textured, animated, drawn through
// slot camera 9 into a screen-sized target, and closed by the next left release.
#include "client/windows/character/cZavoViruzi.h"

#include "client/map/CGeometry.h"
#include "client/map/CsNodeObj.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cRenderTex.h"
#include "client/world/characters/CNpcMng.h"

#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiTimeController.h"

#include <string>

namespace {

constexpr int kCardCamera = 9;
constexpr float kCardYaw = 3.14f;
constexpr float kCardPitch = 0.0f;
constexpr float kCardDistance = 1000.0f;
constexpr const char* kShowSound = "System\\ZavoViruzi.wav";

// The named parts of the card model and the texture each one takes.
enum eCARD_PART : int { PART_FACE = 0, PART_NATURE, PART_ATTRIBUTE, PART_CREATURE, PART_COUNT };
// Indexed by eCARD_PART, so the order must follow the enum. The names are searched for in the
// loaded model and must match its node names.
constexpr const char* kPartNames[PART_COUNT] = {"zavoviruzi_bg", "zavoviruzi_elemental", "zavoviruzi_type",
                                                "zavoviruzi_monster"};

// The creature picture is the default case, so a part added to the enum would get that picture
// until it has a case of its own.
std::string PartTexture(const cZavoViruziContents& kContents, int nPart, int32_t nSealID)
{
    switch (nPart) {
    case PART_FACE:
        return kContents.GetPlateTexturePath(nSealID);
    case PART_NATURE:
        return kContents.GetNatureIconPath(nSealID);
    case PART_ATTRIBUTE:
        return kContents.GetAttributeIconPath(nSealID);
    default:
        return kContents.GetCreaturePicturePath(nSealID);
    }
}

} // namespace

NiNode* cZavoViruzi::GetCardModel() const
{
    // The holder is used untested here and in the methods below, so it must exist whenever they
    // run; only the node in it may be null.
    return m_pCardNode->GetNode();
}

void cZavoViruzi::OnCardClick(UI::UIEventMng*, void* pArgument)
{
    const auto* pItem = static_cast<const cGridListBoxItem*>(pArgument);
    const auto* pData = pItem != nullptr ? dynamic_cast<const sSealGridData*>(pItem->GetUserData()) : nullptr;
    // A card with count 0 has no grade and so no view to open.
    if (pData != nullptr && pData->nCount > 0)
        ShowCardView(pData->nSealID);
}

// Reads the model first and replaces the old one only once a root node is found, so a failed load
// leaves the current view as it was. Then come the animation start, the textures, the target and
// finally the flag and sound.
void cZavoViruzi::ShowCardView(int32_t nSealID)
{
    if (m_kContents == nullptr)
        return;
    const std::string strModel = m_kContents->GetCardModelPath(nSealID);
    NifStream kStream;
    if (strModel.empty() || !kStream.LoadFile(strModel.c_str()))
        return;
    NiNode* pRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (pRoot == nullptr)
        return;

    m_pCardNode->Release();
    m_pCardNode->SetNode(pRoot, CGeometry::DATA, false);
    // The controllers start at 0 and m_fCardTime is reset with them, so UpdateCardView counts from
    // the same zero.
    pRoot->ApplyToControllersRecursive(&NiTimeController::Start, 0.0f);
    pRoot->RefreshEffectState();
    pRoot->Update(0.0f);
    m_fCardTime = 0.0f;

    for (int nPart = 0; nPart < PART_COUNT; ++nPart) {
        NiAVObject* pPart = pRoot->FindByName(NiSharedString(kPartNames[nPart]));
        auto* pProperty = pPart != nullptr ? static_cast<NiTexturingProperty*>(
                                                 pPart->GetPropertyByType(NiProperty::TYPE_TEXTURING))
                                           : nullptr;
        // A model without this part, or a part without a texturing property, is passed over and
        // the others are still textured.
        if (pProperty == nullptr)
            continue;
        const std::string strTexture = PartTexture(*m_kContents, nPart, nSealID);
        // A seal without the picture keeps the model's own.
        if (strTexture.empty())
            continue;
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromFile(strTexture.c_str());
        // A file that cannot be loaded also leaves the model's own texture in place.
        if (spTexture)
            pProperty->SetFirstMapTexture(spTexture);
    }

    m_pCardTarget = std::make_unique<cRenderTex>();
    // Without a target RenderCardView returns at once, yet the view still counts as open and the
    // next left release closes it.
    if (!m_pCardTarget->Init(g_nScreenWidth, g_nScreenHeight, nullptr))
        m_pCardTarget.reset();

    m_bCardView = 1;
    PlayInterfaceSoundFile(kShowSound);
}

void cZavoViruzi::UpdateCardView(float fElapsed)
{
    NiNode* pRoot = m_pCardNode->GetNode();
    if (pRoot == nullptr)
        return;
    m_fCardTime += fElapsed;
    // Update takes the total time, not the step: three calls with 0.1 pass 0.1, 0.2 and 0.3.
    pRoot->Update(m_fCardTime);
}

// Draws the model into the card target and not straight to the screen. It does nothing unless
// target, renderer and model are all present, so it may be called after CloseCardView.
void cZavoViruzi::RenderCardView()
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (m_pCardTarget == nullptr || pRenderer == nullptr || m_pCardNode->GetNode() == nullptr)
        return;
    // The renderer keeps the frame the view opens when none is open.
    if (pRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME)
        pRenderer->BeginFrame();
    UI::ICameraView& kCamera = UI::GetCameraView();
    CsGBSubCamera* pCamera = kCamera.GetSubCamera(kCardCamera);
    m_pCardTarget->BeginRender();
    // Slot camera 9 looks at the origin, where the card model stands.
    UI::sSUB_CAMERA_PLACEMENT kPlacement;
    kPlacement.fYaw = kCardYaw;
    kPlacement.fPitch = kCardPitch;
    kPlacement.fDistance = kCardDistance;
    kPlacement.fAspectWidth = static_cast<float>(g_nScreenWidth);
    kPlacement.fAspectHeight = static_cast<float>(g_nScreenHeight);
    // The renderer must have the placed camera's data before the model is drawn. If placing fails
    // the drawing is skipped, but EndRender still runs to match BeginRender.
    if (NiCamera* pPlaced = kCamera.PlaceSubCamera(pCamera, kPlacement)) {
        pRenderer->SetCameraData(pPlaced->GetWorldLocation(), pPlaced->GetWorldDirection(),
                                 pPlaced->GetWorldUpVector(), pPlaced->GetWorldRightVector(),
                                 pPlaced->GetViewFrustum(), pPlaced->GetViewPort());
        m_pCardNode->RenderSorted();
    }
    m_pCardTarget->EndRender(pCamera, 0, 0);
}

// Returns 1 on both paths, so the result does not tell whether the view was closed.
int cZavoViruzi::UpdateCardViewMouse()
{
    if (g_pCursor == nullptr || g_pCursor->GetButtonState() != CCursor::PRIMARY_UP)
        return 1;
    CloseCardView();
    return 1;
}

// Drops the model, the target and the NPC manager's target before clearing the flag. The update
// and render methods test for the node and so do nothing afterwards.
void cZavoViruzi::CloseCardView()
{
    m_pCardNode->Release();
    m_pCardTarget.reset();
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->ReleaseTarget();
    m_bCardView = 0;
}
