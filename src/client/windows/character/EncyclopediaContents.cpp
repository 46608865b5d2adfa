// The encyclopedia model's game events: the server's data, the progress reports, the deck switch and the
// queries of the deck's effects.
#include "client/windows/character/EncyclopediaContents.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cGameInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Copies the payload's bytes into a local value, so the pointer needs no particular alignment. T
// must be trivially copyable, and the sender's payload must hold at least sizeof(T) bytes.
template <class T> T Read(const void* pPayload)
{
    T kValue{};
    std::memcpy(&kValue, pPayload, sizeof(kValue));
    return kValue;
}

// The answer of a query record {int32 index, answer}: written after the index.
template <class T> void Answer(void* pPayload, T nValue)
{
    // The answer goes to byte offset 4, so the asker's record must place it directly after the
    // index. The type of nValue decides how many bytes are written: 2 for a uint16_t, 4 for an
    // int32_t.
    std::memcpy(static_cast<uint8_t*>(pPayload) + sizeof(int32_t), &nValue, sizeof(nValue));
}

void PostSystemLine(const wchar_t* szLine)
{
    FireChatLine(0, EncyclopediaContents::kSystemLineCode, szLine);
}

// The slots a progress record covers (1-16; slot 0 is never reported).
constexpr int kFirstReportedSlot = 1;
// The last index of the 17-element aSlot array; a larger value would run the loop in
// OnPartnerJoined past its end.
constexpr int kLastReportedSlot = 16;

bool IsWindowShown()
{
    return cGameInterface::IsShowWindowSafe(EncyclopediaContents::kWindowType);
}

} // namespace

EncyclopediaContents::EncyclopediaContents()
{
    // Without an event manager the model stays unsubscribed: it can still be called directly, but
    // no event reaches it.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_ENTRY, this, &EncyclopediaContents::OnEntry);
    g_pGameEventMng->AddEvent(EVENT_USE_DECK, this, &EncyclopediaContents::OnUseDeck);
    g_pGameEventMng->AddEvent(EVENT_TOOLTIP_DECK, this, &EncyclopediaContents::OnTooltipDeck);
    g_pGameEventMng->AddEvent(EVENT_SLOT_OPENED, this, &EncyclopediaContents::OnSlotOpened);
    g_pGameEventMng->AddEvent(EVENT_RECEIVED, this, &EncyclopediaContents::OnReceived);
    g_pGameEventMng->AddEvent(EVENT_ENCHANT, this, &EncyclopediaContents::OnEnchant);
    g_pGameEventMng->AddEvent(EVENT_EFFECT_FIRED, this, &EncyclopediaContents::OnEffectFired);
    g_pGameEventMng->AddEvent(EVENT_LEVEL, this, &EncyclopediaContents::OnLevel);
    g_pGameEventMng->AddEvent(EVENT_PARTNER_JOINED, this, &EncyclopediaContents::OnPartnerJoined);
    g_pGameEventMng->AddEvent(EVENT_REWARDED, this, &EncyclopediaContents::OnRewarded);
    g_pGameEventMng->AddEvent(EVENT_SIZE, this, &EncyclopediaContents::OnSize);
    g_pGameEventMng->AddEvent(EVENT_RESET, this, &EncyclopediaContents::OnReset);
    g_pGameEventMng->AddEvent(EVENT_ASK_USE_DECK, this, &EncyclopediaContents::OnAskUseDeck);
    g_pGameEventMng->AddEvent(EVENT_ASK_RECEIVED, this, &EncyclopediaContents::OnAskReceived);
    g_pGameEventMng->AddEvent(EVENT_ASK_NO_DECK, this, &EncyclopediaContents::OnAskNoDeck);
    g_pGameEventMng->AddEvent(EVENT_ASK_ACTIVATION, this, &EncyclopediaContents::OnAskActivation);
    g_pGameEventMng->AddEvent(EVENT_ASK_TRIGGER, this, &EncyclopediaContents::OnAskTrigger);
    g_pGameEventMng->AddEvent(EVENT_ASK_CHANCE, this, &EncyclopediaContents::OnAskChance);
    g_pGameEventMng->AddEvent(EVENT_ASK_EFFECT, this, &EncyclopediaContents::OnAskEffect);
    g_pGameEventMng->AddEvent(EVENT_ASK_VALUE, this, &EncyclopediaContents::OnAskValue);
    g_pGameEventMng->AddEvent(EVENT_ASK_DURATION, this, &EncyclopediaContents::OnAskDuration);
}

