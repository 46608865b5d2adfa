/*
 * Finds the model id behind a quest arrow target by branching on the target's type: table records
 * answer for NPCs and monsters, a game event for a point. On a false return nModelID is left as
 * the caller passed it.
 */
#include "client/windows/quest/map/MapTargets.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"

namespace {

constexpr int kShopModelEvent = 307;

} // namespace

bool GetTargetModelID(const cQuestArrow::sTARGET& kTarget, uint32_t& nModelID)
{
    switch (kTarget.nType) {
    case cQuestArrow::TARGET_NPC: {
        const CsNpcMng::sNPC* pNpc =
            g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(kTarget.nID)) : nullptr;
        if (pNpc == nullptr)
            return false;
        nModelID = static_cast<uint32_t>(pNpc->nModelID);
        return true;
    }
    case cQuestArrow::TARGET_MONSTER: {
        const CsMonsterMng::sINFO* pMonster = g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(kTarget.nID) : nullptr;
        if (pMonster == nullptr)
            return false;
        nModelID = static_cast<uint32_t>(pMonster->nModelId);
        return true;
    }
    case cQuestArrow::TARGET_POINT: {
        // The event gets this variable's address to write the answer into. It starts at 0, so
        // without an event manager the call still returns true, with model id 0.
        int32_t nShopModel = 0;
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(kShopModelEvent, &nShopModel);
        nModelID = static_cast<uint32_t>(nShopModel);
        return true;
    }
    default:
        return false;
    }
}
