/*
 * Keeps the count and state flags that the tutorial conditions share, while derived classes decide
 * when the count rises.
 */
#include "client/windows/quest/tutorial/IF_TRequireCondition.h"

bool IF_TRequireCondition::Begin()
{
    m_bStarted = 1;
    return true;
}

bool IF_TRequireCondition::Advance()
{
    if (m_bFinished != 0)
        return true;
    // With a target of 3, the third call finishes.
    ++m_nCurrent;
    if (m_nCurrent >= m_nTarget)
        m_bFinished = 1;
    return m_bFinished != 0;
}

void IF_TRequireCondition::SetCounts(int32_t nCurrent, int32_t nTarget)
{
    m_nCurrent = nCurrent;
    m_nTarget = nTarget;
    if (m_nCurrent >= m_nTarget) {
        m_bFinished = 1;
        // This count came from the quest data, so nothing is left to report.
        m_bReported = 1;
    }
}

void IF_TRequireCondition::UpdateWithTest()
{
    if (m_bFinished != 0)
        return;
    if (m_bStarted == 0 && !Begin())
        return;
    Test();
}
