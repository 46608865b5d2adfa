// The quick evolution bar's uses: every check of an evolution and of a ride, each refusal with its
// message (or silently where the rule says so), then the request on the player data's server-sync
// queue, which sends it once.
#include "client/windows/system/cQuickEvol.h"

#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudRecords.h"

#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/CDataMng.h"

#include <cmath>

namespace {

constexpr uint16_t kExemptKind = 3;      // no map limits for this evolution kind
constexpr int32_t kRegionRideType = 9;   // a creature type that may be mounted inside limited regions
constexpr int32_t kPlayModeBattle = 2;

const CsPelkoMng::sINFO* Creature(uint32_t nId)
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nId) : nullptr;
}

CTamerUser* PlayerTamer()
{
    return g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
}

int32_t LevelOf(const CsC_AvObject* pObject)
{
    // A missing object or stat reads as level 0, so a tamer that is not there fails every cost
    // above 0.
    return pObject != nullptr && pObject->GetBaseStat() != nullptr ? pObject->GetBaseStat()->m_nLevel : 0;
}

// The partner stands inside a region of the current map that forbids evolving and riding.
bool IsInLimitedRegion(const CPelkoUser& kPartner)
{
    if (g_pMapRegionMng == nullptr)
        return false;
    const CsMapRegionMng::LimitEvoList& kAreas = g_pMapRegionMng->GetLimitEvoList(static_cast<int32_t>(net::g_nMapID));
    const NiPoint3& kPos = kPartner.GetPos();
    // Only x and y are tested, cut to whole units; the height plays no part.
    return CsMapRegionMng::IsInLimitEvoArea(kAreas, static_cast<int32_t>(kPos.x), static_cast<int32_t>(kPos.y));
}

bool HasLimitedRegions()
{
    return g_pMapRegionMng != nullptr && !g_pMapRegionMng->GetLimitEvoList(static_cast<int32_t>(net::g_nMapID)).empty();
}

// What the evolution costs the tamer: a level for ordinary evolutions, X-gauge points for X evolutions.
int32_t EvolutionCost(const CPelkoUser& kPartner, uint32_t nTarget)
{
    const CsPelkoMng::sINFO* pOwn = kPartner.GetTableInfo();
    return pOwn != nullptr ? GameFormula::GetEvolutionCost(pOwn->nId, LevelOf(&kPartner), nTarget)
                           : 0;
}

} // namespace

bool cQuickEvol::MeetsRequirements(const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kTree)
{
    // Item id 0 means the evolution consumes nothing, and the bag is then not looked at.
    if (const uint32_t nItem = HudRecords::ConsumedItem(kTree); nItem != 0) {
        const uint32_t nHeld = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCount(nItem, false) : 0;
        // The unsigned count is widened to a signed 64-bit value, which keeps the comparison from
        // turning a large count negative. Holding 3 where 5 are consumed fails; holding exactly 5
        // passes.
        if (static_cast<int64_t>(nHeld) < HudRecords::ConsumedCount(kTree))
            return false;
    }
    const CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
    // Without a stat record the intimacy is 0, which passes only where the tree asks for none.
    const int32_t nIntimacy = pStat != nullptr ? CharacterRecords::PartnerFriendship(*pStat) : 0;
    return nIntimacy >= HudRecords::Intimacy(kTree);
}

