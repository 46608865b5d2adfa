// The partner archive's incubator: three slots, each holding at most one stored partner and one
// incubation item (type 188). What the player places in a slot that does not incubate is staged here
// and reaches the server only when the incubation starts; a slot that incubates changes only through a
// confirmed request. Slots whose end time has passed are emptied without a server message.
#include "client/windows/character/CPelkoArchiveContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include "net/NetLog.h"

namespace {

// Applies the player's drops and clicks to the incubator slots and takes in the server's answers.
// An action on an idle slot changes it at once and sends NOTIFY_INCUBATOR; on a running one it
// stores the slot in m_nSrcIncubator, or in m_nConfirmSlot with m_nConfirmPelko, and shows a box
// whose confirm handler reads those fields back and sends the request. The slots come from
// OnIncubatorList, and an action naming a slot not in the map does nothing. A placed partner stays
// in m_mapStorage: the slot keeps its id and the stored entry a mark, and the two must change
// together.
bool IsSet(int nValue) { return nValue != CPelkoArchiveContents::kNone; }

} // namespace

CPelkoArchiveContents::sIncubatorSlot* CPelkoArchiveContents::FindIncubatorSlot(int nSlot) const
{
    const auto it = m_mapIncubator.find(nSlot);
    return it != m_mapIncubator.end() ? it->second.get() : nullptr;
}

void CPelkoArchiveContents::EmptyIncubatorSlot(sIncubatorSlot& kSlot)
{
    // nItemId is not touched, so callers run RemoveIncubatorItem first. They also run
    // RemoveIncubatorPelko first, because both need the partner id and item position that are
    // wiped here.
    kSlot.nReserved = 0;
    kSlot.nPelkoSlotId = 0;
    kSlot.nItemPos = kNone;
    kSlot.nEndTime = 0;
    kSlot.bIncubating = 0;
}

void CPelkoArchiveContents::RequestIncubatorList()
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPartnerStorage_3226();
    // The box stays up until OnIncubatorList closes it.
    PrintMessageByCode(kMsgWaiting);
}

void CPelkoArchiveContents::ShowInfoTab()
{
    // Leaving for the information view gives up what was only staged: the inventory positions are
    // unlocked and the partners of idle slots lose their incubator mark. Running slots keep
    // theirs.
    ReleaseIncubatorItems();
    DiscardIncubatorStaging();
    Notify(NOTIFY_STORAGE);
}

void CPelkoArchiveContents::OnIncubatorList(void* pPayload)
{
    const auto* pOrders = static_cast<const StorageOrders*>(pPayload);
    if (pOrders == nullptr)
        return;
    // The whole map is rebuilt, so a pointer from FindIncubatorSlot must not be kept across this
    // event.
    m_mapIncubator.clear();
    for (const auto& [nSlot, kOrder] : *pOrders) {
        auto pSlot = std::make_unique<sIncubatorSlot>();
        pSlot->nPelkoSlotId = static_cast<int>(kOrder.nFirst);
        pSlot->nItemId = static_cast<int>(kOrder.nSecond);
        pSlot->nEndTime = static_cast<int>(kOrder.nThird);
        // The end time alone decides whether a slot is running; 0 means idle. nItemPos keeps its
        // default kNone, since the list names an item id but no inventory position.
        pSlot->bIncubating = kOrder.nThird != 0 ? 1 : 0;
        m_mapIncubator[nSlot] = std::move(pSlot);
    }
    Notify(NOTIFY_INCUBATOR_READY);
    CloseMessageBoxByCode(kMsgWaiting, false);
}

// ---------------------------------------------------------------- staging

void CPelkoArchiveContents::AssignIncubatorPelko(int nSlot, int nIndex)
{
    sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr)
        return;
    // The partner already in the slot goes out first. Overwriting its id would leave its stored
    // entry marked as in the incubator with no slot holding it.
    RemoveIncubatorPelko(nSlot);
    sStorageSlot* pStored = FindStorageSlot(nIndex);
    if (pStored == nullptr)
        return;
    // The mark and the id are set as a pair; index 4 is written to the slot as 1004.
    pStored->bInIncubator = 1;
    pSlot->nPelkoSlotId = nIndex + kStorageSlotBase;
}

