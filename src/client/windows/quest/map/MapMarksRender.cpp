/*
 * Draws party portraits and region markers on a map and sets the tooltips for whatever lies under
 * the cursor. RenderPartyMarks and HoverPartyMarks share one member walk, so with the same marks
 * the portrait and its hover area coincide. The caller supplies the conversion from world position
 * to map point, and a point it rejects is neither drawn nor hovered.
 */
#include "client/windows/quest/map/MapMarksRender.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/characters/cCharImage.h"

namespace {

constexpr int kRegionMarker = 10;
constexpr int kRegionNameRise = 12;
constexpr int kTooltipFontSize = 9;
constexpr int kMemberTooltipWidth = 240;
constexpr float kRegionNameGreen = 0.98f;

// Visits each member of the party on the map with the marker's top-left corner; the visitor answers
// true to stop.
template <class Visit> void ForEachPartyMark(const CMapContents* pModel, const sPARTY_MARKS& kMarks, Visit kVisit)
{
    const party::sPARTY_INFO* pParty = pModel != nullptr ? pModel->GetPartyInfo() : nullptr;
    if (pParty == nullptr || !pParty->IsInParty() || !kMarks.kConvert)
        return;
    for (const auto& pMember : pParty->kMembers) {
        if (pMember == nullptr || static_cast<uint32_t>(pMember->nMapID) != kMarks.nMapID)
            continue;
        float x = static_cast<float>(pMember->nTamerX);
        float y = static_cast<float>(pMember->nTamerY);
        // The position in the party record is the fallback; a live object found for the member
        // overrides it.
        if (kMarks.bLiveObjects)
            if (CsC_AvObject* pObject = FindObjectByUID16(pMember->kTamer.nObjectID); pObject != nullptr) {
                x = pObject->GetPos().x;
                y = pObject->GetPos().y;
            }
        // Both coordinates at zero count as no known position. A member at (0, 500) still gets a
        // mark.
        if (x == 0.0f && y == 0.0f)
            continue;
        CsPoint kPoint;
        if (!kMarks.kConvert(x, y, kMarks.nSize, kMarks.nSize, kPoint))
            continue;
        if (kVisit(*pMember, kPoint))
            return;
    }
}

} // namespace

void RenderPartyMarks(const CMapContents* pModel, const sPARTY_MARKS& kMarks)
{
    ForEachPartyMark(pModel, kMarks, [&kMarks](const party::sPARTY_MEMBER& kMember, CsPoint kPoint) {
        if (kMember.kTamer.pPortrait != nullptr)
            kMember.kTamer.pPortrait->RenderSmall(kPoint, {kMarks.nSize, kMarks.nSize});
        // Answering false keeps the walk going, so every member that passes the filters is drawn.
        return false;
    });
}

bool HoverPartyMarks(const CMapContents* pModel, const sPARTY_MARKS& kMarks)
{
    if (g_pCursor == nullptr)
        return false;
    bool bShown = false;
    ForEachPartyMark(pModel, kMarks, [&](const party::sPARTY_MEMBER& kMember, CsPoint kPoint) {
        CsRect kRect;
        kRect.SetPosSize(kPoint.x, kPoint.y, kMarks.nSize, kMarks.nSize);
        if (!kRect.PtInRect(g_pCursor->GetPos()))
            return false;
        if (cTooltip* pTooltip = hud_frames::MainTooltip())
            pTooltip->SetTooltip(kPoint.x, kPoint.y, kMarks.nSize, kMarks.nSize, kMemberTooltipWidth,
                                 cTooltip::KIND_PARTY_MEMBER, kMember.nSlot, 0);
        // Reports that the cursor is on a mark, even if there was no tooltip to fill. Returning
        // true then stops the walk, so where marks overlap the earlier member in the party list
        // wins.
        bShown = true;
        return true;
    });
    return bShown;
}

void RenderRegionLabels(const CMapContents* pModel, uint32_t nMapID, cSprite* pMarker, cText* pName,
                        const MapPointConvert& kConvert)
{
    if (g_pMapListMng == nullptr || g_pMapRegionMng == nullptr || !kConvert ||
        !g_pMapListMng->HasMap(static_cast<int32_t>(nMapID)))
        return;
    const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(static_cast<int32_t>(nMapID));
    CsPoint kPoint;
    // Markers get a pass of their own before any name is drawn, so a neighbouring marker cannot
    // cover a name.
    if (pMarker != nullptr)
        for (const CsMapRegionMng::sREGION& kRegion : kRegions)
            if (kConvert(static_cast<float>(kRegion.nCenterX), static_cast<float>(kRegion.nCenterY), kRegionMarker,
                         kRegionMarker, kPoint))
                pMarker->RenderAt(kPoint.x, kPoint.y);
    // Switching the names off affects only the text: the second pass still runs, and hovering a
    // marker still brings up its region name.
    const bool bNames = pModel != nullptr && pModel->IsShowRegionName() && pName != nullptr;
    for (const CsMapRegionMng::sREGION& kRegion : kRegions) {
        // Uses the same marker size as the first pass, so the name and the hover box line up with
        // the marker drawn there.
        if (!kConvert(static_cast<float>(kRegion.nCenterX), static_cast<float>(kRegion.nCenterY), kRegionMarker,
                      kRegionMarker, kPoint))
            continue;
        if (bNames) {
            pName->SetText(kRegion.szName);
            pName->SetColor(0.0f, kRegionNameGreen, 0.0f);
            // The name is centred on the marker's left edge and placed 12 pixels above its top: a
            // marker at y 100 has its name at 88.
            pName->RenderAlign(kPoint.x, kPoint.y - kRegionNameRise, cText::ALIGN_CENTER);
        }
        if (g_pCursor != nullptr &&
            g_pCursor->CheckClickBox(kPoint.x, kPoint.y, kRegionMarker, kRegionMarker) != CCursor::OUTSIDE)
            if (cTooltip* pTooltip = hud_frames::MainTooltip())
                pTooltip->SetTextTooltip(g_pCursor->GetPos().x, g_pCursor->GetPos().y, 0, 0, kRegion.szName,
                                         kTooltipFontSize);
    }
}
