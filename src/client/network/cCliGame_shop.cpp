// The personal shop (window 56) and the consignment shop (window 76) messages, 1510 to 1523: the
// senders the shop windows and contents call, and the handlers that open, enable and close the two
// windows and hand the shop lists to the shop contents as game events 288 to 304.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/ShopPayloads.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/packet/cPacket.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using net::IGameWindows;

constexpr int32_t kOpenOwn = 0;     // the open value of the own shop
// Also the value with which RecvPersonStore_1510 opens the personal shop window for viewing
// another owner's shop.
constexpr int32_t kOpenUnion = 2;   // the open value of a consignment shop being viewed
constexpr int32_t kActionFromItemA = 1; // actions started from an item carry its position
constexpr int32_t kActionFromItemB = 4;
constexpr int32_t kShopItemClass = 76; // the shop items whose wait marks a failed start releases
constexpr int32_t kShopItemSubA = 1;
constexpr int32_t kShopItemSubB = 3;
constexpr int32_t kArrowTargetShop = 4;
constexpr int kMsgShopGone = 30374;
constexpr int kMsgShopClosed = 30354;
constexpr int kMsgSold = 30373;
// Must equal the bytes ReadListed takes for one entry, an item and an 8 byte price. CountFits
// relies on it, and so does the skipped list in RecvUnionStoreInfo_1520.
constexpr int kListedEntrySize = static_cast<int>(sizeof(cItemData)) + 8; // the item and its price
constexpr int kItemSize = static_cast<int>(sizeof(cItemData));

// The messages of the failed shop starts 4 to 7.
constexpr int kStartFailMessages[] = {30350, 30362, 30358, 30371};
// The result that belongs to the first message: result 5 gives index 1 and so 30362.
constexpr uint32_t kStartFailFirst = 4;

// Enables a window and closes it (the shop is over for this window).
void EndWindow(int32_t nType)
{
    // Enabled before it is closed, so a window that was waiting in a disabled state does not keep
    // that state after the shop is over.
    IWindows& kWindows = GetWindows();
    kWindows.SetEnableWindow(nType, true);
    kWindows.CloseWindow(nType);
}

// The shop viewed is gone: message 30374, and the personal shop window ends when it is shown.
void ShopGone()
{
    PrintMessageByCode(kMsgShopGone);
    if (GetWindows().IsShowWindow(WT_PERSON_STORE))
        EndWindow(WT_PERSON_STORE);
}

// The event receives the address of this call's own copy. A listener must take the value during
// the event and not keep the pointer.
void FireInt(int nEvent, int32_t nValue)
{
    net::FireGameEvent(nEvent, &nValue);
}

// A count of listed items (an item and its price each) and the items; false when the count cannot fit
// in the frame or the frame ends early.
bool ReadListed(cPacket& kPacket, const char* szFunction, std::vector<net::sSHOP_LISTED>& kList)
{
    int32_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount))
        return false;
    // A count of 0 or less is a valid empty shop, not an error. It also keeps negative numbers
    // away from the unsigned cast below.
    if (nCount <= 0)
        return true;
    // Checked before the resize, so a count larger than the frame can hold never leads to an
    // allocation.
    if (!net::CountFits(kPacket, static_cast<uint32_t>(nCount), kListedEntrySize, szFunction))
        return false;
    kList.resize(static_cast<size_t>(nCount));
    for (net::sSHOP_LISTED& kEntry : kList)
        if (!net::ReadFields(kPacket, szFunction, kEntry.kItem, kEntry.nPrice))
            return false;
    return true;
}

// One event for each item in list order. The event carries no position, so listeners can tell it
// only from the order.
void FireListed(std::vector<net::sSHOP_LISTED>& kList)
{
    for (net::sSHOP_LISTED& kEntry : kList)
        net::FireGameEvent(net::GE_SHOP_ITEM, &kEntry);
}