void CPelkoArchiveContents::RemoveIncubatorPelko(int nSlot)
{
    sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr || pSlot->nPelkoSlotId <= 0)
        return;
    sStorageSlot* pStored = FindStorageSlot(pSlot->nPelkoSlotId - kStorageSlotBase);
    if (pStored == nullptr)
        return;
    // The mark is cleared through the id, so the id is zeroed last. bIncubating is not changed,
    // which is why a running slot can be without a partner.
    pStored->bInIncubator = 0;
    pSlot->nPelkoSlotId = 0;
}

bool CPelkoArchiveContents::PutIncubatorItem(int nSlot, int nPos)
{
    sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr || g_pDataMng == nullptr)
        return false;
    const CsItemMng::sINFO* pItem = g_pDataMng->GetInven().GetItemTable(nPos);
    const cItemData* pItemSlot = g_pDataMng->GetInven().GetSlot(nPos);
    // Only an item of the incubation type is taken; on refusal the slot and its earlier item stay
    // as they were.
    if (pItem == nullptr || pItemSlot == nullptr || pItem->nClass != kIncubationItemType)
        return false;
    // The position held before is released before the new one is held.
    if (IsSet(pSlot->nItemPos))
        g_pDataMng->UnlockPos(pSlot->nItemPos);
    pSlot->nItemPos = nPos;
    pSlot->nItemId = static_cast<int>(pItemSlot->GetId());
    // Locking comes after the release above, so that placing the same position again, say 12, ends
    // with 12 locked; the other order would leave it unlocked.
    g_pDataMng->LockPos(nPos);
    return true;
}

void CPelkoArchiveContents::RemoveIncubatorItem(int nSlot)
{
    sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr)
        return;
    if (IsSet(pSlot->nItemPos) && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(pSlot->nItemPos);
    // Once the position is forgotten, a second call has nothing to unlock. An item id of kNone
    // counts as no item just as 0 does, since the checks test for 0 or less.
    pSlot->nItemPos = kNone;
    if (pSlot->nItemId > 0)
        pSlot->nItemId = kNone;
}

// ---------------------------------------------------------------- the user's actions

void CPelkoArchiveContents::DropStoragePelkoOnIncubator()
{
    if (!IsSet(m_nDstIncubator) || !IsSet(m_nSrcStorage))
        return;
    const sIncubatorSlot* pSlot = FindIncubatorSlot(m_nDstIncubator);
    if (pSlot == nullptr || FindStorageSlot(m_nSrcStorage) == nullptr)
        return;
    // An idle slot takes the partner at once and the server hears of it only when the incubation
    // is started.
    if (pSlot->bIncubating == 0) {
        AssignIncubatorPelko(m_nDstIncubator, m_nSrcStorage);
        ClearSelection();
        Notify(NOTIFY_INCUBATOR);
        return;
    }
    // The slot and partner are copied out of the selection, so they are still known to the confirm
    // handler if ClearSelection runs while the box is open.
    m_nConfirmSlot = m_nDstIncubator;
    m_nConfirmPelko = m_nSrcStorage;
    // A running slot may have lost its partner earlier, and then there is nothing to replace, only
    // one to assign.
    PrintMessageByCode(pSlot->nPelkoSlotId > 0 ? kMsgReplacePelko : kMsgAssignPelko);
}

void CPelkoArchiveContents::DropIncubatorPelkoOnStorage(int nSlot, int nIndex)
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    // Dropping a partner on its own storage slot does nothing: a slot holding 1004 ignores index
    // 4.
    if (pSlot == nullptr || pSlot->nPelkoSlotId == nIndex + kStorageSlotBase)
        return;
    const sStorageSlot* pTarget = FindStorageSlot(nIndex);
    const bool bTargetHolds = pTarget != nullptr && pTarget->pInfo != nullptr;
    // A partner that already sits in an incubator slot cannot be exchanged into this one, as two
    // slots would then hold the same id.
    if (bTargetHolds && pTarget->bInIncubator != 0) {
        PrintMessageByCode(kMsgRefused);
        return;
    }
    // The slot's partner is not moved to nIndex. It never left its own storage slot and only loses
    // its mark; a partner found at nIndex takes its place in the incubator.
    if (pSlot->bIncubating == 0) {
        if (bTargetHolds)
            AssignIncubatorPelko(nSlot, nIndex); // takes the slot's partner out first
        else
            RemoveIncubatorPelko(nSlot);
        Notify(NOTIFY_INCUBATOR);
        return;
    }
    // Without a partner at the target m_nConfirmPelko is left alone, because the removal request
    // does not read it.
    m_nConfirmSlot = nSlot;
    if (bTargetHolds) {
        m_nConfirmPelko = nIndex;
        PrintMessageByCode(kMsgReplacePelko);
    } else {
        PrintMessageByCode(kMsgRemovePelko);
    }
}

