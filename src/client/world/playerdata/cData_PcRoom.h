#pragma once
// The PC-room data: whether the player plays from a PC room, the two values the server sends with it
// and the seven items lent there (items of grade 12, which windows refuse while the flag is not 1).
// A member of CDataMng; zeroed when made.

#include "client/table/cItemData.h"

#include <cstdint>

struct cData_PcRoom
{
    static constexpr int32_t kItemCount = 7;

    uint8_t nFlag = 0;  // 1 while the player plays from a PC room
    uint32_t nValue = 0; // sent by the server with the flag
    uint32_t nSecondValue = 0;
    cItemData aItem[kItemCount] = {};
};
