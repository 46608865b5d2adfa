/*
 * Keeps the cash storage's slots and its request wait. The count is set apart from the slots, so
 * filling them does not change it. Init must run before the wait means anything, as the length is
 * 0 until then.
 */
#include "client/world/playerdata/cData_Cash.h"

#include "client/network/GameRules.h"
#include "client/shell/ClientTick.h"

#include <algorithm>
#include <iterator>

void cData_Cash::Init()
{
    m_nWait = kWaitMs;
    m_nWaitStart = 0;
    m_bWaiting = false;
}

void cData_Cash::Clear()
{
    m_nCount = 0;
    std::fill(std::begin(m_aSlot), std::end(m_aSlot), cItemData{});
}

void cData_Cash::SetCount(int32_t nCount) { m_nCount = std::clamp(nCount, 0, kSlotCount); }

cItemData* cData_Cash::GetSlot(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

const cItemData* cData_Cash::GetSlot(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < kSlotCount ? &m_aSlot[nIndex] : nullptr;
}

void cData_Cash::StartWait()
{
    m_nWaitStart = GetClientTick();
    m_bWaiting = true;
}

bool cData_Cash::IsReady() const
{
    // Unsigned subtraction survives the wrap: from 4294967290 to 4 is 10 ticks.
    return !m_bWaiting || GetClientTick() - m_nWaitStart >= m_nWait;
}

void cData_Cash::CheckEnded()
{
    const int64_t nNow = net::GetGameServerTime();
    for (cItemData& kSlot : m_aSlot) {
        if (kSlot.m_nType == 0 || !kSlot.IsTimeLimited())
            continue;
        // An end time equal to the server time already counts as ended.
        if (static_cast<int64_t>(kSlot.m_nEndTime) - nNow <= 0)
            kSlot.m_nEndTime = -1;
    }
}
