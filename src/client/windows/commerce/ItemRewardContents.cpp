// The gift storage model's game events, lists and look-ups.
#include "client/windows/commerce/ItemRewardContents.h"

#include "client/network/AchievePayloads.h"
#include "client/network/CarePayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowUtilities.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include <algorithm>
#include <limits>

namespace {

// A reward id travels as one byte; an id outside it names no reward.
bool IsRewardID(int32_t nID)
{
    // Tested before the narrowing casts in OnReceipt: an id of 256 would otherwise wrap to 0, the
    // value that marks a cleared entry. 0 and 255 pass, -1 does not.
    return nID >= 0 && nID <= std::numeric_limits<uint8_t>::max();
}

} // namespace

ItemRewardContents::ItemRewardContents()
{
    // Without the event manager the model still exists, but no event reaches it and its lists stay
    // empty.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_TOGGLE, this, &ItemRewardContents::OnToggle);
    g_pGameEventMng->AddEvent(EVENT_PAID_GIFTS, this, &ItemRewardContents::OnPaidGifts);
    g_pGameEventMng->AddEvent(EVENT_COMPENSATIONS, this, &ItemRewardContents::OnCompensations);
    g_pGameEventMng->AddEvent(EVENT_RECEIPT, this, &ItemRewardContents::OnReceipt);
}

ItemRewardContents::~ItemRewardContents()
{
    SafeDeletePtr(m_pTutorial);
    // The subscriptions hold a pointer to this object, so they must go before it does. The manager
    // is tested again because it may be gone by now.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

bool ItemRewardContents::ConnectContents(ContentsSystem* pRegistry)
{
    // A repeated connect replaces the adapter, so the earlier one is deleted first. With a null
    // registry the new adapter is still created but stays unbound, and the result is false.
    SafeDeletePtr(m_pTutorial);
    m_pTutorial = new AdaptTutorialQuest;
    return pRegistry != nullptr && m_pTutorial->SetContents(pRegistry->GetContents(CONTENTS_TUTORIAL));
}

bool ItemRewardContents::IsTutorialRunning() const
{
    return m_pTutorial != nullptr && m_pTutorial->IsTutorialRunning();
}

// ---------------------------------------------------------------- the lists

const cItemData* ItemRewardContents::GetPaidGift(int32_t nKey) const
{
    const auto it = m_kPaidGifts.find(nKey);
    // A received or removed gift still has its entry, so a non-null result may point to a zeroed
    // record; check m_nType before using it. The pointer refers into the map and ends with the
    // next OnPaidGifts.
    return it != m_kPaidGifts.end() ? &it->second : nullptr;
}

int32_t ItemRewardContents::CountPaidGifts() const
{
    // The map's size would count the cleared records too. With keys 0, 1 and 2 and key 1 cleared,
    // the size is 3 and the answer 2.
    return static_cast<int32_t>(std::count_if(m_kPaidGifts.begin(), m_kPaidGifts.end(),
                                              [](const auto& kEntry) { return kEntry.second.m_nType != 0; }));
}

int32_t ItemRewardContents::CountCompensations() const
{
    return static_cast<int32_t>(std::count_if(m_kCompensations.begin(), m_kCompensations.end(),
                                              [](const auto& kEntry) { return kEntry.second != 0; }));
}

const CsRewardMng::sINFO* ItemRewardContents::FindReward(uint8_t nRewardID)
{
    if (g_pRewardMng == nullptr || g_pResist == nullptr)
        return nullptr;
    // The same reward id can name different rewards on different servers, so the look-up needs the
    // server id of the current account data as well.
    return g_pRewardMng->FindReward(g_pResist->m_AccountG.nServerID, nRewardID);
}

void ItemRewardContents::RemovePaidGift(int32_t nKey)
{
    const auto it = m_kPaidGifts.find(nKey);
    if (it == m_kPaidGifts.end())
        return;
    // The record is zeroed instead of erased, so the other gifts keep their keys, which are also
    // what the receipts send. Only when the last item is gone does the whole map empty: clearing
    // key 0 of keys 0 and 1 leaves two entries, clearing key 1 after it leaves none.
    it->second = cItemData{};
    if (CountPaidGifts() == 0)
        m_kPaidGifts.clear();
}

void ItemRewardContents::RemoveCompensation(uint8_t nRewardID)
{
    for (auto& kEntry : m_kCompensations) {
        // The match is by reward id, not by key, so several entries with the same id are cleared
        // together.
        if (kEntry.second == nRewardID)
            kEntry.second = 0;
    }
    if (CountCompensations() == 0)
        m_kCompensations.clear();
}

// ---------------------------------------------------------------- game events

void ItemRewardContents::OnToggle(void*)
{
    // The close comes before the tutorial test, so a window that is already open can still be
    // closed while the tutorial runs.
    if (cGameInterface::IsShowWindowSafe(kWindowType)) {
        cGameInterface::CloseWindowSafe(kWindowType);
        return;
    }
    if (IsTutorialRunning()) {
        PrintMessageByCode(kMsgTutorial);
        return;
    }
    cGameInterface::OpenWindowSafe(kWindowType, 0, 0, true);
}

void ItemRewardContents::OnPaidGifts(void* pPayload)
{
    // A new list replaces the old one whole, also when the payload is null: that leaves the list
    // empty.
    m_kPaidGifts.clear();
    if (const auto* pList = static_cast<const cData_ServerSync::sGIFT_LIST*>(pPayload))
        m_kPaidGifts.insert(pList->kRecords.begin(), pList->kRecords.end());
}

void ItemRewardContents::OnCompensations(void* pPayload)
{
    m_kCompensations.clear();
    const auto* pList = static_cast<const net::sITEM_REWARD_LIST*>(pPayload);
    if (pList == nullptr)
        return;
    // For a repeated key emplace keeps the first entry.
    for (const auto& [nKey, nRewardID] : pList->kIndices)
        m_kCompensations.emplace(static_cast<int32_t>(nKey), nRewardID);
}

void ItemRewardContents::OnReceipt(void* pPayload)
{
    const auto* pNote = static_cast<const sITEM_REWARD_NOTE*>(pPayload);
    if (pNote == nullptr)
        return;
    const int32_t nID = pNote->nSecond;
    switch (pNote->nKind) {
    case KIND_RECEIVE_PAID:
        // "All" is tested first, since -1 would otherwise be looked up as a key and find nothing.
        if (nID == kEveryOne)
            ReceiveAllPaidGifts();
        else
            ReceivePaidGift(nID);
        break;
    case KIND_REMOVE_PAID:
        RemovePaidGift(nID);
        break;
    case KIND_RECEIVE_COMPENSATION:
        // The -1 for "all" must be caught before IsRewardID, which refuses it. Any other id
        // outside one byte is dropped without a message.
        if (nID == kEveryOne)
            ReceiveAllCompensations();
        else if (IsRewardID(nID))
            ReceiveCompensation(static_cast<uint8_t>(pNote->nFirst), static_cast<uint8_t>(nID));
        break;
    case KIND_REMOVE_COMPENSATION:
        if (IsRewardID(nID))
            RemoveCompensation(static_cast<uint8_t>(nID));
        break;
    default:
        break;
    }
}
