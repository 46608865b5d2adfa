// The accessory window's rules: placing items, the enchant mode's mouse, the enchant button and
// StartEnchant.
#include "client/windows/character/cAccessory.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/ICharacters.h"

namespace {

constexpr int kClicked = 4;  // a button's answer for a click
constexpr int kIconInventory = 1;
constexpr int kOptionPopupKind = 15;
constexpr CsPoint kPopupOffset{-120, 18};
constexpr int kItemTooltipKind = 1;
constexpr int kItemTooltipValue = 50;
constexpr int kTooltipMinWidth = 310;
constexpr CsPoint kTooltipOffset{20, 20};
constexpr int kMoveBand = 30;  // a press this close to the top moves the window
constexpr float kEffectDepth = 800.0f;
constexpr const char* kRegisterSound = "System\\interface_person_01.wav";
constexpr const char* kEnchantSound = "System\\JewelSuccess.wav";
// Accessories that cannot be enchanted (item type x 100 + subtype).
constexpr int kRefusedCodes[] = {2802, 2902, 3002};

// Type 0 marks an empty slot, so no table lookup is made for it and callers get null both for an
// empty slot and for an item without a record.
const CsItemMng::sINFO* RecordOf(const cItemData& kSlot)
{
    return kSlot.m_nType != 0 ? cData_Inven::FindItemInfo(kSlot.GetId()) : nullptr;
}

// A range test, not a list: an item type numbered anywhere between the necklace and the earring
// counts as an accessory, so a new type placed between those two values would be accepted too.
bool IsAccessoryType(int nType)
{
    return nType >= cAccessory::kTypeNecklace && nType <= cAccessory::kTypeEarring;
}

// The enchant table is keyed by the skill code in the item's record, not by the item id, so two
// lookups are chained here. Null means an empty slot, no record, no item manager or no entry, and
// the callers treat all four alike.
const CsItemMng::sACCESSORY_ENCHANT* StoneEntry(const cItemData& kStone)
{
    const CsItemMng::sINFO* pRecord = RecordOf(kStone);
    if (pRecord == nullptr || g_pItemMng == nullptr)
        return nullptr;
    return FindRecord(g_pItemMng->GetAccessoryEnchantMap(), GameFormula::Records::SkillCode(*pRecord));
}

} // namespace

// Judges the type alone. Whether one particular item may be placed is decided by CheckItem and
// then by the refused codes in Register.
bool cAccessory::CanOffer(int nItemType)
{
    return IsAccessoryType(nItemType) || nItemType == kTypeStone;
}

// Answers 0 when the slot is empty or the item has no record. StartEnchant compares the result
// with the necklace and ring types only, so 0 ends up with the earring effect there.
uint16_t cAccessory::AccessoryType() const
{
    const CsItemMng::sINFO* pRecord = RecordOf(m_kAccessory);
    return pRecord != nullptr ? ItemUse::Type(*pRecord) : 0;
}

int32_t cAccessory::StoneAmount() const
{
    const CsItemMng::sACCESSORY_ENCHANT* pEntry = StoneEntry(m_kStone);
    return pEntry != nullptr ? HudRecords::StoneValue(*pEntry) : 0;
}

// Falls back to 0 when the accessory has no option entry. OnEnchantButton then refuses a renewal
// stone, because a renewal value of 0 or more already reaches a maximum of 0.
int32_t cAccessory::AccessoryMaximum() const
{
    const CsItemMng::sINFO* pRecord = RecordOf(m_kAccessory);
    if (pRecord == nullptr || g_pItemMng == nullptr)
        return 0;
    const CsItemMng::sACCESSORY_OPTION* pEntry =
        FindRecord(g_pItemMng->GetAccessoryOptionMap(), GameFormula::Records::SkillCode(*pRecord));
    return pEntry != nullptr ? HudRecords::RenewalMaximum(*pEntry) : 0;
}

// Run this before Register, which does not repeat these tests. A busy window and an unappraised
// accessory are reported to the player; an empty slot or an unsuitable type is turned down
// silently.
bool cAccessory::CheckItem(int nIndex) const
{
    if (!IsEnableWindow()) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    const CsItemMng::sINFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
    if (pSlot == nullptr || pRecord == nullptr)
        return false;
    const int nType = ItemUse::Type(*pRecord);
    // Stones pass here, before the appraisal test, because a rate of 0 only matters for
    // accessories.
    if (nType == kTypeStone)
        return true;
    if (!IsAccessoryType(nType))
        return false;
    if (pSlot->m_nRate == 0) {
        PrintMessageByCode(kMsgNotAppraised);
        return false;
    }
    return true;
}

