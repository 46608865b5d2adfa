/*
 * Fills, empties and searches the table of the current map's NPCs. A map change removes the old
 * NPCs and then walks the map's list; each creation finds the table record, applies the award
 * override to it, initialises a pooled NPC, inserts it in its slot and queues its model for
 * loading. Loading, look-up and removal reduce an id to its slot by the same modulo, so these
 * places must change together.
 */
#include "client/world/characters/CNpcMng.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_MoveControlProp.h"
#include "client/object/CsC_World.h"
#include "client/object/sTCUnit.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMoveObjectMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include "base/CsLogFile.h"

CNpcMng* g_pNpcObjMng = nullptr;

namespace {

// The event carries the address of the parameter, which is gone after the return, so a listener
// must copy the number.
void FireLoadProgress(int32_t nPercent)
{
    FireGameEvent(GE_MAP_LOAD, &nPercent);
}

} // namespace

CNpc* FindNpcById(uint32_t nNpcID)
{
    return g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(nNpcID) : nullptr;
}

void CNpcMng::Init()
{
    CObjSlotTable::Init(kCapacity);
    m_nMapID = -1;
    m_pEventNpc = nullptr;
    m_pTarget = nullptr;
    m_pDisplayModel = nullptr;
    m_nWindowType = kNoWindow;
    m_bCardEvent = false;
    m_bCardEventAni = false;
}

void CNpcMng::Destroy()
{
    // The event NPC and the display model are not in the slot table, so the base class would not
    // give them up.
    ResetInteraction();
    CObjSlotTable::Destroy();
}

CNpc* CNpcMng::GetNpc(uint32_t nNpcID) const
{
    return static_cast<CNpc*>(Get(nNpcID % CNpc::kFirstNpcID));
}

bool CNpcMng::IsUsedIndex(uint32_t nNpcID) const
{
    const uint32_t nIndex = nNpcID % CNpc::kFirstNpcID;
    // Id 94095 gives slot 4095, the last one; 94096 gives 4096 and is refused before IsUsed sees
    // it.
    return nIndex < static_cast<uint32_t>(GetCapacity()) && IsUsed(nIndex);
}

void CNpcMng::CreateNpc(uint32_t nIDX, uint32_t nNpcID)
{
    CsNpcMng::sNPC* pRecord = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
    if (pRecord == nullptr)
        return;
    if (nIDX >= static_cast<uint32_t>(GetCapacity()))
        return;
    if (IsUsed(nIDX)) {
        // Two NPC ids of one map that share a slot (90000 and 180000): the first one stays, so the
        // ordered list never links a slot twice.
        WriteTextLog(g_pCriticalLog, L"NPC %u: slot %u is taken by NPC %u", nNpcID, nIDX, GetNpc(nIDX)->GetNpcID());
        return;
    }
    // The override changes the shared record in place, so it has to come before the NPC is
    // initialised and its model path is built.
    const std::wstring kLabel = ApplyAwardOverride(*pRecord);
    const bool bMoving = pRecord->nCol3 == 1;
    const CsC_AvObject::sCREATE_INFO kCreate =
        CharacterCreateInfo(kPropFlags | (bMoving ? kMovingPropFlag : 0u), kLoadOption);
    CNpc* pNpc = TakePooled<CNpc>(CHAR_CLASS_NPC);
    pNpc->InitMapNpc(nIDX, nNpcID, &kCreate);
    if (!kLabel.empty())
        pNpc->GetLabel()->SetGuildName(kLabel.c_str());
    Insert(nIDX, pNpc);
    // A walking NPC follows its scripted path, kept in the movement table under 100000 + its id.
    if (bMoving && g_pMoveObjectMng != nullptr) {
        if (auto* pMove = dynamic_cast<CsC_MoveControlProp*>(pNpc->GetProp(CsC_Property::MOVE_CONTROL)))
            pMove->SetMoveObject(g_pMoveObjectMng->GetMoveObject(CsMoveObjectMng::kNpcIdBase, static_cast<int32_t>(nNpcID)));
    }
    QueueCharacterLoad(pNpc, sTCUnit::KIND_KFM, CharacterModelPath(pNpc->GetModelID()));
}

void CNpcMng::DeleteNpc(uint32_t nNpcID)
{
    const uint32_t nIDX = nNpcID % CNpc::kFirstNpcID;
    const CNpc* pNpc = GetNpc(nIDX);
    // Ids 90005 and 180005 share slot 5, so the full id is compared: deleting one must not remove
    // the other.
    if (pNpc == nullptr || pNpc->GetNpcID() != nNpcID)
        return;
    RemoveAt(nIDX);
}

bool CNpcMng::LoadMapNpcs(uint32_t nMapID)
{
    const int32_t nServerTime = net::GetGameServerTime();
    if (nServerTime != 0)
        CsC_GetWorld().SetMapClock(nServerTime);
    if (static_cast<int32_t>(nMapID) == m_nMapID) {
        ForEachObject([](CsC_AvObject* pObject) { static_cast<CNpc*>(pObject)->ClearQuestMarkRecord(); });
        return false;
    }
    FireLoadProgress(kLoadProgressCleared);
    RemoveAll();
    FireLoadProgress(kLoadProgressRemoved);

    m_nMapID = static_cast<int32_t>(nMapID);
    if (g_pMapNpcMng == nullptr)
        return true;
    int32_t nProgress = kLoadProgressStart;
    for (const auto& kEntry : g_pMapNpcMng->GetNpcList(nMapID)) {
        const uint32_t nNpcID = kEntry.first;
        CreateNpc(nNpcID % CNpc::kFirstNpcID, nNpcID);
        // The first entry reports 86 and the fourteenth 99; later entries are still created but
        // report nothing, so the loop never announces 100.
        if (++nProgress < 100)
            FireLoadProgress(nProgress);
    }
    return true;
}