EncyclopediaContents::~EncyclopediaContents()
{
    // The subscriptions hold this object's address, so they must go before it does. The manager
    // may already be gone at shutdown, hence the test.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

sBOOK_INFO* EncyclopediaContents::FindBookInfo(int32_t nFamilyID) const
{
    // Uses find rather than operator[], so asking for an unknown family adds no empty entry. The
    // map keeps ownership of what the pointer names.
    const auto it = m_mapBook.find(nFamilyID);
    return it != m_mapBook.end() ? it->second.get() : nullptr;
}

sDECK_INFO* EncyclopediaContents::FindDeckInfo(int32_t nDeckID) const
{
    const auto it = m_mapDeck.find(nDeckID);
    return it != m_mapDeck.end() ? it->second.get() : nullptr;
}

void EncyclopediaContents::BuildAll()
{
    BuildBookInfo();
    BuildDeckInfo();
}

void EncyclopediaContents::NotifyBookChanged()
{
    // The stream stays empty: observers learn only that something changed and have to read the
    // entries themselves.
    ContentsStream kStream;
    Notify(NOTIFY_BOOK_CHANGED, kStream, &IUIContentObserver<EncyclopediaContents>::Notify);
}

void EncyclopediaContents::SetUseDeck(int32_t nDeckID, bool bInUse)
{
    if (nDeckID != 0) {
        // operator[] adds an empty pointer for an unknown id, which is filled at once because
        // other loops dereference every deck without a test. Such a deck has an id but no members,
        // and its effect fields are all 0.
        std::unique_ptr<sDECK_INFO>& pDeck = m_mapDeck[nDeckID];
        if (pDeck == nullptr) {
            pDeck = std::make_unique<sDECK_INFO>();
            pDeck->nID = static_cast<uint16_t>(nDeckID);
        }
        pDeck->bInUse = bInUse ? 1 : 0;
    } else {
        for (auto& [nID, pDeck] : m_mapDeck)
            pDeck->bInUse = 0;
    }
    // Switching off stores kNoDeck whatever id was given. FindDeckInfo then finds no deck in use,
    // so the effect queries for it go unanswered.
    m_nUseDeck = bInUse ? nDeckID : kNoDeck;
    if (IsWindowShown()) {
        ContentsStream kStream;
        Notify(NOTIFY_DECK_CHANGED, kStream, &IUIContentObserver<EncyclopediaContents>::Notify);
    }
}

// --- the server's data and the progress reports ---

void EncyclopediaContents::OnEntry(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kRecord = *static_cast<const sENCYCLOPEDIA_ENTRY*>(pPayload);
    // Entries are not built here: a record for a family without an entry is dropped. Unlike the
    // progress events below, this one overwrites level, size and values even with lower ones, and
    // sends no notification.
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kRecord.nEntryID));
    if (pEntry == nullptr)
        return;
    pEntry->nLevel = static_cast<uint8_t>(kRecord.nValue);
    // The flags report slots 1-8.
    int nOpened = 0;
    for (int i = 0; i < static_cast<int>(std::size(kRecord.aFlag)); ++i) {
        // Flag i belongs to slot i + 1, so aFlag[0] sets slot 1. Slots the tree lacks are skipped
        // and stay STATE_NONE.
        sBOOK_SLOT& kSlot = pEntry->aSlot[static_cast<size_t>(i + 1)];
        if (!kSlot.Exists())
            continue;
        kSlot.nState = kRecord.aFlag[i] != 0 ? sBOOK_SLOT::STATE_OPENED : sBOOK_SLOT::STATE_CLOSED;
        if (kRecord.aFlag[i] != 0)
            ++nOpened;
    }
    // Only sets the mark; a record with fewer opened slots does not take it back. OnReset does.
    if (nOpened == pEntry->nSlotCount)
        pEntry->bComplete = 1;
    // The values arrive as AT, BL, CT, EV; their low bytes are kept.
    pEntry->nAT = static_cast<uint8_t>(kRecord.aValue[0]);
    pEntry->nBL = static_cast<uint8_t>(kRecord.aValue[1]);
    pEntry->nCT = static_cast<uint8_t>(kRecord.aValue[2]);
    pEntry->nEV = static_cast<uint8_t>(kRecord.aValue[3]);
    // The grade is worked out from the stored bytes, so it always matches what was kept.
    // GetEnchantGrade takes CT before BL, unlike the record; all are plain ints, so the compiler
    // would not notice a swap.
    pEntry->nGrade = static_cast<uint8_t>(GetEnchantGrade(pEntry->nAT, pEntry->nCT, pEntry->nBL, pEntry->nEV));
    // The value is read as a signed 16-bit number and divided by 100, dropping the remainder:
    // 12550 becomes 125 percent.
    pEntry->nSize = static_cast<uint16_t>(static_cast<int16_t>(kRecord.nValue2) / 100);
    pEntry->bRewarded = kRecord.nValue3 != 0 ? 1 : 0;
}

