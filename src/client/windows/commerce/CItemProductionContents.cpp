/*
 * Runs a crafting visit through game events and two calls from the window. Opening finds the NPC's
 * recipe table and shows the window; ConfirmCraft stores a recipe and count and asks the player;
 * OnSend checks both and sends the request. The inventory is touched only in OnResult, from the
 * numbers in the server's answer. An NPC id of 0 marks the visit as closed, and the recipe
 * pointers refer into the item table, which must outlive the visit.
 */
#include "client/windows/commerce/CItemProductionContents.h"

#include "client/lobby/ItemNameText.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <string>

namespace {

// Null without a data manager; the callers turn that into a count or money of 0, or return early.
cData_Inven* PlayerInven() { return g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr; }

} // namespace

CItemProductionContents::CItemProductionContents()
{
    // The event manager must exist before this object is made, because nothing later subscribes to
    // these four events.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_OPEN, this, &CItemProductionContents::OnOpen);
    g_pGameEventMng->AddEvent(EVENT_CLOSE, this, &CItemProductionContents::OnClose);
    g_pGameEventMng->AddEvent(EVENT_SEND, this, &CItemProductionContents::OnSend);
    g_pGameEventMng->AddEvent(EVENT_RESULT, this, &CItemProductionContents::OnResult);
}

CItemProductionContents::~CItemProductionContents()
{
    // Removal goes by owner, so it also covers the item and money events when the model dies
    // during a visit.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    CloseMessageBoxByCode(MSG_CONFIRM, false);
}

// For the notifications that carry no data; observers read what they need from the model.
void CItemProductionContents::NotifyObservers(int nNotifyID)
{
    ContentsStream kEmpty;
    Notify(nNotifyID, kEmpty, &IUIContentObserver<CItemProductionContents>::Notify);
}

// ---------------------------------------------------------------- queries

const CsItemMng::sINFO* CItemProductionContents::GetItemRecord(uint32_t nItemID) const
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<int32_t>(nItemID)) : nullptr;
}

uint32_t CItemProductionContents::GetItemCount(uint32_t nItemID) const
{
    const cData_Inven* pInven = PlayerInven();
    return pInven != nullptr ? pInven->GetCount(nItemID, false) : 0;
}

int64_t CItemProductionContents::GetMoney()
{
    const cData_Inven* pInven = PlayerInven();
    return pInven != nullptr ? pInven->GetMoney().GetTotal() : 0;
}

// Looks up the type first and the category inside it. The result points into the table and is not
// a copy.
const CItemProductionContents::RecipeList* CItemProductionContents::FindCategory(int nTypeID, int nCategoryID) const
{
    if (m_pTable == nullptr)
        return nullptr;
    const auto itType = m_pTable->mapGroup.find(nTypeID);
    if (itType == m_pTable->mapGroup.end())
        return nullptr;
    const auto itCategory = itType->second.mapSubGroup.find(nCategoryID);
    return itCategory != itType->second.mapSubGroup.end() ? &itCategory->second.vItem : nullptr;
}

const CItemProductionContents::Recipe* CItemProductionContents::FindRecipe(int nTypeID, int nCategoryID,
                                                                          int nRecipeID) const
{
    const RecipeList* pList = FindCategory(nTypeID, nCategoryID);
    if (pList == nullptr)
        return nullptr;
    // Recipe ids are compared within this one category only, and the first match wins.
    for (const Recipe& kRecipe : *pList) {
        if (kRecipe.nRecipeId == nRecipeID)
            return &kRecipe;
    }
    return nullptr;
}

int64_t CItemProductionContents::CostOf(const Recipe& kRecipe, int nCount)
{
    // The price is widened before the multiplication: 3,000,000 times 999 is 2,997,000,000, which
    // a signed 32-bit product could not hold.
    return static_cast<int64_t>(kRecipe.nPrice) * nCount;
}

int64_t CItemProductionContents::NeededOf(const Material& kMaterial, int nCount)
{
    return static_cast<int64_t>(kMaterial.nCount) * nCount;
}