// Puts an inventory item into the stone or accessory slot and locks its inventory position.
// Anything that is not an accessory type is taken for a stone, so the caller must have let only
// those two groups through, as OnDropIcon does with CheckItem.
void cAccessory::Register(int nIndex, int nCount)
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    const CsItemMng::sINFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
    if (pSlot == nullptr || pRecord == nullptr)
        return;
    // Type 28 with subtype 2 gives 28 * 100 + 2 = 2802, which is in the refused list. The test
    // comes before the lock, so a refused item leaves the inventory and both slots as they were.
    const int nCode = ItemUse::Type(*pRecord) * 100 + ItemUse::SubType(*pRecord);
    for (const int nRefused : kRefusedCodes) {
        if (nCode == nRefused) {
            PrintMessageByCode(kMsgCannotEnchant);
            return;
        }
    }
    g_pDataMng->LockPos(nIndex);
    const bool bAccessory = IsAccessoryType(ItemUse::Type(*pRecord));
    cItemData& kPlaced = bAccessory ? m_kAccessory : m_kStone;
    int32_t& nPlacedIndex = bAccessory ? m_nAccessoryIndex : m_nStoneIndex;
    // Releases the item being replaced. The index comparison matters when the same item is dropped
    // again: unlocking it would undo the lock taken just above. With slot 5 placed and slot 9
    // dropped, 9 is locked and 5 released; with 5 dropped again, 5 stays locked.
    if (kPlaced.m_nType != 0 && nPlacedIndex != nIndex)
        g_pDataMng->UnlockPos(nPlacedIndex);
    kPlaced = *pSlot;
    // The type field holds the id and the count together, so it is packed again after the copy to
    // replace the stack's count with the number placed.
    kPlaced.m_nType = cItemData::PackType(pSlot->GetId(), static_cast<uint32_t>(nCount));
    nPlacedIndex = nIndex;
    // The stone's kind is settled only once both slots are filled, whichever was filled first. A
    // stone without an enchant entry becomes STONE_NONE, which the enchant button ignores and
    // StartEnchant rejects.
    if (HasStone() && HasAccessory()) {
        const CsItemMng::sACCESSORY_ENCHANT* pEntry = StoneEntry(m_kStone);
        m_nStoneType = pEntry != nullptr ? HudRecords::EnchantKind(*pEntry) : STONE_NONE;
        if (m_nStoneType == STONE_VALUE)
            ShowOption(0);
    }
    PlayInterfaceSoundFile(kRegisterSound);
}

bool cAccessory::OnDropIcon(int nKind, int nId, int nCount)
{
    if (nKind != kIconInventory)
        return false;
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nId) : nullptr;
    // The message does not end the drop: with 3 pieces dragged from a stack of 10 it is printed,
    // and the code below still goes on to register a single piece.
    if (pSlot != nullptr && static_cast<uint32_t>(nCount) != pSlot->GetCount())
        PrintMessageByCode(kMsgPartialStack);
    if (nCount > 0 && CheckItem(nId))
        Register(nId, 1);
    // The icon is released whether or not the item was accepted, and the drop is reported as
    // handled. Only a drop from another kind of source returns false and leaves the icon on the
    // cursor.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

// The position must be unlocked before the index is reset to -1, or the inventory slot would stay
// locked.
void cAccessory::RemoveStone()
{
    if (g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nStoneIndex);
    m_kStone = cItemData{};
    m_nStoneIndex = -1;
    // Update_ForMouse offers the option button by the stone kind alone, without asking for a
    // stone, so a value stone's kind has to go with it.
    if (m_nStoneType == STONE_VALUE)
        m_nStoneType = STONE_NONE;
}

void cAccessory::RemoveAccessory()
{
    if (g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nAccessoryIndex);
    m_kAccessory = cItemData{};
    m_nAccessoryIndex = -1;
}

// Handles the pointer over one filled slot: the secondary button takes the item out, and otherwise
// its tooltip is shown unless the primary button is down. True means the pointer was on the filled
// slot.
bool cAccessory::SlotMouse(const CsRect& kSlot, bool bStone)
{
    const cItemData& kItem = bStone ? m_kStone : m_kAccessory;
    if (g_pCursor == nullptr || kItem.m_nType == 0)
        return false;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    // The slot rectangles are relative to the window, so the cursor is converted first: cursor
    // (500, 320) with the root at (400, 300) is tested as (100, 20).
    if (!kSlot.PtInRect({kCursor.x - kRoot.x, kCursor.y - kRoot.y}))
        return false;
    const int nState = g_pCursor->GetButtonState();
    if (nState == CCursor::SECONDARY_DOWN) {
        if (bStone)
            RemoveStone();
        else
            RemoveAccessory();
    } else if (nState != CCursor::PRIMARY_DOWN && g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr) {
        // The tooltip is handed a pointer to the window's own copy of the item, not to the
        // inventory slot; the cast is needed because the parameter is not const.
        g_pTooltipMng->GetTooltip()->SetTooltip(kCursor.x + kTooltipOffset.x, kCursor.y + kTooltipOffset.y, 0, 0,
                                                kTooltipMinWidth, kItemTooltipKind, static_cast<int>(kItem.GetId()),
                                                0, kItemTooltipValue, 0, 0, 0, 0, 0, const_cast<cItemData*>(&kItem));
    }
    return true;
}

