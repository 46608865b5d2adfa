/*
 * Turns attack results into three rankings of tamers. OnDamage resolves both sides of a hit, picks
 * the tamer it counts for and adds the amount to the done and DPS lists, or to the taken list.
 * Update drives the fight clocks and renews the DPS ranking about once a second, while battle,
 * party and server events end fights through EndFight. Only the list of the current tab is sorted
 * and announced; the others wait until SetTab selects them. Counting needs the meter switched on
 * and ConnectContents to have created the party adapter.
 */
#include "client/windows/hud/DamageMeterContents.h"

#include "client/network/CombatRecords.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRouterIDs[] = {DamageMeterContents::ROUTER_PARTY_LEFT, DamageMeterContents::ROUTER_PARTY_REMOVED,
                              DamageMeterContents::ROUTER_MEMBER_FLAG};

bool IsPartner(int32_t nKind) { return nKind == CHAR_CLASS_PELKO_USER || nKind == CHAR_CLASS_PELKO; }
bool IsTamer(int32_t nKind) { return nKind == CHAR_CLASS_TAMER_USER || nKind == CHAR_CLASS_TAMER; }

bool IsOwnTamer(CsC_AvObject* pTamer)
{
    return g_pCharMng != nullptr && g_pCharMng->IsMyTamerUID(static_cast<uint32_t>(pTamer->GetID()));
}

// The partner's tamer in the character manager's tamer table.
CsC_AvObject* OwnerTamerOf(const CPelko& kPartner)
{
    return g_pCharMng != nullptr ? g_pCharMng->GetTamer(static_cast<uint32_t>(kPartner.GetOwnerTamerIDX())) : nullptr;
}

// A wstring must not be built from a null pointer, so a missing name becomes the empty text.
std::wstring NameOf(CsC_AvObject* pObject)
{
    const wchar_t* szName = pObject->GetName();
    return szName != nullptr ? szName : L"";
}

} // namespace

DamageMeterContents::DamageMeterContents()
{
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(EVENT_GAME_SERVER_ENTER, this, &DamageMeterContents::OnGameServerEnter);
        g_pGameEventMng->AddEvent(EVENT_TOGGLE, this, &DamageMeterContents::OnToggle);
        g_pGameEventMng->AddEvent(EVENT_DAMAGE, this, &DamageMeterContents::OnDamage);
        g_pGameEventMng->AddEvent(EVENT_FIGHT_START, this, &DamageMeterContents::OnFightStart);
        g_pGameEventMng->AddEvent(EVENT_FIGHT_END, this, &DamageMeterContents::OnFightEnd);
    }
    if (g_pContentsRouter != nullptr) {
        for (const int nRouterID : kRouterIDs)
            g_pContentsRouter->AddObserver(nRouterID, this);
    }
}

DamageMeterContents::~DamageMeterContents()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
}

// Until this has run m_pParty is null, and both OnDamage and FightEntryOf give up early. Without a
// registry the adapter exists but is given no party content.
bool DamageMeterContents::ConnectContents(ContentsSystem* pRegistry)
{
    m_pParty = std::make_unique<AdaptPartySystem>();
    if (pRegistry != nullptr)
        m_pParty->SetContents(pRegistry->GetContents(CONTENTS_PARTY));
    return true;
}

// Goes further than ResetRanking: it also switches the meter off and returns to the first tab, but
// it notifies no observer. The party adapter is kept.
void DamageMeterContents::Clear()
{
    for (RankList& kList : m_akLists)
        kList.clear();
    m_fAccumulator = 0.0f;
    m_bMeterOn = false;
    m_nTab = TAB_DONE;
}

const DamageMeterContents::RankList& DamageMeterContents::GetList(int nTab) const
{
    return nTab > TAB_DONE && nTab < TAB_COUNT ? m_akLists[nTab] : m_akLists[TAB_DONE];
}

// --- per frame ---

void DamageMeterContents::Update(float fFrameTime)
{
    bool bCounting = false;
    // AdvanceTime stands left of the || on purpose: the other way round, the first counting entry
    // would short-circuit the test and the clocks of the later entries would stand still.
    for (std::unique_ptr<sRankBase>& pEntry : m_akLists[TAB_DPS])
        bCounting = pEntry->AdvanceTime(fFrameTime) || bCounting;
    m_fAccumulator += fFrameTime;
    if (m_fAccumulator < 1.0f)
        return;
    // A DPS figure falls as time passes even when no hit lands, so the ranking is renewed by the
    // clock as long as one fight is counting.
    if (bCounting)
        Refresh(TAB_DPS);
    // Keeps the fraction for the next interval: after a long frame 2.3 becomes 0.3, with one
    // refresh and not two.
    while (m_fAccumulator > 1.0f)
        m_fAccumulator -= 1.0f;
}

// --- rankings and tabs ---

DamageMeterContents::sRankBase* DamageMeterContents::Find(int nTab, const std::wstring& strName)
{
    for (std::unique_ptr<sRankBase>& pEntry : m_akLists[nTab]) {
        if (pEntry->strName == strName)
            return pEntry.get();
    }
    return nullptr;
}