void CPelkoArchiveContents::ToggleStoragePelkoIncubator(int nIndex)
{
    const sStorageSlot* pStored = FindStorageSlot(nIndex);
    if (pStored == nullptr)
        return;
    // A marked partner is to be taken out, an unmarked one put in. An entry without a record can
    // only be taken out.
    const bool bTakeOut = pStored->bInIncubator != 0 || pStored->pInfo == nullptr;
    int nSlot = kNone;
    for (const auto& [nNumber, pSlot] : m_mapIncubator) {
        // Taking out looks for the slot that holds this partner's id; putting in takes the first
        // slot without a partner, lowest number first. If none matches, nSlot stays kNone and the
        // null check after the look-up ends the call.
        const bool bMatch = bTakeOut ? pSlot->nPelkoSlotId == nIndex + kStorageSlotBase : pSlot->nPelkoSlotId <= 0;
        if (bMatch) {
            nSlot = nNumber;
            break;
        }
    }
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr)
        return;
    if (pSlot->bIncubating == 0) {
        if (bTakeOut)
            RemoveIncubatorPelko(nSlot);
        else
            AssignIncubatorPelko(nSlot, nIndex);
        Notify(NOTIFY_INCUBATOR);
        return;
    }
    // A running slot is reached in both directions, since it may have no partner; either change
    // then needs the player's confirmation.
    m_nConfirmSlot = nSlot;
    if (bTakeOut) {
        PrintMessageByCode(kMsgRemovePelko);
    } else {
        m_nConfirmPelko = nIndex;
        PrintMessageByCode(kMsgAssignPelko);
    }
}

void CPelkoArchiveContents::RequestRemoveIncubatorPelko(int nSlot)
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr || pSlot->nPelkoSlotId <= 0)
        return;
    if (pSlot->bIncubating == 0) {
        RemoveIncubatorPelko(nSlot);
        Notify(NOTIFY_INCUBATOR);
        return;
    }
    m_nConfirmSlot = nSlot;
    PrintMessageByCode(kMsgRemovePelko);
}

void CPelkoArchiveContents::RequestRemoveIncubatorItem(int nSlot)
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    if (pSlot == nullptr)
        return;
    if (pSlot->bIncubating == 0) {
        RemoveIncubatorItem(nSlot);
        Notify(NOTIFY_INCUBATOR);
        return;
    }
    // Taking the item out of a running slot means stopping the incubation, so this asks the same
    // question as RequestIncubatorToggle and ends in OnConfirmStopIncubation.
    m_nSrcIncubator = nSlot;
    PrintMessageByCode(kMsgStopIncubation);
}

void CPelkoArchiveContents::RequestIncubatorToggle(int nSlot)
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    // The item is required in both directions: a slot without one can be neither started nor
    // stopped from here.
    if (pSlot == nullptr || pSlot->nItemId <= 0)
        return;
    if (pSlot->bIncubating != 0) {
        m_nSrcIncubator = nSlot;
        PrintMessageByCode(kMsgStopIncubation);
        return;
    }
    // Starting needs both an item and a partner.
    if (pSlot->nPelkoSlotId <= 0)
        return;
    m_nSrcIncubator = nSlot;
    PrintMessageByCode(kMsgStartIncubation);
}

void CPelkoArchiveContents::DropItemOnIncubator()
{
    // A set m_nSrcStorage means a partner is being dragged, which is the business of
    // DropStoragePelkoOnIncubator, so the drop is not taken as an item.
    if (!IsSet(m_nItemPos) || !IsSet(m_nDstIncubator) || IsSet(m_nSrcStorage) || g_pDataMng == nullptr)
        return;
    if (FindIncubatorSlot(m_nDstIncubator) == nullptr)
        return;
    const CsItemMng::sINFO* pItem = g_pDataMng->GetInven().GetItemTable(m_nItemPos);
    if (pItem == nullptr || pItem->nClass != kIncubationItemType) {
        PrintMessageByCode(kMsgRefused);
        return;
    }
    PutIncubatorItem(m_nDstIncubator, m_nItemPos);
    ClearSelection();
    Notify(NOTIFY_INCUBATOR);
}

