#pragma once
// The infinite war's ranking and reward model (content 38): the client's cache of what the notice-board
// NPC shows. Daily points, raised by inserting the day's designated item, unlock daily reward tiers;
// ranking points place the player in a weekly, a monthly and a season ranking (kinds 1, 2, 3) with rank
// rewards; past seasons stay on view in the hall of fame. Each piece is asked of the server only when the
// cached copy is missing or out of date (refresh and reset times on the game server's clock); an insert's
// answer is applied to the inventory. It opens the notice board (169) and its two pop-ups (173 previous
// ranking, 174 rank rewards), which observe it.
//
// Game events: 350 from the talk menu (payload: the NPC object), 355-357 from packets 4130-4132 and
// 358-361 from packets 16023-16026 (the network's records). One instance, made by the contents registry;
// main thread only.

#include "client/network/GamePayloads.h"
#include "client/network/MainFramePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsInfiniteWarMng.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CNpc;

class CInfiniteWarRankRewardContents : public IUIContentSubject<CInfiniteWarRankRewardContents>
{
public:
    static constexpr int kContentsID = CONTENTS_INFINITE_WAR_RANK_REWARD;
    static constexpr int kNoticeBoardWindow = WT_INFINITE_WAR_NOTICE_BOARD;
    static constexpr int kPrevRankWindow = 173;
    static constexpr int kRankRewardWindow = 174;

    enum eNOTIFY : int {
        IRN_DAILY_POINT = 0,       // int32 today's points: an insert answer changed them
        IRN_DAILY_INFO = 1,        // none: daily point data arrived
        IRN_REWARD_POPUP = 3,      // int32 kind: the rank reward pop-up opened
        IRN_RANKING = 4,           // int32 kind: a ranking arrived
        IRN_FAME_SEASON = 5,       // int32 season: its entries arrived, or were asked for while cached
        IRN_FAME_SEASON_LIST = 6,  // none: the season list arrived
        IRN_PREV_RANKING = 7,      // int32 kind: the previous-ranking pop-up opened, or its ranking arrived
    };

    enum eEVENT : int {
        EVENT_TALK_NOTICEBOARD = GE_INFINITE_WAR_TALK_NOTICEBOARD, // CNpc*
        EVENT_DAILY_POINT_INFO = net::GE_INFINITE_WAR_RANK,        // sINFINITE_WAR_RESULT (4130)
        EVENT_INSERT_RESULT = net::GE_INFINITE_WAR_REWARD,         // sINFINITE_WAR_REWARD (4131)
        EVENT_DAILY_POINT_UPDATE = net::GE_INFINITE_WAR_RANK_END,  // sINFINITE_WAR_RESULT (4132)
        EVENT_RANKING = net::GE_RANK_BOARD,                        // net::sRANK_BOARD (16023)
        EVENT_PREV_RANKING = net::GE_RANK_BOARD_DETAIL,            // net::sRANK_BOARD_DETAIL (16024)
        EVENT_FAME_SEASON = net::GE_RANK_BOARD_KEY,                // net::sRANK_BOARD_KEY (16025)
        EVENT_FAME_SEASON_LIST = net::GE_RANK_BOARD_VALUES,        // net::sRANK_BOARD_VALUES (16026)
    };

    enum eMESSAGE : int {
        MSG_RESET_NEAR = 30901, // an insert in the last minute before the daily reset
    };

    enum eINSERT_RESULT : int { INSERT_IGNORED_1 = 1, INSERT_IGNORED_2 = 2, INSERT_RESET_NEAR = 3 };

    static constexpr int kRankKinds[] = {1, 2, 3}; // week, month, season
    static constexpr int64_t kInsertCutoff = 60;   // seconds before the reset in which nothing is inserted
    static constexpr int32_t kInvenSlots = 84;     // slots an insert answer may name

    // --- the records; every received record derives from sRecvedData ---
    struct sRecvedData
    {
        virtual ~sRecvedData() = default;
        bool received = false;
    };
    struct sRankEntry
    {
        int32_t nRank = 0;
        std::wstring strName;
        std::wstring strGuild; // empty without a guild
        int32_t nPoints = 0;
        int32_t nRankChange = 0;
        bool bNew = false;
    };
    struct sFameEntry
    {
        int32_t nRank = 0;
        std::wstring strName;
        std::wstring strGuild;
        int32_t nPoints = 0;
    };
    struct sRankRewardItem
    {
        int32_t nItemID = 0;
        int32_t nCount = 0;
    };
    struct sPriviouslyData : sRecvedData
    {
        std::vector<sFameEntry> entries;
    };
    struct sFamData : sRecvedData
    {
        std::vector<sFameEntry> entries;
    };
    struct sRankInfos : sRecvedData
    {
        int32_t nMyRank = 0; // 0: not ranked
        int32_t nMyPoints = 0;
        int32_t nState = 0;  // 1 running, 2 not started, 3 ended
        int32_t nRankChange = 0;
        int32_t nMyPercentile = 0;
        int32_t nMyPrevRank = 0;
        bool bPercentMode = false;
        int64_t nRefreshTime = 0; // server seconds
        int64_t nPeriodTime = 0;  // server seconds
        std::vector<sRankRewardItem> rewards;
        std::vector<sRankEntry> entries;
        sPriviouslyData previous;
    };
    struct sDailyPointData : sRecvedData
    {
        int32_t nDailyKey = -1; // -1: none
        int32_t nPoints = 0;
        int64_t nResetTime = 0; // server seconds
    };
    struct sHallOfFameData : sRecvedData
    {
        std::map<int32_t, sFamData> seasons; // season -> its entries (unreceived: known by number)
    };

