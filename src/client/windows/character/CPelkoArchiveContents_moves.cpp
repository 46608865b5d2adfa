// The partner archive's moves: the pending selection the views fill, moves between the party and the
// storage with their fee, swaps inside the storage and the storage expansion item.
#include "client/windows/character/CPelkoArchiveContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/sMONEY.h"

#include "client/shell/IMessageBoxes.h"

#include "net/NetLog.h"

#include <utility>

namespace {

uint32_t NpcTableID(const CNpc* pNpc) { return pNpc != nullptr ? pNpc->GetNpcID() : 0; }

// Index 0 is a real place, so a selection has to be tested against kNone and not against zero.
bool IsSet(int nValue) { return nValue != CPelkoArchiveContents::kNone; }

} // namespace

// ---------------------------------------------------------------- selection

void CPelkoArchiveContents::SetSelection(int nKind, int nValue)
{
    switch (nKind) {
    // Party places arrive counted from 1 and are kept from 0, the form RequestPartyStorageMove
    // expects: place 1 is stored as 0. Storage and incubator values are kept unchanged.
    case SELECT_SRC_PARTY: m_nSrcParty = nValue - 1; break;
    case SELECT_SRC_STORAGE: m_nSrcStorage = nValue; break;
    case SELECT_DST_PARTY: m_nDstParty = nValue - 1; break;
    case SELECT_DST_STORAGE: m_nDstStorage = nValue; break;
    case SELECT_SRC_INCUBATOR: m_nSrcIncubator = nValue; break;
    case SELECT_DST_INCUBATOR: m_nDstIncubator = nValue; break;
    case SELECT_ITEM_POS: m_nItemPos = nValue; break;
    default: break;
    }
}

// Resets the sources, the targets and the dropped icon together. m_nItemPos is not part of this
// reset.
void CPelkoArchiveContents::ClearSelection()
{
    m_nSrcParty = m_nSrcStorage = m_nSrcIncubator = kNone;
    m_nDstParty = m_nDstStorage = m_nDstIncubator = kNone;
    m_nDropIconId = m_nDropIconValue = kNone;
}

void CPelkoArchiveContents::SetDroppedIcon(int nID, int nValue)
{
    m_nDropIconId = nID;
    m_nDropIconValue = nValue;
}

// Turns the selected source and target into one action. The first matching pair wins, with the
// incubator tested first. Both party and storage directions use the same request, which takes the
// party index first, so a storage source is passed second.
void CPelkoArchiveContents::ApplyPendingMove()
{
    if (IsSet(m_nSrcIncubator) && IsSet(m_nDstStorage))
        DropIncubatorPelkoOnStorage(m_nSrcIncubator, m_nDstStorage);
    else if (IsSet(m_nSrcParty) && IsSet(m_nDstStorage))
        RequestPartyStorageMove(m_nSrcParty, m_nDstStorage, m_pNpc);
    else if (IsSet(m_nSrcStorage) && IsSet(m_nDstParty))
        RequestPartyStorageMove(m_nDstParty, m_nSrcStorage, m_pNpc);
    else if (!IsSet(m_nSrcParty) && !IsSet(m_nDstParty) && IsSet(m_nSrcStorage) && IsSet(m_nDstStorage)) {
        // Dropping a partner back on its own slot sends nothing.
        if (m_nSrcStorage != m_nDstStorage)
            RequestStorageSwap(m_nSrcStorage, m_nDstStorage);
    } else if (!IsSet(m_nSrcStorage) && !IsSet(m_nDstStorage) && IsSet(m_nSrcParty) && IsSet(m_nDstParty)) {
        // Moves within the party are not carried out here; two different places just bring up a
        // message.
        if (m_nSrcParty != m_nDstParty)
            PrintMessageByCode(kMsgPartyToParty);
    }
    // Runs whether or not a pair matched, so a half-filled selection can't combine with the next
    // one.
    ClearSelection();
}

// ---------------------------------------------------------------- party and storage

