// CDataTradeCenter's life: binding, the room and its highlights, the room camera, what the scene takes from
// the game when it starts and gives back when it goes, and the music of the player's area.
#include "client/windows/event/datatrade/CDataTradeCenter.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/AreaMusic.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/world/ICharacters.h"
#include "client/world/scenes/RoomModel.h"

#include "engine/main/scene/NiNode.h"

namespace {

constexpr const char* kRoomFile = "Data/etcobject/KestCenter/F_KEST_base.nif";
// Left platform, right platform, exit: the order the highlights load in.
constexpr const char* kLightFiles[] = {"Data/etcobject/KestCenter/E_Gradation_0001.nif",
                                       "Data/etcobject/KestCenter/E_Gradation_0002.nif",
                                       "Data/etcobject/KestCenter/D_Gradation_0001.nif"};
constexpr const char* kRoomMusic = "Enchant_Room.mp3";

// The room's camera.
const NiPoint3 kRoomTarget(0.0f, -1400.0f, -99700.0f);
constexpr float kRoomHeightOffset = 120.0f;
constexpr float kRoomHeading = 0.27f;
constexpr float kRoomPitch = -0.02f;
constexpr float kRoomMinDistance = 300.0f;
// Just above kOverviewDistance (2000), so the overview lies inside the range; the lower limit
// equals kCloseDistance.
constexpr float kRoomMaxDistance = 2000.01f;
constexpr float kHeadingRate = 0.27f;
constexpr float kPitchRate = 0.02f;

// The world camera the scene leaves behind.
constexpr float kPi = 3.14159265358979f;
// 72 degrees minus 90: about -0.314 radians, or -18 degrees, inside the limits of -35 and 70
// degrees below.
constexpr float kWorldPitch = 1.2566371f - kPi / 2.0f;
constexpr float kWorldPitchMin = -0.61086524f;
constexpr float kWorldPitchMax = 1.2217305f;

// The display models' creation record: property flags and load option (the geometry option is the
// current one).
constexpr uint32_t kModelProps = 0x1001;
constexpr uint32_t kModelLoad = 0x110;

} // namespace

CDataTradeCenter::CDataTradeCenter()
    : m_kContents(this, {DataTradeContents::DT_NOTIFY_RESET, DataTradeContents::DT_NOTIFY_EXCHANGE_START,
                         DataTradeContents::DT_NOTIFY_LEFT_SET, DataTradeContents::DT_NOTIFY_RIGHT_SET,
                         DataTradeContents::DT_NOTIFY_LEFT_CLEAR, DataTradeContents::DT_NOTIFY_RIGHT_CLEAR}),
      m_adwLoadOptions{kModelProps, kModelLoad, static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption())}
{
    Reset();
}

// Undoes Init, but also runs for a scene that was never started or whose room failed to load, so
// the holders and the global pointers are checked before use.
CDataTradeCenter::~CDataTradeCenter()
{
    g_nSceneMode = 0;
    UI::ICameraView& kCamera = UI::GetCameraView();
    UI::ICameraView::sCAMERA_RESET kReset;
    kReset.fDistance = 1000.0f;
    kReset.fNear = 1.0f;
    kReset.fFar = 200000.0f;
    kReset.fFOV = 45.0f;
    kReset.kTarget = NiPoint3(0.0f, 0.0f, 0.0f);
    kReset.fYaw = kPi;
    kReset.fPitch = kWorldPitch;
    kCamera.ResetCamera(kReset);
    // A scene that never started saved nothing: the game's range and ambient option stay as they are.
    if (m_bSaved)
        kCamera.SetCameraDistanceRange(m_fSavedMinDistance, m_fSavedMaxDistance);
    kCamera.SetCameraPitchLimit(kWorldPitchMin, kWorldPitchMax);

    ICharacters& kCharacters = GetCharacters();
    if (g_pResist != nullptr) {
        if (m_bSaved)
            g_pResist->m_Global.bAmbient = m_bSavedAmbient;
        // Taken from the voice option rather than from a saved value, so a change made to it while
        // the room was open takes effect.
        g_bCharSound = g_pResist->m_Global.bVoice;
    }
    FadeToMusic(kCharacters.GetRegionMusic());
    kCharacters.ShowPartnerLevelEffect();

    RemoveCentre();
    RemoveSide(SIDE_LEFT);
    RemoveSide(SIDE_RIGHT);
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(EventContents::EVENT_EXP_ICON_SHOW, nullptr);
    FadeToMusic(GetPlayerAreaMusic());

    // An open small map is rebuilt only while the player has a tamer; without one the window is
    // closed. The cast leaves a window of another class alone.
    if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_SMALL_MAP)) {
        if (kCharacters.GetPlayerTamer() == nullptr) {
            g_pGameIF->CloseWindow(WT_SMALL_MAP);
        } else if (auto* pSmallMap = dynamic_cast<cSmallMap*>(g_pGameIF->GetWindow(WT_SMALL_MAP))) {
            pSmallMap->Build();
        }
    }

    // Any of the four may be null when LoadRoom stopped early. Clear runs while the holder still
    // exists, then reset frees it.
    for (std::unique_ptr<CsC_NodeHolder>* pHolder : {&m_pRoom, &m_apLight[0], &m_apLight[1], &m_apLight[2]}) {
        if (*pHolder != nullptr)
            (*pHolder)->Clear();
        pHolder->reset();
    }
    m_kContents.Unbind();
}

