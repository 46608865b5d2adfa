// The small map's drawing and mouse pass.
#include "client/windows/quest/map/cSmallMap.h"

#include "client/network/port/WindowTypes.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cText.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/MapMarksRender.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"

// Moves and refreshes the small map for a frame, draws it and passes the mouse to its five
// buttons. Render lays the NPC icons and region labels over the script controls, and both find
// their place through WorldToScreen. The mouse pass starts from the base window's result, which
// decides whether a click may act.
void cSmallMap::Update(float*)
{
    UpdateMoveWindow();
    UpdatePoints();
}

void cSmallMap::Render()
{
    RenderScript();
    // In an organisation scene the script controls are still drawn, but no NPC icons or region
    // labels.
    if (cMiniMap::IsInOrganisationScene())
        return;
    if (g_pIcon != nullptr)
        for (const sMapNpcMark* pMark : m_kMarks) {
            const int nIcon = GetNpcMapIcon(*pMark, MAP_ICON_QUEST_ONLY);
            if (nIcon == kNoMapIcon)
                continue;
            const CsPoint kPoint = WorldToScreen(pMark->x, pMark->y, kMarkWidth, kMarkHeight);
            g_pIcon->RenderIcon(cIcon::SHEET_MINIMAP, kPoint.x, kPoint.y, kMarkWidth, kMarkHeight, nIcon, 0);
        }
    if (!m_bEmptyZone)
        RenderRegionLabels(m_pModel, m_nMapID, m_pRegionMarker.get(), m_pRegionName.get(),
                           [this](float x, float y, int w, int h, CsPoint& kOut) {
                               kOut = WorldToScreen(x, y, w, h);
                               return true;
                           });
}

void cSmallMap::OnMovePressed(UI::UIEventMng*, void*)
{
    BeginMoveWindow();
}

int cSmallMap::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    cButton* const apButtons[] = {m_pClose, m_pSwitch, m_pZoomIn, m_pZoomOut, m_pMove};
    // With a base result of 0 the buttons still get their update, but their results are dropped,
    // so no click acts.
    if (nResult == 0) {
        for (cButton* pButton : apButtons)
            if (pButton != nullptr)
                pButton->Update_ForMouse();
        return 0;
    }
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == 4) {
        // Returning at once keeps the later buttons from being asked after the window has closed.
        Close(true);
        return nResult;
    }
    if (m_pSwitch != nullptr && m_pSwitch->Update_ForMouse() == 4) {
        Close(true);
        if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(WT_ZONE_MAP);
        return nResult;
    }
    if (m_pZoomIn != nullptr && m_pZoomIn->Update_ForMouse() == 4) {
        StepZoom(1);
        return nResult;
    }
    if (m_pZoomOut != nullptr && m_pZoomOut->Update_ForMouse() == 4) {
        StepZoom(-1);
        return nResult;
    }
    if (m_pMove != nullptr) {
        // Results 0 and 2 make the pass return 1 whatever the base window gave; 3 starts the drag
        // and keeps the base result.
        switch (m_pMove->Update_ForMouse()) {
        case 0:
        case 2:
            return 1;
        case 3:
            BeginMoveWindow();
            return nResult;
        default:
            break;
        }
    }
    return nResult;
}

void cSmallMap::ResetDevice()
{
    ResetDeviceScript();
    if (m_pRegionName != nullptr)
        m_pRegionName->ResetDevice();
    if (m_pRegionMarker != nullptr)
        m_pRegionMarker->ResetDevice();
}