void CPelkoArchiveContents::PutItemInFreeIncubatorSlot(int nPos)
{
    if (nPos < 0)
        return;
    for (const auto& [nSlot, pSlot] : m_mapIncubator) {
        // Free here means a slot that has a partner but no item yet. A slot without a partner is
        // passed over, and if none qualifies nothing happens.
        if (pSlot->nItemId <= 0 && pSlot->nPelkoSlotId > 0) {
            PutIncubatorItem(nSlot, nPos);
            ClearSelection();
            Notify(NOTIFY_INCUBATOR);
            return;
        }
    }
}

// ---------------------------------------------------------------- confirmations

void CPelkoArchiveContents::OnConfirmStartIncubation(void*)
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(m_nSrcIncubator);
    if (pSlot == nullptr)
        return;
    // The staged choice leaves the client here: slot number, storage slot id and the inventory
    // position of the item. The slot itself changes only when OnIncubationStarted brings the
    // answer.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTactics_3227(static_cast<uint8_t>(m_nSrcIncubator), static_cast<uint32_t>(pSlot->nPelkoSlotId),
                                       static_cast<uint32_t>(pSlot->nItemPos));
    PrintMessageByCode(kMsgWaiting);
}

void CPelkoArchiveContents::OnConfirmStopIncubation(void*)
{
    if (FindIncubatorSlot(m_nSrcIncubator) == nullptr)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTactics_3229(static_cast<uint8_t>(m_nSrcIncubator));
    PrintMessageByCode(kMsgWaiting);
}

void CPelkoArchiveContents::OnConfirmRemoveIncubatingPelko(void*)
{
    if (FindIncubatorSlot(m_nConfirmSlot) == nullptr)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTactics_3231(static_cast<uint32_t>(m_nConfirmSlot), 0);
    PrintMessageByCode(kMsgWaiting);
}

void CPelkoArchiveContents::OnConfirmAssignIncubatingPelko(void*)
{
    // Both fields must be set: an unset partner would be sent as -1 + 1000 = 999, which is below
    // the first storage slot id.
    if (!IsSet(m_nConfirmSlot) || !IsSet(m_nConfirmPelko))
        return;
    OnConfirmReplaceIncubatingPelko(nullptr);
}

void CPelkoArchiveContents::OnConfirmReplaceIncubatingPelko(void*)
{
    if (FindIncubatorSlot(m_nConfirmSlot) == nullptr)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTactics_3231(static_cast<uint32_t>(m_nConfirmSlot),
                                       static_cast<uint32_t>(m_nConfirmPelko + kStorageSlotBase));
    PrintMessageByCode(kMsgWaiting);
}

// ---------------------------------------------------------------- answers

void CPelkoArchiveContents::OnIncubatorPelkoChanged(void* pPayload)
{
    const auto* pPair = static_cast<const sTACTICS_PAIR*>(pPayload);
    if (pPair != nullptr && FindIncubatorSlot(pPair->nFirst) != nullptr) {
        const int nSlotId = static_cast<int>(pPair->nSecond);
        if (pPair->nSecond == 0) {
            RemoveIncubatorPelko(pPair->nFirst);
            Notify(NOTIFY_INCUBATOR);
        } else if (pPair->nSecond <= 0x7fffffffu && IsValidStorageIndex(nSlotId - kStorageSlotBase)) {
            AssignIncubatorPelko(pPair->nFirst, nSlotId - kStorageSlotBase);
            Notify(NOTIFY_INCUBATOR);
        } else {
            NET_LOG_ERROR("CPelkoArchiveContents::OnIncubatorPelkoChanged", "storage slot %u out of range",
                          pPair->nSecond);
        }
    } else if (pPair != nullptr) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnIncubatorPelkoChanged", "no incubator slot %d", pPair->nFirst);
    }
    // Closed on every path, also after a bad answer, so the player is not left behind the waiting
    // box.
    CloseMessageBoxByCode(kMsgWaiting, false);
}

