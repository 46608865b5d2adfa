// The mini map's frame: zoom buttons, the view cut, the arrow, and the drawing order.
#include "client/windows/quest/map/cMiniMap.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cText.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapMarksRender.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/cCharImage.h"

namespace {

// Prepares and draws one frame of the mini map. Update sets the button states, the texture cut and
// the arrow's angle from the current zoom and camera; Render then draws from back to front, with
// the map image at the bottom and the marks on top. Party and NPC marks both go through
// WorldToView, but the party marks are scaled beforehand and the NPC marks inside that call.
constexpr float kZoomEpsilon = 0.001f;
constexpr int kMarkWidth = 22;
constexpr int kMarkHeight = 16;
constexpr int kPartyMark = 22;
constexpr int kPortraitX = 147;
constexpr int kPortraitY = 185;
constexpr int kPortraitSize = 30;

bool ShowsTargetPortrait(int32_t nType)
{
    return nType == cQuestArrow::TARGET_NPC || nType == cQuestArrow::TARGET_MONSTER ||
           nType == cQuestArrow::TARGET_POINT;
}

} // namespace

bool cMiniMap::IsFinderOffered()
{
    // Drawing and mouse pass both ask this, so the button is usable exactly when it is visible.
    return g_pNpcObjMng != nullptr && g_pNpcObjMng->GetCount() > 0 && g_nPlayMode != kPlayModeNoFinder;
}

void cMiniMap::Update(float*)
{
    if (m_pZoomIn != nullptr && m_pZoomOut != nullptr) {
        // Repeated steps of 0.3 can miss a limit by a rounding error. With the margin, a zoom of
        // 1.5999999 already counts as the maximum and disables zooming in.
        m_pZoomIn->SetEnable(m_fZoom < kZoomMax - kZoomEpsilon);
        m_pZoomOut->SetEnable(m_fZoom > kZoomMin + kZoomEpsilon);
    }
    RecomputeCut();
    m_fArrowAngle = CameraHeadingAngle();
    if (m_pArrow != nullptr)
        m_pArrow->RotateAboutCentre(m_fArrowAngle);
    if (m_pFind != nullptr) {
        // The cast gives null for a missing partner and for one that is not a CPelko; both leave
        // the finder enabled. Only a partner in battle disables it.
        const auto* pPartner = dynamic_cast<const CPelko*>(GetCharacters().GetPlayerPartner());
        m_pFind->SetEnable(pPartner == nullptr || !pPartner->IsBattle());
    }
}

void cMiniMap::Render()
{
    // The map image must come before the script's frame, which is drawn over it.
    if (m_pView != nullptr)
        m_pView->Render();
    RenderScript();
    if (m_pMapText != nullptr)
        m_pMapText->Render();
    if (m_bRegionLine && m_pRegionText != nullptr)
        m_pRegionText->Render();
    if (m_pFind != nullptr && IsFinderOffered())
        m_pFind->Render();
    if (m_nZoneKind != kZoneEmpty) {
        if (m_pZoomOut != nullptr)
            m_pZoomOut->Render();
        if (m_pZoomIn != nullptr)
            m_pZoomIn->Render();
    }
    if (g_pQuestArrow != nullptr && g_pQuestArrow->IsActive()) {
        if (m_pCurrentCancel != nullptr)
            m_pCurrentCancel->Render();
        const cQuestArrow::sTARGET* pTarget = g_pQuestArrow->GetTarget();
        if (pTarget != nullptr && ShowsTargetPortrait(pTarget->nType) && m_pPortrait != nullptr) {
            // The place is taken from the window's root on each draw, so the portrait follows the
            // window.
            const CsPoint kRoot = GetRootClient();
            m_pPortrait->RenderMedium({kRoot.x + kPortraitX, kRoot.y + kPortraitY}, {kPortraitSize, kPortraitSize});
        }
    }
    if (!IsInOrganisationScene())
        RenderMarks();
}

float cMiniMap::CameraHeadingAngle()
{
    // Column 0 of the rotation is the camera's view direction. Its z part is ignored, so tilting
    // the camera up or down does not by itself turn the arrow.
    const NiPoint3 kDirection = UI::GetCameraView().GetCameraRotation().GetCol(0);
    return HeadingAngle(kDirection.x, kDirection.y);
}

sPARTY_MARKS cMiniMap::PartyMarks() const
{
    sPARTY_MARKS kParty;
    kParty.nMapID = m_nLoadedMap;
    // Truncated to whole pixels: a marker scale of 1.3 gives 28.6, so 28.
    kParty.nSize = static_cast<int>(static_cast<float>(kPartyMark) * GetMarkerScale());
    kParty.bLiveObjects = true;
    // Passes scale 1 because nSize already contains the marker scale; passing it again would scale
    // the marks twice. The lambda captures this window, so the returned value must not outlive it.
    kParty.kConvert = [this](float x, float y, int w, int h, CsPoint& kOut) {
        return WorldToView(1.0f, x, y, w, h, kOut);
    };
    return kParty;
}

void cMiniMap::RenderMarks()
{
    const float s = GetMarkerScale();
    RenderPartyMarks(m_pModel, PartyMarks());
    // Only the NPC marks need the icon sheets; the party marks are drawn by now.
    if (g_pIcon == nullptr)
        return;
    const int nWidth = static_cast<int>(static_cast<float>(kMarkWidth) * s);
    const int nHeight = static_cast<int>(static_cast<float>(kMarkHeight) * s);
    for (const sMapNpcMark* pMark : m_kMarks) {
        const int nIcon = GetNpcMapIcon(*pMark, MAP_ICON_MINI);
        CsPoint kPoint;
        // WorldToView gets the unscaled size together with s, while RenderIcon gets the scaled
        // one. A mark that would cross the view's edge is left out whole, not clipped.
        if (nIcon == kNoMapIcon || !WorldToView(s, pMark->x, pMark->y, kMarkWidth, kMarkHeight, kPoint))
            continue;
        g_pIcon->RenderIcon(cIcon::SHEET_MINIMAP, kPoint.x, kPoint.y, nWidth, nHeight, nIcon, 0);
    }
}

void cMiniMap::ResetDevice()
{
    ResetDeviceScript();
    // The controls from here on are owned outside the script, so ResetDeviceScript does not reach
    // them and each needs its own call.
    if (m_pFind != nullptr && g_nPlayMode != kPlayModeNoFinder)
        m_pFind->ResetDevice();
    for (cButton* pButton : {m_pZoomIn.get(), m_pZoomOut.get(), m_pCancel1.get(), m_pCancel2.get()})
        if (pButton != nullptr)
            pButton->ResetDevice();
    if (m_pPortrait != nullptr)
        m_pPortrait->ResetPosition();
    if (m_pView != nullptr)
        m_pView->ResetDevice();
    if (m_pMapText != nullptr)
        m_pMapText->ResetDevice();
    if (m_pRegionText != nullptr)
        m_pRegionText->ResetDevice();
}
