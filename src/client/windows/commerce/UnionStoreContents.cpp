/*
 * Mirrors the player's consignment storage and the keeper's location from game events, and sends
 * the storage requests to the game server. The constructor registers the handlers with the event
 * manager and the destructor removes them; between the two, events are what moves the location.
 * The item handler only appends, so a fresh list is free of old records only if they were cleared
 * before it. The ask events run the other way: the sender passes a buffer and the handler writes
 * the answer into it. After a successful collection, MoveAllToInventory hands money and remaining
 * records to the player data.
 */
#include "client/windows/commerce/UnionStoreContents.h"

#include "client/network/GamePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/playerdata/CDataMng.h"

#include <cstring>

UnionStoreContents::UnionStoreContents()
{
    // Without an event manager the object still exists but hears nothing, so the location keeps
    // its zero defaults and HasShop answers false.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_ITEM, this, &UnionStoreContents::OnItem);
    g_pGameEventMng->AddEvent(EVENT_MONEY, this, &UnionStoreContents::OnMoney);
    g_pGameEventMng->AddEvent(EVENT_LOCATION, this, &UnionStoreContents::OnLocation);
    g_pGameEventMng->AddEvent(EVENT_KEEPER, this, &UnionStoreContents::OnKeeper);
    g_pGameEventMng->AddEvent(EVENT_CLOSED, this, &UnionStoreContents::OnClosed);
    // The reset of the player data knows of no open shop: the server tells again where one stands.
    g_pGameEventMng->AddEvent(EVENT_RESET, this, &UnionStoreContents::OnClosed);
    g_pGameEventMng->AddEvent(EVENT_CLEAR, this, &UnionStoreContents::OnClear);
    g_pGameEventMng->AddEvent(EVENT_ASK_MAP, this, &UnionStoreContents::OnAskMap);
    g_pGameEventMng->AddEvent(EVENT_ASK_POSITION, this, &UnionStoreContents::OnAskPosition);
    g_pGameEventMng->AddEvent(EVENT_ASK_KEEPER, this, &UnionStoreContents::OnAskKeeper);
}

UnionStoreContents::~UnionStoreContents()
{
    // The handlers were registered with this object as owner, so one call drops them all;
    // otherwise the manager would keep calling into a destroyed object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// ---------------------------------------------------------------- the storage

const cItemData* UnionStoreContents::GetItem(int nIndex) const
{
    // The pointer leads into the vector: a later OnItem can reallocate it and a clear empties it,
    // so use it at once and do not keep it.
    return nIndex >= 0 && nIndex < GetItemCount() ? &m_kItems[static_cast<size_t>(nIndex)] : nullptr;
}

void UnionStoreContents::SetMoney(uint64_t nTotal) { m_kMoney.Set(nTotal); }

bool UnionStoreContents::Request(int nKind)
{
    if (net::g_pGame == nullptr)
        return false;
    switch (nKind) {
    case REQUEST_LIST:
        net::g_pGame->SendUnionStore_1523();
        return true;
    case REQUEST_WITHDRAW:
        net::g_pGame->SendUnionStore_1517();
        return true;
    case REQUEST_COLLECT:
        // The goods come back through the bag's own updates; the answer moves the money.
        ClearItems();
        net::g_pGame->SendUnionStore_1521();
        return true;
    default:
        return false;
    }
}

bool UnionStoreContents::MoveAllToInventory()
{
    if (g_pDataMng == nullptr)
        return false;
    cData_Inven& kInven = g_pDataMng->GetInven();
    // The money is credited and zeroed before any goods move, so a repeated call for leftover
    // goods cannot credit it twice.
    kInven.AddMoney(static_cast<uint64_t>(m_kMoney.GetTotal()), true);
    m_kMoney.Clear();
    bool bLeftOver = false;
    for (cItemData& kItem : m_kItems) {
        // Id 0 marks a record emptied by an earlier pass. Emptied records stay in the vector, so
        // indexes and GetItemCount do not change here.
        if (kItem.GetId() == 0)
            continue;
        // InitItem returns the units that found no room: of 10 units with room for 7 it gives 3,
        // and the record is repacked below with the same id and count 3.
        const uint32_t nLeft = kInven.InitItem(&kItem, 0);
        if (nLeft == 0) {
            kItem = cItemData{};
            continue;
        }
        kItem.m_nType = cItemData::PackType(kItem.GetId(), nLeft);
        bLeftOver = true;
    }
    return bLeftOver;
}

// ---------------------------------------------------------------- the shop's place

void UnionStoreContents::SetNoLocation()
{
    // Map 0 is what HasShop reads as "no shop"; the other fields go with it so that the ask events
    // do not report the old place.
    m_nShopMap = 0;
    m_fShopX = 0.0f;
    m_fShopY = 0.0f;
    m_nShopChannel = 0;
    m_nKeeperModel = 0;
}

void UnionStoreContents::LookUpKeeper(int32_t nShopKind)
{
    if (nShopKind == kKeepKeeper || g_pBaseMng == nullptr || g_pPelkoMng == nullptr)
        return;
    const CsBaseMng::sEMPLOYMENT* pKind =
        FindRecord(g_pBaseMng->GetPersonStore().mapEmployment, static_cast<uint32_t>(nShopKind));
    if (pKind == nullptr)
        return;
    // Two lookups in a row: shop kind to employment record, then its model id to the creature
    // record. The member is written only when both succeed.
    if (const CsPelkoMng::sINFO* pCreature =
            FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(pKind->nModelId)))
        m_nKeeperModel = static_cast<int32_t>(pCreature->nId);
}

// ---------------------------------------------------------------- game events

void UnionStoreContents::OnItem(void* pPayload)
{
    if (pPayload != nullptr)
        m_kItems.push_back(*static_cast<const cItemData*>(pPayload));
}

void UnionStoreContents::OnMoney(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    uint64_t nTotal = 0;
    // The payload may be two 32-bit halves, which need not be aligned for a 64-bit read, so the
    // bytes are copied.
    std::memcpy(&nTotal, pPayload, sizeof(nTotal));
    SetMoney(nTotal);
}

void UnionStoreContents::OnLocation(void* pPayload)
{
    const auto* pPlace = static_cast<const sUNION_STORE_INFO*>(pPayload);
    if (pPlace == nullptr)
        return;
    m_nShopMap = static_cast<int32_t>(pPlace->nPresent);
    m_fShopX = pPlace->fX;
    m_fShopY = pPlace->fY;
    m_nShopChannel = static_cast<int32_t>(pPlace->nValueA);
    // Runs last and may fail, in which case the new place is already stored beside the previous
    // keeper model.
    LookUpKeeper(static_cast<int32_t>(pPlace->nValueB));
}

void UnionStoreContents::OnKeeper(void* pPayload)
{
    if (pPayload != nullptr)
        LookUpKeeper(*static_cast<const int32_t*>(pPayload));
}

void UnionStoreContents::OnClosed(void*) { SetNoLocation(); }

void UnionStoreContents::OnClear(void*)
{
    // Empties the storage only; the shop's location is left as it is.
    m_kMoney.Clear();
    m_kItems.clear();
}

void UnionStoreContents::OnAskMap(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = m_nShopMap;
}

void UnionStoreContents::OnAskPosition(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The sender must provide room for two floats, x first.
    auto* pPosition = static_cast<float*>(pPayload);
    pPosition[0] = m_fShopX;
    pPosition[1] = m_fShopY;
}

void UnionStoreContents::OnAskKeeper(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = m_nKeeperModel;
}
