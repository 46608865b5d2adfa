// The zone map's player arrow and the mark of the target the quest arrow tracks: its place on the
// shown zone, the two turning rings, the pulsing portrait and the tracking sound.
#include "client/windows/quest/map/cZoneMap.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/quest/map/MapTargets.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/world/ICharacters.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kTrackingSound = "System\\Interface_button_02.wav";
constexpr int kPointRadiusStep = 100;  // a point target's ring 2: its reach radius / 100 + the marker

const cQuestArrow::sTARGET* ActiveTarget()
{
    return g_pQuestArrow != nullptr && g_pQuestArrow->IsActive() ? g_pQuestArrow->GetTarget() : nullptr;
}

// The monster's spawn on the map nearest to (x, y) in the plane; the first of equal distances.
const CsMapMonsterMng::sINFO* NearestSpawn(int32_t nMonsterID, uint32_t nMapID, float x, float y)
{
    if (g_pMapMonsterMng == nullptr)
        return nullptr;
    const CsMapMonsterMng::MonsterMaps* pMaps = g_pMapMonsterMng->GetMonsterMaps(nMonsterID);
    if (pMaps == nullptr)
        return nullptr;
    const auto it = pMaps->find(nMapID);
    if (it == pMaps->end())
        return nullptr;
    const CsMapMonsterMng::sINFO* pNearest = nullptr;
    float fNearest = 0.0f;
    for (const CsMapMonsterMng::sINFO& kSpawn : it->second) {
        const float dx = static_cast<float>(kSpawn.nX) - x;
        const float dy = static_cast<float>(kSpawn.nY) - y;
        // The squared distance is enough for comparing and saves the root. Seen from (0, 0), a
        // spawn at (3, 4) gives 25 and one at (0, 6) gives 36, so the first is nearer.
        const float fDistance = dx * dx + dy * dy;
        // The null test lets the first spawn in, as no distance could be below the starting 0. The
        // strict comparison keeps the earlier of two equal spawns.
        if (pNearest == nullptr || fDistance < fNearest) {
            pNearest = &kSpawn;
            fNearest = fDistance;
        }
    }
    return pNearest;
}

} // namespace

void cZoneMap::UpdateArrow()
{
    if (m_pArrow == nullptr)
        return;
    NiPoint3 kPos;
    GetCharacters().GetMyTamerPos(kPos);
    // A size of 0 by 0 gives the image point itself. Half the arrow's side is then taken off so
    // that the sprite's centre, about which it turns, lies on the player.
    const CsPoint kPoint = m_kFrame.WorldToImage(kPos.x, kPos.y, 0, 0);
    m_pArrow->SetPos(kPoint.x - kArrowSide / 2, kPoint.y - kArrowSide / 2);
    m_pArrow->RotateAboutCentre(cMiniMap::CameraHeadingAngle());
}

// Tells whether the shown map holds a tracked target of a kind that SetTargetMark can place. The
// four types here must stay in step with the cases there.
bool cZoneMap::IsTargetMarked() const
{
    const cQuestArrow::sTARGET* pTarget = ActiveTarget();
    if (pTarget == nullptr || pTarget->nMapID != m_nShownMap)
        return false;
    return pTarget->nType == cQuestArrow::TARGET_NPC || pTarget->nType == cQuestArrow::TARGET_MONSTER ||
           pTarget->nType == cQuestArrow::TARGET_NPC_WIDE || pTarget->nType == cQuestArrow::TARGET_POINT;
}

// Works out where the tracked target lies on the shown picture and prepares the ring and portrait
// for it. The map frame must already be that of the shown zone. If the target cannot be placed,
// the function returns early and leaves the earlier anchor, ring size and portrait as they were.
void cZoneMap::SetTargetMark()
{
    m_fPulse = 0.0f;
    const cQuestArrow::sTARGET* pTarget = ActiveTarget();
    if (pTarget == nullptr)
        return;
    NiPoint3 kPos = pTarget->kPos;
    switch (pTarget->nType) {
    case cQuestArrow::TARGET_NPC: {
        const CsMapNpcMng::sMAP_NPC* pPlace =
            g_pMapNpcMng != nullptr ? g_pMapNpcMng->FindPlacement(static_cast<uint32_t>(pTarget->nID)) : nullptr;
        if (pPlace == nullptr)
            return;
        kPos = NiPoint3(static_cast<float>(pPlace->nX), static_cast<float>(pPlace->nY), 0.0f);
        // The position found is handed back to the quest arrow, so that the arrow and this mark
        // point to the same place.
        g_pQuestArrow->SetTargetPos(kPos);
        break;
    }
    case cQuestArrow::TARGET_MONSTER: {
        const CsMonsterMng::sINFO* pMonster = g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(pTarget->nID) : nullptr;
        NiPoint3 kTamer;
        GetCharacters().GetMyTamerPos(kTamer);
        // A monster can have many spawns on the map; the one nearest to the player is marked, as
        // measured at the time of this call.
        const CsMapMonsterMng::sINFO* pSpawn =
            NearestSpawn(pTarget->nID, static_cast<uint32_t>(pTarget->nMapID), kTamer.x, kTamer.y);
        if (pMonster == nullptr || pSpawn == nullptr)
            return;
        kPos = NiPoint3(static_cast<float>(pSpawn->nX), static_cast<float>(pSpawn->nY), 0.0f);
        g_pQuestArrow->SetTargetPos(kPos);
        break;
    }
    // These two types already carry their position, so nothing is looked up or written back.
    case cQuestArrow::TARGET_NPC_WIDE:
    case cQuestArrow::TARGET_POINT:
        break;
    default:
        return;
    }
    const CsPoint kCorner = m_kFrame.WorldToImage(kPos.x, kPos.y, kMarker, kMarker);
    m_kAnchor = {kCorner.x + kAnchorX, kCorner.y + kAnchorY};
    // A point's ring grows with its reach, by whole steps: a radius of 550 gives 550 / 100 = 5
    // plus kMarker. Other types use the fixed ring size.
    const int nRing2 = pTarget->nType == cQuestArrow::TARGET_POINT ? pTarget->nRadius / kPointRadiusStep + kMarker
                                                                    : kRingSide;
    if (m_pRing2 != nullptr)
        m_pRing2->SetSize(nRing2, nRing2);
    // Released before the lookup, so a target without a model does not keep the previous target's
    // portrait.
    ReleasePortrait();
    uint32_t nModelID = 0;
    if (GetTargetModelID(*pTarget, nModelID))
        SetPortrait(nModelID);
}