// The answer to taking an item from a shop being viewed (1513, and 1518's first results): true when the
// result was one of them.
bool TakeAnswer(cPacket& kPacket, const char* szFunction, int32_t nResult)
{
    // The results shared by both shops are handled here. Anything else is left to the caller,
    // which alone knows what may follow in the frame.
    constexpr int32_t kGone = 0;
    constexpr int32_t kDone = 1;
    constexpr int32_t kSlot = 100;
    if (nResult == kGone) {
        ShopGone();
    } else if (nResult == kDone) {
        FireInt(net::GE_SHOP_DONE, 1);
    } else if (nResult == kSlot) {
        net::sSHOP_SLOT kSlotChange;
        // True is returned even if this read fails, because the result was still one of these and
        // the caller must not read on.
        if (net::ReadFields(kPacket, szFunction, kSlotChange.nSlot, kSlotChange.nCount)) {
            // Slots count from 1 in the frames and from 0 in the client: slot 1 in the answer is
            // slot 0 for the listener. The take senders add the 1 back.
            kSlotChange.nSlot -= 1;
            net::FireGameEvent(net::GE_SHOP_SLOT, &kSlotChange);
        }
    } else {
        return false;
    }
    return true;
}

// The items are written as one block of memory, so the layout of sSHOP_ITEM is also the layout in
// the message. An empty offer is just the count 0.
void PushOffer(cPacket& kPacket, std::span<const sSHOP_ITEM> kItems)
{
    kPacket.push(static_cast<int32_t>(kItems.size()));
    if (!kItems.empty())
        kPacket.push(kItems.data(), static_cast<int>(kItems.size_bytes()));
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendPersonStore_1510(int32_t nAction, int32_t nItemPosition)
{
    m_Packet.Begin(protocol::TypePersonStore);
    m_Packet.push(nAction);
    // The position is part of the frame only for actions 1 and 4. For any other action the
    // argument is ignored and the frame ends after the action.
    if (nAction == kActionFromItemA || nAction == kActionFromItemB)
        m_Packet.push(nItemPosition);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPersonStore_1511(const wchar_t* szTitle, std::span<const sSHOP_ITEM> kItems)
{
    // Tested before Begin, so nothing is built or sent for a missing title. An empty offer is
    // still sent.
    if (szTitle == nullptr)
        return;
    m_Packet.Begin(protocol::TypePersonStoreOpen);
    PushWideCString(m_Packet, szTitle);
    PushOffer(m_Packet, kItems);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPersonStore_1512() { SendValues(protocol::TypePersonStoreClose); }

void cCliGame::SendPersonStore_1513(uint16_t nOwnerUID, int32_t nSlot, const cItemData& kItem, int64_t nPrice)
{
    // The item and price go along with the slot, so the request states which offer the buyer saw
    // there. The slot is sent counting from 1.
    SendValues(protocol::TypePersonStoreTake, nOwnerUID, nSlot + 1, kItem, nPrice);
}

void cCliGame::SendPersonStore_1515(uint32_t nValue, uint16_t nOwnerUID)
{
    SendValues(protocol::TypePersonStoreList, nValue, nOwnerUID);
}

// Opens a consignment shop where the tamer stands, then fires the shop's place as an event without
// waiting for the answer in RecvUnionStoreOpened_1516. Without a title, a tamer or a position it
// neither sends nor fires anything.
void cCliGame::SendPersonStore_1516(const wchar_t* szTitle, std::span<const sSHOP_ITEM> kItems)
{
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    float fX = 0.0f;
    float fY = 0.0f;
    if (szTitle == nullptr || pTamer == nullptr || !pTamer->GetPosition(fX, fY))
        return;
    m_Packet.Begin(protocol::TypeUnionStoreOpen);
    // The frame carries whole coordinates with the fraction cut off, so 1234.9 is sent as 1234.
    // The event below keeps the exact values.
    m_Packet.push(static_cast<int32_t>(fX));
    m_Packet.push(static_cast<int32_t>(fY));
    m_Packet.push(pTamer->GetHeading());
    PushWideCString(m_Packet, szTitle);
    // The cast fixes the width: eight zero bytes stand between the title and the offer. A plain 0
    // would be pushed as an int and shift the item count.
    m_Packet.push(static_cast<uint64_t>(0));
    PushOffer(m_Packet, kItems);
    m_Packet.Finish();
    SendGuarded();

    // Event 118 asks nothing here: every byte of its record is unset.
    sSTATE_QUERY kQuery = sSTATE_QUERY::AllUnset();
    net::FireGameEvent(net::GE_KILL_NOTICE, &kQuery);
    sUNION_STORE_INFO kPlace;
    // Despite its name, this field is given the id of the current map.
    kPlace.nPresent = net::GetGameWorld().GetMapID();
    kPlace.fX = fX;
    kPlace.fY = fY;
    kPlace.nValueA = 0xFFFFFFFF;
    kPlace.nValueB = 0xFFFFFFFF;
    net::FireGameEvent(net::GE_UNION_STORE, &kPlace);
}

void cCliGame::SendUnionStore_1517() { SendValues(protocol::TypeUnionStoreEnd); }

void cCliGame::SendPersonStore_1518(uint16_t nOwnerUID, int32_t nSlot, const cItemData& kItem, int64_t nPrice)
{
    SendValues(protocol::TypeUnionStoreTake, nOwnerUID, nSlot + 1, kItem, nPrice);
}

void cCliGame::SendUnionStore_1521() { SendValues(protocol::TypeUnionStoreRefresh); }
void cCliGame::SendUnionStore_1523() { SendValues(protocol::TypeUnionStoreList); }

// ---------------------------------------------------------------- the personal shop

void cCliGame::RecvPersonStore_1510()
{
    // The result chooses the branch, and only the viewing result has another field behind it. What
    // is left after the known results is treated as a failed start.
    constexpr char kFunction[] = "cCliGame::RecvPersonStore_1510";
    constexpr uint32_t kOpened = 100;
    constexpr uint32_t kStopped = 101;
    constexpr uint32_t kEnded = 102;
    constexpr uint32_t kViewing = 200;
    constexpr uint32_t kEndedToo = 202;
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    IGameWindows& kWindows = net::GetGameWindows();
    if (nResult == kOpened) {
        GetWindows().OpenWindowValue(WT_PERSON_STORE, kOpenOwn);
        // Owner 0 stands for the player's own shop. Viewing another shop fires the same event with
        // that owner's id.
        FireInt(net::GE_SHOP_OPENED, 0);
        return;
    }
    if (nResult == kStopped) {
        // The window is only told that selling stopped. It stays open, unlike in the two ended
        // results below.
        kWindows.OnSellingStopped();
        return;
    }
    if (nResult == kEnded || nResult == kEndedToo) {
        EndWindow(WT_PERSON_STORE);
        return;
    }
    if (nResult == kViewing) {
        int32_t nOwner = 0;
        if (!net::ReadFields(kPacket, kFunction, nOwner))
            return;
        // The window is opened before the events, so it is there when the owner's id arrives. The
        // list itself comes with a later message.
        GetWindows().OpenWindowValue(WT_PERSON_STORE, kOpenUnion);
        FireInt(net::GE_SHOP_OPENED, nOwner);
        FireInt(net::GE_UNION_OPENED, nOwner);
        return;
    }
    // Testing the lower bound first keeps the unsigned subtraction from wrapping. Result 6 gives
    // index 2 and message 30358; a result outside 4 to 7 prints nothing, but the items below are
    // released all the same.
    if (nResult >= kStartFailFirst && nResult - kStartFailFirst < std::size(kStartFailMessages))
        PrintMessageByCode(kStartFailMessages[nResult - kStartFailFirst]);
    // The start failed: the shop items must not stay blocked in the inventory.
    net::GetPlayerData().UnlockItemByType(kShopItemClass, kShopItemSubA);
    // Two sub types of the shop item can start a shop and the result does not say which was used,
    // so both are released.
    net::GetPlayerData().UnlockItemByType(kShopItemClass, kShopItemSubB);
}

void cCliGame::RecvPersonStoreOpened_1511()
{
    int32_t nResult = 0;
    // Only 100 confirms the opening. With any other result the title stays editable and the window
    // is left as it was.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPersonStoreOpened_1511", nResult) || nResult != 100)
        return;
    IGameWindows& kWindows = net::GetGameWindows();
    kWindows.SetTitleEditable(false);
    kWindows.RefreshCaption();
    kWindows.RefreshMainButton();
}

void cCliGame::RecvPersonStoreClosed_1512()
{
    int32_t nResult = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPersonStoreClosed_1512", nResult) || nResult != 100)
        return;
    // The window ends only once the closing is confirmed with 100; SendPersonStore_1512 itself
    // does not touch it.
    EndWindow(WT_PERSON_STORE);
    PrintMessageByCode(kMsgShopClosed);
}

void cCliGame::RecvPersonStoreTake_1513()
{
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    // The return value has no use here, since a result unknown to TakeAnswer needs no action for
    // the personal shop.
    if (net::ReadFields(kPacket, "cCliGame::RecvPersonStoreTake_1513", nResult))
        TakeAnswer(kPacket, "cCliGame::RecvPersonStoreTake_1513", nResult);
}

void cCliGame::RecvPersonStoreSlot_1514()
{
    net::sSHOP_SLOT kSlot;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPersonStoreSlot_1514", kSlot.nSlot, kSlot.nCount))
        return;
    // Turned into the client's slot counting from 0, as in TakeAnswer, so GE_SHOP_SLOT means the
    // same from both places.
    kSlot.nSlot -= 1;
    net::FireGameEvent(net::GE_SHOP_SLOT, &kSlot);
}

void cCliGame::RecvPersonStoreList_1515()
{
    constexpr char kFunction[] = "cCliGame::RecvPersonStoreList_1515";
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    // Result 0 ends the viewing. Only 100 is followed by a title and a list; any other result
    // leaves the window in its present state.
    if (nResult == 0) {
        ShopGone();
        return;
    }
    if (nResult != 100)
        return;
    std::wstring kTitle;
    std::vector<net::sSHOP_LISTED> kList;
    // Title and list are read in full before the first event, so a broken frame never shows half a
    // shop. In that case the window is not enabled either.
    if (!net::ReadFields(kPacket, kFunction, kTitle) || !ReadListed(kPacket, kFunction, kList))
        return;
    net::FireGameEvent(net::GE_SHOP_TITLE, &kTitle);
    FireListed(kList);
    // Comes after the items, so the window can be used only once its list is filled.
    GetWindows().SetEnableWindow(WT_PERSON_STORE, true);
}

// ---------------------------------------------------------------- the consignment shop

void cCliGame::RecvUnionStoreOpened_1516()
{
    // Results 10 and 100 both end the personal shop window, in which the shop was set up. Others
    // leave it open.
    int32_t nResult = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvUnionStoreOpened_1516", nResult) &&
        (nResult == 10 || nResult == 100))
        EndWindow(WT_PERSON_STORE);
}

void cCliGame::RecvUnionStoreEnded_1517()
{
    uint32_t nResult = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvUnionStoreEnded_1517", nResult))
        return;
    // Only 99 and 100 touch the windows and the arrow. The ended event below is fired for any
    // result that could be read.
    if (nResult == 99 || nResult == 100) {
        IGameWindows& kWindows = net::GetGameWindows();
        if (GetWindows().IsShowWindow(WT_PERSON_STORE))
            EndWindow(WT_PERSON_STORE);
        if (GetWindows().IsShowWindow(WT_UNION_STORE))
            kWindows.OnWithdrawAnswer(); // disabled until the list, asked again, answers
        kWindows.ReleaseQuestArrow(kArrowTargetShop);
    }
    net::FireGameEvent(net::GE_UNION_ENDED, nullptr);
}

void cCliGame::RecvUnionStoreTake_1518()
{
    constexpr char kFunction[] = "cCliGame::RecvUnionStoreTake_1518";
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    // The order of the tests matters: TakeAnswer handles its own results and returns true, which
    // ends the handler. Only 101, the notice of a sale, goes on to read an item id and a count.
    if (!net::ReadFields(kPacket, kFunction, nResult) ||
        TakeAnswer(kPacket, kFunction, static_cast<int32_t>(nResult)) || nResult != 101)
        return;
    uint32_t nItemID = 0;
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nItemID, nCount))
        return;
    // The name stays empty when the table is not loaded or lacks the item, and the message is
    // still printed. The copy also gives the message call a text that is not const.
    std::wstring kName;
    if (g_pItemMng != nullptr)
        if (const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), static_cast<int32_t>(nItemID)))
            kName = pInfo->szName;
    PrintMessageByCode(kMsgSold, kName.data(), &nCount);
}

