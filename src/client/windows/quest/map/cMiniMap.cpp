// The mini map's life, the map it shows and its view.
#include "client/windows/quest/map/cMiniMap.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kMapImageFolder = "Map\\__Map_Eng\\";
constexpr const char* kOrganisationImage = "KEST_IN_Mini.tga";
constexpr int kButtonSound = 3;
constexpr int kButtonSize = 33;
constexpr int kArrowSize = 32;
constexpr float kNameGrey = 0.98f;
constexpr float kPi = 3.14159265358979f;

} // namespace

cMiniMap::cMiniMap() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

cMiniMap::~cMiniMap()
{
    // The marks stay in the pool's blocks; the pool frees them with the window manager.
    m_kMarks.clear();
}

bool cMiniMap::BindContents()
{
    m_pModel = m_kContents.Bind();
    return m_pModel != nullptr;
}

bool cMiniMap::IsInOrganisationScene()
{
    return g_nSceneMode == kOrganisationScene;
}

void cMiniMap::Create(int)
{
    // When BeginCreate refuses, nothing below runs, so existing controls and the zoom are left
    // alone.
    if (!BeginCreate())
        return;
    InitScript("MiniMap\\MiniMapImage.tga", kX, kY, kWidth, kHeight, false, ANCHOR_FAR_EDGE, ANCHOR_NONE, true);
    m_pView = std::make_unique<cMapSprite>();
    m_pView->InitRenderTarget(GetRoot(), kViewX, kViewY, kViewSize, kViewSize, false, 1.0f, 1.0f, 1.0f);
    m_pMapText = MakeOwnedText(GetRoot(), kCentreX, 5, L"", 9, kNameGrey, kNameGrey, kNameGrey, cText::ALIGN_CENTER);
    m_pRegionText = MakeOwnedText(GetRoot(), kCentreX, 22, L"", 9, 0.0f, 1.0f, 0.0f, cText::ALIGN_CENTER);
    m_pToggle = AddButton(kViewX, kViewY, kButtonSize, kButtonSize, 0, kButtonSize, "MiniMap\\ToggleMapBtn.tga",
                          UI_SOUND_NONE);
    m_pToggle->SetName("ToggleZoneMapBtn");
    m_pZoomOut = MakeOwnedButton(GetRoot(), 112, kViewY, kButtonSize, kButtonSize, 0, kButtonSize,
                                 "MiniMap\\DownScaleBtn.tga", kButtonSound);
    m_pZoomIn = MakeOwnedButton(GetRoot(), 145, kViewY, kButtonSize, kButtonSize, 0, kButtonSize,
                                "MiniMap\\UpScaleBtn.tga", kButtonSound);
    m_pFind = MakeOwnedButton(GetRoot(), kViewX, 192, kButtonSize, kButtonSize, kButtonSize, 0,
                              "Minimap\\NpcFindBtn.tga", kButtonSound);
    // Both cancel buttons occupy the same spot, and m_pCurrentCancel starts out null below,
    // pointing at neither.
    m_pCancel1 = MakeOwnedButton(GetRoot(), 145, 185, kButtonSize, kButtonSize, kButtonSize, 0,
                                 "Serch\\SerchCancel_01.tga", kButtonSound);
    m_pCancel2 = MakeOwnedButton(GetRoot(), 145, 185, kButtonSize, kButtonSize, kButtonSize, 0,
                                 "Serch\\SerchCancel_02.tga", kButtonSound);
    SetArrowShown(!IsInOrganisationScene());
    m_fZoom = 1.0f;
    m_fRememberedZoom = 1.0f;
    m_bRegionLine = true;
    m_strMapName.clear();
    m_strRegionName.clear();
    m_pCurrentCancel = nullptr;
    m_nLoadedMap = 0;
    // Clearing this flag makes the next ChangeMap do its full work even when the map id is the
    // same as before; the id alone could not say that nothing is loaded.
    m_bMapLoaded = false;
}

void cMiniMap::Destroy()
{
    // The portrait and the controls built on GetRoot() are released before DeleteScript. The
    // toggle button and the arrow were added to the window itself, so their plain pointers are
    // only nulled here.
    ReleasePortrait();
    m_pView.reset();
    m_pMapText.reset();
    m_pRegionText.reset();
    m_pZoomOut.reset();
    m_pZoomIn.reset();
    m_pFind.reset();
    m_pCancel1.reset();
    m_pCancel2.reset();
    m_pCurrentCancel = nullptr;
    m_pToggle = nullptr;
    m_pArrow = nullptr;
    DeleteScript();
}

void cMiniMap::CloseInternal()
{
    ResetWindow();
    ReleaseMapNpcMarks(m_kMarks);
}

