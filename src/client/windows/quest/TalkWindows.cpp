/*
 * Gives the NPC dialogues their common way to open the talk window, move the NPC manager's target
 * and reach shared data. The managers are looked up on each call, and a missing one yields null,
 * an empty name or no action.
 */
#include "client/windows/quest/TalkWindows.h"

#include "client/table/CsMapListMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"

namespace TalkWindows {

void SetBagsClosable(bool bClosable)
{
    SetShownBagsEnabled(bClosable);
}

bool IsOffMapNpc(const CsC_AvObject* pNpc)
{
    // The const_cast only satisfies AsNpc's parameter; the object is just read here.
    const CNpc* pAsNpc = AsNpc(const_cast<CsC_AvObject*>(pNpc));
    return pAsNpc != nullptr && pAsNpc->GetStandalone() != CNpc::MAP_NPC;
}

CsC_AvObject* EventNpc()
{
    return g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetEventNpc() : nullptr;
}

cTalk* OpenTalk(CsC_AvObject* pNpc, bool bNotify)
{
    if (g_pGameIF == nullptr)
        return nullptr;
    // Opening comes first, as the target is set on the window it returns; a refused opening gives
    // null and sets none.
    auto* pTalk = dynamic_cast<cTalk*>(g_pGameIF->OpenWindow(cTalk::kWindowType, 0, 0, true));
    if (pTalk != nullptr)
        pTalk->SetTarget(pNpc, bNotify);
    return pTalk;
}

void ReturnToTalk(CsC_AvObject* pNpc)
{
    // An NPC without quest business leaves both the windows and the current target as they are.
    if (pNpc == nullptr || !HasNpcQuestOffer(pNpc))
        return;
    OpenTalk(pNpc, false);
    SetNpcTarget(pNpc);
}

void ShowSpeaker(int32_t nModelID)
{
    // Zero and negative ids are turned away before the cast, which would make a huge model id of
    // -1.
    if (nModelID <= 0 || g_pNpcObjMng == nullptr)
        return;
    if (CNpc* pSpeaker = g_pNpcObjMng->GetDisplayModel(static_cast<uint32_t>(nModelID)))
        g_pNpcObjMng->SetTarget(pSpeaker);
}

const wchar_t* MapName(int32_t nMapID)
{
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMapID) : nullptr;
    return pMap != nullptr ? pMap->szName : L"";
}

cData_Inven* Inventory()
{
    return g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr;
}

void SetNpcTarget(CsC_AvObject* pObject)
{
    // A null object keeps the present target; it does not clear it.
    if (g_pNpcObjMng != nullptr && pObject != nullptr)
        g_pNpcObjMng->SetTarget(pObject);
}

} // namespace TalkWindows
