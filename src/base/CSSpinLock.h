#pragma once
// The lock of the resource archives' data files: a critical section whose Lock polls before it blocks,
// because the work done under it (one seek and one read) is short.

#include "base/CriticalsectionUtil.h"

class CSSpinLock : public CriticalsectionUtil
{
public:
    // The section gets the spin count too. The archives use 4000.
    explicit CSSpinLock(int iSpinCount);

    // Spin count <= 0: a plain blocking enter. Otherwise tries to enter, sleeping 1 ms between tries;
    // after every (count + 1) failed tries it sleeps 1 ms more and counts a round, and after `count`
    // rounds it enters blocking. Re-entrant for the owning thread like any critical section.
    void Lock() override;

    int GetSpinCount() const { return m_iSpinCount; }

private:
    int m_iSpinCount;
};
