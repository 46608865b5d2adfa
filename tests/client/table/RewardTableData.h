#pragma once
// Reward groups written both as "Reward.bin" and as the reward workbook, for the reward table's tests and
// the start-up's.

#include "client/table/CsRewardMng.h"

#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace reward_data {

inline CsRewardMng::sINFO Reward(uint16_t nNumber, int32_t nItemId, uint16_t nCount, const wchar_t* szText = L"")
{
    CsRewardMng::sINFO kReward{};
    kReward.nNumber = nNumber;
    kReward.nItemId = nItemId;
    kReward.nItemCount = nCount;
    std::wcsncpy(kReward.szText, szText, 1023);
    std::strcpy(kReward.szEndTime, "2030-01-02 03:04:05");
    return kReward;
}

struct Group {
    int32_t nNumber;
    std::vector<CsRewardMng::sINFO> vRewards;
};

inline std::string RewardFile(const std::vector<Group>& vGroups)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vGroups.size()));
    for (const Group& g : vGroups)
        kFile.I32(g.nNumber).PlainSection(g.vRewards);
    return kFile.Str();
}

// A sheet's data row: number, text, second text, end time, item, count.
inline void RewardRow(test::WorkbookWriter& kBook, int nRow, const CsRewardMng::sINFO& k)
{
    kBook.Row(nRow, { k.nNumber, std::wstring(k.szText), std::wstring(k.szCol2, k.szCol2 + std::strlen(k.szCol2)),
                      std::wstring(k.szEndTime, k.szEndTime + std::strlen(k.szEndTime)), k.nItemId, k.nItemCount });
}

// A sheet holding the rewards below its two heading rows.
inline void RewardSheet(test::WorkbookWriter& kBook, const std::string& kName,
                        const std::vector<CsRewardMng::sINFO>& vRewards)
{
    kBook.Sheet(std::wstring(kName.begin(), kName.end())).Row(0, { L"no", L"text" }).Row(1, { L"", L"" });
    for (size_t i = 0; i < vRewards.size(); ++i)
        RewardRow(kBook, static_cast<int>(2 + i), vRewards[i]);
}

} // namespace reward_data