int cAccessory::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_nMode != MODE_ENCHANT)
        return nResult;
    // The close button comes before the busy test, and the method returns straight after Close so
    // that no other control is handled for a window that is closing.
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked) {
        Close(true);
        return nResult;
    }
    if (!IsBusy()) {
        if (m_nStoneType == STONE_VALUE && m_pOption != nullptr && m_pOption->Update_ForMouse() == kClicked) {
            PlayOpenSound();
            if (g_pPopUpWindow != nullptr) {
                const CsPoint kAt = m_pOption->GetClient();
                g_pPopUpWindow->SetPopup(kAt.x + kPopupOffset.x, kAt.y + kPopupOffset.y, 0, 0, kOptionPopupKind, 0, 0);
            }
        }
        SlotMouse(StoneSlot(), true);
        SlotMouse(AccessorySlot(), false);
        // The button's mouse pass stands before the slot tests in the condition, so it runs even
        // while a slot is empty; only the reaction to the click depends on both items.
        if (m_pEnchant != nullptr && m_pEnchant->Update_ForMouse() == kClicked && HasStone() && HasAccessory()) {
            OnEnchantButton();
            return nResult;
        }
    }
    if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN &&
        g_pCursor->GetPos().y - GetRootClient().y < kMoveBand)
        BeginMoveWindow();
    return nResult;
}

// Only chooses which message to print, a question or a refusal. Nothing is sent and no item
// changes here; the request itself goes out in StartEnchant.
void cAccessory::OnEnchantButton()
{
    const int32_t nAmount = StoneAmount();
    const int32_t nFirst = m_kAccessory.m_nRate;
    const int32_t nSecond = m_kAccessory.m_nRenewal;
    const int32_t nMost = AccessoryMaximum();
    switch (m_nStoneType) {
    case STONE_POWER:
        PrintMessageByCode(nAmount + nFirst <= kMaxFirstRating ? kMsgAskPower : kMsgPowerRefused);
        break;
    case STONE_RENEWAL:
        // With a maximum of 10 and a current value of 8, an amount of 3 is refused since 10 < 11,
        // while 2 lands exactly on 10 and is asked about. The second test refuses an accessory
        // already at its maximum even when the stone's amount is 0.
        PrintMessageByCode(nMost < nSecond + nAmount || nSecond >= nMost ? kMsgRenewalRefused : kMsgAskRenewal);
        break;
    case STONE_OPTIONS:
        PrintMessageByCode(nSecond != 0 ? kMsgAskOptions : kMsgOptionsRefused);
        break;
    case STONE_VALUE:
        PrintMessageByCode(nSecond != 0 ? kMsgAskValue : kMsgValueRefused);
        break;
    default:
        break;
    }
}

// Starts the effect and sends the request for the items now in the slots. The limits tested in
// OnEnchantButton are not tested again here.
void cAccessory::StartEnchant()
{
    // Without both items, or with a stone of no known type, nothing is sent: running would wait for an
    // answer that never comes, with the close button disabled.
    if (!HasStone() || !HasAccessory() || m_nStoneType < STONE_POWER || m_nStoneType > STONE_VALUE)
        return;
    m_bRunning = 1;
    m_fTimer = 0.0f;
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const uint16_t nType = AccessoryType();
    m_pcEffectFile = nType == kTypeNecklace ? "system\\Accessory\\Necklace.nif"
                     : nType == kTypeRing   ? "system\\Accessory\\Ring.nif"
                                            : "system\\Accessory\\Earring.nif";
    // Cleared first, so that without a tamer or its effect property no pointer from an earlier run
    // remains.
    m_pEffect = nullptr;
    m_nEffectIndex = -1;
    if (pTamer != nullptr && pTamer->GetEffectProp() != nullptr) {
        CsC_EffectProp* pEffects = pTamer->GetEffectProp();
        const NiPoint3& kPos = pTamer->GetPos();
        m_pEffect = pEffects->AddEffectAt(m_pcEffectFile, kPos.x, kPos.y, kPos.z - kEffectDepth, 1.0f);
        // Read directly after the add, because the new effect is taken to be the last of the free
        // effects; adding another one in between would make the index point elsewhere.
        m_nEffectIndex = pEffects->GetFreeEffectCount() - 1;
    }
    if (net::g_pGame != nullptr) {
        // Without a tamer the request is still sent, with id 0. The option argument is the chosen
        // option for a value stone and -1 for every other kind.
        const uint32_t nTamerID = pTamer != nullptr ? static_cast<uint32_t>(pTamer->GetID()) : 0;
        net::g_pGame->SendAccessory_3969(nTamerID, static_cast<uint16_t>(m_nStoneIndex),
                                         static_cast<uint16_t>(m_nAccessoryIndex),
                                         m_nStoneType == STONE_VALUE ? m_nSelectedOption : -1);
    }
    PlayInterfaceSoundFile(kEnchantSound);
}