void cQuickEvol::UseSlot(int nIndex, bool bQuiet)
{
    // The index first: callers outside the bar pass their own.
    if (nIndex < 0 || nIndex >= kSlotCount)
        return;
    // From here the checks run from the cheapest state tests to the costs, and the first refusal
    // ends the call. Since a refusal may print its message at once, moving a check also changes
    // which message the player sees.
    const sSLOT& kSlot = m_aSlot[static_cast<size_t>(nIndex)];
    CPelkoUser* pPartner = GetPartner();
    if (pPartner == nullptr || kSlot.pLink == nullptr || kSlot.pTreeSlot == nullptr || !kSlot.bEnabled)
        return;
    if (pPartner->IsEvolving())
        return;
    if (g_pDataMng != nullptr && g_pDataMng->IsBusy()) {
        PrintMessageByCode(MSG_BUSY);
        return;
    }
    if (!m_kEvolution.IsReady(g_dGameTime)) {
        PrintMessageByCode(MSG_COOLDOWN);
        return;
    }
    // A riding partner first comes down; the tamer's dismount carries the evolution out (ActPending).
    if (pPartner->IsRide()) {
        // The index is stored before the dismount is requested, because ToggleRide only queues the
        // request and the partner is still riding when it returns. ActPending later runs UseSlot
        // from the top, so every check is made again against the state at that time.
        m_nPending = nIndex;
        ToggleRide(false);
        return;
    }

    const uint32_t nTarget = static_cast<uint32_t>(kSlot.pLink->nCreatureID);
    const CsPelkoMng::sINFO* pTarget = Creature(nTarget);
    // A target with the partner's present model is spared the region check. A target without a
    // table record never counts as the same model and goes on to the ordinary check.
    const bool bSameModel = pTarget != nullptr && pTarget->nModelId == pPartner->GetModelID();
    // CheckRegion stands last because it prints its message itself; the exemptions before it must
    // be settled first.
    if (!bSameModel && kSlot.pTreeSlot->GetEvolutionKind() != kExemptKind && !CheckRegion(*pPartner, bQuiet))
        return;
    if (pTarget != nullptr && pTarget->IsSpecialEvoType()) {
        if (!CheckXEvolution(*pPartner, nTarget))
            return;
    } else if (!CheckOrdinaryEvolution(*pPartner, *kSlot.pTreeSlot, nTarget, bQuiet)) {
        return;
    }
    RequestEvolution(nIndex);
}

bool cQuickEvol::CheckRegion(const CPelkoUser& kPartner, bool bQuiet) const
{
    if (!IsInLimitedRegion(kPartner))
        return true;
    // A quiet call loses only the message; the refusal stands.
    if (!bQuiet)
        PrintMessageByCode(MSG_REGION);
    return false;
}

bool cQuickEvol::CheckXEvolution(const CPelkoUser& kPartner, uint32_t nTarget) const
{
    // X evolutions need the X system, which the server switches on with a gauge maximum.
    const CTamerUser* pTamer = PlayerTamer();
    const CTamerUser::sUSER_STAT* pStat = pTamer != nullptr ? pTamer->GetUserStat() : nullptr;
    if (pStat == nullptr || pStat->GetMaxXGauge() == 0) {
        PrintMessageByCode(MSG_NO_X);
        return false;
    }
    const int32_t nCost = EvolutionCost(kPartner, nTarget);
    // A gauge equal to the cost is enough: with a cost of 50, 49 points are refused and 50 pass.
    if (static_cast<int64_t>(pStat->GetXGauge()) < nCost) {
        PrintMessageByCode(MSG_X_GAUGE);
        return false;
    }
    return true;
}

bool cQuickEvol::CheckOrdinaryEvolution(const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kTree,
                                        uint32_t nTarget, bool bQuiet) const
{
    if (!bQuiet && !MeetsRequirements(kPartner, kTree)) {
        PrintMessageByCode(MSG_BUSY);
        return false;
    }
    // Modes 1 and 3 weigh the tamer's level, not the partner's, against the cost: level 10 fails a
    // cost of 11 and level 11 meets it. Every other mode refuses without a message.
    switch (g_nPlayMode) {
    case 1:
    case 3:
        if (LevelOf(PlayerTamer()) < EvolutionCost(kPartner, nTarget)) {
            PrintMessageByCode(MSG_TAMER_LEVEL);
            return false;
        }
        return true;
    case kPlayModeBattle:
        // Battle play evolves through the partner's battle gauge, which this client does not keep.
    default:
        return false;
    }
}

