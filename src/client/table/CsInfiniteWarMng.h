#pragma once
// The infinite war table: the stages of the stage mode with their summoned monsters, the daily rewards,
// the ranking rewards of week, month and season, and the awards of the hall of fame. The infinite-war
// contents and windows read it; nothing writes it after loading.
//
// File "InfiniteWar.bin" in the bin folder, five grouped sections (int32 little-endian):
//   1. stages:   group count; per group: group key, stage count; per stage: stage key, sSTAGE;
//   2. summoned monsters: group count; per group: key, pair count, pairs (sVALUE_PAIR);
//   3. daily rewards: group count; per group: key, record count; per record: value, threshold, pair
//                 count, pairs;
//   4. ranking rewards: group count; per group: key, record count; per record: kind, lowest rank,
//                 highest rank, pair count, pairs;
//   5. awards:   group count; per group: group key, award count; per award: award key, uint32 value,
//                 then t1, t2, t3, t4 as length-prefixed wide texts.
// A group key met again adds to the group: stages and awards by key (a key met again takes the later
// values), pairs and reward records appended in file order.
//
// The table is optional: a missing file (loose, or absent from archive 1) or a table archive that is not
// open leaves it empty and the load succeeds, without a box. A load mode other than the three known ones
// fails the load; so does a malformed file, which leaves the table empty.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TB {

// Two values of a reward or a summoned monster, as stored.
struct sVALUE_PAIR {
    uint32_t nFirst;
    int32_t nSecond;
};
static_assert(sizeof(sVALUE_PAIR) == 8);
static_assert(offsetof(sVALUE_PAIR, nSecond) == 4);

// A daily reward: the notice board takes, in the list of a key, the first record whose threshold is
// greater than the number it looks up with (the last record when none is).
struct sDaliyRewardInfo {
    int32_t nThreshold = 0;
    uint32_t nValue = 0;
    std::vector<sVALUE_PAIR> listPair;
};

// A ranking reward for the ranks nLowRank to nHighRank (both included). Whether the kind is 0 selects
// which of two values of the player the ranking windows compare.
struct sRankRewardInfo {
    int32_t nKind = 0;
    int32_t nLowRank = 0;
    int32_t nHighRank = 0;
    std::vector<sVALUE_PAIR> listPair;
};

} // namespace TB

class CsInfiniteWarMng : public CsTableBase {
public:
    // The five values of a stage, as stored.
    struct sSTAGE {
        int32_t nValue1;
        int32_t nValue2;
        int32_t nValue3;
        int32_t nValue4;
        int32_t nValue5;
    };
    struct sAWARD {
        uint32_t nValue = 0;
        std::wstring kText1;
        std::wstring kText2;
        std::wstring kText3;
        std::wstring kText4;
    };

    using StageGroup = std::map<int32_t, sSTAGE>;
    using PairList = std::vector<TB::sVALUE_PAIR>;
    using DailyRewardList = std::vector<TB::sDaliyRewardInfo>;
    using RankRewardList = std::vector<TB::sRankRewardInfo>;
    using AwardGroup = std::map<int32_t, sAWARD>;

    const std::map<int32_t, StageGroup>& GetStageMap() const { return m_mapStage; }
    const std::map<int32_t, PairList>& GetSummonsMonsterMap() const { return m_mapSummonsMonster; }
    const std::map<int32_t, DailyRewardList>& GetDailyRewardMap() const { return m_mapDailyReward; }
    const std::map<int32_t, RankRewardList>& GetRankRewardMap() const { return m_mapRankReward; }
    const std::map<int32_t, AwardGroup>& GetAwardMap() const { return m_mapAward; }

    // The stage of a group and stage key, or null.
    const sSTAGE* FindStage(int32_t nGroupKey, int32_t nStageKey) const;
    // The lists of a key, or null.
    const PairList* FindSummonsMonster(int32_t nKey) const;
    const DailyRewardList* FindDailyRewards(int32_t nKey) const;
    const RankRewardList* FindRankRewards(int32_t nKey) const;
    // The award of a group and award key, or null.
    const sAWARD* FindAward(int32_t nGroupKey, int32_t nAwardKey) const;

    // The daily reward for a number: the first record whose threshold is greater than it, else the
    // last record; null for an empty list.
    static const TB::sDaliyRewardInfo* PickDailyReward(const DailyRewardList& kList, int32_t nNumber);
    // The first ranking reward whose rank range holds the rank (both bounds included), or null.
    static const TB::sRankRewardInfo* PickRankReward(const RankRewardList& kList, int32_t nRank);

    // Empties the five containers.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "InfiniteWar.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    bool _OnMissingFile(const char* szPath) override;
    bool _LoadFilePack(const char* szBinDir) override;
    // Workbook "QV_Infinite_Match", seven sheets, two header rows each; a sheet that does not open is
    // skipped. "Summons_Main" ends at a group key of 0 or at a stage its group already holds (box
    // "같은 스테이지가 존재함."); "Awards" ends at a group or award key of 0.
    bool _LoadExcel() override;

private:
    bool _ReadStages(CsTableReader& kReader);
    bool _ReadSummonsMonsters(CsTableReader& kReader);
    bool _ReadDailyRewards(CsTableReader& kReader);
    bool _ReadRankRewards(CsTableReader& kReader);
    bool _ReadAwards(CsTableReader& kReader);
    void _LoadStagesExcel(const char* szPath);
    void _LoadSummonsMonstersExcel(const char* szPath);
    void _LoadDailyRewardsExcel(const char* szPath);
    void _LoadRankRewardsExcel(const char* szPath, const char* szSheet);
    void _LoadAwardsExcel(const char* szPath);

    std::map<int32_t, StageGroup> m_mapStage;
    std::map<int32_t, PairList> m_mapSummonsMonster;
    std::map<int32_t, DailyRewardList> m_mapDailyReward;
    std::map<int32_t, RankRewardList> m_mapRankReward;
    std::map<int32_t, AwardGroup> m_mapAward;
};

static_assert(sizeof(CsInfiniteWarMng::sSTAGE) == 20);
static_assert(offsetof(CsInfiniteWarMng::sSTAGE, nValue2) == 4);
static_assert(offsetof(CsInfiniteWarMng::sSTAGE, nValue5) == 16);

extern CsInfiniteWarMng* g_pInfiniteWarMng;
