// The avatar preview's tamer: taken from the tamer pool and dressed as the player was when the shop
// opened, aimed at by slot camera 3, updated and drawn into the render texture, turned by the rotate
// buttons and handed to the loader's delete path at release.
#include "client/windows/commerce/NewCashshopEquipViewer.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/network/cNetwork.h"
#include "client/ui/cRenderTex.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"

namespace {

constexpr char kBackground[] = "Cash\\NewCashShop\\Store_bg_char.tga";
constexpr uint32_t kAvatarLoadFlags = 0x1111; // as the character manager loads its tamers
constexpr uint32_t kAvatarIndex = 0;
// The background the texture is cleared to, and all three buffers cleared.
const NiColorRGBA kClearColour(1.0f, 1.0f, 1.0f, 0.0f);
constexpr uint32_t kClearAll = 7;

// The table id of the tamer the player controls; 0 without one.
uint32_t PlayerTamerType()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    return pTamer != nullptr ? pTamer->GetModelID() : 0;
}

} // namespace

void NewCashshopEquipViewer::CreateRenderTex()
{
    m_pRenderTex = std::make_unique<cRenderTex>();
    if (!m_pRenderTex->Init(kWidth, kHeight, kBackground))
        m_pRenderTex.reset();
}

void NewCashshopEquipViewer::CreateAvatar()
{
    // The avatar stays out of the character manager's tables: nothing of the world finds or updates it.
    m_pAvatar = TakePooled<CTamer>(CHAR_CLASS_TAMER);
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kAvatarLoadFlags, kAvatarLoadFlags);
    m_pAvatar->InitTamer(kAvatarIndex, PlayerTamerType(), 0.0f, 0.0f, 0.0f, 0.0f, L"", &kCreate, 0);
}

void NewCashshopEquipViewer::ApplyWornParts()
{
    std::array<sCashEquipPart, NewCashshopContents::kEquipSlots> akParts{};
    if (m_kModel != nullptr) {
        for (const auto& [nSlot, kPart] : m_kModel->GetCurrentEquip()) {
            if (nSlot >= 0 && nSlot < NewCashshopContents::kEquipSlots)
                akParts[static_cast<size_t>(nSlot)] = {kPart.nItemID, nSlot, kPart.nTime};
        }
    }
    // By position: a slot without a worn part holds the empty record, whose own slot field says 0.
    for (size_t i = 0; i < akParts.size(); ++i)
        SetPartIcon(static_cast<int>(i), akParts[i].nItemID);
    if (m_pAvatar == nullptr)
        return;
    // The avatar takes slots 0-11 at once; the device slot (12) is an icon only.
    CTamer::PartSet kSet;
    for (int i = 0; i < kAvatarSlots; ++i) {
        const sCashEquipPart& kPart = akParts[static_cast<size_t>(i)];
        kSet[static_cast<size_t>(i)] = {static_cast<uint32_t>(kPart.nItemID), i, kPart.nTime};
    }
    m_pAvatar->SetParts(kSet, true);
}

void NewCashshopEquipViewer::AimCamera()
{
    if (m_pAvatar == nullptr)
        return;
    m_kAim = {};
    m_kAim.kTarget = m_pAvatar->GetPos();
    m_kAim.bLookAlong = true;
    m_kAim.kLookDir = -m_pAvatar->GetDir();
    m_kAim.fDistance = kCameraDistance;
    m_kAim.fAspectWidth = static_cast<float>(kWidth);
    m_kAim.fAspectHeight = static_cast<float>(kHeight);
    UI::ICameraView& kView = UI::GetCameraView();
    kView.PlaceSubCamera(kView.GetSubCamera(kPreviewCamera), m_kAim);
}

void NewCashshopEquipViewer::Turn(float fStep)
{
    m_fAngle += fStep;
    m_kAim.bLookAlong = false;
    m_kAim.fYaw = m_fAngle;
    m_kAim.fPitch = 0.0f;
    if (m_pAvatar != nullptr)
        m_kAim.kTarget = m_pAvatar->GetPos();
    UI::ICameraView& kView = UI::GetCameraView();
    NiCamera* pCamera = kView.PlaceSubCamera(kView.GetSubCamera(kPreviewCamera), m_kAim);
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pCamera != nullptr && pRenderer != nullptr)
        pRenderer->SetCameraData(pCamera->GetWorldLocation(), pCamera->GetWorldDirection(),
                                 pCamera->GetWorldUpVector(), pCamera->GetWorldRightVector(),
                                 pCamera->GetViewFrustum(), pCamera->GetViewPort());
}

void NewCashshopEquipViewer::SetPart(int nSlot, int nItemID)
{
    if (m_pAvatar != nullptr && nSlot >= 0 && nSlot < kAvatarSlots) {
        const int nTime = net::g_pGame != nullptr ? net::GetGameServerTime() + kPartTimeOffset : kPartTimeOffset;
        m_pAvatar->ChangePart({static_cast<uint32_t>(nItemID), nSlot, nTime}, false);
    }
    SetPartIcon(nSlot, nItemID);
}

// ---------------------------------------------------------------- frame

void NewCashshopEquipViewer::UpdateScript(float fElapsed)
{
    cScriptUI::UpdateScript(fElapsed);
    UpdateAvatar(fElapsed);
}

void NewCashshopEquipViewer::UpdateAvatar(float fElapsed)
{
    if (m_pAvatar == nullptr)
        return;
    m_pAvatar->Update(fElapsed);
    // Seen by the world camera, the avatar's own update has advanced its node already.
    if (!m_pAvatar->IsLoaded() || m_pAvatar->m_bVisible != 0)
        return;
    NiNode* pRoot = m_pAvatar->GetRoot();
    CsC_NodeHolder* pHolder = m_pAvatar->GetNodeHolder();
    const CsC_AniProp* pAni = m_pAvatar->GetAniProp();
    if (pRoot == nullptr || pHolder == nullptr || pAni == nullptr)
        return;
    m_pAvatar->AdvanceAnimation();
    pHolder->ApplyOptionFlags(pRoot, m_pAvatar->m_dwModelOption, pAni->GetAniTime());
}

void NewCashshopEquipViewer::RenderScript()
{
    if (IsVisible())
        RenderAvatar();
    cScriptUI::RenderScript();
}

void NewCashshopEquipViewer::RenderAvatar()
{
    if (m_pRenderTex == nullptr || GetRoot() == nullptr)
        return;
    CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kPreviewCamera);
    m_pRenderTex->BeginRenderColor(kClearColour, kClearAll);
    // Until the avatar has loaded only the background is drawn.
    m_pRenderTex->RenderObjectCentre(pCamera, m_pAvatar, kCameraDistance, &m_kAim);
    const CsPoint kAt = GetRoot()->GetClient();
    m_pRenderTex->EndRender(pCamera, kAt.x, kAt.y);
}

void NewCashshopEquipViewer::ResetDeviceScript()
{
    cScriptUI::ResetDeviceScript();
    if (m_pRenderTex != nullptr && m_pRenderTex->GetDisplay() != nullptr)
        m_pRenderTex->GetDisplay()->ResetDevice();
}

// ---------------------------------------------------------------- end

void NewCashshopEquipViewer::Release()
{
    // Never deleted here: its model may still be loading on the loader's thread.
    if (m_pAvatar != nullptr)
        QueueObjectDelete(m_pAvatar);
    m_pAvatar = nullptr;
    m_pRenderTex.reset();
}

void NewCashshopEquipViewer::Clear()
{
    m_kParts.clear();
    Release();
}