int64_t CPelkoArchiveContents::GetMoveFee(int nLevel)
{
    // The fee is the level squared times a factor that steps up at levels 41, 66 and 76. Level 40
    // costs 1600 and level 41 costs 2185, from 1681 * 1.3 = 2185.3.
    float fFactor = 1.0f;
    if (nLevel >= 76)
        fFactor = 1.8f;
    else if (nLevel >= 66)
        fFactor = 1.5f;
    else if (nLevel >= 41)
        fFactor = 1.3f;
    // The factor stays single-precision: level 50 costs 3249, not 3250.
    const double dFee = static_cast<double>(nLevel) * nLevel * static_cast<double>(fFactor) + 0.0001;
    // The cast drops the fraction. The small addend above lifts a product that falls less than
    // 0.0001 short of a whole number.
    return static_cast<int64_t>(dFee);
}

// Handles deposit, withdrawal and exchange alike; which one it is follows from the two places
// being filled or empty. A true result means the request passed the checks here, not that anything
// moved: the records change in OnPartyStorageMoved.
bool CPelkoArchiveContents::RequestPartyStorageMove(int nPartyIndex, int nStorageIndex, CNpc* pNpc)
{
    if (nPartyIndex < 0 || nPartyIndex >= GetOpenPartySlotCount() || !IsValidStorageIndex(nStorageIndex))
        return false;
    // A null slot is an empty storage place and is allowed as a target. A partner marked as being
    // in the incubator blocks the move.
    const sStorageSlot* pStored = FindStorageSlot(nStorageIndex);
    if (pStored != nullptr && pStored->bInIncubator != 0)
        return false;
    if (cData_Tactics::IsPartnerFormLocked()) {
        PrintMessageByCode(kMsgPartnerLocked);
        return false;
    }
    const sCHAR_INFO* pParty = GetPartyPelkoInfo(nPartyIndex + 1);
    const bool bPartyUsed = pParty != nullptr && pParty->IsUsed();
    const bool bStored = pStored != nullptr && pStored->pInfo != nullptr;
    // With an empty party place this can only be a withdrawal, which is requested at once without
    // a fee question. Two empty places leave nothing to do.
    if (!bPartyUsed) {
        if (!bStored)
            return false;
        // The message counts party places from 1 and storage places from kStorageSlotBase;
        // OnPartyStorageMoved undoes both shifts.
        if (net::g_pGame != nullptr)
            net::g_pGame->SendPartnerStorage_3201(static_cast<uint32_t>(nPartyIndex + 1),
                                                  static_cast<uint32_t>(nStorageIndex + kStorageSlotBase),
                                                  NpcTableID(pNpc));
        return true;
    }
    // The fee follows the level of the partner leaving the party, also when a stored one comes
    // back in exchange.
    const int64_t nFee = GetMoveFee(pParty->nLevel);
    sMONEY kFee;
    kFee.Set(static_cast<uint64_t>(nFee));
    PrintMessageByCode(kMsgMoveFee, &kFee);
    // OnConfirmMoveFee reads these by position: zero-based party index, zero-based storage index,
    // fee. Both sides must change together.
    const int32_t aValues[3] = {nPartyIndex, nStorageIndex, static_cast<int32_t>(nFee)};
    // The values attach to the last box, so this has to follow the fee message directly, before
    // another box can take its place.
    GetMessageBoxes().KeepValuesInLastBox(aValues, 3);
    return true;
}

