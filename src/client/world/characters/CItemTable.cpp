/*
 * Keeps the items on the ground in slots and answers which of them a character may take.
 * CreateItem checks the slot and the item record, takes a pooled CItem, places it, and only then
 * inserts it and queues its model. FindNearest walks the same slots and filters by owner before
 * distance. The party id that filter needs is fetched through a game event, on first use within a
 * search.
 */
#include "client/world/characters/CItemTable.h"

#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "client/object/sTCUnit.h"

#include <cfloat>
#include <cmath>
#include <cstring>

CItemTable* g_pDropItemMng = nullptr;

namespace {

// The party id the player belongs to; 0 without one.
uint32_t AskPartyID()
{
    uint32_t nPartyID = 0;
    // The answer is written through the pointer while the event is fired; without an answer the 0
    // set above stands.
    FireGameEvent(GE_PARTY_ID_QUERY, &nPartyID);
    return nPartyID;
}

// Tests the owner word against the character key or the party id. Owner 0x8005 has a bit in 0xF000
// and must equal nKey; owner 0x0123 has none and must equal the party id. The caller holds
// nPartyID and bAsked across its walk, so the event fires at most once per search. A player
// without a party has id 0, which cannot match because owner 0 has already returned.
bool MayPickUp(uint32_t nOwner, uint32_t nKey, uint32_t& nPartyID, bool& bAsked)
{
    if (nOwner == 0)
        return true;
    if ((nOwner & 0xF000u) != 0)
        return nOwner == nKey;
    if (!bAsked) {
        nPartyID = AskPartyID();
        bAsked = true;
    }
    return nOwner == nPartyID;
}

} // namespace

std::string CItemTable::ModelPath(const CsItemMng::sINFO& kInfo, uint8_t bFlags)
{
    // The card flag wins over the record: a card drop shows the card model even if the item has
    // its own.
    if ((bFlags & kCardDrop) != 0)
        return kCardModel;
    // The length is capped at the field size, so a name that fills the whole field without a
    // terminator is still read correctly.
    const size_t nLength = strnlen(kInfo.szModel, sizeof(kInfo.szModel));
    if (nLength == 0)
        return kBoxModel;
    return "Data\\Item\\" + std::string(kInfo.szModel, nLength) + ".nif";
}

CItem* CItemTable::NewItem()
{
    return TakePooled<CItem>(CHAR_CLASS_ITEM);
}

void CItemTable::CreateItem(uint32_t nIDX, uint32_t nItemID, int32_t nX, int32_t nY, uint32_t nOwner, uint8_t bFlags)
{
    // The index comes from the server: one at or beyond the capacity is ignored like a used slot.
    if (nIDX >= static_cast<uint32_t>(GetCapacity()) || IsUsed(nIDX))
        return;
    const CsItemMng::sINFO* pInfo = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
    if (pInfo == nullptr)
        return;

    const bool bCard = (bFlags & kCardDrop) != 0;
    // A card drop adds 0x2 to the property flags, 0x1001 becoming 0x1003.
    CsC_AvObject::sCREATE_INFO kCreate{ kPropFlags | (bCard ? kExtraOption : 0u), kLoadOption, 0 };
    const std::string kPath = ModelPath(*pInfo, bFlags);

    CItem* pItem = NewItem();
    // On failure the item is in no slot, so it has to be recycled here or it would be lost to the
    // pool.
    if (!pItem->Init(nIDX, nItemID, nX, nY, &kCreate, nOwner)) {
        // Never placed: nothing of it may be drawn or loaded.
        pItem->ResetObject();
        RecycleCharacterObject(pItem);
        return;
    }
    if (bCard && pItem->GetEffectProp() != nullptr)
        pItem->GetEffectProp()->AddTableEffect(kCardEffect);
    Insert(nIDX, pItem);
    QueueCharacterLoad(pItem, sTCUnit::KIND_NIF, kPath.c_str());
}

void CItemTable::UpdateAll(float fDeltaTime)
{
    // The cast is unchecked and relies on this table holding nothing but CItem objects;
    // FindNearest relies on the same.
    ForEachObject([fDeltaTime](CsC_AvObject* pObject) { static_cast<CItem*>(pObject)->UpdateItem(fDeltaTime); });
}

CsC_AvObject* CItemTable::Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest)
{
    // The 3 is the item kind, the number CItem::GetKind() returns.
    return CObjSlotTable::Pick(kOrigin, kDir, kType, fBest, 3);
}

CItem* CItemTable::FindNearest(uint32_t nKey, float fX, float fY, float fRange)
{
    CItem* pResult = nullptr;
    float fBest = FLT_MAX;
    uint32_t nPartyID = 0;
    bool bAsked = false;
    ForEachObject([&](CsC_AvObject* pObject) {
        CItem* pItem = static_cast<CItem*>(pObject);
        // Ownership is tested before distance, so a party-owned item can trigger the party query
        // even when it is out of range.
        if (!MayPickUp(pItem->GetOwner(), nKey, nPartyID, bAsked))
            return;
        const float fDX = fX - pItem->GetPos().x;
        const float fDY = fY - pItem->GetPos().y;
        const float fDistance = std::sqrt(fDX * fDX + fDY * fDY);
        if (fDistance > fRange || fDistance > fBest)
            return;
        fBest = fDistance;
        pResult = pItem;
    });
    return pResult;
}
