#pragma once
// The battle table: the data of the battle registration windows, three lists per key (base settings,
// enterable values and rewards), which the windows take whole.
//
// File "BattleTable.bin" in the bin folder, three sections in this order; each is an int32 key count,
// then per key an int32 key, an int32 entry count and the entries:
//   1 base settings: uint8 flag, int32 group, uint32 value, narrow text (int32 byte count + bytes, at
//     most 2047), 7 × int32 numbers
//   2 rewards: pairs of (uint32, int32)
//   3 enterable values: uint32 each
// A key gets its list even when it has no entries; a key met again in a section appends to its list.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CsBattleTableMng : public CsTableBase {
public:
    static constexpr int kNumberCount = 7;

    struct sBASE_SET {
        uint8_t nFlag = 0;     // the windows take the settings whose flag is 1
        int32_t nGroup = 0;    // the windows group a key's settings by it
        uint32_t nValue = 0;
        std::string kText;     // code page 949
        int32_t aNumber[kNumberCount] = {}; // workbook columns 8, 9, 10, 12, 13, 17, 18
    };
    struct sREWARD {
        uint32_t nFirst = 0;
        int32_t nSecond = 0;
    };

    using BASE_SET_MAP = std::map<int32_t, std::vector<sBASE_SET>>;
    using ENTERABLE_MAP = std::map<int32_t, std::vector<uint32_t>>;
    using REWARD_MAP = std::map<int32_t, std::vector<sREWARD>>;

    const BASE_SET_MAP& GetBaseSetMap() const { return m_mapBaseSet; }
    const ENTERABLE_MAP& GetEnterableMap() const { return m_mapEnterable; }
    const REWARD_MAP& GetRewardMap() const { return m_mapReward; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "BattleTable.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Sheets "Base_Set", "Reward" and "Enterable", two header rows each, every row to the end read (a
    // key of 0 is a key like any other); a sheet that does not open leaves its map empty.
    bool _LoadExcel() override;

private:
    bool ReadBaseSet(CsTableReader& kReader);
    bool ReadReward(CsTableReader& kReader);
    bool ReadEnterable(CsTableReader& kReader);
    void _LoadBaseSetExcel();
    void _LoadRewardExcel();
    void _LoadEnterableExcel();

    BASE_SET_MAP m_mapBaseSet;
    ENTERABLE_MAP m_mapEnterable;
    REWARD_MAP m_mapReward;
};

extern CsBattleTableMng* g_pBattleTableMng;
