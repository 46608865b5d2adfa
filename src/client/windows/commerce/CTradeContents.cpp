/*
 * Turns the trade window's calls into server requests and keeps the state both offers are read
 * from. Locking, confirming, removing and dropping test that state and then only send; they never
 * alter an offer themselves. Handlers are registered for the object's whole life, except the chat
 * one, which belongs to a running trade. Every way of ending a trade here goes through
 * ForgetTrade, which clears the partner and both sides and gives back the locked bag positions.
 */
#include "client/windows/commerce/CTradeContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"

#include <algorithm>

CTradeContents::CTradeContents()
{
    // The event manager must exist before this object is made; otherwise no handler is registered
    // and the constructor does not try again.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_REQUEST_BY_NAME, this, &CTradeContents::OnRequestByName);
    g_pGameEventMng->AddEvent(EVENT_REQUEST_BY_ID, this, &CTradeContents::OnRequestByID);
    g_pGameEventMng->AddEvent(EVENT_REFUSE, this, &CTradeContents::OnRefuse);
    g_pGameEventMng->AddEvent(EVENT_ANSWER, this, &CTradeContents::OnAnswer);
    g_pGameEventMng->AddEvent(EVENT_MONEY_ENTERED, this, &CTradeContents::OnMoneyEntered);
    g_pGameEventMng->AddEvent(EVENT_OFFER_ITEM, this, &CTradeContents::OnOfferItem);
    g_pGameEventMng->AddEvent(EVENT_START_RESULT, this, &CTradeContents::OnStartResult);
    g_pGameEventMng->AddEvent(EVENT_INCOMING_REQUEST, this, &CTradeContents::OnIncomingRequest);
    g_pGameEventMng->AddEvent(EVENT_ITEM_PLACED, this, &CTradeContents::OnItemPlaced);
    g_pGameEventMng->AddEvent(EVENT_ITEM_REMOVED, this, &CTradeContents::OnItemRemoved);
    g_pGameEventMng->AddEvent(EVENT_MONEY, this, &CTradeContents::OnMoney);
    g_pGameEventMng->AddEvent(EVENT_LOCK, this, &CTradeContents::OnLock);
    g_pGameEventMng->AddEvent(EVENT_CONFIRMED, this, &CTradeContents::OnConfirmed);
    g_pGameEventMng->AddEvent(EVENT_DONE, this, &CTradeContents::OnDone);
}