void EncyclopediaContents::OnUseDeck(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Building has to come before SetUseDeck, which may add a deck itself: BuildDeckInfo is meant
    // to fill the map only while it is empty, so a deck added first would keep the table's decks
    // out.
    BuildAll();
    const auto kUse = Read<sBOOK_DECK_USE>(pPayload);
    SetUseDeck(static_cast<int32_t>(kUse.nValue), kUse.nSet != 0);
}

void EncyclopediaContents::OnTooltipDeck(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    BuildAll();
    // The id is stored unchecked; if no such deck exists, queries with an index from 100 up simply
    // get no answer.
    m_nTooltipDeck = Read<int32_t>(pPayload);
}

void EncyclopediaContents::OnSlotOpened(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto kOpened = Read<sBOOK_SLOT_OPENED>(pPayload);
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kOpened.nFamilyID));
    if (pEntry == nullptr)
        return;
    if (kOpened.nSlotNumber >= 0 && kOpened.nSlotNumber < sBOOK_INFO::kSlotCount) {
        sBOOK_SLOT& kSlot = pEntry->aSlot[static_cast<size_t>(kOpened.nSlotNumber)];
        // Only a closed slot opens. A slot the tree lacks has STATE_NONE and must keep it, or it
        // would pass for a real form.
        if (kSlot.nState == sBOOK_SLOT::STATE_CLOSED)
            kSlot.nState = sBOOK_SLOT::STATE_OPENED;
    }
    // Here completeness is judged from the states of all 17 slots, not by counting against
    // nSlotCount. Slots with STATE_NONE do not hold it back.
    const bool bLeft = std::any_of(pEntry->aSlot.begin(), pEntry->aSlot.end(),
                                   [](const sBOOK_SLOT& kSlot) { return kSlot.nState == sBOOK_SLOT::STATE_CLOSED; });
    if (!bLeft)
        pEntry->bComplete = 1;
    NotifyBookChanged();
}

void EncyclopediaContents::OnReceived(void*) { m_bReceived = 1; }

void EncyclopediaContents::OnEnchant(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto kNew = Read<sBOOK_ENCHANT>(pPayload);
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kNew.nModelID));
    if (pEntry == nullptr)
        return;
    // The partner's four enchant values in the record's order: AT, BL, CT, EV.
    const int nAT = kNew.nValue8;
    const int nBL = kNew.nValue9;
    const int nCT = kNew.nValue10;
    const int nEV = kNew.nValue12;
    // The four values are replaced together or not at all, so the entry shows one partner's set
    // and not a mix of the best single values. The arguments go in as AT, CT, BL, EV, not in the
    // record's order.
    if (IsBetterEnchant(pEntry->nAT, pEntry->nCT, pEntry->nBL, pEntry->nEV, nAT, nCT, nBL, nEV)) {
        pEntry->nGrade = static_cast<uint8_t>(GetEnchantGrade(nAT, nCT, nBL, nEV));
        pEntry->nAT = static_cast<uint8_t>(nAT);
        pEntry->nCT = static_cast<uint8_t>(nCT);
        pEntry->nBL = static_cast<uint8_t>(nBL);
        pEntry->nEV = static_cast<uint8_t>(nEV);
    }
    NotifyBookChanged();
}

