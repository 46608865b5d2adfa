// The equipment slots and the device: queries, the slot changes and the local application of moves
// between them and the inventory.
#include "client/world/playerdata/cData_Equip.h"

#include "client/network/cNetwork.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/playerdata/cData_Vokar.h"


namespace {

// The achievement conditions that equipping slot 5 may satisfy, checked in this order.
constexpr uint32_t kAchieveFirst = 300;
constexpr uint32_t kAchieveLast = 306;

// A use period other than none (0) or -1 marks an item with a remaining time.
bool HasRemainingTime(const cItemData& kItem)
{
    return kItem.m_nUsePeriod != 0 && kItem.m_nUsePeriod != -1;
}

// An item coming onto the tamer with a remaining time becomes bound to the player.
void BindIfTimed(cItemData& kItem)
{
    if (HasRemainingTime(kItem) && kItem.m_nBound == 0)
        kItem.m_nBound = 1;
}

// The cooldown of the worn item's time group starts, or of the incoming item's when nothing is worn.
void StartCooldown(const cItemData& kWorn, const cItemData& kIncoming)
{
    const cItemData& kItem = kWorn.m_nType != 0 ? kWorn : kIncoming;
    cData_Inven::StartCooldown(cData_Inven::FindItemInfo(kItem.GetId()));
}

} // namespace

cItemData* cData_Equip::GetSlot(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

const cItemData* cData_Equip::GetSlot(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

bool cData_Equip::HasItem(int32_t nIndex) const
{
    const cItemData* pSlot = GetSlot(nIndex);
    return pSlot != nullptr && pSlot->m_nType != 0;
}

int32_t cData_Equip::GetCount(uint32_t nItemID) const
{
    int32_t nCount = 0;
    for (const cItemData& kSlot : m_aSlot) {
        if (kSlot.GetId() == nItemID)
            nCount += static_cast<int32_t>(kSlot.GetCount());
    }
    return nCount;
}

int32_t cData_Equip::GetCountByMainType(int32_t nType) const
{
    int32_t nCount = 0;
    for (const cItemData& kSlot : m_aSlot) {
        const CsItemMng::sINFO* pInfo =
            kSlot.GetId() != 0 && g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), kSlot.GetId()) : nullptr;
        if (pInfo != nullptr && pInfo->nClass == nType)
            nCount += static_cast<int32_t>(kSlot.GetCount());
    }
    return nCount;
}

int32_t cData_Equip::CountEquipped() const
{
    int32_t nCount = 0;
    for (const cItemData& kSlot : m_aSlot)
        nCount += kSlot.m_nType != 0 ? 1 : 0;
    return nCount;
}

void cData_Equip::ClearAll()
{
    for (cItemData& kSlot : m_aSlot)
        kSlot = cItemData{};
    m_kDevice = cItemData{};
}

void cData_Equip::SetSlot(int32_t nIndex, const cItemData* pItem, bool bFromServer)
{
    cItemData* pSlot = GetSlot(nIndex);
    if (pSlot == nullptr)
        return;
    *pSlot = pItem != nullptr ? *pItem : cItemData{};

    if (nIndex == kAchieveSlot && pItem != nullptr) {
        for (uint32_t nCondition = kAchieveFirst; nCondition <= kAchieveLast; ++nCondition) {
            uint32_t aCheck[3] = { nCondition, pItem->GetId(), 0 };
            FireGameEvent(GE_ACHIEVE_CHECK, aCheck);
        }
    }

    // A change made here while connected waits for the server's copy before the tamer shows it.
    if (!bFromServer && net::g_pGame != nullptr)
        return;
    ICharacters& kCharacters = GetCharacters();
    CsC_AvObject* pTamer = kCharacters.GetPlayerTamer();
    if (pTamer == nullptr)
        return;
    const uint32_t nItemID = pItem != nullptr ? pItem->GetId() : 0;
    const int32_t nRemaining = pItem != nullptr ? pItem->m_nUsePeriod : 0;
    kCharacters.ChangeEquipPart(pTamer, nItemID, nIndex, nRemaining);
}

void cData_Equip::SwapWithInventory(cData_Inven& kInven, int32_t nEquipIndex, int32_t nInvenIndex)
{
    cItemData* pWorn = GetSlot(nEquipIndex);
    cItemData* pInven = kInven.GetSlot(nInvenIndex);
    if (pWorn == nullptr || pInven == nullptr)
        return;
    StartCooldown(*pWorn, *pInven);
    if (pInven->m_nType == 0) {
        *pInven = *pWorn;
        SetSlot(nEquipIndex, nullptr, false);
        return;
    }
    cItemData kIncoming = *pInven;
    *pInven = *pWorn;
    BindIfTimed(kIncoming);
    SetSlot(nEquipIndex, &kIncoming, false);
}

void cData_Equip::SwapDeviceWithInventory(cData_Inven& kInven, int32_t nInvenIndex)
{
    cItemData* pInven = kInven.GetSlot(nInvenIndex);
    if (pInven == nullptr)
        return;
    StartCooldown(m_kDevice, *pInven);
    if (pInven->m_nType == 0) {
        *pInven = m_kDevice;
        SetDevice(nullptr);
        return;
    }
    const cItemData kIncoming = *pInven;
    *pInven = m_kDevice;
    SetDevice(&kIncoming);
}

void cData_Equip::SetDevice(const cItemData* pItem)
{
    if (pItem == nullptr || pItem->GetId() == 0) {
        m_kDevice = cItemData{};
        m_kChips.SetUsableCounts(0, 0);
        return;
    }
    m_kDevice = *pItem;
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(pItem->GetId());
    m_kChips.SetUsableCounts(pInfo != nullptr ? pInfo->nChipSlotCount : 0,
                             pInfo != nullptr ? pInfo->nSecondGroupCount : 0);
}