    CInfiniteWarRankRewardContents();           // subscribes to 350, 355-361
    ~CInfiniteWarRankRewardContents() override; // drops its subscriptions

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { LeaveGame(); }
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { ResetRankReward(); }
    void OnGameLeave() override { LeaveGame(); }
    void OnGameCovered(const int&) override { LeaveGame(); }
    void OnGameUncovered(const int&) override { ResetRankReward(); }

    // --- the board (CInfiniteWarRankRewardContents.cpp) ---
    // Open: 169 unless shown. Close: 169, 173, 174 forced, the talked NPC forgotten.
    void ShowNoticeBoard(bool bShow);
    CNpc* GetTargetNpc() const { return m_pTalkedNpc; }
    uint32_t GetTalkedNpcID() const { return m_nTalkedNpcID; }
    void ResetRankReward();

    // --- daily points (CInfiniteWarRankRewardContents_daily.cpp) ---
    const sDailyPointData& GetDaily() const { return m_kDaily; }
    int32_t GetDailyPoint() const;          // 0 until received
    int64_t GetDailyResetRemain() const;    // seconds, never below 0; 0 unreceived or offline
    const CsInfiniteWarMng::DailyRewardList* GetDailyRewardTiers() const;
    int32_t GetInsertItemId() const;        // 0 when none
    int32_t GetInsertItemCount() const;     // held in the inventory
    void SubmitDailyItems(int32_t nCount);  // 4131
    void SendDailyPointRequest();           // 4130
    void RefreshDailyPoint();               // 4130 unless today's data is fresh

    // --- rankings (CInfiniteWarRankRewardContents_ranking.cpp) ---
    const sRankInfos* GetRankInfo(int32_t nKind) const;
    const std::vector<sRankEntry>* GetRankEntries(int32_t nKind) const;
    const CsInfiniteWarMng::RankRewardList* GetRankRewardTiers(int32_t nKind) const;
    void RequestRanking(int32_t nKind);     // 16023, the previous ranking invalidated
    void SendRankingRequest(int32_t nKind); // 16023
    void OpenPrevRankList(int32_t nKind);   // 173; 16024 when stale
    void OpenRankReward(int32_t nKind);     // 174
    bool IsRankStale(int32_t nKind) const;
    void RequestStaleRankings();
    void FillRankReward(int32_t nKind, int32_t nMyRank, int32_t nMyPercentile);
    bool IsPrevRankStale(int32_t nKind) const;
    void InvalidatePrevRank(int32_t nKind);
    void ClearRankInfo(sRankInfos& kInfo) const;

    // --- hall of fame (CInfiniteWarRankRewardContents_fame.cpp) ---
    const sHallOfFameData& GetHallOfFame() const { return m_kFame; }
    std::vector<int32_t> CollectFameSeasons() const; // ascending
    const std::vector<sFameEntry>* GetFameEntries(int32_t nSeason) const;
    bool IsFameSeasonStale(int32_t nSeason) const;
    void RequestFameSeason(int32_t nSeason); // 16025 when stale, else IRN_FAME_SEASON

private:
    void OnTalkNoticeBoard(void* pPayload);
    void OnDailyPointInfo(void* pPayload);
    void OnDailyPointUpdate(void* pPayload);
    void OnInsertResult(void* pPayload);
    void OnRanking(void* pPayload);
    void OnPrevRanking(void* pPayload);
    void OnFameSeason(void* pPayload);
    void OnFameSeasonList(void* pPayload);

    void LeaveGame(); // ResetRankReward, then every observer dropped
    void ForgetTalkedNpc();
    // The board's closing: disabled while the daily data is asked for, enabled when it arrives.
    static void EnableBoardClosing(bool bEnable);
    void StoreDaily(const sINFINITE_WAR_RESULT& kResult);
    void ApplyInsertedItems(const sINFINITE_WAR_REWARD& kReward) const;
    // Board rows as entries, their texts widened from code page 949.
    static std::vector<sFameEntry> ToFameEntries(const std::vector<net::sRANK_BOARD_ROW>& kRows);
    void NotifyEmpty(int nNotifyID);
    void NotifyValue(int nNotifyID, int32_t nValue);

    CNpc* m_pTalkedNpc = nullptr; // not owned
    uint32_t m_nTalkedNpcID = 0;
    std::map<int32_t, sRankInfos> m_kRankings; // kind -> ranking
    sDailyPointData m_kDaily;
    sHallOfFameData m_kFame;
};
