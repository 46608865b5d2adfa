// The avatar preview's data: the equipment the tamer wore when the shop opened, the preview set, and the
// parts a product would put on.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/GameRules.h"
#include "client/table/RecordLookup.h"
#include "client/windows/commerce/CashShopRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"

namespace {

constexpr int kFirstEquipmentType = 21; // item types 21-32 are worn in slots 0-11
constexpr int kWornSlots = 12;

// The player's tamer forgets the object it walks to and stops.
void StopOwnTamer()
{
    CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    if (pTamer == nullptr)
        return;
    pTamer->SetActionTarget(nullptr);
    pTamer->DeletePath();
}

} // namespace

void NewCashshopContents::StopPlayerCharacters() const
{
    StopOwnTamer();
    // The partner in slot 0 only loses its path; the action target is cleared for the tamer alone.
    if (CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr)
        pPartner->DeletePath();
}

// Fills two maps with the same parts: m_CurrentEquip remains the record of what was worn, while
// m_PreviewEquip is altered by the take-off methods and put back by ResetPreview. Without player
// data both stay empty and those methods have nothing to do.
void NewCashshopContents::CaptureEquipment()
{
    StopOwnTamer();
    m_CurrentEquip.clear();
    m_PreviewEquip.clear();
    if (g_pDataMng == nullptr)
        return;
    cData_Equip& kEquip = g_pDataMng->GetEquip();
    for (int nSlot = 0; nSlot < kEquipSlots; ++nSlot) {
        // Slots 0 to 11 come from the worn equipment; an index from 12 up to kEquipSlots reads the
        // device instead.
        const cItemData* pWorn = nSlot < kWornSlots ? kEquip.GetSlot(nSlot) : &kEquip.GetDevice();
        if (pWorn == nullptr)
            continue;
        const sCashEquipPart kPart{static_cast<int>(pWorn->GetId()), nSlot, pWorn->m_nUsePeriod};
        m_CurrentEquip[nSlot] = kPart;
        m_PreviewEquip[nSlot] = kPart;
    }
}

// Only announces the parts; m_PreviewEquip is not changed here.
void NewCashshopContents::PreviewProduct(int nPackageID, int nProductID)
{
    if (g_pItemMng == nullptr)
        return;
    const uint32_t nID = static_cast<uint32_t>(nProductID);
    const sCashPackage* pPackage =
        FindPackageById(CashShopRecords::MainCategoryOf(nID), CashShopRecords::SubCategoryOf(nID), nPackageID);
    if (pPackage == nullptr)
        return;
    for (const sCashProduct* pOption : pPackage->kOptions) {
        if (pOption == nullptr || CashShopRecords::ProductID(*pOption) != nID)
            continue;
        for (const auto& [nItemID, nCount] : pOption->vContents) {
            const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), nItemID);
            // An item without a record ends the preview at that point; parts announced before it
            // stay announced.
            if (pItem == nullptr)
                return;
            // Class 23 gives slot 2. Class 20 gives -1 and class 33 gives 12, both outside the
            // worn slots, so such contents are passed over.
            const int nSlot = static_cast<int>(pItem->nClass) - kFirstEquipmentType;
            if (nSlot >= 0 && nSlot < kWornSlots)
                NotifyValues(NOTIFY_PREVIEW_PART, {nSlot, static_cast<int32_t>(nItemID)});
        }
        return;
    }
}

void NewCashshopContents::TakeOffPreviewPart(int nSlot)
{
    const auto it = m_PreviewEquip.find(nSlot);
    if (it == m_PreviewEquip.end())
        return;
    // The entry is emptied rather than erased, because ResetPreview walks m_PreviewEquip and can
    // only restore slots still present in it. A slot that was empty at capture has no entry and is
    // ignored.
    it->second.nItemID = 0;
    it->second.nTime = net::GetGameServerTime() + kPreviewTakeOffSeconds;
    NotifyValues(NOTIFY_PREVIEW_PART, {nSlot, 0});
}

void NewCashshopContents::TakeOffAllPreview()
{
    for (auto& [nSlot, kPart] : m_PreviewEquip) {
        kPart.nItemID = 0;
        kPart.nTime = net::GetGameServerTime() + kPreviewTakeOffSeconds;
        NotifyValues(NOTIFY_PREVIEW_PART, {nSlot, 0});
    }
}

void NewCashshopContents::ResetPreview()
{
    // Each part gets back the item and time captured when worn, and listeners hear of every
    // restored slot, even one that had not changed.
    for (auto& [nSlot, kPart] : m_PreviewEquip) {
        const auto itWorn = m_CurrentEquip.find(nSlot);
        if (itWorn == m_CurrentEquip.end())
            continue;
        kPart.nItemID = itWorn->second.nItemID;
        kPart.nTime = itWorn->second.nTime;
        NotifyValues(NOTIFY_PREVIEW_PART, {nSlot, kPart.nItemID});
    }
}