int CItemProductionContents::FindLargestCount(const Recipe* pRecipe) const
{
    if (pRecipe == nullptr)
        return kMaxCount;
    const int64_t nMoney = GetMoney();
    // Uses the same cost and material sums as CheckRequest, so the offered count and the later
    // check agree while the inventory stays unchanged.
    const auto Affordable = [&](int nCount) {
        if (nMoney < CostOf(*pRecipe, nCount))
            return false;
        for (const Material& kMaterial : pRecipe->vMaterial) {
            if (static_cast<int64_t>(GetItemCount(static_cast<uint32_t>(kMaterial.nItemId))) <
                NeededOf(kMaterial, nCount))
                return false;
        }
        return true;
    };
    // Stops at the first count that fails, since needs grow with the count. With 1000 money at a
    // price of 300, and 10 units of a material needed 4 at a time, count 2 passes (600 and 8) and
    // count 3 fails on the material (12), so the result is 2.
    int nLargest = 1;
    for (int nCount = 1; nCount <= kMaxCount && Affordable(nCount); ++nCount)
        nLargest = nCount;
    return nLargest;
}

// ---------------------------------------------------------------- opening and closing

void CItemProductionContents::OnOpen(void* pPayload)
{
    auto* pNpc = static_cast<CNpc*>(pPayload);
    if (pNpc == nullptr || g_pItemMng == nullptr)
        return;
    const uint32_t nNpcID = pNpc->GetNpcID();
    // A repeated open at the NPC already being visited changes nothing.
    if (nNpcID == m_nNpcID)
        return;
    const ProductionTable* pTable = g_pItemMng->FindMakeNpc(static_cast<int32_t>(nNpcID));
    if (pTable == nullptr)
        return;
    // Set before the window opens, so that the window can already read the table while it is being
    // created; taken back if opening fails.
    m_pTable = pTable;
    if (g_pGameIF == nullptr || g_pGameIF->OpenWindow(kWindowType, 0, 0, false) == nullptr) {
        m_pTable = nullptr;
        return;
    }
    if (g_pGameEventMng != nullptr) {
        // Wanted only during a visit, so Close removes these two by event id and leaves the four
        // from the constructor in place.
        g_pGameEventMng->AddEvent(EVENT_ITEM_CHANGED, this, &CItemProductionContents::OnItemChanged);
        g_pGameEventMng->AddEvent(EVENT_MONEY_CHANGED, this, &CItemProductionContents::OnMoneyChanged);
    }
    m_nNpcID = nNpcID;
    m_pNpc = pNpc;
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    // Comes last, so that observers find the table, the NPC and its id already set.
    NotifyObservers(NOTIFY_OPEN);
}

void CItemProductionContents::OnClose(void*) { Close(); }

void CItemProductionContents::Close()
{
    // Observers are told before Forget runs, so they can still read the NPC, table and selection
    // of the ending visit.
    NotifyObservers(NOTIFY_CLOSE);
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->DeleteEventHandler(EVENT_ITEM_CHANGED, this);
        g_pGameEventMng->DeleteEventHandler(EVENT_MONEY_CHANGED, this);
    }
    Forget();
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(kWindowType, 0, false);
}

// Clears only the model's side: the window stays and observers hear nothing. The count keeps its
// old value, which has no effect because OnSend needs a selected recipe.
void CItemProductionContents::Forget()
{
    m_pSelected = nullptr;
    m_pTable = nullptr;
    m_nNpcID = 0;
    m_pNpc = nullptr;
    CloseMessageBoxByCode(MSG_CONFIRM, false);
}

// ---------------------------------------------------------------- the request

void CItemProductionContents::ConfirmCraft(int nTypeID, int nCategoryID, int nRecipeID, int nCount)
{
    if (m_nNpcID == 0)
        return;
    const Recipe* pRecipe = FindRecipe(nTypeID, nCategoryID, nRecipeID);
    if (pRecipe == nullptr)
        return;
    // OnSend takes no data from its event, so the recipe and count wait here until the player
    // presses OK. Money, materials and room are not checked yet.
    m_pSelected = pRecipe;
    m_nCount = nCount;
    std::wstring kName = GetItemNameText(static_cast<uint32_t>(pRecipe->nResultItemId));
    int32_t nShown = nCount;
    PrintMessageByCode(MSG_CONFIRM, kName.data(), &nShown);
}