void CPelkoArchiveContents::OnIncubationStarted(void* pPayload)
{
    const auto* pValues = static_cast<const uint32_t*>(pPayload);
    sIncubatorSlot* pSlot = pValues != nullptr && pValues[0] <= 0x7fffffffu
                                ? FindIncubatorSlot(static_cast<int>(pValues[0]))
                                : nullptr;
    if (pSlot != nullptr) {
        if (sStorageSlot* pStored = FindStorageSlot(pSlot->nPelkoSlotId - kStorageSlotBase))
            pStored->bInIncubator = 1;
        pSlot->bIncubating = 1;
        pSlot->nEndTime = static_cast<int>(pValues[1]);
        if (IsSet(pSlot->nItemPos) && g_pDataMng != nullptr) {
            // The lock only protected the staged item until the answer came, so it is lifted
            // before the count goes down.
            g_pDataMng->UnlockPos(pSlot->nItemPos);
            // The item is used up only now that the server started the incubation.
            if (cItemData* pItem = g_pDataMng->GetInven().GetSlot(pSlot->nItemPos); pItem != nullptr && pItem->GetCount() > 0)
                pItem->DecreaseCount(1);
        }
        // With the position forgotten, a later stop or expiry does not unlock a place that may
        // hold another item by then.
        pSlot->nItemPos = kNone;
        ClearSelection();
        Notify(NOTIFY_INCUBATOR);
    } else if (pValues != nullptr) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnIncubationStarted", "no incubator slot %u", pValues[0]);
    }
    CloseMessageBoxByCode(kMsgWaiting, false);
}

void CPelkoArchiveContents::OnIncubationStopped(void* pPayload)
{
    const auto* pValue = static_cast<const uint32_t*>(pPayload);
    sIncubatorSlot* pSlot = pValue != nullptr && *pValue <= 0x7fffffffu ? FindIncubatorSlot(static_cast<int>(*pValue))
                                                                         : nullptr;
    if (pSlot != nullptr) {
        const int nSlot = static_cast<int>(*pValue);
        // The partner and the item are taken out while the slot still names them;
        // EmptyIncubatorSlot then clears the end time and the running flag.
        RemoveIncubatorPelko(nSlot);
        RemoveIncubatorItem(nSlot);
        EmptyIncubatorSlot(*pSlot);
        RebuildSortedView();
        ClearSelection();
        Notify(NOTIFY_INCUBATOR);
    } else if (pValue != nullptr) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnIncubationStopped", "no incubator slot %u", *pValue);
    }
    CloseMessageBoxByCode(kMsgWaiting, false);
}

// ---------------------------------------------------------------- expiry and leaving the tab

void CPelkoArchiveContents::CheckFinishedIncubations()
{
    bool bEmptied = false;
    const int32_t nNow = net::GetGameServerTime();
    for (const auto& [nSlot, pSlot] : m_mapIncubator) {
        // A slot is finished as soon as the end time is reached: with an end of 5000 it stays at
        // 4999, where the difference is 1, and is emptied at 5000. Idle slots are passed over
        // whatever their end time.
        if (pSlot->bIncubating == 0 || pSlot->nEndTime - nNow >= 1)
            continue;
        // This changes the slot's fields but never the map itself, so the loop over m_mapIncubator
        // may go on.
        RemoveIncubatorPelko(nSlot);
        RemoveIncubatorItem(nSlot);
        EmptyIncubatorSlot(*pSlot);
        bEmptied = true;
    }
    // One notification covers all slots emptied in this pass, and none is sent when nothing
    // changed, which matters as Update calls this on every frame while the window is shown.
    if (bEmptied)
        Notify(NOTIFY_INCUBATOR);
}

void CPelkoArchiveContents::ReleaseIncubatorItems()
{
    for (const auto& [nSlot, pSlot] : m_mapIncubator) {
        // Only items staged in idle slots are released.
        if (pSlot->bIncubating == 0 && IsSet(pSlot->nItemPos) && g_pDataMng != nullptr)
            g_pDataMng->UnlockPos(pSlot->nItemPos);
    }
    ClearSelection();
}

void CPelkoArchiveContents::DiscardIncubatorStaging()
{
    for (const auto& [nSlot, pSlot] : m_mapIncubator) {
        // Partners in running slots stay, because the server knows of them and taking them out
        // needs a confirmed request.
        if (pSlot->bIncubating == 0)
            RemoveIncubatorPelko(nSlot);
    }
}