// Acts only on a change, so repeated calls neither create a second arrow nor delete one twice.
// Nulling m_pArrow after the deletion is what lets a later call create it again.
void cMiniMap::SetArrowShown(bool bShown)
{
    if (bShown && m_pArrow == nullptr) {
        m_pArrow = new cMapSprite;
        m_pArrow->Init(GetRoot(), kCentreX - kArrowSize / 2, kCentreY - kArrowSize / 2, kArrowSize, kArrowSize,
                       "MiniMap\\Arrow_01.tga", false, 1.0f, 1.0f, 1.0f);
        AddChildControl(m_pArrow);
    } else if (!bShown && m_pArrow != nullptr) {
        DeleteControl(m_pArrow);
        m_pArrow = nullptr;
    }
}

// --- the map ---

void cMiniMap::SetViewImage(const char* szFile)
{
    if (m_pView == nullptr || szFile == nullptr)
        return;
    // SetClampedTexture expects a full path, so the interface folder is put in front here.
    const std::string strPath = std::string(GetInterfacePath()) + kMapImageFolder + szFile;
    m_pView->SetClampedTexture(strPath.c_str());
}

void cMiniMap::LoadMapImage()
{
    if (g_pTerrainRoot == nullptr)
        return;
    char szName[260] = {};
    g_pTerrainRoot->GetMiniMapName(szName, sizeof(szName));
    SetViewImage(szName);
}

// Moving from a kind 0 map at zoom 1.0 to a kZoneEmpty map and straight back gives kZoomMax and
// then 1.0 again. Other kinds keep the zoom as it is. The frame is not recomputed here.
void cMiniMap::ApplyZoneKind(uint8_t nKind)
{
    m_nZoneKind = nKind;
    if (nKind == 0) {
        m_fZoom = m_fRememberedZoom;
    } else if (nKind == kZoneEmpty) {
        m_fRememberedZoom = m_fZoom;
        m_fZoom = kZoomMax;
    }
}

void cMiniMap::ChangeMap()
{
    if (g_pTerrainRoot == nullptr)
        return;
    const auto nMapID = static_cast<uint32_t>(g_pTerrainRoot->GetMapID());
    // A repeated call for the same map stops here, so its picture, marks and zoom are not set up
    // again.
    if (m_bMapLoaded && nMapID == m_nLoadedMap)
        return;
    m_nLoadedMap = nMapID;
    m_bMapLoaded = true;
    const CsWorldMapMng::sAREA* pArea =
        g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetArea(static_cast<uint16_t>(nMapID)) : nullptr;
    if (pArea == nullptr)
        return;
    LoadMapImage();
    ApplyZoneKind(pArea->nMiniMapMode);
    // All placements are kept, not just those with quests, because the mini map can also show an
    // icon for the NPC's type.
    BuildMapNpcMarks(nMapID, m_kMarks, false);
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
    m_strMapName.assign(pMap != nullptr ? pMap->szName : L"");
    // The limit leaves room for a terminator: at most kMapNameLength - 1 characters remain.
    if (m_strMapName.size() > kMapNameLength - 1)
        m_strMapName.resize(kMapNameLength - 1);
    if (m_pMapText != nullptr)
        m_pMapText->SetText(m_strMapName.c_str());
    // Has to follow ApplyZoneKind, since the frame's scale and span are computed from the zoom
    // that call may have changed.
    RecomputeFrame();
}

void cMiniMap::SetOrganisationImage(bool bInside)
{
    // The arrow follows the global scene mode while the picture follows bInside, so the scene mode
    // must be up to date before this call.
    SetArrowShown(!IsInOrganisationScene());
    if (bInside)
        SetViewImage(kOrganisationImage);
    else
        LoadMapImage();
    if (g_pTerrainRoot == nullptr)
        return;
    m_kFrame.bHeightAxis = g_pTerrainRoot->GetMapHeight() >= g_pTerrainRoot->GetMapWidth();
    const auto nMapID = static_cast<uint16_t>(g_pTerrainRoot->GetMapID());
    if (const CsWorldMapMng::sAREA* pArea = g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetArea(nMapID) : nullptr)
        ApplyZoneKind(pArea->nMiniMapMode);
}

// --- the view ---

void cMiniMap::RecomputeFrame()
{
    const float fWidth = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetMapWidth() : 0.0f;
    const float fHeight = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetMapHeight() : 0.0f;
    m_kFrame.bHeightAxis = fHeight >= fWidth;
    // The larger extent becomes the side of a square and the smaller one is centred in it: a 1024
    // x 2048 map gets side 2048 and offset 512.
    m_kFrame.fSide = std::max(fWidth, fHeight);
    m_kFrame.fOffset = (m_kFrame.fSide - std::min(fWidth, fHeight)) / 2.0f;
    // Without a terrain root both extents are 0, and the scale becomes 0 instead of a division by
    // zero.
    m_kFrame.fPixelsPerUnit = m_kFrame.fSide > 0.0f ? m_fZoom * kImagePixels / m_kFrame.fSide : 0.0f;
    m_kFrame.fTexPerPixel = 1.0f / (m_fZoom * kImagePixels);
    // The span is the share of the image seen through the view; doubling the zoom halves it.
    m_kFrame.fSpan = static_cast<float>(kViewSize) * m_kFrame.fTexPerPixel;
}

