// The egg sale window: building, which eggs it takes, the price, the sale request and its answer, and the
// automatic search.
#include "client/windows/character/cOvrel_Sell.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/ui/InterfaceResources.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/system/cMoneyIF.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSaleSound = "System\\Item_Disc_02.wav";

const cOvrelWindow::sLOOK kLook{
    "OvrelTrade\\Ovrel_OvrinWin.tga", cOvrel_Sell::kHeight, "ITEM_RECOVERY_OUTPUT_TEXT", {81, 85}, 9,
    cText::ALIGN_CENTER, "ItemSellStartBtn", "ItemSellCancelBtn", "ItemSellExitBtn", cOvrel_Sell::kPortableSubType,
};

const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    // Null stands both for a missing item table and for an unknown id, so callers need only one
    // test.
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// An egg of the kind the trader buys.
bool IsEggOfKind(const cItemData& kItem, int nKind)
{
    const CsItemMng::sINFO* pItem = ItemRecord(kItem.GetId());
    return pItem != nullptr && HudRecords::Price(*pItem) != 0 && CharacterRecords::ItemKind(*pItem) == nKind;
}

} // namespace

cOvrel_Sell::cOvrel_Sell() : cOvrelWindow(kLook)
{
}

bool cOvrel_Sell::IsSellable(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = ItemRecord(nItemID);
    if (pItem == nullptr || HudRecords::Price(*pItem) == 0)
        return false;
    // An item needs both a price and one of the listed kinds; AutoSearch applies the same two
    // tests through IsEggOfKind, one kind at a time.
    return std::find(kEggKinds.begin(), kEggKinds.end(), CharacterRecords::ItemKind(*pItem)) != kEggKinds.end();
}

void cOvrel_Sell::Create(int nValue)
{
    BuildWindow(nValue);
}

void cOvrel_Sell::LockSlot(int32_t nIndex)
{
    m_kContents->LockSellSlot(nIndex);
}

void cOvrel_Sell::UnlockSlot()
{
    if (m_kContents != nullptr)
        m_kContents->UnlockSellSlot();
}

// --- registering ---

void cOvrel_Sell::ShowRegistered()
{
    const CsItemMng::sINFO* pItem = ItemRecord(m_kContents->GetRegisteredItem());
    const uint64_t nPrice = pItem != nullptr ? HudRecords::Price(*pItem) : 0;
    sMONEY kPrice;
    // The price is for the whole stack: 3 eggs at 500 show 1500. The product is computed in 64
    // bits, and an item without a record shows 0.
    kPrice.Set(nPrice * m_kContents->GetRegisteredCount());
    if (m_pDisplay != nullptr)
        m_pDisplay->SetMoney(kPrice);
}

int32_t cOvrel_Sell::AutoSearch()
{
    int32_t nFound = -1;
    // A later kind is looked for only when the earlier ones found nothing, so a 91 anywhere in the
    // searched range wins over a nearer 92. With the search position at 5, kind 91 gets the wrap
    // end 4 while 92 and 93 get 5.
    for (const int nKind : kEggKinds) {
        // Kind 91 wraps round to one slot short of the others: the slot just before the search position
        // (usually the egg found last) is not taken again.
        const int32_t nWrapEnd = nKind == kEggKinds.front() ? m_nSearchPos - 1 : m_nSearchPos;
        nFound = FindBagItem(m_nSearchPos, nWrapEnd, [nKind](const cItemData& kItem) { return IsEggOfKind(kItem, nKind); });
        if (nFound >= 0)
            break;
    }
    // When no kind matched, nFound is still -1 and is passed on like a found slot.
    return PlaceFound(nFound);
}

// --- the sale ---

void cOvrel_Sell::OnStartButton()
{
    if (!IsPlaced())
        return;
    const CsItemMng::sINFO* pItem = ItemRecord(m_kContents->GetRegisteredItem());
    // A missing record counts as grade 0. Grade 0 is not in kUnsoldGrades, so pItem cannot be null
    // in the branch below; adding 0 to that list would break this.
    const uint16_t nGrade = pItem != nullptr ? CharacterRecords::SaleRestriction(*pItem) : 0;
    if (std::find(kUnsoldGrades.begin(), kUnsoldGrades.end(), nGrade) != kUnsoldGrades.end()) {
        // The local copy gives the message call a writable buffer that lives until the call
        // returns.
        std::wstring strName = pItem->szName;
        PrintMessageByCode(kMsgRefused, strName.data());
        return;
    }
    StartSale();
}

void cOvrel_Sell::StartSale()
{
    BeginRun(kSaleSound);
}

void cOvrel_Sell::OnIdle(bool bWasRunning)
{
    if (m_pDisplay != nullptr)
        m_pDisplay->SetMoney(sMONEY{});
    // The bag is switched back on only after a run; going idle without one leaves it as it is.
    if (bWasRunning)
        OvrelContents::SetInventoryEnabled(true);
}

bool cOvrel_Sell::SendRequest()
{
    cCliGame* pGame = net::g_pGame;
    if (pGame == nullptr || m_kContents == nullptr)
        return false;
    // The request carries the open value, the NPC and the slot's lock, but neither an item id nor
    // a count.
    pGame->SendPartner_3923(static_cast<uint32_t>(m_nOpenValue), GetNpcID(),
                            static_cast<uint32_t>(m_kContents->GetSellLock()));
    return true;
}

void cOvrel_Sell::OnSaleResult()
{
    SetEnableWindow(true);
    // The running flag is raised before Idle because OnIdle gives the bag back only when it is
    // told that a run was on.
    m_bRunning = 1;
    Idle();
}
