// The mini map's mouse pass, its name lines and the quest arrow's target.
#include "client/windows/quest/map/cMiniMap.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapMarksRender.h"
#include "client/windows/quest/map/MapTargets.h"
#include "client/world/IWorldHost.h"

namespace {

// Runs the mouse over the mini map's controls in a fixed order: toggle, zoom, finder, cancel
// button, party marks, then the name lines. The first control that acts ends the pass, so one
// event never triggers two of them. SetRegionName fills the names the last step shows, and
// SetTrackingTarget chooses the cancel button and portrait that the mouse pass and Render use
// while the quest arrow is active.
constexpr int kTooltipFontSize = 9;
constexpr int kNameFontSize = 9;
constexpr int kMapNameBelow = 21;  // a cursor above this line is over the map name
constexpr int kRegionNameBelow = 41;
constexpr int kCancelCorner = 33;

// Opens the window, or closes it when it is shown.
void ToggleWindow(int nType)
{
    if (g_pGameIF == nullptr)
        return;
    if (g_pGameIF->IsShowWindow(nType))
        g_pGameIF->CloseWindow(nType);
    else
        g_pGameIF->OpenWindow(nType);
}

void ShowTextTooltip(CsPoint kAt, const wchar_t* szText)
{
    if (cTooltip* pTooltip = hud_frames::MainTooltip())
        pTooltip->SetTextTooltip(kAt.x, kAt.y, 0, 0, szText, kTooltipFontSize);
}

} // namespace

int cMiniMap::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // A zero from the base window ends the pass before a button sees the mouse. Otherwise the base
    // result is returned unchanged, whichever control acted.
    if (nResult == 0)
        return 0;
    // Result 4 is the one that triggers a button's action; other results let the pass go on to the
    // next control.
    if (m_pToggle != nullptr && m_pToggle->Update_ForMouse() == 4) {
        ToggleWindow(WT_ZONE_MAP);
        return nResult;
    }
    // Render leaves out the zoom buttons under the same condition, so buttons that are not drawn
    // cannot be pressed.
    if (m_nZoneKind != kZoneEmpty) {
        if (m_pZoomOut != nullptr && m_pZoomOut->Update_ForMouse() == 4) {
            StepZoom(-1);
            return nResult;
        }
        if (m_pZoomIn != nullptr && m_pZoomIn->Update_ForMouse() == 4) {
            StepZoom(1);
            return nResult;
        }
    }
    if (m_pFind != nullptr && IsFinderOffered() && m_pFind->Update_ForMouse() == 4) {
        ToggleWindow(WT_NPC_FIND);
        return nResult;
    }
    if (UpdateCancelMouse())
        return nResult;
    // Uses the same PartyMarks() as the drawing, so the hover areas match the marks on screen. In
    // the organisation scene no marks are drawn, hence none are tested.
    if (!IsInOrganisationScene() && HoverPartyMarks(m_pModel, PartyMarks()))
        return nResult;
    ShowNameTooltip();
    return nResult;
}

bool cMiniMap::UpdateCancelMouse()
{
    if (g_pQuestArrow == nullptr || !g_pQuestArrow->IsActive() || m_pCurrentCancel == nullptr)
        return false;
    switch (m_pCurrentCancel->Update_ForMouse()) {
    // Shows the target's name at the button's lower right. The pass ends even without a target, so
    // a map or region name cannot replace this tooltip.
    case 1: {
        const cQuestArrow::sTARGET* pTarget = g_pQuestArrow->GetTarget();
        if (pTarget != nullptr) {
            const CsPoint kCorner = m_pCurrentCancel->GetClient();
            ShowTextTooltip({kCorner.x + kCancelCorner, kCorner.y + kCancelCorner}, pTarget->szName);
        }
        return true;
    }
    case 4:
        PrintMessageByCode(kMessageCancel);
        PlayInterfaceSound(kCancelSound);
        return true;
    default:
        return false;
    }
}

void cMiniMap::ShowNameTooltip()
{
    if (g_pCursor == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    const std::wstring* pName = nullptr;
    // Rows are window-relative: y 20 shows the map name, y 21 to 41 the region name, and y 42 or
    // more shows nothing.
    if (kLocal.y < kMapNameBelow)
        pName = &m_strMapName;
    else if (kLocal.y <= kRegionNameBelow)
        pName = &m_strRegionName;
    if (pName != nullptr && !pName->empty())
        ShowTextTooltip(kCursor, pName->c_str());
}

void cMiniMap::SetRegionName(const wchar_t* szName)
{
    CFont* pFont = CFont::GetFirstFont();
    // The cut below needs measured text widths, so without a created font the call changes
    // nothing, not even the stored name.
    if (szName == nullptr || pFont == nullptr || !pFont->IsCreated())
        return;
    if (m_strMapName == szName) {
        m_bRegionLine = false;
        return;
    }
    m_strRegionName.assign(szName);
    // Keeps at most 127 characters.
    if (m_strRegionName.size() > kRegionNameLength - 1)
        m_strRegionName.resize(kRegionNameLength - 1);
    m_bRegionLine = true;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kNameFontSize, 0.0f, 1.0f, 0.0f);
    // Only the drawn text is shortened; m_strRegionName keeps the longer name for the tooltip.
    std::wstring strShown = m_strRegionName;
    int nWidth = 0;
    for (size_t i = 0; i < m_strRegionName.size(); ++i) {
        kInfo.SetText(std::wstring(1, m_strRegionName[i]));
        nWidth += kInfo.GetTextWidth();
        // Drops the character that passes the limit and the one before it, making room for the
        // dots. With characters 10 pixels wide, the 14th reaches 140 > 135 at i = 13, so 12
        // characters and "..." remain.
        if (nWidth > kNameCut) {
            strShown = m_strRegionName.substr(0, i > 0 ? i - 1 : 0) + L"...";
            break;
        }
    }
    if (m_pRegionText != nullptr)
        m_pRegionText->SetText(strShown.c_str());
}

void cMiniMap::ReleasePortrait()
{
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
}

void cMiniMap::SetPortrait(uint32_t nModelID)
{
    // The held portrait goes back to the world host first, because the assignment below overwrites
    // the only pointer to it kept here.
    ReleasePortrait();
    m_pPortrait = GetWorldHost().GetPortrait(nModelID);
}

void cMiniMap::SetTrackingTarget()
{
    const cQuestArrow::sTARGET* pTarget = g_pQuestArrow != nullptr ? g_pQuestArrow->GetTarget() : nullptr;
    if (pTarget == nullptr)
        return;
    switch (pTarget->nType) {
    case cQuestArrow::TARGET_NPC:
    case cQuestArrow::TARGET_MONSTER:
    case cQuestArrow::TARGET_POINT:
        m_pCurrentCancel = m_pCancel1.get();
        break;
    case cQuestArrow::TARGET_MAP:
        m_pCurrentCancel = m_pCancel2.get();
        break;
    default:
        break;
    }
    uint32_t nModelID = 0;
    // Render draws no portrait for a TARGET_MAP target, whatever is held here.
    if (GetTargetModelID(*pTarget, nModelID))
        SetPortrait(nModelID);
}