void cMiniMap::RecomputeCut()
{
    NiPoint3 kPos;
    // When the tamer has no position to give, the last known one stays in the frame and the view
    // does not jump.
    if (GetCharacters().GetMyTamerPos(kPos)) {
        m_kFrame.fPlayerX = kPos.x;
        m_kFrame.fPlayerY = kPos.y;
    }
    const sVIEW_FRAME& f = m_kFrame;
    const float fHalf = f.fSpan / 2.0f;
    // The zoom cancels out in this product, leaving 1 / fSide, so the cut's centre depends on the
    // player's position alone and the zoom only sets its width. On a 1024 x 2048 map, a player at
    // (512, 1024) is at texture point (0.5, 0.5); with a span of 0.25 the cut runs from 0.375 to
    // 0.625 on both axes.
    const float fUnit = f.fPixelsPerUnit * f.fTexPerPixel;
    if (f.bHeightAxis) {
        m_kCut.fLeft = (f.fPlayerX + f.fOffset) * fUnit - fHalf;
        m_kCut.fTop = (f.fSide - f.fPlayerY) * fUnit - fHalf;
    } else {
        m_kCut.fLeft = f.fPlayerX * fUnit - fHalf;
        m_kCut.fTop = (f.fSide - f.fPlayerY - f.fOffset) * fUnit - fHalf;
    }
    m_kCut.fRight = m_kCut.fLeft + f.fSpan;
    m_kCut.fBottom = m_kCut.fTop + f.fSpan;
    // Near the map's border the cut reaches below 0 or above 1. The view's texture is clamped for
    // this, as a wrapping one would show the opposite side of the map there.
    if (m_pView != nullptr)
        m_pView->SetTexRect(m_kCut.fLeft, m_kCut.fTop, m_kCut.fRight, m_kCut.fBottom);
}

void cMiniMap::StepZoom(int nStep)
{
    // The result is also remembered, so the player's choice is what ApplyZoneKind restores. The
    // frame comes before the cut because the cut uses its new span.
    m_fZoom = std::clamp(m_fZoom + kZoomStep * static_cast<float>(nStep), kZoomMin, kZoomMax);
    m_fRememberedZoom = m_fZoom;
    RecomputeFrame();
    RecomputeCut();
}

float cMiniMap::GetMarkerScale() const
{
    // The square root makes markers grow more slowly than the map: a zoom of 2.25 gives a marker
    // scale of 1.5.
    return std::sqrt(m_fZoom);
}

bool cMiniMap::WorldToView(float s, float x, float y, int nWidth, int nHeight, CsPoint& kOut) const
{
    // Distances are taken from the player position that RecomputeCut stored, so it has to run
    // first or the markers slip against the picture.
    const float dx = x - m_kFrame.fPlayerX;
    const float dy = y - m_kFrame.fPlayerY;
    const float e = m_kFrame.fPixelsPerUnit;
    const float fWidth = static_cast<float>(nWidth) * s;
    const float fHeight = static_cast<float>(nHeight) * s;
    // With 0.5 pixels per unit, a point 100 to the right of and 40 above the player and a 22 x 16
    // marker at scale 1, the corner is 39 right of the centre and 28 above it.
    const int lx = static_cast<int>(e * dx - fWidth / 2.0f) + kCentreX;
    const int ly = static_cast<int>(-e * dy - fHeight / 2.0f) + kCentreY;
    const int rx = lx - kViewX;
    const int ry = ly - kViewY;
    // The whole scaled marker must fit inside the view; one that crosses the edge is rejected, not
    // cut off.
    if (rx < 0 || ry < 0 || static_cast<float>(rx) + fWidth > static_cast<float>(kViewSize) ||
        static_cast<float>(ry) + fHeight > static_cast<float>(kViewSize)) {
        kOut = {0, 0};
        return false;
    }
    const CsPoint kRoot = GetRootClient();
    // lx and ly are relative to the window, so its root position is added to get screen
    // coordinates.
    kOut = {kRoot.x + lx, kRoot.y + ly};
    return true;
}

float cMiniMap::HeadingAngle(float x, float y)
{
    const float fLength = std::sqrt(x * x + y * y);
    // A zero vector has no direction and is treated like one pointing to +y, which also avoids
    // dividing by zero.
    const float c = fLength > 0.0f ? -y / fLength : -1.0f;
    float fAngle = 0.0f;
    // Rounding can push c slightly past -1 or 1, where acos would return NaN, so the ends are
    // handled apart.
    if (c <= -1.0f)
        fAngle = kPi;
    else if (c >= 1.0f)
        fAngle = 0.0f;
    else
        fAngle = std::acos(c);
    // acos covers only 0 to pi, so the sign of x picks the side: (0, -1) gives 0, (0, 1) gives pi,
    // (1, 0) gives -pi/2 and (-1, 0) gives pi/2.
    return x > 0.0f ? -fAngle : fAngle;
}
