#pragma once
// The cash storage as the client last saw it: up to 49 item records (bought with cash, gifts and
// compensations) waiting to be taken into the inventory, and the short wait that keeps the storage
// window from asking the server again too soon. A member of CDataMng; main thread only.

#include "client/table/cItemData.h"

#include <cstdint>

class cData_Cash
{
public:
    static constexpr int32_t kSlotCount = 49;
    static constexpr uint32_t kWaitMs = 11000; // the wait Init sets

    cData_Cash() = default;
    virtual ~cData_Cash() = default;

    // The wait becomes 11 s; IsReady answers true until the first StartWait.
    void Init();
    void Clear(); // no records, all 49 slots zeroed
    // The number of records held, kept to 0-49.
    void SetCount(int32_t nCount);
    int32_t GetCount() const { return m_nCount; }
    // The record at an index 0-48; null outside.
    cItemData* GetSlot(int32_t nIndex);
    const cItemData* GetSlot(int32_t nIndex) const;
    // A request to the storage was sent: the wait starts now (the client clock).
    void StartWait();
    // The wait since the last StartWait has passed. Elapsed ticks are compared with the wait, so the
    // clock's wrap cannot hold the answer false.
    bool IsReady() const;
    // Every time-limited record whose end time is not after the server time (0 offline) is marked
    // ended (-1).
    void CheckEnded();

private:
    int32_t m_nCount = 0;
    cItemData m_aSlot[kSlotCount] = {};
    uint32_t m_nWaitStart = 0; // client tick of the last StartWait
    uint32_t m_nWait = 0;      // milliseconds; 0 until Init
    bool m_bWaiting = false;   // a StartWait came after Init
};