DamageMeterContents::sRankBase& DamageMeterContents::FindOrAdd(int nTab, const std::wstring& strName, bool bOwn)
{
    if (sRankBase* pEntry = Find(nTab, strName))
        return *pEntry;
    std::unique_ptr<sRankBase> pEntry;
    // The DPS list must hold nothing but sDPSRankData, because EndAllFights, EndFightOf and
    // FightEntryOf cast its entries without checking their type.
    if (nTab == TAB_DPS)
        pEntry = std::make_unique<sDPSRankData>();
    else
        pEntry = std::make_unique<sRankData>();
    pEntry->strName = strName;
    pEntry->bOwn = bOwn ? 1 : 0;
    m_akLists[nTab].push_back(std::move(pEntry));
    return *m_akLists[nTab].back();
}

void DamageMeterContents::NotifyTab(int nNotifyID, int nTab)
{
    ContentsStream kStream;
    kStream.WriteInt(nTab);
    Notify(nNotifyID, kStream, &IUIContentObserver<DamageMeterContents>::Notify);
}

void DamageMeterContents::Refresh(int nTab)
{
    // A list that is not on show may stay unsorted, which spares a sort for each hit; SetTab sorts
    // it when it is selected.
    if (nTab != m_nTab)
        return;
    if (m_akLists[nTab].size() >= 2)
        SortRanking(m_akLists[nTab]);
    NotifyTab(NOTIFY_RANKING, nTab);
}

void DamageMeterContents::SetTab(int nTab)
{
    m_nTab = nTab;
    if (m_akLists[nTab].size() >= 2)
        SortRanking(m_akLists[nTab]);
    NotifyTab(NOTIFY_TAB, nTab);
}

void DamageMeterContents::NextTab() { SetTab((m_nTab + 1) % TAB_COUNT); }

// Adding TAB_COUNT first keeps the left side of % from going negative: from tab 0, (0 + 3 - 1) % 3
// gives 2.
void DamageMeterContents::PreviousTab() { SetTab((m_nTab + TAB_COUNT - 1) % TAB_COUNT); }

// Empties the lists but leaves the tab and the meter switch alone, so counting goes on and new
// entries appear with the next hits.
void DamageMeterContents::ResetRanking()
{
    for (RankList& kList : m_akLists)
        kList.clear();
    ContentsStream kStream;
    Notify(NOTIFY_CLEARED, kStream, &IUIContentObserver<DamageMeterContents>::Notify);
}

// --- fights ---

void DamageMeterContents::EndAllFights(const wchar_t* szExcept)
{
    for (std::unique_ptr<sRankBase>& pEntry : m_akLists[TAB_DPS]) {
        if (szExcept == nullptr || pEntry->strName != szExcept)
            static_cast<sDPSRankData&>(*pEntry).EndFight();
    }
    Refresh(TAB_DPS);
}

void DamageMeterContents::EndFightOf(const std::wstring& strName)
{
    if (sRankBase* pEntry = Find(TAB_DPS, strName))
        static_cast<sDPSRankData*>(pEntry)->EndFight();
    Refresh(TAB_DPS);
}

// Works from the partner to its tamer's name and looks that up in the DPS list. The result is null
// for a null payload, a partner outside the party, an unknown tamer or a tamer who has no entry
// yet, so callers must test it.
DamageMeterContents::sDPSRankData* DamageMeterContents::FightEntryOf(void* pPayload)
{
    auto* pPartner = static_cast<CPelko*>(pPayload);
    if (pPartner == nullptr || m_pParty == nullptr)
        return nullptr;
    const auto nPartnerUID = static_cast<uint32_t>(pPartner->GetID());
    const bool bOwn = g_pCharMng != nullptr && g_pCharMng->IsMyPelkoUID(nPartnerUID);
    if (!bOwn && !m_pParty->IsMemberPartner(nPartnerUID))
        return nullptr;
    CsC_AvObject* pTamer = OwnerTamerOf(*pPartner);
    if (pTamer == nullptr)
        return nullptr;
    return static_cast<sDPSRankData*>(Find(TAB_DPS, NameOf(pTamer)));
}

void DamageMeterContents::OnFightStart(void* pPayload)
{
    // A tamer without a DPS entry gets none here: entries come from counted damage.
    sDPSRankData* pEntry = FightEntryOf(pPayload);
    // StartFight sets the clock and the damage to zero. A fight already begun by a first hit must
    // therefore not be started again, or that hit would be lost.
    if (pEntry != nullptr && pEntry->bCounting == 0)
        pEntry->StartFight();
}

void DamageMeterContents::OnFightEnd(void* pPayload)
{
    if (sDPSRankData* pEntry = FightEntryOf(pPayload)) {
        pEntry->EndFight();
        Refresh(TAB_DPS);
    }
}

void DamageMeterContents::OnGameServerEnter(void*) { EndAllFights(); }

// --- the router ---

