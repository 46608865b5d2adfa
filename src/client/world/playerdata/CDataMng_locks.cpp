// The player data manager's position locks (item positions that wait for a server answer) and its busy
// flags.
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <iterator>

// Returns the index of the lock in the list, or -1 when the list cannot take another. A position
// already locked is not added twice.
int32_t CDataMng::LockPos(int32_t nPos)
{
    for (int32_t i = 0; i < m_kLockPos.GetSize(); ++i) {
        if (m_kLockPos[i] == nPos)
            return i;
    }
    if (!m_kLockPos.Add(nPos))
        return -1;
    return m_kLockPos.GetSize() - 1;
}

void CDataMng::UnlockPos(int32_t nPos)
{
    for (int32_t i = 0; i < m_kLockPos.GetSize(); ++i) {
        if (m_kLockPos[i] == nPos) {
            m_kLockPos.RemoveAt(i);
            // One removal is enough because LockPos keeps each position at most once.
            return;
        }
    }
}

bool CDataMng::IsLockedPos(int32_t nPos) const
{
    for (int32_t i = 0; i < m_kLockPos.GetSize(); ++i) {
        if (m_kLockPos[i] == nPos)
            return true;
    }
    return false;
}

void CDataMng::LockAllInventory()
{
    // Bag positions equal their slot indices, so with 30 open slots positions 0 to 29 are locked.
    const auto nOpen = static_cast<int32_t>(m_kInven.GetOpenSlotCount());
    for (int32_t nPos = 0; nPos < nOpen; ++nPos)
        LockPos(nPos);
}

void CDataMng::SetBusy(int32_t nFlag, bool bBusy)
{
    // A flag number outside the array is ignored.
    if (nFlag >= 0 && nFlag < kBusyFlagCount)
        m_abBusy[nFlag] = bBusy;
}

bool CDataMng::IsBusy() const
{
    return std::any_of(std::begin(m_abBusy), std::end(m_abBusy), [](bool bBusy) { return bBusy; });
}