void cCliGame::RecvUnionStoreInfo_1520()
{
    constexpr char kFunction[] = "cCliGame::RecvUnionStoreInfo_1520";
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    // Result 0 has no fields behind it. Every other result is read as a full shop.
    if (nResult == 0) {
        ShopGone();
        return;
    }
    int32_t nOwner = 0;
    std::wstring kTitle;
    std::wstring kOwnerName;
    int32_t nSkipped = 0;
    if (!net::ReadFields(kPacket, kFunction, nOwner, kTitle, kOwnerName, nSkipped))
        return;
    // The first list is not shown: its entries are passed over whole.
    if (nSkipped > 0) {
        // The count is checked against the frame before it sizes the buffer. A count of 0 or less
        // passes nothing over.
        if (!net::CountFits(kPacket, static_cast<uint32_t>(nSkipped), kListedEntrySize, kFunction))
            return;
        // The count is widened to size_t before the multiplication, so the product is not formed
        // in int.
        std::vector<uint8_t> kSkip(static_cast<size_t>(nSkipped) * kListedEntrySize);
        kPacket.PopBlock(kSkip.data(), static_cast<int>(kSkip.size()));
    }
    std::vector<net::sSHOP_LISTED> kList;
    uint8_t nState = 0;
    // The state byte lies behind the second list, so it can be read only after all of its entries.
    if (!ReadListed(kPacket, kFunction, kList) || !net::ReadFields(kPacket, kFunction, nState))
        return;
    // Nothing is fired until the whole frame has been read. The opened event goes first with the
    // owner's id, then title and owner name, and the items last.
    FireInt(net::GE_SHOP_OPENED, nOwner);
    net::FireGameEvent(net::GE_SHOP_TITLE, &kTitle);
    net::FireGameEvent(net::GE_SHOP_OWNER_NAME, &kOwnerName);
    FireListed(kList);
    IGameWindows& kWindows = net::GetGameWindows();
    // State 1 marks the viewed shop as the player's own. The window learns this after the items
    // have been fired and before it is enabled.
    if (nState == 1)
        kWindows.OnOwnShopListed();
    GetWindows().SetEnableWindow(WT_PERSON_STORE, true);
}