void DamageMeterContents::OnRouterEvent(const int& nRouterID)
{
    // These two ids without a name concern the player; the member flag means nothing without its
    // name and is handled only in OnRouterStreamEvent.
    if (nRouterID != ROUTER_PARTY_LEFT && nRouterID != ROUTER_PARTY_REMOVED)
        return;
    // The player left the party: only the player's own fight goes on.
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const std::wstring strOwn = pTamer != nullptr ? NameOf(pTamer) : std::wstring();
    // The name is held in strOwn because EndAllFights takes a bare pointer into it. Without an own
    // tamer the null pointer ends all fights.
    EndAllFights(pTamer != nullptr ? strOwn.c_str() : nullptr);
}

void DamageMeterContents::OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream)
{
    std::wstring strName;
    if (!kStream.ReadWString(strName))
        return;
    if (nRouterID == ROUTER_PARTY_LEFT || nRouterID == ROUTER_PARTY_REMOVED) {
        EndFightOf(strName);
        return;
    }
    if (nRouterID != ROUTER_MEMBER_FLAG)
        return;
    // The flag byte follows the name.
    const size_t nAt = kStream.GetReadPos();
    // The bounds are tested before the byte is read, so a stream that stops after the name counts
    // as a flag that is not set.
    if (nAt < kStream.GetWritePos() && nAt < kStream.GetSize() && kStream.GetData()[nAt] != 0)
        EndFightOf(strName);
}

// --- the pop-up menu's entry ---

void DamageMeterContents::OnToggle(void*)
{
    if (g_pGameIF == nullptr)
        return;
    // Closing also stops OnDamage from counting, and ending the fights keeps their clocks from
    // running on. The entries stay, so totals and averages are still there when the meter is
    // opened again.
    if (g_pGameIF->IsShowWindow(kWindowType)) {
        g_pGameIF->CloseWindow(kWindowType);
        m_bMeterOn = false;
        EndAllFights();
        return;
    }
    g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
    m_bMeterOn = true;
}

// --- counting ---

CsC_AvObject* DamageMeterContents::CountedTamer(CsC_AvObject* pObject) const
{
    // A tamer stands for itself and a partner is replaced by its owner. The caller must already
    // have checked pObject and m_pParty, as both are used here without a test.
    CsC_AvObject* pTamer = pObject;
    if (IsPartner(pObject->GetClassID())) {
        auto* pPartner = dynamic_cast<CPelko*>(pObject);
        pTamer = pPartner != nullptr ? OwnerTamerOf(*pPartner) : nullptr;
        if (pTamer == nullptr)
            return nullptr;
    }
    const auto nTamerUID = static_cast<uint32_t>(pTamer->GetID());
    if (IsOwnTamer(pTamer) || m_pParty->IsMemberTamer(nTamerUID))
        return pTamer;
    return nullptr;
}

void DamageMeterContents::OnDamage(void* pPayload)
{
    if (!m_bMeterOn || m_pParty == nullptr || pPayload == nullptr)
        return;
    const auto& kTally = *static_cast<const net::sDAMAGE_TALLY*>(pPayload);
    CsC_AvObject* pAttacker = FindObjectByUID16(static_cast<uint16_t>(kTally.nAttacker));
    CsC_AvObject* pTarget = FindObjectByUID16(static_cast<uint16_t>(kTally.nTarget));
    if (pAttacker == nullptr || pTarget == nullptr)
        return;
    bool bDone = true;
    CsC_AvObject* pSide = pAttacker;
    const int32_t nAttackerKind = pAttacker->GetClassID();
    // The attacker's side decides first: a hit by a tamer or partner counts as damage done, even
    // against another tamer or partner. Only when the attacker is neither does the target count,
    // as damage taken. If neither side qualifies, the hit is dropped.
    if (!IsPartner(nAttackerKind) && !IsTamer(nAttackerKind)) {
        const int32_t nTargetKind = pTarget->GetClassID();
        if (!IsPartner(nTargetKind) && !IsTamer(nTargetKind))
            return;
        bDone = false;
        pSide = pTarget;
    }
    CsC_AvObject* pTamer = CountedTamer(pSide);
    if (pTamer == nullptr)
        return;
    // Taken in 64 bits: the magnitude of the smallest int32 fits the unsigned amount.
    const auto nAmount = static_cast<uint32_t>(std::llabs(static_cast<int64_t>(kTally.nAmount)));
    const std::wstring strName = NameOf(pTamer);
    const bool bOwn = IsOwnTamer(pTamer);
    // A hit of 500 adds 500 to the total done and to the fight's damage, starting a fight if none
    // is counting. With 4 seconds elapsed, the next AdvanceTime makes that 125 per second.
    if (bDone) {
        FindOrAdd(TAB_DONE, strName, bOwn).AddDamage(nAmount);
        Refresh(TAB_DONE);
        // No refresh follows, because adding damage does not recompute the rate; Update does that
        // and announces the tab at its next full second.
        FindOrAdd(TAB_DPS, strName, bOwn).AddDamage(nAmount);
    } else {
        FindOrAdd(TAB_TAKEN, strName, bOwn).AddDamage(nAmount);
        Refresh(TAB_TAKEN);
    }
}
