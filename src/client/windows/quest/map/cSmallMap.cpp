// The small map's life, its builds, zoom steps and points.
#include "client/windows/quest/map/cSmallMap.h"

#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/ZoneImages.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>

namespace {

// Builds the small map for one map and one scale, and keeps its points up to date. Create and
// StepZoom both end in Build, which destroys the old controls, makes new ones at the same place,
// sets the world-to-image frame and calls UpdatePoints. Scale and window place survive a rebuild;
// pointers to controls do not, so callers must fetch them again afterwards.
constexpr int kButtonSize = 20;
constexpr int kButtonSound = 3;
constexpr float kButtonAlpha = 0.7f;
constexpr int kTargetBox = 18;
constexpr int kTargetTooltipRise = 13;
constexpr int kTargetFontSize = 7;
constexpr int kRegionMarker = 10;

cButton* Translucent(cButton* pButton)
{
    pButton->SetAlpha(kButtonAlpha);
    return pButton;
}

} // namespace

cSmallMap::cSmallMap() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

cSmallMap::~cSmallMap()
{
    ReleaseMapNpcMarks(m_kMarks);
}

bool cSmallMap::BindContents()
{
    m_pModel = m_kContents.Bind();
    return m_pModel != nullptr;
}

uint32_t cSmallMap::CurrentMapID()
{
    // The terrain manager's map goes first, the terrain root's is the fallback, and 0 means that
    // neither exists.
    if (g_pTerrainMng != nullptr)
        return static_cast<uint32_t>(g_pTerrainMng->GetMapID());
    return g_pTerrainRoot != nullptr ? static_cast<uint32_t>(g_pTerrainRoot->GetMapID()) : 0;
}

int cSmallMap::SideOf(float fScale)
{
    // Truncates: scale 0.7 gives 179.2, so 179, and 1.3 gives 332.8, so 332.
    return static_cast<int>(static_cast<float>(kImageSide) * fScale);
}

int cSmallMap::SwitchXOf(float fScale)
{
    // In double precision: 256 x scale - 44.000001 is 211.999999 at scale 1 (single precision would
    // round the constant to 44 and give 212).
    return static_cast<int>(static_cast<double>(kImageSide) * static_cast<double>(fScale) - 44.000001);
}

void cSmallMap::Create(int)
{
    // Place and scale are set on the first creation only; later calls rebuild with what the player
    // left.
    if (BeginCreate()) {
        SetRootClientDirect(kX, kY);
        m_fScale = 1.0f;
    }
    Build();
}

void cSmallMap::Destroy()
{
    ReleaseMapNpcMarks(m_kMarks);
    // Both were made with the script's root as parent but are owned here, so they go before
    // DeleteScript.
    m_pRegionName.reset();
    m_pRegionMarker.reset();
    DeleteScript();
    // These pointers do not own their controls. They are cleared because UpdatePoints tests them
    // for null, and Build leaves some unset.
    m_pImage = nullptr;
    m_pMove = nullptr;
    m_pClose = nullptr;
    m_pSwitch = nullptr;
    m_pTamerPoint = nullptr;
    m_pTargetPoint = nullptr;
    m_pZoomIn = nullptr;
    m_pZoomOut = nullptr;
}