void EncyclopediaContents::OnEffectFired(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const int32_t nIndex = Read<int32_t>(pPayload);
    const sDECK_INFO* pDeck = FindDeckInfo(m_nUseDeck);
    // Three effects per deck: another index, or no record of the deck in use, posts nothing.
    if (pDeck == nullptr || nIndex < 0 || nIndex >= sDECK_INFO::kEffectCount)
        return;
    const int nActivation = pDeck->anActivation[static_cast<size_t>(nIndex)];
    // Activations 2 and 3 are the kinds that can fire, so they pass silently. Any other, such as
    // 1, posts the line below with the deck id and the activation found.
    if (nActivation == 2 || nActivation == 3)
        return;
    wchar_t szLine[128] = {};
    std::swprintf(szLine, std::size(szLine), L"Type Err - UsingDeck:%d, ConditionType:%d", m_nUseDeck, nActivation);
    PostSystemLine(szLine);
}

void EncyclopediaContents::OnLevel(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto kLevel = Read<sBOOK_LEVEL>(pPayload);
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kLevel.nFamilyID));
    if (pEntry == nullptr)
        return;
    // The level only rises: a report of 40 leaves a stored 55 alone. Observers are notified either
    // way.
    if (kLevel.nLevel > pEntry->nLevel)
        pEntry->nLevel = static_cast<uint8_t>(kLevel.nLevel);
    NotifyBookChanged();
}

void EncyclopediaContents::OnPartnerJoined(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kRecord = *static_cast<const sHATCH_OUT*>(pPayload);
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kRecord.nBaseEvoUnit));
    if (pEntry == nullptr)
        return;
    int nOpened = 0;
    for (int j = kFirstReportedSlot; j <= kLastReportedSlot; ++j) {
        sBOOK_SLOT& kSlot = pEntry->aSlot[static_cast<size_t>(j)];
        if (!kSlot.Exists())
            continue;
        // With nAllForms set, every existing slot opens. Otherwise the low four bits of the slot's
        // first byte must equal 1: 0x21 opens it, 0x12 does not. A slot that fails the test keeps
        // its earlier state, but is not counted in nOpened.
        if (kRecord.nAllForms != 0 || (kRecord.aEvoSlot[j][0] & 0x0F) == 1) {
            kSlot.nState = sBOOK_SLOT::STATE_OPENED;
            ++nOpened;
        }
    }
    if (nOpened == pEntry->nSlotCount)
        pEntry->bComplete = 1;
    // The scale counts only when nAllForms is 0, and then only if it beats the stored size: 11800
    // gives 118, which replaces 110 but not 125.
    if (kRecord.nAllForms == 0)
        pEntry->nSize = std::max<uint16_t>(pEntry->nSize, static_cast<uint16_t>(kRecord.nScale / 100));
    // Level 0 stands for a family not registered yet, so a partner joining lifts it to at least 1.
    if (pEntry->nLevel == 0)
        pEntry->nLevel = 1;
    NotifyBookChanged();
}

void EncyclopediaContents::OnRewarded(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The payload is the bare family id, with no record around it.
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(Read<uint32_t>(pPayload)));
    if (pEntry == nullptr)
        return;
    pEntry->bRewarded = 1;
    NotifyBookChanged();
}

void EncyclopediaContents::OnSize(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto kSize = Read<sBOOK_SIZE>(pPayload);
    sBOOK_INFO* pEntry = FindBookInfo(static_cast<int32_t>(kSize.nFamilyID));
    if (pEntry == nullptr)
        return;
    // The division drops the remainder before comparing, so 12599 counts as 125 and does not
    // replace a stored 125.
    pEntry->nSize = std::max<uint16_t>(pEntry->nSize, static_cast<uint16_t>(kSize.nSize / 100));
    NotifyBookChanged();
}