void CPelkoArchiveContents::OnConfirmMoveFee(void* pPayload)
{
    if (pPayload == nullptr || g_pDataMng == nullptr)
        return;
    const auto* pValues = static_cast<const int32_t*>(pPayload);
    // The money is read again at confirmation because it may have changed while the question was
    // open. Nothing is deducted here; that happens when the move is reported back.
    if (g_pDataMng->GetInven().GetMoney().GetTotal() < static_cast<int64_t>(pValues[2])) {
        PrintMessageByCode(kMsgNotEnoughMoney);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPartnerStorage_3201(static_cast<uint32_t>(pValues[0] + 1),
                                              static_cast<uint32_t>(pValues[1] + kStorageSlotBase), NpcTableID(m_pNpc));
}

void CPelkoArchiveContents::MovePartyPelkoToStorage(int nPartyIndex)
{
    const sCHAR_INFO* pParty = GetPartyPelkoInfo(nPartyIndex + 1);
    if (pParty == nullptr || !pParty->IsUsed())
        return;
    // Picks the target itself; with no free storage slot the call ends without a message.
    const int nFree = FindFreeStorageSlot();
    if (nFree != kNone)
        RequestPartyStorageMove(nPartyIndex, nFree, m_pNpc);
}

void CPelkoArchiveContents::MoveStoragePelkoToParty(int nStorageIndex)
{
    if (FindStorageSlot(nStorageIndex) == nullptr)
        return;
    const int nOpen = GetOpenPartySlotCount();
    for (int i = 0; i < nOpen; ++i) {
        const sCHAR_INFO* pParty = GetPartyPelkoInfo(i + 1);
        // Takes the first open place whose record exists but is unused. With places 1 and 2
        // filled, i = 2 is requested, which is place 3. With a full party nothing happens.
        if (pParty != nullptr && !pParty->IsUsed()) {
            RequestPartyStorageMove(i, nStorageIndex, m_pNpc);
            return;
        }
    }
}

// Applies a completed move. The payload holds three unsigned values: the party place from 1, the
// storage slot from kStorageSlotBase, and the fee to take off.
void CPelkoArchiveContents::OnPartyStorageMoved(void* pPayload)
{
    if (pPayload == nullptr || g_pDataMng == nullptr)
        return;
    const auto* pValues = static_cast<const uint32_t*>(pPayload);
    const int nPartySlot = static_cast<int>(pValues[0]);
    const int nSlotId = static_cast<int>(pValues[1]);
    // Values above 0x7fffffff would turn negative in the signed copy. That test stands before the
    // subtraction, so the storage index is computed from a value that fits.
    if (nPartySlot < 1 || nPartySlot > GetOpenPartySlotCount() || pValues[1] > 0x7fffffffu ||
        !IsValidStorageIndex(nSlotId - kStorageSlotBase)) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnPartyStorageMoved", "party slot %u or storage slot %u out of range",
                      pValues[0], pValues[1]);
        return;
    }
    cData_Inven& kInven = g_pDataMng->GetInven();
    const int64_t nMoney = kInven.GetMoney().GetTotal() - static_cast<int64_t>(pValues[2]);
    // Clamped at zero because the setter takes an unsigned amount: 500 minus a fee of 700 gives 0
    // and not a huge number.
    kInven.SetMoney(static_cast<uint64_t>(nMoney > 0 ? nMoney : 0), false);
    ApplyPartyStorageSwap(nPartySlot, nSlotId);
    // The sorted view is derived from the storage map, so it is rebuilt after the swap and before
    // listeners are told to read it.
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

// Mirrors the move in the local records. A storage place is empty when the map has no entry for
// it, so a withdrawal erases the entry and a deposit creates one.
bool CPelkoArchiveContents::ApplyPartyStorageSwap(int nPartySlot, int nSlotId)
{
    cData_Tactics& kTactics = g_pDataMng->GetTactics();
    sCHAR_INFO* pParty = kTactics.GetRecord(nPartySlot - 1);
    if (pParty == nullptr)
        return false;
    const int nIndex = nSlotId - kStorageSlotBase;
    sStorageSlot* pStored = FindStorageSlot(nIndex);
    const bool bStored = pStored != nullptr && pStored->pInfo != nullptr;
    if (bStored && pParty->IsUsed()) {
        // Exchanges the contents, so both records keep their addresses and the slot keeps its
        // index.
        std::swap(*pParty, *pStored->pInfo);
    } else if (bStored) {
        *pParty = *pStored->pInfo;
        // Erasing destroys the stored record, so the copy into the party record has to come first.
        m_mapStorage.erase(nIndex);
    } else if (pParty->IsUsed()) {
        auto pSlot = std::make_unique<sStorageSlot>();
        pSlot->nIndex = nIndex;
        // The slot gets its own copy, which is why the party record can be cleared afterwards.
        pSlot->pInfo = std::make_unique<sCHAR_INFO>(*pParty);
        m_mapStorage[nIndex] = std::move(pSlot);
        kTactics.ClearRecord(nPartySlot - 1);
    }
    kTactics.RefreshFrames();
    return true;
}

// ---------------------------------------------------------------- storage swaps

