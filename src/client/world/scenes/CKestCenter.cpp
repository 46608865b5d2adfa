/*
 * Switches the game from the world to an indoor room and back. Init takes over scene mode, music,
 * windows and camera, loads the room with its two lights and puts a temporary partner on each of
 * two pedestals; Exit hands camera, sound and minimap back to the world and deletes the partners.
 * SetupScene saves the camera distance range and the ambient flag that Exit restores, so Exit must
 * follow a SetupScene. In between, the view switches between room and terminal distance. The
 * models and sprites outlive Exit until ReleaseSprites frees them.
 */
#include "client/world/scenes/CKestCenter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/world/scenes/CKestCenterContents.h"
#include "client/world/scenes/RoomModel.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include "engine/main/scene/NiNode.h"

CKestCenter* g_pKestCenter = nullptr;

namespace {

constexpr const char* kRoomFile = "Data/etcobject/KestCenter/F_KEST_base.nif";
constexpr const char* kTerminalLightFile = "Data/etcobject/KestCenter/C_Gradation_0001.nif";
constexpr const char* kExitLightFile = "Data/etcobject/KestCenter/D_Gradation_0001.nif";
constexpr const char* kRoomMusic = "Enchant_Room.mp3";
constexpr const char* kPedestalNodes[2] = {"Pelko_Box01", "Pelko_Box02"};
// Taken off the height of the box in the room file: a box at z 200 gives a partner at 200 - 100150
// = -99950.
constexpr float kPedestalDrop = 100000.0f + 150.0f;
// The windows the room closes when they are shown: zone map, target, tamer status, channel bar.
constexpr int kClosedWindows[] = {14, 5, 52, 96};

// The room's camera.
const NiPoint3 kRoomPos(0.0f, 0.0f, CKestCenter::kRoomDepth);
const NiPoint3 kRoomTarget(-200.0f, -1400.0f, -99700.0f);
constexpr float kRoomYaw = 0.27f;
constexpr float kRoomPitch = -0.02f;
constexpr float kRoomMinDistance = 300.0f;
// A hair above kRoomDistance, so the room view's 2000 lies inside the range; the terminal view's
// 300 is exactly the minimum.
constexpr float kRoomMaxDistance = 2000.01f;
constexpr float kRoomHeightOffset = 120.0f;
constexpr float kRoomDistance = 2000.0f;
constexpr float kTerminalDistance = 300.0f;
constexpr float kViewYawSpeed = 0.22f;
constexpr float kViewPitchSpeed = 0.02f;

// The world camera the scene leaves behind.
constexpr float kWorldDistance = 1000.0f;
constexpr float kWorldNear = 1.0f;
constexpr float kWorldFar = 200000.0f;
constexpr float kWorldFOV = 45.0f;
constexpr float kWorldYaw = 3.14159265f;
// A quarter turn down plus 72 degrees, which is -18 degrees; it lies inside the pitch limits
// below, -35 to 70 degrees.
constexpr float kWorldPitch = -1.5707964f + 1.2566371f;
constexpr float kWorldPitchMin = -0.6108652f;
constexpr float kWorldPitchMax = 1.2217305f;
constexpr float kWorldTurnSpeed = 1.5f;
constexpr float kWorldZoomFactor = 1.5f;

} // namespace

CKestCenter::CKestCenter() = default;

CKestCenter::~CKestCenter()
{
    // The contents object is not owned by the scene and may outlive it, so it must not keep a
    // pointer to a destroyed observer.
    if (m_pContents != nullptr)
        m_pContents->RemoveObserver(this);
}

void CKestCenter::Notify(const int& /*nNotifyID*/, ContentsStream& /*kStream*/) {}

bool CKestCenter::BindContents()
{
    IUIContentBase* pContents =
        g_pContentsSystem != nullptr ? g_pContentsSystem->GetContents(CONTENTS_KEST_CENTER) : nullptr;
    // A missing contents system, missing contents and contents of another type all end as null
    // here, so one test answers for the three.
    m_pContents = dynamic_cast<CKestCenterContents*>(pContents);
    return m_pContents != nullptr;
}

void CKestCenter::Init()
{
    SetupScene();
    BuildSprites();
}