void cCliGame::RecvUnionStoreRefresh_1521()
{
    IGameWindows& kWindows = net::GetGameWindows();
    // While the window is not shown the message is left unread.
    if (!GetWindows().IsShowWindow(WT_UNION_STORE))
        return;
    uint32_t nResult = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvUnionStoreRefresh_1521", nResult))
        return;
    // The result is passed on unjudged; the window decides what it means.
    kWindows.OnCollectAnswer(nResult);
}

void cCliGame::RecvUnionStoreList_1523()
{
    constexpr char kFunction[] = "cCliGame::RecvUnionStoreList_1523";
    cPacket& kPacket = *GetPacket();
    IGameWindows& kWindows = net::GetGameWindows();
    // Taken once at the start, so that reading the frame and telling the window follow the same
    // answer even if the state changes in between.
    const bool bShown = GetWindows().IsShowWindow(WT_UNION_STORE);
    uint32_t nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    // Result 0 ends the message only while the window is shown. With the window hidden, the money
    // and items are still read and fired for the other listeners.
    const bool bEndsHere = bShown && nResult == 0;
    int32_t aMoney[2] = {};
    int32_t nCount = 0;
    std::vector<cItemData> kItems;
    if (!bEndsHere) {
        if (!net::ReadFields(kPacket, kFunction, aMoney[0], aMoney[1], nCount))
            return;
        if (nCount > 0) {
            // After this check the items can be popped without testing each one, and the resize is
            // bounded by the frame's size.
            if (!net::CountFits(kPacket, static_cast<uint32_t>(nCount), kItemSize, kFunction))
                return;
            kItems.resize(static_cast<size_t>(nCount));
            for (cItemData& kItem : kItems)
                kPacket.pop(kItem);
        }
    }
    if (bShown)
        kWindows.OnListAnswer(nResult);
    // Fired for every readable result and always before the money and items, so listeners can
    // start over before the new content arrives.
    net::FireGameEvent(net::GE_UNION_REFRESH, nullptr);
    if (bEndsHere)
        return;
    // The event gets the address of the first of two int32 values that lie side by side. A
    // listener reads both through it.
    net::FireGameEvent(net::GE_UNION_MONEY, aMoney);
    for (cItemData& kItem : kItems)
        if (kItem.GetId() != 0)
            net::FireGameEvent(net::GE_UNION_ITEM, &kItem);
}
