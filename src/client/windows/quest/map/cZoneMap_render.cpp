// The zone map's drawing by level and its mouse pass, with the administrator move of Ctrl + left press.
#include "client/windows/quest/map/cZoneMap.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/WindowTypes.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"

namespace {

constexpr int kTooltipWidth = 310;
// The classes of the world-info tooltip: an area, a world, a world kind.
constexpr int kTooltipArea = 0;
constexpr int kTooltipWorld = 1;
constexpr int kTooltipKind = 2;

void RenderButtons(const cZoneMap::ButtonList& kList)
{
    for (const auto& pInfo : kList)
        pInfo->pButton->Render();
}

} // namespace

// --- drawing ---

void cZoneMap::Render()
{
    // The level picks the picture, and each case draws back to front: the background first, then
    // the back button, then the level's own buttons. The overview has no back button, which
    // matches the mouse pass, where that button is skipped on the same level.
    switch (m_nLevel) {
    case LEVEL_ZONE:
    case LEVEL_OTHER_ZONE:
        RenderZone();
        break;
    case LEVEL_AREA:
        // A level's image may be absent. The buttons are still drawn then, so the level stays
        // usable without its picture.
        if (m_pAreaImage != nullptr)
            m_pAreaImage->Render();
        m_pBack->Render();
        RenderButtons(m_kAreaButtons);
        // One mask sprite marks the area button whose ID is the current map. It is drawn after the
        // buttons so that it lies over them, and nothing is drawn when no button matches.
        for (const auto& pInfo : m_kAreaButtons)
            if (pInfo->nID == CurrentMapID() && m_pZoneMask != nullptr) {
                const CsPoint kAt = pInfo->pButton->GetClient();
                // GetClient gives a screen position while SetPos takes one relative to the window,
                // so the root's corner is taken off. A button at screen (500, 300) in a window at
                // (400, 100) puts the mask at (100, 200).
                m_pZoneMask->SetPos(kAt.x - GetRootClient().x, kAt.y - GetRootClient().y);
                m_pZoneMask->Render();
            }
        break;
    case LEVEL_WORLD:
        if (m_pWorldImage != nullptr)
            m_pWorldImage->Render();
        m_pBack->Render();
        RenderButtons(m_kWorldButtons);
        break;
    default:
        if (m_pOverviewImage != nullptr)
            m_pOverviewImage->Render();
        RenderButtons(m_kOverviewButtons);
        break;
    }
    // Runs for every level and comes last, so whatever it draws lies above the map and its
    // controls.
    RenderScript();
}

void cZoneMap::RenderZone()
{
    if (m_pZoneImage != nullptr)
        m_pZoneImage->Render();
    m_pBack->Render();
    m_pStrip->Render();
    m_pJumpGate->Render();
    m_pTabs->Render();
    // In an organisation scene no position marks are drawn at all: no party, no player arrow and
    // no NPC icons.
    if (!cMiniMap::IsInOrganisationScene()) {
        RenderPartyMarks(m_pModel, PartyMarks());
        // The player arrow and the NPC icons belong to LEVEL_ZONE alone. LEVEL_OTHER_ZONE shares
        // the rest of this drawing, including the party marks.
        if (m_nLevel == LEVEL_ZONE) {
            m_pArrow->Render();
            RenderNpcMarks();
        }
    }
    if (!m_bEmptyZone) {
        // The converter answers true for every point, so it never rejects a label for its
        // position. It captures this and is used only within the call.
        RenderRegionLabels(m_pModel, static_cast<uint32_t>(m_nShownMap), m_pRegionMarker.get(), m_pRegionName.get(),
                           [this](float x, float y, int w, int h, CsPoint& kOut) {
                               kOut = WorldToScreen(x, y, w, h);
                               return true;
                           });
        m_pRegionLabel->Render();
        m_pRegionSwitch->Render();
    }
    // The rows and the target mark exclude each other, chosen by the active tab. The first tab
    // draws neither.
    if (m_nFindMode == FIND_NPC || m_nFindMode == FIND_MONSTER)
        RenderRows();
    else if (m_nFindMode == FIND_POSITION || m_nFindMode == FIND_CONSIGNMENT)
        RenderTargetPulse();
}

void cZoneMap::RenderNpcMarks()
{
    if (g_pIcon == nullptr)
        return;
    for (const sMapNpcMark* pMark : m_kMarks) {
        const int nIcon = GetNpcMapIcon(*pMark, MAP_ICON_QUEST_ONLY);
        if (nIcon == kNoMapIcon)
            continue;
        // The icon's size goes into the conversion, and the result is used directly as the drawing
        // position. Pass the same width and height to both calls, or the icon shifts off its spot.
        const CsPoint kPoint = WorldToScreen(pMark->x, pMark->y, kNpcMarkWidth, kNpcMarkHeight);
        g_pIcon->RenderIcon(cIcon::SHEET_MINIMAP, kPoint.x, kPoint.y, kNpcMarkWidth, kNpcMarkHeight, nIcon, 0);
    }
}