bool CDataTradeCenter::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CDataTradeCenter::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case DataTradeContents::DT_NOTIFY_RESET:
        Reset();
        break;
    case DataTradeContents::DT_NOTIFY_EXCHANGE_START:
        StartExchangeEffect();
        break;
    case DataTradeContents::DT_NOTIFY_LEFT_SET:
    case DataTradeContents::DT_NOTIFY_RIGHT_SET: {
        int32_t nCreatureID = 0;
        // Rewinds so that the id is read from the start, wherever the position was left.
        kStream.SetReadPos(0);
        kStream.ReadInt(nCreatureID);
        ShowSideModel(nNotifyID == DataTradeContents::DT_NOTIFY_LEFT_SET ? SIDE_LEFT : SIDE_RIGHT, nCreatureID);
        break;
    }
    case DataTradeContents::DT_NOTIFY_LEFT_CLEAR:
        // Clearing a side goes through FailSide, which keeps the model for its fail effect and a
        // timed removal; Reset removes it at once.
        FailSide(SIDE_LEFT);
        break;
    case DataTradeContents::DT_NOTIFY_RIGHT_CLEAR:
        FailSide(SIDE_RIGHT);
        break;
    default:
        break;
    }
}

// Saves the game's settings, then takes over sound, music and camera. If the room fails to load it
// returns early: the scene mode, the mute and the room music stay in force until the destructor,
// while the room camera is not set and the hide event is not fired.
void CDataTradeCenter::Init()
{
    // Forgets the pointers without removing models, so Init must run while no side model exists,
    // as after construction.
    m_apSide = {};
    g_nSceneMode = kSceneMode;

    UI::ICameraView& kCamera = UI::GetCameraView();
    kCamera.GetCameraDistanceRange(m_fSavedMinDistance, m_fSavedMaxDistance);
    if (g_pResist != nullptr) {
        m_bSavedAmbient = g_pResist->m_Global.bAmbient;
        g_pResist->m_Global.bAmbient = 0;
    }
    // Set before LoadRoom, so the destructor gives the settings back even when loading fails.
    m_bSaved = true;
    g_bCharSound = 0;
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->StopAllSounds();
    FadeToMusic(kRoomMusic);
    StopPlayerCharacters();

    if (!LoadRoom())
        return;

    kCamera.SetCameraHeightOffset(kRoomHeightOffset);
    kCamera.SetCameraTarget(kRoomTarget);
    kCamera.SetCameraRotation(kRoomHeading, kRoomPitch);
    kCamera.SetCameraDistanceRange(kRoomMinDistance, kRoomMaxDistance);
    // Current and target distance are both 2000, so the view starts on the overview with nothing
    // to ease.
    kCamera.SetCameraCurrentDistance(kOverviewDistance);
    SetOverviewCamera();

    m_nHover = HOVER_NONE;
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(EventContents::EVENT_EXP_ICON_HIDE, nullptr);
}