void CPelkoArchiveContents::RequestStorageSwap(int nIndexA, int nIndexB)
{
    const sStorageSlot* pA = FindStorageSlot(nIndexA);
    const sStorageSlot* pB = FindStorageSlot(nIndexB);
    // Either side may be an empty slot, but a partner in the incubator on either side stops the
    // swap with a message.
    if ((pA != nullptr && pA->bInIncubator != 0) || (pB != nullptr && pB->bInIncubator != 0)) {
        PrintMessageByCode(kMsgSwapIncubating);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPartnerStorage_3243(static_cast<uint32_t>(nIndexA + kStorageSlotBase),
                                              static_cast<uint32_t>(nIndexB + kStorageSlotBase), NpcTableID(m_pNpc));
}

void CPelkoArchiveContents::OnStorageSwapped(void* pPayload)
{
    const auto* pSwap = static_cast<const sSTORAGE_SWAP*>(pPayload);
    if (pSwap == nullptr)
        return;
    const int nA = static_cast<int>(pSwap->nFirstPosition) - kStorageSlotBase;
    const int nB = static_cast<int>(pSwap->nSecondPosition) - kStorageSlotBase;
    if (pSwap->nFirstPosition > 0x7fffffffu || pSwap->nSecondPosition > 0x7fffffffu || !IsValidStorageIndex(nA) ||
        !IsValidStorageIndex(nB)) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnStorageSwapped", "storage slots %u and %u out of range",
                      pSwap->nFirstPosition, pSwap->nSecondPosition);
        return;
    }
    auto itA = m_mapStorage.find(nA);
    if (itA != m_mapStorage.end()) {
        auto itB = m_mapStorage.find(nB);
        if (itB == m_mapStorage.end()) {
            // Ownership is taken out of the map before the erase; otherwise the slot would be
            // destroyed with its entry. It then goes back in under the new key.
            std::unique_ptr<sStorageSlot> pMoved = std::move(itA->second);
            m_mapStorage.erase(itA);
            pMoved->nIndex = nB;
            m_mapStorage.emplace(nB, std::move(pMoved));
        } else {
            // Swaps the owning pointers, not the records, so pointers to a partner's record stay
            // valid. Each nIndex is then set again to match the key it now sits under.
            std::swap(itA->second, itB->second);
            itA->second->nIndex = nA;
            itB->second->nIndex = nB;
        }
    }
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

// ---------------------------------------------------------------- the expansion item

void CPelkoArchiveContents::UseSlotExpansionItem(int)
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    const int32_t nPos = kInven.FindFirstOfType(kExpansionItemType);
    // Having no such item and being busy share one message.
    if (nPos == cData_Inven::kNotFound || g_pDataMng->IsBusy()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    // Without the base table the limit is 0, so the test below reports all slots as opened and the
    // item is not spent.
    const int nLimit = g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nPelkoArchiveSlots : 0;
    if (m_nOpenedSlots >= nLimit) {
        PrintMessageByCode(kMsgAllOpened);
        return;
    }
    const CsItemMng::sINFO* pItem = kInven.GetItemTable(nPos);
    const cItemData* pSlot = kInven.GetSlot(nPos);
    if (pItem == nullptr || pSlot == nullptr)
        return;
    // The item's user must exist.
    if (g_pDataMng->GetItemUser(*pItem) == nullptr)
        return;
    // An item whose use period has not started yet needs a confirmation first. In any other state
    // it is used directly at the end of this method.
    if (pSlot->m_nUsePeriod == cItemData::kPeriodNotStarted) {
        const uint8_t nKind = ItemUse::UseConfirmKind(*pItem);
        // Kind 1 has its own question, kinds 0 and 2 share one, and any other kind gives code 0,
        // which ends the call without using the item.
        const int nCode = nKind == 1 ? kMsgConfirmKind1 : (nKind == 0 || nKind == 2) ? kMsgConfirmKind0 : 0;
        if (nCode == 0)
            return;
        PrintMessageByCode(nCode, const_cast<wchar_t*>(pItem->szName));
        // Stores the inventory position with the question just opened, so the answer can tell
        // which item was meant.
        GetMessageBoxes().KeepValuesInLastBox(&nPos, 1);
        return;
    }
    g_pDataMng->UseItemByPos(nPos);
}