void CKestCenter::SetupScene()
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    // Has to be read before the room sets its own range further down. A second SetupScene without
    // an Exit in between would save the room's range and the silenced ambient flag as if they were
    // the world's.
    kCamera.GetCameraDistanceRange(m_fSavedMinDistance, m_fSavedMaxDistance);
    if (g_pResist != nullptr) {
        m_bSavedAmbient = g_pResist->m_Global.bAmbient;
        // Changed in the shared settings themselves, so the player's choice survives only in
        // m_bSavedAmbient until Exit writes it back.
        g_pResist->m_Global.bAmbient = 0;
    }
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->StopAllSounds();
    g_nSceneMode = kSceneMode;
    g_bCharSound = 0;
    FadeToMusic(kRoomMusic);

    IWorldHost& kHooks = GetWorldHost();
    kHooks.SetMiniMapArrow(false);
    kHooks.RefreshSmallMap();
    if (g_pGameIF != nullptr)
        for (int nType : kClosedWindows)
            if (g_pGameIF->IsShowWindow(nType))
                g_pGameIF->CloseWindow(nType);

    m_nState = STATE_ROOM;
    StopPlayerCharacters();

    // When a model is missing, the scene mode, music and closed windows are already the room's, so
    // Exit is still needed to undo them; the camera and the pedestals have not been touched.
    if (!LoadRoom())
        return;

    kCamera.SetCameraTarget(kRoomTarget);
    kCamera.SetCameraRotation(kRoomYaw, kRoomPitch);
    kCamera.SetCameraDistanceRange(kRoomMinDistance, kRoomMaxDistance);
    kCamera.SetCameraHeightOffset(kRoomHeightOffset);
    kCamera.SetCameraCurrentDistance(kRoomDistance);
    kCamera.UpdateCameraNode();
    SetRoomView();

    // Both partners take the first pedestal's scale (the second's own when the first is missing).
    float fScale = 0.0f;
    for (int i = 0; i < 2; ++i)
        PlacePedestal(i, kPedestalNodes[i], fScale);
}

// Stops at the first model that fails and keeps those already loaded; ReleaseSprites copes with
// any mix of loaded and missing ones.
bool CKestCenter::LoadRoom()
{
    m_pRoom = LoadRoomModel(kRoomFile, kRoomPos);
    if (m_pRoom == nullptr)
        return false;
    UI::ICameraView& kCamera = UI::GetCameraView();
    m_pTerminalLight = LoadRoomModel(kTerminalLightFile, kRoomPos);
    if (m_pTerminalLight == nullptr)
        return false;
    kCamera.SetMaterialColor(m_pTerminalLight->GetRoot(), 1.0f, 1.0f, 1.0f);
    m_pExitLight = LoadRoomModel(kExitLightFile, kRoomPos);
    if (m_pExitLight == nullptr)
        return false;
    kCamera.SetMaterialColor(m_pExitLight->GetRoot(), 1.0f, 1.0f, 1.0f);
    return true;
}

void CKestCenter::PlacePedestal(int nIndex, const char* szNode, float& fScale)
{
    NiNode* pRoot = m_pRoom != nullptr ? m_pRoom->GetRoot() : nullptr;
    NiAVObject* pBox = pRoot != nullptr ? pRoot->FindByName(szNode) : nullptr;
    // A room without the pedestal leaves it empty.
    if (pBox == nullptr)
        return;
    NiPoint3 kPos = pBox->GetTranslate();
    kPos.z -= kPedestalDrop;
    CsC_AvObject* pPartner = GetCharacters().AddTempPartner(kPos);
    if (pPartner == nullptr)
        return;
    if (fScale == 0.0f) {
        // Fits the partner to the box's bounding sphere: a radius of 100 gives a size of 200, and
        // a model of size 50 at scale 2 has a body of 100, so the scale becomes 2. A body of 0
        // would divide by zero and takes scale 1 instead.
        const float fSize = 2.0f * pBox->GetWorldBound().GetRadius();
        const float fBody = pPartner->m_fModelSize * pPartner->GetScale();
        fScale = fBody != 0.0f ? fSize / fBody : 1.0f;
    }
    pPartner->SetScale(fScale, true);
    pPartner->SetAnimation(kPedestalAni, 1.0f);
    // Remembered so that Exit can delete the partner; on the early returns above the entry keeps
    // its old value.
    m_apPedestal[nIndex] = pPartner;
}