void EncyclopediaContents::OnReset(void*)
{
    // Clears the progress but keeps the entries, decks and existing slots, so nothing needs
    // building again. Slots with STATE_NONE are left out, since closing them would add forms the
    // tree does not have. No notification is sent, and m_bReceived and the tooltip deck stay as
    // they are.
    for (auto& [nID, pEntry] : m_mapBook) {
        for (sBOOK_SLOT& kSlot : pEntry->aSlot) {
            if (kSlot.nState != sBOOK_SLOT::STATE_NONE)
                kSlot.nState = sBOOK_SLOT::STATE_CLOSED;
        }
        pEntry->nSize = 0;
        pEntry->nGrade = pEntry->nAT = pEntry->nCT = pEntry->nBL = pEntry->nEV = 0;
        pEntry->nLevel = pEntry->bComplete = pEntry->bRewarded = 0;
    }
    for (auto& [nID, pDeck] : m_mapDeck) {
        pDeck->bComplete = 0;
        for (sDECK_MEMBER& kMember : pDeck->vecMember)
            kMember.bObtained = 0;
    }
    m_nUseDeck = kNoDeck;
}

// --- the queries ---

void EncyclopediaContents::OnAskUseDeck(void* pPayload)
{
    // The asker must provide four bytes. With no deck in use they may receive kNoDeck, which is
    // negative, so it must not be taken for a deck id.
    if (pPayload != nullptr)
        std::memcpy(pPayload, &m_nUseDeck, sizeof(m_nUseDeck));
}

void EncyclopediaContents::OnAskReceived(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<uint8_t*>(pPayload) = m_bReceived;
}

void EncyclopediaContents::OnAskNoDeck(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // This query has a side effect: each time the deck in use has no record, it also posts a
    // system line. After a switch-off that line reads "UsingDeck:-2147483648", the value of
    // kNoDeck.
    if (FindDeckInfo(m_nUseDeck) != nullptr) {
        *static_cast<uint8_t*>(pPayload) = 0;
        return;
    }
    *static_cast<uint8_t*>(pPayload) = 1;
    wchar_t szLine[64] = {};
    std::swprintf(szLine, std::size(szLine), L"GroupInfo is NULL - UsingDeck:%d", m_nUseDeck);
    PostSystemLine(szLine);
}

const sDECK_INFO* EncyclopediaContents::QueryDeck(int32_t nIndex, int& nEffect) const
{
    // Negative indexes go first, because % would give a negative remainder that passes the upper
    // check and then indexes before the array.
    if (nIndex < 0)
        return nullptr;
    // For example, 2 means effect 2 of the deck in use and 101 means effect 1 of the tooltip deck,
    // while 3 and 103 are refused. nEffect may be written even on refusal, so use it only with a
    // non-null result.
    nEffect = nIndex % 100;
    if (nEffect >= sDECK_INFO::kEffectCount)
        return nullptr;
    return FindDeckInfo(nIndex < 100 ? m_nUseDeck : m_nTooltipDeck);
}

// One body serves all six queries: pField picks the array, and its element type T also fixes the
// width of the answer.
template <class T>
void EncyclopediaContents::AnswerQuery(void* pPayload,
                                       std::array<T, sDECK_INFO::kEffectCount> sDECK_INFO::*pField) const
{
    int nEffect = 0;
    if (pPayload == nullptr)
        return;
    // The index is read before the answer is written behind it in the same record. Askers should
    // preset the answer, as a refused query leaves it untouched.
    if (const sDECK_INFO* pDeck = QueryDeck(Read<int32_t>(pPayload), nEffect))
        Answer(pPayload, (pDeck->*pField)[static_cast<size_t>(nEffect)]);
}

void EncyclopediaContents::OnAskActivation(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anActivation); }
void EncyclopediaContents::OnAskTrigger(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anTrigger); }
// Chance and duration are int32_t fields and write four bytes; the other four queries write two.
// The asker's record must match.
void EncyclopediaContents::OnAskChance(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anChance); }
void EncyclopediaContents::OnAskEffect(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anEffect); }
void EncyclopediaContents::OnAskValue(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anValue); }
void EncyclopediaContents::OnAskDuration(void* pPayload) { AnswerQuery(pPayload, &sDECK_INFO::anDuration); }
