#pragma once
// The damage meter's model (content 20): while the meter is on it ranks the player and the members of
// the player's party by damage done, damage per second and damage taken, counted from the attack
// results the server sends (game event 285). A partner creature's damage counts for its tamer: every
// entry is a tamer, keyed by the tamer's name. Fights (for the DPS ranking) start with a partner's
// battle or the first counted hit and end with the partner leaving battle, the party changes the party
// content tells through the registry's router (4, 5, 7), or entering a game server (23). The meter
// window (cDamageMeter, type 147) observes it: 0 the lists were cleared, 1 a ranking changed (stream:
// the tab), 2 the tab changed (stream: the tab). One instance, made by the contents registry.
//
// Files: DamageMeterContents.cpp (events, counting, tabs), DamageMeterRanks.cpp (the entries, sorting).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class AdaptPartySystem;
class CsC_AvObject;

class DamageMeterContents : public IUIContentSubject<DamageMeterContents>
{
public:
    static constexpr int kContentsID = CONTENTS_DAMAGE_METER;
    static constexpr int kWindowType = WT_DAMAGE_METER;

    enum eTAB : int { TAB_DONE = 0, TAB_DPS = 1, TAB_TAKEN = 2, TAB_COUNT = 3 };
    enum eNOTIFY : int { NOTIFY_CLEARED = 0, NOTIFY_RANKING = 1, NOTIFY_TAB = 2 };
    enum eEVENT : int {
        EVENT_GAME_SERVER_ENTER = 23, // none
        EVENT_TOGGLE = 284,           // none: the pop-up menu's entry
        EVENT_DAMAGE = 285,           // sDAMAGE_TALLY (network)
        EVENT_FIGHT_START = 286,      // the CPelko entering battle
        EVENT_FIGHT_END = 287,        // the CPelko leaving battle
    };
    // The party content's router notifications: the player (no data) or a member (its name) left or was
    // removed; a member's flag (name, flag byte).
    enum eROUTER : int { ROUTER_PARTY_LEFT = 4, ROUTER_PARTY_REMOVED = 5, ROUTER_MEMBER_FLAG = 7 };

    // A ranking entry: one tamer in one list.
    struct sRankBase
    {
        virtual ~sRankBase() = default;
        // Moves the fight clock; whether the entry is counting a fight.
        virtual bool AdvanceTime(float fSeconds);
        virtual void AddDamage(uint32_t nAmount) = 0;
        virtual int64_t GetRankValue() const = 0;

        std::wstring strName; // the key, compared exactly
        uint8_t bOwn = 0;     // the player's own tamer
    };
    // Damage done or taken: the sum of the amounts.
    struct sRankData : public sRankBase
    {
        void AddDamage(uint32_t nAmount) override { nTotal += nAmount; }
        int64_t GetRankValue() const override { return static_cast<int64_t>(nTotal); }

        uint64_t nTotal = 0;
    };
    // Damage per second: the current fight's and the average of the fights ended.
    struct sDPSRankData : public sRankBase
    {
        bool AdvanceTime(float fSeconds) override;
        void AddDamage(uint32_t nAmount) override; // starts a fight first when none is counting
        int64_t GetRankValue() const override;
        void StartFight();
        // The fight's DPS joins the average (halving with it once there is one); a fight without
        // elapsed time or damage leaves the average as it was.
        void EndFight();

        int64_t nAverage = 0;
        uint8_t bCounting = 0;
        float fElapsed = 0.0f;
        int64_t nDPS = 0;
        int64_t nFightDamage = 0;
    };
    using RankList = std::list<std::unique_ptr<sRankBase>>;

    DamageMeterContents();           // subscribes to its game events and router ids
    ~DamageMeterContents() override; // removes both

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { Clear(); }
    bool ConnectContents(ContentsSystem* pRegistry) override; // the party facade over content 31
    void Update(float fFrameTime) override;
    void OnRouterEvent(const int& nRouterID) override;
    void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream) override;
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameLeave() override { Clear(); }

    // --- the window's operations ---
    void NextTab();     // 0 -> 1 -> 2 -> 0
    void PreviousTab(); // 0 -> 2 -> 1 -> 0
    void ResetRanking(); // every entry deleted, notification 0
    void SetMeterOn(bool bOn) { m_bMeterOn = bOn; }
    bool IsMeterOn() const { return m_bMeterOn; }
    int GetTab() const { return m_nTab; }
    const RankList& GetList(int nTab) const; // an unknown tab reads as the done list

    // Every fight ends (but the one of the entry named szExcept, when given); then tab 1's refresh.
    void EndAllFights(const wchar_t* szExcept = nullptr);
    // Orders a list by ranking value, largest first; of two equal values the entry that stood later
    // comes first.
    static void SortRanking(RankList& kList);

private:
    void OnGameServerEnter(void* pPayload);
    void OnToggle(void* pPayload);
    void OnDamage(void* pPayload);
    void OnFightStart(void* pPayload);
    void OnFightEnd(void* pPayload);

    // The counted tamer of a party partner or tamer (kinds 11-14), when it is the player's or a party
    // member's; null otherwise.
    CsC_AvObject* CountedTamer(CsC_AvObject* pObject) const;
    // The fight's DPS entry of the partner's tamer, when that partner is the player's or a party
    // member's.
    sDPSRankData* FightEntryOf(void* pPartner);
    sRankBase& FindOrAdd(int nTab, const std::wstring& strName, bool bOwn);
    sRankBase* Find(int nTab, const std::wstring& strName);
    void EndFightOf(const std::wstring& strName); // and tab 1's refresh
    void Refresh(int nTab);
    void NotifyTab(int nNotifyID, int nTab);
    void SetTab(int nTab);
    void Clear();

    std::unique_ptr<AdaptPartySystem> m_pParty;
    float m_fAccumulator = 0.0f;
    int m_nTab = TAB_DONE;
    RankList m_akLists[TAB_COUNT];
    bool m_bMeterOn = false;
};