void cQuickEvol::RequestEvolution(int nIndex)
{
    CPelkoUser* pPartner = GetPartner();
    if (nIndex < 0 || nIndex >= kSlotCount || pPartner == nullptr || g_pDataMng == nullptr)
        return;
    const sSLOT& kSlot = m_aSlot[static_cast<size_t>(nIndex)];
    if (kSlot.pLink == nullptr)
        return;
    int32_t nPartnerID = static_cast<int32_t>(pPartner->GetID());
    // The target, slot and creature are also kept in members, so they remain readable after this
    // call ends, while the request itself is given the local copies.
    m_kRequestTarget.Set(pPartner);
    m_anRequest[0] = nIndex;
    m_anRequest[1] = kSlot.pLink->nCreatureID;
    int32_t nSlot = m_anRequest[0];
    int32_t nTarget = m_anRequest[1];
    g_pDataMng->GetServerSync().AddWait(cData_ServerSync::EVOLUTION, 0, &nPartnerID, &nSlot, &nTarget);
}

void cQuickEvol::ActPending()
{
    const int nIndex = m_nPending;
    // Cleared before UseSlot, not after: if the partner is still riding, UseSlot stores the index
    // anew, and a later reset would wipe it. The value -1 means nothing is waiting.
    m_nPending = -1;
    if (nIndex >= 0)
        UseSlot(nIndex, false);
}

void cQuickEvol::ToggleRide(bool bMount)
{
    CPelkoUser* pPartner = GetPartner();
    // These refusals are silent. Asking for the state the partner is already in does nothing, so a
    // mount request never turns into a dismount.
    if (pPartner == nullptr || g_pDataMng == nullptr || g_nPlayMode == 3 || g_pDataMng->IsBusy() ||
        bMount == pPartner->IsRide() || pPartner->IsEvolving())
        return;
    cData_ServerSync& kSync = g_pDataMng->GetServerSync();
    if (!bMount) {
        // Coming down has no cooldown, distance or region check; it only avoids queueing a second
        // request while one is waiting.
        if (!kSync.IsPending(cData_ServerSync::RIDE_OFF))
            kSync.AddWait(cData_ServerSync::RIDE_OFF, 0);
        return;
    }
    if (!m_kRide.IsReady(g_dGameTime)) {
        PrintMessageByCode(MSG_RIDE_COOLDOWN);
        return;
    }
    CTamerUser* pTamer = PlayerTamer();
    // Ride records are looked up by the partner's model id, not by its creature id.
    const bool bRideable =
        g_pPelkoMng != nullptr && FindRecord(g_pPelkoMng->GetRideMap(), pPartner->GetModelID()) != nullptr;
    if (pTamer == nullptr || !bRideable || pPartner->IsBattle() || pTamer->IsBusy()) {
        PrintMessageByCode(MSG_RIDE_REFUSED);
        return;
    }
    const NiPoint3& kTamer = pTamer->GetPos();
    const NiPoint3& kPartner = pPartner->GetPos();
    // The distance is taken on the ground plane: offsets of 3 and 4 make 5. Standing at exactly
    // kRideRange is still near enough.
    if (std::hypot(kTamer.x - kPartner.x, kTamer.y - kPartner.y) > kRideRange) {
        PrintMessageByCode(MSG_RIDE_FAR);
        return;
    }
    const CsPelkoMng::sINFO* pOwn = pPartner->GetTableInfo();
    const bool bRegionRider = pOwn != nullptr && pOwn->GetCreatureType() == kRegionRideType;
    // Creatures of the region ride type skip this check, so they can be mounted anywhere on such a
    // map.
    if (HasLimitedRegions() && !bRegionRider && IsInLimitedRegion(*pPartner)) {
        PrintMessageByCode(MSG_RIDE_REGION);
        return;
    }
    // Tested before the cooldown starts, so pressing again while a request waits does not push the
    // cooldown further out. The cooldown counts from the request, not from the server's answer.
    if (kSync.IsPending(cData_ServerSync::RIDE_ON))
        return;
    m_kRide.dLastStart = g_dGameTime;
    kSync.AddWait(cData_ServerSync::RIDE_ON, 0);
}