bool cSmallMap::Close(bool bSound)
{
    // A window that is not enabled reports false and plays no sound.
    if (!IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    Destroy();
    SetShowWindow(false);
    return true;
}

void cSmallMap::CloseInternal()
{
    ResetWindow();
}

void cSmallMap::Build()
{
    Build(CurrentMapID());
}

void cSmallMap::Build(uint32_t nMapID)
{
    // Read before Destroy, so the rebuilt window appears where the old one stood.
    const CsPoint kPlace = GetRootClient();
    Destroy();
    ++m_nBuilds;
    m_nMapID = nMapID;
    const int nSide = SideOf(m_fScale);
    InitScript(nullptr, kPlace.x, kPlace.y, nSide, nSide, true, ANCHOR_NONE, ANCHOR_NONE, false);
    SetShowWindow(true);

    const int nKind = GetZoneKind(nMapID);
    m_bEmptyZone = nKind == kEmptyZoneKind;
    const std::string strImage = GetZoneImagePath(nMapID);
    // Without an image path m_pImage stays null from Destroy, and the other controls are still
    // made.
    if (!strImage.empty())
        m_pImage = AddSprite(0, 0, nSide, nSide, strImage.c_str());
    m_pMove = Translucent(AddButton(1, 1, kButtonSize, kButtonSize, 0, 22, "System\\MoveWindow.tga", UI_SOUND_NONE));
    m_pMove->AddEvent(0, this, &cSmallMap::OnMovePressed);
    // At scale 1 this is 236, so the 20-pixel button ends exactly at the right edge of 256. The
    // switch button starts at 211 and ends at 231, leaving 5 pixels between them.
    m_pClose = Translucent(AddButton(static_cast<int>(static_cast<float>(kImageSide) * m_fScale - 20.0f), 1,
                                     kButtonSize, kButtonSize, 0, 19, "QuestRev\\Quest_X_But.tga", kButtonSound));
    m_pSwitch = Translucent(AddButton(SwitchXOf(m_fScale), 1, kButtonSize, kButtonSize, 0, 20,
                                      "System\\Translate.tga", kButtonSound));
    // In the organisation scene m_pTamerPoint stays null, and UpdatePoints then skips it.
    if (!cMiniMap::IsInOrganisationScene()) {
        m_pTamerPoint = new cMapSprite;
        m_pTamerPoint->Init(GetRoot(), 0, 0, kPointSize, kPointSize, "Map\\SmallMap\\TamerPoint.tga", false, 1.0f,
                            1.0f, 1.0f);
        // Hands the point over to the script, which is why Destroy only clears the pointer.
        AddChildControl(m_pTamerPoint);
    }
    m_pTargetPoint = new cMapSprite;
    m_pTargetPoint->Init(GetRoot(), 0, 0, kPointSize, kPointSize, "Map\\SmallMap\\PosPoint.tga", false, 1.0f, 1.0f,
                         1.0f);
    AddChildControl(m_pTargetPoint);
    m_pZoomIn = Translucent(AddButton(24, 1, kButtonSize, kButtonSize, 33, 33, "MiniMap\\UpScaleBtn.tga", kButtonSound));
    m_pZoomOut =
        Translucent(AddButton(45, 1, kButtonSize, kButtonSize, 33, 33, "MiniMap\\DownScaleBtn.tga", kButtonSound));

    m_pRegionName = MakeOwnedText(GetRoot(), 0, 0, L"", 7, 0.0f, 0.98f, 0.0f, cText::ALIGN_CENTER);
    m_pRegionMarker = MakeOwnedSprite(GetRoot(), 0, 0, kRegionMarker, kRegionMarker, "Map\\Map_Region.tga");

    ReleaseMapNpcMarks(m_kMarks);
    // NPC marks are built for zone kind 0 only; for other kinds the list stays released.
    if (nKind == 0)
        BuildMapNpcMarks(nMapID, m_kMarks, true);
    // Must precede UpdatePoints, which converts world positions through this frame.
    m_kFrame.Set(nMapID, static_cast<float>(kImageSide) * m_fScale);
    UpdatePoints();
}

bool cSmallMap::StepZoom(int nStep)
{
    const float fScale = m_fScale + kScaleStep * static_cast<float>(nStep);
    // The upper limit works through float rounding: 1.0 + 0.3 + 0.3 gives about 1.5999999, just
    // below 1.6f, so that step is accepted and the next, 1.9, is refused. Going out, 0.7 is
    // accepted and 0.4 refused. Writing the sum differently could lose the largest scale.
    if (!(fScale > kScaleLow && fScale < kScaleHigh))
        return false;
    m_fScale = fScale;
    // Control sizes and positions depend on the scale, so all are made again, including the zoom
    // button that may have caused this step.
    Build();
    UpdatePoints();
    return true;
}

CsPoint cSmallMap::WorldToScreen(float x, float y, int nWidth, int nHeight) const
{
    const CsPoint kPoint = m_kFrame.WorldToImage(x, y, nWidth, nHeight);
    const CsPoint kRoot = GetRootClient();
    return {kRoot.x + kPoint.x, kRoot.y + kPoint.y};
}

void cSmallMap::UpdatePoints()
{
    NiPoint3 kPos;
    // While the tamer has no position, the place stored in the post-load data stands in for it.
    if (!GetCharacters().GetMyTamerPos(kPos) && g_pDataMng != nullptr) {
        kPos.x = static_cast<float>(g_pDataMng->GetPostLoad().GetX());
        kPos.y = static_cast<float>(g_pDataMng->GetPostLoad().GetY());
    }
    if (m_pTamerPoint != nullptr) {
        // A marker of size 0 yields the bare image point; taking off 17 / 2 = 8 centres the sprite
        // on it. A point at x 100 covers 92 to 108.
        const CsPoint kPoint = m_kFrame.WorldToImage(kPos.x, kPos.y, 0, 0);
        m_pTamerPoint->SetPos(kPoint.x - kPointSize / 2, kPoint.y - kPointSize / 2);
        m_pTamerPoint->RotateAboutCentre(cMiniMap::CameraHeadingAngle());
    }
    if (m_pTargetPoint == nullptr)
        return;
    const cQuestArrow::sTARGET* pTarget =
        g_pQuestArrow != nullptr && g_pQuestArrow->IsActive() ? g_pQuestArrow->GetTarget() : nullptr;
    // A target on another map is hidden by alpha, not deleted, so a later call can show the same
    // sprite again.
    if (pTarget == nullptr || static_cast<uint32_t>(pTarget->nMapID) != m_nMapID) {
        m_pTargetPoint->SetAlpha(0.0f);
        return;
    }
    const CsPoint kPoint = m_kFrame.WorldToImage(pTarget->kPos.x, pTarget->kPos.y, 0, 0);
    m_pTargetPoint->SetAlpha(1.0f);
    m_pTargetPoint->SetPos(kPoint.x, kPoint.y);
    const CsPoint kRoot = GetRootClient();
    // The sprite's position is relative to the window, but the cursor test and the tooltip use
    // screen coordinates, so the root's place is added. The tooltip sits 13 pixels higher than the
    // point.
    if (g_pCursor != nullptr &&
        g_pCursor->CheckClickBox(kRoot.x + kPoint.x, kRoot.y + kPoint.y, kTargetBox, kTargetBox) != CCursor::OUTSIDE)
        if (cTooltip* pTooltip = hud_frames::MainTooltip())
            pTooltip->SetTextTooltip(kRoot.x + kPoint.x, kRoot.y + kPoint.y - kTargetTooltipRise, 0, 0,
                                     pTarget->szName, kTargetFontSize);
}