void cZoneMap::UpdateTargetRings(float fElapsed)
{
    if (!IsTargetMarked() || m_pRing1 == nullptr || m_pRing2 == nullptr)
        return;
    const CsPoint kSize2 = m_pRing2->GetSize();
    // Ring 2 may have any size, so its present size is halved to centre it on the anchor. Ring 1
    // has the fixed side kRingSide.
    m_pRing2->SetPos(m_kAnchor.x - kSize2.x / 2, m_kAnchor.y - kSize2.y / 2);
    m_fAngle += fElapsed;
    // Keeps the angle between -pi and pi, so it does not grow without limit and lose precision. An
    // angle of 3.2 becomes about -3.08, the same direction.
    while (m_fAngle > kPi)
        m_fAngle -= 2.0f * kPi;
    while (m_fAngle < -kPi)
        m_fAngle += 2.0f * kPi;
    m_pRing1->SetPos(m_kAnchor.x - kRingSide / 2, m_kAnchor.y - kRingSide / 2);
    m_pRing1->RotateAboutCentre(m_fAngle);
    if (m_kSoundTimer.IsElapsed())
        PlayInterfaceSoundFile(kTrackingSound);
}

// Gives the portrait's size for the pulse value t, with a lower limit of 24 by 22. At t = 0 that
// limit applies; at t = 1 the result is 50 by 42, from 50.4 and 42. The small addition keeps a
// product just below a whole number from losing a pixel when cut to an integer.
CsPoint cZoneMap::PulseSize(float t)
{
    const float w = std::max(24.0f, t * 72.0f * 0.7f);
    const float h = std::max(22.0f, t * 60.0f * 0.7f);
    return {static_cast<int>(w + 0.0001f), static_cast<int>(h + 0.0001f)};
}

void cZoneMap::RenderTargetPulse()
{
    const cQuestArrow::sTARGET* pTarget = ActiveTarget();
    if (pTarget == nullptr || pTarget->nMapID != m_nShownMap || m_pRing1 == nullptr || m_pRing2 == nullptr)
        return;
    const bool bModeThree = m_nFindMode == FIND_POSITION;
    // The position tab draws the types from TARGET_NPC to TARGET_NPC_WIDE, again by enum order.
    // The consignment tab skips this test.
    if (bModeThree && (pTarget->nType < cQuestArrow::TARGET_NPC || pTarget->nType > cQuestArrow::TARGET_NPC_WIDE))
        return;
    // The size is taken before the pulse advances, so the first frame after a reset shows the
    // smallest portrait.
    const CsPoint kSize = PulseSize(m_fPulse);
    m_fPulse += g_fDeltaTime;
    // Red rings mark a monster on the position tab; every other case is green. The colours are set
    // on each drawing because the same sprites serve both.
    if (bModeThree && pTarget->nType == cQuestArrow::TARGET_MONSTER) {
        m_pRing2->SetColor(1.0f, 0.0f, 0.0f);
        m_pRing1->SetColor(1.0f, 0.27450982f, 0.0f);
    } else {
        m_pRing2->SetColor(0.0f, 0.60784316f, 0.0f);
        m_pRing1->SetColor(0.22352941f, 1.0f, 0.0f);
    }
    m_pRing2->Render();
    m_pRing1->Render();
    if (m_pPortrait != nullptr) {
        const CsPoint kRoot = GetRootClient();
        m_pPortrait->RenderMedium({kRoot.x + m_kAnchor.x - kSize.x / 2, kRoot.y + m_kAnchor.y - kSize.y / 2}, kSize);
    }
    // Amounts to a pulse above 1: the portrait grows until then and starts again from its smallest
    // size.
    if (m_fPulse * 95.0f > 95.0f)
        m_fPulse = 0.0f;
}

void cZoneMap::SetPortrait(uint32_t nModelID)
{
    // The held portrait is given back before its pointer is overwritten, so each one obtained here
    // is released once.
    ReleasePortrait();
    m_pPortrait = GetWorldHost().GetPortrait(nModelID);
}

void cZoneMap::ReleasePortrait()
{
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    // Clearing the pointer makes a repeated call do nothing.
    m_pPortrait = nullptr;
}