// A holder without a root is returned as it is, so a non-null result does not promise a root node.
std::unique_ptr<CsC_NodeHolder> CDataTradeCenter::LoadAnimated(const char* szFile) const
{
    std::unique_ptr<CsC_NodeHolder> pHolder = LoadRoomModel(szFile, m_kRoomPos);
    NiNode* pRoot = pHolder != nullptr ? pHolder->GetRoot() : nullptr;
    if (pRoot == nullptr)
        return pHolder;
    // Its animations run from now on; it stands as at their start.
    UI::GetCameraView().StartTimeControllers(pRoot, static_cast<float>(CsC_GetWorld().GetGameTime()));
    pRoot->Update(0.0f);
    return pHolder;
}

// Stops at the first file that fails; what was loaded before stays in its holder for the
// destructor. The loop index pairs kLightFiles with eLIGHT, so both must keep the same order.
bool CDataTradeCenter::LoadRoom()
{
    m_pRoom = LoadAnimated(kRoomFile);
    if (m_pRoom == nullptr)
        return false;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        m_apLight[static_cast<size_t>(i)] = LoadAnimated(kLightFiles[i]);
        CsC_NodeHolder* pLight = m_apLight[static_cast<size_t>(i)].get();
        if (pLight == nullptr)
            return false;
        UI::GetCameraView().SetMaterialColor(pLight->GetRoot(), 1.0f, 1.0f, 1.0f);
    }
    return true;
}

void CDataTradeCenter::Reset()
{
    // The timers go along with the models: a pending one left running would later remove a model
    // newly placed on that side.
    m_abRemoval = {};
    m_afRemovalTime = {};
    RemoveCentre();
    RemoveSide(SIDE_LEFT);
    RemoveSide(SIDE_RIGHT);
    SetOverviewCamera();
}

void CDataTradeCenter::SetOverviewCamera()
{
    AimCamera(kOverviewDistance);
}

void CDataTradeCenter::SetCloseCamera()
{
    AimCamera(kCloseDistance);
}

// Sets the goal and refills both sweep rates, so each change of view starts from the same rates
// whatever the last sweep left.
void CDataTradeCenter::AimCamera(float fDistance)
{
    m_fTargetDistance = fDistance;
    m_fHeadingRate = kHeadingRate;
    m_fPitchRate = kPitchRate;
    UI::GetCameraView().SetCameraDistance(fDistance);
}

NiAVObject* CDataTradeCenter::FindRoomObject(const char* szName) const
{
    NiNode* pRoot = m_pRoom != nullptr ? m_pRoom->GetRoot() : nullptr;
    return pRoot != nullptr ? pRoot->FindByName(szName) : nullptr;
}

// Adds only the object's own translation to the room position: a local z of 20 gives -99980.
// Offsets or rotations of parent nodes are not counted, so it suits objects placed directly in
// room coordinates.
NiPoint3 CDataTradeCenter::BoxPosition(const char* szName) const
{
    const NiAVObject* pBox = FindRoomObject(szName);
    return pBox != nullptr ? m_kRoomPos + pBox->GetTranslate() : m_kRoomPos;
}

// The diameter of the bounding sphere: a radius of 165 gives 330, the same as the default.
float CDataTradeCenter::BoxSize(const char* szName) const
{
    const NiAVObject* pBox = FindRoomObject(szName);
    return pBox != nullptr ? 2.0f * pBox->GetWorldBound().GetRadius() : kDefaultBoxSize;
}

// Only x and y are handed on, so height plays no part. Without a tamer null is passed instead of a
// position that was never found, which leaves the lookup the map id alone.
const char* CDataTradeCenter::GetPlayerAreaMusic()
{
    NiPoint3 kPos;
    const bool bTamer = GetCharacters().GetMyTamerPos(kPos);
    const float afPoint[] = {kPos.x, kPos.y};
    return FindAreaMusic(static_cast<int32_t>(CsC_GetWorld().GetMapID()), bTamer ? afPoint : nullptr);
}