CTradeContents::~CTradeContents()
{
    // The registrations hold a plain pointer to this object, so they have to go before it does.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

bool CTradeContents::ConnectContents(ContentsSystem* pRegistry)
{
    // The adapter is made before the registry is checked, so m_pTutorial is set even when this
    // returns false.
    m_pTutorial = std::make_unique<AdaptTutorialQuest>();
    return pRegistry != nullptr && m_pTutorial->SetContents(pRegistry->GetContents(CONTENTS_TUTORIAL));
}

void CTradeContents::OnGameLeave()
{
    ForgetTrade();
}

// ---------------------------------------------------------------- reading

const CTradeContents::sITEM* CTradeContents::ItemOf(const sSIDE& kSide, int nSlot)
{
    // The range is tested while the slot is still signed; -1 cast to size_t would become a huge
    // index.
    if (nSlot < 0 || nSlot >= kSlotCount)
        return nullptr;
    const sITEM& kEntry = kSide.kItems[static_cast<size_t>(nSlot)];
    return kEntry.HasItem() ? &kEntry : nullptr;
}

CsC_AvObject* CTradeContents::OwnTamer()
{
    return GetCharacters().GetPlayerTamer();
}

uint16_t CTradeContents::OwnUID()
{
    CsC_AvObject* pTamer = OwnTamer();
    // Keeps the low 16 bits of the object id: 0x12345 becomes 0x2345. A result of 0 means that
    // there is no own tamer.
    return pTamer != nullptr ? static_cast<uint16_t>(pTamer->GetID()) : 0;
}

std::wstring CTradeContents::NameOf(uint16_t nUID)
{
    CsC_AvObject* pObject = FindObjectByUID16(nUID);
    const wchar_t* szName = pObject != nullptr ? pObject->GetName() : nullptr;
    return szName != nullptr ? szName : L"";
}

int32_t CTradeContents::LevelOf(CsC_AvObject* pCharacter)
{
    const CsC_AvObject::sBASE_STAT* pStat = pCharacter != nullptr ? pCharacter->GetBaseStat() : nullptr;
    return pStat != nullptr ? pStat->m_nLevel : 0;
}

std::wstring CTradeContents::GetMyName() const { return NameOf(OwnUID()); }

std::wstring CTradeContents::GetPartnerName() const { return NameOf(static_cast<uint16_t>(m_nPartnerUID)); }

CTradeContents::sSIDE* CTradeContents::SideOf(uint16_t nUID, bool& bMine)
{
    // Both comparisons exclude 0, because 0 also stands for a missing own tamer and for no partner
    // and would otherwise match one of them. bMine is written in every case, so it is false when
    // null is returned.
    bMine = nUID != 0 && nUID == OwnUID();
    if (bMine)
        return &m_kMine;
    if (nUID != 0 && nUID == static_cast<uint16_t>(m_nPartnerUID))
        return &m_kPartner;
    return nullptr;
}

// ---------------------------------------------------------------- the window's requests

void CTradeContents::SetLock(bool bLock)
{
    if (!IsTrading() || bLock == IsMyLock() || net::g_pGame == nullptr)
        return;
    net::g_pGame->SendTradeLock(bLock);
}

void CTradeContents::ConfirmTrade()
{
    if (IsTrading() && IsMyLock() && net::g_pGame != nullptr)
        net::g_pGame->SendTradeAccept_1503();
}

void CTradeContents::RemoveMyItem(int nSlot)
{
    // The lock is tested before the slot, so the message appears even for an empty slot.
    if (IsMyLock() || IsMyConfirm()) {
        PrintMessageByCode(MSG_ITEMS_LOCKED);
        return;
    }
    if (GetMyItem(nSlot) != nullptr && net::g_pGame != nullptr)
        net::g_pGame->SendTrade_1531(static_cast<uint8_t>(nSlot));
}

void CTradeContents::DropItem(int nIconKind, int32_t nPos, int32_t nCount)
{
    // The icon is released before any check, so a refused drop does not leave it hanging on the
    // cursor.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    if (nIconKind != kInventoryIcon) {
        PrintMessageByCode(MSG_NOT_AN_ITEM);
        return;
    }
    if (!IsTrading())
        return;
    if (IsMyLock() || IsMyConfirm()) {
        PrintMessageByCode(MSG_ITEMS_LOCKED);
        return;
    }
    if (std::none_of(m_kMine.kItems.begin(), m_kMine.kItems.end(), [](const sITEM& k) { return !k.HasItem(); })) {
        PrintMessageByCode(MSG_NO_FREE_SLOT);
        return;
    }
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pPartner != nullptr && kSeam.IsRiding(pPartner)) {
        PrintMessageByCode(MSG_RIDING);
        return;
    }
    if (g_pDataMng == nullptr || nPos < 0)
        return;
    // Only the remainder selects the slot: position 2015 looks up slot 15, while the request below
    // still carries 2015.
    const cItemData* pSlot = g_pDataMng->GetInven().GetSlot(nPos % 1000);
    if (pSlot == nullptr || pSlot->GetId() == 0 || !g_pDataMng->CanHandOverItem(pSlot))
        return;
    const uint32_t nStack = pSlot->GetCount();
    // Limits the offer to the stack. With 20 in the slot, a count of 5 offers 5, while 0, a
    // negative count or 50 offers all 20.
    const uint32_t nOffered = nCount <= 0 || static_cast<uint32_t>(nCount) > nStack ? nStack : static_cast<uint32_t>(nCount);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTrade_1508(static_cast<uint16_t>(nPos), static_cast<uint16_t>(nOffered));
}

void CTradeContents::CloseTrade()
{
    if (!IsTrading()) {
        ResetTrade();
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTrade_1506(static_cast<uint16_t>(m_nPartnerUID));
}

void CTradeContents::ResetTrade()
{
    // The state is cleared before the window closes, so whatever reads the model during the
    // closing finds no trade.
    ForgetTrade();
    cGameInterface::CloseWindowSafe(kWindowType, 0, false);
}

// ---------------------------------------------------------------- the sides

void CTradeContents::ClearEntry(sITEM& kEntry)
{
    // The position must be unlocked before the entry is reset, since the reset overwrites the only
    // record of it. Partner entries hold -1 and unlock nothing.
    if (kEntry.nPos >= 0 && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(kEntry.nPos);
    kEntry = sITEM{};
}

void CTradeContents::ResetSide(sSIDE& kSide)
{
    // Entries are emptied in place and the vector keeps its size, which ItemOf relies on when it
    // checks a slot against kSlotCount alone.
    for (sITEM& kEntry : kSide.kItems)
        ClearEntry(kEntry);
    kSide.nMoney = 0;
    kSide.nLock = 0;
    kSide.nConfirm = 0;
}

void CTradeContents::ForgetTrade()
{
    // Removes only the chat handler; the handlers from the constructor stay, so a later trade can
    // begin.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->DeleteEventHandler(EVENT_CHAT_LINE, this);
    m_nPartnerUID = 0;
    ResetSide(m_kMine);
    ResetSide(m_kPartner);
    // Raised even when no trade was running, so a changed serial does not prove that one has
    // ended.
    ++m_nTradeSerial;
}

void CTradeContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<CTradeContents>::Notify);
}

void CTradeContents::NotifySlot(int nNotifyID, int32_t nSlot)
{
    ContentsStream kStream;
    kStream.WriteInt(nSlot);
    Notify(nNotifyID, kStream, &IUIContentObserver<CTradeContents>::Notify);
}