// Builds the settings that both RenderZone and the mouse pass hand to the party mark helpers, so
// the hover areas use the same size and conversion as the drawn marks. The converter holds this,
// so the result must not outlive the window.
sPARTY_MARKS cZoneMap::PartyMarks() const
{
    sPARTY_MARKS kMarks;
    kMarks.nMapID = static_cast<uint32_t>(m_nShownMap);
    kMarks.nSize = kMarker;
    kMarks.kConvert = [this](float x, float y, int w, int h, CsPoint& kOut) {
        kOut = WorldToScreen(x, y, w, h);
        return true;
    };
    return kMarks;
}

// --- the mouse ---

int cZoneMap::Update_ForMouse()
{
    // The controls are asked in turn, and the first one that takes the mouse ends the pass. For
    // the close, switch and back buttons, 4 runs the action, 2 ends the pass without one, and
    // other values go on to the next control. The base window's result is returned whichever
    // control took the mouse; a zero from it stops everything.
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    switch (m_pClose != nullptr ? m_pClose->Update_ForMouse() : 0) {
    case 2:
        return nResult;
    case 4:
        Close(true);
        return nResult;
    default:
        break;
    }
    switch (m_pSwitch != nullptr ? m_pSwitch->Update_ForMouse() : 0) {
    case 2:
        return nResult;
    case 4:
        Close(true);
        if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(WT_SMALL_MAP, 0, 0, true);
        return nResult;
    default:
        break;
    }
    if (m_nLevel != LEVEL_OVERVIEW) {
        switch (m_pBack->Update_ForMouse()) {
        case 2:
            return nResult;
        case 4:
            GoUp();
            return nResult;
        default:
            break;
        }
    }
    const bool bZone = m_nLevel == LEVEL_ZONE || m_nLevel == LEVEL_OTHER_ZONE;
    if (bZone) {
        if (m_pJumpGate->Update_ForMouse() == 4) {
            UseJumpGate();
            return nResult;
        }
        if (m_pTabs->Update_ForMouse() == 4) {
            ChangeTab(m_pTabs->GetCheckIndex());
            return nResult;
        }
        // The scroll bar is asked before the rows, and any nonzero answer ends the pass, so a drag
        // on the bar cannot also choose a row.
        if (m_pScrollBar != nullptr && (m_nFindMode == FIND_NPC || m_nFindMode == FIND_MONSTER) &&
            m_pScrollBar->Update_ForMouse() != 0)
            return nResult;
        if ((m_nFindMode == FIND_NPC || m_nFindMode == FIND_MONSTER) && UpdateRowsMouse())
            return nResult;
        if (HoverPartyMarks(m_pModel, PartyMarks()))
            return nResult;
        // The switch is asked only when the zone is not empty, the same condition under which it
        // is drawn. Its check state is read after the click has been handled.
        if (!m_bEmptyZone && m_pRegionSwitch->Update_ForMouse() == 4) {
            if (m_pModel != nullptr)
                m_pModel->SetShowRegionName(m_pRegionSwitch->IsCheck());
            return nResult;
        }
    } else if (UpdateLevelButtons()) {
        return nResult;
    }
    // Reached only when none of the controls above ended the pass, so a press that one of them
    // took does not also send a move.
    SendGmMove();
    return nResult;
}

bool cZoneMap::UpdateLevelButtons()
{
    ButtonList& kList = ButtonsOf(m_nLevel);
    // The tooltip needs to know what kind of ID it gets, because the same nID field holds an area,
    // a world or a world kind depending on the level.
    const int nClass = m_nLevel == LEVEL_AREA ? kTooltipArea : (m_nLevel == LEVEL_WORLD ? kTooltipWorld : kTooltipKind);
    for (const auto& pInfo : kList) {
        cButton* pButton = pInfo->pButton.get();
        switch (pButton->Update_ForMouse()) {
        // Hovering also returns true, which ends the mouse pass just as a click does.
        case 1:
            if (cTooltip* pTooltip = hud_frames::MainTooltip()) {
                const CsPoint kAt = pButton->GetClient();
                const CsPoint kSize = pButton->GetSize();
                pTooltip->SetTooltip(kAt.x, kAt.y, kSize.x, kSize.y, kTooltipWidth, cTooltip::KIND_WORLD_INFO, nClass,
                                     0, static_cast<int>(pInfo->nID));
            }
            return true;
        case 4: {
            const uint32_t nID = pInfo->nID;  // the list is rebuilt below
            if (m_nLevel == LEVEL_AREA)
                ShowZone(static_cast<int32_t>(nID));
            else if (m_nLevel == LEVEL_WORLD)
                ShowArea(nID);
            else
                ShowWorld(nID);
            // Leave the loop at once: the list being walked, with pInfo and pButton, may no longer
            // exist after the level change.
            return true;
        }
        default:
            break;
        }
    }
    return false;
}

void cZoneMap::SendGmMove()
{
    // The modifier must equal kGmMoveModifier, not merely contain it, so another key state held
    // along with it does not match.
    if (g_pGameInput == nullptr || g_pGameInput->GetModifier() != kGmMoveModifier || g_pCursor == nullptr ||
        g_pCursor->GetButtonState() != CCursor::PRIMARY_DOWN || net::g_pGame == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    // Two conversions in a row: from the screen to the window, then through the map frame from the
    // window to the world. The frame must therefore belong to the picture being shown.
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    const CsPoint kWorld = m_kFrame.ImageToWorld(static_cast<float>(kLocal.x), static_cast<float>(kLocal.y));
    net::g_pGame->SendGmMoveTo_9901(kWorld.x, kWorld.y);
}