void CKestCenter::SetRoomView()
{
    m_fYawSpeed = kViewYawSpeed;
    m_fPitchSpeed = kViewPitchSpeed;
    m_fTargetDistance = kRoomDistance;
    UI::GetCameraView().SetCameraDistance(m_fTargetDistance);
}

void CKestCenter::SetTerminalView()
{
    m_fYawSpeed = kViewYawSpeed;
    m_fPitchSpeed = kViewPitchSpeed;
    m_fTargetDistance = kTerminalDistance;
    UI::GetCameraView().SetCameraDistance(m_fTargetDistance);
}

void CKestCenter::CloseBags()
{
    if (g_pGameIF == nullptr)
        return;
    const int nBags = UI::GetInterfaceHost().GetBagCount();
    // Each bag has an inventory window of its own, told apart by the index.
    for (int i = 0; i < nBags; ++i)
        g_pGameIF->CloseWindow(WT_INVENTORY, i);
}

void CKestCenter::ReturnToRoom()
{
    m_nState = STATE_ROOM;
    // The room view is set once even without a bag to close.
    SetRoomView();
    CloseBags();
}

void CKestCenter::Exit()
{
    g_nSceneMode = 0;
    UI::ICameraView& kCamera = UI::GetCameraView();
    UI::ICameraView::sCAMERA_RESET kReset;
    kReset.fDistance = kWorldDistance;
    kReset.fNear = kWorldNear;
    kReset.fFar = kWorldFar;
    kReset.fFOV = kWorldFOV;
    // The values filled in here cover position, lens and angles; the distance range, pitch limits
    // and speeds are set by the separate calls after the reset.
    kReset.kTarget = m_kDefaultPoint;
    kReset.fYaw = kWorldYaw;
    kReset.fPitch = kWorldPitch;
    kCamera.ResetCamera(kReset);
    kCamera.SetCameraDistanceRange(m_fSavedMinDistance, m_fSavedMaxDistance);
    kCamera.SetCameraPitchLimit(kWorldPitchMin, kWorldPitchMax);
    kCamera.SetCameraSpeeds(kWorldTurnSpeed, kWorldZoomFactor);

    ICharacters& kSeam = GetCharacters();
    if (g_pResist != nullptr) {
        g_pResist->m_Global.bAmbient = m_bSavedAmbient;
        // The character sound flag was not saved on entry. It is taken from the voice setting
        // instead, so a change made during the visit counts; without settings it stays off.
        g_bCharSound = g_pResist->m_Global.bVoice;
    }
    FadeToMusic(kSeam.GetRegionMusic());

    kSeam.ShowPartnerLevelEffect();
    // Taken by reference, so that the null below lands in the member array and no pointer to a
    // deleted partner remains.
    for (CsC_AvObject*& pPedestal : m_apPedestal) {
        kSeam.DeleteTempCharacter(pPedestal);
        pPedestal = nullptr;
    }

    IWorldHost& kHooks = GetWorldHost();
    kHooks.SetMiniMapArrow(true);
    FadeToMusic(kSeam.GetPositionMusic());
    kHooks.RefreshSmallMap();
}

void CKestCenter::ReleaseSprites()
{
    // The list holds the members' addresses, because the reset has to empty the members
    // themselves. Each holder is cleared before it is destroyed, and a second call finds only
    // nulls and does nothing.
    for (std::unique_ptr<CsC_NodeHolder>* pHolder : {&m_pRoom, &m_pTerminalLight, &m_pExitLight}) {
        if (*pHolder != nullptr)
            (*pHolder)->Clear();
        pHolder->reset();
    }
    for (std::unique_ptr<cSprite>* pSprite :
         {&m_pNumerals, &m_pTopPanel, &m_pBottomPanel, &m_pSuccessStill, &m_pFailStill}) {
        // Delete runs while the sprite object still exists; the reset then frees the object
        // itself.
        if (*pSprite != nullptr)
            (*pSprite)->Delete();
        pSprite->reset();
    }
    for (std::unique_ptr<cSpriteAni>& pAni : m_apAni)
        pAni.reset();
}
