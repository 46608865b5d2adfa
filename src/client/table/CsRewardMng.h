#pragma once
// The reward table: the item rewards that the server hands out per game server group, each reward
// numbered within its group and naming one item and its count, with a text and an end date.
//
// File "Reward.bin" in the bin folder: int32 group count; per group an int32 group number, an int32
// record count and that many sINFO records. Unlike most tables the first record of a number stays, and a
// group number met again keeps the group read first (the later group's records are dropped). A group is
// kept even when it has no records.
//
// A load mode other than the three known ones fails the load.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CsRewardMng : public CsTableBase {
public:
    struct sINFO {
        uint16_t nNumber;         // the key within the group
        wchar_t szText[1024];     // the reward's text
        char szCol2[64];          // carried, never read by the client
        char szEndTime[64];       // "YYYY-MM-DD hh:mm:ss", UTC
        uint8_t nPad2178[2];
        int32_t nItemId;
        uint16_t nItemCount;
        uint8_t nPad2186[2];
    };

    // Reward number to reward, in number order.
    using GROUP = std::map<uint16_t, std::unique_ptr<sINFO>>;

    // The rewards of a server group; null when the table has no such group.
    const GROUP* GetGroup(int32_t nGroup) const;
    // The reward of a number in a group; null when either is absent.
    const sINFO* FindReward(int32_t nGroup, uint16_t nNumber) const;
    // The reward workbook's sheets of a country, in group order (group 1 first); empty for a country
    // without reward sheets.
    static std::vector<const char*> GetRewardSheets(int nCountryCode);

    // Group number to rewards.
    const std::map<int32_t, GROUP>& GetGroupMap() const { return m_mapGroup; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Reward.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    // One sheet per game server, picked by the country (GetRewardSheets); two header rows; column 0
    // the number, 1 the text (wide for 103, code page 949 for the others), 2 and 3 the narrow texts, 4
    // the item id, 5 the count. The first row of a number stays; an empty sheet adds no group.
    bool _LoadExcel() override;

private:
    std::map<int32_t, GROUP> m_mapGroup;
};

static_assert(sizeof(CsRewardMng::sINFO) == 2188);
static_assert(offsetof(CsRewardMng::sINFO, szText) == 2);
static_assert(offsetof(CsRewardMng::sINFO, szCol2) == 2050);
static_assert(offsetof(CsRewardMng::sINFO, szEndTime) == 2114);
static_assert(offsetof(CsRewardMng::sINFO, nItemId) == 2180);
static_assert(offsetof(CsRewardMng::sINFO, nItemCount) == 2184);

extern CsRewardMng* g_pRewardMng;