bool CItemProductionContents::CheckRequest(const Recipe& kRecipe, int nCount) const
{
    // Missing player data refuses the request without a message.
    const cData_Inven* pInven = PlayerInven();
    if (pInven == nullptr)
        return false;
    if (GetMoney() < CostOf(kRecipe, nCount)) {
        PrintMessageByCode(MSG_NO_MONEY);
        return false;
    }
    // Materials are tested in table order, and only the first short one is named. Owning 10 units
    // with 4 needed per craft fails a count of 3, which needs 12.
    for (const Material& kMaterial : kRecipe.vMaterial) {
        const auto nOwned = static_cast<int64_t>(GetItemCount(static_cast<uint32_t>(kMaterial.nItemId)));
        if (nOwned < NeededOf(kMaterial, nCount)) {
            std::wstring kName = GetItemNameText(static_cast<uint32_t>(kMaterial.nItemId));
            PrintMessageByCode(MSG_SHORT_MATERIAL, kName.data());
            return false;
        }
    }
    // The room test does not depend on the count: it passes as soon as one empty slot is found.
    if (pInven->FindEmptySlot(-1) == cData_Inven::kNotFound) {
        PrintMessageByCode(MSG_NO_ROOM);
        return false;
    }
    return true;
}

void CItemProductionContents::OnSend(void*)
{
    if (m_nCount <= 0 || m_pSelected == nullptr)
        return;
    // Checking here, after the OK, takes in whatever changed in the inventory while the box was
    // open.
    if (!CheckRequest(*m_pSelected, m_nCount))
        return;
    // The count travels as 16 bits, enough for the maximum of 999. Nothing is deducted here; that
    // waits for OnResult.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendStore_3915(m_nNpcID, static_cast<uint32_t>(m_pSelected->nRecipeId),
                                     static_cast<uint16_t>(m_nCount));
}

// ---------------------------------------------------------------- the result

// The record carries, in wire order: the produced item (a), the count received (b), its expiry (c), the
// money (d), the count asked for (e), a second count (f), then the spent materials as (id, count) pairs.
void CItemProductionContents::OnResult(void* pPayload)
{
    const auto* pResult = static_cast<const net::sSTORE_INFO*>(pPayload);
    cData_Inven* pInven = PlayerInven();
    if (pResult == nullptr || pInven == nullptr)
        return;
    const uint32_t nItemID = pResult->nA;
    const uint32_t nReceived = pResult->nB;
    // A result without an item or with a count of 0 adds nothing, but the materials and money
    // below are still applied.
    if (nItemID != 0 && nReceived != 0)
        pInven->MakeItem(nItemID, nReceived, static_cast<int32_t>(pResult->nC));
    for (const auto& [nMaterialID, nSpent] : pResult->kPairs) {
        pInven->RemoveItem(nMaterialID, nSpent, false);
        // Handlers get the address of this local copy, which lives for one pass of the loop, so
        // they must not keep it.
        uint32_t nChanged = nMaterialID;
        FireGameEvent(EVENT_ITEM_CHANGED, &nChanged);
    }
    // The server's figure replaces the money as a new total; no cost is subtracted locally.
    pInven->SetMoney(pResult->nD, false);

    // The inventory is already up to date here; an id without a record skips only the messages.
    if (GetItemRecord(nItemID) == nullptr)
        return;
    std::wstring kName = GetItemNameText(nItemID);
    auto nShownReceived = static_cast<int32_t>(nReceived);
    auto nSecond = static_cast<int32_t>(pResult->nF);
    // With 10 asked for and a second count of 7, the message gets 7 and 3.
    auto nRest = static_cast<int32_t>(pResult->nE - pResult->nF);
    PrintMessageByCode(MSG_RESULT, kName.data(), &nShownReceived, &nSecond, &nRest);
    // A craft that made nothing gains nothing: no "item gained" line, no partner remark on it.
    if (nReceived != 0)
        pInven->PrintGainMessage(net::MakeItemSlot(nItemID, nReceived, 0, 0, 0, false), nReceived);
}

void CItemProductionContents::OnItemChanged(void* pPayload)
{
    const auto* pItemID = static_cast<const uint32_t*>(pPayload);
    if (pItemID == nullptr)
        return;
    // Observers must read in this order: the id, then the count. The count is the new total, not
    // the change.
    ContentsStream kStream;
    kStream.WriteInt(static_cast<int32_t>(*pItemID));
    kStream.WriteInt(static_cast<int32_t>(GetItemCount(*pItemID)));
    Notify(NOTIFY_ITEM_COUNT, kStream, &IUIContentObserver<CItemProductionContents>::Notify);
}

void CItemProductionContents::OnMoneyChanged(void*) { NotifyObservers(NOTIFY_MONEY); }
